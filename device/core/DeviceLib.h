#pragma once

// The program's binding to the device runtime library (VxLARunW64, in the
// 32-bit build VxLARunW). Every call into the instrument goes through here.
// Process-wide state: the loaded library, one pointer per entry point and the
// ten device slots.
//
// Threads: Load and Unload run on the GUI thread while no other thread is
// inside a forwarding operation; the forwarding operations may then be called
// from any thread. Slots are taken and released under the binding's own lock.

#include "device/core/DeviceLibEntryPoints.h"
#include "device/core/DeviceRecord.h"
#include "device/core/FirmwareInfoBlock.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace DeviceLib {

constexpr int kSlotCount = 10;
// The slot value pages keep while no device is bound. No slot outside
// 0 to 9 ever reaches the library.
constexpr int kNoSlot = 10;
constexpr uint32_t kInitialProductLine = 3;
// The paSendCmd command that carries a device trigger block (the
// logic-analyzer block, a protocol trigger block or a state-machine program).
constexpr int32_t kCmdTriggerBlock = 1;

// Loads the library from the application folder and probes the first device.
// True when already loaded; false only when the library file cannot be
// loaded, after the missing-library message. A reload keeps the slots that
// pages hold and connects them again to their devices.
bool Load();
// Closes and unloads the library; every forwarding operation then does
// nothing. Slots held by pages stay reserved for the next Load.
void Unload();
bool IsLoaded();

// The absolute path the library is loaded from: the library folder (the
// application folder unless set) and the platform's file name.
QString LibraryFilePath();
// Where Load looks for the library; empty restores the application folder.
void SetLibraryFolder(const QString &folder);
// The text shown when the library cannot be loaded; it keeps the library's
// logical Windows name, as the program always has.
QString MissingLibraryMessage();
// Receives MissingLibraryMessage() when Load fails; the widget layer installs
// a message box. Without a handler the text goes to the log.
void SetMissingLibraryHandler(std::function<void(const QString &)> handler);
// Entry points the loaded library lacks (all of them while nothing is loaded).
QStringList MissingEntryPoints();
// Why the library, as the last Load found it, could not use its settings
// (the stand-in's reason for a malformed settings file or device list,
// with the line and what is wrong); empty when it could, and for the
// instrument's own library, which keeps no settings of this kind.
QString LibraryNotice();

// Real devices plus demo models; refreshes both counts.
int CountDevices();
// Real devices only; 0 in demo mode.
int QueryDeviceCount();
int RealDeviceCount();
int DemoModelCount();
// The product line passed to every enumeration and connect call; only the
// start-up probe of Load changes it.
uint32_t ProductLine();

// Record of list index `index` (real devices first, then the demo models),
// from the counts of the last enumeration. Status is left as the caller had
// it, and so is ModelInfo13 for a demo model.
bool GetDeviceRecord(int index, DeviceRecord *record, uint32_t productLine);

// Takes the lowest free slot for the holder `*slot`, stores it there and
// connects `device` (a list index or device id; negative for a demo model,
// which then becomes `demoModel`). A holder that already holds a slot gives it
// up first. On failure the slot is free again and `*slot` is kNoSlot; with all
// slots busy `*slot` is left unchanged.
bool ConnectDevice(int *slot, int device, int demoModel, uint32_t productLine);
bool IsSlotBusy(int slot);
// Whether the slot is connected to the listed device or demo model of the
// record (a real device by its serial, a demo model by its number).
bool SlotHoldsDevice(int slot, const DeviceRecord &record);
// The model number of the listed device or demo model the slot is connected
// to; 0 when it holds none.
uint32_t SlotModelNumber(int slot);

// Select a protocol or logic-analyzer mode with the watchdog off; on product
// line 3 ids below 1300 are sent plus 1000.
bool SelectProtocol(int slot, uint32_t protocolId);
bool SelectProtocolEx(int slot, uint32_t protocolId, uint64_t sampleRate, uint8_t highRate);

// Reads the firmware information block, taking the valid copy from the second
// half when the first lacks it. An invalid block is returned as zeros, so
// callers that read its fields see "not stopped" and no fill.
bool CheckFirmwareInfo(int slot, FirmwareInfoBlock *block);

// Releases the slot, then forwards; false without a call for a slot outside
// 0 to 9.
bool paDisConnectDev(int slot, uint8_t flag);

// paGetInfo of an int32 item; `input` goes into the buffer's first word.
bool GetInfoWord(int slot, int item, int32_t *value, int32_t input = 0);
// paGetInfo of a text item written into a buffer of `size` bytes; the text is
// read bounded by that size whether or not the library terminated it.
bool ReadInfoText(int slot, int item, int size, QString *text);
// paGetInfo of the protocol list entry `index` (items 2, 17 and 21): its id
// and its name, read within the name's 16 bytes whether or not the library
// terminated it. False when the library has no such entry.
bool ReadProtocolEntry(int slot, int item, int index, int32_t *id, QString *name);

// One forwarding operation per entry point, with its arguments and result:
// nothing happens and 0 is returned when the library lacks the entry point
// (or, for the per-slot ones, when the slot lies outside 0 to 9).
#define LUMIDEX_DECLARE_FORWARDER(result, name, params, args) result name params;
LUMIDEX_DEVICE_GLOBAL_ENTRY_POINTS(LUMIDEX_DECLARE_FORWARDER)
LUMIDEX_DEVICE_SLOT_ENTRY_POINTS(LUMIDEX_DECLARE_FORWARDER)
#undef LUMIDEX_DECLARE_FORWARDER

} // namespace DeviceLib
