/*
 * Decodes the 32-bit words of an eMMC capture into report rows and statistics. One word can carry
 * a CRC status, a data line event and a command line event; Consume handles them in that order,
 * after the trigger mark. Bytes collect in a frame buffer and a block buffer, and a row is made
 * when the frame or block ends. The frame last closed, kept as its first byte, decides how the
 * following blocks are named and counted, and m_sc counts the blocks since that frame. Supply
 * voltage rows are mixed in after packet rows. ResetDecoder must run before each capture, as it
 * takes over that capture's tables and options.
 */
#include "protocol/emmc/core/cPAEMMC_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCTexts.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/emmc/core/cEMMCStat.h"
#include "protocol/storage/core/StorageBusTexts.h"

#include <algorithm>
#include <limits>

using namespace EMMCLayout;
using StorageBusTexts::FormatTimeOrFrequency;

namespace EMMC {

namespace {
constexpr int kBufferBytes = 1024;
// Lies below kBufferBytes, so Consume drops a frame or block without an end before its buffer is
// full.
constexpr int kRunawayBytes = 1000;
constexpr int kFullBlock = 512;
constexpr int kStopCommand = 0x4C; // CMD12 STOP_TRANSMISSION
constexpr int kPacketCycle = 21;   // a voltage row at least every 21 packets
constexpr quint64 kPsPerSecond = 1000000000000ull;
constexpr quint64 kVccQuiet = kPsPerSecond / 10;
constexpr quint64 kVccRepeat = kPsPerSecond;

const QString &ErrorTextOf(int status)
{
    static const QString crc7 = QStringLiteral("CRC7 error");
    static const QString crc16 = QStringLiteral("CRC16 error");
    static const QString none;
    return status == Crc7Status ? crc7 : status == Crc16Status ? crc16 : none;
}

// A value counts as changed when it differs by more than 20 percent from the one last shown.
bool OutsideTolerance(double ratio)
{
    return ratio < 0.8 || ratio > 1.2;
}
} // namespace

cPAEMMC_FWData::cPAEMMC_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

// DDR changes the mode for 4 and 8 data bits (5 and 6) and is ignored for 1 bit. An unknown width
// gives -1, which leaves out the width text and the CRC bytes.
int cPAEMMC_FWData::BusMode(int widthIndex, bool ddr)
{
    if (ddr && widthIndex == 2)
        return 6;
    if (ddr && widthIndex == 1)
        return 5;
    return widthIndex >= 0 && widthIndex <= 2 ? widthIndex : -1;
}

// Each data line carries its own 16-bit CRC, so 1, 4 and 8 lines give 2, 8 and 16 bytes, and DDR
// doubles this to 16 and 32 for 4 and 8 lines. A mode outside the table gives 0.
int cPAEMMC_FWData::CrcBytes(int mode)
{
    static const int kBytes[16] = {2, 8, 16, 0, 0, 16, 32, 0, 32, 32, 32, 32, 32, 32, 32, 32};
    return mode >= 0 && mode < 16 ? kBytes[mode] : 0;
}

int cPAEMMC_FWData::LineBit() const
{
    return kLineBit;
}

// A missing statistics object stays null through the cast, so the callers test the result before
// counting.
cEMMCStat *cPAEMMC_FWData::EMMCStat() const
{
    return static_cast<cEMMCStat *>(Stat());
}

void cPAEMMC_FWData::ResetDecoder()
{
    SetTriggerMarkBit(true);
    // The tables the configuration block of this capture made: a copy, as
    // a boot acknowledge changes one of its texts.
    const auto *param = static_cast<const cEMMCParam *>(Param());
    const std::shared_ptr<const EMMCCaptureTables> tables = param ? param->CaptureTables() : nullptr;
    m_tables = tables ? *tables : EMMCCaptureTables();
    m_flags = m_tables.TriggerFlags();
    m_bootAckExpected = m_flags.bootAckExpected;
    // These values hold when there is no parameter object or its block is too short: no voltage
    // rows, no bus width and no filters.
    m_vccChannel = -1;
    m_busMode = -1;
    m_lengthFilter = false;
    m_lengthThreshold = 0;
    m_multiBlockOnly = false;
    if (param && param->BlockSize() >= kParamSize) {
        const quint8 *b = param->Block();
        const int channel = ProtocolConfigBlock::Read<qint32>(b, kVccChannelOffset);
        // With the check off the channel stays -1, which makes Reading fail and so suppresses the
        // voltage rows.
        if (m_flags.vccDetectOn && (channel == 0 || channel == 1))
            m_vccChannel = channel;
        m_busMode = BusMode(ProtocolConfigBlock::Read<qint32>(b, kBusWidthOffset),
                            ProtocolConfigBlock::Read<qint32>(b, kDdrOffset) != 0);
        m_lengthFilter = b[kLengthFilterOnOffset] != 0;
        m_lengthThreshold =
            std::clamp(ProtocolConfigBlock::Read<qint32>(b, kLengthThresholdOffset), 1, kMaxLengthThreshold);
        m_multiBlockOnly = b[kMultiBlockOffset] != 0;
    }
    m_crcBytes = CrcBytes(m_busMode);

    m_frameCount = 0;
    m_frameOpen = false;
    m_frameStart = m_frameGap = m_byte0Time = m_byte4Time = 0;
    m_blockCount = 0;
    m_blockOpen = false;
    m_blockStart = m_blockGap = 0;
    m_previousBlockBytes = 0;
    m_sc = 0;
    m_waitMax = m_waitMin = 0;
    m_lastEventEnd = m_lastFrameEnd = 0;
    m_kind = m_previousKind = NoKind;
    // Matches none of the first bytes 17, 18, 24 and 25, so nothing is counted as a transfer
    // before the first frame closes.
    m_lastFirst = 128;
    m_clock = 0;
    m_shownClock = 1.0;
    m_clockShown = false;
    m_error.clear();
    m_tagPending = false;
    m_vccFired = false;
    m_firstFrame = true;
    // Nonzero, as VoltageStep divides by it once it has ruled out 0.
    m_lastReading = 1.0;
    m_lastVccTime = 0;
    // Zero makes the first valid reading due at once, whatever its value or time.
    m_packetCounter = 0;
}

void cPAEMMC_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(quint32(data)); }, [] {}, [this] { VoltageStep(); });
}

