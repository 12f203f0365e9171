/*
 * Decodes the probe's record stream during a tuning sweep, checks the CRC of each swept response
 * and data block, and counts passes and failures per sampling tap. Feed cuts the bytes into
 * records; HandleRecord splits each into command-line bytes, data samples and the trigger that
 * steps the tap, and passes finished frames to EndFrame and finished blocks to EndBlock. Commands
 * seen on the bus keep width, DDR, speed and block length current, partly in the shared
 * TuningSetting. Finish, called after the last Feed, turns the counts into taps and events. Reset
 * must come before another sweep.
 */
#include "storage/core/TuningRecordDecoder.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr quint64 kFastClock = 150000000ull;

// The single and multiple block reads (17, 18) and writes (24, 25).
bool DataCommand(int command)
{
    return command == 17 || command == 18 || command == 24 || command == 25;
}
} // namespace

// The setting is kept by pointer and written while decoding, so it must not be null and must
// outlive the decoder. The sample buffers get their size once here; Reset need not clear them, as
// the sample counts bound what is read.
TuningRecordDecoder::TuningRecordDecoder(TuningSetting *setting, quint8 lineKind, EventSink sink)
    : m_setting(setting), m_lineKind(lineKind), m_sink(std::move(sink)), m_first(size_t(kLineSamples)),
      m_second(size_t(kLineSamples))
{
    Reset(setting->taps);
}

// Takes the bus state from the setting, which SetWidth and TrackCommand update: after one sweep
// the next starts with the width, DDR flag and block length the last one ended on. The start taps
// are passed apart from it.
void TuningRecordDecoder::Reset(const TuningTapSet &startTaps)
{
    const TuningSetting &s = *m_setting;
    m_startTaps = startTaps;
    m_mode = s.taps.mode;
    if (m_mode == 0)
        m_mode =
            Emmc() ? (s.ddr ? TuningTapSet::ModeHs400 : TuningTapSet::ModeHs200) : TuningTapSet::ModeUhsI;
    m_speedLimit = s.speedLimit != 0;
    // The dividend of the clock measurement in CommandLineByte, which times four command bytes, or
    // 32 clocks. It is therefore 32 times the record ticks per second: 250 million by default, 300
    // million at the 2.4 GHz rate.
    m_rateK = s.sampleRate == 2400000000ull ? 9600000000ull : 8000000000ull;

    m_started = m_frameOn = false;
    m_runTime = m_frameTime = 0;
    m_tapCounter = 0;
    m_commands = 0;
    m_clock = m_previousClock = 0;
    m_frameBytes = 0;
    m_frameKind = 0;
    m_lastHostByte = 0;

    m_width =
        s.widthCode == TuningSetting::FourLines ? 4 : (s.widthCode == TuningSetting::EightLines ? 8 : 1);
    m_ddr = s.ddr != 0;
    m_blockLength = s.blockLength >= 1 && s.blockLength <= 4096 ? s.blockLength : 512;
    // The switch command may have passed before the stream began, so the speed is assumed. An eMMC
    // start at 1 counts no step until a CMD6 raises the speed.
    if (Emmc()) {
        m_speed = s.hs400Seen == 1 ? 3 : 1;
    } else {
        m_speed = 3;
    }
    m_command = m_previousCommand = -1;
    m_appCmd = false;
    m_presetBlocks = m_blocksSeen = 0;
    m_transferOpen = m_counted23 = false;
    for (int n = 0; n < 8; ++n)
        m_connected[size_t(n)] =
            (s.taps.line[TuningTapSet::WrD(n)].channel & 0xFF) != TuningTapSet::kNoChannel;

    m_dataOn = m_lastBlockZero = false;
    m_blockCounter = 0;
    m_firstSamples = m_secondSamples = m_firstZeros = m_secondZeros = 0;
    for (auto &h : m_dataPass)
        h.fill(0);
    for (auto &h : m_dataFail)
        h.fill(0);
    m_respPass.fill(0);
    m_respFail.fill(0);
    for (int n = 0; n < 8; ++n) {
        // The start taps are the fallback: a line for which Finish finds no valid choice keeps
        // this value. The mask holds it within the 32 histogram entries.
        m_writeTaps[size_t(n)] = quint8(startTaps.line[TuningTapSet::WrD(n)].tap & 31);
        m_readTaps[size_t(n)] = quint8(startTaps.line[TuningTapSet::RdD(n)].tap & 31);
    }
    m_respTap = quint8(startTaps.line[TuningTapSet::Resp].tap & 31);
    // Bits 0-7 mark data lines with a chosen tap, bit 8 the response line.
    m_valid = 0;
    // Drops a partial record of the previous stream, which would otherwise be joined to the first
    // bytes of the new one.
    m_carryFill = 0;

    m_event = EventTran();
    m_event.ddr = quint8(m_ddr);
    m_event.width = quint8(m_width);
}

