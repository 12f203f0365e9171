/*
 * Edits one IF, ELSE IF or ELSE branch: its condition rows, how often or how long they must hold,
 * the timer/counter actions and the state that follows. m_rows holds the rows in layout order, and
 * UpdateConditionModes must run after each change to the rows, the joining word or the qualifier,
 * since it alone brings words, delete buttons and boxes in line. SaveBranch and LoadBranch convert
 * the whole to and from one branch record plus its condition records; Copy and Paste are built on
 * them. State count, timer or counter role and cursor values come from the surrounding dialog
 * through ClauseDialogAccess.
 */
#include "trigger/ui/IFContainer.h"

#include "app/core/ColorTables.h"
#include "protocol/core/PacketDetailText.h"
#include "trigger/ui/ClauseDialogAccess.h"
#include "trigger/ui/IFComponent.h"
#include "trigger/ui/TriggerResources.h"
#include "waveform/core/CURSOR_INFO.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// One entry of the action menu: its bit in the branch's action mask, the timer/counter it acts on,
// its title in either role, and the bit of the action it excludes.
struct ActionRow
{
    int data;
    int resource;
    const char *timer;
    const char *counter;
    int partner; // 0: none
};

// The menu is filled in this order and other methods use the same index for both, so menu and
// table must keep the same rows. Start and stop exclude each other (1 and 2, 16 and 32), while a
// reset goes with either.
const ActionRow kActions[] = {
    {1, 0, "Start Timer 0", "Increase Counter 0", 2},  {2, 0, "Stop Timer 0", "Decrease Counter 0", 1},
    {4, 0, "Reset Timer 0", "Clear Counter 0", 0},     {16, 1, "Start Timer 1", "Increase Counter 1", 32},
    {32, 1, "Stop Timer 1", "Decrease Counter 1", 16}, {64, 1, "Reset Timer 1", "Clear Counter 1", 0},
};

// States past the end of the colour table share its last colour, and a negative state takes the
// first.
QColor StateColour(int state)
{
    return QColor(ColorTable17[size_t(qBound(0, state, int(ColorTable17.size()) - 1))]);
}

QToolButton *Tool(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

} // namespace

