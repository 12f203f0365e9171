#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class eSPI_ClauseStruct;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;
class VxSpinBox;

// The eSPI trigger dialog (type 21): the seven signal channels, the bus's
// start-up settings, tCLQV, five error triggers and the clause program of
// up to eight packet events.
class eSPI_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    eSPI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    void SetHighRateMode(int highRate) override;
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override;
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    // "tCLQV  15ns": the slider's value times 5.
    static QString TclqvText(int sliderValue);

    eSPI_ClauseStruct *ESPIClause() const { return m_espi; }
    // Channel box of signal c (0 SCLK, 1 CS#, 2-5 I/O 0-3, 6 Alert).
    VxSpinBox *ChannelBox(int c) const { return c >= 0 && c < 7 ? m_channels[c] : nullptr; }
    QCheckBox *FormatError() const { return ckFormatErr; }
    QCheckBox *OpcodeError() const { return ckOPCodeErr; }
    QCheckBox *ResponseError() const { return ckRespErr; }
    QCheckBox *StatusError() const { return ckStatusErr; }
    QCheckBox *CrcError() const { return ckCRCErr; }
    QComboBox *IoMode() const { return cbIOMode; }
    QComboBox *AlertMode() const { return cbAlertMode; }
    QComboBox *CrcMode() const { return cbCRCMode; }
    QSlider *Tclqv() const { return slTCLQV; }
    QGroupBox *TclqvGroup() const { return gbTCLQV; }

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;
    void on_slTCLQV_valueChanged(int value);

private:
    eSPI_ClauseStruct *m_espi = nullptr;
    VxSpinBox *m_channels[7] = {};
    QCheckBox *ckFormatErr;
    QCheckBox *ckOPCodeErr;
    QCheckBox *ckRespErr;
    QCheckBox *ckStatusErr;
    QCheckBox *ckCRCErr;
    QComboBox *cbIOMode;
    QComboBox *cbAlertMode;
    QComboBox *cbCRCMode;
    QGroupBox *gbTCLQV;
    QSlider *slTCLQV;
};
