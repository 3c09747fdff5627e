#pragma once
// The operator login window. It fills the OperatorSession; rejecting it ends the program.

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace lanxi { inline namespace core { class TDataModule1; } }
namespace lanxi { inline namespace core { struct OperatorSession; } }

namespace lanxi::shell {

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    // Opens the member card reader with the given argument; 0 means success.
    using CardReaderOpener = std::function<int(int)>;

    TfrmLogin(TDataModule1 &dm, OperatorSession &session, QWidget *parent = nullptr);
    void setCardReaderOpener(CardReaderOpener opener) { m_openCardReader = std::move(opener); }

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

signals:
    // Once, when the window has painted for the first time.
    void firstPainted();

public slots:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    TDataModule1 &m_dm;
    OperatorSession &m_session;
    CardReaderOpener m_openCardReader;
    bool m_painted = false;
};

} // namespace lanxi::shell