// m_event lives on between calls: callers set the fields that matter and then emit, and a field
// not set anew goes out with its last value. Without a sink the event is dropped.
void TuningRecordDecoder::Emit(quint8 code)
{
    m_event.code = code;
    m_event.time = m_runTime;
    if (m_sink)
        m_sink(m_event);
}

// Accepts chunks cut at any byte. A record split between two calls is completed in m_carry and
// handled before the rest of the new chunk, so records are handled in stream order.
void TuningRecordDecoder::Feed(const quint8 *data, qint64 length)
{
    if (!data || length <= 0)
        return;
    qint64 at = 0;
    if (m_carryFill > 0) {
        const int take = int(qMin<qint64>(kRecordBytes - m_carryFill, length));
        std::memcpy(m_carry.data() + m_carryFill, data, size_t(take));
        m_carryFill += take;
        at = take;
        // The chunk was too short to complete the record; all of it is now in the carry buffer.
        if (m_carryFill < kRecordBytes)
            return;
        HandleRecord(qFromLittleEndian<quint32>(m_carry.data()),
                     qFromLittleEndian<quint64>(m_carry.data() + 4));
        m_carryFill = 0;
    }
    for (; at + kRecordBytes <= length; at += kRecordBytes)
        HandleRecord(qFromLittleEndian<quint32>(data + at), qFromLittleEndian<quint64>(data + at + 4));
    if (at < length) {
        m_carryFill = int(length - at);
        std::memcpy(m_carry.data(), data + at, size_t(m_carryFill));
    }
}