IFContainer::IFContainer(const QStringList &eventNames, const QVector<int> &eventWidths, int type, QWidget *parent)
    : QWidget(parent), m_type(type), m_eventNames(eventNames), m_eventWidths(eventWidths)
{
    InitTriggerResources();
    setObjectName(QStringLiteral("IFContainer"));
    setFont(QFont(QStringLiteral("Arial")));
    auto *grid = new QGridLayout(this);
    lbIF = new QLabel(this);
    lbIF->setObjectName(QStringLiteral("lbIF"));
    QFont bold = lbIF->font();
    bold.setBold(true);
    lbIF->setFont(bold);
    lbIF->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vlCondition = new QVBoxLayout;
    vlCondition->setObjectName(QStringLiteral("vlCondition"));
    bnIFOption = Tool(this, "bnIFOption", ":/icon/res/RVO_BN_ADV.png");
    bnIFOption->setPopupMode(QToolButton::InstantPopup);
    bnGetCursorVal = Tool(this, "bnGetCursorVal", ":/icon/res/RVO_MOVE_TO.png");
    bnGetCursorVal->setText(QStringLiteral("G"));
    bnGetCursorVal->setPopupMode(QToolButton::InstantPopup);
    bnAddCondition = Tool(this, "bnAddCondition", ":/icon/res/AddCross.png");
    bnCopy = Tool(this, "bnCopy", ":/icon/res/KDN/Ico_Copy.png");
    bnCopy->setToolTip(tr("Copy"));
    bnPaste = Tool(this, "bnPaste", ":/icon/res/KDN/Ico_Paste.png");
    bnPaste->setToolTip(tr("Paste"));
    cbOccurSel = new QComboBox(this);
    cbOccurSel->setObjectName(QStringLiteral("cbOccurSel"));
    spOccurCnt = new QSpinBox(this);
    spOccurCnt->setObjectName(QStringLiteral("spOccurCnt"));
    spOccurCnt->setMinimum(1);
    spOccurCnt->setSuffix(tr(" time(s)"));
    spOccurTime = new QDoubleSpinBox(this);
    spOccurTime->setObjectName(QStringLiteral("spOccurTime"));
    // A stored duration shows below 1000 of its unit; the box must hold it.
    spOccurTime->setRange(0, 999.99);
    cbOccurTimeUnit = new QComboBox(this);
    cbOccurTimeUnit->setObjectName(QStringLiteral("cbOccurTimeUnit"));
    lbThen = new QLabel(tr("THEN"), this);
    lbThen->setObjectName(QStringLiteral("lbThen"));
    lbThen->setFont(bold);
    bnAddAction = Tool(this, "bnAddAction", ":/icon/res/AddCross.png");
    bnAddAction->setPopupMode(QToolButton::InstantPopup);
    lbActionText = new QLabel(this);
    lbActionText->setObjectName(QStringLiteral("lbActionText"));
    lbActionText->setTextFormat(Qt::RichText);
    cbSingleAction = new QComboBox(this);
    cbSingleAction->setObjectName(QStringLiteral("cbSingleAction"));

    auto *tools = new QHBoxLayout;
    for (QWidget *w : {bnIFOption, bnGetCursorVal, bnAddCondition, bnCopy, bnPaste})
        tools->addWidget(w);
    tools->addStretch();
    auto *qualifier = new QHBoxLayout;
    qualifier->addWidget(cbOccurSel);
    qualifier->addWidget(spOccurCnt);
    qualifier->addWidget(spOccurTime);
    qualifier->addWidget(cbOccurTimeUnit);
    qualifier->addStretch();
    auto *then = new QHBoxLayout;
    then->addWidget(lbThen);
    then->addWidget(bnAddAction);
    then->addWidget(lbActionText);
    then->addWidget(cbSingleAction);
    then->addStretch();
    // The IF word spans the rows of the conditions and the qualifier; the THEN line below starts
    // under the conditions.
    grid->addWidget(lbIF, 0, 0, 2, 1);
    grid->addLayout(vlCondition, 0, 1);
    grid->addLayout(tools, 0, 2, Qt::AlignTop);
    grid->addLayout(qualifier, 1, 1);
    grid->addLayout(then, 2, 1, 1, 2);

    m_ifMenu = new QMenu(this);
    for (int join = 0; join < 2; ++join) {
        QAction *a = m_ifMenu->addAction(join ? QStringLiteral("Condition: OR") : QStringLiteral("Condition: AND"));
        a->setCheckable(true);
        a->setData(join);
    }
    bnIFOption->setMenu(m_ifMenu);
    connect(m_ifMenu, &QMenu::triggered, this, &IFContainer::onIfMenuAction);

    m_actionMenu = new QMenu(this);
    // The titles stay empty here because they depend on the role of each timer/counter;
    // TitleActions sets them at the end of the constructor.
    for (const ActionRow &row : kActions) {
        QAction *a = m_actionMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(row.data);
    }
    bnAddAction->setMenu(m_actionMenu);
    connect(m_actionMenu, &QMenu::triggered, this, &IFContainer::onActionMenuTriggered);

    m_cursorMenu = new QMenu(this);
    // The cursors are read once, so the menu offers those that were valid when this branch was
    // made. The entry's data is the cursor's index: 0 is Cursor A, 2 is Cursor C.
    CURSOR_INFO cursors{};
    if (ClauseDialogAccess::GetCursorInfo(&cursors, this)) {
        QMenu *from = m_cursorMenu->addMenu(QStringLiteral("Get Value From"));
        for (int k = 0; k < CURSOR_INFO::CursorCount; ++k) {
            if (cursors.fCursorValid[k])
                from->addAction(QStringLiteral("Cursor %1").arg(QChar('A' + k)))->setData(k);
        }
    }
    bnGetCursorVal->setMenu(m_cursorMenu);
    connect(m_cursorMenu, &QMenu::triggered, this, &IFContainer::onCursorMenuTriggered);

    static const char *const kTitles[] = {"IF", "ELSE IF", "ELSE"};
    lbIF->setText(QString::fromLatin1(kTitles[qBound(0, m_type, 2)]));
    if (m_type == BranchRecord::Else) {
        bnAddCondition->hide();
        bnIFOption->hide();
    }
    // The order is used as a number elsewhere: index 1 means a duration. For the units below, the
    // index is the power of 1000 over nanoseconds.
    cbOccurSel->addItems({QStringLiteral("Occur"), QStringLiteral("Present >")});
    for (const char *unit : {"ns", "us", "ms", "s"})
        cbOccurTimeUnit->addItem(QString::fromLatin1(unit));
    if (m_type != BranchRecord::If) {
        for (QWidget *w : {static_cast<QWidget *>(cbOccurSel), static_cast<QWidget *>(cbOccurTimeUnit),
                           static_cast<QWidget *>(spOccurCnt), static_cast<QWidget *>(spOccurTime)})
            w->hide();
    }
    // The list is filled before its signal is connected, so building the branch does not report a
    // changed target.
    FillThenList();
    connect(cbSingleAction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IFContainer::on_cbSingleAction_currentIndexChanged);
    connect(cbOccurSel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &IFContainer::on_cbOccurSelChanged);
    connect(bnAddCondition, &QToolButton::clicked, this, &IFContainer::on_bnAddCondition_clicked);
    connect(bnCopy, &QToolButton::clicked, this, &IFContainer::on_bnCopy_clicked);
    connect(bnPaste, &QToolButton::clicked, this, &IFContainer::on_bnPaste_clicked);
    // The first row comes last because UpdateConditionModes reads the qualifier boxes made above.
    // The branch type doubles as the row's mode, and an ELSE branch has a row too, which shows no
    // condition but carries the delete button.
    AddCondition(m_type);
    TitleActions();
    RefreshActionText();
}

