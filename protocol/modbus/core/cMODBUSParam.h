#pragma once

#include "protocol/core/cSerialLineParam.h"
#include "protocol/modbus/core/MODBUSLayout.h"

// The Modbus module's parameters: the common header and the 40 Modbus
// bytes (framing mode, character format, polarity and the two channels).
class cMODBUSParam : public cSerialLineParam
{
public:
    cMODBUSParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A refused block leaves the parameters as they were. Fields outside
    // their ranges (baud rate, mode, codes, channels) take their defaults;
    // the layout is kept.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int Mode() const;
    bool Ascii() const { return Mode() == MODBUSLayout::AsciiMode; }
    int DataBitsCode() const;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[MODBUSLayout::kParamSize] = {};
};
