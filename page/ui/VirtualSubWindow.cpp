#include "page/ui/VirtualSubWindow.h"
#include "page/ui/YesNoQuestion.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/LaDeviceQueries.h"
#include "page/core/DeviceInfoText.h"
#include "page/core/PageDeviceRules.h"
#include "page/core/PageShell.h"
#include "page/ui/LaToolBar.h"
#include "waveform/core/WaveformSwap.h"
#include "waveform/core/vXDataStream.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

namespace {

const char kPlainStyle[] = "border:1px solid grey; border-radius: 5px;";
const char kConnectedStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204);";
const char kDemoBlinkStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kAlertStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(163, 73, 164);";

// A device that reports an absurd protocol count is read no further.
constexpr int kMaxProtocols = 256;

} // namespace

VirtualSubWindow::VirtualSubWindow(PageShell *shell)
    : QMainWindow(shell ? shell->ShellWindow() : nullptr), pShell(shell)
{
    setObjectName(QStringLiteral("VirtualSubWindow"));
    // The waveform area finds its page by this name (its loaders tell the
    // page the record count before the rows arrive).
    setAccessibleName(QStringLiteral("VirtualSubWindow"));
    tmStatus.setInterval(kStatusInterval);
    connect(&tmStatus, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
    connect(this, &VirtualSubWindow::sig_DataChange, this, &VirtualSubWindow::On_DataChange);

    pShowToolbarButton = new QToolButton;
    pShowToolbarButton->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_TOOLBAR_MAX.png")));
    pShowToolbarButton->setText(tr("&Show Toolbar"));
    pShowToolbarButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Transparent is rgba(): the style sheet parser refuses a fourth value
    // in rgb() and warns about it.
    pShowToolbarButton->setStyleSheet(QStringLiteral(
        "QToolButton {background-color: rgba(0, 0, 0, 0);} QToolButton:hover {background-color: "
        "rgb(202, 221, 220);} QToolButton:pressed{background-color: rgb(144, 185, 183);}"));
    connect(pShowToolbarButton, &QToolButton::clicked, this, &VirtualSubWindow::on_ToolbarShow);
    menuBar()->setCornerWidget(pShowToolbarButton, Qt::TopRightCorner);
    menuBar()->hide();
}

VirtualSubWindow::~VirtualSubWindow()
{
    menuBar()->setCornerWidget(nullptr, Qt::TopRightCorner);
    delete pShowToolbarButton;
    if (pSwapFile) {
        pSwapFile->close();
        pSwapFile->remove();
        delete pSwapFile;
    }
}

void VirtualSubWindow::SetDataChanged(bool changed)
{
    fDataChanged = changed;
    fUntitled = false;
    if (!changed)
        KeepSavedState();
}

void VirtualSubWindow::SetOpenedFile(const QString &path, int number)
{
    strFilePath = path;
    fDataChanged = false;
    fUntitled = false;
    fSwapDirty = true;
    iPageNumber = number;
}

void VirtualSubWindow::SetDefaultFileName(int number)
{
    strFilePath = QStringLiteral("untitled") + QString::number(number) + QStringLiteral(".VKW");
    fDataChanged = true;
    fUntitled = true;
    fSwapDirty = true;
    iPageNumber = number;
}

QString VirtualSubWindow::SwapFilePath() const
{
    return pSwapFile ? pSwapFile->fileName() : QString();
}

void VirtualSubWindow::On_DataChange()
{
    // A new page counts as changed from the start, so its first capture
    // finds fDataChanged set already: fUntitled goes on every change, or a
    // page holding a capture would pass for one that holds nothing.
    fUntitled = false;
    if (!fDataChanged) {
        fDataChanged = true;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->setWindowTitle(GetWindowTitle());
    }
    fRefreshPending = true;
}

void VirtualSubWindow::On_LargeDataChange()
{
    fSwapDirty = true;
}

bool VirtualSubWindow::SaveChangesBeforeClose(UntouchedPageClose untouched)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    const bool saves = pShell && sub;
    // The main window that closes has offered to save every page already.
    if (!fDataChanged || (pShell && pShell->Closing()))
        return true;
    if (fUntitled && !HoldsCapture()) {
        // Nothing was captured or edited since the page was made: there is
        // nothing a refused name could lose, only a failed write keeps it.
        // (A page made from a capture is untitled too, and holds one.)
        if (untouched == UntouchedPageClose::CloseAtOnce || !saves)
            return true;
        return pShell->SavePageOf(sub) || !pShell->LastSaveFailed();
    }
    const bool yes = YesNoQuestion::Ask(this, QStringLiteral("Wavecrafter 3000 series"),
                                        tr("Save Change to...                                 "), strFilePath);
    // After Yes the page closes only once it is saved: a file dialog
    // cancelled on a page without a file of its own, a failed write or a
    // save refused while another file job runs keep it open with its data.
    return !yes || !saves || pShell->SavePageOf(sub);
}

