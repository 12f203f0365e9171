/*
 * Decides whether a packet row is shown from the hide flag of its PID code. RecordPasses reads the
 * flags through PreparedBlock(), while Hidden and SetHidden work directly on m_block.
 */
#include "protocol/usb11/core/cUSB11Filter.h"

#include "protocol/core/PAReportRecord.h"

using namespace USB11Layout;

cUSB11Filter::cUSB11Filter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cUSB11Filter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    bool ok = false;
    const int code = record.values[PidField].toInt(&ok);
    if (!ok || code < 0 || code >= kHideFlagCount)
        return true;
    // Each code has its own byte from offset 40 on: DATA1, code 5, is looked up at byte 45.
    return b[kHideOffset + code] == 0;
}

bool cUSB11Filter::Hidden(int code) const
{
    return code >= 0 && code < kHideFlagCount && m_block[kHideOffset + code] != 0;
}

void cUSB11Filter::SetHidden(int code, bool hidden)
{
    if (code >= 0 && code < kHideFlagCount)
        m_block[kHideOffset + code] = hidden ? 1 : 0;
}
