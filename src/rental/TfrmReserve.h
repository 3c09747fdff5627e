#pragma once
// "会员预约": a member's reservations. The card (typed or scanned) lists them with their place
// in the queue; a title, or a scanned copy of it, is reserved; the chosen one is cancelled.

#include "rental/Reservations.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { struct AppContext; } }
namespace lanxi::counter { class CounterList; }

namespace lanxi::rental {

class TfrmReserve : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReserve(AppContext &ctx, QWidget *parent = nullptr);

    // Opens on this member (from the member rental counter).
    void setCard(const QString &card);
    const QList<Reservation> &reservations() const { return m_list; }

    QLineEdit *Edit1 = nullptr; // 会员卡号：
    QLineEdit *Edit3 = nullptr; // 会员姓名： (shown)
    QLineEdit *Edit2 = nullptr; // 商品编号/名称：
    counter::CounterList *ListView1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 预约
    QPushButton *BitBtn2 = nullptr; // 取消预约
    QPushButton *BitBtn3 = nullptr; // 关闭

public slots:
    void lookUp();      // Enter in 会员卡号：
    void reserve();     // Enter in 商品编号/名称：, 预约
    void cancelOne();   // 取消预约

protected:
    void showEvent(QShowEvent *event) override;

private:
    Reservations logic();
    void showList();
    void focusField(const QString &field);

    AppContext &m_ctx;
    QString m_card; // the member listed
    QList<Reservation> m_list;
};

} // namespace lanxi::rental
