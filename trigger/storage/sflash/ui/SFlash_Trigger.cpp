/*
 * Builds the controls of the serial-flash trigger dialog and moves their values to and from the
 * clause held in m_sflash. The constructor upgrades the record, makes the clause from it, lays out
 * the controls, and only then connects signals and loads. Slider positions are the working form of
 * the timings: the SFlashTriggerRecord functions turn them into picoseconds for the titles and for
 * saving, and back into positions on load, with the record's sample rate both ways. Changes to the
 * timing and glitch controls end in UpdateTimingTexts, which rereads the widgets and needs no
 * other state than the rate.
 */
#include "trigger/storage/sflash/ui/SFlash_Trigger.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxSpinBox.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"
#include "trigger/storage/sflash/ui/SFlash_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

using namespace SFlashTriggerLayout;
namespace R = SFlashTriggerRecord;

namespace {

// Ties a row of the channel grid to a signal. The position in the table is the screen row, while
// signal is the index into m_channels; the two differ, as CS# is row 0 but signal 1.
struct SFlashChannelRow
{
    const char *label;
    const char *text;
    int signal;
};
// The grid's rows: CS# above SCLK.
constexpr SFlashChannelRow kChannelRows[] = {
    {"lbCsCh", "CS#", Cs},           {"lbSclkCh", "SCLK", Sclk},         {"lbSio0Ch", "SI/SIO0", Sio0},
    {"lbSio1Ch", "SO/SIO1", Sio1},   {"lbSio2Ch", "WP#/SIO2", Sio2},     {"lbSio3Ch", "Hold#/SIO3", Sio3},
    {"lbSio4Ch", "SIO4", Sio4},      {"lbSio5Ch", "SIO5", Sio5},         {"lbSio6Ch", "SIO6", Sio6},
    {"lbSio7Ch", "SIO7", Sio7},      {"lbDqsCh", "DQS", Dqs},            {"lbAuxCh", "AUX", Aux},
};

// maximum is the last position, not the number of positions, so callers pass the count less one.
QSlider *MakeSlider(QWidget *parent, const char *name, int maximum)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, maximum);
    return slider;
}

QString Formatted(qint64 ps)
{
    return FormatEngineeringValue(double(ps), 3, false);
}

} // namespace

