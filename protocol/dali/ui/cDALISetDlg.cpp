#include "protocol/dali/ui/cDALISetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/core/cDALIParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

cDALISetDlg::cDALISetDlg(cDALIParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_CB_Polarity(new QComboBox(this)),
      m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout)
{
    setWindowTitle(tr("DALI Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(747, 672);
    m_CB_Polarity->setObjectName(QStringLiteral("m_CB_Polarity"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    auto *polarity = new QGroupBox(tr("Polarity"), this);
    polarity->setObjectName(QStringLiteral("groupBox"));
    auto *polarityLayout = new QVBoxLayout(polarity);
    polarityLayout->addWidget(m_CB_Polarity);
    LayOutBusPage(polarity, m_ThresGridLayout, m_ChannelGridLayout);

    cChannelWidget *channels = ChannelWidget();
    const bool offered = m_param && m_param->Rs485PortOffered();
    const bool own = offered && m_param->PortFlag();
    if (offered) {
        channels->CaptureChannelBits = kLineBit;
        channels->Setup(kPortChannel, 1, cChannelWidget::Rs485TxPort, ThresWidget(), own, false);
        channels->SetSignalLabel(0, QStringLiteral("DALI"));
        channels->SetExtPortText(tr("RS485 Tx Port"), false);
        channels->SetPortSelection(own);
    } else {
        SetupBusChannels(kLineBit, {QStringLiteral("DALI")}, cChannelWidget::NoPortPicture);
    }
    channels->SetChannel(0, m_param ? m_param->Channel() : 0);
    channels->SetDataRateInput(tr("Baud Rate:"), true, 0);
    channels->SetDataRate(int(OpeningRate(m_param)));
    m_CB_Polarity->addItems({QStringLiteral("D+"), QStringLiteral("D-")});
    m_CB_Polarity->setCurrentIndex(m_param ? qBound(0, m_param->Polarity(), 1) : 0);
    m_CB_Polarity->setEnabled(!own);
    ThresWidget()->SetEnabled(!own);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    connect(channels, &cChannelWidget::sig_LAPortSelect, this, &cDALISetDlg::on_ch_widget_la);
    connect(channels, &cChannelWidget::sig_ExtPortSelect, this, &cDALISetDlg::on_ch_widget_ext);
    ConnectChangeSignals(this);
}

quint32 cDALISetDlg::OpeningRate(const cDALIParam *param)
{
    // A page opened on a stored rate shows it; only the block's untouched
    // default opens at the bus's usual 1200 bit/s. Nothing is written here.
    const quint32 stored = param ? param->GetDivider() : kDefaultBitRate;
    if (stored == kDefaultBitRate || stored == 0)
        return kPageBitRate;
    return std::clamp(stored, kMinBitRate, kMaxBitRate);
}

void cDALISetDlg::on_ch_widget_la()
{
    m_CB_Polarity->setEnabled(true);
}

void cDALISetDlg::on_ch_widget_ext()
{
    m_CB_Polarity->setEnabled(false);
}

void cDALISetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    const bool own = m_param->Rs485PortOffered() && ChannelWidget()->IsExtPortSelected();
    m_param->SetPortFlag(own);
    const int channel = ChannelWidget()->Channel(0);
    m_param->SetChannel(channel);
    if (own) {
        Block::Write<quint16>(b, Block::PortChannelMaskOffset, kPortMaskOwnPort);
    } else {
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({channel}));
        Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    }
    m_param->SetPolarity(m_CB_Polarity->currentIndex());
    const quint32 rate = quint32(std::clamp<qint64>(ChannelWidget()->DataRate(), kMinBitRate, kMaxBitRate));
    m_param->SetDivider(rate);
    m_param->SetShownRate(rate);
    m_param->SetSampleRate(kPageSampleRate);
    Block::Write<qint32>(b, kModeBitOffset, kDefaultModeBit);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cDALISetDlg::SettingDefault()
{
    ChannelWidget()->SetChannel(0, 0);
    ThresWidget()->SetEnabled(false);
    ThresWidget()->SetThreshold(kPageDefaultThreshold);
    m_CB_Polarity->setCurrentIndex(0);
}
