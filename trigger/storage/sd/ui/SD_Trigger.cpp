/*
 * Builds the SD / eMMC trigger dialog and moves its settings between the controls, the options
 * held by the clause structure, and the record. ExchangeData does the transfer both ways, while
 * the handlers keep the events and the visible rows in step during editing. The protocol and the
 * response choice are copied into each event, because the event editors read them there. The radio
 * buttons report only clicks, so code that sets them must also update what depends on them.
 * m_length and m_gapUnit hold state that the controls alone do not give.
 */
#include "trigger/storage/sd/ui/SD_Trigger.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/ui/SDTimeEntry.h"
#include "trigger/storage/sd/ui/SDTriggerPictures.h"
#include "trigger/storage/sd/ui/SD_ClauseStruct.h"
#include "trigger/storage/sd/ui/SD_ErrorSettingDlg.h"
#include "trigger/storage/sd/ui/SD_TrigObjWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace SDTriggerLayout;

namespace {

// The sliders count steps, not time: 120 steps of 100 ps give a range of -12000 to 12000 ps.
constexpr int kOdlyStepPs = 100;
constexpr int kOdlySteps = 120;

// Each signal's channel index in the record, in the order of the boxes.
constexpr int kBoxResource[SD_Trigger::kChannelBoxes] = {Clk, Cmd, Aux, 2, 3, 4, 5, 6, 7, 8, 9};

QIcon MakeToolBoxIcon(int size, int imageSize, const QString &path)
{
    // The picture is drawn at its own size; imageSize only centres it. A size of 36 with an image
    // of 16 puts it at offset 10, a size of 32 at offset 8.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawPixmap((size - imageSize) / 2, (size - imageSize) / 2, QPixmap(path));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

QString OdlyText(int steps)
{
    return FormatEngineeringValue(double(steps) * kOdlyStepPs, 2, false);
}

} // namespace

SD_Trigger::SD_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, SDTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    LoadSDTriggerPictures();
    setObjectName(QStringLiteral("SD_Trigger"));
    setWindowTitle(tr("Dialog"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(849, 617);
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);

    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("layoutWidget"));
    left->setFixedWidth(260);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    toolBox = new QToolBox(left);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    toolBox->setStyleSheet(QStringLiteral("QToolBox::tab {\n    background-color: rgb(197, 197, 255);\n    "
                                          "border-radius: 5px;\n\ticon-size: 16px;\n}\n"));
    toolBox->setFrameShape(QFrame::NoFrame);
    toolBox->layout()->setSpacing(7);
    toolBox->addItem(BuildProtocolPage(), tr("Protocol Setting"));
    toolBox->addItem(BuildDataPage(), tr("DATA Settings"));
    column->addWidget(toolBox, 1);
    bnErrorChkSetting = new QPushButton(tr("Error Check Settings"), left);
    bnErrorChkSetting->setObjectName(QStringLiteral("bnErrorChkSetting"));
    bnErrorChkSetting->setAutoDefault(false);
    column->addWidget(bnErrorChkSetting);
    column->addWidget(BuildChannelGroup());
    row->addWidget(left);
    QWidget *frame = AddClauseGroup(row);
    outer->addWidget(MakeButtonRow());

    // The handlers and ExchangeData work through m_sd, so it is created before any signal is
    // connected and before the first load.
    m_sd = new SD_ClauseStruct(*record);
    SetClause(m_sd);
    // The page builders made only the labels. The boxes are added here, into column 1 of the
    // channel grid and at the end of each DAT row.
    for (int k = 0; k < kChannelBoxes; ++k)
        m_channels[k] = MakeChannelBox();
    // Each box in the row of its label.
    m_channelGrid->addWidget(m_channels[BoxClk], 0, 1);
    m_channelGrid->addWidget(m_channels[BoxCmd], 1, 1);
    m_channelGrid->addWidget(m_channels[BoxAux], 2, 1);
    // The unchecked cast relies on BuildDataPage giving each row a QHBoxLayout.
    for (int k = 0; k < 8; ++k)
        static_cast<QHBoxLayout *>(m_datRows[k]->layout())->addWidget(m_channels[BoxDat0 + k], 1);
    CreateClauseArea(frame, kEvents, 20, false);
    frame->setMinimumSize(frame->size());

