/*
 * Builds the setting page and carries values between its controls and the parameter block. The
 * constructor loads the controls from m_param, SettingDefault changes the controls alone, and
 * SettingOK writes them to the block. Whether the device offers the RS-485 port decides how the
 * channel widget is set up, and selecting that port disables the threshold. The page can also open
 * without parameters; it then shows defaults, and SettingOK stores nothing.
 */
#include "protocol/profibus/ui/cProfiBusSetDlg.h"

#include "protocol/core/DataRateReadout.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/cProfiBusParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace ProfiBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// In bits per second. At ten samples a bit the highest needs 120000000 samples a second, still
// below the 200000000 that cProfiBusParam::LoadBlock accepts.
const char *const kBaudPresets[] = {"9600",   "19200",   "45450",   "93750",   "187500",   "500000",
                                    "1500000", "3000000", "6000000", "9000000", "12000000"};
} // namespace

cProfiBusSetDlg::cProfiBusSetDlg(cProfiBusParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_CB_Polarity(new QComboBox(this)),
      m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout), m_baudNotice(new QLabel(this))
{
    setObjectName(QStringLiteral("cProfiBusSetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(715, 554);
    m_CB_Polarity->setObjectName(QStringLiteral("m_CB_Polarity"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    m_baudNotice->setObjectName(QStringLiteral("m_lbBaudNotice"));
    m_baudNotice->setWordWrap(true);

    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_2"));
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(m_CB_Polarity);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    auto *thresholds = new QWidget(this);
    thresholds->setObjectName(QStringLiteral("gridLayoutWidget"));
    // The grids were created without a parent; setLayout gives each to its widget, which owns it
    // from then on.
    thresholds->setLayout(m_ThresGridLayout);
    auto *channels = new QWidget(this);
    channels->setObjectName(QStringLiteral("gridLayoutWidget_2"));
    channels->setLayout(m_ChannelGridLayout);
    layout->addWidget(thresholds);
    layout->addWidget(channels);
    layout->addWidget(m_baudNotice);
    layout->addStretch();
    m_ThresGridLayout->addWidget(ThresWidget());
    m_ChannelGridLayout->addWidget(ChannelWidget());

    cChannelWidget *widget = ChannelWidget();
    const bool offered = PortOffered();
    // PortOffered() is false without parameters, so m_param is only followed here when it is set.
    const bool own = offered && m_param->PortFlag();
    if (offered) {
        widget->CaptureChannelBits = kDetectionWidth;
        widget->Setup(kPortChannelCount, 1, cChannelWidget::Rs485TxPort, ThresWidget(), own, false);
        widget->SetSignalLabel(0, QStringLiteral("ProfiBus"));
        widget->SetExtPortText(tr("RS485 Tx Port"), false);
        widget->SetPortSelection(own);
    } else {
        SetupBusChannels(kDetectionWidth, {QStringLiteral("ProfiBus")}, cChannelWidget::NoPortPicture);
    }
    widget->SetChannel(0, m_param ? m_param->Channel() : 0);
    widget->SetDataRateInput(tr("Baud Rate:"), false, DataRateReadout::BitRate);
    for (const char *preset : kBaudPresets)
        widget->AddDataRateChoice(QString::fromLatin1(preset));
    widget->SetDataRate(int(m_param ? m_param->BaudRate() : SerialBaudRule::kDefault));
    // The list index is the polarity value itself, 0 for low and 1 for high, and SettingOK stores
    // it unchanged, so the order of the items must stay.
    m_CB_Polarity->addItems({tr("Start bit is Low"), tr("Start bit is High")});
    m_CB_Polarity->setCurrentIndex(m_param ? qBound(0, m_param->Polarity(), 1) : kDefaultPolarity);
    ThresWidget()->SetEnabled(!own);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // These keep the threshold control in step when the user switches between the channels and the
    // port while the page is open.
    connect(widget, &cChannelWidget::sig_LAPortSelect, this, [this] { ThresWidget()->SetEnabled(true); });
    connect(widget, &cChannelWidget::sig_ExtPortSelect, this, [this] { ThresWidget()->SetEnabled(false); });
    if (m_param)
        Block::Write<qint32>(m_param->Block(), kShiftOffset, kShiftValue);
    // Connected last, so that filling the controls above does not count as a change by the user.
    ConnectChangeSignals(this);
}

bool cProfiBusSetDlg::PortOffered() const
{
    return m_param && m_param->Rs485PortOffered();
}

QString cProfiBusSetDlg::BaudNotice() const
{
    return m_baudNotice->text();
}

void cProfiBusSetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    // Both conditions are needed: on a device without the port, a port flag from a stored block is
    // cleared by the next line.
    const bool own = PortOffered() && ChannelWidget()->IsExtPortSelected();
    m_param->SetPortFlag(own);
    if (own) {
        m_param->SetChannel(kPortChannel);
        Block::Write<quint16>(b, Block::PortChannelMaskOffset, kPortChannelMask);
    } else {
        const int channel = ChannelWidget()->Channel(0);
        m_param->SetChannel(channel);
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({channel}));
        Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    }
    // A rate of 0 or no number keeps the stored one: the instrument needs a
    // bit time; one beyond the limits takes the nearest.
    QString notice;
    // The arguments are worked out before the call, so the fallback given to Confirmed is still
    // the old rate. SetBaudRate then replaces the sample rate too: 1500000 baud gives 15000000
    // samples a second.
    m_param->SetBaudRate(SerialBaudRule::Confirmed(ChannelWidget()->DataRate(), m_param->BaudRate(),
                                                   SerialBaudRule::kHighest, &notice));
    // Set on each OK, so an empty notice removes the one left by an earlier entry.
    m_baudNotice->setText(notice);
    m_param->SetPolarity(m_CB_Polarity->currentIndex());
    Block::Write<qint32>(b, kShiftOffset, kShiftValue);
    // Stored even while the port is selected and the control is disabled, so the value is still
    // there when the user goes back to an LA channel.
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cProfiBusSetDlg::SettingDefault()
{
    ChannelWidget()->StopDataRateDetection();
    const bool offered = PortOffered();
    // The port is selected wherever the device has one, unlike cProfiBusParam::SetDefaults, which
    // clears the port flag. The block itself changes only with SettingOK.
    ChannelWidget()->SetPortSelection(offered);
    ChannelWidget()->SetChannel(0, 0);
    m_CB_Polarity->setCurrentIndex(kDefaultPolarity);
    ChannelWidget()->SetDataRate(int(SerialBaudRule::kDefault));
    // The threshold belongs to an LA channel, which a device without the
    // port always uses.
    ThresWidget()->SetEnabled(!offered);
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
