#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class cUSB11Filter;

// The USB 1.1 filter panel: a check box per packet kind hides its rows.
class USB11FilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit USB11FilterWidget(cUSB11Filter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    struct Box
    {
        QCheckBox *box;
        int code;
    };

    cUSB11Filter *m_filter;
    Box m_boxes[10];
};
