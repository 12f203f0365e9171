/*
 * Moves and zooms a time window by integer arithmetic that saturates at its limits. Drag, Tick and
 * Wheel turn pixels into time by the ratio of window span to plot width, work on the window's
 * centre and half width, hold the result to the data bounds and write both ends back. Release only
 * decides whether a fling starts; its Fling is then passed to Tick repeatedly until Tick returns
 * false.
 */
#include "papage/core/TrendNavigation.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr quint64 kMaxU64 = std::numeric_limits<quint64>::max();
constexpr qint64 kMaxI64 = std::numeric_limits<qint64>::max();

// A double held to the qint64 range before it is truncated.
qint64 truncatedToI64(double v)
{
    // Must come first: comparisons with NaN are false, so it would slip past both limits into the
    // cast.
    if (std::isnan(v))
        return 0;
    // Slightly below 2^63, so the cast below stays in range. The lower limit returns -kMaxI64,
    // which Tick can negate without overflow.
    if (v >= 9.2e18)
        return kMaxI64;
    if (v <= -9.2e18)
        return -kMaxI64;
    return qint64(v);
}

} // namespace

qint64 TrendNavigation::MulDiv(quint64 a, qint64 b, qint64 c)
{
    if (c <= 0 || a == 0 || b == 0)
        return 0;
    const bool negative = b < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing.
    const quint64 ub = negative ? quint64(-(b + 1)) + 1 : quint64(b);
    const quint64 uc = quint64(c);
    // a*b/c = (a/c)*b + (a%c)*b/c, where (a%c)*b stays below 2^64.
    const quint64 q = a / uc;
    const quint64 r = a % uc;
    // Checked by division, before the product could wrap; ub is not 0 here because b == 0 has
    // returned already.
    if (q != 0 && q > quint64(kMaxI64) / ub)
        return negative ? -kMaxI64 : kMaxI64;
    const quint64 whole = q * ub;
    const quint64 part = r * ub / uc;
    if (whole > quint64(kMaxI64) - part)
        return negative ? -kMaxI64 : kMaxI64;
    // For 10 * -7 / 4, q and r are both 2, whole is 14 and part is 14 / 4 = 3, so the result is
    // -17: -17.5 cut toward zero.
    const qint64 result = qint64(whole + part);
    return negative ? -result : result;
}

quint64 TrendNavigation::AddSaturated(quint64 a, qint64 b)
{
    if (b >= 0)
        return AddSaturated(a, quint64(b));
    const quint64 ub = quint64(-(b + 1)) + 1;
    return SubSaturated(a, ub);
}

quint64 TrendNavigation::AddSaturated(quint64 a, quint64 b)
{
    return a > kMaxU64 - b ? kMaxU64 : a + b;
}

bool TrendNavigation::Drag(Window &w, int dx, int plotWidth, quint64 lo, quint64 hi)
{
    if (plotWidth <= 0)
        return false;
    // A span of 1000 over 200 pixels with dx = 20 shifts the window 100 later. A shift that
    // truncates to 0 leaves the window alone.
    const qint64 shift = MulDiv(w.Span(), dx, plotWidth);
    if (shift == 0)
        return false;
    const quint64 h = w.HalfWidth();
    quint64 c = AddSaturated(w.Centre(), shift);
    // Only the bound in the direction of the move is tested, so a window already beyond the other
    // one can still be dragged back.
    if (shift < 0) {
        const quint64 floor = AddSaturated(lo, h);
        if (c < floor)
            c = floor;
    } else if (AddSaturated(c, h) > hi) {
        c = SubSaturated(hi, h);
    }
    w.t0 = SubSaturated(c, h);
    w.t1 = AddSaturated(c, h);
    return true;
}

