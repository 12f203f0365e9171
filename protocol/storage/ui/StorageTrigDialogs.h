#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QString;
class QWidget;

// The storage trigger dialogs as the storage settings pages use them: the
// command dialog edits the first of a page's trigger objects, the data
// dialog a page's data trigger. The dialogs come with the storage triggers,
// which register their factories here once; until they do, a page shows its
// stored trigger and opens nothing.

// The command trigger dialog, opened on a copy of one 36-byte trigger object.
class StorageCmdTrigDialog
{
public:
    static constexpr int kObjectBytes = 36;

    virtual ~StorageCmdTrigDialog() = default;
    // Modal; 1 when the user accepts.
    virtual int exec() = 0;
    // The edited object (36 bytes) and the command list index chosen.
    virtual void GetCmdTrigSetting(quint8 *object, qint8 *listIndex) = 0;
};

// The data trigger dialog over a trigger copy laid out as bytes 240 to 855
// of a trigger record (the clause area, the protocol bytes at 249, the eight
// objects at 328) and the 20 option bytes of a data trigger.
class StorageDataTrigDialog
{
public:
    static constexpr int kCopyBytes = 616;
    static constexpr int kOptionBytes = 20;

    virtual ~StorageDataTrigDialog() = default;
    virtual void SetDataTrigSetting(const quint8 *copy, const quint8 *options) = 0;
    // Modal; 1 when the user accepts.
    virtual int exec() = 0;
    virtual void GetDataTrigSetting(quint8 *copy, quint8 *options) = 0;
};

// The legacy SD trigger editor over a 12-byte SD trigger setting: compare
// values and masks of the five token bytes, the list entry chosen and the
// list kind (0 SD commands, 1 SD responses).
class StorageSdTrigDialog
{
public:
    static constexpr int kSettingBytes = 12;

    virtual ~StorageSdTrigDialog() = default;
    virtual void SetTitle(const QString &title) = 0;
    // Modal; 1 when the user accepts.
    virtual int exec() = 0;
    // The edited setting (12 bytes); read only after an accepted exec().
    virtual void GetTrigSetting(quint8 *setting) = 0;
};

namespace StorageTrigDialogs {
// The command dialog on `object` (36 bytes, copied in), the stored list
// index (-1 starts on defaults), the eMMC lists instead of the SD ones,
// commands only (no response kinds), the lists starting after their first
// entry.
using CmdFactory = std::function<std::unique_ptr<StorageCmdTrigDialog>(const quint8 *object, int listIndex,
                                                                       bool mmcLists, bool commandsOnly,
                                                                       bool skipFirstEntry, QWidget *parent)>;
using DataFactory = std::function<std::unique_ptr<StorageDataTrigDialog>(QWidget *parent)>;

// Replaces both factories; empty ones take the dialogs away again.
void Register(CmdFactory command, DataFactory data);
// Replaces one of them, keeping the other (the two dialogs come from
// different triggers).
void RegisterCommand(CmdFactory command);
void RegisterData(DataFactory data);
// Null while no factory is registered.
std::unique_ptr<StorageCmdTrigDialog> CreateCmd(const quint8 *object, int listIndex, bool mmcLists,
                                                bool commandsOnly, bool skipFirstEntry, QWidget *parent);
std::unique_ptr<StorageDataTrigDialog> CreateData(QWidget *parent);

// The legacy SD editor on a copy of `setting` (12 bytes); registered apart
// from the two above, by the storage triggers as well. Null while none is.
using SdFactory = std::function<std::unique_ptr<StorageSdTrigDialog>(const quint8 *setting, QWidget *parent)>;
void RegisterSd(SdFactory factory);
std::unique_ptr<StorageSdTrigDialog> CreateSd(const quint8 *setting, QWidget *parent);
} // namespace StorageTrigDialogs
