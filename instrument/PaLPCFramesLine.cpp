/*
 * Turns quoted LPC cycle descriptions into structures and lays each out as pin levels, two entries
 * per clock. One table drives both halves: ParseFrames finds the cycle's word in it and stores the
 * row number plus one as the kind, and AppendFrame uses that kind to walk the row's list of wire
 * fields. ParseFrames checks widths and makes size and data agree, so AppendFrame sends what it is
 * given without testing it. AppendIdle and AppendFrame both add to the caller's vector and must be
 * given the same edge choice for the clock to run on evenly between them.
 */
#include "instrument/PaLPCFramesLine.h"

#include "instrument/TrafficTokens.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A cycle's wire after START.
enum LpcWire
{
    WCtDir,
    WIdsel,
    WAddr4,
    WAddr8,
    WMaddr,
    WChannel,
    WSize,
    WMSize,
    WTar,
    WSync,
    WData,
    WEnd,
};

// A list shorter than nine entries must close with WEnd. The places left over are zero, which is
// WCtDir, so without the WEnd extra ctdir clocks would be sent. The bus master rows fill all nine
// places and need none.
struct LpcKind
{
    const char *word;
    uint8_t start;
    uint8_t ctDir;
    LpcWire wire[9];
};

// Marks the firmware rows, which have no WCtDir in their list; ParseFrames stores 0 for them and
// it is not sent.
constexpr uint8_t kLpcNone = 0xFF;

// The order matters: the kind is the index plus one, and the tests below as well as the address
// width in ParseFrames use those numbers. A row put in the middle would shift them all; ior is 1,
// dmar 5, fwr 7, bm0-ior 9 and bm1-memw 16.
const LpcKind kLpcKinds[] = {
    {"ior", 0x0, 0x0, {WCtDir, WAddr4, WTar, WTar, WSync, WData, WEnd}},
    {"iow", 0x0, 0x2, {WCtDir, WAddr4, WData, WTar, WTar, WSync, WEnd}},
    {"memr", 0x0, 0x4, {WCtDir, WAddr8, WTar, WTar, WSync, WData, WEnd}},
    {"memw", 0x0, 0x6, {WCtDir, WAddr8, WData, WTar, WTar, WSync, WEnd}},
    {"dmar", 0x0, 0x8, {WCtDir, WChannel, WSize, WData, WTar, WTar, WSync, WEnd}},
    {"dmaw", 0x0, 0xA, {WCtDir, WChannel, WSize, WTar, WTar, WSync, WData, WEnd}},
    {"fwr", 0xD, kLpcNone, {WIdsel, WMaddr, WMSize, WTar, WTar, WSync, WData, WEnd}},
    {"fww", 0xE, kLpcNone, {WIdsel, WMaddr, WMSize, WData, WTar, WTar, WSync, WEnd}},
    {"bm0-ior", 0x2, 0x0, {WTar, WTar, WCtDir, WAddr4, WSize, WTar, WTar, WSync, WData}},
    {"bm0-iow", 0x2, 0x2, {WTar, WTar, WCtDir, WAddr4, WSize, WData, WTar, WTar, WSync}},
    {"bm0-memr", 0x2, 0x4, {WTar, WTar, WCtDir, WAddr8, WSize, WTar, WTar, WSync, WData}},
    {"bm0-memw", 0x2, 0x6, {WTar, WTar, WCtDir, WAddr8, WSize, WData, WTar, WTar, WSync}},
    {"bm1-ior", 0x3, 0x0, {WTar, WTar, WCtDir, WAddr4, WSize, WTar, WTar, WSync, WData}},
    {"bm1-iow", 0x3, 0x2, {WTar, WTar, WCtDir, WAddr4, WSize, WData, WTar, WTar, WSync}},
    {"bm1-memr", 0x3, 0x4, {WTar, WTar, WCtDir, WAddr8, WSize, WTar, WTar, WSync, WData}},
    {"bm1-memw", 0x3, 0x6, {WTar, WTar, WCtDir, WAddr8, WSize, WData, WTar, WTar, WSync}},
};