void cPAEMMC_FWData::ConsumeRecord()
{
    // The words are 32 bits wide; the upper half of the record's data is dropped, as in
    // ConsumeChunk.
    Consume(quint32(Data()));
}

void cPAEMMC_FWData::ClosePacket()
{
    // The run's end: a transfer still open after CMD18 or CMD25 counts the
    // blocks before the last, which the run may have cut.
    m_blockCount = std::min(m_blockCount, kFullBlock);
    // With five blocks opened and 512 bytes in the one closed last, this counts 4 blocks and 512 +
    // 3 * 512 = 2048 bytes. With one block or none CountTransfer counts nothing.
    if (m_lastFirst == 25 || m_lastFirst == 18)
        CountTransfer(m_sc - 1, qint64(m_previousBlockBytes) + qint64(m_sc - 2) * kFullBlock);
    m_sc = 0;
    SetPacketOpen(false);
}

// The order of the steps matters when one word carries several events. The trigger mark and CRC
// error must be noted before the row they belong to closes, and a block ending together with a
// frame must close before FinishFrame counts the transfer and clears m_sc.
void cPAEMMC_FWData::Consume(quint32 data)
{
    if (m_frameCount >= kRunawayBytes || m_blockCount >= kRunawayBytes) {
        m_frameCount = m_blockCount = 0;
        m_frameOpen = m_blockOpen = false;
    }
    TriggerTagStep();
    CrcStatusStep(int((data >> kCrcStatusShift) & kCrcStatusMask));
    DataLineStep(data);
    CommandLineStep(data);
}

