/*
 * Runs the I2S trigger dialog on a private copy of the caller's record. The constructor builds the
 * controls, fills them from the copy and applies the defaults if the record was never set.
 * Settings and ShowSettings translate between controls and I2STrigSettings, and I2STriggerRecord
 * does the encoding. Nearly every user choice ends in UpdateControls, which works out afresh what
 * is visible, enabled and labelled, then fits the window to it. The caller's record changes only
 * on OK, when the controls are stored in the copy and the copy is written back whole.
 */
#include "trigger/protocol/i2s/ui/I2S_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

using namespace I2STriggerLayout;

namespace {

// Limits the delayed resizes after one UpdateControls; that method's own immediate resize is not
// counted.
constexpr int kResizeTries = 5;
constexpr int kResizeDelayMs = 1;

// Places one timing entry: `timing` is its index in m_timing and in the record's Timing order,
// `row` and `column` its place on the form. The two orders differ, and the object names do not
// follow the limits: edDutyMin holds the high duty and edDutyMax the low duty.
struct I2STimingRow
{
    int timing;
    int row;
    int column;
    const char *name;
    const char *text;
};
// The grid's two columns: Period Min / Max, High / Low Duty, Setup / Hold.
constexpr I2STimingRow kI2STimingRows[] = {
    {PeriodMin, 0, 0, "edPeriodMin", "SCK Period Min."},
    {PeriodMax, 0, 1, "edPeriodMax", "SCK Period Max."},
    {HighDutyMin, 1, 0, "edDutyMin", "SCK High Duty Min."},
    {LowDutyMin, 1, 1, "edDutyMax", "SCK Low Duty Min."},
    {SetupTime, 2, 0, "edSetupTime", "Setup Time"},
    {HoldTime, 2, 1, "edHoldTime", "Hold Time"},
};

QLabel *NamedLabel(const QString &text, const char *name, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QRadioButton *NamedRadio(const QString &text, const char *name, QWidget *parent)
{
    QRadioButton *radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

QLineEdit *NamedEdit(const char *name, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// The record pointer is kept and written through on OK, so the record has to outlive the dialog.
// It may be null: the dialog then starts from a zeroed copy.
I2S_Trigger::I2S_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : VirtualI2STrig_UI(parent), m_record(record), m_channelCount(channelCount)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("I2S_Trigger"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    m_resizeTimer.setSingleShot(true);
    connect(&m_resizeTimer, &QTimer::timeout, this, &I2S_Trigger::onResizeTimer);
    if (record)
        m_copy = *record;
    else
        std::memset(&m_copy, 0, sizeof m_copy);
    // The controls have to exist before loading, because LoadFromRecord first reads them through
    // Settings.
    BuildForm();
    resize(521, 615);
    LoadFromRecord();
    // A record never set would show its zero bytes as choices, such as a full scale of 0, so the
    // defaults replace everything just loaded, channels included.
    if (!I2STriggerRecord::IsSet(m_copy))
        ApplyDefaults();
}

void I2S_Trigger::BuildForm()
{
    m_checker = new cEditValueChecker(this);
    auto *column = new QVBoxLayout(this);

    auto *channelGroup = new QGroupBox(tr("Channel"), this);
    channelGroup->setObjectName(QStringLiteral("gbChannel"));
    auto *channelRow = new QHBoxLayout(channelGroup);
    // The order is that of the record's channel words, and index k ties the name, the box and the
    // stored word together.
    static const char *const kSignalNames[3] = {"SCK", "WS", "SD"};
    static const char *const kFormBoxes[3] = {"spSCK", "spWS", "spSD"};
    for (int k = 0; k < 3; ++k) {
        auto *row = new QHBoxLayout;
        row->addWidget(NamedLabel(tr(kSignalNames[k]), kSignalNames[k], channelGroup));
        m_formChannels[k] = new QSpinBox(channelGroup);
        m_formChannels[k]->setObjectName(QLatin1String(kFormBoxes[k]));
        // Hidden and placed in no layout; the channels are shown in and read from m_channelBoxes.
        m_formChannels[k]->hide();
        m_channelBoxes[k] = MakeProtocolChannelBox(channelGroup, m_channelCount);
        m_channelBoxes[k]->setObjectName(QStringLiteral("vx%1").arg(QLatin1String(kSignalNames[k])));
        row->addWidget(m_channelBoxes[k]);
        channelRow->addLayout(row);
    }
    column->addWidget(channelGroup);

    auto *top = new QGridLayout;
    top->addWidget(NamedLabel(tr("Data Bits"), "lbDataBit", this), 0, 0);
    m_dataBits = new QComboBox(this);
    m_dataBits->setObjectName(QStringLiteral("cbDataBit"));
    // Settings parses these texts as numbers and ShowSettings looks them up by text, so they have
    // to stay plain numbers.
    m_dataBits->addItems({"8", "16", "24", "32"});
    m_dataBits->setEditable(false);
    top->addWidget(m_dataBits, 0, 1);
    top->addWidget(NamedLabel(tr("Bits"), "lbDataBitUnit", this), 0, 2);
    m_fsLabel = NamedLabel(tr("Full Scale Voltage"), "lbFSVoltage", this);
    top->addWidget(m_fsLabel, 1, 0);
    m_fullScale = NamedEdit("edFSVoltage", this);
    top->addWidget(m_fullScale, 1, 1);
    m_fsUnit = NamedLabel(tr("mV"), "lbFSVoltUnit", this);
    top->addWidget(m_fsUnit, 1, 2);
    top->addWidget(NamedLabel(tr("Method"), "lbMethod", this), 2, 0);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("cbMethod"));
    // The index is stored as the method, so the items have to follow the Method enum.
    m_method->addItems(
        {"Data Match", "Rising Edge", "Falling Edge", "Glitch", "Mute", "Clip", "Timing Violation"});
    top->addWidget(m_method, 2, 1);
    column->addLayout(top);

    m_dataGroup = new QGroupBox(tr("Data Trigger"), this);
    m_dataGroup->setObjectName(QStringLiteral("gbDataTrigger"));
    auto *data = new QGridLayout(m_dataGroup);
    data->addWidget(NamedLabel(tr("Channel"), "lbChannel", m_dataGroup), 0, 0);
    m_both = NamedRadio(tr("Both"), "raChBoth", m_dataGroup);
    m_left = NamedRadio(tr("Left"), "raChLeft", m_dataGroup);
    m_right = NamedRadio(tr("Right"), "raChRight", m_dataGroup);
    auto *channels = new QHBoxLayout;
    for (QRadioButton *radio : {m_both, m_left, m_right})
        channels->addWidget(radio);
    // Setting the layout makes this widget the parent of the three radios. Qt keeps radios
    // exclusive per parent, so without separate boxes the channel and unit choices would form one
    // group of six and clear each other.
    auto *channelBox = new QWidget(m_dataGroup);
    channelBox->setLayout(channels);
    data->addWidget(channelBox, 0, 1, 1, 6);
    data->addWidget(NamedLabel(tr("Pattern Unit"), "lbPatternUnit", m_dataGroup), 1, 0);
    m_value = NamedRadio(tr("Value"), "raPUValue", m_dataGroup);
    m_voltage = NamedRadio(tr("Voltage"), "raPUVoltage", m_dataGroup);
    m_dB = NamedRadio(tr("dB"), "raPUdB", m_dataGroup);
    auto *units = new QHBoxLayout;
    for (QRadioButton *radio : {m_value, m_voltage, m_dB})
        units->addWidget(radio);
    auto *unitBox = new QWidget(m_dataGroup);
    unitBox->setLayout(units);
    data->addWidget(unitBox, 1, 1, 1, 6);
    m_valueTitle = NamedLabel(tr("Pattern"), "lbValueTitle", m_dataGroup);
    data->addWidget(m_valueTitle, 2, 0);
    m_compare = new QComboBox(m_dataGroup);
    m_compare->setObjectName(QStringLiteral("cbCompare"));
    // In the order of the Compare enum, whose values are these indexes. The device's codes differ,
    // and Store translates them.
    m_compare->addItems({"=", "!=", ">=", "<=", "In Range", "Not In Range"});
    m_equal = NamedLabel(QStringLiteral("="), "lbPtnEqual", m_dataGroup);
    auto *compareRow = new QHBoxLayout;
    compareRow->addWidget(m_compare);
    compareRow->addWidget(m_equal);
    data->addLayout(compareRow, 2, 1);
    m_prefixA = NamedLabel(QString(), "lbPatternA", m_dataGroup);
    m_levelA = NamedEdit("edPatternA", m_dataGroup);
    m_unitA = NamedLabel(QString(), "lbPtnAUnit", m_dataGroup);
    m_prefixB = NamedLabel(QString(), "lbPatternB", m_dataGroup);
    m_levelB = NamedEdit("edPatternB", m_dataGroup);
    m_unitB = NamedLabel(QString(), "lbPtnBUnit", m_dataGroup);
    auto *levels = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_prefixA, m_levelA, m_unitA, m_prefixB, m_levelB, m_unitB})
        levels->addWidget(w);
    data->addLayout(levels, 3, 0, 1, 7);
    m_durationLabel = NamedLabel(tr("Duration (# of frames)"), "lbDuration", m_dataGroup);
    data->addWidget(m_durationLabel, 4, 0);
    m_duration = NamedEdit("edDuration", m_dataGroup);
    data->addWidget(m_duration, 4, 1);
    column->addWidget(m_dataGroup);

    m_timingGroup = new QGroupBox(tr("Timing Violation Check"), this);
    m_timingGroup->setObjectName(QStringLiteral("gbTimeViolation"));
    auto *timing = new QGridLayout(m_timingGroup);
    timing->addWidget(NamedLabel(tr("Default Settings"), "lbDefaultSettings", m_timingGroup), 0, 0);
    m_master = NamedRadio(tr("Master"), "raMaster", m_timingGroup);
    m_slave = NamedRadio(tr("Slave"), "raSlave", m_timingGroup);
    m_custom = NamedRadio(tr("Custom"), "raCustom", m_timingGroup);
    timing->addWidget(m_master, 0, 1);
    timing->addWidget(m_slave, 0, 2);
    timing->addWidget(m_custom, 0, 3);
    for (const I2STimingRow &row : kI2STimingRows) {
        QLineEdit *edit = NamedEdit(row.name, m_timingGroup);
        m_timing[row.timing] = edit;
        // Each limit takes three grid columns for label, entry and unit, so the second pair starts
        // at column 3. Rows are moved down by one because row 0 holds the preset radios.
        const int c = row.column * 3;
        timing->addWidget(new QLabel(tr(row.text), m_timingGroup), row.row + 1, c);
        timing->addWidget(edit, row.row + 1, c + 1);
        timing->addWidget(new QLabel(tr("ns"), m_timingGroup), row.row + 1, c + 2);
        // A limit the block cannot carry is held within 0-1275 ns on OK.
        m_checker->AddRangeEdit(edit, kMaxTimingNs, 0);
    }
    column->addWidget(m_timingGroup);

    auto *passRow = new QHBoxLayout;
    m_passLabel = NamedLabel(tr("Pass Count: "), "lbPassCount", this);
    m_passCount = new QSpinBox(this);
    m_passCount->setObjectName(QStringLiteral("spPassCount"));
    m_passCount->setRange(0, 16777215);
    passRow->addWidget(m_passLabel);
    passRow->addWidget(m_passCount);
    // The pass count is never shown, and Settings does not read it, so its value does not reach
    // the record from here.
    m_passLabel->hide();
    m_passCount->hide();
    column->addLayout(passRow);
    column->addStretch(1);

    QPushButton *buttons[3];
    column->addWidget(MakeProtocolButtonRow(this, buttons));
    // The indexes follow the order in which MakeProtocolButtonRow fills the array: Default, OK,
    // Cancel.
    connect(buttons[0], &QPushButton::clicked, this, &I2S_Trigger::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &I2S_Trigger::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &I2S_Trigger::on_bnCancel_clicked);

    // A combo's currentIndexChanged also fires when code changes the index, so UpdateControls can
    // run in the middle of ShowSettings, with some controls still holding old values.
    connect(m_method, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &I2S_Trigger::on_cbMethod_currentIndexChanged);
    connect(m_compare, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &I2S_Trigger::on_cbCompare_currentIndexChanged);
    // The radios use clicked, which setChecked does not emit. With toggled, showing a record with
    // a preset would run the preset slots as well.
    connect(m_value, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUValue_clicked);
    connect(m_voltage, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUVoltage_clicked);
    connect(m_dB, &QRadioButton::clicked, this, &I2S_Trigger::on_raPUdB_clicked);
    connect(m_custom, &QRadioButton::clicked, this, &I2S_Trigger::on_raCustom_clicked);
    connect(m_master, &QRadioButton::clicked, this, &I2S_Trigger::on_raMaster_clicked);
    connect(m_slave, &QRadioButton::clicked, this, &I2S_Trigger::on_raSlave_clicked);
}

QByteArray I2S_Trigger::BuildTrigBlock()
{
    // Built from the copy, so changes in the controls are missing until StoreToRecord has run.
    return I2STriggerRecord::BuildBlock(m_copy);
}

void I2S_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // Works on the record passed in; the dialog's own copy and controls are not touched.
    if (record)
        I2STriggerRecord::FillFromSetup(*record, setup.channels);
}

