/*
 * Edits the module's filter through a checkbox and a hexadecimal text field. The constructor
 * builds the controls and loads an active filter into them, FilterApply writes them back, and
 * FilterClear resets both sides. A missing module or filter is tolerated throughout.
 */
#include "tests/support/testbus/ui/TestBusFilterWidget.h"

#include "protocol/core/cProtocolModule.h"
#include "tests/support/testbus/core/cTestBusFilter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

TestBusFilterWidget::TestBusFilterWidget(cProtocolModule *module, QWidget *parent)
    : cCommonFilterDlg(parent), m_module(module), m_active(new QCheckBox(tr("Filter on"), this)),
      m_byte(new QLineEdit(this))
{
    auto *layout = new QFormLayout(this);
    layout->addRow(m_active);
    layout->addRow(tr("First byte (hex)"), m_byte);
    ConnectChangeSignals(this);
    FilterUpdate2UI();
}

void TestBusFilterWidget::FilterApply()
{
    auto *filter = m_module ? static_cast<cTestBusFilter *>(m_module->Filter()) : nullptr;
    if (!filter)
        return;
    bool ok = false;
    const int byte = m_byte->text().trimmed().toInt(&ok, 16);
    // Text that is not hexadecimal turns the filter off even with the box checked: "1A" gives byte
    // 26, "1G" gives an inactive filter with byte 0.
    filter->SetActive(m_active->isChecked() && ok ? 1 : 0);
    filter->SetFirstByte(ok ? byte : 0);
    // Applied: the page offers Apply again only for newer edits.
    ClearChangeFlags();
}

void TestBusFilterWidget::FilterClear()
{
    if (auto *filter = m_module ? m_module->Filter() : nullptr)
        filter->ResetBlock();
    ClearControls(this);
}

void TestBusFilterWidget::FilterUpdate2UI()
{
    auto *filter = m_module ? static_cast<cTestBusFilter *>(m_module->Filter()) : nullptr;
    // With the filter off, the controls keep what they show.
    if (!filter || !filter->IsActive())
        return;
    ClearControls(this);
    m_active->setChecked(true);
    m_byte->setText(QStringLiteral("%1").arg(filter->FirstByte(), 2, 16, QLatin1Char('0')).toUpper());
}
