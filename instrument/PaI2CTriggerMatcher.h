#pragma once

// The stand-in's reading of the I2C trigger block (LA mode 600, 299 bytes):
// SCL and SDA in bytes 8 and 9 (the inverse of MapTrigChannel; with the
// external pin on, the I2C port's channels 14 and 15), the simple
// conditions in byte 137 (bit 1 NACK, 2 ACK, 3 stop, 4 repeated start,
// 5 start) and eight 18-byte events from 155 (entry layout: the record's
// event entries as the trigger dialog stores them).
//
// The bus as it decodes it: a start is SDA falling while SCL is high (a
// repeated start when a frame is under way), a stop SDA rising while SCL is
// high; a bit is SDA at SCL's rising edge, eight bits a byte, the ninth its
// acknowledge (low: ACK). After a start the address: one byte, or two when
// its bits 7-3 are 11110 — but a read (bit 0 set) after a repeated start
// whose high bits match the frame's last 10-bit address ends the address
// there, its low byte taken from that address. The bytes after the
// address are the data, counted from 0 at each start.
//
// An event's address compares its value and care bytes with the address
// bytes (two for two address bytes) and, when cared, its acknowledge with
// the last address byte's. Its data are the n significant bytes of its
// right-aligned fields (n from the first field byte whose care is not 0);
// data byte j compares with the value and care at field byte 4 − n + j − 1
// and, when cared, its acknowledge (bit j − 1 of byte 17). The data match
// at any place of the frame's data, or, with bit 7 of byte 0, starting at
// data byte (byte 8 − n). The event holds for the sample after the last
// bit it compares: the last data byte's (or address byte's) eighth bit, or
// its acknowledge when that is compared. Simple conditions: a start or
// repeated start at its SDA edge, a stop at its SDA edge, an ACK or NACK
// the sample after the acknowledge bit.
//
// The buses on I2C's wire (SMBus, PMBus) take this reading as it is and
// judge their own events: they read their entries (ReadEvents), are told
// of each start, repeated start and stop before the reading moves on
// (BusCondition, which may name a simple condition that holds there) and
// judge their events where I2C's are judged (CheckEvents).

#include "instrument/ProtocolBlockMatcher.h"

class PaI2CTriggerMatcher : public ProtocolBlockMatcher
{
public:
    static constexpr uint32_t kModeId = 600;
    static constexpr size_t kBlockSize = 299;
    static constexpr int kPortScl = 14;
    static constexpr int kPortSda = 15;

    PaI2CTriggerMatcher() : ProtocolBlockMatcher("I2C", kBlockSize) {}
    bool Load(const std::vector<uint8_t> &block) override;
    uint32_t Holding(uint64_t levels) const override;
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override;

protected:
    enum class Condition
    {
        Start,
        RepeatedStart,
        Stop,
    };

    // A bus on I2C's wire with entries of its own: its block has I2C's
    // size and channel, condition and entry places.
    explicit PaI2CTriggerMatcher(const char *family) : ProtocolBlockMatcher(family, kBlockSize) {}
    // The entries from block byte 155 (by default each through ReadEvent);
    // false (with the reason) for a block the bus cannot judge.
    virtual bool ReadEvents(const std::vector<uint8_t> &block);
    // A start, repeated start or stop seen, the frame's reading not yet
    // moved on: a bus's own simple condition that holds there (its name),
    // or null.
    virtual const char *BusCondition(Condition condition)
    {
        (void)condition;
        return nullptr;
    }
    // After the address is complete and after each data byte, before
    // (atAck false) and after its acknowledge: sets `pending` bit i for
    // each event i that holds there.
    virtual void CheckEvents(bool atAck);

    // The frame as read so far: the address bytes, whether the address is
    // complete and its acknowledge, the data bytes after it (from 0 at each
    // start) and their acknowledges.
    int addressTaken = 0;
    uint8_t address[2] = {};
    bool addressDone = false;
    bool addressNack = false;
    std::vector<uint8_t> data;
    std::vector<bool> dataNack;
    uint32_t pending = 0;

    struct Event
    {
        int addressBytes = 1;
        uint8_t value[2] = {};
        uint8_t care[2] = {};
        bool addressAckCare = false;
        bool addressNack = false;
        int dataCount = 0;
        uint8_t data[4] = {};
        uint8_t dataCare[4] = {};
        uint8_t ackCare = 0; // bit j: compare the acknowledge after data byte j + 1
        uint8_t nack = 0;
        bool fixed = false;
        int offset = 0;
    };

    // Event i from its 18-byte entry, as I2C's editor stores it; false
    // (with the reason) for an entry the bus cannot judge.
    virtual bool ReadEvent(const uint8_t *entry, int i, Event &event);

private:
    void ByteDone(uint8_t byte);
    void AckDone(bool nack);
    bool AddressMatches(const Event &e, bool ackKnown) const;
    bool DataMatches(const Event &e, bool atAck) const;

    int scl = -1;
    int sda = -1;
    uint8_t simple = 0;
    Event events[8];

    // The decoder.
    bool primed = false;
    bool lastScl = true;
    bool lastSda = true;
    bool inFrame = false;
    int bits = 0;
    uint8_t shifter = 0;
    bool addressPhase = false;
    bool addressAckPending = false;
    uint8_t tenBitHigh = 0; // the frame's last 10-bit address: first byte's bits 2-1, and its low byte
    uint8_t tenBitLow = 0;
    bool tenBitKnown = false;
    uint32_t holdingNow = 0;
    bool pendingSimple = false;
    std::string pendingKind;
};
