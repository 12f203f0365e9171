/*
 * Shows the bus parameters on the I2C family's settings page and writes them back when the user
 * confirms. The constructor fills the page from the parameters, or from fixed values when there
 * are none, and SettingOK is where edits reach the block.
 */
#include "protocol/smbus/ui/cSMBusSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cSMBusParam.h"
#include "protocol/ui/cChannelWidget.h"

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

cSMBusSetDlg::cSMBusSetDlg(cSMBusParam *param, QWidget *parent)
    : cSMBusSetDlg(param, tr("SMBus PEC"), false, parent)
{
    resize(747, 660);
}

cSMBusSetDlg::cSMBusSetDlg(cSMBusParam *param, const QString &pecText, bool channelsFirst, QWidget *parent)
    : cI2CFamilySetDlg({QString(),
                        {tr("7-bit addressing"), tr("7-bit addressing (Include R/W in Address)")},
                        pecText,
                        cChannelWidget::I2cPort,
                        tr("Extended Port"),
                        channelsFirst},
                       parent),
      m_param(param)
{
    // The port button shows the stored choice: a page that always opened on
    // the LA Port turned the Extended Port into channels 0 and 1 at OK.
    if (m_param)
        ShowSettings({m_param->PortFlag(), m_param->ClockChannel(), m_param->DataChannel(),
                      m_param->AddrMode(), m_param->PecEnabled(), m_param->Threshold()});
    else
        ShowSettings({false, 0, 1, SevenBit, false, kDefaultThreshold});
}

void cSMBusSetDlg::SettingOK()
{
    const Settings s = ReadSettings();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(s.ownPort);
    // The own port replaces the channels chosen on the page with its fixed pair; the mask below is
    // still given the page's own values.
    m_param->SetClockChannel(s.ownPort ? kPortClock : s.clock);
    m_param->SetDataChannel(s.ownPort ? kPortData : s.data);
    WriteLineMask(b, s.ownPort, s.clock, s.data, kPortMaskOwnPort);
    m_param->SetAddrMode(s.addrMode);
    // The sample rate and the option bit are not among the page's settings, so confirming puts
    // both back to their defaults.
    m_param->SetSampleRate(kDefaultSampleRate);
    m_param->SetPecEnabled(s.pec);
    Block::Write<qint32>(b, kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(s.threshold);
}

void cSMBusSetDlg::SettingDefault()
{
    // Only the page changes here; m_param keeps its values until SettingOK.
    ShowDefaultSettings(true, kDefaultThreshold);
}
