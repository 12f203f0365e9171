/*
 * Turns sampled logic levels into eSPI transactions and tests each against eight trigger entries.
 * Load reads the block, then Feed takes the samples in order, finds edges against the previous
 * sample and hands the bits to Bit, which builds bytes and settles the command's length as soon as
 * they tell it. When the chip select rises, EndTransaction splits the bytes into command and
 * response, tries the entries and latches the first enabled error. The cycle type table serves
 * both the command length and the header end, so a change there moves the split and the data
 * window together.
 */
#include "instrument/PaESPIFramesMatcher.h"

#include "instrument/PaSMBusFrames.h"

namespace {

constexpr size_t kEspiChannels = 8;
constexpr size_t kEspiMode = 138;
constexpr size_t kEspiErrors = 139;
// Eight entries of 55 bytes from 144 end at 584, exactly kBlockSize, so a larger entry or a ninth
// one would read past the block.
constexpr size_t kEspiEntries = 144;
constexpr size_t kEspiEntrySize = 55;
// Tested against byte 138, while kEspiOpcodeError, the same bit, is tested against byte 139.
constexpr uint8_t kEspiCrcOff = 1u << 4;
constexpr uint8_t kEspiFormatError = 1u << 5;
constexpr uint8_t kEspiOpcodeError = 1u << 4;
constexpr uint8_t kEspiResponseError = 1u << 3;
constexpr uint8_t kEspiStatusError = 1u << 2;
constexpr uint8_t kEspiCrcError = 1u << 0;
constexpr uint8_t kEspiWaitState = 0x0F;
constexpr const char *kEspiSignals[7] = {"SCLK", "CS#", "I/O 0", "I/O 1", "I/O 2", "I/O 3", "Alert"};

bool EspiCrcGood(const std::vector<uint8_t> &bytes)
{
    // The last byte is the CRC of all before it, so fewer than two bytes cannot pass; callers
    // check the size first where a missing CRC is no error.
    return bytes.size() >= 2 && PaSMBusFrames::Crc8(bytes.data(), bytes.size() - 1) == bytes.back();
}

// Data bytes of a cycle type's packet (its length field), address or
// message bytes before them.
int EspiCycleBody(uint8_t cycle, int length, bool flash, int *addressBytes)
{
    *addressBytes = 0;
    if (flash) {
        if (cycle <= 0x02)
            *addressBytes = 4;
        return cycle == 0x01 || cycle == 0x09 || cycle == 0x0B || cycle == 0x0D || cycle == 0x0F || cycle == 0x21
                   ? length
                   : 0;
    }
    switch (cycle) {
    case 0x00:
        *addressBytes = 4;
        return 0;
    case 0x01:
        *addressBytes = 4;
        return length;
    case 0x02:
        *addressBytes = 8;
        return 0;
    case 0x03:
        *addressBytes = 8;
        return length;
    case 0x10:
        *addressBytes = 5;
        return 0;
    case 0x11:
        *addressBytes = 5;
        return length;
    default:
        return length; // OOB (21h) and completions carry their length
    }
}

} // namespace

