/*
 * Builds a small form from a table of entries and moves the typed hexadecimal values to and from a
 * shared filter block. The constructor creates the edits and then shows the filter's present
 * state; FilterApply writes the edits into the block, and FilterUpdate2UI goes the other way. A
 * grid row, its edit and its table row share one index, so the table's order is the form's order.
 */
#include "protocol/lin/ui/LINFilterWidget.h"

#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/cLINFilter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>

using namespace LINLayout;

namespace {
struct EntrySpec
{
    const char *label;
    const char *labelObject;
    const char *editObject;
    cLINFilter::Entry entry;
};
// Top to bottom, as the panel lists them.
const EntrySpec kEntries[] = {
    {"ID", "m_stChkID", "m_edIDValue", cLINFilter::IdEntry},
    {"PID", "m_stChkID_2", "m_edPIDValue", cLINFilter::PidEntry},
    {"Data", "m_stChkData", "m_edDataValue", cLINFilter::DataEntry},
};
} // namespace

LINFilterWidget::LINFilterWidget(cLINFilter *filter, QWidget *parent) : cCommonFilterDlg(parent), m_filter(filter)
{
    setObjectName(QStringLiteral("LINFilterWidget"));
    setWindowTitle(tr("Form"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(253, 133);
    auto *grid = new QGridLayout(this);
    // EntryCount must not exceed the three rows of kEntries or the three slots of m_edits, as i
    // indexes both.
    for (int i = 0; i < cLINFilter::EntryCount; ++i) {
        auto *label = new QLabel(tr(kEntries[i].label), this);
        label->setObjectName(QString::fromLatin1(kEntries[i].labelObject));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(QString::fromLatin1(kEntries[i].editObject));
        grid->addWidget(label, i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    // The empty row below the entries takes the spare height, which keeps them together at the
    // top.
    grid->setRowStretch(cLINFilter::EntryCount, 1);
    ConnectChangeSignals(this);
    FilterUpdate2UI();
}

void LINFilterWidget::FilterApply()
{
    if (m_filter) {
        QMutexLocker lock(&m_filter->BlockLock());
        bool any = false;
        for (int i = 0; i < cLINFilter::EntryCount; ++i) {
            const auto entry = kEntries[i].entry;
            const QString text = m_edits[i]->text();
            // Turned off first, so an entry that is now empty or does not parse no longer hides
            // frames.
            m_filter->SetHides(entry, false);
            if (text.isEmpty())
                continue;
            // Kept as typed, so that FilterUpdate2UI can show the user's own spelling again.
            m_filter->SetText(entry, text);
            quint8 value = 0;
            // Text that is no two-digit hexadecimal value sets no filter.
            if (cLINFilter::ParseEntry(text, &value)) {
                m_filter->SetHides(entry, true, value);
                any = true;
            }
        }
        // The filter is on only if at least one entry parsed: "3C" beside two empty edits gives 1,
        // three empty edits give 0.
        m_filter->Block()[kEnabledOffset] = any ? 1 : 0;
    }
    ClearChangeFlags();
}

void LINFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void LINFilterWidget::FilterUpdate2UI()
{
    // With the filter off the edits are left as they stand; with it on they are cleared first, so
    // entries that hide nothing show empty.
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        for (int i = 0; i < cLINFilter::EntryCount; ++i) {
            const auto entry = kEntries[i].entry;
            if (m_filter->Hides(entry)) {
                // A block loaded from a page has no typed text: its value is shown.
                const QString kept = m_filter->Text(entry);
                // The value is cut to one byte and padded to two digits, so 5 is shown as "05", a
                // form FilterApply can parse again.
                m_edits[i]->setText(kept.isEmpty() ? QStringLiteral("%1").arg(m_filter->Value(entry) & 0xFF, 2, 16,
                                                                                QLatin1Char('0'))
                                                   : kept);
            }
        }
    }
    ClearChangeFlags();
}
