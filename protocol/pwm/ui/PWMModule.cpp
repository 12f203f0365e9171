/*
 * Supplies the PWM entry of the protocol module table. A traits struct names the parameter,
 * decoder and filter types and creates the two panels, MakeProtocolModuleEntry turns it into an
 * entry, and the filter callbacks are then replaced by stubs that answer 0 or false.
 */
#include "protocol/pwm/ui/PWMModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPAPWM_FWData.h"
#include "protocol/pwm/core/cPWMFilter.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/pwm/ui/PWMFilterWidget.h"
#include "protocol/pwm/ui/cPWMSetDlg.h"

namespace {

// No rows: no columns and no statistics; the filter keeps its block but
// the table's filter entries answer 0 without reaching it.
struct PWMModule
{
    static constexpr int kBaseId = PWMLayout::kBaseId;
    using Param = cPWMParam;
    using Decoder = cPAPWM_FWData;
    using Filter = cPWMFilter;
    static constexpr bool kAttachesGraph = true;

    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is unchecked, so the module's parameters must be of the Param type named above.
        return new cPWMSetDlg(static_cast<cPWMParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new PWMFilterWidget(static_cast<cPWMFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64) { return QString(); }
};

int NoFilterBlock(cProtocolModule *, void *, int)
{
    return 0;
}
bool NoFilterLoad(cProtocolModule *, const void *, qint32)
{
    return false;
}
bool NoFilter(cProtocolModule *)
{
    return false;
}
bool NoRowTest(cProtocolModule *, const PAReportRecord &)
{
    return false;
}

} // namespace

ProtocolModuleEntry PWMModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<PWMModule>();
    // These assignments must follow the template call, which returns a whole entry and would
    // otherwise overwrite them.
    e.getFilterBlock = &NoFilterBlock;
    e.loadFilterBlock = &NoFilterLoad;
    e.prepareFilter = &NoFilter;
    e.recordPasses = &NoRowTest;
    return e;
}
