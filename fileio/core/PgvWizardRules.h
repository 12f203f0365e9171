#pragma once

#include "fileio/core/PgModelTable.h"
#include "waveform/core/CURSOR_INFO.h"

#include <QString>
#include <QtGlobal>

// What the pattern-generator export wizard shows and hands out, without its
// widgets: the texts of its information labels and the values its choices
// stand for.
namespace PgvWizardRules {

// Items of the range boxes: "Buffer Start" / "Buffer End", "Cursor T",
// "Cursor A" .. "Cursor E", and at the end only "PG Limitation".
constexpr int RangeBuffer = 0;
constexpr int RangeCursorT = 1;
constexpr int RangeCursorA = 2;
constexpr int RangeCursorE = 6;
constexpr int RangePgLimitation = 7;
constexpr quint64 NoRangeEnd = ~quint64(0);

// "Max. Operating Clock: 200MHz\nMemory Depth: 512k".
QString ModelInfoText(const PgModel &model);

// The conversion information for working frequency w (Hz) at the page's
// sample rate: "Convert ratio:    1/4 speed to origin signals" for the
// slower-speed method, else "Signals smaller than 10.000ns might be lost
// during the convertion!". Empty for w 0: the label keeps its text.
QString ConvertInfoText(quint64 sampleRate, qint64 w, bool slowerSpeed);

// The time (ps) a range box's item stands for: the buffer's start (0) or
// end (NoRangeEnd, also for "PG Limitation"), or a cursor's position.
quint64 RangeStartTime(const CURSOR_INFO &cursors, int index);
quint64 RangeEndTime(const CURSOR_INFO &cursors, int index);

// The vectors the writer may emit: the model's memory depth when the range
// ends at "PG Limitation", else 0 (no limit).
qint32 MemoryLimit(const PgModel &model, int rangeEndIndex);

// The vector clock against the page's clock: the sample rate over the
// working frequency for the slower-speed method, else 1.
double ConvertRatio(quint64 sampleRate, quint64 workFrequency, bool slowerSpeed);

// A browsed file name with ".pgv" appended unless it ends in exactly that
// (".PGV" gets it too); an empty name (a cancelled dialog) stays empty.
QString BrowsedFileName(const QString &chosen);

} // namespace PgvWizardRules
