/*
 * Turns the data records of a two-line serial capture into report rows and character counts.
 * ResetDecoder first derives the wrap rules and times from the parameters; then records arrive
 * singly or by the chunk, and both ways end in Consume, which puts characters into their line's
 * slot ring and closes rows. EmitRows lets closed slots go in time order across the two rings, and
 * EmitSlot turns a slot into a row. Counted characters wait in m_pendingStats and reach the
 * statistics in batches, the last one through FlushDone.
 */
#include "protocol/uart/core/cPAUART_FWData.h"

#include "protocol/core/SerialBaudRule.h"
#include "protocol/uart/core/cUARTParam.h"
#include "protocol/uart/core/cUARTStat.h"

#include <QString>

using namespace UARTLayout;

namespace {
constexpr size_t kStatBatch = 4096;
const QString kParityText = QStringLiteral("Parity Error");
const QString kLineNames[2] = {QStringLiteral("Tx"), QStringLiteral("Rx")};
} // namespace

cPAUART_FWData::cPAUART_FWData(cProtocolModule *owner, int fieldCount) : cSerialLineFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume).
    m_pendingStats.reserve(kStatBatch);
}

int cPAUART_FWData::LineBit() const
{
    return kLineBit;
}

cUARTParam *cPAUART_FWData::UARTParam() const
{
    return static_cast<cUARTParam *>(Param());
}

// Has to run before the first record, since Consume relies on the unit, timeout and mask set here.
// Without parameters the Wrap defaults, the default baud rate and 8 data bits apply.
void cPAUART_FWData::ResetDecoder()
{
    m_wrap = Wrap();
    qint64 baud = SerialBaudRule::kDefault;
    int code = kDefaultDataBitsCode;
    if (cUARTParam *param = UARTParam()) {
        // A block of an older version gets the line-wrap defaults now.
        param->UpdateWrapFields();
        const int length = param->Field(kDataLengthOffset);
        // The stored length counts groups of 8 characters: 2 gives rows of 16, the highest value
        // 16 gives 128.
        m_wrap.length = 8 * (length >= 1 && length <= kMaxDataLength ? length : kDefaultDataLength);
        const quint8 *b = param->Block();
        m_wrap.idleBreak = b[kIdleWrapOffset] != 0;
        m_wrap.pattern = b[kPatternOnOffset] != 0;
        m_wrap.secondPattern = b[kPattern2OnOffset] != 0;
        // The pattern carries the same 0x100 offset as the record's character field, so Consume
        // compares the two directly: 0x0A is kept as 0x10A.
        m_wrap.first = quint32(param->Field(kPattern1Offset) & 0xFF) + kCharacterBase;
        m_wrap.second = quint32(param->Field(kPattern2Offset) & 0xFF) + kCharacterBase;
        baud = param->BaudRate();
        code = param->DataBitsCode();
    }
    // In picoseconds: at 1,000,000 baud and code 4 (8 data bits) a bit lasts 1,000,000 ps and the
    // unit is 6 bits, 6,000,000 ps. Rows of 16 characters then time out after 160 units,
    // 960,000,000 ps.
    m_unit = quint64(1000000000000LL / baud) * quint64(code + 2);
    m_timeout = 10 * quint64(m_wrap.length) * m_unit;
    m_mask = (1u << (code + 4)) - 1;
    ClearRings();
    m_pendingStats.clear();
}

void cPAUART_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAUART_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPAUART_FWData::Place(FrameSlot &slot, quint32 field, bool parity)
{
    // The hex text breaks after every 8 characters of the row.
    cSerialLineFWData::Place(slot, field, parity, m_mask, 8);
}

