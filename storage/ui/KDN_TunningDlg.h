#pragma once

#include "storage/core/TuningSetting.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QTextEdit;
class QPushButton;
class QSlider;

// The bus timing tuning dialog of the SD 3.0 and eMMC settings pages,
// embedded on the page's own TuningSetting: the delay taps of every line,
// tODLY and the threshold. OK writes them into the record and into the
// bus's auto-save file (exec() returns 1); Cancel leaves the record as it
// was when the dialog opened (after ApplyDefaultTaps / LoadAutoSave, which
// change the record themselves).
class KDN_TunningDlg : public QDialog
{
    Q_OBJECT

public:
    KDN_TunningDlg(int deviceIndex, TuningSetting *setting, QWidget *parent);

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

private slots:
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_pbDefault_clicked();
    void setSliderValueText(int value);
    void setSlider2ValueText(int value);
    void on_InfoEdit_customContextMenuRequested(const QPoint &pos);
    void on_actThresholdDac_triggered();
    void on_actRawCapture_triggered();

protected:
    void done(int result) override;

private:
    void BuildForm();
    void Retranslate();
    void FillControls(const TuningSetting &setting);
    void StoreControls();
    bool IsSd() const { return m_setting->busType == TuningSetting::BusSd; }

    int m_deviceIndex;
    TuningSetting *m_setting;
    bool m_oneLine = false;
    // Default shows the default taps; only OK puts them into the record.
    bool m_defaultsShown = false;
    bool m_running = false;

    QComboBox *cbCLK = nullptr;
    QComboBox *cbCMD = nullptr;
    QComboBox *cbDS = nullptr;
    QComboBox *cbRESP = nullptr;
    QComboBox *cbWrD[8] = {};
    QComboBox *cbRdD[8] = {};
    QSlider *horizontalSlider = nullptr;   // tODLY, half nanoseconds
    QSlider *horizontalSlider_2 = nullptr; // threshold, 10 mV
    QLabel *label_4 = nullptr;
    QLabel *label_5 = nullptr;
    QLabel *label_6 = nullptr;
    QTextEdit *InfoEdit = nullptr; // the status log
    QAction *actThresholdDac = nullptr;
    QAction *actRawCapture = nullptr;
    QPushButton *pbOK = nullptr;
    QPushButton *pbCancel = nullptr;
    QPushButton *pbDefault = nullptr;
};
