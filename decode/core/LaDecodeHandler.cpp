/*
 * Hosts one decoder plug-in library and runs it over the waveform store. A parameter block shared
 * with the plug-in carries the settings, callbacks, abort flag and result pointers. StartDecode
 * hands the analysis to a worker thread, TakeResults copies and checks what came back, and
 * onThreadFinished publishes it. From then on the drawing, export and search methods read the
 * copied codes and positions and ask the plug-in for each text. PrepareRun must precede a run and
 * must not touch the block while an earlier run still uses it. The plug-in is told through
 * DeleteNotify before its library is unloaded.
 */
#include "decode/core/LaDecodeHandler.h"

#include "app/core/TempFileBuffer.h"
#include "app/core/WorkingFolders.h"
#include "decode/core/DecodeTextPainter.h"
#include "decode/core/LaDecodeReport.h"
#include "decode/core/LaDecodeThread.h"
#include "platform/NamedSharedMemory.h"
#include "waveform/core/DecoderSettingsBlock.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace {

// Compares the first four characters without regard to case, so "idle", "Idle 3" and "IDLE" all
// count, while "ID" does not. Rows with such a text are marked as not drawn.
bool StartsWithIdle(const char *text)
{
    return qstrnicmp(text, "IDLE", 4) == 0;
}

} // namespace

// The block is allocated once and serves each plug-in loaded later, so its address stays the same
// for the handler's whole life. It is zeroed before the fixed fields are filled in, which leaves
// the other settings and pointers at 0 until a setter or a plug-in writes them.
LaDecodeHandler::LaDecodeHandler(QObject *parent)
    : QObject(parent), m_param(new LA_DECODE_PARAM), m_rowStore(new TempFileBuffer(40960)),
      m_stateStore(new TempFileBuffer(4096)), m_labelTable(new LA_LABEL_ENTRY[LA_LABEL_TABLE_ENTRIES])
{
    std::memset(m_param.get(), 0, sizeof(LA_DECODE_PARAM));
    m_param->iSize = int32_t(sizeof(LA_DECODE_PARAM));
    m_param->pfnGetSample = &LaDecodeThread::CallbackGetSample;
    m_param->pfnIsEmpty = &LaDecodeThread::CallbackIsEmpty;
    m_param->iFour = 4;
    // The plug-in receives the address of m_abort, not its value, so the write in StopDecode
    // reaches an analysis that is already running.
    m_param->piAbortFlag = &m_abort;
    std::memset(m_labelTable.get(), 0, sizeof(LA_LABEL_ENTRY) * LA_LABEL_TABLE_ENTRIES);
    std::memset(&m_info, 0, sizeof m_info);
}

// The order matters: first the progress timer goes, then the worker is stopped, then the report
// and the mapping its text may lie in, and the library last. DeleteNotify has to come before the
// unload because its code lives in the library.
LaDecodeHandler::~LaDecodeHandler()
{
    delete m_timer;
    m_timer = nullptr;
    // This wait is limited to StopWaitMs; when it runs out, m_thread stays set and the unlimited
    // wait below takes over.
    StopDecode();
    // Whatever the plug-in does, its thread must not outlive the block and the
    // stores it writes.
    if (m_thread)
        m_thread->wait();
    delete m_queued;
    delete m_report;
    m_mapping.reset();
    if (m_library.isLoaded()) {
        if (m_pfnDeleteNotify)
            m_pfnDeleteNotify(m_param.get());
        ResetExports();
        m_library.unload();
    }
}

// The pointers lead into the library's code and would dangle after an unload, so this goes with
// each unload. The other methods test them for null before calling, and a null m_pfnGetPluginInfo
// tells onThreadFinished that no plug-in is left to ask.
void LaDecodeHandler::ResetExports()
{
    m_pfnGetPluginInfo = nullptr;
    m_pfnConfigDialog = nullptr;
    m_pfnAnalysis = nullptr;
    m_pfnDataConv = nullptr;
    m_pfnChannelName = nullptr;
    m_pfnDrawItQ = nullptr;
    m_pfnDeleteNotify = nullptr;
    m_pfnSearchPattern = nullptr;
    m_pfnDefaultSettings = nullptr;
    m_pfnSetMsgInfo = nullptr;
}

// Moves all channel numbers by one block of 32 when the mode changes. Leaving the mode adds 32
// (channel 5 becomes 37) and entering it subtracts 32 (37 becomes 5). With force set the new mode
// is only recorded, for a map that already has the right numbers.
void LaDecodeHandler::ShiftChannelMap(bool mode, bool force)
{
    if (mode != m_channelMode && !force) {
        // Reads the old mode, so m_channelMode may be updated only after the loop.
        const int delta = m_channelMode ? 32 : -32;
        for (int32_t &c : m_param->iChannelMap)
            c += delta;
    }
    m_channelMode = mode;
}

// A null array or a count of 0 or less gives an empty list. An index outside the list is stored
// all the same, but the block then keeps the value type and label word it had.
void LaDecodeHandler::SetLabels(const CHINFO *labels, int count, int index)
{
    m_labels.assign(labels, labels + (labels && count > 0 ? count : 0));
    m_labelIndex = index;
    if (index >= 0 && index < int(m_labels.size())) {
        m_param->iValueType = m_labels[size_t(index)].iValueType;
        m_param->iLabelWord = m_labels[size_t(index)].iColorIdx;
    }
}

void LaDecodeHandler::SetChannelCount(int channels)
{
    m_param->iChannelsOffered = channels;
}

void LaDecodeHandler::SetExtraParam(qint64 value)
{
    m_param->i64ExtraValue = value;
}

