#pragma once

// The stand-in's reading of the SMBus (LA mode 750) and PMBus (710)
// trigger blocks, 299 bytes each: I2C's block and bus reading
// (PaI2CTriggerMatcher: SMBCLK and SMBDAT in bytes 8 and 9, channels 14 and
// 15 with the external pin on, byte 137's simple conditions as I2C's) with
// the bus's own events and conditions.
//
// A transaction runs from a start to its stop; each start or repeated
// start begins a packet, its first byte the address. The first packet's
// byte after the address is the command and, for an event of mode 3, the
// byte after that the extended command; its data are the bytes after
// them. A packet after a repeated start carries the transaction's command
// (read traffic: "S 16 09 Sr 17 10 2E P"): its data are all its bytes
// after the address. With Group Command (byte 138 bit 6) every packet is
// its own (a command and data of its own), judged alone, events and PEC
// alike.
//
// Entries from byte 155, 18 bytes each: bits 0-1 of byte 0 the mode (1
// address, 2 with command, 3 with the extended command), bit 7 a fixed
// offset; bytes 1-3 the address (7 bits and R/W), command and extended
// command values, 4-6 their care bytes; byte 7 bits 0-2 NACK and bits 4-6
// care of their acknowledges (pairs: care 0 any, care 1 with NACK 0 ACK,
// with NACK 1 NACK); bytes 9-16 up to four right-aligned data values and
// cares, byte 17 bits 0-3 NACK and 4-7 care of data byte 1-4's
// acknowledges. Without a fixed offset byte 8 is the data count and the
// data match anywhere in the packet's data; with it the data end at the
// data byte byte 8 counts (from 1), and they begin at the first field that
// compares a value (a leading field of care 0 is read as not there, its
// acknowledge too). An event holds for the sample after
// the last bit it compares: its last data byte's eighth bit (its
// acknowledge when compared), or else the extended command's, the
// command's or the address's.
//
// Check PEC (byte 138 bit 7): at a stop (with Group Command also at each
// repeated start, for the packet it ends), a last byte that is not the
// CRC-8 (PaSMBusFrames::Crc8) of the bytes before it since the start
// (the packet's start) is a simple condition, "PEC"; a transaction of one
// byte has no PEC to judge.

#include "instrument/PaI2CTriggerMatcher.h"

class PaSMBusFramesMatcher : public PaI2CTriggerMatcher
{
public:
    static constexpr uint32_t kSMBusModeId = 750;
    static constexpr uint32_t kPMBusModeId = 710;

    explicit PaSMBusFramesMatcher(bool pmbus) : PaI2CTriggerMatcher(pmbus ? "PMBus" : "SMBus") {}

protected:
    bool ReadEvents(const std::vector<uint8_t> &block) override;
    const char *BusCondition(Condition condition) override;
    void CheckEvents(bool atAck) override;

private:
    struct Event
    {
        int mode = 1;
        uint8_t value[3] = {}; // address, command, extended command
        uint8_t care[3] = {};
        uint8_t ackCare = 0; // bit 0 address, 1 command, 2 extended command
        uint8_t nack = 0;
        bool fixed = false;
        int count = 0; // data bytes compared
        int end = 0;   // fixed: the data byte (from 1) they end at
        uint8_t dataValue[4] = {};
        uint8_t dataCare[4] = {};
        uint8_t dataAckCare = 0;
        uint8_t dataNack = 0;
    };

    bool Holds(const Event &e, bool atAck) const;
    // The packet's byte at position k (0 the address) and its NACK.
    bool PacketByte(size_t k, uint8_t *byte, bool *nack) const;
    // The command or extended command (k 1 or 2) the packet compares.
    bool CommandByte(int k, uint8_t *byte, bool *nack) const;

    Event events[8];
    bool checkPec = false;
    bool groupCommand = false;
    // The transaction so far: its packet count and the bytes of the packets
    // before this one; the first packet's command and extended command.
    int packets = 0;
    std::vector<uint8_t> before;
    uint8_t carried[2] = {};
    bool carriedNack[2] = {};
    int carriedCount = 0;
};
