#include "decode/core/ReportSaveOptions.h"

#include <cstring>

void ReportSaveOptions::Reset()
{
    const bool keepNoHeader = noHeader;
    const bool keepTransition = isTransitionReport;
    *this = ReportSaveOptions();
    noHeader = keepNoHeader;
    isTransitionReport = keepTransition;
}

bool ReportSaveOptions::CursorInUse(int letter) const
{
    return cursorTable && letter >= 'A' && letter <= 'Z' && cursorTable[letter - 'A'] != 0;
}

qint64 ReportSaveOptions::CursorTime(int letter) const
{
    if (!cursorTable || letter < 'A' || letter > 'Z')
        return 0;
    qint64 t;
    std::memcpy(&t, cursorTable + CursorTimesOffset + 8 * (letter - 'A'), 8);
    return t;
}

QString MakeSplitFileName(const QString &name, int index)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? name : name.mid(dot + 1);
    return QStringLiteral("%1_%2.%3").arg(base).arg(index).arg(ext);
}
