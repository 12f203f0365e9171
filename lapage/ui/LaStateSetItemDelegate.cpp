/*
 * Edits a qualifier cell through a combo box and writes the choice back to the model. The view
 * calls createEditor and setEditorData; a choice then emits commitData, which makes the view call
 * setModelData, and closeEditor ends the edit.
 */
#include "lapage/ui/LaStateSetItemDelegate.h"

#include "lapage/core/StateClockRow.h"

#include <QComboBox>
#include <QTimer>

// The row is kept by reference and must outlive the delegate.
LaStateSetItemDelegate::LaStateSetItemDelegate(const StateClockRow &row, QObject *parent)
    : QStyledItemDelegate(parent), m_row(row)
{
}

QWidget *LaStateSetItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                              const QModelIndex &index) const
{
    // A null editor tells the view that the cell cannot be edited.
    if (m_row.Locked(index.column()))
        return nullptr;
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbQualifierCell"));
    combo->addItems({QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("1")});
    return combo;
}

void LaStateSetItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    combo->blockSignals(true);
    combo->setCurrentText(index.data().toString());
    combo->blockSignals(false);
    // Connected only now, so that loading the cell's text commits nothing.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaStateSetItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
    // Opened from the event loop, once the view has finished setting up the editor. With the combo
    // as context, the call is dropped if the editor is gone by then.
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
}

void LaStateSetItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                          const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentText());
}

void LaStateSetItemDelegate::on_ComboBoxIndexChanged(int)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    // The commit must come first, because closing lets the view dispose of the editor that holds
    // the value.
    emit commitData(combo);
    emit closeEditor(combo);
}
