/*
 * Runs the SD / eMMC data trigger dialog on m_work, a private copy of the caller's record, so
 * edits reach that record when OK saves them and not before. ExchangeData goes both ways: a load
 * spreads the stored options over the controls, a save collects them with ReadControls and packs
 * them back. The data tab is a form of its own and trades its settings through a byte image and a
 * value block. UpdateControls keeps width, HS 400 and delay labels in line with the protocol and
 * sliders, then CheckEdits marks bad entries in red. The probe has no control besides a button, so
 * m_probe carries it.
 */
#include "trigger/storage/sd/ui/SD_Data_Trigger.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/sd/core/SDDataTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/storage/sd/ui/SD_ChSetting.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

using namespace SDDataTriggerLayout;
using SDDataTriggerRecord::Options;

namespace {
// The :enabled part matters: unchecking a checkable group box disables its children, and the label
// then loses the red.
const char kEnabledRed[] = "QWidget:enabled\n{\ncolor: rgb(255, 0, 0);\n}";
// Doubles as the mark itself: EditRefused compares an edit's style sheet with this text. An edit
// that MarkRefused handles must therefore get no other style sheet.
const char kRefusedStyle[] = "color: rgb(255, 0, 0);";
const char *const kUnitTexts[kUnits] = {"ns", "us", "ms", "s"};
constexpr int kMaxLengthItems = 10;

// The item data runs from 1, but ReadControls and CheckEdits use the zero-based index: "us" is
// index 1 with data 2.
QComboBox *UnitBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (int i = 0; i < kUnits; ++i)
        box->addItem(QLatin1String(kUnitTexts[i]), i + 1);
    return box;
}

QLabel *Picture(QWidget *parent, const char *name, const QString &path)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(QPixmap(path));
    label->setScaledContents(false);
    label->setMaximumSize(800, 100);
    return label;
}

// A typed time as the record keeps it: the number, 0 for other text.
double TypedTime(const QLineEdit *edit, bool *ok)
{
    bool read = false;
    const double value = edit->text().trimmed().toDouble(&read);
    *ok = read && std::isfinite(value) && value >= 0;
    return read && std::isfinite(value) ? value : 0.0;
}

void MarkRefused(QWidget *edit, bool refused)
{
    edit->setStyleSheet(refused ? QLatin1String(kRefusedStyle) : QString());
}
} // namespace

// Defaults go in first and a stored setting is loaded over them; a record without one gets the LA
// default probe. The last two calls serve that second case, since a load has already made them
// itself.
SD_Data_Trigger::SD_Data_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : VirtualClauseTrig_UI(record, parent), m_channelCount(channelCount)
{
    Q_UNUSED(ignored);
    std::memset(&m_work, 0, sizeof m_work);
    if (record)
        m_work = *record;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BuildForm();
    on_bnDefault_clicked();
    if (SDDataTriggerRecord::IsSet(m_work))
        ExchangeData(false);
    else
        m_probe = SDProbeSetting::LaDefault();
    ShowProbe();
    UpdateControls();
}

