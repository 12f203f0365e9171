#pragma once

#include "trigger/core/StateProgramBlob.h"

#include <QPixmap>
#include <QStringList>
#include <QVector>
#include <QWidget>

class IFContainer;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Turns mouse presses on the watched labels into one signal.
class ClauseStateClickFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sigClicked(QObject *watched);
};

// One state of the state-machine editor: a header in the state's colour
// with its number and a fold button, a description, its branches (one IF,
// ELSE IFs, at most one ELSE; four at most) and the buttons that add
// branches or delete the state. Folded, a text summary stands in for the
// branches.
class ClauseState : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxBranches = 4;

    ClauseState(const QStringList &eventNames, const QVector<int> &eventWidths, int number, QWidget *parent = nullptr);

    void SetStateNumber(int number);
    int StateNumber() const { return m_number; }
    bool IsFolded() const { return m_folded; }
    void SetFolded(bool folded);
    const QVector<IFContainer *> &Branches() const { return m_branches; }
    IFContainer *AddBranch(int type);
    void SerializeState(QVector<StateRecord> *states, QVector<BranchRecord> *branches,
                        QVector<ConditionRecord> *conditions) const;
    void LoadState(QVector<StateRecord> *states, QVector<BranchRecord> *branches, QVector<ConditionRecord> *conditions);
    QString StateSummary(int rows) const;
    // The header colour of a state number; numbers past the palette take its last entry.
    static QColor HeaderColour(int number);

    QLabel *lbFolder;
    QLabel *lbState;
    QLabel *lbDescription;
    QLineEdit *edDescription;
    QLabel *lbFolderDisplay;
    QWidget *wdControlBtn;
    QToolButton *bnAddElseIf;
    QPushButton *bnAddElse;
    QPushButton *bnDelState;

signals:
    void sig_DeleteState();

public slots:
    void on_bnAddElseIf_clicked();
    void on_DeleteIfContainer();
    void on_bnAddElse_clicked();
    void on_bnDelState_clicked();
    void on_LabelClicked(QObject *object);
    void on_DescpEditFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateBranchControls();
    void RemoveBranch(int index);

    QVector<IFContainer *> m_branches;
    int m_number = 0;
    const QStringList &m_eventNames;
    const QVector<int> &m_eventWidths;
    QVBoxLayout *vlLayout;
    QWidget *m_header;
    QPixmap m_expanded;
    QPixmap m_foldedPixmap;
    bool m_folded = false;
};
