#include "instrument/PaTraffic.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <sstream>

namespace {

using TrafficTokens::Number;
using TrafficTokens::Range;

constexpr uint64_t kMaxJunk = 1000000;
constexpr uint64_t kMaxSpecialValue = 0xFFF;
// Keeps the tick arithmetic of the stream inside 64 bits.
constexpr uint64_t kMaxBitRate = 10000000000ull;

// "key=value" split; false for a token without "=".
bool KeyValue(const std::string &token, std::string *key, std::string *value)
{
    const size_t equals = token.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    *key = token.substr(0, equals);
    *value = token.substr(equals + 1);
    return true;
}

bool IsHexByte(const std::string &text)
{
    return text.size() == 2 && std::isxdigit(static_cast<unsigned char>(text[0])) &&
           std::isxdigit(static_cast<unsigned char>(text[1]));
}

PaToken Special(int kind, const std::string &value)
{
    PaToken token;
    token.kind = PaToken::Kind::Special;
    token.specialKind = kind;
    token.value = static_cast<uint32_t>(Number(value, kMaxSpecialValue));
    return token;
}

PaToken FrameToken(const std::string &text, const PaFrameRenderer &renderer)
{
    PaToken token;
    if (renderer.ParseBusToken(text, &token))
        return token;
    const std::string refused = renderer.RefusedToken(text);
    if (!refused.empty())
        throw TrafficLineError(refused);
    if (renderer.IsMarker(text)) {
        token.kind = PaToken::Kind::Marker;
        token.marker = text;
        return token;
    }
    const size_t colon = text.find(':');
    if (IsHexByte(text.substr(0, colon))) {
        token.kind = PaToken::Kind::Byte;
        token.value = static_cast<uint32_t>(std::stoul(text.substr(0, 2), nullptr, 16));
        if (colon != std::string::npos) {
            const std::string code = text.substr(colon + 1);
            if (code.size() < 2 || code[0] != 'e')
                throw TrafficLineError("bad error code in \"" + text + "\"");
            if (!renderer.TakesErrorCodes())
                throw TrafficLineError(std::string("the ") + renderer.Bus() + " records carry no error code (\"" +
                                       text + "\")");
            token.errorCode = static_cast<int>(Number(code.substr(1), 255));
        }
        return token;
    }
    static const std::pair<const char *, PaToken::Kind> words[] = {
        {"empty", PaToken::Kind::Empty},
        {"lost", PaToken::Kind::Lost},
        {"trigger", PaToken::Kind::Trigger},
        {"cut", PaToken::Kind::Cut},
    };
    for (const auto &word : words) {
        if (text == word.first) {
            token.kind = word.second;
            return token;
        }
    }
    if (text == "status")
        return Special(1, "0");
    std::string key;
    std::string value;
    if (!KeyValue(text, &key, &value))
        throw TrafficLineError("unknown frame token \"" + text + "\" for " + renderer.Bus());
    if (key == "raw") {
        token.kind = PaToken::Kind::Raw;
        token.value = static_cast<uint32_t>(Number(value, 0xFFFFFFFFu));
    } else if (key == "junk") {
        token.kind = PaToken::Kind::Junk;
        token.value = static_cast<uint32_t>(Number(value, kMaxJunk));
    } else if (key == "idle") {
        token.kind = PaToken::Kind::Idle;
        token.value = static_cast<uint32_t>(Number(value, 0xFFFFFFFFu));
    } else if (key == "status") {
        return Special(1, value);
    } else if (key == "analog1") {
        return Special(2, value);
    } else if (key == "analog2") {
        return Special(3, value);
    } else if (key == "twobyte") {
        return Special(4, value);
    } else if (key == "special") {
        const size_t colon2 = value.find(':');
        if (colon2 == std::string::npos)
            throw TrafficLineError("special takes kind:value");
        PaToken special = Special(0, value.substr(colon2 + 1));
        special.specialKind = static_cast<int>(Number(value.substr(0, colon2), 15));
        return special;
    } else {
        throw TrafficLineError("unknown frame token \"" + text + "\" for " + renderer.Bus());
    }
    return token;
}

std::vector<PaFrame> Frames(const std::string &quoted, const PaFrameRenderer &renderer)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        throw TrafficLineError("frames must be quoted");
    std::vector<PaFrame> frames;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string text;
    while (std::getline(list, text, ';')) {
        PaFrame frame;
        std::istringstream words(text);
        std::string word;
        while (words >> word)
            frame.tokens.push_back(FrameToken(word, renderer));
        if (frame.tokens.empty())
            throw TrafficLineError("empty frame");
        frames.push_back(frame);
    }
    if (frames.empty())
        throw TrafficLineError("no frames");
    return frames;
}

} // namespace