// Creates the widgets, then connects them at the very end. Filling the lists and setting the
// slider ranges can emit change signals, and the slots read widgets from all over the form.
void SD_Data_Trigger::BuildForm()
{
    setObjectName(QStringLiteral("SD_Data_Trigger"));
    setWindowTitle(tr("Dialog"));
    resize(883, 548);
    setFont(QFont(QStringLiteral("Arial")));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    auto *left = new QVBoxLayout;
    row->addLayout(left);

    auto *protocol = new QGroupBox(tr("Protocol Select"), this);
    protocol->setObjectName(QStringLiteral("groupBox"));
    auto *protocolRow = new QHBoxLayout(protocol);
    raProtocolSD = new QRadioButton(tr("SD"), protocol);
    raProtocolSD->setObjectName(QStringLiteral("raProtocolSD"));
    raProtocolMMC = new QRadioButton(tr("eMMC"), protocol);
    raProtocolMMC->setObjectName(QStringLiteral("raProtocolMMC"));
    protocolRow->addWidget(raProtocolSD);
    protocolRow->addWidget(raProtocolMMC);
    left->addWidget(protocol);

    auto *probeLabel = new QLabel(tr("Probe Select"), this);
    probeLabel->setObjectName(QStringLiteral("label"));
    left->addWidget(probeLabel);
    auto *probeRow = new QHBoxLayout;
    probeRow->setContentsMargins(20, 0, 0, 0);
    bnProbeSel = new QPushButton(this);
    bnProbeSel->setObjectName(QStringLiteral("bnProbeSel"));
    bnProbeSel->setAutoDefault(false);
    probeRow->addWidget(bnProbeSel);
    left->addLayout(probeRow);

    auto *data = new QGroupBox(tr("DATA Settings"), this);
    data->setObjectName(QStringLiteral("groupBox_2"));
    auto *dataColumn = new QVBoxLayout(data);
    // The width buttons exclude each other because they share this group box as parent; the
    // protocol pair has its own box and so forms a separate choice.
    raDataWidth8 = new QRadioButton(tr("8-bit Data"), data);
    raDataWidth8->setObjectName(QStringLiteral("raDataWidth8"));
    raDataWidth4 = new QRadioButton(tr("4-bit Data"), data);
    raDataWidth4->setObjectName(QStringLiteral("raDataWidth4"));
    raDataWidth1 = new QRadioButton(tr("1-bit Data"), data);
    raDataWidth1->setObjectName(QStringLiteral("raDataWidth1"));
    ckDDRMode = new QCheckBox(tr("DDR Mode"), data);
    ckDDRMode->setObjectName(QStringLiteral("ckDDRMode"));
    ckHS400 = new QCheckBox(tr("HS 400 (MMC)"), data);
    ckHS400->setObjectName(QStringLiteral("ckHS400"));
    for (QWidget *w : std::initializer_list<QWidget *>{raDataWidth8, raDataWidth4, raDataWidth1, ckDDRMode, ckHS400})
        dataColumn->addWidget(w);
    auto *lengthLabel = new QLabel(tr("Data Length (Byte)"), data);
    lengthLabel->setObjectName(QStringLiteral("label_2"));
    dataColumn->addWidget(lengthLabel);
    auto *lengthRow = new QHBoxLayout;
    lengthRow->setContentsMargins(20, 0, 0, 0);
    cbDataLength = new QComboBox(data);
    cbDataLength->setObjectName(QStringLiteral("cbDataLength"));
    cbDataLength->setEditable(true);
    cbDataLength->setMaxCount(kMaxLengthItems);
    // A typed length stays in the edit line and is not added to the list, which offers 32, 64,
    // 128, 256 and 512.
    cbDataLength->setInsertPolicy(QComboBox::NoInsert);
    for (int length = 32; length <= 512; length *= 2)
        cbDataLength->addItem(QString::number(length));
    lengthRow->addWidget(cbDataLength);
    dataColumn->addLayout(lengthRow);
    left->addWidget(data);

    auto *odly = new QGroupBox(tr("tODLY Settings"), this);
    odly->setObjectName(QStringLiteral("gbODLYSetting"));
    auto *odlyGrid = new QGridLayout(odly);
    auto *host = new QLabel(tr("Host -> Device"), odly);
    host->setObjectName(QStringLiteral("label_3"));
    lbHostODLY = new QLabel(odly);
    lbHostODLY->setObjectName(QStringLiteral("lbHostODLY"));
    lbHostODLY->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slHostODLY = new QSlider(Qt::Horizontal, odly);
    slHostODLY->setObjectName(QStringLiteral("slHostODLY"));
    auto *card = new QLabel(tr("Device -> Host"), odly);
    card->setObjectName(QStringLiteral("label_8"));
    lbDeviceODLY = new QLabel(odly);
    lbDeviceODLY->setObjectName(QStringLiteral("lbDeviceODLY"));
    lbDeviceODLY->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slDeviceODLY = new QSlider(Qt::Horizontal, odly);
    slDeviceODLY->setObjectName(QStringLiteral("slDeviceODLY"));
    for (QSlider *slider : {slHostODLY, slDeviceODLY})
        slider->setRange(kSliderMin, kSliderMax);
    odlyGrid->addWidget(host, 0, 0);
    odlyGrid->addWidget(lbHostODLY, 0, 1);
    odlyGrid->addWidget(slHostODLY, 1, 0, 1, 2);
    odlyGrid->addWidget(card, 2, 0);
    odlyGrid->addWidget(lbDeviceODLY, 2, 1);
    odlyGrid->addWidget(slDeviceODLY, 3, 0, 1, 2);
    left->addWidget(odly);
    left->addStretch(1);

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto *tabData = new QWidget;
    tabData->setObjectName(QStringLiteral("tabData"));
    auto *vLayoutTabData = new QVBoxLayout(tabData);
    vLayoutTabData->setObjectName(QStringLiteral("vLayoutTabData"));
    m_detail = new SD_DataTrigDetail(tabData);
    vLayoutTabData->addWidget(m_detail);
    tabWidget->addTab(tabData, tr("Data Trigger"));

    auto *tabError = new QWidget;
    tabError->setObjectName(QStringLiteral("tabError"));
    auto *errors = new QVBoxLayout(tabError);
    gbTrigCRCIdle = new QGroupBox(tr("Trigger on Data IDLE timeout after CRC status"), tabError);
    gbTrigCRCIdle->setObjectName(QStringLiteral("gbTrigCRCIdle"));
    gbTrigCRCIdle->setCheckable(true);
    auto *crc = new QVBoxLayout(gbTrigCRCIdle);
    crc->addWidget(Picture(gbTrigCRCIdle, "label_7", QStringLiteral(":/image/res/CRC_Idle.png")));
    auto *crcRow = new QHBoxLayout;
    auto *when1 = new QLabel(tr("Trigger when"), gbTrigCRCIdle);
    when1->setObjectName(QStringLiteral("label_17"));
    auto *idle1 = new QLabel(tr("IDLE time >"), gbTrigCRCIdle);
    idle1->setObjectName(QStringLiteral("label_18"));
    idle1->setStyleSheet(QLatin1String(kEnabledRed));
    edCRCIdleTime = new QLineEdit(gbTrigCRCIdle);
    edCRCIdleTime->setObjectName(QStringLiteral("edCRCIdleTime"));
    cbCRCIdleTimeUnit = UnitBox(gbTrigCRCIdle, "cbCRCIdleTimeUnit");
    crcRow->addWidget(when1);
    crcRow->addWidget(idle1);
    crcRow->addWidget(edCRCIdleTime);
    crcRow->addWidget(cbCRCIdleTimeUnit);
    crcRow->addStretch(1);
    crc->addLayout(crcRow);
    errors->addWidget(gbTrigCRCIdle);

    gbTrigCmdIdle = new QGroupBox(tr("Trigger on Data IDLE  timeout after CMD"), tabError);
    gbTrigCmdIdle->setObjectName(QStringLiteral("gbTrigCmdIdle"));
    gbTrigCmdIdle->setCheckable(true);
    auto *cmd = new QVBoxLayout(gbTrigCmdIdle);
    cmd->addWidget(Picture(gbTrigCmdIdle, "label_9", QStringLiteral(":/image/res/CMD_Idle.png")));
    auto *lists = new QGroupBox(tr("CMD Lists"), gbTrigCmdIdle);
    lists->setObjectName(QStringLiteral("groupBox_6"));
    auto *listRow = new QHBoxLayout(lists);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QComboBox(lists);
        box->setObjectName(QStringLiteral("cbCmdIdleSel_%1").arg(i + 1));
        // Position and command number are the same here, 0 to 63. on_bnDefault_clicked relies on
        // that when it selects by index, while a load looks the number up as item data.
        for (int c = 0; c < 64; ++c)
            box->addItem(QStringLiteral("Cmd %1").arg(c), c);
        listRow->addWidget(box);
        m_idleCommands[size_t(i)] = box;
    }
    cmd->addWidget(lists);
    auto *cmdRow = new QHBoxLayout;
    auto *when2 = new QLabel(tr("Trigger when"), gbTrigCmdIdle);
    when2->setObjectName(QStringLiteral("label_10"));
    auto *idle2 = new QLabel(tr("IDLE time >"), gbTrigCmdIdle);
    idle2->setObjectName(QStringLiteral("label_16"));
    idle2->setStyleSheet(QLatin1String(kEnabledRed));
    edCmdIdleTime = new QLineEdit(gbTrigCmdIdle);
    edCmdIdleTime->setObjectName(QStringLiteral("edCmdIdleTime"));
    cbCmdIdleTimeUnit = UnitBox(gbTrigCmdIdle, "cbCmdIdleTimeUnit");
    cmdRow->addWidget(when2);
    cmdRow->addWidget(idle2);
    cmdRow->addWidget(edCmdIdleTime);
    cmdRow->addWidget(cbCmdIdleTimeUnit);
    cmdRow->addStretch(1);
    cmd->addLayout(cmdRow);
    errors->addWidget(gbTrigCmdIdle);
    errors->addStretch(1);
    tabWidget->addTab(tabError, tr("Error Trigger"));
    row->addWidget(tabWidget, 1);

    QPushButton *buttons[3];
    outer->addWidget(MakeProtocolButtonRow(this, buttons));
    bnDefault = buttons[0];
    bnOK = buttons[1];
    bnCancel = buttons[2];

    const QFont font(QStringLiteral("Arial"), 9);
    // Runs after the form is complete, since it reaches the widgets that exist at this point,
    // those of the detail form and both tab pages included. A widget added later is not covered.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(font);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);

    // clicked answers the user alone, so a load that checks a protocol button does not colour the
    // probe button.
    connect(raProtocolSD, &QRadioButton::clicked, this, &SD_Data_Trigger::on_ProtocolSelectChanged);
    connect(raProtocolMMC, &QRadioButton::clicked, this, &SD_Data_Trigger::on_ProtocolSelectChanged);
    connect(bnProbeSel, &QPushButton::clicked, this, &SD_Data_Trigger::on_bnProbeSel_clicked);
    connect(slHostODLY, &QSlider::valueChanged, this, &SD_Data_Trigger::on_slHostODLY_valueChanged);
    connect(slDeviceODLY, &QSlider::valueChanged, this, &SD_Data_Trigger::on_slDeviceODLY_valueChanged);
    connect(bnDefault, &QPushButton::clicked, this, &SD_Data_Trigger::on_bnDefault_clicked);
    connect(bnOK, &QPushButton::clicked, this, &SD_Data_Trigger::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &SD_Data_Trigger::on_bnCancel_clicked);
    // textChanged and currentIndexChanged fire for changes made in code too, so the marks follow a
    // load or a reset to defaults.
    for (QLineEdit *edit : {edCRCIdleTime, edCmdIdleTime})
        connect(edit, &QLineEdit::textChanged, this, &SD_Data_Trigger::CheckEdits);
    for (QComboBox *unit : {cbCRCIdleTimeUnit, cbCmdIdleTimeUnit})
        connect(unit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SD_Data_Trigger::CheckEdits);
    connect(cbDataLength, &QComboBox::currentTextChanged, this, &SD_Data_Trigger::CheckEdits);
}

