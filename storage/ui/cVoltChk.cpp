/*
 * Lets the user set two voltage limits by dragging handles along a vertical scale painted by the
 * dialog itself. VoltageY maps a voltage to a pixel row, and the painting, the handle areas and
 * the inverse calculation in mouseMoveEvent all build on it. Dragging and Default write straight
 * into m_range, then refresh the range text and repaint. The handle areas are cached in m_area for
 * hit tests, so they must be recomputed when a limit is set by code or the drawing area changes
 * size. The limits may cross, so code that needs the lower or upper one sorts them first.
 */
#include "storage/ui/cVoltChk.h"

#include "storage/ui/StorageDialogButtons.h"
#include "storage/ui/StorageResources.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kDialogWidth = 767;
constexpr int kDialogHeight = 460;
constexpr int kScaleStep = 50; // 0.5 V between scale labels
constexpr int kAxisX = 70;
constexpr int kHandleInset = 109; // handles and their lines end W - 109 from the left
constexpr int kBottomMargin = 19; // Y(minimum) above the drawing area's bottom
constexpr int kSpanMargin = 39;   // drawing-area height not used by the scale
const QColor kLimitColour(204, 255, 204);

// The pixmaps load on the first call, because a QPixmap needs the running application and the
// constructor calls initStorageResources first.
const QPixmap &VoltChkPicture(int handle)
{
    static const QPixmap pictures[2] = {QPixmap(QStringLiteral(":/image/res/KDN/VC1.png")),
                                        QPixmap(QStringLiteral(":/image/res/KDN/VC2.png"))};
    return pictures[handle];
}
} // namespace

cVoltChk::cVoltChk(const VoltageCheckRange &range, QWidget *parent) : QDialog(parent), m_range(range)
{
    initStorageResources();
    setObjectName(QStringLiteral("cVoltChk"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(kDialogWidth, kDialogHeight);
    QFont font(QStringLiteral("Arial"), 11);
    setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    wdDraw = new QWidget(this);
    wdDraw->setObjectName(QStringLiteral("wdDraw"));
    wdDraw->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(wdDraw);

    auto *rangeRow = new QHBoxLayout;
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    QFont labelFont(font);
    labelFont.setPointSize(10);
    label->setFont(labelFont);
    m_ShowRange = new QLabel(this);
    m_ShowRange->setObjectName(QStringLiteral("m_ShowRange"));
    rangeRow->addWidget(label);
    rangeRow->addWidget(m_ShowRange, 1);
    layout->addLayout(rangeRow);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    const StorageDialogButtons buttons = AddStorageDialogButtons(this, layout);
    bnDefault = buttons.bnDefault;
    bnOK = buttons.bnOK;
    bnCancel = buttons.bnCancel;

    Retranslate();
    QMetaObject::connectSlotsByName(this);

    // Must be set before UpdateHandleAreas, which reaches VoltageY and its division by m_scale.
    m_scale = m_range.scaleMax - m_range.scaleMin;
    UpdateHandleAreas();
    UpdateRangeText();
}

void cVoltChk::Retranslate()
{
    setWindowTitle(tr("Voltage Range Settings"));
    label->setText(tr("Voltage Check Range: "));
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
}

// wdDraw's geometry is relative to the dialog, the same coordinates the painter and EventPosition
// use.
int cVoltChk::DrawBottom() const
{
    return wdDraw->geometry().bottom();
}

int cVoltChk::DrawWidth() const
{
    const QRect area = wdDraw->geometry();
    return area.right() - area.left();
}

// Of the 39 pixels left out, 19 lie below the minimum, so the maximum is drawn 20 pixels below the
// area's top.
int cVoltChk::ScaleSpan() const
{
    const QRect area = wdDraw->geometry();
    return area.bottom() - area.top() - kSpanMargin;
}

int cVoltChk::VoltageY(int v) const
{
    // A scale without a range (minimum = maximum) holds every value at its
    // bottom instead of dividing by zero.
    const double fraction = m_scale > 0 ? double(v - m_range.scaleMin) / m_scale : 0.0;
    // With the area's top at 11 and bottom at 350 the span is 300. On a scale from 0 to 400, v =
    // 100 gives the fraction 0.25 and y = 350 - 19 - 75 = 256.
    return int(DrawBottom() - kBottomMargin - fraction * ScaleSpan());
}

QVector<int> cVoltChk::ScaleValues() const
{
    QVector<int> values;
    // The 64-bit counter cannot overflow when the maximum is close to the int limit. The maximum
    // gets a label only when it lies a whole number of steps above the minimum: 0 to 330 ends at
    // 300.
    for (qint64 v = m_range.scaleMin; v <= m_range.scaleMax; v += kScaleStep)
        values << int(v);
    return values;
}

QRect cVoltChk::AreaAt(int v, const QPixmap &picture) const
{
    const int w = DrawWidth();
    const int top = VoltageY(v) - (picture.height() - 1) / 2;
    // QRect's corner points are inclusive, hence the -1 in both directions.
    return QRect(QPoint(w - kHandleInset, top),
                 QPoint(w - kHandleInset - 1 + picture.width(), top + picture.height() - 1));
}

void cVoltChk::UpdateHandleAreas()
{
    m_area[HandleA] = AreaAt(m_range.limitA, VoltChkPicture(HandleA));
    m_area[HandleB] = AreaAt(m_range.limitB, VoltChkPicture(HandleB));
}

void cVoltChk::UpdateRangeText()
{
    // Either handle may be the upper one, so the text sorts the limits. vddIndex counts from 0,
    // and index 0 reads VDD1.
    const int low = std::min(m_range.limitA, m_range.limitB);
    const int high = std::max(m_range.limitA, m_range.limitB);
    m_ShowRange->setText(QStringLiteral(" %1 < VDD%2 < %3")
                             .arg(VoltageLabel(low))
                             .arg(m_range.vddIndex + 1)
                             .arg(VoltageLabel(high)));
}

void cVoltChk::on_bnDefault_clicked()
{
    // The defaults lie at 70 and 30 percent of the scale: from 100 to 500, A becomes 380 and B
    // 220.
    m_range.limitA = int(m_range.scaleMin + 0.7 * m_scale);
    m_range.limitB = int(m_range.scaleMin + 0.3 * m_scale);
    UpdateHandleAreas();
    UpdateRangeText();
    update();
}

void cVoltChk::on_bnOK_clicked()
{
    accept();
}

void cVoltChk::on_bnCancel_clicked()
{
    // Closing a visible QDialog ends as a rejection. Drags made before it are already in m_range,
    // so the dialog's result is what tells them from accepted limits.
    close();
}

QPoint cVoltChk::EventPosition(const QMouseEvent *event) const
{
    return mapFromGlobal(event->screenPos().toPoint());
}

void cVoltChk::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    const QPoint pos = EventPosition(event);
    // A is tested first and wins where the handles overlap, matching paintEvent, which draws A on
    // top.
    if (m_area[HandleA].contains(pos))
        m_drag = DragA;
    else if (m_area[HandleB].contains(pos))
        m_drag = DragB;
    else
        m_drag = DragNone;
    if (m_drag != DragNone)
        setCursor(Qt::ClosedHandCursor);
}

void cVoltChk::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = EventPosition(event);
    if (m_drag == DragNone) {
        if (m_area[HandleA].contains(pos) || m_area[HandleB].contains(pos))
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
        return;
    }
    const int top = VoltageY(m_range.scaleMax);
    const int bottom = VoltageY(m_range.scaleMin);
    // Pixel rows grow downwards, so the scale's maximum gives the smaller y. The pointer may leave
    // the scale, but the handle stops at its ends.
    const int y = std::max(top, std::min(pos.y(), bottom));
    QRect &area = m_area[m_drag == DragA ? HandleA : HandleB];
    area.moveTop(y - area.height() / 2);
    // Without a range (or without room to draw one) there is no value to
    // move to: the limit stays as the page gave it.
    const int span = ScaleSpan();
    if (m_scale > 0 && span > 0) {
        // Inverts VoltageY: in the example there, y = 256 gives (331 - 256) / 300 = 0.25 and so
        // 100 again. The conversion to int drops any fraction.
        const double fraction = double((DrawBottom() - kBottomMargin) - y) / span;
        (m_drag == DragA ? m_range.limitA : m_range.limitB) = int(fraction * m_scale + m_range.scaleMin);
    }
    UpdateRangeText();
    update();
}

