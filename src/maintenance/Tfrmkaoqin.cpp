#include "maintenance/Tfrmkaoqin.h"
#include "core/AppContext.h"
#include "ui/GridPrint.h"
#include "ui/Prompts.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Columns shown, in order; the key 编号 is loaded but hidden.
const char *const columns[] = {"编号", "操作内容", "结果", "日期", "时间", "操作员"};

// Dates as yyyy-MM-dd and times as hh:mm:ss on both engines.
class DateTimeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        return QStyledItemDelegate::displayText(value, locale);
    }
};

} // namespace

Tfrmkaoqin::Tfrmkaoqin(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmkaoqin"));
    setWindowTitle(QStringLiteral("考勤日志"));
    m_model = new QSqlQueryModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("考勤日志"));
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new DateTimeDelegate(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // First click ascending, the next descending.
        m_sortOrder = (section == m_sortColumn && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder;
        m_sortColumn = section;
        reload();
    });

    BitBtn1 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("删除全部"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("打印记录"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new QPushButton(QStringLiteral("删除单个"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BitBtn4, BitBtn2, BitBtn3, BitBtn1})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmkaoqin::deleteAllClick);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrmkaoqin::printClick);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrmkaoqin::deleteOneClick);
    resize(720, 480);
}

void Tfrmkaoqin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        reload();
}

void Tfrmkaoqin::reload()
{
    QStringList quoted;
    for (const char *c : columns)
        quoted << Dialect::quote(QString::fromUtf8(c));
    QString order = QStringLiteral(R"("日期" desc, "时间" desc, "编号" desc)");
    if (m_sortColumn > 0 && m_sortColumn < int(std::size(columns)))
        order = quoted[m_sortColumn] + (m_sortOrder == Qt::DescendingOrder ? QStringLiteral(" desc") : QString())
                + QStringLiteral(R"(, "编号")");
    try {
        Db &db = m_ctx.db();
        QSqlQuery q(db.connection());
        if (!q.exec(QStringLiteral(R"(select %1 from "考勤日志" order by %2)").arg(quoted.join(QLatin1Char(',')), order)))
            throw DbError(q.lastError().text());
        m_model->setQuery(std::move(q));
        const QStringList headers{QString(), QStringLiteral("操作内容"), QStringLiteral("结果"), QStringLiteral("日期"),
                                  QStringLiteral("时间"), QStringLiteral("操作员")};
        for (int i = 0; i < headers.size(); ++i)
            m_model->setHeaderData(i, Qt::Horizontal, headers[i]);
        DBGrid1->hideColumn(0);
        if (m_sortColumn > 0)
            DBGrid1->horizontalHeader()->setSortIndicator(m_sortColumn, m_sortOrder);
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
}

void Tfrmkaoqin::deleteAllClick()
{
    if (!ui::Prompts::question(this, QStringLiteral("是否确定清空考勤记录？")))
        return;
    try {
        m_model->clear();
        m_ctx.db().exec(QStringLiteral(R"(delete from "考勤日志")"));
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
    reload();
}

void Tfrmkaoqin::deleteOneClick()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || m_model->rowCount() == 0)
        return;
    const QVariant key = m_model->data(m_model->index(current.row(), 0));
    try {
        m_model->clear();
        m_ctx.db().exec(QStringLiteral(R"(delete from "考勤日志" where "编号" = ?)"), {key});
    } catch (const DbError &e) {
        ui::Prompts::error(this, e.message());
    }
    reload();
    DBGrid1->selectRow(qMin(current.row(), m_model->rowCount() - 1));
}

void Tfrmkaoqin::printClick()
{
    while (m_model->canFetchMore())
        m_model->fetchMore();
    ui::printGrid(this, *m_model, {QStringLiteral("考勤日志"), {}, false}, DBGrid1);
}
