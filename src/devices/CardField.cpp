/*
 * Connects the card reader to the windows. readCardInto fills a card field and presses Enter in
 * it, and writeCardFrom writes a typed number. readFailedMessage and openFailedNotice turn the
 * reader's result codes into the text the operator sees. Nothing is kept between calls.
 */
#include "devices/CardField.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace lanxi::devices {

QString readFailedMessage(int result)
{
    switch (result) {
    case CardReader::errorNoCard: return QStringLiteral("请将会员卡放在读卡器上");
    case CardReader::errorNoReader: return QStringLiteral("没有找到读卡器，请检查读卡器的连接和读写卡器设置");
    case CardReader::errorNoService: return QStringLiteral("读卡服务（pcscd）没有运行，请启动读卡服务");
    default: return QStringLiteral("读卡器初始化失败！");
    }
}

QString openFailedNotice(int result)
{
    const QString what = QStringLiteral("读卡机初始化失败！请在系统设置里进行设置！");
    switch (result) {
    case CardReader::errorNoReader:
    // Only these two causes add detail in brackets; for any other result, errorNoCard included,
    // the notice is shown alone.
    case CardReader::errorNoService: return what + QStringLiteral("（") + readFailedMessage(result) + QStringLiteral("）");
    default: return what;
    }
}

bool readCardInto(CardReader *reader, QLineEdit *cardField, QWidget *parent)
{
    QString number;
    // A null reader is treated like a reader that was never opened. It has no open result, so the
    // check below leaves this code unchanged.
    int result = reader ? reader->read(2, &number) : CardReader::errorNotOpen;
    // A reader whose open failed says why it is not open.
    if (result == CardReader::errorNotOpen && reader && reader->lastOpenResult() != 0)
        result = reader->lastOpenResult();
    if (result != 0) {
        ui::Prompts::error(parent, readFailedMessage(result));
        return false;
    }
    // The focus is set before the key events, and sendEvent delivers them synchronously, so the
    // window's lookup has already run when this returns true.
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
    // A number of spaces only counts as empty, but a number that passes is written untrimmed.
    if (cardNumber.trimmed().isEmpty()) {
        ui::Prompts::warning(parent, QStringLiteral("请先输入会员卡号，在写卡！"));
        return false;
    }
    // A null reader and every nonzero write result, the refusals of write() included, get the same
    // error message.
    if (!reader || reader->write(2, cardNumber) != 0) {
        ui::Prompts::error(parent, QStringLiteral("初始化失败！请重新写入！"));
        return false;
    }
    ui::Prompts::information(parent, QStringLiteral("写卡成功！请继续输入其它信息！"));
    return true;
}

} // namespace lanxi::devices