TrendNavigation::Fling TrendNavigation::Release(int pressX, int releaseX, qint64 releaseTime, qint64 lastMoveTime)
{
    Fling f;
    const int distance = releaseX - pressX;
    // The minimum time also keeps the divisions by releaseTime below away from 0.
    if (releaseTime < FlingMinTime || std::abs(distance) < FlingMinDistance ||
        releaseTime - lastMoveTime > FlingMaxPause)
        return f;
    const double v = double(distance) / double(releaseTime);
    f.active = true;
    f.direction = v < 0 ? 1.0 : 0.0;
    f.speed = std::fabs(v) * 0.5;
    // A drag of 300 pixels to the left in 200 ms gives speed 0.75 and decay 0.01875. The first
    // Tick then moves by 0.01875 * 5000 + 0.75 = 94.5 pixels, and each later one by 2.5 fewer.
    f.decay = f.speed * 5 / double(releaseTime);
    f.decayStep = 0.0005;
    return f;
}

bool TrendNavigation::Tick(Fling &f, Window &w, int plotWidth, quint64 lo, quint64 hi)
{
    if (plotWidth <= 0) {
        f.active = false;
        return false;
    }
    const double shift = (f.decay * 5000 + f.speed) * double(w.Span()) / plotWidth;
    f.decay -= f.decayStep;
    // Slowed below zero, the fling ends without moving the window on this tick.
    if (shift < 0) {
        f.active = false;
        return false;
    }
    qint64 step = truncatedToI64(shift);
    if (f.direction == 0.0)
        step = -step;
    const quint64 h = w.HalfWidth();
    quint64 c = w.Centre();
    bool going = true;
    if (step > 0) {
        if (AddSaturated(AddSaturated(c, step), h) > hi) {
            going = false;
            c = SubSaturated(hi, h);
        } else {
            c = AddSaturated(c, step);
        }
    } else {
        // c + step < lo + h, that is c < lo + h + |step|, compared without wrapping.
        const quint64 back = quint64(-(step + 1)) + 1;
        // A step of 0 comes here too, with back wrapping round to 0. Past this test c is at least
        // lo + h + back, so the subtraction cannot wrap.
        if (c < AddSaturated(AddSaturated(lo, h), back)) {
            going = false;
            c = AddSaturated(lo, h);
        } else {
            c -= back;
        }
    }
    w.t0 = SubSaturated(c, h);
    w.t1 = AddSaturated(c, h);
    f.active = going;
    return going;
}

void TrendNavigation::Wheel(Window &w, int delta, int pointerX, int plotX, int plotWidth, quint64 lo, quint64 hi)
{
    if (plotWidth <= 0)
        return;
    const int k = delta / 120;
    // The pointer's distance from the middle of the plot, negative to the left of it.
    const qint64 v = qint64(pointerX) - plotWidth / 2 - plotX;
    const qint64 a = MulDiv(w.Span(), v, plotWidth);
    quint64 h = w.HalfWidth();
    if (delta < 0) {
        const int notches = -k;
        // Shifting a 64-bit value by 64 or more is undefined, and a smaller shift could lose high
        // bits; both cases saturate instead.
        h = notches >= 64 || (h != 0 && h > (kMaxU64 >> notches)) ? kMaxU64 : h << notches;
    } else {
        h = k >= 64 ? 0 : h >> k;
        if (h < MinHalfWidth)
            h = MinHalfWidth;
    }
    // The time under the pointer stays under it: c' = c + a - v*2h/width.
    const qint64 back = MulDiv(h, 2 * v, plotWidth);
    // Window 0 to 1000, plot 200 wide from 0, pointer at 150, one notch forward: v is 50, a is
    // 250, h is 250 and back is 125. The centre becomes 625 and the window 375 to 875, with time
    // 750 still under the pointer.
    const quint64 c = AddSaturated(AddSaturated(w.Centre(), a), -back);
    const quint64 floor = AddSaturated(lo, h);
    // Each end is cut at its own bound, so near the edge of the data the window gets narrower and
    // is not shifted.
    w.t0 = c < floor ? lo : c - h;
    w.t1 = AddSaturated(c, h) > hi ? hi : c + h;
}
