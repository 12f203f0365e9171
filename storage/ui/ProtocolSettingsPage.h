#pragma once

#include <QtGlobal>

class cProtocolModule;
class cProtocolSettingStore;

// The page's protocol as its settings dialog finds it: the page's protocol
// module, its store of every offered protocol's settings, its device slot
// (10: none) and its protocol id.
struct ProtocolSettingsTarget
{
    cProtocolModule *module = nullptr;
    cProtocolSettingStore *store = nullptr;
    int deviceSlot = 10;
    int protocolId = 0;
};

// A protocol-analyzer page as its protocol settings dialog sees it: what the
// dialog reads of the page and the steps it has the page take once the user
// confirmed a protocol.
class ProtocolSettingsPage
{
public:
    virtual ~ProtocolSettingsPage() = default;

    virtual ProtocolSettingsTarget ProtocolSettings() = 0;
    // Unsaved changes and the records the page holds: before a confirmed
    // protocol replaces them the user may save them.
    virtual bool HasUnsavedChanges() const = 0;
    virtual qint64 PageRecordCount() = 0;
    // The page saves its file, as its toolbar's Save does.
    virtual void SaveFile() = 0;

    // After OK, in this order: the packet list instead of a trend graph
    // (when the protocol has stored settings), the protocol id with its
    // toolbar variant (secondary: byte 248 of the stored settings), the
    // shown trend graph dropped, the centre made for the protocol.
    virtual void SetGraphMode(bool graph) = 0;
    virtual void SetFWID(uint id, bool secondary) = 0;
    virtual void ClearGraphicItem() = 0;
    virtual void SetModel() = 0;
};
