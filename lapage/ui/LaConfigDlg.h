#pragma once

#include "lapage/core/LaMemoryConfig.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

// "Memory Usage": the capture memory of the next LA capture as a share of the
// device memory (or of the page's memory budget), the channel count, the
// transitional storage and the trigger position, with the memory, memory per
// channel and recordable time they give. The rules are LaMemoryConfig's; the
// caller reads the results after exec() returned 1.
class LaConfigDlg : public QDialog
{
    Q_OBJECT
public:
    // memoryMiB: the capture memory set now; budgetKiB: the page's memory
    // budget, the base when the device reports no memory (0: unknown).
    LaConfigDlg(quint64 memoryMiB, int trigPosPercent, int channels, int maxChannels, int minChannels,
                qint64 deviceMemory, quint64 sampleRate, qint64 budgetKiB, QWidget *parent = nullptr);

    void SetTransitionalStorage(bool checked, const QList<int> &channels, bool enabled);
    void SetSlotChoice(bool available, bool slotB);
    qint64 GetSelectedMemoryBytes() const;
    int GetChannelCount() const { return iChannels; }
    const LaMemoryConfig &Config() const { return m_config; }

    // Read by the caller after acceptance.
    qint64 i64SelectedMemory = 0;
    int iTrigPosPercent = 10;
    bool fTransitional = false;
    bool fUseSlotB = false;

    QLabel *lbAvailableMemory;
    QLabel *m_AvaiableMem;
    QProgressBar *progressBar;
    QSlider *horizontalSlider;
    QLabel *lbRecordTimeLabel;
    QLabel *lbRecordTime;
    QCheckBox *ckTrMode;
    QFrame *line_ChMode;
    QLabel *lbMemPerChTitle;
    QLabel *lbMemoryPerCh;
    QProgressBar *pbChannel;
    QSlider *slChannel;
    QRadioButton *raUseSlotA;
    QRadioButton *raUseSlotB;
    QFrame *line;
    QLabel *lbTrigPos;
    QComboBox *cbTrigPos;
    QPushButton *okButton;
    QPushButton *cancelButton;

public slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_SliderChange();
    void on_slChannel_valueChanged(int value);
    void on_ckTrModeClicked();
    void on_ckTrMode_clicked();
    void on_raUseSlotA_clicked();
    void on_raUseSlotB_clicked();

private:
    void BuildForm();
    void RetranslateUi();
    void UpdateChannelRange();
    void UpdateChannelInfo();
    void UpdateRecordableTime();

    LaMemoryConfig m_config;
    int iChannels;
    int iInitChannels;
    int iTrSliderPos = -1;
    int iSliderPos = -1;
    bool fSlotChoice = false;
};
