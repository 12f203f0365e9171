/*
 * Describes the I2S module to the shared protocol framework. One struct names the parameter,
 * decoder, statistics and filter classes, supplies the column table and channel names, and creates
 * the settings page and filter panel; a template turns that struct into the module table entry.
 * The two factories downcast the module's own objects, so they rely on the module having been
 * built from the same struct.
 */
#include "protocol/i2s/ui/I2SModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SFilter.h"
#include "protocol/i2s/core/cI2SParam.h"
#include "protocol/i2s/core/cI2SStat.h"
#include "protocol/i2s/core/cPAI2S_FWData.h"
#include "protocol/i2s/ui/I2SFilterWidget.h"
#include "protocol/i2s/ui/cI2SSetDlg.h"

namespace {

const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0},   {2, 9, "Status", 130, 0}, {2, 1, "Data(h)", 450, 1},
    {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

struct I2SModule
{
    static constexpr int kBaseId = I2SLayout::kBaseId;
    using Param = cI2SParam;
    using Decoder = cPAI2S_FWData;
    using Stat = cI2SStat;
    using Filter = cI2SFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        return new cI2SSetDlg(static_cast<cI2SParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new I2SFilterWidget(static_cast<cI2SFilter *>(module->Filter()));
    }
    // The "Status" column's channel names.
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        if (value == I2SLayout::kRight)
            return QStringLiteral("Right");
        if (value == I2SLayout::kLeft)
            return QStringLiteral("Left");
        // A value that is neither channel gives a null string.
        return QString();
    }
};

} // namespace

ProtocolModuleEntry I2SModuleEntry()
{
    return MakeProtocolModuleEntry<I2SModule>();
}
