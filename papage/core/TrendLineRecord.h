#pragma once

#include "papage/core/TrendLineSetting.h"

#include <QtGlobal>

#include <cstddef>

// How one series of a trend view is drawn, in a trend-graph section (tag
// 259, one before each series), a little-endian memory image. Colour
// components are 16-bit: an 8-bit component c is stored as c * 257.
struct TrendLineRecord
{
    static constexpr qint32 RgbSpec = 1;

    qint32 colourSpec;
    quint16 alpha;
    quint16 red;
    quint16 green;
    quint16 blue;
    quint16 reserved0;
    quint8 reserved1[2];
    qint32 attribute;
    qint32 width;
    quint8 hidden; // the series' button is checked
    quint8 reserved2[3];

    static TrendLineRecord From(const TrendLineSetting &setting, bool hidden);
    // The setting the record describes, over the given one: a colour that
    // is not RGB keeps the given colour, and the width is held to 1..10.
    TrendLineSetting ApplyTo(const TrendLineSetting &setting) const;
};

static_assert(sizeof(TrendLineRecord) == 28, "TrendLineRecord is a 28-byte record");
static_assert(offsetof(TrendLineRecord, alpha) == 4 && offsetof(TrendLineRecord, attribute) == 16 &&
                  offsetof(TrendLineRecord, width) == 20 && offsetof(TrendLineRecord, hidden) == 24,
              "TrendLineRecord field offsets");
