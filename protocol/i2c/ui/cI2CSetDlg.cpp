/*
 * Fills the shared two-line page from the I2C parameters and writes the controls back when the
 * user confirms. The constructor shows the stored values, SettingOK stores the edited ones, and
 * SettingDefault changes only the controls, so defaults reach the block through a later SettingOK.
 * The page works without parameters too: it then shows fixed defaults and stores nothing.
 */
#include "protocol/i2c/ui/cI2CSetDlg.h"

#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/i2c/core/cI2CParam.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

// The combo index is stored as the addressing mode, so the order of the three texts must not
// change. The empty PEC text leaves the box out, hence the constant false for it below.
cI2CSetDlg::cI2CSetDlg(cI2CParam *param, QWidget *parent)
    : cI2CFamilySetDlg({tr("I2C Settings"),
                        {tr("7-bit addressing"), tr("7-bit addressing (Include R/W in Address)"),
                         tr("10-bit addressing")},
                        QString(), cChannelWidget::NoPortPicture, QString(), false},
                       parent),
      m_param(param)
{
    if (m_param)
        ShowSettings({m_param->PortFlag(), m_param->SclChannel(), m_param->SdaChannel(), m_param->AddrMode(), false,
                      m_param->Threshold()});
    else
        ShowSettings({false, 0, 1, 0, false, kDefaultThreshold});
}

void cI2CSetDlg::SettingOK()
{
    // Read before the null test, so a running data-rate detection ends even when there is nothing
    // to store.
    const Settings s = ReadSettings();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(s.ownPort);
    m_param->SetSclChannel(s.clock);
    m_param->SetSdaChannel(s.data);
    WriteLineMask(b, s.ownPort, s.clock, s.data, kPortMaskOwnPort);
    m_param->SetAddrMode(s.addrMode);
    m_param->SetSampleRate(kDefaultSampleRate);
    Block::Write<qint32>(b, kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(s.threshold);
}

void cI2CSetDlg::SettingDefault()
{
    ShowDefaultSettings(false, kDefaultThreshold);
}
