#pragma once

#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QtGlobal>

// Where a bus trigger family keeps its parts in the record and where the
// device block carries them: the mapped channel bytes from block byte 8,
// the packed clause program at 48-136, the protocol bytes from 137 and the
// event entries right behind them.
struct ProtocolFamilyLayout
{
    int blockSize;
    int channelWords;     // one u32 per signal, in the family's signal order
    int firstChannelWord; // record offset of the first word (328 or 329)
    int protocolFirst;    // record range of the protocol bytes
    int protocolLength;
    int entriesFirst; // record range of the event entries
    int entriesLength;

    constexpr int ChannelWordOffset(int k) const { return firstChannelWord + 4 * k; }
    // 48 + the clause program + the protocol bytes + the entries.
    constexpr int PackedSize() const { return 48 + 89 + protocolLength + entriesLength; }
};

// Block offsets every bus family shares.
namespace ProtocolBlock {
constexpr int kChannels = 8;
constexpr int kLastChannel = 47;
constexpr int kProgram = 48;
constexpr int kProtocolBytes = 137;
} // namespace ProtocolBlock

// The channel word k of a record (-1 for a k the layout does not have).
qint32 ProtocolChannelWord(const TrigRecord &record, const ProtocolFamilyLayout &layout, int k);
void SetProtocolChannelWord(TrigRecord &record, const ProtocolFamilyLayout &layout, int k, qint32 channel);

// The clause program the quick environments and the conversions start
// from: clause area cleared, one state that fires on event 0 by itself,
// and the layout word of its one box (the other words all ones).
void WriteSingleStateProgram(TrigRecord &record);

// The block byte of an analyzer channel: MapTrigChannel of the words 0-127,
// 255 (not on the instrument) for any other word.
quint8 ProtocolBlockChannel(qint32 channel, bool highRate);

// The family's device block from the record alone: blockSize bytes, zero
// but for the channel bytes, the program, the protocol bytes and the
// entries (a layout whose parts outrun the block is cut at its end).
QByteArray BuildProtocolDeviceBlock(const TrigRecord &record, const ProtocolFamilyLayout &layout,
                                    bool highRate);
