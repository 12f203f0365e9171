#include "instrument/PaProfiBusFrames.h"

#include "instrument/PaBusTokenForms.h"

namespace {
constexpr uint64_t kCharacterBits = 11;
constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kStart = 1u << 9;
constexpr uint32_t kValid = 1u << 10;
constexpr int kCodeShift = 11;
constexpr uint8_t kEndDelimiter = 0x16;
constexpr uint8_t kBadEndDelimiter = 0x17;
constexpr int kFcsCode = 2;
constexpr int kSdCode = 3;
constexpr int kEdCode = 4;
constexpr int kLeCode = 5;
constexpr int kSaCode = 6;

constexpr size_t kChannelByte = 8;
constexpr size_t kBitTimeByte = 137;
constexpr size_t kShiftByte = 141;
constexpr size_t kPolarityByte = 142;
constexpr uint8_t kShift = 0x40;
constexpr uint8_t kPortChannels[2] = {14, 15};
constexpr uint8_t kChannelLimit = 64;

enum class Form
{
    Raw,
    Sd1,
    Sd2,
    Sd3,
    Sd4,
    Sc,
};

struct Kind
{
    const char *name;
    Form form;
    uint8_t delimiter;
};
const Kind kKinds[] = {
    {"SD1", Form::Sd1, 0x10}, {"SD2", Form::Sd2, 0x68}, {"SD3", Form::Sd3, 0xA2},
    {"SD4", Form::Sd4, 0xDC}, {"SC", Form::Sc, 0xE5},
};
const char *const kFlags[] = {"BADFCS", "BADSD", "BADED", "BADLE", "BADSA", "NOEND"};

const Kind *FindKind(const std::string &name)
{
    for (const Kind &kind : kKinds) {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

struct Draft
{
    const Kind *kind = nullptr; // null: bytes as they stand
    std::vector<uint8_t> bytes;
    std::vector<int> codes;
    std::vector<std::string> flags;
    bool Has(const char *flag) const
    {
        for (const std::string &f : flags) {
            if (f == flag)
                return true;
        }
        return false;
    }
};

// Code of the byte at `at`, set when none was given.
void Mark(std::vector<int> &codes, size_t at, int code)
{
    if (at < codes.size() && codes[at] == 0)
        codes[at] = code;
}
} // namespace

bool PaProfiBusFrames::IsMarker(const std::string &token) const
{
    if (FindKind(token))
        return true;
    for (const char *flag : kFlags) {
        if (token == flag)
            return true;
    }
    return false;
}

bool PaProfiBusFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

uint8_t PaProfiBusFrames::Fcs(const std::vector<uint8_t> &bytes)
{
    uint32_t sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return uint8_t(sum);
}

std::vector<PaProfiBusFrames::Telegram> PaProfiBusFrames::Telegrams(const std::vector<PaToken> &busTokens)
{
    std::vector<Draft> drafts;
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Marker) {
            if (const Kind *kind = FindKind(token.marker)) {
                drafts.emplace_back();
                drafts.back().kind = kind;
            } else {
                if (drafts.empty())
                    drafts.emplace_back();
                drafts.back().flags.push_back(token.marker);
            }
            continue;
        }
        // An SC carries no bytes: those after it begin bytes as they stand.
        if (drafts.empty() || (drafts.back().kind && drafts.back().kind->form == Form::Sc))
            drafts.emplace_back();
        Draft &d = drafts.back();
        for (uint32_t i = 0; i < token.repeat; ++i) {
            d.bytes.push_back(uint8_t(token.value));
            d.codes.push_back(token.errorCode);
        }
    }

    std::vector<Telegram> telegrams;
    for (const Draft &d : drafts) {
        Telegram t;
        t.end = !d.Has("NOEND");
        if (!d.kind) {
            t.bytes = d.bytes;
            t.codes = d.codes;
            telegrams.push_back(t);
            continue;
        }
        const uint8_t delimiter = uint8_t(d.kind->delimiter + (d.Has("BADSD") ? 1 : 0));
        const auto add = [&t](uint8_t byte, int code) {
            t.bytes.push_back(byte);
            t.codes.push_back(code);
        };
        add(delimiter, d.Has("BADSD") ? kSdCode : 0);
        if (d.kind->form == Form::Sc) {
            telegrams.push_back(t);
            continue;
        }
        size_t saAt = 2;
        if (d.kind->form == Form::Sd2) {
            const uint8_t le = uint8_t(d.bytes.size());
            const bool badLe = d.Has("BADLE");
            add(le, 0);
            add(uint8_t(le + (badLe ? 1 : 0)), badLe ? kLeCode : 0);
            add(delimiter, 0);
            saAt = 5;
        }
        const size_t covered = t.bytes.size();
        for (size_t i = 0; i < d.bytes.size(); ++i)
            add(d.bytes[i], d.codes[i]);
        if (d.Has("BADSA"))
            Mark(t.codes, saAt, kSaCode);
        if (d.kind->form != Form::Sd4) {
            const std::vector<uint8_t> sum(t.bytes.begin() + long(covered), t.bytes.end());
            const bool badFcs = d.Has("BADFCS");
            add(uint8_t(Fcs(sum) + (badFcs ? 1 : 0)), badFcs ? kFcsCode : 0);
        }
        const bool badEd = d.Has("BADED");
        add(badEd ? kBadEndDelimiter : kEndDelimiter, badEd ? kEdCode : 0);
        telegrams.push_back(t);
    }
    return telegrams;
}

void PaProfiBusFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                              std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    for (const Telegram &t : Telegrams(busTokens)) {
        for (size_t i = 0; i < t.bytes.size(); ++i) {
            uint32_t data = kValid | t.bytes[i] | (uint32_t(t.codes[i] & 7) << kCodeShift);
            if (i == 0)
                data |= kStart;
            out.push_back({data, kCharacterBits});
        }
        if (t.bytes.empty() || !t.end)
            continue;
        if (choices.Coin())
            out.back().data |= kEnd;
        else
            out.push_back({kEnd, 1});
    }
}

bool PaProfiBusFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "PROFIBUS configuration block: " + reason;
        return false;
    };
    if (block.size() <= kPolarityByte)
        return refuse("shorter than its polarity byte");
    const uint8_t channel = block[kChannelByte];
    const bool port = channel == kPortChannels[0] && block[kChannelByte + 1] == kPortChannels[1];
    if (!port && (channel >= kChannelLimit || block[kChannelByte + 1] != 0))
        return refuse("line channel " + std::to_string(channel) + " is neither an LA channel nor the port");
    if ((block[kBitTimeByte] | block[kBitTimeByte + 1]) == 0)
        return refuse("bit time 0");
    if (block[kShiftByte] != kShift)
        return refuse("byte 141 is " + std::to_string(block[kShiftByte]) + ", not 64");
    if ((block[kPolarityByte] & 0x7F) != 0)
        return refuse("polarity byte " + std::to_string(block[kPolarityByte]) + " is neither 0 nor 128");
    return true;
}

const char *PaProfiBusFrames::DefaultTraffic() const
{
    // The bus's own exchange of master 3: a data exchange with slave 2 (the
    // master's output data, the slave's input data, through the SAPs 3C and
    // 3E), a request slave 4 answers with a negative acknowledge, and a status
    // request with a wrong check sequence.
    return "seed 1720\n"
           "pa-profibus DP rate=1500000 frames=\"SD2 82 83 7D 3C 3E 01 02; SD2 83 82 08 3C 3E 11 22; "
           "SD1 04 03 5D; SD1 03 04 01; SD1 02 03 49 BADFCS\" gap=20-60 repeat=25\n";
}
