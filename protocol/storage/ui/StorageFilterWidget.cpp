/*
 * Builds a storage bus's filter page from a StorageFilterForm and carries its choices to and from
 * the filter's byte block. The form supplies the command rows, the groups of check boxes and the
 * places of their lists in the block. FilterApply gathers the checked rows and boxes and writes
 * them under the block lock; FilterUpdate2UI copies them out under the same lock and then sets the
 * controls. Both end by clearing the change flags, and neither touches the block unless its size
 * matches the form.
 */
#include "protocol/storage/ui/StorageFilterWidget.h"

#include "protocol/core/cProtocolFilter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

// File-local, named apart from the library's other sources (unity batches).
namespace StorageFilterWidgetParts {
// Light cyan; the list keeps a plain background of its own.
const char kPanelStyle[] = "QWidget { background-color: rgb(201, 229, 229); font-family: Arial;"
                           " selection-background-color: rgb(144, 185, 183); }"
                           "QListView { background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1,"
                           " stop: 0 rgb(201, 229, 229), stop: 1 rgb(255, 255, 255));"
                           " border: 1px solid grey; border-radius: 3px; }"
                           "QListView::item:hover, QCheckBox:hover { background-color: rgb(155, 199, 187); }"
                           "QListView::item:selected { background-color: rgb(144, 185, 183); }"
                           "QPushButton { background-color: rgb(220, 242, 242); }"
                           "QPushButton:hover { background-color: rgb(202, 221, 220); }"
                           "QPushButton:pressed { background-color: rgb(144, 185, 183); }";
const char kListStyle[] = "background-color: rgb(201, 229, 229);";
const QSize kFormSize(539, 758);

// Finds the list by object name, so it works on a panel of another class as long as its list is
// called listWidget. A null panel or one without such a list gives null, which SetAllRows takes as
// nothing to do.
QListWidget *CommandList(QWidget *panel)
{
    return panel ? panel->findChild<QListWidget *>(QStringLiteral("listWidget")) : nullptr;
}

void SetAllRows(QWidget *panel, Qt::CheckState state)
{
    if (QListWidget *list = CommandList(panel)) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(state);
    }
}
} // namespace StorageFilterWidgetParts

void ClearCommandMarks(QWidget *panel)
{
    StorageFilterWidgetParts::SetAllRows(panel, Qt::Unchecked);
}

