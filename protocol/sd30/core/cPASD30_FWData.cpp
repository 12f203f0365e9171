/*
 * Turns the instrument's stream of data words into packet rows for the CMD and DAT lines. Consume
 * takes one word at a time and keeps two independent states, an open token and an open data block,
 * which share the pending error text, the last command and the time marks that bus timing is
 * measured from. CloseToken and CloseBlock each write a row, then update the state from which the
 * next row takes its direction and timing, so those updates have to follow the row. Statistics are
 * counted on the way when a statistics object exists, and supply rows are added under their own
 * rate limit.
 */
#include "protocol/sd30/core/cPASD30_FWData.h"

#include "protocol/sd30/core/SDTexts.h"
#include "protocol/sd30/core/cSD30Stat.h"
#include "protocol/storage/core/StorageBusTexts.h"

#include <algorithm>
#include <cstdlib>

using namespace SD30Layout;
using StorageBusTexts::FormatTimeOrFrequency;

namespace SD30 {

namespace {
// m_token and m_data are declared with 1024 elements, so this must not grow without them.
constexpr int kBufferBytes = 1024;
constexpr quint64 kPsPerSecond = 1000000000000ull;
constexpr quint64 kVccQuiet = kPsPerSecond / 10; // at most one supply row per 0.1 s
constexpr quint64 kVccRepeat = kPsPerSecond;     // and one a second while it holds

// The data words carry no direction, so a block is labelled by the command before it. A number not
// listed here counts as a read, in the row text, the statistics and the choice between Nac and
// Nwr.
bool WritesData(int command)
{
    switch (command) {
    case 24:
    case 25:
    case 27:
    case 42:
    case 49:
    case 59:
        return true;
    default:
        return false;
    }
}

const QString &ErrorText(int code)
{
    static const QString texts[] = {QString(), QStringLiteral("End bit error"), QStringLiteral("CRC7 error"),
                                    QStringLiteral("CRC16 error")};
    // An unknown code falls back to index 0, the empty text, instead of reading past the array.
    return texts[code >= 0 && code <= 3 ? code : 0];
}

// The command code (as the token names count it) of a command number as
// the command names count it: 0-63 CMDn, 64-127 ACMDn.
quint8 CommandCode(int command)
{
    if (command < 0)
        return 0;
    // 17 becomes 64 + 17 = 81 (CMD17); 105, which is ACMD41, becomes 192 + 41 = 233.
    return quint8(command < 64 ? 64 + command : 192 + (command - 64));
}
} // namespace

cPASD30_FWData::cPASD30_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

int cPASD30_FWData::LineBit() const
{
    return kLineBit;
}

cSD30Stat *cPASD30_FWData::SDStat() const
{
    // The cast is unchecked: the statistics object given to this decoder has to be a cSD30Stat.
    // The callers here test the result for null.
    return static_cast<cSD30Stat *>(Stat());
}

void cPASD30_FWData::ResetDecoder()
{
    // The options are copied once and the decoding reads the copy, so a changed parameter takes
    // effect at the next reset.
    if (const auto *param = static_cast<const cSD30Param *>(Param()))
        m_options = param->Options();
    else
        m_options = cSD30Param::DecoderOptions();
    m_tokenCount = 0;
    m_tokenOpen = false;
    m_tokenStart = m_tokenWait = m_firstByteTime = m_fifthByteTime = 0;
    std::fill(std::begin(m_data), std::end(m_data), quint8(0x0A));
    m_dataCount = 0;
    m_blockOpen = false;
    m_blockStart = m_blockWait = 0;
    m_appCommand = false;
    m_lastTokenEnd = m_lastCommandEnd = 0;
    m_waitMin = m_waitMax = 0;
    m_transfer = 0;
    // -1 matches neither 18 nor 25, so blocks seen before the first token are not counted as
    // sectors.
    m_lastTokenCode = -1;
    m_lastCommand = -1;
    m_lastArgument = 0;
    m_dataKind = DataKind;
    m_previousKind = NoKind;
    m_clock = m_clockReference = 0;
    m_lastBlockBytes = 0;
    m_error.clear();
    m_errorFlag = false;
    m_vccReported = m_vccWasOutside = false;
    m_vccReportTime = 0;
    m_vccReference = -1;
}

void cPASD30_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); }, [] {}, [this] { CheckVccReading(); });
}

