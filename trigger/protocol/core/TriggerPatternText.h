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
