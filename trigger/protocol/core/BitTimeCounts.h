#pragma once

#include <QtGlobal>

// The samples per bit and per half bit of a serial bus at a sample rate:
// rate ÷ bit rate rounded half up (0.5 added, then truncated), the half
// count from half the quotient the same way. A family stores them in a
// field of fieldBits bits (1-32); a count that does not fit is held at the
// field's largest value instead of losing its high bits, and fits tells
// the dialog to paint the rate red. A bit rate of 0 gives both counts 0;
// so does a sample rate of 0. Neither fits: no bit lasts a sample.
struct BitTimeCounts
{
    BitTimeCounts(quint64 sampleRate, quint64 bitRate, int fieldBits);

    quint32 full = 0;
    quint32 half = 0;
    bool fits = false;
};
