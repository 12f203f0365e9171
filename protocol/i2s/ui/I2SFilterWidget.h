#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QComboBox;
class cI2SFilter;

// The I2S filter panel beside the packet list: the channel whose rows are
// hidden.
class I2SFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit I2SFilterWidget(cI2SFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cI2SFilter *m_filter;
    QComboBox *m_cbFilterCh;
};
