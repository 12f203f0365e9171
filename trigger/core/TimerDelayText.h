#pragma once

#include <QString>
#include <QtGlobal>

// The delay texts of the timer editor: a delay in nanoseconds shown in one
// of four units, and read back from what the user typed.
namespace TimerDelayText {

enum Unit { Ns = 0, Us = 1, Ms = 2, S = 3 };
constexpr int kUnitCount = 4;

QString UnitName(int unit); // "ns", "us", "ms", "S"
// The largest unit the delay is a whole multiple of ("ns" for 0).
int NaturalUnit(quint64 delayNs);
// "ns" the whole number, else the value in the unit with 3, 6 or 9
// decimals.
QString Text(quint64 delayNs, int unit);
// The delay a text gives in the unit. "ns" takes a whole decimal number
// only ("1.5" gives 0); the other units a decimal number, read exactly (no
// rounding through binary fractions: "1.001" us is 1001 ns) and truncated
// to whole nanoseconds. A text that is no number, or a negative one, gives
// 0; a delay beyond 64 bits saturates.
quint64 Parse(const QString &text, int unit);
// A C-locale decimal number times 10^exponent, read exactly and truncated
// toward zero: what every time and delay field of the trigger dialogs needs,
// since a double would turn "1.001" us into 1000 ns. Negative numbers give 0,
// results beyond 64 bits saturate; isNumber (when given) tells whether the
// text was a number at all.
quint64 ScaledDecimal(const QString &text, int exponent, bool *isNumber = nullptr);

} // namespace TimerDelayText