// Low 24 bits of w: ticks since the last record. In f the low bits are flags, bits 32-39 the
// second-edge sample, 40-47 the first-edge sample and 48-55 the command byte. One record can set
// several flags, so the order of the tests below is part of the decoding: starts before contents,
// contents before block end, the trigger last.
void TuningRecordDecoder::HandleRecord(quint32 w, quint64 f)
{
    const quint64 delta = w & 0xFFFFFF;
    m_runTime += delta;
    m_frameTime += delta;
    // Most records are one first-edge sample inside a block.
    if ((f & 0x3FF) == FirstEdge && !(w & kTriggerEnd) && m_dataOn) {
        // Has to match the general first-edge branch further down, which takes the samples that
        // share a record with another flag.
        const quint8 byte = quint8(f >> 40);
        if (m_firstSamples < kLineSamples)
            m_first[size_t(m_firstSamples)] = byte;
        // Counts on when the buffer is full, which is how EndBlock recognises an overrun.
        ++m_firstSamples;
        if ((byte & ((1u << m_width) - 1)) == 0)
            ++m_firstZeros;
        return;
    }

    if (f & StartFlag) {
        // Only the first start sets the clock of the run to 0; later frames continue it.
        if (!m_started)
            m_runTime = 0;
        m_started = true;
        m_frameOn = true;
        m_frameBytes = 0;
    }
    // Tested before CommandByte: the closing record holds the CRC and end bit, which EndFrame
    // takes from f. With the frame closed, that byte is not appended, so a 48-bit frame has 5
    // stored bytes.
    if (f & FrameEnd) {
        if (m_frameOn)
            EndFrame(f);
        m_frameOn = false;
    }
    if ((f & CommandByte) && m_frameOn)
        CommandLineByte(quint8(f >> 48));
    // Opens the block before the samples are looked at, so a sample in this same record is its
    // first. A start without a preceding end drops the unfinished block.
    if (f & BlockStart) {
        ++m_blockCounter;
        m_firstSamples = m_secondSamples = m_firstZeros = m_secondZeros = 0;
        m_dataOn = true;
    }
    if (m_dataOn && (f & FirstEdge)) {
        const quint8 byte = quint8(f >> 40);
        const quint8 used = quint8((1u << m_width) - 1);
        if (m_firstSamples < kLineSamples)
            m_first[size_t(m_firstSamples)] = byte;
        ++m_firstSamples;
        if ((byte & used) == 0)
            ++m_firstZeros;
    }
    if (m_dataOn && m_ddr && (f & SecondEdge)) {
        const quint8 byte = quint8(f >> 32);
        const quint8 used = quint8((1u << m_width) - 1);
        if (m_secondSamples < kLineSamples)
            m_second[size_t(m_secondSamples)] = byte;
        ++m_secondSamples;
        if ((byte & used) == 0)
            ++m_secondZeros;
    }
    if (f & BlockEnd) {
        // Must run before the counters are cleared, since it judges the block by them.
        if (m_dataOn)
            EndBlock();
        m_dataOn = false;
        m_firstSamples = m_secondSamples = m_firstZeros = m_secondZeros = 0;
        // A single-block command ends with its block. A multiple one ends here only when a CMD23
        // count was given: after CMD23 with 8 and CMD18, the eighth block closes the transfer.
        const bool oneBlock = m_command != 18 && m_command != 25;
        if (oneBlock || (m_counted23 && m_presetBlocks && m_blocksSeen >= m_presetBlocks))
            m_transferOpen = false;
    }
    if (w & kTriggerEnd) {
        // On eMMC a step counts only while the bus runs in the mode being tuned; for SD this stays
        // true.
        bool modeMatches = true;
        if (Emmc()) {
            if (m_lineKind == Response)
                modeMatches = m_speed > 1;
            else
                modeMatches = (m_mode == TuningTapSet::ModeHs200 && m_speed == 2) ||
                              (m_mode == TuningTapSet::ModeHs400 && m_speed == 3);
        }
        // m_commands is what Finish compares with the minimum for a window. All-zero blocks are
        // reported but left out of it. The tap counter below steps in either case, or later
        // samples would be booked on the wrong tap.
        if (Fast() && modeMatches) {
            if (m_lineKind == Response) {
                ++m_commands;
                m_event.value = m_commands;
                Emit(EventTran::CommandCount);
            } else if (m_lastBlockZero) {
                Emit(EventTran::ZeroBlock);
            } else {
                ++m_commands;
                m_event.value = m_commands;
                Emit(EventTran::BlockCount);
            }
        }
        m_lastBlockZero = false;
        // What this record ended was sampled at the tap before the step.
        ++m_tapCounter;
    }
}

void TuningRecordDecoder::CommandLineByte(quint8 byte)
{
    if (m_frameBytes == 0) {
        // Bit 6 set marks a frame sent by the host: 0x48 is CMD8. The kinds are 0 host command, 1
        // response with a CRC, 2 the long response to CMD2, CMD9 and CMD10, and 3 the response to
        // ACMD41 or CMD1, which has no CRC.
        if (byte & 0x40) {
            m_frameKind = 0;
            m_previousCommand = m_command;
            m_command = byte & 0x3F;
            m_lastHostByte = byte;
            m_frameTime = 0;
            // TrackCommand sets the flag at CMD55, so it holds for the one command that follows
            // and for its response, and falls at the command after that.
            if (m_previousCommand != 55)
                m_appCmd = false;
        } else if (byte == 63 && (m_command == 2 || m_command == 9 || m_command == 10)) {
            m_frameKind = 2;
        } else if (byte == 63 && ((!Emmc() && m_command == 41 && m_appCmd) || (Emmc() && m_command == 1))) {
            m_frameKind = 3;
        } else {
            m_frameKind = 1;
        }
    }
    // Bytes past the buffer are still counted, so an overlong frame fails the length test in
    // EndFrame.
    if (m_frameBytes < int(m_frame.size()))
        m_frame[size_t(m_frameBytes)] = byte;
    ++m_frameBytes;
    // m_frameTime was set to 0 at the first byte, so it now spans four bytes. With 40 ticks the
    // default rate gives 8000000000 / 40 = 200000000, a 200 MHz clock. The test against 0 also
    // guards the division.
    if (m_frameBytes == 5 && m_frameKind == 0 && m_frameTime > 0) {
        m_previousClock = m_clock;
        m_clock = m_rateK / m_frameTime;
    }
}

