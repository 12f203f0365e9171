#pragma once

#include "protocol/core/cPAFWData.h"

#include <QStringList>

// The NAND bus-cycle decoder: the framework's record reader hands it the
// narrow record words (data bits 0-23, line bit 24, trigger flag head bit
// 28). It keeps the texts the command column's code values name.
class cPANAND_FWData : public cPAFWData
{
public:
    cPANAND_FWData(cProtocolModule *owner, int fieldCount);
    ~cPANAND_FWData() override;

    int LineBit() const override;
    void ConsumeRecord() override;
    void ClosePacket() override;

    // The code-value texts of the command column, in item order.
    const QStringList &CodeTexts() const { return m_codeTexts; }
    void SetCodeTexts(const QStringList &texts) { m_codeTexts = texts; }

private:
    QStringList m_codeTexts;
};
