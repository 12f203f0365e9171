#pragma once

#include "device/core/LaThresholdEdit.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

// What a caller hands the threshold dialog and gets back. The arrays belong
// to the caller and are written only when the user presses OK.
struct LaThresholdRequest
{
    int groups = 4;           // 1 to 4 are shown; more are clamped to 4
    int channelsPerGroup = 0; // passed on by the toolbar, not shown
    QStringList groupNames;   // an empty name shows as "Pod A" .. "Pod D"
    qint32 *thresholds = nullptr;       // `groups` thresholds in mV
    qint32 *secondThresholds = nullptr; // `groups` second (Schmitt) thresholds in mV, or null
    bool schmitt = false;               // in: shown; out: the choice after OK
    // False disables the Schmitt check box (the protocol threshold widget
    // keeps the Schmitt circuit on).
    bool schmittButtonEnabled = true;
    QWidget *parent = nullptr;
};

// The modal "Threshold Settings" dialog: the input threshold of up to four
// channel groups by slider, quick setup or typed voltage, and the Schmitt
// circuit. A thin view over LaThresholdEdit.
class LaThresWidget : public QDialog
{
    Q_OBJECT
public:
    // ignoredCount is the callers' channels per group; the dialog does not
    // use it. thresholds (and second, when given) hold `groups` entries.
    LaThresWidget(int groups, int ignoredCount, const QStringList &names, qint32 *thresholds, qint32 *second,
                  bool schmitt, QWidget *parent = nullptr);
    ~LaThresWidget() override;

    // Runs the dialog for a request: true after OK, with the arrays and
    // request.schmitt written; false after Cancel, with nothing changed.
    static bool Run(LaThresholdRequest &request);

    void SetSchmittButtonEnabled(bool on);
    // The caller's thresholds as they stand (written on OK).
    void GetPodThresholds(qint32 out[]) const;
    // The Schmitt choice; after OK, what the caller takes.
    bool Schmitt() const { return m_schmittOut; }

    const LaThresholdEdit &Edit() const { return m_edit; }

private slots:
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_cbQuickSetup_currentIndexChanged(int index);
    void on_ThresholdChanged(int value);
    void on_ckSchmitt_clicked();
    void on_tbThresBtnA_clicked();
    void on_tbThresBtnB_clicked();
    void on_tbThresBtnC_clicked();
    void on_tbThresBtnD_clicked();

private:
    struct Column
    {
        QLabel *name = nullptr;
        QSlider *slider = nullptr;
        QProgressBar *bar = nullptr;
        QToolButton *manual = nullptr;
        QSlider *secondSlider = nullptr;
        QProgressBar *secondBar = nullptr;
        // The bars' texts: styles draw no text on a vertical bar.
        QLabel *value = nullptr;
        QLabel *secondValue = nullptr;
    };

    void BuildForm();
    void ShowState();
    void ManualEntry(int group);

    LaThresholdEdit m_edit;
    qint32 *m_thresholds;
    qint32 *m_second;
    bool m_schmittOut;
    bool m_showing = false;
    std::array<Column, LaThresholdEdit::kMaxGroups> m_columns{};
    QLabel *m_picture = nullptr;
    QCheckBox *m_schmitt = nullptr;
    QComboBox *m_quickSetup = nullptr;
};
