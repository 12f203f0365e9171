/*
 * Runs the two glitch filter dialogs modally for a caller's record. The record is assigned from
 * the dialog only after acceptance, so a cancelled run returns false without that assignment. Both
 * dialogs live on the stack, so the result is copied before they go.
 */
#include "device/ui/LaCaptureDialogs.h"

#include "device/ui/GlitchFilterDlg.h"
#include "device/ui/SWGlitchFilter.h"

bool LaCaptureDialogs::RunGlitchFilter(QWidget *parent, GlitchFilterSetting &setting, quint64 baseRate,
                                       int channels)
{
    GlitchFilterDlg dialog(setting, baseRate, channels, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setting = dialog.Setting();
    return true;
}

bool LaCaptureDialogs::RunSWGlitchFilter(QWidget *parent, SwFilterSetting &setting, int channels)
{
    SWGlitchFilter dialog(parent);
    dialog.SetSetting(setting);
    dialog.SetChannels(channels);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setting = dialog.Setting();
    return true;
}
