/*
 * Builds the SPI dialog and moves its settings between the controls and the clause object. The
 * constructor creates the controls, installs the clause, connects the event editors and then
 * loads, applying the defaults when the clause is unfilled. ExchangeData does the transfer both
 * ways: a save fills the clause's options and resources before storing the record, a load reads
 * the clause first and then sets the controls. The setWordSize signal keeps the event editors at
 * the chosen width. The guard time is shown as a number with a unit, whose index m_unit has to
 * change together with the number.
 */
#include "trigger/protocol/spi/ui/SPI_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/spi/core/SPITriggerRecord.h"
#include "trigger/protocol/spi/ui/SPI_ClauseStruct.h"
#include "trigger/protocol/spi/ui/SPI_TrigObj.h"
#include "trigger/protocol/spi/ui/SPI_TrigObjWidget.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace SPITriggerRecord;

namespace {

// Indexed by m_unit; each unit is 1000 times the one before it, which ShowGuardTime relies on.
const char *const kGuardUnits[] = {"ps", "ns", "us", "ms", "s"};
constexpr int kNs = 1;
constexpr int kUs = 2;
constexpr int kLastUnit = 4;
// The shown guard time has two decimals; the box takes up to 999.99 in
// any unit, so a stored 100-999 ns still shows in "ns" as it is.
constexpr double kGuardShownMax = 999.99;
constexpr int kDelayStep = 5; // slider positions per stored delay code
// Clock 1, chip select 0, MOSI 2, MISO 3.
constexpr int kSpiDefaultChannels[] = {1, 0, 2, 3};

} // namespace

