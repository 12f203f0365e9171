/*
 * Turns a list of attached USB devices into one decision about the instrument. Scan matches
 * identity texts and sets flags, and Decide reads them. Both need the same deviceAttached: Scan
 * fills the arrival flags when it is false and targetPresent when it is true.
 */
#include "app/core/UsbHotPlugScan.h"

QString UsbHotPlugScan::ShortIdentity(const platform::UsbDeviceId &device)
{
    // Zero padding matters for the comparison: vendor 0x4b4 gives "vid_04b4".
    return QStringLiteral("vid_%1").arg(device.vendorId, 4, 16, QLatin1Char('0'));
}

QString UsbHotPlugScan::LongIdentity(const platform::UsbDeviceId &device)
{
    return ShortIdentity(device) + QStringLiteral("&pid_%1").arg(device.productId, 4, 16, QLatin1Char('0'));
}

UsbHotPlugScan UsbHotPlugScan::Scan(const QList<platform::UsbDeviceId> &devices, bool deviceAttached)
{
    UsbHotPlugScan scan;
    const QString instrument = QLatin1String(kInstrumentIdentity);
    const QString loader = QLatin1String(kLoaderIdentity);
    for (const platform::UsbDeviceId &device : devices) {
        const QString shortId = ShortIdentity(device);
        const QString longId = LongIdentity(device);
        if (!deviceAttached) {
            if (longId.contains(instrument))
                scan.targetArrived = true;
            else if (shortId.contains(loader))
                scan.loaderArrived = true;
        } else if (shortId.contains(loader) || longId.contains(instrument)) {
            scan.targetPresent = true;
        }
    }
    return scan;
}

UsbHotPlugScan::Action UsbHotPlugScan::Decide(bool deviceAttached) const
{
    if (deviceAttached)
        return targetPresent ? Action::None : Action::InstrumentGone;
    // The instrument's own identity wins when a loader is seen in the same scan.
    if (targetArrived)
        return Action::InstrumentArrived;
    if (loaderArrived)
        return Action::LoaderArrived;
    return Action::None;
}
