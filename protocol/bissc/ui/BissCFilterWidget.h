#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cBissCFilter;

// The BiSS-C filter panel beside the packet list: register addresses to
// hide (or, with "Not", the only ones shown), the access statuses and the
// command kinds to hide.
class BissCFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit BissCFilterWidget(cBissCFilter *filter, QWidget *parent = nullptr);

    // The address text as a list of at most eight addresses (blank-separated
    // tokens of one or two hexadecimal digits; a longer run is dropped); the
    // number of entries goes to `count`. The last argument is not used.
    static void UIUpdate2Param(const QString &text, quint32 *list, quint32 *count, int = 0);
    // A list as its address text: each entry as "%02X ".
    static QString ParamUpdate2UI(const quint32 *list, const quint32 *count);

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cBissCFilter *m_filter;
    QLineEdit *m_edAddrValue;
    QCheckBox *m_CK_NotAddr;
    QCheckBox *m_CK_Cmd_Addressed;
    QCheckBox *m_CK_NonImplement;
    QCheckBox *m_CK_RegRead;
    QCheckBox *m_CK_RegWrite;
    QCheckBox *m_CK_Cmd_Broadcast;
};
