#pragma once

#include "device/core/FirmwareInfoBlock.h"
#include "device/core/LaCaptureSettings.h"
#include "device/core/LaCaptureSink.h"
#include "device/core/LaCaptureState.h"
#include "device/core/LaRawSource.h"
#include "device/core/LaScopeLink.h"
#include "trigger/core/LaTriggerDevice.h"
#include "trigger/core/LaTriggerTypes.h"
#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <atomic>
#include <memory>

class ActivitySummaryStore;
class KDNConvertWfmThread;
class KDN_LaCapture;
class LaCapturePage;
class LaCaptureTimer;
class LaCaptureTiming;
class SWFilterThread;
class WaveformStore;
class QWidget;

// The acquisition controller of one logic-analyzer page: holds the capture
// configuration and the trigger, programs the instrument on the GUI thread,
// polls it every 100 ms until the capture memory is complete and hands the
// raw data to the conversion thread, which fills the page's store. It
// reports every step to the page as (progress, state code) and ends every
// capture with ClearRunning (finished), sig_CaptureDeviceLost or
// sig_CaptureUnread.
// Whichever side finds the instrument gone first, the controller's poll or
// the page taking the device slot away (setVMIndex), the capture ends lost.
//
// Threads: everything runs on the GUI thread except ReadDeviceData and
// FinishCapturedData, which the conversion thread calls; the fields those
// read are left alone while the thread runs. The destructor stops and waits
// for the conversion and filter threads.
class KDN_LaCapture : public QObject, public LaRawSource, public LaCaptureSink, public LaTriggerDevice
{
    Q_OBJECT
public:
    static constexpr int kPollInterval = 100;
    static constexpr int kRunDelayMs = 200;
    static constexpr quint64 kReadBufferSize = 20971520;
    static constexpr int kMaxStatusFailures = 5;
    static constexpr int kStopFailurePenalty = 3;
    static constexpr qint64 kMiB = 1048576;
    static constexpr qint64 kDefaultMemory = 262144000;
    static constexpr qint64 kStateMemoryLimit = 1048576000;

    // Tests: read buffers above this many bytes fail as if memory ran out
    // (0: no limit).
    static void SetReadBufferLimit(quint64 bytes);
    static constexpr quint64 kStateModeMaxRate = 300000000;
    static constexpr int kNoSlot = 10;

    explicit KDN_LaCapture(LaCapturePage *page, LaCaptureTiming *timing = nullptr, QObject *parent = nullptr);
    ~KDN_LaCapture() override;

    // Plain operations of the page.
    void SetStores(WaveformStore *store, ActivitySummaryStore *summary);
    // Starts a capture; false (nothing done) while the conversion or a
    // software filter run still works on the page's store.
    bool BeginCapture();
    void RequestStop();
    void StopPolling();
    void StartConversion();
    bool ReadDeviceData(quint8 *buffer, quint64 &length) override;
    bool ReadStatusBlock(FirmwareInfoBlock *block);
    LA_DSO_CHANNEL *GetDsoChannels(int *count);
    quint64 CurrentSampleRate() const;
    struct CaptureSummary
    {
        quint64 sampleRate;
        quint64 thresholds[16];
        qint32 triggerType;
        quint8 podBMapping;
        quint8 transitional;
    };
    void GetCaptureSummary(CaptureSummary *summary) const;
    // Makes the store readable and rebuilds the summary. False when its
    // records cannot be read at all: the store is then cleared. notice gets
    // what the user must be told: why (false), or that the store could not
    // be mapped whole and reads through its files (true); empty otherwise.
    bool FinishCapturedData(QString *notice = nullptr) override;
    int RequiredMemoryMB();
    quint64 MaxSampleRate(int channels);
    quint64 MaxSampleRate(int channels, bool transitional);
    void FitChannelCountToRate();
    void RebuildStateTrigger();
    void ApplyTriggerSettings(bool noThreshold);
    // Switches the whole capture set-up to one quick environment of the
    // page: rate (0 = the fastest for the channels), trigger type, channel
    // list (null: none), pod-B mapping, threshold and transitional storage.
    bool ApplyQuickEnvironment(int entry, int type, quint64 rate, int channels,
                               const QVector<int> *channelList, bool podB, int thresholdMv,
                               bool transitional);

