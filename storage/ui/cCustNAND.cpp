/*
 * Edits the channel wiring, chip options and threshold of a NAND capture on a private copy of the
 * settings block. The constructor builds the form, lays a VxSpinBox over each channel box and
 * replays the block into the widgets, partly by calling the click handlers itself. From then on
 * m_spins and m_labels carry the enabled and hidden state, while m_fields and m_io0 carry the
 * channel numbers. A slot change shifts the channels together, and moving I/O 0 across the slot
 * border triggers one. OK gathers the widgets into m_block; the slot, vendor and user-defined
 * handlers write parts of it earlier.
 */
#include "storage/ui/cCustNAND.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/core/ProbeSetupRules.h"
#include "storage/ui/StorageDialogButtons.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace NandDialogParts {
// Both openers live in function statics: one pair serves every dialog, and each is built on first
// use, whatever the order of static initialization elsewhere.
cCustNAND::VendorOpener &Vendors()
{
    static cCustNAND::VendorOpener opener;
    return opener;
}
cCustNAND::ChannelMapOpener &ChannelMap()
{
    static cCustNAND::ChannelMapOpener opener;
    return opener;
}
// The threshold kind of the NAND dialog.
constexpr int kNandThresholdType = 5;
constexpr int kDefaultThreshold = 900;
constexpr int kRowStep = 30;
// Same order as kLabelNames, kSpinNames and kLabelTexts, and as the line indexes used throughout:
// index 7 is Ce2 here, m_LB_CE2, m_SP_CE_2 and CE2# there. A line added or moved has to change in
// all four tables.
const cCustNANDData::IntField kControlFields[cCustNAND::kControls] = {
    cCustNANDData::Cle, cCustNANDData::Ale, cCustNANDData::Re,  cCustNANDData::We,  cCustNANDData::Ce1,
    cCustNANDData::Rb1, cCustNANDData::Dqs, cCustNANDData::Ce2, cCustNANDData::Rb2, cCustNANDData::Ce3,
    cCustNANDData::Rb3, cCustNANDData::Ce4, cCustNANDData::Rb4};
const char *const kLabelNames[cCustNAND::kControls] = {
    "label",    "label_2",  "label_3",  "label_4",  "label_5",  "m_LB_RB", "m_LB_DQS",
    "m_LB_CE2", "m_LB_RB2", "m_LB_CE3", "m_LB_RB3", "m_LB_CE4", "m_LB_RB4"};
const char *const kSpinNames[cCustNAND::kControls] = {
    "m_SP_CLE",  "m_SP_ALE",  "m_SP_RE",   "m_SP_WE",   "m_SP_CE",   "m_SP_RB",  "m_SP_DQS",
    "m_SP_CE_2", "m_SP_RB_2", "m_SP_CE_3", "m_SP_RB_3", "m_SP_CE_4", "m_SP_RB_4"};
// QT_TRANSLATE_NOOP only marks the texts for translation; Retranslate looks them up with tr(), so
// the context has to stay the class name.
const char *const kLabelTexts[cCustNAND::kControls] = {
    QT_TRANSLATE_NOOP("cCustNAND", "CLE"),        QT_TRANSLATE_NOOP("cCustNAND", "ALE"),
    QT_TRANSLATE_NOOP("cCustNAND", "RE# (W/R#)"), QT_TRANSLATE_NOOP("cCustNAND", "WE# (CLK)"),
    QT_TRANSLATE_NOOP("cCustNAND", "CE1#"),       QT_TRANSLATE_NOOP("cCustNAND", "R/B1#"),
    QT_TRANSLATE_NOOP("cCustNAND", "DQS"),        QT_TRANSLATE_NOOP("cCustNAND", "CE2#"),
    QT_TRANSLATE_NOOP("cCustNAND", "R/B2#"),      QT_TRANSLATE_NOOP("cCustNAND", "CE3#"),
    QT_TRANSLATE_NOOP("cCustNAND", "R/B3#"),      QT_TRANSLATE_NOOP("cCustNAND", "CE4#"),
    QT_TRANSLATE_NOOP("cCustNAND", "R/B4#")};
const char *const kDefaultPart = "Hynix - HY27SF081G2A";
} // namespace NandDialogParts

using namespace NandDialogParts;

// Replaces the openers for all dialogs. While one is empty, its button ends without opening
// anything.
void cCustNAND::SetOpeners(VendorOpener vendors, ChannelMapOpener channels)
{
    Vendors() = std::move(vendors);
    ChannelMap() = std::move(channels);
}

