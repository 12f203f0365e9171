#pragma once

#include "storage/core/EventTran.h"
#include "storage/core/TuningSetting.h"

#include <QDialog>
#include <QHash>

#include <memory>

class KDN_TunningCaptureThread;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QSlider;
class QTextEdit;
class QTimer;
class WaveformStore;

// The bus timing tuning dialog of the SD 3.0 and eMMC buses: runs tuning
// sweeps on the instrument (read data, write data or the response line),
// logs what the capture reports, shows the tap it found per line (red where
// it changed), retunes by itself with shifted tODLY and threshold, and keeps
// named parameter sets in the tuning folder.
//
// Embedded in a settings page it works on the page's own TuningSetting: OK
// writes the controls into the record and the bus's auto-save file (exec()
// returns 1); Cancel leaves the record as it was when the dialog opened
// (after ApplyDefaultTaps / LoadAutoSave, which change the record
// themselves). The stand-alone form of a PA page works on a setting of its
// own (eMMC HS400 on the full probe).
class KDN_TunningDlg : public QDialog
{
    Q_OBJECT

public:
    // Stand-alone, on the PA page's device slot.
    explicit KDN_TunningDlg(int deviceIndex, QWidget *parent = nullptr);
    // Embedded, on the page's setting (not owned).
    KDN_TunningDlg(int deviceIndex, TuningSetting *setting, QWidget *parent);
    ~KDN_TunningDlg() override;

    // The default taps of the record's bus type and probe variant, tODLY 0
    // and threshold 800 mV into the record and the controls.
    void ApplyDefaultTaps();
    // Reads the auto-save file of the bus (eMMC or SD) into the record and
    // the controls; with oneLine every write data line takes WrD0's value
    // and every read data line RdD0's. A missing or damaged file (short,
    // without a number where one belongs) leaves the record unchanged.
    void LoadAutoSave(bool emmc, bool oneLine);

    // While a sweep runs the log's "Threshold DAC value..." and "Raw
    // capture..." entries are off.
    void SetRunning(bool running);
    bool IsRunning() const { return m_running; }

    const TuningSetting &Setting() const { return *m_setting; }
    // The run in progress, or none.
    KDN_TunningCaptureThread *CaptureThread() const { return m_thread; }
    // How long the capture sleeps between queue reads (2 ms) and how many
    // seconds without an event end a run as failed (500): the runs of the
    // tests take shorter ones.
    void SetCapturePollMs(int ms) { m_pollMs = ms; }
    void SetWatchdogSeconds(int seconds) { m_watchdogLimit = seconds; }
    // Runs started since the dialog opened (the automatic retunes count).
    int RunCount() const { return m_runCount; }

private slots:
    void on_pbStart_clicked();
    void on_pbStop_clicked();
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_pbDefault_clicked();
    void on_pbResume_clicked();
    void on_pbSetWrAll_clicked();
    void on_pbSetRdAll_clicked();
    void on_pbSaveAs_clicked();
    void on_pbDelete_clicked();
    void on_listwidgetPara_pressed(const QModelIndex &index);
    void on_cbSpeedLimit_toggled(bool checked);
    void on_checkBox_toggled(bool checked);
    void on_InfoEdit_customContextMenuRequested(const QPoint &pos);
    void on_actThresholdDac_triggered();
    void on_actRawCapture_triggered();

protected:
    void done(int result) override;

private:
    // Connected in code (not by object name).
    void on_Timer();
    void on_timerChkError_count();
    void on_Error_msg_show();
    void on_CaptureThreadInfo(const EventTran &event);
    void on_ThreadFinished();
    void on_TimingUpdate(int index);
    void setSliderValueText(int value);
    void setSlider2ValueText(int value);

    void CommonSetUp();
    void BuildForm();
    void Retranslate();
    void FillTuningModes();
    void FillControls(const TuningSetting &setting);
    // The tap lists and sliders into a setting (lines whose list is off or
    // shows no tap keep theirs).
    void StoreControls(TuningSetting &setting) const;
    void StoreTapControls(TuningSetting &setting) const;
    void EnableControls(bool idle);
    void FillParameterList();
    void UpdateDeleteButton();
    bool StartRun();
    // Stops the run and waits in an event loop until its thread is done.
    void StopRun();
    void FinishRun();
    bool Retune();
    void Log(const QString &text, const QColor &colour);
    void LogResultHeader();
    void ShowTap(QComboBox *box, int tap);
    bool IsSd() const { return m_setting->busType == TuningSetting::BusSd; }
    bool DeviceReady() const;

    int m_deviceIndex;
    std::unique_ptr<TuningSetting> m_ownSetting;
    TuningSetting *m_setting;
    bool m_oneLine = false;
    // Default shows the default taps; only OK puts them into the record.
    bool m_defaultsShown = false;
    bool m_running = false;

    KDN_TunningCaptureThread *m_thread = nullptr;
    std::unique_ptr<WaveformStore> m_store;
    // The taps of the record when the run started: a run moves the swept
    // lines' taps in the record, the controls get the results.
    TuningTapSet m_tapsBeforeRun{};
    // What the lists showed when the user pressed Start.
    QHash<const QComboBox *, int> m_shownBeforeRuns;
    int m_triggerCount = 32;
    quint32 m_commandLimit = 32;
    int m_modeIndex = 0;
    EventTran m_lastEvent;
    bool m_stopRequested = false;
    bool m_errorShown = false;
    bool m_firstResult = true;
    bool m_todlyChange = false;
    int m_changeCount = 0;
    int m_idleSeconds = 0;
    int m_countdown = 0;
    int m_pollMs = 2;
    int m_watchdogLimit = 500;
    int m_runCount = 0;
    QTimer *m_repaintTimer = nullptr;
    QTimer *m_watchdog = nullptr;
    QTimer *m_errorTimer = nullptr;

    QGroupBox *gbTrigger = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QComboBox *cbTrigCmd = nullptr;
    QComboBox *cbTrigCount = nullptr;
    QComboBox *cbCLK = nullptr;
    QComboBox *cbCMD = nullptr;
    QComboBox *cbDS = nullptr;
    QComboBox *cbRESP = nullptr;
    QComboBox *cbWrD[8] = {};
    QComboBox *cbRdD[8] = {};
    QComboBox *cbSetRdAll = nullptr;
    QComboBox *cbSetWrAll = nullptr;
    QSlider *horizontalSlider = nullptr;   // tODLY, half nanoseconds
    QSlider *horizontalSlider_2 = nullptr; // threshold, 10 mV
    QLabel *label_4 = nullptr;
    QLabel *label_5 = nullptr;
    QLabel *label_6 = nullptr;
    QCheckBox *checkBox = nullptr;
    QCheckBox *m_cbAutoParam = nullptr;
    QCheckBox *cbSpeedLimit = nullptr;
    QProgressBar *progressBar = nullptr;
    QListWidget *listwidgetPara = nullptr;
    QTextEdit *InfoEdit = nullptr; // the status log
    QAction *actThresholdDac = nullptr;
    QAction *actRawCapture = nullptr;
    QPushButton *pbStart = nullptr;
    QPushButton *pbStop = nullptr;
    QPushButton *pbSaveAs = nullptr;
    QPushButton *pbDelete = nullptr;
    QPushButton *pbSetRdAll = nullptr;
    QPushButton *pbSetWrAll = nullptr;
    QPushButton *pbOK = nullptr;
    QPushButton *pbCancel = nullptr;
    QPushButton *pbDefault = nullptr;
    QPushButton *pbResume = nullptr;
};
