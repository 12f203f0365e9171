/*
 * Fills the list with its one item, already selected, and lets two buttons select or clear it; Go
 * only copies the texts of the selected items into m_lastRun.
 */
#include "app/ui/sysDiagnostic.h"

#include "ui_sysDiagnostic.h"

#include <QEvent>

sysDiagnostic::sysDiagnostic(QWidget *parent) : QDialog(parent), ui(new Ui::sysDiagnostic)
{
    ui->setupUi(this);
    ui->m_DiagItems->addItem(tr("FPGA Download Test"));
    ui->m_DiagItems->selectAll();
}

sysDiagnostic::~sysDiagnostic() = default;

void sysDiagnostic::on_m_SetAll_clicked()
{
    ui->m_DiagItems->selectAll();
}

void sysDiagnostic::on_m_ClearAll_clicked()
{
    ui->m_DiagItems->clearSelection();
}

void sysDiagnostic::on_m_Go_clicked()
{
    // Emptied first, so that Go with nothing selected leaves an empty list, not the items of the
    // run before.
    m_lastRun.clear();
    const QList<QListWidgetItem *> selected = ui->m_DiagItems->selectedItems();
    for (const QListWidgetItem *item : selected)
        m_lastRun << item->text();
}

// The report list is never filled, so there is nothing to clear.
void sysDiagnostic::on_m_ReportClear_clicked() {}

void sysDiagnostic::on_pushButton_clicked()
{
    close();
}

void sysDiagnostic::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The item was added by code, so retranslateUi does not know its text.
        if (QListWidgetItem *item = ui->m_DiagItems->item(0))
            item->setText(tr("FPGA Download Test"));
    }
    QDialog::changeEvent(event);
}
