#pragma once

#include "trigger/core/StateClockSetting.h"

#include <QWidget>

class LaStateSetItemDelegate;
class QCheckBox;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QTableView;
class StateClockRow;

// One clock line of the state-mode clock settings: its check box, its edge
// condition and the two qualifier rows (A, and B behind "OR"), over the
// row's rules, which the dialog owns.
class StateSettingUnit : public QWidget
{
    Q_OBJECT
public:
    StateSettingUnit(StateClockRow &row, QWidget *parent = nullptr);

    void Load(const StateClockSetting &block);
    // False when the clock is not enabled.
    bool Store(StateClockSetting &block) const;
    // The rules' state into the controls.
    void Refresh();

    QCheckBox *ClockBox() const { return m_clock; }
    QComboBox *ConditionBox() const { return m_condition; }
    QCheckBox *OrBox() const { return m_or; }
    QTableView *TableA() const { return m_tableA; }
    QTableView *TableB() const { return m_tableB; }
    QStandardItemModel *ModelA() const { return m_modelA; }
    QStandardItemModel *ModelB() const { return m_modelB; }
    QLabel *AndLabel() const { return m_and; }
    // Widths of the edge part and the qualifier part, for the dialog's
    // header line.
    int EdgeWidthHint() const;
    int QualifierWidthHint() const;

signals:
    void sigSettingChanged();

private slots:
    void on_ckClkName_clicked();
    void on_ckOR_clicked();
    void on_cbClockCond_currentIndexChanged(int index);

private:
    QTableView *MakeTable(QStandardItemModel *model, const QString &name);
    void CellEdited(QStandardItemModel *model, int column);

    StateClockRow &m_row;
    QCheckBox *m_clock = nullptr;
    QComboBox *m_condition = nullptr;
    QLabel *m_and = nullptr;
    QCheckBox *m_or = nullptr;
    QStandardItemModel *m_modelA = nullptr;
    QStandardItemModel *m_modelB = nullptr;
    QTableView *m_tableA = nullptr;
    QTableView *m_tableB = nullptr;
    LaStateSetItemDelegate *m_delegate = nullptr;
    bool m_refreshing = false;
};
