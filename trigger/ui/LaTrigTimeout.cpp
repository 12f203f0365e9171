/*
 * Asks how long a label's value must hold and turns the answer into a time-out setting. The
 * members are the state and the widgets a view of it: ShowState writes state to widgets with
 * m_updating raised, ReadWidgets brings edits back and redraws the preview. SetDialogState
 * restores what an earlier OK saved, and OK reads the fields once more, saves the state and builds
 * m_setting.
 */
#include "trigger/ui/LaTrigTimeout.h"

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

// Bounds the time taken over while typing; OK does not apply it.
constexpr qint64 kReadBound = 10000000000ll; // 10 s: the widgets' bound

} // namespace

LaTrigTimeout::LaTrigTimeout(TrigRecord *record, QWidget *parent) : LaTrigLabelTimeDialog(record, parent)
{
    m_updating = true;
    resize(427, 306);
    auto *timeLabel = new QLabel(tr("Match Time > "), this);
    timeLabel->setObjectName(QStringLiteral("lbTrigTime"));
    timeLabel->setFixedWidth(100);
    Grid()->addWidget(timeLabel, 2, 0);
    edTimeValue = new QLineEdit(this);
    edTimeValue->setObjectName(QStringLiteral("edTimeValue"));
    edTimeValue->setMaxLength(30);
    Grid()->addWidget(edTimeValue, 2, 1);
    pbTimeUnit = new QPushButton(this);
    pbTimeUnit->setObjectName(QStringLiteral("pbTimeUnit"));
    pbTimeUnit->setMinimumWidth(70);
    Grid()->addWidget(pbTimeUnit, 2, 2);
    FinishForm();

    connect(bnOK, &QPushButton::clicked, this, &LaTrigTimeout::on_bnOK_clicked);
    connect(bnDefault, &QPushButton::clicked, this, &LaTrigTimeout::on_bnDefault_clicked);
    connect(pbTimeUnit, &QPushButton::clicked, this, &LaTrigTimeout::on_pbTimeUnit_clicked);
    connect(edTimeValue, &QLineEdit::textChanged, this, &LaTrigTimeout::ReadWidgets);

    ResetAll();
    // Set after ResetAll, which zeroes the pass count.
    m_passCount = int(record->PassCount);
    m_updating = false;
}

// Needs the labels loaded beforehand: if the stored name is not in the list, all restored values
// are dropped for the defaults, pass count included. A null state keeps the present values and
// just shows them.
void LaTrigTimeout::SetDialogState(quint8 *state)
{
    m_updating = true;
    VirtualMultiTrig_UI::SetDialogState(state);
    if (state) {
        const auto kept = LaTrigDialogState::Read<TimeoutDialogState>(state);
        m_value = kept.value;
        const qint64 time = kept.timeNs; // a copy: the state is a packed record
        m_timeNs = time < 0 ? 0 : time;
        m_unit = ValidTimeUnit(kept.unit);
        m_name = LaTrigDialogState::ReadName(kept.name, TimeoutDialogState::kNameSize);
        spPassCount->setValue(int(m_record->PassCount));
        if (!HasStoredLabel())
            ResetAll();
    }
    ShowState();
    UpdateUnitText();
    m_updating = false;
}

void LaTrigTimeout::ShowState()
{
    // Saved and restored rather than cleared, so a call from a section that is already guarded
    // does not end that guard early.
    const bool was = m_updating;
    m_updating = true;
    ShowLabelAndValue();
    m_unit = ValidTimeUnit(m_unit);
    // The time is divided by 1000^(unit - 1): 10000 ns in unit 2 shows as 10. Three significant
    // digits are written, so 12345 ns shows as 12.3.
    edTimeValue->setText(
        QString::number(double(m_timeNs) / std::pow(1000.0, m_unit - 1), 'g', 3));
    spPassCount->setValue(m_passCount);
    UpdateUnitText();
    UpdatePreview();
    m_updating = was;
}

void LaTrigTimeout::ReadWidgets()
{
    if (m_updating)
        return;
    ReadLabelAndValue();
    bool isNumber = false;
    const quint64 t = TimeFieldNs(edTimeValue->text(), m_unit, &isNumber);
    // Text that is no number, or a time above the bound, keeps the last good time.
    if (isNumber && t <= quint64(kReadBound))
        m_timeNs = qint64(t);
    UpdatePreview();
}

// The typed number stays and its meaning changes: 10 in unit 2 is 10000 ns, and one click later it
// is 10 ms.
void LaTrigTimeout::on_pbTimeUnit_clicked()
{
    m_unit = NextTimeUnit(m_unit);
    UpdateUnitText();
    ReadWidgets();
}

// Unlike ResetAll, this keeps the label and the pass count. ShowState works the width out again
// from the label.
void LaTrigTimeout::on_bnDefault_clicked()
{
    m_value = 0;
    m_timeNs = 10000;
    m_unit = 2;
    m_width = 1;
    ShowState();
}

void LaTrigTimeout::ResetAll()
{
    m_name.clear();
    m_timeNs = 10000;
    m_unit = 2;
    m_width = 1;
    m_value = 0;
    m_passCount = 0;
    ShowState();
}

void LaTrigTimeout::UpdateUnitText()
{
    pbTimeUnit->setText(TimeUnitName(ValidTimeUnit(m_unit)));
}

void LaTrigTimeout::on_bnOK_clicked()
{
    const LaLevelMasks masks = ReadForOk();
    // Capped before the cast, so a huge entry cannot turn into a negative time.
    m_timeNs = qint64(qMin<quint64>(TimeFieldNs(edTimeValue->text(), m_unit), quint64(INT64_MAX)));
    if (m_dialogState) {
        TimeoutDialogState kept{};
        kept.value = m_value;
        kept.timeNs = m_timeNs;
        kept.unit = m_unit;
        LaTrigDialogState::WriteName(kept.name, TimeoutDialogState::kNameSize, m_name);
        LaTrigDialogState::Write(m_dialogState, kept);
    }
    // At rate 0 (or a time too long for the counters) the setting stays.
    BuildTimeoutTrigSetting(&m_setting, masks, quint64(m_timeNs), ClauseArea::CounterRate(m_sampleRate));
    StorePassCountForOk();
    accept();
}

// Redraws at the size the preview label now has; the picture from the constructor was made before
// the dialog was laid out.
void LaTrigTimeout::showEvent(QShowEvent *event)
{
    VirtualMultiTrig_UI::showEvent(event);
    ShowState();
    UpdatePreview();
}

void LaTrigTimeout::UpdatePreview()
{
    // One edge with no end to the match, hence no pulse and a dashed right guide.
    DrawPreview(false, true, QStringLiteral("Time > ") + PreviewTime(m_timeNs));
}
