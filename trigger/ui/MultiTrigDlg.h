#pragma once

#include "trigger/core/MultiTrigEntryList.h"
#include "trigger/ui/VirtualMultiTrig_UI.h"

#include <QVector>

class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class VxPushButton;
class WqStateWidget;

// The multi-level sequence trigger (type 2): up to 16 levels, each a
// channel pattern edited in its own WqStateWidget, arranged in alternative
// sequences (IF / OR IF, then Next IF or Then IF levels), optionally sampled
// on a channel's edges, with a trigger delay and a pass count. The order of
// the levels and the conditions they hold are MultiTrigEntryList's; this
// dialog keeps one row of widgets per entry.
class MultiTrigDlg : public VirtualMultiTrig_UI
{
    Q_OBJECT

public:
    MultiTrigDlg(TrigRecord *record, int channels, bool highRate, QWidget *parent = nullptr);
    ~MultiTrigDlg() override;

    void SetTrigSetting(const LaTrigSetting &setting) override;
    LaTrigSetting *GetTrigSetting(LaTrigSetting *out) override;
    void SetLabelContext(LaLabelContext *labels) override;
    void SetStateClock(const StateClockSetting &clock, int clockMode) override;

    const MultiTrigEntryList &Entries() const { return m_entries; }
    int SelectedCondition() const { return m_selected; }
    int SequenceChannel() const { return m_sequenceChannel; }
    QMenu *ChannelMenu() const { return m_channelMenu; }
    const quint8 *DialogStateCopy() const { return m_state; }
    // The widgets of the entry at a position (none for the gap, place and end).
    QLabel *RowLabel(int position) const;
    VxPushButton *LevelButton(int position) const;
    VxPushButton *AddButton(int position) const;
    VxPushButton *DeleteButton(int position) const;
    WqStateWidget *Editor(int condition) const;
    // Adds a Next or Then level to a sequence (as its add menu does).
    bool AddSubLevel(int sequence, int kind);
    // Selects the level of a condition, as entering its button does.
    void SelectCondition(int condition);

    QLabel *lbTrigResult;
    QPushButton *bnAddNewOrIf;
    QGroupBox *gbSequence;
    QComboBox *cbSeqCond;
    QLabel *lbChannel;
    QPushButton *bnSeqChannel;
    QLineEdit *edTrigDelay;
    QComboBox *cbTrigDelayUnit;
    QSpinBox *spPassCount;
    QPushButton *bnDefault;
    QPushButton *bnOK;
    QPushButton *bnCancel;

public slots:
    void on_bnAddNewOrIf_clicked();
    void on_bnAddBtnClicked();
    void on_bnDelBtnClicked();
    void onActionAddNewSubIf_clicked(QAction *action);
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void onReloadVar();
    void onActionSeqChannelSelected(QAction *action);
    void on_cbSeqCond_currentIndexChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        QHBoxLayout *layout = nullptr;
        QLabel *label = nullptr;
        VxPushButton *level = nullptr;
        VxPushButton *add = nullptr;
        VxPushButton *remove = nullptr;
        WqStateWidget *editor = nullptr;
    };

    bool AddIfLevel(int condition);
    bool AddSubLevelAt(int position, int kind, int condition);
    void MakeRow(int position, int kind, int condition);
    void RemoveEntry(int position);
    void UpdateControls();
    void DrawDiagram();
    QString ClockCaption() const;
    int PositionOfButton(const QObject *button) const;

    QVBoxLayout *vlIfControl;
    QVBoxLayout *vlStateContent;
    QWidget *wdIfControl;
    QWidget *wdStateContent;
    MultiTrigEntryList m_entries;
    QVector<Row> m_rows; // one per entry of m_entries, at the same position
    quint8 m_state[128];
    int m_channelCount;
    bool m_highRate;
    int m_selected = -1;
    QMenu *m_channelMenu;
    int m_sequenceChannel = 0;
};
