#pragma once

// Small waveform stores and the vector files expected of them, written
// out line by line from the rules of the format rather than by the writer.

#include "waveform/core/WaveformStore.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstring>

namespace PgvFixture {

// (time in ps, data value) per row.
using Rows = QList<QPair<quint64, quint64>>;

// A store of rows of bytesPerRow bytes (the value's low bytes, then 0xFF
// filler beyond the eighth byte, which the vectors must not show).
inline bool Fill(WaveformStore &store, const Rows &rows, int channels = 16)
{
    store.SetGeometry(quint16(channels));
    store.Clear();
    const int bytes = store.BytesPerRow();
    QByteArray row(bytes, '\0');
    for (const auto &r : rows) {
        for (int b = 0; b < bytes; ++b)
            row[b] = char(b < 8 ? quint8(r.second >> (8 * b)) : 0xFF);
        if (!store.AppendRecord(r.first, reinterpret_cast<const quint8 *>(row.constData())))
            return false;
    }
    return store.MapForReading();
}

// One vector line.
inline QString Line(quint32 control, quint64 value)
{
    return QStringLiteral("%1h %2h\n")
        .arg(QString::number(control, 16).toUpper().rightJustified(3, QLatin1Char('0')),
             QString::number(value, 16).toUpper());
}

inline QString Lines(quint32 control, quint64 value, int count)
{
    return Line(control, value).repeated(count);
}

// The file head: the declarations and the seven start vectors.
inline QString Head(int dataBits, const QString &frequency, quint64 initial)
{
    return QStringLiteral("INPUTS PG_Function DATA;\nASSIGN DATA %1..0\n").arg(dataBits - 1) +
           QStringLiteral("RADIX AUTO;\nFREQUENCYMODE  ;\nFREQUENCY %1;\nPATTERN\n").arg(frequency) +
           Line(0x8FF, initial) + Line(0x2FF, initial) + Line(0x900, initial) + Lines(0, initial, 4);
}

// The five closing vectors, the repeat tail when asked, and ";".
inline QString Tail(quint64 current, bool repeat)
{
    QString text = Lines(0, current, 5);
    if (repeat)
        text += Line(0x813, current) + Line(0x200, current) + Line(0x100, current) + Lines(0, current, 2);
    return text + QLatin1Char(';');
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace PgvFixture
