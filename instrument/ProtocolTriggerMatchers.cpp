// The stand-in's matchers of the protocol trigger families, one row per LA
// mode id; each lives beside its bus's Pa<Bus>Frames.

#include "instrument/ClauseProgram.h"
#include "instrument/PaCANFramesMatcher.h"
#include "instrument/PaESPIFramesMatcher.h"
#include "instrument/PaHIDFramesMatcher.h"
#include "instrument/PaI2CTriggerMatcher.h"
#include "instrument/PaI2STriggerMatcher.h"
#include "instrument/PaUSB11FramesMatcher.h"
#include "instrument/PaProfiBusFramesMatcher.h"
#include "instrument/PaLINTriggerMatcher.h"
#include "instrument/PaMDIOFramesMatcher.h"
#include "instrument/PaUARTFramesMatcher.h"
#include "instrument/PaSPIFramesMatcher.h"
#include "instrument/PaSPMIFramesMatcher.h"
#include "instrument/PaSVIDFramesMatcher.h"
#include "instrument/PaUSBPDFramesMatcher.h"

namespace {

template <typename Matcher> std::unique_ptr<ClauseMatcher> MakeMatcher()
{
    return std::make_unique<Matcher>();
}

struct MatcherRow
{
    uint32_t modeId;
    std::unique_ptr<ClauseMatcher> (*make)();
};

const MatcherRow kMatchers[] = {
    {PaCANFramesMatcher::kModeId, &MakeMatcher<PaCANFramesMatcher>},
    {PaI2CTriggerMatcher::kModeId, &MakeMatcher<PaI2CTriggerMatcher>},
    {PaI2STriggerMatcher::kModeId, &MakeMatcher<PaI2STriggerMatcher>},
    {PaUSB11FramesMatcher::kModeId, &MakeMatcher<PaUSB11FramesMatcher>},
    {PaProfiBusFramesMatcher::kModeId, &MakeMatcher<PaProfiBusFramesMatcher>},
    {PaLINTriggerMatcher::kModeId, &MakeMatcher<PaLINTriggerMatcher>},
    {PaUARTFramesMatcher::kModeId, &MakeMatcher<PaUARTFramesMatcher>},
    {PaSPIFramesMatcher::kModeId, &MakeMatcher<PaSPIFramesMatcher>},
    {PaMDIOFramesMatcher::kModeId, &MakeMatcher<PaMDIOFramesMatcher>},
    {PaESPIFramesMatcher::kModeId, &MakeMatcher<PaESPIFramesMatcher>},
    {PaSVIDFramesMatcher::kModeId, &MakeMatcher<PaSVIDFramesMatcher>},
    {PaHIDFramesMatcher::kModeId, &MakeMatcher<PaHIDFramesMatcher>},
    {PaUSBPDFramesMatcher::kModeId, &MakeMatcher<PaUSBPDFramesMatcher>},
    {PaSPMIFramesMatcher::kModeId, &MakeMatcher<PaSPMIFramesMatcher>},
};

} // namespace

std::unique_ptr<ClauseMatcher> MakeProtocolTriggerMatcher(uint32_t modeId)
{
    for (const MatcherRow &row : kMatchers) {
        if (row.modeId == modeId)
            return row.make();
    }
    return nullptr;
}
