#pragma once
// The small dialogs of the main window: yes/no prompt, drawer password, exit options, about,
// help and the operator's own password change.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
namespace lanxi { inline namespace core { struct AppContext; } }

namespace lanxi::shell {

// The logged-in operator types the password again before the cash drawer opens.
class TfrmInputPass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputPass(AppContext &ctx, QWidget *parent = nullptr);

    bool confirmed = false;
    QLineEdit *Edit1 = nullptr; // 管理员 (read-only)
    QLineEdit *Edit2 = nullptr; // 密码
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_ctx;
};

// "退出选项": leave with a backup, leave, or stay.
class TfrmExit : public QDialog {
    Q_OBJECT
public:
    enum Choice { None, BackupExit, PlainExit, Stay };
    explicit TfrmExit(QWidget *parent = nullptr);

    Choice choice = None;
    QPushButton *BitBtn1 = nullptr; // 备份退出
    QPushButton *BitBtn2 = nullptr; // 直接退出
    QPushButton *BitBtn3 = nullptr; // 取消返回
};

// "关于...": a window showing only a picture.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The program's own help document.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(QWidget *parent = nullptr);
    QTextBrowser *browser = nullptr;
};

// "更改口令": the logged-in operator changes the password.
class TfrmChangePass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangePass(AppContext &ctx, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; // 管理员 (read-only)
    QLineEdit *Edit2 = nullptr; // 旧密码
    QLineEdit *Edit3 = nullptr; // 新密码
    QLineEdit *Edit4 = nullptr; // 确认
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

public slots:
    void BitBtn1Click();

private:
    AppContext &m_ctx;
};

} // namespace lanxi::shell
