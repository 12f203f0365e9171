#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The 20 sample rates the toolbar offers, highest first: 4 GHz down to
// 10 kHz. A toolbar's rate index points into it (-1: not a table rate).
class SampleRateTable
{
public:
    static constexpr int kCount = 20;
    static constexpr qint64 kDefaultRate = 200000000;

    // The rate at index; 0 outside the table.
    static qint64 At(int index);
    // Position of the rate; -1 when it is not in the table.
    static int IndexOf(qint64 rate);
    // The table rates not above maximum (compared unsigned), highest first.
    static QList<qint64> RatesUpTo(quint64 maximum);

    // "200MHz" with up to `decimals` decimals.
    static QString RateText(qint64 rate, int decimals);
    // "(5ns)": the sample period.
    static QString PeriodText(qint64 rate);
};
