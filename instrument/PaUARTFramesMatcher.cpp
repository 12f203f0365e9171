/*
 * Reads a UART trigger block into bit timing, channels and four word events, then decodes two
 * lines one sample at a time. Load has to succeed before Feed, because the decoder divides by the
 * bit time it sets. Feed passes both levels through FeedLine, whose phases find start edges and
 * sample points; a completed character goes to Take, which compares the line's latest words with
 * the events. Simple latches the first selected condition for Feed to report.
 */
#include "instrument/PaUARTFramesMatcher.h"

namespace {

constexpr size_t kUartTxByte = 8;
constexpr size_t kUartRxByte = 9;
constexpr size_t kUartChoices = 137;
constexpr size_t kUartErrorIdle = 138;
constexpr size_t kUartBitTime = 139;
constexpr size_t kUartHalfTime = 142;
constexpr size_t kUartDataBits = 145;
constexpr size_t kUartParity = 146;
constexpr size_t kUartStop = 147;
constexpr size_t kUartEvents = 148;
constexpr size_t kUartEventSize = 67;
constexpr uint8_t kUartEndBit = 1u << 3;
constexpr uint8_t kUartStartBit = 1u << 5;
constexpr uint8_t kUartBreakBit = 1u << 6;
constexpr uint8_t kUartParityBit = 1u << 3;

// Little-endian, with the top three bits of the third byte ignored: A0 01 00 is 416.
uint64_t UartCount(const uint8_t *p)
{
    return uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2] & 0x1F) << 16;
}

} // namespace

bool PaUARTFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    if (block[kUartTxByte] == 0xFF)
        return Refuse("names no Tx channel (byte 8 is 255)");
    if (block[kUartRxByte] == 0xFF)
        return Refuse("names no Rx channel (byte 9 is 255)");
    bitTime = UartCount(&block[kUartBitTime]);
    if (bitTime == 0)
        return Refuse("has a zero bit time");
    if (block[kUartDataBits] > 12)
        return Refuse("has data-bits index " + std::to_string(block[kUartDataBits]) + ", beyond 12");
    if (block[kUartParity] > 4)
        return Refuse("has parity " + std::to_string(block[kUartParity]) + ", beyond 4");
    if (block[kUartStop] > 7)
        return Refuse("has stop-bits index " + std::to_string(block[kUartStop]) + ", beyond 7");
    // Kept below the bit time, since FeedLine compares it with a remainder that never reaches
    // bitTime.
    samplePoint = std::min<uint64_t>(UartCount(&block[kUartHalfTime]), bitTime - 1);
    dataBits = block[kUartDataBits] + 4;
    parity = block[kUartParity];
    stopHalves = block[kUartStop] + 2;
    idleLow = (block[kUartErrorIdle] & 0x80) != 0;
    choices = block[kUartChoices];
    errors = block[kUartErrorIdle];
    const int channels[2] = {context.extPin ? kPortTx : BlockChannel(block[kUartTxByte], context.highRate),
                             context.extPin ? kPortRx : BlockChannel(block[kUartRxByte], context.highRate)};
    for (int k = 0; k < 2; ++k) {
        // Feed shifts a 64-bit word by the channel number, so it must stay within 0-63.
        if (channels[k] < 0 || channels[k] >= 64)
            return Refuse("names channel " + std::to_string(channels[k]) + ", beyond the traffic's 0-63");
        lines[k] = Line();
        lines[k].channel = channels[k];
    }
    // Values and masks are cut to the data bits, because a decoded word has no bits above them to
    // match.
    const uint32_t wordMask = (1u << dataBits) - 1;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t *e = &block[kUartEvents + kUartEventSize * i];
        Event &event = events[i];
        event.rx = e[0] & 1;
        event.bypass = e[1];
        event.count = e[2] & 0x1F;
        event.bypassOn = (e[2] & 0x80) != 0;
        for (int k = 0; k < 16; ++k) {
            event.values[k] = uint16_t((e[3 + 2 * k] | e[4 + 2 * k] << 8) & wordMask);
            event.masks[k] = uint16_t((e[35 + 2 * k] | e[36 + 2 * k] << 8) & wordMask);
        }
    }
    return true;
}