// Any width other than 8 or 1 maps to the 4-bit button, so the result is never null once the form
// is built.
QRadioButton *SD_Data_Trigger::WidthRadio(int bits) const
{
    return bits == 8 ? raDataWidth8 : bits == 1 ? raDataWidth1 : raDataWidth4;
}

bool SD_Data_Trigger::EditRefused(const QWidget *edit)
{
    return edit && edit->styleSheet() == QLatin1String(kRefusedStyle);
}

int SD_Data_Trigger::GetDeviceBlockSize()
{
    return SDTriggerLayout::kBlockSize;
}

// Built from the caller's record, not from m_work, so edits show up here after OK has saved them.
// Without a record the result is empty.
QByteArray SD_Data_Trigger::BuildDeviceBlock()
{
    if (!Record())
        return QByteArray();
    return SDDataTriggerRecord::BuildDeviceBlock(*Record(), m_highRate != 0);
}

void SD_Data_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(record);
    Q_UNUSED(flag);
}

// Either m_emmc or the setup itself is enough to make it an eMMC setting. The protocol button is
// not consulted.
void SD_Data_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (!record)
        return;
    SDDataTriggerRecord::FillFromProtocolSetting(*record, setup, m_emmc || SDTriggerRecord::IsEmmcSetup(setup));
}

