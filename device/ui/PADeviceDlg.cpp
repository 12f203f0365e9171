/*
 * Lists the supported devices in a table, keeps one record per table row, and binds the selected
 * one to the page or releases the page's own. A timer rebuilds table and records through
 * on_reflashButton_clicked, and the button's state is worked out anew from the current row by way
 * of Offers and CurrentAction. A click asks for the device's state again, then disconnects, or
 * connects through ConnectChosen and goes on with the LA or PA steps. The slots named after a
 * widget and its signal are connected in setupUi, so renaming one cuts its connection.
 */
#include "device/ui/PADeviceDlg.h"

#include "device/core/DeviceLib.h"
#include "device/core/DeviceRowOffer.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolSettingStore.h"

#include "ui_PADeviceDlg.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidgetItem>
#include <QThread>

namespace {

// Model numbers the dialog offers; every other device is left out.
constexpr uint32_t kListedModels[] = {120, 121, 122, 320, 321, 322, 323};

// ConnectForLAPage gives the id to the page, the device and the module, and sends the other three
// values once the protocol is selected.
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

// Held in a function so that it exists from the first call on, even one made while other statics
// are still being set up. An empty runner tests false, which ConnectForPAPage takes as no dialog
// to run.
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
    // The first two columns as wide as their header and cells, so that
    // neither is cut; the status column takes the rest.
    QHeaderView *header = ui->deviceTable->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setFixedSize(size());

    // The first fill runs before the selection signal is connected and looks for rowToSelect,
    // which selectRow below needs. If that is still -1, the first row is taken.
    on_reflashButton_clicked();
    connect(ui->deviceTable, &QTableWidget::itemSelectionChanged, this, &PADeviceDlg::on_SelectRow);
    if (ui->deviceTable->rowCount() > 0)
        ui->deviceTable->selectRow(rowToSelect >= 0 ? rowToSelect : 0);
    UpdateConnectButton();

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
    // Makes room for every device and cuts the table to the filled rows at the end. With five
    // devices of which two are left out, row ends at 3, and records 0 to 2 match table rows 0 to
    // 2.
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
        devices.append(record);
        table->setItem(row, 0, new QTableWidgetItem(record.ModelNameText()));
        table->setItem(row, 1, new QTableWidgetItem(record.IsDemo() ? tr("Demo Mode") : record.SerialText()));
        table->setItem(row, 2, new QTableWidgetItem(inUse ? tr("In use") : tr("Ready")));
        ++row;
    }
    table->setRowCount(row);
    // Once a row has been found, later refreshes do not look for another.
    if (rowToSelect < 0)
        rowToSelect = DeviceRowOffer::RowToSelect(Offers());
    UpdateConnectButton();
}

QVector<DeviceRowOffer::Row> PADeviceDlg::Offers() const
{
    QVector<DeviceRowOffer::Row> rows;
    for (const DeviceRecord &record : devices) {
        DeviceRowOffer::Row r;
        r.inUse = record.Status == 1;
        r.ownDevice = page && DeviceLib::SlotHoldsDevice(page->DeviceSlot(), record);
        rows << r;
    }
    return rows;
}

int PADeviceDlg::CurrentAction() const
{
    const int row = ui->deviceTable->currentRow();
    const QVector<DeviceRowOffer::Row> rows = Offers();
    // During a refresh the table can have more rows than there are records yet, so a selection
    // change at that moment may meet a row past the end of the list. Such a row counts as no row.
    return int(DeviceRowOffer::ForRow(page && row >= 0 && row < rows.size() ? &rows[row] : nullptr));
}

// Tests the page and the same bounds as CurrentAction, so a null record here goes with a null row
// there. The result points into devices and is valid only until the next refresh clears the list.
DeviceRecord *PADeviceDlg::CurrentRecord()
{
    const int row = ui->deviceTable->currentRow();
    if (!page || row < 0 || row >= devices.size())
        return nullptr;
    return &devices[row];
}

void PADeviceDlg::on_connectButton_clicked()
{
    DeviceRecord *record = CurrentRecord();
    // Asked again: the list may be up to one refresh old.
    if (record)
        record->Status = DeviceLib::paIsDevUsed(record->DeviceId) ? 1 : 0;
    // CurrentAction reads Status from the list, so the fresh value has to be written before this
    // call. Otherwise a device taken since the last refresh would still be judged by its old
    // state.
    switch (DeviceRowOffer::Action(CurrentAction())) {
    case DeviceRowOffer::Action::None:
        return;
    case DeviceRowOffer::Action::InUse:
        UpdateConnectButton();
        return;
    case DeviceRowOffer::Action::Disconnect:
        DisconnectPage(*record, mode == ProtocolAnalyzerMode ? 1 : 0);
        break;
    case DeviceRowOffer::Action::Connect:
        if (mode == ProtocolAnalyzerMode)
            ConnectForPAPage();
        else
            ConnectForLAPage();
        break;
    }
    // Reached after a disconnect or a connect attempt, whether that worked or not; record must not
    // be used past this call.
    on_reflashButton_clicked();
}