// Derives the sample period and the row limits for the block. The store is kept as a pointer and
// read again by later runs, so it has to outlive them or be replaced here. Positions in the block
// are sample numbers, that is, picoseconds divided by the period.
void LaDecodeHandler::SetWaveformData(WaveformStore *store, void *second, quint8 flag, quint64 sampleRateHz,
                                      qint64 timeOffsetPs)
{
    m_store = store;
    m_secondStore = second;
    m_storeFlag = flag;
    m_timeOffsetPs = timeOffsetPs;
    // Picoseconds per sample, cut to a whole number: 200 MHz gives 5000 and 300 MHz gives 3333. A
    // rate of 0 gives 1, and a rate above 1 THz would be cut to 0, so the next check raises it to
    // 1. The period is a divisor throughout, hence never 0.
    m_periodPs = sampleRateHz ? qint64(1e9 / double(sampleRateHz) * 1000.0) : 1;
    if (m_periodPs < 1)
        m_periodPs = 1;
    m_param->i64SampleRate = qint64(sampleRateHz);
    const qint64 rows = store ? store->RecordCount() : 0;
    m_param->i64RowCount = rows;
    const qint64 last = rows > 0 ? qint64(store->TimestampAt(rows - 1) / quint64(m_periodPs)) : 0;
    const qint64 first = rows > 0 ? qint64(store->TimestampAt(0) / quint64(m_periodPs)) : 0;
    m_lastRowTimePs = rows > 0 ? qint64(store->TimestampAt(rows - 1)) : 0;
    m_param->i64LastRowSample = last;
    m_param->i64FirstRowSample = first;
    m_param->i64LastRowSample2 = last;
    m_param->pfnGetSample = &LaDecodeThread::CallbackGetSample;
}

// Keeps the pointer as well as the converted values, because ShowConfigDialog converts the cursors
// again before it starts a run. The samples depend on m_periodPs, so the waveform data should be
// set first.
void LaDecodeHandler::SetCursorPositions(const CURSOR_INFO *cursors)
{
    m_cursors = cursors;
    if (!cursors)
        return;
    // Table entry 1 is the trigger cursor, entries 2 to 6 the cursors A to E.
    m_param->i64CursorSamples[0] = cursors->i64CursorPos[CURSOR_INFO::TriggerCursor] / m_periodPs;
    for (int k = 0; k < 5; ++k)
        m_param->i64CursorSamples[k + 1] = cursors->i64CursorPos[k] / m_periodPs;
}

// Stores the reason and returns false, so a failing step can leave with a single return statement.
bool LaDecodeHandler::Refuse(const QString &why)
{
    m_error = why;
    return false;
}

// Loading the path that is already loaded changes nothing and keeps settings and results. Any
// other path first stops the run, drops the results and unloads the old library. A file that loads
// but does not identify itself as a decoder is unloaded again, with the reason in m_error.
bool LaDecodeHandler::LoadPlugin(const QString &path)
{
    if (m_library.isLoaded() && m_library.fileName() == path)
        return true;
    const bool loadedBefore = m_library.isLoaded();
    if (loadedBefore) {
        StopDecode();
        ClearResults();
        if (m_pfnDeleteNotify)
            m_pfnDeleteNotify(m_param.get());
        ResetExports();
        m_library.unload();
    }
    m_error.clear();
    m_library.setFileName(path);
    if (!m_library.load())
        return Refuse(tr("Cannot load the decoder %1: %2").arg(path, m_library.errorString()));

    m_pfnGetPluginInfo = reinterpret_cast<LaGetPluginInfoFn>(m_library.resolve("GetPluginInfo"));
    std::memset(&m_info, 0, sizeof m_info);
    // GetPluginInfo is the one export that must exist; it also has to succeed, report the expected
    // interface number and give a name that is not empty. The remaining exports are optional and
    // are tested where they are used.
    if (!m_pfnGetPluginInfo || !m_pfnGetPluginInfo(&m_info) ||
        m_info.iInterface != int32_t(LA_PLUGIN_INTERFACE) || !m_info.szName[0]) {
        ResetExports();
        m_library.unload();
        return Refuse(tr("%1 is not a decoder plug-in").arg(QFileInfo(path).fileName()));
    }
    // The name comes from foreign code and may fill the whole field, so the last byte is forced to
    // 0 before anything reads it as text.
    m_info.szName[sizeof m_info.szName - 1] = 0;
    m_pfnConfigDialog = reinterpret_cast<LaConfigDialogFn>(m_library.resolve("ConfigDialog"));
    m_pfnAnalysis = reinterpret_cast<LaAnalysisFn>(m_library.resolve("Analysis"));
    m_pfnDataConv = reinterpret_cast<LaDataConvFn>(m_library.resolve("DataConv"));
    m_pfnChannelName = reinterpret_cast<LaChannelNameFn>(m_library.resolve("ChannelName"));
    m_pfnDrawItQ = reinterpret_cast<LaDrawItQFn>(m_library.resolve("DrawItQ"));
    m_pfnDeleteNotify = reinterpret_cast<LaDeleteNotifyFn>(m_library.resolve("DeleteNotify"));
    m_pfnSearchPattern = reinterpret_cast<LaSearchPatternFn>(m_library.resolve("SearchPattern"));
    m_pfnDefaultSettings = reinterpret_cast<LaDefaultSettingsFn>(m_library.resolve("DefaultSettings"));
    m_pfnSetMsgInfo = reinterpret_cast<LaSetMsgInfoFn>(m_library.resolve("SetMsgInfo"));

    // The working folder and the label table are sent before the default settings are asked for,
    // so the plug-in already has them when it chooses its defaults.
    if (m_pfnSetMsgInfo)
        SendMessages();
    if (m_pfnDefaultSettings && loadedBefore)
        ResetToDefaults();
    // Settings applied shortly before the load keep their valid mark, but just for this one load.
    // Without them the mark is dropped, and the next StartDecode fetches defaults and opens the
    // configuration dialog.
    if (m_settingsJustLoaded)
        m_settingsJustLoaded = false;
    else
        m_settingsValid = false;
    // The plug-in's flags decide how the report text travels: in pieces through the row callback,
    // or in a named shared memory block. TakeReportText follows the same choice.
    m_rowCallbackMode = (m_info.u32Flags & LA_INFO_ROW_CALLBACK) != 0;
    m_param->pfnRowCallback = m_rowCallbackMode ? &LaDecodeThread::CallbackRow : nullptr;
    return true;
}

