#pragma once

#include "protocol/core/cSerialLineParam.h"
#include "protocol/uart/core/UARTLayout.h"

// The UART / RS-485 module's parameters: the common header and the 64 UART
// bytes (line format, channels, baud rate and the line-wrap rules).
class cUARTParam : public cSerialLineParam
{
public:
    cUARTParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // A refused block leaves the parameters as they were. Fields outside
    // their ranges (baud rate, codes, channels, lengths, patterns) take their
    // defaults; the layout is kept.
    bool LoadBlock(const void *stored, qint32 byteCount) override;

    int DataBitsCode() const;
    // (1 << data bits) - 1.
    quint32 ValueMask() const;
    // Writes the line-wrap defaults and the tag when the tag is missing (a
    // block of an older version); true when it did.
    bool UpdateWrapFields();

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    quint8 m_block[UARTLayout::kParamSize] = {};
};
