#pragma once

#include "papage/core/TrendLineRecord.h"
#include "papage/core/TrendLineSetting.h"
#include "papage/core/TrendNavigation.h"
#include "papage/core/TrendViewMode.h"
#include "papage/core/TrendViewRecord.h"
#include "papage/core/TrendViewScale.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QPushButton;
class TrendSeries;

namespace Ui {
class VxGraphicView;
}

// One plot of a trend graph: the attached series (owned by the container)
// as curves over capture time on a black plot, a toggle button per series
// (checked hides it), value labels at the top and bottom, time labels at
// both ends and a settings button.
//
// The time window follows the view mode; in every mode but the user's own
// window a refresh timer repaints, so that a running capture scrolls by
// itself. Dragging, flinging and the wheel move the window and switch to
// the user's window. The rules are TrendViewScale's and TrendNavigation's;
// this class feeds them the widget's state and events.
class VxGraphicView : public QWidget
{
    Q_OBJECT

public:
    explicit VxGraphicView(QWidget *container = nullptr);
    ~VxGraphicView() override;

    void SetUnits(const QString &valueUnit, const QString &timeUnit);
    // (Re)starts the refresh timer with the interval.
    void SetRefreshInterval(int ms);
    // A user value range; it takes effect when min differs from max.
    void SetUserYRange(double min, double max);
    void ShowLastPoints(quint64 n);
    // The newest data from now on, as wide as the window is now.
    void ShowLatestPeriod();

    // Attaches a series with the next palette colour, width 1; false when
    // it is attached already.
    bool AddSeries(TrendSeries *series);
    // False when index is not a series of the view.
    bool SetLineStyle(int index, const QColor &colour, int width, int attribute);

    // The view's settings as a page-file record, and back. ApplyRecord
    // takes lineCount line records for the first series (the others keep
    // their look); N and the period are at least 1.
    void SaveRecord(TrendViewRecord &record) const;
    void ApplyRecord(const TrendViewRecord &record, const TrendLineRecord *lines, int lineCount);

    int Mode() const { return m_mode; }
    int PreviousMode() const { return m_previousMode; }
    quint64 PointCount() const { return m_pointCount; }
    quint64 Period() const { return m_period; }
    quint64 WindowFirst() const { return m_window.t0; }
    quint64 WindowLast() const { return m_window.t1; }
    bool HasUserRange() const { return m_userRange; }
    double UserMin() const { return m_userMin; }
    double UserMax() const { return m_userMax; }
    QString ValueUnit() const { return m_valueUnit; }
    QString TimeUnit() const { return m_timeUnit; }
    int SeriesCount() const { return m_series.size(); }
    TrendSeries *Series(int index) const { return m_series.value(index); }
    TrendLineSetting LineSetting(int index) const { return m_lines.value(index); }
    bool IsSeriesHidden(int index) const;
    QPushButton *SeriesButton(int index) const { return m_buttons.value(index); }
    QAbstractButton *SettingsButton() const;

    // The plot rectangle in the view's coordinates.
    QRect PlotRect() const;
    // The window and range of the last paint.
    TrendViewScale::Result LastScale() const { return m_lastScale; }
    int LastZeroLineY() const { return m_lastZeroLineY; }
    bool IsRefreshing() const { return m_refreshTimer.isActive(); }
    bool IsFlinging() const { return m_inertiaTimer.isActive(); }

    // The pointer's clock in milliseconds (tests give their own).
    void SetClock(std::function<qint64()> now);

    // 20 x 20: black with the series colour as a line across the middle.
    static QIcon SeriesIcon(const QColor &colour);

    // Opens the settings dialog and takes what it returns when accepted.
    void on_bnSettingClicked();
    // One step of the fling.
    void onNewtonTimer();

signals:
    // A series lost its temporary file (told once per series).
    void storageWarning(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TrendViewScale::Result ComputeScale() const;
    TrendViewSettings Settings() const;
    void DataBounds(quint64 *lo, quint64 *hi) const;
    void EnterSelectedRange();
    qint64 Elapsed() const { return m_now() - m_clockStart; }
    void UpdateLabels(const TrendViewScale::Result &scale);

    std::unique_ptr<Ui::VxGraphicView> ui;
    int m_mode = ViewAll;
    int m_previousMode = ViewAll;
    quint64 m_pointCount = 1;
    quint64 m_period = 1;
    TrendNavigation::Window m_window;
    double m_userMin = 0;
    double m_userMax = 0;
    bool m_userRange = false;
    QList<TrendSeries *> m_series;
    QList<QPushButton *> m_buttons;
    QVector<TrendLineSetting> m_lines;
    QString m_timeUnit;
    QString m_valueUnit;
    QTimer m_refreshTimer;

    bool m_dragging = false;
    qint64 m_pressTime = 0;
    qint64 m_releaseTime = 0;
    qint64 m_lastMoveTime = 0;
    QPoint m_pressPos;
    QPoint m_releasePos;
    QPoint m_currentPos;
    QPoint m_previousPos;

    TrendNavigation::Fling m_fling;
    QTimer m_inertiaTimer;

    QElapsedTimer m_clock;
    std::function<qint64()> m_now;
    qint64 m_clockStart = 0;

    TrendViewScale::Result m_lastScale;
    int m_lastZeroLineY = 0;
};
