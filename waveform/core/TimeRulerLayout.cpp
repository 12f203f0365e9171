/*
 * Places the ruler's ticks in pixels and gives each major tick its time relative to a reference.
 * Compute first settles the step in pixels and in ps, then lays the grid out from the trigger if
 * it is in view, or else from the left edge. Both branches fill the majors and a parallel list of
 * times, which LabelMajors turns into texts.
 */
#include "waveform/core/TimeRulerLayout.h"

#include "waveform/core/TimeTickLabels.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <algorithm>
#include <numeric>

namespace {

// The texts of the major ticks, given their times, in screen order.
void LabelMajors(QVector<TimeRulerLayout::Major> &majors, const QVector<TimeTickLabels::Tick> &times)
{
    // Majors may arrive out of screen order (rightwards from the trigger, then leftwards), but the
    // choice of decimals compares neighbours. The indexes are therefore sorted by x, and each text
    // is written back through them, leaving the majors where they were.
    QVector<int> order(majors.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&majors](int a, int b) { return majors[a].x < majors[b].x; });
    QVector<TimeTickLabels::Tick> sorted;
    for (int i : order)
        sorted << times[i];
    const QStringList texts = TimeTickLabels::Texts(sorted);
    for (int k = 0; k < order.size(); ++k)
        majors[order[k]].text = texts[k];
}

} // namespace

TimeRulerLayout TimeRulerLayout::Compute(const WaveformTimeAxis &axis, int spacing)
{
    TimeRulerLayout r;
    const int x1 = axis.ViewLeft();
    const int x2 = axis.ViewRight();
    const int pixels = axis.ViewPixels();
    // Rounding down to a multiple of 4 makes four quarters equal one major step: spacing 102 gives
    // e = 100 and quarter = 25. A spacing below 4 gives 0 and an empty layout, which also keeps
    // the loops below from running without end.
    const int e = spacing / 4 * 4;
    const int quarter = spacing / 4;
    if (pixels <= 0 || e <= 0 || quarter <= 0 || axis.displayWidth == 0)
        return r;
    const quint64 start = axis.displayStart;
    const quint64 duration = axis.displayWidth;
    // The time of e pixels, exactly: the grid is the time per division of
    // the view when e is the pixels per division, also below 100 ps.
    const quint64 f = WaveformTimeAxis::MulDiv(duration, quint64(e), quint64(pixels));
    r.majorTime = f;
    QVector<TimeTickLabels::Tick> times;

    const quint64 tt = axis.triggerTime;
    if (axis.triggerValid && tt >= start && tt - start <= duration) {
        const int xt = x1 + int(double(pixels) * double(tt - start) / double(duration));
        r.arrow = true;
        r.triggerX = xt;
        for (int m = 0; xt + m * e <= x2; ++m) {
            r.majors.append({xt + m * e, QString()});
            times.append({quint64(m) * f, false});
        }
        // Starts at 1 because the loop above already placed the tick on the trigger itself.
        for (int m = 1; xt - m * e >= x1; ++m) {
            r.majors.append({xt - m * e, QString()});
            times.append({quint64(m) * f, true});
        }
        LabelMajors(r.majors, times);
        for (int k = 0; xt + k * quarter <= x2; ++k)
            r.minors.append({xt + k * quarter, k});
        for (int k = 1; xt - k * quarter >= x1; ++k)
            r.minors.append({xt - k * quarter, k});
        return r;
    }
    // With the trigger out of view the times still count from it; without a valid trigger they
    // count from 0.
    const quint64 base = axis.triggerValid ? tt : 0;
    for (int m = 1; x1 + m * e <= x2; ++m) {
        const quint64 t = start + quint64(m) * f;
        r.majors.append({x1 + m * e, QString()});
        // The times are unsigned, so the smaller is subtracted from the larger and the sign kept
        // apart: t = 400 against base = 1000 becomes 600, negative.
        times.append(t < base ? TimeTickLabels::Tick{base - t, true} : TimeTickLabels::Tick{t - base, false});
    }
    LabelMajors(r.majors, times);
    for (int k = 0; x1 + k * quarter <= x2; ++k)
        r.minors.append({x1 + k * quarter, k});
    return r;
}
