/*
 * Supplies the combo boxes that edit report cells and writes a choice back as soon as it is made.
 * createEditor fills the box from Choices, setEditorData selects the stored value and then
 * connects the change signal, and on_ComboBoxIndexChanged asks the view to commit, which leads to
 * setModelData.
 */
#include "decode/ui/LaMeasRptItemDelegate.h"

#include "decode/core/LaMeasReport.h"

#include <QComboBox>

LaMeasRptItemDelegate::LaMeasRptItemDelegate(LaMeasReport *report, QObject *parent)
    : QStyledItemDelegate(parent), m_report(report)
{
}

QList<QPair<QString, int>> LaMeasRptItemDelegate::Choices(int column) const
{
    QList<QPair<QString, int>> choices;
    switch (column) {
    case 0:
        for (int t = 0; t < 16; ++t)
            choices.append({LaMeasReport::TypeText(t), t});
        break;
    case 1:
    case 2:
        // The value is the label's index in the full list, not its place in the box: with channels
        // at 0 and 2 and another type at 1, the box carries 0 and 2.
        for (int i = 0; i < m_report->LabelCount(); ++i) {
            const CHINFO &label = m_report->Labels()[i];
            if (label.iLabelType == LABEL_CHANNEL)
                choices.append(
                    {QString::fromLocal8Bit(label.szLabelName, int(qstrnlen(label.szLabelName, 32))), i});
        }
        break;
    case 3:
    case 4: {
        choices.append({column == 3 ? tr("Begin") : tr("End"), 0});
        // Cursor values are the letter's index plus 1, because 0 means begin or end; T has index
        // 19, hence 20. It is offered whatever the cursor table holds, and the loop leaves it out
        // so that it is not listed twice.
        choices.append({tr("Cursor T"), 20});
        const quint8 *cursors = m_report->CursorTable();
        for (int k = 0; k < 26 && cursors; ++k) {
            if (cursors[k] && k != 19)
                choices.append({tr("Cursor ") + QChar('A' + k), k + 1});
        }
        break;
    }
    default:
        break;
    }
    return choices;
}

QWidget *LaMeasRptItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    auto *combo = new QComboBox(parent);
    for (const auto &choice : Choices(index.column()))
        combo->addItem(choice.first, choice.second);
    return combo;
}

void LaMeasRptItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    const int value = index.data(LaMeasReport::EditorValueRole).toInt();
    const int at = combo->findData(value);
    // On a box that is already connected, selecting the stored value would otherwise count as a
    // choice and commit it.
    combo->blockSignals(true);
    combo->setCurrentIndex(at < 0 ? 0 : at);
    combo->blockSignals(false);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LaMeasRptItemDelegate::on_ComboBoxIndexChanged, Qt::UniqueConnection);
    if (combo->isVisible())
        combo->showPopup();
}

void LaMeasRptItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        model->setData(index, combo->currentData(), Qt::EditRole);
}

void LaMeasRptItemDelegate::on_ComboBoxIndexChanged(int)
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor)
        return;
    // The commit comes first because the view may drop the editor on closeEditor, and the value is
    // read from the editor.
    emit commitData(editor);
    emit closeEditor(editor);
}