void IFContainer::FillThenList()
{
    // Clearing and refilling changes the current index several times; the flag keeps these changes
    // from reaching the clause dialog.
    m_refilling = true;
    const int position = cbSingleAction->currentIndex();
    cbSingleAction->clear();
    // The trigger entry takes position 0, so state i stands at position i + 1. The data holds the
    // target itself.
    cbSingleAction->addItem(QIcon(QStringLiteral(":/icon/res/RVO_BTN_TRIGGER.png")),
                            QStringLiteral("Set Triggered and Goto State 0"), BranchRecord::kTrigger);
    const int states = ClauseDialogAccess::ClauseStateCount(this);
    for (int i = 0; i < states; ++i)
        cbSingleAction->addItem(QStringLiteral("Goto State %1").arg(i), i);
    // The choice is kept by position. With 4 states the list has 5 entries; when it shrinks to 3
    // states, position 4 (Goto State 3) is gone and the choice falls back to the trigger entry.
    cbSingleAction->setCurrentIndex(position < 0 || position >= cbSingleAction->count() ? 0 : position);
    m_refilling = false;
}

void IFContainer::TitleActions()
{
    const QList<QAction *> actions = m_actionMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const ActionRow &row = kActions[i];
        const bool timer = ClauseDialogAccess::IsTimerResource(row.resource, this);
        actions[i]->setText(QString::fromLatin1(timer ? row.timer : row.counter));
    }
}

QString IFContainer::ActionText() const
{
    // Actions are grouped by timer/counter, one line each. Start Timer 0, Reset Timer 0 and Clear
    // Counter 1 give "Start Timer 0 AND Reset Timer 0" and below it "Clear Counter 1". SummaryText
    // relies on the line break to split them again.
    QStringList groups[2];
    const QList<QAction *> actions = m_actionMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->isChecked())
            groups[kActions[i].resource] << actions[i]->text().toHtmlEscaped();
    }
    const QString joiner = HtmlBold(QStringLiteral(" AND ")).html;
    const QString first = groups[0].join(joiner);
    const QString second = groups[1].join(joiner);
    if (!first.isEmpty() && !second.isEmpty())
        return first + QLatin1Char('\n') + second;
    return first.isEmpty() ? second : first;
}

