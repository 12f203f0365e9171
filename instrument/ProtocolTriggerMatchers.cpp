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
#include "instrument/PaLPCFramesMatcher.h"
#include "instrument/PaMDIOFramesMatcher.h"
#include "instrument/PaNANDFramesMatcher.h"
#include "instrument/PaUARTFramesMatcher.h"
#include "instrument/PaSFlashFramesMatcher.h"
#include "instrument/PaSMBusFramesMatcher.h"
#include "instrument/PaSPIFramesMatcher.h"
#include "instrument/PaSDFramesMatcher.h"
#include "instrument/PaSVI2FramesMatcher.h"
#include "instrument/PaSPMIFramesMatcher.h"
#include "instrument/PaSVIDFramesMatcher.h"
#include "instrument/PaUSBPDFramesMatcher.h"

namespace {

template <typename Matcher> std::unique_ptr<ClauseMatcher> MakeMatcher()
{
    return std::make_unique<Matcher>();
}

template <bool pmbus> std::unique_ptr<ClauseMatcher> MakeSMBusMatcher()
{
    return std::make_unique<PaSMBusFramesMatcher>(pmbus);
}

// A mode id may serve blocks of several sizes (320: NAND 476, serial
// flash in the quick environment 484): a row with a size takes blocks of
// that size; the id's first row answers the others (and says the size is
// not its own).
struct MatcherRow
{
    uint32_t modeId;
    std::unique_ptr<ClauseMatcher> (*make)();
    size_t blockSize = 0;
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
    {PaSDFramesMatcher::kModeId, &MakeMatcher<PaSDFramesMatcher>},
    {PaSMBusFramesMatcher::kSMBusModeId, &MakeSMBusMatcher<false>},
    {PaSMBusFramesMatcher::kPMBusModeId, &MakeSMBusMatcher<true>},
    {PaHIDFramesMatcher::kModeId, &MakeMatcher<PaHIDFramesMatcher>},
    {PaUSBPDFramesMatcher::kModeId, &MakeMatcher<PaUSBPDFramesMatcher>},
    {PaSPMIFramesMatcher::kModeId, &MakeMatcher<PaSPMIFramesMatcher>},
    {PaNANDFramesMatcher::kModeId, &MakeMatcher<PaNANDFramesMatcher>, PaNANDFramesMatcher::kBlockSize},
    {PaSFlashFramesMatcher::kModeId, &MakeMatcher<PaSFlashFramesMatcher>, PaSFlashFramesMatcher::kBlockSize},
    // 484 bytes under the NAND mode: the quick environment's serial flash.
    {PaNANDFramesMatcher::kModeId, &MakeMatcher<PaSFlashFramesMatcher>, PaSFlashFramesMatcher::kBlockSize},
    {PaSVI2FramesMatcher::kModeId, &MakeMatcher<PaSVI2FramesMatcher>},
    {PaLPCFramesMatcher::kModeId, &MakeMatcher<PaLPCFramesMatcher>},
};

} // namespace

std::unique_ptr<ClauseMatcher> MakeProtocolTriggerMatcher(uint32_t modeId, size_t blockSize)
{
    const MatcherRow *first = nullptr;
    for (const MatcherRow &row : kMatchers) {
        if (row.modeId != modeId)
            continue;
        if (!row.blockSize || row.blockSize == blockSize)
            return row.make();
        if (!first)
            first = &row;
    }
    return first ? first->make() : nullptr;
}
