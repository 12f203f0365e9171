/*
 * Shows the MDIO parameters and writes them back on OK. The constructor fills the controls from
 * the parameter block, or from the defaults when there is no parameter object. SettingDefault
 * changes the controls alone, so nothing reaches the block until SettingOK runs.
 */
#include "protocol/mdio/ui/cMDIOSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

cMDIOSetDlg::cMDIOSetDlg(cProtocolParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_ckBypassTAErr(nullptr)
{
    setWindowTitle(tr("MDIO Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(727, 729);
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    m_ckBypassTAErr = new QCheckBox(tr("Bypass TA (Turnaround) error"), options);
    m_ckBypassTAErr->setObjectName(QStringLiteral("m_ckBypassTAErr"));
    (new QVBoxLayout(options))->addWidget(m_ckBypassTAErr);
    auto *channelGrid = new QGridLayout;
    channelGrid->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    channelGrid->setContentsMargins(0, 0, 0, 0);
    auto *thresholdGrid = new QGridLayout;
    thresholdGrid->setObjectName(QStringLiteral("m_ThresGridLayout"));
    thresholdGrid->setContentsMargins(0, 0, 0, 0);
    LayOutChannelsFirst(channelGrid, {options}, thresholdGrid);
    // The order of the names fixes the indexes used throughout this page: channel 0 is MDC and
    // channel 1 is MDIO.
    SetupBusChannels(kLineBit, {QStringLiteral("MDC"), QStringLiteral("MDIO")}, cChannelWidget::LaPortOnly);
    // A null b stands for a missing parameter object, and each control below then falls back to
    // its default.
    const quint8 *b = m_param ? m_param->Block() : nullptr;
    ChannelWidget()->SetChannel(0, b ? m_param->Field(kMdcChannelOffset) : kDefaultMdcChannel);
    ChannelWidget()->SetChannel(1, b ? m_param->Field(kMdioChannelOffset) : kDefaultMdioChannel);
    m_ckBypassTAErr->setChecked(b ? b[kBypassOffset] != 0 : true);
    // The threshold can't be edited while the port flag is set.
    ThresWidget()->SetEnabled(!(m_param && m_param->PortFlag()));
    ThresWidget()->SetThreshold(b ? Block::Read<qint16>(b, Block::Threshold1Offset)
                                  : qint16(kDefaultThreshold));
    // The signals are connected after the controls are filled, so that loading the stored values
    // doesn't count as a change by the user.
    ConnectChangeSignals(this);
}

void cMDIOSetDlg::SettingOK()
{
    cChannelWidget *channels = ChannelWidget();
    // Detection is stopped even when there is no parameter object to write to.
    channels->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    const int mdc = channels->Channel(0);
    const int mdio = channels->Channel(1);
    // The same two channels go into their own fields here and into the channel mask below, so the
    // two places have to be changed together.
    m_param->SetField(kMdcChannelOffset, mdc);
    m_param->SetField(kMdioChannelOffset, mdio);
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({mdio, mdc}));
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    b[kBypassOffset] = m_ckBypassTAErr->isChecked() ? 1 : 0;
    // The page offers logic channels only, so accepting it leaves port mode.
    m_param->SetPortFlag(false);
    // The option bit has no control on this page, and neither has the sample rate below; each OK
    // sets both back to their defaults.
    m_param->SetField(kOptionBitOffset, kDefaultOptionBit);
    // The block keeps the threshold as a signed 16-bit value, which the constructor reads back in
    // the same width.
    Block::Write<qint16>(b, Block::Threshold1Offset, qint16(ThresWidget()->Threshold()));
    m_param->SetSampleRate(kDefaultSampleRate);
}

void cMDIOSetDlg::SettingDefault()
{
    ChannelWidget()->SetChannel(0, kDefaultMdcChannel);
    ChannelWidget()->SetChannel(1, kDefaultMdioChannel);
    ThresWidget()->SetThreshold(qint16(kDefaultThreshold));
    // Bypassing is the default here as well as in the constructor's fallback.
    m_ckBypassTAErr->setChecked(true);
}
