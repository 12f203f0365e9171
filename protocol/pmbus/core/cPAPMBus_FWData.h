#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/smbus/core/SMBusTransaction.h"

class cPMBusParam;
class cPMBusStat;

// The PMBus decoder: one row per packet (a start or repeated start up to the
// next start, repeated start or stop) with the address in the form of the
// addressing mode, the direction, the command named by the PMBus table, the
// code of an extended command, the data bytes, their printable text and,
// with PEC on, the packet error code of the packet that ends the
// transaction (or of a read after a repeated start) with its verdict.
class cPAPMBus_FWData : public cPAFWData, private SMBusTransaction::Sink
{
public:
    cPAPMBus_FWData(cProtocolModule *owner, int fieldCount);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void ConsumeData(quint64 data);
    // SMBusTransaction::Sink
    void CountAddress(quint8 byte, bool nack) override;
    void CountDataByte(quint8 byte, bool nack) override;
    void EndTransaction(int packetDataBytes) override;
    void ClosePacket(const SMBusTransaction &packet) override;

    cPMBusParam *PMBusParam() const;
    cPMBusStat *PMBusStat() const;

    SMBusTransaction m_transaction;
    // The row's settings, read once per capture.
    int m_addrMode = 0;
    bool m_pec = false;
};
