#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// The text lists of the storage modules' filter blocks: slots of 16 bytes
// of 8-bit text ended by a zero byte, and a count word saying how many
// slots count. A stored block may say more than its slots hold or leave an
// entry without its zero byte: the count is taken within the slots, an
// entry within 15 characters, and an empty entry (which would match every
// row) is skipped.
namespace StorageFilterLists {

constexpr int kSlotBytes = 16;

struct List
{
    int offset;
    int slotCount;
    int countOffset;
};

// The entries of a list as they count.
QVector<QString> Entries(const quint8 *block, int blockSize, const List &list);
// Writes the entries from slot 0 as 8-bit text, each cut to 15 characters
// and ended by zeros, as many as the slots hold, and their count; slots
// past the count are left as they were (they do not count). Returns the
// count written.
int SetEntries(quint8 *block, int blockSize, const List &list, const QVector<QString> &entries);

// A row name with every pair of blanks removed: "  R1" is "R1", a run of
// an odd number of blanks leaves one.
QString WithoutBlankPairs(const QString &name);

// A command entry as its key: "ACMDn " with a one-digit n (the panel's
// form) is "ACMD0n ", as the row names write it; others as they stand.
QString CommandKey(const QString &entry);
// A list of command keys. A row name holds a key where a name starts: at
// the beginning or after a character that is no letter or digit, so
// "CMD13 " names CMD13 rows and not "ACMD13 SD_STATUS". The keys are looked
// up by the character a name starts with: a row name is tried only against
// the keys that can start at each of its name starts, however long the
// list.
class CommandKeys
{
public:
    CommandKeys() = default;
    explicit CommandKeys(const QVector<QString> &keys);
    bool IsEmpty() const { return m_keys.isEmpty(); }
    const QVector<QString> &Keys() const { return m_keys; }
    // Whether the name holds any of the keys.
    bool HeldBy(const QString &name) const;

private:
    QVector<QString> m_keys;
    // Per first character (Latin-1), the positions of its keys.
    QVector<QVector<int>> m_byFirst;
};

} // namespace StorageFilterLists
