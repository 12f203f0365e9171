/*
 * Builds the I2S settings page and moves values between its widgets and the parameter object. The
 * constructor lays out the widgets, fills the lists and then loads the stored settings; edits stay
 * in the widgets until SettingOK writes them back, and SettingDefault changes the widgets alone.
 * The lists that are saved store their selected index as the parameter value, so the order of
 * their items must match the layout's codes. A null parameter object is accepted: the page then
 * shows defaults and SettingOK writes nothing.
 */
#include "protocol/i2s/ui/cI2SSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <cstring>

using namespace I2SLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The frequency items; "NULL" ends the list and is not shown.
const char *const kSpeedItems[] = {"2 Mhz", "10 MHz", "50 MHz", "NULL"};

// Reads a field for use as a list index; a missing parameter object or a value outside 0 to count
// - 1 gives 0. With count 2, a stored 1 stays 1 and a stored 2 becomes 0.
int Stored(const cI2SParam *param, int offset, int count)
{
    const int value = param ? param->Field(offset) : 0;
    return value >= 0 && value < count ? value : 0;
}
} // namespace

cI2SSetDlg::cI2SSetDlg(cI2SParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_CB_LSB(new QComboBox(this)), m_CB_CLK(new QComboBox(this)),
      m_CB_PCM(new QComboBox(this)), m_CB_Shift(new QComboBox(this)), m_lbShift(nullptr),
      m_CB_Bits(new QComboBox(this)), m_CB_Speed(new QComboBox(this)), m_ThresGridLayout(new QGridLayout),
      m_ChannelGridLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("cI2SSetDlg"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(options);
    const QList<QLabel *> labels = AddComboRows(
        grid, options,
        {
            {m_CB_LSB, "m_CB_LSB", "label", QT_TR_NOOP("Data Format")},
            {m_CB_CLK, "m_CB_CLK", "label_2", QT_TR_NOOP("Clock")},
            {m_CB_PCM, "m_CB_PCM", "label_3", QT_TR_NOOP("Mode")},
            {m_CB_Shift, "m_CB_Shift", "label_4", QT_TR_NOOP("Bits Shift")},
            {m_CB_Bits, "m_CB_Bits", "label_5", QT_TR_NOOP("Data Bits")},
            {m_CB_Speed, "m_CB_Speed", "label_6", QT_TR_NOOP("Frequnecy")},
        });
    // Index 3 is the Bits Shift row above, so this position must follow any reordering of the
    // rows.
    m_lbShift = labels.at(3);
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);

    cChannelWidget *channels = ChannelWidget();
    SetupBusChannels(kDetectionCode, {QStringLiteral("CLK"), QStringLiteral("WS"), QStringLiteral("Data")},
                     cChannelWidget::NoPortPicture);
    // Without a parameter object each signal takes the channel of its own number, as
    // SettingDefault does.
    for (int signal = 0; signal < kSignals; ++signal)
        channels->SetChannel(signal, m_param ? m_param->Channel(signal) : signal);

    m_CB_LSB->addItems({tr("MSB"), tr("LSB")});
    m_CB_CLK->addItems({tr("Rising Latch"), tr("Falling Latch")});
    m_CB_PCM->addItems({tr("I2S"), tr("Left justified"), tr("TDM"), tr("PCM")});
    for (int shift = 0; shift < 16; ++shift)
        m_CB_Shift->addItem(QString::number(shift));
    for (int bits = kMinDataBits; bits <= kMaxDataBits; ++bits)
        m_CB_Bits->addItem(QString::number(bits));
    for (const char *item : kSpeedItems) {
        if (std::strcmp(item, "NULL") == 0)
            break;
        m_CB_Speed->addItem(QString::fromLatin1(item));
    }
    m_CB_LSB->setCurrentIndex(Stored(m_param, kFormatOffset, 2));
    m_CB_CLK->setCurrentIndex(Stored(m_param, kClockOffset, 2));
    m_CB_PCM->setCurrentIndex(Stored(m_param, kModeOffset, kModes));
    m_CB_Bits->setCurrentIndex((m_param ? m_param->DataBits() : kDefaultDataBits) - kMinDataBits);
    m_CB_Speed->setCurrentIndex(Stored(m_param, kFrequencyOffset, kFrequencies));
    // The shift is kept in the block but not offered.
    m_CB_Shift->setCurrentIndex(0);
    m_CB_Shift->hide();
    m_lbShift->hide();

    ThresWidget()->SetEnabled(!(m_param && m_param->Block()[Block::PortFlagOffset] != 0));
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // Connected after the lists are filled and loaded, so that the initial values do not pass
    // through these connections.
    ConnectChangeSignals(this);
}

void cI2SSetDlg::SettingOK()
{
    // Comes before the null test so that detection is stopped even when there is nothing to save.
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    // The constructor disables the threshold for a nonzero flag, so a page opened on these
    // parameters after OK has it enabled.
    b[Block::PortFlagOffset] = 0;
    int channels[kSignals];
    for (int signal = 0; signal < kSignals; ++signal) {
        channels[signal] = ChannelWidget()->Channel(signal);
        m_param->SetChannel(signal, channels[signal]);
    }
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset,
                          Block::ChannelMask({channels[2], channels[1], channels[0]}));
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    m_param->SetField(kFormatOffset, m_CB_LSB->currentIndex());
    m_param->SetField(kClockOffset, m_CB_CLK->currentIndex());
    m_param->SetField(kModeOffset, m_CB_PCM->currentIndex());
    m_param->SetField(kFixedOneOffset, 1);
    // The index is stored, not the bit count: 0 stands for kMinDataBits. The constructor reads the
    // count back through DataBits().
    m_param->SetField(kBitsOffset, m_CB_Bits->currentIndex());
    const int speed = m_CB_Speed->currentIndex();
    m_param->SetField(kFrequencyOffset, speed);
    // currentIndex() is -1 when nothing is selected, which must not index the rate table; the
    // sample rate then stays as it was.
    if (speed >= 0 && speed < kFrequencies)
        m_param->SetSampleRate(kFrequencyRates[speed]);
    m_param->SetField(kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cI2SSetDlg::SettingDefault()
{
    for (int signal = 0; signal < kSignals; ++signal)
        ChannelWidget()->SetChannel(signal, signal);
    m_CB_LSB->setCurrentIndex(0);
    m_CB_CLK->setCurrentIndex(0);
    m_CB_PCM->setCurrentIndex(0);
    m_CB_Shift->setCurrentIndex(0);
    m_CB_Speed->setCurrentIndex(0);
    m_CB_Bits->setCurrentIndex(kDefaultDataBits - kMinDataBits);
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
