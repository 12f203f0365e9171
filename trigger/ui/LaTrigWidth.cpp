/*
 * Lets the user compare a pulse's width with one or two times and builds the matching trigger
 * setting. As in the time-out dialog, members hold the state, ShowState writes it to the widgets
 * under m_updating and ReadWidgets takes edits back. The condition index ties the parts together:
 * it decides whether the T2 row is visible, which text the preview shows and which code and times
 * OK passes to BuildWidthTrigSetting.
 */
#include "trigger/ui/LaTrigWidth.h"

#include "app/core/FormatHelpers.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/LaTrigDialogState.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Applied in ReadWidgets; OK takes longer times, up to the limit in OkTime.
constexpr qint64 kReadBound = 100000000000ll; // 100 s: the widgets' bound

// Three fixed decimals in the given unit: 10000 ns in unit 2 gives "10.000".
QString FieldText(qint64 ns, int unit)
{
    return QString::number(double(ns) / std::pow(1000.0, ValidTimeUnit(unit) - 1), 'f', 3);
}

// Indices 4 and 5 are the last two entries of cbCondition, the ones that name both T1 and T2.
bool TwoTimes(int condition)
{
    return condition == 4 || condition == 5;
}

// Capped before the cast to signed, so an oversized entry stays positive.
qint64 OkTime(const QLineEdit *field, int unit)
{
    return qint64(qMin<quint64>(TimeFieldNs(field->text(), unit), quint64(INT64_MAX)));
}

} // namespace