constexpr size_t kLpcKindCount = sizeof kLpcKinds / sizeof kLpcKinds[0];

bool LpcDma(int kind)
{
    return kind == 5 || kind == 6;
}
bool LpcFirmware(int kind)
{
    return kind == 7 || kind == 8;
}
bool LpcBusMaster(int kind)
{
    return kind >= 9;
}

// The code is not a plain power of two: 3 stands for four bytes, and 2, like anything above 3,
// gives -1.
int LpcSizeBytes(uint8_t size)
{
    return size == 0 ? 1 : size == 1 ? 2 : size == 3 ? 4 : -1;
}
int LpcMSizeBytes(uint8_t msize)
{
    return msize == 0 ? 1 : msize == 1 ? 2 : msize == 2 ? 4 : msize == 4 ? 16 : msize == 7 ? 128 : -1;
}
// Inverse of LpcSizeBytes; a byte count that no code carries, such as 3, gives -1.
int LpcSizeOf(size_t bytes)
{
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 3 : -1;
}
int LpcMSizeOf(size_t bytes)
{
    return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : bytes == 16 ? 4 : bytes == 128 ? 7 : -1;
}

std::string LpcHex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

} // namespace

namespace PaLPCFramesLine {

// Returns false at the first bad word with the reason in `why`, and writes *frames only once all
// cycles have passed, so a failure leaves it as it was. Both pointers may be null in the code
// shown here. Words are applied from left to right, so a later word for the same field replaces an
// earlier one.
bool ParseFrames(const std::string &quoted, std::vector<PaLPCLineFrame> *frames, std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    std::vector<std::vector<std::string>> parts;
    if (!TrafficTokens::QuotedFrames(quoted, &parts, why))
        return false;
    std::vector<PaLPCLineFrame> out;
    for (const std::vector<std::string> &words : parts) {
        // Needs at least one word in each part that QuotedFrames returns.
        std::string word = words[0];
        size_t k = 0;
        while (k < kLpcKindCount && word != kLpcKinds[k].word)
            ++k;
        if (k == kLpcKindCount)
            return fail("an lpc cycle begins with its kind (ior, iow, memr, memw, dmar, dmaw, fwr, fww, "
                        "bm0-ior ... bm1-memw), not \"" + word + "\"");
        PaLPCLineFrame frame;
        frame.kind = int(k) + 1;
        frame.start = kLpcKinds[k].start;
        frame.ctDir = kLpcKinds[k].ctDir == kLpcNone ? 0 : kLpcKinds[k].ctDir;
        bool sizeGiven = false;
        bool dataGiven = false;
        // Set by the size markers. It switches off the check that size and data agree, which would
        // refuse the codes those markers put in.
        bool sizeFault = false;
        for (size_t w = 1; w < words.size(); ++w) {
            word = words[w];
            const std::string cycle = kLpcKinds[k].word;
            if (word == "aux=0" || word == "aux=1") {
                frame.aux = word == "aux=1";
                continue;
            }
            // A marker overwrites one nibble with a fixed value and is accepted only for kinds
            // that have the field. Both !ctdir and !addr write the ctdir nibble: the first for
            // cycles whose start is 0, the second for bus master cycles.
            if (word[0] == '!') {
                if (word == "!start")
                    frame.start = 0x4;
                else if (word == "!ctdir" && frame.start == 0)
                    frame.ctDir = 0xC;
                else if (word == "!addr" && LpcBusMaster(frame.kind))
                    frame.ctDir = 0xC;
                else if (word == "!ch" && LpcDma(frame.kind))
                    frame.channel = 0x4;
                else if (word == "!size" && (LpcDma(frame.kind) || LpcBusMaster(frame.kind)))
                    frame.size = 0x2, sizeFault = sizeGiven = true;
                else if (word == "!msize" && LpcFirmware(frame.kind))
                    frame.size = 0x3, sizeFault = sizeGiven = true;
                else if (word == "!sync")
                    frame.sync = 0xA;
                else
                    return fail("a " + cycle + " cycle has no error marker \"" + word + "\"");
                continue;
            }
            const size_t eq = word.find('=');
            const std::string key = word.substr(0, eq == std::string::npos ? word.size() : eq);
            const std::string digits = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            char *end = nullptr;
            const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
            // At most eight digits keeps the value within 32 bits. A word without "=" has no
            // digits, so it is no number and ends in the failure below.
            const bool number = !digits.empty() && *end == '\0' && digits.size() <= 8;
            const auto field = [&](bool has, uint32_t limit) {
                return has && number && value <= limit;
            };
            if (key == "data" && eq != std::string::npos) {
                // Data is checked on its own digits rather than through `value`, which cannot hold
                // a long string. An even count up to 256 gives 1 to 128 bytes: "data=1234" becomes
                // 12h, 34h.
                if (digits.empty() || digits.size() % 2 || digits.size() > 256 ||
                    digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return fail("\"" + word + "\": data is hex bytes, 1 to 128");
                frame.data.clear();
                for (size_t d = 0; d < digits.size(); d += 2)
                    frame.data.push_back(uint8_t(std::strtoul(digits.substr(d, 2).c_str(), nullptr, 16)));
                dataGiven = true;
                continue;
            }
            const bool addressed = !LpcDma(frame.kind) && !LpcFirmware(frame.kind);
            // The memory cycles, whose rows use WAddr8. The limits have to follow the nibbles
            // AppendFrame sends: 4 for FFFFh, 8 for FFFFFFFFh and 7 for maddr's FFFFFFFh. A larger
            // value would lose its top digits on the wire.
            const bool wide = frame.kind == 3 || frame.kind == 4 || frame.kind == 11 || frame.kind == 12 ||
                              frame.kind == 15 || frame.kind == 16;
            if (key == "addr" && field(addressed, wide ? 0xFFFFFFFFu : 0xFFFFu))
                frame.address = uint32_t(value);
            else if (key == "maddr" && field(LpcFirmware(frame.kind), 0xFFFFFFFu))
                frame.address = uint32_t(value);
            else if (key == "idsel" && field(LpcFirmware(frame.kind), 0xF))
                frame.idsel = uint8_t(value);
            else if (key == "ch" && field(LpcDma(frame.kind), 0xF))
                frame.channel = uint8_t(value);
            else if ((key == "size" && field(LpcDma(frame.kind) || LpcBusMaster(frame.kind), 0xF)) ||
                     (key == "msize" && field(LpcFirmware(frame.kind), 0xF)))
                frame.size = uint8_t(value), sizeGiven = true;
            else if (key == "sync" && field(true, 0xF))
                frame.sync = uint8_t(value);
            else
                return fail("\"" + word + "\" is no field of a " + cycle + " cycle (hex, in its width)");
        }
        // The data and SIZE / MSIZE agree.
        const bool sized = LpcDma(frame.kind) || LpcBusMaster(frame.kind) || LpcFirmware(frame.kind);
        if (!sized && frame.data.size() != 1)
            return fail(std::string("a ") + kLpcKinds[k].word + " cycle carries one data byte");
        if (sized && !sizeFault) {
            const bool firmware = LpcFirmware(frame.kind);
            // Without a size word the code follows from the data: four bytes give SIZE 3 or MSIZE
            // 2, while three bytes fit neither and fail.
            if (!sizeGiven) {
                const int size = firmware ? LpcMSizeOf(frame.data.size()) : LpcSizeOf(frame.data.size());
                if (size < 0)
                    return fail("no " + std::string(firmware ? "MSIZE" : "SIZE") + " carries " +
                                std::to_string(frame.data.size()) + " data bytes");
                frame.size = uint8_t(size);
            } else {
                const int bytes = firmware ? LpcMSizeBytes(frame.size) : LpcSizeBytes(frame.size);
                if (bytes < 0)
                    return fail((firmware ? "MSIZE " : "SIZE ") + LpcHex(frame.size) + " is reserved: use its marker");
                // A size without data sends that many zero bytes, so "size=3" alone carries four.
                if (!dataGiven)
                    frame.data.assign(size_t(bytes), 0);
                else if (size_t(bytes) != frame.data.size())
                    return fail((firmware ? "MSIZE " : "SIZE ") + LpcHex(frame.size) + " carries " +
                                std::to_string(bytes) + " data bytes, not " + std::to_string(frame.data.size()));
            }
        }
        out.push_back(frame);
    }
    if (frames)
        *frames = out;
    return true;
}

// Adds one clock with LFRAME high and all LAD lines high. The wanted clock edge lies at the second
// entry: low then high for the rising edge, high then low for the falling one. The other levels
// are thus already steady one entry before it.
void AppendIdle(bool risingEdge, std::vector<uint32_t> &halves)
{
    const uint32_t idle = kLframe | 0xFu << kLadShift;
    halves.push_back(idle | (risingEdge ? 0u : kLclk));
    halves.push_back(idle | (risingEdge ? kLclk : 0u));
}

// With `halves` empty, an ior cycle gives start 0, start-nibble 1, ctdir 3, addr 11, tar 13 and
// 15, sync 17, data 21 and end 22. The kind must be 1-16, as ParseFrames sets it, because it
// indexes the table unchecked. `where` may be null.
void AppendFrame(const PaLPCLineFrame &frame, bool risingEdge, std::vector<uint32_t> &halves,
                 TrafficFrameFields *where)
{
    const uint32_t aux = frame.aux ? kAux : 0u;
    TrafficFrameFields fields{{"start", {halves.size()}}};
    // Records the second entry of the clock just added, where the edge lies, so it must be called
    // after clock(). A name used again gains another sample in the same field instead of a new
    // field.
    const auto field = [&](const char *name) {
        for (TrafficFrameField &f : fields) {
            if (f.name == name) {
                f.samples.push_back(halves.size() - 1);
                return;
            }
        }
        fields.push_back({name, {halves.size() - 1}});
    };
    // LFRAME is low only in the START clock; aux keeps one level through the whole cycle.
    const auto clock = [&](uint8_t nibble, bool frameLow) {
        const uint32_t levels = aux | (frameLow ? 0u : kLframe) | uint32_t(nibble & 0xF) << kLadShift;
        halves.push_back(levels | (risingEdge ? 0u : kLclk));
        halves.push_back(levels | (risingEdge ? kLclk : 0u));
    };
    clock(frame.start, true);
    field("start-nibble");
    const LpcKind &kind = kLpcKinds[size_t(frame.kind - 1)];
    for (const LpcWire wire : kind.wire) {
        switch (wire) {
        case WCtDir:
            clock(frame.ctDir, false);
            field("ctdir");
            break;
        case WIdsel:
            clock(frame.idsel, false);
            field("idsel");
            break;
        case WAddr4:
        case WAddr8:
        case WMaddr: {
            const int nibbles = wire == WAddr4 ? 4 : wire == WAddr8 ? 8 : 7;
            // Addresses go out from the highest nibble: 03F8h is sent as 0, 3, F, 8. One sample is
            // recorded, at the last nibble.
            for (int n = nibbles - 1; n >= 0; --n)
                clock(uint8_t(frame.address >> (4 * n)), false);
            field("addr");
            break;
        }
        case WChannel:
            clock(frame.channel, false);
            field("ch");
            break;
        case WSize:
        case WMSize:
            clock(frame.size, false);
            field("size");
            break;
        case WTar:
            clock(0xF, false);
            field("tar");
            break;
        case WSync:
            clock(frame.sync, false);
            field("sync");
            break;
        case WData:
            for (uint8_t byte : frame.data) {
                // Data goes the other way round from an address, low nibble first: 5Ah is sent as
                // A, then 5. The field is noted once per byte, at its high nibble.
                clock(byte & 0xF, false);
                clock(byte >> 4, false);
                field("data");
            }
            break;
        case WEnd:
            break;
        }
        // The break inside the switch leaves only the switch, so the loop needs this second test
        // to stop before the zero-filled places.
        if (wire == WEnd)
            break;
    }
    // One past the last entry, which is the index where the next cycle or idle clock begins.
    fields.push_back({"end", {halves.size()}});
    if (where)
        *where = fields;
}

} // namespace PaLPCFramesLine