void cPASD30_FWData::ConsumeRecord()
{
    // CheckVccReading is not called on this path, so a supply row comes from here just when a
    // reading is outside the limits of an active check.
    Consume(Data());
}

void cPASD30_FWData::ClosePacket()
{
    // The run's end: a token or block still open gives no row; a multiple
    // block transfer not yet closed by a token counts its sectors.
    CountPendingSectors();
}

void cPASD30_FWData::Consume(quint64 data)
{
    const quint32 v = quint32(data);
    // Tested before the word is decoded, so an end bit in this same word finds nothing open and
    // gives no row. Either count passing the limit drops both the token and the block.
    if (m_tokenCount > kDropBytes || m_dataCount > kDropBytes) {
        m_tokenCount = m_dataCount = 0;
        m_tokenOpen = m_blockOpen = false;
    }
    int reading = 0;
    if (m_options.vccCheck && VccReading(&reading) && VccOutside(reading))
        ReportVcc(reading, true);
    // The flag stays pending until the next token or block row takes it in SetRowEnd; a supply row
    // leaves it alone.
    if (Overflow() && m_options.lostFlag)
        m_errorFlag = true;
    // Without data blocks (2 GHz) an error the DAT lines carry belongs to no
    // row: it would land on the next command's.
    const bool datOnly = (v & (kDataStartBit | kDataEndBit | kDatValidBit)) != 0 &&
                         (v & (kTokenStartBit | kTokenEndBit | kCmdValidBit)) == 0;
    // Errors are taken before anything is closed, so an error arriving with an end bit lands on
    // the first row this word closes.
    if (m_options.dataAllowed || !datOnly)
        FlagBusError(int((v >> kErrorShift) & kErrorMask));

    // The DAT lines.
    const bool datByte = (v & kDatValidBit) != 0;
    const bool blockEnd = (v & kDataEndBit) != 0;
    // An end bit without a byte closes the old block before the start bit is looked at, so one
    // word can end a block and open the next. When the word also carries a byte, closing waits
    // until that byte is stored.
    if (blockEnd && m_blockOpen && !datByte)
        CloseBlock(false);
    if ((v & kDataStartBit) && m_options.dataAllowed)
        OpenBlock();
    if (datByte && m_blockOpen) {
        if (m_dataCount < kBufferBytes)
            m_data[m_dataCount] = quint8(v);
        ++m_dataCount;
    }
    if (blockEnd && m_blockOpen && datByte)
        CloseBlock(false);

    // The CMD line. A stop command ends a read block the card is still
    // sending: that block's row is cut there.
    const bool cmdByte = (v & kCmdValidBit) != 0;
    const bool tokenEnd = (v & kTokenEndBit) != 0;
    // 0x4C is 64 + 12, the first byte of CMD12. The block must be cut before CloseToken runs,
    // because CloseToken replaces m_lastCommand and zeroes m_transfer, and the block's direction,
    // word and count come from them. An open block without bytes gets no row.
    if (tokenEnd && m_tokenOpen && m_tokenCount > 0 && m_token[0] == 0x4C && m_blockOpen && m_dataCount > 0) {
        m_error = m_error.isEmpty() ? ErrorText(EndBitError)
                                    : m_error + QStringLiteral(", ") + ErrorText(EndBitError);
        // The text was put straight into m_error rather than through FlagBusError, so a cut block
        // adds no error to the statistics and does not raise the error flag.
        CloseBlock(true);
    }
    if (tokenEnd && m_tokenOpen && !cmdByte)
        CloseToken();
    // Opening comes before storing, so a byte in the same word becomes the first byte of the new
    // token.
    if (v & kTokenStartBit)
        OpenToken();
    if (cmdByte && m_tokenOpen)
        StoreTokenByte(quint8(v >> kCmdByteShift));
    if (tokenEnd && m_tokenOpen && cmdByte)
        CloseToken();
}

