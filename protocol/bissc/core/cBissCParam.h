#pragma once

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/core/cProtocolParam.h"

// The BiSS-C module's parameters: the common header and the 16 BiSS-C bytes
// (the MA and SLO channels, the serial data length and the option bit of
// the configuration block).
class cBissCParam : public cProtocolParam
{
public:
    cBissCParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose channels, data length, option bit or sample rate
    // lie outside their ranges takes those fields' defaults and keeps the
    // rest.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The SCD, CDM and CDS descriptors back to back (3 x 274 bytes): 3, or 0
    // for a missing or shorter destination. The bus name is written
    // whenever its cell is given, bounded to the cell.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare) override;

    int MaChannel() const;
    int SloChannel() const;
    void SetChannels(int ma, int slo);
    int DataLength() const;
    void SetDataLength(int bits);
    int Threshold() const;
    void SetThreshold(int millivolts);

private:
    quint8 m_block[BissCLayout::kParamSize] = {};
};
