/*
 * Builds and updates the tree of NAND command counts: one root, a row per command and, under a
 * command that came with block addresses, a header with a row per address. ResetRows makes the
 * root without which AddCommand counts nothing, AddCommand finds or makes the rows, and
 * ClearValueTable drops the lookup tables while the tree stays readable. The tables hold positions
 * in the child lists rather than pointers, because those lists move when they grow. All three work
 * under the rows lock.
 */
#include "protocol/nand/core/cNANDStat.h"

#include "protocol/storage/core/StorageStatTree.h"

#include <cstdio>

namespace {
constexpr qint16 kNandRootId = 2;
constexpr qint16 kNandCommandId = 3;
constexpr qint16 kNandAddressHeaderId = 4;
constexpr qint16 kNandAddressId = 5;
// The key of the "other" address row: no 64-bit address of three bytes
// reaches it.
constexpr quint64 kNandOtherAddressKey = ~0ull;
} // namespace

cNANDStat::cNANDStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
}

void cNANDStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    PTC_STAT root = StorageStatTree::Row(kNandRootId, "NAND Flash");
    // AddCommand counts into the children and never into the root, so both fields keep -1 for the
    // whole capture.
    root.transactions = -1;
    root.bytes = -1;
    rows.push_back(root);
    m_slots.clear();
    m_byItem.Clear();
    m_otherRow = -1;
}

// The root still passes the test in Root after this, so a command counted before the next
// ResetRows would get a second row: the slot leading to its first one is gone.
void cNANDStat::ClearValueTable()
{
    RowsLock lock(*this);
    m_slots.clear();
    m_byItem.Clear();
    m_otherRow = -1;
}

PTC_STAT *cNANDStat::Root()
{
    StatRowList &rows = WorkingRows();
    // Rows a page restored are not counted in: the capture start builds
    // its own root first.
    if (rows.size() != 1 || rows[0].id != kNandRootId)
        return nullptr;
    return &rows[0];
}

// The first byte of a command sits highest in the code, so the shift falls from 8 * (length - 1)
// to 0. Code 0x60D0 with length 2 and the name ERASE gives "  ERASE(60h-D0h)".
QString cNANDStat::CommandRowText(const QString &name, quint32 code, int length)
{
    if (length < 1 || length > 4)
        return QString();
    QString bytes;
    for (int i = 0; i < length; ++i)
        bytes += QString::asprintf(i ? "-%02Xh" : "%02Xh", unsigned((code >> (8 * (length - 1 - i))) & 0xFF));
    return QStringLiteral("  %1(%2)").arg(name, bytes);
}

QString cNANDStat::AddressRowText(qint64 address)
{
    if (address == -1)
        return QStringLiteral("h");
    return QString::asprintf("%06llXh", static_cast<unsigned long long>(address));
}

void cNANDStat::AddCommand(quint32 code, int length, const QString &name, int item, const qint64 *addresses,
                           int addressCount, bool repeat)
{
    RowsLock lock(*this);
    PTC_STAT *root = Root();
    if (!root)
        return;
    const quint64 key = quint64(quint32(item));
    int at = m_byItem.Find(key);
    if (at < 0) {
        if (int(m_slots.size()) >= kMaxCommands) {
            // The table is full: every further command is counted together.
            if (m_otherRow < 0) {
                PTC_STAT row = StorageStatTree::Row(kNandCommandId, "  Other Commands");
                m_otherRow = int(root->children.size());
                root->children.push_back(row);
            }
            // A command counted here has no slot, so its block addresses are not recorded.
            StorageStatTree::Add(root->children[size_t(m_otherRow)].transactions, 1);
            return;
        }
        PTC_STAT row = StorageStatTree::Row(kNandCommandId, "");
        row.SetName(CommandRowText(name, code, length));
        row.value = qint32(code);
        Slot slot;
        slot.item = item;
        slot.row = int(root->children.size());
        root->children.push_back(row);
        at = int(m_slots.size());
        m_slots.push_back(std::move(slot));
        m_byItem.Add(key, at);
    }
    // The references are taken only after the insertions above, since a push_back may move the
    // slots and the command rows.
    Slot &slot = m_slots[size_t(at)];
    PTC_STAT &command = root->children[size_t(slot.row)];
    StorageStatTree::Add(command.transactions, 1);
    if (!addresses || addressCount <= 0)
        return;
    if (slot.header < 0) {
        PTC_STAT header = StorageStatTree::Row(kNandAddressHeaderId, "  Block Address");
        slot.header = int(command.children.size());
        command.children.push_back(header);
    }
    PTC_STAT &header = command.children[size_t(slot.header)];
    for (int i = 0; i < addressCount; ++i) {
        const qint64 address = addresses[i];
        const bool firstOfAll = header.children.empty();
        quint64 addressKey = quint64(address);
        int pos = slot.addresses.Find(addressKey);
        if (pos < 0) {
            // At the limit a new address is looked up again under the shared key: the first one
            // past it makes the "other" row, the later ones find that row.
            if (slot.addresses.Count() >= kMaxAddresses) {
                addressKey = kNandOtherAddressKey;
                pos = slot.addresses.Find(addressKey);
            }
            if (pos < 0) {
                // Made in place with its name written straight in: an
                // erase of a new block costs one row.
                pos = int(header.children.size());
                header.children.emplace_back();
                PTC_STAT &row = header.children.back();
                row.id = kNandAddressId;
                row.transactions = 0;
                row.bytes = 0;
                row.value = qint32(quint32(quint64(address)));
                if (addressKey == kNandOtherAddressKey)
                    qstrncpy(row.name, "Other Addresses", sizeof(row.name));
                else if (address == -1)
                    qstrncpy(row.name, "h", sizeof(row.name));
                else
                    std::snprintf(row.name, sizeof(row.name), "%06llXh", static_cast<unsigned long long>(address));
                slot.addresses.Add(addressKey, pos);
                // The header counts different addresses, not erases, so it goes up only when a row
                // of its own is made for an address.
                if (addressKey != kNandOtherAddressKey)
                    StorageStatTree::Add(header.transactions, 1);
                // The erase before had the same address but no row here, so it is counted now: the
                // first row of a command made with repeat set starts at 2, one from here and one
                // from the count below.
                if (firstOfAll && repeat && i == 0)
                    StorageStatTree::Add(header.children[size_t(pos)].transactions, 1);
            }
        }
        StorageStatTree::Add(header.children[size_t(pos)].transactions, 1);
    }
}