void IFContainer::RefreshActionText()
{
    lbActionText->setText(ClauseDialogAccess::HtmlPreText(ActionText(), QStringLiteral("Arial")));
}

void IFContainer::AddCondition(int mode)
{
    auto *row = new IFComponent(mode, m_eventNames, m_eventWidths, this);
    m_rows.append(row);
    vlCondition->addWidget(row);
    connect(row, &IFComponent::sig_DelBtnClicked, this, &IFContainer::on_DeleteCondition);
    // This sets the mode of all rows anew, so outside an ELSE branch the mode passed in is only a
    // starting value.
    UpdateConditionModes();
}

void IFContainer::UpdateConditionModes()
{
    if (m_type != BranchRecord::Else) {
        // The first row carries the branch word and the others the joining word, so after the
        // first row is deleted the next one turns into IF or ELSE IF.
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows[i]->SetMode(i == 0 ? m_type : (m_or ? IFComponent::OrRow : IFComponent::AndRow));
    }
    // An IF branch must keep one condition, so its last row hides the delete button. In the other
    // branches the last row can go, and the branch with it.
    const int keep = m_type == BranchRecord::If ? 1 : 0;
    for (IFComponent *row : qAsConst(m_rows))
        row->SetDeleteVisible(m_rows.size() > keep);
    // Only an IF branch has a qualifier, shown either as a count or as a time with its unit.
    const bool isIf = m_type == BranchRecord::If;
    const bool duration = cbOccurSel->currentIndex() == 1;
    cbOccurSel->setVisible(isIf);
    spOccurCnt->setVisible(isIf && !duration);
    spOccurTime->setVisible(isIf && duration);
    cbOccurTimeUnit->setVisible(isIf && duration);
}

void IFContainer::on_bnAddCondition_clicked()
{
    AddCondition(m_or ? IFComponent::OrRow : IFComponent::AndRow);
}

void IFContainer::RemoveRow(int index)
{
    IFComponent *row = m_rows.takeAt(index);
    vlCondition->removeWidget(row);
    // The call can come from a click on this very row, so it must not be deleted at once. It is
    // hidden now and destroyed when control is back in the event loop.
    row->hide();
    row->deleteLater();
}

void IFContainer::on_DeleteCondition()
{
    // sender() names the row that was clicked. A call that does not come from a row takes the
    // first one.
    int index = m_rows.indexOf(qobject_cast<IFComponent *>(sender()));
    if (index < 0)
        index = 0;
    if (m_rows.isEmpty())
        return;
    // Deleting the last row asks for the whole branch to go. A directly connected slot must not
    // delete this container on the spot, because the lines below still use it.
    if (m_rows.size() == 1 && !m_loading)
        emit sig_DeleteIfContainer();
    RemoveRow(index);
    UpdateConditionModes();
}

void IFContainer::on_cbSingleAction_currentIndexChanged(int)
{
    if (!m_refilling)
        ClauseDialogAccess::NotifyClauseDialog(this);
}

void IFContainer::onIfMenuAction(QAction *action)
{
    // The two entries act like radio buttons. setChecked does not emit triggered, so this slot is
    // not entered again.
    for (QAction *a : m_ifMenu->actions())
        a->setChecked(a == action);
    m_or = action->data().toInt() == 1;
    UpdateConditionModes();
}

void IFContainer::onActionMenuTriggered(QAction *action)
{
    const QList<QAction *> actions = m_actionMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        // Choosing Start Timer 0 (1) finds partner 2 and unchecks Stop Timer 0. When an action is
        // switched off its partner is already off, so the same step does no harm.
        if (kActions[i].data == action->data().toInt() && kActions[i].partner) {
            for (int j = 0; j < actions.size(); ++j) {
                if (kActions[j].data == kActions[i].partner)
                    actions[j]->setChecked(false);
            }
        }
    }
    RefreshActionText();
}

