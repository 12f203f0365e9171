#pragma once

#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"

#include <QString>

#include <atomic>

class cHIDOverI2CParam;
class cHIDOverI2CStat;

// The HID over I2C decoder: gathers one transaction from a start to its stop
// (repeated starts stay inside), classifies it as a HID descriptor read, a
// report descriptor read, an output report, an input report or a command,
// and writes one row per field: registers, lengths, commands, descriptor
// fields and report descriptor items each get their own row, the report
// data of a transfer one row. The statistics are fed byte by byte.
class cPAHIDOverI2C_FWData : public cPAFWData
{
public:
    // What a byte of the transaction is.
    enum Role : quint8
    {
        NoRole = 0, // an address byte
        DescriptorRegister,
        DescriptorByte,
        ReportDescRegister,
        ReportDescByte,
        OutputRegister,
        ReportLength,
        ReportData,
        CommandRegister,
        CommandBytes,
        ReportIdByte,
        DataRegister,
        CommandLength,
    };

    cPAHIDOverI2C_FWData(cProtocolModule *owner, int fieldCount);

    // Whether a row of this capture showed a 10-bit address; read by the
    // filter on the page's row-hiding thread.
    bool TenBitSeen() const { return m_tenBitSeen.load(std::memory_order_acquire); }
    // The kind of the last classified transaction (-1 before the first).
    int PacketKind() const { return m_kind; }

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    void Consume(quint64 data);
    void CountByte(quint8 byte, bool nack);
    void EndTransaction();
    void Drop();
    // Fills m_roles and returns the kind, or -1 for a transaction without rows.
    int ClassifyPacket();
    void AssignCommandRoles(int from);
    void WriteRows();
    int AddressBytes() const;
    int AddrMode() const;
    cHIDOverI2CStat *HIDStat() const;

    PacketByteCollector m_bytes; // with their NACK flags and times
    quint8 m_roles[PacketByteCollector::kCapacity] = {};
    int m_pairs[PacketByteCollector::kCapacity / 2] = {}; // the report data's pairs while rows are written
    bool m_open = false;
    bool m_repeatedStartSeen = false;
    bool m_stopSeen = false;
    bool m_addressPending = false;
    bool m_afterHsCode = false;
    bool m_tenBitCounted = false;
    quint8 m_previous = 0;
    int m_countAtRepeatedStart = 0;
    int m_writeLength = 0;
    int m_kind = -1;
    int m_addrMode = 0;              // read once per capture
    quint32 m_tenBitStatAddress = 0; // address x 2
    std::atomic<bool> m_tenBitSeen{false};
};
