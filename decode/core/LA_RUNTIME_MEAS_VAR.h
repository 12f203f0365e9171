#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One measurement handed to the measurement thread and back: what to measure
// over which range, and the texts of its minimum, maximum and average with
// where the extremes were found.
struct LA_RUNTIME_MEAS_VAR
{
    qint32 iChannelA = -1; // -1: the label is missing
    qint32 iChannelB = -1;
    qint32 iType = 0;         // measurement type 1-15; 0: nothing to calculate
    quint64 u64StartTime = 0; // ps, start <= end
    quint64 u64EndTime = 0;
    qint32 iRow = 0;
    quint8 fValid = 0;    // a value was measured
    qint64 i64MaxPos = 0; // ps
    qint64 i64MinPos = 0;
    QString strMin;
    QString strMax;
    QString strAvg;
};

Q_DECLARE_METATYPE(LA_RUNTIME_MEAS_VAR *)
