/*
 * Writes a row of tick times with one shared number of decimals, the smallest from two upwards at
 * which differing neighbours get different texts.
 */
#include "waveform/core/TimeTickLabels.h"

#include "waveform/core/WaveformTimeAxis.h"

#include <algorithm>

namespace {
constexpr int kPlainDecimals = 2;
}

QString TimeTickLabels::Text(const Tick &tick, int decimals)
{
    const QString time = WaveformTimeAxis::FormatTimeValue(tick.ps, false, decimals);
    // Zero never gets a minus sign, whatever its flag says.
    return tick.negative && tick.ps != 0 ? QStringLiteral("-") + time : time;
}

int TimeTickLabels::Decimals(const QVector<Tick> &ticks)
{
    // Ticks of one time (a view without width) cannot be told apart by any
    // number of digits; only neighbours that differ count.
    int most = kPlainDecimals;
    // The tick that needs the most decimals sets the upper limit.
    for (const Tick &t : ticks)
        most = std::max(most, WaveformTimeAxis::MaxTimeDecimals(t.ps));
    for (int decimals = kPlainDecimals; decimals < most; ++decimals) {
        bool distinct = true;
        for (int i = 1; i < ticks.size() && distinct; ++i) {
            const Tick &a = ticks[i - 1];
            const Tick &b = ticks[i];
            // Zero counts as the same time with either sign, since both give the same text and
            // more digits would not part them.
            const bool same = a.ps == b.ps && (a.negative == b.negative || a.ps == 0);
            distinct = same || Text(a, decimals) != Text(b, decimals);
        }
        if (distinct)
            return decimals;
    }
    // No smaller number told the neighbours apart, so the limit is used without a further test.
    return most;
}

QStringList TimeTickLabels::Texts(const QVector<Tick> &ticks)
{
    const int decimals = Decimals(ticks);
    QStringList texts;
    texts.reserve(ticks.size());
    for (const Tick &t : ticks)
        texts << Text(t, decimals);
    return texts;
}