void cPAUART_FWData::Consume(quint64 data)
{
    const quint32 characterField = RecordBits<15, 16>(data);
    const quint32 valid = RecordBits<16, 1>(data);
    const quint32 breakField = RecordBits<18, 1>(data);
    const quint32 parity = RecordBits<20, 1>(data);
    const quint32 lineField = RecordBits<21, 1>(data);
    const quint64 now = Time();
    const int line = lineField ? Rx : Tx;
    FrameSlotRing &ring = Ring(line);
    if (valid && !breakField) {
        const quint32 c = characterField;
        const bool p = parity != 0;
        // Line and value share one entry: Rx 0x141 becomes 0x10041. The mask after the subtraction
        // keeps a borrow out of the line bit, so a field of 0x00FF gives 0xFFFF.
        m_pendingStats.push_back((quint32(line) << 16) | ((c - kCharacterBase) & 0xFFFF));
        if (m_pendingStats.size() >= kStatBatch)
            FlushStats();
        // A line without characters still moves on in time, so the other
        // line's rows can leave.
        TimeOut(now, m_timeout);
        const bool singlePattern = m_wrap.pattern && !m_wrap.secondPattern && c == m_wrap.first;
        // Tx follows the first rule that applies, and with idle wrapping on the gap is its only
        // test here. Rx tries the gap, the pattern and the length in turn. A gap is more than 3
        // units since the line's previous character, 18 bit times with 8 data bits.
        if (line == Tx) {
            if (m_wrap.idleBreak) {
                if (now > ring.Open().last + 3 * m_unit && ring.Open().count > 0)
                    Advance(line);
            } else if (!ring.HasHeld() && singlePattern) {
                Advance(line);
            } else if (ring.Open().count >= m_wrap.length) {
                Advance(line);
            }
        } else {
            if (m_wrap.idleBreak && now > ring.Open().last + 3 * m_unit && ring.Open().count > 0)
                Advance(line);
            if (!ring.HasHeld() && singlePattern)
                Advance(line);
            if (ring.Open().count >= m_wrap.length)
                Advance(line);
        }
        if (ring.Open().count == 0)
            ring.Open().start = now;

        const bool both = m_wrap.pattern && m_wrap.secondPattern;
        // The first character of a pair is held back, since only the next one tells whether it
        // belongs to the old row or opens a new one.
        if (!ring.HasHeld() && both && c == m_wrap.first) {
            ring.Hold(c, p);
        } else if (ring.HasHeld() && both && c == m_wrap.second) {
            // The pair opens the new row, at the time of its second character.
            Advance(line);
            FrameSlot &slot = ring.Open();
            slot.start = now;
            Place(slot, ring.HeldValue(), ring.HeldParity());
            Place(slot, c, p);
            ring.ClearHeld();
        } else if (ring.HasHeld()) {
            // No pair after all: the held character goes first to keep the order. It may fill the
            // row, so the length is tested before the current one is placed: with 15 of 16 in the
            // row, the held character completes it and the current one opens the next.
            Place(ring.Open(), ring.HeldValue(), ring.HeldParity());
            if (ring.Open().count >= m_wrap.length) {
                Advance(line);
                if (ring.Open().count == 0)
                    ring.Open().start = now;
            }
            Place(ring.Open(), c, p);
            ring.ClearHeld();
        } else {
            Place(ring.Open(), c, p);
        }
        ring.Open().last = now;
    } else if (breakField && m_wrap.idleBreak) {
        // The first Advance closes the running row and the second closes the break slot, so the
        // break has a slot to itself.
        Advance(line);
        ring.Open().start = now;
        ring.Open().isBreak = true;
        Advance(line);
        ring.Open().start = now;
    }
    if (EmitDue())
        EmitRows();
    SetPacketOpen(true);
}

void cPAUART_FWData::EmitSlot(int line, const FrameSlot &slot)
{
    PAReportRecordBuilder &row = PacketRecord();
    if (slot.isBreak) {
        row.Begin(qint64(slot.start), kBreakColour);
        row.Set(StatusField, int(BreakStatus));
        row.SetValue(DataField, kLineNames[line]);
        if (AddPacketRecord() >= 0)
            CountResult();
    } else if (slot.count > 0) {
        const quint8 colour = slot.parityError ? kParityColour : line == Rx ? kRxColour : kTxColour;
        row.Begin(qint64(slot.start), colour);
        row.Set(StatusField, line == Rx ? int(RxStatus) : int(TxStatus));
        row.SetValue(DataField, QString::fromLatin1(slot.hex.data(), int(slot.hex.size())));
        row.SetValue(AsciiField, QString::fromLatin1(slot.printable.data(), int(slot.printable.size())));
        if (slot.parityError)
            row.SetValue(InformationField, kParityText);
        if (AddPacketRecord() >= 0)
            CountResult();
    }
}

void cPAUART_FWData::EmitRows()
{
    bool emitted = false;
    bool moved = false;
    for (int line : {int(Tx), int(Rx)}) {
        FrameSlotRing &ring = Ring(line);
        const FrameSlotRing &other = Ring(line ^ 1);
        const int before = ring.EmitIndex();
        int steps = 0;
        for (; steps < m_wrap.length && ring.Waiting() > 0; ++steps) {
            // A row leaves only when a later slot has begun on its line and the other line holds
            // nothing older: with Tx rows at 100 and 300 and an Rx row at 200, Tx emits the first
            // and stops at the second.
            if (!(ring.Oldest().start < ring.Open().start) || ring.Oldest().start > other.Oldest().start)
                break;
            if (!ring.Oldest().isBreak) {
                emitted = emitted || ring.Oldest().count > 0;
                EmitOldest(line);
            }
            // A break leaves once a newer slot has begun and no older row of
            // the other line waits; until then it waits.
            if (ring.Waiting() > 0 && ring.Oldest().isBreak) {
                if (ring.Oldest().start < ring.Open().start && ring.Oldest().start <= other.Oldest().start) {
                    EmitOldest(line);
                    emitted = true;
                } else {
                    break;
                }
            }
        }
        // Progress or a used-up step limit keeps emission due, so the next record carries on; a
        // pass that moves nothing clears the flag.
        moved = moved || ring.EmitIndex() != before || steps >= m_wrap.length;
    }
    SetEmitDue(moved);
    if (emitted)
        FlushStats();
}

void cPAUART_FWData::FlushDone()
{
    // Characters left below the batch size would otherwise miss the statistics.
    FlushStats();
}

void cPAUART_FWData::FlushStats()
{
    if (m_pendingStats.empty())
        return;
    if (auto *stat = static_cast<cUARTStat *>(Stat()))
        stat->CountCharacters(m_pendingStats.data(), int(m_pendingStats.size()), m_mask);
    m_pendingStats.clear();
}
