#include "app/ui/ProgramProtocols.h"

#include "device/ui/LaThresWidget.h"
#include "device/ui/PADeviceDlg.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/ProtocolTrigBlock.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"
#include "trigger/ui/LaTrigDialogs.h"

void InstallProgramProtocols()
{
    RegisterProgramProtocolModules();
    // The storage, eSPI and SVID modules embed single-state trigger blocks
    // the trigger framework builds.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
    // The logic-analyzer triggers with an editor re-apply their stored
    // setting or program; their dialogs register the editors.
    RegisterLaSettingTriggerRoads();
    RegisterLaTrigDialogs();
    // The protocol trigger families' dialogs and the records they fill for
    // pages converted from protocol captures.
    RegisterProtocolTriggerFamilies();
    KDN_ChannelWidget::InstallForSettingsPages();
    // The eMMC custom probe page draws the eMMC probe of the SD trigger's
    // pictures, which may open before any SD trigger dialog.
    LoadSDTriggerPictures();
    // A connected PA page confirms its protocol's settings.
    PADeviceDlg::SetProtocolSettingsRunner(KDN_PAProtocolDlg::RunForPage);
    // The Schmitt thresholds of a protocol page: four groups of eight
    // channels, the Schmitt circuit kept on.
    cThresWidget::SetSchmittDialogRunner(
        [](QWidget *parent, const QStringList &groups, qint32 *first, qint32 *second, bool *schmitt) {
            LaThresholdRequest request;
            request.groups = groups.size();
            request.channelsPerGroup = 8;
            request.groupNames = groups;
            request.thresholds = first;
            request.secondThresholds = second;
            request.schmitt = *schmitt;
            request.schmittButtonEnabled = false;
            request.parent = parent;
            if (!LaThresWidget::Run(request))
                return false;
            *schmitt = request.schmitt;
            return true;
        });
}
