#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;
class WaveformStore;
class cCommonFilterDlg;
class cCommonSetDlg;
class cPAFWData;
class cProtocolModule;
struct PAReportRecord;

// One row of the protocol module table: a protocol's base id (1 to 999; the
// instrument reports it plus 1000) and its 23 entry points, in slot order.
// Every entry point takes the page's module first. Slots 20, 21 and 22 may be
// null; every other slot is present. Most slots are the framework's defaults
// (ProtocolModuleDefaults); a module writes them through MakeProtocolModuleEntry.
// Where a packet's detail text may look back: the record's index in the
// page's record store and the records before it, read where the caller
// already holds the store (so a filter never changes a row's detail). A
// record handed out stays valid until the next call of `at`.
struct PacketDetailRows
{
    qint64 index = -1;
    std::function<const PAReportRecord *(qint64 index)> at;
    // The record at `i` (below the detail's own index), or null.
    const PAReportRecord *At(qint64 i) const { return at && i >= 0 && i < index ? at(i) : nullptr; }
    // The record at `i` after the detail's own index (a packet's later
    // rows, read the same way), or null past the store's end.
    const PAReportRecord *After(qint64 i) const { return at && index >= 0 && i > index ? at(i) : nullptr; }
};

struct ProtocolModuleEntry
{
    using CreateFn = void (*)(cProtocolModule *module, int id);
    using ReleaseFn = void (*)(cProtocolModule *module);
    using DecodeFn = int (*)(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode);
    using ConfigBlockFn = qint32 (*)(cProtocolModule *module, quint32 selector, QByteArray *block);
    using SettingPageFn = cCommonSetDlg *(*)(cProtocolModule *module);
    using FilterPanelFn = cCommonFilterDlg *(*)(cProtocolModule *module);
    using CopyBlockFn = int (*)(cProtocolModule *module, void *buffer, int length);
    using LoadBlockFn = bool (*)(cProtocolModule *module, const void *block, qint32 byteCount);
    using BlockDataFn = quint8 *(*)(cProtocolModule *module);
    using OptionTextFn = bool (*)(cProtocolModule *module, char *out);
    using StatRowsFn = bool (*)(cProtocolModule *module, StatRowList *out);
    using SetOutputsFn = void (*)(cProtocolModule *module, QObject *finishReceiver, WaveformStore *waveform,
                                  qintptr third);
    using FilterActiveFn = bool (*)(cProtocolModule *module);
    using RecordPassesFn = bool (*)(cProtocolModule *module, const PAReportRecord &record);
    using CodeNameFn = QString (*)(cProtocolModule *module, qint64 value);
    using BusDescriptorFn = int (*)(cProtocolModule *module, void *destination, int length, char *name, int spare);
    using DecoderFn = cPAFWData *(*)(cProtocolModule *module);
    using AttachGraphFn = bool (*)(cProtocolModule *module, QObject *container);
    using PacketDetailFn = int (*)(cProtocolModule *module, const PAReportRecord &record, int field, QString *out,
                                   int first, const PacketDetailRows *rows);
    using ResetRunFn = void (*)(cProtocolModule *module);

    qint32 protocolId = 0;
    CreateFn create = nullptr;                   // 1: the five objects, id written into the block
    ReleaseFn release = nullptr;                 // 2
    DecodeFn decode = nullptr;                   // 3: chunk of firmware words, mode 3/2/1/0
    ConfigBlockFn buildConfigBlock = nullptr;    // 4: the device block for command 1
    SettingPageFn createSettingPage = nullptr;   // 5: no parent; the caller places and deletes it
    FilterPanelFn createFilterPanel = nullptr;   // 6: likewise
    CopyBlockFn getParamBlock = nullptr;         // 7
    LoadBlockFn loadParamBlock = nullptr;        // 8: null block: the defaults
    BlockDataFn paramData = nullptr;             // 9
    OptionTextFn paramOption = nullptr;          // 10
    StatRowsFn statRows = nullptr;               // 11: a snapshot; false without statistics
    SetOutputsFn setOutputs = nullptr;           // 12
    CopyBlockFn getFilterBlock = nullptr;        // 13
    LoadBlockFn loadFilterBlock = nullptr;       // 14
    FilterActiveFn prepareFilter = nullptr;      // 15
    RecordPassesFn recordPasses = nullptr;       // 16
    CodeNameFn codeName = nullptr;               // 17
    BusDescriptorFn writeBusDescriptor = nullptr; // 18
    DecoderFn decoder = nullptr;                 // 19
    AttachGraphFn attachGraph = nullptr;         // 20: may be null
    CodeNameFn arrayText = nullptr;              // 21: may be null
    PacketDetailFn packetDetail = nullptr;       // 22: may be null
    ResetRunFn resetRun = nullptr;               // 23

    // Whether every slot but 20 to 22 is present.
    bool HasRequiredSlots() const;
};
