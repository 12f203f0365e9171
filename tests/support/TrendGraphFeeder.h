#pragma once

// Builds a trend graph the way a protocol module's attach-graph operation
// does (clear a filled container, one view with its units and value range,
// the newest 500 points, a series per channel in the channel's palette
// colour) and feeds its series from a thread of its own, as the capture's
// reader thread does.

#include "app/core/ColorTables.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "trend/core/TrendSeries.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <functional>
#include <thread>

class TrendGraphFeeder
{
public:
    // Channels 1..channels as "PWM #n"; the range runs from -range (signed)
    // or 0 to range.
    static QVector<TrendSeries *> Attach(VxGraphicContainer &container, int channels, const QString &valueUnit,
                                         const QString &timeUnit, double range, bool signedRange = false)
    {
        if (container.ViewCount() > 0)
            container.Clear();
        QVector<TrendSeries *> series;
        VxGraphicView *view = container.AddView(valueUnit, timeUnit);
        if (!view)
            return series;
        view->SetUserYRange(signedRange ? -range : 0, range);
        view->ShowLastPoints(500);
        for (int n = 1; n <= channels; ++n) {
            TrendSeries *s = container.AddSeries(0, QStringLiteral("PWM #%1").arg(n));
            if (!s)
                break;
            view->SetLineStyle(series.size(), QColor::fromRgb(ColorTable16[size_t(n) % ColorTable16.size()]), 1, 1);
            series.append(s);
        }
        return series;
    }

    // The value of point i of series k.
    using Generator = std::function<TrendPoint(int series, quint64 index)>;

    // Appends count points to every series, series by series per index, on
    // a thread of its own until Join.
    void Start(const QVector<TrendSeries *> &series, quint64 count, Generator generate)
    {
        m_thread = std::thread([series, count, generate] {
            for (quint64 i = 0; i < count; ++i) {
                for (int k = 0; k < series.size(); ++k)
                    series[k]->Append(generate(k, i));
            }
        });
    }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    ~TrendGraphFeeder() { Join(); }

private:
    std::thread m_thread;
};
