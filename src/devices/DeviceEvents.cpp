/*
 * One shared DeviceEvents object, built on first use, for announcing saved settings.
 */
#include "devices/DeviceEvents.h"

namespace lanxi::devices {

DeviceEvents &DeviceEvents::instance()
{
    static DeviceEvents events;
    return events;
}

} // namespace lanxi::devices
