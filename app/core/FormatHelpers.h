#pragma once

#include <QString>

// Value and text formatters shared by the whole program. Their exact output
// (units, digits, rounding, spacing) is visible in read-outs, reports and
// exports, and report searches match against it. All are pure and safe on
// any thread. Times are in picoseconds, frequencies in hertz, voltages in
// microvolts; the decimal point is always ".".

// Time with engineering unit ("ps" to "s"), no blank before the unit:
// 1500 ps with 3 digits gives "1.500ns"; a whole value has no decimals.
// The fraction is rounded half up to digits decimals (0 or fewer: rounded to
// a whole number); trim drops trailing zeros but keeps one decimal.
QString FormatEngineeringValue(double picoseconds, int digits, bool trim);
// As FormatEngineeringValue with one blank before the unit: "1.500 ns".
QString FormatEngineeringValueFixed(double picoseconds, int digits, bool trim);

// Zero-terminated time text into buffer (at most size bytes, cut to fit):
// "%d%s" when whole, else three decimals cut, not rounded ("1.234us").
void FormatTimeText(double picoseconds, char *buffer, int size);

// "ps", "ns", "us", "ms", "s" for 0 to 4; empty text for any other index.
QString TimeUnitName(int index);

// "< 0.1Hz" below 0.1 Hz, else up to "GHz" with digits decimals (rounded
// half up, trailing zeros kept; 0 digits cuts the fraction).
QString FormatFrequencyText(double hertz, int digits);

// Scales value (in uV) by thousands in place, cutting toward zero, and
// returns its unit: "uV", "mV", "V" or "kV".
QString FormatVoltageText(qint64 &value);

// (bits + 3) / 4 upper-case hexadecimal digits of the low bits of value.
QString HexText(quint64 value, int bits);
// HexText followed by "h".
QString HexTextH(quint64 value, int bits);

// Bus value display types of FormatBusValue.
enum BusValueType
{
    BusValueHex = 0,
    BusValueDecimal = 1,
    BusValueOctal = 2,
    BusValueBinary = 3,
    BusValueCharacter = 4,
};
// Flag bit 0 of FormatBusValue: show the Gray code of the value.
constexpr int BusValueGrayCode = 0x01;

// The value in the given display type; an unknown type gives an empty text.
QString FormatBusValue(int flags, quint64 value, int type, int bits);

// Channel numbers from 4096 on are oscilloscope channels: "DSO CH1" onward.
QString ChannelNumberText(int channel);

// "%1:%2:%3": hours, minutes and seconds of an elapsed time, each at least
// two digits with leading zeros; hours are not wrapped. A negative time
// reads as 0.
QString FormatElapsedTime(qint64 milliseconds);

// h:mm:ss.mmm.uuu.nnn of a time in picoseconds, leading parts left out.
QString FormatTimestampText(qint64 ps);

// The first maxLength characters and "..." when the text is longer.
QString ElideText(const QString &text, int maxLength);
// Shortens a path at its "/" separators, keeping the head up to the first
// "/" and the tail: "C:/.../Documents/data/capture.VKW". Up to 4 characters
// longer than maxLength.
QString ElidePathText(const QString &path, int maxLength);

// The leading decimal number of the text, times 1000 when the text holds a
// "K", else 10^6 for "M", else 10^9 for "G" (any case), cut toward zero.
qint64 ParseKiloValue(const QString &text);

// True when pattern occurs in the first bufferLength bytes of buffer,
// comparing the letters a to z without regard to case.
bool ContainsNoCase(const char *buffer, const char *pattern, int bufferLength, int patternLength);

// Index of the first byte at or after start of the text (local 8-bit code)
// that is one of the bytes of the zero-terminated set; -1 when none is.
int IndexOfAnyChar(const QString &text, const char *set, int start);

// True when the version text contains the character "5" anywhere.
bool IsOsVersion5(const QString &versionText);
// The same for the running system: a fixed false, whatever the kernel
// release (KernelVersionText()) reads.
bool IsOsVersion5();
// "major.minor.patch" of the running kernel's release, in decimal.
QString KernelVersionText();
