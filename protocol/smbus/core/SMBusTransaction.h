#pragma once

#include "protocol/core/PacketByteCollector.h"

#include <QString>
#include <QtGlobal>

// The gatherer of the SMBus family's decoders (SMBus, PMBus): it takes the
// firmware records of one bus (start, repeated start, stop, bytes with their
// acknowledge bits, the instrument's error bit), gathers the bytes of one
// packet (a start or repeated start up to the next start, repeated start or
// stop) and hands each finished packet to its sink, which builds the row.
// A transaction runs from a start to a stop and may hold several packets;
// its write and read counts and its packet error code run over all of them.
//
// The packet error code is checked as the bytes arrive: one CRC-8 per
// transaction, from the start to the stop, address bytes of every packet
// included, no acknowledge bits. The stop-ended packet then carries the
// verdict; a transaction of fewer than two bytes, or one without a stop,
// has none.
//
// A packet holds at most 1024 bytes. A byte beyond them closes the packet
// as it is, marked "Length", and the bytes that follow are dropped up to
// the next start or repeated start, so none of them opens a packet of its
// own.
class SMBusTransaction
{
public:
    static constexpr int kMaxBytes = PacketByteCollector::kCapacity;

    // Record fields (data bits 0-13; levels from bit 14 up).
    static constexpr quint32 kAckBit = 1u << 0; // 1: not acknowledged
    static constexpr int kDataShift = 1;        // bits 1-8
    static constexpr quint32 kStopBit = 1u << 9;
    static constexpr quint32 kRepeatedStartBit = 1u << 10;
    static constexpr quint32 kStartBit = 1u << 11;
    static constexpr quint32 kValidBit = 1u << 12;
    static constexpr quint32 kErrorBit = 1u << 13;

    enum class Pec
    {
        NoVerdict,
        Pass,
        Fail,
    };

    // What the decoder does with the gathered packets; the statistics feed
    // is handed on from here, byte by byte.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // The first byte of a packet.
        virtual void CountAddress(quint8 byte, bool nack) = 0;
        // Every later byte of a packet.
        virtual void CountDataByte(quint8 byte, bool nack) = 0;
        // The stop that ends a transaction; the data bytes (after the
        // address byte) of its last packet.
        virtual void EndTransaction(int packetDataBytes) = 0;
        // A packet is complete: the gatherer's accessors describe it until
        // this returns. Called only for a packet that holds a byte.
        virtual void ClosePacket(const SMBusTransaction &packet) = 0;
    };

    explicit SMBusTransaction(Sink &sink) : m_sink(sink) {}

    // The capture's start: nothing open, nothing counted.
    void Reset();
    // One data record (its data bits) at the given time in picoseconds.
    void Consume(quint64 data, quint64 time);
    // The run's end: a packet still gathered is closed as it is.
    void Flush();

    // The packet being closed.
    const PacketByteCollector &Bytes() const { return m_bytes; }
    int Count() const { return m_bytes.Count(); }
    quint8 Byte(int i) const { return m_bytes.Byte(i); }
    bool Nack(int i) const { return m_bytes.Attribute(i) != 0; }
    quint64 PacketTime() const { return m_packetTime; }
    bool OpenedByRepeatedStart() const { return m_openedByRepeatedStart; }
    bool StopSeen() const { return m_stopSeen; }
    // The packet is closed by the repeated start of its transaction.
    bool EndedAtRepeatedStart() const { return m_endedAtRepeatedStart; }
    // Bit 0 of the packet's first byte.
    bool IsRead() const { return (m_bytes.Byte(0) & 1) != 0; }
    // Bytes of the transaction so far by the direction of their packet,
    // address bytes included; a repeated start keeps them.
    int WriteCount() const { return m_writeCount; }
    int ReadCount() const { return m_readCount; }
    // "" , "PEC" (the instrument's error bit or a failed check) or "Length"
    // (the packet outgrew its room).
    QString ErrorText() const;
    bool ErrorFlagged() const { return m_error != NoError || m_verdict == Pec::Fail; }
    bool LengthCut() const { return m_error == LengthError; }
    // The printable form of the bytes after the address byte (0x20-0x7E as
    // they are, others "."), from its character `from` on and without its
    // last `cut` characters; empty when nothing is left.
    QString AsciiText(int from = 0, int cut = 0) const;
    // The verdict of the transaction's packet error code; only the
    // stop-ended packet has one.
    Pec PecVerdict() const { return m_verdict; }

    // The PEC column: the byte as "%02X", "*" when it was not acknowledged,
    // then " (Error)" when the check failed.
    static QString PecText(quint8 byte, bool nack, Pec verdict);

private:
    enum Error
    {
        NoError,
        PecError,
        LengthError,
    };

    void Close();
    void ClearPacket();
    void EndTransactionState();

    Sink &m_sink;
    PacketByteCollector m_bytes;
    quint64 m_packetTime = 0;
    bool m_packetOpen = false;
    bool m_openedByRepeatedStart = false;
    bool m_stopSeen = false;
    bool m_endedAtRepeatedStart = false;
    bool m_dropping = false; // after a packet outgrew its room, until the next start
    Error m_error = NoError;
    int m_writeCount = 0;
    int m_readCount = 0;
    // The running CRC of the transaction's bytes, and the value before its
    // latest byte: at the stop, that byte is the code to check.
    quint8 m_crc = 0;
    quint8 m_crcBeforeLast = 0;
    int m_transactionBytes = 0;
    Pec m_verdict = Pec::NoVerdict;
};
