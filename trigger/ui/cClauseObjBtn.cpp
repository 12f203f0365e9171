/*
 * Paints one box of the clause dialog and turns mouse events on it into signals that carry the box
 * itself. Objects sit in a fixed array where -1 marks a free slot; adding takes the first free
 * slot and removing closes the gap, so the list stays packed from slot 0. The state and the two
 * timer annotations choose between a plain text layout and one with a gate picture. A negative
 * state also keeps the box from answering clicks.
 */
#include "trigger/ui/cClauseObjBtn.h"

#include "trigger/ui/TriggerResources.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kPressed(144, 185, 183);
const QColor kEditing(255, 204, 153);
const QColor kNormal(230, 235, 253);
const QColor kBracket(7, 142, 47);
const QColor kAtLeast(34, 177, 36);
const QColor kBelow(255, 0, 0);
} // namespace

cClauseObjBtn::cClauseObjBtn(QWidget *parent) : QPushButton(parent)
{
    InitTriggerResources();
    std::fill(std::begin(m_objects), std::end(m_objects), -1);
}

void cClauseObjBtn::SetBoxObject(int slot, int object)
{
    // An index outside the array is ignored. Writing past the first free slot leaves a gap: with
    // only slot 2 set, BoxObjectCount() gives 0 while BoxObjectMask() still includes the object.
    if (slot >= 0 && slot < kSlots)
        m_objects[slot] = object;
}

bool cClauseObjBtn::AddBoxObject(int object)
{
    // Duplicates are not looked for; false means that all ten slots are taken.
    for (int &o : m_objects) {
        if (o == -1) {
            o = object;
            return true;
        }
    }
    return false;
}

bool cClauseObjBtn::RemoveBoxObject(int slot)
{
    if (slot < 0 || slot >= kSlots || m_objects[slot] == -1)
        return false;
    // Later objects move down one slot, so 4, 7, 9 without slot 0 becomes 7, 9. The last slot is
    // then freed, which also covers removal from a full array.
    for (int i = slot; i + 1 < kSlots; ++i)
        m_objects[i] = m_objects[i + 1];
    m_objects[kSlots - 1] = -1;
    return true;
}

int cClauseObjBtn::BoxObjectCount() const
{
    int n = 0;
    while (n < kSlots && m_objects[n] != -1)
        ++n;
    return n;
}

int cClauseObjBtn::BoxObjectMask() const
{
    int mask = 0;
    for (int o : m_objects) {
        // Objects 0 and 3 give the mask 9. Numbers from 31 up are left out because the shift would
        // run into the sign bit of an int.
        if (o >= 0 && o < 31)
            mask |= 1 << o;
    }
    return mask;
}

int cClauseObjBtn::BoxObject(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_objects[slot] : -1;
}

void cClauseObjBtn::SetBoxConditions(int value)
{
    // For example 0x0302 gives timer 1 the code 2 and timer 2 the code 3.
    const int t1 = value & 0xFF;
    const int t2 = (value >> 8) & 0xFF;
    const bool changed = t1 != m_timer1 || t2 != m_timer2;
    m_timer1 = t1;
    m_timer2 = t2;
    if (changed && isVisible()) {
        ++repaints;
        update();
    }
}

void cClauseObjBtn::ClearBox()
{
    // The link and the picked, editing, trigger and closable flags keep their values, and no
    // repaint is asked for here.
    used = false;
    std::fill(std::begin(m_objects), std::end(m_objects), -1);
    m_state = -1;
    m_timer1 = m_timer2 = 0;
    m_logic = 0;
}

void cClauseObjBtn::enterEvent(QEvent *event)
{
    if (!m_hovered) {
        setMouseTracking(true);
        emit sig_Touched(this);
        m_hovered = true;
    }
    QPushButton::enterEvent(event);
}

void cClauseObjBtn::leaveEvent(QEvent *event)
{
    m_hovered = false;
    setMouseTracking(false);
    QPushButton::leaveEvent(event);
}

void cClauseObjBtn::mousePressEvent(QMouseEvent *event)
{
    // The base class handler is not called, so the pressed look is set by hand and a mouse click
    // does not raise the button's own clicked() signal.
    setDown(true);
    m_pressPos = event->pos();
    event->accept();
}

void cClauseObjBtn::mouseReleaseEvent(QMouseEvent *event)
{
    setDown(false);
    event->accept();
    update();
    // Timer boxes (no state) never answer.
    if (!m_hovered || m_state < 0)
        return;
    // In a box 100 px wide, a release at x = 86 or beyond counts as a close.
    if (closable && event->pos().x() >= width() - kCloseArea)
        emit sig_CloseClicked(this);
    else
        emit sig_Clicked(this);
}

void cClauseObjBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isDown() ? kPressed : (editing ? kEditing : kNormal));
    if (closable)
        p.drawPixmap(QRect(r.right() - 9, r.top() + 2, 7, 7), QPixmap(":/icon/res/RVO_BTN_CANCEL.png"));
    p.setPen(Qt::black);
    if ((m_timer1 == 0 && m_timer2 == 0) || m_state < 0) {
        p.drawText(r, Qt::AlignCenter, text());
        return;
    }
    const int right = closable ? r.right() - kCloseArea : r.right();
    const QRect image(right - 24, r.center().y() - 8, 20, 16);
    p.drawPixmap(image, QPixmap(":/icon/res/ClauseTimerAND.png"));
    const QRect upper(r.left(), r.top(), r.width() / 2, r.height() / 2);
    const QRect lower(r.left(), r.top() + r.height() / 2, r.width() / 2, r.height() - r.height() / 2);
    p.drawText(upper, Qt::AlignCenter, text());
    // Code 2 is drawn green and other non-zero codes red.
    const auto colour = [](int code) { return code == 2 ? kAtLeast : kBelow; };
    if (m_timer1) {
        p.setPen(colour(m_timer1));
        p.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter, "T1");
    }
    if (m_timer2) {
        p.setPen(colour(m_timer2));
        p.drawText(lower, Qt::AlignRight | Qt::AlignVCenter, "T2");
    }
    p.setPen(kBracket);
    for (const QRect &q : {upper, lower}) {
        // Three segments join the right edge of each half to the gate picture, ending 3 px above
        // or below its centre so that the two inputs stay apart.
        const QPoint from(q.right(), q.center().y());
        const int midX = (from.x() + image.left()) / 2;
        const int toY = image.center().y() + (q == upper ? -3 : 3);
        p.drawLine(from, QPoint(midX, from.y()));
        p.drawLine(QPoint(midX, from.y()), QPoint(midX, toY));
        p.drawLine(QPoint(midX, toY), QPoint(image.left(), toY));
    }
}
