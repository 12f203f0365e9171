#include "protocol/i2c/ui/cI2CSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

cI2CSetDlg::cI2CSetDlg(cI2CParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_CB_AddrMode(new QComboBox(this)),
      m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout)
{
    setWindowTitle(tr("I2C Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_CB_AddrMode->setObjectName(QStringLiteral("m_CB_AddrMode"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(m_CB_AddrMode);
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);

    cChannelWidget *channels = ChannelWidget();
    SetupBusChannels(kDetectionCode, {QStringLiteral("SCK"), QStringLiteral("SDA")}, cChannelWidget::NoPortPicture);
    const bool own = m_param && m_param->PortFlag();
    channels->SetChannel(0, own || !m_param ? 0 : m_param->SclChannel());
    channels->SetChannel(1, own || !m_param ? 1 : m_param->SdaChannel());
    m_CB_AddrMode->addItems({tr("7-bit addressing"), tr("7-bit addressing (Include R/W in Address)"),
                             tr("10-bit addressing")});
    m_CB_AddrMode->setCurrentIndex(m_param ? qBound(0, m_param->AddrMode(), 2) : 0);
    ThresWidget()->SetEnabled(!own);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    ConnectChangeSignals(this);
}

void cI2CSetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    const bool own = ChannelWidget()->IsExtPortSelected();
    m_param->SetPortFlag(own);
    const int scl = ChannelWidget()->Channel(0);
    const int sda = ChannelWidget()->Channel(1);
    m_param->SetSclChannel(scl);
    m_param->SetSdaChannel(sda);
    if (own) {
        Block::Write<quint16>(b, Block::PortChannelMaskOffset, kPortMaskOwnPort);
    } else {
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({sda, scl}));
        Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    }
    m_param->SetAddrMode(m_CB_AddrMode->currentIndex());
    m_param->SetSampleRate(kDefaultSampleRate);
    Block::Write<qint32>(b, kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cI2CSetDlg::SettingDefault()
{
    ChannelWidget()->SetPortSelection(false);
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetChannel(1, 1);
    m_CB_AddrMode->setCurrentIndex(0);
    ThresWidget()->SetThreshold(kDefaultThreshold);
    ThresWidget()->SetEnabled(true);
}
