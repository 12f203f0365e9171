#pragma once

// The pieces every line of a traffic description is read with: its tokens
// (blank-separated, "…" kept whole, "#" ends the line) and its numbers.
// Each throws TrafficLineError with the reason; the description's parser
// adds the line number.

#include <cstdint>
#include <string>
#include <vector>

class TrafficLineError
{
public:
    explicit TrafficLineError(std::string text) : text(std::move(text)) {}
    std::string text;
};

namespace TrafficTokens {
std::vector<std::string> Tokens(const std::string &line);
// A decimal, 0x hexadecimal or 0 octal number, at most `maximum`.
uint64_t Number(const std::string &text, uint64_t maximum = UINT64_MAX);
// "a-b" as a closed range, or "a" alone.
void Range(const std::string &text, uint64_t *low, uint64_t *high);
// The text between the quotes of "…", or the text itself without quotes.
std::string Unquoted(const std::string &text);
// The words of each ';'-separated frame of a quoted frames list; false
// with the reason for a list without its quotes, an empty frame or none.
bool QuotedFrames(const std::string &quoted, std::vector<std::vector<std::string>> *frames, std::string *why);
} // namespace TrafficTokens
