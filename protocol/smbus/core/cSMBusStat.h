#pragma once

#include "protocol/i2c/core/cI2CStat.h"

// The SMBus statistics: I2C's tree (per 7-bit address the address row with
// its acknowledge and length details, its "Read" and "Write" rows) under the
// root "SMBus Bus". The decoder feeds it byte by byte; only the packet that
// ends a transaction enters the length histogram.
class cSMBusStat : public cI2CStat
{
public:
    explicit cSMBusStat(cProtocolModule *owner);

    // The first byte of a packet (address and R/W bit).
    void CountAddress(quint8 addressByte, bool nack) { cI2CStat::CountAddress(addressByte, nack, false); }
    // Every later byte of the packet.
    void CountDataByte(quint8, bool nack)
    {
        CountData(nack);
        AddPieceByte();
    }
    // The stop that ends the transaction.
    void EndPacket() { EndTransaction(); }

protected:
    // A bus of the family with a root of its own ("PMBus Bus").
    cSMBusStat(cProtocolModule *owner, const char *rootName);
};
