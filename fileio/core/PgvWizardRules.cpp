/*
 * Turns the wizard's choices into label texts and export values, with no state kept between calls.
 * A range box index becomes a time in picoseconds through the cursor positions. A generator memory
 * limit travels separately, through MemoryLimit, because its end time is the same as for the
 * buffer end.
 */
#include "fileio/core/PgvWizardRules.h"

#include "app/core/FormatHelpers.h"

#include <QCoreApplication>

namespace PgvWizardRules {

namespace {

QString wizardText(const char *text)
{
    return QCoreApplication::translate("PGVExpWizard", text);
}

quint64 cursorTime(const CURSOR_INFO &cursors, int index)
{
    // Cursor T has to be handled first: index - RangeCursorA would be -1 for it. Cursors A to E
    // map to 0 to 4.
    if (index == RangeCursorT)
        return quint64(cursors.i64CursorPos[CURSOR_INFO::TriggerCursor]);
    return quint64(cursors.i64CursorPos[index - RangeCursorA]);
}

} // namespace

QString ModelInfoText(const PgModel &model)
{
    return wizardText("Max. Operating Clock: %1\nMemory Depth: %2k")
        .arg(FormatFrequencyText(double(model.maxClockHz), 0))
        .arg(model.memoryDepth / 1000);
}

QString ConvertInfoText(quint64 sampleRate, qint64 w, bool slowerSpeed)
{
    // Both texts below divide by w, so zero must leave here.
    if (w == 0)
        return QString();
    // The ratio is cut to a whole number: 500 MHz at 200 MHz shows 1/2, while ConvertRatio returns
    // 2.5.
    if (slowerSpeed)
        return wizardText("Convert ratio:    1/") + QString::number(int(qint64(sampleRate) / w)) +
               wizardText(" speed to origin signals");
    // One clock period in picoseconds: 100 MHz gives 10000, shown as 10.000ns.
    const quint64 period = quint64(1000000000000ULL) / quint64(w);
    return wizardText("Signals smaller than ") + FormatEngineeringValue(double(period), 3, false) +
           wizardText(" might be lost during the convertion!");
}

quint64 RangeStartTime(const CURSOR_INFO &cursors, int index)
{
    if (index >= RangeCursorT && index <= RangeCursorE)
        return cursorTime(cursors, index);
    return 0;
}

quint64 RangeEndTime(const CURSOR_INFO &cursors, int index)
{
    if (index >= RangeCursorT && index <= RangeCursorE)
        return cursorTime(cursors, index);
    return NoRangeEnd;
}

qint32 MemoryLimit(const PgModel &model, int rangeEndIndex)
{
    return rangeEndIndex == RangePgLimitation ? model.memoryDepth : 0;
}

double ConvertRatio(quint64 sampleRate, quint64 workFrequency, bool slowerSpeed)
{
    if (!slowerSpeed || workFrequency == 0)
        return 1.0;
    return double(sampleRate) / double(workFrequency);
}

QString BrowsedFileName(const QString &chosen)
{
    // Without this test a cancelled dialog would yield the name ".pgv".
    if (chosen.isEmpty())
        return chosen;
    if (chosen.endsWith(QLatin1String(".pgv"), Qt::CaseSensitive))
        return chosen;
    return chosen + QLatin1String(".pgv");
}

} // namespace PgvWizardRules
