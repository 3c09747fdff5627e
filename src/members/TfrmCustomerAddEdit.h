#pragma once
// "会员登记" / "会员资料修改": registers a member (with the opening receipt) or corrects a
// member's record. "写卡" writes the card number onto the member's card.
//
//   Registering:  TfrmCustomerAddEdit w(ctx, parent); ui::ModalRunner::exec(w);
//                 if (w.saved) ... w.savedCard() is the new member's card number
//   Editing:      TfrmCustomerAddEdit w(ctx, parent);
//                 if (w.startEdit(card)) ui::ModalRunner::exec(w);   // false: the member is gone

#include "core/Refusal.h"
#include "members/MemberLookup.h"

#include <QDialog>
#include <QSet>
#include <QMap>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::members { struct MemberForm; }

namespace lanxi::members {

class TfrmCustomerAddEdit : public QDialog {
    Q_OBJECT
public:
    // A window for registering a new member.
    explicit TfrmCustomerAddEdit(AppContext &ctx, QWidget *parent = nullptr);

    // Starts a new registration: the starting values, caption "会员登记".
    void startRegistration();
    // Switches to correcting the member with this card number (caption "会员资料修改"); false,
    // and nothing changes, when there is no such member.
    bool startEdit(const QString &card);
    bool isEditing() const { return m_original.has_value(); }

    // True after a successful save; the card number saved.
    bool saved = false;
    QString savedCard() const { return m_savedCard; }

    // The record's boxes are named after their columns: 会员卡号, 会员姓名, 会员类型, 开户金额
    // (办卡金额), 卡内金额 (可用金额), 会员积分, 欠帐金额, 证件号码, 工作单位, 联系电话, 备注.
    QLineEdit *field(const QString &column) const { return m_fields.value(column); }
    QToolButton *SpeedButton1 = nullptr; // "..." the member type pick-list
    QRadioButton *RadioButton1 = nullptr; // 男
    QRadioButton *RadioButton2 = nullptr; // 女
    QDateEdit *出生日期 = nullptr;
    QDateEdit *办卡日期 = nullptr;
    QComboBox *有无期限 = nullptr;        // "无" / "有"
    QDateEdit *截止日期 = nullptr;
    QCheckBox *CheckBox1 = nullptr;       // 会员密码
    QLineEdit *Edit1 = nullptr;           // the password
    QLineEdit *Edit2 = nullptr;           // 密码确认
    QLabel *Image1 = nullptr;             // the member's photo
    QPushButton *Button1 = nullptr;       // 写卡
    QPushButton *Button2 = nullptr;       // 选择图片
    QPushButton *Button3 = nullptr;       // 取消图片
    QPushButton *BitBtn1 = nullptr;       // 保存【F3】
    QPushButton *BitBtn2 = nullptr;       // 取消【F5】

public slots:
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void pickType();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addField(const QString &column);
    members::MemberForm form() const;
    void showPhoto(const QString &path);
    void passwordTicked(bool on);
    void focusRefused(const Refusal &refusal);

    AppContext &m_ctx;
    QMap<QString, QLineEdit *> m_fields;
    QMap<QObject *, QWidget *> m_enterOrder;
    std::optional<members::Member> m_original;
    QString m_photo;       // 图片 as stored
    QString m_photoSource; // a newly chosen picture
    QString m_savedCard;
    QSet<QObject *> m_typedDates; // date fields the operator changed in this registration
    bool m_fillingDate = false;
};

} // namespace lanxi::members
