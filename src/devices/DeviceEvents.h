#pragma once
// What the device settings windows tell the program: settings were saved, so the printer port,
// the receipt switches, the card reader and the customer display are taken up again at once.

#include <QObject>

namespace lanxi::devices {

class DeviceEvents : public QObject {
    Q_OBJECT
public:
    static DeviceEvents &instance();

signals:
    void settingsSaved();
};

} // namespace lanxi::devices