void cPAEMMC_FWData::TriggerTagStep()
{
    int reading = 0;
    // A supply reading outside the window gets a voltage row of its own instead of tagging the
    // next packet. m_vccFired replaces the test for a changed value, but the 100 ms spacing in
    // VoltageStep still holds.
    if (m_flags.vccDropArmed && Reading(&reading) && Outside(reading)) {
        m_vccFired = true;
        VoltageStep();
        m_vccFired = false;
    } else if (TriggerMarked()) {
        m_tagPending = true;
    }
}

void cPAEMMC_FWData::CrcStatusStep(int status)
{
    if (status != Crc7Status && status != Crc16Status)
        return;
    m_error = ErrorTextOf(status);
    // An armed CRC trigger tags the row by the status alone, without a trigger mark in the record.
    if ((status == Crc7Status && m_flags.crc7Armed) || (status == Crc16Status && m_flags.crc16Armed))
        m_tagPending = true;
    // A data block's CRC16 belongs to the frame before it (still in the
    // buffer once that frame closed).
    const int first = m_frameOpen && m_frameCount > 0 ? m_frame[0] : m_lastFirst;
    if (cEMMCStat *stat = EMMCStat())
        stat->AddCrcError(status, m_tables.DataClassOf(first));
}

// A block end wins over a byte in the same word, and bytes outside an open block are ignored. A
// start seen while a command frame is open does not open a block.
void cPAEMMC_FWData::DataLineStep(quint32 data)
{
    if ((data & kBlockEndBit) && m_blockOpen) {
        CloseDataBlock();
    } else if ((data & kDataByteBit) && m_blockOpen) {
        if (m_blockCount < kBufferBytes)
            m_block[m_blockCount] = quint8(data >> kDataByteShift);
        ++m_blockCount;
    } else if ((data & kBlockStartBit) && !m_frameOpen) {
        OpenBlock();
    }
}

void cPAEMMC_FWData::CommandLineStep(quint32 data)
{
    const quint8 byte = quint8(data >> kCommandByteShift);
    // The word that ends a frame also carries its last byte, which FinishFrame stores.
    if ((data & kFrameEndBit) && m_frameOpen) {
        FinishFrame(byte);
    } else if ((data & kFrameByteBit) && m_frameOpen) {
        // Bytes 0 and 4 are 32 bits apart on the single CMD line; FinishFrame hands both times to
        // FrameClock to measure the bus clock.
        if (m_frameCount == 0)
            m_byte0Time = Time();
        else if (m_frameCount == 4)
            m_byte4Time = Time();
        if (m_frameCount < kBufferBytes)
            m_frame[m_frameCount] = byte;
        ++m_frameCount;
    } else if (data & kFrameStartBit) {
        OpenFrame();
    }
}

void cPAEMMC_FWData::OpenFrame()
{
    const quint64 now = Time();
    m_frameStart = now;
    // The times are unsigned, so a start before the last end gives 0 rather than a huge gap.
    m_frameGap = now >= m_lastEventEnd ? now - m_lastEventEnd : 0;
    m_frameCount = 0;
    // A clock is measured on this frame's own bytes only.
    m_byte0Time = m_byte4Time = 0;
    m_frameOpen = true;
}

void cPAEMMC_FWData::OpenBlock()
{
    const quint64 now = Time();
    m_blockOpen = true;
    m_blockCount = 0;
    m_blockStart = now;
    m_blockGap = now >= m_lastEventEnd ? now - m_lastEventEnd : 0;
    // Blocks are counted when they open, so one that is later cut off is included.
    ++m_sc;
    // The run's end still counts the transfer.
    SetPacketOpen(true);
}

// Errors gather here until the next frame or block closes; each of these clears the text
// afterwards.
void cPAEMMC_FWData::AppendError(const QString &text)
{
    m_error = m_error.isEmpty() ? text : m_error + QLatin1Char(' ') + text;
}

