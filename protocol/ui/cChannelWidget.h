#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class ConnectorView;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QLabel;
class QTimer;
class VxSpinBox;
class cDetectDataRate;
class cThresWidget;

namespace Ui {
class cChannelWidget;
}

// The "Channel" panel of every protocol settings page: it maps each signal
// of the protocol to an LA channel (or selects the instrument's external
// protocol port), shows the connector with overlays on the chosen channels,
// and measures the first signal live with the data-rate detector, showing
// the rate and offering it as the page's data rate. The panel stores
// nothing: the page writes its settings in and reads them out.
//
// One detector runs in the whole program; a change of channel or threshold
// replaces it 200 ms after the last change, a port button at once.
class cChannelWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxSignals = 32;
    static constexpr int kRestartDelayMs = 200;
    static constexpr int kTraceWindow = 10;

    enum PortKind
    {
        LaPortOnly = 0,
        I2cPort = 1,
        CanPort = 2,
        Rs485Port = 3,
        Rs485TxPort = 4,
        NoPortPicture = 5, // no external port and no connector picture
    };

    explicit cChannelWidget(QWidget *parent = nullptr);
    ~cChannelWidget() override;

    // Channel bits per raw capture word of the protocol (the detector's line
    // bit); set by the page before Setup.
    int CaptureChannelBits = 32;

    void Setup(int channelCount, int signalCount, int portKind, cThresWidget *thresWidget, bool external,
               bool besideChannels);
    void SetSignalLabel(int i, const QString &text);
    void SetChannel(int i, int channel);
    int Channel(int i) const;
    void SetChannelEnabled(int i, bool enabled);
    void SetExtPortText(const QString &text, bool thresholdOnExternalPort);
    void SetPortSelection(bool external);
    bool IsExtPortSelected() const;
    void SetDataRateInput(const QString &caption, bool typed, int mode);
    void AddDataRateChoice(const QString &text);
    void SetDataRate(int rate);
    int DataRate() const;
    // Stops and deletes this panel's detector; true when there was one.
    bool StopDataRateDetection();
    void StartDataRateDetection(int channel, bool external);
    void RestartDataRateDetection();

    int SignalCount() const { return m_signalCount; }
    int PortKind() const { return m_portKind; }
    int DataRateMode() const { return m_dataRateMode; }
    // The measured channel of the port kind's external port.
    static int ExternalPortChannel(int portKind);
    // This panel's running detector, or null.
    cDetectDataRate *Detector() const;
    ConnectorView *Connector() const { return m_connector.get(); }
    QLabel *SignalLabel(int i) const;
    VxSpinBox *ChannelSelector(int i) const;

signals:
    void sig_LAPortSelect();
    void sig_ExtPortSelect();
    void sig_ResetDetect();
    // A new detector was started (once per restart).
    void sig_DetectorStarted();

public slots:
    void UpdateUI();
    void onTimeOut();
    void On_UpdateWaveformUI();
    void on_m_LA_Port_Btn_clicked(bool checked);
    void on_m_ExtnedPort_Btn_clicked(bool checked);
    void on_m_GetBitrateBtn_clicked();
    void on_ThresChange();
    void on_SpinValueChanged(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    bool LaPortChecked() const;
    void StartForCheckedPort();
    void ApplyPort();
    void DeleteRows();

    Ui::cChannelWidget *ui;
    std::unique_ptr<ConnectorView> m_connector;
    cThresWidget *m_thresWidget = nullptr;
    QTimer *m_restartTimer = nullptr;
    int m_dataRateMode = 0;
    bool m_thresholdOnExternalPort = false;
    bool m_typedRate = true;
    int m_signalCount = 0;
    int m_portKind = 0;
    QLabel *m_labels[kMaxSignals] = {};
    VxSpinBox *m_selectors[kMaxSignals] = {};
    bool m_besideChannels = false;
    QGraphicsScene *m_traceScene;
    QGraphicsPixmapItem *m_traceItem;
};
