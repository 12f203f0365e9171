/*
 * Declares the bus's settings as typed access to a single raw block, so the getters read what the
 * setters last wrote and no second copy of a setting needs updating.
 */
#pragma once

#include "protocol/core/cProtocolParam.h"
#include "tests/support/testbus/core/TestBusLayout.h"

class cTestBusParam : public cProtocolParam
{
public:
    cTestBusParam();

    void SetDefaults() override;
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;

    int RxChannel() const;
    int TxChannel() const;
    int BaudRate() const;
    int ThresholdMv() const;
    void SetRxChannel(int channel);
    void SetTxChannel(int channel);
    void SetBaudRate(int rate);
    void SetThresholdMv(int millivolts);

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    /* Handed to the base class by address. */
    quint8 m_block[TestBusLayout::kBlockSize] = {};
};
