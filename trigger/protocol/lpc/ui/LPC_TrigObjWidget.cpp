/*
 * Edits one LPC cycle condition in a grid whose rows follow the chosen cycle type. The controls
 * are created once; RebuildContent then shows, hides and moves them according to LPCCycleTable,
 * where a row's Entry picks the control and its Field the place in the event. LoadFromObject fills
 * the controls from the object's event and SaveToObject reads them back. The address operator
 * takes a different path: the range button changes it in the event directly, and the save leaves
 * it alone.
 */
#include "trigger/protocol/lpc/ui/LPC_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/lpc/core/LPCCycleTable.h"
#include "trigger/protocol/lpc/core/LPCTriggerLayout.h"
#include "trigger/protocol/lpc/ui/LPC_TrigObj.h"
#include "trigger/ui/cInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

using namespace LPCCycleTable;

namespace {

// A QIcon does not tell which path it was made from, so UpdateRangeIcon also keeps the path in
// this property for RangeIcon to read.
constexpr char kIconProperty[] = "lpcIconPath";
// Indexed by the address operator, so the order must follow LPCTriggerLayout::Operator.
const char *const kRangeIcons[] = {":image/res/RVO_EQU", ":image/res/RVO_NEQ", ":image/res/RVO_GRE",
                                   ":image/res/RVO_LEQ"};

// A value and mask pair of the event by a row's destination.
struct Pair
{
    quint32 value;
    quint32 mask;
};

// Brings the signed nibble fields and the unsigned address and data into one type, so that load
// and save can treat rows alike. Its cases must match those of Put, or a value would be shown from
// one field and saved to another.
Pair Get(const LPCTriggerEvent &e, Field field)
{
    switch (field) {
    case Field::Start:
        return {quint32(e.start), quint32(e.startMask)};
    case Field::CtDir:
        return {quint32(e.ctDir), quint32(e.ctDirMask)};
    case Field::Address:
        return {e.address, e.addressMask};
    case Field::Data:
        return {e.data, e.dataMask};
    case Field::Sync:
        return {quint32(e.sync), quint32(e.syncMask)};
    case Field::Size:
        return {quint32(e.size), quint32(e.sizeMask)};
    default:
        return {0, 0};
    }
}

void Put(LPCTriggerEvent &e, Field field, Pair p)
{
    switch (field) {
    case Field::Start:
        e.start = qint32(p.value), e.startMask = qint32(p.mask);
        break;
    case Field::CtDir:
        e.ctDir = qint32(p.value), e.ctDirMask = qint32(p.mask);
        break;
    case Field::Address:
        e.address = p.value, e.addressMask = p.mask;
        break;
    case Field::Data:
        e.data = p.value, e.dataMask = p.mask;
        break;
    case Field::Sync:
        e.sync = qint32(p.value), e.syncMask = qint32(p.mask);
        break;
    case Field::Size:
        e.size = qint32(p.value), e.sizeMask = qint32(p.mask);
        break;
    default:
        break;
    }
}

// Callers ask for at most 32 bits (8 clocks of 4 bits), so cutting the 64-bit results to 32 loses
// nothing.
Pair ReadText(const QString &text, int bits)
{
    quint64 value = 0;
    quint64 mask = 0;
    ReadTriggerPattern(text, bits).ToValueMask(&value, &mask);
    return {quint32(value), quint32(mask)};
}

QString ShowPattern(quint32 value, quint32 mask, int bits, int radix)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, mask, bits), radix));
}

} // namespace

