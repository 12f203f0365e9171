/*
 * Edits one NAND trigger event: command, address condition with row and column bounds, and four
 * data bytes at an optional offset. LoadFromObject turns the event's values and care masks into
 * pattern text, and StoreToObject parses the text back; between the two, edits live only in the
 * widgets. SetUIDisplay brings enabled state, visibility and the checker's row width in line with
 * the switches, so both ResetFields and LoadFromObject end with it.
 */
#include "trigger/storage/nand/ui/NAND_TrigObjWidget.h"

#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/ui/NAND_TrigObj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The order must follow the condition codes of NANDTriggerEvent: the combo index is stored as the
// event's condition and compared with InRange and OutOfRange. The context named here must stay the
// class name for tr() to find the translations.
const char *const kConditionTexts[NANDTriggerEvent::kConditions] = {
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address ="),
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address !="),
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address >="),
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address <="),
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address In Range"),
    QT_TRANSLATE_NOOP("NAND_TrigObjWidget", "Address Out Range")};

// Gives the hex text of a value; digits whose bits are not in care appear as X.
QString NandPatternText(quint64 value, quint64 care, int bits)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, care, bits), 16));
}

// Clears both outputs before parsing, because StoreToObject reuses one pair of variables for all
// its fields.
void ReadNandPattern(const QLineEdit *edit, int bits, quint64 &value, quint64 &care)
{
    value = care = 0;
    ReadTriggerPattern(edit->text(), bits).ToValueMask(&value, &care);
}

QLabel *SectionTitle(const QString &text, const char *name, const char *colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QLatin1String(colour));
    return label;
}

