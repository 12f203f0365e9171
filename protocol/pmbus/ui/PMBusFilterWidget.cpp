/*
 * Sets up SMBus's filter panel for a PMBus filter and sizes it.
 */
#include "protocol/pmbus/ui/PMBusFilterWidget.h"

#include "protocol/smbus/core/cPMBusFilter.h"

PMBusFilterWidget::PMBusFilterWidget(cPMBusFilter *filter, QWidget *parent)
    : SMBusFilterWidget(filter, false, parent)
{
    resize(244, 356);
}
