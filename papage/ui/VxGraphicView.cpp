/*
 * Draws several series on one black plot and turns mouse input into changes of the time window.
 * Each paint combines the mode, stored window, user range and button states into one scale, draws
 * with it and, outside the selected-range mode, writes the resulting window back, so that a drag
 * or wheel turn starts from what was last painted. The series, their line settings and their
 * buttons sit in parallel lists that share one index. One timer repaints the live view and another
 * steps the fling; a left press or wheel turn on the plot stops both.
 */
#include "papage/ui/VxGraphicView.h"

#include "app/core/ColorTables.h"
#include "app/core/FormatHelpers.h"
#include "papage/ui/VxGraphicSettingDlg.h"
#include "trend/core/TrendSeries.h"
#include "ui_VxGraphicView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Three slider bars: the settings button's picture.
QIcon settingsIcon()
{
    QPixmap pm(15, 15);
    // A new QPixmap starts with undefined pixels, so the fill has to come before any drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(70, 70, 70));
    for (int row = 0; row < 3; ++row) {
        // The bars lie at y = 2, 7 and 12, with the middle knob at x = 9 and the other two at x =
        // 3.
        const int y = 2 + row * 5;
        p.drawLine(1, y, 13, y);
        const int knob = row == 1 ? 9 : 3;
        p.drawRect(knob, y - 1, 2, 2);
    }
    return QIcon(pm);
}

// Keeps six significant digits: 1234567 with the unit V reads "1.23457e+06 V".
QString valueLabel(double value, const QString &unit)
{
    return QString::number(value, 'g', 6) + QLatin1Char(' ') + unit;
}

} // namespace

VxGraphicView::VxGraphicView(QWidget *container) : QWidget(container), ui(new Ui::VxGraphicView)
{
    ui->setupUi(this);
    ui->bnSetting->setIcon(settingsIcon());
    // Plain moves over the plot show the open hand, so the plot and the
    // frame around it pass them on.
    setMouseTracking(true);
    ui->frame->setMouseTracking(true);
    ui->wdGraphic->setMouseTracking(true);
    // Started before m_now can be called, as elapsed() is undefined on a timer that was never
    // started.
    m_clock.start();
    m_now = [this] { return m_clock.elapsed(); };
    connect(&m_refreshTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(ui->bnSetting, &QToolButton::clicked, this, &VxGraphicView::on_bnSettingClicked);
    connect(&m_inertiaTimer, &QTimer::timeout, this, &VxGraphicView::onNewtonTimer);
}

// Defined here, where Ui::VxGraphicView is complete: unique_ptr needs the full type to delete it,
// and the header only declares it.
VxGraphicView::~VxGraphicView() = default;

void VxGraphicView::SetUnits(const QString &valueUnit, const QString &timeUnit)
{
    m_valueUnit = valueUnit;
    m_timeUnit = timeUnit;
    update();
}

void VxGraphicView::SetRefreshInterval(int ms)
{
    m_refreshTimer.stop();
    // An interval of 0 or less becomes 1 ms, because elsewhere an interval() of 0 means that no
    // refresh was set.
    m_refreshTimer.start(std::max(1, ms));
}

void VxGraphicView::SetUserYRange(double min, double max)
{
    m_userMin = min;
    m_userMax = max;
    // Equal bounds, such as 5 and 5, turn the user range off, though both values are still stored.
    m_userRange = min != max;
    update();
}

void VxGraphicView::ShowLastPoints(quint64 n)
{
    m_mode = ViewLastPoints;
    m_pointCount = std::max<quint64>(n, 1);
    update();
}

void VxGraphicView::ShowLatestPeriod()
{
    m_mode = ViewLastPeriod;
    // The width of the current window becomes the period, with 1 as the floor so that it is never
    // zero.
    m_period = std::max<quint64>(m_window.Span(), 1);
    // Starts the timer again even if a drag or the wheel stopped it, since the interval survives
    // stop().
    if (m_refreshTimer.interval() > 0) {
        m_refreshTimer.stop();
        m_refreshTimer.start();
    }
    update();
}

bool VxGraphicView::AddSeries(TrendSeries *series)
{
    if (!series || m_series.contains(series))
        return false;
    TrendLineSetting line;
    // The size is read before the append, so the first series takes colour 0; the index wraps to 0
    // once the table is used up.
    line.colour = QColor::fromRgb(ColorTable16[size_t(m_series.size()) % ColorTable16.size()]);
    m_series.append(series);
    m_lines.append(line);
    auto *button = new QPushButton(series->Name(), this);
    button->setCheckable(true);
    button->setIcon(SeriesIcon(line.colour));
    button->setToolTip(tr("Show or hide this curve"));
    connect(button, &QPushButton::clicked, this, qOverload<>(&QWidget::update));
    ui->hboxCheckBox->addWidget(button);
    // Entry i of m_buttons must stay the partner of entry i in m_series and m_lines, so the three
    // lists grow together.
    m_buttons.append(button);
    update();
    return true;
}

bool VxGraphicView::SetLineStyle(int index, const QColor &colour, int width, int attribute)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    m_lines[index].colour = colour;
    m_lines[index].width = width;
    m_lines[index].attribute = attribute;
    m_buttons[index]->setIcon(SeriesIcon(colour));
    update();
    return true;
}