StorageFilterWidget::StorageFilterWidget(const StorageFilterForm &form, cProtocolFilter *filter)
    : cCommonFilterDlg(nullptr), m_form(form), m_filter(filter)
{
    setObjectName(QLatin1String(form.name));
    setWindowTitle(Text("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(StorageFilterWidgetParts::kFormSize);
    setFont(QFont(QStringLiteral("Arial"), 10));
    setStyleSheet(QLatin1String(StorageFilterWidgetParts::kPanelStyle));

    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("verticalLayoutWidget"));
    container->setGeometry(20, 20, 520, 740);
    container->setFont(QFont(QStringLiteral("Arial"), 10));
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(10, 10, 10, 10);

    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(Text("CMD"), container);
    heading->setObjectName(QLatin1String(form.heading));
    auto *selectAll = new QPushButton(Text("Select All"), container);
    selectAll->setObjectName(QStringLiteral("pbSelectAll"));
    auto *clearAll = new QPushButton(Text("Clear All "), container);
    clearAll->setObjectName(QStringLiteral("pbClearAll"));
    head->addWidget(heading);
    head->addStretch(1);
    head->addWidget(selectAll);
    head->addWidget(clearAll);
    column->addLayout(head);

    m_list = new QListWidget(container);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setStyleSheet(QLatin1String(StorageFilterWidgetParts::kListStyle));
    // The rows get their first check state before itemChanged is connected further down, so
    // filling the list does not report a change.
    for (int i = 0; i < form.rowCount; ++i) {
        // The bus's own names, shown as they are stored.
        auto *row = new QListWidgetItem(QString::fromLatin1(form.rows[i]), m_list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    column->addWidget(m_list, 1);

    for (int g = 0; g < form.groupCount; ++g) {
        const StorageFilterGroup &group = form.groups[g];
        auto *line = new QFrame(container);
        line->setObjectName(QLatin1String(group.line));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line);
        auto *toggle = new QCheckBox(Text(group.toggleText), container);
        toggle->setObjectName(QLatin1String(group.toggle));
        column->addWidget(toggle);
        connect(toggle, &QCheckBox::toggled, this, [this, g](bool on) { ToggleGroup(g, on); });

        // Boxes are created in display order but stored by word index, because applying and
        // restoring look them up by word. The form must name each word from 0 to count - 1 once; a
        // word left out would keep a null pointer here, which the later loops would follow.
        QVector<QCheckBox *> boxes(group.count, nullptr);
        QHBoxLayout *pair = nullptr;
        for (int b = 0; b < group.count; ++b) {
            const StorageFilterBox &spec = group.boxes[b];
            auto *box = new QCheckBox(Text(group.words[spec.word]), container);
            box->setObjectName(QLatin1String(spec.object));
            boxes[spec.word] = box;
            // Two boxes share a line: with three boxes, b = 0 opens a line, b = 1 joins it and b =
            // 2 opens the next. The stretch after the loop then fills the empty half.
            if (b % 2 == 0) {
                pair = new QHBoxLayout;
                column->addLayout(pair);
            }
            pair->addWidget(box, 1);
        }
        if (group.count % 2)
            pair->addStretch(1);
        // The extra box is not put into m_boxes, so neither the group toggle nor the word loops
        // reach it. A subclass handles it through AddGroupEntries and ShowOtherEntry.
        if (group.ownBox) {
            auto *own = new QCheckBox(Text(group.ownBoxText), container);
            own->setObjectName(QLatin1String(group.ownBox));
            column->addWidget(own);
        }
        m_boxes.append(boxes);
    }

    connect(selectAll, &QPushButton::clicked, this, &StorageFilterWidget::on_pbSelectAll_clicked);
    connect(clearAll, &QPushButton::clicked, this, &StorageFilterWidget::on_pbClearAll_clicked);
    connect(m_list, &QListWidget::itemPressed, this, &StorageFilterWidget::FtrMark_cmd);
    connect(m_list, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    ConnectChangeSignals(this);
}

QSize StorageFilterWidget::sizeHint() const
{
    return StorageFilterWidgetParts::kFormSize;
}

QSize StorageFilterWidget::minimumSizeHint() const
{
    return StorageFilterWidgetParts::kFormSize;
}

QString StorageFilterWidget::Text(const char *text) const
{
    return QCoreApplication::translate(m_form.name, text);
}

// Cuts the row after its first blank and keeps that blank, so "CMD17 READ" becomes "CMD17 ". A row
// without a blank is its own key.
QString StorageFilterWidget::RowKey(const QString &row)
{
    const int blank = row.indexOf(QLatin1Char(' '));
    return blank < 0 ? row : row.left(blank + 1);
}

// The list functions are given the form's block size, so a block of another size must not reach
// them.
bool StorageFilterWidget::Writable() const
{
    return m_filter && m_filter->Block() && m_filter->BlockSize() == m_form.blockSize;
}

// Hook for entries that no word box stands for; it runs after the group's checked words were
// added, so extra entries follow them.
void StorageFilterWidget::AddGroupEntries(int, QVector<QString> *) const {}

void StorageFilterWidget::ShowOtherEntry(int, const QString &) {}

void StorageFilterWidget::FilterApply()
{
    if (Writable()) {
        QVector<QString> keys;
        for (int i = 0; i < m_list->count(); ++i) {
            const QListWidgetItem *row = m_list->item(i);
            if (row->checkState() != Qt::Unchecked)
                keys.append(RowKey(row->text()));
        }
        QVector<QVector<QString>> entries(m_form.groupCount);
        for (int g = 0; g < m_form.groupCount; ++g) {
            const StorageFilterGroup &group = m_form.groups[g];
            for (int i = 0; i < group.count; ++i) {
                // The order of storing is separate from both the word order and the display order,
                // so applyOrder must list each word index once.
                const int word = group.applyOrder[i];
                if (m_boxes[g][word]->isChecked())
                    entries[g].append(QString::fromLatin1(group.words[word]));
            }
            AddGroupEntries(g, &entries[g]);
        }

        // The controls were read before this point, so the lock is held only while the block is
        // written. Lists and active byte change under one lock, which keeps a reader that takes it
        // from seeing half of an update.
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *block = m_filter->Block();
        int total = StorageFilterLists::SetEntries(block, m_form.blockSize, m_form.commands, keys);
        for (int g = 0; g < m_form.groupCount; ++g)
            total +=
                StorageFilterLists::SetEntries(block, m_form.blockSize, m_form.groups[g].list, entries[g]);
        // Without a single stored entry the filter is switched off, so applying an empty page
        // disables it.
        block[cProtocolFilter::kActiveOffset] = total > 0 ? 1 : 0;
    }
    ClearChangeFlags();
}

void StorageFilterWidget::FilterClear()
{
    ClearCommandMarks(this);
    ClearFilterShared(m_filter);
}

void StorageFilterWidget::FilterUpdate2UI()
{
    if (!Writable()) {
        ClearChangeFlags();
        return;
    }
    QVector<QString> keys;
    QVector<QVector<QString>> entries(m_form.groupCount);
    bool enabled = false;
    {
        // Copies the entries out and lets the lock go before a control is touched, since setting
        // controls runs connected slots.
        QMutexLocker lock(&m_filter->BlockLock());
        const quint8 *block = m_filter->Block();
        enabled = block[cProtocolFilter::kActiveOffset] != 0;
        for (const QString &entry : StorageFilterLists::Entries(block, m_form.blockSize, m_form.commands))
            keys.append(StorageFilterLists::CommandKey(entry));
        for (int g = 0; g < m_form.groupCount; ++g)
            entries[g] = StorageFilterLists::Entries(block, m_form.blockSize, m_form.groups[g].list);
    }
    if (enabled) {
        // The loops below only check and never uncheck, so old marks have to go first. With an
        // inactive filter this block is skipped and the controls stay as they are.
        ClearControls(this);
        // Rows by the filter's own key rule, so that a restored row is one
        // whose packets the filter hides.
        const StorageFilterLists::CommandKeys commandKeys(keys);
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *row = m_list->item(i);
            if (commandKeys.HeldBy(StorageFilterLists::CommandKey(row->text())))
                row->setCheckState(Qt::Checked);
        }
        for (int g = 0; g < m_form.groupCount; ++g) {
            const StorageFilterGroup &group = m_form.groups[g];
            for (const QString &entry : entries[g]) {
                bool word = false;
                for (int w = 0; w < group.count; ++w) {
                    if (entry == QLatin1String(group.words[w])) {
                        m_boxes[g][w]->setChecked(true);
                        word = true;
                    }
                }
                if (!word)
                    ShowOtherEntry(g, entry);
            }
        }
    }
    // Comes last because restoring rows and boxes raises change signals itself; the page then
    // counts as unchanged.
    ClearChangeFlags();
}

// Pressing a row flips its mark, so the whole row acts as the check box. A partly checked row
// counts as checked and becomes unchecked.
void StorageFilterWidget::FtrMark_cmd()
{
    for (QListWidgetItem *row : m_list->selectedItems())
        row->setCheckState(row->checkState() != Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
}

void StorageFilterWidget::on_pbSelectAll_clicked()
{
    StorageFilterWidgetParts::SetAllRows(this, Qt::Checked);
}

void StorageFilterWidget::on_pbClearAll_clicked()
{
    ClearCommandMarks(this);
}

// While the toggle is on, its boxes are checked and locked; turning it off unchecks and frees
// them, and earlier single choices are not brought back. Disabled boxes still read as checked, so
// FilterApply stores all words of the group without looking at the toggle.
void StorageFilterWidget::ToggleGroup(int group, bool on)
{
    if (group < 0 || group >= m_boxes.size())
        return;
    for (QCheckBox *box : m_boxes[group])
        box->setChecked(on);
    for (QCheckBox *box : m_boxes[group])
        box->setEnabled(!on);
}