SPI_Trigger::SPI_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, SPITriggerRecord::kLayout, channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("SPI_Trigger"));
    setWindowTitle(tr("Dialog"));
    QVBoxLayout *column = new QVBoxLayout(this);
    QHBoxLayout *top = new QHBoxLayout;
    column->addLayout(top);

    groupBox_3 = new QGroupBox(tr("Channel"), this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    QGridLayout *grid = new QGridLayout(groupBox_3);
    ckUseCS = new QCheckBox(tr("CS"), groupBox_3);
    ckUseCS->setObjectName(QStringLiteral("ckUseCS"));
    const auto label = [](const QString &text, const char *name, QWidget *owner) {
        QLabel *l = new QLabel(text, owner);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lbCH_2 = label(tr("Clock"), "lbCH_2", groupBox_3);
    lbCH_3 = label(tr("MOSI"), "lbCH_3", groupBox_3);
    lbCH_4 = label(tr("MISO"), "lbCH_4", groupBox_3);
    const auto spin = [&](const char *name) {
        QSpinBox *box = new QSpinBox(groupBox_3);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, qMax(0, channelCount - 1));
        box->hide();
        return box;
    };
    spCS = spin("spCS");
    spClock = spin("spClock");
    spData0 = spin("spData0");
    spData1 = spin("spData1");
    top->addWidget(groupBox_3);

    gbFrameTime = new QGroupBox(tr("Frame guard time"), this);
    gbFrameTime->setObjectName(QStringLiteral("gbFrameTime"));
    QGridLayout *frameTime = new QGridLayout(gbFrameTime);
    QLabel *picture = label(QString(), "lbFrameGuard", gbFrameTime);
    const QPixmap guard(QStringLiteral(":/image/res/SPI_FrameGuard.png"));
    if (!guard.isNull())
        picture->setPixmap(guard.scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    spFrameTime = new QDoubleSpinBox(gbFrameTime);
    spFrameTime->setObjectName(QStringLiteral("spFrameTime"));
    spFrameTime->setDecimals(2);
    spFrameTime->setRange(0.0, kGuardShownMax);
    bnFrameTime = new QPushButton(gbFrameTime);
    bnFrameTime->setObjectName(QStringLiteral("bnFrameTime"));
    // Keeps Enter in one of the dialog's fields from pressing the unit button.
    bnFrameTime->setAutoDefault(false);
    frameTime->addWidget(picture, 0, 0, 1, 2);
    frameTime->addWidget(spFrameTime, 1, 0);
    frameTime->addWidget(bnFrameTime, 1, 1);
    top->addWidget(gbFrameTime);

    QGroupBox *option = new QGroupBox(tr("Option"), this);
    option->setObjectName(QStringLiteral("groupBox"));
    QGridLayout *options = new QGridLayout(option);
    cbClockMode = new QComboBox(option);
    cbClockMode->setObjectName(QStringLiteral("cbClockMode"));
    cbCSMode = new QComboBox(option);
    cbCSMode->setObjectName(QStringLiteral("cbCSMode"));
    slODLY = new QSlider(Qt::Horizontal, option);
    slODLY->setObjectName(QStringLiteral("slODLY"));
    lbODLY = label(QStringLiteral("10ns"), "lbODLY", option);
    cbWordSize = new QComboBox(option);
    cbWordSize->setObjectName(QStringLiteral("cbWordSize"));
    options->addWidget(label(tr("Clock latch data on"), "label", option), 0, 0);
    options->addWidget(cbClockMode, 0, 1, 1, 2);
    options->addWidget(label(tr("Chip select"), "label_2", option), 1, 0);
    options->addWidget(cbCSMode, 1, 1, 1, 2);
    options->addWidget(label(tr("Data output delay"), "label_4", option), 2, 0);
    options->addWidget(slODLY, 2, 1);
    options->addWidget(lbODLY, 2, 2);
    options->addWidget(label(tr("Word size"), "label_5", option), 3, 0);
    options->addWidget(cbWordSize, 3, 1);
    options->addWidget(label(tr("bit(s)"), "label_3", option), 3, 2);
    top->addWidget(option);

    QWidget *frame = AddClauseGroup(column, 0);
    // Relies on AddClauseGroup returning a frame whose direct parent is the group box.
    gbClauseTrig = static_cast<QGroupBox *>(frame->parentWidget());
    column->addWidget(MakeButtonRow());

    SPI_ClauseStruct *spi = new SPI_ClauseStruct(*record);
    // SPIClause casts the installed clause to this type without a check, so no other kind may be
    // set here.
    SetClause(spi);
    // The loop variable is a reference to the pointer, so this fills m_channels itself; it has to
    // run before the grid below uses the boxes.
    for (VxSpinBox *&box : m_channels)
        box = MakeChannelBox();
    grid->addWidget(ckUseCS, 0, 0);
    grid->addWidget(m_channels[ChipSelect], 0, 1);
    grid->addWidget(lbCH_2, 1, 0);
    grid->addWidget(m_channels[Clock], 1, 1);
    grid->addWidget(lbCH_3, 2, 0);
    grid->addWidget(m_channels[Mosi], 2, 1);
    grid->addWidget(lbCH_4, 3, 0);
    grid->addWidget(m_channels[Miso], 3, 1);
    CreateClauseArea(frame, 8, 0, false);
    frame->setMinimumSize(frame->size());

    cbClockMode->addItems({tr("Rising Edge"), tr("Falling Edge")});
    cbCSMode->addItems({tr("Active Low"), tr("Active High")});
    m_unit = kNs;
    slODLY->setRange(0, 15);
    // Index i stands for i + 1 bits. The items go in before the signal is connected, because the
    // first one moves the index from -1 to 0 and would announce a word size of 1.
    for (int bits = 1; bits <= kMaxWordSize; ++bits)
        cbWordSize->addItem(QStringLiteral("%1").arg(bits));
    // Connected before the first load, whose setWordSize signal gives the editors their width.
    for (int i = 0; i < 8; ++i)
        connect(this, &SPI_Trigger::setWordSize, spi->Event(i)->Editor(), &SPI_TrigObjWidget::onSetDataWidth);
    // Only a user's click arrives here; code that sets the box calls UpdateOptionView afterwards.
    connect(ckUseCS, &QCheckBox::clicked, this, &SPI_Trigger::on_ckUseCS_clicked);
    connect(slODLY, &QSlider::valueChanged, this, &SPI_Trigger::on_slODLY_valueChanged);
    connect(cbWordSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SPI_Trigger::on_cbWordSize_currentIndexChanged);

    // The load comes first because it settles the filled flag, and because the default handler
    // keeps some loaded settings of a preset record.
    ExchangeData(false);
    if (!spi->filled)
        on_bnDefault_clicked();
}

SPI_ClauseStruct *SPI_Trigger::SPIClause() const
{
    return static_cast<SPI_ClauseStruct *>(Clause());
}

quint64 SPI_Trigger::GuardTimeOf(double value, int unit)
{
    // Written as a negation so that NaN, too, gives 0 along with zero and negative values.
    if (!(value > 0))
        return 0;
    // In hundredths, as the box shows it, so 12.35 "us" is 12,350 ns and
    // not one less.
    const quint64 cents = quint64(std::llround(std::min(value, 1e12) * 100.0));
    // One hundredth is 10 ns in "us" and 10,000 ns in "ms". In "ps" and "ns" the division drops
    // the fraction, so 999.99 ps gives 0 and 1.99 ns gives 1.
    switch (unit) {
    case 0:
        return cents / 100000;
    case 1:
        return cents / 100;
    case 2:
        return cents * 10;
    case 3:
        return cents * 10000;
    default:
        return cents * 10000000;
    }
}

void SPI_Trigger::ShowGuardTime(quint32 ns, double *value, int *unit)
{
    double shown = ns;
    int u = kNs;
    // Starts at ns, so "ps" is never chosen. 999 stays 999 ns, 10,000 becomes 10 us, and the
    // largest stored time, 262,143, becomes 262.143 us, which the box rounds to two decimals.
    while (shown >= 1000 && u < kLastUnit) {
        shown /= 1000;
        ++u;
    }
    *value = shown;
    *unit = u;
}

bool SPI_Trigger::ExchangeData(bool save)
{
    SPI_ClauseStruct *clause = SPIClause();
    // A reference into the clause: a save writes straight into it, and on a load the values read
    // by ExchangeProtocolBits below show up here.
    Options &options = clause->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int s = 0; s < 4; ++s)
            clause->SetResourceValue(s, m_channels[s]->value());
        // The box says that chip select is used while the stored bit says that it is not, hence
        // the inversion here and on a load.
        options.noChipSelect = !ckUseCS->isChecked();
        options.fallingEdge = cbClockMode->currentIndex() > 0;
        options.chipSelectHigh = cbCSMode->currentIndex() > 0;
        // Whole codes only: positions 5 to 9 all store code 1, which a load shows at position 5.
        options.delayCode = quint8(slODLY->value() / kDelayStep);
        options.wordSize = quint8((cbWordSize->currentIndex() + 1) & 0x3F);
        // Limited in 64 bits before the cast: 999.99 s is 999,990,000,000 ns, which 32 bits cannot
        // hold, and it is stored as 262,143.
        options.guardTime =
            quint32(std::min<quint64>(GuardTimeOf(spFrameTime->value(), m_unit), kMaxGuardTime));
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Has to precede the controls below, which are set from the options and resources it loads.
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int s = 0; s < 4; ++s)
        ShowProtocolChannel(m_channels[s], clause->GetResourceValue(s));
    ckUseCS->setChecked(!options.noChipSelect);
    cbClockMode->setCurrentIndex(options.fallingEdge ? 1 : 0);
    cbCSMode->setCurrentIndex(options.chipSelectHigh ? 1 : 0);
    slODLY->setValue(options.delayCode * kDelayStep);
    // A stored size of 0 or above 32 comes back as 0 and is shown as the default 8 bits.
    const int bits = UsableWordSize(options.wordSize);
    {
        // Blocked so that the width is sent once, by the emit below. That emit is needed in any
        // case, as the box reports nothing when its index stays the same.
        const QSignalBlocker blocker(cbWordSize);
        cbWordSize->setCurrentIndex((bits > 0 ? bits : kDefaultWordSize) - 1);
    }
    emit setWordSize(quint32(cbWordSize->currentIndex() + 1));
    double value = 0;
    // Sets m_unit as well; the button gets the matching text in UpdateOptionView at the end.
    ShowGuardTime(options.guardTime, &value, &m_unit);
    spFrameTime->setValue(value);
    SyncRecordRate(true, Record());
    UpdateOptionView();
    return true;
}