// Needs m_pfnSetMsgInfo to be set; LoadPlugin checks that before the call. Labels other than
// channels and buses are left out of the table.
void LaDecodeHandler::SendMessages()
{
    m_workingDirectory = GetWorkingDirectory().toLocal8Bit();
    char work[260] = {};
    // At most 259 bytes are copied into the zeroed buffer of 260, so a long path is cut but still
    // ends with a NUL.
    std::memcpy(work, m_workingDirectory.constData(), size_t(qMin(m_workingDirectory.size(), 259)));
    m_pfnSetMsgInfo(LA_MSG_WORKING_DIR, work);

    std::memset(m_labelTable.get(), 0, sizeof(LA_LABEL_ENTRY) * LA_LABEL_TABLE_ENTRIES);
    int e = 0;
    for (const CHINFO &label : m_labels) {
        if (label.iLabelType != LABEL_CHANNEL && label.iLabelType != LABEL_BUS)
            continue;
        const int channels = label.iLabelType == LABEL_CHANNEL ? 1 : label.iChCount;
        // Stops one entry short of the table's end, so the last entry stays zero even when the
        // labels would fill more.
        for (int c = 0; c < channels && e < LA_LABEL_TABLE_ENTRIES - 1; ++c, ++e) {
            LA_LABEL_ENTRY &entry = m_labelTable[size_t(e)];
            entry.iChannel = label.piChList && c < label.iChCount ? label.piChList[c] : 0;
            // Only the first entry of a label carries its name. One byte less than the field is
            // copied, which keeps the terminator from the memset.
            if (c == 0)
                std::memcpy(entry.szName, label.szLabelName, sizeof entry.szName - 1);
            // The kind tells where an entry stands in its label. A single channel gives 1; a bus
            // of four channels gives 2, 3, 3, 9999; a bus of one channel gives just 2, since the
            // test for the first entry comes before the test for the last.
            if (label.iLabelType == LABEL_CHANNEL)
                entry.iKind = 1;
            else if (c == 0)
                entry.iKind = 2;
            else
                entry.iKind = c == channels - 1 ? 9999 : 3;
        }
    }
    // The message passes the address of a pointer to the table. Both the pointer and the table are
    // members, so they remain valid after this call returns.
    m_labelTableAddress = m_labelTable.get();
    m_pfnSetMsgInfo(LA_MSG_LABEL_TABLE, &m_labelTableAddress);

    int32_t quadruples[1] = {-1};
    m_pfnSetMsgInfo(LA_MSG_QUADRUPLES, quadruples);
}

// The plug-in fills in its defaults first and the stored record is laid over them, so the order
// decides which value wins. Options and the setting word are taken only when their valid marks are
// set, the channel map and channel count whenever there is a record. The noReport choice is kept
// for later runs.
void LaDecodeHandler::LoadDefaultSettings(const DecodeDataSetting *setting, bool noReport)
{
    if (m_pfnDefaultSettings)
        m_pfnDefaultSettings(m_param.get(), setting, noReport);
    if (setting) {
        // The fields lie unaligned in the packed record: read as copies.
        if (setting->fOptionValid) {
            for (int i = 0; i < 3; ++i)
                m_param->iSettings[i] = qint32(setting->iOptionValue[i]);
        }
        if (setting->fValueValid)
            m_param->iSettingWord = qint16(setting->i16Value);
        for (int i = 0; i < DecodeDataSetting::ChannelSlots; ++i)
            m_param->iChannelMap[i] = qint16(setting->i16Channel[i]);
        m_param->iChannelsUsed = qint16(setting->i16ChannelCount);
    }
    m_noReport = noReport;
    m_settingsValid = true;
}

// Clears the channel count before asking, so a count from earlier settings cannot pass for a
// default. A plug-in without the export leaves the settings and their valid mark as they are.
void LaDecodeHandler::ResetToDefaults()
{
    if (!m_pfnDefaultSettings)
        return;
    m_param->iChannelsUsed = 0;
    m_pfnDefaultSettings(m_param.get(), nullptr, false);
    m_settingsValid = true;
}

// With process id 6699 and an address ending in 0045F0C0, a library named libx.so gives
// "TMP1A2B_0045F0C0_LIBX.SO". The telling parts come first because the name is cut to 31
// characters, which shortens only the end of a long file name.
QString LaDecodeHandler::MappingName() const
{
    // The process id keeps two instances of the program apart; the handler's
    // address keeps the labels apart.
    const QString name = QStringLiteral("TMP%1_%2_%3")
                             .arg(QCoreApplication::applicationPid(), 0, 16)
                             .arg(quint32(quintptr(this)), 8, 16, QLatin1Char('0'))
                             .arg(QFileInfo(m_library.fileName()).fileName())
                             .toUpper();
    return name.left(31);
}

// Resets what the previous run left in the block. The result pointers go back to null so that a
// plug-in that fails early cannot hand its predecessor's arrays to TakeResults. Since the abort
// flag is cleared here, calling this during a run would cancel a pending stop; a queued run is
// therefore prepared only in onThreadFinished.
void LaDecodeHandler::PrepareRun()
{
    m_param->iAfterAccepted = 0;
    std::memset(m_param->szMappingName, 0, sizeof m_param->szMappingName);
    // An empty name is what the plug-in sees when no report is wanted.
    if (!m_noReport) {
        const QByteArray name = MappingName().toLatin1();
        std::memcpy(m_param->szMappingName, name.constData(), size_t(qMin(name.size(), 31)));
    }
    m_param->piResultCodes = nullptr;
    m_param->pi64ResultPositions = nullptr;
    m_param->pResultReserved = nullptr;
    m_param->iBeforeSettingWord = 0;
    m_abort = 0;
    m_param->piAbortFlag = &m_abort;
    m_param->iProgress = 0;
    m_rowStoreRefused = false;
    m_rowStoreEnded = false;
    m_rowStoreWritten = false;
    m_runRefused = false;
}

// Returns true when a run was started or queued. False means no library, nothing to decode, or a
// dialog that was refused or could not be shown.
bool LaDecodeHandler::StartDecode()
{
    ClearResults();
    if (!m_library.isLoaded())
        return false;
    // The valid mark is set before the dialog opens, because an accepted dialog calls StartDecode
    // again and would otherwise end up here a second time. After a refused dialog the next call
    // runs with the defaults.
    if (!m_settingsValid) {
        if (m_pfnDefaultSettings) {
            m_param->iChannelsUsed = 0;
            m_pfnDefaultSettings(m_param.get(), nullptr, false);
        }
        m_settingsValid = true;
        return ShowConfigDialog(nullptr);
    }
    // An empty store counts as a finished run with zero results: progress jumps to 1000 and no
    // thread is created.
    if (!m_store || m_store->RecordCount() == 0) {
        m_resultCount = 0;
        m_resultsValid = true;
        emit sig_DecodeProgress(1000, StateFinished);
        if (!m_thread)
            m_running = false;
        return false;
    }
    emit sig_DecodeProgress(0, StateDecoding);
    auto *thread = new LaDecodeThread(this, m_param.get(), m_pfnAnalysis, m_store, m_periodPs);
    connect(thread, &LaDecodeThread::sig_Exception, this, &LaDecodeHandler::sig_Exception,
            Qt::QueuedConnection);
    // The connection is queued, so the check runs in the handler's thread, where m_thread is
    // changed. A signal that was still under way when StopDecode cleared m_thread no longer
    // matches and is dropped.
    connect(
        thread, &LaDecodeThread::sig_Done, this,
        [this, thread](int count) {
            // A run that was stopped, or replaced, reports nothing.
            if (thread == m_thread)
                emit sig_resultReady(this, count);
        },
        Qt::QueuedConnection);
    // At most one run waits. A newer request replaces the waiting one, which was never started and
    // can be deleted directly.
    delete m_queued;
    m_queued = nullptr;
    // The running analysis still uses the shared block, so the new thread is only parked and
    // onThreadFinished starts it. The timer pauses so that the old run's progress is not shown as
    // the new one's.
    if (m_running) {
        m_queued = thread;
        if (m_timer)
            m_timer->stop();
    } else {
        PrepareRun();
        m_thread = thread;
        m_running = true;
        thread->start();
        EnsureProgressTimer()->start(100);
    }
    m_settingsJustLoaded = false;
    return true;
}

