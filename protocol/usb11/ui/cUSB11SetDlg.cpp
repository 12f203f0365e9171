/*
 * Edits the USB 1.1 parameters through the shared channel and threshold widgets. The constructor
 * loads the widgets from the parameter object, SettingOK writes them back, and SettingDefault
 * changes the widgets alone, so its values reach the parameters with the next SettingOK. A null
 * parameter object is allowed: the page then shows defaults and stores nothing.
 */
#include "protocol/usb11/ui/cUSB11SetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/cUSB11Param.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QGridLayout>

using namespace USB11Layout;
namespace Block = ProtocolConfigBlock;

namespace {
struct RateEntry
{
    const char *text;
    quint32 rate;
};
// The rate list in kbit/s; it ends at the entry of rate 0.
const RateEntry kRates[] = {{"12000", kFullSpeedRate}, {"1500", kLowSpeedRate}, {"", 0}};
constexpr int kRateKindKbps = 2;
} // namespace

cUSB11SetDlg::cUSB11SetDlg(cUSB11Param *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_ChannelGridLayout(new QGridLayout), m_ThresGridLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("cUSB11SetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(715, 554);
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    LayOutChannelsFirst(m_ChannelGridLayout, {}, m_ThresGridLayout);

    cChannelWidget *channels = ChannelWidget();
    SetupBusChannels(kDetectionWidth, {tr("Dp"), tr("Dn")}, cChannelWidget::NoPortPicture);
    // Widget channel 0 is D+ and channel 1 is D-; SettingOK reads them back by the same positions.
    channels->SetChannel(0, m_param ? m_param->DpChannel() : 0);
    channels->SetChannel(1, m_param ? m_param->DnChannel() : 1);
    channels->SetDataRateInput(tr("Data Rate:"), false, kRateKindKbps);
    for (const RateEntry *entry = kRates; entry->rate != 0; ++entry)
        channels->AddDataRateChoice(QString::fromLatin1(entry->text));
    // The stored bit rate is read back through GetDivider().
    channels->SetDataRate(int(m_param ? m_param->GetDivider() : kFullSpeedRate));
    const bool own = m_param && m_param->PortFlag();
    // The threshold can be edited only while the instrument's own port is not in use.
    ThresWidget()->SetEnabled(!own);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // Opening the page already puts the mode code into the block, before any SettingOK.
    if (m_param)
        Block::Write<qint32>(m_param->Block(), kModeCodeOffset, kModeCode);
    // Connected last, so that filling the widgets above does not count as a change by the user.
    ConnectChangeSignals(this);
}

void cUSB11SetDlg::SettingOK()
{
    // Placed before the null check, so a running detection ends even when there is nothing to
    // store.
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(ChannelWidget()->IsExtPortSelected());
    const int dp = ChannelWidget()->Channel(0);
    const int dn = ChannelWidget()->Channel(1);
    m_param->SetDpChannel(dp);
    m_param->SetDnChannel(dn);
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({dn, dp}));
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    // A rate that is no number keeps the one stored: a bit rate of 0 would
    // give the instrument no bit time.
    const int rate = ChannelWidget()->DataRate();
    if (rate > 0)
        m_param->SetDataRate(quint32(rate));
    Block::Write<qint32>(b, kModeCodeOffset, kModeCode);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cUSB11SetDlg::SettingDefault()
{
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetChannel(1, 1);
    // Undoes the disabling that the constructor applies for the own port.
    ThresWidget()->SetEnabled(true);
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
