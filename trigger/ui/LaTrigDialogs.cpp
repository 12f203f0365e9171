/*
 * Installs one editor callback per trigger type and runs the dialog behind it. Four of the five
 * types go through RunLaTrigDialog, which loads a dialog from the device's trigger record, runs it
 * modally and copies an accepted result back. The state-machine type instead edits a serialized
 * program held by the device. Each callback builds its dialog on the stack and returns true when
 * the user confirmed.
 */
#include "trigger/ui/LaTrigDialogs.h"

#include "trigger/core/LaSettingTriggerRoads.h"
#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/ui/ClauseSettingDlg.h"
#include "trigger/ui/ClauseTriggerFamily.h"
#include "trigger/ui/ClauseTriggerRoad.h"
#include "trigger/ui/LaTrigSingle.h"
#include "trigger/ui/LaTrigTimeout.h"
#include "trigger/ui/LaTrigWidth.h"
#include "trigger/ui/MultiTrigDlg.h"
#include "trigger/ui/VirtualMultiTrig_UI.h"

#include <QCoreApplication>

#include <memory>

// The order of the setters matters. Labels come before the dialog state, because the pulse-width
// and time-out dialogs look the stored label name up in the filled list and reset themselves when
// it is missing. LaTrigSingle needs the setting before the state, since restoring the Label tab
// carries the condition over from the Channel tab.
bool RunLaTrigDialog(VirtualMultiTrig_UI &dialog, LaTriggerDevice &device)
{
    TrigRecord &record = device.TriggerRecord();
    dialog.SetLabelContext(device.LabelContext());
    dialog.SetSampleRate(device.SampleRate());
    dialog.SetPassCount(int(record.PassCount));
    dialog.SetTrigSetting(record.LaSetting);
    dialog.SetDialogState(record.ModeBytes);
    dialog.SetStateClock(device.LaTriggerClock(), device.ClockMode());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetTrigSetting(&record.LaSetting);
    record.PassCount = quint32(dialog.PassCount());
    record.TrigDelayPs = qint64(dialog.TrigDelay());
    // Starts from the device's present clock, so fields that the dialog does not fill keep their
    // values.
    StateClockSetting clock = device.LaTriggerClock();
    const bool clocked = dialog.GetStateClock(&clock);
    device.SetLaTriggerClock(clock, clocked);
    return true;
}

namespace {

// Fits dialogs whose constructor takes just the record and a parent; the others need further
// arguments and are registered by hand.
template <typename Dialog> void RegisterDialog(int type)
{
    SetLaTriggerEditor(type, [](LaTriggerDevice &device, int chosen, QWidget *parent) {
        Dialog dialog(&device.TriggerRecord(), parent);
        dialog.setWindowTitle(ClauseTriggerTitle(chosen));
        return RunLaTrigDialog(dialog, device);
    });
}

} // namespace

void RegisterLaTrigDialogs()
{
    SetLaTriggerEditor(LaTriggerTypes::kSingleLevel, [](LaTriggerDevice &device, int type, QWidget *parent) {
        // The high-rate flag only reaches the channel grid, which ignores it.
        LaTrigSingle dialog(&device.TriggerRecord(), device.TotalChannelCount(), false, parent);
        dialog.setWindowTitle(ClauseTriggerTitle(type));
        return RunLaTrigDialog(dialog, device);
    });
    SetLaTriggerEditor(LaTriggerTypes::kMultiLevel, [](LaTriggerDevice &device, int type, QWidget *parent) {
        MultiTrigDlg dialog(&device.TriggerRecord(), device.TotalChannelCount(), ClauseTriggerRoad::HighRate(device),
                            parent);
        dialog.setWindowTitle(ClauseTriggerTitle(type));
        return RunLaTrigDialog(dialog, device);
    });
    SetLaTriggerEditor(LaTriggerTypes::kStateMachine, [](LaTriggerDevice &device, int type, QWidget *parent) {
        ClauseSettingDlg dialog(device.LabelContext(), device.SampleRate(), parent);
        dialog.setWindowTitle(ClauseTriggerTitle(type));
        // A reference, so the assignment after OK replaces the device's own program; Cancel
        // returns before it and leaves the old bytes.
        QByteArray &blob = device.StateProgramBlob();
        QString error;
        if (!blob.isEmpty() && !dialog.LoadStateProgram(blob, &error)) {
            // The stored program stays as it is until the user confirms a new one.
            device.ReportTriggerProblem(
                QCoreApplication::translate("ClauseSettingDlg",
                                            "The stored state-machine program cannot be read (%1); the editor "
                                            "starts a new one.")
                    .arg(error),
                false);
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
        blob = dialog.SerializeStateProgram();
        return true;
    });
    RegisterDialog<LaTrigWidth>(LaTriggerTypes::kPulseWidth);
    RegisterDialog<LaTrigTimeout>(LaTriggerTypes::kPatternTimeout);
}