void cPASD30_FWData::FlagBusError(int code)
{
    if (code == NoError)
        return;
    if (code <= Crc16Error) {
        // Each text is listed once per row: CRC7, CRC16 and CRC7 again give "CRC7 error, CRC16
        // error". Codes above Crc16Error add no text but still reach the statistics below.
        const QString &text = ErrorText(code);
        if (m_error.isEmpty())
            m_error = text;
        else if (!m_error.contains(text))
            m_error += QStringLiteral(", ") + text;
        if ((code == EndBitError && m_options.endBitFlag) || (code == Crc7Error && m_options.crc7Flag) ||
            (code == Crc16Error && m_options.crc16Flag))
            m_errorFlag = true;
    }
    // During the blocks of CMD18 a CRC16 error is counted under 64 + 18 = 82, during those of
    // ACMD51 under 192 + 51 = 243. The other errors use the first byte of the current token, or 0
    // when none is stored.
    if (cSD30Stat *stat = SDStat()) {
        // A data block's CRC error is split by the command of its transfer.
        const quint8 tokenByte = code == Crc16Error && m_lastCommand >= 0
                                     ? CommandCode(m_lastCommand)
                                     : (m_tokenCount > 0 ? m_token[0] : 0);
        stat->CountError(code, tokenByte);
    }
}

void cPASD30_FWData::OpenToken()
{
    m_tokenOpen = true;
    m_tokenCount = 0;
    m_tokenStart = Time();
    // The times are unsigned: a start before the last token's end would wrap to a huge wait, so it
    // gives 0.
    m_tokenWait = Time() >= m_lastTokenEnd ? Time() - m_lastTokenEnd : 0;
}

void cPASD30_FWData::StoreTokenByte(quint8 byte)
{
    if (m_tokenCount < kBufferBytes)
        m_token[m_tokenCount] = byte;
    if (m_tokenCount == 0)
        m_firstByteTime = Time();
    else if (m_tokenCount == 4)
        m_fifthByteTime = Time();
    ++m_tokenCount;
}

void cPASD30_FWData::CountPendingSectors()
{
    // Codes 25 and 18 are the responses to CMD25 and CMD18, so the pending blocks belong to a
    // multiple block transfer. The blocks before the last count as full ones: three blocks give 2
    // x kCountedBlockBytes + m_lastBlockBytes.
    if (m_transfer > 0 && (m_lastTokenCode == 25 || m_lastTokenCode == 18)) {
        if (cSD30Stat *stat = SDStat()) {
            const quint32 count = quint32(m_transfer);
            const quint32 bytes = (count - 1) * kCountedBlockBytes + m_lastBlockBytes;
            if (m_lastTokenCode == 25)
                stat->CountWriteSectors(count, bytes);
            else
                stat->CountReadSectors(count, bytes);
        }
    }
    // Cleared even if nothing was counted, so the next token or the run's end cannot count the
    // same blocks twice.
    m_transfer = 0;
    SetPacketOpen(false);
}