// Returns what StartDecode returns when the user accepts, and false otherwise.
bool LaDecodeHandler::ShowConfigDialog(void *widget)
{
    if (!m_pfnConfigDialog)
        return false;
    m_param->u32Flags &= ~uint32_t(LA_FLAG_CHANNEL_POD_SHIFT);
    if (m_param->iChannelsOffered <= 0)
        m_param->iChannelsOffered = 32;
    // Cleared before the call, so an acceptance left from an earlier dialog is not taken for a new
    // one. Only the value 1 counts as accepted.
    m_param->iAccepted = 0;
    m_pfnConfigDialog(m_param.get(), widget);
    if (m_param->iAccepted != 1)
        return false;
    m_settingsValid = true;
    // The cursors may have moved since they were last converted, and the block holds samples
    // rather than a live view.
    SetCursorPositions(m_cursors);
    return StartDecode();
}

// Raises the abort flag and waits up to StopWaitMs for the thread. If the thread does not end in
// time, m_running and m_thread stay set, so the stores it writes are not released under it, and
// the caller gets false. The flag stays raised until the next PrepareRun.
bool LaDecodeHandler::StopDecode()
{
    const bool wasRunning = m_running.load();
    m_abort = 1;
    bool stopped = true;
    if (m_thread && m_thread->isRunning())
        stopped = m_thread->wait(StopWaitMs);
    if (stopped) {
        // Has to be false before ClearResults below, which releases the stores only when no run is
        // active.
        m_running = false;
        m_thread = nullptr;
    }
    if (m_timer)
        m_timer->stop();
    delete m_queued;
    m_queued = nullptr;
    if (wasRunning && stopped)
        ClearResults();
    if (!stopped)
        emit sig_Exception(tr("The decoder did not stop within %1 s").arg(StopWaitMs / 1000));
    return stopped;
}

// Frees the stores together with the pointers into them. HasResults and GroupSizeAt test these
// pointers, so one left behind would lead to released memory.
void LaDecodeHandler::ReleaseRunStores()
{
    m_rowStore->Remove();
    m_codeBuffer.Release();
    m_positionBuffer.Release();
    m_stateStore->Remove();
    m_codes = nullptr;
    m_positions = nullptr;
    m_stateBytes = nullptr;
    m_stateCount = 0;
}

// Invalidates the results at once, even during a run. The report is cleared before the mapping is
// closed, because its source text may lie in that mapping.
void LaDecodeHandler::ClearResults()
{
    m_resultsValid = false;
    m_resultCount = 0;
    // No real window starts at -1, so the next BuildVisibleRows builds its rows afresh.
    m_windowFrom = m_windowTo = -1;
    m_rows.clear();
    if (m_report)
        m_report->Clear();
    m_mapping.reset();
    m_reportText = nullptr;
    // A running decode still writes these; its successor releases them.
    if (!m_running) {
        ReleaseRunStores();
        if (m_pfnDeleteNotify)
            m_pfnDeleteNotify(m_param.get());
    }
}

// Takes one piece of report text. A null pointer with length 0 marks the end; a null pointer with
// another length, a negative length or a piece above MaxRowPiece is refused. The flags remember
// what happened, since the plug-in may ignore the return value, and TakeReportText turns them into
// a message.
bool LaDecodeHandler::AppendRowText(const char *bytes, qint32 length)
{
    if (!bytes && length == 0) {
        m_rowStoreEnded = true;
        return m_rowStore->Append(nullptr, 0);
    }
    m_rowStoreWritten = true;
    if (!bytes || length < 0 || length > MaxRowPiece) {
        m_rowStoreRefused = true;
        return false;
    }
    return m_rowStore->Append(bytes, length);
}

// Copies the plug-in's arrays into the handler's own buffers and checks the copy, so later reads
// do not depend on the plug-in's memory. Returns the count, or 0 with the reason in refusal.
// Having no results is not an error and leaves refusal untouched.
int LaDecodeHandler::TakeResults(int count, QString *refusal)
{
    LA_DECODE_PARAM *p = m_param.get();
    m_codes = nullptr;
    m_positions = nullptr;
    if (count <= 0 || !p->piResultCodes || !p->pi64ResultPositions)
        return 0;
    if (count > MaxResultCount) {
        m_runRefused = true;
        *refusal = tr("Decoder error: %1 results is more than the host takes").arg(count);
        return 0;
    }
    // Codes take 4 bytes and positions 8. The product is formed in 64 bits so that a large count
    // cannot overflow an int.
    const void *codes = m_codeBuffer.Store(p->piResultCodes, qint64(count) * 4);
    const void *positions =
        codes ? m_positionBuffer.Store(p->pi64ResultPositions, qint64(count) * 8) : nullptr;
    if (!codes || !positions) {
        m_codeBuffer.Release();
        m_positionBuffer.Release();
        m_runRefused = true;
        *refusal = LaPluginLayout::Is64
                       ? tr("Memory not enough!")
                       : tr("Memory not enough, it's recommeded to switch to x64 environment for "
                            "better experience!");
        return 0;
    }
    // Positions must be ascending sample numbers whose times fit 64 bits.
    const qint64 *pos = static_cast<const qint64 *>(positions);
    // The largest sample number whose time still fits: at 5000 ps per sample it is
    // 1844674407370955. Thanks to this check, later products of position and period need no test
    // of their own.
    const qint64 limit = std::numeric_limits<qint64>::max() / m_periodPs;
    for (int i = 0; i < count; ++i) {
        // Equal neighbours are allowed, as they form a group. Falling positions are not, because
        // FindResultRange searches them by bisection.
        if (pos[i] < 0 || pos[i] > limit || (i > 0 && pos[i] < pos[i - 1])) {
            *refusal =
                tr("Decoder error: result %1 has the position %2, out of order or range").arg(i).arg(pos[i]);
            m_codeBuffer.Release();
            m_positionBuffer.Release();
            m_runRefused = true;
            return 0;
        }
    }
    m_codes = static_cast<const qint32 *>(codes);
    m_positions = pos;
    // The block must point at the copies before BuildResultStates runs, since that calls the
    // plug-in for each group's text.
    p->piHostCodes = reinterpret_cast<const int32_t *>(m_codes);
    p->pi64HostPositions = reinterpret_cast<const int64_t *>(m_positions);
    BuildResultStates(count);
    return count;
}

