#pragma once
// The splash window shown while the program starts.

#include <QWidget>

class Tfrmqidong : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmqidong(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
