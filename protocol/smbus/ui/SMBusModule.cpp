/*
 * Describes the SMBus module to the program as one table entry. The SMBusModule struct names the
 * parameter, decoder, statistics and filter types and the functions that create the two panels; a
 * template turns it into the entry, to which the configuration block builder is then added.
 */
#include "protocol/smbus/ui/SMBusModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/i2c/core/I2CCodeName.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPASMBus_FWData.h"
#include "protocol/smbus/core/cSMBusFilter.h"
#include "protocol/smbus/core/cSMBusParam.h"
#include "protocol/smbus/core/cSMBusStat.h"
#include "protocol/smbus/ui/SMBusFilterWidget.h"
#include "protocol/smbus/ui/cSMBusSetDlg.h"

namespace {

// Fields hands out a bare pointer without a count, so the row of zeros marks the end and new
// columns go before it.
const ProtocolFieldInfo kSMBusFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 9, "Status", 130, 0},      {6, 3, "Address", 65, 0},
    {2, 9, "RW", 65, 0},         {2, 1, "Command", 250, 0},     {6, 1, "Byte Count", 65, 0},
    {3, 4, "Data", 200, 1},      {2, 1, "ASCII", 130, 0},       {2, 1, "PEC", 100, 0},
    {2, 1, "Error", 100, 0},     {2, 1, "Information", 400, 0}, {0, 0, "", 0, 0},
};

struct SMBusModule
{
    static constexpr int kBaseId = SMBusLayout::kSMBusBaseId;
    using Param = cSMBusParam;
    using Decoder = cPASMBus_FWData;
    using Stat = cSMBusStat;
    using Filter = cSMBusFilter;

    static const ProtocolFieldInfo *Fields() { return kSMBusFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast relies on the module's parameters being of the type named as Param above;
        // change both together.
        return new cSMBusSetDlg(static_cast<cSMBusParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new SMBusFilterWidget(static_cast<cSMBusFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *module, qint64 value)
    {
        return I2CFamilyCodeName(module, value);
    }
};

// Fits the shared builder to the entry's signature; the number is not used.
qint32 SMBusConfigBlockEntry(cProtocolModule *module, quint32, QByteArray *block)
{
    return SMBusPMBusModule_BuildConfigBlock(module, block);
}

} // namespace

ProtocolModuleEntry SMBusModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<SMBusModule>();
    // Set after the template has filled the entry, so this builder is the one that stays.
    e.buildConfigBlock = &SMBusConfigBlockEntry;
    return e;
}
