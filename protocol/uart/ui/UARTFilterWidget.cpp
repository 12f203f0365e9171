/*
 * Shows one combo box for the line to hide and carries the choice to and from the filter's block.
 * The entry's index is the stored channel number, so the order None, Tx, Rx has to stay. Loading
 * and applying both end by clearing the change flags, so that later edits stand out.
 */
#include "protocol/uart/ui/UARTFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cUARTFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>

using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

UARTFilterWidget::UARTFilterWidget(cUARTFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_cbFilterCh(new QComboBox(this))
{
    setObjectName(QStringLiteral("UARTFilterWidget"));
    setWindowTitle(tr("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(298, 89);
    const QFont font(QStringLiteral("Arial"), 10);
    auto *label = new QLabel(tr("Filter channel"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    label->setGeometry(20, 30, 121, 31);
    m_cbFilterCh->setObjectName(QStringLiteral("m_cbFilterCh"));
    m_cbFilterCh->setFont(font);
    m_cbFilterCh->setGeometry(160, 30, 91, 31);
    m_cbFilterCh->addItems({tr("None"), tr("Tx"), tr("Rx")});
    // Connected after the entries are added, so filling the box does not count as an edit.
    ConnectChangeSignals(this);
    // A page loaded with a filter keeps it: the panel shows the block.
    FilterUpdate2UI();
}

void UARTFilterWidget::FilterApply()
{
    if (m_filter) {
        // Channel and enable byte change under one lock, so a reader holding it sees them match.
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *b = m_filter->Block();
        const int channel = m_cbFilterCh->currentIndex();
        Block::Write<qint32>(b, kFilterChannelOffset, channel);
        b[kEnabledOffset] = channel != 0 ? 1 : 0;
    }
    ClearChangeFlags();
}

void UARTFilterWidget::FilterClear()
{
    ClearFilterShared(m_filter);
}

void UARTFilterWidget::FilterUpdate2UI()
{
    // A filter that is off leaves the box as it is.
    if (m_filter && m_filter->Block()[kEnabledOffset]) {
        ClearControls(this);
        // Kept to the three entries; an index outside them would leave the box without a
        // selection.
        m_cbFilterCh->setCurrentIndex(qBound(0, m_filter->FilterChannel(), 2));
    }
    ClearChangeFlags();
}