SFlash_Trigger::SFlash_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, R::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("SFlash_Trigger"));
    setWindowTitle(tr("Dialog"));
    // Unlike its siblings this dialog keeps the title bar's help button.
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    // Comes before the clause is built, so that the clause is made from a converted record.
    // Without a record the clause starts from a default one.
    UpgradeRecord(record);
    m_sflash = new SFlash_ClauseStruct(record ? *record : TrigRecord{});
    SetClause(m_sflash);

    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    column->addLayout(top);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    gbChannel = new QGroupBox(tr("Channel"), this);
    gbChannel->setObjectName(QStringLiteral("gbChannel"));
    QFont nine = gbChannel->font();
    nine.setPointSize(9);
    gbChannel->setFont(nine);
    auto *grid = new QGridLayout(gbChannel);
    for (int row = 0; row < kSignals; ++row) {
        const SFlashChannelRow &r = kChannelRows[row];
        auto *label = new QLabel(QString::fromLatin1(r.text), gbChannel);
        label->setObjectName(QLatin1String(r.label));
        VxSpinBox *box = MakeChannelBox();
        box->setParent(gbChannel);
        // Stored by signal, not by row. The table needs one row for each signal: one left out
        // would leave a null box, which SetHighRateMode and ExchangeData dereference.
        m_channels[r.signal] = box;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        // The AUX box is hidden but still made, because the loops over m_channels use it like the
        // others.
        if (r.signal == Aux) {
            label->hide();
            box->hide();
        }
    }
    left->addWidget(gbChannel);

    gbSimpleTrig = AddSimpleGroup(left);
    gbSimpleTrig->setTitle(tr("CS# Glitch Trigger"));
    cbGlitchTrig = new QComboBox(gbSimpleTrig);
    cbGlitchTrig->setObjectName(QStringLiteral("cbGlitchTrig"));
    lbGlitchTrigTime = new QLabel(tr("Width < 10 ns"), gbSimpleTrig);
    lbGlitchTrigTime->setObjectName(QStringLiteral("lbGlitchTrigTime"));
    lbGlitchTrigTime->setAlignment(Qt::AlignCenter);
    slGlitchTrigTime = MakeSlider(gbSimpleTrig, "slGlitchTrigTime", R::kGlitchPositions - 1);
    for (QWidget *w : std::initializer_list<QWidget *>{cbGlitchTrig, lbGlitchTrigTime, slGlitchTrigTime})
        gbSimpleTrig->layout()->addWidget(w);

    gbtSHSL = new QGroupBox(tr("tSHSL >= 5 ns"), this);
    gbtSHSL->setObjectName(QStringLiteral("gbtSHSL"));
    gbtSHSL->setCheckable(true);
    sltSHSL = MakeSlider(gbtSHSL, "sltSHSL", R::kTshslPositions - 1);
    (new QVBoxLayout(gbtSHSL))->addWidget(sltSHSL);
    left->addWidget(gbtSHSL);
    gbtCLQV = new QGroupBox(tr("tCLQV >= 5 ns"), this);
    gbtCLQV->setObjectName(QStringLiteral("gbtCLQV"));
    sltCLQV = MakeSlider(gbtCLQV, "sltCLQV", R::kTclqvPositions - 1);
    (new QVBoxLayout(gbtCLQV))->addWidget(sltCLQV);
    left->addWidget(gbtCLQV);
    left->addStretch(1);

    QWidget *frame = AddClauseGroup(top);
    column->addWidget(MakeButtonRow());
    // The event editor's three rows want a wider tab area than the bus
    // families' editors.
    CreateClauseArea(frame, kEvents, 170, true);
    CreateAdvSettingButton();
    frame->setMinimumSize(frame->size());

    const char *const glitchItems[] = {"None", "Low", "High", "Either"};
    // The item data equals the index, with 0 for None. UpdateTimingTexts tests the data and
    // ExchangeData stores it as glitchMode.
    for (int k = 0; k < 4; ++k)
        cbGlitchTrig->addItem(tr(glitchItems[k]), k);

    using Self = SFlash_Trigger;
    // Connected after the items are added, since filling an empty box moves its index from -1 to 0
    // and would already call the slot.
    connect(cbGlitchTrig, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Self::on_cbGlitchTrig_currentIndexChanged);
    // clicked comes from the user and not from setChecked, so code that sets the check has to call
    // UpdateTimingTexts itself.
    connect(gbtSHSL, &QGroupBox::clicked, this, &Self::on_gbtSHSL_clicked);
    connect(sltSHSL, &QSlider::valueChanged, this, &Self::on_sltSHSL_valueChanged);
    connect(sltCLQV, &QSlider::valueChanged, this, &Self::on_sltCLQV_valueChanged);
    connect(slGlitchTrigTime, &QSlider::valueChanged, this, &Self::on_slGlitchTrigTime_valueChanged);

    LoadRecord();
    UpdateTimingTexts();
}

// Gives 0 without a record, so the timing conversions also get called with a rate of 0.
quint64 SFlash_Trigger::Rate() const
{
    return Record() ? Record()->SampleRate : 0;
}

void SFlash_Trigger::UpdateTimingTexts()
{
    const quint64 rate = Rate();
    gbtCLQV->setTitle(tr("tCLQV >= ") + Formatted(R::TclqvPs(sltCLQV->value(), rate)));
    gbtSHSL->setTitle(tr("tSHSL >= ") + Formatted(R::TshslPs(sltSHSL->value(), rate)));
    // The tSHSL slider is live only while its group is checked, and the glitch label and slider
    // only while an item other than None is chosen.
    sltSHSL->setEnabled(gbtSHSL->isChecked());
    lbGlitchTrigTime->setText(tr("Width < ") + Formatted(R::GlitchWidthPs(slGlitchTrigTime->value(), rate)));
    const bool glitch = cbGlitchTrig->currentData().toInt() != 0;
    lbGlitchTrigTime->setEnabled(glitch);
    slGlitchTrigTime->setEnabled(glitch);
}