LPC_TrigObjWidget::LPC_TrigObjWidget(LPC_TrigObj *object, QWidget *parent) : QWidget(parent), m_object(object)
{
    setObjectName(QStringLiteral("LPC_TrigObjWidget"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *first = new QHBoxLayout;
    first->setObjectName(QStringLiteral("horizontalLayout"));
    auto *lbCycleType = new QLabel(tr("Cycle Type"), this);
    lbCycleType->setObjectName(QStringLiteral("lbCycleType"));
    cbCycleType = new QComboBox(this);
    cbCycleType->setObjectName(QStringLiteral("cbCycleType"));
    // Items are added in table order, so the box index is the cycle type itself. kCycleTypes is
    // the table's count of 17 here; LPCTriggerLayout has a record offset of the same name, and
    // opening that namespace too would make the name ambiguous.
    for (int t = 0; t < kCycleTypes; ++t)
        cbCycleType->addItem(tr(CycleOf(t)->name));
    first->addWidget(lbCycleType);
    first->addWidget(cbCycleType, 1);
    column->addLayout(first);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);

    gridWidget = new QWidget(this);
    gridWidget->setObjectName(QStringLiteral("gridWidget"));
    glContent = new QGridLayout(gridWidget);
    glContent->setObjectName(QStringLiteral("glContent"));
    glContent->setContentsMargins(7, 0, 7, 3);
    glContent->setColumnStretch(0, 12);
    glContent->setColumnStretch(1, 5);
    glContent->setColumnStretch(2, 30);
    lbClkNum = new QLabel(tr("Clk#"), gridWidget);
    lbClkNum->setObjectName(QStringLiteral("lbClkNum"));
    lbClkNum->setAlignment(Qt::AlignCenter);
    auto *lbValue = new QLabel(gridWidget);
    lbValue->setObjectName(QStringLiteral("lbValue"));
    glContent->addWidget(lbClkNum, 0, 1);
    glContent->addWidget(lbValue, 0, 2);
    // Grid row 0 holds the headings, so table row r sits in grid row r + 1 throughout this class.
    // The texts are placeholders that RebuildContent replaces.
    for (int r = 0; r < kRows; ++r) {
        m_names[r] = new QLabel(QStringLiteral("TextLabel"), gridWidget);
        m_names[r]->setObjectName(QStringLiteral("lbName%1").arg(r));
        m_clocks[r] = new QLabel(QStringLiteral("TextLabel"), gridWidget);
        m_clocks[r]->setObjectName(QStringLiteral("lbClkNum%1").arg(r));
        m_clocks[r]->setAlignment(Qt::AlignCenter);
        m_values[r] = new cInputEdit(gridWidget);
        m_values[r]->setObjectName(QStringLiteral("edValue%1").arg(r));
        glContent->addWidget(m_names[r], r + 1, 0);
        glContent->addWidget(m_clocks[r], r + 1, 1);
        glContent->addWidget(m_values[r], r + 1, 2);
    }
    // The four byte edits travel as one widget, which PlaceDataEdits puts into whichever row holds
    // DATA for the cycle type.
    m_dataRow = new QWidget(gridWidget);
    auto *bytes = new QHBoxLayout(m_dataRow);
    bytes->setContentsMargins(0, 0, 0, 0);
    for (int j = 0; j < 4; ++j) {
        m_data[j] = new cInputEdit(m_dataRow);
        m_data[j]->setObjectName(QStringLiteral("edData%1").arg(j));
        bytes->addWidget(m_data[j]);
    }
    m_dataRow->hide();
    // Builds a hidden list that is not yet in the grid; RebuildContent places it when a cycle type
    // has a row for it.
    const auto list = [this](const char *name, int count, const char *(*item)(int)) {
        auto *box = new QComboBox(gridWidget);
        box->setObjectName(QLatin1String(name));
        for (int k = 0; k < count; ++k)
            box->addItem(tr(item(k)));
        box->hide();
        return box;
    };
    cbMSize = list("cbMSize", kListEntries, &MSizeItem);
    cbSize = list("cbSize", kListEntries, &SizeItem);
    cbChannel = list("cbChannel", kChannelEntries, &ChannelItem);
    m_addressRow = new QWidget(gridWidget);
    auto *address = new QHBoxLayout(m_addressRow);
    address->setContentsMargins(0, 0, 0, 0);
    lbAddress = new QLabel(m_addressRow);
    lbAddress->setObjectName(QStringLiteral("lbAddress"));
    bnAddrRange = new QToolButton(m_addressRow);
    bnAddrRange->setObjectName(QStringLiteral("bnAddrRange"));
    bnAddrRange->setAutoRaise(true);
    bnAddrRange->setIconSize(QSize(16, 16));
    address->addWidget(lbAddress, 1);
    address->addWidget(bnAddrRange);
    m_addressRow->hide();
    column->addWidget(gridWidget);
    column->addStretch(1);

    gbDataOfs = new QGroupBox(tr("Data Offset"), this);
    gbDataOfs->setObjectName(QStringLiteral("gbDataOfs"));
    auto *offset = new QHBoxLayout(gbDataOfs);
    offset->setObjectName(QStringLiteral("horizontalLayout_2"));
    offset->setContentsMargins(9, 5, 9, 5);
    ckFixOfs = new QCheckBox(tr("Fix Offset"), gbDataOfs);
    ckFixOfs->setObjectName(QStringLiteral("ckFixOfs"));
    slDataOfs = new QSlider(Qt::Horizontal, gbDataOfs);
    slDataOfs->setObjectName(QStringLiteral("slDataOfs"));
    // The slider limits what it is given, so a stored offset above 99 shows as 99.
    slDataOfs->setRange(0, 99);
    slDataOfs->setSingleStep(1);
    lbDataOfs = new QLabel(QStringLiteral("128+"), gbDataOfs);
    lbDataOfs->setObjectName(QStringLiteral("lbDataOfs"));
    offset->addWidget(ckFixOfs);
    offset->addWidget(slDataOfs, 1);
    offset->addWidget(lbDataOfs);
    column->addWidget(gbDataOfs);

    // Finds on_slDataOfs_valueChanged through the object name slDataOfs, so it must run after the
    // slider exists and has its name; renaming either one alone breaks the link without a build
    // error.
    QMetaObject::connectSlotsByName(this);
    // Connected only now because adding the first item to an empty combo box already changes its
    // index, which would start a rebuild before the grid's controls exist.
    connect(cbCycleType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LPC_TrigObjWidget::onSelectChange_ResetContent);
    // These lists change only how many data clocks there are, so their slot keeps what the user
    // typed.
    for (QComboBox *box : {cbMSize, cbSize, cbChannel})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &LPC_TrigObjWidget::onSelectChange_KeepContent);
    connect(bnAddrRange, &QToolButton::clicked, this, &LPC_TrigObjWidget::onClickedAddrRangeBtn);
    // What the user sees follows the box at once, not only the slider.
    connect(ckFixOfs, &QCheckBox::toggled, this, [this] { UpdateOffsetLabel(); });
    RebuildContent(true, true);
}

