/*
 * Declares a dialog that edits a trigger record through base class overrides, with its working
 * values split between m_can and the widgets. ExchangeData moves data both ways, and the accessors
 * give callers the widgets themselves.
 */
#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class CAN_ClauseStruct;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ProtocolRateCombo;
class QSpinBox;
class VxSpinBox;

// The CAN trigger dialog (trigger type 7): the probed line (CAN L or CAN H)
// and its analyzer channel, the bit rate, the simple frame conditions and
// the clause program of up to eight CAN events.
class CAN_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    // record must not be null, as the constructor dereferences it to build the clause; ignored has
    // no effect.
    CAN_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent = nullptr);
    ~CAN_Trigger() override;

    // True writes the widgets into the clause and stores it, false fills the widgets; both return
    // true.
    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int canPort) override;
    bool UsesExtPin() override;
    QStringList GetChannelLabels() override;
    int GetTrigChannel() override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    CAN_ClauseStruct *CanClause() const { return m_can; }
    ProtocolRateCombo *RateBox() const { return m_rate; }
    VxSpinBox *ChannelBox(int line) const { return line == 0 ? m_lowChannel : m_highChannel; }
    QRadioButton *LineRadio(int line) const { return line == 0 ? m_low : m_high; }
    QCheckBox *Condition(int bit) const { return bit >= 0 && bit < 6 ? m_conditions[bit] : nullptr; }

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;
    void on_bnOK_clicked() override;

private slots:
    void on_raLaPort_3_clicked();
    void on_raCAN_Port_clicked();
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();

private:
    void ShowLine(bool high);

    CAN_ClauseStruct *m_can;
    // Indexed by flag bit, not by display order: 5 is Start of frame, 0 is Overload frame.
    QCheckBox *m_conditions[6];
    QRadioButton *m_low;
    QRadioButton *m_high;
    VxSpinBox *m_lowChannel;
    VxSpinBox *m_highChannel;
    QComboBox *m_lineInput;
    // Hidden holder of the channel that is saved; OK fills it from the box of the checked line.
    QSpinBox *m_channel;
    QRadioButton *m_laPort;
    QRadioButton *m_canPort;
    ProtocolRateCombo *m_rate;
};
