/*
 * Saves and loads the measurement rows as one tagged run of raw bytes on a stream. Write puts out
 * the tag, the row count and the rows; Read checks them in that order and touches the table only
 * once the whole block has arrived. The layout of MeasRow in memory is also the stored layout, so
 * a change to it changes what both sides expect.
 */
#include "decode/core/MeasurementBlock.h"

#include "waveform/core/WaveformRecordIO.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>

#include <cstring>

namespace {
QString Tr(const char *text)
{
    return QCoreApplication::translate("MeasurementBlock", text);
}
} // namespace

MeasurementBlock::MeasurementBlock()
{
    std::memset(rows, 0, sizeof(rows));
}

bool MeasurementBlock::Write(vXDataStream &out) const
{
    // rowCount is a public field, so it is clamped before it sizes the raw write: 40 is stored as
    // 32 rows, -1 as none.
    const int count = qBound(0, rowCount, kMaxRows);
    out << kMagic << qint32(count);
    const int bytes = count * int(sizeof(MeasRow));
    if (out.writeRawData(reinterpret_cast<const char *>(rows), bytes) != bytes)
        return false;
    return !out.hasError();
}

MeasurementBlock::ReadResult MeasurementBlock::Read(vXDataStream &in, QString *errorOut)
{
    QString ignored;
    QString *error = errorOut ? errorOut : &ignored;
    ReadResult result = Loaded;
    qint32 magic = 0;
    in >> magic;
    if (in.hasError()) {
        *error = Tr("The measurement block is truncated.");
        result = Damaged;
    } else if (magic != kMagic) {
        result = NoBlock;
    } else {
        qint32 count = 0;
        in >> count;
        MeasRow read[kMaxRows];
        // Widened to 64 bits because count is still unchecked here; the product is used only after
        // the range test below.
        const qint64 bytes = qint64(count) * qint64(sizeof(MeasRow));
        if (in.hasError()) {
            *error = Tr("The measurement block is truncated.");
            result = Damaged;
        } else if (count < 0 || count > kMaxRows) {
            *error =
                Tr("The measurement block holds %1 rows; at most %2 are possible.").arg(count).arg(kMaxRows);
            result = Damaged;
        } else if (WaveformRecordIO::ReadFully(in, reinterpret_cast<char *>(read), bytes) != bytes) {
            *error = Tr("The measurement block is truncated.");
            result = Damaged;
        } else {
            // Only count rows are replaced: with a count of 5, rows 5 to 31 keep what they held
            // before.
            std::memcpy(rows, read, size_t(bytes));
            rowCount = count;
        }
    }
    ClearCalculatedFlags();
    return result;
}

void MeasurementBlock::ClearCalculatedFlags()
{
    for (MeasRow &row : rows)
        row.fCalculated = 0;
}
