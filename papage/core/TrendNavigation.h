#pragma once

#include <QtGlobal>

// The user's moves of a trend view's time window: dragging, the fling that
// follows a quick drag, and wheel zooming. Times are picoseconds; lo and hi
// are the data bounds (earliest first and latest last time of the view's
// series). Every step is computed wide or saturated, so long captures,
// windows wider than the data and a plot of width 0 (no move) cannot wrap.
class TrendNavigation
{
public:
    struct Window
    {
        quint64 t0 = 0;
        quint64 t1 = 0;

        // Integer halves of the window; the centre without overflow.
        quint64 Centre() const { return t0 / 2 + t1 / 2 + (t0 & t1 & 1); }
        quint64 HalfWidth() const { return t1 > t0 ? (t1 - t0) / 2 : 0; }
        quint64 Span() const { return t1 > t0 ? t1 - t0 : 0; }
    };

    // The inertia after a release.
    struct Fling
    {
        bool active = false;
        double speed = 0;     // pixels per millisecond
        double direction = 0; // 1.0 after a drag towards the left
        double decay = 0;
        double decayStep = 0;
    };

    static constexpr int FlingMinTime = 100;     // ms from press to release
    static constexpr int FlingMinDistance = 100; // pixels
    static constexpr int FlingMaxPause = 200;    // ms from the last move to the release
    static constexpr int InertiaInterval = 50;   // ms between inertia ticks
    static constexpr quint64 MinHalfWidth = 10;  // ps, the deepest zoom

    // A pointer move of dx = previous x - current x pixels: the window moves
    // by its width times dx / plotWidth, stopping at the data bound it
    // moves towards. False when it does not move.
    static bool Drag(Window &w, int dx, int plotWidth, quint64 lo, quint64 hi);

    // Whether a release starts a fling, and with what speed and decay.
    static Fling Release(int pressX, int releaseX, qint64 releaseTime, qint64 lastMoveTime);

    // One inertia tick. False when the fling ends (it slowed down to nothing
    // or the window reached a data bound; the window has moved there).
    static bool Tick(Fling &fling, Window &w, int plotWidth, quint64 lo, quint64 hi);

    // A wheel turn of delta (120 per notch) with the pointer at pointerX:
    // forward halves the window per notch (down to MinHalfWidth), backward
    // doubles it, keeping the time under the pointer in place; the window
    // stays within the data bounds.
    static void Wheel(Window &w, int delta, int pointerX, int plotX, int plotWidth, quint64 lo, quint64 hi);

    // a * b / c truncated toward zero, exact for any a and |b|, c below 2^32,
    // saturated to the qint64 range; 0 for c <= 0.
    static qint64 MulDiv(quint64 a, qint64 b, qint64 c);
    // a + b held to 0 .. 2^64 - 1.
    static quint64 AddSaturated(quint64 a, qint64 b);
    static quint64 AddSaturated(quint64 a, quint64 b);
    static quint64 SubSaturated(quint64 a, quint64 b) { return a > b ? a - b : 0; }
};
