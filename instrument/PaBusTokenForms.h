#pragma once

// Pieces the serial-bus forms of the stand-in's PA traffic share: the byte
// token with its suffixes ("HH", "HH!" flagged, "HHxN" sent N times, and a
// second byte "HH/HH") and the seeded choices between equivalent encodings.

#include "instrument/PaTraffic.h"

#include <cstdint>
#include <string>

namespace PaBusTokenForms {

// Reads "HH[/HH][!][xN]"; false for any other text (and for the plain forms
// "HH" and "HH:eN", which the common grammar reads). `allowSecond` and
// `allowFlag` say which suffixes the bus knows.
bool ParseByteToken(const std::string &text, bool allowSecond, bool allowFlag, PaToken *token);

// A small seeded generator (splitmix64) for a renderer's choices.
class Choices
{
public:
    explicit Choices(uint64_t seed) : state(seed) {}
    uint64_t Next();
    // True about one time in two.
    bool Coin() { return (Next() >> 33) & 1; }

private:
    uint64_t state;
};

} // namespace PaBusTokenForms
