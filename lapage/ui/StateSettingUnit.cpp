/*
 * Shows and edits one clock row: its enable box, edge condition and the qualifier patterns A and
 * B. The row object holds the state, shared with the owner of the widget. Each user action writes
 * to the row and then calls Refresh, which rebuilds all widgets from it, so the row has the last
 * word on what is shown. Refresh triggers some of the same signals, so m_refreshing makes their
 * handlers ignore it. sigSettingChanged is emitted for the enable box alone.
 */
#include "lapage/ui/StateSettingUnit.h"

#include "lapage/core/StateClockRow.h"
#include "lapage/ui/LaStateSetItemDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// The condition icons: 12 x 16 cells of the trigger icon strip.
struct ConditionIcon
{
    int data;
    int x;
};
// The condition travels as item data and not as a position, so the entries may be reordered. The
// first one is also what Refresh shows for a condition it cannot find.
constexpr ConditionIcon kConditions[] = {
    {StateClockRow::NoEdge, 24},
    {StateClockRow::Rising, 36},
    {StateClockRow::Falling, 48},
    {StateClockRow::Either, 60},
};

const QColor kLockedCell(211, 211, 211);

} // namespace

StateSettingUnit::StateSettingUnit(StateClockRow &row, QWidget *parent) : QWidget(parent), m_row(row)
{
    setObjectName(QStringLiteral("StateSettingUnit%1").arg(row.Clock()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    m_clock = new QCheckBox(QStringLiteral("CK %1").arg(row.Clock()), this);
    m_clock->setObjectName(QStringLiteral("ckClkName"));
    m_condition = new QComboBox(this);
    m_condition->setObjectName(QStringLiteral("cbClockCond"));
    const QPixmap strip(QStringLiteral(":/image/res/Trig.png"));
    for (const ConditionIcon &c : kConditions)
        m_condition->addItem(QIcon(strip.isNull() ? QPixmap() : strip.copy(c.x, 0, 12, 16)), QString(), c.data);
    m_condition->setIconSize(QSize(12, 16));
    m_and = new QLabel(tr("AND"), this);
    m_and->setObjectName(QStringLiteral("lbAnd"));
    m_or = new QCheckBox(tr("OR"), this);
    m_or->setObjectName(QStringLiteral("ckOR"));
    m_modelA = new QStandardItemModel(1, row.Clocks(), this);
    m_modelB = new QStandardItemModel(1, row.Clocks(), this);
    // Has to exist before the MakeTable calls, which install it in both tables.
    m_delegate = new LaStateSetItemDelegate(row, this);
    m_tableA = MakeTable(m_modelA, QStringLiteral("tbSettingA"));
    m_tableB = MakeTable(m_modelB, QStringLiteral("tbSettingB"));
    layout->addWidget(m_clock);
    layout->addWidget(m_condition);
    layout->addWidget(m_and);
    layout->addWidget(m_tableA);
    layout->addWidget(m_or);
    layout->addWidget(m_tableB);
    layout->addStretch();

    connect(m_clock, &QCheckBox::clicked, this, &StateSettingUnit::on_ckClkName_clicked);
    connect(m_or, &QCheckBox::clicked, this, &StateSettingUnit::on_ckOR_clicked);
    connect(m_condition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &StateSettingUnit::on_cbClockCond_currentIndexChanged);
    // Connected after MakeTable has filled the models, so the initial "X" cells do not count as
    // edits.
    for (QStandardItemModel *model : {m_modelA, m_modelB}) {
        connect(model, &QStandardItemModel::itemChanged, this,
                [this, model](QStandardItem *item) { CellEdited(model, item->column()); });
    }
    Refresh();
}

QTableView *StateSettingUnit::MakeTable(QStandardItemModel *model, const QString &name)
{
    for (int i = 0; i < m_row.Clocks(); ++i) {
        model->setHorizontalHeaderItem(i, new QStandardItem(QStringLiteral("CK%1").arg(i)));
        auto *cell = new QStandardItem(QStringLiteral("X"));
        cell->setTextAlignment(Qt::AlignCenter);
        model->setItem(0, i, cell);
    }
    auto *table = new QTableView(this);
    table->setObjectName(name);
    table->setModel(model);
    table->setItemDelegate(m_delegate);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStyleSheet(QStringLiteral("font: arial; font-size: 9pt;"));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::CurrentChanged |
                           QAbstractItemView::DoubleClicked);
    // Measured on a text with a blank in it, slightly longer than the real headers such as "CK7",
    // to leave some room.
    const int columnWidth = QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("CK 8")) + 4;
    for (int i = 0; i < m_row.Clocks(); ++i)
        table->setColumnWidth(i, columnWidth);
    const int height = table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->defaultSectionSize() + 4;
    // The scroll bars are off, so the table must be big enough for all its columns: 8 clocks at 30
    // pixels give 244.
    table->setFixedSize(columnWidth * m_row.Clocks() + 4, height);
    return table;
}

