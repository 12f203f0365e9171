#pragma once

// Oscilloscope text sources made for the tests, deterministic for a seed:
// a head of keyword lines, then one sample per line in a chosen column,
// with a chosen separator and number form.

#include <QByteArray>
#include <QRandomGenerator>
#include <QVector>

#include <cmath>

namespace DsoTextFixtures {

// A noisy square wave between low and high (in the file's unit) whose
// level changes after 1 to maxRun samples.
inline QVector<double> SquareWave(quint32 seed, int count, double low, double high, int maxRun = 12)
{
    QRandomGenerator random(seed);
    QVector<double> out;
    out.reserve(count);
    bool level = random.bounded(2) == 1;
    int left = 1 + int(random.bounded(quint32(maxRun)));
    const double noise = (high - low) * 0.005;
    while (out.size() < count) {
        if (left-- == 0) {
            level = !level;
            left = int(random.bounded(quint32(maxRun)));
        }
        out.append((level ? high : low) + (random.generateDouble() * 2 - 1) * noise);
    }
    return out;
}

struct Source
{
    QVector<QByteArray> head; // lines before the data
    QVector<double> samples;
    char separator = ',';
    int column = 1;      // the samples' field, from 1
    bool quoted = false; // the sample fields in double quotes
};

// The text of a source: its head, then per sample a line whose field
// `column` holds it (the other fields a line number and a note).
inline QByteArray Text(const Source &s)
{
    QByteArray out;
    for (const QByteArray &line : s.head)
        out += line + "\r\n";
    for (int i = 0; i < s.samples.size(); ++i) {
        for (int c = 1; c <= qMax(s.column, 2); ++c) {
            if (c > 1)
                out += s.separator;
            if (c == s.column) {
                const QByteArray v = QByteArray::number(s.samples[i], 'g', 9);
                out += s.quoted ? '"' + v + '"' : v;
            } else {
                out += QByteArray::number(i);
            }
        }
        out += "\r\n";
    }
    return out;
}

// A head of ten lines as oscilloscopes write it, with the given keyword
// lines placed from its third line on.
inline QVector<QByteArray> Head(const QVector<QByteArray> &keywords)
{
    QVector<QByteArray> head{"Model,Scope 4", "Source,CH1"};
    head += keywords;
    while (head.size() < 10)
        head.append("Note," + QByteArray::number(head.size()));
    return head;
}

} // namespace DsoTextFixtures
