/*
 * Turns captured serial characters into Modbus frames and report rows. Consume appends each
 * character to the open slot of its line and closes slots by gap, delimiter or length, then
 * EmitRows passes finished slots on to become rows in EmitSlot. ResetDecoder derives the limits
 * and times from the parameters and has to run before the first record. Character and frame counts
 * gather in pending totals until FlushStats hands them to the statistics.
 */
#include "protocol/modbus/core/cPAMODBUS_FWData.h"

#include "protocol/core/SerialBaudRule.h"
#include "protocol/modbus/core/cMODBUSParam.h"
#include "protocol/modbus/core/cMODBUSStat.h"

#include <QString>

using namespace MODBUSLayout;

namespace {
constexpr quint32 kColon = 0x3A;
constexpr quint32 kCR = 0x0D;
constexpr quint32 kLF = 0x0A;
// Characters one line may gather before a flush, so that the statistics lock is not taken for
// every character.
constexpr int kStatBatch = 4096;
const QString kParityText = QStringLiteral("Parity Error");
const QString kShortText = QStringLiteral("Short frame");
const QString kShortParityText = QStringLiteral("Short frame, Parity Error");

QString Latin1(const std::string &text, size_t from, size_t n)
{
    // A start at or past the end gives an empty string, and the length is cut to what remains, so
    // a short text is not read beyond its end.
    if (from >= text.size())
        return QString();
    return QString::fromLatin1(text.data() + from, int(std::min(n, text.size() - from)));
}
} // namespace

cPAMODBUS_FWData::cPAMODBUS_FWData(cProtocolModule *owner, int fieldCount) : cSerialLineFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume).
}

int cPAMODBUS_FWData::LineBit() const
{
    return kLineBit;
}

void cPAMODBUS_FWData::ResetDecoder()
{
    const auto *param = static_cast<const cMODBUSParam *>(Param());
    const qint64 baud = param ? param->BaudRate() : SerialBaudRule::kDefault;
    const int code = param ? param->DataBitsCode() : kRtuDataBitsCode;
    // Mode 2 (RTU N-8-1) frames as RTU.
    m_ascii = param && param->Mode() % 2 == 1;
    m_limit = m_ascii ? kAsciiLimit : kRtuLimit;
    // The code is the number of data bits less four: code 4 gives (1 << 8) - 1 = 0xFF.
    m_mask = (1u << (code + 4)) - 1;
    m_characterTime = quint64(1000000000000LL / baud) * quint64(code + 2);
    m_gap = 3 * m_characterTime;
    m_timeout = quint64(m_limit) * 100 * m_characterTime;
    ClearRings();
    m_pending[0] = m_pending[1] = 0;
    m_pendingFrames[0] = m_pendingFrames[1] = 0;
}

void cPAMODBUS_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAMODBUS_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPAMODBUS_FWData::Place(FrameSlot &slot, quint32 c, bool parity)
{
    // Modbus rows show no line breaks.
    cSerialLineFWData::Place(slot, c, parity, m_mask, 0);
}

void cPAMODBUS_FWData::Consume(quint64 data)
{
    const quint32 character = RecordBits<15, 16>(data);
    const quint32 notCharacter = RecordBits<18, 1>(data);
    const quint32 valid = RecordBits<19, 1>(data);
    const quint32 parityField = RecordBits<20, 1>(data);
    const quint32 lineField = RecordBits<21, 1>(data);
    // Other records leave the rings alone but still reach the emission step at the end, so waiting
    // rows can leave on them.
    if (valid && !notCharacter) {
        const quint64 now = Time();
        const quint32 c = character & m_mask;
        const bool p = parityField != 0;
        const int line = lineField ? RxLine : TxLine;
        FrameSlotRing &ring = Ring(line);
        // Counted before framing, so the ":" and the CR and LF of ASCII frames are in the
        // character totals too.
        if (++m_pending[line] >= kStatBatch)
            FlushStats();
        TimeOut(now, m_timeout);
        // The run is the number of characters a line has received since the other last spoke;
        // EmitRows uses it to stop waiting for a silent line.
        Ring(line ^ 1).SetRun(0);
        ring.SetRun(ring.Run() + 1);

        // A pause of exactly m_gap still continues the frame; only a longer one closes it.
        if (!m_ascii && now > ring.Open().last + m_gap && ring.Open().count > 0)
            Advance(line);
        // A colon starts a new frame even when the one before never got its CR LF.
        if (m_ascii && c == kColon)
            Advance(line);
        // The full slot is closed before the character is placed, so that character becomes the
        // first of the next frame.
        if (ring.Open().count >= m_limit)
            Advance(line);
        // The start moves on while the slot is empty. A colon that opens a frame is not stored, so
        // the character after it sets the start again.
        if (ring.Open().count == 0)
            ring.Open().start = now;

        // A CR is held back because only the next character shows what it is: an LF closes the
        // frame and neither is stored, anything else puts the CR back into the frame as data.
        if (m_ascii && !ring.HasHeld() && c == kCR) {
            ring.Hold(c, p);
        } else if (m_ascii && ring.HasHeld() && c == kLF) {
            // A parity error on the CR or LF belongs to the frame they close.
            if (ring.HeldParity() || p)
                ring.Open().parityError = true;
            Advance(line);
            // EmitRows lets a finished frame go only if it began before the open slot, so the
            // fresh slot needs a start time at once.
            if (ring.Open().count == 0)
                ring.Open().start = now;
            ring.ClearHeld();
        } else if (m_ascii && ring.HasHeld()) {
            Place(ring.Open(), kCR, ring.HeldParity());
            // The CR put back may have filled the slot; the new character then belongs to the next
            // frame.
            if (ring.Open().count >= m_limit) {
                Advance(line);
                if (ring.Open().count == 0)
                    ring.Open().start = now;
            }
            Place(ring.Open(), c, p);
            ring.ClearHeld();
        } else if (!(m_ascii && c == kColon)) {
            Place(ring.Open(), c, p);
        }
        ring.Open().last = now;
    }
    if (EmitDue())
        EmitRows();
    SetPacketOpen(true);
}

