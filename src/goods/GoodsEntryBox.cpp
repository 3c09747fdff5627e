/*
 * Builds the shared frame of a goods entry window around the window's own form: a picture column,
 * a lower box with a grid, quick and advanced search, and save and cancel buttons with F3 and F5
 * shortcuts. The window supplies the table, the grid columns, the search field's name, the
 * advanced-search field lists and the callbacks for saving, copying and quick search, and the
 * constructor wires the buttons to them. The picture is kept only as a stored name in m_picture
 * and is shown again from the photo folder each time it changes. The lower grid takes its query
 * from GoodsConditions or from the advanced search window, each set inside ui::guarded.
 */
#include "goods/GoodsEntryBox.h"
#include "core/AppContext.h"
#include "core/PhotoStore.h"
#include "goods/GoodsConditions.h"
#include "ui/FormKit.h"
#include "ui/ModalRunner.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"
#include "ui/TfrmFindElse.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace lanxi::goods {

GoodsEntryBox::GoodsEntryBox(AppContext &ctx, QDialog *window, QWidget *form, const QString &table,
                             const QVector<GridColumn> &columns, const char *searchName, FindFields find,
                             const Actions &actions)
    : m_ctx(ctx), m_window(window), m_table(table), m_find(std::move(find))
{
    // The label has a fixed 180×180 size so showPicture can scale each pixmap to image->size()
    // with its aspect kept; a 360×240 photo shows as 180×120.
    image = new QLabel(window);
    image->setObjectName(QStringLiteral("Image1"));
    image->setAccessibleName(QStringLiteral("图片"));
    image->setFixedSize(180, 180);
    image->setAlignment(Qt::AlignCenter);
    choosePictureButton = ui::button(window, "BitBtn3", QStringLiteral("选择图片"));
    clearPictureButton = ui::button(window, "BitBtn4", QStringLiteral("取消图片"));
    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(image);
    pictureColumn->addWidget(choosePictureButton);
    pictureColumn->addWidget(clearPictureButton);
    pictureColumn->addStretch();

    auto *lower = new QGroupBox(QStringLiteral("库存商品信息"), window);
    search = ui::lineEdit(lower, searchName);
    advancedButton = ui::button(lower, "BitBtn6", QStringLiteral("点此高级查询"));
    copyButton = ui::button(lower, "BitBtn5", QStringLiteral("复制选中商品"));
    grid = new ui::DataGrid(ctx.db(), lower);
    grid->setObjectName(QStringLiteral("DBGrid2"));
    grid->setColumns(columns);
    auto *lowerLayout = new QVBoxLayout(lower);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::caption(QStringLiteral("输入商品编号、名称、拼音后按回车查询："), search));
    searchRow->addWidget(search, 1);
    searchRow->addWidget(advancedButton);
    searchRow->addWidget(copyButton);
    lowerLayout->addWidget(new QLabel(QStringLiteral("显示最近录入的１０个商品"), lower));
    lowerLayout->addLayout(searchRow);
    lowerLayout->addWidget(grid, 1);

    saveButton = ui::button(window, "BitBtn1", QStringLiteral("保存【F3】"));
    cancelButton = ui::button(window, "BitBtn2", QStringLiteral("取消【F5】"));
    auto *top = new QHBoxLayout;
    top->addWidget(form, 1);
    top->addLayout(pictureColumn);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(top);
    layout->addWidget(lower, 1);
    layout->addLayout(ui::buttonRow({saveButton, cancelButton}));

    // Save and copy go straight to the window's callbacks and cancel rejects the dialog, while the
    // picture buttons and advanced search stay inside this box; a row activated in the grid runs
    // the same copy action as the button.
    QObject::connect(saveButton, &QPushButton::clicked, window, actions.save);
    QObject::connect(cancelButton, &QPushButton::clicked, window, &QDialog::reject);
    QObject::connect(choosePictureButton, &QPushButton::clicked, window, [this] { choosePicture(); });
    QObject::connect(clearPictureButton, &QPushButton::clicked, window, [this] { clearPicture(); });
    QObject::connect(copyButton, &QPushButton::clicked, window, actions.copySelected);
    QObject::connect(advancedButton, &QPushButton::clicked, window, [this] { advancedSearch(); });
    QObject::connect(grid, &ui::DataGrid::rowActivated, window, actions.copySelected);
    QObject::connect(search, &QLineEdit::returnPressed, window, actions.searchLower);
    // The shortcuts click the buttons rather than calling the actions, so F3 and F5 do exactly
    // what the buttons do, F5 included rejecting the dialog.
    for (auto [key, button] : {std::pair{Qt::Key_F3, saveButton}, std::pair{Qt::Key_F5, cancelButton}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void GoodsEntryBox::setPicture(const QString &name)
{
    m_picture = name;
    showPicture();
}

void GoodsEntryBox::showPicture()
{
    // The stored name is turned into a path in the photo folder; an empty path or a file that does
    // not load both give a null pixmap and clear the label, which is how clearPicture's empty name
    // blanks it.
    const QString path = PhotoStore::pathOf(m_ctx.folder().photoDir(), m_picture);
    const QPixmap pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (pixmap.isNull()) {
        image->clear();
        return;
    }
    image->setPixmap(pixmap.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void GoodsEntryBox::choosePicture()
{
    // The dialog opens in the photo folder; an empty result means nothing was chosen and the
    // current picture stays.
    const QString path = ui::Prompts::openFile(m_window, QStringLiteral("选择图片"), m_ctx.folder().photoDir(),
                                               QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (path.isEmpty())
        return;
    QString error;
    // store gives the name to keep, or an empty name with error filled in; on failure the warning
    // shows that error and the picture is left as it was.
    const QString name = PhotoStore::store(m_ctx.folder().photoDir(), path, &error);
    if (name.isEmpty()) {
        ui::Prompts::warning(m_window, error);
        return;
    }
    setPicture(name);
}

void GoodsEntryBox::showRecentTen()
{
    ui::guarded(m_window, [&] { grid->setQuery(goods::GoodsConditions::recentTen(m_table)); });
}

void GoodsEntryBox::searchLower(const QStringList &columns, const SearchCondition &condition)
{
    // The text is trimmed once and handed to the window's condition for each column in turn; the
    // grid keeps the first query that yields rows, so with columns [编号, 名称] a text found only in a
    // name ends on the name query, and when no column finds anything the grid is left on the last
    // column's empty result.
    const QString t = search->text().trimmed();
    ui::guarded(m_window, [&] {
        for (const QString &column : columns) {
            grid->setQuery(goods::GoodsConditions::matching(m_table, condition(column, t)));
            if (!grid->isEmpty())
                break;
        }
    });
}

void GoodsEntryBox::advancedSearch()
{
    // The advanced search window is made on first use, parented to the entry window and reused;
    // its fields are set again before every run, the last argument being all fields, text then
    // number then date.
    if (!m_findElse)
        m_findElse = new ui::TfrmFindElse(m_ctx, m_window);
    m_findElse->setFields(m_table, m_find.text, m_find.number, m_find.date, m_find.text + m_find.number + m_find.date);
    ui::ModalRunner::exec(*m_findElse);
    // Only an accepted search replaces the grid's query; a closed or cancelled one leaves the grid
    // as it was.
    if (!m_findElse->accepted)
        return;
    ui::guarded(m_window, [this] {
        grid->setQuery(m_findElse->condition().gridQuery(m_table, QStringLiteral("\"商品编号\""), QStringLiteral("\"id\"")));
    });
}

} // namespace lanxi::goods
