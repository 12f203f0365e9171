/*
 * Draws the label table's cells and edits the value cells through either a popup menu or a text
 * field, chosen by the row's label kind. The two editors commit by different paths: the menu's
 * handler writes the chosen code to the model itself, while the text field goes through commitData
 * and setModelData. Both then ask the view to close the editor. A property set on the editor marks
 * it as finished, because several signals can report the end of one edit.
 */
#include "trigger/ui/LaLabelModelItemDelegate.h"

#include "trigger/core/ChannelTriggerConditions.h"
#include "trigger/core/LaLabelModel.h"
#include "waveform/core/LaLabelContext.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace {

// Set on a condition menu once its choice is committed, so the close that
// follows its hiding is not done twice.
const char kCommitted[] = "lumidexCommitted";

int KindOf(const QModelIndex &index)
{
    return index.data(LaLabelModel::LabelKindRole).toInt();
}

bool IsBusKind(int kind)
{
    return kind == LaLabelContext::ParallelBus || kind == LaLabelContext::Decode;
}

} // namespace

LaLabelModelItemDelegate::LaLabelModelItemDelegate(LaLabelModel *model, QTableView *view, QWidget *parent)
    : QStyledItemDelegate(parent), m_model(model), m_view(view), m_parent(parent)
{
}

QColor LaLabelModelItemDelegate::BaseColor()
{
    // A factor below 100 makes darker() lighten, so the result is a paler blue than the one given.
    return QColor(200, 229, 255, 255).darker(90);
}

void LaLabelModelItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const int kind = KindOf(index);
    QBrush brush(BaseColor());
    if (option.state & QStyle::State_Selected)
        brush = option.palette.brush(option.palette.currentColorGroup(), QPalette::Highlight);
    // The shade is applied after the selection colour is chosen, so a selected bus row still
    // differs from a selected channel row.
    if (IsBusKind(kind) && brush.color().isValid())
        brush = QBrush(brush.color().darker(110));
    painter->fillRect(option.rect, brush);
    const QRect text = option.rect.adjusted(5, 0, 0, 0);
    painter->save();
    if (index.column() != LaLabelModel::ValueColumn) {
        QFont font = option.font;
        if (IsBusKind(kind))
            font.setItalic(true);
        painter->setFont(font);
        painter->drawText(text, Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    } else if (kind == LaLabelContext::SingleChannel) {
        const QPixmap strip = index.data(LaLabelModel::ConditionIconRole).value<QPixmap>();
        // Centres the strip vertically: for a cell from 20 to 39 and a strip 16 high, 59 / 2 - 8
        // gives 21.
        const int top = (option.rect.top() + option.rect.bottom()) / 2 - strip.height() / 2;
        painter->drawPixmap(text.left(), top, strip);
    } else if (IsBusKind(kind)) {
        painter->drawText(text, Qt::AlignVCenter, index.data(LaLabelModel::ValueTextRole).toString());
    }
    painter->restore();
}

QWidget *LaLabelModelItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &index) const
{
    const int kind = KindOf(index);
    if (kind == LaLabelContext::SingleChannel) {
        auto *menu = new QMenu(parent);
        for (int code = 0; code < ChannelTriggerConditions::kConditionCount; ++code) {
            QAction *action = menu->addAction(QIcon(LaLabelModel::ConditionIcon(code)),
                                              QString::fromLatin1(ChannelTriggerConditions::MenuText(code)));
            // Packs row and condition code into one number, since the triggered signal carries
            // only the action. Row 3 with code 4 gives 772, which on_MenuClicked splits into 772 /
            // 256 = 3 and 772 % 256 = 4. Codes must therefore stay below 256.
            action->setData(index.row() * 256 + code);
        }
        connect(menu, &QMenu::triggered, this, &LaLabelModelItemDelegate::on_MenuClicked);
        // A menu dismissed without a choice commits nothing; its hidden
        // editor is closed once the hiding is over.
        auto *self = const_cast<LaLabelModelItemDelegate *>(this);
        // createEditor is const but closeEditor is a signal of the non-const object, hence the
        // cast pointer.
        connect(menu, &QMenu::aboutToHide, self, [self, menu] {
            QPointer<QMenu> guard(menu);
            // A menu can hide before it reports the chosen action. Waiting for the next turn of
            // the event loop lets on_MenuClicked set the mark first; the guard covers a menu
            // deleted in the meantime.
            QTimer::singleShot(0, self, [self, guard] {
                if (guard && !guard->property(kCommitted).toBool()) {
                    guard->setProperty(kCommitted, true);
                    emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
                }
            });
        });
        menu->resize(menu->sizeHint());
        return menu;
    }
    if (IsBusKind(kind)) {
        auto *edit = new QLineEdit(parent);
        connect(edit, &QLineEdit::editingFinished, this, &LaLabelModelItemDelegate::on_EditFinished);
        connect(edit, &QLineEdit::returnPressed, this, &LaLabelModelItemDelegate::on_EditFinished);
        return edit;
    }
    // Rows of any other kind get no editor and so cannot be edited in place.
    return nullptr;
}

// For a menu this only sets the position, below the cell; no current condition is marked in it.
// The header's height is added because visualRect counts from the viewport, which starts under the
// header.
void LaLabelModelItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *menu = qobject_cast<QMenu *>(editor)) {
        if (!m_view)
            return;
        const QRect cell = m_view->visualRect(index);
        QPoint corner = m_view->mapToParent(cell.bottomLeft());
        corner = m_view->mapToGlobal(corner);
        corner.ry() += m_view->horizontalHeader()->height();
        menu->move(corner);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(LaLabelModel::ValueTextRole).toString());
        edit->setToolTip(LaLabelModel::SyntaxHelp());
    }
}

// A menu passes through without effect, as on_MenuClicked has already written its choice.
void LaLabelModelItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                            const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void LaLabelModelItemDelegate::on_MenuClicked(QAction *action)
{
    const int d = action->data().toInt();
    // The packed row came from an index of the view's model, so that model is preferred; m_model
    // serves only when there is no view.
    QAbstractItemModel *model = m_view ? m_view->model() : m_model;
    if (model)
        model->setData(model->index(d / 256, LaLabelModel::ValueColumn), d % 256, Qt::EditRole);
    auto *menu = qobject_cast<QMenu *>(sender());
    if (menu && !menu->property(kCommitted).toBool()) {
        menu->setProperty(kCommitted, true);
        emit closeEditor(menu, QAbstractItemDelegate::NoHint);
    }
}

void LaLabelModelItemDelegate::on_EditFinished()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor || editor->property(kCommitted).toBool())
        return;
    // Return and the loss of focus both finish an edit; it is committed once.
    editor->setProperty(kCommitted, true);
    // The commit comes before the close, while the editor still holds its text. The mark is
    // already set by then, because closing can take the focus away and bring editingFinished a
    // second time.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
