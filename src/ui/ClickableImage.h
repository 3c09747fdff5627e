#pragma once
// A picture that acts like a button when clicked.

#include <QLabel>

namespace lanxi::ui {

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(const QPixmap &pixmap, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace lanxi::ui