void cVoltChk::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mouseReleaseEvent(event);
    m_drag = DragNone;
    unsetCursor();
}

void cVoltChk::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The limits stay the same, but their pixel positions depend on the new height and width.
    UpdateHandleAreas();
}

void cVoltChk::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void cVoltChk::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const int w = DrawWidth();
    const int yMax = VoltageY(m_range.scaleMax);
    const int yMin = VoltageY(m_range.scaleMin);
    // The background comes first, since everything below is painted over it.
    p.fillRect(wdDraw->geometry(), Qt::black);

    const int upper = std::max(m_range.limitA, m_range.limitB);
    const int lower = std::min(m_range.limitA, m_range.limitB);
    const QBrush hatch(Qt::red, Qt::FDiagPattern);
    // The hatching marks the voltages outside the permitted range, above the upper limit and below
    // the lower one.
    p.fillRect(QRect(QPoint(kAxisX, yMax), QPoint(w - 9, VoltageY(upper))), hatch);
    p.fillRect(QRect(QPoint(kAxisX, VoltageY(lower)), QPoint(w - 9, yMin)), hatch);

    p.setPen(QPen(Qt::white, 2));
    p.drawLine(kAxisX, yMax, kAxisX, yMin);
    p.drawLine(kAxisX, yMin, w - 9, yMin);

    p.setPen(QPen(Qt::green, 1));
    for (int v : ScaleValues()) {
        const int y = VoltageY(v);
        p.drawLine(kAxisX - 5, y, kAxisX + 5, y);
        p.drawText(20, y, VoltageLabel(v));
    }

    // B is painted before A so that A ends up on top when the two meet.
    const struct
    {
        int limit;
        int handle;
    } limits[2] = {{m_range.limitB, HandleB}, {m_range.limitA, HandleA}};
    for (const auto &l : limits) {
        const int y = VoltageY(l.limit);
        p.setPen(kLimitColour);
        p.setBrush(kLimitColour);
        p.drawLine(kAxisX, y, w - kHandleInset, y);
        // The fixed 16 equals AreaAt's (height - 1) / 2 for pictures 33 or 34 pixels high.
        // Pictures of another height need this offset changed, or the drawn handle and its
        // clickable area drift apart.
        p.drawPixmap(w - kHandleInset, y - 16, VoltChkPicture(l.handle));
        p.setPen(Qt::black);
        p.drawText(w - 99, y + 7, VoltageLabel(l.limit));
    }
}
