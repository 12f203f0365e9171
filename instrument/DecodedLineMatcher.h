#pragma once

// The stateful matcher of a bus family whose events a reader decodes from
// one line: the reader takes the block (Load(block, highRate, &why),
// Channel()) and follows the line sample after sample (Feed(sample,
// level) giving the events that hold there, SimpleFound(),
// SimpleCause()). The line is the block's channel, or the instrument's
// own port channel of a family that has one while the external pin is on;
// it must lie in the traffic's channels 0-63.

#include "instrument/ProtocolBlockMatcher.h"

template <typename Reader> class DecodedLineMatcher : public ProtocolBlockMatcher
{
public:
    // `family` names the block in the reasons ("CAN"); portChannel -1: the
    // family has no port.
    DecodedLineMatcher(const char *family, size_t blockSize, int portChannel = -1)
        : ProtocolBlockMatcher(family, blockSize), portChannel(portChannel)
    {
    }

    bool Load(const std::vector<uint8_t> &block) override
    {
        misfit.clear();
        if (!reader.Load(block, context.highRate, &misfit))
            return false;
        channel = context.extPin && portChannel >= 0 ? portChannel : reader.Channel();
        if (channel < 0 || channel >= kReadableChannels)
            return Refuse("names channel " + std::to_string(channel) + ", beyond the traffic's 0-63");
        return true;
    }
    uint32_t Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger) override
    {
        const uint32_t holding = reader.Feed(sample, (levels >> channel) & 1u);
        *simpleTrigger = ReportSimple(reader.SimpleFound());
        return holding;
    }
    std::string SimpleKind() const override { return reader.SimpleCause(); }

private:
    int portChannel;
    Reader reader;
    int channel = -1;
};
