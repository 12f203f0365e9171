#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class cUSBPDFilter;

// The USB PD filter panel beside the packet list: the ordered-set kinds and
// the message types whose rows are hidden, each a checkable list. A press
// on an item flips every selected item of its list; Apply writes the
// checked items into the filter's block, each at the entry of its row.
class USBPDFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    // The message code of each item of the message list; "Reserved" (-1)
    // hides nothing.
    static constexpr int kMessageItems = 36;
    static const int kMessageCodes[kMessageItems];

    explicit USBPDFilterWidget(cUSBPDFilter *filter, QWidget *parent = nullptr);

    QListWidget *SOPList() const { return m_ListWgtSOP; }
    QListWidget *MessageTypeList() const { return m_ListWgtMsgType; }

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;
    void Press_SOP(QListWidgetItem *item);
    void Press_MsgType(QListWidgetItem *item);
    void on_m_bnSOPClearAll_clicked();
    void on_m_bnMsgTypeClearAll_clicked();
    void ClearSOPSelect();
    void ClearMsgTypeSelect();

private:
    void ActiveChkSOP();
    void ActiveChkMsgType();

    cUSBPDFilter *m_filter;
    QPushButton *m_bnSOPClearAll;
    QListWidget *m_ListWgtSOP;
    QPushButton *m_bnMsgTypeClearAll;
    QListWidget *m_ListWgtMsgType;
};
