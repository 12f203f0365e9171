#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

#include <QStringList>

class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

// The filter panel of the buses whose filter is a list of conditions: the
// panel's own options on top, then "Show" / "Hide" items when a condition
// matched, the condition table and the "Add Condition" and "Delete Select"
// buttons. The table is rebuilt from the panel's copy of the filter block;
// a condition is added through the bus's dialog while fewer than the cap
// exist, and the selected one is deleted. The bus keeps the conditions; it
// may leave some out of the table (they still count against the cap).
class cConditionListPanel : public cCommonFilterDlg
{
    Q_OBJECT
public:
    QRadioButton *ShowButton() const { return m_raShow; }
    QRadioButton *HideButton() const { return m_raHide; }
    QTableView *ConditionTable() const { return m_table; }
    QPushButton *AddButton() const { return m_bnAdd; }
    QPushButton *DeleteButton() const { return m_bnDelete; }
    int ConditionCap() const { return m_cap; }

public slots:
    void on_bnAddCondition_clicked();
    void on_bnDelete_clicked();

protected:
    // `columns`: the table's headings; `fractions`: each column's share of
    // the usable width (the panel's width less the table's frame and
    // scroll bar).
    cConditionListPanel(int cap, const QStringList &columns, const QList<double> &fractions,
                        QWidget *parent = nullptr);

    // Where the bus puts its options, above the mode buttons.
    QVBoxLayout *OptionsLayout() const { return m_options; }

    virtual int ConditionCount() const = 0;
    // The cells of one condition's row, one per column.
    virtual QStringList ConditionCells(int index) const = 0;
    // Whether the condition has a row in the table.
    virtual bool ConditionListed(int) const { return true; }
    // Runs the bus's condition dialog; true when a condition was appended.
    virtual bool AddThroughDialog() = 0;
    // Removes the condition, moving the later ones up.
    virtual void RemoveCondition(int index) = 0;

    // Shows the mode and refills the table; then the button rules.
    void ShowMode(bool show);
    bool ShowModeChecked() const;
    void RebuildList();

    void resizeEvent(QResizeEvent *event) override;

private:
    void FitColumns();

    int m_cap;
    QList<double> m_fractions;
    QVBoxLayout *m_options;
    QRadioButton *m_raShow;
    QRadioButton *m_raHide;
    QStandardItemModel *m_model;
    QTableView *m_table;
    QPushButton *m_bnAdd;
    QPushButton *m_bnDelete;
    // The condition of each table row.
    QList<int> m_rowConditions;
};
