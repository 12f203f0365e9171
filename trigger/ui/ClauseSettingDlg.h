#pragma once

#include "trigger/core/EventRscHandler.h"
#include "trigger/core/StateProgramBlob.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class ClauseState;
class LaLabelContext;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
struct CURSOR_INFO;

// The state-machine trigger editor (type 3): a scrolling column of states,
// the two timer/counter resources, and what the program uses of the
// instrument (free states, free event comparators per channel group, a
// warning when no branch triggers). It saves and loads its contents as the
// stored program blob; the compile works on the blob alone.
class ClauseSettingDlg : public QDialog, public EventRscHandler
{
    Q_OBJECT

public:
    static constexpr int kMaxLimit = 1073741823; // the device program's 30 bits

    ClauseSettingDlg(LaLabelContext *labels, quint64 sampleRate, QWidget *parent = nullptr);
    ~ClauseSettingDlg() override;

    QByteArray SerializeStateProgram() const;
    // False, the editor unchanged, for an empty or damaged blob (error says why).
    bool LoadStateProgram(const QByteArray &blob, QString *error = nullptr);
    bool CompileStateProgram(const QByteArray &blob, quint8 *program, QString *error = nullptr);

    bool CollectStateProgram(QVector<StateRecord> *states, QVector<BranchRecord> *branches,
                             QVector<ConditionRecord> *conditions, ResourceBlock *resources) const;
    bool ApplyStateProgram(QVector<StateRecord> states, QVector<BranchRecord> branches,
                           QVector<ConditionRecord> conditions, const ResourceBlock &resources);

    bool IsTimerResource(int resource) const;
    int StateCount() const { return m_states.size(); }
    const QVector<ClauseState *> &States() const { return m_states; }
    bool CursorBlock(CURSOR_INFO *out) const;
    // One "=" condition per page label, its value the label's channel levels
    // at the cursor's sample. False for a cursor past Z or an empty page.
    bool ConditionsAtCursor(int cursor, QVector<ConditionRecord> *conditions) const;
    void StoreBranchClipboard(const BranchRecord &branch, const QVector<ConditionRecord> &conditions);
    bool GetBranchClipboard(BranchRecord *branch, QVector<ConditionRecord> *conditions) const;
    const QStringList &EventNames() const { return m_eventNames; }
    void UpdateResourceDisplay();

    QScrollArea *saClauseSetting;
    QLabel *lbState;
    QLabel *lbEvPod[4];
    QRadioButton *raWorkAsTimer[2];
    QRadioButton *raWorkAsCounter[2];
    QComboBox *cbTimerCondition[2];
    QSpinBox *spCounterVal[2];
    QDoubleSpinBox *spTimerVal[2];
    QComboBox *cbTimerUnit[2];
    QPushButton *bnAddState;
    QLabel *lbNoTrigWarning;
    QPushButton *bnOK;

signals:
    void sig_TimerCounterChanged();
    void sig_StateNumberChanged();

public slots:
    void on_bnAddState_clicked();
    void on_DeleteState();
    void on_bnOK_clicked();
    void on_TimerCounterSelChanged();
    void on_CounterValChanged(int);
    void on_TimerValChanged(double);

protected:
    bool event(QEvent *e) override;

private:
    void UpdateResourceControls();
    void ShowResourceOverflow();
    void RemoveState(int index);
    quint64 ResourceValue(int resource) const;

    QVBoxLayout *vlContent;
    QVector<ClauseState *> m_states;
    quint64 m_sampleRate;
    QStringList m_eventNames;
    QVector<int> m_eventWidths;
    bool m_clipboardFull = false;
    BranchRecord m_clipboardBranch{};
    QVector<ConditionRecord> m_clipboardConditions;
    LaLabelContext *m_labelContext;
};
