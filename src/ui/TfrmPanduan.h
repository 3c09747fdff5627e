#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lanxi::ui {

// A modal yes/no prompt; `confirmed` is true when "是" was chosen.
class TfrmPanduan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPanduan(QWidget *parent = nullptr);
    // Sets the question, shows the window modally and returns `confirmed`.
    bool ask(const QString &question);

    bool confirmed = false;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 是
    QPushButton *BitBtn2 = nullptr; // 否
};

} // namespace lanxi::ui
