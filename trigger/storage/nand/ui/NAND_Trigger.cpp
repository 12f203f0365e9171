/*
 * Builds the NAND flash trigger dialog and moves its state between the widgets, the options and
 * channel words held by m_nand, and the caller's record. The constructor creates and connects the
 * widgets and then loads the record; ExchangeData carries the values in either direction. m_io and
 * m_quickSetup hold the I/O mapping, of which the dialog itself shows just the first channel. The
 * two busy dialogs write straight into m_nand->options. An import saves the dialog into the clause
 * program's copy, lays the decoder's channels and flags over it and reloads the widgets from
 * there.
 */
#include "trigger/storage/nand/ui/NAND_Trigger.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"
#include "trigger/storage/nand/ui/NAND_BusyTimeDlg.h"
#include "trigger/storage/nand/ui/NAND_ChSetting.h"
#include "trigger/storage/nand/ui/NAND_ClauseStruct.h"
#include "trigger/storage/nand/ui/NAND_CmdBusyDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

using namespace NANDTriggerLayout;

// The check that enables the import button and the fetch of the setting both search by this name,
// so it is kept in one place and not translated.
const char *const NAND_Trigger::kDecoderName = "NAND Flash";

namespace {

// The decoder setting of a NAND decode label: the fields the import reads.
namespace Decoder {
constexpr int kValid = 404;     // bit 0 must be set
constexpr int kIoLow = 408;     // u32 x 8: I/O 0-7
constexpr int kControls = 440;  // u32 x 6: CLE, ALE, RE#, WE#, CE#, R/B#
constexpr int kIoHigh = 488;    // u32 x 8: I/O 8-15
constexpr int kDqs = 520;
constexpr int kFlags = 1692;    // bit 24 must be clear; 29 reverse RE#, 31 reverse DQS
constexpr int kBus = 1696;      // bit 11 x16, 26 I/O not consecutive, 29 R/B# not used
} // namespace Decoder

// The default I/O lines take channels 0-7 (x8 from channel 0), so the control signals start at 8.
// The order is by channel word, not by channel number: RE# is word 2 on channel 11 and WE# is word
// 3 on channel 10.
constexpr int kDefaultControls[kControlSignals] = {8, 9, 11, 10, 13, 12, 14}; // by channel word
// The sliders count steps of kTimingStepPs, not picoseconds: a save multiplies by the step and a
// load divides by it.
constexpr int kSliderMax = kMaxTimingPs / kTimingStepPs;
const char *const kYellowStrip = "background-color: rgb(255, 255, 153);";

// Reads the 32-bit word at a byte offset without a bounds check, so the caller has to test the
// size first. The last word read, kBus, covers bytes 1696-1699, which a setting of
// kMinDecoderSetting (1700) bytes just contains.
quint32 SettingWord(const QByteArray &setting, int at)
{
    return ClauseArea::ReadU32(reinterpret_cast<const quint8 *>(setting.constData()) + at);
}

} // namespace

