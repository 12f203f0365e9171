/*
 * Builds the editor of one event and converts between its text slots and the event's values and
 * masks. ProfiBusLayoutOf is the single source of the slot order: laying out, labelling, storing
 * and loading all walk its field list with a running slot number k. m_shownType remembers the
 * delimiter now laid out, and m_updating silences the widget's own slots while code changes the
 * controls. The constructor lays out no telegram, so ResetFields or LoadFromObject has to run
 * before the edits mean anything.
 */
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/profibus/ui/ProfiBus_TrigObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace {

// Both markers are negative so that index >= 0 alone picks out header bytes; they differ because
// data units can be edited and kNoIndex fields cannot.
constexpr int kDataUnitField = -2;
constexpr int kNoIndex = -1;
constexpr int kMaxOffset = 99;

// One field of a telegram layout: a header byte (its index), the eight
// data units, or a field the event does not compare (shown disabled, with
// its fixed text where it has one).
struct ProfiBusField
{
    const char *name;
    int index;
    const char *fixedText;
};

// Returns the fields in telegram order; SC gives an empty list, so no slot is shown. SD2 is the
// longest: eight single fields, eight data units, FCS and EDH fill exactly the 18 slots.
std::vector<ProfiBusField> ProfiBusLayoutOf(int type)
{
    const ProfiBusField da{"DA", 0, nullptr}, sa{"SA", 1, nullptr}, fc{"FC", 2, nullptr};
    const ProfiBusField du{"DU", kDataUnitField, nullptr};
    const ProfiBusField fcs{"FCS", kNoIndex, nullptr}, edh{"EDH", kNoIndex, "16h"};
    switch (type) {
    case ProfiBusTrigEvent::Sd1:
        return {da, sa, fc, fcs, edh};
    case ProfiBusTrigEvent::Sd2:
        return {{"LE", kNoIndex, nullptr},
                {"LEr", kNoIndex, nullptr},
                {"SD2", kNoIndex, "68h"},
                da,
                sa,
                fc,
                {"DSAP", 3, nullptr},
                {"SSAP", 4, nullptr},
                du,
                fcs,
                edh};
    case ProfiBusTrigEvent::Sd3:
        return {da, sa, fc, du, fcs, edh};
    case ProfiBusTrigEvent::Sd4:
        return {da, sa, edh};
    default:
        return {};
    }
}

int ProfiBusSlotsOf(const ProfiBusField &field)
{
    return field.index == kDataUnitField ? ProfiBusTrigEvent::kDataUnits : 1;
}

void ProfiBusReadByte(const QLineEdit *edit, quint8 *value, quint8 *mask)
{
    quint64 v = 0;
    quint64 m = 0;
    ReadTriggerPattern(edit->text(), 8).ToValueMask(&v, &m);
    *value = quint8(v);
    *mask = quint8(m);
}

QString ProfiBusByteText(quint8 value, quint8 mask)
{
    return QString::fromLatin1(FormatBitPattern(PatternOf(value, mask, 8), 16));
}

} // namespace

