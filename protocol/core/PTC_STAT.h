#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <cstring>
#include <vector>

struct PTC_STAT;
// One level of a statistics tree; rows own their children, so copying a
// list copies the whole tree below it (record numbers are shared until one
// side changes them).
using StatRowList = std::vector<PTC_STAT>;

// One statistics row of a protocol. A reset row has id -1, second id 0, an
// empty name, value 0, both counts -1, no children and no record numbers.
struct PTC_STAT
{
    qint16 id = -1;
    qint16 secondId = 0;
    char name[64] = {}; // 8-bit text, zero-terminated
    qint32 value = 0;
    qint32 transactions = -1; // -1: none
    qint32 bytes = -1;        // -1: none
    StatRowList children;
    QVector<qint32> records; // the records the row counts

    void SetName(const QString &text)
    {
        const QByteArray bytes8 = text.toLatin1().left(int(sizeof(name)) - 1);
        std::memset(name, 0, sizeof(name));
        std::memcpy(name, bytes8.constData(), size_t(bytes8.size()));
    }
    QString Name() const { return QString::fromLatin1(name, int(strnlen(name, sizeof(name)))); }
};

// A row with both counts 0 (counted from the start, shown as 0).
PTC_STAT StatRow_Zeroed(qint16 id, const QString &name);
// The row with `id` in a list, or null.
PTC_STAT *StatRow_Find(StatRowList &list, qint16 id);
// The row with `id` in a list, appended as a reset row with that id and
// name when the list has none.
PTC_STAT &StatRow_FindOrAdd(StatRowList &list, qint16 id, const QString &name);
// Adds one transaction of `bytes` bytes for record `record` (-1: none) to a
// row, turning a "none" count into a count. Inline: decoders count every
// packet.
inline void StatRow_Count(PTC_STAT &row, qint32 bytes, qint32 record)
{
    row.transactions = (row.transactions < 0 ? 0 : row.transactions) + 1;
    if (bytes >= 0)
        row.bytes = (row.bytes < 0 ? 0 : row.bytes) + bytes;
    if (record >= 0)
        row.records.append(record);
}
// The length bucket of a transaction of n bytes: 0 up to 16, 1 up to 64, 2
// up to 256, 3 up to 1024, 4 beyond.
int StatRow_LengthBucket(qint64 n);