namespace PaESPITransactions {

int CommandLength(const std::vector<uint8_t> &bytes)
{
    if (bytes.empty())
        return 0;
    const uint8_t op = bytes[0];
    // The lengths count opcode and CRC but not the turnaround, which Bit adds.
    switch (op) {
    case 0x01: case 0x03: case 0x05: case 0x07: case 0x09: case 0x0B: case 0x25:
        return 2;
    case 0x21:
        return 4;
    case 0x22:
        return 8;
    case 0x04:
        // The count byte holds one less than the number of pairs: 0 gives one pair and 3 + 2 = 5
        // bytes, 3 gives four pairs and 11 bytes.
        return bytes.size() < 2 ? 0 : 3 + 2 * (bytes[1] + 1);
    case 0xFF:
        return 1;
    case 0x00: case 0x02: case 0x06: case 0x08: case 0x0A: {
        if (bytes.size() < 4)
            return 0;
        // The length's upper four bits share a byte with other bits, hence the mask. Cycle type
        // 01h of PUT_PC with length 4 makes 4 header, 4 address, 4 data and 1 CRC byte, 13 in all.
        const int length = ((bytes[2] & 0x0F) << 8) | bytes[3];
        int address = 0;
        const int body = EspiCycleBody(bytes[1], length, op == 0x08 || op == 0x0A, &address);
        return 4 + address + body + 1;
    }
    default:
        break;
    }
    if (op >= 0x40 && op <= 0x4F) {
        // Bit 3 of the opcode picks the address size, bit 2 a write, bits 0-1 the data size: 44h
        // is 1 + 2 + 1 + 1 = 5 bytes, 4Eh is 1 + 4 + 4 + 1 = 10.
        const int address = op < 0x48 ? 2 : 4;
        static const int kData[4] = {1, 2, 4, 4};
        const bool write = (op & 0x04) != 0;
        return 1 + address + (write ? kData[op & 3] : 0) + 1;
    }
    return -1;
}

size_t CommandHeaderEnd(const std::vector<uint8_t> &command)
{
    if (command.empty())
        return 0;
    const uint8_t op = command[0];
    if (op == 0x04)
        return 2;
    if (op == 0x21 || op == 0x22)
        return 3;
    if (op >= 0x40 && op <= 0x4F)
        return op < 0x48 ? 3 : 5;
    if ((op == 0x00 || op == 0x02 || op == 0x06 || op == 0x08 || op == 0x0A) && command.size() >= 4) {
        int address = 0;
        // Length 0 is passed because just the address size is wanted here; the returned body is
        // dropped.
        EspiCycleBody(command[1], 0, op == 0x08 || op == 0x0A, &address);
        return 4 + size_t(address);
    }
    return 1;
}

} // namespace PaESPITransactions

void PaESPIEntry::Read(const uint8_t *e)
{
    opcode = e[1];
    opcodeMask = e[2];
    code = e[3];
    codeMask = e[4];
    // The counts are clipped to the array sizes, since a four-bit field can say 15 and Matches
    // loops up to them.
    headers = std::min(11, e[5] & 0x0F);
    respHeaders = std::min(2, e[5] >> 4);
    for (int k = 0; k < 11; ++k) {
        header[k] = e[6 + k];
        headerMask[k] = e[17 + k];
    }
    for (int k = 0; k < 2; ++k) {
        respHeader[k] = e[28 + k];
        respHeaderMask[k] = e[30 + k];
    }
    status = uint16_t(e[32] | e[33] << 8);
    statusMask = uint16_t(e[34] | e[35] << 8);
    offset = (e[36] | e[37] << 8) & 0x0FFF;
    count = std::min(8, e[38] & 0x0F);
    responseSide = e[38] & 0x10;
    exact = e[38] & 0x20;
    for (int k = 0; k < 8; ++k) {
        data[k] = e[39 + k];
        dataMask[k] = e[47 + k];
    }
}

