#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cCANFilter;

// The CAN filter panel beside the packet list: two identifier ranges, the
// formats, a data-length range and frames with errors to hide.
class CANFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit CANFilterWidget(cCANFilter *filter, QWidget *parent = nullptr);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cCANFilter *m_filter;
    QLineEdit *m_edIDFrom1;
    QLineEdit *m_edIDTo1;
    QCheckBox *m_cbIDNot1;
    QLineEdit *m_edIDFrom2;
    QLineEdit *m_edIDTo2;
    QCheckBox *m_cbIDNot2;
    QCheckBox *m_cbStandardFrame;
    QCheckBox *m_cbExtendFrame;
    QCheckBox *m_cbError;
    QLineEdit *m_cbLenFrom;
    QLineEdit *m_cbLenTo;
    QCheckBox *m_cbLenNot;
};