// An index outside the list yields a null button and so counts as not hidden.
bool VxGraphicView::IsSeriesHidden(int index) const
{
    const QPushButton *button = m_buttons.value(index);
    return button && button->isChecked();
}

QAbstractButton *VxGraphicView::SettingsButton() const
{
    return ui->bnSetting;
}

void VxGraphicView::SaveRecord(TrendViewRecord &record) const
{
    // Whatever the caller's record held before is replaced first, so no old field survives.
    record = TrendViewRecord::Empty();
    record.mode = m_mode;
    record.pointCount = m_pointCount;
    record.period = m_period;
    record.windowFirst = m_window.t0;
    record.windowLast = m_window.t1;
    record.userMin = m_userMin;
    record.userMax = m_userMax;
    record.userRange = m_userRange ? 1 : 0;
    record.seriesCount = quint32(m_series.size());
    record.SetUnits(m_valueUnit, m_timeUnit);
}

void VxGraphicView::ApplyRecord(const TrendViewRecord &record, const TrendLineRecord *lines, int lineCount)
{
    m_mode = m_previousMode = record.mode;
    m_pointCount = std::max<quint64>(record.pointCount, 1);
    m_period = std::max<quint64>(record.period, 1);
    m_window.t0 = record.windowFirst;
    m_window.t1 = record.windowLast;
    m_userMin = record.userMin;
    m_userMax = record.userMax;
    m_userRange = record.userRange != 0;
    for (int i = 0; i < m_series.size() && i < lineCount; ++i) {
        m_lines[i] = lines[i].ApplyTo(m_lines[i]);
        m_buttons[i]->setIcon(SeriesIcon(m_lines[i].colour));
        // setChecked() emits no clicked(), so the repaint comes from the update() after the loop.
        m_buttons[i]->setChecked(lines[i].hidden != 0);
    }
    update();
}

// mapTo() gives the plot's corner in the view's own coordinates, the ones mouse events and the
// painter use, however deeply the plot widget is nested.
QRect VxGraphicView::PlotRect() const
{
    return QRect(ui->wdGraphic->mapTo(this, QPoint(0, 0)), ui->wdGraphic->size());
}

// Swap the clock between drags: Elapsed() subtracts m_clockStart, which the press read from the
// clock of that time.
void VxGraphicView::SetClock(std::function<qint64()> now)
{
    m_now = std::move(now);
}

QIcon VxGraphicView::SeriesIcon(const QColor &colour)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(2, 10, 18, 10);
    return QIcon(pm);
}

TrendViewSettings VxGraphicView::Settings() const
{
    TrendViewSettings s;
    s.mode = m_mode;
    s.period = m_period;
    s.pointCount = m_pointCount;
    s.userRange = m_userRange;
    s.userMax = m_userMax;
    s.userMin = m_userMin;
    return s;
}