// Names the interval by the kind of the previous row and of this one. A pair without a name, such
// as a response after a response or the first row of a run, gives an empty text, and the caller
// then leaves the timing field unset.
QString cPASD30_FWData::BusTiming(int kind, quint64 wait) const
{
    const char *name = nullptr;
    if (kind == CommandKind) {
        if (m_previousKind == CommandKind)
            name = "Ncc: ";
        else if (m_previousKind == ResponseKind)
            name = "Nrc: ";
    } else if (kind == ResponseKind) {
        if (m_previousKind == CommandKind)
            name = "Ncr: ";
    } else if (kind == BlockKind && m_previousKind != NoKind) {
        name = m_dataKind == DataKind ? "Nac: " : "Nwr: ";
        // A read block after the command's response: from the command.
        if (m_previousKind == ResponseKind && m_dataKind == DataKind)
            wait = m_blockStart >= m_lastCommandEnd ? m_blockStart - m_lastCommandEnd : 0;
    }
    if (!name)
        return QString();
    // Rounded to the nearest cycle: 1,000,000 ps at 50 MHz is 50 cycles. The product is formed in
    // double because in 64 bits it would overflow after about 0.37 s at that clock. Before the
    // first clock estimate the result is 0 cycles.
    const quint64 cycles = quint64(double(wait) * double(m_clock) / double(kPsPerSecond) + 0.5);
    return QLatin1String(name) + StorageBusTexts::CycleCountText(cycles);
}

void cPASD30_FWData::SetWordBlock(quint32 word, const quint8 *bytes, int n)
{
    // The data value: the word (high byte first), the raw kind, the bytes.
    quint8 value[5 + kBufferBytes];
    // Keeps the copy inside value, which has room for the five leading bytes and kBufferBytes
    // more.
    n = std::min(n, kBufferBytes);
    value[0] = quint8(word >> 24);
    value[1] = quint8(word >> 16);
    value[2] = quint8(word >> 8);
    value[3] = quint8(word);
    value[4] = kRawKind;
    std::copy(bytes, bytes + n, value + 5);
    PacketRecord().SetBlock(DataField, kWordBlockForm, value, 5 + n);
}

// Finishes the row its caller has begun. Error text and flag belong to one row and are cleared
// even when the record was not added, so they cannot pass to the next one.
void cPASD30_FWData::SetRowEnd(quint8 flags)
{
    PAReportRecordBuilder &row = PacketRecord();
    if (!m_error.isEmpty())
        row.SetValue(ErrorField, m_error);
    row.SetFlags(flags | (m_errorFlag ? kErrorFlag : 0));
    if (AddPacketRecord() >= 0)
        CountResult();
    m_error.clear();
    m_errorFlag = false;
}

void cPASD30_FWData::CloseToken()
{
    const quint64 now = Time();
    // Has to run while m_lastTokenCode still names the token the pending blocks followed.
    CountPendingSectors();
    m_waitMin = m_waitMax = 0;
    const quint8 first = m_tokenCount > 0 ? m_token[0] : 0;
    // The top two bits choose the kind: 0x51 (CMD17) gives 3 - 1 = 2, CommandKind, and 0x11 gives
    // 3, ResponseKind. A token without bytes is taken as 0 and so as a response. First bytes from
    // 0x80 up give 1 or 0, get no timing text and use the response flags.
    const int kind = std::max(0, 3 - first / 64);
    const int code = SDTexts::TokenCode(first, m_appCommand);
    // A token shorter than five bytes has no full argument and reports 0. Bytes 51 00 00 10 00
    // give 0x00001000.
    const quint32 argument = m_tokenCount >= 5 ? quint32(m_token[1]) << 24 | quint32(m_token[2]) << 16 |
                                                     quint32(m_token[3]) << 8 | m_token[4]
                                               : 0;
    if (kind == CommandKind) {
        const int n = first & 0x3F;
        // ACMD6 is kept as 70, so the tests for 6 and 53 in CloseBlock match the plain commands
        // alone. Responses leave these fields as they are, so a block after the response still
        // finds its command.
        m_lastCommand = code >= 192 ? 64 + n : n;
        m_lastArgument = argument;
        m_dataKind = code < 192 && WritesData(n) ? CommandKind : DataKind;
    }
    // The bus clock: 32 bits between the first and the fifth byte.
    m_clock = StorageBusTexts::FrameClock(m_tokenCount, m_firstByteTime, m_fifthByteTime, m_clock);

    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_tokenStart));
    row.SetValue(EventField, SDTexts::FrameText(code));
    SetWordBlock(argument, m_token, std::min(m_tokenCount, kBufferBytes));
    if (kind == CommandKind && m_clock > 0) {
        const quint64 ref = m_clockReference;
        // The clock is shown the first time and then when it moves by more than a fifth from the
        // last one shown. After 50 MHz, 60 MHz stays silent (300 > 300 fails) while 61 MHz is
        // shown (305 > 300), as is 39 MHz (195 < 200). Slow drift adds up until it passes the
        // limit.
        if (ref == 0 || m_clock * 5 > ref * 6 || m_clock * 5 < ref * 4) {
            row.SetValue(BusField, FormatTimeOrFrequency(m_clock, StorageBusTexts::FrequencyMode));
            m_clockReference = m_clock;
        }
    }
    const QString timing = BusTiming(kind, m_tokenWait);
    if (!timing.isEmpty())
        row.SetValue(TimingField, timing);
    if (cSD30Stat *stat = SDStat()) {
        if (code >= 64 && code < 128)
            stat->CountCommand(code);
        else if (code >= 192)
            stat->CountAppCommand(code);
    }
    SetRowEnd(kind == CommandKind ? kCommandFlags : kResponseFlags);

    // Updated after the token was named under the old flag. The response to CMD55 sets it, so a
    // following 0x46 is read as code 192 + 6 = 198; the flag lasts through that command and is
    // cleared by its response, code 134.
    m_appCommand = SDTexts::AppCommandAfter(code, m_appCommand);
    m_previousKind = kind;
    m_lastTokenCode = code;
    m_lastTokenEnd = now;
    if (kind == CommandKind)
        m_lastCommandEnd = now;
    m_tokenOpen = false;
    m_tokenCount = 0;
}

