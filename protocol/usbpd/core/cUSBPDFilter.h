#pragma once

#include "protocol/core/InOrderPacketContext.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/usbpd/core/USBPDLayout.h"

#include <QVector>
#include <QtGlobal>

#include <bitset>
#include <memory>

// The USB PD display filter over its 624-byte block: the ordered-set kinds
// and the message codes it hides, each list on its own switch. A packet's
// kind and message code are on its first row only; the rows that continue
// it (the further data objects) follow the verdict its first row got, as
// the rows come in store order.
class cUSBPDFilter : public cProtocolFilter
{
public:
    explicit cUSBPDFilter(cProtocolModule *owner);

    // Without a stored block the filter is reset (zeros, size 624); a stored
    // block of another size is refused and the block kept.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // A new hide pass starts outside any packet, with the lists as sets.
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // For the panel, which holds BlockLock() to write. Entry -1 is empty.
    void SetEnabled(bool on);
    bool Enabled() const;
    void SetHiddenKinds(const QVector<int> &kinds, bool active);
    void SetHiddenCodes(const QVector<int> &codes, bool active);

private:
    struct Hidden
    {
        bool enabled = false;
        bool kindsActive = false;
        bool codesActive = false;
        std::bitset<USBPDLayout::OrderedSetKinds> kinds;
        std::bitset<USBPDLayout::kCodeCount> codes;
    };
    static std::shared_ptr<const Hidden> HiddenOf(const quint8 *block);
    // The verdict of a packet's first row.
    static bool FirstRowPasses(const Hidden &hidden, const PAReportRecord &record);
    void WriteList(int offset, int entries, const QVector<int> &values);

    quint8 m_block[USBPDLayout::kFilterSize] = {};
    std::shared_ptr<const Hidden> m_hidden;
    mutable InOrderPacketContext<bool> m_packet;
};
