// The flow diagram of the clause dialog, drawn on its frame under the
// boxes: the legend, the True arrows down the column, the False arrows of
// the second links, the Trigger arrows, the preview while a box is picked
// and the option annotations of the state boxes.

#include "trigger/ui/VirtualClauseTrig_UI.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/ui/cClauseObjBtn.h"
#include "trigger/ui/cVxClosableBtn.h"

#include <QPainter>

namespace {

// The square cap lengthens each stroke by half the pen width, 1 px here, so the separately drawn
// segments of a route meet at the corners without a notch.
QPen MakePen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, 2, style, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

enum class Head { Up, Down, Left, Right };

// Two strokes, 5 px along and 5 px across, tips 1 px either side of the
// line and 2 px short of its end.
void ArrowHead(QPainter &p, QPoint end, Head dir)
{
    // For Head::Right at end (100, 50) the tip moves to (98, 50), back is (-5, 0), side (0, 5) and
    // offset (0, 1). The strokes then run (98, 51) to (93, 55) and (98, 49) to (93, 45).
    QPoint tip = end;
    QPoint back;
    QPoint side;
    switch (dir) {
    case Head::Right:
        tip.rx() -= 2;
        back = QPoint(-5, 0);
        side = QPoint(0, 5);
        break;
    case Head::Left:
        tip.rx() += 2;
        back = QPoint(5, 0);
        side = QPoint(0, 5);
        break;
    case Head::Down:
        tip.ry() -= 2;
        back = QPoint(0, -5);
        side = QPoint(5, 0);
        break;
    case Head::Up:
        tip.ry() += 2;
        back = QPoint(0, 5);
        side = QPoint(5, 0);
        break;
    }
    const QPoint offset = side / 5;
    p.drawLine(tip + offset, tip + back + side);
    p.drawLine(tip - offset, tip + back - side);
}

// Joins neighbouring points, so n points give n - 1 segments; an empty list or a single point
// draws nothing.
void Route(QPainter &p, const QVector<QPoint> &points)
{
    for (int i = 0; i + 1 < points.size(); ++i)
        p.drawLine(points[i], points[i + 1]);
}

} // namespace

