#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/smbus/core/SMBusTransaction.h"
#include "protocol/smbus/core/SpdDecode.h"

class cSMBusStat;

// The SMBus decoder: one row per packet (a start or repeated start up to the
// next start, repeated start or stop), with the command and value of the
// Smart Battery (address 0x16/0x17) and of a memory module's SPD EEPROM
// (0xA0-0xBF), the byte count of the block forms, and with PEC checking on
// the packet error code and its verdict.
class cPASMBus_FWData : public cPAFWData, private SMBusTransaction::Sink
{
public:
    cPASMBus_FWData(cProtocolModule *owner, int fieldCount);

    // What the SPD bytes taught the decoder (kept across its captures).
    const SpdDecode &Spd() const { return m_spd; }

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void CountAddress(quint8 byte, bool nack) override;
    void CountDataByte(quint8 byte, bool nack) override;
    void EndTransaction(int packetDataBytes) override;
    void ClosePacket(const SMBusTransaction &packet) override;

    void Consume(quint64 data);
    // Data and the value text from bytes [first, end) of the packet; the
    // value text is empty when there are none.
    void SetData(const SMBusTransaction &packet, int first, int end, bool sbs, bool spd, QString *valueText);
    cSMBusStat *SMBusStat() const;

    SMBusTransaction m_gatherer{*this};
    SpdDecode m_spd;
    int m_sbsCommand = 0;
    int m_spdOffset = 0;
    int m_spdState = 0;
};
