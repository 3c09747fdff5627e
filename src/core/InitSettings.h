#pragma once
// setini/init_ini.ini, read and written through the keys declared in core/SettingKeys.h. The
// named accessors are what the rest of the program reads; where readers take different
// defaults, each reader has its own accessor.

#include "core/Profile.h"
#include "core/SettingKeys.h"

namespace lanxi { inline namespace core {

class InitSettings {
public:
    explicit InitSettings(const QString &path) : m_p(path) {}
    Profile &profile() { return m_p; }
    const Profile &profile() const { return m_p; }

    // Any key of the file; `def` for a reader whose default is not the key's.
    QString text(const SettingKey &key) const { return key.read(m_p).toString(); }
    int integer(const SettingKey &key) const { return key.read(m_p).toInt(); }
    int integer(const SettingKey &key, int def) const { return key.read(m_p, def).toInt(); }
    bool flag(const SettingKey &key) const { return key.read(m_p).toBool(); }
    bool flag(const SettingKey &key, bool def) const { return key.read(m_p, def).toBool(); }
    Money money(const SettingKey &key) const { return key.read(m_p).value<Money>(); }
    // False, writing nothing, when the file refuses it (profile().writeFailure says why).
    bool set(const SettingKey &key, const QVariant &value) { return key.write(m_p, value); }

    int net() const { return integer(SettingKeys::net); }
    QString sn() const { return text(SettingKeys::sn); }
    QString sa() const { return text(SettingKeys::sa); }
    QString pw() const { return text(SettingKeys::pw); }
    QString dn() const { return text(SettingKeys::dn); }

    bool isServer() const { return flag(SettingKeys::isServer); }
    QString serverConn() const { return text(SettingKeys::serverConn); }
    bool setIsServer(bool v) { return set(SettingKeys::isServer, v); }

    QString oemName() const { return text(SettingKeys::oemName); }
    QString oemNet() const { return text(SettingKeys::oemNet); }
    QString oemPhone() const { return text(SettingKeys::oemPhone); }

    static QString defaultShopName() { return SettingKeys::userName.def.toString(); }
    QString userName() const { return text(SettingKeys::userName); }
    QString manager() const { return text(SettingKeys::manager); }
    bool sell() const { return flag(SettingKeys::sell); }
    bool lend() const { return flag(SettingKeys::lend); }
    bool setUserName(const QString &v) { return set(SettingKeys::userName, v); }

    // The stock alarm: at login CheckYes defaults to no and ListNum to 1, in its settings window
    // to yes and 5; the low-stock list takes ListNum 0.
    bool checkYesAtLogin() const { return flag(SettingKeys::checkYes, false); }
    bool checkYesInSettings() const { return flag(SettingKeys::checkYes); }
    bool checkNo() const { return flag(SettingKeys::checkNo); }
    int listNumAtLogin() const { return integer(SettingKeys::listNum, 1); }
    int listNumInSettings() const { return integer(SettingKeys::listNum); }
    int listNumInLowStockList() const { return integer(SettingKeys::listNum, 0); }
    bool setCheckYes(bool v) { return set(SettingKeys::checkYes, v); }
    bool setListNum(int v) { return set(SettingKeys::listNum, v); }

    QString printTitle() const { return text(SettingKeys::printTitle); }
    QString printEnd1() const { return text(SettingKeys::printEnd1); }
    QString printEnd2() const { return text(SettingKeys::printEnd2); }
    QString printPost() const { return text(SettingKeys::printPost); }
    bool setPrintTitle(const QString &v) { return set(SettingKeys::printTitle, v); }
    bool setPrintEnd1(const QString &v) { return set(SettingKeys::printEnd1, v); }
    bool setPrintPost(const QString &v) { return set(SettingKeys::printPost, v); }

    QString pathstr() const { return text(SettingKeys::pathstr); }
    bool setPathstr(const QString &v) { return set(SettingKeys::pathstr, v); }

    bool isOpenCard() const { return flag(SettingKeys::isOpenCard); }
    QString dk() const { return text(SettingKeys::dk); }
    QString btl() const { return text(SettingKeys::btl); }
    bool setIsOpenCard(bool v) { return set(SettingKeys::isOpenCard, v); }

    Money cardmoney() const { return money(SettingKeys::cardmoney); }
    bool setCardmoney(Money v) { return set(SettingKeys::cardmoney, QVariant::fromValue(v)); }

    int perMoney() const { return integer(SettingKeys::perMoney); }
    int perFen() const { return integer(SettingKeys::perFen); }

    bool cusPrice() const { return flag(SettingKeys::cusPrice); }
    bool cusZhekou() const { return flag(SettingKeys::cusZhekou); }
    bool lingZhekou() const { return flag(SettingKeys::lingZhekou); }

    // [RadioButton1]..[RadioButton4] Checked: the rent modes.
    bool radioChecked(int n, bool def = false) const { return flag(SettingKeys::rentMode(n), def); }
    bool setRadioChecked(int n, bool v) { return set(SettingKeys::rentMode(n), v); }

private:
    Profile m_p;
};

} } // namespace lanxi::core
