/*
 * Lets the parts of the state editor reach their ClauseSettingDlg without holding a pointer to it.
 * FindClauseDialog resolves the dialog, and the operations that need one start with it and forward
 * the request. The remembered pointer is shared by the whole process; the dialog's constructor
 * sets it before making its first state.
 */
#include "trigger/ui/ClauseDialogAccess.h"

#include "trigger/core/StateProgramBlob.h"
#include "trigger/ui/ClauseSettingDlg.h"
#include "trigger/ui/IFContainer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace ClauseDialogAccess {

namespace {

// The QPointer turns null when the dialog is destroyed, and the next lookup then falls back to the
// parent walk.
QPointer<ClauseSettingDlg> &Current()
{
    static QPointer<ClauseSettingDlg> current;
    return current;
}

} // namespace

void SetCurrentClauseDialog(ClauseSettingDlg *dialog)
{
    Current() = dialog;
}

// A remembered dialog wins whatever widget is passed. Only without one does the walk run, starting
// at the widget itself.
ClauseSettingDlg *FindClauseDialog(const QWidget *widget)
{
    if (Current())
        return Current();
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String(kDialogObjectName)) {
            // A widget with this name but another type gives null and ends the walk; a hit is
            // remembered for later calls.
            auto *dialog = qobject_cast<ClauseSettingDlg *>(const_cast<QWidget *>(w));
            Current() = dialog;
            return dialog;
        }
    }
    return nullptr;
}

// Posted rather than sent, so the refresh runs from the event loop after the caller has finished
// its change. postEvent takes ownership of the event, which must therefore be on the heap.
void NotifyClauseDialog(const QWidget *widget)
{
    if (ClauseSettingDlg *dialog = FindClauseDialog(widget))
        QCoreApplication::postEvent(dialog, new QEvent(kRefreshEvent));
}

bool IsTimerResource(int resource, const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    return dialog && dialog->IsTimerResource(resource);
}

int ClauseStateCount(const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    return dialog ? dialog->StateCount() : 0;
}

bool GetCursorInfo(CURSOR_INFO *out, const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    return dialog && dialog->CursorBlock(out);
}

// The copy is kept in the dialog, so it lasts no longer than that dialog.
bool CopyBranch(const BranchRecord &branch, const QVector<ConditionRecord> &conditions, const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    if (!dialog)
        return false;
    dialog->StoreBranchClipboard(branch, conditions);
    return true;
}

// Also false when nothing has been copied yet; the outputs are then left alone.
bool PasteBranch(BranchRecord *branch, QVector<ConditionRecord> *conditions, const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    return dialog && dialog->GetBranchClipboard(branch, conditions);
}

bool ConditionsFromCursor(int cursor, QVector<ConditionRecord> *conditions, const QWidget *widget)
{
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    return dialog && dialog->ConditionsAtCursor(cursor, conditions);
}

// UniqueConnection makes a repeated call for the same block harmless; without it the slots would
// run twice for one signal. It needs member functions as slots and does not work with lambdas.
void ConnectBranch(QObject *block, const QWidget *widget)
{
    auto *branch = qobject_cast<IFContainer *>(block);
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    if (!branch || !dialog)
        return;
    QObject::connect(dialog, &ClauseSettingDlg::sig_TimerCounterChanged, branch,
                     &IFContainer::onTimerCounterResourceChanged, Qt::UniqueConnection);
    QObject::connect(dialog, &ClauseSettingDlg::sig_StateNumberChanged, branch, &IFContainer::on_StateCntChanged,
                     Qt::UniqueConnection);
}

// Names the same two pairs as ConnectBranch; a connection added there needs its counterpart here.
void DisconnectBranch(QObject *block, const QWidget *widget)
{
    auto *branch = qobject_cast<IFContainer *>(block);
    ClauseSettingDlg *dialog = FindClauseDialog(widget);
    if (!branch || !dialog)
        return;
    QObject::disconnect(dialog, &ClauseSettingDlg::sig_TimerCounterChanged, branch,
                        &IFContainer::onTimerCounterResourceChanged);
    QObject::disconnect(dialog, &ClauseSettingDlg::sig_StateNumberChanged, branch, &IFContainer::on_StateCntChanged);
}

// text is appended after arg has run, so a %1 inside it stays as it is. It goes in as HTML, so
// markup in it takes effect.
QString HtmlPreText(const QString &text, const QString &family)
{
    return QStringLiteral("<pre><span style=\" font-family:'%1';\">").arg(family.isEmpty() ? QStringLiteral("Courier")
                                                                                          : family) +
           text + QStringLiteral("</span></pre>");
}

} // namespace ClauseDialogAccess