    // The capture settings section and the swap-file section.
    bool WriteCaptureSettings(vXDataStream &out, int *progress, bool settingsOnly);
    bool ReadCaptureSettings(vXDataStream &in, int *progress);
    int WriteExtraSection(vXDataStream &out, int reserved, int *progress);
    bool ReadExtraSection(vXDataStream &in, int *progress);
    QString ErrorString() const { return m_error; }

    // State the page reads and sets.
    bool IsRunning() const { return m_running; }
    // True while the conversion or a software filter run uses the store (a
    // filter run until its end was handled).
    bool IsBusy() const;
    // True from BeginCapture until the capture has ended (finished or lost).
    bool IsCaptureActive() const { return m_captureActive; }
    bool IsDataPresent() const { return m_dataPresent; }
    void SetDataPresent(bool on) { m_dataPresent = on; }
    bool IsNewData() const { return m_newData; }
    // Marks the store as holding data the software filter has not seen.
    void SetNewData(bool on);
    bool IsFilterActive() const { return m_filterActive; }
    void SetFilterActive(bool on) { m_filterActive = on; }
    bool IsSettingsChanged() const { return m_settingsChanged; }
    bool IsRepeatCapture() const { return m_repeatCapture; }
    void SetRepeatCapture(bool on) { m_repeatCapture = on; }
    int DeviceSlot() const override { return m_slot; }
    // The file of the unfiltered rows while the software filter has changed
    // the store (the waveform section saves those instead); else empty.
    QString UnfilteredRowsPath() const;

    // Configuration as the toolbar and the tests read it.
    const LaCaptureSettings &Settings() const { return m_settings; }
    TrigRecord &TriggerRecord() override { return m_settings.trigRecord; }
    const QByteArray &DeviceTrigBlock() const override { return m_trigBlock; }
    void ReportTriggerProblem(const QString &warning, bool dropBlock) override;
    QByteArray &StateProgramBlob() override { return m_settings.stateProgram; }
    quint64 SampleRate() const override { return m_sampleRate; }
    int ChannelCount() const { return m_settings.channelCount; }
    int ChannelWidth() const { return m_channelWidth; }
    quint32 LaModeId() const override { return quint32(m_settings.laModeId); }
    quint64 ChannelMaskLow() const { return m_maskLow; }
    quint64 ChannelMaskHigh() const { return m_maskHigh; }
    qint64 MemorySize() const { return m_settings.memorySize; }
    bool PodBMapping() const override { return m_settings.podBMapping; }
    int ClockMode() const override { return m_settings.clockMode; }
    int TotalChannelCount() const override;
    LaLabelContext *LabelContext() override;
    QWidget *DialogParent() override;
    void ReportMappingPort(bool extPin, const QStringList &labels, int triggerChannel) override;
    qint64 TriggerOffsetA() const { return m_triggerOffsetA; }
    qint64 TriggerOffsetB() const { return m_triggerOffsetB; }
    bool HasReadBuffer() const { return !m_readBuffer.empty(); }
    LaCapturePage *Page() const { return m_page; }
    // Settings a page sets without a dialog (the hardware glitch filter and
    // the deskew table come from their dialogs and the page file).
    void SetGlitchFilter(const GlitchFilterSetting &setting) { m_settings.glitch = setting; }
    void SetDeskew(const std::array<qint8, 128> &table, bool enabled);
    StateClockSetting LaTriggerClock() const override { return m_laTrigClock; }
    void SetLaTriggerClock(const StateClockSetting &setting, bool clocked) override;
    bool IsLaTriggerClocked() const { return m_laTrigClocked; }
    // The page's stacking link (none: captures run without a scope); the
    // controller follows its changes (records, description, toolbar text).
    void SetScopeLink(LaScopeLink *scope);