bool VirtualSubWindow::CloseAfterSaveQuestion(QCloseEvent *e, UntouchedPageClose untouched)
{
    if (!SaveChangesBeforeClose(untouched)) {
        StartStatusTimer();
        e->ignore();
        return false;
    }
    if (pShell)
        pShell->PageClosed();
    DeviceLib::paDisConnectDev(iVMIndex, 0);
    iVMIndex = 10;
    return true;
}

bool VirtualSubWindow::SwapPageData(bool active, bool clearAfter, bool stateOnly)
{
    if (fActive == active)
        return true;
    fActive = active;
    if (stateOnly)
        return true;
    return active ? SwapIn() : SwapOut(clearAfter);
}

bool VirtualSubWindow::SwapOut(bool clearAfter)
{
    if (!pSwapFile) {
        // MakeTempFilePath creates the file exclusively: the name is ours.
        pSwapFile = new QFile(MakeTempFilePath());
    }
    const QString path = pSwapFile->fileName();
    // Also when no image was written yet: freeing the data without one
    // would lose it.
    if (fSwapDirty || QFileInfo(path).size() == 0) {
        QString error;
        const bool written = WaveformSwap::WriteSwapFile(
            path,
            [this](vXDataStream &stream, QString *why) {
                // Not freed by the writer: only an image that is on disk
                // may become the only copy of the data.
                if (SavePage(stream, true, false, -1, -1))
                    return true;
                *why = LastFileError();
                return false;
            },
            &error);
        if (!written) {
            // The data stays in memory and the page dirty, so the next
            // deactivation writes the image again.
            fSwappedOut = false;
            strFileError =
                tr("The data of the page could not be written to its swap file and stays in memory: %1")
                    .arg(error);
            return false;
        }
        fSwapDirty = false;
        if (!clearAfter) {
            fSwappedOut = false;
            return true;
        }
    }
    ClearWaveform();
    fSwappedOut = true;
    return true;
}

bool VirtualSubWindow::SwapIn()
{
    if (!fSwappedOut)
        return true; // the data never left memory
    fSwappedOut = false;
    QString error;
    bool reached = false;
    const bool read = WaveformSwap::ReadSwapFile(
        pSwapFile->fileName(),
        [this, &reached](vXDataStream &stream, QString *why) {
            reached = true;
            if (LoadPage(stream, true))
                return true;
            *why = LastFileError();
            return false;
        },
        &error);
    if (read)
        return true;
    if (!reached) {
        // A swap file that cannot even be opened reads as an empty image, so
        // that the page goes its own way of failing (its views show no data).
        QByteArray none;
        vXDataStream empty(&none, QIODevice::ReadOnly);
        LoadPage(empty, true);
    }
    // The swap file was the only copy: the page is left without data (the
    // reader shows none of it in part), and the next deactivation writes
    // the image of what the page holds now.
    fSwapDirty = true;
    strFileError = tr("The data of the page could not be read back from its swap file; the page is empty: %1")
                       .arg(error);
    return false;
}

