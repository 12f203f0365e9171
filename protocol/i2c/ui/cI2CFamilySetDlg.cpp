/*
 * Builds the settings page shared by the buses on a clock and a data line, and moves values
 * between its controls and a plain Settings struct. The constructor lays the page out from a Form,
 * which decides whether a PEC box exists and which part comes first. A derived page then fills the
 * controls with ShowSettings or ShowDefaultSettings and collects them with ReadSettings. None of
 * these three touches the parameter block; WriteLineMask is the one function here that writes to
 * it.
 */
#include "protocol/i2c/ui/cI2CFamilySetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2c/core/I2CLayout.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace Block = ProtocolConfigBlock;

cI2CFamilySetDlg::cI2CFamilySetDlg(const Form &form, QWidget *parent)
    : cCommonSetDlg(parent), m_CB_AddrMode(new QComboBox(this)), m_ThresGridLayout(new QGridLayout),
      m_ChannelGridLayout(new QGridLayout)
{
    if (!form.title.isEmpty())
        setWindowTitle(form.title);
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_CB_AddrMode->setObjectName(QStringLiteral("m_CB_AddrMode"));
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    auto *optionLayout = new QVBoxLayout(options);
    optionLayout->addWidget(m_CB_AddrMode);
    // Without a text the box is never created and m_CK_PEC stays null, which is why the methods
    // below test it before use.
    if (!form.pecText.isEmpty()) {
        m_CK_PEC = new QCheckBox(form.pecText, options);
        m_CK_PEC->setObjectName(QStringLiteral("m_CK_PEC"));
        optionLayout->addWidget(m_CK_PEC);
    }
    if (form.channelsFirst) {
        m_ChannelGridLayout->setContentsMargins(0, 0, 0, 0);
        m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);
        LayOutChannelsFirst(m_ChannelGridLayout, {options}, m_ThresGridLayout);
    } else {
        LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);
    }
    // The order of the names fixes the signal numbers: SCK is 0 and SDA is 1 in the Channel and
    // SetChannel calls below. ChannelWidget() is used only after this call.
    SetupBusChannels(I2CLayout::kDetectionCode, {QStringLiteral("SCK"), QStringLiteral("SDA")},
                     form.portKind);
    if (!form.portText.isEmpty())
        ChannelWidget()->SetExtPortText(form.portText, false);
    m_CB_AddrMode->addItems(form.addrModes);
}

void cI2CFamilySetDlg::ShowSettings(const Settings &settings)
{
    cChannelWidget *channels = ChannelWidget();
    if (channels->PortKind() != cChannelWidget::LaPortOnly) {
        channels->SetPortSelection(settings.ownPort);
        channels->UpdateUI();
    }
    // With the own port selected the rows show 0 and 1, and the clock and data channels passed in
    // are not put into the controls.
    channels->SetChannel(0, settings.ownPort ? 0 : settings.clock);
    channels->SetChannel(1, settings.ownPort ? 1 : settings.data);
    // An addressing mode outside the list is pulled to its nearest end: with three items, 7
    // selects index 2 and -1 selects index 0.
    m_CB_AddrMode->setCurrentIndex(qBound(0, settings.addrMode, m_CB_AddrMode->count() - 1));
    if (m_CK_PEC)
        m_CK_PEC->setChecked(settings.pec);
    ThresWidget()->SetEnabled(!settings.ownPort);
    ThresWidget()->SetThreshold(qint16(settings.threshold));
    // Connected after the controls are filled, so the signals sent while filling them are not
    // taken for edits by the user.
    ConnectChangeSignals(this);
}

cI2CFamilySetDlg::Settings cI2CFamilySetDlg::ReadSettings()
{
    cChannelWidget *channels = ChannelWidget();
    channels->StopDataRateDetection();
    // The values are matched to the fields of Settings by position, so this order must follow the
    // struct's declaration.
    return {channels->IsExtPortSelected(),
            channels->Channel(0),
            channels->Channel(1),
            m_CB_AddrMode->currentIndex(),
            m_CK_PEC && m_CK_PEC->isChecked(),
            ThresWidget()->Threshold()};
}

void cI2CFamilySetDlg::ShowDefaultSettings(bool ownPort, int threshold)
{
    cChannelWidget *channels = ChannelWidget();
    channels->SetPortSelection(ownPort);
    channels->SetChannel(0, 0);
    channels->SetChannel(1, 1);
    // The connector picture and the channel rows follow the port.
    if (channels->PortKind() != cChannelWidget::LaPortOnly)
        channels->UpdateUI();
    m_CB_AddrMode->setCurrentIndex(0);
    if (m_CK_PEC)
        m_CK_PEC->setChecked(false);
    ThresWidget()->SetThreshold(qint16(threshold));
    ThresWidget()->SetEnabled(true);
}

// Each branch writes only its own words: the own port leaves the 64-bit masks as they were, and
// the channel case leaves the 16-bit port mask. With clock 0 and data 1 the channel mask has bits
// 0 and 1 set, which is 3.
void cI2CFamilySetDlg::WriteLineMask(quint8 *block, bool ownPort, int clock, int data, quint16 ownPortMask)
{
    if (ownPort) {
        Block::Write<quint16>(block, Block::PortChannelMaskOffset, ownPortMask);
    } else {
        // Every channel of the device has its bit, not only the first 16.
        Block::Write<quint64>(block, Block::AllOnes1Offset, Block::ChannelMask({data, clock}));
        Block::Write<quint64>(block, Block::AllOnes2Offset, 0);
    }
}