bool LaDecodeHandler::GroupText(int first, int size, QByteArray &text) const
{
    char buffer[LA_TEXT_BUFFER];
    const bool ok = GroupText(first, size, buffer);
    text = QByteArray(buffer);
    return ok;
}

// Asks the plug-in for the text of size results starting at first. The buffer must hold
// LA_TEXT_BUFFER bytes and size must not exceed LA_MAX_GROUP; GroupAt and BuildResultStates keep
// to that limit. The call may also change the colours in the block, which the row builders read
// right afterwards.
bool LaDecodeHandler::GroupText(int first, int size, char *buffer) const
{
    std::memset(buffer, 0, LA_TEXT_BUFFER);
    bool ok = false;
    if (m_pfnDataConv && size > 0) {
        // One result is passed as its plain code. Several are passed as the address of an array
        // led by their number: codes 7, 8 and 9 become {3, 7, 8, 9}. The flag tells the plug-in
        // which of the two the argument is, so it has to match on each call.
        if (size == 1) {
            m_param->u32Flags &= ~uint32_t(LA_FLAG_GROUP_VALUE);
            ok = m_pfnDataConv(m_param.get(), intptr_t(m_codes[first]), buffer, LA_TEXT_BUFFER);
        } else {
            int32_t group[LA_MAX_GROUP + 1];
            group[0] = size;
            std::memcpy(group + 1, m_codes + first, size_t(size) * 4);
            m_param->u32Flags |= LA_FLAG_GROUP_VALUE;
            ok = m_pfnDataConv(m_param.get(), reinterpret_cast<intptr_t>(group), buffer, LA_TEXT_BUFFER);
            m_param->u32Flags &= ~uint32_t(LA_FLAG_GROUP_VALUE);
        }
    }
    // Ends the text even if the plug-in filled the whole buffer.
    buffer[LA_TEXT_BUFFER - 1] = 0;
    return ok;
}

// Writes one byte per result: the group size in the low five bits, plus 0x20 if the group is not
// drawn. Positions 10, 10, 10, 14 give 3, 3, 3, 1, and if the last one is idle its byte is 0x21.
// GroupSizeAt can then read a size without comparing positions.
void LaDecodeHandler::BuildResultStates(int count)
{
    // Read by the progress timer, which reports this phase as a state of its own.
    m_building = true;
    m_param->iProgress = 0;
    m_stateStore->Remove();
    m_stateBytes = nullptr;
    m_stateCount = 0;
    constexpr int kChunk = 4096;
    char chunk[kChunk];
    int filled = 0;
    char text[LA_TEXT_BUFFER];
    int done = 0;
    for (int i = 0; i < count;) {
        // An abort drops the partial bytes. m_stateBytes stays null, so GroupSizeAt falls back to
        // counting.
        if (m_abort) {
            m_stateStore->Append(nullptr, 0);
            m_stateStore->Remove();
            m_building = false;
            return;
        }
        int size = 1;
        // A run of equal positions longer than LA_MAX_GROUP is split, and the remainder starts a
        // new group at the same position.
        while (i + size < count && size < LA_MAX_GROUP && m_positions[i + size] == m_positions[i])
            ++size;
        const bool drawn = GroupText(i, size, text);
        const quint8 state = quint8(size) | ((!drawn || StartsWithIdle(text)) ? 0x20 : 0);
        for (int k = 0; k < size; ++k) {
            chunk[filled++] = char(state);
            if (filled == kChunk) {
                m_stateStore->Append(chunk, filled);
                filled = 0;
            }
            // Updates the progress once per 256 results, in thousandths: 256 of 1024 results show
            // as 250.
            if ((++done & 0xFF) == 0)
                m_param->iProgress = int32_t(qint64(done) * 1000 / count);
        }
        i += size;
    }
    if (filled > 0)
        m_stateStore->Append(chunk, filled);
    m_stateStore->Append(nullptr, 0);
    m_stateBytes = m_stateStore->Map(1);
    // If fewer bytes could be mapped than there are results, the sizes beyond them are counted by
    // GroupAt.
    m_stateCount = m_stateBytes ? qMin<qint64>(count, m_stateStore->MappedLength()) : 0;
    m_building = false;
}

// Finds the finished run's report text and hands it to the report. Whenever the text is refused or
// absent the report gets a null source, so it does not go on showing an earlier one.
void LaDecodeHandler::TakeReportText()
{
    const bool colourHeader = (m_info.u32Flags & LA_INFO_COLOR_HEADER) != 0;
    const char *text = nullptr;
    qint64 length = 0;
    QString refusal;
    if (m_runRefused) {
        // Nothing of a refused run is shown.
    } else if (m_rowCallbackMode) {
        // A run that failed early wrote no text at all: an empty report.
        const bool wrote = m_rowStoreWritten || m_rowStoreEnded;
        // A refused piece is named before a missing end, because it is the more exact reason when
        // both apply.
        if (wrote && m_rowStoreRefused)
            refusal = tr("Decoder error: the decoder passed a report piece of an invalid length");
        else if (wrote && !m_rowStoreEnded)
            refusal = tr("Decoder error: the report text has no end");
        else if (wrote && m_rowStore->HasError())
            refusal = m_rowStore->ErrorString();
        if (refusal.isEmpty() && m_rowStoreEnded) {
            text = reinterpret_cast<const char *>(m_rowStore->Map(1));
            length = text ? m_rowStore->MappedLength() : 0;
        }
    } else {
        // The mapping is kept as a member because the text is read in place; it stays open until
        // ClearResults or the destructor closes it. A block that cannot be opened gives an empty
        // report without a message.
        m_mapping.reset(new platform::NamedSharedMemory);
        if (m_mapping->open(QString::fromLatin1(m_param->szMappingName), false)) {
            text = static_cast<const char *>(m_mapping->data());
            length = m_mapping->size();
        } else {
            m_mapping.reset();
        }
    }
    // The text must end within what the host can read of it.
    if (text && !std::memchr(text, 0, size_t(length))) {
        refusal = tr("Decoder error: the report text has no end");
        text = nullptr;
    }
    if (!refusal.isEmpty())
        emit sig_Exception(refusal);
    m_reportText = text;
    m_report->SetSource(text, colourHeader, m_periodPs, m_timeOffsetPs, m_rowCallbackMode);
}