// Collects the controls without refusing anything: a time that is no number becomes 0, and an
// unreadable length becomes -1. Units travel as list indexes.
Options SD_Data_Trigger::ReadControls() const
{
    Options o;
    o.emmc = raProtocolMMC->isChecked();
    o.dataWidth = raDataWidth1->isChecked() ? 1 : raDataWidth8->isChecked() ? 8 : 4;
    o.ddr = ckDDRMode->isChecked();
    o.hs400 = ckHS400->isChecked();
    bool lengthRead = false;
    o.dataLength = cbDataLength->currentText().trimmed().toInt(&lengthRead);
    if (!lengthRead)
        o.dataLength = -1; // keeps the stored length
    bool ok = false;
    o.idleAfterCrc = gbTrigCRCIdle->isChecked();
    o.idleCrcValue = TypedTime(edCRCIdleTime, &ok);
    o.idleCrcUnit = cbCRCIdleTimeUnit->currentIndex();
    o.idleAfterCommands = gbTrigCmdIdle->isChecked();
    o.idleCmdValue = TypedTime(edCmdIdleTime, &ok);
    o.idleCmdUnit = cbCmdIdleTimeUnit->currentIndex();
    for (int i = 0; i < 4; ++i) {
        // An empty list has no item data. kNoCommand then tells ExchangeData to put the stored
        // command back.
        const QVariant data = m_idleCommands[size_t(i)]->currentData();
        o.idleList[size_t(i)] = data.isValid() ? data.toInt() : SDTriggerLayout::kNoCommand;
    }
    o.hostSlider = slHostODLY->value();
    o.cardSlider = slDeviceODLY->value();
    o.probe = m_probe;
    return o;
}

