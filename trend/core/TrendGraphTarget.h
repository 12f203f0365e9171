#pragma once

#include <QtGlobal>

#include <functional>

class QColor;
class QObject;
class QString;
class TrendSeries;

// What a protocol module builds its trend graph on, without the widgets:
// the page's trend-graph container implements it (VxGraphicContainer), so
// a module's core code can make views and series on the GUI thread and
// hear when they are about to be destroyed.
class TrendGraphTarget
{
public:
    virtual ~TrendGraphTarget() = default;

    virtual int TrendViewCount() const = 0;
    // Destroys every view and series (the discard handlers run first).
    virtual void ClearTrendGraph() = 0;
    // The new view's index; -1 when the graph holds its 8 views.
    virtual int AddTrendView(const QString &valueUnit, const QString &timeUnit) = 0;
    // A user value range (on when min differs from max).
    virtual void SetTrendViewRange(int view, double min, double max) = 0;
    // "View Last Point(s)" with n points.
    virtual void ShowTrendViewLastPoints(int view, quint64 n) = 0;
    // Null when the view is none or holds its 8 series.
    virtual TrendSeries *AddTrendSeries(int view, const QString &name) = 0;
    virtual int TrendSeriesCount(int view) const = 0;
    // False when the index is no series of the view.
    virtual bool SetTrendSeriesStyle(int view, int index, const QColor &colour, int width, int attribute) = 0;
    // Runs `handler` on the GUI thread whenever the series are about to be
    // destroyed, for as long as `context` lives.
    virtual void OnSeriesDiscarded(QObject *context, std::function<void()> handler) = 0;
};
