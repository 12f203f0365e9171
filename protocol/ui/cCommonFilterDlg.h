#pragma once

#include "protocol/ui/cCommonWidgetChange.h"

class cProtocolFilter;

// The base of every protocol's filter panel (created through module slot 6
// and placed in the PA page): Apply writes the panel into the module's
// filter block, Clear resets it, Update-from-block fills the panel from it.
class cCommonFilterDlg : public cCommonWidgetChange
{
    Q_OBJECT
public:
    explicit cCommonFilterDlg(QWidget *parent = nullptr);

    // Clears the panel's controls (line edits emptied, combo boxes to index
    // 0, check boxes and group boxes unchecked); spin boxes and radio buttons
    // keep their state. A panel's FilterUpdate2UI does this when its filter
    // is active and then sets the controls from the block.
    void ClearControls(QWidget *panel);
    // The serial-bus panels' clear: the controls cleared, the filter switched
    // off (its settings stay in the block for a later apply) and the changed
    // flags cleared.
    void ClearFilterShared(cProtocolFilter *filter);

public slots:
    virtual void FilterApply() = 0;
    virtual void FilterClear() = 0;
    virtual void FilterUpdate2UI() = 0;
};