TrendViewScale::Result VxGraphicView::ComputeScale() const
{
    TrendViewScale::Input in;
    for (int i = 0; i < m_series.size(); ++i) {
        // Hidden series are passed on too, with shown set to false, so both lists keep the index
        // of m_series.
        in.series.push_back(m_series[i]);
        in.shown.push_back(!IsSeriesHidden(i));
    }
    in.settings = Settings();
    in.windowFirst = m_window.t0;
    in.windowLast = m_window.t1;
    return TrendViewScale::Compute(in);
}

// Spans the data of all attached series, hidden ones included; 100 to 500 and 300 to 900 give 100
// to 900. Empty series are skipped, and the flag marks the first one with data, since the initial
// 0 would otherwise win every minimum. With no data both bounds are 0.
void VxGraphicView::DataBounds(quint64 *lo, quint64 *hi) const
{
    bool any = false;
    *lo = *hi = 0;
    for (const TrendSeries *s : m_series) {
        const TrendSeries::Stats st = s->GetStats();
        if (st.total == 0)
            continue;
        *lo = any ? std::min(*lo, st.firstTime) : st.firstTime;
        *hi = any ? std::max(*hi, st.lastTime) : st.lastTime;
        any = true;
    }
}

void VxGraphicView::EnterSelectedRange()
{
    // Runs on each effective drag step, so the check keeps a second call from overwriting
    // m_previousMode with the selected range itself.
    if (m_mode != ViewSelectedRange) {
        m_previousMode = m_mode;
        m_mode = ViewSelectedRange;
    }
}

void VxGraphicView::UpdateLabels(const TrendViewScale::Result &scale)
{
    ui->lbYAxisUnit_Max->setText(valueLabel(scale.vmax, m_valueUnit));
    ui->lbYAxisUnit_Min->setText(valueLabel(scale.vmin, m_valueUnit));
    ui->lbXAxisUnit_Max->setText(FormatEngineeringValue(double(scale.t1), 3, false));
    ui->lbXAxisUnit_Min->setText(FormatEngineeringValue(double(scale.t0), 3, false));
}

