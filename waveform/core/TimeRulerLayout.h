#pragma once

#include <QString>
#include <QVector>

class WaveformTimeAxis;

// The ticks of the time ruler over the view's x range: major ticks every
// `spacing` pixels (rounded down to a multiple of 4) with their time texts,
// minor ticks every quarter, relative to a shown trigger (with its arrow) or
// else to the trigger time or the capture start.
struct TimeRulerLayout
{
    struct Major
    {
        int x = 0;
        QString text;
    };
    struct Minor
    {
        int x = 0;
        int step = 0; // k: the tick's length follows k mod 4
    };

    QVector<Major> majors;
    QVector<Minor> minors;
    bool arrow = false; // a shown trigger at triggerX
    int triggerX = 0;
    quint64 majorTime = 0; // ps per major step

    static TimeRulerLayout Compute(const WaveformTimeAxis &axis, int spacing);
};
