/*
 * Pairs numeric trigger types with functions that build the matching dialog and hands the pairs to
 * the trigger framework. A static table holds the pairs, and every factory in it has one common
 * signature, so the registration loop needs no knowledge of the dialog classes. A template
 * produces the factory for dialogs with the usual constructor, while a hand-written function
 * covers the one that takes an extra argument. After the loop, registration functions that the
 * remaining editors and dialogs bring along are called directly.
 */
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"

#include "trigger/protocol/can/ui/CAN_Trigger.h"
#include "trigger/protocol/espi/ui/eSPI_PacketEditor.h"
#include "trigger/protocol/espi/ui/eSPI_Trigger.h"
#include "trigger/protocol/hidi2c/ui/HIDoverI2C_Trigger.h"
#include "trigger/protocol/i2c/ui/I2C_Trigger.h"
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"
#include "trigger/protocol/lin/ui/LIN_Trigger.h"
#include "trigger/protocol/lpc/ui/LPC_Trigger.h"
#include "trigger/protocol/mdio/ui/MDIO_Trigger.h"
#include "trigger/protocol/pmbus/ui/PMBus_Trigger.h"
#include "trigger/protocol/profibus/ui/ProfiBus_Trigger.h"
#include "trigger/protocol/smbus/ui/SMBus_Trigger.h"
#include "trigger/protocol/spi/ui/SPI_Trigger.h"
#include "trigger/protocol/spmi/ui/SPMI_Trigger.h"
#include "trigger/protocol/svid/ui/SVID_SingleTrigEditor.h"
#include "trigger/protocol/svid/ui/SVID_Trigger.h"
#include "trigger/protocol/svi2/ui/SVI2_Trigger.h"
#include "trigger/protocol/uart/ui/UART_Trigger.h"
#include "trigger/protocol/usb11/ui/USB11_Trigger.h"
#include "trigger/protocol/usbpd/ui/USBPD_Trigger.h"
#include "trigger/storage/nand/ui/NAND_Trigger.h"
#include "trigger/storage/sd/ui/SDStorageDialogs.h"
#include "trigger/storage/sd/ui/SDDataStorageDialogs.h"
#include "trigger/storage/sd/ui/SD_Data_Trigger.h"
#include "trigger/storage/sd/ui/SD_Trigger.h"
#include "trigger/storage/sflash/ui/SFlash_Trigger.h"
#include "trigger/ui/ClauseTriggerFamily.h"

#include <vector>

namespace {

// Each instantiation is a separate plain function whose address fits FamilyRow::factory. Dialog
// has to derive from VirtualClauseTrig_UI and accept these four arguments; a class that does not
// is rejected at compile time, when its row is added.
template <typename Dialog>
VirtualClauseTrig_UI *MakeFamilyDialog(TrigRecord *record, int channelCount, QWidget *parent)
{
    return new Dialog(record, 0, channelCount, parent);
}

// No caller offers the instrument's own UART port.
VirtualClauseTrig_UI *MakeUartDialog(TrigRecord *record, int channelCount, QWidget *parent)
{
    return new UART_Trigger(record, 0, channelCount, false, parent);
}

// The factory is a bare function pointer, so it cannot carry state of its own: whatever a dialog
// needs has to arrive through the record, the channel count and the parent.
struct FamilyRow
{
    int type;
    VirtualClauseTrig_UI *(*factory)(TrigRecord *, int, QWidget *);
};

// The families in the order of the trigger types; each family's dialog
// takes (record, an ignored int, channel count, parent).
const std::vector<FamilyRow> &Families()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The numbers are literals and need not be contiguous (9 and 18 have no row); 28 has to
    // agree with HIDTriggerRecord::kType, which is not checked here.
    static const std::vector<FamilyRow> rows{
        {7, &MakeFamilyDialog<CAN_Trigger>},
        {8, &MakeFamilyDialog<I2C_Trigger>},
        {10, &MakeFamilyDialog<LIN_Trigger>},
        {11, &MakeFamilyDialog<MDIO_Trigger>},
        {12, &MakeFamilyDialog<ProfiBus_Trigger>},
        {13, &MakeFamilyDialog<SPI_Trigger>},
        {14, &MakeUartDialog},
        {15, &MakeFamilyDialog<USB11_Trigger>},
        {16, &MakeFamilyDialog<SD_Trigger>},
        {17, &MakeFamilyDialog<NAND_Trigger>},
        {19, &MakeFamilyDialog<SD_Data_Trigger>},
        {20, &MakeFamilyDialog<SFlash_Trigger>},
        {21, &MakeFamilyDialog<eSPI_Trigger>},
        {22, &MakeFamilyDialog<LPC_Trigger>},
        {23, &MakeFamilyDialog<SVID_Trigger>},
        {24, &MakeFamilyDialog<USBPD_Trigger>},
        {25, &MakeFamilyDialog<SVI2_Trigger>},
        {26, &MakeFamilyDialog<SMBus_Trigger>},
        {27, &MakeFamilyDialog<PMBus_Trigger>},
        {28, &MakeFamilyDialog<HIDoverI2C_Trigger>},
        {29, &MakeFamilyDialog<SPMI_Trigger>},
    };
    return rows;
}

} // namespace

void RegisterProtocolTriggerFamilies()
{
    for (const FamilyRow &row : Families())
        RegisterClauseTriggerFamily(row.type, row.factory);
    eSPI_PacketEditor::Register();
    SVID_SingleTrigEditor::Register();
    RegisterSDStorageDialogs();
    RegisterSDDataTrigger();
    // The lambda captures nothing and takes the same parameters as the table's factories; the 0
    // fills the dialog's ignored int.
    RegisterI2STriggerFamily([](TrigRecord *r, int n, QWidget *p) { return new I2S_Trigger(r, 0, n, p); });
}