ProfiBus_TrigObjWidget::ProfiBus_TrigObjWidget(ProfiBus_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object), m_checker(this)
{
    // Filling the combo moves its index from -1 to 0 and emits currentIndexChanged. The flag keeps
    // that from laying out slots during construction, and m_shownType stays -1 so that the first
    // real RebuildSlots is not skipped.
    m_updating = true;
    setObjectName("Form");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);
    auto *typeRow = new QHBoxLayout;
    auto *typeLabel = new QLabel(tr("Start Delimiter (SD)"), this);
    typeLabel->setObjectName("label_2");
    cbSDSel = new QComboBox(this);
    cbSDSel->setObjectName("cbSDSel");
    cbSDSel->setMaxCount(5);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(cbSDSel, 1);
    column->addLayout(typeRow);
    auto *grid = new QGridLayout;
    for (int k = 0; k < kSlots; ++k) {
        m_labels[k] = new QLabel(tr("Byte %1").arg(k + 1), this);
        m_labels[k]->setObjectName(QString("lb_%1").arg(k + 1));
        m_edits[k] = new QLineEdit(this);
        m_edits[k]->setObjectName(QString("ed_%1").arg(k + 1));
        // Nine rows of label and edit, then a second pair of columns: k = 11 lands in row 2,
        // columns 2 and 3.
        grid->addWidget(m_labels[k], k % 9, 2 * (k / 9));
        grid->addWidget(m_edits[k], k % 9, 2 * (k / 9) + 1);
    }
    column->addLayout(grid);
    auto *offsetRow = new QHBoxLayout;
    ckAnyOfs = new QCheckBox(tr("Any Offset"), this);
    ckAnyOfs->setObjectName("ckAnyOfs");
    spOffset = new QSpinBox(this);
    spOffset->setObjectName("spOffset");
    spOffset->setRange(0, kMaxOffset);
    offsetRow->addWidget(ckAnyOfs);
    offsetRow->addWidget(spOffset);
    offsetRow->addStretch();
    column->addLayout(offsetRow);
    column->addStretch();
    connect(cbSDSel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ProfiBus_TrigObjWidget::on_cbSDSel_currentIndexChanged);
    // clicked is not emitted by setChecked, so ResetFields and LoadFromObject do not trigger a
    // relabelling here.
    connect(ckAnyOfs, &QCheckBox::clicked, this, &ProfiBus_TrigObjWidget::on_ckAnyOfs_clicked);
    connect(spOffset, qOverload<int>(&QSpinBox::valueChanged), this,
            &ProfiBus_TrigObjWidget::on_spOffset_valueChanged);

    // The item order must match the ProfiBusTrigEvent type values, since the index is used
    // directly as the type.
    cbSDSel->addItems({"SD1", "SD2", "SD3", "SD4", "SC"});
    for (QLineEdit *edit : m_edits)
        m_checker.AddPatternEdit(edit, 8);
    m_updating = false;
}

void ProfiBus_TrigObjWidget::on_cbSDSel_currentIndexChanged(int index)
{
    Q_UNUSED(index);
    if (!m_updating)
        RebuildSlots(true);
}

void ProfiBus_TrigObjWidget::on_ckAnyOfs_clicked()
{
    if (!m_updating)
        UpdateSlotLabels();
}

void ProfiBus_TrigObjWidget::on_spOffset_valueChanged(int value)
{
    Q_UNUSED(value);
    if (!m_updating)
        UpdateSlotLabels();
}

void ProfiBus_TrigObjWidget::RebuildSlots(bool fill)
{
    const int type = cbSDSel->currentIndex();
    if (type == m_shownType)
        return;
    // The old flag value is put back at the end, because LoadFromObject calls this with the flag
    // already set and still has controls to change.
    const bool wasUpdating = m_updating;
    m_updating = true;
    m_shownType = type;
    int k = 0;
    m_headerRows = 0;
    for (const ProfiBusField &field : ProfiBusLayoutOf(type)) {
        if (field.index >= 0)
            ++m_headerRows;
        for (int n = 0; n < ProfiBusSlotsOf(field) && k < kSlots; ++n, ++k) {
            // Fixed text goes in even without fill, as the slot may last have shown another field:
            // slot 5 is EDH in SD1 but SA in SD2.
            if (field.fixedText)
                m_edits[k]->setText(QLatin1String(field.fixedText));
            else if (fill)
                m_edits[k]->setText(QStringLiteral("XXh"));
            m_labels[k]->show();
            m_edits[k]->show();
            m_edits[k]->setEnabled(field.index != kNoIndex);
        }
    }
    const bool data = type == ProfiBusTrigEvent::Sd2 || type == ProfiBusTrigEvent::Sd3;
    ckAnyOfs->setVisible(data);
    spOffset->setVisible(data);
    // k now stands just past the last used slot; the rest are hidden, for SD4 from the fourth on.
    for (; k < kSlots; ++k) {
        m_labels[k]->hide();
        m_edits[k]->hide();
    }
    UpdateSlotLabels();
    m_checker.RecheckAll();
    m_updating = wasUpdating;
}

