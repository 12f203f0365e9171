/*
 * Looks up the toolbar's fixed sample rates by index, by value or by upper limit, and formats a
 * rate or its period as text.
 */
#include "page/core/SampleRateTable.h"

#include "app/core/FormatHelpers.h"

namespace {
// A position here is the rate index, so inserting or moving a rate changes what existing indices
// mean.
const qint64 kRates[SampleRateTable::kCount] = {
    4000000000, 2400000000, 2000000000, 1000000000, 500000000, 250000000, 200000000,
    100000000,  50000000,   20000000,   10000000,   5000000,   2000000,   1000000,
    500000,     200000,     100000,     50000,      20000,     10000,
};
} // namespace

qint64 SampleRateTable::At(int index)
{
    return index >= 0 && index < kCount ? kRates[index] : 0;
}

int SampleRateTable::IndexOf(qint64 rate)
{
    for (int i = 0; i < kCount; ++i) {
        if (kRates[i] == rate)
            return i;
    }
    return -1;
}

QList<qint64> SampleRateTable::RatesUpTo(quint64 maximum)
{
    QList<qint64> rates;
    for (qint64 rate : kRates) {
        if (quint64(rate) <= maximum)
            rates << rate;
    }
    return rates;
}

QString SampleRateTable::RateText(qint64 rate, int decimals)
{
    return FormatFrequencyText(double(rate), decimals);
}

QString SampleRateTable::PeriodText(qint64 rate)
{
    if (rate <= 0)
        return QString();
    // 1e12 / rate is the period in picoseconds: 200 MHz gives 5000, shown as "(5ns)".
    return QLatin1Char('(') + FormatEngineeringValue(1e12 / double(rate), 3, false) + QLatin1Char(')');
}
