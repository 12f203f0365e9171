#pragma once

#include "protocol/storage/ui/StorageTrigDialogs.h"

#include <QDialog>

class SD_DataTrigDetail;

// The data trigger of the SD 3.0 and eMMC settings pages: the detail form
// over a Default / OK / Cancel row, exchanging the page's 616-byte image and
// its data-trigger options (the first 18 bytes are the form's value block;
// the rest pass through).
class PA_SD_DataTrigger : public QDialog, public StorageDataTrigDialog
{
    Q_OBJECT

public:
    explicit PA_SD_DataTrigger(QWidget *parent = nullptr);

    void SetDataTrigSetting(const quint8 *copy, const quint8 *options) override;
    int exec() override { return QDialog::exec(); }
    void GetDataTrigSetting(quint8 *copy, quint8 *options) override;

    SD_DataTrigDetail *Detail() const { return m_detail; }

public slots:
    void onOK();
    void onCancel();

private:
    SD_DataTrigDetail *m_detail;
};