LaTrigWidth::LaTrigWidth(TrigRecord *record, QWidget *parent) : LaTrigLabelTimeDialog(record, parent)
{
    m_updating = true;
    resize(419, 371);
    auto *conditionCaption = new QLabel(tr("Match Time "), this);
    conditionCaption->setObjectName(QStringLiteral("lbTrigTime"));
    conditionCaption->setFixedWidth(100);
    Grid()->addWidget(conditionCaption, 2, 0);
    cbCondition = new QComboBox(this);
    cbCondition->setObjectName(QStringLiteral("cbCondition"));
    Grid()->addWidget(cbCondition, 2, 1);
    // Builds one caption, field and unit button and hands them back through the member pointers.
    // The caption's object name comes from the row: row 3 gives lbTime1, row 4 lbTime2.
    const auto timeRow = [this](int row, const QString &caption, const QString &suffix, QLabel **label,
                                QLineEdit **edit, QPushButton **unit) {
        *label = new QLabel(caption, this);
        (*label)->setObjectName(QStringLiteral("lbTime") + QString::number(row - 2));
        (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grid()->addWidget(*label, row, 0);
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(QStringLiteral("edTimeValue") + suffix);
        (*edit)->setMaxLength(30);
        Grid()->addWidget(*edit, row, 1);
        *unit = new QPushButton(this);
        (*unit)->setObjectName(QStringLiteral("pbTimeUnit") + suffix);
        (*unit)->setMinimumWidth(70);
        Grid()->addWidget(*unit, row, 2);
    };
    timeRow(3, tr("T1 "), QString(), &lbTime1, &edTimeValue, &pbTimeUnit);
    timeRow(4, tr("T2 "), QStringLiteral("_2"), &lbTime2, &edTimeValue_2, &pbTimeUnit_2);
    FinishForm();
    // The order of these entries is fixed: the index is saved in the dialog state and is what
    // TwoTimes, ConditionText and WidthConditionChoice work from. Filling the list before
    // connecting keeps the first selection from running the slot.
    cbCondition->addItems({QStringLiteral("Time ="), QStringLiteral("Time !="), QStringLiteral("Time >"),
                           QStringLiteral("Time <="), QStringLiteral("T1 < Time < T2"),
                           QStringLiteral("Time > T1 or Time < T2")});
    cbCondition->setCurrentIndex(0);
    m_condition = 0;

    connect(bnOK, &QPushButton::clicked, this, &LaTrigWidth::on_bnOK_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &LaTrigWidth::on_bnDefault_clicked);
    connect(pbTimeUnit, &QPushButton::clicked, this, &LaTrigWidth::on_pbTimeUnit_clicked);
    connect(pbTimeUnit_2, &QPushButton::clicked, this, &LaTrigWidth::on_pbTimeUnit_2_clicked);
    connect(edTimeValue, &QLineEdit::textChanged, this, &LaTrigWidth::ReadWidgets);
    connect(edTimeValue_2, &QLineEdit::textChanged, this, &LaTrigWidth::ReadWidgets);
    connect(cbCondition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaTrigWidth::on_cbCondition_currentIndexChanged);

    ResetAll();
    // Needed here because ShowState updates the T2 row just when the combo's index differs from
    // m_condition, and at this point both are 0.
    UpdateTimeFields();
    m_passCount = int(record->PassCount);
    m_updating = false;
}

void LaTrigWidth::SetDialogState(quint8 *state)
{
    m_updating = true;
    VirtualMultiTrig_UI::SetDialogState(state);
    if (state) {
        const auto kept = LaTrigDialogState::Read<WidthDialogState>(state);
        m_value = kept.value;
        // Copies: the state is a packed record. A negative time from a
        // damaged page file reads as 0, as a negative text does.
        const qint64 t1 = kept.t1Ns, t2 = kept.t2Ns;
        m_t1Ns = qMax<qint64>(0, t1);
        m_t2Ns = qMax<qint64>(0, t2);
        m_t1Unit = ValidTimeUnit(kept.t1Unit);
        m_t2Unit = ValidTimeUnit(kept.t2Unit);
        const int condition = kept.condition;
        // An index outside the list falls back to the first condition.
        m_condition = condition >= 0 && condition < cbCondition->count() ? condition : 0;
        m_name = LaTrigDialogState::ReadName(kept.name, WidthDialogState::kNameSize);
        // This requires the labels to be loaded already. ResetAll leaves m_condition alone, so the
        // restored condition survives even when the label is unknown.
        if (!HasStoredLabel())
            ResetAll();
    }
    ShowState();
    UpdateUnitText();
    UpdateTimeFields();
    m_updating = false;
}

void LaTrigWidth::ShowState()
{
    const bool was = m_updating;
    m_updating = true;
    ShowLabelAndValue();
    m_t1Unit = ValidTimeUnit(m_t1Unit);
    m_t2Unit = ValidTimeUnit(m_t2Unit);
    edTimeValue->setText(FieldText(m_t1Ns, m_t1Unit));
    edTimeValue_2->setText(FieldText(m_t2Ns, m_t2Unit));
    // Changing the index runs the condition slot, but its ReadWidgets call returns at once because
    // m_updating is set.
    if (cbCondition->currentIndex() != m_condition) {
        cbCondition->setCurrentIndex(m_condition);
        UpdateTimeFields();
    }
    spPassCount->setValue(m_passCount);
    UpdateUnitText();
    UpdatePreview();
    m_updating = was;
}

// Each time is taken over separately, so a bad entry in one field leaves that time at its last
// good value and does not hold up the other. T2 is read even while its field is hidden.
void LaTrigWidth::ReadWidgets()
{
    if (m_updating)
        return;
    ReadLabelAndValue();
    bool isNumber = false;
    const quint64 t1 = TimeFieldNs(edTimeValue->text(), m_t1Unit, &isNumber);
    if (isNumber && t1 <= quint64(kReadBound))
        m_t1Ns = qint64(t1);
    const quint64 t2 = TimeFieldNs(edTimeValue_2->text(), m_t2Unit, &isNumber);
    if (isNumber && t2 <= quint64(kReadBound))
        m_t2Ns = qint64(t2);
    UpdatePreview();
    // Fits the dialog to the rows now visible. The preview label ignores its size hint, so the
    // picture does not hold the dialog open.
    resize(sizeHint());
}

void LaTrigWidth::on_cbCondition_currentIndexChanged(int index)
{
    m_condition = index;
    // Comes before ReadWidgets, whose resize has to see the new set of visible rows.
    UpdateTimeFields();
    ReadWidgets();
}

// With a single-time condition the first field stays, without its T1 caption.
void LaTrigWidth::UpdateTimeFields()
{
    const bool two = TwoTimes(m_condition);
    lbTime1->setVisible(two);
    lbTime2->setVisible(two);
    edTimeValue_2->setVisible(two);
    pbTimeUnit_2->setVisible(two);
}

// Keeps the typed number and reads it in the new unit, so T1 itself changes by the step between
// the units.
void LaTrigWidth::on_pbTimeUnit_clicked()
{
    m_t1Unit = NextTimeUnit(m_t1Unit);
    UpdateUnitText();
    ReadWidgets();
}

void LaTrigWidth::on_pbTimeUnit_2_clicked()
{
    m_t2Unit = NextTimeUnit(m_t2Unit);
    UpdateUnitText();
    ReadWidgets();
}

// Restores the value, times and units but leaves the label, condition and pass count as they are.
void LaTrigWidth::on_bnDefault_clicked()
{
    m_value = 0;
    m_t1Ns = 10000;
    m_t1Unit = 2;
    m_t2Ns = 20000;
    m_t2Unit = 2;
    m_width = 1;
    ShowState();
    UpdateTimeFields();
}

// Also forgets the label name and the pass count. The combo keeps its selection, and the next read
// takes the name from there.
void LaTrigWidth::ResetAll()
{
    m_name.clear();
    m_t1Ns = 10000;
    m_t1Unit = 2;
    m_t2Ns = 20000;
    m_t2Unit = 2;
    m_value = 0;
    m_passCount = 0;
    m_width = 1;
    ShowState();
}

void LaTrigWidth::UpdateUnitText()
{
    pbTimeUnit->setText(TimeUnitName(ValidTimeUnit(m_t1Unit)));
    pbTimeUnit_2->setText(TimeUnitName(ValidTimeUnit(m_t2Unit)));
}

void LaTrigWidth::on_bnOK_clicked()
{
    // Comes first because it also refreshes m_value and m_name, which are saved below.
    const LaLevelMasks masks = ReadForOk();
    m_t1Ns = OkTime(edTimeValue, m_t1Unit);
    m_t2Ns = OkTime(edTimeValue_2, m_t2Unit);
    m_condition = cbCondition->currentIndex();
    if (m_dialogState) {
        WidthDialogState kept{};
        kept.value = m_value;
        kept.t1Ns = m_t1Ns;
        // T2 is kept even if the chosen condition does not use it, so it is there again when the
        // dialog reopens.
        kept.t2Ns = m_t2Ns;
        kept.t1Unit = m_t1Unit;
        kept.t2Unit = m_t2Unit;
        kept.condition = m_condition;
        LaTrigDialogState::WriteName(kept.name, WidthDialogState::kNameSize, m_name);
        LaTrigDialogState::Write(m_dialogState, kept);
    }
    // Says whether the condition needs T2; if not, T1 is passed as both times.
    const WidthChoice choice = WidthConditionChoice(m_condition);
    // At rate 0 (or a time too long for the counters) the setting stays.
    BuildWidthTrigSetting(&m_setting, masks, quint64(m_t1Ns), quint64(choice.sendsT2 ? m_t2Ns : m_t1Ns),
                          ClauseArea::CounterRate(m_sampleRate), choice.code);
    StorePassCountForOk();
    accept();
}

// The preview has its final size only once the dialog is laid out, so the state is shown and drawn
// again here.
void LaTrigWidth::showEvent(QShowEvent *event)
{
    VirtualMultiTrig_UI::showEvent(event);
    ShowState();
    UpdatePreview();
}

QString LaTrigWidth::ConditionText() const
{
    const QString t1 = PreviewTime(m_t1Ns), t2 = PreviewTime(m_t2Ns);
    // The cases follow the order of cbCondition's entries; index 0 is handled by the default.
    switch (m_condition) {
    case 1: return QStringLiteral("Time != ") + t1;
    case 2: return QStringLiteral("Time > ") + t1;
    case 3: return QStringLiteral("Time <= ") + t1;
    case 4: return t1 + QStringLiteral(" < Time < ") + t2;
    case 5: return QStringLiteral("(Time < ") + t1 + QStringLiteral(") OR (Time > ") + t2 + QLatin1Char(')');
    default: return QStringLiteral("Time = ") + t1;
    }
}

void LaTrigWidth::UpdatePreview()
{
    // A pulse has an edge at each guide, so the right guide is drawn solid.
    DrawPreview(true, false, ConditionText());
}
