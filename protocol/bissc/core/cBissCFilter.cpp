/*
 * Decides for each decoded row whether it is shown, from settings kept in one raw byte block. The
 * panel's getters and setters work on m_block itself, while RecordPasses reads the prepared copy,
 * so a changed setting affects rows only once the filter has been prepared again. Address, status
 * and command kind are tested in that order, and the first test that settles a row ends the check.
 */
#include "protocol/bissc/core/cBissCFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

#include <algorithm>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Limits the count on each read, so a loop over the list stays within its eight entries: a stored
// 12 counts as 8 and -1 as 0.
int AddressCount(const quint8 *b)
{
    return std::clamp<qint32>(Block::Read<qint32>(b, kAddressCountOffset), 0, kMaxAddresses);
}

bool Listed(const quint8 *b, quint32 address)
{
    const int n = AddressCount(b);
    for (int i = 0; i < n; ++i) {
        if (Block::Read<quint32>(b, kAddressListOffset + 4 * i) == address)
            return true;
    }
    return false;
}
} // namespace

// The base receives the array before the member's own zero initialiser has run, so anything
// written there during base construction would be lost.
cBissCFilter::cBissCFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cBissCFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    if (!cProtocolFilter::LoadBlock(stored, byteCount))
        return false;
    QMutexLocker lock(&BlockLock());
    // Stores the limited count back, so the block itself also holds 0 to 8 from here on.
    Block::Write<qint32>(m_block, kAddressCountOffset, AddressCount(m_block));
    return true;
}

bool cBissCFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const int cts = record.values[CtsField].toInt();
    // With a filled address list, such a row is settled by its address alone and never reaches the
    // status and command tests. An empty list shows it, inverted or not.
    if (b[kAddressOnOffset] && cts == 1) {
        if (AddressCount(b) == 0)
            return true;
        // Only the low eight bits of the row's address count, so list entries have to lie in 0 to
        // 255 to match.
        const bool listed = Listed(b, quint32(record.values[AddressField].toUInt() & 0xFF));
        // With 0x10 listed, row 0x10 is hidden and 0x11 shown; inverted, it is the other way
        // round.
        return Block::Read<qint32>(b, kAddressNotOffset) ? listed : !listed;
    }
    // An unchosen status field holds 0, which is also a status value: only
    // a chosen field hides, and "Non-implement" hides both of its values.
    const QVariant &statusValue = record.values[StatusField];
    if (statusValue.isValid()) {
        const int status = statusValue.toInt();
        if (Block::Read<qint32>(b, kHideWriteOffset) == WriteStatus && status == WriteStatus)
            return false;
        if (Block::Read<qint32>(b, kHideReadOffset) == ReadStatus && status == ReadStatus)
            return false;
        if (Block::Read<qint32>(b, kHideNonImplementOffset) == NonImplementHigh &&
            (status == NonImplementLow || status == NonImplementHigh))
            return false;
    }
    const bool hideAddressed = Block::Read<qint32>(b, kHideAddressedOffset) != 0;
    const bool hideBroadcast = Block::Read<qint32>(b, kHideBroadcastOffset) != 0;
    if (hideAddressed || hideBroadcast) {
        const QString text = record.values[InformationField].toString();
        // Matches the row's text, including case, so whatever fills this column must keep these
        // two words.
        if (hideAddressed && text.contains(QLatin1String("Addressed")))
            return false;
        if (hideBroadcast && text.contains(QLatin1String("Broadcast")))
            return false;
    }
    return true;
}

bool cBissCFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cBissCFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

bool cBissCFilter::AddressFilterOn() const
{
    return m_block[kAddressOnOffset] != 0;
}

bool cBissCFilter::AddressesInverted() const
{
    return Block::Read<qint32>(m_block, kAddressNotOffset) != 0;
}

std::vector<quint32> cBissCFilter::Addresses() const
{
    std::vector<quint32> list;
    const int n = AddressCount(m_block);
    for (int i = 0; i < n; ++i)
        list.push_back(Block::Read<quint32>(m_block, kAddressListOffset + 4 * i));
    return list;
}

void cBissCFilter::SetAddresses(bool on, bool inverted, const std::vector<quint32> &addresses)
{
    const int n = std::min<int>(int(addresses.size()), kMaxAddresses);
    // Unused entries are cleared, so a shorter list leaves nothing of a longer one behind.
    for (int i = 0; i < kMaxAddresses; ++i)
        Block::Write<quint32>(m_block, kAddressListOffset + 4 * i, i < n ? addresses[size_t(i)] : 0u);
    Block::Write<qint32>(m_block, kAddressCountOffset, n);
    Block::Write<qint32>(m_block, kAddressNotOffset, inverted ? 1 : 0);
    m_block[kAddressOnOffset] = on ? 1 : 0;
}

int cBissCFilter::Field(int offset) const
{
    return Block::Read<qint32>(m_block, offset);
}

// The offset is not checked and must name an int32 field. A status field has to hold its own
// status number, as RecordPasses compares for equality: 2 at kHideReadOffset hides read rows, 1
// there does not. The two command fields hide on any nonzero value.
void cBissCFilter::SetField(int offset, int value)
{
    Block::Write<qint32>(m_block, offset, value);
}
