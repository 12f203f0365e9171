/*
 * Shows a filter's conditions as table rows and lets the user add or delete them, while a derived
 * class holds the conditions and answers for them through virtual methods. Every add or delete
 * changes the conditions first, then rebuilds the whole table and marks the panel as changed. Rows
 * and conditions can be numbered differently because some conditions have no row, so
 * m_rowConditions translates a row into its condition.
 */
#include "protocol/ui/cConditionListPanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The table's frame and a vertical scroll bar take this much of the width.
constexpr int kConditionTableMargin = 29;

template <class W> W *ConditionPanelChild(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// The table starts with headings and no rows. RebuildList relies on pure virtual methods that
// cannot be called during this constructor, so the derived panel has to call it once its
// conditions are ready.
cConditionListPanel::cConditionListPanel(int cap, const QStringList &columns, const QList<double> &fractions,
                                         QWidget *parent)
    : cCommonFilterDlg(parent), m_cap(cap), m_fractions(fractions), m_options(new QVBoxLayout),
      m_raShow(ConditionPanelChild("raShow", new QRadioButton(tr("Show"), this))),
      m_raHide(ConditionPanelChild("raHide", new QRadioButton(tr("Hide"), this))),
      m_model(new QStandardItemModel(0, columns.size(), this)),
      m_table(ConditionPanelChild("tvCondition", new QTableView(this))),
      m_bnAdd(ConditionPanelChild("bnAddCondition", new QPushButton(tr("Add Condition"), this))),
      m_bnDelete(ConditionPanelChild("bnDelete", new QPushButton(tr("Delete Select"), this)))
{
    setObjectName(QStringLiteral("Form"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    m_model->setHorizontalHeaderLabels(columns);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The last column fills whatever width the others leave.
    m_table->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_options);
    auto *line = ConditionPanelChild("line", new QFrame(this));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *mode = new QHBoxLayout;
    mode->addWidget(m_raShow);
    mode->addWidget(m_raHide);
    mode->addWidget(ConditionPanelChild("lbMatched", new QLabel(tr("items when condition matched."), this)));
    mode->addStretch(1);
    layout->addLayout(mode);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_bnAdd);
    buttons->addWidget(m_bnDelete);
    layout->addLayout(buttons);

    // Only clicks count as changes, so ShowMode can set the buttons from the filter without
    // marking the panel as changed.
    connect(m_raShow, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_raHide, &QRadioButton::clicked, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_bnAdd, &QPushButton::clicked, this, &cConditionListPanel::on_bnAddCondition_clicked);
    connect(m_bnDelete, &QPushButton::clicked, this, &cConditionListPanel::on_bnDelete_clicked);
    m_raHide->setChecked(true);
}

void cConditionListPanel::on_bnAddCondition_clicked()
{
    // The cap is tested first, so a full list never opens the dialog; a cancelled dialog changes
    // nothing.
    if (ConditionCount() >= m_cap || !AddThroughDialog())
        return;
    RebuildList();
    On_WidgetChange();
}

void cConditionListPanel::on_bnDelete_clicked()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    // With conditions 0, 1 and 2 of which 1 is not listed, m_rowConditions holds 0 and 2, so
    // selecting row 1 deletes condition 2.
    const int index = row >= 0 && row < m_rowConditions.size() ? m_rowConditions.at(row) : -1;
    if (index < 0 || index >= ConditionCount())
        return;
    RemoveCondition(index);
    // Removing a condition shifts the later indexes, so the row map is stale until this rebuild.
    RebuildList();
    On_WidgetChange();
}

void cConditionListPanel::ShowMode(bool show)
{
    (show ? m_raShow : m_raHide)->setChecked(true);
}

bool cConditionListPanel::ShowModeChecked() const
{
    return m_raShow->isChecked();
}

void cConditionListPanel::RebuildList()
{
    m_model->removeRows(0, m_model->rowCount());
    // The map is emptied and refilled together with the rows, which keeps entry n describing row
    // n. Removing the rows also drops the selection.
    m_rowConditions.clear();
    const int count = ConditionCount();
    for (int i = 0; i < count; ++i) {
        if (!ConditionListed(i))
            continue;
        m_rowConditions.append(i);
        const QStringList cells = ConditionCells(i);
        QList<QStandardItem *> row;
        // Missing cells become empty ones and surplus cells are ignored, so each row has as many
        // items as the model has columns. appendRow hands the items to the model.
        for (int c = 0; c < m_model->columnCount(); ++c)
            row.append(new QStandardItem(c < cells.size() ? cells.at(c) : QString()));
        m_model->appendRow(row);
    }
    // Both rules use the full count, including unlisted conditions. Delete can therefore be
    // enabled over an empty table, where its slot finds no selection and returns.
    m_bnAdd->setEnabled(count < m_cap);
    m_bnDelete->setEnabled(count > 0);
}

void cConditionListPanel::resizeEvent(QResizeEvent *event)
{
    cCommonFilterDlg::resizeEvent(event);
    FitColumns();
}

void cConditionListPanel::FitColumns()
{
    // A panel 429 wide leaves 400, so a fraction of 0.25 gives a column of 100; a panel narrower
    // than the margin gives 0 instead of a negative width.
    const int usable = qMax(0, width() - kConditionTableMargin);
    for (int c = 0; c < m_fractions.size() && c < m_model->columnCount(); ++c)
        m_table->setColumnWidth(c, int(usable * m_fractions.at(c)));
}
