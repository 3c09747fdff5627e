#include "members/MemberBookWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/NameLists.h"
#include "ui/WriteExcel.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace members {

MemberBookWindow::MemberBookWindow(AppContext &ctx, BookWindowSetup setup, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_setup(std::move(setup))
{
    setObjectName(QString::fromLatin1(m_setup.objectName));
    setWindowTitle(m_setup.caption);
    setModal(true);
    resize(860, 560);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [this](const char *name, const QString &text) {
        QAction *a = ToolBar1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    actQuery = action("actQuery", QStringLiteral("开始查询"));
    actClear = action("actClear", QStringLiteral("清空文本"));
    actExcel = action("actExcel", QStringLiteral("Excel"));
    actPrint = action("actPrint", QStringLiteral("打印"));
    actClose = action("actClose", QStringLiteral("退出"));

    auto *group = new QGroupBox(QStringLiteral("查询条件"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = ui::lineEdit(group, "Edit1");
    Edit2 = ui::lineEdit(group, "Edit2");
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    CheckBox1 = new QCheckBox(m_setup.dateCaption, group);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = new QDateEdit(group);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setAccessibleName(m_setup.dateCaption + QStringLiteral("从"));
    DateTimePicker2 = new QDateEdit(group);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto *grid = new QGridLayout(group);
    ui::addRow(grid, 0, QStringLiteral("会员卡号："), Edit1);
    ui::addRow(grid, 1, QStringLiteral("会员姓名："), Edit2);
    ui::addRow(grid, 2, QStringLiteral("操作员："), ComboBox1);
    grid->addWidget(CheckBox1, 3, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(ui::caption(QStringLiteral("到"), DateTimePicker2));
    dates->addWidget(DateTimePicker2);
    dates->addStretch();
    grid->addLayout(dates, 3, 1);

    DBGrid1 = new ui::DataGrid(ctx.db(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(m_setup.caption.trimmed());
    DBGrid1->setColumns(m_setup.columns);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ToolBar1);
    layout->addWidget(group);
    layout->addWidget(DBGrid1, 1);

    connect(actQuery, &QAction::triggered, this, &MemberBookWindow::queryClick);
    connect(actClear, &QAction::triggered, this, &MemberBookWindow::clearClick);
    connect(actExcel, &QAction::triggered, this, &MemberBookWindow::excelClick);
    connect(actPrint, &QAction::triggered, this, &MemberBookWindow::printClick);
    connect(actClose, &QAction::triggered, this, &QDialog::close);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DateTimePicker1->setEnabled(on);
        DateTimePicker2->setEnabled(on);
    });
}

void MemberBookWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        clearClick();
}

void MemberBookWindow::clearClick()
{
    ComboBox1->clear();
    try {
        ComboBox1->addItems(NameLists::names(m_ctx.db(), NameLists::NameList::Operators));
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
    ComboBox1->setEditText(QString());
    Edit1->clear();
    Edit2->clear();
    CheckBox1->setChecked(false);
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
    DateTimePicker1->setEnabled(false);
    DateTimePicker2->setEnabled(false);
}

void MemberBookWindow::run(const GridQuery &query)
{
    try {
        DBGrid1->setQuery(query);
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
}

void MemberBookWindow::queryClick()
{
    BookConditions c;
    c.card = Edit1->text();
    c.name = Edit2->text();
    c.operatorName = ComboBox1->currentText();
    c.dated = CheckBox1->isChecked();
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    run(bookQuery(m_ctx.db().dialect(), m_setup.book, c));
}

void MemberBookWindow::showToday()
{
    run(bookOfDay(m_ctx.db().dialect(), m_setup.book, Clock::today()));
}

void MemberBookWindow::excelClick()
{
    ui::WriteExcel(this, m_ctx.folder(), *DBGrid1, m_setup.exportTitle);
}

void MemberBookWindow::printClick()
{
    print();
}

void MemberBookWindow::print()
{
    DBGrid1->printPreview(m_setup.exportTitle);
}

} // namespace members