// Works in the coordinates that geometry() gives for the boxes and the Trigger button, so the
// painter must use those of their parent. Later passes paint over earlier ones: trigger arrows,
// False arrows, True arrows, then the preview. Once the frame is visible, the Trigger button and
// the first BoxCount() boxes must exist.
void VirtualClauseTrig_UI::DrawClauseDiagram(QPainter &p)
{
    if (!Frame() || !Frame()->isVisible())
        return;
    const QPen truePen = MakePen(QColor(0, 0, 255));
    const QPen falsePen = MakePen(QColor(0, 125, 0));
    const QPen triggerPen = MakePen(QColor(200, 0, 0));
    const QPen routePen = MakePen(QColor(10, 100, 250), Qt::DotLine);
    const QPen targetPen = MakePen(QColor(255, 100, 39));

    // Legend.
    const struct {
        QRect rect;
        const QPen *pen;
        // Holds the source text: QT_TR_NOOP only marks the literal for the translation tools, and
        // tr() looks it up at drawing time.
        const char *word;
    } legend[] = {{QRect(QPoint(190, 50), QPoint(289, 77)), &truePen, QT_TR_NOOP("True")},
                  {QRect(QPoint(190, 85), QPoint(289, 112)), &falsePen, QT_TR_NOOP("False")},
                  {QRect(QPoint(190, 120), QPoint(289, 147)), &triggerPen, QT_TR_NOOP("Trigger")}};
    for (const auto &item : legend) {
        // The sample arrow fills the left half of the rectangle and the word the right half. For
        // the first entry the line runs from x 190 to 239 at y 63, and the text starts at x 244
        // with 45 px of width.
        const int y = item.rect.center().y();
        const QPoint end(item.rect.center().x(), y);
        p.setPen(*item.pen);
        p.drawLine(QPoint(item.rect.left(), y), end);
        ArrowHead(p, end, Head::Right);
        p.setPen(Qt::black);
        p.drawText(QRect(end.x() + 5, item.rect.top(), item.rect.right() - end.x() - 5, item.rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, tr(item.word));
    }

    const QRect trig = TriggerButton()->geometry();
    const auto triggerRoute = [&](const QRect &from) {
        const QPoint start(from.right(), from.center().y());
        // The vertical part lies halfway between box and button: a right edge at 180 and a button
        // at 400 put it at x 290. Boxes with the same right edge therefore share one vertical line
        // into the button.
        const int midX = (from.right() + trig.left()) / 2;
        const QPoint end(trig.left(), trig.center().y());
        Route(p, {start, QPoint(midX, start.y()), QPoint(midX, end.y()), end});
        ArrowHead(p, end, Head::Right);
    };
    // Draws the link of box i to target in the current pen, for both the stored links and the
    // preview. The offset is how far the vertical part stands off the source box.
    const auto falseRoute = [&](int i, int target, int offset) {
        const QRect from = Box(i)->geometry();
        const QRect to = Box(target)->geometry();
        if (target == i) {
            // A box linked to itself gets a loop on its right edge. drawArc counts in sixteenths
            // of a degree, and the negative span turns clockwise from the top, so just the right
            // half of the ellipse appears; the arrowhead sits at its lower end, pointing back into
            // the box.
            const QRect arc(from.right() - 6, from.top() + 4, 12, from.height() - 8);
            p.drawArc(arc, 90 * 16, -180 * 16);
            ArrowHead(p, QPoint(from.right(), from.bottom() - 4), Head::Left);
            return;
        }
        // Links to a lower index leave and enter on the left side, links to a higher index on the
        // right, which keeps backward and forward jumps apart.
        if (target < i) {
            const QPoint start(from.left(), from.center().y());
            const int x = from.left() - offset;
            const QPoint end(to.left(), to.center().y());
            Route(p, {start, QPoint(x, start.y()), QPoint(x, end.y()), end});
            ArrowHead(p, end, Head::Right);
        } else {
            const QPoint start(from.right(), from.center().y());
            const int x = from.right() + offset;
            const QPoint end(to.right(), to.center().y());
            Route(p, {start, QPoint(x, start.y()), QPoint(x, end.y()), end});
            ArrowHead(p, end, Head::Left);
        }
    };

    // Trigger arrows.
    p.setPen(triggerPen);
    for (int i = 0; i < BoxCount(); ++i) {
        if (Box(i)->used && Box(i)->trigger)
            triggerRoute(Box(i)->geometry());
    }
    // False arrows.
    p.setPen(falsePen);
    for (int i = 0; i < BoxCount(); ++i) {
        const int link = Box(i)->link;
        // The range test has to come before Box(link) is used, since Box() returns null outside
        // the array. The offset grows with the source index, 10 px for box 0 and 19 px for box 3,
        // so links from aligned boxes run in separate lanes.
        if (Box(i)->used && link >= 0 && link < BoxCount() && Box(link)->isVisible())
            falseRoute(i, link, 10 + 3 * i);
    }
    // True arrows.
    p.setPen(truePen);
    QRect previous;
    bool havePrevious = false;
    for (int i = 0; i < BoxCount(); ++i) {
        // Unused boxes are skipped without touching previous, so with boxes 0, 1 and 3 in use the
        // arrow into box 3 starts at box 1. The first used box gets its arrow from y 37.
        if (!Box(i)->used)
            continue;
        const QRect r = Box(i)->geometry();
        const QPoint start = havePrevious ? QPoint(previous.center().x(), previous.bottom())
                                          : QPoint(r.center().x(), 37);
        const QPoint end(r.center().x(), r.top());
        p.drawLine(start, end);
        ArrowHead(p, end, Head::Down);
        previous = r;
        havePrevious = true;
    }
    // Preview of the pick.
    const int picked = SelectedBox();
    if (picked >= 0 && picked < BoxCount()) {
        p.setPen(routePen);
        // Hovering over the Trigger button wins over a hovered box. A box target is previewed only
        // if the picked box already has a link, and in the same lane that its False arrow uses.
        if (m_triggerHover) {
            triggerRoute(Box(picked)->geometry());
        } else if (m_hoverBox >= 0 && m_hoverBox < BoxCount() && Box(m_hoverBox)->isVisible() &&
                   Box(picked)->link >= 0) {
            falseRoute(picked, m_hoverBox, 10 + 3 * picked);
            p.setPen(targetPen);
            p.drawRect(Box(m_hoverBox)->geometry().adjusted(-2, -2, 2, 2));
        }
    }
    // Option annotations of the state boxes.
    const quint8 *area = ClauseArea::Bytes(*Record()) + ClauseArea::kArea;
    p.setPen(QColor(236, 128, 9));
    for (int i = 0; i < BoxCount() && i < 8; ++i) {
        const int state = Box(i)->GetBoxState();
        // The state number becomes an offset into the record's bytes below, so it must lie in 0 to
        // 7 before it is used.
        if (!Box(i)->used || state < 0 || state >= 8)
            continue;
        const quint16 flags = ClauseArea::ReadU16(area + ClauseArea::FullState(state) + ClauseArea::kFlagsA);
        const QRect r = Box(i)->geometry();
        // Two strips under the box leave its middle free for the True arrow. With left edge 0 and
        // width 120, w is 46: the left strip covers x 0 to 45, the right one 68 to 113, and the
        // centre is at 59.
        const int w = r.width() / 3 + 6;
        const QRect right(r.right() - 5 - w, r.bottom(), w, 13);
        const QRect left(r.left(), r.bottom(), w, 13);
        // The flags are independent bits, so up to four marks can show at once; the two in one
        // strip are aligned to opposite ends and stay apart.
        if (flags & ClauseArea::kStartTimer1)
            p.drawText(right, Qt::AlignLeft | Qt::AlignVCenter, "T1");
        if (flags & ClauseArea::kStartTimer2)
            p.drawText(right, Qt::AlignRight | Qt::AlignVCenter, "T2");
        if (flags & ClauseArea::kResetCounter1)
            p.drawText(left, Qt::AlignLeft | Qt::AlignVCenter, "C1");
        if (flags & ClauseArea::kResetCounter2)
            p.drawText(left, Qt::AlignRight | Qt::AlignVCenter, "C2");
    }
}
