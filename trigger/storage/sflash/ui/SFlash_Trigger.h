#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class SFlash_ClauseStruct;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class VxSpinBox;

// The serial-flash trigger dialog (type 20; "Serial Flash / SPI NAND
// Flash Trigger Settings"): the twelve signal channels, the CS# glitch
// trigger, the tSHSL and tCLQV thresholds and the clause program of up to
// eight transaction events. A record of the earlier layout is converted
// when the dialog is built on it.
class SFlash_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    SFlash_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    void SetHighRateMode(int highRate) override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;
    // A filled record of channels 0-11 and nothing else.
    void MakeBlankRecord(TrigRecord *record);
    static void UpgradeRecord(TrigRecord *record);

    // The titles and the glitch label from the sliders.
    void UpdateTimingTexts();

    SFlash_ClauseStruct *SFlashClause() const { return m_sflash; }
    // Channel box of signal k (0 SCLK, 1 CS#, 2-9 SIO0-7, 10 DQS, 11 AUX).
    VxSpinBox *ChannelBox(int k) const { return k >= 0 && k < 12 ? m_channels[k] : nullptr; }
    QComboBox *GlitchBox() const { return cbGlitchTrig; }
    QLabel *GlitchLabel() const { return lbGlitchTrigTime; }
    QSlider *GlitchSlider() const { return slGlitchTrigTime; }
    QGroupBox *TshslGroup() const { return gbtSHSL; }
    QSlider *TshslSlider() const { return sltSHSL; }
    QGroupBox *TclqvGroup() const { return gbtCLQV; }
    QSlider *TclqvSlider() const { return sltCLQV; }

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;
    // Each follows its control into the texts (UpdateTimingTexts).
    void on_cbGlitchTrig_currentIndexChanged(int index);
    void on_gbtSHSL_clicked();
    void on_sltSHSL_valueChanged(int value);
    void on_sltCLQV_valueChanged(int value);
    void on_slGlitchTrigTime_valueChanged(int value);

private:
    quint64 Rate() const;

    SFlash_ClauseStruct *m_sflash = nullptr;
    VxSpinBox *m_channels[12] = {};
    QGroupBox *gbChannel;
    QGroupBox *gbSimpleTrig;
    QComboBox *cbGlitchTrig;
    QLabel *lbGlitchTrigTime;
    QSlider *slGlitchTrigTime;
    QGroupBox *gbtSHSL;
    QSlider *sltSHSL;
    QGroupBox *gbtCLQV;
    QSlider *sltCLQV;
};