// The record must not be null, since the clause program is built from *record. The order below
// matters: the widgets come first, then the channel ranges, the clause area and the connections,
// and the record is loaded last, when everything it fills exists.
NAND_Trigger::NAND_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, NANDTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("NAND_Trigger"));
    setWindowTitle(tr("Dialog"));
    m_nand = new NAND_ClauseStruct(*record);
    SetClause(m_nand);
    m_widthGroup = new QButtonGroup(this);
    m_mappingGroup = new QButtonGroup(this);

    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    column->addLayout(top);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    auto *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(channel);
    const auto label = [channel](const char *name, const QString &text) {
        auto *l = new QLabel(text, channel);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    for (VxSpinBox *&box : m_boxes)
        box = MakeChannelBox();
    QLabel *lbCLE = label("lbCLE", tr("CLE"));
    QLabel *lbALE = label("lbALE", tr("ALE"));
    lbRE = label("lbRE", tr("RE#"));
    lbWE = label("lbWE", tr("WE#"));
    QLabel *lbCE = label("lbCE", tr("CE#"));
    ckRB = Check("ckRB", tr("R/B#"), channel);
    ckDQS = Check("ckDQS", tr("DQS"), channel);
    // Row k pairs this label with m_boxes[k], so the order has to match the channel words. R/B#
    // and DQS have check boxes in place of plain labels because these two signals can be switched
    // off.
    QWidget *rowLabels[7] = {lbCLE, lbALE, lbRE, lbWE, lbCE, ckRB, ckDQS};
    for (int k = 0; k < kControlSignals; ++k) {
        grid->addWidget(rowLabels[k], k, 0);
        grid->addWidget(m_boxes[k], k, 1);
    }
    ckRevRE = Check("ckRevRE", tr("Reverse RE# (W/R#)"), channel);
    ckRevDQS = Check("ckRevDQS", tr("Reverse DQS"), channel);
    grid->addWidget(ckRevRE, 7, 0, 1, 2);
    grid->addWidget(ckRevDQS, 8, 0, 1, 2);

    auto *data = new QGroupBox(tr("DATA"), channel);
    data->setObjectName(QStringLiteral("groupBox"));
    auto *dataGrid = new QGridLayout(data);
    raDataX8 = new QRadioButton(tr("x8"), data);
    raDataX8->setObjectName(QStringLiteral("raDataX8"));
    raDataX16 = new QRadioButton(tr("x16"), data);
    raDataX16->setObjectName(QStringLiteral("raDataX16"));
    raQuickSet = new QRadioButton(tr("Quick Setup"), data);
    raQuickSet->setObjectName(QStringLiteral("raQuickSet"));
    raUserDef = new QRadioButton(tr("User Defined"), data);
    raUserDef->setObjectName(QStringLiteral("raUserDef"));
    bnUserDef = new QToolButton(data);
    bnUserDef->setObjectName(QStringLiteral("bnUserDef"));
    bnUserDef->setText(QStringLiteral("..."));
    lbDATA0 = new QLabel(tr("I/O0 (LSB)"), data);
    lbDATA0->setObjectName(QStringLiteral("lbDATA0"));
    // All four radio buttons share one parent, and Qt would make them exclude each other as a
    // single set. The two groups keep the data width and the mapping as separate choices.
    m_widthGroup->addButton(raDataX8);
    m_widthGroup->addButton(raDataX16);
    m_mappingGroup->addButton(raQuickSet);
    m_mappingGroup->addButton(raUserDef);
    dataGrid->addWidget(raDataX8, 0, 0);
    dataGrid->addWidget(raDataX16, 0, 1);
    dataGrid->addWidget(raQuickSet, 1, 0);
    dataGrid->addWidget(raUserDef, 2, 0);
    dataGrid->addWidget(bnUserDef, 2, 1);
    dataGrid->addWidget(lbDATA0, 3, 0);
    dataGrid->addWidget(m_boxes[IO0], 3, 1);
    grid->addWidget(data, 9, 0, 1, 2);

    gbStartupMode = new QGroupBox(tr("Startup Mode"), channel);
    gbStartupMode->setObjectName(QStringLiteral("gbStartupMode"));
    auto *startup = new QVBoxLayout(gbStartupMode);
    ckInitDDR = Check("ckInitDDR", tr("Toggle / ONFI DDR Mode"), gbStartupMode);
    startup->addWidget(ckInitDDR);
    grid->addWidget(gbStartupMode, 10, 0, 1, 2);

    // Makes a group with its slider and hands both back through the reference parameters. The
    // group gets no title here, because on_SliderChanged builds it from the slider's value.
    const auto timing = [channel](const char *group, const char *slider, QGroupBox *&box, QSlider *&bar) {
        box = new QGroupBox(channel);
        box->setObjectName(QLatin1String(group));
        auto *row = new QVBoxLayout(box);
        bar = new QSlider(Qt::Horizontal, box);
        bar->setObjectName(QLatin1String(slider));
        bar->setRange(0, kSliderMax);
        row->addWidget(bar);
    };
    timing("gbtREA", "sltREA", gbtREA, sltREA);
    timing("gbtDQSQ", "sltDQSQ", gbtDQSQ, sltDQSQ);
    auto *timings = new QHBoxLayout;
    timings->addWidget(gbtREA);
    timings->addWidget(gbtDQSQ);
    grid->addLayout(timings, 11, 0, 1, 2);
    left->addWidget(channel);

    // Makes one yellow row of a check box and a "..." button. The button opens the details of the
    // option and is usable only while the box is checked, which SetUIEnable sees to.
    const auto strip = [this, left](const char *name, QFrame *&f, const char *check, const QString &text,
                                    QCheckBox *&box, const char *button, QToolButton *&tool) {
        f = new QFrame(this);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setStyleSheet(QLatin1String(kYellowStrip));
        auto *row = new QHBoxLayout(f);
        box = Check(check, text, f);
        tool = new QToolButton(f);
        tool->setObjectName(QLatin1String(button));
        tool->setText(QStringLiteral("..."));
        row->addWidget(box, 1);
        row->addWidget(tool);
        left->addWidget(f);
    };
    strip("frame", frame, "ckBusyCmd", tr("Cmds. accept during busy"), ckBusyCmd, "bnBusyCmd", bnBusyCmd);
    strip("frame_2", frame_2, "ckBusyTime", tr("Busy time check"), ckBusyTime, "bnBusyTime", bnBusyTime);
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    bnGetDecodeSetting = new QToolButton(this);
    bnGetDecodeSetting->setObjectName(QStringLiteral("bnGetDecodeSetting"));
    bnGetDecodeSetting->setText(QStringLiteral("..."));
    bnGetDecodeSetting->setToolTip(tr("Synchronize Settings From Decode"));
    // Stays disabled until SetLabelContext finds a NAND decode label to read from.
    bnGetDecodeSetting->setEnabled(false);
    right->addWidget(bnGetDecodeSetting, 0, Qt::AlignRight);
    QWidget *clauseFrame = AddClauseGroup(right, 1);
    column->addWidget(MakeButtonRow());

    // Reads raDataX16, so it can't run before the radio buttons exist; it comes before LoadRecord
    // so that the loaded channels meet boxes that already have their limits.
    SetChannelRanges();
    CreateClauseArea(clauseFrame, kEvents, 50, false);
    CreateAdvSettingButton();
    clauseFrame->setMinimumSize(clauseFrame->size());

    // clicked is emitted for user actions but not for setChecked. Code that sets these buttons
    // itself therefore has to call SetChannelRanges or SetUIEnable afterwards, and loading a
    // user-defined record does not open the mapping dialog.
    connect(raDataX8, &QRadioButton::clicked, this, &NAND_Trigger::on_DataWidthChanged);
    connect(raDataX16, &QRadioButton::clicked, this, &NAND_Trigger::on_DataWidthChanged);
    for (QCheckBox *box : {ckDQS, ckBusyTime, ckBusyCmd, ckRB})
        connect(box, &QCheckBox::clicked, this, &NAND_Trigger::SetUIEnable);
    connect(sltREA, &QSlider::valueChanged, this, &NAND_Trigger::on_SliderChanged);
    connect(sltDQSQ, &QSlider::valueChanged, this, &NAND_Trigger::on_SliderChanged);
    connect(raUserDef, &QRadioButton::clicked, this, &NAND_Trigger::on_raUserDef_clicked);
    connect(bnUserDef, &QToolButton::clicked, this, &NAND_Trigger::on_bnUserDef_clicked);
    connect(raQuickSet, &QRadioButton::clicked, this, &NAND_Trigger::on_raQuickSet_clicked);
    connect(bnBusyCmd, &QToolButton::clicked, this, &NAND_Trigger::on_bnBusyCmd_clicked);
    connect(bnBusyTime, &QToolButton::clicked, this, &NAND_Trigger::on_bnBusyTime_clicked);
    connect(bnGetDecodeSetting, &QToolButton::clicked, this, &NAND_Trigger::on_bnGetDecodeSetting_clicked);

    LoadRecord();
    // A slider whose loaded value is 0 has not changed and emits no valueChanged, so without this
    // call its group would have no title.
    on_SliderChanged(0);
    SetUIEnable();
}

