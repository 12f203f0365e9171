#pragma once

#include <QStyledItemDelegate>

class LaLabelModel;
class QAction;
class QTableView;

// Paints the label table of the LA trigger pages and gives its Value cells
// their editors: a menu of the six channel conditions for a single-channel
// row (it commits by itself when a condition is chosen), a text field for the
// bit pattern of a bus or decode row.
class LaLabelModelItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    LaLabelModelItemDelegate(LaLabelModel *model, QTableView *view, QWidget *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The colour of the cells before the selection and the bus rows' shade.
    static QColor BaseColor();

signals:
    void sig_ItemDataChanged(const QVariant &value);

public slots:
    void on_MenuClicked(QAction *action);
    void on_EditFinished();

private:
    LaLabelModel *m_model;
    QTableView *m_view;
    QWidget *m_parent;
};