    // Loads the saved record of a type and re-applies it with the trigger
    // position kept (a cancelled change).
    void UndoTriggerChange(int oldType, qint64 position);
    void EmitCaptureInfo();
    void EmitMappingPort(bool extPin, const QStringList &labels, int channel);

signals:
    void SetRunning();
    void ClearRunning();
    void UpdateCaptureProgress(double progress, int state);
    void UpdateTrigCursorPos(quint64 time, bool valid);
    void sig_UpdateDsoInfo(const QString &text, int channels);
    // The records GetDsoChannels hands out were replaced (the old pointer is
    // gone).
    void sig_DsoChannelsReplaced();
    void sig_UpdateCaptureInfo(LPTRIG record, quint32 laModeId, quint32 *thresholds, qint32 clockMode,
                               qint32 channels, bool schmitt);
    void sig_UpdateMemory(int mib);
    void sig_UpdatePodBMapping(bool on, bool fromLoad);
    void sig_UpdateGlitchFilter(const QString &text, bool off);
    void sig_UpdateGlitchFilterData(quint8 *mask, int maskBytes, int width);
    void sig_UpdateMappingPort(bool extPin, const QStringList &labels, int channel);
    void sig_DataChange();
    void sig_UpdateDataWidth(quint64 low, quint64 high);
    void sig_UpdatePodConnectMask(quint64 low, quint64 high);
    void sig_UpdateCaptureTime(quint64 ms);
    void sig_ResetDevice();
    void sig_ExitStop();
    void sig_UpdateWFTConvertProgress(double progress, int state);
    void sig_SWFilterDisplayUpdate(const QString &text);
    // The capture ended because the device stopped answering; no
    // ClearRunning follows. The page leaves its capture state.
    void sig_CaptureDeviceLost();
    // The capture ended unread: there was no read buffer (its allocation
    // failed and was told), or a stop came while it waited for the
    // oscilloscope to arm. No ClearRunning follows; the page leaves its
    // capture state and a repeated series ends, as every next run would.
    void sig_CaptureUnread();
    // A message for the user from the capture or the filter (no state-save
    // file, a filter run refused or failed).
    void sig_CaptureWarning(const QString &text);

public slots:
    void CheckDsoReady();
    // The page's stacking dialog (the page's runner); its link reports the
    // outcome.
    void on_ConnectDSO();
    void checkDataReady();
    // Binds the controller to a device slot (10 = none). Taking the slot of
    // a capture in progress away means its device is gone: the capture ends
    // lost, at once while it is armed or polled, after the reads while it is
    // being read (finished when everything had been read).
    void setVMIndex(int slot);
    void onMemoryChanged(QWidget *parent);
    void onGlitchFilterChanged(QWidget *parent);
    void onUpdateSchmitt(bool on);
    void setThreshold(int mv);
    void setThreshold(int mv, int group);
    void SetKDN_AllLAThres();
    void setLaMode(int id, bool noThreshold) override;
    void setLaMode(int id);
    void setChannelMode(int channels);
    void setSampleRate(qint64 rate);
    void setChannelMask(quint64 mask);
    void setChannelMask_128(quint64 low, quint64 high);
    void setClockMode(int mode);
    void onPhaseSetting(QWidget *parent);
    void on_TriggerSetting(int type, int laChannelMode);
    void on_AdjTriggerChannel(bool a, bool b);
    void on_UpdateTrigPos(quint64 time, bool valid);
    void on_ThreadFinish();
    void on_setRepeatCapture(bool on);
    void onSWGlitchFilterChanged(QWidget *parent);
    bool onCheckSWFilterSetting(bool *enables);
    void onSWFilterInitProcessing();
    void onSWFilterSaveProcessing(double value);
    void onSWFilterLoadProcessing(double value);
    void onSWFilterReplaceProcessing(double value);
    void onSWFilterFinishProcessing();
    void on_UpdateSWFilter();
    void onSWFilterUpdate(bool *enables, int unit, double width);
    QString onCalSWGlitchFilterDisplay();

private:
    void StartAcquisition();
    // Arms the stacked scope (newCapture: the start of a capture) or frees
    // the records when there is none to arm.
    void ArmDso(bool newCapture);
    void OnScopeChanged(const LaScopeLink::Change &change);
    // Takes a scope change into the records and description kept for the
    // page file (zero-filled records or none).
    void ApplyScopeChange(const LaScopeLink::Change &change);
    // True while the records hold samples of a capture or a loaded page.
    bool HoldsScopeSamples() const;
    void ReplaceDsoChannels(const QVector<LA_DSO_CHANNEL> &records, const QVector<QByteArray> &samples);
    void ComputeTriggerOffsets(const FirmwareInfoBlock &block);
    void QueryPodConnectMask();
    void EmitDataWidth();
    void EmitPodBMapping(bool fromLoad);
    void EmitGlitchFilter();
    // Ends the capture lost; with requestReset the controller gives up its
    // slot and asks the page to reset the device (the page had not noticed).
    void EndWithDeviceLost(bool requestReset);
    void ApplyNoTriggerFallback(bool noThreshold);
    // The steps every trigger road shares: the trigger input (on for type 6
    // only) and the clocked flag cleared; the protocol modes and the external
    // pin off (logic-analyzer kind); the 412-byte block of the record's
    // setting built and sent with its pass count; the current block sent with
    // command 1.
    void TriggerPrologue(int type);
    void LaKindModesOff();
    void SendLaKindBlock();
    void SendDeviceTrigBlock();
    void StartSWFilterRun();
    bool HasDevice() const { return m_slot >= 0 && m_slot < kNoSlot; }
    static quint64 WidthMask(int channels, quint64 *high);