void cPAMODBUS_FWData::EmitRows()
{
    // At most one frame of each line per record, in start-time order; a
    // line that keeps talking past a frame's limit while the other is silent
    // does not wait for it.
    bool moved = false;
    for (int line : {int(TxLine), int(RxLine)}) {
        FrameSlotRing &ring = Ring(line);
        const FrameSlotRing &other = Ring(line ^ 1);
        if (ring.Waiting() == 0 || !(ring.Oldest().start < ring.Open().start))
            continue;
        // With both lines waiting and starts of 100 on Tx and 80 on Rx, Tx is passed over, Rx
        // leaves, and Tx gets its turn on a later record.
        if (!(ring.Oldest().start <= other.Oldest().start || ring.Run() > m_limit))
            continue;
        EmitOldest(line);
        moved = true;
    }
    // A pass that emitted something asks for another on the next record, since more frames may be
    // waiting; a pass without output ends the series.
    SetEmitDue(moved);
    if (moved)
        FlushStats();
}

void cPAMODBUS_FWData::EmitSlot(int line, const FrameSlot &slot)
{
    const int n = slot.count;
    if (n <= 0)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    const bool rx = line == RxLine;
    // The parity colour takes precedence over the colour of the line.
    row.Begin(qint64(slot.start), slot.parityError ? kParityColour : rx ? kRxColour : kTxColour);
    row.Set(StatusField, int(m_ascii ? (rx ? RxAscii : TxAscii) : (rx ? RxRtu : TxRtu)));
    const bool full = n >= (m_ascii ? kAsciiFullFrame : kRtuFullFrame);
    if (!full) {
        // A fragment keeps every character it has.
        if (m_ascii)
            row.SetValue(AsciiField, Latin1(slot.printable, 0, slot.printable.size()));
        else
            row.SetValue(DataField, Latin1(slot.hex, 0, slot.hex.size()));
        row.SetValue(InformationField, slot.parityError ? kShortParityText : kShortText);
    } else if (m_ascii) {
        const std::string &text = slot.printable;
        const size_t size = text.size();
        row.SetValue(AddressField, Latin1(text, 0, 2));
        row.SetValue(FunctionField, Latin1(text, 2, 2));
        // Two characters of count between the function and the data.
        const size_t data = rx && size >= 8 && HasByteCount(text, 2) ? 6 : 4;
        if (data == 6)
            row.SetValue(ByteCountField, Latin1(text, 4, 2));
        // The count and the check are left out of the data. If function 03 carries a count,
        // "010302000AF0" has data = 6 and 12 - 6 - 2 = 4 characters, "000A", with "F0" as the
        // check.
        row.SetValue(AsciiField, Latin1(text, data, size - data - 2));
        row.SetValue(CheckField, Latin1(text, size - 2, 2));
    } else {
        // Each byte is two digits and a blank.
        const std::string &hex = slot.hex;
        const size_t size = hex.size();
        row.SetValue(AddressField, Latin1(hex, 0, 2));
        row.SetValue(FunctionField, Latin1(hex, 3, 2));
        // Offsets step by three here. "01 03 02 00 0A 38 43 " has size 21; with a count the data
        // starts at 9 and takes 21 - 9 - 6 = 6 characters, "00 0A ", and the last six are the
        // check.
        const size_t data = rx && n > kRtuFullFrame && HasByteCount(hex, 3) ? 9 : 6;
        if (data == 9)
            row.SetValue(ByteCountField, Latin1(hex, 6, 2));
        row.SetValue(DataField, Latin1(hex, data, size - data - 6));
        row.SetValue(CheckField, Latin1(hex, size - 6, 6));
    }
    if (full && slot.parityError)
        row.SetValue(InformationField, kParityText);
    if (AddPacketRecord() >= 0) {
        CountResult();
        // A frame the table holds is a transaction of its line.
        ++m_pendingFrames[line];
    }
}

bool cPAMODBUS_FWData::HasByteCount(const std::string &text, size_t functionAt)
{
    bool ok = false;
    const quint32 function = Latin1(text, functionAt, 2).toUInt(&ok, 16);
    // Function characters that are not hex, possible in a damaged ASCII frame, mean no byte count.
    return ok && ResponseHasByteCount(function);
}

void cPAMODBUS_FWData::FlushDone()
{
    // The last batch is usually below kStatBatch and would otherwise stay uncounted.
    FlushStats();
}

void cPAMODBUS_FWData::FlushStats()
{
    if (m_pending[0] == 0 && m_pending[1] == 0 && m_pendingFrames[0] == 0 && m_pendingFrames[1] == 0)
        return;
    if (auto *stat = static_cast<cMODBUSStat *>(Stat()))
        stat->Count(m_pending[0], m_pending[1], m_pendingFrames[0], m_pendingFrames[1]);
    // Cleared even without a statistics object, so old counts are not carried into a later flush.
    m_pending[0] = m_pending[1] = 0;
    m_pendingFrames[0] = m_pendingFrames[1] = 0;
}
