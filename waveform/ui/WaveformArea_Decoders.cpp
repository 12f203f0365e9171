// WaveformArea: the decoder binding of decode labels. Every decode label gets
// a decode handler of its own, which runs the label's plug-in on the page's
// waveform; the area counts the outstanding runs, reports their progress and
// results to the page and stops them.

#include "waveform/ui/WaveformArea.h"

#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "waveform/core/WaveformAreaHost.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <vector>

// Gives null both for an index outside 0 to MaxLabels - 1 and for a label whose decoder is absent
// or of another class, so callers need only test the pointer. The bound is the fixed capacity, not
// the current label count.
LaDecodeHandler *WaveformArea::DecodeHandler(int index) const
{
    if (index < 0 || index >= MaxLabels)
        return nullptr;
    return dynamic_cast<LaDecodeHandler *>(m_model.labels.Decoder(index));
}

// The handler is created without a parent and stored under the label's index, where DecodeHandler
// finds it. The queued flag touches only the finish signal: when set, onThreadFinished runs later
// from the area's event loop even if the signal is emitted on the area's own thread; otherwise Qt
// chooses direct or queued at each emit.
LaDecodeHandler *WaveformArea::MakeDecodeHandler(int index, bool queued)
{
    auto *handler = new LaDecodeHandler;
    connect(handler, &LaDecodeHandler::sig_DecodeProgress, this, &WaveformArea::onDecodeProgressUpdate);
    connect(handler, &LaDecodeHandler::sig_resultReady, this, &WaveformArea::onThreadFinished,
            queued ? Qt::QueuedConnection : Qt::AutoConnection);
    connect(handler, &LaDecodeHandler::sig_Exception, this, &WaveformArea::onDecodeException);
    m_model.labels.SetDecoder(index, handler);
    return handler;
}

// A negative index takes in all decode labels, any other index just that label. If an entry
// condition fails, the method returns without sending the toolbar signal. A PA page additionally
// needs converted settings, either the single one or a non-empty list.
void WaveformArea::AttachDecoders(int index)
{
    const WaveformAreaHost *page = m_host;
    const bool converted =
        m_model.labels.HasConvertedSetting() || !m_model.labels.ConvertedSettings().isEmpty();
    // The outstanding count is tested only here, on entry. BindDecoder raises it inside the loop
    // below, so one pass can start several labels, while a second call made before they finish
    // does nothing.
    if (DecoderPluginCount() == 0 || !page || page->GetSampleRate() == 0 || m_outstandingRuns > 0 ||
        (IsPAPage() && !converted))
        return;
    const int count = m_model.labels.Count();
    if (index < 0) {
        for (int i = 0; i < count; ++i) {
            const CHINFO &label = m_model.labels.Label(i);
            if (label.iLabelType != LABEL_DECODE)
                continue;
            // In the full pass a decode label gets its handler even when no plug-in is chosen
            // (iDecodeIdx below 0); only the binding is left out. The single-label branch makes no
            // handler in that case.
            if (!DecodeHandler(i))
                MakeDecodeHandler(i, true);
            if (label.iDecodeIdx >= 0)
                BindDecoder(i);
        }
    } else if (index < count) {
        const CHINFO &label = m_model.labels.Label(index);
        if (label.iLabelType == LABEL_DECODE && label.iDecodeIdx >= 0) {
            if (!DecodeHandler(index))
                MakeDecodeHandler(index, false);
            BindDecoder(index);
        }
    }
    // The count decides, not the number of labels visited: if no plug-in loaded or no run started,
    // it is still 0 and the toolbar is enabled.
    emit sig_SetToolbarDisable(m_outstandingRuns > 0);
}

