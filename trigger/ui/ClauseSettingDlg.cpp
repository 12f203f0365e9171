/*
 * Edits a trigger state machine as a scrolling column of ClauseState widgets with two
 * timer/counter resources, and converts it to and from a StateProgram blob. The widgets hold the
 * program: CollectStateProgram reads it from them for saving and for the resource display, and
 * ApplyStateProgram rebuilds them from records. Parts deeper in the editor reach the dialog
 * through ClauseDialogAccess, for the refresh event, the copied branch and the cursor values.
 * State i of m_states sits at layout position i, so the list and the layout have to change
 * together.
 */
#include "trigger/ui/ClauseSettingDlg.h"

#include "trigger/core/StateProgramCompiler.h"
#include "trigger/ui/ClauseDialogAccess.h"
#include "trigger/ui/ClauseState.h"
#include "trigger/ui/TriggerResources.h"
#include "waveform/core/LaLabelContext.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Sets both text roles without naming a colour group, so the colour also holds while the window is
// inactive or the label disabled.
void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
}

} // namespace

ClauseSettingDlg::ClauseSettingDlg(LaLabelContext *labels, quint64 sampleRate, QWidget *parent)
    : QDialog(parent), EventRscHandler(labels), m_sampleRate(sampleRate), m_labelContext(labels)
{
    InitTriggerResources();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Dialog"));
    // Has to come before the first state is made below, so that lookups made while it is being
    // built find this dialog.
    ClauseDialogAccess::SetCurrentClauseDialog(this);
    setObjectName(QLatin1String(ClauseDialogAccess::kDialogObjectName));
    resize(968, 585);

    auto *outer = new QHBoxLayout(this);
    saClauseSetting = new QScrollArea(this);
    saClauseSetting->setObjectName(QStringLiteral("saClauseSetting"));
    saClauseSetting->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    vlContent = new QVBoxLayout(contents);
    vlContent->setObjectName(QStringLiteral("vlContent"));
    // The stretch stays last; states are inserted in front of it.
    vlContent->addStretch();
    saClauseSetting->setWidget(contents);
    outer->addWidget(saClauseSetting, 1);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Available Resources:"), this));
    lbState = new QLabel(tr("State x 1"), this);
    lbState->setObjectName(QStringLiteral("lbState"));
    side->addWidget(lbState);
    auto *eventCaption = new QLabel(tr("Event:"), this);
    eventCaption->setObjectName(QStringLiteral("lbEventResource"));
    side->addWidget(eventCaption);
    for (int g = 0; g < 4; ++g) {
        lbEvPod[g] = new QLabel(tr("Slot %1").arg(QChar('A' + g)), this);
        lbEvPod[g]->setObjectName(QStringLiteral("lbEvPod%1").arg(QChar('A' + g)));
        side->addWidget(lbEvPod[g]);
    }
    for (int r = 0; r < 2; ++r) {
        // The title counts from 0, while the object names count from 1.
        auto *box = new QGroupBox(tr("Timer/Counter %1 Condition").arg(r), this);
        box->setObjectName(QStringLiteral("gbTimerCnter%1").arg(r + 1));
        auto *grid = new QGridLayout(box);
        raWorkAsTimer[r] = new QRadioButton(tr("Timer"), box);
        raWorkAsTimer[r]->setObjectName(QStringLiteral("raWorkAsTimer%1").arg(r + 1));
        raWorkAsCounter[r] = new QRadioButton(tr("Counter"), box);
        raWorkAsCounter[r]->setObjectName(QStringLiteral("raWorkAsCounter%1").arg(r + 1));
        cbTimerCondition[r] = new QComboBox(box);
        cbTimerCondition[r]->setObjectName(QStringLiteral("cbTimer%1Condition").arg(r + 1));
        spCounterVal[r] = new QSpinBox(box);
        spCounterVal[r]->setObjectName(QStringLiteral("spCounterVal%1").arg(r + 1));
        spTimerVal[r] = new QDoubleSpinBox(box);
        spTimerVal[r]->setObjectName(QStringLiteral("spTimerVal%1").arg(r + 1));
        cbTimerUnit[r] = new QComboBox(box);
        cbTimerUnit[r]->setObjectName(QStringLiteral("cbTimerUnit%1").arg(r + 1));
        grid->addWidget(new QLabel(tr("Type"), box), 0, 0);
        grid->addWidget(raWorkAsTimer[r], 0, 1);
        grid->addWidget(raWorkAsCounter[r], 0, 2);
        grid->addWidget(cbTimerCondition[r], 1, 0);
        grid->addWidget(new QLabel(tr("Value"), box), 1, 1);
        grid->addWidget(spCounterVal[r], 1, 2);
        // Shares its cell with the counter box; UpdateResourceControls shows one of the two.
        grid->addWidget(spTimerVal[r], 1, 2);
        grid->addWidget(cbTimerUnit[r], 1, 3);
        side->addWidget(box);
    }
    side->addStretch();
    bnAddState = new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), tr("Add State"), this);
    bnAddState->setObjectName(QStringLiteral("bnAddState"));
    bnAddState->setAutoDefault(false);
    lbNoTrigWarning = new QLabel(tr("Trigger Not Set!!"), this);
    lbNoTrigWarning->setObjectName(QStringLiteral("lbNoTrigWarning"));
    QPalette warning = lbNoTrigWarning->palette();
    warning.setColor(QPalette::Active, QPalette::WindowText, QColor(255, 0, 0));
    warning.setColor(QPalette::Inactive, QPalette::WindowText, QColor(255, 0, 0));
    warning.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    lbNoTrigWarning->setPalette(warning);
    bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")), tr("OK"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setAutoDefault(false);
    side->addWidget(bnAddState);
    side->addWidget(lbNoTrigWarning);
    side->addWidget(bnOK);
    outer->addLayout(side);

    for (int i = 0; labels && i < labels->LabelCount(); ++i) {
        // Taken as unsigned, a negative kind becomes a very large number, so the one comparison
        // drops negative kinds as well as those above Decode.
        const unsigned kind = unsigned(labels->LabelKind(i));
        if (kind > unsigned(LaLabelContext::Decode))
            continue;
        // The two lists share an index, which falls behind the label index i once a label has been
        // skipped. LabelChannelCount wants i, not the list position.
        m_eventNames << labels->LabelName(i);
        m_eventWidths << LabelChannelCount(i);
    }
    for (int r = 0; r < 2; ++r) {
        raWorkAsTimer[r]->setChecked(true);
        // CollectStateProgram recognises the above comparison by the data value 2, while
        // ApplyStateProgram selects by index, so this item must keep its data and stay first.
        cbTimerCondition[r]->addItem(QStringLiteral(">"), 2);
        cbTimerCondition[r]->addItem(QStringLiteral("<"), 3);
        for (const char *unit : {"ns", "us", "ms", "s"})
            cbTimerUnit[r]->addItem(QString::fromLatin1(unit));
        connect(raWorkAsTimer[r], &QRadioButton::clicked, this, &ClauseSettingDlg::on_TimerCounterSelChanged);
        connect(raWorkAsCounter[r], &QRadioButton::clicked, this, &ClauseSettingDlg::on_TimerCounterSelChanged);
        connect(spCounterVal[r], QOverload<int>::of(&QSpinBox::valueChanged), this,
                &ClauseSettingDlg::on_CounterValChanged);
        connect(spTimerVal[r], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ClauseSettingDlg::on_TimerValChanged);
        // A unit change needs only the overflow check, so it shares the counter's slot.
        connect(cbTimerUnit[r], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ClauseSettingDlg::on_CounterValChanged);
        spCounterVal[r]->setRange(0, kMaxLimit);
        spTimerVal[r]->setRange(0.0, double(kMaxLimit));
    }
    connect(bnAddState, &QPushButton::clicked, this, &ClauseSettingDlg::on_bnAddState_clicked);
    connect(bnOK, &QPushButton::clicked, this, &ClauseSettingDlg::on_bnOK_clicked);
    // A new dialog starts with one state.
    on_bnAddState_clicked();
    UpdateResourceDisplay();
    UpdateResourceControls();
    ShowResourceOverflow();
}

