#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The protocol options of the SVID trigger: the parity-error trigger, the
// use of the ALERT and AUX lines, and the twelve protocol bytes at 346-357
// (4-5 and 10-11 carried from the record the dialog opened, the others
// fixed).
struct SVIDTrigOptions
{
    bool parityError = false;
    bool alert = false;
    bool aux = false;
    quint8 protocol[12] = {};
};

// The SVID trigger record (type 23, LA mode 780) and its 216-byte device
// block: SCLK, SDATA, ALERT and AUX words at 329-341, the error byte and
// protocol bytes at 345-359, eight 8-byte event entries at 360. Plain
// functions of the record, for the dialog and the controller's rebuild.
namespace SVIDTriggerRecord {

const ProtocolFamilyLayout &Layout();

// Byte 345 (bit 7, the parity error at bit 1), the protocol bytes (0-3 and
// 6-9 as 00 00 FF FF, the others as the options carry them) and the line
// options at 112 and 121.
void WriteOptions(TrigRecord &record, const SVIDTrigOptions &options);
SVIDTrigOptions ReadOptions(const TrigRecord &record);

// The channel word of signal k (SVIDTriggerLayout::Signal): the number the
// record holds, -1 for k outside 0-3. Setting outside 0-3 does nothing.
qint32 Channel(const TrigRecord &record, int k);
void SetChannel(TrigRecord &record, int k, qint32 channel);

// The default record of a channel list: cleared, the head word, ALERT used
// and AUX not, one state whose first branch holds event 0, the first
// layout word that state's box and the others all ones, the signals on the
// list's first four channels (0 beyond the list), filled.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels);

// The 216-byte block of the record.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace SVIDTriggerRecord