// Gives the grid row, one more than the table row because of the headings, or -1 if the cycle type
// has no address.
int LPC_TrigObjWidget::AddressRow() const
{
    return m_addressRowIndex < 0 ? -1 : m_addressRowIndex + 1;
}

QString LPC_TrigObjWidget::RangeIcon() const
{
    return bnAddrRange->property(kIconProperty).toString();
}

// A negative item means the current choice of the list in use; with no list in use or nothing
// chosen the count is 0. The result is not limited here: MSIZE item 5 gives 32 clocks, which
// RowClocks cuts to 8. It relies on the in-use flags that RebuildContent sets.
int LPC_TrigObjWidget::DataClockCount(int item) const
{
    if (m_msizeInUse) {
        const int k = item < 0 ? cbMSize->currentIndex() : item;
        return k < 0 ? 0 : MSizeClocks(k);
    }
    if (m_sizeInUse) {
        const int k = item < 0 ? cbSize->currentIndex() : item;
        return k < 0 ? 0 : SizeClocks(k);
    }
    return 0;
}

// Rows with a fixed width use the table's number; the others are capped at 8 clocks, the four
// bytes the data edits can hold. The cycle pointer is used unchecked, so callers first make sure
// that the box has a valid type.
int LPC_TrigObjWidget::RowClocks(int r) const
{
    const Row &row = CycleOf(cbCycleType->currentIndex())->rows[r];
    return row.clocks ? row.clocks : qMin(DataClockCount(-1), 8);
}

