/*
 * Loads the instrument library at run time and passes calls to it through a table of resolved
 * function pointers. Load fills the table, initialises the library, probes the first device and
 * reconnects the slots that pages still hold; Unload empties the table, after which forwarded
 * calls return zero values. The functions share the State object from binding(). Its slot table
 * records who holds which connection and which protocol was last selected, which lets connections
 * be restored after an Unload and a new Load. Devices must be counted before GetDeviceRecord is
 * used, because it splits its index by the stored counts.
 */
#include "device/core/DeviceLib.h"

#include "device/core/BoundedText.h"
#include "device/core/DemoMode.h"
#include "device/core/DeviceInfoItems.h"
#include "platform/StandardFolders.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <QtDebug>

#include <atomic>
#include <cstring>

namespace DeviceLib {
namespace {

// One function pointer for each name in the entry point list. A symbol the library does not export
// leaves its pointer null, so a direct call through the table needs a test first.
struct EntryTable
{
#define LUMIDEX_ENTRY_POINTER(result, name, params, args) result(*name) params = nullptr;
    LUMIDEX_DEVICE_ENTRY_POINTS(LUMIDEX_ENTRY_POINTER)
#undef LUMIDEX_ENTRY_POINTER
};

// A slot handed out by ConnectDevice, with what is needed to connect it again
// after a reload. `holder` identifies the page's slot variable; it is only
// compared, never dereferenced.
struct SlotEntry
{
    bool busy = false;
    // Null while the start-up probe uses the slot; Load clears such entries and ReconnectHeldSlots
    // skips them.
    const int *holder = nullptr;
    // Negative for a demo model, otherwise the list index or device id that was passed to
    // ConnectDevice.
    int device = 0;
    int demoModel = 0;
    uint32_t productLine = 0;
    // Finds a real device again after a reload, when its list index may have changed. Empty for a
    // demo model or a device that was not listed.
    QString serial;
    bool protocolSelected = false;
    bool protocolEx = false;
    // The id as the library received it, after SentProtocolId, not the one the page asked for.
    uint32_t sentProtocolId = 0;
    // The rate and highRate matter only when protocolEx is set; SelectProtocol stores 0 for both.
    uint64_t sampleRate = 0;
    uint8_t highRate = 0;
};

// A real device as the last enumeration listed it.
struct ListedDevice
{
    // The key of the list: a later record for the same index replaces the earlier one.
    int index;
    int deviceId;
    QString serial;
};

struct ModelLineRow
{
    uint32_t minimumModelNumber;
    uint32_t productLine;
    uint32_t defaultProtocol;
};

// Consulted only by the start-up probe for a device of product line 3; keys
// descending, the first row at or below the model number wins.
constexpr ModelLineRow kModelLineTable[] = {
    {300, 3, 1302},
    {280, 2, 1300},
    {200, 1, 1300},
    {100, 0, 1300},
};

constexpr uint32_t kDefaultProtocol = 1300;
constexpr uint32_t kProtocolCopyOffset = 1000;
constexpr int kProbeThresholdMv = 3300;
constexpr int kProbeThresholdGroups = 4;
// Generous scratch for texts and words, so a library that writes past the
// field it was given cannot reach the record.
constexpr int kScratchSize = 64;
constexpr int kNoticeSize = 4096;
// The stand-in's entry that tells why it could not use its settings; the
// instrument's own library has none.
constexpr char kNoticeEntry[] = "standinLastError";
// Guards against a library whose demo list never ends.
constexpr int kMaxDemoModels = 256;

// The slotMutex guards slotTable and changes to listed. A thread cannot lock it twice, so
// functions that lock it must not be called while it is held, and library calls are made with it
// released. The counts and the product line are atomics and are read without it. Load and Unload
// replace library and fn without the lock, so no other thread may call through the table
// meanwhile.
struct State
{
    QLibrary *library = nullptr;
    EntryTable fn;
    QMutex slotMutex;
    SlotEntry slotTable[kSlotCount];
    QVector<ListedDevice> listed;
    std::atomic<int> realDeviceCount{0};
    std::atomic<int> demoModelCount{0};
    std::atomic<uint32_t> productLine{kInitialProductLine};
    QString libraryFolder;
    std::function<void(const QString &)> missingHandler;
    QString notice;
};

// The object is created on the first call, so it does not depend on the order in which static
// objects are initialised.
State &binding()
{
    static State s;
    return s;
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < kSlotCount;
}

uint32_t SentProtocolId(uint32_t protocolId)
{
    if (binding().productLine.load() == 3 && protocolId < 1300)
        return protocolId + kProtocolCopyOffset;
    return protocolId;
}

// Resets the whole entry, so the next holder does not inherit a serial or protocol. The caller
// must not hold slotMutex and must have checked the slot number.
void ReleaseSlot(int slot)
{
    State &s = binding();
    QMutexLocker lock(&s.slotMutex);
    s.slotTable[slot] = SlotEntry();
}

// What the library says of the settings it could not use: empty for a
// library without the notice entry or with nothing to say.
QString ReadLibraryNotice()
{
    using NoticeEntry = int (*)(char *buffer, int size);
    // Looked up by itself and not through the entry point list, so MissingEntryPoints does not
    // report its absence.
    const auto entry = reinterpret_cast<NoticeEntry>(binding().library->resolve(kNoticeEntry));
    if (!entry)
        return QString();
    char text[kNoticeSize] = {};
    entry(text, kNoticeSize);
    return BoundedText(text, kNoticeSize).trimmed();
}

void ResolveEntryPoints()
{
    State &s = binding();
// The name in the list serves twice: as the exported symbol to look up and as the table field
// whose type the cast takes.
#define LUMIDEX_RESOLVE(result, name, params, args)                                                          \
    s.fn.name = reinterpret_cast<decltype(s.fn.name)>(s.library->resolve(#name));
    LUMIDEX_DEVICE_ENTRY_POINTS(LUMIDEX_RESOLVE)
#undef LUMIDEX_RESOLVE
}

// The start-up probe: find the product line of device 0, then connect the
// first device that answers, select its default protocol, set its thresholds
// and let it go again.
void ProbeFirstDevice()
{
    State &s = binding();
    DeviceRecord record{};
    uint32_t foundLine = 0;
    // The first line under which device 0 yields a record wins. The real device count must already
    // be stored, because with a count of 0 index 0 would mean a demo model.
    for (uint32_t line = 1; line <= 3; ++line) {
        if (GetDeviceRecord(0, &record, line)) {
            foundLine = line;
            break;
        }
    }
    uint32_t defaultProtocol = kDefaultProtocol;
    if (foundLine == 3) {
        for (const ModelLineRow &row : kModelLineTable) {
            if (row.minimumModelNumber <= record.ModelNumber) {
                s.productLine = row.productLine;
                defaultProtocol = row.defaultProtocol;
                break;
            }
        }
    }

    const int count = s.realDeviceCount.load();
    for (int j = 0; j < count; ++j) {
        int slot = kNoSlot;
        {
            // Marking the slot busy under the lock keeps a page that connects at the same time
            // from getting it. The lock ends with this block because ReleaseSlot and
            // RememberProtocol take it again.
            QMutexLocker lock(&s.slotMutex);
            for (int i = 0; i < kSlotCount; ++i) {
                if (!s.slotTable[i].busy) {
                    slot = i;
                    s.slotTable[i].busy = true;
                    break;
                }
            }
        }
        if (slot == kNoSlot)
            continue;
        if (!s.fn.paConnectDev || !s.fn.paConnectDev(slot, j, s.productLine.load())) {
            // Without this each device that does not answer would use up one slot.
            ReleaseSlot(slot);
            continue;
        }
        if (s.fn.paSelectProtocol)
            SelectProtocol(slot, defaultProtocol);
        for (int group = 0; group < kProbeThresholdGroups; ++group)
            paSetLAThresholdEx(slot, kProbeThresholdMv, group);
        // This also frees the slot entry, so the probe leaves no trace in the slot table.
        paDisConnectDev(slot, 0);
        return;
    }
}

// Finds the list index of the real device with `serial` in a fresh
// enumeration; -1 when it is not there.
int FindDeviceBySerial(const QString &serial, uint32_t productLine)
{
    State &s = binding();
    // An empty serial would match the first device that reports none, so it counts as not found.
    if (serial.isEmpty() || !s.fn.paDevQueryCnt || !s.fn.paDevGetModelInfo)
        return -1;
    const int count = s.fn.paDevQueryCnt();
    for (int i = 0; i < count; ++i) {
        char buffer[kScratchSize] = {};
        if (!s.fn.paDevGetModelInfo(i, static_cast<int32_t>(ModelInfoItem::SerialNumber), buffer,
                                    productLine))
            continue;
        if (BoundedText(buffer, DeviceInfoLayout::kSerialNumberSize) == serial)
            return i;
    }
    return -1;
}

// After a reload the library knows none of the connections the pages still
// hold: connect each held slot again to its device and protocol. A slot whose
// device is gone stays reserved; its page's connection poll sees the device
// missing and releases it.
void ReconnectHeldSlots()
{
    State &s = binding();
    // Works on a copy, so the library calls below run without the lock.
    SlotEntry held[kSlotCount];
    {
        QMutexLocker lock(&s.slotMutex);
        for (int i = 0; i < kSlotCount; ++i)
            held[i] = s.slotTable[i];
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotEntry &entry = held[slot];
        if (!entry.busy || !entry.holder || !s.fn.paConnectDev)
            continue;
        bool connected = false;
        // A demo model has no serial to look for; it takes two calls, and the slot counts as
        // connected only when both succeed.
        if (entry.device < 0) {
            connected = s.fn.paConnectDev(slot, entry.device, entry.productLine) && s.fn.paSetDemoModel &&
                        s.fn.paSetDemoModel(slot, entry.demoModel, entry.productLine);
        } else {
            // A device that was at index 0 before the reload may be at index 1 now, so the serial
            // decides and the stored number is not used.
            const int index = FindDeviceBySerial(entry.serial, entry.productLine);
            connected = index >= 0 && s.fn.paConnectDev(slot, index, entry.productLine);
        }
        if (!connected)
            continue;
        if (entry.protocolSelected) {
            paSetWatchDog(slot, 0);
            if (entry.protocolEx && s.fn.paSelectProtocolEx)
                s.fn.paSelectProtocolEx(slot, entry.sentProtocolId, entry.sampleRate, entry.highRate);
            else if (!entry.protocolEx && s.fn.paSelectProtocol)
                s.fn.paSelectProtocol(slot, entry.sentProtocolId);
        }
        // Switched on for each reconnected slot, also when no protocol had been selected on it.
        paSetWatchDog(slot, 1);
    }
}

void RememberProtocol(int slot, bool ex, uint32_t sentId, uint64_t rate, uint8_t highRate)
{
    State &s = binding();
    QMutexLocker lock(&s.slotMutex);
    SlotEntry &entry = s.slotTable[slot];
    // The slot may have been given up while the library was selecting; a free entry must stay
    // blank for its next holder.
    if (!entry.busy)
        return;
    entry.protocolSelected = true;
    entry.protocolEx = ex;
    entry.sentProtocolId = sentId;
    entry.sampleRate = rate;
    entry.highRate = highRate;
}

// Tries the number as a device id first and as a list index only when no id matches, since callers
// may pass either. ConnectDevice calls this with slotMutex held, so it must not lock.
QString SerialOfListedDevice(int device)
{
    const State &s = binding();
    for (const ListedDevice &listed : s.listed) {
        if (listed.deviceId == device)
            return listed.serial;
    }
    for (const ListedDevice &listed : s.listed) {
        if (listed.index == device)
            return listed.serial;
    }
    return QString();
}

// Takes slotMutex, so GetDeviceRecord, which calls this for real devices, must not be called with
// the lock held.
void RememberListedDevice(int index, int deviceId, const QString &serial)
{
    State &s = binding();
    QMutexLocker lock(&s.slotMutex);
    for (ListedDevice &listed : s.listed) {
        if (listed.index == index) {
            listed.deviceId = deviceId;
            listed.serial = serial;
            return;
        }
    }
    s.listed.append({index, deviceId, serial});
}

} // namespace

bool Load()
{
    State &s = binding();
    if (s.library)
        return true;

    s.library = new QLibrary(LibraryFilePath());
    if (!s.library->load()) {
        const QString message = MissingLibraryMessage();
        if (s.missingHandler)
            s.missingHandler(message);
        else
            qCritical().noquote() << message << s.library->errorString();
        // The library object stays: until Unload every Load succeeds at once
        // and every forwarding operation finds no entry point.
        return false;
    }
    ResolveEntryPoints();
    s.notice.clear();

    {
        QMutexLocker lock(&s.slotMutex);
        // Entries with a holder stay for ReconnectHeldSlots. The device list goes, because its
        // indexes belong to an earlier enumeration.
        for (SlotEntry &entry : s.slotTable) {
            if (!entry.holder)
                entry = SlotEntry();
        }
        s.listed.clear();
    }

    // Without paInit the load still succeeds, but there is no count, no probe and no reconnection.
    if (!s.fn.paInit)
        return true;
    // Sent before paInit, so the library knows the mode while it initialises.
    if (s.fn.paViewerMode)
        s.fn.paViewerMode(IsDemoMode() ? 1 : 0);
    s.fn.paInit();
    // The library's account of the settings it started on, before the
    // probe asks anything else of it.
    s.notice = ReadLibraryNotice();

    int count = 0;
    // In demo mode the count stays 0, which also keeps the probe from running. A negative answer
    // counts as no device.
    if (s.fn.paDevQueryCnt && !IsDemoMode())
        count = qMax(0, s.fn.paDevQueryCnt());
    // Stored before the probe, which reads it both for its loop and through GetDeviceRecord.
    s.realDeviceCount = count;
    if (count > 0)
        ProbeFirstDevice();
    // Comes after the probe has let go of its device, since that may be the very device a page
    // still holds.
    ReconnectHeldSlots();
    return true;
}

void Unload()
{
    State &s = binding();
    if (!s.library)
        return;
    // Must come before unload, while the library's code is still mapped.
    if (s.fn.paClose)
        s.fn.paClose();
    s.library->unload();
    // Makes the forwarders see null pointers instead of addresses in unloaded code. The slot table
    // is left alone, because the next Load reconnects from it.
    s.fn = EntryTable();
    delete s.library;
    s.library = nullptr;
}

// Tests the library object and not the success of the load, so it is true from Load until Unload,
// even when the file could not be loaded.
bool IsLoaded()
{
    return binding().library != nullptr;
}

QString LibraryFilePath()
{
    const State &s = binding();
    const QString folder =
        s.libraryFolder.isEmpty() ? platform::applicationFolder() : s.libraryFolder;
    return folder + QStringLiteral("/lib") + QStringLiteral(LUMIDEX_DEVICE_LIB_NAME) + QStringLiteral(".so");
}

// Takes effect when Load next creates the library object, so it has to be called before Load or
// after an Unload. An empty folder means the application folder.
void SetLibraryFolder(const QString &folder)
{
    binding().libraryFolder = folder;
}

QString MissingLibraryMessage()
{
    return QStringLiteral("The Program can't start because %1.dll is missing from your computer. "
                          "Try reinstalling the program to fix this problem. ")
        .arg(QStringLiteral(LUMIDEX_DEVICE_LIB_NAME));
}

void SetMissingLibraryHandler(std::function<void(const QString &)> handler)
{
    binding().missingHandler = std::move(handler);
}

QString LibraryNotice()
{
    return binding().notice;
}

// Before Load, after Unload and after a failed load the table is empty, so the whole list of names
// is returned.
QStringList MissingEntryPoints()
{
    const State &s = binding();
    QStringList missing;
#define LUMIDEX_LIST_MISSING(result, name, params, args)                                                     \
    if (!s.fn.name)                                                                                          \
        missing << QStringLiteral(#name);
    LUMIDEX_DEVICE_ENTRY_POINTS(LUMIDEX_LIST_MISSING)
#undef LUMIDEX_LIST_MISSING
    return missing;
}

// Asks for demo model 0, 1, 2 and so on until the library answers 0 or the guard value is reached.
// The sum spans the positions to pass to GetDeviceRecord, real devices first: two real devices and
// three demo models give positions 0 to 4.
int CountDevices()
{
    State &s = binding();
    int demoModels = 0;
    if (s.fn.paQueryDemoModel) {
        while (demoModels < kMaxDemoModels) {
            char scratch[kScratchSize] = {};
            if (s.fn.paQueryDemoModel(demoModels, scratch, s.productLine.load()) == 0)
                break;
            ++demoModels;
        }
    }
    s.demoModelCount = demoModels;
    s.realDeviceCount = s.fn.paDevQueryCnt ? qMax(0, s.fn.paDevQueryCnt()) : 0;
    return s.realDeviceCount.load() + demoModels;
}

// Refreshes the real count only; the demo count stays as CountDevices last found it.
int QueryDeviceCount()
{
    State &s = binding();
    if (!s.fn.paDevQueryCnt || IsDemoMode()) {
        s.realDeviceCount = 0;
        return 0;
    }
    s.realDeviceCount = qMax(0, s.fn.paDevQueryCnt());
    return s.realDeviceCount.load();
}

int RealDeviceCount()
{
    return binding().realDeviceCount.load();
}

int DemoModelCount()
{
    return binding().demoModelCount.load();
}

uint32_t ProductLine()
{
    return binding().productLine.load();
}

// The answer is built in a local record and copied out only on success, so a false return leaves
// the caller's record unchanged. The record is also an input: its Status is carried over, and for
// a demo model its ModelInfo13 as well.
bool GetDeviceRecord(int index, DeviceRecord *record, uint32_t productLine)
{
    State &s = binding();
    if (!record || index < 0)
        return false;

    DeviceRecord result{};
    result.Status = record->Status;
    const int realCount = s.realDeviceCount.load();
    if (index < realCount) {
        if (!s.fn.paDevQueryID || !s.fn.paDevGetModelInfo)
            return false;
        result.DeviceId = s.fn.paDevQueryID(index);
        char scratch[kScratchSize] = {};
        if (!s.fn.paDevGetModelInfo(index, static_cast<int32_t>(ModelInfoItem::ModelName), scratch,
                                    productLine))
            return false;
        CopyBoundedText(result.ModelName, sizeof(result.ModelName), scratch, sizeof(result.ModelName));

        // Clears the model name, so it cannot pass for a serial when the next call writes nothing.
        // A device without a serial is still listed, with an empty one.
        std::memset(scratch, 0, sizeof(scratch));
        s.fn.paDevGetModelInfo(index, static_cast<int32_t>(ModelInfoItem::SerialNumber), scratch,
                               productLine);
        CopyBoundedText(result.SerialNumber, sizeof(result.SerialNumber), scratch,
                        sizeof(result.SerialNumber));

        // The result of the call is not tested; the buffer starts at zero, so an item the library
        // leaves unwritten reads as 0.
        const auto readWord = [&](ModelInfoItem item) {
            int32_t buffer[kScratchSize / 4] = {};
            s.fn.paDevGetModelInfo(index, static_cast<int32_t>(item), buffer, productLine);
            return buffer[0];
        };
        result.ModelInfo5 = readWord(ModelInfoItem::UsbType);
        result.ModelInfo13 = readWord(ModelInfoItem::Info13);
        result.ModelNumber = static_cast<uint32_t>(readWord(ModelInfoItem::ModelNumber));
        RememberListedDevice(index, result.DeviceId, result.SerialText());
        *record = result;
        return true;
    }

    // With two real devices, index 3 is demo position 1.
    const int demoIndex = index - realCount;
    if (demoIndex >= s.demoModelCount.load() || !s.fn.paQueryDemoModel)
        return false;
    char scratch[kScratchSize] = {};
    const int32_t model = s.fn.paQueryDemoModel(demoIndex, scratch, productLine);
    // A demo model number of 0 would give device id 0, which callers would
    // take for a real device: the list changed since it was counted.
    if (model <= 0)
        return false;
    CopyBoundedText(result.ModelName, sizeof(result.ModelName), scratch, sizeof(result.ModelName));
    result.ModelNumber = static_cast<uint32_t>(model);
    // The sign marks a demo model: model 200 gets device id -200, and ConnectDevice treats a
    // negative device as a demo.
    result.DeviceId = -model;
    result.ModelInfo5 = 0;
    result.ModelInfo13 = record->ModelInfo13;
    *record = result;
    return true;
}

// Gives up the slot already held, reserves a free one under the lock, then calls the library with
// the lock released. The address of the slot variable identifies the holder, so a page must pass
// the same variable each time and keep it at that address while it is connected.
bool ConnectDevice(int *slot, int device, int demoModel, uint32_t productLine)
{
    State &s = binding();
    if (!slot)
        return false;

    // A page that connects again while it holds a slot would lose the old
    // slot number and keep that slot busy for good: give it up first.
    int previous = kNoSlot;
    {
        QMutexLocker lock(&s.slotMutex);
        // The number alone is not enough, since the slot may have been released and given to
        // another page. The holder address shows that it still belongs to this variable.
        if (ValidSlot(*slot) && s.slotTable[*slot].busy && s.slotTable[*slot].holder == slot)
            previous = *slot;
    }
    if (previous != kNoSlot) {
        paDisConnectDev(previous, 1);
        *slot = kNoSlot;
    }

    int taken = kNoSlot;
    {
        QMutexLocker lock(&s.slotMutex);
        for (int i = 0; i < kSlotCount; ++i) {
            if (!s.slotTable[i].busy) {
                taken = i;
                break;
            }
        }
        if (taken == kNoSlot)
            return false;
        // The entry is complete before the library is called, so a second caller already finds
        // this slot taken.
        SlotEntry &entry = s.slotTable[taken];
        entry = SlotEntry();
        entry.busy = true;
        entry.holder = slot;
        entry.device = device;
        entry.demoModel = demoModel;
        entry.productLine = productLine;
        if (device >= 0)
            entry.serial = SerialOfListedDevice(device);
    }
    *slot = taken;

    bool connected = s.fn.paConnectDev && s.fn.paConnectDev(taken, device, productLine);
    if (connected && device < 0) {
        // When the model cannot be set, the connection just made is undone directly in the
        // library; the entry itself is freed below.
        connected = s.fn.paSetDemoModel && s.fn.paSetDemoModel(taken, demoModel, productLine);
        if (!connected && s.fn.paDisConnectDev)
            s.fn.paDisConnectDev(taken, 0);
    }
    if (!connected) {
        // A failed connect must not leave the slot busy under a number the
        // page still holds: another page could be given the same slot later.
        ReleaseSlot(taken);
        *slot = kNoSlot;
    }
    return connected;
}

bool IsSlotBusy(int slot)
{
    State &s = binding();
    if (!ValidSlot(slot))
        return false;
    QMutexLocker lock(&s.slotMutex);
    return s.slotTable[slot].busy;
}

bool SlotHoldsDevice(int slot, const DeviceRecord &record)
{
    State &s = binding();
    if (!ValidSlot(slot))
        return false;
    QMutexLocker lock(&s.slotMutex);
    const SlotEntry &entry = s.slotTable[slot];
    if (!entry.busy)
        return false;
    // Demo models are compared by model number, so two entries of the same model count as the same
    // device. A real device without a serial does not match.
    if (record.IsDemo())
        return entry.device < 0 && entry.demoModel == static_cast<int>(record.ModelNumber);
    // A real device by its serial: the page may have connected it by list
    // index or by device id.
    return entry.device >= 0 && !entry.serial.isEmpty() && entry.serial == record.SerialText();
}

uint32_t SlotModelNumber(int slot)
{
    State &s = binding();
    if (!ValidSlot(slot))
        return 0;
    int device = 0;
    int demoModel = 0;
    {
        QMutexLocker lock(&s.slotMutex);
        const SlotEntry &entry = s.slotTable[slot];
        if (!entry.busy)
            return 0;
        device = entry.device;
        demoModel = entry.demoModel;
        if (device >= 0) {
            // The page may have connected by device id: the model is asked
            // by list index.
            for (const ListedDevice &listed : s.listed) {
                if (listed.deviceId == entry.device) {
                    device = listed.index;
                    break;
                }
            }
        }
    }
    // The number was stored when the slot was connected, so a demo model needs no library call.
    if (device < 0)
        return uint32_t(demoModel);
    if (!s.fn.paDevGetModelInfo)
        return 0;
    int32_t buffer[kScratchSize / 4] = {};
    s.fn.paDevGetModelInfo(device, static_cast<int32_t>(ModelInfoItem::ModelNumber), buffer, ProductLine());
    return uint32_t(buffer[0]);
}

// The watchdog is off during the selection and comes back on whether or not it succeeded. Only a
// successful selection is remembered, so after a failure a reload restores the last one that
// worked.
bool SelectProtocol(int slot, uint32_t protocolId)
{
    State &s = binding();
    if (!s.fn.paSelectProtocol || !ValidSlot(slot))
        return false;
    paSetWatchDog(slot, 0);
    const uint32_t sent = SentProtocolId(protocolId);
    const bool selected = s.fn.paSelectProtocol(slot, sent);
    paSetWatchDog(slot, 1);
    if (selected)
        RememberProtocol(slot, false, sent, 0, 0);
    return selected;
}

// Works like SelectProtocol, but also remembers rate and highRate and that this form was used, so
// ReconnectHeldSlots repeats the same call.
bool SelectProtocolEx(int slot, uint32_t protocolId, uint64_t sampleRate, uint8_t highRate)
{
    State &s = binding();
    if (!s.fn.paSelectProtocolEx || !ValidSlot(slot))
        return false;
    paSetWatchDog(slot, 0);
    const uint32_t sent = SentProtocolId(protocolId);
    const bool selected = s.fn.paSelectProtocolEx(slot, sent, sampleRate, highRate);
    paSetWatchDog(slot, 1);
    if (selected)
        RememberProtocol(slot, true, sent, sampleRate, highRate);
    return selected;
}

// When the block does not start with the signature, its second half is copied over the first and
// tested in its place. On a false return the block is all zeros, so no unrecognised data reaches
// the caller.
bool CheckFirmwareInfo(int slot, FirmwareInfoBlock *block)
{
    if (!block)
        return false;
    std::memset(block, 0, sizeof(*block));
    laReadFWInfo(slot, block, FirmwareInfoBlock::kSize);
    if (block->Signature[0] != FirmwareInfoBlock::kSignature) {
        auto *bytes = reinterpret_cast<unsigned char *>(block);
        std::memcpy(bytes, bytes + FirmwareInfoBlock::kHalf, FirmwareInfoBlock::kHalf);
    }
    if (block->HasSignature())
        return true;
    std::memset(block, 0, sizeof(*block));
    return false;
}

// Written out by hand because the slot table has to follow. The entry is freed whatever the
// library answers, and even with no library loaded, so a page can give up its slot after Unload. A
// false result therefore does not mean that the slot is still busy.
bool paDisConnectDev(int slot, uint8_t flag)
{
    if (!ValidSlot(slot))
        return false;
    ReleaseSlot(slot);
    const auto fn = binding().fn.paDisConnectDev;
    return fn ? fn(slot, flag) : false;
}

// The first word carries the input in and the answer out. The value is written only on success,
// and a null pointer just asks whether the item is answered.
bool GetInfoWord(int slot, int item, int32_t *value, int32_t input)
{
    int32_t buffer[DeviceInfoLayout::kBufferSize / 4] = {};
    buffer[0] = input;
    if (!paGetInfo(slot, item, buffer))
        return false;
    if (value)
        *value = buffer[0];
    return true;
}

bool ReadInfoText(int slot, int item, int size, QString *text)
{
    // The size limits how much of the answer is read as text; the library is handed the full
    // 1024-byte buffer either way.
    if (size <= 0 || size > DeviceInfoLayout::kBufferSize)
        return false;
    char buffer[DeviceInfoLayout::kBufferSize] = {};
    if (!paGetInfo(slot, item, buffer))
        return false;
    if (text)
        *text = BoundedText(buffer, size);
    return true;
}

bool ReadProtocolEntry(int slot, int item, int index, int32_t *id, QString *name)
{
    char buffer[DeviceInfoLayout::kBufferSize] = {};
    const int32_t in = index;
    // The index goes into the first four bytes. In the answer the name takes bytes 4 to 19 and the
    // id bytes 20 to 23, copied bytewise because a char buffer guarantees no int32 alignment.
    std::memcpy(buffer, &in, sizeof(in));
    if (!paGetInfo(slot, item, buffer))
        return false;
    if (id)
        std::memcpy(id, buffer + DeviceInfoLayout::kProtocolIdOffset, sizeof(*id));
    if (name) {
        // The whole field may be the name.
        const char *text = buffer + DeviceInfoLayout::kProtocolNameOffset;
        *name = QString::fromLatin1(text, int(qstrnlen(text, DeviceInfoLayout::kProtocolNameSize)));
    }
    return true;
}

// Defines one public function for each listed entry point. If the pointer is null it returns the
// value-initialised result, which is false for a bool and 0 for a number, so callers need no check
// of their own.
#define LUMIDEX_DEFINE_GLOBAL_FORWARDER(result, name, params, args)                                          \
    result name params                                                                                       \
    {                                                                                                        \
        const auto fn = binding().fn.name;                                                                   \
        if (!fn)                                                                                             \
            return result();                                                                                 \
        return fn args;                                                                                      \
    }
// These entry points take no slot. The ones expanded below also refuse a slot number outside the
// table before the library sees it, which requires their parameter to be named slot.
LUMIDEX_DEVICE_GLOBAL_ENTRY_POINTS(LUMIDEX_DEFINE_GLOBAL_FORWARDER)
#undef LUMIDEX_DEFINE_GLOBAL_FORWARDER

#define LUMIDEX_DEFINE_SLOT_FORWARDER(result, name, params, args)                                            \
    result name params                                                                                       \
    {                                                                                                        \
        const auto fn = binding().fn.name;                                                                   \
        if (!fn || !ValidSlot(slot))                                                                         \
            return result();                                                                                 \
        return fn args;                                                                                      \
    }
LUMIDEX_DEVICE_SLOT_ENTRY_POINTS(LUMIDEX_DEFINE_SLOT_FORWARDER)
#undef LUMIDEX_DEFINE_SLOT_FORWARDER

} // namespace DeviceLib