    cbDataLength->setEditable(true);
    // Offers 32, 64, 128, 256 and 512; other lengths can be typed, and CheckLength judges them.
    for (int length = 32; length <= 512; length *= 2)
        cbDataLength->addItem(QString::number(length), length);
    edLongIdle->setText(QStringLiteral("10"));
    bnLongIdleUnit->setText(SDTimeEntry::UnitText(m_gapUnit));

    // The protocol and the command buttons share one parent, where Qt would make all four
    // exclusive of each other. Separate groups let one of each pair be checked.
    auto *protocols = new QButtonGroup(this);
    protocols->addButton(raProtocolSD);
    protocols->addButton(raProtocolMMC);
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(raCmdOnly);
    kinds->addButton(raCmdResp);
    auto *widths = new QButtonGroup(this);
    widths->addButton(raDataBit_8);
    widths->addButton(raDataBit_4);
    widths->addButton(raDataBit_1);
    // The clicked signal is not emitted by setChecked, so loading and defaults do not run these
    // handlers and have to do their work themselves.
    connect(raProtocolSD, &QRadioButton::clicked, this, &SD_Trigger::on_ProtocolTypeChanged);
    connect(raProtocolMMC, &QRadioButton::clicked, this, &SD_Trigger::on_ProtocolTypeChanged);
    connect(raCmdOnly, &QRadioButton::clicked, this, &SD_Trigger::on_CmdRespSelectChanged);
    connect(raCmdResp, &QRadioButton::clicked, this, &SD_Trigger::on_CmdRespSelectChanged);
    for (QRadioButton *r : {raDataBit_8, raDataBit_4, raDataBit_1})
        connect(r, &QRadioButton::clicked, this, &SD_Trigger::on_DataWidthChanged);
    connect(toolBox, &QToolBox::currentChanged, this, &SD_Trigger::on_SettingToolBoxIndexChanged);
    connect(slHostODLY, &QSlider::valueChanged, this, &SD_Trigger::on_slHostODLY_valueChanged);
    connect(slDeviceODLY, &QSlider::valueChanged, this, &SD_Trigger::on_slDeviceODLY_valueChanged);
    connect(bnLongIdleUnit, &QToolButton::clicked, this, &SD_Trigger::on_bnLongIdleUnit_clicked);
    connect(edLongIdle, &QLineEdit::textChanged, this, &SD_Trigger::on_edLongIdle_textChanged);
    connect(bnErrorChkSetting, &QPushButton::clicked, this, &SD_Trigger::on_bnErrorChkSetting_clicked);
    connect(ckUsedAUX, &QCheckBox::clicked, this, &SD_Trigger::on_ckUsedAUX_clicked);
    connect(cbDataLength, &QComboBox::currentTextChanged, this, &SD_Trigger::CheckLength);

    // The load runs for an unsaved record too, and options.valid is read only after it; the
    // defaults then replace what the load has shown.
    ExchangeData(false);
    UpdateODLYLabels();
    // A record that was never saved opens on the defaults, its error checks
    // too; a saved record keeps the error checks it stored.
    const bool valid = m_sd->options.valid;
    if (!valid) {
        on_bnDefault_clicked();
        m_sd->ResetErrorSettings();
    }
    m_sd->errorSettingsSet = valid;
    ValidateGapTime();
    toolBox->setCurrentIndex(0);
    // Page 0 is already current, so the line above emits no signal and the icons would stay unset
    // without this call.
    on_SettingToolBoxIndexChanged(0);
    resize(QSize(849, 617).expandedTo(minimumSizeHint()));
}