QCheckBox *NAND_Trigger::Check(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Passes the mode on to all eight channel boxes, I/O 0 included, on top of what the base class
// does with it.
void NAND_Trigger::SetHighRateMode(int highRate)
{
    VirtualClauseTrig_UI::SetHighRateMode(highRate);
    for (VxSpinBox *box : m_boxes)
        box->m_SkipFirstPod = highRate != 0;
}

// The import button follows the page: it is enabled only if a decode label with this decoder's
// setting is found, and loses its tooltip otherwise.
void NAND_Trigger::SetLabelContext(LaLabelContext *context)
{
    VirtualClauseTrig_UI::SetLabelContext(context);
    const bool has = HasDecoderSetting(QLatin1String(kDecoderName));
    bnGetDecodeSetting->setEnabled(has);
    bnGetDecodeSetting->setToolTip(has ? tr("Synchronize Settings From Decode") : QString());
}

void NAND_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    NANDTriggerRecord::AddRateBytes(record, block);
}

// Channels run from 0 to the channel count less one, with at most 128 channels and at least
// channel 0. The I/O 0 box stops earlier so that the consecutive lines still fit: with 34 channels
// its limit is 34 - 8 = 26 at x8 and 34 - 16 = 18 at x16. Has to run again whenever the data width
// changes.
void NAND_Trigger::SetChannelRanges()
{
    const int last = qMax(0, qMin(ChannelCount(), 128) - 1);
    for (VxSpinBox *box : m_boxes)
        box->setRange(0, last);
    m_boxes[IO0]->setRange(0, qMax(0, last + 1 - (raDataX16->isChecked() ? 16 : 8)));
}

