#pragma once
// The card reader's buttons in windows: reading into a card field, writing a typed number.

#include "devices/CardReader.h"

class QLineEdit;
class QWidget;

namespace lanxi::devices {

// The "读卡" button of a window: reads the card (mode 2), puts the number into the card field
// and presses Enter there, so the window's own member lookup runs. On failure shows what went
// wrong (readFailedMessage, error) and leaves the field alone. A null reader fails.
// What the operator is told when a read fails with this result: no card in the reader
// ("请将会员卡放在读卡器上"), no reader, no card service; anything else "读卡器初始化失败！".
// A reader that is not open because its open failed is told by the open's result.
QString readFailedMessage(int result);

// The notice when the reader could not be opened: "读卡机初始化失败！请在系统设置里进行设置！"
// and what went wrong.
QString openFailedNotice(int result);

bool readCardInto(CardReader *reader, QLineEdit *cardField, QWidget *parent);

// The "写卡" button of the member registration: an empty number gives
// "请先输入会员卡号，在写卡！" (warning); otherwise writes it (mode 2) and shows
// "写卡成功！请继续输入其它信息！" or "初始化失败！请重新写入！" (error).
bool writeCardFrom(CardReader *reader, const QString &cardNumber, QWidget *parent);

} // namespace lanxi::devices