bool PaESPIEntry::Matches(const PaESPITransaction &t) const
{
    if (t.command.empty() || ((t.command[0] ^ opcode) & opcodeMask))
        return false;
    for (int k = 0; k < headers; ++k) {
        // A header byte the command does not have reads as 0, so a cared value of 0 still agrees
        // with a short command.
        const uint8_t byte = size_t(1 + k) < t.command.size() ? t.command[size_t(1 + k)] : 0;
        if ((byte ^ header[k]) & headerMask[k])
            return false;
    }
    // The response: wait states skipped, its code, a header, status and CRC.
    size_t first = 0;
    while (first < t.response.size() && t.response[first] == kEspiWaitState)
        ++first;
    const bool answered = first < t.response.size();
    // Without any response byte the code reads as FFh, so an entry asking for FFh also holds on a
    // transaction nobody answered.
    const uint8_t got = answered ? t.response[first] : 0xFF;
    if ((got ^ code) & codeMask)
        return false;
    const size_t respHeaderBytes = answered && (got & 0xC0) ? 3 : 0;
    for (int k = 0; k < respHeaders; ++k) {
        const size_t at = first + 1 + size_t(k);
        const uint8_t byte = at < t.response.size() ? t.response[at] : 0;
        if ((byte ^ respHeader[k]) & respHeaderMask[k])
            return false;
    }
    const size_t n = t.response.size();
    // Code, two status bytes and CRC need four bytes from the code on; anything shorter has no
    // status to compare.
    const bool hasStatus = answered && n >= first + 4;
    const uint16_t stat = hasStatus ? uint16_t(t.response[n - 3] | t.response[n - 2] << 8) : 0;
    // Any cared status bit makes the status mandatory, even where the cared value is 0.
    if (statusMask && (!hasStatus || ((stat ^ status) & statusMask)))
        return false;
    if (count == 0)
        return true;
    std::vector<uint8_t> side;
    if (responseSide) {
        const size_t from = first + 1 + respHeaderBytes;
        // The data stops before status and CRC, or before the last byte alone when there is no
        // status. A header reaching past that point leaves `side` empty.
        const size_t to = hasStatus ? n - 3 : (n ? n - 1 : 0);
        if (from < to)
            side.assign(t.response.begin() + long(from), t.response.begin() + long(to));
    } else {
        const size_t from = PaESPITransactions::CommandHeaderEnd(t.command);
        const size_t to = t.command.size() >= 1 ? t.command.size() - 1 : 0; // before the CRC
        if (from < to)
            side.assign(t.command.begin() + long(from), t.command.begin() + long(to));
    }
    // Indexes `side` unchecked, so both uses below test the bounds before calling it.
    const auto at = [&](size_t p) {
        for (int k = 0; k < count; ++k) {
            if ((side[p + size_t(k)] ^ data[k]) & dataMask[k])
                return false;
        }
        return true;
    };
    if (exact)
        return size_t(offset) + size_t(count) <= side.size() && at(size_t(offset));
    // With offset 2, count 3 and 8 data bytes, p runs from 2 to 5. Too few bytes fail even when no
    // data bit is cared for.
    for (size_t p = size_t(offset); p + size_t(count) <= side.size(); ++p) {
        if (at(p))
            return true;
    }
    return false;
}

bool PaESPIFramesMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    for (int c = 0; c < 7; ++c) {
        const uint8_t byte = block[kEspiChannels + size_t(c)];
        // 255 becomes -1 here, which Feed's level reads as low.
        channel[c] = byte == 0xFF ? -1 : BlockChannel(byte, context.highRate);
        const bool needed = c < 3;
        if ((needed || channel[c] >= 0) && RefuseUnreadable(needed ? channel[c] : channel[c], kEspiSignals[c]))
            return false;
    }
    const int mode = block[kEspiMode] >> 6;
    if (mode == 3)
        return Refuse("names I/O mode 3 (byte 138 bits 6-7)");
    lines = mode == 2 ? 4 : mode == 1 ? 2 : 1;
    // Dual needs I/O 1, Quad also I/O 2 and 3; the check after this one asks for I/O 1 in Single
    // mode too, where the response arrives on it.
    if (lines > 1 && (channel[3] < 0 || (lines == 4 && (channel[4] < 0 || channel[5] < 0))))
        return Refuse("lacks the I/O lines of its I/O mode");
    if (lines == 1 && channel[3] < 0)
        return Refuse("names no I/O 1 channel for the response");
    crcOff = block[kEspiMode] & kEspiCrcOff;
    errors = block[kEspiErrors];
    for (int i = 0; i < 8; ++i)
        entries[i].Read(&block[kEspiEntries + kEspiEntrySize * size_t(i)]);
    return true;
}

void PaESPIFramesMatcher::Bit(unsigned bits, int count)
{
    // Counts of 1, 2 and 4 all divide 8, so a byte always fills exactly and no bits carry over
    // into the next.
    shift = (shift << count) | bits;
    bitsIn += count;
    if (bitsIn < 8)
        return;
    bytes.push_back(uint8_t(shift & 0xFF));
    shift = 0;
    bitsIn = 0;
    // Asked again after each byte until the length is known, then kept until the chip select next
    // falls. Opcode 25h gives 2, stored as 3 with the turnaround, so the response starts at
    // bytes[3].
    if (commandLength == 0) {
        const int length = PaESPITransactions::CommandLength(bytes);
        // The command, then its turnaround byte; an opcode not known reads
        // as a command alone.
        commandLength = length < 0 ? -1 : length == 0 ? 0 : length + 1;
    }
}

