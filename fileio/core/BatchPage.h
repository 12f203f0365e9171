#pragma once

#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/LaCapturePage.h"
#include "waveform/core/CHINFO.h"
#include "waveform/core/WaveformAreaModel.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <vector>

class LaDecodeHandler;

// A logic-analyzer page file read into plain objects, for the batch report
// export: the waveform area's model, the acquisition controller that reads
// the capture settings (bound to no device slot, so it never reaches an
// instrument), and one decode handler per decode label that keeps the
// label's stored decoder settings as the page's own handler would. Nothing
// here is a widget, so a worker thread may load and decode it.
class BatchPage : private LaCapturePage
{
    Q_DECLARE_TR_FUNCTIONS(BatchPage)
public:
    enum LoadResult
    {
        NotLoaded = 0,
        LaPage = 1,
        PaPage = 2
    };

    BatchPage();
    ~BatchPage() override;
    BatchPage(const BatchPage &) = delete;
    BatchPage &operator=(const BatchPage &) = delete;

    // Reads the page file: LaPage when an LA page was read whole, PaPage for
    // a protocol-analyzer page (its body is not read), NotLoaded with
    // ErrorString() otherwise. progress (may be null) runs from 0 to 10,000.
    LoadResult Load(const QString &path, int *progress);
    QString ErrorString() const { return m_error; }

    const WaveformAreaModel &Model() const { return m_model; }
    WaveformStore &Store() { return m_model.store; }
    // The label table as the decode handlers take it (channel lists point
    // into the model).
    std::vector<CHINFO> Labels() const;
    const CURSOR_INFO &Cursors() const { return m_model.cursors.info; }
    // The decoder settings the page file stored for a decode label; null for
    // other labels.
    const LA_DECODE_PARAM *LabelDecoder(int index) const;
    qint64 SampleRate() const;
    quint64 TriggerTime() const { return m_model.axis.GetTriggerTimeStamp(); }
    int ChannelCount() const;
    // Drops the records (a template keeps its labels and settings only).
    void DropWaveform() { m_model.ClearWaveform(false); }

private:
    int PageSlot() const override { return KDN_LaCapture::kNoSlot; }
    int ModelInfo5() const override { return 0; }
    void ForgetDecoders();

    WaveformAreaModel m_model;
    KDN_LaCapture m_capture;
    LaMeasReport m_measurements;
    std::vector<std::unique_ptr<LaDecodeHandler>> m_decoders;
    QString m_error;
};
