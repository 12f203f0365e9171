/*
 * Edits the SPI parameters in a settings page. The constructor fills the lists, channels and
 * threshold from the parameter object, or from defaults when there is none. User changes stay in
 * the controls until SettingOK() writes them to the block, and SettingDefault() likewise touches
 * only the controls. The idle time is split between a slider position and a unit button, with the
 * helpers converting to and from nanoseconds.
 */
#include "protocol/spi/ui/cSPISetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/spi/core/SPILayout.h"
#include "protocol/spi/core/cSPIParam.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using namespace SPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// One step is 5 units, so 200 steps reach 1000 ns or 1000 us.
constexpr int kIdleSteps = 200;

// The texts are not translated, because other methods compare the button's text with them to learn
// the unit.
QString UnitText(bool nanoseconds)
{
    static const QString kUs = QStringLiteral("us");
    static const QString kNs = QStringLiteral("ns");
    return nanoseconds ? kNs : kUs;
}

// Items of a list that ends with "NULL", which is not an item.
QStringList Items(std::initializer_list<const char *> texts)
{
    QStringList items;
    for (const char *text : texts) {
        if (qstrcmp(text, "NULL") == 0)
            break;
        items << QString::fromLatin1(text);
    }
    return items;
}
} // namespace

cSPISetDlg::cSPISetDlg(cSPIParam *param, QWidget *parent)
    : cCommonSetDlg(parent), m_param(param), m_CB_CLK(new QComboBox(this)), m_CB_Bits(new QComboBox(this)),
      m_CB_MSB(new QComboBox(this)), m_CB_CS(new QComboBox(this)), m_CB_Speed(new QComboBox(this)),
      m_CB_RpFmt(new QComboBox(this)), m_txtIdle(new QLabel(tr("Idle Time"), this)), m_edIdleValue(new QLabel(this)),
      m_btnIdleUnit(new QPushButton(this)), m_SL_Idle(new QSlider(Qt::Horizontal, this)),
      m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout)
{
    setWindowTitle(tr("SPI Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(761, 699);
    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_3"));
    // The six lists in two columns: in one, the page was taller than the
    // protocol settings dialog's room for it, which cut the channel
    // preview at the bottom.
    auto *columns = new QHBoxLayout(options);
    auto *grid = new QGridLayout;
    auto *second = new QGridLayout;
    columns->addLayout(grid);
    columns->addSpacing(20);
    columns->addLayout(second);
    // The idle row follows the lists of the first column.
    const int r = int(AddComboRows(grid, options,
                                   {
                                       {m_CB_CLK, "m_CB_CLK", "label_4", QT_TR_NOOP("Clock Latch")},
                                       {m_CB_Bits, "m_CB_Bits", "label_8", QT_TR_NOOP("Data Bits")},
                                       {m_CB_MSB, "m_CB_MSB", "label_5", QT_TR_NOOP("Bit Order")},
                                   })
                          .size());
    AddComboRows(second, options,
                 {
                     {m_CB_CS, "m_CB_CS", "label_6", QT_TR_NOOP("Chip Select")},
                     {m_CB_Speed, "m_CB_Speed", "label_7", QT_TR_NOOP("Frequency")},
                     {m_CB_RpFmt, "m_CB_RpFmt", "label_9", QT_TR_NOOP("Word Wrap")},
                 });
    // This row is empty in the second column, beside the idle row of the first. Its stretch takes
    // up spare height, so the lists stay at the top.
    second->setRowStretch(r, 1);
    m_txtIdle->setObjectName(QStringLiteral("m_txtIdle"));
    m_edIdleValue->setObjectName(QStringLiteral("m_edIdleValue"));
    m_btnIdleUnit->setObjectName(QStringLiteral("m_btnIdleUnit"));
    m_SL_Idle->setObjectName(QStringLiteral("m_SL_Idle"));
    auto *idle = new QWidget(options);
    idle->setObjectName(QStringLiteral("layoutWidget"));
    auto *idleLayout = new QHBoxLayout(idle);
    idleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    idleLayout->addWidget(m_SL_Idle);
    idleLayout->addWidget(m_edIdleValue);
    idleLayout->addWidget(m_btnIdleUnit);
    grid->addWidget(m_txtIdle, r, 0);
    grid->addWidget(idle, r, 1);
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);

    cChannelWidget *channels = ChannelWidget();
    SetupBusChannels(kDetectionCode, {QStringLiteral("CLK"), QStringLiteral("CS"), QStringLiteral("SDI"), QStringLiteral("SDO")},
                     cChannelWidget::NoPortPicture);
    // Without parameters the signals show their own numbers, 0 to 3, as channels.
    for (int signal = 0; signal < kSignals; ++signal)
        channels->SetChannel(signal, m_param ? m_param->Channel(signal) : signal);

    // In these lists the index of an entry is the value stored in the block, except for Data Bits,
    // where index 0 means 4 bits. Moving an entry would change what stored settings mean.
    m_CB_CLK->addItems({tr("Rising"), tr("Falling")});
    for (int bits = kMinDataBits; bits <= kMaxDataBits; ++bits)
        m_CB_Bits->addItem(QString::number(bits));
    m_CB_MSB->addItems({tr("MSB"), tr("LSB")});
    m_CB_CS->addItems({tr("Active Low"), tr("Active High")});
    m_CB_Speed->addItems(Items({" 2 MHz", "10 MHz", "50 MHz", "NULL"}));
    m_CB_RpFmt->addItems(Items({"8 data", "All block data", "NULL"}));
    // The lists have to be filled by now, since only an entry that exists can be selected.
    if (m_param) {
        m_CB_MSB->setCurrentIndex(m_param->Field(kBitOrderOffset));
        m_CB_CS->setCurrentIndex(m_param->Field(kChipSelectOffset));
        m_CB_CLK->setCurrentIndex(m_param->Field(kClockLatchOffset));
        m_CB_Bits->setCurrentIndex(m_param->Field(kDataBitsOffset) - kMinDataBits);
        m_CB_Speed->setCurrentIndex(m_param->Field(kFrequencyOffset));
        m_CB_RpFmt->setCurrentIndex(m_param->Field(kWordWrapOffset));
    }

    m_SL_Idle->setRange(0, kIdleSteps);
    const int stored = m_param ? m_param->Field(kIdleOffset) : kDefaultIdle;
    // A stored 50000 gives position 10, the unit us and the text 50.
    m_SL_Idle->setValue(GetIdleValue(stored));
    m_btnIdleUnit->setText(UnitText(GetIdleUnit(stored) == 1));
    m_edIdleValue->setText(QString::number(m_SL_Idle->value() * 5));
    connect(m_SL_Idle, &QSlider::valueChanged, this, &cSPISetDlg::on_m_SL_Idle_valueChanged);
    connect(m_btnIdleUnit, &QPushButton::clicked, this, &cSPISetDlg::on_m_btnIdleUnit_clicked);
    // With the slot connected, leaving a nonzero position resets the text and enables the CS
    // channel again. The idle row is then hidden, so SettingOK() stores an idle time of 0 while
    // the slider stays there.
    m_SL_Idle->setValue(0);
    for (QWidget *w : {static_cast<QWidget *>(m_txtIdle), static_cast<QWidget *>(m_edIdleValue),
                       static_cast<QWidget *>(m_btnIdleUnit), static_cast<QWidget *>(m_SL_Idle)})
        w->hide();

    ThresWidget()->SetEnabled(!(m_param && m_param->Block()[Block::PortFlagOffset] != 0));
    // The cast brings back the sign of a negative threshold, which the block holds as an unsigned
    // 16-bit number.
    ThresWidget()->SetThreshold(qint16(m_param ? m_param->Threshold() : kDefaultThreshold));
    // Connected last, so that filling the controls above does not count as a change by the user.
    ConnectChangeSignals(this);
}

QComboBox *cSPISetDlg::Combo(const char *objectName) const
{
    // Gives null when no list of that object name exists below this page.
    return findChild<QComboBox *>(QString::fromLatin1(objectName));
}

int cSPISetDlg::GetIdleValue(int idleNs)
{
    // Up to 1000 the number is taken as nanoseconds, above that as whole microseconds: 1000 gives
    // 200 and 5000 gives 1. Both divisions round down, so 7 ns gives 1.
    return (idleNs <= 1000 ? idleNs : idleNs / 1000) / 5;
}

int cSPISetDlg::GetIdleUnit(int idleNs)
{
    // 1 stands for ns and 0 for us. The limit must match the one in GetIdleValue(), or position
    // and unit would not belong together.
    return idleNs <= 1000 ? 1 : 0;
}

int cSPISetDlg::IdleValue() const
{
    // Position 10 is 50 ns, or 50000 ns when the button shows us.
    return m_SL_Idle->value() * (m_btnIdleUnit->text() == UnitText(false) ? 5000 : 5);
}

void cSPISetDlg::on_m_btnIdleUnit_clicked()
{
    // Only the unit changes; the position stays, so the same slider setting now means 1000 times
    // more or less.
    m_btnIdleUnit->setText(m_btnIdleUnit->text() == UnitText(false) ? UnitText(true) : UnitText(false));
}

void cSPISetDlg::on_m_SL_Idle_valueChanged(int position)
{
    m_edIdleValue->setText(QString::number(position * 5));
    // Channel 1 is CS. It can be chosen only while the idle time is 0.
    ChannelWidget()->SetChannelEnabled(1, position <= 0);
}

void cSPISetDlg::SettingOK()
{
    // Detection is stopped even when there are no parameters to write.
    ChannelWidget()->StopDataRateDetection();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    b[Block::PortFlagOffset] = 0;
    int channels[kSignals];
    for (int signal = 0; signal < kSignals; ++signal) {
        // The channels are also kept in an array, because the mask below needs all four at once.
        channels[signal] = ChannelWidget()->Channel(signal);
        m_param->SetChannel(signal, channels[signal]);
    }
    // Every channel of the device has its bit, not only the first 16.
    Block::Write<quint64>(b, Block::AllOnes1Offset,
                          Block::ChannelMask({channels[3], channels[2], channels[1], channels[0]}));
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    m_param->SetField(kClockLatchOffset, m_CB_CLK->currentIndex());
    m_param->SetField(kChipSelectOffset, m_CB_CS->currentIndex());
    // Index 0 is 4 bits and index 4 is 8 bits, the reverse of the constructor's subtraction.
    m_param->SetField(kDataBitsOffset, m_CB_Bits->currentIndex() + kMinDataBits);
    m_param->SetField(kBitOrderOffset, m_CB_MSB->currentIndex());
    // The number indexes kFrequencyRates below, and a list with nothing selected reports -1, so it
    // is bounded first.
    const int speed = qBound(0, m_CB_Speed->currentIndex(), 2);
    m_param->SetField(kFrequencyOffset, speed);
    m_param->SetField(kWordWrapOffset, m_CB_RpFmt->currentIndex());
    // The rate comes from the same index as the stored frequency choice, which keeps the two in
    // step.
    m_param->SetSampleRate(kFrequencyRates[speed]);
    m_param->SetField(kIdleOffset, IdleValue());
    m_param->SetField(kOptionBitOffset, kDefaultOptionBit);
    m_param->SetThreshold(ThresWidget()->Threshold());
}

void cSPISetDlg::SettingDefault()
{
    // Signals go back to the channels of their own numbers, as in cSPIParam::SetDefaults().
    for (int signal = 0; signal < kSignals; ++signal)
        ChannelWidget()->SetChannel(signal, signal);
    m_CB_MSB->setCurrentIndex(0);
    m_CB_CLK->setCurrentIndex(0);
    // The list starts at 4 bits, so 8 less 4 selects its last entry.
    m_CB_Bits->setCurrentIndex(kMaxDataBits - kMinDataBits);
    m_CB_CS->setCurrentIndex(0);
    m_CB_Speed->setCurrentIndex(kDefaultFrequency);
    m_CB_RpFmt->setCurrentIndex(0);
    // If the slider was elsewhere, this also runs its slot, which enables the CS channel again.
    m_SL_Idle->setValue(0);
    m_btnIdleUnit->setText(UnitText(false));
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
