#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class cSPIFilter;

// The SPI filter panel: values per side and a side whose rows are hidden.
class SPIFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit SPIFilterWidget(cSPIFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    // The typed text of a side, or without one the stored values.
    QString SideText(int side) const;

    cSPIFilter *m_filter;
    QCheckBox *m_ckNotSDI;
    QLineEdit *m_leSDI;
    QCheckBox *m_ckNotSDO;
    QLineEdit *m_leSDO;
    QComboBox *m_cbCh;
};
