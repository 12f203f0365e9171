#include "device/core/TriggerTypeNames.h"

#include <QCoreApplication>

namespace {
const char *const kNames[kTriggerTypeCount] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Free Run"),
    QT_TRANSLATE_NOOP("LaToolBar", "Single Level"),
    QT_TRANSLATE_NOOP("LaToolBar", "Multi Level"),
    QT_TRANSLATE_NOOP("LaToolBar", "Parallel Clause"),
    QT_TRANSLATE_NOOP("LaToolBar", "Width"),
    QT_TRANSLATE_NOOP("LaToolBar", "Timeout"),
    QT_TRANSLATE_NOOP("LaToolBar", "External"),
    "CAN",
    "I2C",
    "I2S",
    "LIN",
    "MDIO",
    "ProfiBus",
    "SPI",
    "UART",
    "USB 1.1",
    "SDIO/MMC",
    "NAND Flash",
    "SD 4.0",
    "SDIO/MMC Data",
    "Serial Flash",
    "eSPI",
    "LPC",
    "SVID",
    "USB PD 3.0",
    "SVI2",
    "SMBus",
    "PMBus",
    "HIDoverI2C",
    "MIPI SPMI",
};
} // namespace

const char *TriggerTypeSourceName(int type)
{
    return type >= 0 && type < kTriggerTypeCount ? kNames[type] : nullptr;
}

QString TriggerTypeText(int type, const char *context)
{
    const char *name = TriggerTypeSourceName(type);
    if (!name)
        return QString();
    if (type < kFirstBusTriggerType)
        return QCoreApplication::translate(context, name);
    return QString::fromLatin1(name);
}
