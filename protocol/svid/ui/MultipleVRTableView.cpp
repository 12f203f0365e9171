#include "protocol/svid/ui/MultipleVRTableView.h"

#include "protocol/svid/core/SVIDLayout.h"

#include <QComboBox>
#include <QTableView>

namespace {
const char *const kMultipleVRSpecTexts[] = {"VR12.0", "VR12.5", "VR12.6",   "VR13 10 mV",
                                            "IMVP8",  "VR12.1", "VR13 5 mV"};
static_assert(sizeof(kMultipleVRSpecTexts) / sizeof(kMultipleVRSpecTexts[0]) ==
                  SVIDLayout::kMultipleSpecCount,
              "an entry per specification a VR of the list can take");

QFont MultipleVRHeaderFont()
{
    return QFont(QStringLiteral("Arial"), 10);
}
} // namespace

MultipleVRTableView::MultipleVRTableView(QObject *parent) : QAbstractTableModel(parent) {}

QStringList MultipleVRTableView::SpecTexts()
{
    QStringList texts;
    for (const char *text : kMultipleVRSpecTexts)
        texts << tr(text);
    return texts;
}

int MultipleVRTableView::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kRows;
}

int MultipleVRTableView::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant MultipleVRTableView::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0 || role != Qt::DisplayRole)
        return QVariant();
    return QStringLiteral("VR%1").arg(index.row());
}

QVariant MultipleVRTableView::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::FontRole)
        return MultipleVRHeaderFont();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Address");
    case 1:
        return tr("PWM Spec.");
    default:
        return QVariant();
    }
}

Qt::ItemFlags MultipleVRTableView::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool MultipleVRTableView::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

void MultipleVRTableView::CreateSpecCombos(QTableView *view, const QFont &font)
{
    if (!view)
        return;
    const QStringList texts = SpecTexts();
    for (int row = 0; row < kRows; ++row) {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cbVRSpec%1").arg(row));
        combo->setFont(font);
        combo->addItems(texts);
        view->setIndexWidget(index(row, 1), combo);
        m_combos[row] = combo;
    }
}

int MultipleVRTableView::Spec(int row) const
{
    const QComboBox *combo = SpecCombo(row);
    return combo ? qMax(0, combo->currentIndex()) : 0;
}

void MultipleVRTableView::SetSpec(int row, int index)
{
    if (QComboBox *combo = SpecCombo(row))
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

QComboBox *MultipleVRTableView::SpecCombo(int row) const
{
    return row >= 0 && row < kRows ? m_combos[row] : nullptr;
}
