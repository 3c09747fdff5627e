#pragma once
// The card reader's buttons in windows: reading into a card field, writing a typed number.

#include "devices/CardReader.h"

class QLineEdit;
class QWidget;

namespace lanxi::devices {

// The "读卡" button of a window: reads the card (mode 2), puts the number into the card field
// and presses Enter there, so the window's own member lookup runs. On failure shows
// "读卡器初始化失败！" (error) and leaves the field alone. A null reader fails.
bool readCardInto(CardReader *reader, QLineEdit *cardField, QWidget *parent);

// The "写卡" button of the member registration: an empty number gives
// "请先输入会员卡号，在写卡！" (warning); otherwise writes it (mode 2) and shows
// "写卡成功！请继续输入其它信息！" or "初始化失败！请重新写入！" (error).
bool writeCardFrom(CardReader *reader, const QString &cardNumber, QWidget *parent);

} // namespace lanxi::devices
