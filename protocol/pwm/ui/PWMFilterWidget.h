#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class cPWMFilter;

// The PWM filter panel: empty, since the module makes no rows to hide.
class PWMFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit PWMFilterWidget(cPWMFilter *filter, QWidget *parent = nullptr);

    cPWMFilter *Filter() const { return m_filter; }

public slots:
    void FilterApply() override {}
    void FilterClear() override {}
    void FilterUpdate2UI() override {}

private:
    cPWMFilter *m_filter;
};
