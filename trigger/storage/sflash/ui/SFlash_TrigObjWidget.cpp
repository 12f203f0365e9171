/*
 * Builds the editor form for one serial-flash event and keeps its controls consistent with each
 * other. User input reaches a slot, which stores the choice in a member where there is one and
 * calls onUpdateUI; that method pushes the members back into the controls, enables or hides them
 * and recomputes the offset limit. Setting controls emits signals again, so m_updating stops
 * nested refreshes. LoadFromObject fills the form from the object's event and StoreToObject writes
 * it back through ReadControls, so edits do not reach the event until StoreToObject runs.
 */
#include "trigger/storage/sflash/ui/SFlash_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/ui/SFlash_TrigObj.h"
#include "trigger/ui/cInputEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SFlashTriggerLayout;

namespace {

constexpr char kEqualIcon[] = ":/image/res/RVO_EQU.png";
constexpr char kNotEqualIcon[] = ":/image/res/RVO_NEQ.png";
// A QIcon does not tell which path it was made from, so the path is kept on the button under this
// property for IconPath to read.
constexpr char kIconProperty[] = "sflashIconPath";
constexpr int kOctalMode = 4;
constexpr int kModes = 5;
// The order matches the m_width buttons: button k stands for kWidths[k] address bits.
const int kWidths[4] = {8, 16, 24, 32};

// The index is the mode number held in the event, and also the item index in the three mode
// combos, so the order must not change.
const char *const kModeNames[kModes] = {"---", "Single Mode", "Dual Mode", "Quad Mode", "Octal Mode"};

const QColor kOutColour(204, 255, 204);
const QColor kInColour(255, 255, 153);
const QColor kStrColour(0, 128, 0);
const QColor kDtrColour(0, 0, 255);

// lines(m) of the editor's texts: 1 for none as for single.
int EditorLines(int mode)
{
    return SFlashTriggerEvent::Lines(mode);
}

void ReadPattern(const QString &text, int bits, quint32 &value, quint32 &care)
{
    quint64 v = 0;
    quint64 c = 0;
    ReadTriggerPattern(text, bits).ToValueMask(&v, &c);
    // The pattern type works in 64 bits; the widest pattern read here is a 32-bit address, so
    // narrowing drops nothing for the four offered widths.
    value = quint32(v);
    care = quint32(c);
}

QString PatternText(quint32 value, quint32 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour unless auto-fill is on, so the palette alone
    // would show nothing.
    widget->setAutoFillBackground(true);
}

void SetTextColour(QComboBox *box, const QColor &colour)
{
    QPalette palette = box->palette();
    // Both roles are set because a style may draw a combo's text with either one.
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    box->setPalette(palette);
}

void SetCompareIcon(QToolButton *button, bool notEqual)
{
    const char *path = notEqual ? kNotEqualIcon : kEqualIcon;
    button->setIcon(QIcon(QString::fromLatin1(path)));
    button->setProperty(kIconProperty, QString::fromLatin1(path));
    // setChecked emits toggled but not clicked, and the slot is connected to clicked, so this
    // cannot flip the comparison again.
    button->setChecked(notEqual);
}

QFrame *Line(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// Builds all controls, then fills the combos, then connects signals, and resets last. The object
// is only remembered here; its event is not read until LoadFromObject.
SFlash_TrigObjWidget::SFlash_TrigObjWidget(SFlash_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("SFlash_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const auto label = [](QWidget *parent, const char *name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto combo = [](QWidget *parent, const char *name) {
        auto *box = new QComboBox(parent);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    const auto edit = [](QWidget *parent, const char *name) {
        auto *e = new cInputEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    const auto compare = [this](QWidget *parent, const char *name, Row row) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("..."));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Filing the button under its row lets onEqualStateChanged and onUpdateUI use one index
        // for both the button and its m_notEqual flag.
        m_compare[row] = button;
        return button;
    };
    const auto title = [&](QWidget *parent, const char *name, const QString &text) {
        QLabel *l = label(parent, name, text);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        return l;
    };

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // Lays widgets side by side. The widget at stretchAt takes the spare width; with -1 an empty
    // stretch at the end takes it, so the widgets stay packed to the left.
    const auto row = [](std::initializer_list<QWidget *> widgets, int stretchAt = -1) {
        auto *line = new QHBoxLayout;
        int k = 0;
        for (QWidget *w : widgets)
            line->addWidget(w, k++ == stretchAt ? 1 : 0);
        if (stretchAt < 0)
            line->addStretch(1);
        return line;
    };
    const auto column = [](QWidget *parent) {
        auto *c = new QVBoxLayout(parent);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(3);
        return c;
    };

    // Command row: its modes on the left, its patterns on the right.
    auto *cmdFrame = new QWidget(this);
    auto *cmdModes = column(cmdFrame);
    cbCmdMode = combo(cmdFrame, "cbCmdMode");
    cbDDRMode = combo(cmdFrame, "cbDDRMode");
    lbCmdMode = label(cmdFrame, "lbCmdMode", QString());
    lbCmdCycle = label(cmdFrame, "lbCmdCycle", QString());
    ckCompCmd = new QCheckBox(tr("+1 Mirror Byte"), cmdFrame);
    ckCompCmd->setObjectName(QStringLiteral("ckCompCmd"));
    ckCompCmd->setToolTip(QString());
    cmdModes->addLayout(row({cbCmdMode, cbDDRMode}));
    cmdModes->addLayout(row({lbCmdMode, lbCmdCycle}));
    cmdModes->addWidget(ckCompCmd);
    wdCommand = new QWidget(this);
    wdCommand->setObjectName(QStringLiteral("wdCommand"));
    auto *cmdColumn = column(wdCommand);
    lbCommand = title(wdCommand, "lbCommand", tr("Command"));
    edCmdA = edit(wdCommand, "edCmdA");
    lbCmdAnd = label(wdCommand, "lbCmdAnd", tr("AND"));
    edCmdB = edit(wdCommand, "edCmdB");
    cmdColumn->addWidget(lbCommand);
    // Index 1 is edCmdA, so the first pattern field grows with the form.
    cmdColumn->addLayout(row({compare(wdCommand, "bnCmdEqual", CommandRow), edCmdA, lbCmdAnd, edCmdB}, 1));
    cmdColumn->addStretch(1);
    grid->addWidget(cmdFrame, 0, 0);
    grid->addWidget(wdCommand, 0, 1);
    grid->addWidget(Line(this), 1, 0, 1, 2);

    // Address row, with the dummy cycles after it.
    auto *addrFrame = new QWidget(this);
    auto *addrModes = column(addrFrame);
    cbAddrMode = combo(addrFrame, "cbAddrMode");
    auto *widths = new QHBoxLayout;
    widths->setSpacing(1);
    const char *const widthNames[4] = {"bn8b", "bn16b", "bn24b", "bn32b"};
    for (int k = 0; k < 4; ++k) {
        m_width[k] = new QToolButton(addrFrame);
        m_width[k]->setObjectName(QLatin1String(widthNames[k]));
        m_width[k]->setText(QStringLiteral("%1b").arg(kWidths[k]));
        m_width[k]->setCheckable(true);
        m_width[k]->setStyleSheet(
            QStringLiteral("QToolButton:checked, QToolButton:pressed { background-color: rgb(255, 204, 153); }"));
        widths->addWidget(m_width[k]);
    }
    widths->addStretch(1);
    lbAddrMode = label(addrFrame, "lbAddrMode", QString());
    lbAddrCycle = label(addrFrame, "lbAddrCycle", QString());
    addrModes->addLayout(row({cbAddrMode}));
    addrModes->addLayout(widths);
    addrModes->addLayout(row({lbAddrMode, lbAddrCycle}));
    wdAddress = new QWidget(this);
    wdAddress->setObjectName(QStringLiteral("wdAddress"));
    auto *addrColumn = column(wdAddress);
    lbAddress = title(wdAddress, "lbAddress", tr("Address"));
    edAddr = edit(wdAddress, "edAddr");
    lbDummyCycle = title(wdAddress, "lbDummyCycle", tr("Dummy cycles"));
    spDummyCycle = new QSpinBox(wdAddress);
    spDummyCycle->setObjectName(QStringLiteral("spDummyCycle"));
    spDummyCycle->setRange(0, kMaxDummyCycles);
    // The arrows move by two cycles, but an odd number can still be typed.
    spDummyCycle->setSingleStep(2);
    lbDummyCycleNum = label(wdAddress, "lbDummyCycleNum", tr("Dummy cycle(s)"));
    addrColumn->addWidget(lbAddress);
    addrColumn->addLayout(row({compare(wdAddress, "bnAddrEqual", AddressRow), edAddr}, 1));
    addrColumn->addLayout(row({lbDummyCycle, spDummyCycle, lbDummyCycleNum}));
    grid->addWidget(addrFrame, 2, 0);
    grid->addWidget(wdAddress, 2, 1);
    grid->addWidget(Line(this), 3, 0, 1, 2);

    // Data row.
    auto *dataFrame = new QWidget(this);
    auto *dataModes = column(dataFrame);
    cbDataMode = combo(dataFrame, "cbDataMode");
    lbDataCycle = label(dataFrame, "lbDataCycle", QString());
    lbDataMode = label(dataFrame, "lbDataMode", QString());
    raDataIn = new QRadioButton(tr("In"), dataFrame);
    raDataIn->setObjectName(QStringLiteral("raDataIn"));
    raDataOut = new QRadioButton(tr("Out"), dataFrame);
    raDataOut->setObjectName(QStringLiteral("raDataOut"));
    // The two directions carry the same colours that onUpdateUI gives the Data title, so the title
    // shows which one is chosen.
    SetBackground(raDataIn, kInColour);
    SetBackground(raDataOut, kOutColour);
    dataModes->addLayout(row({cbDataMode}));
    dataModes->addLayout(row({lbDataMode, lbDataCycle}));
    dataModes->addLayout(row({raDataIn, raDataOut}));
    wdData = new QWidget(this);
    wdData->setObjectName(QStringLiteral("wdData"));
    auto *dataGrid = new QGridLayout(wdData);
    dataGrid->setContentsMargins(0, 0, 0, 0);
    dataGrid->setVerticalSpacing(2);
    lbData = title(wdData, "lbData", tr("Data"));
    ckDataOfs = new QCheckBox(tr("Fix Offset"), wdData);
    ckDataOfs->setObjectName(QStringLiteral("ckDataOfs"));
    spDataOfs = new QSpinBox(wdData);
    spDataOfs->setObjectName(QStringLiteral("spDataOfs"));
    // This is only the outer limit; onUpdateUI lowers the maximum to what the current event
    // allows.
    spDataOfs->setRange(0, kMaxDataOffset);
    lbDataOfs = label(wdData, "lbDataOfs", tr("byte(s)"));
    dataGrid->addWidget(lbData, 0, 0, 1, 5);
    dataGrid->addLayout(row({ckDataOfs, spDataOfs, lbDataOfs}), 1, 0, 1, 5);
    dataGrid->addWidget(compare(wdData, "bnDataEqual", DataRow), 3, 0);
    for (int k = 0; k < 4; ++k) {
        // The temporary string behind qPrintable lives until the end of the full statement, long
        // enough for the label to copy its name.
        m_dataLabels[k] = label(wdData, qPrintable(QStringLiteral("lbData%1").arg(k)), QStringLiteral("0"));
        m_dataLabels[k]->setAlignment(Qt::AlignCenter);
        m_dataEdits[k] = edit(wdData, qPrintable(QStringLiteral("edData%1").arg(k)));
        dataGrid->addWidget(m_dataLabels[k], 2, 1 + k);
        dataGrid->addWidget(m_dataEdits[k], 3, 1 + k);
    }
    grid->addWidget(dataFrame, 4, 0);
    grid->addWidget(wdData, 4, 1);
    grid->setRowStretch(5, 1);

    for (QToolButton *button : m_width)
        connect(button, &QToolButton::clicked, this, &SFlash_TrigObjWidget::onAddrBitModeChanged);
    // Items are added before the signals are connected: the first item moves an empty combo from
    // index -1 to 0 and emits currentIndexChanged, which would run the slots too early.
    for (QComboBox *box : {cbCmdMode, cbAddrMode, cbDataMode}) {
        for (const char *name : kModeNames)
            box->addItem(tr(name));
    }
    cbDDRMode->addItem(tr("STR Mode"));
    cbDDRMode->addItem(tr("DTR Mode"));
    // These colours apply to the entries in the open list; the closed box is coloured by
    // SetTextColour in onUpdateUI.
    cbDDRMode->setItemData(0, kStrColour, Qt::ForegroundRole);
    cbDDRMode->setItemData(1, kDtrColour, Qt::ForegroundRole);
    using Self = SFlash_TrigObjWidget;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    // currentIndexChanged fires for changes made in code as well as by the user, so these slots
    // also run while onUpdateUI and LoadFromObject set the combos.
    connect(cbCmdMode, indexChanged, this, &Self::onCmdLineModeChanged);
    connect(cbAddrMode, indexChanged, this, &Self::onAddrLineModeChanged);
    connect(cbDataMode, indexChanged, this, &Self::onDataLineModeChanged);
    connect(cbDDRMode, indexChanged, this, &Self::onDataDDRChanged);
    // clicked fires only for user action, so ticking the box in code does not come back here.
    connect(ckCompCmd, &QCheckBox::clicked, this, &Self::onCmdCompChanged);
    for (QToolButton *button : m_compare)
        connect(button, &QToolButton::clicked, this, &Self::onEqualStateChanged);
    connect(raDataIn, &QRadioButton::clicked, this, &Self::onDataDirChanged);
    connect(raDataOut, &QRadioButton::clicked, this, &Self::onDataDirChanged);
    connect(ckDataOfs, &QCheckBox::clicked, this, &Self::on_ckDataOfs_clicked);
    connect(spDataOfs, QOverload<int>::of(&QSpinBox::valueChanged), this, &Self::on_spDataOfs_valueChanged);
    // The dummy cycles move the match position: the offset's limit follows.
    connect(spDummyCycle, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int) { onUpdateUI(); });

    SetBackground(lbCommand, QColor(255, 153, 48));
    SetBackground(lbAddress, QColor(255, 204, 153));
    SetBackground(lbDummyCycle, QColor(153, 204, 255));

    m_checker.AddPatternEdit(edCmdA, 8);
    m_checker.AddPatternEdit(edCmdB, 8);
    m_checker.AddPatternEdit(edAddr, m_addrWidth);
    for (cInputEdit *e : m_dataEdits)
        m_checker.AddPatternEdit(e, 8);
    // Has to come last, since it writes to the controls and refreshes the form, which needs every
    // control and checker entry in place.
    ResetFields();
}

QString SFlash_TrigObjWidget::IconPath(const QToolButton *button)
{
    // A null button, or one that was never given an icon through SetCompareIcon, yields an empty
    // string.
    return button ? button->property(kIconProperty).toString() : QString();
}

// Brings the whole form in line with the members. The order matters: the combos are set first,
// because ReadControls looks at the command combo, and the offset limit is worked out from what
// ReadControls returns.
void SFlash_TrigObjWidget::onUpdateUI()
{
    // The setters below emit signals whose slots call this method again; the guard ends those
    // nested calls at once.
    if (m_updating)
        return;
    m_updating = true;
    SetBackground(lbData, m_dataOut ? kOutColour : kInColour);
    const auto valid = [](int mode) { return mode >= 0 && mode < kModes; };
    // One mode out of range resets all three to a single-line command without address or data,
    // which keeps the kModeNames lookups below in bounds.
    if (!valid(m_cmdMode) || !valid(m_addrMode) || !valid(m_dataMode)) {
        m_cmdMode = 1;
        m_addrMode = 0;
        m_dataMode = 0;
    }
    cbCmdMode->setCurrentIndex(m_cmdMode);
    cbAddrMode->setCurrentIndex(m_addrMode);
    cbDataMode->setCurrentIndex(m_dataMode);
    // A width that has no button is shown as 24b. Only the display changes: m_addrWidth keeps its
    // value until a button is clicked.
    const bool known = m_addrWidth == 8 || m_addrWidth == 16 || m_addrWidth == 32;
    for (int k = 0; k < 4; ++k)
        m_width[k]->setChecked(kWidths[k] == m_addrWidth || (kWidths[k] == 24 && !known));

    wdCommand->setEnabled(m_cmdMode != 0);
    wdAddress->setEnabled(m_addrMode != 0);
    for (QToolButton *button : m_width)
        button->setEnabled(m_addrMode != 0);
    wdData->setEnabled(m_dataMode != 0);
    raDataIn->setEnabled(m_dataMode != 0);
    raDataOut->setEnabled(m_dataMode != 0);

    // The rate choice and mirror byte exist only for octal commands. Hiding them leaves their
    // state alone, so ReadControls masks both with the same octal test.
    const bool octal = m_cmdMode == kOctalMode;
    cbDDRMode->setVisible(octal);
    ckCompCmd->setVisible(octal);
    // Octal data forces a fixed offset, so the box is ticked and locked. m_fixedOffset is not
    // touched, and the user's own choice returns when another data mode is picked.
    ckDataOfs->setChecked(m_dataMode == kOctalMode || m_fixedOffset);
    ckDataOfs->setEnabled(m_dataMode != kOctalMode);

    const auto modeName = [this](int mode) { return mode == 0 ? QString() : tr(kModeNames[mode]); };
    lbCmdMode->setText(modeName(m_cmdMode));
    lbAddrMode->setText(modeName(m_addrMode));
    lbDataMode->setText(modeName(m_dataMode));
    // A command is 8 bits, so the cycle count is 8 divided by the lines: 2 cycles on four lines. A
    // 24-bit address on four lines takes 6.
    lbCmdCycle->setText(m_cmdMode ? tr("%1 cycles").arg(8 / EditorLines(m_cmdMode)) : QString());
    lbAddrCycle->setText(m_addrMode ? tr("%1 cycles").arg(m_addrWidth / EditorLines(m_addrMode)) : QString());
    lbDataCycle->setText(m_dataMode ? tr("%1 I/O Data").arg(EditorLines(m_dataMode)) : QString());

    for (int row = 0; row < 3; ++row)
        SetCompareIcon(m_compare[row], m_notEqual[row]);
    // The second command pattern counts only when the comparison is "not equal", where neither A
    // nor B may match.
    lbCmdAnd->setEnabled(m_notEqual[CommandRow]);
    edCmdB->setEnabled(m_notEqual[CommandRow]);

    // The match position is one byte: the offset stops where it would
    // leave it.
    SFlashTriggerEvent shown;
    ReadControls(shown);
    // Lowering the maximum can pull the spin box value down with it, so m_dataOffset is read back
    // afterwards.
    spDataOfs->setMaximum(shown.MaxDataOffset());
    m_dataOffset = spDataOfs->value();
    // The labels number the four data bytes from the offset: offset 5 shows 5, 6, 7 and 8. Without
    // a fixed offset the position is open and they stay blank.
    for (int k = 0; k < 4; ++k)
        m_dataLabels[k]->setText(ckDataOfs->isChecked() ? QString::number(m_dataOffset + k) : QString());

    SetTextColour(cbDDRMode, cbDDRMode->currentIndex() == 1 ? kDtrColour : kStrColour);
    // The checker was given the address field with its earlier width, so the field is taken out
    // and added again with the current one before the recheck.
    m_checker.RemoveEdit(edAddr);
    m_checker.AddPatternEdit(edAddr, m_addrWidth);
    m_checker.RecheckAll();
    m_updating = false;
}

void SFlash_TrigObjWidget::onCmdLineModeChanged(int index)
{
    // A combo reports -1 when it has no selection; such an index leaves the mode as it was, and
    // the refresh puts the combo back.
    if (index >= 0 && index < kModes)
        m_cmdMode = index;
    onUpdateUI();
}

void SFlash_TrigObjWidget::onAddrLineModeChanged(int index)
{
    if (index >= 0 && index < kModes)
        m_addrMode = index;
    onUpdateUI();
}

void SFlash_TrigObjWidget::onDataLineModeChanged(int index)
{
    if (index >= 0 && index < kModes)
        m_dataMode = index;
    onUpdateUI();
}

void SFlash_TrigObjWidget::onCmdCompChanged(bool checked)
{
    // The tick is not mirrored in a member: ReadControls takes it from the box itself, so a
    // refresh is enough.
    Q_UNUSED(checked);
    onUpdateUI();
}

void SFlash_TrigObjWidget::onAddrBitModeChanged()
{
    for (int k = 0; k < 4; ++k) {
        // sender() names the clicked button only while a signal is being delivered; in a direct
        // call no width would match and just the refresh would run.
        if (sender() == m_width[k])
            m_addrWidth = kWidths[k];
    }
    onUpdateUI();
}

void SFlash_TrigObjWidget::onEqualStateChanged()
{
    for (int row = 0; row < 3; ++row) {
        // The flag is the master copy. The click has already toggled the button, and the refresh
        // sets its check state and icon from the flag.
        if (sender() == m_compare[row])
            m_notEqual[row] = !m_notEqual[row];
    }
    onUpdateUI();
}

void SFlash_TrigObjWidget::onDataDirChanged()
{
    // Both radio buttons share a parent and so exclude each other; testing one of them settles the
    // direction.
    m_dataOut = raDataIn->isChecked() ? 0 : 1;
    onUpdateUI();
}

void SFlash_TrigObjWidget::onDataDDRChanged(int index)
{
    Q_UNUSED(index);
    onUpdateUI();
}

void SFlash_TrigObjWidget::on_ckDataOfs_clicked()
{
    // Only a user's click gets here, so the tick forced by octal data is never recorded as the
    // user's choice.
    m_fixedOffset = ckDataOfs->isChecked();
    onUpdateUI();
}

void SFlash_TrigObjWidget::on_spDataOfs_valueChanged(int value)
{
    // Also runs when onUpdateUI lowers the maximum and the value drops; the nested refresh then
    // returns at once.
    m_dataOffset = value;
    onUpdateUI();
}

// Returns the form to a single-line command with no address or data. The members are set before
// the controls because m_updating is not held here: a control that changes may trigger a refresh
// midway, which must already see the default modes.
void SFlash_TrigObjWidget::ResetFields()
{
    m_cmdMode = 1;
    m_addrMode = 0;
    m_dataMode = 0;
    m_dataOut = 1;
    m_addrWidth = kDefaultAddressWidth;
    m_fixedOffset = false;
    m_dataOffset = 0;
    std::fill(std::begin(m_notEqual), std::end(m_notEqual), false);
    ckCompCmd->setChecked(false);
    edCmdA->setText(QStringLiteral("XXh"));
    edCmdB->setText(QStringLiteral("XXh"));
    edAddr->setText(QStringLiteral("XXXXXXh"));
    for (cInputEdit *e : m_dataEdits)
        e->setText(QStringLiteral("XXh"));
    spDataOfs->setValue(0);
    spDummyCycle->setValue(0);
    raDataOut->setChecked(true);
    cbDDRMode->setCurrentIndex(0);
    onUpdateUI();
}

// Copies the form into an event without changing the form. It serves both StoreToObject and
// onUpdateUI, which needs a temporary event just to ask for the offset limit.
void SFlash_TrigObjWidget::ReadControls(SFlashTriggerEvent &e) const
{
    const bool octal = cbCmdMode->currentIndex() == kOctalMode;
    e.cmdNotEqual = m_notEqual[CommandRow];
    e.addrNotEqual = m_notEqual[AddressRow];
    e.dataNotEqual = m_notEqual[DataRow];
    e.cmdLineMode = quint8(m_cmdMode);
    e.addrLineMode = quint8(m_addrMode);
    e.dataLineMode = quint8(m_dataMode);
    e.addrWidth = m_addrWidth;
    // A tick left over from an octal command is hidden but still set, so it counts only while the
    // command is octal; cmdDtr follows the same rule.
    e.mirrorByte = ckCompCmd->isChecked() && octal;
    e.reservedA = false;
    e.reservedB = false;
    quint32 value = 0;
    quint32 care = 0;
    ReadPattern(edCmdA->text(), 8, value, care);
    e.cmdValueA = quint8(value);
    e.cmdMaskA = quint8(care);
    e.cmdDtr = cbDDRMode->currentIndex() == 1 && octal;
    if (m_notEqual[CommandRow]) {
        ReadPattern(edCmdB->text(), 8, value, care);
        e.cmdValueB = quint8(value);
        e.cmdMaskB = quint8(care);
    } else {
        // With "equal" there is a single pattern, so B repeats A and any text left in the disabled
        // second field is ignored.
        e.cmdValueB = e.cmdValueA;
        e.cmdMaskB = e.cmdMaskA;
    }
    // The address is parsed at the selected width, so the same text can give another value and
    // mask after a width change.
    ReadPattern(edAddr->text(), m_addrWidth, e.addrValue, e.addrMask);
    // Taken from the box rather than m_fixedOffset, so an octal data phase is stored as fixed even
    // if the user never ticked it.
    e.fixedOffset = ckDataOfs->isChecked();
    e.dataOut = m_dataOut != 0;
    e.dataOffset = quint8(spDataOfs->value());
    for (int k = 0; k < 4; ++k) {
        ReadPattern(m_dataEdits[k]->text(), 8, value, care);
        e.dataValue[k] = quint8(value);
        e.dataMask[k] = quint8(care);
    }
    e.dummyCycles = spDummyCycle->value();
}

void SFlash_TrigObjWidget::StoreToObject()
{
    // Overwrites the object's event with what the form shows now; without an object the form keeps
    // its state and nothing is stored.
    if (m_object)
        ReadControls(m_object->event);
}

// Fills the form from the object's event, replacing any edits not yet stored.
void SFlash_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const SFlashTriggerEvent &e = m_object->event;
    m_notEqual[CommandRow] = e.cmdNotEqual;
    m_notEqual[AddressRow] = e.addrNotEqual;
    m_notEqual[DataRow] = e.dataNotEqual;
    m_cmdMode = e.cmdLineMode;
    m_addrMode = e.addrLineMode;
    m_dataMode = e.dataLineMode;
    m_addrWidth = e.addrWidth;
    // Holds back refreshes while the controls are set one by one. Otherwise the first changed
    // control would refresh a form holding parts of two events and limit the offset by the wrong
    // one.
    m_updating = true;
    cbDDRMode->setCurrentIndex(e.cmdDtr ? 1 : 0);
    edCmdA->setText(PatternText(e.cmdValueA, e.cmdMaskA, 8));
    // When the comparison is "equal", ReadControls has stored B as a copy of A, so the unused
    // field shows the blank pattern instead of that copy.
    edCmdB->setText(e.cmdNotEqual ? PatternText(e.cmdValueB, e.cmdMaskB, 8) : QStringLiteral("XXh"));
    // The width comes from the event and may be outside 1 to 32, so it is bounded for formatting:
    // 0 is shown as 1 bit and 40 as 32.
    edAddr->setText(PatternText(e.addrValue, e.addrMask, qBound(1, e.addrWidth, 32)));
    for (int k = 0; k < 4; ++k)
        m_dataEdits[k]->setText(PatternText(e.dataValue[k], e.dataMask[k], 8));
    m_fixedOffset = e.fixedOffset;
    ckDataOfs->setChecked(e.fixedOffset);
    m_dataOut = e.dataOut ? 1 : 0;
    (e.dataOut ? raDataOut : raDataIn)->setChecked(true);
    // The maximum still belongs to the event shown before and could cut this one's offset, so it
    // is opened fully first; the closing refresh sets the limit for the new event.
    spDataOfs->setMaximum(kMaxDataOffset);
    spDataOfs->setValue(e.dataOffset);
    m_dataOffset = spDataOfs->value();
    spDummyCycle->setValue(e.dummyCycles);
    ckCompCmd->setChecked(e.mirrorByte);
    // The guard has to be released before the refresh, which would otherwise return without doing
    // anything.
    m_updating = false;
    onUpdateUI();
}
