#include "protocol/hidi2c/ui/HIDOverI2CModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"
#include "protocol/hidi2c/core/cHIDOverI2CFilter.h"
#include "protocol/hidi2c/core/cHIDOverI2CParam.h"
#include "protocol/hidi2c/core/cHIDOverI2CStat.h"
#include "protocol/hidi2c/core/cPAHIDOverI2C_FWData.h"
#include "protocol/hidi2c/ui/HIDOverI2CFilterWidget.h"
#include "protocol/hidi2c/ui/cHIDOverI2CSetDlg.h"
#include "protocol/i2c/core/I2CCodeName.h"

namespace {

// The Address column is a text, as I2C's: a 10-bit address keeps its three
// digits.
const ProtocolFieldInfo kHIDOverI2CFields[] = {
    {1, 2, "Timestamp", 280, 0}, {2, 9, "Status", 100, 0},      {2, 1, "Address", 65, 0}, {2, 9, "RW", 65, 0},
    {2, 1, "Field", 250, 1},     {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

struct HIDOverI2CModule
{
    static constexpr int kBaseId = HIDOverI2CLayout::kBaseId;
    using Param = cHIDOverI2CParam;
    using Decoder = cPAHIDOverI2C_FWData;
    using Stat = cHIDOverI2CStat;
    using Filter = cHIDOverI2CFilter;

    static const ProtocolFieldInfo *Fields() { return kHIDOverI2CFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        return new cHIDOverI2CSetDlg(module->Param());
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new HIDOverI2CFilterWidget(module->Filter());
    }
    static QString CodeName(cProtocolModule *module, qint64 value)
    {
        return I2CFamilyCodeName(module, value);
    }
};

} // namespace

ProtocolModuleEntry HIDOverI2CModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<HIDOverI2CModule>();
    // I2C's device block, read from the module's parameter block.
    e.buildConfigBlock = [](cProtocolModule *module, quint32, QByteArray *block) -> qint32 {
        const cProtocolParam *param = module ? module->Param() : nullptr;
        return param ? cI2CParam::BuildI2CConfigBlock(param->Block(), param->BlockSize(), block) : 0;
    };
    return e;
}
