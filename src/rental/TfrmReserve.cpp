/*
 * Looks up a member by card, lists their reservations with queue places and hold dates, reserves a
 * typed title or goods number and cancels the chosen reservation. m_card holds the card of the
 * member listed and m_list the rows shown. lookUp sets both; reserve and cancelOne act on m_card
 * and reload m_list afterwards. Each action builds a fresh Reservations from logic() with the
 * configured hold days, and a refusal moves focus to the field it names.
 */
#include "rental/TfrmReserve.h"
#include "core/AppContext.h"
#include "counter/CounterList.h"
#include "ui/FormKit.h"
#include "ui/Prompts.h"
#include "ui/ShowError.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lanxi::rental {

TfrmReserve::TfrmReserve(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmReserve"));
    setWindowTitle(QStringLiteral("会员预约"));

    Edit1 = ui::lineEdit(this, "Edit1");
    Edit3 = ui::displayEdit(this, "Edit3");
    Edit2 = ui::lineEdit(this, "Edit2");
    auto *fields = new QGridLayout;
    ui::addRow(fields, 0, QStringLiteral("会员卡号："), Edit1);
    ui::addRow(fields, 1, QStringLiteral("会员姓名："), Edit3);
    ui::addRow(fields, 2, QStringLiteral("商品编号/名称："), Edit2);

    ListView1 = new counter::CounterList("ListView1",
                                         {{QStringLiteral("商品名称"), 180}, {QStringLiteral("预约日期"), 90}, {QStringLiteral("状态"), 60},
                                          {QStringLiteral("排队"), 50}, {QStringLiteral("商品编号"), 100}, {QStringLiteral("保留到"), 90}},
                                         false, this);
    ListView1->setAccessibleName(QStringLiteral("会员的预约"));

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("预约"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消预约"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("关闭"), ui::ButtonRole::Cancel);
    // Enter belongs to the fields: no button takes it.
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(ListView1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    resize(640, 420);

    connect(Edit1, &QLineEdit::returnPressed, this, &TfrmReserve::lookUp);
    connect(Edit2, &QLineEdit::returnPressed, this, &TfrmReserve::reserve);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmReserve::reserve);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmReserve::cancelOne);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

Reservations TfrmReserve::logic()
{
    return Reservations(m_ctx.db(), Reservations::holdDays(m_ctx.initIni()));
}

void TfrmReserve::setCard(const QString &card)
{
    Edit1->setText(card);
    lookUp();
}

void TfrmReserve::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is placed only on a show made by the application. When setCard has already found a
    // member, it goes to the goods field.
    if (event->spontaneous())
        return;
    if (m_card.isEmpty())
        Edit1->setFocus(Qt::OtherFocusReason);
    else
        Edit2->setFocus(Qt::OtherFocusReason);
}

void TfrmReserve::focusField(const QString &field)
{
    // Any name other than "Edit2", including an empty one, focuses the card field.
    QLineEdit *edit = field == QStringLiteral("Edit2") ? Edit2 : Edit1;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void TfrmReserve::lookUp()
{
    // The member, name and list are cleared first, so a refused lookup leaves m_card empty;
    // reserve checks for that before going on.
    m_card.clear();
    Edit3->clear();
    m_list.clear();
    showList();
    const bool found = ui::guarded(
        this,
        [this] {
            Reservations res = logic();
            // Expiry runs before the member and the list are read, so the rows shown come after
            // it.
            res.expire();
            const members::Member m = res.findMember(Edit1->text());
            m_card = m.card;
            // The card field is rewritten with the card as the member record holds it; reserve
            // compares that value with the normalized text.
            Edit1->setText(m.card);
            Edit3->setText(m.name);
            m_list = res.ofMember(m_card);
            showList();
        },
        [this](const Refusal &r) { focusField(r.field()); });
    // On success the cursor moves on to the goods field for the reservation.
    if (found) {
        Edit2->setFocus(Qt::OtherFocusReason);
        Edit2->selectAll();
    }
}

void TfrmReserve::reserve()
{
    ui::guarded(
        this,
        [this] {
            // The card typed but not yet looked up (or changed) is looked up first.
            if (m_card.isEmpty() || members::normalizedCard(Edit1->text()) != m_card) {
                // lookUp runs its own guard. A refused lookup shows its message there, and the
                // empty m_card then stops the reservation.
                lookUp();
                if (m_card.isEmpty())
                    return;
            }
            Reservations res = logic();
            const Reservation r = res.reserve(m_card, Edit2->text(), m_ctx.operatorName());
            m_list = res.ofMember(m_card);
            showList();
            // The queue place comes from the list reloaded after reserving, found by id; it stays
            // 0 if the new reservation is not listed.
            int place = 0;
            for (const Reservation &x : std::as_const(m_list))
                if (x.id == r.id)
                    place = x.place;
            ui::Prompts::information(this, QStringLiteral("预约成功！【") + r.title + QStringLiteral("】排在第")
                                               + QString::number(place) + QStringLiteral("位。"));
            Edit2->clear();
            Edit2->setFocus(Qt::OtherFocusReason);
        },
        [this](const Refusal &r) { focusField(r.field().isEmpty() ? QStringLiteral("Edit2") : r.field()); });
}

void TfrmReserve::cancelOne()
{
    const int line = ListView1->currentLine();
    // The current line has to index into m_list, which is kept in the same order as the rows
    // shown.
    if (line < 0 || line >= m_list.size()) {
        ui::Prompts::warning(this, QStringLiteral("请选中要取消的预约！"));
        return;
    }
    // The reservation is copied before the question, so a cancel on its id works even after the
    // list is reloaded.
    const Reservation r = m_list.at(line);
    if (!ui::Prompts::question(this, QStringLiteral("确定要取消【") + r.title + QStringLiteral("】的预约吗？")))
        return;
    ui::guarded(this, [&] {
        Reservations res = logic();
        res.cancel(r.id, m_card, m_ctx.operatorName());
        m_list = res.ofMember(m_card);
        showList();
    });
}

void TfrmReserve::showList()
{
    QList<QStringList> lines;
    for (const Reservation &r : std::as_const(m_list))
        lines << QStringList{r.title,
                             r.date.toString(QStringLiteral("yyyy-MM-dd")),
                             r.state,
                             r.place > 0 ? QString::number(r.place) : QString(),
                             r.goodsNumber,
                             r.holdUntil.isValid() ? r.holdUntil.toString(QStringLiteral("yyyy-MM-dd")) : QString()};
    ListView1->showLines(lines);
}

} // namespace lanxi::rental
