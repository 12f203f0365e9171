/*
 * Turns the text of svi2 packets into frame records, and frame records into half-bit level steps.
 * ParseFrames checks each word against a table of field keys and widths; AppendFrame walks the
 * same tables to put the values on the line, so a value is sent at the width it was checked
 * against. Neither keeps state between calls.
 */
#include "instrument/PaSVI2FramesLine.h"

#include "instrument/TrafficTokens.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A field's key in the packet text and its width in bits. The row number is the index that
// Svi2Values and Svi2Assign go by, so the tables and both functions must keep one order.
struct Svi2Field
{
    const char *key;
    int bits;
};

// The fields of each packet kind in wire order.
const Svi2Field kSvdFields[] = {{"vdd", 1}, {"vddnb", 1}, {"psi0", 1}, {"vid", 8},
                                {"psi1", 1}, {"tfn", 1},  {"ll", 3},   {"off", 2}};
const Svi2Field kSvtFields[] = {{"svt1", 1}, {"svt0", 1}, {"t1", 9}, {"t2", 9}};

std::string Svi2Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// The field values of a packet in wire order.
std::vector<uint32_t> Svi2Values(const PaSVI2LineFrame &f)
{
    if (f.svt)
        return {f.svt1, f.svt0, f.telemetry1, f.telemetry2};
    return {f.vdd, f.vddnb, f.psi0, f.vid, f.psi1, f.tfn, f.loadLine, f.offset};
}

// The narrowing casts lose nothing for values from ParseFrames, which checks them against the
// field's width first. A field named twice keeps its later value.
void Svi2Assign(PaSVI2LineFrame &f, size_t index, uint32_t value)
{
    if (f.svt) {
        uint8_t *bits[] = {&f.svt1, &f.svt0};
        if (index < 2)
            *bits[index] = uint8_t(value);
        else if (index == 2)
            f.telemetry1 = uint16_t(value);
        else
            f.telemetry2 = uint16_t(value);
        return;
    }
    uint8_t *fields[] = {&f.vdd, &f.vddnb, &f.psi0, &f.vid, &f.psi1, &f.tfn, &f.loadLine, &f.offset};
    *fields[index] = uint8_t(value);
}

} // namespace

namespace PaSVI2FramesLine {

// `frames` is written after the whole list has passed, so a refusal leaves it as it was; with a
// null `frames` the text is just checked.
bool ParseFrames(const std::string &quoted, std::vector<PaSVI2LineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    std::vector<std::vector<std::string>> parts;
    if (!TrafficTokens::QuotedFrames(quoted, &parts, why))
        return false;
    std::vector<PaSVI2LineFrame> out;
    for (const std::vector<std::string> &words : parts) {
        std::string word = words[0];
        if (word != "svd" && word != "svt")
            return fail("an svi2 packet begins with svd or svt, not \"" + word + "\"");
        PaSVI2LineFrame frame;
        frame.svt = word == "svt";
        const Svi2Field *fields = frame.svt ? kSvtFields : kSvdFields;
        const size_t count = frame.svt ? 4 : 8;
        for (size_t w = 1; w < words.size(); ++w) {
            word = words[w];
            if (word == "!") {
                frame.packetError = true;
                continue;
            }
            if (word == "aux=0" || word == "aux=1") {
                frame.aux = word == "aux=1";
                continue;
            }
            const size_t eq = word.find('=');
            // `count` stands for "not found": a word without '=' skips the search and is refused
            // as an unknown field.
            size_t index = count;
            for (size_t k = 0; eq != std::string::npos && k < count; ++k) {
                if (word.compare(0, eq, fields[k].key) == 0 && eq == std::string(fields[k].key).size())
                    index = k;
            }
            if (index == count)
                return fail(std::string("an ") + (frame.svt ? "svt" : "svd") + " packet has no field \"" + word +
                            "\"");
            const std::string digits = word.substr(eq + 1);
            // The largest value of the width: 8 bits give FF, 9 bits give 1FF, which is why three
            // digits are enough for the widest field.
            const uint32_t limit = (1u << fields[index].bits) - 1;
            char *end = nullptr;
            const unsigned long value = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, 16);
            // The empty test has to come first, since `end` is still null when there are no digits
            // to convert.
            if (digits.empty() || *end != '\0' || digits.size() > 3 || value > limit)
                return fail("\"" + word + "\": " + fields[index].key + " is hex 0 to " +
                            Svi2Hex(limit));
            Svi2Assign(frame, index, uint32_t(value));
        }
        out.push_back(frame);
    }
    if (frames)
        *frames = out;
    return true;
}

void AppendFrame(const PaSVI2LineFrame &frame, std::vector<uint32_t> &halves, TrafficFrameFields *where)
{
    const uint32_t data = frame.svt ? kSvt : kSvd;
    const uint32_t lines = frame.aux ? kAux : 0u;
    TrafficFrameFields fields{{"start", {halves.size()}}};
    bool ones = false;
    // Sends the low `bits` bits, highest first, each as a half with SVC low and one with SVC high
    // and the data unchanged. `ones` flips at each 1.
    const auto put = [&](uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            const bool one = (value >> b) & 1u;
            ones = ones != one;
            halves.push_back(lines | (one ? data : 0u));
            halves.push_back(lines | (one ? data : 0u) | kSvc);
        }
    };
    put(0x2, kStartBits);
    // The start pattern holds a 1 that the parity does not count.
    ones = false;
    const Svi2Field *layout = frame.svt ? kSvtFields : kSvdFields;
    const std::vector<uint32_t> values = Svi2Values(frame);
    for (size_t k = 0; k < values.size(); ++k) {
        put(values[k], layout[k].bits);
        fields.push_back({layout[k].key, {halves.size() - 1}});
    }
    // vid=3A alone has four ones, so the parity bit is 0; with vdd=1 as well there are five and it
    // is 1. A packet error inverts the bit.
    put(ones != frame.packetError ? 1u : 0u, 1);
    fields.push_back({"parity", {halves.size() - 1}});
    // The data line falls back while SVC stays high, so this half adds no latching edge. An SVD
    // packet takes 45 halves: 22 bits of two, and this one.
    halves.push_back(lines | kSvc);
    fields.push_back({"end", {halves.size()}});
    if (where)
        *where = fields;
}

} // namespace PaSVI2FramesLine