// Creates the controls without values; ExchangeData fills them once the clause structure exists.
QWidget *SD_Trigger::BuildProtocolPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageProtocol"));
    auto *column = new QVBoxLayout(page);
    auto *protocol = new QGroupBox(tr("Protocol"), page);
    protocol->setObjectName(QStringLiteral("gbSimpleTrig"));
    auto *grid = new QGridLayout(protocol);
    raProtocolSD = new QRadioButton(tr("SD"), protocol);
    raProtocolSD->setObjectName(QStringLiteral("raProtocolSD"));
    raProtocolMMC = new QRadioButton(tr("eMMC"), protocol);
    raProtocolMMC->setObjectName(QStringLiteral("raProtocolMMC"));
    auto *line = new QFrame(protocol);
    line->setObjectName(QStringLiteral("line_2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    raCmdOnly = new QRadioButton(tr("CMD Only"), protocol);
    raCmdOnly->setObjectName(QStringLiteral("raCmdOnly"));
    raCmdResp = new QRadioButton(tr("CMD + RESP"), protocol);
    raCmdResp->setObjectName(QStringLiteral("raCmdResp"));
    grid->addWidget(raProtocolSD, 0, 0);
    grid->addWidget(raProtocolMMC, 0, 1);
    grid->addWidget(line, 1, 0, 1, 2);
    grid->addWidget(raCmdOnly, 2, 0);
    grid->addWidget(raCmdResp, 2, 1);
    column->addWidget(protocol);

    gbLongIdle = new QGroupBox(tr("CMD Gap Time"), page);
    gbLongIdle->setObjectName(QStringLiteral("gbLongIdle"));
    gbLongIdle->setCheckable(true);
    auto *gap = new QHBoxLayout(gbLongIdle);
    edLongIdle = new QLineEdit(gbLongIdle);
    edLongIdle->setObjectName(QStringLiteral("edLongIdle"));
    bnLongIdleUnit = new QToolButton(gbLongIdle);
    bnLongIdleUnit->setObjectName(QStringLiteral("bnLongIdleUnit"));
    bnLongIdleUnit->setMinimumWidth(32);
    gap->addWidget(edLongIdle, 1);
    gap->addWidget(bnLongIdleUnit);
    column->addWidget(gbLongIdle);

    auto *odly = new QGroupBox(tr("tODLY Settings"), page);
    odly->setObjectName(QStringLiteral("gbODLYSetting"));
    auto *odlyGrid = new QGridLayout(odly);
    // Each call takes two grid rows, the label and value in row `at` and the slider below them,
    // which is why the calls pass 0 and 2. The pointers are taken by reference so that the members
    // are set here.
    auto addSlider = [&](int at, const char *labelName, const QString &text, QLabel *&value, const char *valueName,
                         QSlider *&slider, const char *sliderName) {
        auto *label = new QLabel(text, odly);
        label->setObjectName(QLatin1String(labelName));
        value = new QLabel(odly);
        value->setObjectName(QLatin1String(valueName));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slider = new QSlider(Qt::Horizontal, odly);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setRange(-kOdlySteps, kOdlySteps);
        odlyGrid->addWidget(label, at, 0);
        odlyGrid->addWidget(value, at, 1);
        odlyGrid->addWidget(slider, at + 1, 0, 1, 2);
    };
    addSlider(0, "label", tr("Host -> Device"), lbHostODLY, "lbHostODLY", slHostODLY, "slHostODLY");
    addSlider(2, "label_7", tr("Device -> Host"), lbDeviceODLY, "lbDeviceODLY", slDeviceODLY, "slDeviceODLY");
    column->addWidget(odly);
    column->addStretch(1);
    return page;
}

QWidget *SD_Trigger::BuildDataPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageData"));
    auto *column = new QVBoxLayout(page);
    raDataBit_8 = new QRadioButton(tr("8-bit Data"), page);
    raDataBit_8->setObjectName(QStringLiteral("raDataBit_8"));
    raDataBit_4 = new QRadioButton(tr("4-bit Data"), page);
    raDataBit_4->setObjectName(QStringLiteral("raDataBit_4"));
    raDataBit_1 = new QRadioButton(tr("1-bit Data"), page);
    raDataBit_1->setObjectName(QStringLiteral("raDataBit_1"));
    auto *widths = new QHBoxLayout;
    widths->addWidget(raDataBit_8);
    widths->addWidget(raDataBit_4);
    widths->addWidget(raDataBit_1);
    column->addLayout(widths);
    ckDataDDR = new QCheckBox(tr("DDR Mode"), page);
    ckDataDDR->setObjectName(QStringLiteral("ckDataDDR"));
    column->addWidget(ckDataDDR);
    auto *length = new QHBoxLayout;
    auto *lengthLabel = new QLabel(tr("Data Length (Byte)"), page);
    lengthLabel->setObjectName(QStringLiteral("label_2"));
    cbDataLength = new QComboBox(page);
    cbDataLength->setObjectName(QStringLiteral("cbDataLength"));
    length->addWidget(lengthLabel);
    length->addWidget(cbDataLength, 1);
    column->addLayout(length);
    // Each line has a widget of its own, so on_DataWidthChanged can hide the label and the channel
    // box together.
    for (int k = 0; k < 8; ++k) {
        m_datRows[k] = new QWidget(page);
        m_datRows[k]->setObjectName(QStringLiteral("hlD%1").arg(k));
        auto *line = new QHBoxLayout(m_datRows[k]);
        line->setContentsMargins(0, 0, 0, 0);
        lbDATA[k] = new QLabel(k == 0 ? tr("DATA0") : tr("DAT%1").arg(k), m_datRows[k]);
        lbDATA[k]->setObjectName(QStringLiteral("lbDATA%1").arg(k));
        lbDATA[k]->setMinimumWidth(48);
        line->addWidget(lbDATA[k]);
        column->addWidget(m_datRows[k]);
    }
    column->addStretch(1);
    return page;
}

