#include "device/ui/PADeviceDlg.h"

#include "device/core/DeviceLib.h"
#include "protocol/core/ProtocolModuleDispatch.h"

#include "ui_PADeviceDlg.h"

#include <QStyle>
#include <QTableWidgetItem>
#include <QThread>

namespace {

// Model numbers the dialog offers; every other device is left out.
constexpr uint32_t kListedModels[] = {120, 121, 122, 320, 321, 322, 323};

constexpr uint32_t kLaModeId = 300;
constexpr int kLaThresholdMv = 1600;
constexpr uint64_t kLaSampleRate = 200000000;
constexpr int kLaTimeout = 500;

bool IsListedModel(uint32_t model)
{
    for (uint32_t listed : kListedModels) {
        if (listed == model)
            return true;
    }
    return false;
}

PADeviceDlg::ProtocolSettingsRunner &protocolSettingsRunner()
{
    static PADeviceDlg::ProtocolSettingsRunner runner;
    return runner;
}

} // namespace

void PADeviceDlg::SetProtocolSettingsRunner(ProtocolSettingsRunner runner)
{
    protocolSettingsRunner() = std::move(runner);
}

PADeviceDlg::PADeviceDlg(int mode, QWidget *parent, DevicePage *page)
    : QDialog(parent), ui(new Ui::PADeviceDlg), mode(mode), page(page)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    setFixedSize(size());

    on_reflashButton_clicked();
    connect(ui->deviceTable, &QTableWidget::itemSelectionChanged, this, &PADeviceDlg::on_SelectRow);
    if (ui->deviceTable->rowCount() > 0)
        ui->deviceTable->selectRow(rowToSelect >= 0 ? rowToSelect : 0);

    refreshTimer.setInterval(kRefreshInterval);
    connect(&refreshTimer, &QTimer::timeout, this, &PADeviceDlg::on_reflashButton_clicked);
    refreshTimer.start();
}

PADeviceDlg::~PADeviceDlg()
{
    delete ui;
}

void PADeviceDlg::SetRefreshInterval(int milliseconds)
{
    refreshTimer.start(milliseconds);
}

void PADeviceDlg::on_reflashButton_clicked()
{
    devices.clear();
    const int count = DeviceLib::CountDevices();
    QTableWidget *table = ui->deviceTable;
    table->setRowCount(count);
    int row = 0;
    for (int i = 0; i < count; ++i) {
        DeviceRecord record{};
        if (!DeviceLib::GetDeviceRecord(i, &record, DeviceLib::ProductLine()))
            continue;
        if (!IsListedModel(record.ModelNumber))
            continue;
        const bool inUse = DeviceLib::paIsDevUsed(record.DeviceId);
        record.Status = inUse ? 1 : 0;
        if (inUse && rowToSelect < 0)
            rowToSelect = row;
        devices.append(record);
        table->setItem(row, 0, new QTableWidgetItem(record.ModelNameText()));
        table->setItem(row, 1, new QTableWidgetItem(record.IsDemo() ? tr("Demo Mode") : record.SerialText()));
        table->setItem(row, 2, new QTableWidgetItem(inUse ? tr("In use") : tr("Ready")));
        ++row;
    }
    table->setRowCount(row);
    UpdateConnectButton();
}

DeviceRecord *PADeviceDlg::CurrentRecord()
{
    const int row = ui->deviceTable->currentRow();
    if (!page || row < 0 || row >= devices.size())
        return nullptr;
    return &devices[row];
}

void PADeviceDlg::on_connectButton_clicked()
{
    if (mode == ProtocolAnalyzerMode)
        ConnectForPAPage();
    else
        ConnectForLAPage();
    on_reflashButton_clicked();
}

void PADeviceDlg::on_deviceTable_itemDoubleClicked(QTableWidgetItem *)
{
    on_connectButton_clicked();
}

void PADeviceDlg::on_deviceTable_doubleClicked(const QModelIndex &) {}

void PADeviceDlg::on_cancelButton_clicked()
{
    reject();
}

