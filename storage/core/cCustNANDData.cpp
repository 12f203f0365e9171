/*
 * Reads and writes the fields of one fixed byte image in place, converting between little-endian
 * and the host order at each access, so the image can be stored, copied and compared as plain
 * bytes. The enum values of the header are the byte offsets themselves, and each accessor adds one
 * to the start of the image. Both default fills run through the same two helpers and differ in
 * slot, channel base and the fields they leave alone. The mask function turns the resulting wiring
 * into a set of 64 channel bits.
 */
#include "storage/core/cCustNANDData.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
// The order counts: SetQuickSetupWiring hands out consecutive channels along this list. From 8 on,
// CLE gets 8, DQS 14 and R/B4# 20.
constexpr cCustNANDData::IntField kControlLines[] = {
    cCustNANDData::Cle, cCustNANDData::Ale, cCustNANDData::Re,  cCustNANDData::We,  cCustNANDData::Ce1,
    cCustNANDData::Rb1, cCustNANDData::Dqs, cCustNANDData::Ce2, cCustNANDData::Rb2, cCustNANDData::Ce3,
    cCustNANDData::Rb3, cCustNANDData::Ce4, cCustNANDData::Rb4,
};

// The part texts both default fills write.
void SetDefaultPartTexts(cCustNANDData &block)
{
    block.SetInt(cCustNANDData::TreaCode, 0);
    block.SetInt(cCustNANDData::TdqsqCode, 0);
    block.SetInt(cCustNANDData::VendorIndex, 0);
    block.SetInt(cCustNANDData::PartIndex, 0);
    block.SetText(cCustNANDData::PartText, QByteArrayLiteral("Hynix - HY27SF081G2A"));
    block.SetText(cCustNANDData::StartupText, QByteArrayLiteral("SDR"));
    block.SetText(cCustNANDData::TreaText, QByteArrayLiteral("tREA >= 30 ns"));
    block.SetText(cCustNANDData::TdqsqText, QByteArrayLiteral("tDQSQ : ---"));
}

// An 8-bit part in quick setup with I/O k on base + k for all 16 entries
// and the control lines CLE to R/B4# on consecutive channels from
// firstControl.
void SetQuickSetupWiring(cCustNANDData &block, int base, int firstControl, const char *span)
{
    block.SetInt(cCustNANDData::X8, 1);
    block.SetInt(cCustNANDData::X16, 0);
    block.SetInt(cCustNANDData::QuickSetup, 1);
    block.SetInt(cCustNANDData::UserDefined, 0);
    block.SetInt(cCustNANDData::QuickSetupBase, base);
    block.SetText(cCustNANDData::IoSpanText, QByteArray(span));
    // All 16 entries are written although the part has 8 lines. With base 36, entries 8-15 get
    // 44-51, which the control lines from 44 on use too; NandChannelMask skips those entries
    // because X8 is 1.
    for (int io = 0; io < cCustNANDData::kIoLines; ++io)
        block.SetIoChannel(io, base + io);
    int channel = firstControl;
    for (cCustNANDData::IntField line : kControlLines)
        block.SetInt(line, channel++);
    block.SetFlag(cCustNANDData::SyncInterface, false);
    block.SetFlag(cCustNANDData::StartupDdr, false);
}
} // namespace

cCustNANDData cCustNANDData::FromBytes(const char *data, int size)
{
    cCustNANDData block;
    // The size is tested before the cast, since a negative one would become a huge size_t. Null
    // data or no bytes leave the zero-filled block.
    if (data && size > 0)
        std::memcpy(block.m_bytes.data(), data, size_t(std::min(size, kSize)));
    return block;
}

qint32 cCustNANDData::Int(IntField field) const
{
    return qFromLittleEndian<qint32>(m_bytes.data() + field);
}

void cCustNANDData::SetInt(IntField field, qint32 value)
{
    qToLittleEndian<qint32>(value, m_bytes.data() + field);
}

