#pragma once

#include <QtGlobal>

#include <cstddef>

// One drawn result row of a decode label: a group of results that share a
// sample position, with the text and colours the plug-in gave it. The text
// lives in the handler's text pool and stays valid until its rows are
// rebuilt or cleared.
struct LA_DECODE_DATA
{
    qint64 i64TimePs;
    quint32 u32TextColor; // 0x00BBGGRR
    quint32 u32BackColor;
    const char *pszText;
    quint8 fIdle; // not drawn: no text, or the text begins with "IDLE"

    bool operator==(const LA_DECODE_DATA &o) const
    {
        return i64TimePs == o.i64TimePs && u32TextColor == o.u32TextColor && u32BackColor == o.u32BackColor &&
               pszText == o.pszText && fIdle == o.fIdle;
    }
};
#if Q_PROCESSOR_WORDSIZE == 8
static_assert(sizeof(LA_DECODE_DATA) == 32, "drawn row of the 64-bit build");
#endif
static_assert(offsetof(LA_DECODE_DATA, pszText) == 16, "drawn row layout");
