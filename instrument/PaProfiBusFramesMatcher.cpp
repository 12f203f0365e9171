#include "instrument/PaProfiBusFramesMatcher.h"

#include "instrument/PaProfiBusFramesLine.h"

#include <algorithm>

namespace {

constexpr size_t kProfiBusBlockSize = 399;
constexpr size_t kProfiBusChannelByte = 8;
constexpr size_t kProfiBusSamplesByte = 137;
constexpr size_t kProfiBusHalfByte = 139;
constexpr size_t kProfiBusFrameByte = 141;
constexpr size_t kProfiBusErrorByte = 142;
constexpr size_t kProfiBusEvents = 143;
constexpr size_t kProfiBusEventSize = 32;
constexpr uint16_t kProfiBusCountBits = 0x7FFF;
constexpr int kProfiBusMaxHeaders = 5;
constexpr int kProfiBusMaxUnits = 8;

constexpr uint8_t kSd1 = 0x10;
constexpr uint8_t kSd2 = 0x68;
constexpr uint8_t kSd3 = 0xA2;
constexpr uint8_t kSd4 = 0xDC;
constexpr uint8_t kSc = 0xE5;
constexpr uint8_t kEd = 0x16;
constexpr uint8_t kBroadcast = 127;
constexpr size_t kSd2Body = 4; // SD LE LEr SD, then DA
constexpr size_t kSd3Units = 8;

// The simple conditions: bits 0-5 of block byte 142, then the start and
// end of a telegram (byte 141 bits 6 and 5).
enum ProfiBusSimple
{
    kDaSaError = 0,
    kLeError = 1,
    kEdError = 2,
    kSdError = 3,
    kCheckError = 4,
    kParityError = 5,
    kTelegramStart = 6,
    kTelegramEnd = 7,
};
constexpr uint8_t kOddParity = 0x40;

uint16_t ProfiBusU16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

int ProfiBusOnes(uint32_t value)
{
    int ones = 0;
    for (; value; value >>= 1)
        ones += int(value & 1u);
    return ones;
}

} // namespace

bool PaProfiBusLineReader::Load(const std::vector<uint8_t> &block, bool highRate, std::string *why)
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "the PROFIBUS trigger block " + reason;
        return false;
    };
    if (block.size() != kProfiBusBlockSize)
        return refuse("has " + std::to_string(block.size()) + " bytes, not 399");
    const uint8_t mapped = block[kProfiBusChannelByte];
    if (mapped == 0xFF)
        return refuse("names no channel (byte 8 is 255)");
    channel = BlockChannel(mapped, highRate);
    samplesPerBit = ProfiBusU16(&block[kProfiBusSamplesByte]) & kProfiBusCountBits;
    if (samplesPerBit == 0)
        return refuse("has a zero bit time");
    const uint64_t half = ProfiBusU16(&block[kProfiBusHalfByte]) & kProfiBusCountBits;
    samplePoint = std::min<uint64_t>(half, samplesPerBit - 1);
    frameChoices = block[kProfiBusFrameByte];
    errorChoices = block[kProfiBusErrorByte];
    for (int i = 0; i < 8; ++i) {
        const uint8_t *e = &block[kProfiBusEvents + kProfiBusEventSize * size_t(i)];
        Event &event = events[i];
        event.delimiter = e[1];
        event.delimiterMask = e[2];
        event.headerCount = e[3] & 0x07;
        event.dataOffset = e[14];
        event.dataCount = e[15] & 0x0F;
        event.fixedOffset = (e[15] & 0x80) != 0;
        if (event.headerCount > kProfiBusMaxHeaders)
            return refuse("event " + std::to_string(i) + " compares " + std::to_string(event.headerCount) +
                          " header bytes, more than 5");
        if (event.dataCount > kProfiBusMaxUnits)
            return refuse("event " + std::to_string(i) + " compares " + std::to_string(event.dataCount) +
                          " data units, more than 8");
        std::copy(e + 4, e + 9, event.header);
        std::copy(e + 9, e + 14, event.headerMask);
        std::copy(e + 16, e + 24, event.data);
        std::copy(e + 24, e + 32, event.dataMask);
    }
    return true;
}

void PaProfiBusLineReader::Simple(uint8_t which, const char *why)
{
    const bool chosen = which < kTelegramStart    ? (errorChoices & (1u << which)) != 0
                        : which == kTelegramStart ? (frameChoices & 0x40) != 0
                                                  : (frameChoices & 0x20) != 0;
    if (simpleFound || !chosen)
        return;
    simpleFound = true;
    simpleCause = why;
}

uint32_t PaProfiBusLineReader::Feed(uint64_t sample, bool level)
{
    holding = 0;
    if (!started) {
        started = true;
        lastLevel = level;
        highSince = sample;
    }
    const bool falling = lastLevel && !level;
    if (!lastLevel && level)
        highSince = sample;
    lastLevel = level;
    if (phase == Phase::InCharacter) {
        const uint64_t characterEnd =
            characterStart + uint64_t(PaProfiBusFramesLine::kCharacterBits) * samplesPerBit;
        if (bitsTaken == PaProfiBusFramesLine::kCharacterBits && (falling || sample == characterEnd)) {
            EndCharacter();
        } else {
            if (sample == characterStart + uint64_t(bitsTaken) * samplesPerBit + samplePoint) {
                // A start bit that is high again was a glitch.
                if (bitsTaken == 0 && level) {
                    phase = Phase::Idle;
                    return holding;
                }
                shift = uint16_t(shift | (level ? 1u : 0u) << bitsTaken);
                ++bitsTaken;
            }
            return holding;
        }
    }
    const uint64_t idleBits = uint64_t(PaProfiBusFramesLine::kCharacterBits) * samplesPerBit;
    if (phase == Phase::WaitIdle && level && sample - highSince >= idleBits)
        phase = Phase::Idle;
    if (phase == Phase::Idle && falling)
        BeginCharacter(sample);
    return holding;
}