bool cCustNANDData::Flag(FlagField field) const
{
    return m_bytes[field] != 0;
}

void cCustNANDData::SetFlag(FlagField field, bool on)
{
    m_bytes[field] = on ? 1 : 0;
}

int cCustNANDData::TextCapacity(TextField field)
{
    return field == PartText ? 64 : 32;
}

QByteArray cCustNANDData::Text(TextField field) const
{
    const char *text = m_bytes.data() + field;
    const int capacity = TextCapacity(field);
    // A field without a NUL gives its full capacity, because find stops at the end of the field
    // and does not run into the next one.
    return QByteArray(text, int(std::find(text, text + capacity, '\0') - text));
}

void cCustNANDData::SetText(TextField field, const QByteArray &text)
{
    char *to = m_bytes.data() + field;
    const int capacity = TextCapacity(field);
    // One byte is kept back for the terminator: a 32-byte field takes 31 characters at most.
    const int length = std::min(text.size(), capacity - 1);
    std::memcpy(to, text.constData(), size_t(length));
    // Clearing the whole rest removes what a longer earlier text left behind, so blocks with equal
    // texts also compare equal byte by byte.
    std::memset(to + length, 0, size_t(capacity - length));
}

qint32 cCustNANDData::IoChannel(int io) const
{
    if (io < 0 || io >= kIoLines)
        return 0;
    // I/O 15 lies at 4636 + 60 = 4696 and ends right before the X8 field at 4700, so an index past
    // 15 would reach other fields.
    return qFromLittleEndian<qint32>(m_bytes.data() + kIoChannels + 4 * io);
}

void cCustNANDData::SetIoChannel(int io, qint32 channel)
{
    if (io >= 0 && io < kIoLines)
        qToLittleEndian<qint32>(channel, m_bytes.data() + kIoChannels + 4 * io);
}

qint64 cCustNANDData::SampleRate() const
{
    return qFromLittleEndian<qint64>(m_bytes.data() + kSampleRate);
}

void cCustNANDData::SetSampleRate(qint64 hz)
{
    qToLittleEndian<qint64>(hz, m_bytes.data() + kSampleRate);
}

quint64 NandChannelMask(const cCustNANDData &block)
{
    quint64 mask = 0;
    // 255 marks a line that is not connected.
    const auto add = [&mask](qint32 channel) {
        // The AND keeps the shift below 64, beyond which it is undefined: channel 70 sets bit 6.
        // The cast does the same for negative values.
        if (channel != 255)
            mask |= quint64(1) << (quint32(channel) & 63);
    };
    // X8 alone decides the width; X16 is not consulted.
    const int ioLines = block.Int(cCustNANDData::X8) != 0 ? 8 : cCustNANDData::kIoLines;
    for (int io = 0; io < ioLines; ++io)
        add(block.IoChannel(io));
    for (cCustNANDData::IntField line : kControlLines)
        add(block.Int(line));
    return mask;
}

void SetDefaultNandChannels(cCustNANDData &block)
{
    block.SetInt(cCustNANDData::Threshold, 900);
    block.SetFlag(cCustNANDData::OnSlotA, true);
    SetQuickSetupWiring(block, 0, 8, "I/O [A7:A0]");
    block.SetFlag(cCustNANDData::ReverseRe, false);
    block.SetFlag(cCustNANDData::ReverseDqs, false);
    block.SetFlag(cCustNANDData::DontCareRb, false);
    block.SetFlag(cCustNANDData::Ce2On, true);
    block.SetFlag(cCustNANDData::Ce4On, true);
    SetDefaultPartTexts(block);
    block.SetInt(cCustNANDData::DefaultMark, 4096);
}

void SetDefaultNandDecodeChannels(cCustNANDData &block)
{
    block.SetFlag(cCustNANDData::OnSlotA, false);
    SetQuickSetupWiring(block, 36, 44, "I/O [B11:B4]");
    SetDefaultPartTexts(block);
}
