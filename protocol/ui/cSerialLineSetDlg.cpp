/*
 * Carries the settings of a Tx/Rx serial line between the parameter block and the page's channel
 * and threshold widgets. SetUpLines fills the widgets from the block and ConfirmLines writes them
 * back, while DefaultLines changes only the controls, so the block keeps its values until the next
 * confirmation. The page also works with a null parameter: setup then shows fixed defaults and a
 * confirmation stores nothing.
 */
#include "protocol/ui/cSerialLineSetDlg.h"

#include "protocol/core/DataRateReadout.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/SerialBaudRule.h"
#include "protocol/core/cSerialLineParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QLabel>

namespace Block = ProtocolConfigBlock;

namespace {
const int kBaudPresets[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
// Bits 14 and 15 are set, the two channels marked when the dedicated port is in use.
constexpr quint16 kPortChannelMask = 0xC000;
constexpr int kDetectionCode = 21;
} // namespace

// The parameter is kept as a plain pointer and not deleted by this class, so it has to outlive the
// page. The label is a child of the page and goes with it.
cSerialLineSetDlg::cSerialLineSetDlg(cSerialLineParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_baudNotice(new QLabel(this))
{
    m_baudNotice->setObjectName(QStringLiteral("m_lbBaudNotice"));
    m_baudNotice->setWordWrap(true);
}

bool cSerialLineSetDlg::PortCapable() const
{
    return m_param && (m_param->Block()[Block::SlotStampOffset] & 1) != 0;
}

QString cSerialLineSetDlg::BaudNotice() const
{
    return m_baudNotice->text();
}

void cSerialLineSetDlg::SetUpLines()
{
    const bool port = m_param && m_param->DedicatedPort();
    cChannelWidget *channels = ChannelWidget();
    const QStringList labels{QStringLiteral("Tx"), QStringLiteral("Rx")};
    if (PortCapable()) {
        channels->CaptureChannelBits = kDetectionCode;
        channels->Setup(4, 2, cChannelWidget::Rs485Port, ThresWidget(), port, false);
        channels->SetExtPortText(tr("RS485 Port"), false);
        for (int i = 0; i < labels.size(); ++i)
            channels->SetSignalLabel(i, labels[i]);
    } else {
        SetupBusChannels(kDetectionCode, labels, cChannelWidget::NoPortPicture);
    }
    channels->SetChannel(0, m_param ? m_param->Channel(0) : 0);
    channels->SetChannel(1, m_param ? m_param->Channel(1) : 1);
    channels->SetDataRateInput(tr("Baud Rate:"), false, DataRateReadout::BitRate);
    for (int rate : kBaudPresets) {
        // Presets above the module's limit are left out: with a highest baud of 115200 the list
        // ends there, after eleven entries.
        if (!m_param || rate <= m_param->HighestBaud())
            channels->AddDataRateChoice(QString::number(rate));
    }
    channels->SetDataRate(m_param ? int(m_param->BaudRate()) : int(SerialBaudRule::kDefault));
    ThresWidget()->SetEnabled(!port);
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : cSerialLineParam::kDefaultThreshold));
}

void cSerialLineSetDlg::ConfirmLines()
{
    // Comes before the null check so that a running detection ends even when there is nothing to
    // store, and before the rate is read below.
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    // Without the port the flag is 0, whatever was stored.
    const bool port = PortCapable() && ChannelWidget()->IsExtPortSelected();
    b[Block::PortFlagOffset] = port ? 1 : 0;
    const int tx = ChannelWidget()->Channel(0);
    const int rx = ChannelWidget()->Channel(1);
    m_param->SetChannels(tx, rx);
    m_param->ResetEngine();
    if (port) {
        Block::Write<quint16>(b, Block::PortChannelMaskOffset, kPortChannelMask);
    } else {
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(b, Block::AllOnes1Offset, Block::ChannelMask({rx, tx}));
        // The two channels are named in the first mask alone, so the second is cleared of whatever
        // an earlier confirmation left.
        Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    }
    QString notice;
    // The arguments are evaluated before the call, so BaudRate() here is still the rate stored
    // before this confirmation.
    m_param->SetBaudRate(
        SerialBaudRule::Confirmed(ChannelWidget()->DataRate(), m_param->BaudRate(), m_param->HighestBaud(), &notice));
    // Set on each confirmation, so an empty notice also clears the message of the previous one.
    m_baudNotice->setText(notice);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cSerialLineSetDlg::DefaultLines()
{
    ChannelWidget()->StopDataRateDetection();
    ChannelWidget()->SetPortSelection(false);
    ChannelWidget()->SetChannel(0, 0);
    ChannelWidget()->SetChannel(1, 1);
    ChannelWidget()->SetDataRate(int(SerialBaudRule::kDefault));
    ThresWidget()->SetEnabled(false);
    ThresWidget()->SetThreshold(cSerialLineParam::kDefaultThreshold);
}