bool SD_Data_Trigger::ExchangeData(bool save)
{
    using namespace SDDataTriggerRecord;
    if (save) {
        Options o = ReadControls();
        // A command list left without a choice keeps its stored command.
        const quint8 *b = ClauseArea::Bytes(m_work);
        // Has to run before WriteOptions, since b points into the same m_work that call changes. A
        // stored byte of 81 matches no list item and shows as empty; left that way it is passed on
        // as 81 & 63 = 17.
        for (int i = 0; i < 4; ++i) {
            if (o.idleList[size_t(i)] > 63)
                o.idleList[size_t(i)] = b[SDTriggerLayout::kIdleList + i] & 63;
        }
        WriteOptions(m_work, o);
        // The form writes the image in place inside m_work, but the value block is a local copy
        // that needs SetDetailValues to get back.
        quint8 values[SDDataTrigDetailRecord::Values::kSize];
        DetailValues(m_work).Write(values);
        m_detail->ExchangeSettings(Image(m_work), values, true);
        SetDetailValues(m_work, SDDataTrigDetailRecord::Values::Read(values));
        // The one step of a save that touches the caller's record; without one, m_work alone is
        // updated.
        if (Record())
            CopyDialogParts(m_work, *Record());
        return true;
    }
    const Options o = ReadOptions(m_work);
    WidthRadio(o.dataWidth)->setChecked(true);
    ckHS400->setChecked(o.hs400);
    ckDDRMode->setChecked(o.ddr);
    // The box is editable, so a stored length outside the list, such as 100, still shows.
    cbDataLength->setCurrentText(QString::number(o.dataLength));
    (o.emmc ? raProtocolMMC : raProtocolSD)->setChecked(true);
    gbTrigCRCIdle->setChecked(o.idleAfterCrc);
    gbTrigCmdIdle->setChecked(o.idleAfterCommands);
    const quint8 *b = ClauseArea::Bytes(m_work);
    for (int i = 0; i < 4; ++i)
        m_idleCommands[size_t(i)]->setCurrentIndex(m_idleCommands[size_t(i)]->findData(int(b[SDTriggerLayout::kIdleList + i])));
    quint8 values[SDDataTrigDetailRecord::Values::kSize];
    DetailValues(m_work).Write(values);
    // ExchangeSettings takes a writable image, so a load hands it a copy and m_work stays as it
    // was.
    quint8 image[SDDataTriggerLayout::kImageSize];
    std::memcpy(image, Image(m_work), SDDataTriggerLayout::kImageSize);
    m_detail->ExchangeSettings(image, values, false);
    // Six significant digits: 1234567 shows as 1.23457e+06, and the next save reads 1234570.
    edCRCIdleTime->setText(QString::number(o.idleCrcValue, 'g', 6));
    edCmdIdleTime->setText(QString::number(o.idleCmdValue, 'g', 6));
    cbCRCIdleTimeUnit->setCurrentIndex(o.idleCrcUnit);
    cbCmdIdleTimeUnit->setCurrentIndex(o.idleCmdUnit);
    // Moving a slider runs UpdateControls, which drops 8-bit data and HS 400 unless eMMC is
    // selected. The protocol button therefore has to be set before the sliders.
    slHostODLY->setValue(o.hostSlider);
    slDeviceODLY->setValue(o.cardSlider);
    m_probe = o.probe;
    ShowProbe();
    UpdateControls();
    return true;
}

