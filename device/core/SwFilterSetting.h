#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The software glitch filter setting of a page (160 bytes, little-endian,
// stored raw with the capture settings): the channels it filters, the width
// and its unit, and the apply flag (0 makes the next run use width 0).
struct SwFilterSetting
{
    static constexpr int kSize = 160;
    static constexpr int kChannels = 128;

    enum Unit : qint32
    {
        Samples = 0,
        Milliseconds = 1,
        Microseconds = 2,
        Nanoseconds = 3,
    };

    quint8 Enables[kChannels]; // non-zero = filter this channel
    qint32 WidthUnit;
    quint8 Reserved0[4];
    double Width; // in WidthUnit
    quint8 Reserved1[8];
    quint8 Apply;
    quint8 Reserved2[7];

    bool AnyEnabled() const;
    // Width not 0 (a width that is not a number counts as not 0) and any
    // channel enabled.
    bool IsActive() const;
    // The width in picoseconds at a sample rate, 0 when Apply is 0.
    double WidthPs(quint64 sampleRate) const;
    // "<width> <unit>" with six significant digits ("2.5 ns").
    QString DisplayText() const;
    static QString UnitName(int unit);
};

static_assert(sizeof(SwFilterSetting) == SwFilterSetting::kSize, "SwFilterSetting size");
static_assert(offsetof(SwFilterSetting, WidthUnit) == 128 && offsetof(SwFilterSetting, Width) == 136,
              "SwFilterSetting layout");
static_assert(offsetof(SwFilterSetting, Apply) == 152, "SwFilterSetting layout");
