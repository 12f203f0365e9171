#pragma once

#include <QStyledItemDelegate>

class StateClockRow;

// Edits one qualifier cell of a state-mode clock row with a combo box of
// "X", "0" and "1" that opens already popped up; choosing an item commits
// it at once and closes the editor. The row's own line gets no editor while
// an edge condition forces it.
class LaStateSetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    LaStateSetItemDelegate(const StateClockRow &row, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

public slots:
    void on_ComboBoxIndexChanged(int index);

private:
    const StateClockRow &m_row;
};
