#pragma once

// The common base of the two analyzer pages (logic analyzer and protocol
// analyzer). The main window and the device dialog reach a page only through
// what is declared here.
//
// Declared so far: the device binding of the page (slot, serial, model, device
// values, protocol id), the connection status display, the status timer and
// the device-information queries. The page operations of the page files, the
// swap file, the toolbar and progress join this class with the pages.

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QTimer>

class QLabel;

class VirtualSubWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum PageKind
    {
        LogicAnalyzerPage = 1,
        ProtocolAnalyzerPage = 2,
    };
    static constexpr int kStatusInterval = 1000;

    explicit VirtualSubWindow(QWidget *mainWindow = nullptr);
    ~VirtualSubWindow() override;

    // Page operations.

    // Starts the status timer (1000 ms), whose ticks run on_ChechVMConnect.
    virtual void StartStatusTimer();
    virtual void StopStatusTimer();
    bool IsStatusTimerActive() const { return tmStatus.isActive(); }
    // The page adapts to the device just bound to its slot; false when the
    // device cannot take the page's settings.
    virtual bool OnDeviceSelected() = 0;

    // Shows the connection state in the two status labels (when the page has
    // created them); `force` redraws an unchanged state.
    void UpdateConnectStatus(bool connected, bool force);
    // The serial the page looks for when it reconnects on its own.
    void SetDeviceSerial(const QString &serial) { strReconnectSN = serial; }
    // Connects the listed device whose serial is the one set above into
    // `slot`; reloads the device library when none has it, so that devices
    // plugged in meanwhile are seen next time.
    bool ReconnectBySerial(int &slot, QString &serial);

    // Device information of the page's slot; each gives its default when the
    // query fails or no device is bound.
    int GetPodCount() const;
    int GetChannelsPerPod() const;
    qint64 GetMaxSampleRate(int mode) const;
    qint64 GetDeviceMemorySize() const;
    void GetChannelLimitsForRate(qint64 rate, int &first, int &second) const;
    int GetDeviceInfo13() const;
    QList<int> GetProtocolIdList(bool primary) const;
    QList<int> GetExtraProtocolIdList() const;
    // Item 19 of a slot, kept process-wide for the timing calculations.
    static void LoadDeviceInfo19(int slot);
    static int GetDeviceInfo19();

    static QString UsbTypeText(int usbType);

public slots:
    // The page's periodic device check (status timer, and the main window on
    // every USB arrival or removal).
    virtual void on_ChechVMConnect() = 0;

public:
    // The capture's current sample rate in Hz (0 when unknown); the waveform
    // area limits zooming in by it and the capture controller programs it.
    virtual qint64 GetSampleRate() const = 0;

    int iVMIndex = 10;       // device slot 0 to 9; 10 = no device
    QString strDeviceSN;     // serial of the connected device; empty for a demo model or none
    QString strDeviceModel;  // model name of the connected device
    QString strFileDeviceSN; // serial read from the opened page file
    int iProtocolID = 0;     // protocol id selected on the device
    int iPageKind = 0;       // PageKind
    int iDeviceInfo13 = 16;  // model information item 13; 16 while no device is connected
    int iUsbType = 0;     // model information item 5: 0 unknown (and demo), 1 USB 1.1, 2 USB 2.0, 3 USB 3.0
    int iFileUsbType = 0; // connection type read from the opened page file
    int iLastConnectState = -1; // state last shown by UpdateConnectStatus
    int iReconnectCountdown = 2;
    QString strReconnectSN;
    int iBlinkPhase = 0;

protected:
    QTimer tmStatus;
    // Created by the derived page; UpdateConnectStatus does nothing without them.
    QLabel *pConnectionLabel = nullptr;
    QLabel *pDeviceLabel = nullptr;

private:
    QString SerialLabelText() const;
    QList<int> ProtocolIds(int countItem, int entryItem) const;
};
