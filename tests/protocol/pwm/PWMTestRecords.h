#pragma once

// The PWM suites' notation: level changes as the instrument records them,
// and a series' points as a text.
//   "0:1 250:0 1000:1"   records at absolute ticks with their level words
//                         (hex); "1250:0+A" adds extra ticks (hex)
// Gaps above the record's 31 ticks get time words first.

#include "trend/core/TrendPoint.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "trend/core/TrendSeries.h"
#include "waveform/core/vXDataStream.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace PWMTestRecords {

inline void Append(QByteArray &bytes, quint32 word)
{
    const quint32 le = qToLittleEndian(word);
    bytes.append(reinterpret_cast<const char *>(&le), 4);
}

// One record `delta` ticks after the previous one.
inline void Record(QByteArray &bytes, quint64 delta, quint32 levels, quint32 extra = 0)
{
    while (delta > 31) {
        const quint64 ticks = std::min<quint64>(delta - 31, 0xFFFFFF);
        Append(bytes, 0x80000000u | quint32(ticks));
        delta -= ticks;
    }
    Append(bytes, quint32(delta << 24) | (levels & 0xFFFF) | ((extra & 0xFF) << 16));
}

inline QByteArray Words(const QString &text)
{
    QByteArray bytes;
    quint64 previous = 0;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        const quint64 at = parts.value(0).toULongLong();
        const QStringList level = parts.value(1).split(QLatin1Char('+'));
        Record(bytes, at - previous, level.value(0).toUInt(nullptr, 16), level.value(1).toUInt(nullptr, 16));
        previous = at;
    }
    return bytes;
}

// A square wave on one channel: `periods` periods of `period` ticks, high
// for `high` ticks from the start of each, from tick 0 (a first record at
// 0 holds the high level).
inline QString Square(int channel, quint64 period, quint64 high, int periods, quint64 start = 0)
{
    QStringList items;
    const QString on = QString::number(1u << channel, 16);
    for (int n = 0; n < periods; ++n) {
        items << QStringLiteral("%1:%2").arg(start + n * period).arg(on);
        items << QStringLiteral("%1:0").arg(start + n * period + high);
    }
    return items.join(QLatin1Char(' '));
}

// The points a series holds, read through its page-file record.
inline std::vector<TrendPoint> Points(TrendSeries &series)
{
    QByteArray bytes;
    {
        QBuffer dev(&bytes);
        dev.open(QIODevice::WriteOnly);
        vXDataStream out(&dev);
        if (!series.Serialize(out, true) || !out.Finish())
            return {};
    }
    std::vector<TrendPoint> points;
    const int header = TrendSeries::RecordHeaderBytes;
    for (int at = header; at + int(sizeof(TrendPoint)) <= bytes.size(); at += int(sizeof(TrendPoint))) {
        TrendPoint p;
        std::memcpy(&p, bytes.constData() + at, sizeof(p));
        points.push_back(p);
    }
    return points;
}

// "time=value" per point, the time in units of `unit` picoseconds, the
// value to six significant digits.
inline QString Text(const std::vector<TrendPoint> &points, quint64 unit)
{
    QStringList items;
    for (const TrendPoint &p : points)
        items << QStringLiteral("%1=%2").arg(p.time / unit).arg(p.value, 0, 'g', 6);
    return items.join(QLatin1Char(' '));
}

// The 1,180-byte LA setting of no trigger condition, byte by byte.
inline QByteArray FreeRunBlock()
{
    QByteArray b(1180, '\0');
    auto *p = reinterpret_cast<quint8 *>(b.data());
    ProtocolConfigBlock::Write<quint64>(p, 32, 0x8000000000000000ull);
    for (int i = 0; i < 16; ++i)
        ProtocolConfigBlock::Write<quint16>(p, 48 + 2 * i, quint16(1u << i));
    std::fill(p + 80, p + 144, quint8(0xFF));
    ProtocolConfigBlock::Write<quint16>(p, 146, 1);
    ProtocolConfigBlock::Write<quint16>(p, 150, 0xFFFF);
    return b;
}

} // namespace PWMTestRecords