void ProfiBus_TrigObjWidget::UpdateSlotLabels()
{
    int k = 0;
    // With offset 5 the eight units read DU 5 to DU 12, or DU 5+ to DU 12+ when any offset is
    // ticked.
    int unit = spOffset->value();
    for (const ProfiBusField &field : ProfiBusLayoutOf(m_shownType)) {
        for (int n = 0; n < ProfiBusSlotsOf(field) && k < kSlots; ++n, ++k) {
            QString text = QLatin1String(field.name);
            if (field.index == kDataUnitField) {
                text += QStringLiteral(" %1").arg(unit++);
                if (ckAnyOfs->isChecked())
                    text += QLatin1Char('+');
            }
            m_labels[k]->setText(text);
        }
    }
}

void ProfiBus_TrigObjWidget::ResetFields()
{
    cbSDSel->setCurrentIndex(ProfiBusTrigEvent::Sd1);
    ckAnyOfs->setChecked(true);
    spOffset->setValue(0);
    // Needed on first use, when the combo already stands at SD1 and setCurrentIndex emits nothing.
    RebuildSlots(true);
}

void ProfiBus_TrigObjWidget::StoreToObject()
{
    ProfiBusTrigEvent &event = m_object->event;
    const int type = qBound(0, cbSDSel->currentIndex(), int(ProfiBusTrigEvent::Sc));
    event.type = quint8(type);
    event.delimiter = ProfiBusTrigEvent::DelimiterOf(type);
    event.delimiterMask = 0xFF;
    int headers = 0;
    int dataCount = 0;
    int k = 0;
    for (const ProfiBusField &field : ProfiBusLayoutOf(type)) {
        if (field.index == kDataUnitField) {
            for (int i = 0; i < ProfiBusTrigEvent::kDataUnits && k < kSlots; ++i, ++k) {
                ProfiBusReadByte(m_edits[k], &event.data[i], &event.dataMask[i]);
                // Counts up to the last unit with a care bit, so gaps are included: masks on the
                // first and third unit give dataCount 3, none at all gives 0.
                if (event.dataMask[i] != 0)
                    dataCount = i + 1;
            }
            continue;
        }
        if (field.index >= 0) {
            quint8 value = 0;
            quint8 mask = 0;
            ProfiBusReadByte(m_edits[k], &value, &mask);
            const int shift = 8 * field.index;
            // Replaces just this field's eight bits. FC has index 2, so its shift is 16 and 49h
            // goes in as 490000h; bytes the layout lacks keep their earlier contents.
            event.headerValues = (event.headerValues & ~(quint64(0xFF) << shift)) | quint64(value) << shift;
            event.headerMasks = (event.headerMasks & ~(quint64(0xFF) << shift)) | quint64(mask) << shift;
            ++headers;
        }
        // Display-only fields take up a slot too, so k must move past them unread.
        ++k;
    }
    event.headerCount = quint8(headers);
    event.dataCount = quint8(dataCount);
    event.fixedOffset = !ckAnyOfs->isChecked();
    event.dataOffset = quint8(spOffset->value());
}

void ProfiBus_TrigObjWidget::LoadFromObject()
{
    const ProfiBusTrigEvent &event = m_object->event;
    const bool wasUpdating = m_updating;
    m_updating = true;
    cbSDSel->setCurrentIndex(event.type <= ProfiBusTrigEvent::Sc ? event.type : int(ProfiBusTrigEvent::Sd1));
    // Must come before the texts are filled in: on a change of delimiter it puts XXh into the
    // editable slots, which would wipe loaded values.
    RebuildSlots(true);
    int k = 0;
    for (const ProfiBusField &field : ProfiBusLayoutOf(m_shownType)) {
        if (field.index == kDataUnitField) {
            for (int i = 0; i < ProfiBusTrigEvent::kDataUnits && k < kSlots; ++i, ++k)
                m_edits[k]->setText(ProfiBusByteText(event.data[i], event.dataMask[i]));
            continue;
        }
        if (field.index >= 0) {
            const int shift = 8 * field.index;
            m_edits[k]->setText(
                ProfiBusByteText(quint8(event.headerValues >> shift), quint8(event.headerMasks >> shift)));
        }
        ++k;
    }
    ckAnyOfs->setChecked(!event.fixedOffset);
    // A stored offset of 120 shows as 99, and the next StoreToObject puts 99 into the event.
    spOffset->setValue(qMin<int>(event.dataOffset, kMaxOffset));
    UpdateSlotLabels();
    m_checker.RecheckAll();
    m_updating = wasUpdating;
}