// The callers have checked that the last frame began with 25 or 18, so whatever is not 25 is a
// read. The clamp keeps the byte sum from wrapping when it is narrowed to 32 bits.
void cPAEMMC_FWData::CountTransfer(int blocks, qint64 bytes)
{
    cEMMCStat *stat = EMMCStat();
    if (!stat || blocks < 1)
        return;
    const quint32 counted = quint32(std::clamp<qint64>(bytes, 0, 0x7FFFFFFF));
    if (m_lastFirst == 25)
        stat->AddMultiWrite(blocks, counted);
    else
        stat->AddMultiRead(blocks, counted);
}

// Finishes what the frame interrupts before making its own row: a cut block, the transfer's count
// and the SC summary. All of these still need the previous frame's first byte in m_lastFirst, so
// it is replaced only after this frame's row is out.
void cPAEMMC_FWData::FinishFrame(quint8 lastByte)
{
    const quint64 now = Time();
    // A stop command cuts the block the card is sending: that block is
    // closed here (it was counted in SC when it opened).
    m_blockCount = std::min(m_blockCount, kFullBlock);
    // A frame whose end comes before any other byte has just this last byte to go by.
    const quint8 firstSoFar = m_frameCount > 0 ? m_frame[0] : lastByte;
    if (m_blockOpen && m_blockCount != 0 && firstSoFar == kStopCommand) {
        AppendError(QStringLiteral("End bit error"));
        CloseDataBlock();
        // The cut block stays in the block count but adds no bytes: four blocks with the last one
        // cut count as 4 sectors and 0 + 3 * 512 = 1536 bytes.
        m_previousBlockBytes = 0;
    }
    // The previous frame is the response to CMD25 or CMD18, whose first byte is the bare command
    // number. Whichever frame comes next ends the transfer's count, not just a stop command.
    if (m_lastFirst == 25 || m_lastFirst == 18)
        CountTransfer(m_sc, qint64(m_previousBlockBytes) + qint64(m_sc - 1) * kFullBlock);
    m_blockCount = 0;
    m_blockOpen = false;
    if (m_sc != 0) {
        PAReportRecordBuilder &summary = PacketRecord();
        // The summary comes ahead of the frame's row and carries the start time of the last block.
        summary.Begin(qint64(m_blockStart), kSummaryFlags);
        summary.SetValue(InformationField, QStringLiteral("SC=%1").arg(m_sc));
        EmitPacket();
    }
    m_sc = 0;
    m_waitMax = m_waitMin = 0;
    m_lastEventEnd = m_lastFrameEnd = now;

    if (m_frameCount < kBufferBytes)
        m_frame[m_frameCount] = lastByte;
    ++m_frameCount;
    const int n = std::min(m_frameCount, kBufferBytes);
    const quint8 first = m_frame[0];
    // The second bit sent tells the direction: set (64 and up) from the host, clear from the card.
    m_kind = first >= 64 ? CommandKind : ResponseKind;

    PAReportRecordBuilder &row = PacketRecord();
    quint8 flags = quint8(m_kind);
    // A pending mark is used up by this frame even when no matching trigger is armed and the row
    // stays untagged.
    if (m_tagPending) {
        m_tagPending = false;
        const bool armed = m_kind == CommandKind
                               ? m_flags.commandArmed || m_flags.crc7Armed || m_flags.endBitArmed
                               : m_flags.crc7Armed || m_flags.endBitArmed;
        if (armed)
            flags |= kTriggerTagFlag;
    }
    row.Begin(qint64(m_frameStart), flags);
    m_clock = StorageBusTexts::FrameClock(m_frameCount, m_byte0Time, m_byte4Time, m_clock);

    // The word of the argument or card status: the bytes received of 1-4.
    if (m_firstFrame) {
        // The capture may begin inside an exchange: its first frame is
        // taken for a response whose command came before.
        m_firstFrame = false;
        row.SetValue(EventField, m_tables.FrameText(128));
    } else {
        const auto at = [&](int i) { return i < n ? m_frame[i] : quint8(0); };
        SetBytesValue(at(1), at(2), at(3), at(4), m_frame, n);
        // A response that follows a command is named by that command, not by its own first byte,
        // because some responses, such as R2 and R3, do not repeat the command number there. After
        // first byte 81 the text is that of 81 - 64 = 17, indented by a space.
        if (m_kind == CommandKind || m_lastFirst < 64)
            row.SetValue(EventField, m_tables.FrameText(first));
        else
            row.SetValue(EventField, QLatin1Char(' ') + m_tables.FrameText((m_lastFirst - 64) & 0xFF));
        // The card's state: bits 12..9 of the card status (byte 3).
        if (m_kind == ResponseKind && n >= 4 && m_tables.FrameText(first).contains(QLatin1String("R1")))
            row.Set(StateField, int((m_frame[3] >> 1) & 0x0F));
        m_shownClock += 1e-5;
        // The clock is shown at its first measurement and again after a clear change: from 200 MHz
        // to 52 MHz the ratio is 0.26, so it is shown, while 190 MHz (0.95) is not.
        if (m_kind == CommandKind && m_clock > 0 &&
            (!m_clockShown || OutsideTolerance(double(m_clock) / m_shownClock))) {
            row.SetValue(BusField, FormatTimeOrFrequency(m_clock, StorageBusTexts::FrequencyMode));
            m_shownClock = double(m_clock);
            m_clockShown = true;
        }
        if (!m_error.isEmpty())
            row.SetValue(ErrorField, m_error);
        const QString timing = BusTimingText(m_kind, m_previousKind, m_frameGap);
        if (!timing.isEmpty())
            row.SetValue(ClockField, timing);
    }
    if (m_kind == CommandKind) {
        if (cEMMCStat *stat = EMMCStat())
            stat->AddCommand(first);
    }
    EmitPacket();
    m_lastFirst = first;
    m_error.clear();
    m_frameOpen = false;
    m_frameCount = 0;
    m_previousKind = m_kind;
}

