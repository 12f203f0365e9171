/*
 * Ties the I2C parameter, decoder, statistics and filter types to their settings page and filter
 * panel, and hands the set out as one module entry. The struct holds only types, a constant and
 * static functions, so it is passed as a template argument and needs no instance.
 */
#include "protocol/i2c/ui/I2CModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/i2c/core/I2CCodeName.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CFilter.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/i2c/core/cI2CStat.h"
#include "protocol/i2c/core/cPAI2C_FWData.h"
#include "protocol/i2c/ui/I2CFilterWidget.h"
#include "protocol/i2c/ui/cI2CSetDlg.h"

namespace {

const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {10, 9, "Status", 130, 0}, {2, 1, "Address", 65, 0},
    {2, 9, "RW", 65, 0},         {3, 4, "Data", 250, 1},    {2, 1, "ASCII", 200, 0},
    {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

struct I2CModule
{
    static constexpr int kBaseId = I2CLayout::kBaseId;
    using Param = cI2CParam;
    using Decoder = cPAI2C_FWData;
    using Stat = cI2CStat;
    using Filter = cI2CFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked: the module passed in must be one whose parameters are a
        // cI2CParam. The page keeps this pointer and writes through it on OK, so the parameters
        // have to outlive the page.
        return new cI2CSetDlg(static_cast<cI2CParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        // Unchecked as well: the module's filter must be a cI2CFilter.
        return new I2CFilterWidget(static_cast<cI2CFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *module, qint64 value) { return I2CFamilyCodeName(module, value); }
};

} // namespace

ProtocolModuleEntry I2CModuleEntry()
{
    return MakeProtocolModuleEntry<I2CModule>();
}