void NAND_Trigger::on_DataWidthChanged()
{
    SetChannelRanges();
}

// Derives every enabled state and the DQS-dependent signal names from the buttons alone and
// changes no setting, so it can be called at any time and repeatedly.
void NAND_Trigger::SetUIEnable()
{
    const bool quick = raQuickSet->isChecked();
    m_boxes[IO0]->setEnabled(quick);
    lbDATA0->setEnabled(quick);
    bnUserDef->setEnabled(!quick);
    const bool dqs = ckDQS->isChecked();
    // The casts give the list a single element type; a braced list of different widget pointer
    // types would not compile.
    for (QWidget *w : {static_cast<QWidget *>(m_boxes[DQS]), static_cast<QWidget *>(gbtDQSQ),
                       static_cast<QWidget *>(gbStartupMode), static_cast<QWidget *>(ckRevDQS)})
        w->setEnabled(dqs);
    lbDATA0->setText(dqs ? tr("DQ0 (LSB)") : tr("I/O0 (LSB)"));
    lbRE->setText(dqs ? tr("RE# (W/R#)") : tr("RE#"));
    lbWE->setText(dqs ? tr("WE# (CLK)") : tr("WE#"));
    bnBusyCmd->setEnabled(ckBusyCmd->isChecked());
    bnBusyTime->setEnabled(ckBusyTime->isChecked());
    m_boxes[RB]->setEnabled(ckRB->isChecked());
}

// Leaves m_io as it is. The consecutive channels are worked out from the I/O 0 box when they are
// next needed, on a save or when the mapping dialog opens.
void NAND_Trigger::on_raQuickSet_clicked()
{
    m_quickSetup = true;
    SetUIEnable();
}

void NAND_Trigger::on_raUserDef_clicked()
{
    // The mapping dialog opens only on the change from quick setup, not on another click on the
    // chosen button. m_quickSetup must still be true during the call, since that makes the dialog
    // start from the consecutive channels; it is cleared afterwards even if the dialog is
    // cancelled.
    if (m_quickSetup)
        on_bnUserDef_clicked();
    m_quickSetup = false;
    SetUIEnable();
}

