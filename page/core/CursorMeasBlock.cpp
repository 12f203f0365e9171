/*
 * Stores the measurement panel's state in a stream and restores it, checking the mode and row
 * count before any pair is read. The result is built in a local block and copied out only after
 * the last stream check.
 */
#include "page/core/CursorMeasBlock.h"

#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("CursorMeasBlock", text);
}

int CursorOrZero(qint32 index)
{
    return index >= 0 && index < CURSOR_INFO::CursorCount ? index : 0;
}
} // namespace

bool CursorMeasBlock::Write(vXDataStream &out) const
{
    // The row count written is the fixed 3, whatever pairCount holds.
    out << qint32(mode) << qint32(kRowCount);
    for (int i = 0; i < kRowCount; ++i)
        out << qint32(cursorA[i]) << qint32(cursorB[i]);
    return !out.hasError();
}

bool CursorMeasBlock::Read(vXDataStream &in, CursorMeasBlock *out, QString *error)
{
    qint32 mode = 0;
    qint32 count = 0;
    in >> mode >> count;
    if (in.hasError()) {
        *error = Tr("The cursor block is truncated.");
        return false;
    }
    if (mode < Frequency || mode > SampleCount) {
        *error = Tr("The cursor block names an unknown measurement mode %1.").arg(mode);
        return false;
    }
    if (count < 0 || count > kMaxStoredRows) {
        *error = Tr("The cursor block claims %1 rows.").arg(count);
        return false;
    }
    CursorMeasBlock block;
    block.mode = mode;
    // With a count of 1, pairCount becomes 1 and rows 1 and 2 keep their default pairs.
    block.pairCount = qMin<int>(count, kRowCount);
    // Runs to the stored count: for 5 rows all 40 bytes are consumed, though two pairs are
    // dropped.
    for (int i = 0; i < count; ++i) {
        qint32 a = 0;
        qint32 b = 0;
        in >> a >> b;
        if (i < kRowCount) {
            block.cursorA[i] = CursorOrZero(a);
            block.cursorB[i] = CursorOrZero(b);
        }
    }
    if (in.hasError()) {
        *error = Tr("The cursor block is truncated.");
        return false;
    }
    *out = block;
    return true;
}
