#pragma once

// The modal dialog in which the user binds the current page to an instrument:
// it lists the connected devices and the demo models, shows which are in use,
// and connects the chosen one to the page or disconnects the page's device.
// It works on the page through the page's DevicePage side.

#include "device/core/DevicePage.h"
#include "device/core/DeviceRecord.h"
#include "device/core/DeviceRowOffer.h"

#include <QDialog>
#include <QModelIndex>
#include <QTimer>
#include <QVector>

#include <functional>

class QTableWidgetItem;

namespace Ui {
class PADeviceDlg;
}

class PADeviceDlg : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        LogicAnalyzerMode = 0,
        ProtocolAnalyzerMode = 1,
    };
    static constexpr int kRefreshInterval = 3000;
    static constexpr int kDisconnectSettle = 1000;

    // Runs a protocol-analyzer page's protocol settings dialog modally and
    // returns its QDialog result. Installed by the protocol framework; while
    // none is installed a connected PA page goes on as if it was accepted.
    using ProtocolSettingsRunner = std::function<int(DevicePage *page)>;
    static void SetProtocolSettingsRunner(ProtocolSettingsRunner runner);

    // page: the page the dialog binds (normally the parent as well); without
    // one the dialog lists the devices and connects nothing.
    PADeviceDlg(int mode, QWidget *parent, DevicePage *page = nullptr);
    ~PADeviceDlg() override;

    // The list refresh period (3000 ms) and the pause after a disconnect
    // (1000 ms), which tests shorten.
    void SetRefreshInterval(int milliseconds);
    int RefreshInterval() const { return refreshTimer.interval(); }
    void SetDisconnectSettle(int milliseconds) { disconnectSettle = milliseconds; }

    const QVector<DeviceRecord> &Devices() const { return devices; }
    // What the dialog says under the list: why the selected device is
    // refused, or that a connect failed.
    QString StatusText() const;

private slots:
    void on_reflashButton_clicked();
    void on_connectButton_clicked();
    void on_deviceTable_itemDoubleClicked(QTableWidgetItem *item);
    void on_deviceTable_doubleClicked(const QModelIndex &index);
    void on_cancelButton_clicked();

private:
    // The button follows the current row (DeviceRowOffer). Not a form slot,
    // so it is connected by hand.
    void on_SelectRow();
    DeviceRecord *CurrentRecord();
    // The rows as DeviceRowOffer sees them, and its action for the current one.
    QVector<DeviceRowOffer::Row> Offers() const;
    int CurrentAction() const;
    void ConnectForLAPage();
    void ConnectForPAPage();
    // The page's protocol module follows the page's protocol id.
    void SelectPageProtocol();
    // The page's stored block of its protocol into its module.
    void LoadStoredSettings();
    // The start both page kinds share. True when the page now drives the
    // chosen device, with its serial and item 13 taken over; false when the
    // connect failed.
    bool ConnectChosen(DeviceRecord &record);
    void DisconnectPage(DeviceRecord &record, uint8_t flag);
    void UpdateConnectButton();

    Ui::PADeviceDlg *ui;
    int mode;
    DevicePage *page;
    QVector<DeviceRecord> devices; // one per table row, in row order
    int rowToSelect = -1;
    QString statusText; // the last failure, until another row is selected
    QTimer refreshTimer;
    int disconnectSettle = kDisconnectSettle;
};
