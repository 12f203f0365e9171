/*
 * Shows one combo box for the channel to hide and carries its choice to and from the I2S filter.
 * FilterApply writes the choice into the filter block, and FilterUpdate2UI reads it back when the
 * filter is enabled. Both finish by clearing the change flags, so the panel then counts as
 * unchanged.
 */
#include "protocol/i2s/ui/I2SFilterWidget.h"

#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMutexLocker>

using namespace I2SLayout;

namespace {
// The items in index order (HideChannel); the empty text ends the list.
const char *const kChannelItems[] = {"None", "Right", "Left", ""};
} // namespace

I2SFilterWidget::I2SFilterWidget(cI2SFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_cbFilterCh(new QComboBox(this))
{
    setObjectName(QStringLiteral("I2SFilterWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_cbFilterCh->setObjectName(QStringLiteral("m_cbFilterCh"));
    // An item's index is the number stored in the filter, so the texts must stay in HideChannel
    // order.
    for (const char *item : kChannelItems) {
        if (!*item)
            break;
        m_cbFilterCh->addItem(tr(item));
    }
    auto *grid = new QGridLayout(this);
    auto *label = new QLabel(tr("Filter channel"), this);
    label->setObjectName(QStringLiteral("label"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_cbFilterCh, 0, 1);
    grid->setRowStretch(1, 1);
    // Connected last, so filling the combo box does not register as a change.
    ConnectChangeSignals(this);
}

void I2SFilterWidget::FilterApply()
{
    if (m_filter) {
        const int choice = m_cbFilterCh->currentIndex();
        // Held across both setters, so code that takes the same lock cannot see the new channel
        // with the old enable state. Choosing "None" stores 0 and turns the filter off.
        QMutexLocker lock(&m_filter->BlockLock());
        m_filter->SetHiddenChannel(choice);
        m_filter->SetEnabled(choice != HideNone);
    }
    ClearChangeFlags();
}

void I2SFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void I2SFilterWidget::FilterUpdate2UI()
{
    if (m_filter && m_filter->Enabled()) {
        ClearControls(this);
        const int choice = m_filter->HiddenChannel();
        // A stored number with no matching item selects "None" rather than leaving the box without
        // a selection.
        m_cbFilterCh->setCurrentIndex(choice >= HideNone && choice <= HideLeft ? choice : HideNone);
    }
    // Comes after the combo box is set, since that change would otherwise be left marked as an
    // edit.
    ClearChangeFlags();
}
