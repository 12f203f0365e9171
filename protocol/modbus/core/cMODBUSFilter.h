#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/modbus/core/MODBUSLayout.h"

#include <QString>

#include <vector>

// The Modbus display filter: hides the rows whose address or function code
// is in its lists (RTU and ASCII rows alike, by the two hex characters of
// their cells). Beside the block it keeps the list texts as typed, for the
// panel.
class cMODBUSFilter : public cProtocolFilter
{
public:
    enum List
    {
        Addresses = 0,
        Functions = 1,
    };

    explicit cMODBUSFilter(cProtocolModule *owner);

    // A stored block of the right size keeps its counts within 0-128.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    std::vector<quint32> Values(int list) const;
    // The panel holds BlockLock() while it sets them.
    void SetValues(int list, const std::vector<quint32> &values);
    QString TypedText(int list) const;
    void SetTypedText(int list, const QString &text);

    // Hex digits taken in pairs, the first the high nibble ("01 03" and
    // "0x01,0x03" give 0x01 and 0x03: an "x" takes back the digit before
    // it); every other character is skipped and an odd last digit dropped.
    // At most 128 values.
    static std::vector<quint32> ParseList(const QString &text);

private:
    quint8 m_block[MODBUSLayout::kFilterSize] = {};
    QString m_typed[2];
};