// Relies on AttachDecoders for a non-null page and an iDecodeIdx of at least 0; only the upper end
// is tested here, against the current plug-in list. Labels, waveform and cursors are handed over
// before the plug-in is loaded and started. The handler receives the addresses of the model's own
// store, summary and cursor data.
void WaveformArea::BindDecoder(int index)
{
    LaDecodeHandler *handler = DecodeHandler(index);
    const QList<DecoderPluginEntry> plugins = DecoderPlugins();
    CHINFO &label = m_model.labels.Label(index);
    if (!handler || label.iDecodeIdx >= plugins.size())
        return;
    const WaveformAreaHost *page = m_host;
    handler->ShiftChannelMap(m_model.labels.PodBMapping(), false);
    std::vector<CHINFO> table;
    for (int i = 0; i < m_model.labels.Count(); ++i)
        table.push_back(m_model.labels.Label(i));
    handler->SetLabels(table.data(), int(table.size()), index);
    handler->SetChannelCount(m_model.labels.DeviceChannelCount());
    handler->SetExtraParam(0);
    handler->SetWaveformData(&m_model.store, &m_model.summary, m_model.fileBackedStore ? 1 : 0,
                             quint64(page->GetSampleRate()), qint64(GetTriggerTimeStamp()));
    handler->SetCursorPositions(&m_model.cursors.info);
    const DecoderPluginEntry &plugin = plugins[label.iDecodeIdx];
    // The zero fill removes the tail of a longer earlier name. At most 15 bytes are copied, so a
    // 20-character plug-in name is kept as its first 15 characters.
    std::memset(label.szDecodeName, 0, sizeof label.szDecodeName);
    const QByteArray name = plugin.name.toLatin1().left(15);
    std::memcpy(label.szDecodeName, name.constData(), size_t(name.size()));
    // A plug-in that fails to load leaves before the run is counted, so nothing waits for a finish
    // that would not come.
    if (!handler->LoadPlugin(plugin.path)) {
        onDecodeException(handler->ErrorString());
        return;
    }
    // The single converted setting wins over the list, which is matched by label index. With three
    // list entries, label 3 gets no converted setting and goes on with what the handler already
    // has.
    if (IsPAPage()) {
        const QVector<DecodeDataSetting> &settings = m_model.labels.ConvertedSettings();
        if (m_model.labels.HasConvertedSetting())
            handler->LoadDefaultSettings(&m_model.labels.ConvertedSetting(), true);
        else if (index < settings.size())
            handler->LoadDefaultSettings(&settings[index], true);
    }
    // In quick setup the plug-in and its settings are loaded, but no run is started or counted.
    if (m_model.labels.quickSetup)
        return;
    // The run is counted before it starts, so a finish reported during StartDecode already finds
    // it in the count. A refused start takes it back, never below 0.
    ++m_outstandingRuns;
    ConnectProgressTimer(handler);
    if (!handler->StartDecode())
        m_outstandingRuns = std::max(0, m_outstandingRuns - 1);
}

void WaveformArea::ConnectProgressTimer(LaDecodeHandler *handler)
{
    QTimer *timer = handler->EnsureProgressTimer();
    m_progressHandler = handler;
    // The unique connection keeps repeated runs from stacking up: connecting the same timer again
    // adds nothing, where a plain connect would call the slot twice per tick.
    connect(timer, &QTimer::timeout, this, &WaveformArea::onDecodeProgressTimer, Qt::UniqueConnection);
}

void WaveformArea::onDecodeProgressTimer()
{
    if (m_progressHandler)
        m_progressHandler->onDecodeProgressTimer();
}

void WaveformArea::onRefreshDecode()
{
    AttachDecoders(-1);
    update();
}

// The count is reset at once rather than by the finish reports. One that still arrives takes it
// from 0 to -1, which onDecodeProgressUpdate sets back to 0.
void WaveformArea::StopAllDecoders()
{
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (LaDecodeHandler *handler = DecodeHandler(i))
            handler->StopDecode();
    }
    m_outstandingRuns = 0;
}

void WaveformArea::onForceStopDecode()
{
    StopAllDecoders();
    // The value 1.0 is what a finished run reports with iProgress 1000, so the page sees a stop as
    // a completed decode.
    emit sig_UpdateDecodeProgress(1.0, LaDecodeHandler::StateFinished);
    emit sig_SetToolbarDisable(false);
    if (!IsPAPage()) {
        m_addLabel->setEnabled(true);
        m_delLabel->setEnabled(true);
    }
}

