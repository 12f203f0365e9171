/*
 * Fills the CAN settings page from a parameter object and copies the widgets back into it when the
 * page is confirmed. The constructor picks one of two channel layouts, with or without the
 * instrument's port, sets the values and connects the change signals last. SettingOK passes the
 * stored parameter object to Update, which reads the widgets again. SettingDefault touches the
 * widgets only, so its values reach the parameters with a later Update.
 */
#include "protocol/can/ui/cCANSetDlg.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANParam.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QFormLayout>
#include <QGridLayout>

#include <algorithm>

using namespace CANLayout;
namespace Block = ProtocolConfigBlock;

cCANSetDlg::cCANSetDlg(cCANParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("cCANSetDlg"));
    setWindowTitle(tr("CAN Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout_2"));
    m_ThresGridLayout->addWidget(ThresWidget());
    m_ChannelGridLayout->addWidget(ChannelWidget());
    form->addRow(m_ThresGridLayout);
    form->addRow(m_ChannelGridLayout);

    cChannelWidget *channels = ChannelWidget();
    // Without a parameter object the port counts as not offered, and the page still opens with
    // channel 0 and the default rate and threshold.
    const bool offered = m_param && m_param->CanPortOffered();
    const bool own = offered && m_param->PortFlag();
    if (offered) {
        channels->CaptureChannelBits = kDetectionCode;
        channels->Setup(kPortChannelCount, 1, cChannelWidget::CanPort, ThresWidget(), own, false);
        channels->SetSignalLabel(0, tr("Channel"));
        channels->SetExtPortText(tr("CAN Port"), false);
        channels->SetPortSelection(own);
    } else {
        SetupBusChannels(kDetectionCode, {tr("Channel")}, cChannelWidget::NoPortPicture);
    }
    channels->SetChannel(0, m_param ? m_param->Channel() : 0);
    channels->SetDataRateInput(tr("Data Rate:"), true, 0);
    channels->SetDataRate(int(m_param ? m_param->GetDivider() : kDefaultBitRate));
    // The threshold can be edited only while a signal channel is the source; Update leaves the
    // stored threshold alone in the other case.
    ThresWidget()->SetEnabled(!own);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    ConnectChangeSignals(this);
}

void cCANSetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    Update(m_param);
}

void cCANSetDlg::Update(cCANParam *param)
{
    if (!param)
        return;
    quint8 *b = param->Block();
    // A port selection counts only where the parameters offer the port; otherwise the flag is
    // stored as false.
    const bool own = param->CanPortOffered() && ChannelWidget()->IsExtPortSelected();
    param->SetPortFlag(own);
    Block::Write<qint32>(b, kOptionBitOffset, kDefaultOptionBit);
    // Clamped as a signed 64-bit value before the cast, so a negative rate cannot wrap to a huge
    // unsigned one.
    const quint32 rate = quint32(std::clamp<qint64>(ChannelWidget()->DataRate(), kMinBitRate, kMaxBitRate));
    param->SetDivider(rate);
    // Widened to 64 bits before multiplying, so the product does not wrap at 32 bits.
    param->SetSampleRate(quint64(kSamplesPerBitOnPage) * rate);
    const int channel = ChannelWidget()->Channel(0);
    param->SetChannel(channel);
    if (own) {
        Block::Write<quint16>(b, Block::PortChannelMaskOffset, kPortMaskOwnPort);
    } else {
        Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({channel}));
        param->SetThreshold(ThresWidget()->Threshold());
    }
}

void cCANSetDlg::SettingDefault()
{
    ChannelWidget()->SetPortSelection(true);
    ChannelWidget()->SetChannel(0, 0);
    ThresWidget()->SetEnabled(false);
    // A separate constant from kDefaultThreshold, which the constructor falls back to without
    // parameters.
    ThresWidget()->SetThreshold(kPageDefaultThreshold);
}
