#pragma once

#include "trigger/protocol/ui/ProtocolTriggerDialog.h"

class UART_ClauseStruct;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class ProtocolRateCombo;
class VxSpinBox;

// The UART trigger dialog (trigger type 14): the Tx and Rx channels, their
// idle level, the bit rate, the character format, the simple frame and
// parity conditions and the clause program of up to four UART events. The
// event editors follow the chosen data width (setDataWidth).
class UART_Trigger : public ProtocolTriggerDialog
{
    Q_OBJECT

public:
    // portAvailable: whether the instrument's own UART port may be chosen
    // (no caller offers it).
    UART_Trigger(TrigRecord *record, int ignored, int channelCount, bool portAvailable,
                 QWidget *parent = nullptr);
    ~UART_Trigger() override;

    bool ExchangeData(bool save) override;
    void MakeRateDefaultRecord(TrigRecord *record, int uartPort) override;
    bool UsesExtPin() override;
    QStringList GetChannelLabels() override;
    int GetTrigChannel() override;
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override;

    UART_ClauseStruct *UartClause() const { return m_uart; }
    int DataWidth() const { return m_width; }
    ProtocolRateCombo *RateBox() const { return m_rate; }
    VxSpinBox *TxBox() const { return m_txBox; }
    VxSpinBox *RxBox() const { return m_rxBox; }
    QComboBox *IdleBox() const { return m_idle; }
    QComboBox *DataBitsBox() const { return m_dataBits; }
    QComboBox *StopBitsBox() const { return m_stopBits; }
    QComboBox *ParityBox() const { return m_parity; }
    QCheckBox *StartFrameBox() const { return m_startFrame; }
    QCheckBox *EndFrameBox() const { return m_endFrame; }
    QCheckBox *BreakFrameBox() const { return m_breakFrame; }
    QCheckBox *ParityErrorBox() const { return m_parityError; }
    QRadioButton *UartPortRadio() const { return m_uartPort; }
    QRadioButton *LaPortRadio() const { return m_laPort; }

signals:
    void setDataWidth(int width);

protected:
    void AddRateBytes(const TrigRecord &record, QByteArray &block) const override;

protected slots:
    void on_bnDefault_clicked() override;

private slots:
    void on_cbDataBit_currentIndexChanged(int index);
    void on_raUART_Port_clicked();
    void on_raLaPort_3_clicked();

private:
    UART_ClauseStruct *m_uart;
    bool m_portAvailable;
    int m_width = 8;
    QCheckBox *m_startFrame;
    QCheckBox *m_endFrame;
    QCheckBox *m_breakFrame;
    QCheckBox *m_parityError;
    QRadioButton *m_uartPort;
    QRadioButton *m_laPort;
    QComboBox *m_idle;
    QLabel *m_txLabel;
    QLabel *m_rxLabel;
    QSpinBox *m_tx;
    QSpinBox *m_rx;
    VxSpinBox *m_txBox;
    VxSpinBox *m_rxBox;
    ProtocolRateCombo *m_rate;
    QComboBox *m_dataBits;
    QComboBox *m_stopBits;
    QComboBox *m_parity;
};