// Order matters throughout: BuildForm makes the form boxes, CoverWith then makes the fields over
// them, and only after that may a handler run that reads m_fields or m_io0.
cCustNAND::cCustNAND(const cCustNANDData &block, QWidget *parent) : QDialog(parent), m_block(block)
{
    BuildForm();
    // clicked comes from the user's click and not from setChecked, so choosing the stored slot
    // below does not shift the stored channels.
    connect(m_RD_SlotA, &QRadioButton::clicked, this, &cCustNAND::UpdateChannelsBySlotSelect);
    connect(m_RD_SlotB, &QRadioButton::clicked, this, &cCustNAND::UpdateChannelsBySlotSelect);
    m_thres = new cThresWidget(this);
    m_ThresGridLayout->addWidget(m_thres, 0, 0);
    m_thres->SetType(kNandThresholdType);
    m_thres->SetEnabled(true);
    m_thres->SetThreshold(qint16(m_block.Int(cCustNANDData::Threshold)));

    (m_block.Flag(cCustNANDData::OnSlotA) ? m_RD_SlotA : m_RD_SlotB)->setChecked(true);
    // A block with both or neither width flag opens as x8; OK stores one.
    (NandWiring::OpensAsX16(m_block) ? m_RD_WordWidth : m_RD_ByteWidth)->setChecked(true);
    const bool userDefined = m_block.Int(cCustNANDData::UserDefined) != 0;
    (userDefined ? m_RD_UserDefined : m_RD_QuickSetup)->setChecked(true);
    m_BN_UserDefined->setEnabled(userDefined);

    m_SP_IO0->setRange(0, 63);
    m_SP_IO0->setValue(m_block.Int(cCustNANDData::QuickSetupBase));
    m_LB_IOCHDISP->setText(QString::fromLatin1(m_block.Text(cCustNANDData::IoSpanText)));
    if (userDefined) {
        for (QWidget *w : {static_cast<QWidget *>(m_LB_IO0), static_cast<QWidget *>(m_SP_IO0),
                           static_cast<QWidget *>(m_LB_IOCHDISP)})
            w->setEnabled(false);
        m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
        on_m_RD_UserDefined_clicked(true);
    }

    for (int line = Cle; line <= Dqs; ++line)
        m_fields[line] = CoverWith(m_spins[line], m_block.Int(kControlFields[line]));
    const bool sync = m_block.Flag(cCustNANDData::SyncInterface);
    EnableRow(m_labels[Dqs], m_spins[Dqs], sync);
    const bool diff = m_block.Flag(cCustNANDData::DiffDqs);
    m_CK_REVERSE_DQS->setEnabled(diff);
    m_CK_REVERSE_RE->setEnabled(diff);

    const bool twoChips = NandWiring::LimitsChipsToTwo(m_block.SampleRate());
    if (twoChips) {
        m_CK_CE4->setChecked(false);
        // Clearing the flag in the block as well matters, because the CE4 tick is set from that
        // flag further down.
        m_block.SetFlag(cCustNANDData::Ce4On, false);
    }
    m_CK_CE4->setEnabled(!twoChips);
    for (int line = Ce3; line <= Rb4; ++line)
        EnableRow(m_labels[line], m_spins[line], !twoChips);

    // setChecked does not emit clicked, so the handler is called by hand to bring the chip's rows
    // in line with the tick.
    m_CK_CE2->setChecked(m_block.Flag(cCustNANDData::Ce2On));
    on_m_CK_CE2_clicked(m_CK_CE2->isChecked());
    for (int line = Ce2; line <= Rb3; ++line)
        m_fields[line] = CoverWith(m_spins[line], m_block.Int(kControlFields[line]));
    m_CK_CE4->setChecked(m_block.Flag(cCustNANDData::Ce4On));
    on_m_CK_CE4_clicked(m_CK_CE4->isChecked());
    for (int line = Ce4; line <= Rb4; ++line)
        m_fields[line] = CoverWith(m_spins[line], m_block.Int(kControlFields[line]));

    m_CK_REVERSE_RE->setChecked(m_block.Flag(cCustNANDData::ReverseRe));
    m_CK_REVERSE_DQS->setChecked(m_block.Flag(cCustNANDData::ReverseDqs));
    m_CK_IGNORERB->setChecked(m_block.Flag(cCustNANDData::DontCareRb));
    m_io0 = CoverWith(m_SP_IO0, m_block.Int(cCustNANDData::QuickSetupBase));

    ShowPartSummary();
    const bool careRb = !m_block.Flag(cCustNANDData::DontCareRb);
    for (int line : {Rb1, Rb2, Rb3, Rb4})
        m_spins[line]->setEnabled(careRb && m_spins[line]->isEnabled());
    m_CK_Single_RB->setChecked(m_block.Flag(cCustNANDData::SingleRb));
    m_CK_Single_RB->setEnabled(m_CK_CE2->isChecked() || m_CK_CE4->isChecked());
    on_m_CK_Single_RB_clicked(m_CK_Single_RB->isChecked());

    // Connected last, so filling the boxes above does not overwrite the stored span text with a
    // computed one.
    connect(m_io0, QOverload<int>::of(&QSpinBox::valueChanged), this, &cCustNAND::on_ValueChangeIO0);
    m_keepIo0 = false;
}

cCustNAND::~cCustNAND() = default;