I2STrigSettings I2S_Trigger::Settings() const
{
    I2STrigSettings s;
    for (int k = 0; k < 3; ++k)
        s.channels[k] = m_channelBoxes[k]->value();
    s.bits = m_dataBits->currentText().toInt();
    s.method = m_method->currentIndex();
    s.compare = m_compare->currentIndex();
    // The last choice of each chain also stands for no radio checked. That happens on the first
    // load, before ShowSettings has checked one, and gives Right, Value and Custom, which Read
    // then replaces from the record.
    s.channelSelect = m_left->isChecked() ? Left : m_both->isChecked() ? Both : Right;
    s.fullScale = m_fullScale->text();
    s.levelA = m_levelA->text();
    // Read even while the entry is hidden, so a second level typed for a range keeps its text when
    // the comparison changes.
    s.levelB = m_levelB->text();
    s.unit = m_dB->isChecked() ? Decibel : m_voltage->isChecked() ? Voltage : Value;
    s.duration = m_duration->text();
    s.preset = m_master->isChecked() ? Master : m_slave->isChecked() ? Slave : Custom;
    for (int t = 0; t < kTimings; ++t)
        s.timing[t] = m_timing[t]->text();
    return s;
}

void I2S_Trigger::ShowSettings(const I2STrigSettings &s)
{
    for (int k = 0; k < 3; ++k)
        ShowProtocolChannel(m_channelBoxes[k], s.channels[k]);
    // A width the combo does not list leaves the current item as it is.
    const int bits = m_dataBits->findText(QString::number(s.bits));
    if (bits >= 0)
        m_dataBits->setCurrentIndex(bits);
    m_method->setCurrentIndex(s.method);
    m_compare->setCurrentIndex(s.compare);
    (s.channelSelect == Left ? m_left : s.channelSelect == Both ? m_both : m_right)->setChecked(true);
    m_fullScale->setText(s.fullScale);
    (s.unit == Decibel ? m_dB : s.unit == Voltage ? m_voltage : m_value)->setChecked(true);
    m_levelA->setText(s.levelA);
    m_levelB->setText(s.levelB);
    m_duration->setText(s.duration);
    (s.preset == Master ? m_master : s.preset == Slave ? m_slave : m_custom)->setChecked(true);
    for (int t = 0; t < kTimings; ++t)
        m_timing[t]->setText(s.timing[t]);
}