void IFContainer::onCursorMenuTriggered(QAction *action)
{
    QVector<ConditionRecord> records;
    if (!ClauseDialogAccess::ConditionsFromCursor(action->data().toInt(), &records, this))
        return;
    // The cursor's conditions are added below the rows already there; none is replaced. Each row
    // is loaded right after it is added, while it is still the last one.
    for (int i = 0; i < records.size(); ++i) {
        AddCondition(i == 0 ? m_type : (m_or ? IFComponent::OrRow : IFComponent::AndRow));
        m_rows.last()->LoadCondition(records[i]);
    }
    UpdateConditionModes();
}

void IFContainer::on_cbOccurSelChanged(int)
{
    UpdateConditionModes();
}

void IFContainer::on_StateCntChanged()
{
    FillThenList();
}

void IFContainer::onTimerCounterResourceChanged()
{
    // The titles have to change first, since the action text is put together from them.
    TitleActions();
    RefreshActionText();
}

void IFContainer::SaveBranch(QVector<BranchRecord> *branches, QVector<ConditionRecord> *conditions) const
{
    BranchRecord record;
    std::memset(&record, 0, sizeof record);
    // Each row appends exactly one condition below, so this count tells a reader how many records
    // of the shared list belong to this branch.
    record.conditionCount = m_rows.size();
    record.branchType = m_type;
    // The checked actions are joined into one mask: Start Timer 0 (1) and Reset Timer 1 (64) give
    // 65.
    quint64 actions = 0;
    for (QAction *a : m_actionMenu->actions()) {
        if (a->isChecked())
            actions |= quint64(a->data().toInt());
    }
    record.actions = actions;
    record.then = cbSingleAction->currentData().toInt();
    const bool duration = cbOccurSel->currentIndex() == 1;
    if (duration) {
        // Durations are stored in whole nanoseconds: 2.5 with unit us (index 1) gives 2.5 * 1000 =
        // 2500. Any fraction of a nanosecond is cut off.
        const double ns = spOccurTime->value() * std::pow(1000.0, cbOccurTimeUnit->currentIndex());
        record.qualifier = ns > 0 ? quint64(ns) : 0;
    } else {
        // ELSE IF and ELSE branches store the value of their hidden box as well.
        record.qualifier = quint64(spOccurCnt->value());
    }
    // Only AND has a flag; an OR branch is one where it is missing. The duration flag tells
    // whether the qualifier is nanoseconds or a count.
    record.flags = quint8((m_or ? 0 : BranchRecord::kAnd) | (duration ? BranchRecord::kDuration : 0));
    branches->append(record);
    for (IFComponent *row : m_rows)
        row->SaveCondition(conditions);
}