void PADeviceDlg::on_SelectRow()
{
    const int row = ui->deviceTable->currentRow();
    const bool connected = row >= 0 && row < devices.size() && devices[row].Status == 1;
    ui->connectButton->setText(connected ? tr("Disconnect") : tr("Connect"));
}

void PADeviceDlg::UpdateConnectButton()
{
    const bool bound = page && page->DeviceSlot() != DeviceLib::kNoSlot;
    ui->connectButton->setText(bound ? tr("Disconnect") : tr("Connect"));
}

void PADeviceDlg::DisconnectPage(DeviceRecord &record, uint8_t flag)
{
    DeviceLib::paDisConnectDev(page->DeviceSlot(), flag);
    *page->DeviceSlotVariable() = DeviceLib::kNoSlot;
    page->UpdateConnectStatus(false, false);
    page->StopStatusTimer();
    // Give the library time to let the device go before the list is read again.
    QThread::msleep(static_cast<unsigned long>(qMax(0, disconnectSettle)));
    record.Status = 0;
    UpdateConnectButton();
}

bool PADeviceDlg::ConnectChosen(DeviceRecord &record, uint8_t disconnectFlag)
{
    if (DeviceLib::paIsDevUsed(record.DeviceId) && page->DeviceSlot() != DeviceLib::kNoSlot) {
        DisconnectPage(record, disconnectFlag);
        return false;
    }
    if (!DeviceLib::ConnectDevice(page->DeviceSlotVariable(), record.DeviceId,
                                  static_cast<int>(record.ModelNumber), DeviceLib::ProductLine()))
        return false;
    DeviceLib::paSetWatchDog(page->DeviceSlot(), 1);
    page->SetDeviceSerialNumber(record.SerialText());
    page->SetDeviceInfo13(record.ModelInfo13);
    record.Status = 1;
    return true;
}

void PADeviceDlg::ConnectForLAPage()
{
    DeviceRecord *record = CurrentRecord();
    if (!record)
        return;
    page->SetProtocolId(kLaModeId);
    if (ConnectChosen(*record, 0)) {
        const int slot = page->DeviceSlot();
        page->SetUsbType(record->ModelInfo5);
        if (DeviceLib::SelectProtocol(slot, kLaModeId)) {
            // The LA mode has no row in the protocol table: the module stays
            // as it is (only the table moves to the reported ids).
            if (cProtocolModule *module = page->ProtocolModule())
                ProtocolModule_Select(module, kLaModeId);
            page->OnDeviceSelected();
            page->StartStatusTimer();
            DeviceLib::paSetLAThreshold(slot, kLaThresholdMv);
            DeviceLib::paSetSampleRate(slot, kLaSampleRate);
            DeviceLib::paSetTimeOutValue(slot, kLaTimeout);
            accept();
        }
    }
    UpdateConnectButton();
}

void PADeviceDlg::SelectPageProtocol()
{
    if (cProtocolModule *module = page->ProtocolModule())
        ProtocolModule_Select(module, page->ProtocolId());
}

void PADeviceDlg::ConnectForPAPage()
{
    DeviceRecord *record = CurrentRecord();
    if (!record)
        return;
    if (ConnectChosen(*record, 1)) {
        page->SetDeviceModel(record->ModelNameText());
        if (DeviceLib::SelectProtocol(page->DeviceSlot(), static_cast<uint32_t>(page->ProtocolId()))) {
            SelectPageProtocol();
            page->OnDeviceSelected();
            page->StartStatusTimer();
            const ProtocolSettingsRunner runner = protocolSettingsRunner();
            int result = QDialog::Accepted;
            if (runner) {
                hide();
                result = runner(page);
            }
            if (result == QDialog::Accepted) {
                if (runner) {
                    // The confirmed settings are in the page's store; the page
                    // takes them up for the protocol selected anew.
                    SelectPageProtocol();
                    page->OnDeviceSelected();
                    page->StartStatusTimer();
                }
                accept();
            } else {
                // The device stays connected; only the settings were declined.
                reject();
            }
        }
    }
    UpdateConnectButton();
}
