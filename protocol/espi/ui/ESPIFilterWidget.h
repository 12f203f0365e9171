#pragma once

#include "protocol/espi/core/ESPILayout.h"
#include "protocol/ui/cConditionListPanel.h"

#include <array>

class QCheckBox;
class cProtocolFilter;

// The eSPI filter panel beside the packet list: the boxes that hide detail
// rows and Alert rows, and up to ten command conditions with their address
// comparisons, whose matching rows are shown or hidden. It edits a copy of
// the filter's block that Apply writes back.
class ESPIFilterWidget : public cConditionListPanel
{
    Q_OBJECT
public:
    explicit ESPIFilterWidget(cProtocolFilter *filter, QWidget *parent = nullptr);

    QCheckBox *HideDetailBox() const { return m_ckHideDetail; }
    QCheckBox *HideAlertBox() const { return m_ckHideAlert; }

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

protected:
    int ConditionCount() const override;
    QStringList ConditionCells(int index) const override;
    bool AddThroughDialog() override;
    void RemoveCondition(int index) override;

private:
    void CopyFromFilter();
    void ShowPanelBlock();

    cProtocolFilter *m_filter;
    std::array<quint8, ESPILayout::kFilterSize> m_block{};
    QCheckBox *m_ckHideDetail;
    QCheckBox *m_ckHideAlert;
};
