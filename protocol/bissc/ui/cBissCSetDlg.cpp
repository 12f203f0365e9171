#include "protocol/bissc/ui/cBissCSetDlg.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/bissc/core/cBissCParam.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

cBissCSetDlg::cBissCSetDlg(cBissCParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_EtBitLength(new QTextEdit(this)), m_ThresGridLayout(new QGridLayout),
      m_ChannelGridLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("cBissCSetDlg"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *options = new QGroupBox(tr("Serial data length (bits)"), this);
    options->setObjectName(QStringLiteral("groupBox"));
    auto *optionsLayout = new QVBoxLayout(options);
    m_EtBitLength->setObjectName(QStringLiteral("m_EtBitLength"));
    m_EtBitLength->setAcceptRichText(false);
    m_EtBitLength->setFixedHeight(m_EtBitLength->fontMetrics().height() * 2);
    optionsLayout->addWidget(m_EtBitLength);
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);

    SetupBusChannels(kLineBit, {tr("MA"), tr("SLO")}, cChannelWidget::NoPortPicture);
    ChannelWidget()->SetChannel(0, m_param ? m_param->MaChannel() : kDefaultMaChannel);
    ChannelWidget()->SetChannel(1, m_param ? m_param->SloChannel() : kDefaultSloChannel);
    m_EtBitLength->setPlainText(QString::number(m_param ? m_param->DataLength() : kDefaultLength));
    ThresWidget()->SetEnabled(!(m_param && m_param->PortFlag()));
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    ConnectChangeSignals(this);
}

int cBissCSetDlg::ConfirmedLength(const QString &text, int previous)
{
    bool ok = false;
    const qint64 bits = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return previous;
    // The configuration block holds the length in one byte.
    return int(std::clamp<qint64>(bits, kMinLength, kMaxLength));
}

void cBissCSetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(ChannelWidget()->IsExtPortSelected());
    const int ma = ChannelWidget()->Channel(0);
    const int slo = ChannelWidget()->Channel(1);
    m_param->SetChannels(ma, slo);
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({ma, slo}));
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    m_param->SetSampleRate(kDefaultSampleRate);
    Block::Write<qint32>(b, kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(ThresWidget()->Threshold());
    m_param->SetDataLength(ConfirmedLength(m_EtBitLength->toPlainText(), m_param->DataLength()));
}

void cBissCSetDlg::SettingDefault()
{
    ChannelWidget()->SetChannel(0, kDefaultMaChannel);
    ChannelWidget()->SetChannel(1, kDefaultSloChannel);
    ThresWidget()->SetThreshold(kDefaultThreshold);
    m_EtBitLength->setPlainText(QString::number(kDefaultLength));
}