QWidget *SD_Trigger::BuildChannelGroup()
{
    auto *group = new QGroupBox(tr("Channel"), this);
    group->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(group);
    // Kept for the constructor, which puts the channel boxes into column 1 beside these labels.
    m_channelGrid = grid;
    auto *clk = new QLabel(tr("CLK"), group);
    clk->setObjectName(QStringLiteral("lbClk"));
    auto *cmd = new QLabel(tr("CMD"), group);
    cmd->setObjectName(QStringLiteral("lbCmd"));
    ckUsedAUX = new QCheckBox(tr("AUX"), group);
    ckUsedAUX->setObjectName(QStringLiteral("ckUsedAUX"));
    grid->addWidget(clk, 0, 0);
    grid->addWidget(cmd, 1, 0);
    grid->addWidget(ckUsedAUX, 2, 0);
    return group;
}

void SD_Trigger::SetHighRateMode(int highRate)
{
    ProtocolTriggerDialog::SetHighRateMode(highRate);
    // Above 2 GHz the boxes name the channels of the other pod order.
    for (VxSpinBox *box : m_channels)
        box->m_SkipFirstPod = highRate != 0;
}

int SD_Trigger::GetDeviceBlockSize()
{
    return kBlockSize;
}

QByteArray SD_Trigger::BuildDeviceBlock()
{
    // Without a record the block is all zeros but still has the length that GetDeviceBlockSize
    // reports.
    if (!Record())
        return QByteArray(kBlockSize, '\0');
    return SDTriggerRecord::BuildDeviceBlock(*Record(), m_highRate != 0);
}