ClauseSettingDlg::~ClauseSettingDlg() = default;

void ClauseSettingDlg::UpdateResourceControls()
{
    for (int r = 0; r < 2; ++r) {
        const bool timer = raWorkAsTimer[r]->isChecked();
        cbTimerUnit[r]->setVisible(timer);
        spTimerVal[r]->setVisible(timer);
        spCounterVal[r]->setVisible(!timer);
    }
    // Disabling the button is what keeps clicks within the limit; on_bnAddState_clicked does not
    // test it.
    bnAddState->setEnabled(m_states.size() < StateProgram::kMaxStates);
}

// Gives the plain count for a counter and nanoseconds for a timer. The unit's index is the power
// of 1000, so 2.5 with us, index 1, gives 2.5 * 1000 = 2500. A fraction of a nanosecond is cut
// off.
quint64 ClauseSettingDlg::ResourceValue(int r) const
{
    if (!raWorkAsTimer[r]->isChecked())
        return quint64(spCounterVal[r]->value());
    const double ns = spTimerVal[r]->value() * std::pow(1000.0, cbTimerUnit[r]->currentIndex());
    return ns > 0 ? quint64(ns) : 0;
}

// Shows a value in red when it exceeds kMaxLimit. A timer is measured in sample periods: at 200
// MHz a period is 5 ns, so 1 us counts as 200. The counter box is itself limited to kMaxLimit, so
// in practice only a timer turns red.
void ClauseSettingDlg::ShowResourceOverflow()
{
    // A rate of 0 is taken as 1 Hz to avoid dividing by zero.
    const double period = 1e9 / double(m_sampleRate ? m_sampleRate : 1);
    for (int r = 0; r < 2; ++r) {
        const bool timer = raWorkAsTimer[r]->isChecked();
        const double limit = timer ? double(ResourceValue(r)) / period : double(spCounterVal[r]->value());
        QWidget *shown = timer ? static_cast<QWidget *>(spTimerVal[r]) : static_cast<QWidget *>(spCounterVal[r]);
        shown->setStyleSheet(limit > double(kMaxLimit) ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
    }
}

// The signal lets connected branches follow a change between timer and counter.
void ClauseSettingDlg::on_TimerCounterSelChanged()
{
    UpdateResourceControls();
    emit sig_TimerCounterChanged();
}

void ClauseSettingDlg::on_CounterValChanged(int)
{
    ShowResourceOverflow();
}

void ClauseSettingDlg::on_TimerValChanged(double)
{
    ShowResourceOverflow();
}

void ClauseSettingDlg::on_bnAddState_clicked()
{
    // The list size before the append is both the new state's number and its layout position, just
    // above the stretch.
    auto *state = new ClauseState(m_eventNames, m_eventWidths, m_states.size(), this);
    vlContent->insertWidget(m_states.size(), state);
    m_states.append(state);
    connect(state, &ClauseState::sig_DeleteState, this, &ClauseSettingDlg::on_DeleteState);
    // Sent after the append, so listeners find the list already up to date.
    emit sig_StateNumberChanged();
    UpdateResourceControls();
}

// index must be valid. The state leaves the list and the layout at once but is deleted later,
// because on_DeleteState runs inside a signal of that same state, and deleting it there would
// destroy an object still in use.
void ClauseSettingDlg::RemoveState(int index)
{
    ClauseState *state = m_states.takeAt(index);
    vlContent->removeWidget(state);
    state->hide();
    state->deleteLater();
}

void ClauseSettingDlg::on_DeleteState()
{
    if (m_states.isEmpty())
        return;
    RemoveState(qMax(0, int(m_states.indexOf(qobject_cast<ClauseState *>(sender())))));
    // Closes the gap in the numbering: after state 1 of 0, 1 and 2 is removed, the old state 2
    // becomes number 1.
    for (int i = 0; i < m_states.size(); ++i)
        m_states[i]->SetStateNumber(i);
    emit sig_StateNumberChanged();
    UpdateResourceControls();
}

void ClauseSettingDlg::on_bnOK_clicked()
{
    accept();
}

// 0 means the first resource, and any other number the second.
bool ClauseSettingDlg::IsTimerResource(int resource) const
{
    return raWorkAsTimer[resource ? 1 : 0]->isChecked();
}

// Reads the program out of the widgets in screen order, which makes that order the state order of
// the program. It returns true in each case.
bool ClauseSettingDlg::CollectStateProgram(QVector<StateRecord> *states, QVector<BranchRecord> *branches,
                                           QVector<ConditionRecord> *conditions, ResourceBlock *resources) const
{
    for (ClauseState *state : m_states)
        state->SerializeState(states, branches, conditions);
    // Clears the whole block, so that no stray bytes remain in parts not set below.
    std::memset(resources, 0, sizeof *resources);
    quint8 flags = 0;
    for (int r = 0; r < 2; ++r) {
        // The number is nanoseconds or a count; the timer bit set below tells a reader which.
        resources->value[r] = ResourceValue(r);
        if (raWorkAsTimer[r]->isChecked())
            flags |= r ? ResourceBlock::kTimer1 : ResourceBlock::kTimer0;
        if (cbTimerCondition[r]->currentData().toInt() == 2)
            flags |= r ? ResourceBlock::kAbove1 : ResourceBlock::kAbove0;
    }
    resources->flags = flags;
    return true;
}

QByteArray ClauseSettingDlg::SerializeStateProgram() const
{
    StateProgram program;
    CollectStateProgram(&program.states, &program.branches, &program.conditions, &program.resources);
    return program.Serialize();
}

// Parses into a local program, so a blob that is empty or fails to parse leaves the controls as
// they were. error may be null and is written only on failure.
bool ClauseSettingDlg::LoadStateProgram(const QByteArray &blob, QString *error)
{
    StateProgram program;
    QString reason;
    if (blob.isEmpty() || !program.Parse(blob, &reason)) {
        if (error)
            *error = blob.isEmpty() ? tr("No state-machine program is stored.") : reason;
        return false;
    }
    return ApplyStateProgram(program.states, program.branches, program.conditions, program.resources);
}

// Uses the dialog's own sample rate. Unlike LoadStateProgram, it overwrites error on success too.
bool ClauseSettingDlg::CompileStateProgram(const QByteArray &blob, quint8 *program, QString *error)
{
    QString reason;
    const bool ok = DeviceStateProgram::Compile(blob, program, m_sampleRate, *this, &reason);
    if (error)
        *error = reason;
    return ok;
}

// Replaces the present states with the given ones. The lists are taken by value because LoadState
// gets pointers to them and can change them; the caller's own lists stay untouched.
bool ClauseSettingDlg::ApplyStateProgram(QVector<StateRecord> states, QVector<BranchRecord> branches,
                                         QVector<ConditionRecord> conditions, const ResourceBlock &resources)
{
    while (!m_states.isEmpty())
        RemoveState(0);
    // Read before the loop, so that a change LoadState makes to the list cannot alter how many
    // states are built.
    const int count = states.size();
    for (int i = 0; i < count; ++i) {
        on_bnAddState_clicked();
        m_states.last()->LoadState(&states, &branches, &conditions);
    }
    cbTimerCondition[0]->setCurrentIndex(resources.flags & ResourceBlock::kAbove0 ? 0 : 1);
    // Either of two bits marks the second resource as above; CollectStateProgram writes back only
    // kAbove1.
    cbTimerCondition[1]->setCurrentIndex(resources.flags & (ResourceBlock::kAbove1 | ResourceBlock::kAbove1High) ? 0
                                                                                                               : 1);
    for (int r = 0; r < 2; ++r) {
        const bool timer = resources.IsTimer(r);
        // The two radio buttons exclude each other, and Qt ignores setChecked(false) on the
        // checked one of such a pair. The switch is therefore made by whichever call passes true,
        // and both lines are needed.
        raWorkAsTimer[r]->setChecked(timer);
        raWorkAsCounter[r]->setChecked(!timer);
    }
    // Called by hand because setChecked does not emit clicked: it shows the right value boxes and
    // tells the branches.
    on_TimerCounterSelChanged();
    for (int r = 0; r < 2; ++r) {
        const quint64 v = resources.value[r];
        if (resources.IsTimer(r)) {
            int unit = 0;
            quint64 scale = 1;
            // Picks the largest unit that leaves at least 1, up to seconds. 2,500,000 ns is
            // divided twice, giving unit 2, ms, and the value 2.5; 0 stays at ns.
            while (unit < 3 && v / scale >= 1000) {
                scale *= 1000;
                ++unit;
            }
            cbTimerUnit[r]->setCurrentIndex(unit);
            spTimerVal[r]->setValue(double(v) / double(scale));
        } else {
            // Only the low 32 bits count, capped at kMaxLimit so that the result fits the box:
            // 0x100000005 shows as 5.
            spCounterVal[r]->setValue(int(qMin<quint64>(quint32(v), quint64(kMaxLimit))));
        }
    }
    UpdateResourceDisplay();
    return true;
}

// Works out anew what the program on screen uses and shows what is left. It runs on construction,
// after a load and on each refresh event, and keeps no running counts.
void ClauseSettingDlg::UpdateResourceDisplay()
{
    QVector<StateRecord> states;
    QVector<BranchRecord> branches;
    QVector<ConditionRecord> conditions;
    ResourceBlock resources;
    CollectStateProgram(&states, &branches, &conditions, &resources);
    bool triggers = false;
    for (const BranchRecord &b : qAsConst(branches))
        triggers = triggers || b.then == BranchRecord::kTrigger;
    // Events are allocated again from an empty table, otherwise those of earlier passes would be
    // counted too.
    ClearEvents();
    // A group that runs out keeps counting here; the display says so.
    QVector<int> events;
    QString ignored;
    for (const ConditionRecord &c : qAsConst(conditions))
        AllocateConditionEvents(c, &events, &ignored);
    int perGroup[kGroups] = {};
    for (int e = 0; e < Entries().size(); ++e) {
        const Entry &entry = Entries()[e];
        // An entry equal to the default one is a free slot and is not counted.
        if (entry == Entry{})
            continue;
        // The group number is in the low 16 bits of groupWord.
        const int group = int(entry.groupWord & 0xFFFF);
        if (group < kGroups)
            ++perGroup[group];
    }
    // The constructor makes four slot labels, so kGroups must not exceed 4. A full group shows 0
    // left, in red.
    for (int g = 0; g < kGroups; ++g) {
        lbEvPod[g]->setText(tr("Slot %1 x %2").arg(QChar('A' + g)).arg(qMax(0, kPerGroup - perGroup[g])));
        SetTextColour(lbEvPod[g], perGroup[g] < kPerGroup ? Qt::black : Qt::red);
    }
    lbState->setText(tr("State x %1").arg(qMax(0, StateProgram::kMaxStates - int(m_states.size()))));
    SetTextColour(lbState, m_states.size() < StateProgram::kMaxStates ? Qt::black : Qt::red);
    // The warning goes away as soon as one branch of any state triggers.
    lbNoTrigWarning->setVisible(!triggers);
}

// Handles the refresh posted by NotifyClauseDialog and holds back Enter. Other events, Escape
// included, go on to QDialog.
bool ClauseSettingDlg::event(QEvent *e)
{
    if (e->type() == ClauseDialogAccess::kRefreshEvent) {
        UpdateResourceDisplay();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // A focused value box can pass Enter up to the dialog, where QDialog would look for a
        // default button to press. Swallowing it here keeps typing a value from closing the
        // window.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::event(e);
}

bool ClauseSettingDlg::CursorBlock(CURSOR_INFO *out) const
{
    return m_labelContext && m_labelContext->CursorBlock(out);
}

// Appends one equality condition per label, with the label's value at the cursor. The checks that
// can fail come before the first append, so a false result leaves the list unchanged.
bool ClauseSettingDlg::ConditionsAtCursor(int cursor, QVector<ConditionRecord> *conditions) const
{
    // Cursors are numbered 0 to 25, and the number indexes i64CursorPos directly.
    if (cursor < 0 || cursor > 25 || !conditions || !m_labelContext)
        return false;
    CURSOR_INFO cursors{};
    QByteArray row;
    // An empty page has no sample to read at any cursor.
    if (!m_labelContext->CursorBlock(&cursors) || !m_labelContext->SampleRowAt(cursors.i64CursorPos[cursor], &row))
        return false;
    const int bits = 8 * row.size();
    for (int i = 0; i < m_labelContext->LabelCount(); ++i) {
        quint64 value = 0;
        // The value has 64 bits, so channels of a label beyond the 64th are left out.
        const int n = qMin(LabelChannelCount(i), 64);
        for (int j = 0; j < n; ++j) {
            const int c = LabelChannel(i, j);
            // The row holds one bit per channel, lowest bit first: channel 10 is bit 2 of byte 1.
            // A channel that is negative or beyond the row reads as 0. The label's channel j
            // becomes bit j of the value.
            if (c >= 0 && c < bits && (quint8(row[c / 8]) >> (c % 8)) & 1)
                value |= quint64(1) << j;
        }
        ConditionRecord record;
        // Clears the record before the fields are set, so that those not named below are zero.
        std::memset(&record, 0, sizeof record);
        StateProgram::SetName(&record, m_labelContext->LabelName(i));
        record.selector = 0;
        record.comparison = ConditionRecord::Equal;
        record.value = value;
        // All bits are compared, so the condition asks for exactly this value.
        record.care = ~quint64(0);
        conditions->append(record);
    }
    return true;
}

void ClauseSettingDlg::StoreBranchClipboard(const BranchRecord &branch, const QVector<ConditionRecord> &conditions)
{
    // The flag tells a copied branch without conditions from no copy at all.
    m_clipboardFull = true;
    m_clipboardBranch = branch;
    m_clipboardConditions = conditions;
}

// Leaves the outputs untouched when nothing has been copied. The copy stays in place, so it can be
// pasted again.
bool ClauseSettingDlg::GetBranchClipboard(BranchRecord *branch, QVector<ConditionRecord> *conditions) const
{
    if (!m_clipboardFull)
        return false;
    *branch = m_clipboardBranch;
    *conditions = m_clipboardConditions;
    return true;
}
