#pragma once

// Where the fields of one frame a traffic source sent end: each field's
// name and its samples (one, or one per item, such as a frame's data
// bytes), each the first sample after the field (a frame's "start": its
// first sample; 0: the frame has no such field), in the frame's order. The
// stand-in's control tells them as "name=S name=S,S,...".

#include <cstdint>
#include <string>
#include <vector>

struct TrafficFrameField
{
    std::string name;
    std::vector<uint64_t> samples;
};

using TrafficFrameFields = std::vector<TrafficFrameField>;
