#pragma once

#include "storage/core/TuningSetting.h"

#include <QByteArray>
#include <QVector>

// A tuning parameter file with a value of its own on every line (taps 1-20,
// tODLY -7, threshold 950), as its writer names the lines, and what a
// setting holds once the file is applied.
namespace TuningSampleFile {

constexpr int kLines = 22;

inline const char *LineName(int line)
{
    static const char *const names[kLines] = {"CLK  ,", "CMD  ,", "WrD0 ,",  "WrD1 ,",     "WrD2 ,", "WrD3 ,",
                                              "WrD4 ,", "WrD5 ,", "WrD6 ,",  "WrD7 ,",     "DS   ,", "RESP ,",
                                              "RdD0 ,", "RdD1 ,", "RdD2 ,",  "RdD3 ,",     "RdD4 ,", "RdD5 ,",
                                              "RdD6 ,", "RdD7 ,", "tODLY ,", "Threshold ,"};
    return names[line % kLines];
}

inline qint32 Value(int line)
{
    line %= kLines;
    return line < 20 ? line + 1 : (line == 20 ? -7 : 950);
}

// The first `lines` lines of the sample (past 22 it starts again).
inline QByteArray Text(int lines, const QByteArray &lineEnd)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(LineName(i)) + QByteArray::number(Value(i)) + lineEnd;
    return text;
}

inline QVector<quint32> Taps(const TuningSetting &setting)
{
    QVector<quint32> taps;
    for (const TuningTapSet::LineEntry &line : setting.taps.line)
        taps << line.tap;
    return taps;
}

// The 22 taps of a setting the sample went into, in the tap set's order;
// with oneLine every data line of a direction takes that direction's D0.
inline QVector<quint32> AppliedTaps(bool oneLine)
{
    QVector<quint32> taps(TuningTapSet::kLines);
    taps[TuningTapSet::Clk] = taps[TuningTapSet::ClkSecond] = 1;
    taps[TuningTapSet::Cmd] = 2;
    taps[TuningTapSet::Ds] = taps[TuningTapSet::DsSecond] = 11;
    taps[TuningTapSet::Resp] = 12;
    for (int n = 0; n < 8; ++n) {
        taps[TuningTapSet::WrD(n)] = oneLine ? 3 : 3 + n;
        taps[TuningTapSet::RdD(n)] = oneLine ? 13 : 13 + n;
    }
    return taps;
}

} // namespace TuningSampleFile