// Ends a run in the handler's thread. With another run waiting, the finished one's results are
// passed over and the waiting one starts. Otherwise the report is taken first and the results are
// marked valid after it, so whoever reacts to the final progress signal finds both ready.
void LaDecodeHandler::onThreadFinished(QObject *, int iAnalysisCount)
{
    if (m_queued) {
        LaDecodeThread *next = m_queued;
        m_queued = nullptr;
        // The previous analysis is over at this point, so its result pointers and abort flag may
        // be reset.
        PrepareRun();
        m_thread = next;
        m_running = true;
        next->start();
        EnsureProgressTimer()->start(100);
        return;
    }
    if (m_timer)
        m_timer->stop();
    // An aborted run counts as zero results, whatever the analysis returned.
    const int count = m_abort ? 0 : iAnalysisCount;
    m_windowFrom = m_windowTo = -1;
    if (!m_pfnGetPluginInfo) {
        m_running = false;
        emit sig_DecodeProgress(1000, StateFinished);
        return;
    }
    m_bit15 = (m_param->u32Flags & LA_FLAG_BIT15) ? 1 : 0;
    // Gives the plug-in's drawing another chance with the new results after an exception had
    // switched it off.
    m_drawFailed = false;
    LA_PLUGIN_INFO info;
    std::memset(&info, 0, sizeof info);
    // The plug-in is asked again because its answer may depend on the run. The answer goes into a
    // local copy first, so a failing call leaves the earlier m_info in place.
    if (m_pfnGetPluginInfo(&info)) {
        info.szName[sizeof info.szName - 1] = 0;
        m_info = info;
    }
    if (!m_noReport) {
        if (!m_report)
            m_report = new LaDecodeReport;
        TakeReportText();
    }
    m_resultCount = count;
    m_resultsValid = true;
    m_thread = nullptr;
    m_running = false;
    emit sig_DecodeProgress(1000, StateFinished);
}

// Runs the analysis in the calling thread and returns when it is done. It does nothing while a
// worker is running, since both would share the block. False also covers an aborted run and one
// without results.
bool LaDecodeHandler::DecodeNow()
{
    ClearResults();
    if (!m_library.isLoaded() || m_running)
        return false;
    if (!m_store || m_store->RecordCount() == 0) {
        m_resultCount = 0;
        m_resultsValid = true;
        emit sig_DecodeProgress(1000, StateFinished);
        return false;
    }
    // PrepareRun fills in the mapping name only when a report is wanted, so the mark is lifted for
    // that call and then put back. onThreadFinished sees the original choice again.
    const bool noReport = m_noReport;
    m_noReport = false;
    PrepareRun();
    m_noReport = noReport;
    if (!m_pfnAnalysis)
        return false;
    LaDecodeThread runner(this, m_param.get(), m_pfnAnalysis, m_store, m_periodPs);
    QString exception;
    qint32 count = 0;
    {
        // The lock covers just the analysis. It is released before the signals below, so their
        // receivers do not run while holding it.
        QMutexLocker lock(&LaDecodeThread::DecodeMutex());
        count = runner.RunAnalysis(&exception);
    }
    if (!exception.isEmpty())
        emit sig_Exception(exception);
    if (m_abort || count <= 0)
        return false;
    onThreadFinished(nullptr, count);
    return true;
}

void LaDecodeHandler::onDecodeProgressTimer()
{
    emit sig_DecodeProgress(m_param->iProgress, m_building ? StateBuildingStates : StateDecoding);
}

// Creates the timer on first use and returns the same one afterwards.
QTimer *LaDecodeHandler::EnsureProgressTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &LaDecodeHandler::onDecodeProgressTimer);
    }
    return m_timer;
}

DecoderSettingsBlock LaDecodeHandler::SettingsBlock() const
{
    DecoderSettingsBlock block;
    block.iSettingWord = m_param->iSettingWord;
    block.i64SampleRate = m_param->i64SampleRate;
    std::memcpy(block.iSettings, m_param->iSettings, sizeof block.iSettings);
    std::memcpy(block.iChannelMap, m_param->iChannelMap, sizeof block.iChannelMap);
    block.iChannelsUsed = m_param->iChannelsUsed;
    block.u32Flags = m_param->u32Flags;
    return block;
}

// Versions up to 101 leave the channel count alone and versions up to 104 leave the flags alone. A
// block of version 103 thus sets the channel count but keeps the current flags.
void LaDecodeHandler::ApplySettingsBlock(const DecoderSettingsBlock &block, int version)
{
    m_param->iSettingWord = block.iSettingWord;
    m_param->i64SampleRate = block.i64SampleRate;
    std::memcpy(m_param->iSettings, block.iSettings, sizeof block.iSettings);
    std::memcpy(m_param->iChannelMap, block.iChannelMap, sizeof block.iChannelMap);
    if (version > 101)
        m_param->iChannelsUsed = block.iChannelsUsed;
    if (version > 104)
        m_param->u32Flags = block.u32Flags;
    m_settingsValid = true;
    // Lets these settings keep their valid mark through the next LoadPlugin, as settings may be
    // read before their plug-in is loaded.
    m_settingsJustLoaded = true;
}

void LaDecodeHandler::SaveSettings(vXDataStream &out, int version) const
{
    SettingsBlock().Write(out, version);
}

// Reads into a local block first, so a failed read leaves the current settings unchanged.
bool LaDecodeHandler::LoadSettings(vXDataStream &in, int version)
{
    DecoderSettingsBlock block;
    if (!block.Read(in, version))
        return false;
    ApplySettingsBlock(block, version);
    return true;
}

