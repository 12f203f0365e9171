#pragma once

#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/ui/cConditionListPanel.h"

#include <array>

class cSVIDFilter;

// The SVID filter panel beside the packet list: up to eight conditions on
// the VR address, the command and the acknowledge, whose matching rows are
// shown or hidden. It edits a copy of the filter's block that Apply writes
// back. A condition whose three values are all "---" counts (it matches
// every row) but has no row in the table.
class SVIDFilterWidget : public cConditionListPanel
{
    Q_OBJECT
public:
    explicit SVIDFilterWidget(cSVIDFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

protected:
    int ConditionCount() const override;
    QStringList ConditionCells(int index) const override;
    bool ConditionListed(int index) const override;
    bool AddThroughDialog() override;
    void RemoveCondition(int index) override;

private:
    void CopyFromFilter();
    void ShowPanelBlock();

    cSVIDFilter *m_filter;
    std::array<quint8, SVIDLayout::kFilterSize> m_block{};
};
