// The bus forms of the stand-in's PA traffic: one row per bus. A bus added
// by a protocol module's issue puts its renderer here.

#include "instrument/PaBissCFrames.h"
#include "instrument/PaCANFrames.h"
#include "instrument/PaDALIFrames.h"
#include "instrument/PaMDIOFrames.h"
#include "instrument/PaEMMCFrames.h"
#include "instrument/PaESPIFrames.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaI2CFrames.h"
#include "instrument/PaLINFrames.h"
#include "instrument/PaI2SFrames.h"
#include "instrument/PaModbusFrames.h"
#include "instrument/PaNANDFrames.h"
#include "instrument/PaPWMFrames.h"
#include "instrument/PaProfiBusFrames.h"
#include "instrument/PaSDFrames.h"
#include "instrument/PaHIDFrames.h"
#include "instrument/PaSMBusFrames.h"
#include "instrument/PaSVIDFrames.h"
#include "instrument/PaSPIFrames.h"
#include "instrument/PaTestBusFrames.h"
#include "instrument/PaUARTFrames.h"
#include "instrument/PaUHSIIFrames.h"
#include "instrument/PaUSB11Frames.h"
#include "instrument/PaUSBPDFrames.h"

namespace {
// The renderers are constants with static lifetime, shared by all callers: the lookups below hand
// out pointers to them, which stay valid while the program runs and must not be deleted.
const PaTestBusFrames kTestBus;
const PaI2CFrames kI2C;
const PaSPIFrames kSPI;
const PaBissCFrames kBissC;
const PaDALIFrames kDALI;
const PaCANFrames kCAN;
const PaUARTFrames kUART;
const PaLINFrames kLIN;
const PaI2SFrames kI2S;
const PaModbusFrames kModbus;
const PaProfiBusFrames kProfiBus;
const PaUSB11Frames kUSB11;
const PaPWMFrames kPWM;
const PaSDFrames kSD;
const PaEMMCFrames kEMMC;
const PaUHSIIFrames kUHSII;
const PaNANDFrames kNAND;
// One class serves two buses, told apart by the constructor's flag, and each object has a row of
// its own in the table.
const PaSMBusFrames kSMBus(false);
const PaSMBusFrames kPMBus(true);
const PaMDIOFrames kMDIO;
const PaHIDFrames kHID;

const PaESPIFrames kESPI;
const PaSVIDFrames kSVID;
const PaUSBPDFrames kUSBPD;

// Both lookups walk this table from the top and stop at the first match, so order matters if two
// rows answer to the same name or id. An object defined above but left out here is never found.
const PaFrameRenderer *const kRenderers[] = {
    &kTestBus,
    &kI2C,
    &kSPI,
    &kBissC,
    &kDALI,
    &kCAN,
    &kUART,
    &kLIN,
    &kI2S,
    &kModbus,
    &kProfiBus,
    &kUSB11,
    &kPWM,
    &kSD,
    &kEMMC,
    &kUHSII,
    &kNAND,
    &kSMBus,
    &kPMBus,
    &kMDIO,
    &kHID,

    &kESPI,
    &kSVID,
    &kUSBPD,
};
} // namespace

namespace PaFrameRenderers {

// Compares the whole name, case included, with what each renderer's Bus() returns.
const PaFrameRenderer *Find(const std::string &bus)
{
    for (const PaFrameRenderer *renderer : kRenderers) {
        if (bus == renderer->Bus())
            return renderer;
    }
    return nullptr;
}

// Each renderer decides itself which ids it draws, so several ids may lead to one renderer. An id
// none of them claims gives null, which the caller has to check.
const PaFrameRenderer *ForProtocol(uint32_t reportedId)
{
    for (const PaFrameRenderer *renderer : kRenderers) {
        if (renderer->DrawsProtocol(reportedId))
            return renderer;
    }
    return nullptr;
}

} // namespace PaFrameRenderers
