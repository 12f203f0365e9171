#pragma once

// Generators of the foreign logic-analyzer text formats, deterministic for a
// seed, and the plain reference of what an import makes of them: each line
// (time, one value per column) becomes a row; a row is kept with the
// interval to the next line of a different time, and the last one stays one
// sample period long.

#include <QByteArray>
#include <QRandomGenerator>
#include <QVector>

#include <cstdio>

namespace LaTextFixtures {

enum Radix
{
    Binary = 0,
    Hexadecimal = 1,
    Decimal = 2
};

struct Column
{
    QByteArray name;
    int width = 1;
    int radix = Hexadecimal;
};

// Lines of a source: times in source units, values masked to their width.
struct Lines
{
    QVector<Column> columns;
    QVector<qint64> times;
    QVector<QVector<quint64>> values;
};

inline quint64 Mask(int width)
{
    return width >= 64 ? ~quint64(0) : (quint64(1) << width) - 1;
}

// lineCount lines over the given columns; times rise by 0 to 3 steps, so
// that some lines repeat the time before them.
inline Lines RandomLines(quint32 seed, int lineCount, const QVector<Column> &columns)
{
    QRandomGenerator random(seed);
    Lines lines;
    lines.columns = columns;
    qint64 time = qint64(random.bounded(100));
    for (int i = 0; i < lineCount; ++i) {
        lines.times.append(time);
        QVector<quint64> row;
        for (const Column &c : columns)
            row.append(random.generate64() & Mask(c.width));
        lines.values.append(row);
        time += random.bounded(4);
    }
    return lines;
}

inline QByteArray ValueText(quint64 value, int radix)
{
    if (radix == Hexadecimal)
        return QByteArray::number(value, 16).toUpper();
    if (radix == Binary)
        return QByteArray::number(value, 2);
    return QByteArray::number(value);
}

inline const char *RadixKeyword(int radix)
{
    return radix == Hexadecimal ? "HEX" : radix == Binary ? "BIN" : "DEC";
}

// The row of line i: the columns' values one after the other from bit 0.
inline quint64 RowOf(const Lines &lines, int i)
{
    quint64 row = 0;
    int offset = 0;
    for (int c = 0; c < lines.columns.size(); ++c) {
        if (offset < 64)
            row |= lines.values[i][c] << offset;
        offset += lines.columns[c].width;
    }
    return row;
}

struct Expected
{
    QVector<qint64> timestamps;
    QVector<quint64> rows;
};

// intervals[i]: the picoseconds between line i - 1 and line i (0 for the
// first line and for a line of the same time).
inline Expected Reference(const QVector<qint64> &intervals, const QVector<quint64> &rows, qint64 periodPs)
{
    Expected e;
    qint64 last = 0;
    const auto append = [&](qint64 interval, quint64 row) {
        last = e.timestamps.isEmpty() ? interval : last + interval;
        e.timestamps.append(last);
        e.rows.append(row);
    };
    for (int i = 1; i < rows.size(); ++i) {
        if (intervals[i] != 0)
            append(intervals[i], rows[i - 1]);
    }
    if (!rows.isEmpty())
        append(periodPs, rows.last());
    return e;
}

// An Agilent module CSV: a time column in units of 10^exponent s (a
// sample-number column before it) and the value columns.
inline QByteArray Agilent(const Lines &lines, int exponent = -9, const QByteArray &period = "2e-9")
{
    QByteArray text = "; exported\nTRIGGER_ROW=0\n";
    text += "COLUMN \"Sample Number\" SAMPLE_NUMBER DEC\n";
    text += "COLUMN \"Time\" TIME DEC EXPONENT=" + QByteArray::number(exponent) + "\n";
    for (const Column &c : lines.columns)
        text += "COLUMN \"" + c.name + "\" VALUE " + RadixKeyword(c.radix) +
                " WIDTH_BITS=" + QByteArray::number(c.width) + "\n";
    text += "TIME_SOURCE PERIOD=" + period + "\n";
    text += "NUM_ROWS=" + QByteArray::number(lines.times.size()) + "\nHEADER_END\n";
    for (int i = 0; i < lines.times.size(); ++i) {
        text += QByteArray::number(i) + "," + QByteArray::number(lines.times[i]);
        for (int c = 0; c < lines.columns.size(); ++c)
            text += "," + ValueText(lines.values[i][c], lines.columns[c].radix);
        text += "\n";
    }
    return text;
}

// A TLA data exchange text: the time field of a line is its interval, in
// nanoseconds with the unit "ns".
inline QByteArray Tla(const Lines &lines)
{
    QByteArray text = "[Vectors]\nSample\tTimestamp";
    for (const Column &c : lines.columns) {
        text += "\t" + c.name;
        text += c.width == 1 ? QByteArray("[0]") : "[" + QByteArray::number(c.width - 1) + ":0]";
        text += QByteArray("(") + RadixKeyword(c.radix) + ")";
    }
    text += "\n";
    for (int i = 0; i < lines.times.size(); ++i) {
        text += QByteArray::number(i) + "\t" + QByteArray::number(lines.times[i]) + " ns";
        for (int c = 0; c < lines.columns.size(); ++c)
            text += "\t" + ValueText(lines.values[i][c], lines.columns[c].radix);
        text += "\n";
    }
    return text;
}

// An other-LA-text file: hexadecimal channels, buses written with their
// star fields; times in ns.
inline QByteArray OtherText(const Lines &lines)
{
    QByteArray text = "//Exported waveform\nA Bar position : 0\nB Bar position : 0\n//Channel name: ";
    for (const Column &c : lines.columns) {
        if (c.width == 1) {
            text += c.name + "\t";
        } else {
            text += "|" + c.name;
            for (int k = 0; k < c.width; ++k)
                text += "\t*";
            text += "\t";
        }
    }
    text += "\r\n";
    for (int i = 0; i < lines.times.size(); ++i) {
        text += QByteArray::number(lines.times[i]) + ".0ns";
        for (const Column &c : lines.columns) {
            text += "\t" + ValueText(lines.values[i][&c - lines.columns.constData()], Hexadecimal);
            for (int k = 1; k < c.width; ++k)
                text += "\t";
        }
        text += "\n";
    }
    return text;
}

// A delimited LA text: a title line, the names at row 2, one 0/1 column per
// channel and, with a time column, the times in seconds (ns units) first.
inline QByteArray Delimited(const Lines &lines, char separator, bool timeColumn)
{
    QByteArray sep(1, separator);
    QByteArray text = "exported channels\n";
    if (timeColumn)
        text += "Time" + sep;
    for (int c = 0; c < lines.columns.size(); ++c)
        text += (c ? sep : QByteArray()) + lines.columns[c].name;
    text += "\n";
    for (int i = 0; i < lines.times.size(); ++i) {
        if (timeColumn) {
            char seconds[64];
            std::snprintf(seconds, sizeof seconds, "%.9e", double(lines.times[i]) * 1e-9);
            text += seconds + sep;
        }
        for (int c = 0; c < lines.columns.size(); ++c)
            text += (c ? sep : QByteArray()) + QByteArray::number(lines.values[i][c]);
        text += "\n";
    }
    return text;
}

} // namespace LaTextFixtures