// With save set, the controls go into the options and the record; otherwise the stored settings go
// into the controls. Neither way refuses a value: both return true, and a field marked red does
// not stop a save.
bool SD_Trigger::ExchangeData(bool save)
{
    SDTrigOptions &o = m_sd->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kChannelBoxes; ++k)
            m_sd->SetResourceValue(kBoxResource[k], m_channels[k]->value());
        o.dataWidth = raDataBit_1->isChecked() ? 1 : raDataBit_4->isChecked() ? 4 : 8;
        o.ddr = ckDataDDR->isChecked();
        // The last accepted length is stored, not the text, which may be unreadable at this
        // moment.
        o.dataLength = m_length;
        o.gapCheck = gbLongIdle->isChecked();
        o.auxUsed = ckUsedAUX->isChecked();
        o.sd = raProtocolSD->isChecked();
        o.commandPlusResponse = raCmdResp->isChecked();
        o.hostOdlyPs = slHostODLY->value() * kOdlyStepPs;
        o.cardOdlyPs = slDeviceODLY->value() * kOdlyStepPs;
        // An unreadable gap stores 0, one beyond 10 s stores 10 s.
        o.gap.value = SDTimeEntry::StoredValue(edLongIdle->text(), m_gapUnit);
        o.gap.unit = m_gapUnit;
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_sd->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kChannelBoxes; ++k)
        ShowProtocolChannel(m_channels[k], m_sd->GetResourceValue(kBoxResource[k]));
    // A stored width other than 1 or 8 is shown as 4 bits.
    m_width = o.dataWidth == 1 || o.dataWidth == 8 ? o.dataWidth : 4;
    (m_width == 1 ? raDataBit_1 : m_width == 8 ? raDataBit_8 : raDataBit_4)->setChecked(true);
    ckDataDDR->setChecked(o.ddr);
    // A length of zero or less is shown as 512.
    ShowLength(o.dataLength > 0 ? o.dataLength : 512);
    gbLongIdle->setChecked(o.gapCheck);
    ckUsedAUX->setChecked(o.auxUsed);
    SetAuxUsed(o.auxUsed);
    (o.sd ? raProtocolSD : raProtocolMMC)->setChecked(true);
    (o.commandPlusResponse ? raCmdResp : raCmdOnly)->setChecked(true);
    // The event editors take the protocol and the response choice from their own object, so each
    // event gets a copy of both.
    for (int i = 0; i < kEvents; ++i) {
        m_sd->Event(i)->sd = o.sd;
        m_sd->Event(i)->commandPlusResponse = o.commandPlusResponse;
    }
    // The division drops what is below one step: 250 ps becomes 2 steps and is saved again as 200
    // ps. Times beyond the slider's range are held at its ends.
    slHostODLY->setValue(qBound(-kOdlySteps, o.hostOdlyPs / kOdlyStepPs, kOdlySteps));
    slDeviceODLY->setValue(qBound(-kOdlySteps, o.cardOdlyPs / kOdlyStepPs, kOdlySteps));
    // A zero gap counts as not set and becomes 10 in unit 3, in the options as well as on screen.
    // A gap saved as 0 because its text was unreadable therefore comes back as 10.
    if (o.gap.value == 0.0) {
        o.gap.value = 10.0;
        o.gap.unit = 3;
    }
    // A unit outside 1 to 4 falls back to 3. The member is set before the text, since a change of
    // text runs ValidateGapTime, which reads it.
    m_gapUnit = o.gap.unit >= 1 && o.gap.unit <= 4 ? o.gap.unit : 3;
    edLongIdle->setText(QString::number(o.gap.value, 'g', 6));
    bnLongIdleUnit->setText(SDTimeEntry::UnitText(m_gapUnit));
    // Checking a width button in code emits no click, so the DAT rows are shown or hidden by this
    // call.
    on_DataWidthChanged();
    UpdateODLYLabels();
    SyncRecordRate(true, Record());
    return true;
}

