/*
 * Paints a black picture of fixed height in one left-to-right pass over the levels. BoxLefts
 * settles the horizontal positions first, and titles, boxes, links, arrows and clock are all
 * placed from them, so they stay aligned. The clock is one continuous line: each DrawClockUnder
 * call starts where the previous one stopped and hands back the level it ended on. Nothing is kept
 * between two calls of Draw.
 */
#include "trigger/ui/MultiTrigDiagram.h"

#include <QPainter>
#include <QPolygon>

namespace MultiTrigDiagram {

namespace {

constexpr int kCaptionLeft = 15;
constexpr int kCaptionWidth = 80;
constexpr int kTitleTop = 10;
constexpr int kTitleBottom = 31;
constexpr int kPatternTop = 42;
constexpr int kPatternBottom = 63;
constexpr int kPatternMid = 53;
constexpr int kClockUpper = 74;
constexpr int kClockLower = 96;
constexpr int kClockMid = 85;
constexpr int kTriggerTop = 106;
constexpr int kTriggerBottom = 127;
constexpr int kBevel = 3;

void DrawTriggerArrow(QPainter &p, int x)
{
    p.drawLine(x, kTriggerBottom, x, kTriggerTop + 8);
    const QPolygon head({QPoint(x - 5, kTriggerTop + 8), QPoint(x + 5, kTriggerTop + 8), QPoint(x, kTriggerTop)});
    p.drawPolygon(head);
}

void DrawBox(QPainter &p, int left, const QString &text)
{
    const int right = left + kBoxWidth;
    const QPolygon box({QPoint(left, kPatternMid), QPoint(left + kBevel, kPatternTop),
                        QPoint(right - kBevel, kPatternTop), QPoint(right, kPatternMid),
                        QPoint(right - kBevel, kPatternBottom), QPoint(left + kBevel, kPatternBottom)});
    // The painter carries a yellow brush for the arrowheads; left on, it would fill the hexagon
    // and hide the yellow text inside it.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(box);
    p.restore();
    p.drawText(QRect(left, kPatternTop, kBoxWidth, kPatternBottom - kPatternTop), Qt::AlignCenter, text);
}

// One pulse (or, for "changing", one step) under a level box; returns
// whether the line ends at the upper level.
bool DrawClockUnder(QPainter &p, int left, int from, int style, bool high)
{
    const int up = kClockUpper;
    const int down = kClockLower;
    const int a = left + 10;
    const int b = left + 20;
    const int y = high ? up : down;
    // A step has no return edge, so the level alternates from box to box: a line that enters low
    // leaves high, and the next box steps down again.
    if (style == MultiLevelSetting::CustomChanging) {
        const int other = high ? down : up;
        p.drawLine(from, y, a, y);
        p.drawLine(a, y, a, other);
        return !high;
    }
    // Every other style is a full pulse that returns to its base. Only falling rests high, so the
    // sample clock (index 0) is drawn like rising.
    const int base = style == MultiLevelSetting::CustomFalling ? up : down;
    const int peak = base == up ? down : up;
    p.drawLine(from, base, a, base);
    p.drawLine(a, base, a, peak);
    p.drawLine(a, peak, b, peak);
    p.drawLine(b, peak, b, base);
    return base == up;
}

} // namespace

QVector<int> BoxLefts(const QVector<MultiLevelSetting::Entry> &levels)
{
    QVector<int> lefts;
    int x = kFirstX;
    for (int j = 0; j < levels.size(); ++j) {
        // An IF after the first moves 25 pixels further (15 + 40 - 30), leaving 35 pixels instead
        // of 10 between the boxes. The kinds If, ThenIf, If give 95, 135 and 200.
        if (j > 0 && levels[j].kind == MultiLevelSetting::If)
            x += kOrShift + kLevelStep - kBoxWidth;
        lefts.append(x);
        x += kLevelStep;
    }
    return lefts;
}

QPixmap Draw(int width, const QVector<MultiLevelSetting::Entry> &levels, int clockStyle, const QString &clockCaption)
{
    // A zero width would give a null pixmap, which QPainter cannot paint on.
    QPixmap picture(qMax(1, width), kHeight);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.setFont(QFont(QStringLiteral("Arial"), 8));
    const QPen solid(Qt::yellow, 1, Qt::SolidLine);
    QPen dotted(Qt::yellow, 1, Qt::DotLine);
    p.setPen(solid);
    p.setBrush(Qt::yellow);

    const auto caption = [&p](int top, int bottom, const QString &text) {
        p.drawText(QRect(kCaptionLeft, top, kCaptionWidth, bottom - top), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    caption(kPatternTop, kPatternBottom, QStringLiteral("Pattern"));
    caption(kTriggerTop, kTriggerBottom, QStringLiteral("Trigger"));
    caption(kClockMid - 12, kClockMid + 12, clockCaption);

    const QVector<int> lefts = BoxLefts(levels);
    const bool stepClock = clockStyle == MultiLevelSetting::CustomChanging;
    bool high = clockStyle == MultiLevelSetting::CustomFalling;
    int clockX = kFirstX - 10;
    for (int j = 0; j < levels.size(); ++j) {
        const int left = lefts[j];
        if (levels[j].kind == MultiLevelSetting::If) {
            // A sequence is known to be complete only when the next IF turns up, so its arrow is
            // drawn here, at the right edge of the box before. The last sequence gets its arrow
            // after the loop.
            if (j > 0)
                DrawTriggerArrow(p, lefts[j - 1] + kBoxWidth);
            const QString title = j == 0 ? QStringLiteral("IF") : QStringLiteral("OR IF");
            p.drawText(QRect(left, kTitleTop, 60, kTitleBottom - kTitleTop), Qt::AlignLeft | Qt::AlignVCenter,
                       title);
        } else if (levels[j].kind == MultiLevelSetting::ThenIf && j > 0) {
            p.setPen(dotted);
            p.drawLine(lefts[j - 1] + kBoxWidth, kPatternMid, left, kPatternMid);
            p.setPen(solid);
        }
        DrawBox(p, left, QStringLiteral("P%1").arg(levels[j].condition + 1));
        high = DrawClockUnder(p, left, clockX, clockStyle, high);
        // These are the points where DrawClockUnder stops, a step at left + 10 and a pulse at left
        // + 20; change both places together or the line breaks.
        clockX = stepClock ? left + 10 : left + 20;
    }
    // Without levels lefts is empty and last() must not be called; the captions alone remain.
    if (!levels.isEmpty()) {
        const int end = lefts.last() + kBoxWidth + 10;
        p.drawLine(clockX, high ? kClockUpper : kClockLower, end, high ? kClockUpper : kClockLower);
        DrawTriggerArrow(p, lefts.last() + kBoxWidth);
    }
    return picture;
}

} // namespace MultiTrigDiagram