// Writes into the row its caller has begun, so row.Begin has to come first.
void cPAEMMC_FWData::SetBytesValue(quint8 b0, quint8 b1, quint8 b2, quint8 b3, const quint8 *raw, int n)
{
    // The value: form 3, four bytes, then the raw-data value (kind 1 and
    // the bytes).
    quint8 value[6 + kBufferBytes + 64];
    // Five bytes precede the raw data, so even at this limit the value fits the array. The callers
    // pass at most the 1024 bytes their buffers hold.
    n = std::clamp(n, 0, kBufferBytes + 64);
    value[0] = b0;
    value[1] = b1;
    value[2] = b2;
    value[3] = b3;
    value[4] = 1;
    std::copy(raw, raw + n, value + 5);
    PacketRecord().SetBlock(DataField, 3, value, 5 + n);
}

// Makes the row of the open block and counts it. Runs at the block's end or from FinishFrame when
// a stop command cuts the block, in both cases before m_sc and m_lastFirst change.
void cPAEMMC_FWData::CloseDataBlock()
{
    const quint64 now = Time();
    const int received = m_blockCount;
    const int n = std::min(received, kFullBlock);
    if (received < kFullBlock)
        AppendError(QStringLiteral("Block size error"));
    m_kind = DataKind;
    m_lastEventEnd = now;
    if (m_sc <= 1) {
        m_waitMax = m_waitMin = m_blockGap;
    } else {
        m_waitMax = std::max(m_waitMax, m_blockGap);
        m_waitMin = std::min(m_waitMin, m_blockGap);
    }

    PAReportRecordBuilder &row = PacketRecord();
    quint8 flags = kDataFlags;
    // Unlike in FinishFrame, a mark that no data trigger claims stays pending for a later row.
    if (m_tagPending && (m_flags.dataArmed || m_flags.crc16Armed || m_flags.endBitArmed)) {
        flags |= kTriggerTagFlag;
        m_tagPending = false;
    }
    row.Begin(qint64(m_blockStart), flags);
    // A full block shows its CRC bytes too, as far as they arrived.
    const int stored = std::min(received, kBufferBytes);
    // On a 4-bit bus without DDR a full block shows up to 512 + 8 = 520 bytes; a short block shows
    // what it received.
    const int raw = received >= kFullBlock ? std::min(stored, kFullBlock + m_crcBytes) : n;
    const auto at = [&](int i) { return i < stored ? m_block[i] : quint8(0); };
    SetBytesValue(at(0), 0x20, at(1), at(2), m_block, raw);

    // The length shown and counted under DATA is not always the length received: a matching user
    // command sets it first, then the length filter, and only otherwise the received bytes up to
    // 512. Adding 64 turns the response's first byte back into the command's, so 18 is compared as
    // 82.
    int shown = n;
    const EMMCUserCommand user[2] = {m_tables.UserCommand(0), m_tables.UserCommand(1)};
    if (user[0].IsSet() && m_lastFirst + 64 == user[0].frameByte)
        shown = user[0].byteCount;
    else if (user[1].IsSet() && m_lastFirst + 64 == user[1].frameByte)
        shown = user[1].byteCount;
    else if (m_lengthFilter)
        shown = m_lengthThreshold;
    const int dataClass = m_tables.DataClassOf(m_lastFirst);
    if (cEMMCStat *stat = EMMCStat())
        stat->AddData(dataClass, quint32(std::max(0, shown)));

    const QString &kindText = m_tables.DataKindText(m_lastFirst);
    // While a boot acknowledge is expected, a first block under 6 bytes is taken for it. Clearing
    // m_sc lets the boot data after it start at SC=1, and the new text for kind 0 names that data
    // as a read. The text changes in this decoder's own copy of the tables.
    if (m_bootAckExpected && received < 6) {
        row.SetValue(EventField, QLatin1String(EMMCTexts::EMMCIndentTexts[3]) + kindText);
        m_sc = 0;
        m_tables.SetDataKindText(0, QLatin1String(EMMCTexts::EMMCDataKindNames[EMMCTexts::ReadKind]));
    } else {
        row.SetValue(EventField, QStringLiteral("%1%2,   %3 bytes")
                                     .arg(QLatin1String(EMMCTexts::EMMCIndentTexts[2]), kindText)
                                     .arg(shown));
    }
    // Cleared after whichever block came first, so a later short block is treated as data.
    m_bootAckExpected = false;
    row.SetValue(InformationField, QStringLiteral("SC=%1 WaitTime:%2")
                                       .arg(m_sc)
                                       .arg(FormatTimeOrFrequency(m_blockGap, StorageBusTexts::TimeMode)));
    if (!m_error.isEmpty())
        row.SetValue(ErrorField, m_error);
    // In a long transfer the width is repeated at blocks 1, 21, 41 and so on.
    if (m_busMode >= 0 && m_sc % 20 == 1) {
        const QString width = EMMCTexts::BusWidthText(m_busMode);
        if (!width.isEmpty())
            row.SetValue(BusField, width);
    }
    const QString timing = BusTimingText(DataKind, m_previousKind, m_blockGap);
    if (!timing.isEmpty())
        row.SetValue(ClockField, timing);
    // With this option on, a row appears for the first block of a transfer, while the later blocks
    // still count in the statistics.
    if (!m_multiBlockOnly || m_sc == 1)
        EmitPacket();

    if (cEMMCStat *stat = EMMCStat()) {
        // Tests the response's first byte, so the sector counts once a response to CMD17 or CMD24
        // has been seen before the block.
        if (m_lastFirst == 17)
            stat->AddSingleRead();
        else if (m_lastFirst == 24)
            stat->AddSingleWrite();
    }
    m_error.clear();
    m_blockOpen = false;
    m_previousKind = DataKind;
    // The transfer counts take this as the size of the last block and assume 512 bytes for each
    // block before it.
    m_previousBlockBytes = n;
    m_blockCount = 0;
}

