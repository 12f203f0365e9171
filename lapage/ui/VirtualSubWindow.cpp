/*
 * Holds the state that both analyzer pages share and acts on it: file name and change flags, a
 * swap file for the page's data, the two status labels and the device queries. Edits and file
 * changes only set flags; SwapPageData later reads fSwapDirty to decide whether leaving the page
 * needs a fresh swap image or can just drop the waveform. The status timer drives the page's own
 * on_ChechVMConnect, and UpdateConnectStatus turns a connection state into label text and colour.
 * The device queries run against the slot in iVMIndex, so their answers follow whatever that slot
 * is bound to.
 */
#include "lapage/ui/VirtualSubWindow.h"

#include "app/core/WorkingFolders.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/LaDeviceQueries.h"
#include "waveform/core/vXDataStream.h"

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>

namespace {

const char kPlainStyle[] = "border:1px solid grey; border-radius: 5px;";
const char kConnectedStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204);";
const char kDemoBlinkStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char kAlertStyle[] = "border:1px solid grey; border-radius: 5px;background:rgb(163, 73, 164);";

// A device that reports an absurd protocol count is read no further.
constexpr int kMaxProtocols = 256;

} // namespace

// The timer is set up but not started: its slot is pure virtual here, so ticks must wait until the
// derived page exists and StartStatusTimer is called.
VirtualSubWindow::VirtualSubWindow(QWidget *mainWindow) : QMainWindow(mainWindow)
{
    setObjectName(QStringLiteral("VirtualSubWindow"));
    tmStatus.setInterval(kStatusInterval);
    connect(&tmStatus, &QTimer::timeout, this, &VirtualSubWindow::on_ChechVMConnect);
}

VirtualSubWindow::~VirtualSubWindow()
{
    // The swap file is temporary and goes with the window. The pointer is null when the page was
    // never swapped out.
    if (pSwapFile) {
        pSwapFile->close();
        pSwapFile->remove();
        delete pSwapFile;
    }
}

// Either value of `changed` ends the untitled state, so a page that was just saved is no longer
// treated as untitled.
void VirtualSubWindow::SetDataChanged(bool changed)
{
    fDataChanged = changed;
    fUntitled = false;
}

void VirtualSubWindow::SetOpenedFile(const QString &path, int number)
{
    strFilePath = path;
    fDataChanged = false;
    fUntitled = false;
    // The swap file, if there is one, still holds the previous contents. Marking it dirty makes
    // the next deactivation write the newly opened page.
    fSwapDirty = true;
    iPageNumber = number;
}

void VirtualSubWindow::SetDefaultFileName(int number)
{
    // For number 3 the path becomes "untitled3.VKW", a bare name without a folder.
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
    // Only the first change after a save or load touches the flags and the title; later ones just
    // request a refresh. The swap image is not marked dirty here, that is left to
    // On_LargeDataChange.
    if (!fDataChanged) {
        fDataChanged = true;
        fUntitled = false;
        // The cast gives null when the page is not directly inside an MDI sub-window, and then
        // there is no title to update.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->setWindowTitle(GetWindowTitle());
    }
    fRefreshPending = true;
}

void VirtualSubWindow::On_LargeDataChange()
{
    fSwapDirty = true;
}

// Moves the page's data out to the swap file when the page is deactivated and back in when it is
// activated. A call that repeats the current state does nothing, and `stateOnly` records the state
// without moving data.
void VirtualSubWindow::SwapPageData(bool active, bool clearAfter, bool stateOnly)
{
    if (fActive == active)
        return;
    fActive = active;
    if (stateOnly)
        return;
    if (!pSwapFile) {
        if (active)
            return; // the data never left memory
        // MakeTempFilePath creates the file exclusively: the name is ours.
        pSwapFile = new QFile(MakeTempFilePath());
    }
    if (!pSwapFile->open(QIODevice::ReadWrite))
        return;
    {
        // The stream lives in its own block so that it is destroyed before the file under it is
        // closed.
        vXDataStream stream(pSwapFile);
        if (active) {
            LoadPage(stream, true);
        } else if (fSwapDirty) {
            // Empties the file first; otherwise a shorter image would leave the tail of the longer
            // old one behind it.
            pSwapFile->resize(0);
            // A failed write leaves the page dirty, so the next deactivation
            // writes the swap image again instead of trusting a broken one.
            if (SavePage(stream, true, clearAfter, -1, -1) && stream.Finish())
                fSwapDirty = false;
        } else {
            // The file already holds the current page, so the waveform can be dropped from memory
            // without writing.
            ClearWaveform();
        }
    }
    pSwapFile->close();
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
    switch (usbType) {
    case 1:
        return tr("USB 1.1");
    case 2:
        return tr("USB 2.0");
    case 3:
        return tr("USB 3.0");
    default:
        return tr("Unknown");
    }
}