std::vector<PaFrame> PaFramesOf(const std::string &quoted, const PaFrameRenderer &renderer)
{
    return Frames(quoted, renderer);
}

namespace {

PaSource Source(const std::vector<std::string> &tokens, const PaFrameRenderer &renderer)
{
    if (tokens.size() < 2 || tokens[1].find('=') != std::string::npos)
        throw TrafficLineError("a source needs a kind and a name");
    PaSource source;
    source.bus = renderer.Bus();
    source.name = tokens[1];
    for (size_t i = 2; i < tokens.size(); ++i) {
        std::string key;
        std::string value;
        if (!KeyValue(tokens[i], &key, &value))
            throw TrafficLineError("expected key=value, got \"" + tokens[i] + "\"");
        if (key == "rate")
            source.bitRate = Number(value, kMaxBitRate);
        else if (key == "frames")
            source.frames = Frames(value, renderer);
        else if (key == "gap")
            Range(value, &source.gapMin, &source.gapMax);
        else if (key == "repeat")
            source.repeat = Number(value, 1000000000);
        else if (key == "start")
            source.start = Number(value);
        else if (key == "device")
            source.device = static_cast<int>(Number(value, 9));
        else {
            std::string why;
            if (!renderer.BusKey(key, value, &why))
                throw TrafficLineError(why);
            source.busKeys.emplace_back(key, value);
        }
    }
    if (source.frames.empty() && renderer.DefaultFrames())
        source.frames = Frames(std::string("\"") + renderer.DefaultFrames() + "\"", renderer);
    if (source.bitRate == 0)
        source.bitRate = renderer.DefaultBitRate();
    if (source.bitRate == 0)
        throw TrafficLineError(source.name + ": rate missing");
    if (source.frames.empty())
        throw TrafficLineError(source.name + ": frames missing");
    return source;
}

PaFault ParseFault(const std::vector<std::string> &tokens)
{
    static const std::pair<const char *, PaFault::Kind> kinds[] = {
        {"odd-length", PaFault::Kind::OddLength},
        {"long-block", PaFault::Kind::LongBlock},
        {"negative-length", PaFault::Kind::NegativeLength},
        {"null-block", PaFault::Kind::NullBlock},
        {"drop", PaFault::Kind::Drop},
        {"full-buffer", PaFault::Kind::FullBuffer},
        {"lose-device", PaFault::Kind::LoseDevice},
        {"laread-overrun", PaFault::Kind::LaReadOverrun},
        {"laread-negative", PaFault::Kind::LaReadNegative},
        {"laread-no-signature", PaFault::Kind::LaReadNoSignature},
    };
    if (tokens.size() < 2)
        throw TrafficLineError("pa-fault needs a kind");
    PaFault fault;
    bool known = false;
    for (const auto &kind : kinds) {
        if (tokens[1] == kind.first) {
            fault.kind = kind.second;
            known = true;
        }
    }
    if (!known)
        throw TrafficLineError("unknown fault \"" + tokens[1] + "\"");
    for (size_t i = 2; i < tokens.size(); ++i) {
        std::string key;
        std::string value;
        if (!KeyValue(tokens[i], &key, &value))
            throw TrafficLineError("expected key=value, got \"" + tokens[i] + "\"");
        if (key == "block")
            fault.block = Number(value);
        else if (key == "count")
            fault.count = Number(value);
        else if (key == "bytes")
            fault.bytes = Number(value, 3);
        else if (key == "at")
            fault.at = Number(value);
        else if (key == "chunk")
            fault.chunk = Number(value);
        else
            throw TrafficLineError("unknown key \"" + key + "\"");
    }
    if (fault.block == 0 || fault.chunk == 0 || fault.count == 0 || fault.bytes == 0)
        throw TrafficLineError("block, chunk, count and bytes count from 1");
    return fault;
}

// "W:R" or "W:R:full": 16-bit positions of the device buffer.
PaStatusPoll StatusPoll(const std::string &entry)
{
    const size_t first = entry.find(':');
    if (first == std::string::npos)
        throw TrafficLineError("a pa-status entry is write:read[:full], not \"" + entry + "\"");
    const size_t second = entry.find(':', first + 1);
    PaStatusPoll poll;
    poll.write = static_cast<uint16_t>(Number(entry.substr(0, first), 0xFFFF));
    poll.read = static_cast<uint16_t>(
        Number(entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1), 0xFFFF));
    if (second != std::string::npos) {
        if (entry.substr(second + 1) != "full")
            throw TrafficLineError("a pa-status entry ends in \":full\" or nothing, not \"" + entry + "\"");
        poll.full = true;
    }
    return poll;
}