// Picks the timing name from the order of the two events and gives the gap in clock cycles. Orders
// without a name, such as a command after a data block, return an empty text, and the caller then
// leaves the field out.
QString cPAEMMC_FWData::BusTimingText(int kind, int previous, quint64 gap) const
{
    const char *label = nullptr;
    if (kind == CommandKind && previous == CommandKind) {
        label = "Ncc: ";
    } else if (kind == CommandKind && previous == ResponseKind) {
        label = "Nrc: ";
    } else if (kind == ResponseKind && previous == CommandKind) {
        label = "Ncr: ";
    } else if (kind == DataKind) {
        label = m_tables.DataClassOf(m_lastFirst) == EMMCCaptureTables::WriteClass ? "Nwr: " : "Nac: ";
        // After its response a block's wait runs from the end of that frame.
        if (previous == ResponseKind)
            gap = m_blockStart >= m_lastFrameEnd ? m_blockStart - m_lastFrameEnd : 0;
    }
    if (!label)
        return QString();
    // Whole cycles, exactly while the product fits 64 bits; past that the
    // gap is millions of cycles, which the text only calls "over 32K".
    const quint64 cycles = m_clock != 0 && gap > std::numeric_limits<quint64>::max() / m_clock
                               ? std::numeric_limits<quint64>::max() / kPsPerSecond
                               : gap * m_clock / kPsPerSecond;
    return QLatin1String(label) + StorageBusTexts::CycleCountText(cycles);
}

