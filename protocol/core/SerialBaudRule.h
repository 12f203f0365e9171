#pragma once

#include <QString>
#include <QtGlobal>

// The baud rates a serial-line module accepts. The settings pages set the
// sample rate to ten times the baud rate, and the samples-per-bit quotient
// needs at most 200 MHz, so 20,000,000 baud is the most; the slowest preset
// of the pages, 110 baud, is the least.
namespace SerialBaudRule {

constexpr qint64 kLowest = 110;
constexpr qint64 kHighest = 20000000;
constexpr qint64 kDefault = 9600;
constexpr int kSamplesPerBit = 10;

// The rate a requested one gives: itself inside the limits, else the
// nearest limit.
qint64 Clamp(qint64 rate);
// The page's notice for a rate outside the limits, empty for one inside:
// "Baud rate %1 is outside %2 to %3; %4 is used."
QString Notice(qint64 requested);
// A stored rate as a decoder or block builder may use it: 0 or negative
// (no rate) gives the default, others the nearest rate inside the limits.
qint64 Stored(qint64 rate);

} // namespace SerialBaudRule