// Lays out the form at fixed coordinates and fills in no settings. Retranslate runs only once all
// labels and buttons exist, since it writes to them unchecked.
void cCustNAND::BuildForm()
{
    setObjectName(QStringLiteral("cCustNAND"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(585, 706);
    auto *layout = new QVBoxLayout(this);
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    const auto placed = [](auto *w, const char *name, const QRect &at) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(at);
        return w;
    };

    m_GP_Channels = named(new QGroupBox(this), "m_GP_Channels");
    m_GP_Channels->setMinimumHeight(470);
    layout->addWidget(m_GP_Channels);
    groupBox = placed(new QGroupBox(m_GP_Channels), "groupBox", {10, 22, 545, 55});
    m_RD_SlotA = placed(new QRadioButton(groupBox), "m_RD_SlotA", {15, 22, 230, 25});
    m_RD_SlotB = placed(new QRadioButton(groupBox), "m_RD_SlotB", {280, 22, 240, 25});

    m_GB_DeviceWidth = placed(new QGroupBox(m_GP_Channels), "m_GB_DeviceWidth", {10, 85, 120, 80});
    m_RD_ByteWidth = placed(new QRadioButton(m_GB_DeviceWidth), "m_RD_ByteWidth", {15, 22, 90, 25});
    m_RD_WordWidth = placed(new QRadioButton(m_GB_DeviceWidth), "m_RD_WordWidth", {15, 48, 90, 25});
    // The mode radios are a pair of their own, apart from the slot and width.
    auto *mode = new QWidget(m_GP_Channels);
    mode->setGeometry(140, 90, 415, 75);
    m_RD_QuickSetup = placed(new QRadioButton(mode), "m_RD_QuickSetup", {0, 2, 130, 27});
    m_RD_UserDefined = placed(new QRadioButton(mode), "m_RD_UserDefined", {0, 40, 130, 27});
    m_LB_IO0 = placed(new QLabel(mode), "m_LB_IO0", {135, 2, 95, 27});
    m_SP_IO0 = placed(new QSpinBox(mode), "m_SP_IO0", {230, 2, 60, 27});
    m_LB_IOCHDISP = placed(new QLabel(QStringLiteral("N/A"), mode), "m_LB_IOCHDISP", {295, 2, 120, 27});
    m_BN_UserDefined =
        placed(new QPushButton(QStringLiteral("..."), mode), "m_BN_UserDefined", {135, 38, 275, 30});

    for (int line = Cle; line <= Dqs; ++line)
        m_spins[line] =
            AddRow(m_labels[line], kLabelNames[line], kSpinNames[line], 10, 175 + kRowStep * line);
    m_CK_CE2 = placed(new QCheckBox(m_GP_Channels), "m_CK_CE2", {265, 175, 20, 27});
    m_CK_CE4 = placed(new QCheckBox(m_GP_Channels), "m_CK_CE4", {265, 175 + 2 * kRowStep, 20, 27});
    for (int line = Ce2; line <= Rb4; ++line)
        m_spins[line] =
            AddRow(m_labels[line], kLabelNames[line], kSpinNames[line], 290, 175 + kRowStep * (line - Ce2));
    const int optionsY = 175 + kRowStep * 7 + 10;
    m_CK_REVERSE_RE = placed(new QCheckBox(m_GP_Channels), "m_CK_REVERSE_RE", {10, optionsY, 250, 27});
    m_CK_REVERSE_DQS = placed(new QCheckBox(m_GP_Channels), "m_CK_REVERSE_DQS", {290, optionsY, 250, 27});
    m_CK_IGNORERB = placed(new QCheckBox(m_GP_Channels), "m_CK_IGNORERB", {10, optionsY + kRowStep, 250, 27});
    m_CK_Single_RB =
        placed(new QCheckBox(m_GP_Channels), "m_CK_Single_RB", {290, optionsY + kRowStep, 250, 27});

    groupBox_2 = named(new QGroupBox(this), "groupBox_2");
    groupBox_2->setMinimumHeight(105);
    layout->addWidget(groupBox_2);
    label_8 = placed(new QLabel(groupBox_2), "label_8", {10, 25, 70, 27});
    m_BN_Vendors = placed(new QPushButton(groupBox_2), "m_BN_Vendors", {85, 22, 470, 30});
    m_LB_VendorName =
        placed(new QLabel(QLatin1String(kDefaultPart), groupBox_2), "m_LB_VendorName", {10, 55, 545, 22});
    m_LB_Startup = placed(new QLabel(groupBox_2), "m_LB_Startup", {10, 78, 170, 22});
    m_LB_tREA = placed(new QLabel(groupBox_2), "m_LB_tREA", {190, 78, 170, 22});
    m_LB_tDQSQ = placed(new QLabel(groupBox_2), "m_LB_tDQSQ", {370, 78, 170, 22});

    m_ThresGridLayout = new QGridLayout;
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    layout->addLayout(m_ThresGridLayout);
    const StorageDialogButtons buttons = AddStorageDialogButtons(this, layout);
    bnDefault = buttons.bnDefault;
    bnOK = buttons.bnOK;
    bnCancel = buttons.bnCancel;
    Retranslate();

    connect(bnOK, &QPushButton::clicked, this, &cCustNAND::on_bnOK_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &cCustNAND::on_bnDefault_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &cCustNAND::on_bnCancel_clicked);
    connect(m_BN_UserDefined, &QPushButton::clicked, this, &cCustNAND::on_m_BN_UserDefined_clicked);
    connect(m_RD_ByteWidth, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_ByteWidth_clicked);
    connect(m_RD_WordWidth, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_WordWidth_clicked);
    connect(m_RD_QuickSetup, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_QuickSetup_clicked);
    connect(m_RD_UserDefined, &QRadioButton::clicked, this, &cCustNAND::on_m_RD_UserDefined_clicked);
    connect(m_BN_Vendors, &QPushButton::clicked, this, &cCustNAND::on_m_BN_Vendors_clicked);
    connect(m_CK_CE2, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_CE2_clicked);
    connect(m_CK_CE4, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_CE4_clicked);
    connect(m_CK_IGNORERB, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_IGNORERB_clicked);
    connect(m_CK_Single_RB, &QCheckBox::clicked, this, &cCustNAND::on_m_CK_Single_RB_clicked);
}

QSpinBox *cCustNAND::AddRow(QLabel *&label, const char *labelName, const char *spinName, int x, int y)
{
    label = new QLabel(m_GP_Channels);
    label->setObjectName(QLatin1String(labelName));
    label->setGeometry(x, y, 110, 27);
    auto *box = new QSpinBox(m_GP_Channels);
    box->setObjectName(QLatin1String(spinName));
    box->setGeometry(x + 115, y, 70, 27);
    return box;
}

// Gives the form box the field the user really edits, limited to channels 0 to 63. Values have to
// be read from and written to the returned field, since the number in the form box stays unused.
// The form box must have its geometry by now, as the field copies its size.
VxSpinBox *cCustNAND::CoverWith(QSpinBox *formBox, int value)
{
    // A child covering the form's box: enabling or hiding that box acts on
    // the field too.
    auto *field = new VxSpinBox(formBox);
    field->setGeometry(0, 0, formBox->width(), formBox->height());
    field->setRange(0, 63);
    field->setValue(value);
    field->show();
    return field;
}

// Sets the fixed texts only. The span label, the vendor button with its summary and the
// user-defined caption show block data and are left alone.
void cCustNAND::Retranslate()
{
    setWindowTitle(tr("NAND Flash Channel Settings"));
    bnDefault->setText(tr("Default"));
    bnOK->setText(tr("OK"));
    bnCancel->setText(tr("Cancel"));
    m_GP_Channels->setTitle(tr("Channels"));
    m_GB_DeviceWidth->setTitle(tr("Device Width"));
    m_RD_ByteWidth->setText(tr("x8"));
    m_RD_WordWidth->setText(tr("x16"));
    m_RD_QuickSetup->setText(tr("Quick Setup"));
    m_RD_UserDefined->setText(tr("User Defined"));
    m_LB_IO0->setText(tr("I/O 0 (LSB)"));
    for (int line = 0; line < kControls; ++line)
        m_labels[line]->setText(tr(kLabelTexts[line]));
    groupBox->setTitle(tr("Probe Select"));
    m_RD_SlotA->setText(tr("LA Probe (Slot A)"));
    m_RD_SlotB->setText(tr("NAND Probe (Slot B)"));
    m_CK_REVERSE_RE->setText(tr("Reverse RE#(W/R#)"));
    m_CK_REVERSE_DQS->setText(tr("Reverse DQS"));
    m_CK_IGNORERB->setText(tr("Don't care R/B"));
    m_CK_Single_RB->setText(tr("Single R/B# "));
    groupBox_2->setTitle(tr("Device Information"));
    label_8->setText(tr("Vendors"));
    m_LB_Startup->setText(tr("Startup mode: SDR"));
    m_LB_tREA->setText(tr("tREA >= 30 ns"));
    m_LB_tDQSQ->setText(tr("tDQSQ : N/A"));
}

void cCustNAND::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

void cCustNAND::EnableRow(QLabel *label, QSpinBox *box, bool on)
{
    label->setEnabled(on);
    box->setEnabled(on);
}

// Offset of the last data line from the first: 7 for x8 and 15 for x16, so a bus starting at
// channel 8 ends at 15 or 23.
int cCustNAND::Width() const
{
    return m_RD_ByteWidth->isChecked() ? 7 : 15;
}

QString cCustNAND::SpanText() const
{
    return m_LB_IOCHDISP->text();
}

void cCustNAND::ShowPartSummary()
{
    m_BN_Vendors->setText(QString::fromLatin1(m_block.Text(cCustNANDData::PartText)));
    m_LB_VendorName->setText(
        QString::fromLatin1(m_block.Text(cCustNANDData::StartupText)) + QStringLiteral("; ") +
        QString::fromLatin1(m_block.Text(cCustNANDData::TreaText)) + QStringLiteral("; ") +
        QString::fromLatin1(m_block.Text(cCustNANDData::TdqsqText)));
}

// Updates the span label for the present start channel and moves to the other slot when that
// channel crosses the border between 31 and 32. The argument is ignored in favour of m_io0, so the
// other handlers call this with 0 just to refresh. A crossing runs UpdateChannelsBySlotSelect,
// which calls back in here with the slot radio already changed, so the nested call does not cross
// again.
void cCustNAND::on_ValueChangeIO0(int)
{
    const bool x8 = m_RD_ByteWidth->isChecked();
    const int w = Width();
    const int v = m_io0->value();
    if (m_RD_UserDefined->isChecked()) {
        m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    } else if (m_RD_SlotB->isChecked()) {
        // 31 is the last Slot A channel, so a step down from 32 leaves Slot B.
        if (v == 31) {
            m_RD_SlotA->setChecked(true);
            m_keepIo0 = true;
            UpdateChannelsBySlotSelect();
            m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
        } else {
            // The bus must end by channel 63: x8 can start at 56 at most, x16 at 48.
            m_LB_IOCHDISP->setText(v > 63 - w ? QStringLiteral("N/A") : NandWiring::SpanText(true, x8, v));
        }
    } else if (v <= 31 - w) {
        // Fits Slot A, whose last channel is 31: the highest start is 24 for x8 and 16 for x16,
        // and 25 to 31 shows N/A for x8.
        m_LB_IOCHDISP->setText(NandWiring::SpanText(false, x8, v));
    } else if (v == 32) {
        m_RD_SlotB->setChecked(true);
        // I/O 0 already stands on channel 32 of the new slot, so the coming shift must leave it
        // out while the control lines move.
        m_keepIo0 = true;
        UpdateChannelsBySlotSelect();
        m_LB_IOCHDISP->setText(NandWiring::SpanText(true, x8, m_io0->value()));
    } else {
        m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    }
}

// A new width moves the highest start channel: on Slot A a start of 20 fits x8 but gives N/A for
// x16, where 16 is the limit. User-defined wiring has no span, so nothing changes there.
void cCustNAND::on_m_RD_ByteWidth_clicked()
{
    if (m_RD_QuickSetup->isChecked())
        on_ValueChangeIO0(0);
}

void cCustNAND::on_m_RD_WordWidth_clicked()
{
    if (m_RD_QuickSetup->isChecked())
        on_ValueChangeIO0(0);
}

// Swaps which controls are usable and recomputes the span. The new text goes into the block first,
// because the label is read back from it.
void cCustNAND::on_m_RD_QuickSetup_clicked(bool checked)
{
    m_BN_UserDefined->setEnabled(!checked);
    for (QWidget *w : {static_cast<QWidget *>(m_LB_IO0), static_cast<QWidget *>(m_SP_IO0),
                       static_cast<QWidget *>(m_LB_IOCHDISP)})
        w->setEnabled(checked);
    if (checked) {
        const bool slotB = m_RD_SlotB->isChecked();
        m_block.SetText(cCustNANDData::IoSpanText,
                        NandWiring::SpanText(slotB, m_RD_ByteWidth->isChecked(), m_io0->value()).toLatin1());
    }
    m_LB_IOCHDISP->setText(QString::fromLatin1(m_block.Text(cCustNANDData::IoSpanText)));
    m_BN_UserDefined->setText(QStringLiteral("..."));
}

void cCustNAND::on_m_RD_UserDefined_clicked(bool checked)
{
    m_BN_UserDefined->setEnabled(checked);
    for (QWidget *w : {static_cast<QWidget *>(m_LB_IO0), static_cast<QWidget *>(m_SP_IO0),
                       static_cast<QWidget *>(m_LB_IOCHDISP)})
        w->setEnabled(!checked);
    m_LB_IOCHDISP->setText(QStringLiteral("N/A"));
    m_BN_UserDefined->setText(NandWiring::UserDefinedCaption(m_block, m_RD_SlotB->isChecked()));
}

// Lets the channel map opener edit a copy of the I/O channels, so a refusal leaves the block
// untouched. An accepted map with at least one channel above 31 forces Slot B: channels 30, 31 and
// 32 would do so because of the 32.
void cCustNAND::on_m_BN_UserDefined_clicked()
{
    qint32 channels[cCustNANDData::kIoLines];
    for (int io = 0; io < cCustNANDData::kIoLines; ++io)
        channels[io] = m_block.IoChannel(io);
    const ChannelMapOpener &open = ChannelMap();
    if (!open || !open(this, m_RD_WordWidth->isChecked(), m_block.Flag(cCustNANDData::SyncInterface),
                       !m_RD_SlotA->isChecked(), channels))
        return;
    bool slotB = false;
    for (int io = 0; io < cCustNANDData::kIoLines; ++io) {
        m_block.SetIoChannel(io, channels[io]);
        slotB = slotB || channels[io] > 31;
    }
    if (slotB)
        m_block.SetFlag(cCustNANDData::OnSlotA, false);
    if (!m_block.Flag(cCustNANDData::OnSlotA)) {
        m_RD_SlotB->setChecked(true);
        m_keepIo0 = false;
        UpdateChannelsBySlotSelect();
    }
    on_m_RD_UserDefined_clicked(true);
}

// Moves the wiring to the slot whose radio is checked. For Slot A on_bnDefault_clicked runs first,
// which resets the threshold and, while the channel group is enabled, the width, mode and channels
// too; the shift is then worked out from the CLE channel it left. Every field gets the same shift,
// so the lines keep their distances: with a shift of 32, CLE 8 and ALE 9 become 40 and 41.
void cCustNAND::UpdateChannelsBySlotSelect()
{
    const bool slotA = m_RD_SlotA->isChecked();
    m_block.SetFlag(cCustNANDData::OnSlotA, slotA);
    if (slotA)
        on_bnDefault_clicked();
    const int shift = NandWiring::SlotShift(slotA, m_fields[Cle]->value());
    for (VxSpinBox *field : m_fields)
        field->setValue(field->value() + shift);
    if (!m_keepIo0) {
        // The span label follows once, after every field moved.
        const QSignalBlocker quiet(m_io0);
        m_io0->setValue(m_io0->value() + shift);
    }
    // Holds for one slot change only; left set, the next change would leave I/O 0 on the old slot.
    m_keepIo0 = false;
    on_ValueChangeIO0(0);
}

// Enables or disables the rows of an added chip. Its R/B# rows also need R/B# to count, and Single
// R/B# is available only with an added chip and counting R/B# lines; otherwise its tick is
// cleared.
void cCustNAND::EnableChips(std::initializer_list<int> ceLines, std::initializer_list<int> rbLines, bool on)
{
    const bool careRb = !m_CK_IGNORERB->isChecked();
    for (int line : ceLines)
        EnableRow(m_labels[line], m_spins[line], on);
    for (int line : rbLines)
        EnableRow(m_labels[line], m_spins[line], on && careRb);
    // Shared R/B# needs a second chip whose R/B# lines count.
    const bool chips = m_CK_CE2->isChecked() || m_CK_CE4->isChecked();
    m_CK_Single_RB->setEnabled(chips && careRb);
    if (!chips || !careRb)
        m_CK_Single_RB->setChecked(false);
    // The Single R/B# handler has the last word on the added chips' rows. It does not look at
    // m_CK_IGNORERB and would enable the R/B# rows again, so it is left out when they don't count.
    if (careRb)
        on_m_CK_Single_RB_clicked(m_CK_Single_RB->isChecked());
}

void cCustNAND::on_m_CK_CE2_clicked(bool checked)
{
    EnableChips({Ce2}, {Rb2}, checked);
}

void cCustNAND::on_m_CK_CE4_clicked(bool checked)
{
    EnableChips({Ce3, Ce4}, {Rb3, Rb4}, checked);
}

// The R/B1# row always follows this tick; the other R/B# rows do so only when their chip is
// ticked, so a row of an unused chip stays off.
void cCustNAND::on_m_CK_IGNORERB_clicked(bool checked)
{
    EnableRow(m_labels[Rb1], m_spins[Rb1], !checked);
    if (m_CK_CE2->isChecked())
        EnableRow(m_labels[Rb2], m_spins[Rb2], !checked);
    if (m_CK_CE4->isChecked()) {
        EnableRow(m_labels[Rb3], m_spins[Rb3], !checked);
        EnableRow(m_labels[Rb4], m_spins[Rb4], !checked);
    }
    if (checked) {
        m_CK_Single_RB->setEnabled(false);
        m_CK_Single_RB->setChecked(false);
        // Sharing may have switched these CE rows off, and clearing its tick emits no clicked, so
        // they are set again from the chip ticks.
        EnableRow(m_labels[Ce2], m_spins[Ce2], m_CK_CE2->isChecked());
        EnableRow(m_labels[Ce3], m_spins[Ce3], m_CK_CE4->isChecked());
        EnableRow(m_labels[Ce4], m_spins[Ce4], m_CK_CE4->isChecked());
    } else if (m_CK_CE2->isChecked() || m_CK_CE4->isChecked()) {
        m_CK_Single_RB->setEnabled(true);
    }
}

// With sharing on, the rows of the second to fourth chip go off, while CE1# and R/B1# are not
// touched; without it they follow their chip ticks. With only m_CK_CE2 ticked and sharing off, Ce2
// and Rb2 come on and the other four go off.
void cCustNAND::on_m_CK_Single_RB_clicked(bool checked)
{
    const bool ce2 = !checked && m_CK_CE2->isChecked();
    const bool ce4 = !checked && m_CK_CE4->isChecked();
    for (int line : {Ce2, Rb2})
        EnableRow(m_labels[line], m_spins[line], ce2);
    for (int line : {Ce3, Rb3, Ce4, Rb4})
        EnableRow(m_labels[line], m_spins[line], ce4);
}

// Hands the opener a separate block with just the part data, then merges the answer into m_block.
// A part chosen before seeds that block; otherwise it stays as constructed and the part fields of
// m_block are reset to the defaults. That reset comes before the opener is asked and stays even if
// it refuses.
void cCustNAND::on_m_BN_Vendors_clicked()
{
    cCustNANDData part;
    if (m_block.Flag(cCustNANDData::PartChosen)) {
        for (cCustNANDData::FlagField f : {cCustNANDData::StartupDdr, cCustNANDData::StartupDdrCopy,
                                           cCustNANDData::SyncInterface, cCustNANDData::PartChosen})
            part.SetFlag(f, m_block.Flag(f));
        part.SetInt(cCustNANDData::TreaCode, m_block.Int(cCustNANDData::TreaCode));
        part.SetInt(cCustNANDData::TreaCodeCopy, m_block.Int(cCustNANDData::TreaCode));
        part.SetInt(cCustNANDData::TdqsqCode, m_block.Int(cCustNANDData::TdqsqCode));
        part.SetInt(cCustNANDData::TdqsqCodeCopy, m_block.Int(cCustNANDData::TdqsqCode));
        part.SetInt(cCustNANDData::VendorIndex, m_block.Int(cCustNANDData::VendorIndex));
        part.SetInt(cCustNANDData::PartIndex, m_block.Int(cCustNANDData::PartIndex));
        for (cCustNANDData::TextField f : {cCustNANDData::PartText, cCustNANDData::StartupText,
                                           cCustNANDData::TreaText, cCustNANDData::TdqsqText})
            part.SetText(f, m_block.Text(f));
    } else {
        for (cCustNANDData::FlagField f : {cCustNANDData::StartupDdr, cCustNANDData::StartupDdrCopy,
                                           cCustNANDData::SyncInterface, cCustNANDData::PartChosen})
            m_block.SetFlag(f, false);
        for (cCustNANDData::IntField f :
             {cCustNANDData::TreaCode, cCustNANDData::TreaCodeCopy, cCustNANDData::TdqsqCode,
              cCustNANDData::TdqsqCodeCopy, cCustNANDData::VendorIndex, cCustNANDData::PartIndex})
            m_block.SetInt(f, 0);
        m_block.SetText(cCustNANDData::PartText, kDefaultPart);
        m_block.SetText(cCustNANDData::StartupText, "Startup mode: SDR");
        m_block.SetText(cCustNANDData::TreaText, "tREA >= 30 ns");
        m_block.SetText(cCustNANDData::TdqsqText, "tDQSQ : ---");
    }
    const VendorOpener &open = Vendors();
    if (!open || !open(this, part))
        return;
    for (cCustNANDData::FlagField f :
         {cCustNANDData::StartupDdr, cCustNANDData::StartupDdrCopy, cCustNANDData::SyncInterface})
        m_block.SetFlag(f, part.Flag(f));
    for (cCustNANDData::IntField f :
         {cCustNANDData::TreaCode, cCustNANDData::TreaCodeCopy, cCustNANDData::TdqsqCode,
          cCustNANDData::TdqsqCodeCopy, cCustNANDData::VendorIndex, cCustNANDData::PartIndex})
        m_block.SetInt(f, part.Int(f));
    for (cCustNANDData::TextField f : {cCustNANDData::PartText, cCustNANDData::StartupText,
                                       cCustNANDData::TreaText, cCustNANDData::TdqsqText})
        m_block.SetText(f, part.Text(f));
    const bool x16 = NandWiring::OpensAsX16(part);
    m_block.SetInt(cCustNANDData::X8, x16 ? 0 : 1);
    m_block.SetInt(cCustNANDData::X16, x16 ? 1 : 0);
    (x16 ? m_RD_WordWidth : m_RD_ByteWidth)->setChecked(true);

    // The control lines are worked out on a copy, and just CLE to DQS go to the fields; m_block
    // gets them on OK.
    cCustNANDData wiring = m_block;
    m_LB_IOCHDISP->setText(NandWiring::ApplyProbeControlLines(wiring, x16));
    for (int line = Cle; line <= Dqs; ++line)
        m_fields[line]->setValue(wiring.Int(kControlFields[line]));

    m_block.SetFlag(cCustNANDData::PartChosen, true);
    EnableRow(m_labels[Dqs], m_spins[Dqs], m_block.Flag(cCustNANDData::SyncInterface));
    ShowPartSummary();
}

// Restores the default wiring on Slot A: I/O 0 to 7 on channels 0 to 7 and the 13 control lines
// from 8 on, CLE at 8 to R/B4# at 20. SetProbeInfoMode disables the channel group and with it the
// CLE field, so there only the threshold is reset.
void cCustNAND::on_bnDefault_clicked()
{
    if (m_fields[Cle]->isEnabled()) {
        m_RD_ByteWidth->setChecked(true);
        m_RD_QuickSetup->setChecked(true);
        m_RD_SlotA->setChecked(true);
        {
            // Without the blocker a changed start would run on_ValueChangeIO0 in the middle of the
            // reset.
            const QSignalBlocker quiet(m_io0);
            m_io0->setValue(0);
        }
        m_LB_IOCHDISP->setText(QStringLiteral("I/O [A7:A0]"));
        for (int line = 0; line < kControls; ++line)
            m_fields[line]->setValue(8 + line);
        m_CK_CE2->setEnabled(true);
        m_CK_CE4->setEnabled(true);
        m_CK_REVERSE_RE->setChecked(false);
        m_CK_REVERSE_DQS->setChecked(false);
        m_CK_IGNORERB->setChecked(false);
    }
    m_thres->SetThreshold(kDefaultThreshold);
}

// Gathers the widgets into m_block. The width and the mode are each stored as a pair of opposite
// values. User-defined I/O channels are not written here, as they reach the block in
// on_m_BN_UserDefined_clicked.
void cCustNAND::on_bnOK_clicked()
{
    const bool x8 = m_RD_ByteWidth->isChecked();
    const bool quick = m_RD_QuickSetup->isChecked();
    m_block.SetInt(cCustNANDData::X8, x8 ? 1 : 0);
    m_block.SetInt(cCustNANDData::X16, x8 ? 0 : 1);
    m_block.SetInt(cCustNANDData::QuickSetup, quick ? 1 : 0);
    m_block.SetInt(cCustNANDData::UserDefined, quick ? 0 : 1);
    const int base = m_io0->value();
    m_block.SetInt(cCustNANDData::QuickSetupBase, base);
    if (quick) {
        // Line n takes the start channel plus n: from 32, x16 fills 32 to 47. For x8 the entries 8
        // to 15 keep their old channels.
        for (int io = 0; io < (x8 ? 8 : 16); ++io)
            m_block.SetIoChannel(io, base + io);
    }
    m_block.SetFlag(cCustNANDData::OnSlotA, m_RD_SlotA->isChecked());
    m_block.SetText(cCustNANDData::IoSpanText, m_LB_IOCHDISP->text().toLatin1());
    for (int line = 0; line < kControls; ++line)
        m_block.SetInt(kControlFields[line], m_fields[line]->value());
    const bool ce2 = m_CK_CE2->isChecked();
    const bool ce4 = m_CK_CE4->isChecked();
    m_block.SetFlag(cCustNANDData::Ce2On, ce2);
    m_block.SetFlag(cCustNANDData::Ce4On, ce4);
    m_block.SetFlag(cCustNANDData::ReverseRe, m_CK_REVERSE_RE->isChecked());
    m_block.SetFlag(cCustNANDData::ReverseDqs, m_CK_REVERSE_DQS->isChecked());
    m_block.SetFlag(cCustNANDData::DontCareRb, m_CK_IGNORERB->isChecked());
    // Sharing is stored only together with an added chip, whatever the tick says.
    m_block.SetFlag(cCustNANDData::SingleRb, (ce2 || ce4) && m_CK_Single_RB->isChecked());
    m_block.SetInt(cCustNANDData::Threshold, m_thres->Threshold());
    m_block.SetFlag(cCustNANDData::Confirmed, true);
    m_block.SetFlag(cCustNANDData::PartChosen, true);
    accept();
}

// Changes that the slot, vendor and channel map handlers made in m_block are not undone here.
void cCustNAND::on_bnCancel_clicked()
{
    close();
}

// Reduces the dialog to Slot B with the channel group locked, leaving the part choice and the
// threshold to edit. It moves the fields, so it needs the finished constructor.
void cCustNAND::SetProbeInfoMode()
{
    m_RD_SlotA->setChecked(false);
    m_RD_SlotB->setChecked(true);
    UpdateChannelsBySlotSelect();
    m_GP_Channels->setEnabled(false);
    // Ticks and flags are both cleared: on_bnOK_clicked reads the hidden ticks and would otherwise
    // store the added chips again.
    m_CK_CE2->setChecked(false);
    m_CK_CE4->setChecked(false);
    m_block.SetFlag(cCustNANDData::Ce2On, false);
    m_block.SetFlag(cCustNANDData::Ce4On, false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_CK_CE2, m_CK_CE4, m_CK_REVERSE_DQS, m_CK_REVERSE_RE,
                                                       m_CK_IGNORERB, m_CK_Single_RB})
        w->hide();
    for (int line = Ce2; line <= Rb4; ++line) {
        m_labels[line]->hide();
        m_spins[line]->hide();
    }
}
