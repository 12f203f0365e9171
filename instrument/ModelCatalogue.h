#pragma once

// The instrument models the stand-in knows: their names, geometry and the
// protocol lists their firmware offers. A model number it does not know gets
// a generic two-pod instrument, so any number can be simulated.

#include <cstdint>
#include <string>
#include <vector>

struct ProtocolOffer
{
    uint32_t id; // as the device reports it (the protocol table's second copy)
    std::string name;
    // Where the raw line levels start in the protocol's words (the rate
    // probe puts channel c at bit lineBit + c) and the size of the
    // configuration block the protocol's runs send; 0 when not known.
    int32_t lineBit = 0;
    int32_t configSize = 0;
    // The bus form of its PA traffic ("testbus"); empty: the form that
    // claims the id (PaFrameRenderers::ForProtocol).
    std::string bus = {};
};

struct ModelSpec
{
    uint32_t number = 0;
    std::string name;
    int32_t pods = 2;
    int32_t channelsPerPod = 32;
    int32_t memoryMiB = 1024;
    int32_t maxRate100MHz = 20;
    int32_t info13 = 16;
    int32_t info19 = 136;
    std::string memoryText;
    const std::vector<ProtocolOffer> *primary = nullptr; // items 1 and 2
    const std::vector<ProtocolOffer> *second = nullptr;  // items 16 and 17
    const std::vector<ProtocolOffer> *extra = nullptr;   // items 20 and 21

    int32_t Channels() const { return pods * channelsPerPod; }
    // Channel limit of item 10 for a rate in MHz; negative: one limit for both.
    int32_t ChannelLimitForRate(int32_t rateMHz) const;
    bool OffersProtocol(uint32_t id) const;
};

namespace ModelCatalogue {
ModelSpec Find(uint32_t modelNumber);
// The demo models the library offers, in paQueryDemoModel order.
const std::vector<uint32_t> &DemoModels();
bool IsDemoModel(uint32_t modelNumber);
} // namespace ModelCatalogue
