#pragma once

#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/ui/cCommonSetDlg.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class VxSpinBox;
class cPWMParam;

// The PWM settings page: which of PWM #1 to #6 are measured (always a
// prefix: a channel is offered once the one before it is on), the pulse and
// direction channels of each, the direction's polarity, the graph kind, the
// sample rate, the RS-485 options and the threshold. It writes the block
// only in Update (OK).
class cPWMSetDlg : public cCommonSetDlg
{
    Q_OBJECT
public:
    explicit cPWMSetDlg(cPWMParam *param, QWidget *parent = nullptr);

    // The highest channel a spin box offers: the device's channels, but no
    // more than the level word carries (channel 15).
    static int HighestChannel(int deviceChannels);

    QGroupBox *ChannelGroup(int k) const { return m_group[k]; }
    QCheckBox *DirectionBox(int k) const { return m_direction[k]; }
    QComboBox *DirectionMessage(int k) const { return m_message[k]; }
    VxSpinBox *PulseSpin(int k) const { return m_pulse[k]; }
    VxSpinBox *DirectionSpin(int k) const { return m_directionSpin[k]; }
    QRadioButton *GraphButton(int graph) const { return m_graph[graph]; }
    QComboBox *SampleRateBox() const { return m_sampleRate; }
    QCheckBox *Rs485TxBox() const { return m_rs485Tx; }
    QCheckBox *Rs485RxBox() const { return m_rs485Rx; }

public slots:
    void SettingOK() override;
    void SettingDefault() override;
    void Update(cPWMParam *param);
    // The bodies of the clicked slots: channel n is 1 to 6, k is 0 to 5.
    void OnChannelGroupClicked(int n, bool checked);
    void OnDirectionClicked(int k, bool checked);
    void OnRs485TxClicked(bool checked);
    void OnRs485RxClicked(bool checked);

private:
    void BuildForm();
    void ShowBlock();

    cPWMParam *m_param;
    QGroupBox *m_group[PWMLayout::kChannels] = {};
    QCheckBox *m_direction[PWMLayout::kChannels] = {};
    QComboBox *m_message[PWMLayout::kChannels] = {};
    VxSpinBox *m_pulse[PWMLayout::kChannels] = {};
    VxSpinBox *m_directionSpin[PWMLayout::kChannels] = {};
    QRadioButton *m_graph[3] = {};
    QButtonGroup *m_graphGroup = nullptr;
    QComboBox *m_sampleRate = nullptr;
    QCheckBox *m_rs485Tx = nullptr;
    QCheckBox *m_rs485Rx = nullptr;
    QGridLayout *m_ThresGridLayout = nullptr;
};
