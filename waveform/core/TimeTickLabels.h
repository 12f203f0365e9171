#pragma once

#include <QStringList>
#include <QVector>

// The texts of the time ruler's major ticks. Each is a time as
// WaveformTimeAxis::FormatTimeValue writes it ("-" in front of a time before
// the reference), with two decimals unless neighbouring ticks would read
// alike: then with as many as it takes to tell them apart. At 2 us per
// division around 1 ms the ticks read 1.02 ms, 1.022 ms, 1.024 ms instead of
// 1.02 ms five times.
class TimeTickLabels
{
public:
    struct Tick
    {
        quint64 ps = 0;
        bool negative = false;
    };

    // ticks in screen order, left to right.
    static QStringList Texts(const QVector<Tick> &ticks);
    // The decimals Texts uses.
    static int Decimals(const QVector<Tick> &ticks);

private:
    static QString Text(const Tick &tick, int decimals);
};
