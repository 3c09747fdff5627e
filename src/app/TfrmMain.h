#pragma once
// The main window: asks for the login when first shown, then hosts every command.

#include "app/OperatorSession.h"

#include <QMainWindow>

class QLabel;
class TDataModule1;
class TfrmLogin;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TDataModule1 &dm, QWidget *parent = nullptr);
    ~TfrmMain() override;

    OperatorSession &session() { return m_session; }
    TfrmLogin *loginWindow() const { return m_login; }

    // Shows the login window modally; false when it was cancelled.
    bool runLogin();

signals:
    // The login was cancelled: the program ends.
    void loginCancelled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void afterLogin();
    TDataModule1 &m_dm;
    OperatorSession m_session;
    TfrmLogin *m_login = nullptr;
    QLabel *m_operatorLabel = nullptr;
    bool m_shownOnce = false;
};