void TuningRecordDecoder::EndFrame(quint64 f)
{
    // The CRC sits above the end bit, hence 49 and not 48.
    const quint8 received = quint8((f >> 49) & 0x7F);
    bool pass = false;
    bool complete = false;
    switch (m_frameKind) {
    case 0:
    case 1:
        complete = m_frameBytes == 5;
        pass = complete && Crc7(m_frame.data(), 5) == received;
        break;
    case 2:
        complete = m_frameBytes == 16;
        // The long response's CRC leaves out its first byte and covers the 15 after it.
        pass = complete && Crc7(m_frame.data() + 1, 15) == received;
        break;
    default:
        complete = m_frameBytes == 5;
        // This response carries seven ones where others have the CRC, so only length and that
        // pattern can be checked.
        pass = complete && received == 0x7F;
        break;
    }
    // Without a byte the frame kind is still that of the previous frame and must not be acted on.
    if (m_frameBytes == 0)
        return;

    if (m_frameKind == 0) {
        // The argument of a command with a bad CRC is not evaluated, so a misread one cannot
        // change the bus state.
        if (pass)
            TrackCommand();
        const quint64 diff =
            m_clock > m_previousClock ? m_clock - m_previousClock : m_previousClock - m_clock;
        // A change of up to a tenth is taken as jitter: from 200 to 190 MHz is silent, to 170 MHz
        // is reported. The first measured clock is compared with 0 and so is reported too.
        if (m_clock && diff > m_previousClock / 10) {
            m_event.value = m_clock;
            Emit(EventTran::Frequency);
            // A next frame too short to be measured would otherwise report the same change again.
            m_previousClock = m_clock;
        }
        return;
    }
    const bool sweptResponse =
        m_lineKind == Response || (ReadSweep() && (m_command == 17 || m_command == 18));
    // 0x4D is the first byte of CMD13; its responses are left out of the counts.
    if (!sweptResponse || !Fast() || m_lastHostByte == 0x4D)
        return;
    // A frame of the wrong length also counts as a failure at this tap.
    if (pass)
        ++m_respPass[size_t(SamplingTap())];
    else
        ++m_respFail[size_t(SamplingTap())];
}

// Changes decoder, setting and event together so that they agree. It emits nothing; callers that
// want the change reported do so afterwards.
void TuningRecordDecoder::SetWidth(int lines, bool ddr)
{
    m_width = lines;
    m_ddr = ddr;
    m_setting->widthCode = lines == 8 ? TuningSetting::EightLines
                                      : (lines == 4 ? TuningSetting::FourLines : TuningSetting::OneLine);
    m_setting->ddr = ddr ? 1 : 0;
    m_event.width = quint8(lines);
    m_event.ddr = quint8(ddr);
}