// Copies the row into the widgets and never the other way. The flag covers the whole body because
// setCurrentIndex, setText, setBackground and setEditable can all raise change signals.
void StateSettingUnit::Refresh()
{
    m_refreshing = true;
    const bool on = m_row.Enabled();
    m_clock->setChecked(on);
    m_or->setChecked(m_row.OrOn());
    const int index = m_condition->findData(m_row.Condition());
    m_condition->setCurrentIndex(index < 0 ? 0 : index);
    m_condition->setEnabled(on);
    m_tableA->setEnabled(on);
    m_or->setEnabled(on);
    m_and->setEnabled(on);
    // Pattern B counts only with OR on, so it needs the clock and the OR box.
    m_tableB->setEnabled(on && m_row.OrOn());
    for (int p = StateClockRow::A; p <= StateClockRow::B; ++p) {
        QStandardItemModel *model = p == StateClockRow::A ? m_modelA : m_modelB;
        for (int i = 0; i < m_row.Clocks(); ++i) {
            QStandardItem *cell = model->item(0, i);
            cell->setText(QString(QChar(m_row.Cell(StateClockRow::Pattern(p), i))));
            // The row decides which cells are fixed; these turn grey and refuse the editor.
            const bool locked = m_row.Locked(i);
            cell->setBackground(locked ? QBrush(kLockedCell) : QBrush());
            cell->setEditable(!locked);
        }
    }
    m_refreshing = false;
}

// Passes an edited cell to the row. Text that is not exactly one character, such as "" or "10",
// goes in as '?'. The refresh then replaces the typed text with what the row really holds.
void StateSettingUnit::CellEdited(QStandardItemModel *model, int column)
{
    if (m_refreshing)
        return;
    const QString text = model->item(0, column)->text();
    m_row.SetCell(model == m_modelA ? StateClockRow::A : StateClockRow::B, column,
                  text.size() == 1 ? text.at(0).toLatin1() : '?');
    Refresh();
}

void StateSettingUnit::Load(const StateClockSetting &block)
{
    m_row.Load(block);
    Refresh();
}

bool StateSettingUnit::Store(StateClockSetting &block) const
{
    return m_row.Store(block);
}

int StateSettingUnit::EdgeWidthHint() const
{
    return m_clock->sizeHint().width() + m_condition->sizeHint().width();
}

int StateSettingUnit::QualifierWidthHint() const
{
    // The tables have a fixed size, so their width() is right even before the layout has run; the
    // other widgets are asked for their hint.
    return m_and->sizeHint().width() + m_tableA->width() + m_or->sizeHint().width() + m_tableB->width();
}

void StateSettingUnit::on_ckClkName_clicked()
{
    m_row.SetEnabled(m_clock->isChecked());
    // The widgets are brought up to date before the signal, so a listener finds the unit in its
    // new state.
    Refresh();
    emit sigSettingChanged();
}

void StateSettingUnit::on_ckOR_clicked()
{
    m_row.SetOr(m_or->isChecked());
    Refresh();
}

void StateSettingUnit::on_cbClockCond_currentIndexChanged(int index)
{
    // Refresh changes the index too, and that must not be written back. An index of -1 means no
    // entry, whose missing data would read as condition 0.
    if (m_refreshing || index < 0)
        return;
    m_row.SetCondition(m_condition->itemData(index).toInt());
    Refresh();
}