QFrame *Separator(const char *name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The object may be null; loading and storing then do nothing. The widgets must all exist before
// ResetFields runs at the end, since it touches nearly every one of them.
NAND_TrigObjWidget::NAND_TrigObjWidget(NAND_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("NAND_TrigObjWidget"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const auto edit = [this](const char *name, QWidget *in) {
        auto *e = new QLineEdit(in);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    auto *column = new QVBoxLayout(this);

    column->addWidget(SectionTitle(tr("Command"), "label", "background-color: rgb(204, 153, 255);", this));
    edCommand = edit("edCommand", this);
    column->addWidget(edCommand);
    column->addWidget(Separator("line", this));

    column->addWidget(SectionTitle(tr("Address"), "label_2", "background-color: rgb(255, 204, 153);", this));
    auto *widthRow = new QHBoxLayout;
    ra3ByteAddr = new QRadioButton(tr("3-Byte Row Addr."), this);
    ra3ByteAddr->setObjectName(QStringLiteral("ra3ByteAddr"));
    ra4ByteAddr = new QRadioButton(tr("4-Byte Row Addr."), this);
    ra4ByteAddr->setObjectName(QStringLiteral("ra4ByteAddr"));
    // The group makes the two widths exclusive, so checking one button is enough to clear the
    // other.
    auto *widths = new QButtonGroup(this);
    widths->addButton(ra3ByteAddr);
    widths->addButton(ra4ByteAddr);
    widthRow->addWidget(ra3ByteAddr);
    widthRow->addWidget(ra4ByteAddr);
    column->addLayout(widthRow);
    auto *conditionRow = new QHBoxLayout;
    auto *conditionLabel = new QLabel(tr("Condition"), this);
    conditionLabel->setObjectName(QStringLiteral("label_5"));
    cbAddrCond = new QComboBox(this);
    cbAddrCond->setObjectName(QStringLiteral("cbAddrCond"));
    for (const char *text : kConditionTexts)
        cbAddrCond->addItem(tr(text));
    conditionRow->addWidget(conditionLabel);
    conditionRow->addWidget(cbAddrCond, 1);
    column->addLayout(conditionRow);

    auto *grid = new QGridLayout;
    auto *rowLabel = new QLabel(tr("Row"), this);
    rowLabel->setObjectName(QStringLiteral("label_4"));
    lbAddrLeadText = new QLabel(QStringLiteral("A <"), this);
    lbAddrLeadText->setObjectName(QStringLiteral("lbAddrLeadText"));
    lbAddrMidText = new QLabel(this);
    lbAddrMidText->setObjectName(QStringLiteral("lbAddrMidText"));
    edRowAddr = edit("edRowAddr", this);
    edRowAddr_2 = edit("edRowAddr_2", this);
    ckCol = new QCheckBox(tr("Column/Feature"), this);
    ckCol->setObjectName(QStringLiteral("ckCol"));
    edColAddr = edit("edColAddr", this);
    edColAddr_2 = edit("edColAddr_2", this);
    grid->addWidget(rowLabel, 0, 0);
    // This label and the middle one span both grid rows, so one comparison text serves the row and
    // the column bounds alike.
    grid->addWidget(lbAddrLeadText, 0, 1, 2, 1);
    grid->addWidget(edRowAddr, 0, 2);
    grid->addWidget(lbAddrMidText, 0, 3, 2, 1);
    grid->addWidget(edRowAddr_2, 0, 4);
    grid->addWidget(ckCol, 1, 0);
    grid->addWidget(edColAddr, 1, 2);
    grid->addWidget(edColAddr_2, 1, 4);
    column->addLayout(grid);
    column->addWidget(Separator("line_2", this));

    column->addWidget(SectionTitle(tr("Data"), "label_3", "background-color: rgb(204, 255, 204);", this));
    gbDataOfs = new QGroupBox(tr("Data Offset"), this);
    gbDataOfs->setObjectName(QStringLiteral("gbDataOfs"));
    gbDataOfs->setCheckable(true);
    auto *offsetRow = new QHBoxLayout(gbDataOfs);
    slDataOfs = new QSlider(Qt::Horizontal, gbDataOfs);
    slDataOfs->setObjectName(QStringLiteral("slDataOfs"));
    slDataOfs->setRange(0, NANDTriggerLayout::kMaxDataOffset);
    offsetRow->addWidget(slDataOfs);
    column->addWidget(gbDataOfs);
    auto *dataRow = new QHBoxLayout;
    static const char *const kOrdinals[4] = {QT_TR_NOOP("1st"), QT_TR_NOOP("2nd"), QT_TR_NOOP("3rd"),
                                             QT_TR_NOOP("4th")};
    for (int k = 0; k < 4; ++k) {
        auto *cell = new QVBoxLayout;
        auto *title = new QLabel(tr(kOrdinals[k]), this);
        title->setObjectName(QStringLiteral("lbData_%1").arg(k));
        title->setAlignment(Qt::AlignCenter);
        edData[k] = edit(qPrintable(QStringLiteral("edData_%1").arg(k)), this);
        lbDataOfs[k] = new QLabel(this);
        lbDataOfs[k]->setObjectName(QStringLiteral("lbDataOfs_%1").arg(k));
        lbDataOfs[k]->setAlignment(Qt::AlignCenter);
        cell->addWidget(title);
        cell->addWidget(edData[k]);
        cell->addWidget(lbDataOfs[k]);
        dataRow->addLayout(cell);
    }
    column->addLayout(dataRow);
    column->addStretch(1);

    // The row edits start at 24 bits, matching the 3-byte choice that ResetFields makes.
    // SetUIDisplay registers them again whenever the width may have changed.
    m_checker.RemoveAllEdits();
    m_checker.AddPatternEdit(edCommand, 8);
    m_checker.AddPatternEdit(edColAddr, 16);
    m_checker.AddPatternEdit(edRowAddr, 24);
    m_checker.AddPatternEdit(edColAddr_2, 16);
    m_checker.AddPatternEdit(edRowAddr_2, 24);
    for (QLineEdit *e : edData)
        m_checker.AddPatternEdit(e, 8);

    // clicked comes from user action, not from setChecked, so code that sets these buttons has to
    // call SetUIDisplay itself.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(ra3ByteAddr), static_cast<QAbstractButton *>(ra4ByteAddr),
                               static_cast<QAbstractButton *>(ckCol)})
        connect(b, &QAbstractButton::clicked, this, &NAND_TrigObjWidget::SetUIDisplay);
    connect(gbDataOfs, &QGroupBox::clicked, this, &NAND_TrigObjWidget::SetUIDisplay);
    // Unlike clicked, this signal and the combo's also fire when code changes the value.
    connect(slDataOfs, &QSlider::valueChanged, this, &NAND_TrigObjWidget::on_slDataOfs_valueChanged);
    connect(cbAddrCond, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NAND_TrigObjWidget::on_cbAddrCond_currentIndexChanged);
    ResetFields();
}

// Width of a row address in bits, used for both the checker and the parsing so that the two agree.
int NAND_TrigObjWidget::RowBits() const
{
    return ra4ByteAddr->isChecked() ? 32 : 24;
}

// Can be called at any time, as it derives everything from the current widget states. It calls the
// slider and condition handlers directly, which refreshes their labels even when neither value has
// changed.
void NAND_TrigObjWidget::SetUIDisplay()
{
    on_slDataOfs_valueChanged(slDataOfs->value());
    edColAddr->setEnabled(ckCol->isChecked());
    edColAddr_2->setEnabled(ckCol->isChecked());
    // Both row edits are taken out of the checker and added again with the current width. The
    // recheck has to come after that, so that it applies the new width to text already entered.
    m_checker.RemoveEdit(edRowAddr);
    m_checker.RemoveEdit(edRowAddr_2);
    m_checker.AddPatternEdit(edRowAddr, RowBits());
    m_checker.AddPatternEdit(edRowAddr_2, RowBits());
    m_checker.RecheckAll();
    on_cbAddrCond_currentIndexChanged(cbAddrCond->currentIndex());
}

// Labels the four data fields with consecutive offsets: a slider value of 10 gives 10, 11, 12 and
// 13. The labels show only while the offset group is checked, which is why toggling the group also
// leads here through SetUIDisplay.
void NAND_TrigObjWidget::on_slDataOfs_valueChanged(int value)
{
    for (int k = 0; k < 4; ++k) {
        lbDataOfs[k]->setText(QString::number(value + k));
        lbDataOfs[k]->setVisible(gbDataOfs->isChecked());
    }
}

// Lays the bounds out as a readable formula: "first <= A <= second" in range, "A < first or A >
// second" out of range. The other conditions use the first bound alone. The second edits are then
// hidden but keep their text, and StoreToObject still reads them.
void NAND_TrigObjWidget::on_cbAddrCond_currentIndexChanged(int index)
{
    const bool inRange = index == NANDTriggerEvent::InRange;
    const bool outRange = index == NANDTriggerEvent::OutOfRange;
    lbAddrLeadText->setVisible(outRange);
    lbAddrMidText->setText(inRange ? QStringLiteral("<= A <=") : outRange ? QStringLiteral("or A >") : QString());
    lbAddrMidText->setVisible(inRange || outRange);
    edRowAddr_2->setVisible(inRange || outRange);
    edColAddr_2->setVisible(inRange || outRange);
}

void NAND_TrigObjWidget::ResetFields()
{
    // Blocked for the whole function, so choosing condition 0 does not run the handler halfway
    // through the reset. SetUIDisplay calls it once at the end.
    const QSignalBlocker blocker(cbAddrCond);
    edCommand->setText(QStringLiteral("XXh"));
    edColAddr->setText(QStringLiteral("XXXXh"));
    edRowAddr->setText(QStringLiteral("XXXXXXh"));
    // The second bounds start at the highest value of their width, while the first ones start as
    // don't-care.
    edRowAddr_2->setText(QStringLiteral("FFFFFFh"));
    edColAddr_2->setText(QStringLiteral("FFFFh"));
    for (QLineEdit *e : edData)
        e->setText(QStringLiteral("XXh"));
    ckCol->setChecked(true);
    ra3ByteAddr->setChecked(true);
    gbDataOfs->setChecked(false);
    slDataOfs->setValue(0);
    cbAddrCond->setCurrentIndex(0);
    SetUIDisplay();
}

// Copies every field to the event, including hidden and disabled ones, so switching a condition or
// the column off does not lose what was typed.
void NAND_TrigObjWidget::StoreToObject()
{
    if (!m_object)
        return;
    NANDTriggerEvent &e = m_object->event;
    quint64 v = 0;
    quint64 c = 0;
    ReadNandPattern(edCommand, 8, v, c);
    e.command = quint8(v);
    e.commandMask = quint8(c);
    e.dataOn = gbDataOfs->isChecked();
    // An unchecked group stores offset 0 whatever the slider shows: with the slider at 37 and the
    // group off, the next load puts it back at 0.
    e.dataOffset = quint8(e.dataOn ? slDataOfs->value() : 0);
    for (int k = 0; k < 4; ++k) {
        ReadNandPattern(edData[k], 8, v, c);
        // The event's data fields are 16 bits wide but the edits hold one byte, so the upper half
        // is stored as zero.
        e.data[k] = quint16(v & 0xFF);
        e.dataMask[k] = quint16(c & 0xFF);
    }
    // A combo without a selection has index -1, which becomes condition 0.
    e.condition = quint8(qBound(0, cbAddrCond->currentIndex(), NANDTriggerEvent::kConditions - 1));
    e.fourByteRow = ra4ByteAddr->isChecked();
    // Both row bounds are read at the width the radio buttons show now, so fourByteRow and the
    // values stay consistent.
    const int rowBits = RowBits();
    ReadNandPattern(edRowAddr, rowBits, v, c);
    e.rowA = quint32(v);
    e.rowMask = quint32(c);
    ReadNandPattern(edRowAddr_2, rowBits, v, c);
    // The mask of a second bound is dropped, for the row as for the column; the event keeps a mask
    // for the first bound only.
    e.rowB = quint32(v);
    e.columnOn = ckCol->isChecked();
    ReadNandPattern(edColAddr, 16, v, c);
    e.columnA = quint16(v);
    e.columnMask = quint16(c);
    ReadNandPattern(edColAddr_2, 16, v, c);
    e.columnB = quint16(v);
}

// The reverse of StoreToObject. It replaces whatever is in the widgets, so edits not yet stored
// are lost.
void NAND_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    const NANDTriggerEvent &e = m_object->event;
    edCommand->setText(NandPatternText(e.command, e.commandMask, 8));
    gbDataOfs->setChecked(e.dataOn);
    slDataOfs->setValue(e.dataOffset);
    for (int k = 0; k < 4; ++k)
        edData[k]->setText(NandPatternText(e.data[k], e.dataMask[k], 8));
    {
        // The block ends the signal blocking right after the selection, so the handler first runs
        // from SetUIDisplay, when the other fields are filled. A condition past the last text
        // selects the last one.
        const QSignalBlocker blocker(cbAddrCond);
        cbAddrCond->setCurrentIndex(qBound(0, int(e.condition), NANDTriggerEvent::kConditions - 1));
    }
    (e.fourByteRow ? ra4ByteAddr : ra3ByteAddr)->setChecked(true);
    // Taken from the event, it sets the number of hex digits: 8 for a 4-byte row, 6 for a 3-byte
    // one.
    const int rowBits = e.fourByteRow ? 32 : 24;
    edRowAddr->setText(NandPatternText(e.rowA, e.rowMask, rowBits));
    // No mask is stored for the second bound, so every bit counts as cared for and no X digits
    // appear.
    edRowAddr_2->setText(NandPatternText(e.rowB, ~quint64(0), rowBits));
    ckCol->setChecked(e.columnOn);
    edColAddr->setText(NandPatternText(e.columnA, e.columnMask, 16));
    edColAddr_2->setText(NandPatternText(e.columnB, ~quint64(0), 16));
    // Needed because setChecked above emits no clicked: without it the column edits, offset labels
    // and row width in the checker would still match the previous event.
    SetUIDisplay();
}
