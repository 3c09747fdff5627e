#pragma once
// The splash window shown while the program starts.

#include <QWidget>

namespace lanxi::shell {

class Tfrmqidong : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmqidong(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lanxi::shell
