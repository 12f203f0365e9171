#pragma once

#include "protocol/smbus/ui/SMBusFilterWidget.h"

class cPMBusFilter;

// The PMBus filter panel: SMBus's panel over PMBus's block (no SPD box).
class PMBusFilterWidget : public SMBusFilterWidget
{
    Q_OBJECT
public:
    explicit PMBusFilterWidget(cPMBusFilter *filter, QWidget *parent = nullptr);
};
