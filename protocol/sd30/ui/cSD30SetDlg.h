#pragma once

#include "protocol/storage/ui/cStorageSetDlg.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class cSD30Param;

// The SD 3.0 / SDIO settings page: its own sample rate, the six line
// channels and the threshold in the channel area, the data-length filter,
// the trigger choice, block size, bus width, DDR, the supply-detect channel
// and the bus timing tuning. The shared storage pieces do the triggers,
// filter, supply and tuning over the SD block's offsets.
class cSD30SetDlg : public cStorageSetDlg
{
    Q_OBJECT
public:
    explicit cSD30SetDlg(cSD30Param *param, QWidget *parent = nullptr);
    ~cSD30SetDlg() override;

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void SetTuningCh() override;

protected:
    void PrepareTuningRun() override;
    void TuningRunAccepted() override;

private:
    cSD30SetDlg(std::unique_ptr<cSD30Param> own, cSD30Param *param, QWidget *parent);
    void BuildForm();
    void LoadChannels();
    int SampleRateItem() const;
    int BlockSizeItem() const;
    // The default taps of the page's probe when the probe changed since they
    // were made, or when no tuning run was accepted.
    void CheckProbeTaps();
    void ApplyProbeDefaultTaps();

    std::unique_ptr<cSD30Param> m_ownParam; // a page made without a module
    cSD30Param *m_param;
    QGridLayout *m_ChannelGridLayout = nullptr;
    QComboBox *m_cbSampleRate = nullptr;
    QSpinBox *m_channels[6] = {};
    int m_openedChannels[6] = {};
    QCheckBox *m_ckDDR = nullptr;
    QComboBox *m_cbDataBlk = nullptr;
    QComboBox *m_cbDataPins = nullptr;
    QCheckBox *m_chk_TrigIn = nullptr;
    // 0 custom probe, 3 or 4 the default probe's variant.
    qint32 m_probeKind = 0;
};