void PaESPIFramesMatcher::EndTransaction()
{
    PaESPITransaction t;
    const size_t commandBytes =
        commandLength > 0 ? size_t(commandLength - 1) : commandLength < 0 ? bytes.size() : bytes.size();
    t.command.assign(bytes.begin(), bytes.begin() + long(std::min(commandBytes, bytes.size())));
    // Starting at commandLength leaves out the turnaround byte, which belongs to neither side.
    if (commandLength > 0 && bytes.size() > size_t(commandLength))
        t.response.assign(bytes.begin() + commandLength, bytes.end());
    // Entries are tried before the early return below, so they go on matching after an error has
    // been latched.
    for (int i = 0; i < 8; ++i) {
        if (entries[i].Matches(t))
            holding |= 1u << i;
    }
    if (simpleFound || bytes.empty())
        return;
    // The first enabled error wins, so the order of the calls sets the priority. An error not
    // enabled latches nothing and leaves later ones their chance.
    const auto condition = [&](uint8_t bit, bool found, const char *why) {
        if (!simpleFound && (errors & bit) && found) {
            simpleFound = true;
            simpleCause = why;
        }
    };
    const bool complete = commandLength > 0 && bytes.size() >= size_t(commandLength);
    condition(kEspiFormatError, commandLength == 0 || (commandLength > 0 && !complete), "format error");
    condition(kEspiOpcodeError, commandLength < 0, "opcode error");
    // A one-byte command such as FFh carries no CRC and is passed over, as is a response under two
    // bytes.
    const bool crcBad = complete && t.command.size() >= 2 &&
                        (!EspiCrcGood(t.command) || (t.response.size() >= 2 && !EspiCrcGood(t.response)));
    condition(kEspiCrcError, !crcOff && crcBad, "CRC error");
    size_t first = 0;
    while (first < t.response.size() && t.response[first] == kEspiWaitState)
        ++first;
    if (first < t.response.size()) {
        // The low four bits carry the code, so 48h counts as 08h with header bits set; FFh is
        // compared whole.
        const uint8_t code = t.response[first] & 0x0F;
        const bool known = t.response[first] == 0xFF || code == 0x08 || code == 0x01 || code == 0x02 || code == 0x03;
        condition(kEspiResponseError, !known, "response error");
        condition(kEspiStatusError, (code == 0x08 || code == 0x01) && t.response.size() < first + 4, "status error");
    }
}

uint32_t PaESPIFramesMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    (void)sample;
    // Cleared on each sample, so a match shows for the one sample where the chip select rises.
    holding = 0;
    const auto level = [&](int c) { return c >= 0 && ((levels >> c) & 1u); };
    const bool cs = level(channel[1]);
    const bool sclk = level(channel[0]);
    if (!started) {
        // A transaction counts only from the chip select's fall.
        started = true;
        csLow = !cs;
        // A chip select already low at the first sample marks its transaction as ended: its clocks
        // are ignored and its release tries no entry.
        ended = !cs;
        sclkHigh = sclk;
    }
    if (!cs && csLow == false) {
        csLow = true;
        ended = false;
        bytes.clear();
        shift = 0;
        bitsIn = 0;
        commandLength = 0;
    } else if (cs && csLow) {
        csLow = false;
        if (!ended)
            EndTransaction();
        ended = true;
    }
    // Runs after the chip select handling, so a clock rising in the same sample as the select's
    // fall counts, and one rising with its release does not.
    if (csLow && !ended && sclk && !sclkHigh) {
        // Decided before the bit is added. The turnaround byte is thus still read from I/O 0 in
        // Single mode, and an unknown opcode stays there to the end.
        const bool response = commandLength > 0 && bytes.size() >= size_t(commandLength);
        if (lines == 1)
            Bit(level(channel[response ? 3 : 2]) ? 1u : 0u, 1);
        else if (lines == 2)
            Bit((level(channel[3]) ? 2u : 0u) | (level(channel[2]) ? 1u : 0u), 2);
        else
            Bit((level(channel[5]) ? 8u : 0u) | (level(channel[4]) ? 4u : 0u) | (level(channel[3]) ? 2u : 0u) |
                    (level(channel[2]) ? 1u : 0u),
                4);
    }
    // Kept up while the chip select is high too, so a clock already high when it falls is not
    // taken for an edge.
    sclkHigh = sclk;
    *simpleTrigger = ReportSimple(simpleFound);
    return holding;
}