void VxGraphicView::paintEvent(QPaintEvent *)
{
    // The series tell of a lost temporary file here, on the GUI thread,
    // where the repaints come every half second.
    for (TrendSeries *s : qAsConst(m_series)) {
        QString text;
        if (s->TakeStorageWarning(&text))
            emit storageWarning(text);
    }
    if (m_series.isEmpty())
        return;
    const QRect plot = PlotRect();
    QPainter p(this);
    p.fillRect(plot, Qt::black);
    // Computed once per paint, so that curves, labels and zero line agree even if a capture adds
    // data meanwhile.
    const TrendViewScale::Result scale = ComputeScale();
    p.setClipRect(plot);
    for (int i = 0; i < m_series.size(); ++i) {
        if (IsSeriesHidden(i))
            continue;
        p.setPen(QPen(m_lines[i].colour, m_lines[i].width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        if (m_series[i]->SetWindow(scale.t0, scale.t1, scale.vmin, scale.vmax))
            m_series[i]->Draw(p, plot.left(), plot.top(), plot.width(), plot.height());
    }
    p.setClipping(false);
    UpdateLabels(scale);
    // In the selected range the window is the user's and stays untouched; in the other modes it
    // follows the scale.
    if (m_mode != ViewSelectedRange) {
        m_window.t0 = scale.t0;
        m_window.t1 = scale.t1;
    }
    p.setPen(QPen(QColor(0, 128, 128), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    const int y = TrendViewScale::ZeroLineY(scale.vmin, scale.vmax, plot.top(), plot.bottom());
    p.drawLine(plot.left(), y, plot.right(), y);
    m_lastScale = scale;
    m_lastZeroLineY = y;
}

void VxGraphicView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_currentPos = m_previousPos = event->pos();
    if (!PlotRect().contains(event->pos()))
        return;
    // Keeps the live view from scrolling under the pointer during the drag.
    m_refreshTimer.stop();
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    m_inertiaTimer.stop();
    m_fling = TrendNavigation::Fling();
    m_pressPos = event->pos();
    m_pressTime = 0;
    m_lastMoveTime = 0;
    // Move and release times count from this moment, which is why the press time is 0.
    m_clockStart = m_now();
}

void VxGraphicView::mouseMoveEvent(QMouseEvent *event)
{
    m_currentPos = event->pos();
    if (m_dragging) {
        quint64 lo = 0, hi = 0;
        DataBounds(&lo, &hi);
        // The shift is previous minus current x, so moving from 100 to 110 passes -10. Only a step
        // for which Drag() returns true updates the move time and leaves the live mode.
        if (TrendNavigation::Drag(m_window, m_previousPos.x() - m_currentPos.x(), PlotRect().width(), lo, hi)) {
            m_lastMoveTime = Elapsed();
            setCursor(Qt::ClosedHandCursor);
            EnterSelectedRange();
            update();
        }
    } else if (PlotRect().contains(m_currentPos)) {
        setCursor(Qt::OpenHandCursor);
    } else {
        unsetCursor();
    }
    // Updated on every move, so that the next shift covers one event's movement and not the whole
    // drag.
    m_previousPos = m_currentPos;
}

void VxGraphicView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
        m_releasePos = event->pos();
        m_releaseTime = Elapsed();
        // The time of the last effective move goes in beside the release time, so a pause before
        // letting go can be told from a throw.
        m_fling = TrendNavigation::Release(m_pressPos.x(), m_releasePos.x(), m_releaseTime, m_lastMoveTime);
        if (m_fling.active)
            m_inertiaTimer.start(TrendNavigation::InertiaInterval);
    }
    // A click that moved nothing lets the live view run on.
    if (!m_inertiaTimer.isActive() && m_mode != ViewSelectedRange && m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
}

void VxGraphicView::onNewtonTimer()
{
    quint64 lo = 0, hi = 0;
    // Read again at each step, because the data may have grown since the last one.
    DataBounds(&lo, &hi);
    if (!TrendNavigation::Tick(m_fling, m_window, PlotRect().width(), lo, hi))
        m_inertiaTimer.stop();
    update();
}

void VxGraphicView::wheelEvent(QWheelEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QRect plot = PlotRect();
    if (!plot.contains(pos)) {
        // An ignored wheel event goes on to the parent widget, so turning the wheel beside the
        // plot can still scroll a surrounding area.
        event->ignore();
        return;
    }
    m_refreshTimer.stop();
    // A fling still running would go on shifting the window that the wheel is about to set.
    m_inertiaTimer.stop();
    quint64 lo = 0, hi = 0;
    DataBounds(&lo, &hi);
    TrendNavigation::Wheel(m_window, event->angleDelta().y(), pos.x(), plot.x(), plot.width(), lo, hi);
    EnterSelectedRange();
    update();
    event->accept();
}

void VxGraphicView::on_bnSettingClicked()
{
    QStringList names;
    for (const TrendSeries *s : qAsConst(m_series))
        names << s->Name();
    VxGraphicSettingDlg dlg(m_lines, names, m_valueUnit, Settings(), this);
    // exec() runs its own event loop, so an active refresh timer keeps repainting the view behind
    // the dialog. Nothing is copied back unless it is accepted.
    if (dlg.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < m_lines.size(); ++i)
        m_lines[i] = dlg.LineSetting(i);
    const TrendViewSettings r = dlg.Settings();
    m_userRange = r.userRange;
    // With the range switched off, the old bounds stay stored and are offered again next time.
    if (r.userRange) {
        m_userMax = r.userMax;
        m_userMin = r.userMin;
    }
    m_period = r.period;
    m_pointCount = r.pointCount;
    m_mode = m_previousMode = r.mode;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setIcon(SeriesIcon(m_lines[i].colour));
    // A drag or wheel turn may have stopped the refresh; choosing a live mode here sets it going
    // again.
    if (m_mode != ViewSelectedRange && !m_refreshTimer.isActive() && m_refreshTimer.interval() > 0)
        m_refreshTimer.start();
    update();
}
