#pragma once

#include "protocol/core/PAReportRecord.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <atomic>

class QMutex;
class vXDataStream;
template <typename T> class vXListBase;

// One column of the page file's column piece: its name and its value kind.
struct PAPageColumn
{
    QString name;
    qint32 kind = 0;
};

// The column piece and the record piece of a PA page file. Records are
// written field by field with a presence byte, each value in the form of
// its column's kind (text, byte block, 16- or 64-bit number).
class PARecordPiece
{
    Q_DECLARE_TR_FUNCTIONS(PARecordPiece)
public:
    static constexpr qint32 kColumnTag = qint32(0x99331234);
    static constexpr qint32 kRecordTag = qint32(0x99331238);
    static constexpr qint32 kRecordTagOld = qint32(0x99331235); // no presence bytes
    static constexpr int kMaxColumns = PAReportRecord::kFieldCount + 1;
    // Texts and blocks of one field; the records' own form keeps them far
    // below this.
    static constexpr qint32 kMaxFieldBytes = 16 * 1024 * 1024;

    // hasModel false: the page has no data model and writes count 0.
    static bool WriteColumns(vXDataStream &out, const QVector<PAPageColumn> &columns, bool hasModel);
    // False with error for a wrong tag, a count outside 0 to 13 or a cut
    // stream (columns left as they were).
    static bool ReadColumns(vXDataStream &in, QVector<PAPageColumn> *columns, QString *error);

    struct Range
    {
        qint64 first = 0;  // record index
        qint64 last = -1;  // -1: the last record
        qint32 currentRow = -1;
    };
    // records null: count -1 (no data model). The records are read under
    // mutex (when given) a batch at a time. progress (0 to 10,000) grows by
    // up to 5,000 over the records.
    static bool WriteRecords(vXDataStream &out, const QVector<PAPageColumn> &columns,
                             vXListBase<PAReportRecord> *records, QMutex *mutex, const Range &range, int *progress);

    struct ReadResult
    {
        qint64 count = 0;       // records read, -1 for "no data model"
        qint32 currentRow = 0;
    };
    // Empties records and appends what the piece holds, under mutex a batch
    // at a time. False with error for a wrong tag, a count below -1 or above
    // limit, a value that does not fit, a refused append or a cut stream.
    static bool ReadRecords(vXDataStream &in, const QVector<PAPageColumn> &columns,
                            vXListBase<PAReportRecord> *records, QMutex *mutex, qint64 limit, int *progress,
                            const std::atomic<bool> *abort, ReadResult *result, QString *error);
};
