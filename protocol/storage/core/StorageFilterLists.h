#pragma once

#include "protocol/core/cProtocolFilter.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <memory>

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

// The lists a filter's row test reads, as the filter's last PrepareFilter
// took them from its block (the block itself before the first): a pass
// converts the entries into keys once, not per row, and the panel may
// rewrite the block while a pass runs.
template <typename Lists> class PreparedLists
{
public:
    using Reader = Lists (*)(const quint8 *block, int size);

    explicit PreparedLists(Reader read) : m_read(read) {}
    // From the filter's prepared block (PrepareFilter takes that first).
    void Take(const cProtocolFilter &filter)
    {
        std::atomic_store(&m_lists, Read(filter));
    }
    std::shared_ptr<const Lists> Get(const cProtocolFilter &filter) const
    {
        std::shared_ptr<const Lists> lists = std::atomic_load(&m_lists);
        return lists ? lists : Read(filter);
    }

private:
    std::shared_ptr<const Lists> Read(const cProtocolFilter &filter) const
    {
        const auto prepared = filter.PreparedBlock();
        return std::make_shared<const Lists>(m_read(prepared->data(), int(prepared->size())));
    }

    Reader m_read;
    std::shared_ptr<const Lists> m_lists;
};

} // namespace StorageFilterLists
