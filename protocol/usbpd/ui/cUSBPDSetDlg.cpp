/*
 * Edits the USB PD parameters through widgets filled once in the constructor. Changes stay in the
 * widgets until SettingOK copies them into the parameter block. The data rate passes through
 * DataRateAccepted both for its red marking and before it is stored, so what is shown as refused
 * is also what is not saved. Without a parameter object the page shows defaults and SettingOK
 * stores nothing.
 */
#include "protocol/usbpd/ui/cUSBPDSetDlg.h"

#include "protocol/core/DataRateReadout.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cUSBPDParam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
const char kUSBPDRateRejectedStyle[] = "QLineEdit { color: red; }";
} // namespace

cUSBPDSetDlg::cUSBPDSetDlg(cUSBPDParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_ChannelGridLayout(new QGridLayout),
      m_ThresGridLayout(new QGridLayout), m_options(new QGroupBox(tr("Options"), this)),
      m_CK_5b(new QCheckBox(tr("Show 5b value"), m_options))
{
    setObjectName(QStringLiteral("cUSBPDSetDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(799, 707);
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_options->setObjectName(QStringLiteral("groupBox_3"));
    m_options->setMinimumHeight(131);
    m_CK_5b->setObjectName(QStringLiteral("m_CK_5b"));
    m_CK_5b->setGeometry(40, 30, 221, 19);
    LayOutChannelsFirst(m_ChannelGridLayout, {m_options}, m_ThresGridLayout);

    cChannelWidget *channels = ChannelWidget();
    SetupBusChannels(kLineBit, {tr("CC")}, cChannelWidget::NoPortPicture);
    channels->SetChannel(0, m_param ? m_param->CcChannel() : 0);
    channels->SetDataRateInput(tr("Data Rate:"), true, DataRateReadout::HalfRate);
    channels->SetDataRate(int(m_param ? m_param->DataRate() : kDefaultDataRate));
    // The edit belongs to the channel widget and is looked up by its object name; if none is
    // found, the page works without the red marking.
    m_rateEdit = channels->findChild<QLineEdit *>(QStringLiteral("m_DataRateEdit"));
    if (m_rateEdit)
        connect(m_rateEdit, &QLineEdit::textChanged, this, &cUSBPDSetDlg::MarkDataRate);
    m_CK_5b->setChecked(m_param && m_param->ShowSymbols());
    // The threshold can be edited only while the port flag is 0, or when there are no parameters.
    ThresWidget()->SetEnabled(!m_param || m_param->Block()[Block::PortFlagOffset] == 0);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // The first rate was set before textChanged was connected, so the marking is brought up to
    // date by hand.
    MarkDataRate();
    ConnectChangeSignals(this);
}

bool cUSBPDSetDlg::DataRateAccepted() const
{
    // The page stores its own sample rate with the data rate.
    const int rate = ChannelWidget()->DataRate();
    // The sign is tested before the cast, since a negative int would wrap to a large unsigned
    // rate.
    return rate > 0 && cUSBPDParam::DataRateInRange(quint32(rate), kDefaultSampleRate);
}

void cUSBPDSetDlg::MarkDataRate()
{
    // An empty style sheet takes the red away again once the rate is accepted.
    if (m_rateEdit)
        m_rateEdit->setStyleSheet(DataRateAccepted() ? QString()
                                                     : QString::fromLatin1(kUSBPDRateRejectedStyle));
}

void cUSBPDSetDlg::SettingOK()
{
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetCcChannel(ChannelWidget()->Channel(0));
    // Goes before SetDataRate, which checks the new rate against the sample rate stored at that
    // moment.
    m_param->SetSampleRate(kDefaultSampleRate);
    // A rate the device block cannot divide by keeps the stored one.
    if (DataRateAccepted())
        m_param->SetDataRate(quint32(ChannelWidget()->DataRate()));
    m_param->SetShowSymbols(m_CK_5b->isChecked());
    // With the flag back at 0, the threshold is open for editing the next time the page is built
    // from these parameters.
    b[Block::PortFlagOffset] = 0;
    Block::Write<qint32>(b, kBitNumberOffset, kDefaultBitNumber);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cUSBPDSetDlg::SettingDefault()
{
    // Resets the widgets only; the parameter block keeps its values until SettingOK runs.
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetDataRate(int(kDefaultDataRate));
    m_CK_5b->setChecked(false);
    ThresWidget()->SetEnabled(true);
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
