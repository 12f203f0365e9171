#pragma once

#include <QString>

class cProtocolModule;
class cProtocolSettingStore;

// The page as the device selection dialog sees it: the device binding it
// reads and sets (slot, protocol id, the chosen device's serial, model name
// and model information) and the page steps it runs when a device is bound
// or given up. The page hands itself in; a dialog without a page only lists
// the devices.
class DevicePage
{
public:
    virtual ~DevicePage() = default;

    // The page's slot variable (0 to 9; 10 = none). The device binding knows
    // a page by the address of this variable, so the dialog connects and
    // disconnects through it.
    virtual int *DeviceSlotVariable() = 0;
    int DeviceSlot() { return *DeviceSlotVariable(); }
    // The protocol id the page selects on its device.
    virtual int ProtocolId() const = 0;
    virtual void SetProtocolId(int id) = 0;
    // The device just bound: its serial text (empty for a demo model) and
    // its model information items 13 and 5 (the connection type).
    virtual void SetDeviceSerialNumber(const QString &serial) = 0;
    virtual void SetDeviceInfo13(int value) = 0;
    virtual void SetUsbType(int usbType) = 0;
    virtual void SetDeviceModel(const QString &name) = 0;

    // Shows the connection state; force redraws an unchanged one.
    virtual void UpdateConnectStatus(bool connected, bool force) = 0;
    virtual void StartStatusTimer() = 0;
    virtual void StopStatusTimer() = 0;
    // The page adapts to the device just bound to its slot; false when the
    // device cannot take the page's settings.
    virtual bool OnDeviceSelected() = 0;
    // The page's protocol module and its store of every offered protocol's
    // settings, which the device dialog and the protocol settings dialog
    // work on; a logic-analyzer page has neither.
    virtual cProtocolModule *ProtocolModule() { return nullptr; }
    virtual cProtocolSettingStore *ProtocolSettingStore() { return nullptr; }
};