void NAND_Trigger::on_bnUserDef_clicked()
{
    NAND_ChSetting dialog(ChannelCount(), raDataX16->isChecked(), ckDQS->isChecked(), m_highRate != 0, this);
    // Coming from quick setup, the mapping starts as what the I/O 0 box stands for: a value of 4
    // gives channels 4-19 for I/O 0-15. All 16 lines are filled at x8 too. This happens before the
    // dialog runs, so a cancel keeps these channels.
    if (m_quickSetup) {
        for (int j = 0; j < kIoLines; ++j)
            m_io[j] = quint32(m_boxes[IO0]->value() + j);
    }
    for (int j = 0; j < kIoLines; ++j)
        dialog.SetChannel(int(m_io[j]), j, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int j = 0; j < kIoLines; ++j)
        m_io[j] = quint32(dialog.Channel(j));
}

void NAND_Trigger::on_bnBusyCmd_clicked()
{
    // The busy commands have no widgets in this dialog, so an accepted change goes directly into
    // the options; ExchangeData(true) does not assign these arrays.
    NANDTrigOptions &o = m_nand->options;
    NAND_CmdBusyDlg dialog(o.busyCommands, o.busyEnabled, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::memcpy(o.busyCommands, dialog.Commands(), 8);
    std::memcpy(o.busyEnabled, dialog.Enabled(), 8);
}

void NAND_Trigger::on_bnBusyTime_clicked()
{
    NANDTrigOptions &o = m_nand->options;
    // The dialog gets the trigger clock that belongs to the record's sample rate, or to a rate of
    // 0 when there is no record.
    NAND_BusyTimeDlg dialog(NANDTriggerRecord::TriggerClock(Record() ? Record()->SampleRate : 0),
                            kBusyEntryCount, this);
    for (int j = 0; j < kBusyEntryCount; ++j)
        dialog.SetEntry(j, o.busyEntries[j]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Copies the whole table in one go, so Entries() has to supply kBusyEntryCount entries in the
    // same layout as the options.
    std::memcpy(o.busyEntries, dialog.Entries(), sizeof o.busyEntries);
}

// Serves both sliders and ignores the value passed, rebuilding both titles from the sliders'
// positions; that is why callers can pass 0. One step counts as 100 in the formatted number, so
// position 25 is formatted from 2500.
void NAND_Trigger::on_SliderChanged(int value)
{
    Q_UNUSED(value);
    gbtDQSQ->setTitle(QStringLiteral("tDQSQ >= ") + FormatEngineeringValue(sltDQSQ->value() * 100.0, 1, false));
    gbtREA->setTitle(QStringLiteral("tREA >= ") + FormatEngineeringValue(sltREA->value() * 100.0, 1, false));
}

// Moves the whole dialog state in one direction: widgets to clause program when saving, clause
// program to widgets when loading. A field added to one branch needs its counterpart in the other,
// or it is lost on the next round trip.
bool NAND_Trigger::ExchangeData(bool save)
{
    NANDTrigOptions &o = m_nand->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kControlSignals; ++k)
            m_nand->SetResourceValue(k, m_boxes[k]->value());
        for (int j = 0; j < kIoLines; ++j) {
            // In quick setup the I/O 0 box rules and m_io is overwritten with consecutive
            // channels; in user-defined mode m_io already holds the mapping and the disabled box
            // is ignored.
            if (m_quickSetup)
                m_io[j] = quint32(m_boxes[IO0]->value() + j);
            m_nand->SetResourceValue(IO0 + j, qint32(m_io[j]));
        }
        o.quickSetup = m_quickSetup;
        o.busyTimeOn = ckBusyTime->isChecked();
        o.optionBit1 = false;
        o.dqsUsed = ckDQS->isChecked();
        o.ddrStartup = ckInitDDR->isChecked();
        // The option is stored negated, so the check box is inverted here and again on load.
        o.rbNotMonitored = !ckRB->isChecked();
        o.reverseDqs = ckRevDQS->isChecked();
        o.reverseRe = ckRevRE->isChecked();
        o.treaPs = sltREA->value() * kTimingStepPs;
        o.tdqsqPs = sltDQSQ->value() * kTimingStepPs;
        o.busyCommandsOn = ckBusyCmd->isChecked();
        o.x16 = raDataX16->isChecked();
        // During an import only the clause program's copy gets the code word and the protocol
        // bits. An ordinary save goes through StoreClauseRecord instead. Both paths come after the
        // options are filled, as they are to be written out from them.
        if (m_saveToCopy) {
            m_nand->SetHeaderCode(kCodeWord);
            m_nand->ExchangeProtocolBits(true);
        } else {
            StoreClauseRecord(kCodeWord);
        }
        return true;
    }
    // Has to come first: it fills the options from the record's bits, and the lines below read
    // them.
    m_nand->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kControlSignals; ++k)
        m_boxes[k]->setValue(m_nand->GetResourceValue(k));
    m_quickSetup = o.quickSetup;
    for (int j = 0; j < kIoLines; ++j)
        m_io[j] = quint32(m_nand->GetResourceValue(IO0 + j));
    (o.x16 ? raDataX16 : raDataX8)->setChecked(true);
    // The width button is set just above, so the I/O 0 box gets the limit for the loaded width
    // before it receives its channel.
    SetChannelRanges();
    m_boxes[IO0]->setValue(qint32(m_io[0]));
    (m_quickSetup ? raQuickSet : raUserDef)->setChecked(true);
    ckBusyTime->setChecked(o.busyTimeOn);
    ckDQS->setChecked(o.dqsUsed);
    ckInitDDR->setChecked(o.ddrStartup);
    ckRB->setChecked(!o.rbNotMonitored);
    ckRevDQS->setChecked(o.reverseDqs);
    ckRevRE->setChecked(o.reverseRe);
    // The division drops any remainder, so a time between two steps shows as the lower step and
    // would be saved as that.
    sltREA->setValue(o.treaPs / kTimingStepPs);
    sltDQSQ->setValue(o.tdqsqPs / kTimingStepPs);
    ckBusyCmd->setChecked(o.busyCommandsOn);
    // setChecked emits no clicked, so the enabled states have to be brought in line here.
    SetUIEnable();
    return true;
}