void I2S_Trigger::LoadFromRecord()
{
    // The shown settings serve as the base for Read, which falls back to them only for a word
    // width that is not offered.
    ShowSettings(I2STriggerRecord::Read(m_copy, Settings()));
    // Needed although the combos may have called it already: an unchanged index emits nothing, and
    // the radios set after the combos emit no clicked.
    UpdateControls();
}

void I2S_Trigger::ApplyDefaults()
{
    // Changes the controls only. The copy keeps its old content until OK.
    ShowSettings(I2STrigSettings::Defaults());
    m_passCount->setValue(0);
    UpdateControls();
}

void I2S_Trigger::ShowPreset(int preset)
{
    const char *const *texts = I2STriggerRecord::PresetTexts(preset);
    // The texts are for display: for Master and Slave, Store takes the ticks from the preset's own
    // table.
    for (int t = 0; t < kTimings; ++t)
        m_timing[t]->setText(QLatin1String(texts[t]));
}

void I2S_Trigger::StoreToRecord()
{
    I2STriggerRecord::Store(m_copy, Settings());
}

void I2S_Trigger::UpdateControls()
{
    const int m = m_method->currentIndex();
    const int c = m_compare->currentIndex();
    // Both tests rely on the order of Method: the edge methods are 1 to 3, with Mute and Clip
    // right after them.
    const bool step = m >= RisingEdge && m <= Glitch;
    const bool level = m >= RisingEdge && m <= Clip;
    // dB has no meaning for a data match or the timing check: a disabled
    // dB does not stay chosen.
    if (!level && m_dB->isChecked())
        m_value->setChecked(true);
    m_valueTitle->setText(step        ? tr("Delta Threshold")
                          : m == Mute ? tr("Noise Floor")
                          : m == Clip ? tr("Clip Level")
                                      : tr("Pattern"));
    // Worked out after the dB radio may have been cleared above, so the label cannot name a unit
    // that is no longer chosen.
    const QString unit = m_dB->isChecked() && level ? QStringLiteral("dB")
                         : m_voltage->isChecked()   ? QStringLiteral("mV")
                                                    : QString();
    // Only a data match has a choice of comparison. The other methods show the fixed "=" label in
    // its place.
    m_compare->setEnabled(m == DataMatch);
    m_compare->setVisible(m == DataMatch);
    m_equal->setVisible(m != DataMatch);
    const bool duration = m == DataMatch || m == Mute || m == Clip;
    m_duration->setVisible(duration);
    m_durationLabel->setVisible(duration);
    m_dB->setEnabled(level);
    m_dataGroup->setVisible(m != TimingViolation);
    m_timingGroup->setVisible(m == TimingViolation);
    // The second level is offered for the two range comparisons only. For another data match,
    // Store copies level A over it in the device words.
    const bool range = m == DataMatch && (c == InRange || c == NotInRange);
    m_unitA->setVisible(!unit.isEmpty());
    m_levelB->setVisible(range);
    m_unitB->setVisible(range && !unit.isEmpty());
    m_unitA->setText(unit);
    m_unitB->setText(unit);
    QString prefixA, prefixB;
    // The prefixes surround the entries, so In Range with 10h and 20h reads as "10h < Value <
    // 20h".
    if (m == DataMatch && c == InRange) {
        prefixB = QStringLiteral(" < Value < ");
    } else if (m == DataMatch && c == NotInRange) {
        prefixA = QStringLiteral(" Value > ");
        prefixB = QStringLiteral(" OR Value < ");
    }
    m_prefixA->setText(prefixA);
    m_prefixB->setText(prefixB);
    m_prefixA->setVisible(!prefixA.isEmpty());
    m_prefixB->setVisible(!prefixB.isEmpty() && range);
    // The full scale matters only when millivolts are turned into sample counts, so it is hidden
    // for Value and dB.
    const bool fullScale = m_voltage->isChecked();
    m_fsLabel->setVisible(fullScale);
    m_fullScale->setVisible(fullScale);
    m_fsUnit->setVisible(fullScale);
    // Preset limits can be seen but not edited, as edits to them would be ignored when storing.
    const bool custom = m_custom->isChecked() && m == TimingViolation;
    for (QLineEdit *edit : m_timing)
        edit->setEnabled(custom);
    m_checker->RecheckAll();
    // Showing and hiding groups changes the size hint, and Qt may settle the layout only after
    // pending events. The timer therefore checks again, and restarting it here gives each update
    // its full number of tries.
    resize(sizeHint());
    m_resizeTries = 0;
    m_resizeTimer.start(kResizeDelayMs);
}