// Goes through a settings block so that only the settings are copied. The other handler's
// callbacks, abort flag and result pointers must not get into this one's block.
void LaDecodeHandler::CopySettingsFrom(const LA_DECODE_PARAM &o)
{
    DecoderSettingsBlock b;
    b.iSettingWord = o.iSettingWord;
    b.i64SampleRate = o.i64SampleRate;
    std::memcpy(b.iSettings, o.iSettings, sizeof b.iSettings);
    std::memcpy(b.iChannelMap, o.iChannelMap, sizeof b.iChannelMap);
    b.iChannelsUsed = o.iChannelsUsed;
    b.u32Flags = o.u32Flags;
    CopySettingsFrom(b);
}

// Takes all fields regardless of version, unlike ApplySettingsBlock.
void LaDecodeHandler::CopySettingsFrom(const DecoderSettingsBlock &b)
{
    m_param->iSettingWord = b.iSettingWord;
    m_param->i64SampleRate = b.i64SampleRate;
    std::memcpy(m_param->iSettings, b.iSettings, sizeof b.iSettings);
    std::memcpy(m_param->iChannelMap, b.iChannelMap, sizeof b.iChannelMap);
    m_param->iChannelsUsed = b.iChannelsUsed;
    m_param->u32Flags = b.u32Flags;
    m_settingsValid = true;
    m_settingsJustLoaded = true;
}

// Uses the plug-in's default channel number while no count is set, and limits the reported number
// to 0 to 256. The returned map is the block's own array, so it changes with the settings.
const qint32 *LaDecodeHandler::GetChannelMap(int *count) const
{
    const int n = m_param->iChannelsUsed > 0 ? m_param->iChannelsUsed : m_info.iDefaultChannels;
    if (count)
        *count = qBound(0, n, 256);
    return m_param->iChannelMap;
}

QString LaDecodeHandler::ChannelText(int index) const
{
    if (!m_pfnChannelName)
        return QString();
    char text[LA_TEXT_BUFFER] = {};
    if (!m_pfnChannelName(m_param.get(), index, text, LA_TEXT_BUFFER))
        return QString();
    text[LA_TEXT_BUFFER - 1] = 0;
    return QString::fromLatin1(text);
}

// Drops the part before the first blank: "A0 Chip Select" gives "Chip Select", while a text
// without a blank comes back whole.
QString LaDecodeHandler::ChannelSignalName(int index) const
{
    const QString text = ChannelText(index);
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.mid(blank + 1);
}

// Returns the pointer the plug-in gave, not a copy, so it should not be kept beyond the plug-in's
// unload.
const int32_t *LaDecodeHandler::GetReportLayout()
{
    if (!m_pfnGetPluginInfo)
        return nullptr;
    LA_PLUGIN_INFO info;
    std::memset(&info, 0, sizeof info);
    if (!m_pfnGetPluginInfo(&info))
        return nullptr;
    return info.piSizeHints;
}

// The position and code pointers are already set while a run is finishing, but m_resultsValid
// follows only in onThreadFinished. Testing both keeps readers away from a half finished run.
bool LaDecodeHandler::HasResults() const
{
    return m_resultsValid && m_resultCount > 0 && m_pfnDataConv && m_positions && m_codes;
}

// Returns 0 for an index out of range, which is also a possible time; callers that must tell them
// apart check the index themselves.
quint64 LaDecodeHandler::ResultTime(qint64 index) const
{
    if (!m_positions || index < 0 || index >= m_resultCount)
        return 0;
    return quint64(m_positions[index] * m_periodPs);
}

quint64 LaDecodeHandler::FirstResultTime() const
{
    return HasResults() ? ResultTime(0) : 0;
}

int LaDecodeHandler::GroupSizeAt(int index) const
{
    if (m_stateBytes && index < m_stateCount) {
        const int size = m_stateBytes[index] & 0x1F;
        // The limit keeps the group inside the results that remain: a size of 3 read at the very
        // last index comes back as 1.
        return qBound(1, size, int(m_resultCount) - index);
    }
    return GroupAt(index);
}

int LaDecodeHandler::GroupAt(int index) const
{
    int size = 1;
    while (index + size < m_resultCount && size < LA_MAX_GROUP &&
           m_positions[index + size] == m_positions[index])
        ++size;
    return size;
}

// Finds the results to draw for a window, widened by one position on each side so that a result
// reaching in from outside is included. With a period of 1000 ps and positions 10, 20, 20, 30, 40,
// the window 25000 to 32000 ps first gives indexes 3 and 4. Widening makes that 2 to 4, and
// keeping equal positions together makes it 1 to 4.
bool LaDecodeHandler::FindResultRange(quint64 fromPs, quint64 toPs, qint64 &first, qint64 &last) const
{
    if (!HasResults())
        return false;
    const auto lowerBound = [this](quint64 ps, qint64 from) {
        // Limited before the division, so an end time beyond the signed range does not turn into a
        // negative sample.
        const qint64 sample =
            qint64(qMin<quint64>(ps, quint64(std::numeric_limits<qint64>::max())) / quint64(m_periodPs));
        return qint64(std::lower_bound(m_positions + from, m_positions + m_resultCount, sample) -
                      m_positions);
    };
    first = lowerBound(fromPs, 0);
    last = lowerBound(toPs, first);
    first = qMax<qint64>(0, first - 1);
    while (first > 0 && m_positions[first - 1] == m_positions[first])
        --first;
    last = qMin<qint64>(m_resultCount - 1, last + 1);
    while (last + 1 < m_resultCount && m_positions[last + 1] == m_positions[last])
        ++last;
    return true;
}

// Builds one row per group and keeps the list, so a repaint of the same window makes no plug-in
// calls. ClearResults and onThreadFinished reset the remembered window, which forces a rebuild.
QList<LA_DECODE_DATA> LaDecodeHandler::BuildVisibleRows(quint64 fromPs, quint64 toPs)
{
    if (!HasResults()) {
        m_rows.clear();
        return m_rows;
    }
    if (qint64(fromPs) == m_windowFrom && qint64(toPs) == m_windowTo)
        return m_rows;
    m_rows.clear();
    qint64 first = 0, last = -1;
    FindResultRange(fromPs, toPs, first, last);
    QByteArray text;
    for (int i = int(first); i <= last;) {
        const int size = GroupSizeAt(i);
        // White on black is set before each call. A plug-in that sets no colours for a group would
        // otherwise pass on those of the group before.
        m_param->u32TextColor = 0xFFFFFF;
        m_param->u32BackColor = 0;
        const bool drawn = GroupText(i, size, text);
        LA_DECODE_DATA row;
        row.i64Time = m_positions[i] * m_periodPs;
        row.u32TextColor = m_param->u32TextColor;
        row.u32BackColor = m_param->u32BackColor;
        row.strText = QString::fromLatin1(text);
        row.fIdle = (!drawn || StartsWithIdle(text.constData())) ? 1 : 0;
        m_rows.append(row);
        i += size;
    }
    m_windowFrom = qint64(fromPs);
    m_windowTo = qint64(toPs);
    return m_rows;
}

