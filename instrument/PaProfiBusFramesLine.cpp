#include "instrument/PaProfiBusFramesLine.h"

#include "instrument/PaProfiBusFrames.h"
#include "instrument/PaTraffic.h"
#include "instrument/TrafficTokens.h"

#include <sstream>

namespace {

// Carried on a token's error code through the telegram builder: the byte's
// parity bit goes out inverted. The records' own codes are 1-7.
constexpr int kProfiBusParityMark = 8;
constexpr const char *kProfiBusParitySuffix = ":p";

const char *const kProfiBusHeaderNames[] = {"da", "sa", "fc", "dsap", "ssap"};

struct ProfiBusForm
{
    const char *kind;
    int headers;
    bool lengthBytes;
    bool checkSequence;
};
constexpr ProfiBusForm kProfiBusForms[] = {
    {"SD1", 3, false, true},  {"SD2", 5, true, true},  {"SD3", 3, false, true},
    {"SD4", 2, false, false}, {"SC", 0, false, false},
};

const ProfiBusForm *ProfiBusFormOf(const std::vector<PaToken> &tokens)
{
    if (tokens.empty() || tokens.front().kind != PaToken::Kind::Marker)
        return nullptr;
    for (const ProfiBusForm &form : kProfiBusForms) {
        if (tokens.front().marker == form.kind)
            return &form;
    }
    return nullptr;
}

// The field names of a telegram's characters by its form.
std::vector<std::string> ProfiBusFieldNames(const ProfiBusForm *form, size_t count)
{
    std::vector<std::string> names(count, "du");
    if (!form || count == 0)
        return names;
    names[0] = "sd";
    if (form->headers == 0)
        return names;
    size_t first = 1;
    if (form->lengthBytes) {
        const char *const length[] = {"le", "ler", "sd2"};
        for (size_t i = 0; i < 3 && first < count; ++i)
            names[first++] = length[i];
    }
    size_t last = count;
    if (last > first)
        names[--last] = "ed";
    if (form->checkSequence && last > first)
        names[--last] = "fcs";
    for (size_t i = first, h = 0; i < last && h < size_t(form->headers); ++i, ++h)
        names[i] = kProfiBusHeaderNames[h];
    return names;
}

} // namespace

namespace PaProfiBusFramesLine {

bool ParseTelegrams(const std::string &quoted, std::vector<PaProfiBusLineTelegram> *telegrams,
                    std::string *why)
{
    const auto fail = [&](const std::string &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    const PaProfiBusFrames renderer;
    std::vector<PaProfiBusLineTelegram> out;
    std::stringstream list(TrafficTokens::Unquoted(quoted));
    std::string segment;
    while (std::getline(list, segment, ';')) {
        std::istringstream words(segment);
        std::string word;
        std::vector<PaToken> tokens;
        while (words >> word) {
            const size_t suffix = word.size() > 2 ? word.size() - 2 : std::string::npos;
            const bool badParity =
                suffix != std::string::npos && word.compare(suffix, 2, kProfiBusParitySuffix) == 0;
            const std::string text = badParity ? word.substr(0, suffix) : word;
            std::vector<PaFrame> frame;
            try {
                frame = PaFramesOf("\"" + text + "\"", renderer);
            } catch (const TrafficLineError &error) {
                return fail(error.text);
            }
            PaToken token = frame.front().tokens.front();
            const bool wire = (token.kind == PaToken::Kind::Byte && token.errorCode == 0) ||
                              (token.kind == PaToken::Kind::Marker && !badParity);
            if (!wire)
                return fail("\"" + word + "\" is a record form, not a PROFIBUS telegram on the wire");
            if (badParity)
                token.errorCode = kProfiBusParityMark;
            tokens.push_back(token);
        }
        if (tokens.empty())
            return fail("empty frame");
        const std::vector<PaProfiBusFrames::Telegram> built = PaProfiBusFrames::Telegrams(tokens);
        if (built.size() != 1 || built.front().bytes.empty())
            return fail("a frame is one telegram, its kind first (\"" + segment + "\")");
        PaProfiBusLineTelegram telegram;
        telegram.bytes = built.front().bytes;
        for (int code : built.front().codes)
            telegram.badParity.push_back(code == kProfiBusParityMark);
        telegram.fields = ProfiBusFieldNames(ProfiBusFormOf(tokens), telegram.bytes.size());
        out.push_back(telegram);
    }
    if (out.empty())
        return fail("no frames");
    if (telegrams)
        *telegrams = out;
    return true;
}

void AppendTelegram(const PaProfiBusLineTelegram &telegram, std::vector<bool> &bits,
                    PaProfiBusTelegramBits *where)
{
    PaProfiBusTelegramBits place;
    place.start = bits.size();
    place.fields = telegram.fields;
    for (size_t i = 0; i < telegram.bytes.size(); ++i) {
        const uint8_t byte = telegram.bytes[i];
        bool parity = false;
        bits.push_back(false);
        for (int b = 0; b < 8; ++b) {
            const bool bit = (byte >> b) & 1u;
            parity ^= bit;
            bits.push_back(bit);
        }
        bits.push_back(parity != (i < telegram.badParity.size() && telegram.badParity[i]));
        bits.push_back(true);
        place.characters.push_back(bits.size());
    }
    place.end = bits.size();
    if (where)
        *where = place;
}

std::vector<std::pair<std::string, std::string>> Fields(const PaProfiBusTelegramBits &where)
{
    const char *const names[] = {"sd", "le",   "ler",  "sd2",  "da",  "sa",
                                 "fc", "dsap", "ssap", "data", "fcs", "ed"};
    std::vector<std::pair<std::string, std::string>> out{{"start", std::to_string(where.start)}};
    for (const char *name : names) {
        const std::string key = name;
        std::string value;
        for (size_t i = 0; i < where.fields.size() && i < where.characters.size(); ++i) {
            if (where.fields[i] == key || (key == "data" && where.fields[i] == "du"))
                value += (value.empty() ? "" : ",") + std::to_string(where.characters[i]);
        }
        out.emplace_back(key, value.empty() ? (key == "data" ? "" : "0") : value);
    }
    out.emplace_back("end", std::to_string(where.end));
    return out;
}

} // namespace PaProfiBusFramesLine