void SPI_Trigger::UpdateOptionView()
{
    bnFrameTime->setText(QLatin1String(kGuardUnits[qBound(0, m_unit, kLastUnit)]));
    // The guard time and the chip-select channel exclude each other: exactly one of the two is
    // enabled, by the CS box.
    gbFrameTime->setEnabled(!ckUseCS->isChecked());
    m_channels[ChipSelect]->setEnabled(ckUseCS->isChecked());
    // One slider position is 5 ns, so the last one, 15, reads "75 ns".
    lbODLY->setText(QStringLiteral("%1 ns").arg(slODLY->value() * 5));
}

void SPI_Trigger::on_ckUseCS_clicked()
{
    UpdateOptionView();
}

void SPI_Trigger::on_slODLY_valueChanged(int position)
{
    Q_UNUSED(position);
    UpdateOptionView();
}

void SPI_Trigger::on_cbWordSize_currentIndexChanged(int index)
{
    emit setWordSize(quint32(index + 1));
}

void SPI_Trigger::on_bnDefault_clicked()
{
    SPI_ClauseStruct *clause = SPIClause();
    cbClockMode->setCurrentIndex(0);
    cbCSMode->setCurrentIndex(0);
    // Picks the item with the text "8"; if that changes the index, the editors get the new width
    // through the slot.
    cbWordSize->setCurrentText(QString::number(kDefaultWordSize));
    // Number and unit together make 10 us, which a save stores as 10,000 ns.
    m_unit = kUs;
    spFrameTime->setValue(10);
    // A preset record brings its own channels, chip-select use and delay, so these stay as loaded;
    // otherwise they are reset too.
    if (!clause->options.preset) {
        ckUseCS->setChecked(true);
        slODLY->setValue(0);
        for (int s = 0; s < 4; ++s)
            ShowProtocolChannel(m_channels[s], kSpiDefaultChannels[s]);
    }
    // The exception holds once: the next press of Default resets the channels, chip select and
    // delay as well.
    clause->options.preset = false;
    ResetClauseProgram();
    UpdateOptionView();
}

void SPI_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(flag);
    // The namespace has to be written out, since the bare name would find this member function
    // first. A null record is ignored.
    if (record)
        SPITriggerRecord::MakeRateDefaultRecord(*record);
}

void SPI_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // Needs the full name for the same reason, and also ignores a null record.
    if (record)
        SPITriggerRecord::FillFromProtocolSetting(*record, setup);
}
