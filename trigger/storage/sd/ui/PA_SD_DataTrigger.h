#pragma once

#include <QDialog>

class SD_DataTrigDetail;

// The data trigger of the SD 3.0 and eMMC settings pages: the detail form
// over a Default / OK / Cancel row, exchanging the page's 616-byte image and
// its data-trigger options (the first 18 bytes are the form's value block;
// the rest pass through).
class PA_SD_DataTrigger : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kImageBytes = 616;
    static constexpr int kValueBytes = 18;

    explicit PA_SD_DataTrigger(QWidget *parent = nullptr);

    // Before exec(): the form shows the image and the value block.
    void SetDataTrigSetting(const quint8 *image, const quint8 *values);
    // After an accepted exec(): the form into the image and the value block.
    void GetDataTrigSetting(quint8 *image, quint8 *values);

    SD_DataTrigDetail *Detail() const { return m_detail; }

public slots:
    void onOK();
    void onCancel();

private:
    SD_DataTrigDetail *m_detail;
};
