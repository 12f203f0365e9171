/*
 * Joins frame fields into one line such as "start=5 data=9,12": spaces between fields, commas
 * between samples, names written unescaped.
 */
#include "instrument/TrafficFrameFields.h"

std::string TrafficFrameFieldsText(const TrafficFrameFields &fields)
{
    std::string out;
    for (const TrafficFrameField &field : fields) {
        std::string samples;
        for (uint64_t s : field.samples)
            samples += (samples.empty() ? "" : ",") + std::to_string(s);
        out += (out.empty() ? "" : " ") + field.name + "=" + samples;
    }
    return out;
}
