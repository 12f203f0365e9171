/*
 * Reads a logic-analyzer page file into the model, capture and measurement members and gives each
 * decode label a handler for its settings. Load checks the header, unpacks the body where the
 * version stores it whole, and passes LaPageBody::Read hooks that write back into this object. The
 * handlers belong to m_decoders while the label table holds bare pointers to them, so
 * ForgetDecoders clears the pointers first.
 */
#include "fileio/core/BatchPage.h"

#include "decode/core/DecoderPluginListCatalog.h"
#include "decode/core/LaDecodeHandler.h"
#include "lapage/core/LaPageBody.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include <QFile>

BatchPage::BatchPage()
    : m_model(false,
              LaDeviceQueries::PodCount(KDN_LaCapture::kNoSlot) *
                  LaDeviceQueries::ChannelsPerPod(KDN_LaCapture::kNoSlot),
              LaDeviceQueries::PodCount(KDN_LaCapture::kNoSlot)),
      m_capture(this)
{
    // Stored plug-in indexes are the saving program's: the names are looked
    // up in this program's lists, as the page does.
    m_model.labels.SetCatalog(&DecoderPluginListCatalog::Instance());
}

BatchPage::~BatchPage()
{
    // Members are destroyed in reverse order, m_decoders before m_model, so without this the
    // labels would point at deleted handlers while the model is taken down.
    ForgetDecoders();
}

void BatchPage::ForgetDecoders()
{
    for (int i = 0; i < m_model.labels.Count(); ++i)
        m_model.labels.SetDecoder(i, nullptr);
    m_decoders.clear();
}

BatchPage::LoadResult BatchPage::Load(const QString &path, int *progress)
{
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = tr("Cannot open %1: %2").arg(path, file.errorString());
        return NotLoaded;
    }
    vXDataStream stream(&file);
    PageFileHeaderReader reader;
    if (!reader.Read(stream)) {
        m_error = reader.errorString();
        return NotLoaded;
    }
    const PageFileHeader &header = reader.header();
    if (header.pageKind != PageKindLogicAnalyzer)
        return header.pageKind == PageKindProtocolAnalyzer ? PaPage : NotLoaded;

    // Versions 3 and 4 keep the body as one compressed block.
    QByteArray body;
    // Works on body through a pointer, so body is declared before it and destroyed after it.
    std::unique_ptr<vXDataStream> inner;
    if (header.HasWholeCompressedBody()) {
        QByteArray packed;
        stream >> packed;
        body = qUncompress(packed);
        // qUncompress returns an empty array for data it cannot unpack, so an empty body counts as
        // damage.
        if (stream.hasError() || body.isEmpty()) {
            m_error = tr("The page body of %1 is damaged.").arg(path);
            return NotLoaded;
        }
        inner = std::make_unique<vXDataStream>(&body, QIODevice::ReadOnly);
    }

    // The checks above return before this point, so a file they refuse leaves the labels and
    // handlers of an earlier load in place.
    ForgetDecoders();
    LaPageBody::Parts parts;
    parts.model = &m_model;
    parts.capture = &m_capture;
    parts.measurements = &m_measurements;
    LaPageBody::LoadOptions options;
    options.progress = progress;
    options.hooks.removeLabels = [this] {
        ForgetDecoders();
        // From the last label down, so that a deletion does not shift the indexes still to come.
        for (int i = m_model.labels.Count() - 1; i >= 0; --i)
            m_model.labels.DelLabel(i);
    };
    options.hooks.decoder = [this](int index) -> DecoderSettingsSource * {
        // Growing the vector moves only the unique_ptrs; the handlers stay where they are, so the
        // pointers given to earlier labels hold.
        m_decoders.push_back(std::make_unique<LaDecodeHandler>());
        m_model.labels.SetDecoder(index, m_decoders.back().get());
        return m_decoders.back().get();
    };
    qint64 tag = 0;
    if (!LaPageBody::Read(inner ? *inner : stream, parts, options, &tag, &m_error))
        return NotLoaded;
    // A decode label saved without settings decodes with a new handler's, as
    // the page gives it.
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (m_model.labels.Label(i).iLabelType == LABEL_DECODE && !m_model.labels.Decoder(i))
            options.hooks.decoder(i);
    }
    return LaPage;
}

std::vector<CHINFO> BatchPage::Labels() const
{
    std::vector<CHINFO> table;
    for (int i = 0; i < m_model.labels.Count(); ++i)
        table.push_back(m_model.labels.Label(i));
    return table;
}

const LA_DECODE_PARAM *BatchPage::LabelDecoder(int index) const
{
    if (index < 0 || index >= m_model.labels.Count() ||
        m_model.labels.Label(index).iLabelType != LABEL_DECODE)
        return nullptr;
    // A label without a handler passes through the cast as null.
    const auto *handler = dynamic_cast<const LaDecodeHandler *>(m_model.labels.Decoder(index));
    return handler ? handler->Param() : nullptr;
}

qint64 BatchPage::SampleRate() const
{
    return qint64(m_capture.CurrentSampleRate());
}

int BatchPage::ChannelCount() const
{
    return GetPodCount() * GetChannelsPerPod();
}
