#include "protocol/modules/ProgramProtocolModules.h"

#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/bissc/ui/BissCModule.h"
#include "protocol/can/ui/CANModule.h"
#include "protocol/dali/ui/DALIModule.h"
#include "protocol/emmc/ui/EMMCModule.h"
#include "protocol/hidi2c/ui/HIDOverI2CModule.h"
#include "protocol/i2c/ui/I2CModule.h"
#include "protocol/lin/ui/LINModule.h"
#include "protocol/mdio/ui/MDIOModule.h"
#include "protocol/i2s/ui/I2SModule.h"
#include "protocol/modbus/ui/MODBUSModule.h"
#include "protocol/nand/ui/NANDModule.h"
#include "protocol/nand/ui/NandChannelDialogOpeners.h"
#include "protocol/pmbus/ui/PMBusModule.h"
#include "protocol/pwm/ui/PWMModule.h"
#include "protocol/profibus/ui/ProfiBusModule.h"
#include "protocol/sd30/ui/SD30Module.h"
#include "protocol/smbus/ui/SMBusModule.h"

#include "protocol/espi/ui/ESPIModule.h"
#include "protocol/usbpd/ui/USBPDModule.h"
#include "protocol/spi/ui/SPIModule.h"
#include "protocol/svid/ui/SVIDModule.h"
#include "protocol/uart/ui/UARTModule.h"
#include "protocol/uhsii/ui/UHSIIModule.h"
#include "protocol/usb11/ui/USB11Module.h"

namespace {

using Registration = ProtocolModuleEntry (*)();

// The program's modules in the order of the table: 330 UHS-II, 320 NAND
// flash, 310 eMMC, 340 SD 3.0, 600 I2C, 610 SPI, 630 BiSS-C, 650 DALI, 640
// CAN, 620 UART, 690 MDIO, 680 LIN, 670 I2S, 700 Modbus, 720 PROFIBUS, 760
// USB 1.1, 750 SMBus, 710 PMBus, 660 HID over I2C, 730 PWM, 770 eSPI, 790
// USB PD, 780 SVID. Each module's folder gives a function that returns its
// entry (MakeProtocolModuleEntry of its traits).
const Registration kModules[] = {
    &UHSIIModuleEntry,
    &NANDModuleEntry,
    &EMMCModuleEntry,
    &SD30ModuleEntry,
    &I2CModuleEntry,
    &SPIModuleEntry,
    &BissCModuleEntry,
    &DALIModuleEntry,
    &CANModuleEntry,
    &UARTModuleEntry,
    &MDIOModuleEntry,
    &LINModuleEntry,
    &I2SModuleEntry,
    &MODBUSModuleEntry,
    &ProfiBusModuleEntry,
    &USB11ModuleEntry,
    &SMBusModuleEntry,
    &PMBusModuleEntry,
    &HIDOverI2CModuleEntry,
    &PWMModuleEntry,

    &ESPIModuleEntry,
    &SVIDModuleEntry,
    &USBPDModuleEntry,
};

} // namespace

int RegisterProgramProtocolModules()
{
    int registered = 0;
    // The storage probe setup's NAND dialog opens the NAND module's own.
    InstallNandChannelDialogOpeners();
    for (Registration entry : kModules) {
        if (entry && ProtocolModuleTable::Register(entry()))
            ++registered;
    }
    return registered;
}
