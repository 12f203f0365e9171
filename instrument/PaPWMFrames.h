#pragma once

// PWM as the stand-in's instrument records it (id 1730): it runs as a
// free-running logic analyzer and writes a data record at every change of
// the levels, the levels of channels 0 to 15 in bits 0-15 (bits 16-23, the
// extra ticks, stay 0), plus a first record at time 0. The line is keys,
// not frames:
//   pa-pwm P channel=0 freq=1000 duty=25,50 direction=1:low
//       channel=C   a pulse channel (0-15); the keys after it describe it
//                   (keys before any channel= describe channel 0)
//       freq=F      its frequency in Hz (1 to 100,000,000; default 1000)
//       duty=D,...  its duty cycle in percent per period (0 to 100,
//                   decimals allowed), the list repeated (default 50)
//       direction=Q:low|high
//                   channel Q (0-15) holds that level throughout
//       stack=N     at the channel's N-th falling edge the level falls,
//                   rises and falls again at one time (three edges at one
//                   time: a period of no length)
// Periods start at time 0 with the rising edge. Without frames= the line
// renders frames="P", each P the next 64 level changes of all its channels
// (the common tokens junk=, raw=, lost, empty, cut ... may stand between);
// without rate= a bit time is a nanosecond. Use repeat=0 with pa-records
// for long runs.
// The configuration block is the LA setting without a trigger condition
// (1,180 bytes): condition word mode 4 at 32, level words 1 << i at 48,
// all-ones counts at 80, 1 at 146 and 0xFFFF at 150; another is refused.

#include "instrument/PaFrameRenderer.h"

class PaPWMFrames : public PaFrameRenderer
{
public:
    static constexpr uint32_t kReportedId = 1730;
    static constexpr uint64_t kBitRate = 1000000000; // bit times of 1 ns
    static constexpr int kChangesPerFrame = 64;

    // One pulse channel of a line, as its keys describe it.
    struct Channel
    {
        int channel = 0;
        double frequency = 1000;
        std::vector<double> duty = {50};
        int stack = 0; // 0: none
    };
    struct Line
    {
        std::vector<Channel> channels;
        uint32_t fixedHigh = 0; // direction channels held high
        uint32_t fixedMask = 0; // direction channels held at all
    };

    const char *Bus() const override { return "pwm"; }
    bool DrawsProtocol(uint32_t reportedId) const override { return reportedId == kReportedId; }
    const char *DefaultTraffic() const override;
    bool IsMarker(const std::string &token) const override { return token == "P"; }
    bool BusKey(const std::string &key, const std::string &value, std::string *why) const override;
    const char *DefaultFrames() const override { return "P"; }
    uint64_t DefaultBitRate() const override { return kBitRate; }
    void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                std::vector<PaBusRecord> &out) const override;
    bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const override;

    // The line's channels from its keys (checked by BusKey).
    static Line ReadLine(const std::vector<std::pair<std::string, std::string>> &keys);
    // The start of period n of a channel and its falling edge, in ns.
    static uint64_t Rise(const Channel &c, uint64_t n);
    static uint64_t Fall(const Channel &c, uint64_t n);
    // The channel's level just after time t (edges at t applied).
    static bool LevelAt(const Channel &c, uint64_t t);
    // The level word just after time t.
    static uint32_t LevelsAt(const Line &line, uint64_t t);
};