// The caller's row must be complete, because VoltageStep may begin a new one in the same builder.
void cPAEMMC_FWData::EmitPacket()
{
    if (AddPacketRecord() >= 0)
        CountResult();
    VoltageStep();
    // A voltage row written just above set the counter to 1 and this makes it 2, so the 20th
    // packet after it finds 0 and forces the next row.
    m_packetCounter = (m_packetCounter + 1) % kPacketCycle;
}

// Channel 0 takes the first reading and channel 1 the second. On false the output is left
// untouched, either because no channel is chosen or because its reading is not valid.
bool cPAEMMC_FWData::Reading(int *reading) const
{
    if (m_vccChannel == 0 && FirstReadingValid())
        *reading = FirstReading();
    else if (m_vccChannel == 1 && SecondReadingValid())
        *reading = SecondReading();
    else
        return false;
    return true;
}

// Both limits belong to the window: with a low limit of 300 (3.00 V), 300 is inside and 299
// outside.
bool cPAEMMC_FWData::Outside(int reading) const
{
    return reading < m_flags.vccLow || reading > m_flags.vccHigh;
}

void cPAEMMC_FWData::VoltageStep()
{
    int reading = 0;
    if (!Reading(&reading))
        return;
    const quint64 now = Time();
    const quint64 since = now >= m_lastVccTime ? now - m_lastVccTime : 0;
    // A reading after one of 0 has always changed.
    const bool changed = m_lastReading == 0.0 || OutsideTolerance(double(reading) / m_lastReading);
    // A zero packet counter forces a row regardless of time. Otherwise 100 ms must have passed
    // since the last one, and the value must have changed, a second gone by or the drop trigger
    // fired: 330 to 250 is a ratio of 0.76 and counts as changed, 330 to 300 (0.91) does not.
    const bool due =
        m_packetCounter == 0 || ((changed || since >= kVccRepeat || m_vccFired) && since >= kVccQuiet);
    if (!due)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    // Judged from the reading itself, so a row due for another reason is tagged too when the value
    // is outside the window.
    const bool drop = m_flags.vccDropArmed && Outside(reading);
    row.Begin(qint64(now), drop ? quint8(kSummaryFlags | kTriggerTagFlag) : kSummaryFlags);
    // The pin number runs opposite to the channel number: channel 1 is A0 and channel 0 is A1.
    // Readings are hundredths of a volt, so 330 is shown as 3.3.
    row.SetValue(EventField,
                 QStringLiteral("VCC(A%1)=%2 V").arg(1 - m_vccChannel).arg(reading / 100.0, 0, 'g'));
    if (AddPacketRecord() >= 0)
        CountResult();
    // The next change is measured against the value last shown, not the last one read, so a slow
    // drift still gets a row once it adds up to more than 20 percent.
    m_lastReading = reading;
    m_packetCounter = 1;
    m_lastVccTime = now;
}

} // namespace EMMC