void SFlash_Trigger::on_cbGlitchTrig_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    UpdateTimingTexts();
}

void SFlash_Trigger::on_gbtSHSL_clicked()
{
    UpdateTimingTexts();
}

void SFlash_Trigger::on_sltSHSL_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateTimingTexts();
}

void SFlash_Trigger::on_sltCLQV_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateTimingTexts();
}

void SFlash_Trigger::on_slGlitchTrigTime_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateTimingTexts();
}

// Passes the mode to the base and then to the channel boxes, the hidden one included. The boxes
// must exist by then.
void SFlash_Trigger::SetHighRateMode(int highRate)
{
    ProtocolTriggerDialog::SetHighRateMode(highRate);
    for (VxSpinBox *box : m_channels)
        box->m_SkipFirstPod = highRate;
}

void SFlash_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    R::AddRateBytes(record, block);
}

// Saving copies the controls into the clause and then stores the record; loading fills the clause
// first and the controls from it. Both directions return true.
bool SFlash_Trigger::ExchangeData(bool save)
{
    SFlashTimingOptions &options = m_sflash->options;
    const quint64 rate = Rate();
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kSignals; ++k)
            m_sflash->SetResourceValue(k, m_channels[k]->value());
        options.optionA = false;
        options.optionB = false;
        options.tclqvPs = R::TclqvPs(sltCLQV->value(), rate);
        options.tshslPs = R::TshslPs(sltSHSL->value(), rate);
        options.glitchWidthPs = R::GlitchWidthPs(slGlitchTrigTime->value(), rate);
        options.glitchMode = qMax(0, cbGlitchTrig->currentData().toInt());
        // Comes last, so that the channels and options set above are already in the clause.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Runs before the options are read. options is a reference into the clause, so the lines below
    // see its state after this call.
    m_sflash->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], m_sflash->GetResourceValue(k));
    // setValue emits valueChanged when the value changes, so the texts are rebuilt while the
    // controls are half loaded. The UpdateTimingTexts call at the end brings them into step, also
    // when nothing changed and no signal came.
    sltCLQV->setValue(R::TclqvPosition(options.tclqvPs, rate));
    sltSHSL->setValue(R::TshslPosition(options.tshslPs, rate));
    slGlitchTrigTime->setValue(R::GlitchPosition(options.glitchWidthPs, rate));
    // findData gives -1 for a mode without an item, such as 7, and the box then falls back to item
    // 0, None. Mode 2 selects High.
    const int item = cbGlitchTrig->findData(options.glitchMode);
    cbGlitchTrig->setCurrentIndex(item >= 0 ? item : 0);
    SyncRecordRate(true, Record());
    UpdateTimingTexts();
    return true;
}

void SFlash_Trigger::on_bnDefault_clicked()
{
    ResetClauseProgram();
    gbtSHSL->setChecked(true);
    sltSHSL->setValue(0);
    sltCLQV->setValue(R::DefaultTclqvPosition(Rate()));
    slGlitchTrigTime->setValue(1);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], k);
    // The loop gives signal k channel k; these two lines then swap the first pair, so CS#, signal
    // 1, gets channel 0 and SCLK, signal 0, gets channel 1.
    ShowProtocolChannel(m_channels[Cs], 0);
    ShowProtocolChannel(m_channels[Sclk], 1);
    UpdateTimingTexts();
}

// Leaves the record as it is, whatever the flag.
void SFlash_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(record);
    Q_UNUSED(flag);
}

void SFlash_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    if (record)
        R::MakeDefaultRecord(*record, channels, count);
}

void SFlash_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        R::FillFromProtocolSetting(*record, setup);
}

void SFlash_Trigger::MakeBlankRecord(TrigRecord *record)
{
    if (record)
        R::MakeBlankRecord(*record);
}

// Static, so a record can be converted without a dialog.
void SFlash_Trigger::UpgradeRecord(TrigRecord *record)
{
    R::UpgradeRecord(record);
}