// Relayout moves, shows and hides controls; reset puts the entries back to their defaults. A new
// cycle type needs both, loading an event only the relayout because its values follow, and a new
// SIZE or MSIZE choice neither, just fresh clock counts and enabled data edits.
void LPC_TrigObjWidget::RebuildContent(bool relayout, bool reset)
{
    const Cycle *cycle = CycleOf(cbCycleType->currentIndex());
    if (!cycle)
        return;
    // Cleared before the loop because DataClockCount reads these flags; one left over from the
    // previous type would give DATA a wrong width.
    m_channelInUse = m_sizeInUse = m_msizeInUse = false;
    m_rowCount = 0;
    m_addressRowIndex = -1;
    const bool frameStart = StartOfFrame(cbCycleType->currentIndex());
    gbDataOfs->setVisible(!frameStart);
    // Start of Frame is the one type without a DATA row, so this is the only case where the data
    // edits have to disappear.
    if (frameStart)
        m_dataRow->hide();
    for (int r = 0; r < kRows; ++r) {
        const Row &row = cycle->rows[r];
        if (!row.name) {
            if (relayout) {
                m_names[r]->hide();
                m_clocks[r]->hide();
                m_values[r]->hide();
            }
            continue;
        }
        ++m_rowCount;
        if (relayout) {
            m_names[r]->show();
            m_clocks[r]->show();
            m_names[r]->setText(tr(row.name));
        }
        if (FieldOf(row) == Field::Address)
            m_addressRowIndex = r;
        // For a DATA row counted by size this works only because the SIZE or MSIZE row above it
        // has already set its flag and, on a reset, its index.
        const int clocks = RowClocks(r);
        m_clocks[r]->setText(QString::number(clocks));
        switch (row.entry) {
        case Entry::Fixed:
        case Entry::Edit:
            if (relayout) {
                m_values[r]->show();
                m_values[r]->setEnabled(row.entry == Entry::Edit);
            }
            // A fixed row always shows its value; an edit row keeps what
            // the user typed but for a reset.
            if (row.text && (reset || row.entry == Entry::Fixed))
                m_values[r]->setText(QLatin1String(row.text));
            else if (reset)
                m_values[r]->setText(QString(clocks, QLatin1Char('X')) + QLatin1Char('h'));
            break;
        case Entry::Data:
            if (relayout)
                m_values[r]->hide();
            PlaceDataEdits(r, clocks, relayout, reset);
            break;
        case Entry::Channel:
        case Entry::Size:
        case Entry::MSize: {
            QComboBox *box = row.entry == Entry::Channel ? cbChannel : row.entry == Entry::Size ? cbSize : cbMSize;
            (row.entry == Entry::Channel ? m_channelInUse : row.entry == Entry::Size ? m_sizeInUse : m_msizeInUse) =
                true;
            if (relayout) {
                m_values[r]->hide();
                // Adding a widget that is already in the grid moves it, so the list leaves the row
                // it had for the previous type. It shares the cell with the row's edit, which is
                // hidden for that reason.
                glContent->addWidget(box, r + 1, 2);
                box->show();
            }
            if (reset) {
                // Without the blocker the index change would call RebuildContent again from inside
                // this loop. Item 0, don't care, makes a DATA row below count 8 clocks.
                const QSignalBlocker quiet(box);
                box->setCurrentIndex(0);
            }
            break;
        }
        }
    }
    // Has to wait until the loop is done, as only then is it known which lists and which address
    // row the type uses.
    if (relayout) {
        if (!m_channelInUse)
            cbChannel->hide();
        if (!m_sizeInUse)
            cbSize->hide();
        if (!m_msizeInUse)
            cbMSize->hide();
        if (m_addressRowIndex < 0) {
            glContent->removeWidget(m_addressRow);
            m_addressRow->hide();
        } else {
            // The address row shows its name next to the range button, so this widget takes the
            // place of the plain name label. The loop above has just shown that label, hence the
            // hide comes after it.
            lbAddress->setText(m_names[m_addressRowIndex]->text());
            glContent->addWidget(m_addressRow, m_addressRowIndex + 1, 0);
            m_names[m_addressRowIndex]->hide();
            m_addressRow->show();
        }
    }
    // Also needed on a load, when the event may bring another operator than the one shown.
    UpdateRangeIcon();
    // The grid lines are painted by this widget from the row positions, so a changed set of rows
    // needs a repaint.
    update();
}

