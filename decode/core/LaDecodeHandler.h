#pragma once

#include "decode/core/LaPluginAbi.h"
#include "decode/core/ResultBuffer.h"
#include "waveform/core/CHINFO.h"
#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/DecodeDataSetting.h"
#include "waveform/core/DecodeExportSource.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/DecoderSettingsBlock.h"
#include "waveform/core/DecoderSettingsSource.h"
#include "waveform/core/LA_DECODE_DATA.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <vector>

struct DecoderSettingsBlock;
class LaDecodeReport;
class LaDecodeThread;
class QTimer;
class TempFileBuffer;
class WaveformStore;
class vXDataStream;

namespace platform {
class NamedSharedMemory;
}

// Hosts one decoder plug-in for one decode label: loads it, owns the
// parameter block handed to every export, runs Analysis on a LaDecodeThread,
// keeps host copies of the results with one state byte each, gives the
// waveform area rows to draw, exports and searches results, stores the
// label's decoder settings and hands the result text to its report model.
//
// Lives on the GUI thread. Each handler has its own abort flag, so stopping
// one label never cancels another. Plug-in output is checked before it is
// used: counts, positions, row-callback lengths and result texts that do not
// hold up are refused with a sig_Exception text and an empty run.
class LaDecodeHandler : public QObject,
                        public DecodeRowSource,
                        public DecodeExportSource,
                        public DecoderSettingsSource
{
    Q_OBJECT
public:
    // Run states of sig_DecodeProgress.
    enum
    {
        StateDecoding = 5,
        StateFinished = 6,
        StateBuildingStates = 13
    };
    // The longest StopDecode waits for a plug-in that ignores its abort flag.
    static constexpr int StopWaitMs = 5000;
    // Results beyond this count are refused as absurd.
    static constexpr qint64 MaxResultCount = 0x7FFFFFFF / 8;
    // Row-callback pieces longer than this are refused.
    static constexpr qint32 MaxRowPiece = 16 * 1024 * 1024;

    explicit LaDecodeHandler(QObject *parent = nullptr);
    ~LaDecodeHandler() override;

    // Set-up, in the order the waveform area calls it.
    void ShiftChannelMap(bool mode, bool force);
    void SetLabels(const CHINFO *labels, int count, int index);
    void SetChannelCount(int channels);
    void SetExtraParam(qint64 value);
    void SetWaveformData(WaveformStore *store, void *second, quint8 flag, quint64 sampleRateHz,
                         qint64 timeOffsetPs);
    void SetCursorPositions(const CURSOR_INFO *cursors);
    // False, with ErrorString(), when the file does not load or is no
    // decoder plug-in (no GetPluginInfo, or it refuses the call).
    bool LoadPlugin(const QString &path);
    // The 274-byte decoder setting a protocol-analyzer capture hands over
    // with a bus: the plug-in's defaults first, then the record's options,
    // value word and channel map.
    void LoadDefaultSettings(const DecodeDataSetting *setting, bool noReport);
    void ResetToDefaults();

    bool StartDecode();
    // widget: the host widget handed to the plug-in's dialog.
    bool ShowConfigDialog(void *widget);
    // Aborts this handler's decode and waits at most StopWaitMs; false when
    // the plug-in did not stop in time (its results are dropped when it does).
    bool StopDecode();
    void ClearResults();
    bool DecodeNow();

    void SaveSettings(vXDataStream &out, int version) const;
    bool LoadSettings(vXDataStream &in, int version);
    // The persistent settings as the waveform section holds them, and the
    // same taken back from a section of the given version.
    DecoderSettingsBlock SettingsBlock() const override;
    void ApplySettingsBlock(const DecoderSettingsBlock &block, int version) override;
    void CopySettingsFrom(const LA_DECODE_PARAM &other);
    // The persisting settings fields only (a recalled label set's block).
    void CopySettingsFrom(const DecoderSettingsBlock &settings);

    const qint32 *GetChannelMap(int *count) const override;
    QString ChannelText(int index) const;
    QString ChannelSignalName(int index) const override;
    const int32_t *GetReportLayout();
    bool FlagsLackBit2() const override { return !(m_param->u32Flags & LA_FLAG_AREA_BIT2); }
    qint64 SampleRate() const override { return m_param->i64SampleRate; }
    // The parameter block names no symbol length: expanded rows draw no ticks.
    qint32 SymbolLength() const override { return 0; }

    bool HasResults() const override;
    quint64 FirstResultTime() const override;
    void RewindExport() override { m_exportIndex = 0; }
    bool NextExportRow(DecodeExportRow &row) override;
    qint64 ResultCount() const override { return m_resultCount; }
    quint64 ResultTime(qint64 index) const override;
    const quint8 *ResultStateBytes() const override { return m_stateBytes; }
    qint64 ResultStateCount() const { return m_stateCount; }
    const qint32 *ResultCodes() const { return m_codes; }
    const qint64 *ResultPositions() const { return m_positions; }
    bool FindResultRange(quint64 fromPs, quint64 toPs, qint64 &first, qint64 &last) const override;
    QList<LA_DECODE_DATA> BuildVisibleRows(quint64 fromPs, quint64 toPs) override;
    // Row of the group at index: i64Time holds the sample number.
    bool ResultRow(qint64 index, LA_DECODE_DATA &row) const override;
    bool ResultText(int index, QByteArray &text) const;
    // The plug-in draws the row itself when its last run set flag bit 15 and
    // it exports DrawItQ; a plug-in whose drawing threw leaves the rows to
    // the host until its next run.
    bool DrawsOwnRows() const override { return m_bit15 && m_pfnDrawItQ && !m_drawFailed; }
    // Lets DrawItQ fill a DecodeTextPainter for the row (x0, y, w, h) and the
    // time window [start, end] ps, replays the items onto the overlay inside
    // the row, then finishes DrawItQ with a null call.
    void DrawPluginGraphics(QPainter *widget, QPainter *overlay, const CHINFO &label, int x0, int y, int w,
                            int h, quint64 start, quint64 end) override;
    qint64 SearchResultText(qint64 timePs, bool forward, const QByteArray &pattern, int &lastIndex,
                            bool &found);

    LaDecodeReport *Report() const { return m_report; }
    LA_DECODE_PARAM *Param() { return m_param.get(); }
    const LA_DECODE_PARAM *Param() const { return m_param.get(); }
    bool IsLoaded() const { return m_library.isLoaded(); }
    bool IsBusy() const override { return m_running.load(); }
    // Only sets the abort flag: safe from any thread (a page load drops
    // handlers off the GUI thread and deletes them later on it).
    void RequestAbort() { m_abort = 1; }
    bool SettingsValid() const { return m_settingsValid; }
    qint64 SamplePeriodPs() const { return m_periodPs; }
    QString PluginPath() const { return m_library.fileName(); }
    QString ErrorString() const { return m_error; }
    QTimer *EnsureProgressTimer();
    // The text of the last report as the host took it (row store or mapping).
    const char *ReportText() const { return m_reportText; }

signals:
    void sig_DecodeProgress(int iProgress, int iFlag);
    void sig_resultReady(QObject *pHandler, int iAnalysisCount);
    void sig_Exception(QString strException);

public slots:
    void onThreadFinished(QObject *pCurrThread, int iAnalysisCount);
    void onDecodeProgressTimer();

private:
    friend class LaDecodeThread;

    void ResetExports();
    void SendMessages();
    QString MappingName() const;
    void PrepareRun();
    bool Refuse(const QString &why);
    // Decode-thread work after Analysis: checks and copies the results and
    // builds the state bytes. Returns the count kept.
    int TakeResults(int count, QString *refusal);
    void BuildResultStates(int count);
    int GroupSizeAt(int index) const;
    int GroupAt(int index) const;
    bool GroupText(int first, int size, QByteArray &text) const;
    // The same into a buffer of LA_TEXT_BUFFER bytes, zero-terminated.
    bool GroupText(int first, int size, char *buffer) const;
    bool AppendRowText(const char *bytes, qint32 length);
    void ReleaseRunStores();
    void TakeReportText();

    std::unique_ptr<LA_DECODE_PARAM> m_param;
    LaDecodeReport *m_report = nullptr;
    WaveformStore *m_store = nullptr;
    void *m_secondStore = nullptr;
    quint8 m_storeFlag = 0;
    quint8 m_bit15 = 0;
    bool m_drawFailed = false;
    QTimer *m_timer = nullptr;
    int m_resultCount = 0;
    qint64 m_windowFrom = -1, m_windowTo = -1;
    qint64 m_timeOffsetPs = 0;
    QList<LA_DECODE_DATA> m_rows;
    std::unique_ptr<platform::NamedSharedMemory> m_mapping;
    const char *m_reportText = nullptr;
    bool m_resultsValid = false;
    bool m_settingsValid = false;
    bool m_settingsJustLoaded = false;
    bool m_noReport = false;
    std::atomic<bool> m_building{false};
    bool m_channelMode = false;
    const CURSOR_INFO *m_cursors = nullptr;
    std::vector<CHINFO> m_labels;
    int m_labelIndex = -1;
    std::atomic<bool> m_running{false};
    LaDecodeThread *m_queued = nullptr;
    QPointer<LaDecodeThread> m_thread;
    qint64 m_periodPs = 1;
    qint64 m_lastRowTimePs = 0;
    int m_exportIndex = 0;
    std::unique_ptr<TempFileBuffer> m_rowStore;
    bool m_rowCallbackMode = false;
    std::atomic<bool> m_rowStoreRefused{false};
    std::atomic<bool> m_rowStoreEnded{false};
    std::atomic<bool> m_rowStoreWritten{false};
    // The run's output was refused: no results and no report.
    std::atomic<bool> m_runRefused{false};
    ResultBuffer m_codeBuffer;
    ResultBuffer m_positionBuffer;
    std::unique_ptr<TempFileBuffer> m_stateStore;
    const qint32 *m_codes = nullptr;
    const qint64 *m_positions = nullptr;
    const quint8 *m_stateBytes = nullptr;
    qint64 m_stateCount = 0;
    alignas(4) volatile int32_t m_abort = 0;
    QLibrary m_library;
    bool m_loadedBefore = false;
    QString m_error;

    LaGetPluginInfoFn m_pfnGetPluginInfo = nullptr;
    LaConfigDialogFn m_pfnConfigDialog = nullptr;
    LaAnalysisFn m_pfnAnalysis = nullptr;
    LaDataConvFn m_pfnDataConv = nullptr;
    LaChannelNameFn m_pfnChannelName = nullptr;
    LaDrawItQFn m_pfnDrawItQ = nullptr;
    LaDeleteNotifyFn m_pfnDeleteNotify = nullptr;
    LaSearchPatternFn m_pfnSearchPattern = nullptr;
    LaDefaultSettingsFn m_pfnDefaultSettings = nullptr;
    LaSetMsgInfoFn m_pfnSetMsgInfo = nullptr;

    std::unique_ptr<LA_LABEL_ENTRY[]> m_labelTable;
    LA_LABEL_ENTRY *m_labelTableAddress = nullptr;
    QByteArray m_workingDirectory;
    LA_PLUGIN_INFO m_info;
};
