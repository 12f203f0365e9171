#pragma once

// The device memory of a PA monitor run: laRun arms it with the memory size
// and trigger position of laSetTrigPos and the trigger state of
// laSetTrigState (1: wait for the trigger, 0: no trigger condition, fill the
// memory). Every firmware-information read lets the device take one step of
// the run's stream ("pa-monitor step", default memory / 8). While it waits
// for the trigger it keeps the last trigger-position percent of the memory;
// the trigger lands on the record the traffic marks with "trigger" (bit 18
// of word 56 from then on); then it fills the memory and stops (bit 0 of
// byte 48); without a trigger condition it fills the memory and stops. The
// memory is the size laSetTrigPos gave, or the whole device memory when the
// run sent none. laRun before laStop is the program's end of the watch: a
// trigger not yet seen is taken at once; a run without trigger condition, or
// whose stream has ended, stops with what it holds. After laStop laRun arms
// a new run. Word
// 40 counts the captured bytes in 16-byte units; the write pointer at 44 is
// the captured share of the whole device memory in 1/65,536 (read pointer
// 0). laStop stops it.
//
// laRead hands the memory: the first chunk begins with a firmware
// information block, at byte 0 (data from byte 1,024) or, with the
// firmware-second-half fault, at byte 512 (data from byte 1,536); then the
// captured bytes as raw words; then 0. The memory is not kept: the stream is
// made again from the start when the transfer begins.

#include "instrument/PaStream.h"
#include "instrument/PaTraffic.h"

#include <cstdint>
#include <functional>
#include <memory>

struct FirmwareInfoBlock;

class PaMonitorMemory
{
public:
    using StreamFactory = std::function<std::unique_ptr<PaStream>()>;

    struct Setting
    {
        uint64_t memoryBytes = 0;
        int triggerPercent = 50;
        bool triggerArmed = true;
        uint64_t deviceMemoryBytes = 0;
        bool headerAt512 = false;
    };

    void Arm(StreamFactory factory, const Setting &setting, const PaTraffic &traffic);
    void Poll();
    void Finish();
    // laStop: the run is over; the next laRun arms a new one.
    void Stop()
    {
        stopped = true;
        halted = true;
    }

    bool Armed() const { return armed; }
    bool Capturing() const { return armed && !stopped; }
    // Armed and not yet ended by laStop: a laRun now finishes it.
    bool Running() const { return armed && !halted; }
    bool Triggered() const { return triggered; }
    uint64_t CapturedBytes() const { return to - from; }
    void FillStatus(FirmwareInfoBlock &status) const;
    // laRead: bytes written into buffer, or what the faults say.
    int32_t Read(uint8_t *buffer, uint32_t length, bool *loseDevice);

private:
    void Take(uint64_t budget);

    StreamFactory factory;
    Setting setting;
    PaTraffic traffic;
    std::unique_ptr<PaStream> capture;
    std::unique_ptr<PaStream> transfer;
    uint64_t step = 0;
    uint64_t preBytes = 0;
    uint64_t from = 0; // captured stretch of the stream
    uint64_t to = 0;
    bool armed = false;
    bool triggered = false;
    bool stopped = false;
    bool finishing = false;
    bool halted = false;
    // Transfer.
    uint64_t chunks = 0;
    uint64_t sent = 0; // data bytes handed out
    bool headerSent = false;
};
