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

// A row name with every pair of blanks removed: "  R1" is "R1", a run of
// an odd number of blanks leaves one.
QString WithoutBlankPairs(const QString &name);

// A command entry as its key: "ACMDn " with a one-digit n (the panel's
// form) is "ACMD0n ", as the row names write it; others as they stand.
QString CommandKey(const QString &entry);
// Whether a row name holds a command key where a name starts: at the
// beginning or after a character that is no letter or digit, so "CMD13 "
// names CMD13 rows and not "ACMD13 SD_STATUS".
bool HoldsCommandKey(const QString &name, const QString &key);

} // namespace StorageFilterLists
