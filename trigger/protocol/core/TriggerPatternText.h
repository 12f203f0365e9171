#pragma once

#include "trigger/core/BitPattern.h"

#include <QString>

// What a protocol trigger editor stores of a pattern edit: the text read
// by ParseBitPattern into a fresh pattern of bits positions, every one
// don't care first. An emptied text (blanks at most), or one the reader
// refuses, stores every position don't care (the checker paints the edit red; OK
// stores it all the same).
BitPattern ReadTriggerPattern(const QString &text, int bits);

// The pattern of bits positions with the given value and care bits (X
// where the care bit is 0), as the editors show a stored event.
BitPattern PatternOf(quint64 value, quint64 care, int bits);

// A pattern text's value and care bits (ReadTriggerPattern) in a field of
// the editors' type.
template <typename T> void ReadPatternField(const QString &text, int bits, T &value, T &care)
{
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(text, bits).ToValueMask(&v, &c);
    value = T(v);
    care = T(c);
}

// A field as the editors show it: FormatBitPattern in hexadecimal ("X" for
// a digit all don't care), in binary where a digit is partly don't care.
QString PatternFieldText(quint64 value, quint64 care, int bits);
