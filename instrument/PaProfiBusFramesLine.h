#pragma once

// The PROFIBUS line on the wire for the stand-in's channel traffic: a
//   profibus NAME channel=C rate=R frames="<telegram>; ..." [gap=min-max]
//       [start=sample] [repeat=n]
// line carries one telegram per frame, written in "pa-profibus" tokens
// (PaProfiBusFrames.h: the kind SD1, SD2, SD3, SD4 or SC, the bytes "HH"
// and "HHxN", BADFCS, BADSD, BADED, BADLE; the frame check sequence, the
// end delimiter and SD2's length bytes are added as there), and takes one
// form of its own: "HH:p" sends the byte with its parity bit inverted. A
// character is eleven bits: a start bit (low), the eight data bits least
// significant first, even parity and a stop bit (high); the line idles
// high. Every telegram follows 33 idle bit times (the bus's sync time) and
// a seeded gap of gap= more; its characters follow each other without a
// pause. The record forms ("HH:eN", raw=, junk=, ...) do not reach a wire.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PaProfiBusLineTelegram
{
    std::vector<uint8_t> bytes;
    std::vector<bool> badParity;
    // The field each character is: "sd", "le", "ler", "sd2", "da", "sa",
    // "fc", "dsap", "ssap", "du", "fcs", "ed" ("du" too for the bytes of a
    // telegram without a kind).
    std::vector<std::string> fields;
};

// Where one sent telegram's characters end: the bit (from the source's
// first bit time) right after each character's stop bit.
struct PaProfiBusTelegramBits
{
    uint64_t start = 0; // the start bit of the first character
    std::vector<uint64_t> characters;
    std::vector<std::string> fields;
    uint64_t end = 0; // after the last character
};

namespace PaProfiBusFramesLine {

constexpr int kCharacterBits = 11;
constexpr int kSyncBits = 33;

// The telegrams of a quoted frame list; false with the reason for a token
// the wire does not carry.
bool ParseTelegrams(const std::string &quoted, std::vector<PaProfiBusLineTelegram> *telegrams,
                    std::string *why);

// Appends the telegram's bits (true high) to `bits` from bits.size(), the
// characters' ends into `where`.
void AppendTelegram(const PaProfiBusLineTelegram &telegram, std::vector<bool> &bits,
                    PaProfiBusTelegramBits *where);

// The frame boundaries of a telegram whose positions are samples, as the
// stand-in's control tells them: start, sd, le, ler, sd2, da, sa, fc, dsap,
// ssap, data (a list, comma apart), fcs, ed and end, each the first sample
// after the character (start: the telegram's first sample; "0": the
// telegram has no such character).
std::vector<std::pair<std::string, std::string>> Fields(const PaProfiBusTelegramBits &where);

} // namespace PaProfiBusFramesLine
