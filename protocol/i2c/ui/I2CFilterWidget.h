#pragma once

#include "protocol/ui/cCommonFilterDlg.h"

class QCheckBox;
class QLineEdit;
class cI2CFilter;

// The I2C filter panel beside the packet list: address, direction,
// acknowledge and data conditions that hide rows.
class I2CFilterWidget : public cCommonFilterDlg
{
    Q_OBJECT
public:
    explicit I2CFilterWidget(cI2CFilter *filter, QWidget *parent = nullptr);

    // The data pattern text into the block's pattern and count; the caller
    // holds the block's lock.
    void QStr2QUI32Buf(const QString &text);
    // The stored pattern as "%X " per value.
    QString QUI32Buf2QStr() const;

public slots:
    void FilterApply() override;
    void FilterClear() override;
    void FilterUpdate2UI() override;

private:
    cI2CFilter *m_filter;
    QLineEdit *m_edAddrValue;
    QCheckBox *m_CK_Not7BitAddr;
    QLineEdit *m_edAddrValueEx;
    QCheckBox *m_CK_Not10BitAddr;
    QCheckBox *m_CK_ACKADDR;
    QCheckBox *m_CK_NACKADDR;
    QCheckBox *m_CK_Read;
    QCheckBox *m_CK_Write;
    QLineEdit *m_edDataValue;
    QCheckBox *m_CK_NotData;
};
