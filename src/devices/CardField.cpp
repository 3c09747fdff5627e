#include "devices/CardField.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace lanxi::devices {

bool readCardInto(CardReader *reader, QLineEdit *cardField, QWidget *parent)
{
    QString number;
    if (!reader || reader->read(2, &number) != 0) {
        ui::Prompts::error(parent, QStringLiteral("读卡器初始化失败！"));
        return false;
    }
    cardField->setText(number);
    cardField->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cardField, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cardField, &release);
    return true;
}

bool writeCardFrom(CardReader *reader, const QString &cardNumber, QWidget *parent)
{
    if (cardNumber.trimmed().isEmpty()) {
        ui::Prompts::warning(parent, QStringLiteral("请先输入会员卡号，在写卡！"));
        return false;
    }
    if (!reader || reader->write(2, cardNumber) != 0) {
        ui::Prompts::error(parent, QStringLiteral("初始化失败！请重新写入！"));
        return false;
    }
    ui::Prompts::information(parent, QStringLiteral("写卡成功！请继续输入其它信息！"));
    return true;
}

} // namespace lanxi::devices