void VirtualSubWindow::SetProgress(int value)
{
    iJobProgress = value;
    PublishProgress();
    // Only the GUI thread may run its own events; a file job's progress
    // reaches the dialog through the value it polls.
    if (QThread::currentThread() == thread())
        QCoreApplication::processEvents();
}

void VirtualSubWindow::PublishProgress()
{
    if (pShell)
        pShell->SetProgress(iJobProgress);
}

bool VirtualSubWindow::WriteConvertedLaBody(vXDataStream &, QString *error)
{
    if (error)
        *error = tr("This page has no capture to convert.");
    return false;
}

bool VirtualSubWindow::SaveTransText(const QString &, int, int, int)
{
    strFileError = tr("This page has no transitional text.");
    return false;
}

bool VirtualSubWindow::SaveSampleText(const QString &, int, int, int)
{
    strFileError = tr("This page has no sample text.");
    return false;
}

qint64 VirtualSubWindow::EstimateTransTextSize(int, int)
{
    return 0;
}

qint64 VirtualSubWindow::EstimateSampleTextSize(int, int)
{
    return 0;
}

int VirtualSubWindow::ModelCode() const
{
    // Any call on the slot while its run reads the device's queue ends the
    // life of the block the run is copying: a busy page keeps the code it
    // read last, or goes by its device record's model.
    if (IsBusy())
        return m_lastModelCode ? *m_lastModelCode : PageDeviceRules::ModelCode(strDeviceModel, true);
    QString model;
    const bool known = DeviceLib::ReadInfoText(iVMIndex, int(DeviceInfoItem::ModelName),
                                               DeviceInfoLayout::kModelNameSize, &model);
    // Without a model text the names of the third device line are compared
    // with the model name the page was given (its device record's).
    m_lastModelCode = PageDeviceRules::ModelCode(known ? model : strDeviceModel, !known);
    return *m_lastModelCode;
}

void VirtualSubWindow::UpdateToolbarForDevice(bool allowNewPages)
{
    if (pToolBar)
        pToolBar->UpdateForDevice(allowNewPages, ModelCode(), strDeviceSN.isEmpty());
}

void VirtualSubWindow::RetranslateToolbarToggle()
{
    pShowToolbarButton->setText(tr("&Show Toolbar"));
    UpdateConnectStatus(iLastConnectState != 0, true);
}

bool VirtualSubWindow::IsReconnectDue()
{
    if (GetEnvSetting(EnvAutoReconnectDevice).toInt() == 0)
        return false;
    if (iReconnectCountdown > 0) {
        --iReconnectCountdown;
        return false;
    }
    return true;
}

