#pragma once
// Every key of setini/init_ini.ini with its default. Where readers take different defaults,
// each reader has its own accessor.

#include "core/Profile.h"
#include "core/Utf8.h"

class InitSettings {
public:
    explicit InitSettings(const QString &path) : m_p(path) {}
    Profile &profile() { return m_p; }
    const Profile &profile() const { return m_p; }

    // [setnet]: database choice, edited by hand. net 0 = embedded SQLite file, 1 = PostgreSQL server.
    int net() const { return m_p.readInteger(S("setnet"), S("net"), 0); }
    QString sn() const { return m_p.readString(S("setnet"), S("sn")); }
    QString sa() const { return m_p.readString(S("setnet"), S("sa"), S("sa")); }
    QString pw() const { return m_p.readString(S("setnet"), S("pw")); }
    QString dn() const { return m_p.readString(S("setnet"), S("dn"), S("lxvcd")); }

    // [SetServer]: stored and shown by the network settings window only.
    bool isServer() const { return m_p.readBool(S("SetServer"), S("IsServer"), false); }
    QString serverConn() const { return m_p.readString(S("SetServer"), S("ServerConn")); }
    bool setIsServer(bool v) { return m_p.writeBool(S("SetServer"), S("IsServer"), v); }
    bool setServerConn(const QString &v) { return m_p.writeString(S("SetServer"), S("ServerConn"), v); }

    // [oem]: the supplier lines of the status bar.
    QString oemName() const { return m_p.readString(S("oem"), S("name"), S("程序设计：岚溪软件")); }
    QString oemNet() const { return m_p.readString(S("oem"), S("net"), S("公司网站：（未填写）")); }
    QString oemPhone() const { return m_p.readString(S("oem"), S("phone"), S("电话：（未填写）")); }

    // [SetUserInfo]
    static QString defaultShopName() { return S("我的小店"); }
    QString userName() const { return m_p.readString(S("SetUserInfo"), S("UserName"), defaultShopName()); }
    QString manager() const { return m_p.readString(S("SetUserInfo"), S("Manager"), defaultShopName()); }
    bool sell() const { return m_p.readBool(S("SetUserInfo"), S("Sell"), true); }
    bool lend() const { return m_p.readBool(S("SetUserInfo"), S("Lend"), true); }
    bool setUserName(const QString &v) { return m_p.writeString(S("SetUserInfo"), S("UserName"), v); }
    bool setManager(const QString &v) { return m_p.writeString(S("SetUserInfo"), S("Manager"), v); }
    bool setSell(bool v) { return m_p.writeBool(S("SetUserInfo"), S("Sell"), v); }
    bool setLend(bool v) { return m_p.writeBool(S("SetUserInfo"), S("Lend"), v); }

    // [SetListNum]: the stock alarm.
    bool checkYesAtLogin() const { return m_p.readBool(S("SetListNum"), S("CheckYes"), false); }
    bool checkYesInSettings() const { return m_p.readBool(S("SetListNum"), S("CheckYes"), true); }
    bool checkNo() const { return m_p.readBool(S("SetListNum"), S("CheckNo"), false); }
    int listNumAtLogin() const { return m_p.readInteger(S("SetListNum"), S("ListNum"), 1); }
    int listNumInSettings() const { return m_p.readInteger(S("SetListNum"), S("ListNum"), 5); }
    int listNumInLowStockList() const { return m_p.readInteger(S("SetListNum"), S("ListNum"), 0); }
    bool setCheckYes(bool v) { return m_p.writeBool(S("SetListNum"), S("CheckYes"), v); }
    bool setCheckNo(bool v) { return m_p.writeBool(S("SetListNum"), S("CheckNo"), v); }
    bool setListNum(int v) { return m_p.writeInteger(S("SetListNum"), S("ListNum"), v); }

    // [SetPrint]: receipt heading, footers and the printer port.
    QString printTitle() const { return m_p.readString(S("SetPrint"), S("PrintTitle")); }
    QString printEnd1() const { return m_p.readString(S("SetPrint"), S("PrintEnd1")); }
    QString printEnd2() const { return m_p.readString(S("SetPrint"), S("PrintEnd2")); }
    QString printPost() const { return m_p.readString(S("SetPrint"), S("PrintPost")); }
    bool setPrintTitle(const QString &v) { return m_p.writeString(S("SetPrint"), S("PrintTitle"), v); }
    bool setPrintEnd1(const QString &v) { return m_p.writeString(S("SetPrint"), S("PrintEnd1"), v); }
    bool setPrintEnd2(const QString &v) { return m_p.writeString(S("SetPrint"), S("PrintEnd2"), v); }
    bool setPrintPost(const QString &v) { return m_p.writeString(S("SetPrint"), S("PrintPost"), v); }

    // [picturepath]: file name of the main window's background picture inside photo.
    QString pathstr() const { return m_p.readString(S("picturepath"), S("pathstr")); }
    bool setPathstr(const QString &v) { return m_p.writeString(S("picturepath"), S("pathstr"), v); }

    // [OpenCard]: card reader at login; customer display port and baud rate (stored and shown).
    bool isOpenCard() const { return m_p.readBool(S("OpenCard"), S("IsOpenCard"), false); }
    QString dk() const { return m_p.readString(S("OpenCard"), S("dk"), S("COM1")); }
    QString btl() const { return m_p.readString(S("OpenCard"), S("btl"), S("2400")); }
    bool setIsOpenCard(bool v) { return m_p.writeBool(S("OpenCard"), S("IsOpenCard"), v); }
    bool setDk(const QString &v) { return m_p.writeString(S("OpenCard"), S("dk"), v); }
    bool setBtl(const QString &v) { return m_p.writeString(S("OpenCard"), S("btl"), v); }

    // [setcard]: the lowest balance a member card must keep.
    Money cardmoney() const { return m_p.readMoney(S("setcard"), S("cardmoney"), Money()); }
    bool setCardmoney(Money v) { return m_p.writeMoney(S("setcard"), S("cardmoney"), v); }

    // [SetMoney]: points rule.
    int perMoney() const { return m_p.readInteger(S("SetMoney"), S("PerMoney"), 0); }
    int perFen() const { return m_p.readInteger(S("SetMoney"), S("PerFen"), 0); }
    bool setPerMoney(int v) { return m_p.writeInteger(S("SetMoney"), S("PerMoney"), v); }
    bool setPerFen(int v) { return m_p.writeInteger(S("SetMoney"), S("PerFen"), v); }

    // [cusSell]: member sale price rule.
    bool cusPrice() const { return m_p.readBool(S("cusSell"), S("cusPrice"), false); }
    bool cusZhekou() const { return m_p.readBool(S("cusSell"), S("cusZhekou"), true); }
    bool lingZhekou() const { return m_p.readBool(S("cusSell"), S("lingZhekou"), false); }
    bool setCusPrice(bool v) { return m_p.writeBool(S("cusSell"), S("cusPrice"), v); }
    bool setCusZhekou(bool v) { return m_p.writeBool(S("cusSell"), S("cusZhekou"), v); }
    bool setLingZhekou(bool v) { return m_p.writeBool(S("cusSell"), S("lingZhekou"), v); }

    // [RadioButton1]..[RadioButton4] Checked: the rent modes. 1 and 3 default to yes only in
    // the rent settings window.
    bool radioChecked(int n, bool def = false) const
    {
        return m_p.readBool(S("RadioButton") + QString::number(n), S("Checked"), def);
    }
    bool setRadioChecked(int n, bool v)
    {
        return m_p.writeBool(S("RadioButton") + QString::number(n), S("Checked"), v);
    }

private:
    Profile m_p;
};
