#pragma once

// The frame every bus family's trigger-block matcher shares: the family's
// block size, the run's context, eight event objects, the reason a block
// is refused ("the <family> trigger block ..."), and the first chosen
// simple condition, reported once. The family reads its block, follows
// its bus and says what holds.

#include "instrument/ClauseProgram.h"

#include <cstdint>
#include <string>
#include <vector>

class ProtocolBlockMatcher : public ClauseMatcher
{
public:
    size_t BlockSize() const override { return blockSize; }
    void Prepare(const ClauseMatcherContext &newContext) override { context = newContext; }
    std::string Misfit() const override { return misfit; }
    int ObjectCount() const override { return 8; }
    // The stateless reading holds nothing: the events are decoded.
    uint32_t Holding(uint64_t levels) const override
    {
        (void)levels;
        return 0;
    }
    std::string SimpleKind() const override { return simpleCause; }

protected:
    // `family` names the block in the reasons ("LIN").
    ProtocolBlockMatcher(const char *family, size_t blockSize) : family(family), blockSize(blockSize) {}

    // A load's start: no reason yet, and a block of the family's size
    // ("has N bytes, not M" otherwise).
    bool StartLoad(const std::vector<uint8_t> &block)
    {
        misfit.clear();
        if (block.size() != blockSize)
            return Refuse("has " + std::to_string(block.size()) + " bytes, not " + std::to_string(blockSize));
        return true;
    }
    // The reason for a block it cannot judge; false.
    bool Refuse(const std::string &reason)
    {
        misfit = std::string("the ") + family + " trigger block " + reason;
        return false;
    }
    // A signal's channel that the block must name within the traffic's 0-63
    // (the channel's name: "SCL"); false with the reason otherwise.
    bool RefuseUnreadable(int channel, const char *name)
    {
        if (channel < 0)
            misfit = std::string("the ") + family + " trigger block's " + name + " channel byte is 255 (no channel)";
        else if (channel >= kReadableChannels)
            misfit = std::string("the ") + family + " trigger block's " + name + " channel " +
                     std::to_string(channel) + " lies beyond the 64 channels the stand-in reads";
        return !misfit.empty();
    }
    // Whether a simple condition found (simpleCause set) triggers now: the
    // first sample after it was found, never again.
    bool ReportSimple(bool found)
    {
        if (!found || reported)
            return false;
        reported = true;
        return true;
    }

    static constexpr int kReadableChannels = 64;

    ClauseMatcherContext context;
    std::string misfit;
    std::string simpleCause;

private:
    const char *family;
    size_t blockSize;
    bool reported = false;
};
