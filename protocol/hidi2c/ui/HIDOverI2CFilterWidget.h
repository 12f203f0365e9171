#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class cProtocolFilter;

// The HID over I2C filter panel beside the packet list: six boxes that hide
// HID descriptor rows, report descriptor rows (or all others) and read or
// write rows. It edits the module's 64-byte filter block.
class HIDOverI2CFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit HIDOverI2CFilterWidget(cProtocolFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    struct Option
    {
        QCheckBox *box;
        int offset;  // int32 field of the block
        qint32 code; // what a checked box stores there
    };

    cProtocolFilter *m_filter;
    QList<Option> m_options;
};