    LaCapturePage *m_page;
    LaCaptureTiming *m_timing;
    std::unique_ptr<LaCaptureTimer> m_dataTimer;
    std::unique_ptr<LaCaptureTimer> m_scopeTimer;
    LaScopeLink *m_scope = nullptr;
    WaveformStore *m_store = nullptr;
    ActivitySummaryStore *m_summary = nullptr;
    int m_slot = kNoSlot;
    // The slot the current capture was armed on; the conversion thread reads
    // from it, while the page may rebind m_slot on the GUI thread.
    int m_captureSlot = kNoSlot;
    bool m_captureActive = false;
    // The device of the current capture is gone (the page took its slot
    // away); the conversion thread stops reading at its next chunk.
    std::atomic<bool> m_deviceLost{false};

    LaCaptureSettings m_settings;
    int m_channelOverride = -1;
    int m_channelWidth = 0;
    quint64 m_sampleRate = 200000000;
    quint64 m_captureSampleRate = 0;
    quint64 m_maskLow = ~quint64(0);
    quint64 m_maskHigh = 0;
    bool m_shownPodB = false;
    std::vector<quint8> m_readBuffer;
    StateClockSetting m_laTrigClock{};
    bool m_laTrigClocked = false;
    QByteArray m_trigBlock;

    bool m_running = false;
    std::atomic<bool> m_stopRequested{false};
    bool m_dataReady = false;
    bool m_scopeDataReady = false;
    bool m_scopeSkipped = false; // the scope did not answer at arming: this capture runs without it
    // A scope change that came while the records held samples: the page
    // keeps drawing them until the next capture takes the change in.
    bool m_scopeChangePending = false;
    LaScopeLink::Change m_pendingScopeChange;
    quint64 m_readLimit = ~quint64(0);
    quint64 m_bytesRead = 0;
    int m_failedReads = 0;
    qint64 m_clockStart = 0;
    bool m_clockStarted = false;
    bool m_skipLeadIn = false;
    bool m_readEndedEarly = false;
    int m_modelInfo5 = 0; // the page's value, kept for the conversion thread
    qint64 m_triggerOffsetA = 0;
    qint64 m_triggerOffsetB = 0;
    bool m_repeatCapture = false;
    std::atomic<bool> m_exiting{false};
    QPointer<KDNConvertWfmThread> m_convertThread;

    bool m_dataPresent = false;
    bool m_newData = false;
    bool m_filterActive = false;
    bool m_settingsChanged = false;
    quint64 m_dataGeneration = 0;
    quint64 m_backupGeneration = 0;
    bool m_backupValid = false;
    bool m_filterChangedStore = false;
    QString m_backupPath;
    QPointer<SWFilterThread> m_filterThread;
    bool m_filterRerun = false;
    quint64 m_filterGeneration = 0;

    QString m_error;
};
