/*
 * Validates a member form and writes the member's rows and photo. check tests the required boxes,
 * the type, the password pair, and the amounts through parseAmounts. registerMember and
 * updateMember run check first and throw its Refusal, then do their writes inside one Transaction.
 * storePhoto copies a chosen photo into the photo directory under a name built from the card. If
 * the database step then throws, a newly copied photo file is removed again. Each success writes
 * one kaoqinNote before commit.
 */
#include "members/MemberRegistration.h"
#include "core/OperationLog.h"
#include "core/OperatorSession.h"
#include "core/Clock.h"
#include "core/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lanxi::members {

namespace {

Refusal warning(const char *message, const char *field)
{
    // The third argument names the box at fault, so the window can focus it.
    return Refusal(QString::fromUtf8(message), Refusal::Box::Warning, QString::fromUtf8(field));
}

// A blank box is 0.
std::optional<Money> amount(const QString &text)
{
    // A blank box is zero. Otherwise Money::parse gives nullopt for text it can't read, and the
    // caller turns that into a refusal.
    if (text.trimmed().isEmpty())
        return Money();
    return Money::parse(text);
}

// Keeps letters, digits, '-' and '_'; anything else becomes '_'.
QString fileNamePart(const QString &card)
{
    // For example, card "A 01/7" becomes "A_01_7". isLetterOrNumber also accepts non-Latin letters
    // and digits.
    QString out;
    for (const QChar c : card)
        out += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    return out;
}

bool typeExists(Db &db, const QString &type)
{
    // The name is compared exactly; callers pass it trimmed.
    return db.scalar(QStringLiteral(R"(select count(*) from "会员类型" where "类型名称" = ?)"), {type}).toInt() > 0;
}

} // namespace

MemberRegistration::MemberRegistration(Db &db, const OperatorSession &session, QString photoDir)
    : m_db(db), m_session(session), m_photoDir(std::move(photoDir))
{
}

QString MemberRegistration::requiredMessage()
{
    return QStringLiteral("会员卡号、名称和类型必须填写！");
}

QString MemberRegistration::duplicateMessage()
{
    return QStringLiteral("会员卡号重复！请重新输入！");
}

std::optional<Refusal> MemberRegistration::parseAmounts(const MemberForm &form, MemberAmounts &out)
{
    // Boxes are checked in this order: opening amount, balance, points, debt. Only the first
    // failure is reported.
    const auto opening = amount(form.openingAmount);
    if (!opening)
        return warning("办卡金额输入错误！", "开户金额");
    const auto balance = amount(form.balance);
    if (!balance)
        return warning("可用金额输入错误！", "卡内金额");
    int points = 0;
    if (!form.points.trimmed().isEmpty()) {
        bool ok = false;
        // toInt refuses text like "12.5" or "abc"; a blank points box stays 0.
        points = form.points.trimmed().toInt(&ok);
        if (!ok)
            return warning("会员积分输入错误！", "会员积分");
    }
    const auto debt = amount(form.debt);
    if (!debt)
        return warning("欠账金额输入错误！", "欠帐金额");
    out = MemberAmounts{*opening, *balance, *debt, points};
    return std::nullopt;
}

std::optional<Refusal> MemberRegistration::check(const MemberForm &form, const Member *original) const
{
    if (form.card.trimmed().isEmpty() || form.name.trimmed().isEmpty() || form.type.trimmed().isEmpty())
        return Refusal(requiredMessage(), Refusal::Box::Warning);
    const QString type = form.type.trimmed();
    // On update the type is only checked when it changed, so a member whose type row is gone can
    // still be saved with that type unchanged.
    if ((!original || type != original->type) && !typeExists(m_db, type))
        return warning("会员类型不存在！请重新选择会员类型！", "会员类型");
    // The password and its confirmation are trimmed before both tests, and the password is stored
    // trimmed.
    if (form.withPassword) {
        if (form.password.trimmed().isEmpty())
            return Refusal(QStringLiteral("会员密码不能为空！"), Refusal::Box::Error, QStringLiteral("密码"));
        if (form.password.trimmed() != form.confirmation.trimmed())
            return Refusal(QStringLiteral("会员确认密码不符！"), Refusal::Box::Error, QStringLiteral("密码确认"));
    }
    MemberAmounts amounts;
    // The parsed amounts are thrown away here; only the refusal matters.
    return parseAmounts(form, amounts);
}