void I2S_Trigger::onResizeTimer()
{
    m_resizeTimer.stop();
    // A size the window system does not grant would call for another try
    // for ever.
    if (size() == sizeHint() || m_resizeTries >= kResizeTries)
        return;
    ++m_resizeTries;
    resize(sizeHint());
    m_resizeTimer.start(kResizeDelayMs);
}

void I2S_Trigger::on_cbMethod_currentIndexChanged(int)
{
    UpdateControls();
}
void I2S_Trigger::on_raPUValue_clicked()
{
    UpdateControls();
}
void I2S_Trigger::on_raPUVoltage_clicked()
{
    UpdateControls();
}
void I2S_Trigger::on_raPUdB_clicked()
{
    UpdateControls();
}
void I2S_Trigger::on_cbCompare_currentIndexChanged(int)
{
    UpdateControls();
}
void I2S_Trigger::on_raCustom_clicked()
{
    // Leaves the texts alone, so a custom setting starts from the preset shown before.
    UpdateControls();
}

void I2S_Trigger::on_raMaster_clicked()
{
    // Overwrites all six entries, so custom limits typed before are lost.
    ShowPreset(Master);
    UpdateControls();
}

void I2S_Trigger::on_raSlave_clicked()
{
    ShowPreset(Slave);
    UpdateControls();
}

void I2S_Trigger::on_bnDefault_clicked()
{
    ApplyDefaults();
}

void I2S_Trigger::on_bnOK_clicked()
{
    // Stored first, since the write-back copies the whole record. Without a caller's record the
    // result stays in the copy, where BuildTrigBlock can still read it.
    StoreToRecord();
    if (m_record)
        *m_record = m_copy;
    accept();
}

void I2S_Trigger::on_bnCancel_clicked()
{
    // Nothing has been written to the caller's record by now, so there is nothing to undo.
    reject();
}
