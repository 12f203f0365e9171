#pragma once

#include <QString>
#include <QtGlobal>

// The baud rates a serial-line module accepts. The settings pages set the
// sample rate to ten times the baud rate, and the samples-per-bit quotient
// needs at most 200 MHz, so 20,000,000 baud is the most a line can take (a
// module may take less); the slowest preset of the pages, 110 baud, is the
// least.
namespace SerialBaudRule {

constexpr qint64 kLowest = 110;
constexpr qint64 kHighest = 20000000;
constexpr qint64 kDefault = 9600;
constexpr int kSamplesPerBit = 10;

// The rate a requested one gives: itself inside the limits (110 to
// `highest`), else the nearest limit.
qint64 Clamp(qint64 rate, qint64 highest = kHighest);
// The page's notice for a rate outside the limits, empty for one inside:
// "Baud rate %1 is outside %2 to %3; %4 is used." `used` is the rate
// taken instead (by default the nearest limit).
QString Notice(qint64 requested, qint64 highest = kHighest, qint64 used = -1);
// A stored rate as a decoder or block builder may use it: 0 or negative
// (no rate) gives the default, others the nearest rate inside the limits.
qint64 Stored(qint64 rate, qint64 highest = kHighest);
// The rate a page confirms from the text of its rate control (`typed`, 0
// for a text that is no number) and the stored rate; the notice is set
// when the rate differs from what was typed.
qint64 Confirmed(qint64 typed, qint64 stored, qint64 highest, QString *notice);

// A module's own limits, where its bus has a slowest rate above 110 baud
// (LIN: 300 to 5,000,000). The functions above are these with the lowest
// limit at 110.
struct Limits
{
    qint64 lowest = kLowest;
    qint64 highest = kHighest;
};
qint64 Clamp(qint64 rate, const Limits &limits);
QString Notice(qint64 requested, const Limits &limits, qint64 used = -1);
qint64 Stored(qint64 rate, const Limits &limits);
qint64 Confirmed(qint64 typed, qint64 stored, const Limits &limits, QString *notice);

} // namespace SerialBaudRule