void PaUARTFramesMatcher::Simple(uint8_t bit, bool errorByte, uint64_t at, const char *why)
{
    (void)at;
    // The first condition keeps its cause; later ones change nothing.
    if (simpleFound || !((errorByte ? errors : choices) & bit))
        return;
    simpleFound = true;
    simpleCause = why;
}

uint32_t PaUARTFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    // Cleared for every sample, so an event bit lasts only for the sample that completes its
    // words.
    holding = 0;
    for (int k = 0; k < 2; ++k)
        FeedLine(lines[k], k == 1, sample, (levels >> lines[k].channel) & 1u);
    *simpleTrigger = ReportSimple(simpleFound);
    return holding;
}

void PaUARTFramesMatcher::FeedLine(Line &line, bool rx, uint64_t sample, bool level)
{
    // True at the idle level for either polarity, so the rest works as on an idle-high line.
    const bool idle = level != idleLow;
    const bool edge = idle != line.last;
    line.last = idle;
    // Lines start in this phase, so one already active at the first sample is not taken for a
    // start bit.
    if (line.phase == Line::Phase::WaitIdle) {
        if (idle)
            line.phase = Line::Phase::Idle;
        return;
    }
    if (line.phase == Line::Phase::Idle) {
        if (!edge || idle)
            return;
        line.phase = Line::Phase::InChar;
        line.edge = sample;
        line.value = 0;
        line.allActive = true;
        line.parityBad = false;
        Simple(kUartStartBit, false, sample, "start of frame");
        return;
    }
    const uint64_t t = sample - line.edge;
    // With bitTime 10 and samplePoint 5 the line is read at t = 5, 15 and 25, which are bits 0, 1
    // and 2.
    if (t % bitTime != samplePoint)
        return;
    const uint64_t bit = t / bitTime; // 0 start, 1.. data, the parity bit, the first stop bit
    const uint64_t parityBits = parity != 0 ? 1 : 0;
    if (bit == 0) {
        if (idle)
            line.phase = Line::Phase::Idle; // a glitch, no start bit
        return;
    }
    if (idle)
        line.allActive = false;
    if (bit <= uint64_t(dataBits)) {
        if (idle)
            line.value |= 1u << (bit - 1);
        return;
    }
    if (parityBits && bit == uint64_t(dataBits) + 1) {
        int ones = 0;
        for (int b = 0; b < dataBits; ++b)
            ones += (line.value >> b) & 1u;
        // The value 0x03 has two ones, so odd parity expects 1 and even parity 0.
        const bool expected = parity == 3 ? true : parity == 4 ? false : ((ones & 1) != 0) != (parity == 1);
        line.parityBad = idle != expected;
        if (line.parityBad)
            Simple(kUartParityBit, true, sample, "parity error");
        return;
    }
    // The first stop bit decides; the line may start the next character
    // from here on.
    if (line.allActive) {
        Simple(kUartBreakBit, false, sample, "break");
        line.words.clear();
        line.sinceBreak = 0;
        line.phase = Line::Phase::WaitIdle;
        return;
    }
    line.phase = Line::Phase::Idle;
    if (!idle) {
        // A framing error: no character, and no run through it.
        line.words.clear();
        line.phase = Line::Phase::WaitIdle;
        return;
    }
    // A character with a parity error is taken too.
    Take(line, rx);
    Simple(kUartEndBit, false, sample, "end of frame");
}

void PaUARTFramesMatcher::Take(Line &line, bool rx)
{
    line.words.push_back(line.value);
    // An event has at most 16 words, so older ones are not needed.
    if (line.words.size() > 16)
        line.words.pop_front();
    if (line.sinceBreak >= 0)
        ++line.sinceBreak;
    for (int i = 0; i < 4; ++i) {
        const Event &e = events[i];
        if (e.rx != rx || e.count < 1 || e.count > 16 || line.words.size() < size_t(e.count))
            continue;
        // With bypass 2 and three words the event holds only at the fifth word after a break, on
        // words 3 to 5; before the first break sinceBreak is -1 and cannot match.
        if (e.bypassOn && line.sinceBreak != int64_t(e.bypass) + e.count)
            continue;
        bool match = true;
        const size_t first = line.words.size() - size_t(e.count);
        // Words run oldest first; a zero mask bit accepts either level.
        for (int k = 0; k < e.count && match; ++k)
            match = ((line.words[first + size_t(k)] ^ e.values[k]) & e.masks[k]) == 0;
        if (match)
            holding |= 1u << i;
    }
}