void SD_Trigger::on_bnDefault_clicked()
{
    // The events are set directly, because checking the radio buttons further down does not run
    // their click handlers.
    for (int i = 0; i < kEvents; ++i) {
        m_sd->Event(i)->commandPlusResponse = false;
        m_sd->Event(i)->sd = true;
    }
    // The data lines take channels 2 to 9 in order, DAT0 on 2 and DAT7 on 9, between CMD on 1 and
    // AUX on 10.
    for (int k = 0; k < 8; ++k)
        ShowProtocolChannel(m_channels[BoxDat0 + k], 2 + k);
    ShowProtocolChannel(m_channels[BoxClk], 0);
    ShowProtocolChannel(m_channels[BoxCmd], 1);
    ShowProtocolChannel(m_channels[BoxAux], 10);
    raDataBit_4->setChecked(true);
    ckDataDDR->setChecked(false);
    ShowLength(512);
    raCmdOnly->setChecked(true);
    raProtocolSD->setChecked(true);
    slHostODLY->setValue(0);
    // 50 steps are 5000 ps from device to host; the other direction starts at 0.
    slDeviceODLY->setValue(50);
    gbLongIdle->setChecked(true);
    // The unit goes first, because a new text is checked at once against m_gapUnit.
    m_gapUnit = 3;
    bnLongIdleUnit->setText(SDTimeEntry::UnitText(m_gapUnit));
    edLongIdle->setText(QStringLiteral("10"));
    UpdateODLYLabels();
    on_DataWidthChanged();
    m_sd->options.sd = true;
    m_sd->options.commandPlusResponse = false;
    ckUsedAUX->setChecked(false);
    SetAuxUsed(false);
    // Needed when the text was already "10": setText then emits no change, and the mark would
    // still be that of the former unit.
    ValidateGapTime();
    ResetClauseProgram();
    update();
}

// Keeps the channel box, the options and the events in agreement. It does not touch the check box,
// so code that calls it must set ckUsedAUX itself.
void SD_Trigger::SetAuxUsed(bool on)
{
    m_channels[BoxAux]->setEnabled(on);
    m_sd->options.auxUsed = on;
    for (int i = 0; i < kEvents; ++i)
        m_sd->Event(i)->SetAuxUsed(on);
}

void SD_Trigger::on_ckUsedAUX_clicked(bool on)
{
    SetAuxUsed(on);
}

void SD_Trigger::on_CmdRespSelectChanged()
{
    const bool withResponses = !raCmdOnly->isChecked();
    for (int i = 0; i < kEvents; ++i) {
        SD_TrigObj *event = m_sd->Event(i);
        // What the editor holds goes into the object before it shows the
        // object again under the new choice.
        if (event->Editor())
            event->Editor()->StoreToObject();
        event->commandPlusResponse = withResponses;
        event->RefreshEditor();
    }
}

// Passes the protocol to the events only; options.sd takes it from the radio button when the
// dialog is saved.
void SD_Trigger::on_ProtocolTypeChanged()
{
    const bool sd = raProtocolSD->isChecked();
    for (int i = 0; i < kEvents; ++i) {
        m_sd->Event(i)->sd = sd;
        m_sd->Event(i)->ApplyProtocolType();
    }
}

void SD_Trigger::on_DataWidthChanged()
{
    // DAT0 is visible at every width, so the loop below starts at 1: a width of 4 shows DAT1 to
    // DAT3 and hides DAT4 to DAT7.
    m_width = raDataBit_4->isChecked() ? 4 : raDataBit_8->isChecked() ? 8 : 1;
    m_sd->options.dataWidth = m_width;
    // The hidden lines keep their channels, which are stored and sent.
    for (int k = 1; k < 8; ++k)
        m_datRows[k]->setVisible(k < m_width);
}

// Also called after loading and defaults, since a slider set to the value it already has emits no
// signal and its label would not be written.
void SD_Trigger::UpdateODLYLabels()
{
    lbHostODLY->setText(OdlyText(slHostODLY->value()));
    lbDeviceODLY->setText(OdlyText(slDeviceODLY->value()));
}

void SD_Trigger::on_slHostODLY_valueChanged(int)
{
    UpdateODLYLabels();
}

void SD_Trigger::on_slDeviceODLY_valueChanged(int)
{
    UpdateODLYLabels();
}

