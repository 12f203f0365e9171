#pragma once

// A protocol-analyzer page double for the protocol settings dialog: a
// FakePage with a protocol module and a store of protocol settings of its
// own, which it fills from its device as the page does (on a device
// selection too), a record count, and the steps the dialog had it take, in
// order.

#include "FakePage.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "storage/ui/ProtocolSettingsPage.h"

#include <QStringList>

#include <memory>

class FakeProtocolPage : public FakePage, public ProtocolSettingsPage
{
public:
    explicit FakeProtocolPage(int protocolId) : FakePage(ProtocolAnalyzerPage)
    {
        iProtocolID = protocolId;
        protocolModule = &module;
        ProtocolModule_Select(&module, protocolId);
        BindStore(0);
    }

    // The store of the device's protocols (information items 1 and 2), the
    // current protocol's block saved from the module, as a page keeps them
    // after a device selection; the slot value is stamped into the blocks.
    void BindToDevice(int stamp = 3)
    {
        int32_t count = 0;
        DeviceLib::GetInfoWord(iVMIndex, int(DeviceInfoItem::ProtocolCount), &count);
        BindStore(count);
        for (int i = 0; i < store->Count(); ++i) {
            int32_t id = 0;
            QString name;
            if (DeviceLib::ReadProtocolEntry(iVMIndex, int(DeviceInfoItem::ProtocolEntry), i, &id, &name)) {
                store->SetIdAt(i, id);
                store->SetNameAt(i, name);
            }
        }
        store->SetSlotIndex(stamp);
        QByteArray block(cProtocolSettingStore::kParamBufferSize, '\0');
        const int size = ProtocolModule_GetParamBlock(&module, block.data(), block.size());
        store->SaveParamBlock(iProtocolID, block.constData(), size);
    }

    // A device selection rebuilds the store, as the page's does.
    bool OnDeviceSelected() override
    {
        ++devicesSelected;
        BindToDevice();
        return acceptDevice;
    }
    ProtocolSettingsTarget ProtocolSettings() override { return {&module, store.get(), iVMIndex, iProtocolID}; }
    bool HasUnsavedChanges() const override { return fDataChanged; }
    qint64 PageRecordCount() override { return records; }
    void SaveFile() override { steps << QStringLiteral("SaveFile"); }
    void SetGraphMode(bool graph) override { steps << QStringLiteral("SetGraphMode(%1)").arg(graph); }
    void SetFWID(uint id, bool secondary) override
    {
        iProtocolID = int(id);
        steps << QStringLiteral("SetFWID(%1, %2)").arg(id).arg(secondary);
    }
    void ClearGraphicItem() override { steps << QStringLiteral("ClearGraphicItem"); }
    void SetModel() override { steps << QStringLiteral("SetModel"); }

    cProtocolModule module;
    std::unique_ptr<cProtocolSettingStore> store;
    qint64 records = 0;
    QStringList steps;

private:
    void BindStore(int count)
    {
        store.reset(new cProtocolSettingStore(&module, count));
        settingStore = store.get();
    }
};
