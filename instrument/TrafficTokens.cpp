/*
 * Cuts one line into tokens and turns single tokens into numbers, ranges, bare text or lists of
 * frames. Tokens keeps the quotation marks, so a caller passes a quoted value on to Unquoted or
 * QuotedFrames to have them taken off. The functions share no state; Tokens, Number and Range
 * throw TrafficLineError, while QuotedFrames returns false with a reason.
 */
#include "instrument/TrafficTokens.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace TrafficTokens {

std::vector<std::string> Tokens(const std::string &line)
{
    std::vector<std::string> tokens;
    std::string current;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            current += c;
            // The backslash stays in the token and the character after it is taken unread, so \"
            // does not end the quoted part.
            if (c == '\\' && i + 1 < line.size())
                current += line[++i];
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == '#') {
            break;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted)
        throw TrafficLineError("unclosed quote");
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

uint64_t Number(const std::string &text, uint64_t maximum)
{
    // strtoull would turn -1 into a huge positive value without complaint, so a leading minus is
    // refused first.
    if (text.empty() || text[0] == '-')
        throw TrafficLineError("bad number \"" + text + "\"");
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (!end || *end != '\0' || value > maximum)
        throw TrafficLineError("bad number \"" + text + "\"");
    return value;
}

void Range(const std::string &text, uint64_t *low, uint64_t *high)
{
    // The search starts at the second character, so 3-7 splits into 3 and 7 while -5 goes whole to
    // Number, which refuses it.
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        *low = *high = Number(text);
        return;
    }
    *low = Number(text.substr(0, dash));
    *high = Number(text.substr(dash + 1));
    if (*high < *low)
        throw TrafficLineError("empty range \"" + text + "\"");
}

std::string Unquoted(const std::string &text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

bool QuotedFrames(const std::string &quoted, std::vector<std::vector<std::string>> *frames, std::string *why)
{
    const auto fail = [&](const char *reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return fail("frames must be quoted");
    frames->clear();
    std::stringstream list(Unquoted(quoted));
    std::string part;
    // getline gives no part after a final ';', so a trailing one is accepted, while ';;' between
    // frames yields an empty part and fails.
    while (std::getline(list, part, ';')) {
        std::stringstream words(part);
        std::vector<std::string> frame;
        for (std::string word; words >> word;)
            frame.push_back(word);
        if (frame.empty())
            return fail("empty frame");
        frames->push_back(frame);
    }
    if (frames->empty())
        return fail("no frames");
    return true;
}

} // namespace TrafficTokens
