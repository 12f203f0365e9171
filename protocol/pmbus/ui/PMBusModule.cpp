/*
 * Describes the PMBus module to the protocol module table. A traits struct names the parameter,
 * decoder, statistics and filter types and supplies the columns and the two panels; the entry
 * template turns it into a table row. The device configuration builder is then put in by hand.
 */
#include "protocol/pmbus/ui/PMBusModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/i2c/core/I2CCodeName.h"
#include "protocol/pmbus/core/cPAPMBus_FWData.h"
#include "protocol/pmbus/core/cPMBusStat.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusFilter.h"
#include "protocol/smbus/core/cPMBusParam.h"
#include "protocol/pmbus/ui/PMBusFilterWidget.h"
#include "protocol/pmbus/ui/cPMBusSetDlg.h"

namespace {

// Fields() passes on a bare pointer without a count, so the zero row marks the end; new columns go
// before it.
const ProtocolFieldInfo kPMBusFields[] = {
    {1, 2, "Timestamp", 280, 0},
    {2, 9, "Status", 100, 0},
    {6, 3, "Address", 65, 0},
    {2, 9, "RW", 65, 0},
    {6, 3, "Extended Command", 120, 0},
    {2, 1, "Command", 250, 0},
    {3, 4, "Data", 250, 1},
    {2, 1, "ASCII", 200, 0},
    {2, 1, "PEC", 150, 0},
    {2, 1, "Error", 100, 0},
    {2, 1, "Information", 200, 0},
    {0, 0, "", 0, 0},
};

struct PMBusModule
{
    static constexpr int kBaseId = SMBusLayout::kPMBusBaseId;
    using Param = cPMBusParam;
    using Decoder = cPAPMBus_FWData;
    using Stat = cPMBusStat;
    using Filter = cPMBusFilter;

    static const ProtocolFieldInfo *Fields() { return kPMBusFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The unchecked cast relies on the module holding the Param type named above; the filter
        // panel's cast relies on Filter likewise.
        return new cPMBusSetDlg(static_cast<cPMBusParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new PMBusFilterWidget(static_cast<cPMBusFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *module, qint64 value)
    {
        return I2CFamilyCodeName(module, value);
    }
};

} // namespace

ProtocolModuleEntry PMBusModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<PMBusModule>();
    // The device block is the one the SMBus row sends too.
    e.buildConfigBlock = [](cProtocolModule *module, quint32, QByteArray *block) {
        // The builder takes no quint32, so that argument is dropped.
        return SMBusPMBusModule_BuildConfigBlock(module, block);
    };
    return e;
}