void TuningRecordDecoder::TrackCommand()
{
    const quint32 argument = qFromBigEndian<quint32>(m_frame.data() + 1);
    const int command = m_command;
    if (Emmc()) {
        // An eMMC CMD6 that writes EXT_CSD byte 0xB7, the bus width; the value is in bits 8-15.
        // Argument 0x03B70600 has value 6: eight lines, DDR.
        if (command == 6 && (argument >> 16) == 0x03B7) {
            switch ((argument >> 8) & 0xFF) {
            case 0:
                SetWidth(1, false);
                break;
            case 1:
                SetWidth(4, false);
                break;
            case 2:
                SetWidth(8, false);
                break;
            case 5:
                SetWidth(4, true);
                break;
            case 6:
                SetWidth(8, true);
                break;
            default:
                return;
            }
            Emit(EventTran::BusMode);
        } else if (command == 6 && (argument >> 16) == 0x03B9) {
            switch ((argument >> 8) & 0xFF) {
            case 0:
                m_speed = 0;
                break;
            case 1:
                m_speed = 1;
                Emit(EventTran::EnterHighSpeed);
                break;
            case 2:
                m_speed = 2;
                SetWidth(8, false);
                Emit(EventTran::EnterHs200);
                break;
            case 3:
                m_speed = 3;
                // Stored in the setting, so a later Reset starts an eMMC decoder at speed 3 even
                // if its stream no longer shows the switch.
                m_setting->hs400Seen = 1;
                SetWidth(8, true);
                Emit(EventTran::EnterHs400);
                break;
            default:
                break;
            }
        } else if (command == 0 || command == 15) {
            SetWidth(1, false);
            Emit(EventTran::BusMode);
        } else if (command == 12) {
            m_transferOpen = false;
        }
    } else {
        if (command == 6 && m_appCmd) {
            // ACMD6: the low two bits give the width, 0 for one line and 2 for four. The DDR flag
            // is kept.
            const quint32 bits = argument & 3;
            if (bits == 0 || bits == 2) {
                SetWidth(bits == 0 ? 1 : 4, m_ddr);
                Emit(EventTran::BusMode);
            }
        } else if (command == 6 && (argument & 0x80000000u)) {
            // Bit 31 marks a CMD6 that switches rather than asks. Function 4 of the first group is
            // the DDR mode, 0-3 are single rate; 15 means no change and falls through both tests.
            const quint32 group = argument & 0xF;
            if (group <= 3) {
                m_speed = int(group);
                SetWidth(m_width, false);
            } else if (group == 4) {
                m_speed = 4;
                SetWidth(m_width, true);
            }
        } else if (command == 0 || command == 15) {
            m_speed = 0;
            SetWidth(1, false);
            Emit(EventTran::BusMode);
        }
        // On SD any command other than a block read or write closes the transfer; on eMMC, CMD12
        // does.
        if (!DataCommand(command))
            m_transferOpen = false;
    }
    switch (command) {
    case 16:
        // Lengths the line buffers cannot hold are the probe misreading
        // the argument; the block length stays.
        if (argument >= 1 && argument <= 4096) {
            m_blockLength = argument;
            m_setting->blockLength = argument;
        }
        break;
    case 23:
        // The block count is the low 16 bits; the bits above it are not part of it.
        m_presetBlocks = argument & 0xFFFF;
        break;
    case 55:
        m_appCmd = true;
        break;
    case 17:
    case 24:
        m_transferOpen = true;
        m_blocksSeen = 0;
        m_counted23 = false;
        break;
    case 18:
    case 25:
        m_transferOpen = true;
        m_blocksSeen = 0;
        // The count holds only when CMD23 came directly before: with a CMD13 in between the
        // transfer is open-ended.
        m_counted23 = m_previousCommand == 23;
        break;
    default:
        break;
    }
}

quint8 TuningRecordDecoder::CrcFailures(const quint8 *samples, int bits)
{
    // The CRC-16 of all eight lines at once: byte j of the state holds bit
    // j of every line's CRC (bit k line k), bytes 0-7 in lo, 8-15 in hi.
    quint64 lo = 0;
    quint64 hi = 0;
    for (int i = 0; i < bits; ++i) {
        // The top byte holds bit 15 of all eight CRCs, so this gives each line's own feedback.
        // Moving the state up one byte then shifts every CRC by one bit.
        const quint64 feedback = quint8(hi >> 56) ^ samples[i];
        hi = (hi << 8) | (lo >> 56);
        lo = (lo << 8) | feedback;
        // The feedback enters at bits 0, 5 and 12 of the CRC-16 polynomial: byte 0 by the line
        // above, byte 5 here, byte 12 as byte 4 of hi.
        lo ^= feedback << 40;
        hi ^= feedback << 32;
    }
    // The 16 samples after the data, most significant bit first.
    quint64 receivedLo = 0;
    quint64 receivedHi = 0;
    for (int j = 0; j < 8; ++j) {
        receivedLo |= quint64(samples[bits + 15 - j]) << (8 * j);
        receivedHi |= quint64(samples[bits + 7 - j]) << (8 * j);
    }
    // Folds the 16 difference bytes into one, so a line's bit is set if any of its CRC bits
    // differ.
    quint64 diff = (lo ^ receivedLo) | (hi ^ receivedHi);
    diff |= diff >> 32;
    diff |= diff >> 16;
    diff |= diff >> 8;
    return quint8(diff);
}

