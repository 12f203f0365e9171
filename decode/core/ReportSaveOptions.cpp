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
    // The suffix is the file name's own: a full stop in a folder name is no
    // suffix, and a name without one gets none.
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return QStringLiteral("%1_%2").arg(name).arg(index);
    return QStringLiteral("%1_%2.%3").arg(name.left(dot)).arg(index).arg(name.mid(dot + 1));
}
