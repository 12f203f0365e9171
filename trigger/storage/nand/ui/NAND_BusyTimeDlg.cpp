/*
 * Shows one tab per busy-time entry and keeps the entries as a flat buffer of eight bytes each.
 * SetEntry fills a page and its slice of the buffer, edits stay in the pages, and OK writes them
 * back to the buffer before accepting. Cancel leaves the buffer as SetEntry left it.
 */
#include "trigger/storage/nand/ui/NAND_BusyTimeDlg.h"

#include "trigger/protocol/ui/ProtocolButtonRow.h"
#include "trigger/storage/nand/core/NANDBusyTime.h"
#include "trigger/storage/nand/ui/Sub_NAND_BusyTimeWidget.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

NAND_BusyTimeDlg::NAND_BusyTimeDlg(quint64 tickRate, int entryCount, QWidget *parent)
    : QDialog(parent), m_tickRate(tickRate), m_count(qMax(0, entryCount))
{
    setObjectName(QStringLiteral("NAND_BusyTimeDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Busy Time Settings"));
    auto *column = new QVBoxLayout(this);
    tabContainer = new QTabWidget(this);
    tabContainer->setObjectName(QStringLiteral("tabContainer"));
    column->addWidget(tabContainer);
    QPushButton *buttons[3];
    column->addWidget(MakeProtocolButtonRow(this, buttons));
    connect(buttons[0], &QPushButton::clicked, this, &NAND_BusyTimeDlg::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &NAND_BusyTimeDlg::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &NAND_BusyTimeDlg::on_bnCancel_clicked);
    // Entries start as zero bytes, so one the caller never sets still has defined content when OK
    // passes it to StoreEntry.
    m_entries.fill(0, 8 * m_count);
    for (int i = 0; i < m_count; ++i) {
        auto *page = new Sub_NAND_BusyTimeWidget(m_tickRate, this);
        m_pages.append(page);
        tabContainer->addTab(page, QStringLiteral("tBusy%1").arg(i + 1));
    }
    adjustSize();
}

void NAND_BusyTimeDlg::SetEntry(int index, const quint8 *entry)
{
    if (index < 0 || index >= m_count || !entry)
        return;
    m_pages[index]->LoadEntry(entry);
    // Entry 2 fills bytes 16-23. The copy is kept beside the page because Entries() reads this
    // buffer, not the widgets.
    std::memcpy(m_entries.data() + 8 * index, entry, 8);
}

// Changes the pages alone; the buffer follows on OK.
void NAND_BusyTimeDlg::on_bnDefault_clicked()
{
    for (Sub_NAND_BusyTimeWidget *page : qAsConst(m_pages))
        page->ResetRow();
}

void NAND_BusyTimeDlg::on_bnOK_clicked()
{
    for (int i = 0; i < m_count; ++i) {
        int commands[4];
        for (int j = 0; j < 4; ++j)
            commands[j] = m_pages[i]->Command(j);
        NANDBusyTime::StoreEntry(m_entries.data() + 8 * i, quint32(m_pages[i]->TimeTicks()), commands);
    }
    accept();
}
