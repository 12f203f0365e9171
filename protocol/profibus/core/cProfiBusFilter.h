#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/profibus/core/ProfiBusLayout.h"

#include <atomic>

// The PROFIBUS display filter: whole telegrams, from their start
// delimiter's row through their end delimiter's row, are hidden ("SD1
// Packet" ...) or alone kept ("Not SD1 Packet" ...); SC rows likewise. It
// follows the rows in ascending order, so it keeps where it stands in a
// telegram between calls; a hide pass starts afresh at Prepare.
class cProfiBusFilter : public cProtocolFilter
{
public:
    explicit cProfiBusFilter(cProtocolModule *owner);

    // Without a block the filter is cleared (nothing set, off).
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // The block's options, for the panel (which holds BlockLock() to write).
    bool Option(int option) const;
    void SetOption(int option, bool set);

private:
    quint8 m_block[ProfiBusLayout::kFilterSize] = {};
    // Inside a telegram the plain options hide, and one the "Not" options
    // keep; read and written by the hide pass alone.
    mutable std::atomic<bool> m_hiding{false};
    mutable std::atomic<bool> m_keeping{false};
};