void NAND_Trigger::on_bnDefault_clicked()
{
    ResetClauseProgram();
    raDataX8->setChecked(true);
    // Follows the switch to x8, which raises the limit of the I/O 0 box if x16 was chosen before.
    SetChannelRanges();
    for (int k = 0; k < kControlSignals; ++k)
        m_boxes[k]->setValue(kDefaultControls[k]);
    m_boxes[IO0]->setValue(0);
    raQuickSet->setChecked(true);
    ckRB->setChecked(true);
    ckBusyCmd->setChecked(true);
    ckInitDDR->setChecked(false);
    ckBusyTime->setChecked(false);
    ckRevDQS->setChecked(false);
    ckRevRE->setChecked(false);
    sltREA->setValue(0);
    sltDQSQ->setValue(0);
    // setChecked on the radio button does not run on_raQuickSet_clicked, so the flag is set by
    // hand. m_io needs no reset, because a save in quick setup rebuilds it from the I/O 0 box.
    m_quickSetup = true;
    // The busy tables are seen only in their own dialogs, so their defaults go directly into the
    // options.
    NANDTrigOptions &o = m_nand->options;
    NANDTriggerRecord::ResetBusyTimeEntries(&o.busyEntries[0][0], kBusyEntryCount);
    NANDTriggerRecord::SetDefaultBusyCommands(o.busyCommands, o.busyEnabled, 8);
    SetUIEnable();
    on_SliderChanged(0);
}

void NAND_Trigger::on_bnGetDecodeSetting_clicked()
{
    QByteArray setting;
    if (!GetDecoderSetting(QLatin1String(kDecoderName), &setting))
        return;
    ImportDecoderSetting(setting);
}

