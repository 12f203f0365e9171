#include "waveform/core/TimeRulerLayout.h"

#include "waveform/core/WaveformTimeAxis.h"

TimeRulerLayout TimeRulerLayout::Compute(const WaveformTimeAxis &axis, int spacing)
{
    TimeRulerLayout r;
    const int x1 = axis.ViewLeft();
    const int x2 = axis.ViewRight();
    const int pixels = axis.ViewPixels();
    const int e = spacing / 4 * 4;
    const int quarter = spacing / 4;
    if (pixels <= 0 || e <= 0 || quarter <= 0 || axis.displayWidth == 0)
        return r;
    const quint64 start = axis.displayStart;
    const quint64 duration = axis.displayWidth;
    const quint64 f = duration / quint64(pixels) * quint64(e);
    r.majorTime = f;
    auto text = [](quint64 t) { return WaveformTimeAxis::FormatTimeValue(t, false); };

    const quint64 tt = axis.triggerTime;
    if (axis.triggerValid && tt >= start && tt - start <= duration) {
        const int xt = x1 + int(double(pixels) * double(tt - start) / double(duration));
        r.arrow = true;
        r.triggerX = xt;
        for (int m = 0; xt + m * e <= x2; ++m)
            r.majors.append({xt + m * e, text(quint64(m) * f)});
        for (int m = 1; xt - m * e >= x1; ++m)
            r.majors.append({xt - m * e, QStringLiteral("-") + text(quint64(m) * f)});
        for (int k = 0; xt + k * quarter <= x2; ++k)
            r.minors.append({xt + k * quarter, k});
        for (int k = 1; xt - k * quarter >= x1; ++k)
            r.minors.append({xt - k * quarter, k});
        return r;
    }
    const quint64 base = axis.triggerValid ? tt : 0;
    for (int m = 1; x1 + m * e <= x2; ++m) {
        const quint64 t = start + quint64(m) * f;
        r.majors.append({x1 + m * e, t < base ? QStringLiteral("-") + text(base - t) : text(t - base)});
    }
    for (int k = 0; x1 + k * quarter <= x2; ++k)
        r.minors.append({x1 + k * quarter, k});
    return r;
}