void PaProfiBusLineReader::BeginCharacter(uint64_t sample)
{
    if (telegram.empty()) {
        held = 0;
        Simple(kTelegramStart, "start of telegram");
    }
    phase = Phase::InCharacter;
    characterStart = sample;
    bitsTaken = 0;
    shift = 0;
}

void PaProfiBusLineReader::Resync()
{
    telegram.clear();
    expected = 0;
    phase = Phase::WaitIdle;
}

void PaProfiBusLineReader::EndCharacter()
{
    phase = Phase::Idle;
    const uint8_t value = uint8_t(shift >> 1);
    const bool parityBit = (shift >> 9) & 1u;
    const bool odd = (ProfiBusOnes(value) + (parityBit ? 1 : 0)) % 2 == 1;
    if (odd != ((errorChoices & kOddParity) != 0))
        Simple(kParityError, "parity error");
    if (!((shift >> 10) & 1u)) {
        Resync();
        return;
    }
    Take(value);
}

int PaProfiBusLineReader::HeaderLength() const
{
    switch (telegram.empty() ? 0 : telegram[0]) {
    case kSd1:
    case kSd3:
        return 3;
    case kSd2:
        return telegram.size() > 1 ? std::min<int>(kProfiBusMaxHeaders, telegram[1]) : kProfiBusMaxHeaders;
    case kSd4:
        return 2;
    default:
        return 0;
    }
}

size_t PaProfiBusLineReader::DataUnits() const
{
    if (telegram.empty())
        return 0;
    if (telegram[0] == kSd3)
        return kSd3Units;
    if (telegram[0] == kSd2 && telegram.size() > 1 && telegram[1] > kProfiBusMaxHeaders)
        return size_t(telegram[1] - kProfiBusMaxHeaders);
    return 0;
}

void PaProfiBusLineReader::Take(uint8_t value)
{
    telegram.push_back(value);
    const size_t n = telegram.size();
    const uint8_t sd = telegram[0];
    if (n == 1) {
        switch (value) {
        case kSd1:
            expected = 6;
            break;
        case kSd2:
            expected = 0;
            break;
        case kSd3:
            expected = 6 + kSd3Units;
            break;
        case kSd4:
            expected = 4;
            break;
        case kSc:
            expected = 1;
            break;
        default:
            Simple(kSdError, "SD error");
            Resync();
            return;
        }
    }
    if (sd == kSd2 && n == 3) {
        if (telegram[1] != telegram[2] || telegram[1] < 3) {
            Simple(kLeError, "LE error");
            Resync();
            return;
        }
        expected = kSd2Body + telegram[1] + 2;
    }
    if (sd == kSd2 && n == kSd2Body && value != kSd2) {
        Simple(kSdError, "SD error");
        Resync();
        return;
    }
    const size_t body = sd == kSd2 ? kSd2Body : 1;
    if (n == body + 2 && HeaderLength() >= 2 && (value & 0x7F) == kBroadcast)
        Simple(kDaSaError, "DA/SA error");
    const bool checked = sd == kSd1 || sd == kSd2 || sd == kSd3;
    if (checked && expected && n == expected - 1) {
        uint32_t sum = 0;
        for (size_t i = body; i + 1 < n; ++i)
            sum += telegram[i];
        if (uint8_t(sum) != value)
            Simple(kCheckError, "check sequence error");
    }
    if (sd != kSc && expected && n == expected && value != kEd)
        Simple(kEdError, "ED error");
    CheckEvents();
    if (expected && n == expected) {
        Simple(kTelegramEnd, "end of telegram");
        telegram.clear();
        expected = 0;
    }
}

void PaProfiBusLineReader::CheckEvents()
{
    const size_t i = telegram.size() - 1; // the character that just ended
    const size_t body = telegram[0] == kSd2 ? kSd2Body : 1;
    const size_t headers = size_t(HeaderLength());
    // The body ends before the check sequence (SD2: LE bytes).
    const size_t bodyEnd =
        telegram[0] == kSd2 && telegram.size() > 1 ? body + telegram[1] : body + headers + DataUnits();
    for (int k = 0; k < 8; ++k) {
        const Event &e = events[k];
        if ((held & (1u << k)) || ((telegram[0] ^ e.delimiter) & e.delimiterMask))
            continue;
        if (size_t(e.headerCount) > headers ||
            i >= bodyEnd + (e.headerCount == 0 && e.dataCount == 0 ? 1 : 0))
            continue;
        if (e.dataCount == 0) {
            if (i != (e.headerCount == 0 ? 0 : body + size_t(e.headerCount) - 1))
                continue;
        } else {
            if (i < body + headers)
                continue;
            const size_t unit = i - body - headers;
            if (unit >= DataUnits() || unit + 1 < size_t(e.dataCount))
                continue;
            const size_t first = unit + 1 - size_t(e.dataCount);
            if (first < size_t(e.dataOffset) || (e.fixedOffset && first != size_t(e.dataOffset)))
                continue;
            bool units = true;
            for (int d = 0; d < e.dataCount; ++d) {
                if ((telegram[body + headers + first + size_t(d)] ^ e.data[d]) & e.dataMask[d])
                    units = false;
            }
            if (!units)
                continue;
        }
        bool match = true;
        for (int h = 0; h < e.headerCount; ++h) {
            if ((telegram[body + size_t(h)] ^ e.header[h]) & e.headerMask[h])
                match = false;
        }
        if (match) {
            holding |= 1u << k;
            held |= uint8_t(1u << k);
        }
    }
}