void LPC_TrigObjWidget::PlaceDataEdits(int row, int clocks, bool relayout, bool reset)
{
    if (relayout) {
        glContent->addWidget(m_dataRow, row + 1, 2);
        m_dataRow->show();
    }
    for (int j = 0; j < 4; ++j) {
        // A byte takes two clocks: 2 clocks enable one edit, 4 enable two and 8 all four.
        m_data[j]->setEnabled(j < clocks / 2);
        if (reset)
            m_data[j]->setText(QStringLiteral("XXh"));
    }
}

// Each byte pushes the earlier ones up, so the first edit ends in bits 31-24: 12h, 34h, 56h, 78h
// give the value 0x12345678 with a full mask.
void LPC_TrigObjWidget::ReadDataBytes(quint32 &value, quint32 &mask) const
{
    value = 0;
    mask = 0;
    for (int j = 0; j < 4; ++j) {
        const Pair byte = ReadText(m_data[j]->text(), 8);
        value = value << 8 | (byte.value & 0xFF);
        mask = mask << 8 | (byte.mask & 0xFF);
    }
}

void LPC_TrigObjWidget::WriteDataBytes(quint32 value, quint32 mask)
{
    // Goes backwards because the lowest byte belongs to the last edit: 0x12345678 puts 78 into
    // edit 3 first and 12 into edit 0 last.
    for (int j = 3; j >= 0; --j) {
        m_data[j]->setText(ShowPattern(value & 0xFF, mask & 0xFF, 8, 16));
        value >>= 8;
        mask >>= 8;
    }
}

// Takes over everything on screen except the address operator, which the range button has already
// put into the event. Without an object or a valid cycle type the event stays as it was.
void LPC_TrigObjWidget::SaveToObject()
{
    const Cycle *cycle = CycleOf(cbCycleType->currentIndex());
    if (!m_object || !cycle)
        return;
    LPCTriggerEvent &e = m_object->event;
    const quint8 aux = m_object->AuxFlag() ? 1 : 0;
    // The one AUX choice of the dialog goes into both conditions of the event.
    e.auxCondition[0] = e.auxCondition[1] = aux;
    e.cycleType = cbCycleType->currentIndex();
    e.fixedOffset = ckFixOfs->isChecked();
    e.dataOffset = slDataOfs->value();
    // A cycle type has rows for some of the fields only; clearing them all first keeps values of
    // an earlier type from staying in the event. I/O Read, for example, has no SIZE row, so its
    // size must end as 0 with mask 0.
    for (Field f : {Field::Start, Field::CtDir, Field::Address, Field::Data, Field::Sync, Field::Size})
        Put(e, f, {0, 0});
    for (int r = 0; r < kRows; ++r) {
        const Row &row = cycle->rows[r];
        const Field field = FieldOf(row);
        if (field == Field::None)
            continue;
        Pair p{0, 0};
        switch (row.entry) {
        case Entry::Channel:
        case Entry::Size:
        case Entry::MSize: {
            const QComboBox *box = row.entry == Entry::Channel ? cbChannel : row.entry == Entry::Size ? cbSize : cbMSize;
            const int k = box->currentIndex();
            // Item k means the nibble k - 1: SIZE item 4, 0011b, gives value 3 and mask 15. Item 0
            // gives mask 0, and its value wraps to all ones, which LoadFromObject maps back to
            // item 0.
            p = {quint32(k - 1), k > 0 ? 15u : 0u};
            break;
        }
        case Entry::Data:
            ReadDataBytes(p.value, p.mask);
            break;
        default:
            // Fixed rows are read here too, which is how the START and CT/DIR codes of the cycle
            // type reach the event. Four bits per clock: an ADDR of 4 clocks is read as 16 bits.
            p = ReadText(m_values[r]->text(), 4 * RowClocks(r));
            break;
        }
        Put(e, field, p);
    }
}

