// WaveformArea: the pinch gesture, the keys (time cursors, zoom, Escape,
// Delete) and the pulse statistics of Shift+F12.

#include "waveform/ui/WaveformArea.h"

#include "app/core/WorkingFolders.h"
#include "waveform/core/PulseStatistics.h"
#include "waveform/core/WaveformStoreReader.h"

#include <QCursor>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPinchGesture>
#include <QWheelEvent>

namespace {
// The scale factor at which the last pinch step was produced; one value for
// every area of the process.
double g_pinchReference = 1.0;
} // namespace

// Pinches and the plus and minus keys are turned into wheel steps here: WheelStepAt builds a wheel
// event and hands it straight to wheelEvent, so zooming has one implementation. The event carries
// no modifiers, so a Shift held down to type a plus is not passed on. HandleGesture keeps the
// scale of its last step in g_pinchReference, which areas share. keyPressEvent tries the letters
// first, then the named keys, and passes what is left to QWidget. WritePulseStatistics writes
// tables for the selected channel labels, with the mode chosen in keyPressEvent.
void WaveformArea::WheelStepAt(const QPoint &p, int delta)
{
    QWheelEvent wheel(QPointF(p), QPointF(mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    wheelEvent(&wheel);
}

bool WaveformArea::HandleGesture(QGestureEvent *e)
{
    auto *pinch = static_cast<QPinchGesture *>(e->gesture(Qt::PinchGesture));
    if (!pinch) {
        e->accept();
        return true;
    }
    m_mouse.pan = false;
    const QPointF c = mapFromGlobal(pinch->centerPoint().toPoint());
    const QPoint centre(qRound(c.x()), qRound(c.y()));
    // Over a scope trace or the label column the pinch is consumed without zooming; panning has
    // already been switched off above.
    if (HitTestDsoTrace(centre) >= 0 || LabelColumnRect.contains(centre)) {
        e->accept();
        return true;
    }
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
        // Taking the reference at the start makes the first difference zero, so a value left by an
        // earlier pinch causes no step.
        if (pinch->state() == Qt::GestureStarted)
            g_pinchReference = pinch->scaleFactor();
        const double change = pinch->scaleFactor() - g_pinchReference;
        // A step needs a change of more than 0.1 from the last step, and one event gives at most
        // one. With the reference at 1.0, a factor of 1.12 zooms in and becomes the new reference;
        // the next step then comes above 1.22 or below 1.02.
        if (change > 0.1 || change < -0.1) {
            WheelStepAt(centre, change > 0 ? 120 : -120);
            g_pinchReference = pinch->scaleFactor();
        }
    }
    update();
    e->accept();
    return true;
}

void WaveformArea::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Control is tested before Shift, so Ctrl+Shift+A is also left to the parent widget.
        if (mods & Qt::ControlModifier) {
            e->ignore();
            return;
        }
        // Letters map to cursor slots: A is 0 and Z is 25. Shift places the cursor at the mouse, a
        // plain letter moves the view to it.
        const int k = key - Qt::Key_A;
        if (mods & Qt::ShiftModifier) {
            PlaceCursorSnapped(mapFromGlobal(QCursor::pos()), k);
            emit sig_CursorUpdate(&m_model.cursors.info);
            return;
        }
        if (!m_model.cursors.IsValid(k))
            return;
        m_newtonTimer.stop();
        m_model.axis.StopFling();
        WaveformTimeAxis &axis = m_model.axis;
        const quint64 t = m_model.cursors.Position(k);
        const quint64 half = axis.displayWidth / 2;
        const quint64 right = std::min(t + half, axis.waveformEnd);
        if (m_model.store.IsEmpty() || t < half || right < half)
            axis.displayStart = 0;
        else
            axis.displayStart = right - half;
        axis.rangeChanged = true;
        update();
        emit sig_DisplayRangeChange();
        return;
    }
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        WheelStepAt(mapFromGlobal(QCursor::pos()), key == Qt::Key_Plus ? 120 : -120);
        return;
    case Qt::Key_Escape: {
        const MouseState &m = m_mouse;
        // This must be worked out before EndDrags, because m refers to the live mouse state and
        // not to a copy.
        const bool any = m.rowHeightLabel >= 0 || m.labelColumnDrag || m.channelColumnDrag ||
                         m.grabbedCursor >= 0 || m.dsoTraceLabel >= 0 || m.labelDragActive;
        EndDrags();
        if (!any) {
            // With no drag to cancel, Escape goes on to the parent widget.
            e->ignore();
            return;
        }
        setCursor(Qt::ArrowCursor);
        e->accept();
        return;
    }
    case Qt::Key_Delete:
        if (!IsPAPage())
            onDeleteBnClicked();
        e->accept();
        return;
    case Qt::Key_F12:
        if (mods & Qt::ShiftModifier) {
            const QString title = tr("Start Pulse Calculation");
            char mode = 0;
            if (QMessageBox::question(this, title, tr("Measure All Pulse?")) == QMessageBox::Yes)
                mode = PulseStatistics::AllPulses;
            else if (QMessageBox::question(this, title, tr("Measure High Pulse?")) == QMessageBox::Yes)
                mode = PulseStatistics::HighPulses;
            else if (QMessageBox::question(this, title, tr("Measure Low Pulse?")) == QMessageBox::Yes)
                mode = PulseStatistics::LowPulses;
            // Zero means that the three questions were answered without a Yes, and nothing is
            // written.
            if (mode)
                WritePulseStatistics(mode);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

QStringList WaveformArea::WritePulseStatistics(char mode)
{
    QStringList written;
    const WaveformLabels &labels = m_model.labels;
    const QString folder = GetWorkingDirectory();
    for (int i = 0; i < labels.Count(); ++i) {
        const CHINFO &l = labels.Label(i);
        if (!labels.IsSelected(i) || l.iLabelType != LABEL_CHANNEL || l.iChCount < 1 || !l.piChList)
            continue;
        // A channel label is measured on the first entry of its channel list; the test above makes
        // sure there is one.
        const int channel = l.piChList[0];
        const auto m = PulseStatistics::Mode(mode);
        const QString path = PulseStatistics::WriteTable(
            folder, channel, m,
            PulseStatistics::Measure(m_model.store, channel, m, m_model.CurrentSummaryIndex()), nullptr);
        // A table that cannot be written is skipped, as the next label may be.
        if (!path.isEmpty())
            written << path;
    }
    return written;
}
