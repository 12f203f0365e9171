#pragma once

#include <QString>
#include <QtGlobal>

// One drawn result row of a decoder: the time of a group of results, its
// colours (red in bits 0-7, green 8-15, blue 16-23) and its text. The decode
// host builds these rows from a plug-in's results; the waveform area draws
// them and shows their texts.
struct LA_DECODE_DATA
{
    qint64 i64Time = 0;              // ps: result position x sample period
    quint32 u32TextColor = 0xFFFFFF; // text colour
    quint32 u32BackColor = 0;        // box colour
    QString strText;
    quint8 fIdle = 0; // the result is idle (state bit 5)
};

#if Q_PROCESSOR_WORDSIZE == 8
static_assert(sizeof(LA_DECODE_DATA) == 32, "decode row of the 64-bit build");
#endif
