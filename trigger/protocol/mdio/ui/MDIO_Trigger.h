#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class MDIO_ClauseStruct;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class VxSpinBox;

// The MDIO trigger dialog: MDC and MDIO channels, the MDC edge MDIO is
// latched on, the preamble length, the frame and turnaround conditions and
// the clause program of up to eight frame events.
class MDIO_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    MDIO_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int flag) override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    MDIO_ClauseStruct *MDIOClause() const { return m_mdio; }
    VxSpinBox *MdcBox() const { return m_mdc; }
    VxSpinBox *MdioBox() const { return m_mdioBox; }
    QComboBox *ClockEdgeBox() const { return cbClockEdge; }
    QSpinBox *PreambleBox() const { return spIdleBit; }
    QCheckBox *StartBox() const { return ckFrameStart; }
    QCheckBox *StopBox() const { return ckFrameStop; }
    QCheckBox *TaErrorBox() const { return ckTAErr; }

protected slots:
    void on_bnDefault_clicked() override;

private:
    MDIO_ClauseStruct *m_mdio = nullptr;
    QGroupBox *gbSimpleTrig;
    QGroupBox *gbClauseTrig;
    QCheckBox *ckFrameStart;
    QCheckBox *ckFrameStop;
    QCheckBox *ckTAErr;
    QComboBox *cbClockEdge;
    QSpinBox *spIdleBit;
    QSpinBox *spMDC;
    QSpinBox *spMDIO;
    VxSpinBox *m_mdc;
    VxSpinBox *m_mdioBox;
};
