#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/spi/core/SPILayout.h"

#include <QString>

#include <vector>

// The SPI display filter: per side a list of values that hides the rows of
// that side holding one of them (with "Not", the rows holding none), and a
// side whose rows are all hidden. Beside the block it keeps the pattern
// texts as they were typed, for the panel.
class cSPIFilter : public cProtocolFilter
{
public:
    explicit cSPIFilter(cProtocolModule *owner);

    // A stored block of the right size keeps its counts within 0-128 and
    // its hidden side within 0-2.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // The block's fields, for the panel (which holds BlockLock() to write).
    std::vector<quint32> Pattern(int side) const;
    void SetPattern(int side, const std::vector<quint32> &values);
    QString TypedText(int side) const;
    void SetTypedText(int side, const QString &text);

    // Any run of hexadecimal digits is one value; every other character
    // separates. At most 128 values.
    static std::vector<quint32> ParsePattern(const QString &text);

private:
    quint8 m_block[SPILayout::kFilterSize] = {};
    QString m_typed[2];
};