void IFContainer::LoadBranch(const BranchRecord &record, QVector<ConditionRecord> *conditions)
{
    // The flag is on while the rows are exchanged, so that no request to delete this branch goes
    // out in between.
    m_loading = true;
    // The joining word is set before the rows are added, because each AddCondition already applies
    // it.
    m_or = !(record.flags & BranchRecord::kAnd);
    while (!m_rows.isEmpty())
        RemoveRow(0);
    for (QAction *a : m_actionMenu->actions())
        a->setChecked(quint64(a->data().toInt()) & record.actions);
    // The conditions are taken off the front of the caller's list, so the next branch can be
    // loaded from what remains. A list that is too short ends the loop early and leaves fewer
    // rows.
    for (int i = 0; i < record.conditionCount && !conditions->isEmpty(); ++i) {
        const ConditionRecord condition = conditions->takeFirst();
        // The container keeps its own type: the record's type only gives the first row its
        // starting mode.
        AddCondition(i == 0 ? int(record.branchType) : IFComponent::AndRow);
        m_rows.last()->LoadCondition(condition);
    }
    UpdateConditionModes();
    const qint32 then = record.then;
    int position = cbSingleAction->findData(then);
    if (position < 0) {
        // A target state that the list lacks gets an entry of its own, so that loading and saving
        // does not change where the branch leads.
        cbSingleAction->addItem(QStringLiteral("Goto State %1").arg(then), then);
        position = cbSingleAction->count() - 1;
    }
    cbSingleAction->setCurrentIndex(position);
    const quint64 qualifier = record.qualifier;
    cbOccurSel->setCurrentIndex(record.flags & BranchRecord::kDuration ? 1 : 0);
    if (record.flags & BranchRecord::kDuration) {
        double x = double(qualifier);
        int unit = 0;
        // Past the last unit the value stays in seconds (and the box's top).
        while (x >= 1000 && unit < 3) {
            x /= 1000;
            ++unit;
        }
        spOccurTime->setValue(x);
        cbOccurTimeUnit->setCurrentIndex(unit);
    } else {
        // Only the low 32 bits count here, and the box's minimum turns a stored 0 into 1.
        spOccurCnt->setValue(int(qint32(quint32(qualifier))));
    }
    m_loading = false;
    RefreshActionText();
}

// With lastRow -1 the text is complete, one condition per line. Otherwise the rows up to lastRow
// stand on one line and "..." replaces the rest: lastRow 0 with three rows gives the first
// condition and the dots.
QString IFContainer::SummaryText(int lastRow) const
{
    QString text;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (lastRow != -1 && i > lastRow) {
            text += HtmlBold(QStringLiteral("...")).html;
            break;
        }
        if (i > 0)
            text += lastRow == -1 ? QStringLiteral("\n\t") : QStringLiteral("  ");
        text += m_rows[i]->SummaryText();
    }
    const bool duration = cbOccurSel->currentIndex() == 1;
    // A count of 1 is the plain case and is left out; a duration is written whatever its value.
    if (m_type == BranchRecord::If && (spOccurCnt->value() > 1 || duration)) {
        text += QStringLiteral("\n\t") + cbOccurSel->currentText().toHtmlEscaped() + QLatin1Char(' ');
        if (duration)
            text += QString::number(spOccurTime->value(), 'g', 6) + cbOccurTimeUnit->currentText();
        else
            text += QString::number(spOccurCnt->value()) + QStringLiteral(" time(s)");
    }
    const QString actions = ActionText();
    if (!actions.isEmpty()) {
        for (const QString &line : actions.split(QLatin1Char('\n')))
            text += QStringLiteral("\n\t\t") + HtmlBackgroundText(RichText(line), Qt::lightGray).html;
    }
    text += QStringLiteral("\n\t\t");
    // Position 0 is the trigger entry, which leads to state 0 and takes that state's colour. From
    // position 1 on the state is one less than the position, so position 3 takes the colour of
    // state 2.
    const int p = cbSingleAction->currentIndex();
    if (p >= 1) {
        text += HtmlBackgroundText(cbSingleAction->currentText(), StateColour(p - 1)).html;
    } else {
        text += QStringLiteral("Set %1 and %2")
                    .arg(HtmlColorText(QStringLiteral("Triggered"), Qt::red).html,
                         HtmlBackgroundText(QStringLiteral("Goto State 0"), StateColour(0)).html);
    }
    return text;
}

void IFContainer::on_bnCopy_clicked()
{
    QVector<BranchRecord> branches;
    QVector<ConditionRecord> conditions;
    SaveBranch(&branches, &conditions);
    // SaveBranch appends exactly one branch, so first() is valid.
    ClauseDialogAccess::CopyBranch(branches.first(), conditions, this);
}

void IFContainer::on_bnPaste_clicked()
{
    BranchRecord record;
    QVector<ConditionRecord> conditions;
    // LoadBranch removes the rows that are there, so pasting replaces the branch's content. When
    // there is nothing to paste the branch stays as it is.
    if (ClauseDialogAccess::PasteBranch(&record, &conditions, this))
        LoadBranch(record, &conditions);
}
