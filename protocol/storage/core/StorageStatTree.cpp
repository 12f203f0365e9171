/*
 * Builds and looks up the rows of a two-level statistics tree. Child asks the index first,
 * searches the children one by one only when that fails, and then records the position so that the
 * next lookup is direct.
 */
#include "protocol/storage/core/StorageStatTree.h"

#include <QString>

namespace StorageStatTree {

namespace {
int LinearPosition(const StatRowList &children, qint32 key)
{
    for (size_t c = 0; c < children.size(); ++c) {
        if (children[c].value == key)
            return int(c);
    }
    return -1;
}
} // namespace

PTC_STAT Row(qint16 id, const char *name)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(QString::fromLatin1(name ? name : ""));
    row.value = 0;
    row.transactions = 0;
    row.bytes = 0;
    return row;
}

void Add(qint32 &counter, quint32 n)
{
    // Added as unsigned, since signed overflow is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    counter = qint32(quint32(counter) + n);
}

void Count(PTC_STAT &row, quint32 bytes)
{
    Add(row.transactions, 1);
    Add(row.bytes, bytes);
}

int Find(const StatRowIndex &index, const StatRowList &rows, int group, qint32 key)
{
    if (group < 0 || rows.size() <= size_t(group))
        return 0;
    const StatRowList &children = rows[size_t(group)].children;
    // The key goes through quint32 so that a negative one is not sign-extended: -1 looks up
    // 4294967295, the same number Child adds.
    int at = index.Find(quint64(quint32(key)));
    if (at < 0)
        at = LinearPosition(children, key);
    return at >= 0 ? at : int(children.size());
}

PTC_STAT &Child(StatRowList &rows, int group, StatRowIndex &index, qint16 childId, qint32 key,
                const char *nameFormat, int nameNumber)
{
    PTC_STAT &parent = rows[size_t(group)];
    int i = index.Find(quint64(quint32(key)));
    // A position past the children is not used; the row is searched for again and its position
    // recorded anew.
    if (i < 0 || size_t(i) >= parent.children.size()) {
        i = LinearPosition(parent.children, key);
        if (i < 0) {
            PTC_STAT made = Row(childId, QString::asprintf(nameFormat, nameNumber).toLatin1().constData());
            made.value = key;
            i = int(parent.children.size());
            parent.children.push_back(made);
        }
        index.Add(quint64(quint32(key)), i);
    }
    return parent.children[size_t(i)];
}

} // namespace StorageStatTree
