#pragma once

#include "protocol/core/cProtocolParam.h"
#include "protocol/dali/core/DALILayout.h"

// The DALI module's parameters: the common header and the 16 DALI bytes
// (mode bit, polarity, the line's channel, the rate the settings page last
// showed).
class cDALIParam : public cProtocolParam
{
public:
    cDALIParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A stored block whose polarity, channel or sample rate lies outside its
    // range takes that field's default and keeps the rest.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    // Whether the instrument offers the RS-485 port (the capability word the
    // settings store fills).
    bool Rs485PortOffered() const;
    int Channel() const;
    void SetChannel(int channel);
    // The configuration block's channel: the port's when it is chosen.
    int LineChannel() const;
    int Polarity() const;
    void SetPolarity(int polarity);
    quint32 ShownRate() const;
    void SetShownRate(quint32 rate);
    int Threshold() const;
    void SetThreshold(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[DALILayout::kParamSize] = {};
};
