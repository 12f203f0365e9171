#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QLineEdit;
class cMODBUSFilter;

// The Modbus filter panel: the addresses and function codes whose rows the
// packet list hides.
class MODBUSFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit MODBUSFilterWidget(cMODBUSFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    // The typed text of a list, or without one the stored values.
    QString ListText(int list) const;

    cMODBUSFilter *m_filter;
    QLineEdit *m_edits[2];
};