bool LaDecodeHandler::ResultRow(qint64 index, LA_DECODE_DATA &row) const
{
    if (!HasResults() || index < 0 || index >= m_resultCount)
        return false;
    QByteArray text;
    const bool drawn = GroupText(int(index), GroupSizeAt(int(index)), text);
    row.i64Time = m_positions[index];
    row.u32TextColor = m_param->u32TextColor;
    row.u32BackColor = m_param->u32BackColor;
    row.strText = QString::fromLatin1(text);
    row.fIdle = (!drawn || StartsWithIdle(text.constData())) ? 1 : 0;
    return true;
}

// Succeeds for each valid index, even if the plug-in could not convert the code; the text may then
// be empty. The group is counted from index onward.
bool LaDecodeHandler::ResultText(int index, QByteArray &text) const
{
    if (!HasResults() || index < 0 || index >= m_resultCount)
        return false;
    GroupText(index, GroupAt(index), text);
    return true;
}

// Steps through the groups with m_exportIndex, which moves on with each call until the results run
// out. A row ends where the next group starts, and the last one ends at the time of the last
// record. At 5000 ps per sample, positions 10, 10, 14 give a first row from 50000 to 70000 ps and
// set the index to 2.
bool LaDecodeHandler::NextExportRow(DecodeExportRow &row)
{
    if (!HasResults() || m_exportIndex >= m_resultCount)
        return false;
    const int i = m_exportIndex;
    const int size = GroupAt(i);
    QByteArray text;
    GroupText(i, size, text);
    row.startPs = quint64(m_positions[i] * m_periodPs);
    row.endPs =
        i + size < m_resultCount ? quint64(m_positions[i + size] * m_periodPs) : quint64(m_lastRowTimePs);
    row.text = text.left(63);
    m_exportIndex = i + size;
    return true;
}

// Looks for the nearest result strictly after or before timePs whose text contains the pattern,
// and returns its time or -1. With found set on entry the scan starts at lastIndex instead of the
// end of the list, which spares repeated searches the way there. From sample 20 in positions 10,
// 20, 20, 30, a forward search begins at index 3 and a backward one at index 0.
qint64 LaDecodeHandler::SearchResultText(qint64 timePs, bool forward, const QByteArray &pattern,
                                         int &lastIndex, bool &found)
{
    if (!HasResults()) {
        found = false;
        return -1;
    }
    const qint64 sample = timePs / m_periodPs;
    QByteArray text;
    const auto hit = [&](int i) {
        ResultText(i, text);
        if (!text.contains(pattern))
            return false;
        lastIndex = i;
        found = true;
        return true;
    };
    if (forward) {
        int i = found ? qBound(0, lastIndex, m_resultCount - 1) : 0;
        while (i < m_resultCount && m_positions[i] <= sample)
            ++i;
        for (; i < m_resultCount; ++i) {
            // Tests only the first result of each position, because its text already covers the
            // group that starts there.
            if ((i == 0 || m_positions[i] != m_positions[i - 1]) && hit(i))
                return m_positions[i] * m_periodPs;
        }
    } else {
        int i = found ? qBound(0, lastIndex, m_resultCount - 1) : m_resultCount - 1;
        while (i >= 0 && m_positions[i] >= sample)
            --i;
        for (; i >= 0; --i) {
            // Goes back to the first result of the position, so the text matches what a forward
            // search would see. Setting i to start afterwards makes the loop continue with the
            // position before it.
            int start = i;
            while (start > 0 && m_positions[start - 1] == m_positions[i])
                --start;
            if (hit(start))
                return m_positions[start] * m_periodPs;
            i = start;
        }
    }
    found = false;
    return -1;
}

// Lets the plug-in draw into a recording context and replays the outcome on the overlay. Nothing
// reaches the overlay if the plug-in throws. Exceptions are caught here because they must not pass
// through Qt's paint event handling.
void LaDecodeHandler::DrawPluginGraphics(QPainter *, QPainter *overlay, const CHINFO &label, int x0, int y,
                                         int w, int h, quint64 start, quint64 end)
{
    if (!m_pfnDrawItQ || !overlay || m_drawFailed)
        return;
    DecodeTextPainter painter;
    painter.MeasureFont(overlay);
    const LA_DRAW_WINDOW window = {x0, y, w, h};
    const auto period = quint64(m_periodPs);
    QString exception;
    try {
        // The time window is handed over in samples, the unit of the result positions.
        m_pfnDrawItQ(m_param.get(), painter.Context(), &window, qint64(start / period), qint64(end / period),
                     m_resultCount);
    } catch (const std::exception &e) {
        exception = tr("Decoder Exception(%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        exception = tr("Decoder Exception(Unknown)");
    }
    if (exception.isEmpty()) {
        // The plug-in's drawing stays inside its row.
        overlay->save();
        overlay->setClipRect(QRect(x0, y, w, h), Qt::IntersectClip);
        overlay->setPen(QPen(QColor(LabelColor(label.iColorIdx)), 1));
        painter.Draw(overlay, x0, 1.0, 0.0);
        overlay->restore();
    }
    try {
        // This second call, with no block and no window, is made whether or not the first one
        // threw. An exception from it is reported only if there was none before.
        m_pfnDrawItQ(nullptr, painter.Context(), nullptr, 0, 0, 0);
    } catch (...) {
        if (exception.isEmpty())
            exception = tr("Decoder Exception(Unknown)");
    }
    if (!exception.isEmpty()) {
        // Said once, after the paint: every repaint would throw again, and a
        // message box opened inside a paint event paints into it.
        m_drawFailed = true;
        QMetaObject::invokeMethod(
            this, [this, exception] { emit sig_Exception(exception); }, Qt::QueuedConnection);
    }
}