void TuningRecordDecoder::EndBlock()
{
    ++m_blocksSeen;
    const int d = m_ddr ? 2 : 1;
    // Data samples per line and edge: 512 bytes on four lines at single rate are 1024, on eight
    // lines with DDR 256. The CRC adds 16.
    const int bits = int(m_blockLength * 8 / quint32(m_width) / quint32(d));
    const bool zero =
        m_ddr ? (m_firstZeros >= bits + 16 && m_secondZeros >= bits + 16 && m_firstSamples >= bits + 16)
              : (m_firstZeros >= bits + 16 && m_firstSamples >= bits + 16);
    // Set before the returns below, as HandleRecord reads it at the trigger even for blocks that
    // are not judged.
    m_lastBlockZero = zero;
    if (!DataCommand(m_command))
        return;
    const bool swept = (ReadSweep() && (m_command == 17 || m_command == 18)) ||
                       (m_lineKind == WriteData && (m_command == 24 || m_command == 25));
    if (!swept || !Fast())
        return;
    // A block whose samples stop short of its CRC, or overran the buffers,
    // cannot be judged.
    if (bits + 16 > kLineSamples || m_firstSamples < bits + 16 || m_firstSamples > kLineSamples)
        return;
    // With DDR the second edge has samples and a CRC of its own, so it needs the same length
    // check.
    if (m_ddr && (m_secondSamples < bits + 16 || m_secondSamples > kLineSamples))
        return;

    // Stays 0 when width and DDR do not fit the mode being tuned, such as eight single-rate lines
    // in HS400, and the block is then not counted.
    int lines = 0;
    if (m_width == 1)
        lines = 1;
    else if (m_width == 4 && !m_ddr &&
             (m_mode == TuningTapSet::ModeUhsI || m_mode == TuningTapSet::ModeHs200))
        lines = 4;
    else if (m_width == 4 && m_ddr)
        lines = 4;
    else if (m_width == 8 && !m_ddr && m_mode == TuningTapSet::ModeHs200)
        lines = 8;
    else if (m_width == 8 && m_ddr && m_mode == TuningTapSet::ModeHs400)
        lines = 8;
    // The CRC of all-zero data is itself zero, so a bus that is merely held low would pass at
    // every tap.
    if (lines == 0 || (zero && m_width != 1))
        return;
    const size_t tap = size_t(SamplingTap());
    quint8 failed = CrcFailures(m_first.data(), bits);
    // A line passes only when both edges do.
    if (m_ddr)
        failed |= CrcFailures(m_second.data(), bits);
    for (int k = 0; k < lines; ++k) {
        if (!((failed >> k) & 1))
            ++m_dataPass[size_t(k)][tap];
        else
            ++m_dataFail[size_t(k)][tap];
    }
}