bool NAND_Trigger::ImportDecoderSetting(const QByteArray &setting)
{
    // The checks all come before the first change, so a refused setting leaves the dialog and the
    // record untouched. The size test has to precede the word reads below, which don't check
    // bounds themselves.
    if (!Record() || setting.size() < kMinDecoderSetting)
        return false;
    const quint32 flags = SettingWord(setting, Decoder::kFlags);
    const quint32 bus = SettingWord(setting, Decoder::kBus);
    if ((flags & (1u << 24)) || !(quint8(setting[Decoder::kValid]) & 1))
        return false;
    // The dialog's state goes into the clause program's copy first, so
    // that what the setting does not name keeps the dialog's values.
    // The state layout's save also touches the caller's record (its pass
    // count and second rate): it is put back as it was.
    const TrigRecord caller = *Record();
    // The flag must be set just for this one save: left on, a later OK would no longer reach the
    // caller's record.
    m_saveToCopy = true;
    StoreToRecord();
    m_saveToCopy = false;
    *Record() = caller;
    TrigRecord &copy = m_nand->Record();
    // Channel words 0-5 lie in a row in the setting, so R/B# (word 5) is read at 440 + 20 = 460.
    // DQS, word 6, is stored apart from them and is fetched on its own.
    for (int k = 0; k < 6; ++k)
        m_nand->SetResourceValue(k, qint32(SettingWord(setting, Decoder::kControls + 4 * k)));
    m_nand->SetResourceValue(DQS, qint32(SettingWord(setting, Decoder::kDqs)));
    // The two halves of the I/O lines come from separate blocks: for j = 3, I/O 3 is read at 408 +
    // 12 = 420 and I/O 11 at 488 + 12 = 500.
    for (int j = 0; j < 8; ++j) {
        m_nand->SetResourceValue(IO0 + j, qint32(SettingWord(setting, Decoder::kIoLow + 4 * j)));
        m_nand->SetResourceValue(IO0 + 8 + j, qint32(SettingWord(setting, Decoder::kIoHigh + 4 * j)));
    }
    // The flags are changed in the bytes of the copied record, not in the options, because the
    // reload below derives the options from those bytes.
    quint8 *b = ClauseArea::Bytes(copy);
    const auto put = [](quint8 &byte, quint8 bit, bool on) { byte = quint8(on ? byte | bit : byte & ~bit); };
    put(b[kOptions], kX16, bus & (1u << 11));
    // This bit and the one for quick setup have the opposite sense in the decoder setting: there
    // they mean "R/B# not used" and "I/O not consecutive", hence the negations.
    put(b[kOptions], kRbMonitored, !(bus & (1u << 29)));
    put(b[kOptions], kReverseDqs, flags & (1u << 31));
    put(b[kOptions], kReverseRe, flags & (1u << 29));
    put(b[kSwitches], kSwitchQuickSetup, !(bus & (1u << 26)));
    // The busy enable flags are not in the record: keep the dialog's.
    quint8 commands[8];
    quint8 enabled[8];
    std::memcpy(commands, m_nand->options.busyCommands, 8);
    std::memcpy(enabled, m_nand->options.busyEnabled, 8);
    // Brings the options and widgets in line with the changed copy. The saved busy arrays can go
    // back only after this, as the load refills the options.
    ExchangeData(false);
    std::memcpy(m_nand->options.busyCommands, commands, 8);
    std::memcpy(m_nand->options.busyEnabled, enabled, 8);
    return true;
}

// Deliberately leaves the record as it is; neither argument is used.
void NAND_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(record);
    Q_UNUSED(flag);
}

// A null record is ignored; otherwise the work is done by NANDTriggerRecord, without any state of
// the dialog.
void NAND_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    if (record)
        NANDTriggerRecord::MakeDefaultRecord(*record, channels, count);
}

void NAND_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        NANDTriggerRecord::FillFromProtocolSetting(*record, setup.settings);
}