QString MemberRegistration::storePhoto(const QString &photoDir, const QString &card, const QString &source,
                                       const QString &current)
{
    const QFileInfo from(source);
    const QString failed = QStringLiteral("图片保存失败！");
    if (!from.isFile())
        throw Refusal(failed);
    QDir dir(photoDir);
    // mkpath(".") creates the photo directory and any missing parents, and succeeds if it already
    // exists.
    if (!dir.mkpath(QStringLiteral(".")))
        throw Refusal(failed);
    // The member's present photo chosen again: nothing to copy.
    if (!current.isEmpty() && from.canonicalFilePath() == QFileInfo(dir.filePath(current)).canonicalFilePath())
        return current;

    const QString suffix = from.suffix().isEmpty() ? QString() : QStringLiteral(".") + from.suffix();
    const QString stem = QStringLiteral("member-") + fileNamePart(card);
    QString name;
    // Takes the first free name: member-A01.jpg, then member-A01-2.jpg, and so on. The member's
    // present name counts as free, so a new picture overwrites that file in place.
    for (int n = 1;; ++n) {
        name = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + suffix;
        if (name == current || !QFileInfo::exists(dir.filePath(name)))
            break;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Refusal(failed);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile out(dir.filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        throw Refusal(failed);
    return name;
}

QString MemberRegistration::placePhoto(const MemberForm &form, const QString &card, bool *created) const
{
    *created = false;
    // With no new source file, the stored name is kept and created stays false.
    if (form.photoSource.isEmpty())
        return form.photo;
    const QString name = storePhoto(m_photoDir, card, form.photoSource, form.photo);
    *created = name != form.photo;
    return name;
}

QString MemberRegistration::registerMember(const MemberForm &form)
{
    if (auto refusal = check(form))
        throw *refusal;
    MemberAmounts amounts;
    // The return value is ignored because check has just passed the same parse.
    parseAmounts(form, amounts);
    const QString card = normalizedCard(form.card);
    const Refusal duplicate(duplicateMessage(), Refusal::Box::Warning, QStringLiteral("会员卡号"));
    const auto exists = [&] {
        return m_db.scalar(QStringLiteral(R"(select count(*) from "会员管理" where "会员卡号" = ?)"), {card}).toInt() > 0;
    };

    // The duplicate test runs inside the transaction. An insert from another counter between this
    // test and the insert is caught below through the unique key.
    Transaction tx(m_db);
    if (exists())
        throw duplicate;
    bool newPhoto = false;
    // The photo is copied before the inserts so its name can be stored in 图片. The outer catch
    // removes the copy if a later step fails.
    const QString photo = placePhoto(form, card, &newPhoto);
    try {
        try {
            m_db.exec(QStringLiteral(R"(insert into "会员管理" ("会员卡号", "会员姓名", "会员类型", "会员性别", "出生日期", )"
                                     R"("证件号码", "联系电话", "工作单位", "备注", "卡内金额", "开户金额", "欠帐金额", )"
                                     R"("会员积分", "有无期限", "截止日期", "办卡日期", "图片", "密码", "状态", "操作员") )"
                                     R"(values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                      {card, form.name, form.type.trimmed(), form.gender, form.birth, form.idNumber, form.phone,
                       form.work, form.remark, amounts.balance.toVariant(), amounts.openingAmount.toVariant(),
                       amounts.debt.toVariant(), amounts.points, form.hasExpiry, form.expiry, form.issued, photo,
                       form.withPassword ? form.password.trimmed() : QString(), QStringLiteral("正常"),
                       m_session.operatorName});
        } catch (const DbError &) {
            // Another counter registered the card meanwhile: the unique key refused it.
            if (exists())
                throw duplicate;
            throw;
        }
        // The 会员开户 row is dated Clock::today(), not the form's 办卡日期.
        m_db.exec(QStringLiteral(R"(insert into "会员开户" ("会员卡号", "会员姓名", "会员类型", "开户金额", "办卡日期", "操作员") )"
                                 R"(values (?, ?, ?, ?, ?, ?))"),
                  {card, form.name, form.type.trimmed(), amounts.openingAmount.toVariant(), Clock::today(),
                   m_session.operatorName});
        // The note is written through m_db while the transaction is still open, before commit.
        kaoqinNote(m_db, m_session.operatorName, QStringLiteral("添加会员"));
        tx.commit();
    } catch (...) {
        // On any failure after a new photo was written, that file is removed, then the exception
        // is rethrown.
        if (newPhoto)
            QFile::remove(QDir(m_photoDir).filePath(photo));
        throw;
    }
    // Returns the card as stored, trimmed.
    return card;
}

void MemberRegistration::updateMember(const Member &original, const MemberForm &form)
{
    if (auto refusal = check(form, &original))
        throw *refusal;
    MemberAmounts amounts;
    parseAmounts(form, amounts);

    Transaction tx(m_db);
    bool newPhoto = false;
    const QString photo = placePhoto(form, original.card, &newPhoto);
    try {
        // Balance, debt and points are changed by the difference from the values in original, so
        // amounts changed by other counters since are kept. Example: original balance 100, form
        // 150, and a top-up meanwhile made it 130; the update adds 50, giving 180. 开户金额 and the
        // other fields are set outright.
        const int changed = m_db.execCount(
            QStringLiteral(R"(update "会员管理" set "会员姓名" = ?, "会员类型" = ?, "会员性别" = ?, "出生日期" = ?, )"
                           R"("证件号码" = ?, "联系电话" = ?, "工作单位" = ?, "备注" = ?, )"
                           R"("卡内金额" = "卡内金额" + ?, "开户金额" = ?, "欠帐金额" = "欠帐金额" + ?, )"
                           R"("会员积分" = "会员积分" + ?, "有无期限" = ?, "截止日期" = ?, "办卡日期" = ?, "图片" = ? )"
                           R"(where "会员卡号" = ?)"),
            {form.name, form.type.trimmed(), form.gender, form.birth, form.idNumber, form.phone, form.work, form.remark,
             (amounts.balance - original.balance).toVariant(), amounts.openingAmount.toVariant(),
             (amounts.debt - original.debt).toVariant(), amounts.points - original.points, form.hasExpiry, form.expiry,
             form.issued, photo, original.card});
        // Zero rows means no member has the original card any more. The refusal goes to the catch,
        // which removes a newly written photo and rethrows.
        if (changed != 1)
            throw Refusal(QStringLiteral("没有找到该会员！"), Refusal::Box::Warning);
        kaoqinNote(m_db, m_session.operatorName, QStringLiteral("修改会员资料"));
        tx.commit();
    } catch (...) {
        if (newPhoto)
            QFile::remove(QDir(m_photoDir).filePath(photo));
        throw;
    }
}

} // namespace lanxi::members
