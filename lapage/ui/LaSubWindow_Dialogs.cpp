// The dialogs the LA page opens for its waveform area and its acquisition
// controller: the channel and label popup, the bus settings, the state-mode
// clock settings and the device information of F8.

#include "lapage/ui/LaSubWindow.h"

#include "page/core/DeviceInfoText.h"
#include "lapage/core/StateClockEdit.h"
#include "device/core/CaptureRates.h"
#include "dso/core/DsoStackLink.h"
#include "dso/ui/cLaSetDsoStackDlg.h"
#include "lapage/ui/LaBusSetting.h"
#include "lapage/ui/LaConfigDlg.h"
#include "lapage/ui/LaChannelSetting.h"
#include "lapage/ui/StateAdvSettingDlg.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/ui/WaveformArea.h"

#include <QMessageBox>

namespace {

// The list follows the catalogue's order, so a position in it is also the plugin index. Labels
// without a catalogue give an empty list.
QStringList DecoderNames(const WaveformArea &area)
{
    QStringList names;
    if (const DecoderCatalog *catalog = area.Model().labels.Catalog()) {
        const int count = catalog->DisplayNames().size();
        for (int i = 0; i < count; ++i)
            names << catalog->PluginName(i);
    }
    return names;
}

} // namespace

void LaSubWindow::ShowDeviceInfo()
{
    QMessageBox box(QMessageBox::Information, tr("Device Info"), DeviceInfoText(iVMIndex, iUsbType),
                    QMessageBox::Ok, this);
    box.exec();
}

// Both references are read to fill the dialog and written back only after it is accepted, so a
// cancel leaves the caller's setting and saveRaw as they were.
bool LaSubWindow::RunStateAdvancedDialog(int channels, StateClockSetting &setting, bool &saveRaw)
{
    StateAdvSettingDlg dialog(StateClockEdit::ClockCountForChannels(channels), this);
    dialog.SetSettingBlock(setting, saveRaw);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetSettingBlock(setting, saveRaw);
    return true;
}

// Unlike the other dialogs here, this popup is not modal: the method returns once it is shown, and
// edits arrive later through the signals connected below. An index outside 0 to Count() - 1, or a
// PA page, opens nothing.
void LaSubWindow::onOpenChannelSetting(int label)
{
    WaveformArea *area = pWaveformArea;
    WaveformLabels &labels = area->Model().labels;
    if (label < 0 || label >= labels.Count() || area->IsPAPage())
        return;
    labels.SetCurrentLabel(label);
    // An earlier popup closes first.
    emit area->sig_CloseChSetting();
    LabelKindMemory memory;
    for (int kind = 0; kind < int(memory.size()); ++kind)
        memory[size_t(kind)].Assign(labels.Backup(label, kind));
    auto *popup = new LaChannelSetting(labels.Label(label), &memory, labels.DeviceChannelCount(), labels.PodCount(),
                                       labels.PodBMapping(), DecoderNames(*area), area);
    // The new popup may find that the label has to become a group. The model's type and the row
    // widgets are then brought into line before the popup is placed beside its row.
    if (popup->Edit().LabelBecomesGroup()) {
        labels.Label(label).iLabelType = LABEL_BUS;
        area->SyncRowWidgets();
    }
    // 5 pixels right of the channel column's left edge, at the row's top
    // (the label area's top for a row scrolled above it).
    const QPoint at(area->ChannelColumnRect.left() + 5,
                    area->LabelColumnRect.top() + qMax(0, area->RowTop(label)));
    // With the channel column's left edge at 120, the label area's top at 40 and a row top of -18,
    // qMax gives 0 and the popup goes to (125, 40) in the area's coordinates, which are then
    // mapped to the screen.
    popup->move(area->mapToGlobal(at));
    connect(popup, &LaChannelSetting::sig_OnChInfoChanged, area, &WaveformArea::onLabelUpdate);
    connect(popup, &LaChannelSetting::sig_bnLaProtocolSetting_clicked, area,
            &WaveformArea::onbnProtocolSettingClicked);
    // This connection has to come after the emit above; made earlier, the signal meant for the
    // previous popup would reach the new one as well.
    connect(area, &WaveformArea::sig_CloseChSetting, popup, &LaChannelSetting::on_ForceClose);
    popup->show();
    popup->activateWindow();
    popup->setFocus();
}

// The dialog edits a copy of the label, and the model changes only when onLabelUpdate receives
// that copy after OK. Rows that are not buses are ignored.
void LaSubWindow::onOpenBusSetting(int label)
{
    WaveformArea *area = pWaveformArea;
    WaveformLabels &labels = area->Model().labels;
    if (label < 0 || label >= labels.Count() || labels.Label(label).iLabelType != LABEL_BUS)
        return;
    labels.SetCurrentLabel(label);
    ChInfoCopy copy(labels.Label(label));
    LaBusSetting dialog(&copy, labels.DeviceChannelCount(), labels.PodCount(), labels.PodBMapping(), this);
    if (dialog.exec() == QDialog::Accepted)
        area->onLabelUpdate(&copy.info);
}

// Returns true only for an accepted dialog. Once the dialog has run, the link is told the outcome
// either way, through Accept or Reject.
bool LaSubWindow::RunDsoStackDialog()
{
    if (!pDsoLink)
        return false;
    cLaSetDsoStackDlg dialog(pDsoLink->Settings(), pDsoLink, nullptr);
    dialog.setWindowTitle(tr("DSO Stack Settings"));
    if (dialog.exec() == QDialog::Accepted) {
        pDsoLink->Accept(dialog.Settings());
        return true;
    }
    pDsoLink->Reject();
    return false;
}

// The choice carries the starting values in and the result out. A cancel changes none of it; on OK
// the selected size comes back in memoryBytes, while currentMiB keeps its incoming value.
bool LaSubWindow::RunMemoryDialog(QWidget *parent, LaMemoryChoice &choice)
{
    // The size is clamped before the cast, since -1 as a quint64 would become
    // 18446744073709551615.
    LaConfigDlg dialog(quint64(qMax(0, choice.currentMiB)), int(choice.trigPosition), choice.channelCount,
                       choice.maxChannels, choice.minChannels, choice.deviceMemory, choice.sampleRate, BudgetKiB(),
                       parent ? parent : this);
    // The controller offers one transitional channel width for the rate.
    QList<int> transitional;
    // A width of 0 or less leaves the list empty, which also makes the last argument of
    // SetTransitionalStorage false.
    if (choice.transitionalWidth > 0)
        transitional << choice.transitionalWidth;
    dialog.SetTransitionalStorage(choice.transitional, transitional, !transitional.isEmpty());
    dialog.SetSlotChoice(choice.sampleRate >= CaptureRates::kHighRate, choice.podB);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.memoryBytes = dialog.i64SelectedMemory;
    choice.channelCount = dialog.GetChannelCount();
    choice.trigPosition = dialog.iTrigPosPercent;
    choice.transitional = dialog.fTransitional;
    choice.podB = dialog.fUseSlotB;
    return true;
}
