// The exports of the SPMI decoder plug-in; the host resolves them by name.

#include "decode/core/LaPluginAbi.h"
#include "plugins/spmi/core/SpmiDecoder.h"
#include "plugins/spmi/core/SpmiResultText.h"
#include "plugins/spmi/core/SpmiSettings.h"
#include "plugins/spmi/ui/cVxMipiSpmiDlg.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstring>

#define SPMI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const int32_t kSizeHints[9] = {50, 50, 50, 150, 310, 180, 180, 400, 0};

SpmiDecoder &Decoder()
{
    static SpmiDecoder decoder;
    return decoder;
}

} // namespace

SPMI_EXPORT bool GetPluginInfo(void *buffer)
{
    if (!buffer)
        return false;
    auto *info = static_cast<LA_PLUGIN_INFO *>(buffer);
    std::memset(info, 0, 164);
    info->iFilledSize = 164;
    info->iInterface = int32_t(LA_PLUGIN_INTERFACE);
    info->u32Flags = 0x400000DCu;
    info->iDefaultChannels = 2;
    info->iMinusOne = -1;
    std::strncpy(info->szName, "MIPI SPMI", sizeof info->szName - 1);
    info->piSizeHints = kSizeHints;
    return true;
}

SPMI_EXPORT void ConfigDialog(LA_DECODE_PARAM *param, void *)
{
    if (!param || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // A transient window (a label popup that closes itself once the
    // dialog takes the focus) is no owner for the dialog: its owner is the
    // window below it. The dialog lives on the heap, watched, so that an
    // owner going meanwhile ends the run (not accepted) instead of freeing
    // a stack object.
    QWidget *owner = QApplication::activeWindow();
    while (owner && (owner->windowType() == Qt::SplashScreen || owner->windowType() == Qt::Popup ||
                     owner->windowType() == Qt::ToolTip))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    QPointer<cVxMipiSpmiDlg> dialog = new cVxMipiSpmiDlg(param, owner);
    dialog->exec();
    delete dialog.data();
}

SPMI_EXPORT int32_t Analysis(LA_DECODE_PARAM *param)
{
    return Decoder().Analysis(param);
}

SPMI_EXPORT bool DataConv(LA_DECODE_PARAM *param, intptr_t value, char *text, int32_t size)
{
    return param && text && size > 0 && SpmiResultText::DataConv(param, value, text, size);
}

SPMI_EXPORT bool ChannelName(LA_DECODE_PARAM *param, int32_t index, char *text, int32_t size)
{
    if (!param || !text || size <= 0 || index < 0 || index > 1)
        return false;
    std::snprintf(text, size_t(size), "%d %s", param->iChannelMap[index], index == 0 ? "SCLK" : "SDAT");
    return true;
}

// One function behind both names: there is nothing to draw and nothing to
// drop between runs.
SPMI_EXPORT int32_t DrawIt(LA_DECODE_PARAM *)
{
    return 1;
}
SPMI_EXPORT int32_t DeleteNotify(LA_DECODE_PARAM *)
{
    return 1;
}

SPMI_EXPORT int32_t DefaultSettings(LA_DECODE_PARAM *param)
{
    if (param)
        SpmiSettings::ApplyDefaults(param);
    return 1;
}

SPMI_EXPORT uint32_t SetMsgInfo(uint32_t type, void *data)
{
    return Decoder().SetMsgInfo(type, data);
}
