#include "protocol/hidi2c/ui/cHIDOverI2CSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/ui/cChannelWidget.h"

#include <QGroupBox>

using namespace I2CLayout;
namespace Block = ProtocolConfigBlock;

cHIDOverI2CSetDlg::cHIDOverI2CSetDlg(cProtocolParam *param, QWidget *parent)
    : cI2CFamilySetDlg(
          {QString(),
           {tr("7-bit addressing"), tr("7-bit addressing (Include R/W in Address)"), tr("10-bit addressing")},
           QString(),
           cChannelWidget::I2cPort,
           tr("Extended Port"),
           true},
          parent),
      m_param(param)
{
    resize(799, 707);
    if (auto *options = findChild<QGroupBox *>(QStringLiteral("groupBox_3")))
        options->setTitle(tr("HID Over I2C Options"));
    // The port button shows the stored choice: a page that always opened on
    // the LA Port dropped the Extended Port at the next OK.
    if (m_param)
        ShowSettings({m_param->PortFlag(), m_param->Field(kSclChannelOffset),
                      m_param->Field(kSdaChannelOffset), m_param->Field(kAddrModeOffset), false,
                      Block::Read<qint16>(m_param->Block(), Block::Threshold1Offset)});
    else
        ShowSettings({false, 0, 1, SevenBit, false, kDefaultThreshold});
}

void cHIDOverI2CSetDlg::SettingOK()
{
    const Settings s = ReadSettings();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetPortFlag(s.ownPort);
    // The rows' channels are kept with the Extended Port too; the device
    // block takes the port's own lines from the flag.
    m_param->SetField(kSclChannelOffset, s.clock);
    m_param->SetField(kSdaChannelOffset, s.data);
    WriteLineMask(b, s.ownPort, s.clock, s.data, kPortMaskOwnPort);
    m_param->SetField(kAddrModeOffset, s.addrMode);
    m_param->SetSampleRate(kDefaultSampleRate);
    m_param->SetField(kOptionBitOffset, kDefaultOptionBit);
    Block::Write<qint16>(b, Block::Threshold1Offset, qint16(s.threshold));
    Block::Write<qint16>(b, Block::Threshold2Offset, qint16(s.threshold));
}

void cHIDOverI2CSetDlg::SettingDefault()
{
    ShowDefaultSettings(true, kDefaultThreshold);
}
