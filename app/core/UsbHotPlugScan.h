#pragma once

#include "platform/UsbDeviceId.h"

#include <QList>
#include <QString>

// What a change of the attached USB devices means for the instrument. The
// instrument shows up as "vid_6d1e&pid_0100"; any device of vendor 0x04B4
// ("vid_04b4") is the instrument's loader, before it has taken its own
// identity.
struct UsbHotPlugScan
{
    enum class Action
    {
        None,              // nothing changed for the instrument
        InstrumentGone,    // it was attached and neither identity is seen now
        InstrumentArrived, // it was not attached and its identity is seen
        LoaderArrived      // only a loader is seen while none was attached
    };

    static constexpr const char *kInstrumentIdentity = "vid_6d1e&pid_0100";
    static constexpr const char *kLoaderIdentity = "vid_04b4";

    bool loaderArrived = false;
    bool targetArrived = false;
    bool targetPresent = false;

    // "vid_xxxx" and "vid_xxxx&pid_xxxx", four lower-case hexadecimal digits each.
    static QString ShortIdentity(const platform::UsbDeviceId &device);
    static QString LongIdentity(const platform::UsbDeviceId &device);

    // One scan over the attached devices while an instrument is (or is not)
    // taken as attached.
    static UsbHotPlugScan Scan(const QList<platform::UsbDeviceId> &devices, bool deviceAttached);
    Action Decide(bool deviceAttached) const;
};
