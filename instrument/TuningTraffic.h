#pragma once

// The storage host of a bus timing tuning capture, as the traffic
// description's "tune" line draws it:
//
//   tune HOST bus=emmc clock=200000000 enter=hs200 width=8 transfer=read
//        blocks=1 eye="DAT*=6-22; RdD7=9-20; RESP=4-26" widen=1
//
// bus=emmc|sd; clock= Hz, or a list "400000,200000000@2" (each from
// command n on); enter= the start's switch (eMMC hs, hs200, hs400; SD
// sdr12, sdr25, sdr50, sdr104, ddr50); width=1|4|8; transfer=read|write|cmd
// (CMD18 / CMD25 of blocks= x length= bytes, or R1 commands); zero=k makes
// every k-th block all zeros. The host starts the card, switches it, then
// repeats its transfer without end.
//
// The eye: trigger command k samples each swept line at its start tap + k
// (mod 32); a line passes inside its eye (entries DAT*, RdDn, WrDn, RESP,
// CMD; a line's own entry before DAT*; a line without one always passes).
// widen=w and lift=l move the upper ends up by w taps per tODLY step
// (500 ps, rounded) and l per 50 mV above 800 mV. A failing data line gets
// one seeded bit of its block flipped, a failing response one of its bits;
// a CMD tap outside its eye spoils every command.
//
//   tune-fault same-tick | block-length=n | cut-block | endless
//
// same-tick: every command's records on one tick; block-length=n: blocks of
// n bytes whatever the length; cut-block: blocks end before their CRC;
// endless: the device goes on delivering after a stop.
//
// Records are 16 bytes (W, F, four zero bytes) at the base-rate ticks of
// the sample rate. The same description, seed and run give the same bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TuningTraffic
{
    struct EyeEntry
    {
        std::string line; // "DAT*", "RdD3", "WrD0", "RESP", "CMD"
        int low = 0;
        int high = 31;
    };
    enum class Transfer
    {
        Read,
        Write,
        Command,
    };

    bool present = false;
    std::string name;
    bool emmc = true;
    std::vector<std::pair<uint64_t, int>> clocks{{200000000ull, 0}}; // Hz from command n
    std::string enter = "hs200";
    int width = 8;
    Transfer transfer = Transfer::Read;
    int blocks = 1;
    int length = 512;
    int zero = 0;
    std::vector<EyeEntry> eye;
    int widen = 0;
    int lift = 0;

    bool sameTick = false;
    int blockLength = 0; // 0: the length
    bool cutBlock = false;
    bool endless = false;

    static bool IsTuneLine(const std::string &first) { return first == "tune" || first == "tune-fault"; }
    // One tokenized "tune" or "tune-fault" line; false with the reason.
    bool ParseLine(const std::vector<std::string> &tokens, std::string *error);
};

// What the instrument was given for the run.
struct TuningRunInput
{
    // The 22 channel words and taps of the tap set (bit 16 of a word: swept).
    uint32_t channel[22] = {};
    uint32_t tap[22] = {};
    int thresholdMv = 800;
    int todlySteps = 0; // tODLY in 500 ps steps
    // Trigger command indices (none: every response ends a trigger command).
    std::vector<int> triggerCommands;
    uint64_t sampleRate = 2400000000ull;
    uint64_t seed = 0;
    // Trigger commands to draw: the host is endless, the stream is not.
    int commands = 300;
};

namespace TuningHost {
// The record stream of the run.
std::vector<uint8_t> Records(const TuningTraffic &traffic, const TuningRunInput &input);
// The tODLY steps of a command record's byte 2 (periods in bits 0-2,
// eighths of a 300 MHz period in bits 4-6).
int TodlySteps(uint8_t byte2);
} // namespace TuningHost