void WaveformArea::onThreadFinished(QObject *pCurrThread, int iAnalysisCount)
{
    if (auto *handler = qobject_cast<LaDecodeHandler *>(pCurrThread))
        handler->onThreadFinished(pCurrThread, iAnalysisCount);
}

// Depends on sender(), so the handler is known only when a signal makes the call. Progress comes
// in thousandths: 250 is passed on as 0.25. Any state but StateFinished locks the label buttons
// and returns; the finish goes on to the report and the countdown.
void WaveformArea::onDecodeProgressUpdate(int iProgress, int iFlag)
{
    auto *handler = qobject_cast<LaDecodeHandler *>(sender());
    if (iFlag != LaDecodeHandler::StateFinished) {
        if (!IsPAPage()) {
            m_addLabel->setEnabled(false);
            m_delLabel->setEnabled(false);
        }
        emit sig_UpdateDecodeProgress(iProgress / 1000.0, iFlag);
        return;
    }
    int label = -1;
    for (int i = 0; i < m_model.labels.Count() && handler; ++i) {
        if (DecodeHandler(i) == handler) {
            label = i;
            break;
        }
    }
    emit sig_UpdateDecodeProgress(iProgress / 1000.0, LaDecodeHandler::StateFinished);
    // A handler that no label holds any more only counts its run down.
    const int reportLabel = m_model.labels.ReportLabel();
    // A report label of -1 lets each finishing label show its report. Otherwise only the chosen
    // one does: with report label 2, the finish of label 0 is merely counted down.
    if (label >= 0 && (reportLabel == -1 || reportLabel == label)) {
        int *layout = const_cast<int *>(reinterpret_cast<const int *>(handler->GetReportLayout()));
        emit sig_UpdateDecodeReport(m_model.labels.ReportTitle(label), handler->Report(), layout);
    }
    // With two runs outstanding, the first finish leaves 1 and the toolbar stays disabled; the
    // second reaches 0, frees it and asks for the last selected report.
    if (--m_outstandingRuns <= 0) {
        m_outstandingRuns = 0;
        emit sig_SetToolbarDisable(false);
        emit sig_ShowLastSelectedReport();
    }
    update();
    if (!IsPAPage()) {
        m_addLabel->setEnabled(true);
        m_delLabel->setEnabled(true);
    }
}

void WaveformArea::onDecodeException(QString strException)
{
    // Not modal to the event loop: the decode of other labels goes on.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Decoder"), strException, QMessageBox::Ok, this);
    // open() returns while the box is still showing, so this attribute is what frees it on
    // closing; without it each box would stay until the area is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("DecoderExceptionBox"));
    box->open();
}

void WaveformArea::onbnProtocolSettingClicked()
{
    const int current = m_model.labels.CurrentLabel();
    LaDecodeHandler *handler = DecodeHandler(current);
    if (current < 0 || current >= m_model.labels.Count() || !handler ||
        m_model.labels.Label(current).iDecodeIdx < 0)
        return;
    emit sig_DecodeLabelUpdate();
    QWidget *top = window();
    // Drops are refused by the whole top-level window while the dialog is up, and allowed again
    // whether or not it starts a run.
    top->setAcceptDrops(false);
    // Set before the dialog, so that a run started from it passes the report test in
    // onDecodeProgressUpdate.
    m_model.labels.SetReportLabel(current);
    // A true result is treated as a started run and counted here, as BindDecoder does for its own.
    if (handler->ShowConfigDialog(this)) {
        ++m_outstandingRuns;
        ConnectProgressTimer(handler);
    }
    top->setAcceptDrops(true);
    emit sig_SetToolbarDisable(m_outstandingRuns > 0);
    emit sig_DataChange();
    UpdateChannelMask();
}

// Goes by the stored decoder, not by iLabelType: a decode label that has no handler yet does not
// count.
bool WaveformArea::HasDecodeLabel() const
{
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (m_model.labels.Decoder(i))
            return true;
    }
    return false;
}

const qint32 *WaveformArea::GetLabelDecodeSetting(int index, int *count) const
{
    const LaDecodeHandler *handler = DecodeHandler(index);
    if (!handler) {
        if (count)
            *count = 0;
        return nullptr;
    }
    return handler->GetChannelMap(count);
}