void LPC_TrigObjWidget::LoadFromObject()
{
    if (!m_object)
        return;
    LPCTriggerEvent &e = m_object->event;
    // The record's type byte can hold more than the table has. Such an event becomes Start of
    // Frame with default entries, and the type is changed in the event as well as on screen.
    if (!CycleOf(e.cycleType)) {
        const QSignalBlocker quiet(cbCycleType);
        cbCycleType->setCurrentIndex(0);
        e.cycleType = 0;
        RebuildContent(true, true);
        return;
    }
    {
        // Blocked so that the change does not trigger a rebuild that resets the entries; the
        // rebuild wanted here follows below without a reset.
        const QSignalBlocker quiet(cbCycleType);
        cbCycleType->setCurrentIndex(e.cycleType);
    }
    ckFixOfs->setChecked(e.fixedOffset);
    slDataOfs->setValue(e.dataOffset);
    // Must come before the values are filled in, since it sets up the rows and writes the texts of
    // the fixed ones, which the loop below skips.
    RebuildContent(true, false);
    const Cycle *cycle = CycleOf(e.cycleType);
    bool listSet = false;
    for (int r = 0; r < kRows; ++r) {
        const Row &row = cycle->rows[r];
        if (!row.name || row.entry == Entry::Fixed)
            continue;
        const Pair p = Get(e, FieldOf(row));
        switch (row.entry) {
        case Entry::Channel: {
            // 15 is the list's don't care; a stored channel the list has
            // no item for shows so too, the record kept until a save.
            const QSignalBlocker quiet(cbChannel);
            // A stored 2 selects item 3, Channel 2. The don't care choice is saved as all ones,
            // also outside the list's range, and so returns to item 0.
            cbChannel->setCurrentIndex(p.value < quint32(kChannelEntries - 1) ? int(p.value) + 1 : 0);
            break;
        }
        case Entry::Size:
        case Entry::MSize: {
            QComboBox *box = row.entry == Entry::Size ? cbSize : cbMSize;
            const QSignalBlocker quiet(box);
            // A zero mask means don't care whatever the value is; otherwise value 1 selects item
            // 2, 0001b. The signal is blocked because one rebuild after the loop is enough.
            box->setCurrentIndex(p.mask && p.value < quint32(kListEntries - 1) ? int(p.value) + 1 : 0);
            listSet = true;
            break;
        }
        case Entry::Data:
            WriteDataBytes(p.value, p.mask);
            break;
        default: {
            // Four bits per clock, so the 7 clocks of MADDR show 28 bits. Start of Frame is shown
            // in binary, to match its default text.
            const int bits = 4 * qMin(row.clocks ? row.clocks : 8, 8);
            m_values[r]->setText(ShowPattern(p.value, p.mask, bits, StartOfFrame(e.cycleType) ? 2 : 16));
            break;
        }
        }
    }
    // The rebuild before the loop counted the data clocks from the list's old choice. This one
    // counts them again with the loaded choice and, without relayout or reset, leaves the loaded
    // texts alone.
    if (listSet)
        RebuildContent(false, false);
    // Called directly because the box and the slider send no signal when the loaded values equal
    // the old ones.
    UpdateOffsetLabel();
}

