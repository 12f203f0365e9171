// Instrument hot-plug: the USB devices come from the platform layer's USB
// presence (udev monitor, sysfs polling or nothing); every change makes the
// window rescan for the instrument and the pages check their connection.

#include "app/ui/VXNMainWindow.h"

#include "app/core/UsbHotPlugScan.h"
#include "device/core/cDeviceManager.h"
#include "page/ui/VirtualSubWindow.h"
#include "platform/UsbPresence.h"

#include <QMdiSubWindow>

// Swaps the source of USB presence and turns each change it reports into a rescan. A scan compares
// the attached devices with fDeviceAttached, the state left by the previous scan, and the
// resulting action is passed on to the open pages. Nothing is scanned until a presence object has
// been set here.
void VXNMainWindow::SetUsbBackend(std::unique_ptr<platform::UsbBackend> backend)
{
    // Deleting the old presence also drops its signal connection, so one change never triggers two
    // scans.
    delete m_usbPresence;
    m_usbPresence =
        backend ? new platform::UsbPresence(std::move(backend), this) : new platform::UsbPresence(this);
    connect(m_usbPresence, &platform::UsbPresence::devicesChanged, this, &VXNMainWindow::scanUsbDevices);
}

bool VXNMainWindow::scanUsbDevices()
{
    // Cleared first so that the early return leaves no stale arrival flags; fDeviceAttached keeps
    // its value.
    fLoaderArrived = fTargetArrived = fTargetPresent = false;
    if (!m_usbPresence)
        return false;
    const UsbHotPlugScan scan = UsbHotPlugScan::Scan(m_usbPresence->attachedDevices(), fDeviceAttached);
    fLoaderArrived = scan.loaderArrived;
    fTargetArrived = scan.targetArrived;
    fTargetPresent = scan.targetPresent;

    const QList<QMdiSubWindow *> subs = SubWindows();
    switch (scan.Decide(fDeviceAttached)) {
    case UsbHotPlugScan::Action::None:
        break;
    case UsbHotPlugScan::Action::InstrumentGone:
        for (QMdiSubWindow *sub : subs) {
            if (VirtualSubWindow *page = PageOf(sub)) {
                page->on_ChechVMConnect();
                page->StopStatusTimer();
                page->UpdateConnectStatus(false, false);
            }
        }
        // Updated only after Decide has used the old value; the next scan compares against this.
        fDeviceAttached = false;
        break;
    case UsbHotPlugScan::Action::InstrumentArrived:
        for (QMdiSubWindow *sub : subs) {
            VirtualSubWindow *page = PageOf(sub);
            if (!page)
                continue;
            page->on_ChechVMConnect();
            // Pages with an index of 10 or more get only the connection check above.
            if (page->iVMIndex < 10) {
                m_deviceManager->queryDevices();
                const int selected = m_deviceManager->SelectedIndex();
                const bool listed = selected <= 9 && selected <= m_deviceManager->Count();
                // A selected index of 12, for instance, fails the limit of 9 and gives type 0.
                page->iUsbType = listed ? m_deviceManager->Record(selected).ModelInfo5 : 0;
                page->UpdateConnectionStatus();
            }
        }
        fDeviceAttached = true;
        break;
    // fDeviceAttached stays unchanged here, as a loader does not count as the attached instrument.
    case UsbHotPlugScan::Action::LoaderArrived:
        for (QMdiSubWindow *sub : subs) {
            if (VirtualSubWindow *page = PageOf(sub))
                page->on_ChechVMConnect();
        }
        break;
    }
    return true;
}
