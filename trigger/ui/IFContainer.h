#pragma once

#include "trigger/core/StateProgramBlob.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class IFComponent;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

// One branch of a state: IF, ELSE IF or ELSE, its condition rows joined all
// by AND or all by OR, the IF branch's qualifier ("Occur" a number of times
// or "Present >" a duration), and the THEN part: timer/counter actions and
// the next state or the trigger. It writes and reads its branch record and
// its rows' condition records of the stored program.
class IFContainer : public QWidget
{
    Q_OBJECT

public:
    IFContainer(const QStringList &eventNames, const QVector<int> &eventWidths, int type, QWidget *parent = nullptr);

    int Type() const { return m_type; }
    bool JoinedByOr() const { return m_or; }
    const QVector<IFComponent *> &Rows() const { return m_rows; }
    QMenu *IfOptionMenu() const { return m_ifMenu; }
    QMenu *ActionMenu() const { return m_actionMenu; }
    QMenu *CursorMenu() const { return m_cursorMenu; }

    void AddCondition(int mode);
    void UpdateConditionModes();
    void SaveBranch(QVector<BranchRecord> *branches, QVector<ConditionRecord> *conditions) const;
    void LoadBranch(const BranchRecord &record, QVector<ConditionRecord> *conditions);
    QString SummaryText(int lastRow) const;
    // The checked actions as rich text: resource 0's and resource 1's lines.
    QString ActionText() const;

    QLabel *lbIF;
    QToolButton *bnIFOption;
    QToolButton *bnGetCursorVal;
    QToolButton *bnAddCondition;
    QToolButton *bnCopy;
    QToolButton *bnPaste;
    QComboBox *cbOccurSel;
    QSpinBox *spOccurCnt;
    QDoubleSpinBox *spOccurTime;
    QComboBox *cbOccurTimeUnit;
    QLabel *lbThen;
    QToolButton *bnAddAction;
    QLabel *lbActionText;
    QComboBox *cbSingleAction;

signals:
    void sig_DeleteIfContainer();

public slots:
    void on_bnAddCondition_clicked();
    void on_DeleteCondition();
    void on_cbSingleAction_currentIndexChanged(int index);
    void onIfMenuAction(QAction *action);
    void onActionMenuTriggered(QAction *action);
    void onCursorMenuTriggered(QAction *action);
    void on_cbOccurSelChanged(int index);
    void on_StateCntChanged();
    void onTimerCounterResourceChanged();
    void on_bnCopy_clicked();
    void on_bnPaste_clicked();

private:
    void FillThenList();
    void TitleActions();
    void RefreshActionText();
    void RemoveRow(int index);

    int m_type;
    bool m_or = false;
    bool m_loading = false;
    bool m_refilling = false;
    QVector<IFComponent *> m_rows;
    const QStringList &m_eventNames;
    const QVector<int> &m_eventWidths;
    QVBoxLayout *vlCondition;
    QMenu *m_ifMenu;
    QMenu *m_actionMenu;
    QMenu *m_cursorMenu;
};