void PADeviceDlg::on_deviceTable_itemDoubleClicked(QTableWidgetItem *)
{
    on_connectButton_clicked();
}

// The table emits this signal as well as itemDoubleClicked for a double click on an item, so
// connecting here too would run the action twice.
void PADeviceDlg::on_deviceTable_doubleClicked(const QModelIndex &) {}

void PADeviceDlg::on_cancelButton_clicked()
{
    reject();
}

void PADeviceDlg::on_SelectRow()
{
    statusText.clear();
    UpdateConnectButton();
}

void PADeviceDlg::UpdateConnectButton()
{
    // The button follows the selected row: it disconnects only the page's
    // own device and says why a device held elsewhere is refused.
    const DeviceRowOffer::Action action = DeviceRowOffer::Action(CurrentAction());
    ui->connectButton->setText(action == DeviceRowOffer::Action::Disconnect ? tr("Disconnect") : tr("Connect"));
    ui->connectButton->setEnabled(action == DeviceRowOffer::Action::Connect ||
                                  action == DeviceRowOffer::Action::Disconnect);
    // The in-use text covers an earlier failure text without erasing it; statusText shows again
    // when the action is no longer InUse.
    if (action == DeviceRowOffer::Action::InUse)
        ui->statusLabel->setText(tr("This device is in use by another page or program."));
    else
        ui->statusLabel->setText(statusText);
}

QString PADeviceDlg::StatusText() const
{
    return ui->statusLabel->text();
}

// Blocks the calling thread for disconnectSettle milliseconds. A negative setting counts as 0,
// because cast to unsigned it would become a huge pause.
void PADeviceDlg::DisconnectPage(DeviceRecord &record, uint8_t flag)
{
    // The library is given the slot number, so this has to come before the page's slot becomes
    // kNoSlot.
    DeviceLib::paDisConnectDev(page->DeviceSlot(), flag);
    *page->DeviceSlotVariable() = DeviceLib::kNoSlot;
    page->UpdateConnectStatus(false, false);
    page->StopStatusTimer();
    // Give the library time to let the device go before the list is read again.
    QThread::msleep(static_cast<unsigned long>(qMax(0, disconnectSettle)));
    record.Status = 0;
    UpdateConnectButton();
}

bool PADeviceDlg::ConnectChosen(DeviceRecord &record)
{
    // A page that has a device gives it up in ConnectDevice first.
    if (!DeviceLib::ConnectDevice(page->DeviceSlotVariable(), record.DeviceId,
                                  static_cast<int>(record.ModelNumber), DeviceLib::ProductLine())) {
        // Only stored here; the UpdateConnectButton call that ends both connect methods puts it on
        // the label.
        statusText = tr("The device could not be connected.");
        return false;
    }
    // ConnectDevice was handed a pointer to the page's slot, so the slot is read after that call,
    // not before it.
    DeviceLib::paSetWatchDog(page->DeviceSlot(), 1);
    page->SetDeviceSerialNumber(record.SerialText());
    page->SetDeviceInfo13(record.ModelInfo13);
    record.Status = 1;
    return true;
}

// The dialog closes only when both the connect and the protocol selection succeed; otherwise it
// stays open with the button brought up to date.
void PADeviceDlg::ConnectForLAPage()
{
    DeviceRecord *record = CurrentRecord();
    if (!record)
        return;
    page->SetProtocolId(kLaModeId);
    if (ConnectChosen(*record)) {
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

// Without a module, a store or a stored block nothing is loaded, and the module keeps the values
// it has.
void PADeviceDlg::LoadStoredSettings()
{
    cProtocolModule *module = page->ProtocolModule();
    const cProtocolSettingStore *store = page->ProtocolSettingStore();
    const QByteArray block = store ? store->ParamBlock(page->ProtocolId()) : QByteArray();
    if (module && !block.isEmpty())
        ProtocolModule_LoadParamBlock(module, block.constData(), block.size());
}

void PADeviceDlg::ConnectForPAPage()
{
    DeviceRecord *record = CurrentRecord();
    if (!record)
        return;
    if (ConnectChosen(*record)) {
        page->SetDeviceModel(record->ModelNameText());
        if (DeviceLib::SelectProtocol(page->DeviceSlot(), static_cast<uint32_t>(page->ProtocolId()))) {
            SelectPageProtocol();
            page->OnDeviceSelected();
            page->StartStatusTimer();
            // A copy, so installing another runner while the dialog is open does not disturb the
            // one being run.
            const ProtocolSettingsRunner runner = protocolSettingsRunner();
            int result = QDialog::Accepted;
            if (runner) {
                hide();
                // The modal dialog's event loop lets the refresh timer fire, which rebuilds
                // devices. The record pointer taken above must therefore not be used from here on.
                result = runner(page);
            }
            if (result == QDialog::Accepted) {
                if (runner) {
                    // The confirmed settings are in the page's store; the
                    // module selected anew takes them, and with them the
                    // store the page rebuilds.
                    SelectPageProtocol();
                    LoadStoredSettings();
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
