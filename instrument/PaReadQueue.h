#pragma once

// The device's read queue during a PA run (analyzer and logger): it hands
// the run's stream in blocks. Each paReadQueueData gets one block of up to
// the queue's block size (seeded lengths with "pa-blocks"), whole words,
// valid until the next call on the slot. At full speed every read finds a
// block while the stream lasts and the device holds two blocks ahead; with
// "pa-pace" the device produces at that rate, its buffer (block count x
// block size) fills while nobody reads and overflows when full: the oldest
// data are lost and the next record handed out carries the overflow bit.
// After paStop the device takes nothing new: what it holds drains, then the
// queue stays empty. Item 12 shows the buffer's write and read pointers (in
// 1/65,536 of the buffer) and the stopped bit.
//
// Faults (PaFault) count "block n" as the n-th read that would hand data.

#include "instrument/PaStream.h"
#include "instrument/PaTraffic.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct FirmwareInfoBlock;

class PaReadQueue
{
public:
    // What one read hands out.
    struct Delivery
    {
        const void *block = nullptr;
        int32_t length = 0;
        bool loseDevice = false; // the device vanishes at this read
    };

    // A size below 1,024 counts in KiB (the rate probe's 16), otherwise in
    // bytes (32,768 for analyzer runs, 8,192 for logger runs).
    static size_t BlockBytes(int32_t size);

    // `stream` null: a queue that never hands anything (a refused run).
    void Open(std::unique_ptr<PaStream> stream, const PaTraffic &traffic, uint64_t seed, int32_t blockCount,
              int32_t blockSize);
    Delivery Next(std::vector<uint8_t> &storage);
    void Stop();

    bool Stopped() const { return stopped; }
    // The buffer's state as item 12 reports it; a poll of item 12 (not a
    // firmware-information read) takes the next "pa-status" entry while
    // the device runs.
    void FillStatus(FirmwareInfoBlock &status, bool statusPoll = false);
    // Stream bytes handed out so far.
    uint64_t Delivered() const { return delivered; }

private:
    using Clock = std::chrono::steady_clock;

    // Stream bytes the device holds now.
    uint64_t Held();
    uint64_t Produced();
    uint64_t NextLength();
    static void MarkLost(std::vector<uint8_t> &bytes);

    std::unique_ptr<PaStream> stream;
    PaTraffic traffic;
    uint64_t rng = 0;
    size_t blockBytes = 0;
    uint64_t capacity = 0;
    uint64_t consumed = 0;  // stream bytes handed out or lost
    uint64_t delivered = 0; // stream bytes handed out
    uint64_t reads = 0;     // reads that handed data (fault numbering)
    uint64_t statusPolls = 0; // item-12 polls while the device ran
    bool stopped = false;
    bool fullBuffer = false;
    bool lostPending = false;
    uint64_t drainLeft = 0; // bytes still handed out after the stop
    Clock::time_point opened;
    Clock::time_point stoppedAt;
};
