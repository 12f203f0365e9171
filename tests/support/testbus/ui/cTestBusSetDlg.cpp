/*
 * Builds the settings page from the shared channel and threshold widgets and moves values between
 * them and the module's parameters. The constructor sets up the panel and then loads it; SettingOK
 * writes the controls back, while SettingDefault changes the controls only, so defaults reach the
 * parameters with the next SettingOK.
 */
#include "tests/support/testbus/ui/cTestBusSetDlg.h"

#include "protocol/core/ProtocolPageHelpers.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "tests/support/testbus/core/cTestBusParam.h"

#include <QVBoxLayout>

const int cTestBusSetDlg::kBaudRates[] = {9600, 19200, 57600, 115200};

namespace {
// Used when the device's channel count is zero or less, so that the page can be built without a
// device.
constexpr int kChannelsWithoutDevice = 16;
}

cTestBusSetDlg::cTestBusSetDlg(cProtocolModule *module, QWidget *parent) : cCommonSetDlg(parent), m_module(module)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ChannelWidget());
    layout->addWidget(ThresWidget());
    layout->addStretch();

    const int channels = DeviceChannelCount();
    cChannelWidget *panel = ChannelWidget();
    panel->CaptureChannelBits = TestBusLayout::kLineBit;
    panel->Setup(channels > 0 ? channels : kChannelsWithoutDevice, 2, cChannelWidget::LaPortOnly, ThresWidget(),
                 false, false);
    // Signal 0 is RX and signal 1 is TX; Load, SettingOK and SettingDefault rely on the same
    // numbering.
    panel->SetSignalLabel(0, QStringLiteral("RX"));
    panel->SetSignalLabel(1, QStringLiteral("TX"));
    panel->SetDataRateInput(tr("Baud Rate:"), false, 0);
    for (int rate : kBaudRates)
        panel->AddDataRateChoice(QString::number(rate));
    // The stored values go in before the change signals are connected.
    Load();
    ConnectChangeSignals(this);
}

void cTestBusSetDlg::Load()
{
    const auto *param = m_module ? static_cast<cTestBusParam *>(m_module->Param()) : nullptr;
    if (!param)
        return;
    ChannelWidget()->SetChannel(0, param->RxChannel());
    ChannelWidget()->SetChannel(1, param->TxChannel());
    ChannelWidget()->SetDataRate(param->BaudRate());
    ThresWidget()->SetThreshold(qint16(param->ThresholdMv()));
}

void cTestBusSetDlg::SettingOK()
{
    // Rate detection is stopped before the rate is read below.
    ChannelWidget()->StopDataRateDetection();
    auto *param = m_module ? static_cast<cTestBusParam *>(m_module->Param()) : nullptr;
    if (!param)
        return;
    param->SetRxChannel(ChannelWidget()->Channel(0));
    param->SetTxChannel(ChannelWidget()->Channel(1));
    param->SetBaudRate(ChannelWidget()->DataRate());
    // This setter also refreshes the two threshold copies in the common header.
    param->SetThresholdMv(ThresWidget()->Threshold());
}

void cTestBusSetDlg::SettingDefault()
{
    ChannelWidget()->SetPortSelection(false);
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetChannel(1, 1);
    ChannelWidget()->SetDataRate(TestBusLayout::kDefaultBaud);
    ThresWidget()->SetThreshold(TestBusLayout::kDefaultThreshold);
}