void cPASD30_FWData::OpenBlock()
{
    m_blockOpen = true;
    m_dataCount = 0;
    m_blockStart = Time();
    m_blockWait = Time() >= m_lastTokenEnd ? Time() - m_lastTokenEnd : 0;
    ++m_transfer;
    // The run's end still counts the transfer's sectors.
    SetPacketOpen(true);
}

void cPASD30_FWData::CloseBlock(bool endOfTransfer)
{
    // The first block seeds both values; otherwise the zeros left by CloseToken would hold the
    // minimum at 0.
    if (m_transfer <= 1 || (m_waitMin == 0 && m_waitMax == 0)) {
        m_waitMin = m_waitMax = m_blockWait;
    } else {
        m_waitMin = std::min(m_waitMin, m_blockWait);
        m_waitMax = std::max(m_waitMax, m_blockWait);
    }
    // Two separate limits: reported is what the row shows and stores, counted is what the
    // statistics and m_lastBlockBytes take.
    const int reported = std::min(m_dataCount, kReportedBlockBytes);
    const quint32 counted = quint32(std::min(m_dataCount, kCountedBlockBytes));
    // The same rule as m_dataKind in CloseToken: application commands, and blocks before any
    // command, are reads. Change both together, or the Write/Read label and the Nwr/Nac name will
    // disagree.
    const bool write = m_lastCommand >= 0 && m_lastCommand < 64 && WritesData(m_lastCommand);

    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_blockStart));
    static const QString kWrite = QStringLiteral("    Write, %1 bytes");
    static const QString kRead = QStringLiteral("    Read, %1 bytes");
    row.SetValue(EventField, (write ? kWrite : kRead).arg(reported));
    // The word: the transfer's command (as the command names count it),
    // CMD6's mode bit, CMD53's register address and block mode.
    quint32 word = quint32(m_lastCommand >= 0 ? m_lastCommand : 128) << 24;
    // CMD6 with argument bit 31 set gives 0x06008000. CMD53 with block mode set (argument bit 27)
    // and register address 7 gives 0x35020007.
    if (m_lastCommand == 6)
        word |= ((m_lastArgument >> 31) & 1) << 15;
    else if (m_lastCommand == 53)
        word |= ((m_lastArgument >> 9) & 0x1FFFF) | ((m_lastArgument >> 27) & 1) << 17;
    SetWordBlock(word, m_data, reported);
    if (endOfTransfer && m_transfer > 1) {
        row.SetValue(InformationField, QStringLiteral("WaitMax:%1 Min:%2")
                                           .arg(FormatTimeOrFrequency(m_waitMax, StorageBusTexts::TimeMode),
                                                FormatTimeOrFrequency(m_waitMin, StorageBusTexts::TimeMode)));
    } else {
        row.SetValue(InformationField,
                     QStringLiteral("SC=%1 WaitTime:%2")
                         .arg(m_transfer)
                         .arg(FormatTimeOrFrequency(m_blockWait, StorageBusTexts::TimeMode)));
    }
    // The width is shown on blocks 1, 21, 41 and so on of a transfer. Width code 1 with DDR gives
    // 5, "4bit DDR".
    if (m_transfer % 20 == 1)
        row.SetValue(BusField, SDTexts::BusWidthText(m_options.widthCode + (m_options.ddr ? 4 : 0)));
    const QString timing = BusTiming(BlockKind, m_blockWait);
    if (!timing.isEmpty())
        row.SetValue(TimingField, timing);
    if (cSD30Stat *stat = SDStat())
        stat->CountTransfer(write ? 0 : 1, counted);
    SetRowEnd(kDataFlags);

    // Kept for CountPendingSectors, which runs once the next token ends or the run does.
    m_lastBlockBytes = counted;
    m_previousKind = BlockKind;
    m_blockOpen = false;
    m_dataCount = 0;
}

