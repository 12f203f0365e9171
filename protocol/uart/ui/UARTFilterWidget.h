#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QComboBox;
class cUARTFilter;

// The UART filter panel: the line whose rows the packet list hides.
class UARTFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit UARTFilterWidget(cUARTFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cUARTFilter *m_filter;
    QComboBox *m_cbFilterCh;
};
