#pragma once
// Registering a member and correcting a member's record: the checks of the typed record, the
// member row with its 会员开户 row and log row in one transaction, and the member's photo.

#include "core/Money.h"
#include "members/MemberLookup.h"
#include "core/Refusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace lanxi { inline namespace core { class Db; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::members {

// The record as typed. Refusals name the field by its column ("会员卡号", ...), the password
// boxes as "密码" and "密码确认".
struct MemberForm {
    QString card;          // 会员卡号 (stored trimmed)
    QString name;          // 会员姓名
    QString type;          // 会员类型
    QString gender = QStringLiteral("男"); // 会员性别
    QDate birth;           // 出生日期
    QDate issued;          // 办卡日期
    QString openingAmount; // 开户金额 (办卡金额)
    QString balance;       // 卡内金额 (可用金额)
    QString points;        // 会员积分
    QString debt;          // 欠帐金额
    QString hasExpiry = QStringLiteral("无"); // 有无期限
    QDate expiry;          // 截止日期
    QString idNumber;      // 证件号码
    QString phone;         // 联系电话
    QString work;          // 工作单位
    QString remark;        // 备注
    bool withPassword = false; // "会员密码" ticked
    QString password;
    QString confirmation;
    QString photo;         // 图片: a file name in the photo folder, empty for none
    QString photoSource;   // a newly chosen picture to store for the member; empty when unchanged
};

// The typed numbers; a blank box counts as 0.
struct MemberAmounts {
    Money openingAmount;
    Money balance;
    Money debt;
    int points = 0;
};

class MemberRegistration {
public:
    MemberRegistration(Db &db, const OperatorSession &session, QString photoDir);

    static QString requiredMessage();  // "会员卡号、名称和类型必须填写！"
    static QString duplicateMessage(); // "会员卡号重复！请重新输入！"

    // The checks of "保存" in order; `original` is the member being edited (none when registering).
    std::optional<Refusal> check(const MemberForm &form, const Member *original = nullptr) const;
    static std::optional<Refusal> parseAmounts(const MemberForm &form, MemberAmounts &out);

    // Registers the member: the member row (状态 "正常", 操作员), the 会员开户 row, the photo and
    // "添加会员" in the log. Throws Refusal for a refused record (a duplicate card among
    // them), DbError. Returns the stored card number.
    QString registerMember(const MemberForm &form);

    // Stores the corrected record of `original` (as read when editing began): its card number
    // and password stay; balance, debt and points change by what the operator changed, so that
    // a booking made meanwhile still counts. Logs "修改会员资料".
    void updateMember(const Member &original, const MemberForm &form);

    // Copies a picture into the photo folder under a name of the member's own ("member-<card>"
    // with the picture's suffix, and "-2", "-3", ... while another file has the name), so that
    // no other member's photo is replaced. `current` is the member's present photo, which may be
    // replaced. Returns the file name; throws Refusal when the file cannot be stored.
    static QString storePhoto(const QString &photoDir, const QString &card, const QString &source,
                              const QString &current = {});

private:
    QString placePhoto(const MemberForm &form, const QString &card, bool *created) const;
    Db &m_db;
    const OperatorSession &m_session;
    QString m_photoDir;
};

} // namespace lanxi::members