void SD_Trigger::on_bnLongIdleUnit_clicked()
{
    // The number is left as typed and only its unit changes, so the same text now means another
    // time and has to be checked again.
    m_gapUnit = SDTimeEntry::NextUnit(m_gapUnit);
    bnLongIdleUnit->setText(SDTimeEntry::UnitText(m_gapUnit));
    ValidateGapTime();
}

void SD_Trigger::on_edLongIdle_textChanged(const QString &)
{
    ValidateGapTime();
}

// Only colours the field and reports the result; saving does not depend on it. Without a record
// the sample rate is passed as 0.
bool SD_Trigger::ValidateGapTime()
{
    // Red for a text that is no number, a time beyond 10 s, or one whose
    // period count the gap field cannot hold (it is stored saturated).
    const bool fits = SDTimeEntry::Fits(edLongIdle->text(), m_gapUnit, Record() ? Record()->SampleRate : 0, 0,
                                        kTicks28);
    SDTimeEntry::Mark(edLongIdle, fits);
    return fits;
}

void SD_Trigger::ShowLength(int length)
{
    // Set before the check, so a stored length that CheckLength does not accept is still kept:
    // 2000 is shown red, yet m_length stays 2000 until a valid length is entered.
    m_length = length;
    // A listed length such as 512 selects its item; another, such as 48, is written as text.
    const int item = cbDataLength->findData(length);
    if (item >= 0)
        cbDataLength->setCurrentIndex(item);
    else
        cbDataLength->setEditText(QString::number(length));
    // Called directly because the box emits nothing when its text is unchanged.
    CheckLength();
}

void SD_Trigger::CheckLength()
{
    // The block length is kept in 16-byte units of six bits: 16 to 1008
    // bytes. Another text is shown red and the length kept as it was.
    bool ok = false;
    const int length = cbDataLength->currentText().trimmed().toInt(&ok);
    const bool fits = ok && length >= kMinLength && length <= kMaxLength;
    if (fits)
        m_length = length;
    // A combo box has a line edit only while it is editable, which the constructor sets before the
    // first length is shown.
    if (QLineEdit *edit = cbDataLength->lineEdit())
        edit->setStyleSheet(fits ? QString() : QStringLiteral("QLineEdit { color: rgb(255, 0, 0); }"));
}

void SD_Trigger::on_SettingToolBoxIndexChanged(int index)
{
    // The open page's icon is 36 wide and the others' 32 around pictures placed as 16 wide, so
    // they differ in margin as well as in picture.
    const QIcon shown = MakeToolBoxIcon(36, 16, QStringLiteral(":/icon/res/Toolbox_Show.png"));
    const QIcon hidden = MakeToolBoxIcon(32, 16, QStringLiteral(":/icon/res/Toolbox_Hide.png"));
    for (int i = 0; i < toolBox->count(); ++i)
        toolBox->setItemIcon(i, i == index ? shown : hidden);
}

void SD_Trigger::on_bnErrorChkSetting_clicked()
{
    // The dialog works on the same clause structure as this one, and its result code is not used
    // here.
    SD_ErrorSettingDlg dialog(m_sd, this);
    dialog.exec();
}

// The protocol comes from m_protocol, so SetQuickEnvironmentEntry has to be called first for the
// eMMC entry to have an effect. A null record is ignored.
void SD_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    if (record)
        SDTriggerRecord::MakeDefaultRecord(*record, channels, count, m_protocol);
}

void SD_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    // Either source is enough for eMMC: the quick entry chosen before, or the setup itself. With
    // m_protocol unset the setup alone decides.
    if (record)
        SDTriggerRecord::FillFromProtocolSetting(
            *record, setup, m_protocol == SDTriggerRecord::EMMC || SDTriggerRecord::IsEmmcSetup(setup));
}

void SD_Trigger::SetQuickEnvironmentEntry(int entry)
{
    // Every entry but the eMMC one gives Unset rather than SD, which leaves the choice to the
    // setup in FillFromProtocolSetting.
    m_protocol = entry == SDTriggerRecord::kMmcQuickEntry ? SDTriggerRecord::EMMC : SDTriggerRecord::Unset;
}