QString VirtualSubWindow::SerialLabelText() const
{
    QString text = QStringLiteral("SN:") + strDeviceSN;
    // Type 2 gives "SN:<serial> (USB 2.0)". Outside 1 to 3 the suffix is left out, so "Unknown" is
    // not shown here.
    if (iUsbType >= 1 && iUsbType <= 3)
        text += QStringLiteral(" (") + UsbTypeText(iUsbType) + QStringLiteral(")");
    return text;
}

void VirtualSubWindow::UpdateConnectStatus(bool connected, bool force)
{
    if (!pConnectionLabel || !pDeviceLabel)
        return;
    const int state = connected ? 1 : 0;
    if (state == iLastConnectState) {
        // An unchanged state still has work to do on every call: without a serial the device label
        // swaps between two colours, so the periodic check makes it blink.
        if (strDeviceSN.isEmpty()) {
            pDeviceLabel->setStyleSheet(QLatin1String(iBlinkPhase ? kDemoBlinkStyle : kAlertStyle));
            iBlinkPhase = iBlinkPhase ? 0 : 1;
        }
        if (connected)
            pDeviceLabel->setText(SerialLabelText());
        if (!force)
            return;
    }
    // Type 0 also covers a demo model, so it takes this branch even when `connected` is false; the
    // empty serial then selects the demo texts below.
    if (connected || iUsbType == 0) {
        // Any non-zero value would do: the next unchanged call shows kDemoBlinkStyle, and from
        // then on the phase alternates between 0 and 1.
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
        // Demo entries and records that cannot be read are passed over before serials are
        // compared.
        DeviceRecord record{};
        if (!DeviceLib::GetDeviceRecord(i, &record, DeviceLib::ProductLine()) || record.IsDemo())
            continue;
        if (record.SerialText() != strReconnectSN)
            continue;
        // Set before the connection attempt, so the caller gets the serial even when connecting
        // fails. That failure returns without reloading the library.
        serial = strReconnectSN;
        if (!DeviceLib::ConnectDevice(&slot, i, 0, DeviceLib::ProductLine()))
            return false;
        DeviceLib::paSetWatchDog(slot, 1);
        return true;
    }
    DeviceLib::Unload();
    DeviceLib::Load();
    return false;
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
    // A count of 1000 is read as 256, and a negative count gives an empty list.
    for (int i = 0; i < qMin(count, kMaxProtocols); ++i) {
        int32_t entry[DeviceInfoLayout::kBufferSize / 4] = {};
        // The buffer works both ways: its first word carries the entry index in and the answer
        // comes back in the same array, so it is cleared and set anew for each entry. An entry
        // whose query fails is skipped, which can make the list shorter than the count.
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

// Collects the slot's values in one struct. The shown protocols come from the extra list, while
// the enabled ones come from the first or second list, depending on `paPage`.
ToolbarDeviceCaps VirtualSubWindow::DeviceCapsForToolbar(bool paPage) const
{
    ToolbarDeviceCaps caps;
    caps.maxSampleRate = GetMaxSampleRate(0);
    caps.maxSampleRateMultiLevel = GetMaxSampleRate(ToolbarDeviceCaps::kMultiLevelTrigger);
    caps.deviceMemorySize = GetDeviceMemorySize();
    caps.capabilities = GetDeviceInfo13();
    caps.shownProtocols = GetExtraProtocolIdList();
    caps.enabledProtocols = GetProtocolIdList(paPage);
    caps.productLine = int(DeviceLib::ProductLine());
    return caps;
}
