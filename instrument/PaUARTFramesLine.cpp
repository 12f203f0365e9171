/*
 * Turns a quoted frame list into UART characters and draws each character as half-bit levels on a
 * Tx and an Rx vector. ParseFrames reads and checks the text, StopHalves turns the stop setting
 * into a length, and AppendChar adds one character, with its parity bit from ParityBit. Both
 * vectors must have equal length before an AppendChar call, which leaves them equal again.
 */
#include "instrument/PaUARTFramesLine.h"

#include "instrument/PaUARTFrames.h"
#include "instrument/TrafficTokens.h"

namespace PaUARTFramesLine {

bool ParseFrames(const std::string &quoted, int dataBits, std::vector<std::vector<PaUARTLineChar>> *frames,
                 std::string *why)
{
    static const PaUARTFrames uartTokens;
    std::vector<PaFrame> parsed;
    try {
        parsed = PaFramesOf(quoted, uartTokens);
    } catch (const TrafficLineError &e) {
        *why = e.text;
        return false;
    }
    // The widest value the data bits hold, 255 for 8 bits; a larger character is refused here, not
    // masked as in PaUARTFrames::Render.
    const uint32_t largest = (1u << dataBits) - 1;
    // Cleared only once the text has parsed; a refusal further down leaves the frames read before
    // it in the list.
    frames->clear();
    for (const PaFrame &frame : parsed) {
        std::vector<PaUARTLineChar> chars;
        bool rx = false;
        for (const PaToken &token : frame.tokens) {
            if (token.kind == PaToken::Kind::Marker) {
                if (token.marker == "brk") {
                    PaUARTLineChar c;
                    c.rx = rx;
                    c.isBreak = true;
                    chars.push_back(c);
                } else {
                    rx = token.marker == "rx";
                }
                continue;
            }
            if (token.kind != PaToken::Kind::Byte) {
                *why = "a UART line carries characters, tx, rx and brk only";
                return false;
            }
            if (token.value > largest) {
                *why = "character " + std::to_string(token.value) + " does not fit " + std::to_string(dataBits) +
                       " data bits";
                return false;
            }
            PaUARTLineChar c;
            c.rx = rx;
            c.value = token.value;
            c.parityError = token.flagged;
            for (uint32_t n = 0; n < token.repeat; ++n)
                chars.push_back(c);
        }
        if (chars.empty()) {
            *why = "a UART frame without characters";
            return false;
        }
        frames->push_back(std::move(chars));
    }
    if (frames->empty()) {
        *why = "no frames";
        return false;
    }
    return true;
}

int StopHalves(const std::string &text)
{
    static const char *const kTexts[] = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5"};
    for (int i = 0; i < 8; ++i) {
        // Index 0 stands for two halves, so "1.5" at index 1 gives 3.
        if (text == kTexts[i])
            return i + 2;
    }
    return 0;
}

bool ParityBit(uint32_t value, int dataBits, char parity)
{
    if (parity == 'm')
        return true;
    if (parity == 's')
        return false;
    int ones = 0;
    for (int b = 0; b < dataBits; ++b)
        ones += (value >> b) & 1u;
    // 0x07 has three ones: even parity gives 1, odd parity 0.
    return ((ones & 1) != 0) != (parity == 'o');
}

void AppendChar(const PaUARTLineChar &c, const PaUARTLineFormat &format, bool idleLow, std::vector<bool> &tx,
                std::vector<bool> &rx, PaUARTCharBits *where)
{
    std::vector<bool> &line = c.rx ? rx : tx;
    std::vector<bool> &other = c.rx ? tx : rx;
    const size_t from = line.size();
    // Levels as on an idle-high line; inverted below for idle low.
    const auto put = [&](bool level, int halves) { line.insert(line.end(), size_t(halves), level); };
    where->what = c;
    where->start = from;
    if (c.isBreak) {
        // With 8 data bits, no parity and one stop bit this is 2 * 10 + 2 = 22 halves, eleven bit
        // times.
        const int halves = 2 * (1 + format.dataBits + (format.parity != 'n' ? 1 : 0) + 1) + format.stopHalves;
        put(false, halves);
        where->data = line.size();
        put(true, 2);
        where->end = line.size();
    } else {
        put(false, 2);
        for (int b = 0; b < format.dataBits; ++b)
            put((c.value >> b) & 1u, 2);
        where->data = line.size();
        if (format.parity != 'n') {
            // A parity error inverts the right bit, so a receiver's parity check fails.
            put(ParityBit(c.value, format.dataBits, format.parity) != c.parityError, 2);
            where->parity = line.size();
        }
        put(true, format.stopHalves);
        where->end = line.size();
    }
    // Only the levels from `from` on are new; earlier ones were inverted when they were added.
    if (idleLow) {
        for (size_t i = from; i < line.size(); ++i)
            line[i] = !line[i];
    }
    // Pads the other line with its idle level up to the same length.
    other.resize(line.size(), !idleLow);
}

} // namespace PaUARTFramesLine
