#pragma once

// TestBus, the tests' protocol: id 990 (reported as 1990). A firmware data
// record carries one byte in bits 0-7, a start flag in bit 8 and an end flag
// in bit 9; the raw line levels (RX, TX) sit from bit 12 up. A packet runs
// from a start record to an end record.
namespace TestBusLayout {
constexpr int kBaseId = 990;
constexpr int kBareBaseId = 991; // the same module without field table, statistics and filter
constexpr int kReportedId = kBaseId + 1000;
constexpr int kLineBit = 12;
constexpr unsigned kStartBit = 1u << 8;
constexpr unsigned kEndBit = 1u << 9;

// The 420-byte parameter block: the common header, then these fields.
constexpr int kBlockSize = 420;
constexpr int kRxChannelOffset = 400; // int32
constexpr int kTxChannelOffset = 404; // int32
constexpr int kBaudRateOffset = 408;  // int32, bps
constexpr int kThresholdOffset = 412; // int32, mV
constexpr int kDefaultRate = 100000000; // sample rate of the records, Hz
constexpr int kDefaultBaud = 115200;
constexpr int kDefaultThreshold = 1600;

// The configuration block of slot 4: size, selector, baud rate, RX, TX.
constexpr int kConfigBlockSize = 20;

// The filter block: size, active word, first byte.
constexpr int kFilterBlockSize = 12;
constexpr int kFilterByteOffset = 8;

// Record fields.
enum Field
{
    FirstByteField = 0,
    CountField = 1,
    DataField = 2,
    TypeField = 3,
};
// Packet types (field 3, named by the code names).
enum PacketType
{
    Complete = 1,
    Broken = 2, // a new start or the end of the run before its end record
    Lost = 3,   // data were lost inside it
};
} // namespace TestBusLayout
