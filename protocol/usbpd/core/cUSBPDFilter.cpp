/*
 * Hides USB PD rows by ordered-set kind and by message code. The settings live as bytes in
 * m_block, which the setters edit; PrepareFilter turns the prepared block into a Hidden set that
 * RecordPasses reads for every row. The verdict on a packet's first row is remembered in m_packet
 * and reused for the rows that continue it, so rows must arrive in order.
 */
#include "protocol/usbpd/core/cUSBPDFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

#include <atomic>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

cUSBPDFilter::cUSBPDFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize)
{
    ResetBlock();
}

// A null block isn't a failure: it restores the defaults and reports success.
bool cUSBPDFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

// Entries are 4 bytes apart, so entry 2 lies 8 bytes into its list. Duplicates just set the same
// bit again.
std::shared_ptr<const cUSBPDFilter::Hidden> cUSBPDFilter::HiddenOf(const quint8 *b)
{
    auto hidden = std::make_shared<Hidden>();
    hidden->enabled = b[kFilterEnabledOffset] != 0;
    hidden->kindsActive = b[kFilterKindsOnOffset] != 0;
    hidden->codesActive = b[kFilterCodesOnOffset] != 0;
    // Entries that name no kind or message code are passed over.
    for (int i = 0; i < kFilterKindEntries; ++i) {
        const qint32 kind = Block::Read<qint32>(b, kFilterKindsOffset + 4 * i);
        if (kind >= 0 && kind < OrderedSetKinds)
            hidden->kinds.set(size_t(kind));
    }
    for (int i = 0; i < kFilterCodeEntries; ++i) {
        const qint32 code = Block::Read<qint32>(b, kFilterCodesOffset + 4 * i);
        if (code >= kControlCode && code < kCodeCount)
            hidden->codes.set(size_t(code));
    }
    return hidden;
}

bool cUSBPDFilter::PrepareFilter()
{
    // Drops the verdict of an earlier pass, which would otherwise apply to continuing rows of the
    // new one.
    m_packet.Reset();
    const bool prepared = cProtocolFilter::PrepareFilter();
    // Swapped in as a whole, so a reader holding the previous set can finish with it.
    std::atomic_store(&m_hidden, HiddenOf(PreparedBlock()->data()));
    return prepared;
}

// A hidden kind is enough to drop the row, whatever its code. A row without a message type, such
// as one cut off before its header, can't be hidden by code.
bool cUSBPDFilter::FirstRowPasses(const Hidden &hidden, const PAReportRecord &record)
{
    bool ok = false;
    const int kind = record.values[SopField].toInt(&ok);
    if (hidden.kindsActive && ok && kind >= 0 && kind < OrderedSetKinds && hidden.kinds.test(size_t(kind)))
        return false;
    if (!hidden.codesActive || !record.values[MessageTypeField].isValid())
        return true;
    const int code = record.values[MessageTypeField].toInt(&ok);
    return !(ok && code >= 0 && code < kCodeCount && hidden.codes.test(size_t(code)));
}

bool cUSBPDFilter::RecordPasses(const PAReportRecord &record) const
{
    std::shared_ptr<const Hidden> hidden = std::atomic_load(&m_hidden);
    // Before the first PrepareFilter there is no stored set, so one is built for this call.
    if (!hidden)
        hidden = HiddenOf(PreparedBlock()->data());
    if (!hidden->enabled)
        return true;
    if (m_packet.EndAtPageNote(record))
        return true;
    // The decoder writes this field in a packet's first row only, which makes it the mark of a new
    // packet.
    if (record.values[SopField].isValid()) {
        const bool passes = FirstRowPasses(*hidden, record);
        m_packet.Begin(passes);
        return passes;
    }
    // A row that continues a packet; one outside any packet has nothing to
    // be hidden by.
    bool passes = true;
    m_packet.Current(&passes);
    return passes;
}

void cUSBPDFilter::SetEnabled(bool on)
{
    m_block[kFilterEnabledOffset] = on ? 1 : 0;
}

bool cUSBPDFilter::Enabled() const
{
    return m_block[kFilterEnabledOffset] != 0;
}

// Every slot is rewritten, so nothing of a longer earlier list remains: with two values, slots
// from 2 on become kFilterEmpty. Values beyond the last slot are dropped.
void cUSBPDFilter::WriteList(int offset, int entries, const QVector<int> &values)
{
    for (int i = 0; i < entries; ++i)
        Block::Write<qint32>(m_block, offset + 4 * i, i < values.size() ? values[i] : kFilterEmpty);
}

// The list is stored even when inactive, so a selection survives being switched off.
void cUSBPDFilter::SetHiddenKinds(const QVector<int> &kinds, bool active)
{
    WriteList(kFilterKindsOffset, kFilterKindEntries, kinds);
    m_block[kFilterKindsOnOffset] = active ? 1 : 0;
}

void cUSBPDFilter::SetHiddenCodes(const QVector<int> &codes, bool active)
{
    WriteList(kFilterCodesOffset, kFilterCodeEntries, codes);
    m_block[kFilterCodesOnOffset] = active ? 1 : 0;
}
