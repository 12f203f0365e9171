#pragma once

#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class cProfiBusFilter;

// The PROFIBUS filter panel: a pair of boxes per telegram form, one that
// hides its telegrams and one that keeps only them.
class ProfiBusFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit ProfiBusFilterWidget(cProfiBusFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cProfiBusFilter *m_filter;
    // By option (block byte 40 + index).
    QCheckBox *m_boxes[ProfiBusLayout::kOptionCount] = {};
};
