/*
 * Reads and writes a bus family's channel words in a trigger record and builds the device block
 * from that record. A ProtocolFamilyLayout supplies the record offsets, so the same code serves
 * different families. BuildProtocolDeviceBlock fills the block from front to back: mapped
 * channels, packed program, protocol bytes, then entries.
 */
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include "trigger/core/ClauseArea.h"

#include <algorithm>
#include <cstring>

qint32 ProtocolChannelWord(const TrigRecord &record, const ProtocolFamilyLayout &layout, int k)
{
    if (k < 0 || k >= layout.channelWords)
        return -1;
    return qint32(ClauseArea::ReadU32(ClauseArea::Bytes(record) + layout.ChannelWordOffset(k)));
}

void SetProtocolChannelWord(TrigRecord &record, const ProtocolFamilyLayout &layout, int k, qint32 channel)
{
    if (k >= 0 && k < layout.channelWords)
        ClauseArea::WriteU32(ClauseArea::Bytes(record) + layout.ChannelWordOffset(k), quint32(channel));
}

void WriteSingleStateProgram(TrigRecord &record)
{
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *area = b + ClauseArea::kArea;
    std::memset(area, 0, ClauseArea::kAreaSize);
    area[ClauseArea::kFirstState] = 0x01;
    area[ClauseArea::FullState(0) + ClauseArea::kMaskA] = 0x01;
    ClauseArea::WriteU16(area + ClauseArea::FullState(0) + ClauseArea::kFlagsA, ClauseArea::kTrigger);
    area[ClauseArea::FullState(0) + ClauseArea::kLink] = 0x01;
    // All words are set to ones first; the write after the loop then replaces word 0 with the one
    // box in use.
    for (int w = 0; w < ClauseArea::kLayoutWordCount; ++w)
        ClauseArea::WriteU32(b + ClauseArea::kLayoutWords + 4 * w, 0xFFFFFFFFu);
    ClauseArea::WriteU32(b + ClauseArea::kLayoutWords, 0x80000001u);
}

quint8 ProtocolBlockChannel(qint32 channel, bool highRate)
{
    if (channel < 0 || channel > 127)
        return 255;
    return MapTrigChannel(channel, true, highRate);
}

QByteArray BuildProtocolDeviceBlock(const TrigRecord &record, const ProtocolFamilyLayout &layout,
                                    bool highRate)
{
    QByteArray block(std::max(0, layout.blockSize), '\0');
    quint8 *out = reinterpret_cast<quint8 *>(block.data());
    const int size = block.size();
    // Channel k goes to byte 8 + k and stops at 47, so at most 40 channels are written and the
    // program at 48 stays untouched.
    for (int k = 0; k < layout.channelWords && ProtocolBlock::kChannels + k <= ProtocolBlock::kLastChannel;
         ++k) {
        if (ProtocolBlock::kChannels + k < size)
            out[ProtocolBlock::kChannels + k] =
                ProtocolBlockChannel(ProtocolChannelWord(record, layout, k), highRate);
    }
    // The packed program fills bytes 48 to 136, so a block shorter than 137 bytes gets its
    // channels only.
    if (size < ProtocolBlock::kProtocolBytes)
        return block;
    ClauseArea::PackClauseProgram(ClauseArea::Bytes(record) + 240, out + ProtocolBlock::kProgram, false);
    const quint8 *bytes = ClauseArea::Bytes(record);
    int at = ProtocolBlock::kProtocolBytes;
    const auto copy = [&](int first, int length) {
        const int room = std::max(0, size - at);
        const int inRecord = std::max(0, std::min(length, TrigRecord::kSize - first));
        const int n = std::min(room, inRecord);
        if (n > 0 && first >= 0)
            std::memcpy(out + at, bytes + first, size_t(n));
        // Advances by the declared length even when fewer bytes were copied, so the entries keep
        // their offset: 20 protocol bytes put them at 157.
        at += std::max(0, length);
    };
    copy(layout.protocolFirst, layout.protocolLength);
    copy(layout.entriesFirst, layout.entriesLength);
    return block;
}