bool cPASD30_FWData::VccReading(int *reading) const
{
    if (m_options.vccIndex == 0 && FirstReadingValid())
        *reading = FirstReading();
    else if (m_options.vccIndex == 1 && SecondReadingValid())
        *reading = SecondReading();
    else
        return false;
    // A negative reading is refused, though it has already been written to *reading, so callers
    // may use the value only on true.
    return *reading >= 0;
}

bool cPASD30_FWData::VccOutside(int reading) const
{
    // A reading equal to a limit is inside.
    return m_options.vccCheck && (reading < m_options.vccLow || reading > m_options.vccHigh);
}

void cPASD30_FWData::CheckVccReading()
{
    int reading = 0;
    if (VccReading(&reading))
        ReportVcc(reading, VccOutside(reading));
}

void cPASD30_FWData::ReportVcc(int reading, bool outside)
{
    const quint64 now = Time();
    const quint64 since = m_vccReported && now >= m_vccReportTime ? now - m_vccReportTime : 0;
    bool report = false;
    if (!m_vccReported) {
        report = true;
    } else if (outside) {
        // One row on leaving the limits, then at most one per 0.1 s.
        report = !m_vccWasOutside || since >= kVccQuiet;
    } else {
        // Changed means more than a fifth away from the last reported reading: after 330, 396 is
        // not a change (66 x 5 = 330) but 397 is.
        const bool changed = m_vccReference <= 0 || std::abs(reading - m_vccReference) * 5 > m_vccReference;
        report = m_vccWasOutside || since >= kVccRepeat || (changed && since >= kVccQuiet);
    }
    // Stored even when no row follows, so the next reading is compared with this one's state and
    // not with that of the last row.
    m_vccWasOutside = outside;
    if (!report)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(now), outside ? quint8(kVccFlags | kErrorFlag) : kVccFlags);
    // Readings are in hundredths of a volt: 330 on index 0 gives "VCC(A1)=3.3 V".
    row.SetValue(EventField,
                 QStringLiteral("VCC(A%1)=%2 V").arg(1 - m_options.vccIndex).arg(reading / 100.0, 0, 'g', 3));
    if (AddPacketRecord() >= 0)
        CountResult();
    m_vccReported = true;
    m_vccReportTime = now;
    m_vccReference = reading;
}

} // namespace SD30
