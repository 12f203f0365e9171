#pragma once

#include <QStyledItemDelegate>
#include <QVariant>

class LaMeasReport;
class QComboBox;

// The editors of the measurement report: a combo box per editable cell with
// the choices of its column (types, channel labels, begin/end and the shown
// cursors), each carrying its value as user data.
class LaMeasRptItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LaMeasRptItemDelegate(LaMeasReport *report, QObject *parent = nullptr);

    // The (text, value) choices of a column.
    QList<QPair<QString, int>> Choices(int column) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void sig_ItemDataChanged(QVariant value);

public slots:
    void on_ComboBoxIndexChanged(int index);

private:
    LaMeasReport *m_report;
};
