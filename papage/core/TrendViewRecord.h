#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The settings of one trend view in a trend-graph section (tag 257, one per
// view), a little-endian memory image. Reserved bytes are written as 0.
struct TrendViewRecord
{
    static constexpr int UnitBytes = 32; // 31 Latin-1 characters and a zero

    qint32 mode;
    quint8 reserved0[4];
    quint64 pointCount;
    quint64 period;
    quint64 windowFirst;
    quint64 windowLast;
    double userMin;
    double userMax;
    quint8 userRange;
    quint8 reserved1[3];
    quint32 seriesCount;
    char timeUnit[UnitBytes];
    char valueUnit[UnitBytes];

    // A record of zeros.
    static TrendViewRecord Empty();
    // The unit texts; a field without its zero gives its first 31 characters.
    QString TimeUnit() const;
    QString ValueUnit() const;
    void SetUnits(const QString &valueUnitText, const QString &timeUnitText);
};

static_assert(sizeof(TrendViewRecord) == 128, "TrendViewRecord is a 128-byte record");
static_assert(offsetof(TrendViewRecord, pointCount) == 8 && offsetof(TrendViewRecord, userMin) == 40 &&
                  offsetof(TrendViewRecord, userRange) == 56 && offsetof(TrendViewRecord, seriesCount) == 60 &&
                  offsetof(TrendViewRecord, timeUnit) == 64 && offsetof(TrendViewRecord, valueUnit) == 96,
              "TrendViewRecord field offsets");
