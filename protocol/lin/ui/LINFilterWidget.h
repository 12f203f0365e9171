#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QLineEdit;
class cLINFilter;

// The LIN filter panel beside the packet list: an identifier, a protected
// identifier and a data byte whose frames to hide, each typed as two
// hexadecimal digits.
class LINFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit LINFilterWidget(cLINFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cLINFilter *m_filter;
    QLineEdit *m_edits[3];
};
