#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class SPI_ClauseStruct;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class VxSpinBox;

// The SPI trigger dialog: the clock, chip-select, MOSI and MISO channels,
// the bus options (latch edge, chip-select polarity, data output delay,
// word size, the frame guard time that ends a frame without chip select)
// and the clause program of up to eight SPI events. SPI has no simple
// conditions.
class SPI_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    SPI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    // The frame guard time in ns of a shown value and unit (0 "ps" to 4
    // "s"), truncated toward zero; and the value and unit a stored time is
    // shown in (divided by 1000 while at least 1000 and a larger unit is
    // left).
    static quint64 GuardTimeOf(double value, int unit);
    static void ShowGuardTime(quint32 ns, double *value, int *unit);

    SPI_ClauseStruct *SPIClause() const;
    VxSpinBox *ChannelBox(int signal) const
    {
        return signal >= 0 && signal < 4 ? m_channels[signal] : nullptr;
    }
    QCheckBox *UseCSBox() const { return ckUseCS; }
    QGroupBox *FrameTimeGroup() const { return gbFrameTime; }
    QDoubleSpinBox *FrameTime() const { return spFrameTime; }
    QPushButton *FrameTimeUnit() const { return bnFrameTime; }
    QComboBox *ClockMode() const { return cbClockMode; }
    QComboBox *CSMode() const { return cbCSMode; }
    QSlider *DelaySlider() const { return slODLY; }
    QLabel *DelayLabel() const { return lbODLY; }
    QComboBox *WordSize() const { return cbWordSize; }

signals:
    void setWordSize(quint32 bits);

protected slots:
    void on_bnDefault_clicked() override;
    void on_ckUseCS_clicked();
    void on_slODLY_valueChanged(int position);
    void on_cbWordSize_currentIndexChanged(int index);

private:
    void UpdateOptionView();

    QGroupBox *groupBox_3;
    QCheckBox *ckUseCS;
    QLabel *lbCH_2;
    QLabel *lbCH_3;
    QLabel *lbCH_4;
    QSpinBox *spClock;
    QSpinBox *spCS;
    QSpinBox *spData0;
    QSpinBox *spData1;
    QGroupBox *gbFrameTime;
    QDoubleSpinBox *spFrameTime;
    QPushButton *bnFrameTime;
    QComboBox *cbClockMode;
    QComboBox *cbCSMode;
    QSlider *slODLY;
    QLabel *lbODLY;
    QComboBox *cbWordSize;
    QGroupBox *gbClauseTrig;
    VxSpinBox *m_channels[4];
    int m_unit = 1;
};