// Reports a bus state that does not fit the tuned mode, then evaluates each swept line regardless.
// The chosen taps go into the decoder's own members; in the setting only the sweep marks change
// here.
void TuningRecordDecoder::Finish()
{
    using namespace TuningEvaluation;
    if (m_lineKind != Response) {
        m_event.time = m_runTime;
        if (Emmc() && m_mode == TuningTapSet::ModeHs400) {
            if (m_width != 8) {
                m_event.width = quint8(m_width);
                Emit(EventTran::ErrorWidth);
            }
            if (!m_ddr) {
                m_event.ddr = 0;
                Emit(EventTran::ErrorDdr);
            }
            if (m_speed != 3) {
                m_event.hs400 = m_setting->hs400Seen & 0xFF;
                Emit(EventTran::ErrorMode);
            }
        } else {
            if (Emmc() ? (m_width != 4 && m_width != 8) : m_width != 4) {
                m_event.width = quint8(m_width);
                Emit(EventTran::ErrorWidth);
            }
            if (m_ddr) {
                m_event.ddr = 1;
                Emit(EventTran::ErrorDdr);
            }
        }
    }

    const int clkTap = int(m_setting->taps.line[TuningTapSet::Clk].tap);
    if (m_lineKind == Response) {
        const Choice choice = ChooseTap(m_respPass, m_respFail, m_commands, false, clkTap);
        const Window window = FindWindow(m_respPass, m_respFail, m_commands);
        // Stays the line's window code even when NoValidValue is emitted, which tells the receiver
        // which line had none.
        m_event.value = EventTran::RespWindow;
        m_event.windowStart = quint8(window.found ? window.start : 0);
        m_event.windowEnd = quint8(window.found ? window.end : 0);
        Emit(window.found ? EventTran::RespWindow : EventTran::NoValidValue);
        // Independent of the window: ChooseTap can settle on a tap without one, for instance with
        // fewer than 32 counted commands.
        if (choice.valid) {
            m_respTap = quint8(choice.tap);
            m_valid |= 1u << 8;
        }
    } else {
        const bool write = m_lineKind == WriteData;
        const bool sdRead = !Emmc() && !write;
        int lines = 0;
        // Stops at the first unconnected line: with D0-D3 connected and D4 not, four lines are
        // evaluated, whatever follows. Read sweeps use the write lines' connections too.
        while (lines < 8 && m_connected[size_t(lines)])
            ++lines;
        for (int k = 0; k < lines; ++k) {
            const Choice choice =
                ChooseTap(m_dataPass[size_t(k)], m_dataFail[size_t(k)], m_commands, sdRead, clkTap);
            const Window window = FindWindow(m_dataPass[size_t(k)], m_dataFail[size_t(k)], m_commands);
            const quint8 code = quint8(write ? EventTran::WriteWindow0 + k : EventTran::ReadWindow0 + k);
            m_event.value = code;
            m_event.windowStart = quint8(window.found ? window.start : 0);
            m_event.windowEnd = quint8(window.found ? window.end : 0);
            Emit(window.found ? code : quint8(EventTran::NoValidValue));
            if (choice.valid) {
                (write ? m_writeTaps : m_readTaps)[size_t(k)] = quint8(choice.tap);
                m_valid |= 1u << k;
            }
        }
    }
    m_event.value = 0;

    TuningTapSet &taps = m_setting->taps;
    // The sweep is over, so its mark is taken off all lines, swept or not; the channel numbers
    // stay.
    taps.line[TuningTapSet::Cmd].channel &= ~TuningTapSet::kSweep;
    taps.line[TuningTapSet::Resp].channel &= ~TuningTapSet::kSweep;
    for (int n = 0; n < 8; ++n) {
        taps.line[TuningTapSet::WrD(n)].channel &= ~TuningTapSet::kSweep;
        taps.line[TuningTapSet::RdD(n)].channel &= ~TuningTapSet::kSweep;
    }
}

// CRC-7 with polynomial 0x09, start value 0, most significant bit first, as on the command line.
// The five bytes of CMD0 with argument 0 give 0x4A.
quint8 TuningRecordDecoder::Crc7(const quint8 *bytes, int count)
{
    quint8 crc = 0;
    for (int i = 0; i < count; ++i) {
        for (int b = 7; b >= 0; --b) {
            const bool bit = (bytes[i] >> b) & 1;
            const bool top = (crc >> 6) & 1;
            crc = quint8((crc << 1) & 0x7F);
            if (bit != top)
                crc ^= 0x09;
        }
    }
    return crc;
}

// The CRC-16 of a single line, one sample per byte in bit 0, with the polynomial CrcFailures uses
// for eight lines at once. A single 1 bit gives 0x1021.
quint16 TuningRecordDecoder::Crc16Bits(const quint8 *bits, int count)
{
    quint16 crc = 0;
    for (int i = 0; i < count; ++i) {
        const bool bit = bits[i] & 1;
        const bool top = (crc >> 15) & 1;
        crc = quint16(crc << 1);
        if (bit != top)
            crc ^= 0x1021;
    }
    return crc;
}
