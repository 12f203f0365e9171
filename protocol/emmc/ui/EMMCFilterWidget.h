#pragma once

#include "protocol/storage/ui/StorageFilterWidget.h"

class QCheckBox;
class cProtocolModule;

// The eMMC filter panel: the eMMC command list, the data, response,
// CRC-error and other-event boxes, over the module's filter. Beside the
// two data boxes, "cbSC" hides the blocks after the first of a transfer:
// it stores the first block's key "SC=1 " while Read and Write are not
// both hidden anyway.
class EMMCFilterWidget : public StorageFilterWidget
{
    Q_OBJECT
public:
    // `filter` is the module's (its block the eMMC filter block).
    explicit EMMCFilterWidget(cProtocolFilter *filter);

public slots:
    // "cbSC" can be changed while Read and Write are not both checked.
    void on_cbWr_toggled(bool checked);
    void on_cbRd_toggled(bool checked);
    void on_cbDataAll_toggled(bool checked);

protected:
    void AddGroupEntries(int group, QVector<QString> *entries) const override;
    void ShowOtherEntry(int group, const QString &entry) override;

private:
    bool ReadAndWriteHidden() const;
    void UpdateMultiBlockBox();

    QCheckBox *m_cbWr;
    QCheckBox *m_cbRd;
    QCheckBox *m_cbSC;
    QCheckBox *m_cbResp1b;
};

// The module's filter panel on its filter, without a parent.
cCommonFilterDlg *CreateEMMCFilterWidget(cProtocolModule *module);
