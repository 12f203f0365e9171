#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
struct ConditionRecord;

// One condition row of a state-machine branch: what it tests (a label of
// the page, a timer/counter resource, or anything), how a label is tested
// (a value pattern or an edge), the word joining it to the rows above, and
// its condition record of the stored program.
class IFComponent : public QWidget
{
    Q_OBJECT

public:
    enum Mode { FirstOfIf = 0, FirstOfElseIf = 1, ElseRow = 2, OrRow = 3, AndRow = 4 };

    IFComponent(int mode, const QStringList &eventNames, const QVector<int> &eventWidths, QWidget *parent = nullptr);

    void SetMode(int mode);
    int CurrentMode() const { return m_mode; }
    void SetDeleteVisible(bool visible);
    bool SaveCondition(QVector<ConditionRecord> *conditions) const;
    void LoadCondition(const ConditionRecord &record);
    QString SummaryText() const;

    QLabel *lbAND;
    QComboBox *cbConditionSel;
    QComboBox *cbCmpTypeEdge;
    QLabel *lbTimerCounterCond;
    QWidget *wdEdgeCmp;
    QComboBox *cbEdgeSel;
    QWidget *wdValueCmp;
    QLineEdit *edT1;
    QToolButton *bnDel;

signals:
    void sig_DelBtnClicked();

public slots:
    void onConditionSelChanged(int index);
    void on_edT1_textChanged(const QString &text);
    void on_UpdateTimer();
    void on_edT1_editingFinished();

private:
    void UpdateControls();
    // The width of event slot d, 64 for any other selector.
    int SlotWidth(int slot) const;
    // edT1's text read over a pattern of the slot's width.
    void ReadPattern(int width, quint64 *value, quint64 *care, QByteArray *text) const;

    int m_mode;
    const QVector<int> &m_eventWidths;
    QTimer *m_updateTimer;
};