LA_DECODE_PARAM *WaveformArea::HasLabelDecoder(int index) const
{
    LaDecodeHandler *handler = DecodeHandler(index);
    return handler ? handler->Param() : nullptr;
}

int WaveformArea::LabelCount() const
{
    return m_model.labels.Count();
}

QString WaveformArea::LabelName(int index) const
{
    if (index < 0 || index >= m_model.labels.Count())
        return QString();
    const CHINFO &label = m_model.labels.Label(index);
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    return QString::fromLatin1(label.szLabelName, int(qstrnlen(label.szLabelName, sizeof label.szLabelName)));
}

int WaveformArea::LabelKind(int index) const
{
    return index >= 0 && index < m_model.labels.Count() ? m_model.labels.Label(index).iLabelType : -1;
}

QString WaveformArea::LabelDecoderName(int index) const
{
    if (index < 0 || index >= m_model.labels.Count())
        return QString();
    const CHINFO &label = m_model.labels.Label(index);
    return QString::fromLatin1(label.szDecodeName, int(qstrnlen(label.szDecodeName, sizeof label.szDecodeName)));
}

// A byte copy of the whole parameter struct, so a non-empty result has exactly
// sizeof(LA_DECODE_PARAM) bytes. Empty means a bad index or no parameters.
QByteArray WaveformArea::LabelDecoderSetting(int index) const
{
    const LA_DECODE_PARAM *param = index >= 0 && index < m_model.labels.Count() ? HasLabelDecoder(index) : nullptr;
    if (!param)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(param), int(sizeof(LA_DECODE_PARAM)));
}

QVector<int> WaveformArea::LabelChannels(int index) const
{
    QVector<int> channels;
    if (index < 0 || index >= m_model.labels.Count())
        return channels;
    const CHINFO &label = m_model.labels.Label(index);
    if (!label.piChList)
        return channels;
    for (int j = 0; j < label.iChCount; ++j)
        channels.append(label.piChList[j]);
    return channels;
}

// Asks through the DecodeRowSource interface, so it also serves decoders that DecodeHandler would
// turn down. hasDecoder tells a label without a decoder from one whose channel map is empty, as
// both return an empty list.
QVector<int> WaveformArea::LabelDecodeChannels(int index, bool *hasDecoder) const
{
    QVector<int> channels;
    const DecodeRowSource *decoder =
        index >= 0 && index < m_model.labels.Count() ? m_model.labels.Decoder(index) : nullptr;
    if (hasDecoder)
        *hasDecoder = decoder != nullptr;
    if (!decoder)
        return channels;
    int count = 0;
    const qint32 *map = decoder->GetChannelMap(&count);
    for (int j = 0; map && j < count; ++j)
        channels.append(map[j]);
    return channels;
}

// When titles repeat, the first label that also has a decoder wins. It becomes the report label
// before the decode starts, so its finish is the one shown.
void WaveformArea::FindDecodeLabelByTitle(const QString &title)
{
    for (int i = 0; i < m_model.labels.Count(); ++i) {
        if (m_model.labels.ReportTitle(i) == title && m_model.labels.Decoder(i)) {
            m_model.labels.SetReportLabel(i);
            AttachDecoders(i);
            return;
        }
    }
}

bool WaveformArea::CursorBlock(CURSOR_INFO *out) const
{
    *out = m_model.cursors.info;
    return true;
}

bool WaveformArea::SampleRowAt(qint64 t, QByteArray *row) const
{
    const WaveformStore &store = m_model.store;
    const qint64 count = store.RecordCount();
    // An empty store returns false and leaves the caller's row untouched. A negative time is taken
    // as 0 below, since the cast to unsigned would otherwise make it a huge timestamp.
    if (count <= 0)
        return false;
    const quint64 at = quint64(qMax<qint64>(0, t));
    qint64 r = qMin(store.LowerBound(at), count - 1);
    if (r > 0 && store.TimestampAt(r) != at)
        --r;
    // The row must have its full size before the store writes into its buffer.
    row->resize(store.BytesPerRow());
    store.GetSampleRow(r, reinterpret_cast<quint8 *>(row->data()));
    return true;
}
