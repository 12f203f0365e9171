#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The protocol options of the SVI2 trigger: whether SVT is used, the two
// packet-error triggers, the SVT and AUX checks at 112 and 113, and the
// bits of byte 345 that the instrument owns (0, 3, 6), carried from the
// record the dialog opened.
struct SVI2TrigOptions
{
    bool svtUsed = false;
    bool svdPacketError = false;
    bool svtPacketError = false;
    bool svtCheck = false;
    bool auxCheck = false;
    quint8 carried = 0;
};

// The SVI2 trigger record (type 25, LA mode 800) and its 284-byte device
// block: SVC, SVD, SVT and AUX words at 329-341, protocol bytes 345-347,
// eight 18-byte event entries at 348. Plain functions of the record, for
// the dialog and the controller's rebuild. The channel words are the
// layout's (ProtocolChannelWord, SVI2TriggerLayout::Signal order).
namespace SVI2TriggerRecord {

const ProtocolFamilyLayout &Layout();

// Bytes 345 and 346 and the checks at 112 and 113; bit 5 of 345 from the
// record's event 0 entry as it stands (written before the options).
void WriteOptions(TrigRecord &record, const SVI2TrigOptions &options);
SVI2TrigOptions ReadOptions(const TrigRecord &record);

// The default record of a channel list: cleared, the head word, SVT
// checked and AUX not, the signals on the list's first four channels (0
// beyond the list), filled.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels);

// The 284-byte block of the record.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace SVI2TriggerRecord
