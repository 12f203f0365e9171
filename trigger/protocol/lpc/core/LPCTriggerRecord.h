#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

// The protocol options of the LPC trigger: the seven error triggers (bit k
// of byte 358, LPCTriggerLayout::ErrorBit), the clock edge, AUX, and the
// reserved bits of bytes 357 and 358 carried from the record opened.
struct LPCTrigOptions
{
    quint8 errors = 0;
    bool risingEdge = true;
    bool aux = false;
    quint8 carriedMode = 0;
    quint8 carriedErrors = 0;
};

// The LPC trigger record (type 22, LA mode 740) and its 324-byte device
// block: the seven channel words at 329-353, protocol bytes 357-359, eight
// 23-byte event entries at 360. The channel words are the layout's
// (ProtocolChannelWord, LPCTriggerLayout::Signal order).
namespace LPCTriggerRecord {

const ProtocolFamilyLayout &Layout();

// Bytes 357 and 358 and the AUX byte 120.
void WriteOptions(TrigRecord &record, const LPCTrigOptions &options);
LPCTrigOptions ReadOptions(const TrigRecord &record);

// The default record of a channel list: cleared, the head word, one state
// whose first branch holds event 0 and fires, the first layout word that
// state's button and the others all ones, the signals on the list's first
// seven channels (0 beyond the list), filled.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels);

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace LPCTriggerRecord