void VirtualSubWindow::ShowDemoCaptureNotice(bool starting, bool repeat)
{
    if (strDeviceSN.isEmpty() && starting && !repeat) {
        QMessageBox box(QMessageBox::Warning, tr("Demo Mode"),
                        tr("Attention! Capturing waveform in Demo mode, all the waveforms are generated by "
                           "software for demonstration purpose!"),
                        QMessageBox::NoButton, this);
        box.addButton(tr("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
    emit sig_CaptureEnable(starting);
}

void VirtualSubWindow::on_ToolbarHide()
{
    if (pToolBarArea)
        pToolBarArea->hide();
    if (pToolBar)
        pToolBar->hide();
    menuBar()->show();
}

void VirtualSubWindow::on_ToolbarShow()
{
    if (pToolBarArea)
        pToolBarArea->show();
    if (pToolBar)
        pToolBar->show();
    menuBar()->hide();
}

void VirtualSubWindow::StartStatusTimer()
{
    tmStatus.start(kStatusInterval);
}

void VirtualSubWindow::StopStatusTimer()
{
    tmStatus.stop();
}

QString VirtualSubWindow::UsbTypeText(int usbType)
{
    return UsbSpeedName(usbType);
}

QString VirtualSubWindow::SerialLabelText() const
{
    QString text = QStringLiteral("SN:") + strDeviceSN;
    if (iUsbType >= Usb11 && iUsbType <= Usb30)
        text += QStringLiteral(" (") + UsbTypeText(iUsbType) + QStringLiteral(")");
    return text;
}

void VirtualSubWindow::UpdateConnectStatus(bool connected, bool force)
{
    if (!pConnectionLabel || !pDeviceLabel)
        return;
    const int state = connected ? 1 : 0;
    if (state == iLastConnectState) {
        if (strDeviceSN.isEmpty()) {
            pDeviceLabel->setStyleSheet(QLatin1String(iBlinkPhase ? kDemoBlinkStyle : kAlertStyle));
            iBlinkPhase = iBlinkPhase ? 0 : 1;
        }
        if (connected)
            pDeviceLabel->setText(SerialLabelText());
        if (!force)
            return;
    }
    if (connected || iUsbType == UsbUnknown) {
        iBlinkPhase = 7;
        pConnectionLabel->setStyleSheet(QLatin1String(kConnectedStyle));
        pConnectionLabel->setText(tr("Connected"));
        if (!strDeviceSN.isEmpty()) {
            pDeviceLabel->setText(SerialLabelText());
            pDeviceLabel->setStyleSheet(QLatin1String(kPlainStyle));
        } else {
            pDeviceLabel->setText(tr("Demo mode-") + strDeviceModel);
            pDeviceLabel->setStyleSheet(QLatin1String(kAlertStyle));
            pConnectionLabel->setText(tr("Device not found"));
            pConnectionLabel->setStyleSheet(QLatin1String(kAlertStyle));
        }
    } else {
        pConnectionLabel->setText(tr("Disconnected"));
        pConnectionLabel->setStyleSheet(QLatin1String(kAlertStyle));
        pDeviceLabel->setText(QStringLiteral("------"));
    }
    iLastConnectState = state;
}

bool VirtualSubWindow::ReconnectBySerial(int &slot, QString &serial)
{
    const int count = DeviceLib::CountDevices();
    for (int i = 0; i < count; ++i) {
        DeviceRecord record{};
        if (!DeviceLib::GetDeviceRecord(i, &record, DeviceLib::ProductLine()) || record.IsDemo())
            continue;
        if (record.SerialText() != strReconnectSN)
            continue;
        serial = strReconnectSN;
        if (!DeviceLib::ConnectDevice(&slot, i, 0, DeviceLib::ProductLine()))
            return false;
        DeviceLib::paSetWatchDog(slot, 1);
        return true;
    }
    ReloadDeviceLibraryWhenIdle();
    return false;
}

bool VirtualSubWindow::ReloadDeviceLibraryWhenIdle()
{
    if (pShell && pShell->AnyPageBusy(this))
        return false;
    DeviceLib::Unload();
    DeviceLib::Load();
    return true;
}

void VirtualSubWindow::WireToolbarToMainWindow(bool runActions)
{
    if (!pToolBar)
        return;
    connect(pToolBar, &LaToolBar::sig_bnHideToolBar, this, &VirtualSubWindow::on_ToolbarHide);
    PageShell *shell = pShell;
    if (!shell)
        return;
    using Command = PageShell::Command;
    const auto route = [this, shell](void (LaToolBar::*clicked)(), Command command) {
        connect(pToolBar, clicked, shell->ShellWindow(), [shell, command] { shell->RunCommand(command); });
    };
    if (runActions) {
        route(&LaToolBar::sig_bnStartCapture_clicked, Command::Run);
        route(&LaToolBar::sig_bnStopCapture_clicked, Command::Stop);
    }
    route(&LaToolBar::sig_bnSaveFile_clicked, Command::Save);
    route(&LaToolBar::sig_bnSaveAsFile_clicked, Command::SaveAs);
    route(&LaToolBar::sig_bnSaveAllFile_clicked, Command::SaveAll);
    route(&LaToolBar::sig_bnOpenFile_clicked, Command::Open);
    route(&LaToolBar::sig_bnAddLA_clicked, Command::AddLaPage);
    route(&LaToolBar::sig_bnAddPA_clicked, Command::AddPaPage);
    route(&LaToolBar::sig_bnEnvSettingClicked, Command::EnvironmentSettings);
    route(&LaToolBar::sig_bnImportClicked, Command::Import);
    connect(pToolBar, &LaToolBar::sig_bnCh2Language, shell->ShellWindow(),
            [shell](QString &code) { shell->ChangeLanguage(code); });
}

int VirtualSubWindow::GetPodCount() const
{
    return LaDeviceQueries::PodCount(iVMIndex);
}

int VirtualSubWindow::GetChannelsPerPod() const
{
    return LaDeviceQueries::ChannelsPerPod(iVMIndex);
}

qint64 VirtualSubWindow::GetMaxSampleRate(int mode) const
{
    return LaDeviceQueries::MaxSampleRate(iVMIndex, mode);
}

qint64 VirtualSubWindow::GetDeviceMemorySize() const
{
    return LaDeviceQueries::DeviceMemorySize(iVMIndex);
}

void VirtualSubWindow::GetChannelLimitsForRate(qint64 rate, int &first, int &second) const
{
    LaDeviceQueries::ChannelLimitsForRate(iVMIndex, rate, first, second);
}

int VirtualSubWindow::GetDeviceInfo13() const
{
    return LaDeviceQueries::DeviceInfo13(iVMIndex);
}

QList<int> VirtualSubWindow::ProtocolIds(int countItem, int entryItem) const
{
    QList<int> ids;
    int32_t count = 0;
    if (!DeviceLib::GetInfoWord(iVMIndex, countItem, &count))
        return ids;
    for (int i = 0; i < qMin(count, kMaxProtocols); ++i) {
        int32_t entry[DeviceInfoLayout::kBufferSize / 4] = {};
        entry[0] = i;
        if (DeviceLib::paGetInfo(iVMIndex, entryItem, entry))
            ids << entry[DeviceInfoLayout::kProtocolIdOffset / 4];
    }
    return ids;
}

QList<int> VirtualSubWindow::GetProtocolIdList(bool primary) const
{
    if (primary)
        return ProtocolIds(static_cast<int>(DeviceInfoItem::ProtocolCount),
                           static_cast<int>(DeviceInfoItem::ProtocolEntry));
    return ProtocolIds(static_cast<int>(DeviceInfoItem::SecondProtocolCount),
                       static_cast<int>(DeviceInfoItem::SecondProtocolEntry));
}

QList<int> VirtualSubWindow::GetExtraProtocolIdList() const
{
    return ProtocolIds(static_cast<int>(DeviceInfoItem::ExtraProtocolCount),
                       static_cast<int>(DeviceInfoItem::ExtraProtocolEntry));
}

void VirtualSubWindow::LoadDeviceInfo19(int slot)
{
    LaDeviceQueries::LoadDeviceInfo19(slot);
}

int VirtualSubWindow::GetDeviceInfo19()
{
    return LaDeviceQueries::DeviceInfo19();
}

ToolbarDeviceCaps VirtualSubWindow::DeviceCapsForToolbar(bool paPage) const
{
    // As ModelCode: a busy page reads nothing of its slot.
    if (IsBusy())
        return m_lastCaps.value_or(ToolbarDeviceCaps());
    ToolbarDeviceCaps caps;
    caps.maxSampleRate = GetMaxSampleRate(0);
    caps.maxSampleRateMultiLevel = GetMaxSampleRate(ToolbarDeviceCaps::kMultiLevelTrigger);
    caps.deviceMemorySize = GetDeviceMemorySize();
    caps.capabilities = GetDeviceInfo13();
    caps.shownProtocols = GetExtraProtocolIdList();
    caps.enabledProtocols = GetProtocolIdList(paPage);
    caps.productLine = int(DeviceLib::ProductLine());
    m_lastCaps = caps;
    return caps;
}
