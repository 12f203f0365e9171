#pragma once

#include <QEvent>
#include <QString>
#include <QVector>

class ClauseSettingDlg;
class QObject;
class QWidget;
struct BranchRecord;
struct ConditionRecord;
struct CURSOR_INFO;

// How the state-machine editor's rows, branches and states reach their
// dialog: one process-wide current dialog (guarded, so a destroyed dialog is
// never reached through it), else the nearest parent of the dialog's object
// name. Every operation does nothing and gives false, 0 or null without one.
namespace ClauseDialogAccess {

// The event the dialog answers by refreshing its resource display.
constexpr QEvent::Type kRefreshEvent = QEvent::Type(QEvent::User + 256);
constexpr char kDialogObjectName[] = "ClauseSettingDialog";

void SetCurrentClauseDialog(ClauseSettingDlg *dialog);
ClauseSettingDlg *FindClauseDialog(const QWidget *widget);
// Posts the refresh event; several changes in one pass each post their own.
void NotifyClauseDialog(const QWidget *widget);

bool IsTimerResource(int resource, const QWidget *widget);
int ClauseStateCount(const QWidget *widget);
bool GetCursorInfo(CURSOR_INFO *out, const QWidget *widget);
bool CopyBranch(const BranchRecord &branch, const QVector<ConditionRecord> &conditions, const QWidget *widget);
bool PasteBranch(BranchRecord *branch, QVector<ConditionRecord> *conditions, const QWidget *widget);
bool ConditionsFromCursor(int cursor, QVector<ConditionRecord> *conditions, const QWidget *widget);
// Connects a branch block's slots to the dialog's resource-type and
// state-count signals, or undoes it.
void ConnectBranch(QObject *block, const QWidget *widget);
void DisconnectBranch(QObject *block, const QWidget *widget);

// A rich-text block in a fixed font: "Courier" without a family.
QString HtmlPreText(const QString &text, const QString &family = QString());

} // namespace ClauseDialogAccess