// Resets the controls, not m_work, so nothing is lost if the dialog is cancelled. A protocol
// already chosen stays, as does the probe; SD is picked when neither is checked, which is the case
// on the constructor's call.
void SD_Data_Trigger::on_bnDefault_clicked()
{
    tabWidget->setCurrentIndex(0);
    if (!raProtocolSD->isChecked() && !raProtocolMMC->isChecked())
        raProtocolSD->setChecked(true);
    raDataWidth4->setChecked(true);
    ckDDRMode->setChecked(false);
    cbDataLength->setCurrentText(QString::number(kDefaultLength));
    gbTrigCRCIdle->setChecked(false);
    gbTrigCmdIdle->setChecked(false);
    cbCRCIdleTimeUnit->setCurrentIndex(kDefaultUnit);
    cbCmdIdleTimeUnit->setCurrentIndex(kDefaultUnit);
    edCRCIdleTime->setText(QStringLiteral("5"));
    edCmdIdleTime->setText(QStringLiteral("5"));
    const int defaults[4] = {17, 18, 24, 25};
    for (int i = 0; i < 4; ++i)
        m_idleCommands[size_t(i)]->setCurrentIndex(defaults[i]);
    slDeviceODLY->setValue(kDefaultCardSlider);
    slHostODLY->setValue(kDefaultHostSlider);
    m_detail->on_DefaultSetting();
    UpdateControls();
}

// Brings dependent controls in line with the protocol and needs the form to be built. Leaving eMMC
// turns 8-bit data into 4-bit and unticks HS 400, and going back does not restore either.
void SD_Data_Trigger::UpdateControls()
{
    const bool emmc = raProtocolMMC->isChecked();
    raDataWidth8->setEnabled(emmc);
    if (!emmc && raDataWidth8->isChecked())
        raDataWidth4->setChecked(true);
    m_detail->UpdateControls();
    lbHostODLY->setText(FormatEngineeringValue(double(slHostODLY->value()) * kSliderStepPs, 2, false));
    lbDeviceODLY->setText(FormatEngineeringValue(double(slDeviceODLY->value()) * kSliderStepPs, 2, false));
    ckHS400->setEnabled(emmc);
    if (!emmc)
        ckHS400->setChecked(false);
    CheckEdits();
}

// Marks entries without blocking anything. A time is refused when it is no number, negative, or
// does not fit once converted to periods at the record's sample rate; the two times have different
// upper limits.
void SD_Data_Trigger::CheckEdits()
{
    if (!cbDataLength || !edCRCIdleTime || !edCmdIdleTime)
        return;
    bool read = false;
    const int length = cbDataLength->currentText().trimmed().toInt(&read);
    MarkRefused(cbDataLength, !read || !SDDataTriggerRecord::LengthAccepted(length));
    const quint64 rate = m_work.SampleRate;
    const auto check = [rate](QLineEdit *edit, QComboBox *unit, quint32 max) {
        bool ok = false;
        const double value = TypedTime(edit, &ok);
        bool fits = true;
        SDDataTriggerRecord::TimeToPeriods(value, unit->currentIndex(), rate, max, &fits);
        MarkRefused(edit, !ok || !fits);
    };
    check(edCRCIdleTime, cbCRCIdleTimeUnit, SDTriggerLayout::kTicks28);
    check(edCmdIdleTime, cbCmdIdleTimeUnit, SDTriggerLayout::kIdleCmdMax);
}

// A kind without a text leaves the button caption as it was.
void SD_Data_Trigger::ShowProbe()
{
    const QString text = SDProbeSetting::ButtonText(m_probe.kind);
    if (!text.isEmpty())
        bnProbeSel->setText(text);
}

// m_probe is kept even if it does not fit the new protocol; the red button shows the mismatch. The
// colour goes to black when a probe dialog is accepted.
void SD_Data_Trigger::on_ProtocolSelectChanged()
{
    if (!SDProbeSetting::FitsProtocol(m_probe.kind, raProtocolMMC->isChecked()))
        bnProbeSel->setStyleSheet(QStringLiteral("color: red"));
    UpdateControls();
}

void SD_Data_Trigger::on_bnProbeSel_clicked()
{
    // The dialog gets the protocol as now checked, which may differ from the stored one.
    // Cancelling it changes neither m_probe nor the button.
    SD_ChSetting dialog(m_channelCount, m_highRate != 0, raProtocolMMC->isChecked(), m_probe, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_probe = dialog.Setting();
    ShowProbe();
    bnProbeSel->setStyleSheet(QStringLiteral("color: black"));
}

// Red marks do not hold this back: a length that is no number leaves the stored length in place.
void SD_Data_Trigger::on_bnOK_clicked()
{
    ExchangeData(true);
    accept();
}

void SD_Data_Trigger::on_bnCancel_clicked()
{
    reject();
}

// The value is not needed, as UpdateControls reads both sliders and rewrites both labels.
void SD_Data_Trigger::on_slHostODLY_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateControls();
}

void SD_Data_Trigger::on_slDeviceODLY_valueChanged(int value)
{
    Q_UNUSED(value);
    UpdateControls();
}