// Resets the controls only; the object's event keeps its contents until the next SaveToObject. The
// box is blocked so that the rebuild runs once, even if type 0 was already selected.
void LPC_TrigObjWidget::ResetEditor()
{
    {
        const QSignalBlocker quiet(cbCycleType);
        cbCycleType->setCurrentIndex(0);
    }
    ckFixOfs->setChecked(false);
    slDataOfs->setValue(0);
    RebuildContent(true, true);
    UpdateOffsetLabel();
}

void LPC_TrigObjWidget::UpdateRangeIcon()
{
    // Masking with 3 keeps the index within the four icons; without an object the equal icon is
    // shown.
    const int code = m_object ? m_object->event.addressOperator & 3 : 0;
    const QString path = QString::fromLatin1(kRangeIcons[code]);
    bnAddrRange->setIcon(QIcon(path));
    bnAddrRange->setProperty(kIconProperty, path);
}

void LPC_TrigObjWidget::UpdateOffsetLabel()
{
    // The plus sign stands for "at least": an offset of 5 reads "5+", and just "5" when the offset
    // is fixed.
    lbDataOfs->setText(QString::number(slDataOfs->value()) + (ckFixOfs->isChecked() ? QString() : QStringLiteral("+")));
}

void LPC_TrigObjWidget::onSelectChange_ResetContent(int)
{
    RebuildContent(true, true);
}

void LPC_TrigObjWidget::onSelectChange_KeepContent(int)
{
    RebuildContent(false, false);
}

void LPC_TrigObjWidget::onClickedAddrRangeBtn()
{
    if (!m_object)
        return;
    // Steps through the operators in code order, 0, 1, 2, 3 and back to 0, and writes to the event
    // at once instead of waiting for a save.
    m_object->event.addressOperator = (m_object->event.addressOperator + 1) & 3;
    UpdateRangeIcon();
}

void LPC_TrigObjWidget::on_slDataOfs_valueChanged(int)
{
    UpdateOffsetLabel();
}

void LPC_TrigObjWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // With no rows the list below would hold the heading alone, and rows[1] would not exist.
    if (m_rowCount == 0)
        return;
    // Rows in use are the named ones; the last named row closes the grid.
    QVector<QRect> rows{lbClkNum->geometry()};
    // Tests the clock labels because the name label of the address row is hidden behind the
    // address widget, and the value edits are hidden where a list or the data edits stand.
    for (int r = 0; r < kRows; ++r) {
        if (m_clocks[r]->isVisible())
            rows << m_clocks[r]->geometry();
    }
    // The labels' geometry is relative to gridWidget while the painter draws on this widget, so
    // its position is added to every coordinate.
    const QPoint at = gridWidget->pos();
    const int left = at.x();
    const int right = at.x() + gridWidget->width() - 1;
    QPainter painter(this);
    painter.setPen(QColor(Qt::lightGray));
    // Lines run midway between neighbours: a bottom of 19 and a next top of 24 give 43 / 2 = 21.
    const int top = at.y() + (rows[0].bottom() + rows[1].top()) / 2;
    // Starts at 1 because the gap between the headings and the first row is the top line, and
    // stops before the last row, which has no neighbour below.
    for (int k = 1; k + 1 < rows.size(); ++k) {
        const int y = at.y() + (rows[k].bottom() + rows[k + 1].top()) / 2;
        painter.drawLine(left, y, right, y);
    }
    // With no row below to take the middle from, the closing line sits two pixels under the last
    // row.
    const int bottom = at.y() + rows.last().bottom() + 2;
    painter.drawLine(left, top, right, top);
    painter.drawLine(left, bottom, right, bottom);
    // Row 0 serves as the measure for the columns because it is START in each cycle type, with its
    // name, clock and value controls all shown.
    const int nameClock = at.x() + (m_names[0]->geometry().right() + m_clocks[0]->geometry().left()) / 2;
    const int clockValue = at.x() + (m_clocks[0]->geometry().right() + m_values[0]->geometry().left()) / 2;
    for (int x : {left, nameClock, clockValue, right})
        painter.drawLine(x, top, x, bottom);
}