uint64_t SingleNumber(const std::vector<std::string> &tokens)
{
    if (tokens.size() != 2)
        throw TrafficLineError(tokens[0] + " takes one number");
    return Number(tokens[1]);
}

} // namespace

const PaFault *PaTraffic::Fault(PaFault::Kind kind) const
{
    for (const PaFault &fault : faults) {
        if (fault.kind == kind)
            return &fault;
    }
    return nullptr;
}

bool PaTraffic::ParseLine(const std::vector<std::string> &tokens, std::string *error)
{
    try {
        if (tokens.empty() || !IsPaLine(tokens[0]))
            throw TrafficLineError("not a pa- line");
        const std::string &what = tokens[0];
        if (what == "pa-records") {
            recordLimit = SingleNumber(tokens);
        } else if (what == "pa-pace") {
            pace = SingleNumber(tokens);
        } else if (what == "pa-blocks") {
            if (tokens.size() != 2)
                throw TrafficLineError("pa-blocks takes min-max");
            uint64_t low = 0;
            uint64_t high = 0;
            Range(tokens[1], &low, &high);
            if (low < 4)
                throw TrafficLineError("a block holds at least one word");
            blockMin = low;
            blockMax = high;
        } else if (what == "pa-monitor") {
            std::string key;
            std::string value;
            if (tokens.size() != 2 || !KeyValue(tokens[1], &key, &value) || key != "step")
                throw TrafficLineError("pa-monitor takes step=<bytes>");
            monitorStep = Number(value);
            if (monitorStep < 4)
                throw TrafficLineError("a monitor step holds at least one word");
        } else if (what == "pa-fault") {
            faults.push_back(ParseFault(tokens));
        } else if (what == "pa-status") {
            if (tokens.size() < 2)
                throw TrafficLineError("pa-status takes write:read[:full] entries");
            std::vector<PaStatusPoll> polls;
            for (size_t i = 1; i < tokens.size(); ++i)
                polls.push_back(StatusPoll(tokens[i]));
            statusPolls.insert(statusPolls.end(), polls.begin(), polls.end());
        } else {
            const PaFrameRenderer *renderer = PaFrameRenderers::Find(what.substr(3));
            if (!renderer)
                throw TrafficLineError("unknown bus \"" + what + "\"");
            PaSource source = Source(tokens, *renderer);
            for (const PaSource &other : sources) {
                if (other.name == source.name)
                    throw TrafficLineError("name \"" + source.name + "\" used twice");
            }
            sources.push_back(source);
        }
    } catch (const TrafficLineError &e) {
        if (error)
            *error = e.text;
        return false;
    }
    return true;
}
