#pragma once

// The stateful matcher of a bus family whose events a reader decodes from
// one line: the reader takes the block (Load(block, highRate, &why),
// Channel()) and follows the line sample after sample (Feed(sample,
// level) giving the events that hold there, SimpleFound(),
// SimpleCause()). The line is the block's channel, or the instrument's
// own port channel of a family that has one while the external pin is on;
// it must lie in the traffic's channels 0-63.

#include "instrument/ClauseProgram.h"

#include <cstdint>
#include <string>
#include <vector>

template <typename Reader> class DecodedLineMatcher : public ClauseMatcher
{
public:
    // `family` names the block in the reasons ("CAN"); portChannel -1: the
    // family has no port.
    DecodedLineMatcher(const char *family, size_t blockSize, int portChannel = -1)
        : family(family), blockSize(blockSize), portChannel(portChannel)
    {
    }

    size_t BlockSize() const override { return blockSize; }
    void Prepare(const ClauseMatcherContext &newContext) override { context = newContext; }
    bool Load(const std::vector<uint8_t> &block) override
    {
        misfit.clear();
        if (!reader.Load(block, context.highRate, &misfit))
            return false;
        channel = context.extPin && portChannel >= 0 ? portChannel : reader.Channel();
        if (channel < 0 || channel >= kLineChannels) {
            misfit = std::string("the ") + family + " trigger block names channel " + std::to_string(channel) +
                     ", beyond the traffic's 0-63";
            return false;
        }
        return true;
    }
    std::string Misfit() const override { return misfit; }
    int ObjectCount() const override { return 8; }
    // The stateless reading holds nothing: the events are decoded.
    uint32_t Holding(uint64_t levels) const override
    {
        (void)levels;
        return 0;
    }
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override
    {
        const uint32_t holding = reader.Feed(sample, (levels >> channel) & 1u);
        *simpleTrigger = reader.SimpleFound() && !reported;
        if (*simpleTrigger)
            reported = true;
        return holding;
    }
    std::string SimpleKind() const override { return reader.SimpleCause(); }

private:
    static constexpr int kLineChannels = 64;

    const char *family;
    size_t blockSize;
    int portChannel;
    ClauseMatcherContext context;
    Reader reader;
    int channel = -1;
    bool reported = false;
    std::string misfit;
};
