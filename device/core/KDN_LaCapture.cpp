/*
 * Runs a logic-analyzer capture from arming an optional stacked oscilloscope to the finished
 * store. BeginCapture arms the scope and one timer waits for it; StartAcquisition then programs
 * the instrument and a second timer polls its status. Once the analyzer and the scope are both
 * ready, StartConversion starts a thread that calls back into ReadDeviceData for chunks and
 * FinishCapturedData at the end, and on_ThreadFinish closes the run. The stop request, the
 * device-lost mark and the read limit link the polling side with the reads, so they must be set
 * before the thread can look at them.
 */
#include "device/core/KDN_LaCapture.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "device/core/CaptureRates.h"
#include "device/core/CaptureSettingsReader.h"
#include "device/core/CaptureSettingsWriter.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDNConvertWfmThread.h"
#include "device/core/LaCapturePage.h"
#include "device/core/LaCaptureTiming.h"
#include "device/core/LaScopeLink.h"
#include "device/core/SWFilterThread.h"
#include "trigger/core/LaDeviceTrigBlock.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/CapturedStoreFinish.h"
#include "waveform/core/WaveformStore.h"

#include <QFile>
#include <QMetaType>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int kScopeArmedBit = 1 << 2;
constexpr int kLeadInSkipUsb2 = 512;
constexpr int kLeadInScanBytes = 80;
constexpr int kReadGranule = 1024;
// Counted in fill units, not bytes: 10 units of 16 bytes are 160 bytes.
constexpr quint64 kStopReadMargin = 10;
constexpr int kFillUnit = 16;
constexpr double kTrigOutUnit = 0.0625;
constexpr int kPodCount = 4;

// The two ends are handled apart because shifting a 64-bit value by 64 or by a negative count is
// undefined. OnesBelow(4) is 0xF.
quint64 OnesBelow(int bits)
{
    return bits >= 64 ? ~quint64(0) : bits <= 0 ? 0 : (quint64(1) << bits) - 1;
}

} // namespace

KDN_LaCapture::KDN_LaCapture(LaCapturePage *page, LaCaptureTiming *timing, QObject *parent)
    : QObject(parent), m_page(page), m_timing(timing ? timing : &LaCaptureTiming::System())
{
    // Queued signal connections can carry these types only once they are registered.
    qRegisterMetaType<LPTRIG>("LPTRIG");
    qRegisterMetaType<quint32 *>("quint32*");
    qRegisterMetaType<quint8 *>("quint8*");
    m_dataTimer = m_timing->CreateTimer();
    m_scopeTimer = m_timing->CreateTimer();
    m_dataTimer->SetCallback([this] { checkDataReady(); });
    m_scopeTimer->SetCallback([this] { CheckDsoReady(); });
}

KDN_LaCapture::~KDN_LaCapture()
{
    // Set before waiting: ReadDeviceData, called on the convert thread, gives up at its next call,
    // so the wait below is not held up by the rest of the memory.
    m_exiting = true;
    emit sig_ExitStop();
    if (m_convertThread) {
        m_convertThread->onExitStop();
        m_convertThread->wait();
        // The finished signal may already have posted a deleteLater; deleting the object here also
        // drops that pending event.
        delete m_convertThread.data();
    }
    if (m_filterThread) {
        m_filterThread->wait();
        delete m_filterThread.data();
    }
    if (!m_backupPath.isEmpty())
        QFile::remove(m_backupPath);
}

void KDN_LaCapture::SetStores(WaveformStore *store, ActivitySummaryStore *summary)
{
    m_store = store;
    m_summary = summary;
}

bool KDN_LaCapture::IsBusy() const
{
    // A filter run counts until its end was handled: a second run started
    // between the thread's end and that handling would be taken for the
    // first one there.
    return (m_convertThread && !m_convertThread->isFinished()) || m_filterThread;
}

// The generation moves when data is marked new and stays when the mark is cleared, so two captures
// can be told apart even if the mark was never cleared between them.
void KDN_LaCapture::SetNewData(bool on)
{
    m_newData = on;
    if (on)
        ++m_dataGeneration;
}

void KDN_LaCapture::SetDeskew(const std::array<qint8, 128> &table, bool enabled)
{
    m_settings.deskew = table;
    m_settings.deskewEnabled = enabled;
}

int KDN_LaCapture::TotalChannelCount() const
{
    return m_page->GetPodCount() * m_page->GetChannelsPerPod();
}

LaLabelContext *KDN_LaCapture::LabelContext()
{
    return m_page->LabelContext();
}

QWidget *KDN_LaCapture::DialogParent()
{
    return m_page->DialogParent();
}

void KDN_LaCapture::ReportMappingPort(bool extPin, const QStringList &labels, int triggerChannel)
{
    emit sig_UpdateMappingPort(extPin, labels, triggerChannel);
}

// Dropping the block matters at the next start: StartAcquisition takes an empty block as its cue
// to build one again or to fall back to no trigger.
void KDN_LaCapture::ReportTriggerProblem(const QString &warning, bool dropBlock)
{
    if (dropBlock)
        m_trigBlock.clear();
    if (!warning.isEmpty())
        emit sig_CaptureWarning(warning);
}

void KDN_LaCapture::SetLaTriggerClock(const StateClockSetting &setting, bool clocked)
{
    m_laTrigClock = setting;
    m_laTrigClocked = clocked;
}

// The rate noted by BeginCapture takes precedence over the current setting; 0 means that no
// capture has noted one yet.
quint64 KDN_LaCapture::CurrentSampleRate() const
{
    return m_captureSampleRate ? m_captureSampleRate : m_sampleRate;
}

// The pointer leads into the settings' own vector. It must be fetched again after
// sig_DsoChannelsReplaced, when that vector has been exchanged.
LA_DSO_CHANNEL *KDN_LaCapture::GetDsoChannels(int *count)
{
    if (count)
        *count = m_settings.scopeChannels.size();
    return m_settings.scopeChannels.isEmpty() ? nullptr : m_settings.scopeChannels.data();
}

void KDN_LaCapture::GetCaptureSummary(CaptureSummary *summary) const
{
    std::memset(summary, 0, sizeof(*summary));
    summary->sampleRate = m_sampleRate;
    // Thresholds are widened as signed numbers first, so a negative one keeps its sign bits in the
    // unsigned field.
    for (int g = 0; g < LaCaptureSettings::kThresholdGroups; ++g)
        summary->thresholds[g] = quint64(qint64(m_settings.thresholds[size_t(g)]));
    summary->triggerType = m_settings.trigRecord.TrigType;
    summary->podBMapping = m_settings.podBMapping ? 1 : 0;
    summary->transitional = m_settings.trigRecord.IsTransitional() ? 1 : 0;
}

// ---- Capture sequence ------------------------------------------------------

bool KDN_LaCapture::BeginCapture()
{
    if (IsBusy())
        return false;
    m_captureActive = true;
    m_deviceLost = false;
    // Reads stay with the slot the capture began on, even if setVMIndex changes the current slot
    // meanwhile.
    m_captureSlot = m_slot;
    emit SetRunning();
    m_stopRequested = false;
    m_scopeSkipped = false;
    ArmDso(true);
    m_scopeTimer->Start(kPollInterval);
    m_captureSampleRate = m_sampleRate;
    return true;
}

// Called with true at the start of a capture and with false from the scope gate to arm again.
// Without a usable scope the old traces are dropped, so the new capture does not show them.
void KDN_LaCapture::ArmDso(bool newCapture)
{
    // A change held back to protect the last traces can go in now, as those traces are about to be
    // replaced.
    if (newCapture && m_scopeChangePending) {
        m_scopeChangePending = false;
        ApplyScopeChange(m_pendingScopeChange);
    }
    if (!m_scope || !m_scope->HasDriver()) {
        ReplaceDsoChannels({}, {});
        return;
    }
    for (LA_DSO_CHANNEL &record : m_settings.scopeChannels)
        record.SampleBytes = 0;
    if (!m_scope->IsEnabled()) {
        ReplaceDsoChannels({}, {});
        return;
    }
    m_scope->Arm(m_settings.trigRecord.TrigType == LaTriggerTypes::kTriggerInput, newCapture);
    if (newCapture)
        m_settings.scopeSampleRate = m_scope->SampleRate();
}

// The scope gate: the LA starts only once the scope waits for its trigger
// (the link arms it on its own thread; each tick looks at what it read).
void KDN_LaCapture::CheckDsoReady()
{
    // Each tick counts as a single shot: the timer is started again only in the branch that keeps
    // waiting.
    m_scopeTimer->Stop();
    if (m_scope && m_scope->HasDriver() && m_scope->IsEnabled()) {
        m_settings.scopeSampleRate = m_scope->SampleRate();
        if (m_scope->LastRunState() & kScopeArmedBit) {
            StartAcquisition();
            if (m_stopRequested)
                m_scope->RunStop();
        } else if (m_scope->IsGone()) {
            m_scopeSkipped = true;
            emit sig_CaptureWarning(tr("The oscilloscope does not answer: this capture runs without it."));
            StartAcquisition();
        } else if (m_settings.trigRecord.TrigType != LaTriggerTypes::kTriggerInput) {
            ArmDso(false);
            emit UpdateCaptureProgress(0.0, LaStateWaitScope);
            m_scopeTimer->Start(kPollInterval);
        } else {
            StartAcquisition();
        }
        return;
    }
    StartAcquisition();
}

void KDN_LaCapture::on_ConnectDSO()
{
    if (m_page)
        m_page->RunDsoStackDialog();
}

void KDN_LaCapture::OnScopeChanged(const LaScopeLink::Change &change)
{
    // The traces of the last capture belong to the page, not to the scope
    // now stacked: a test of another scope, or another page taking this one,
    // leaves them drawn (and saved) until the next capture replaces them.
    if (HoldsScopeSamples()) {
        // Only the latest held-back change is kept; ArmDso applies it when the next capture
        // begins.
        m_pendingScopeChange = change;
        m_scopeChangePending = true;
    } else {
        m_scopeChangePending = false;
        ApplyScopeChange(change);
    }
    if (change.report)
        emit sig_UpdateDsoInfo(change.model, change.channels);
}

void KDN_LaCapture::ApplyScopeChange(const LaScopeLink::Change &change)
{
    m_settings.scopeDescription = change.model;
    QVector<LA_DSO_CHANNEL> records;
    if (change.records) {
        records = QVector<LA_DSO_CHANNEL>(change.channels);
        // Zeroed records have no samples and a byte count of 0, so they stand for channels without
        // a trace.
        for (LA_DSO_CHANNEL &record : records)
            std::memset(&record, 0, sizeof record);
    }
    ReplaceDsoChannels(records, {});
}

bool KDN_LaCapture::HoldsScopeSamples() const
{
    for (const LA_DSO_CHANNEL &record : m_settings.scopeChannels) {
        if (record.SampleBytes > 0 && record.Samples)
            return true;
    }
    return false;
}

void KDN_LaCapture::ReplaceDsoChannels(const QVector<LA_DSO_CHANNEL> &records, const QVector<QByteArray> &samples)
{
    // Going from nothing to nothing is not reported, which spares listeners a signal at every
    // capture without a scope.
    if (records.isEmpty() && m_settings.scopeChannels.isEmpty() && m_settings.scopeSamples.isEmpty())
        return;
    m_settings.scopeChannels = records;
    m_settings.scopeSamples = samples;
    emit sig_DsoChannelsReplaced();
}

void KDN_LaCapture::SetScopeLink(LaScopeLink *scope)
{
    // The handler holds a pointer to this controller. The old link has to lose it before the new
    // one is stored, or both would report scope changes here.
    if (m_scope)
        m_scope->SetChangeHandler(nullptr);
    m_scope = scope;
    if (m_scope)
        m_scope->SetChangeHandler([this](const LaScopeLink::Change &change) { OnScopeChanged(change); });
}

// Splits a channel count into two 64-bit masks: 34 channels give 0x3FFFFFFFF and 0, 100 channels
// give a full low mask and 36 ones in the high one.
quint64 KDN_LaCapture::WidthMask(int channels, quint64 *high)
{
    if (channels < 64) {
        *high = 0;
        return OnesBelow(channels);
    }
    *high = channels >= 128 ? ~quint64(0) : OnesBelow(channels - 64);
    return ~quint64(0);
}

void KDN_LaCapture::StartAcquisition()
{
    m_scopeDataReady = false;
    m_dataReady = false;
    // All ones means no limit. A stop lowers it to what was filled, and 0 tells ReadDeviceData to
    // read nothing.
    m_readLimit = ~quint64(0);
    m_triggerOffsetA = 0;
    m_triggerOffsetB = 0;
    m_failedReads = 0;
    m_clockStarted = false;
    // An active poll timer means a run is already being watched, so the instrument is not
    // programmed again.
    if (m_dataTimer->IsActive())
        return;
    m_modelInfo5 = m_page->ModelInfo5();
    emit sig_DataChange();
    // The buffer is released at the end of a capture, so a following one arrives here without it.
    if (m_readBuffer.empty())
        onMemoryChanged(nullptr);

    // Without a device the programming is skipped but polling still starts; checkDataReady then
    // reports the data complete at its first tick.
    if (HasDevice()) {
        const int slot = m_slot;
        TrigRecord &record = m_settings.trigRecord;
        if (record.Flags & TrigRecord::kStartAt200MHz)
            m_sampleRate = CaptureRates::kBaseRateLow;
        const quint64 baseRate = ClampConverterRate(m_sampleRate);

        // Transitional storage records the instrument's width: a count
        // fitted while no instrument was known (a file page) is fitted again.
        if (record.IsTransitional())
            FitChannelCountToRate();
        const int type = record.TrigType;
        quint64 low;
        quint64 high;
        if (m_settings.podBMapping && m_sampleRate >= CaptureRates::kHighRate) {
            // In the pod-B mapping logical channel 4 is device bit 0; EmitDataWidth shifts the
            // other way when it reports the width.
            low = m_maskLow >> 4;
            high = 0;
        } else if (LaTriggerTypes::RecordsLaChannels(type)) {
            low = m_maskLow;
            high = m_maskHigh;
        } else {
            // Logical channels 32 to 35 are not recorded; channel n from 36
            // on is device channel n - 4.
            low = (m_maskLow & 0xFFFFFFFFull) | ((m_maskLow >> 36) << 32);
            high = 0;
        }
        // The masks are cut to the channels the chosen width can record, and with Schmitt inputs
        // to the low 16.
        quint64 widthHigh = 0;
        quint64 widthLow = WidthMask(m_settings.channelCount, &widthHigh);
        if (m_settings.schmitt)
            widthLow &= 0xFFFF;
        low &= widthLow;
        high &= widthHigh;

        if (m_trigBlock.isEmpty() && record.TrigType == LaTriggerTypes::kStateMachine) {
            // A state machine with no program at this rate: untriggered, and
            // the record keeps its type and program for a slower rate.
            ApplyTriggerSettings(true);
            if (m_trigBlock.isEmpty())
                ApplyNoTriggerFallback(true);
        } else if (m_trigBlock.isEmpty()) {
            // Unlike the state machine above, the record itself becomes untriggered here, and the
            // rest of the setup reads the changed type.
            record.TrigType = LaTriggerTypes::kNoTrigger;
            ApplyTriggerSettings(true);
        }
        // The user's state clock comes first. The trigger's own clock is used in timing mode only,
        // and otherwise state mode is switched off.
        if (m_settings.clockMode != LaClockTiming)
            DeviceLib::paSetStateModeEx(slot, 1, &m_settings.stateClock);
        else if (m_laTrigClocked)
            DeviceLib::paSetStateModeEx(slot, 1, &m_laTrigClock);
        else
            DeviceLib::paSetStateModeEx(slot, 0, &m_settings.stateClock);
        DeviceLib::laStop(slot);
        const bool highRate = m_sampleRate >= CaptureRates::kHighRate && m_settings.podBMapping;
        DeviceLib::SelectProtocolEx(slot, quint32(m_settings.laModeId), m_sampleRate, highRate ? 1 : 0);
        DeviceLib::paSetWatchDog(slot, 0);
        // The mask moves up by 32 channels: 0xFFFF becomes 0xFFFF00000000. The high word is formed
        // first because the shift of the low word discards the bits it needs.
        if (highRate) {
            high = (high << 32) | (low >> 32);
            low <<= 32;
        }
        DeviceLib::paSetSampleRate(slot, m_sampleRate);
        setChannelMode(m_settings.channelCount);
        DeviceLib::paEnablePureLAMode(slot, 1);
        DeviceLib::paEnableLAMode(slot, record.IsTransitional() ? 0 : 1);
        DeviceLib::paSetSchmittEnable(slot, m_settings.schmitt ? 1 : 0);
        SetKDN_AllLAThres();
        // The delay goes out in samples: 1000000 ps at 200 MHz, 5000 ps a sample, are 200. Types
        // beyond the trigger input get none, and the result is capped to what the 32-bit argument
        // holds.
        quint64 delay = 0;
        if (record.TrigType <= LaTriggerTypes::kTriggerInput && m_sampleRate)
            delay = quint64(double(record.TrigDelayPs) / (1e12 / double(m_sampleRate)));
        DeviceLib::paSetTrigDelay(
            slot, int32_t(std::min<quint64>(delay, quint64(std::numeric_limits<int32_t>::max()))));
        DeviceLib::paSetChannelDeskew(slot, m_settings.deskew.data(), int32_t(m_settings.deskew.size()));
        DeviceLib::paSetPassCnt(slot, int32_t(record.PassCount));
        DeviceLib::paSetChMaskLo(slot, low);
        DeviceLib::paSetChMaskHi(slot, high);
        DeviceLib::paSetDDRParam(slot, 0, 0);
        DeviceLib::paSetDDRParam(slot, 3, 0);
        DeviceLib::paEnableExtPin(slot, 0);
        DeviceLib::paSetGlitchFilter(slot, m_settings.glitch.Mask, GlitchFilterSetting::kMaskBytes,
                                     m_sampleRate < CaptureRates::kHighRate ? m_settings.glitch.Width : 0);
        // The pulse width is in microseconds. At a base rate of 200 MHz a width of 10 gives
        // 10000000 / 5000 = 2000 periods, times 0.0625 is 125 units.
        const int trigOutWidth = GetEnvSetting(EnvTriggerOutPulseWidth).toInt();
        if (trigOutWidth > 0 && baseRate) {
            const double units = double(trigOutWidth) * 1e6 / (1e12 / double(baseRate)) * kTrigOutUnit;
            DeviceLib::paSetTrigOutBehavior(slot, 1, int32_t(std::min(units, 2147483647.0)));
        } else {
            DeviceLib::paSetTrigOutBehavior(slot, 0, 0);
        }
        record.SampleRate = m_sampleRate;
        DeviceLib::laSetTrigState(slot, 0);
        // Remembered for the first chunk: ReadDeviceData removes filler only for untriggered and
        // transitional captures.
        m_skipLeadIn = record.TrigType == LaTriggerTypes::kNoTrigger || record.IsTransitional();
        const qint64 position = std::max<qint64>(0, std::min<qint64>(record.TrigPosition, 99));
        DeviceLib::laSetTrigPos(slot, uint32_t(m_settings.memorySize / kMiB), int32_t(position));
        if (!m_trigBlock.isEmpty()) {
            DeviceLib::paSendCmd(slot, DeviceLib::kCmdTriggerBlock, m_trigBlock.constData(),
                                 int32_t(m_trigBlock.size()));
            m_timing->Sleep(kRunDelayMs);
            // Taken directly before the run command, after the delay, so the stored time is that
            // of the start and not of the setup.
            m_settings.captureTime = m_timing->EpochMs();
            DeviceLib::laRun(slot);
            FirmwareInfoBlock block;
            ReadStatusBlock(&block);
        }
    }
    m_running = true;
    m_dataTimer->Start(kPollInterval);
    emit sig_UpdateCaptureTime(quint64(m_settings.captureTime));
}

// Returns true when the block can be used. After too many failed reads in a row it also returns
// true, with a made-up completion flag and a read limit of 0, so that pollers stop waiting and
// nothing is fetched.
bool KDN_LaCapture::ReadStatusBlock(FirmwareInfoBlock *block)
{
    std::memset(block, 0, sizeof(*block));
    DeviceLib::laReadFWInfo(m_slot, block, FirmwareInfoBlock::kSize);
    // Without the signature in the first half, the second half is moved over it and checked
    // instead.
    if (block->Signature[0] != FirmwareInfoBlock::kSignature) {
        auto *bytes = reinterpret_cast<unsigned char *>(block);
        std::memcpy(bytes, bytes + FirmwareInfoBlock::kHalf, FirmwareInfoBlock::kHalf);
    }
    if (m_failedReads < kMaxStatusFailures) {
        if (block->HasSignature()) {
            // One good read clears the count, including the penalty added by RequestStop.
            m_failedReads = 0;
            return true;
        }
        ++m_failedReads;
        return false;
    }
    block->Flags |= FirmwareInfoBlock::kCaptureComplete;
    m_readLimit = 0;
    return true;
}

// Offset A is the pre-trigger part of the memory in samples plus a scaled fine count, offset B a
// second fine count. At 256 MiB, position 50 and a width of 16, half the memory is 8388608 units
// of 16 bytes; times 128 / 16 = 8 samples that is 67108864. Both offsets stay -1 when no position
// can be worked out.
void KDN_LaCapture::ComputeTriggerOffsets(const FirmwareInfoBlock &block)
{
    const qint64 p = m_settings.trigRecord.TrigPosition;
    m_triggerOffsetA = -1;
    m_triggerOffsetB = -1;
    if (p < 1 || p > 99 || m_channelWidth <= 0)
        return;
    const qint64 factor = qint64(CaptureRateFactor(m_sampleRate));
    const qint64 mib = m_settings.memorySize / kMiB;
    const qint64 fineA = (block.CaptureState >> 8) & 0xFF;
    const qint64 fineB = block.CaptureState & 0xFF;
    // 64-bit throughout: a 4000 MiB memory at 16 channels passes 2^31
    // samples before the trigger.
    const qint64 a = (128 / m_channelWidth) * (((mib * p * kMiB) / 100) / kFillUnit) + fineA * factor;
    // The bound takes one channel per sample, 128 samples to a 16-byte unit, and so holds for
    // every width.
    const qint64 maxSamples = (m_settings.memorySize / kFillUnit) * 128;
    if (a < 0 || a > maxSamples)
        return;
    m_triggerOffsetA = a;
    m_triggerOffsetB = fineB;
}

// Two conditions are met in turn: first the analyzer's data, then the scope's. Without a scope the
// second is met in the tick that finds the first, and the conversion starts one tick later.
void KDN_LaCapture::checkDataReady()
{
    double progress = 0.0;
    int state = LaStateCapturing;
    if (!HasDevice() || m_page->ModelInfo5() == UsbUnknown) {
        m_dataReady = true;
        state = LaStateTransfer;
        progress = 1.0;
    } else {
        FirmwareInfoBlock block;
        // Once the data is complete the status is not read again; later ticks deal with the scope
        // alone.
        if (!m_dataReady && ReadStatusBlock(&block)) {
            const bool complete = block.Flags & FirmwareInfoBlock::kCaptureComplete;
            // A device may report completion without ever showing the
            // triggered bit: its completion starts the clock as well.
            if ((complete || (block.CaptureState & FirmwareInfoBlock::kTriggered)) && !m_clockStarted) {
                m_clockStarted = true;
                m_clockStart = m_timing->MonotonicMs();
            }
            // Before the clock has started this figure means nothing, which is why it is tested
            // together with m_clockStarted.
            const qint64 elapsed = m_timing->MonotonicMs() - m_clockStart;
            const int trigOutWidth = GetEnvSetting(EnvTriggerOutPulseWidth).toInt();
            // Completion is held back until the trigger-out pulse has had its time. The width in
            // microseconds is cut to milliseconds, so 2500 asks for more than 2 ms. A requested
            // stop does not wait for it.
            if (complete && ((m_clockStarted && elapsed > trigOutWidth / 1000) || m_stopRequested)) {
                ComputeTriggerOffsets(block);
                m_dataReady = true;
            } else if (block.CaptureState & FirmwareInfoBlock::kTriggered) {
                state = LaStatePostTrigger;
            } else if (block.CaptureState & FirmwareInfoBlock::kWaitingForTrigger) {
                state = LaStateWaitTrigger;
            } else {
                state = LaStatePreTrigger;
            }
            // Fill units are 16 bytes each: 8388608 units in a 256 MiB memory are 0.5.
            if (m_settings.memorySize > 0)
                progress = double(quint64(block.FillUnits) * kFillUnit) / double(m_settings.memorySize);
        }
        // Checked after the status read because that read reports completion when it gives up;
        // without this check an unreachable device would go on to the conversion.
        if (m_failedReads >= kMaxStatusFailures) {
            EndWithDeviceLost(true);
            return;
        }
    }

    // Once the data is complete the transfer has not begun: it is reported
    // from 0, and its chunks add up from there (a figure of the filled
    // memory here would make the transfer's figure run backwards).
    if (m_scopeDataReady && m_dataReady) {
        // The timer stops first, so no further tick can start a second conversion on the same
        // data.
        m_dataTimer->Stop();
        m_running = false;
        emit UpdateCaptureProgress(0.0, LaStateTransfer);
        StartConversion();
    } else if (!m_dataReady) {
        emit UpdateCaptureProgress(progress, state);
    } else if (m_scope && m_scope->IsEnabled() && !m_scopeSkipped) {
        // The link waits up to about 2 s per wait (21 polls) on its thread
        // and reads when the scope has data; a stop ends the wait early and
        // one last poll decides.
        const LaScopeLink::Data data = m_scope->PollData();
        if (data == LaScopeLink::Data::Ready) {
            // Polling pauses while the waveforms are taken over and goes on at the same interval;
            // the next tick then finds both sides ready.
            m_dataTimer->Stop();
            QVector<LA_DSO_CHANNEL> records;
            QVector<QByteArray> samples;
            const bool complete = m_scope->TakeWaveforms(records, samples);
            ReplaceDsoChannels(records, samples);
            if (!complete)
                emit sig_CaptureWarning(tr("The oscilloscope's waveforms could not all be read; the channels "
                                           "not read show no waveform."));
            m_dataTimer->Start(m_dataTimer->Interval());
            m_scopeDataReady = true;
        } else if (data == LaScopeLink::Data::NotReady && m_stopRequested) {
            m_scopeDataReady = true;
        }
        emit UpdateCaptureProgress(1.0, LaStateWaitScope);
    } else {
        m_scopeDataReady = true;
        emit UpdateCaptureProgress(0.0, LaStateTransfer);
    }
}

// Ends the capture as lost. With requestReset the slot is given up and a reset asked for; callers
// pass false when the page already knows of the loss.
void KDN_LaCapture::EndWithDeviceLost(bool requestReset)
{
    m_dataTimer->Stop();
    m_scopeTimer->Stop();
    m_running = false;
    m_dataReady = false;
    m_captureActive = false;
    m_deviceLost = true;
    // The convert thread works directly in this buffer, so this method may run only before that
    // thread starts or after it has ended.
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
    if (requestReset)
        m_slot = kNoSlot;
    emit UpdateCaptureProgress(0.0, LaStateDeviceLost);
    emit sig_CaptureDeviceLost();
    if (requestReset)
        emit sig_ResetDevice();
}

// What a stop does depends on the phase: waiting for the scope ends unread, a running acquisition
// is halted and its filled part read, and a conversion already under way is left alone.
void KDN_LaCapture::RequestStop()
{
    if (m_scope)
        m_scope->RequestStop();
    if (!m_running && m_captureActive && m_scopeTimer->IsActive() && m_scope && m_scope->HasDriver() &&
        m_scope->IsEnabled()) {
        // Still waiting for the scope to arm: the LA never started.
        m_stopRequested = true;
        m_scopeTimer->Stop();
        m_dataTimer->Stop();
        m_captureActive = false;
        emit UpdateCaptureProgress(0.0, LaStateFinished);
        emit sig_CaptureUnread();
        return;
    }
    if (!m_running)
        return;
    // With the device gone there is no status to wait for, so the conversion is started straight
    // away to bring the run to its end.
    if (!HasDevice()) {
        m_dataTimer->Stop();
        m_scopeTimer->Stop();
        m_running = false;
        StartConversion();
    } else {
        m_stopRequested = true;
        FirmwareInfoBlock block;
        // Limits the read to what was filled at the stop plus the margin: 1000 units give 1010 *
        // 16 = 16160 bytes.
        if (ReadStatusBlock(&block))
            m_readLimit = (quint64(block.FillUnits) + kStopReadMargin) * kFillUnit;
        DeviceLib::laSetTrigState(m_slot, 1);
        // Brings the failure limit closer, so a device that no longer answers after a stop is
        // given up sooner.
        m_failedReads += kStopFailurePenalty;
    }
    DeviceLib::paSetWatchDog(m_slot, 1);
}

void KDN_LaCapture::StopPolling()
{
    if (m_slot == kNoSlot || !m_running || DeviceLib::paReadThreadStatus(m_slot, nullptr) != 0) {
        m_dataTimer->Stop();
        m_scopeTimer->Stop();
    }
}

void KDN_LaCapture::StartConversion()
{
    // Marked before anything is read, so even a run that ends unread below counts as a new
    // generation.
    SetNewData(true);
    if (m_readBuffer.empty() || !m_store) {
        // Nothing can be read: the device stops and the run ends unread, so
        // that the page does not wait for an end that never comes.
        if (HasDevice())
            DeviceLib::paStop(m_slot);
        m_captureActive = false;
        emit UpdateCaptureProgress(0.0, LaStateFinished);
        emit sig_CaptureUnread();
        return;
    }
    const TrigRecord &record = m_settings.trigRecord;
    KDNConvertWfmThread::Job job;
    job.buffer = m_readBuffer.data();
    job.bufferSize = m_readBuffer.size();
    job.store = m_store;
    job.transitional = record.IsTransitional();
    // Transitional data is always converted as 32 channels, whatever count is set for the capture.
    if (job.transitional) {
        m_page->LoadDeviceInfo19(m_captureSlot);
        job.channelCount = 32;
    } else {
        job.channelCount = m_settings.channelCount;
    }
    job.sampleRate = m_sampleRate;
    job.highRate = m_settings.podBMapping && m_sampleRate >= CaptureRates::kHighRate;
    job.stateMode = m_settings.clockMode != LaClockTiming;
    // The raw dump belongs to the advanced clock mode; the save option alone does not produce it.
    job.dump = m_settings.clockMode == LaClockAdvanced && m_settings.saveRaw;
    const int type = record.TrigType;
    if (LaTriggerTypes::Row(type).storage) {
        job.triggerKind = KDNConvertWfmThread::TriggerKind::StorageProtocol;
        job.protocolWordMode = 1;
    } else {
        job.triggerKind = LaTriggerTypes::RecordsLaChannels(type)
                              ? KDNConvertWfmThread::TriggerKind::LogicAnalyzer
                              : KDNConvertWfmThread::TriggerKind::Protocol;
    }
    job.triggerOffsetA = m_triggerOffsetA;
    job.triggerOffsetB = m_triggerOffsetB;
    job.dumpFolder = job.dump ? GetWorkingDirectory() : QString();
    // Reset before the thread starts, since ReadDeviceData changes both from that thread.
    m_bytesRead = 0;
    m_readEndedEarly = false;

    // The controller is the thread's data source and sink as well as its parent, so it must
    // outlive the thread; the destructor waits for that.
    auto *thread = new KDNConvertWfmThread(job, this, this);
    // Signals emitted from inside run() are queued to the controller's thread, so these slots do
    // not run on the convert thread.
    connect(thread, &KDNConvertWfmThread::UpdateTrigPos, this, &KDN_LaCapture::on_UpdateTrigPos);
    connect(thread, &KDNConvertWfmThread::Done, this, &KDN_LaCapture::on_ThreadFinish);
    connect(thread, &KDNConvertWfmThread::sig_ConversionWarning, this, &KDN_LaCapture::sig_CaptureWarning);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // A direct connection sets the thread's stop flag within the emit itself, without an event
    // loop having to deliver it.
    connect(this, &KDN_LaCapture::sig_ExitStop, thread, &KDNConvertWfmThread::onExitStop,
            Qt::DirectConnection);
    m_convertThread = thread;
    thread->start(QThread::InheritPriority);
}

// Called on the convert thread. The length comes in as the room in the buffer and goes out as the
// bytes delivered; a false result means no more chunks follow, though this one may still hold
// data.
bool KDN_LaCapture::ReadDeviceData(quint8 *buffer, quint64 &length)
{
    if (m_captureSlot < 0 || m_captureSlot >= kNoSlot || m_exiting) {
        length = 0;
        return false;
    }
    if (m_deviceLost) {
        // The page found the device gone: what was read so far stays, the
        // capture ends lost.
        m_readEndedEarly = true;
        length = 0;
        return false;
    }
    // A stop shortens the read only if a fill count could be obtained; otherwise the whole memory
    // is read.
    const bool stopped = m_stopRequested && m_readLimit != ~quint64(0);
    if (m_readLimit == 0 || (stopped && m_bytesRead >= m_readLimit)) {
        length = 0;
        return false;
    }
    const quint64 total = stopped ? m_readLimit : quint64(std::max<qint64>(0, m_settings.memorySize));
    const quint64 remaining = total > m_bytesRead ? total - m_bytesRead : 0;
    // The last request is cut to whole granules: with 2500 bytes left it asks for 2048. Less than
    // one granule left gives a length of 0, which ends the read without counting as a failure.
    if (length > remaining)
        length = remaining / kReadGranule * kReadGranule;
    length = std::min<quint64>(length, std::numeric_limits<uint32_t>::max());
    quint64 n = 0;
    if (length > 0) {
        // An error code below 0 is treated as nothing read, and more than was asked for is never
        // believed.
        const int32_t got = DeviceLib::laRead(m_captureSlot, buffer, uint32_t(length));
        n = got > 0 ? std::min<quint64>(quint64(got), length) : 0;
    }
    // Data was asked for and none came; on_ThreadFinish uses this mark to tell a lost device from
    // a finished capture.
    if (n == 0 && length > 0)
        m_readEndedEarly = true;
    if (m_bytesRead == 0 && m_skipLeadIn && n > 0) {
        // Filler before the first data; never more than was read.
        quint64 skip = std::min<quint64>(m_modelInfo5 == Usb20 ? kLeadInSkipUsb2 : 0, n);
        quint64 zeros = 0;
        while (zeros < kLeadInScanBytes && skip + zeros < n && buffer[skip + zeros] == 0)
            ++zeros;
        // Zeros go in whole groups of 16 so that the words stay aligned. On USB 2.0, 512 bytes
        // followed by 40 zeros make a skip of 512 + 32 = 544.
        skip = std::min<quint64>(skip + zeros / 16 * 16, n);
        std::memmove(buffer, buffer + skip, size_t(n - skip));
        n -= skip;
        m_skipLeadIn = false;
    }
    length = std::min(n, remaining);
    // The bytes counted are those left after the skip, so the total follows what the converter
    // receives.
    m_bytesRead = std::min(m_bytesRead + length, total);
    emit UpdateCaptureProgress(total ? double(m_bytesRead) / double(total) : 1.0, LaStateTransfer);
    return n > 0 && m_bytesRead < total;
}

void KDN_LaCapture::on_ThreadFinish()
{
    // Done is the thread's last act: once it has ended, the store is free
    // for the next capture that the page may start from ClearRunning.
    if (m_convertThread)
        m_convertThread->wait();
    // Released only after the wait above, because the thread was reading into it.
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
    // A read that broke off because the device went away, noticed here or
    // by the page: what was read is in the store, but the capture did not
    // finish. Data read whole before the loss was noticed is a finished
    // capture.
    const bool pageNoticed = m_deviceLost;
    const bool captureSlot = m_captureSlot >= 0 && m_captureSlot < kNoSlot;
    if (m_readEndedEarly && (pageNoticed || (captureSlot && DeviceLib::paIsConnectDev(m_captureSlot) < 0))) {
        // The reset is asked for only when the page has not let the slot go.
        EndWithDeviceLost(!pageNoticed);
        return;
    }
    if (HasDevice())
        DeviceLib::paStop(m_slot);
    m_captureActive = false;
    QueryPodConnectMask();
    emit UpdateCaptureProgress(0.0, LaStateFinished);
    EmitDataWidth();
    // Sent last: a handler may begin the next capture at once, and anything done after it would
    // disturb that capture's state.
    emit ClearRunning();
}

void KDN_LaCapture::on_UpdateTrigPos(quint64 time, bool valid)
{
    emit UpdateTrigCursorPos(time, valid);
}

void KDN_LaCapture::on_setRepeatCapture(bool on)
{
    m_repeatCapture = on;
}

// Builds two 64-bit masks of connected channels, 32 per pod, pods 0 and 1 in the low one. With no
// device to ask, all channels are reported as connected.
void KDN_LaCapture::QueryPodConnectMask()
{
    if (!HasDevice() || m_page->ModelInfo5() == UsbUnknown) {
        emit sig_UpdatePodConnectMask(~quint64(0), ~quint64(0));
        return;
    }
    quint8 buffer[DeviceInfoLayout::kBufferSize] = {};
    DeviceLib::paGetInfo(m_slot, int(DeviceInfoItem::ProbeTypes), buffer);
    quint64 low = 0;
    quint64 high = 0;
    for (int pod = 0; pod < kPodCount; ++pod) {
        // Each pod has a 16-bit probe code at byte 2 * pod; 0 means that it adds no channels.
        const quint16 code = qFromLittleEndian<quint16>(buffer + 2 * pod);
        if (!code)
            continue;
        quint8 groups[DeviceInfoLayout::kBufferSize] = {};
        // The buffer serves both ways: the probe code goes in and the channel groups come back in
        // its place.
        qToLittleEndian<quint32>(code, groups);
        DeviceLib::paGetInfo(m_slot, int(DeviceInfoItem::ProbeGroups), groups);
        for (int g = 0; g < DeviceInfoLayout::kProbeGroupCount; ++g) {
            const quint8 *group = groups + g * DeviceInfoLayout::kProbeGroupSize;
            const quint32 count =
                qFromLittleEndian<quint32>(group + DeviceInfoLayout::kProbeGroupChannelCountOffset);
            const int firstChannel = group[DeviceInfoLayout::kProbeGroupFirstChannelOffset];
            // Groups that are empty or do not fit a 32-channel pod are ignored, which also keeps
            // the shift below in range.
            if (count == 0 || count > 32 || firstChannel >= 32)
                continue;
            // 16 channels from channel 16 give 0xFFFF0000; bits past the pod's 32 channels are cut
            // off so they cannot spill into the next pod.
            const quint64 bits = (OnesBelow(int(count)) << firstChannel) & 0xFFFFFFFFull;
            if (pod < 2)
                low |= bits << (32 * pod);
            else
                high |= bits << (32 * pod - 64);
        }
    }
    emit sig_UpdatePodConnectMask(low, high);
}

// Translates the recorded width back to logical channels, the reverse of the masks in
// StartAcquisition. In the pod-B mapping 16 channels become 0xFFFF0; for types that skip channels
// 32 to 35, device channel 32 becomes logical channel 36.
void KDN_LaCapture::EmitDataWidth()
{
    const int c = m_settings.channelCount;
    quint64 high = 0;
    const quint64 low = WidthMask(c, &high);
    if (m_settings.trigRecord.SampleRate >= CaptureRates::kHighRate && m_settings.podBMapping)
        emit sig_UpdateDataWidth(low << 4, high);
    else if (LaTriggerTypes::RecordsLaChannels(m_settings.trigRecord.TrigType))
        emit sig_UpdateDataWidth(low, high);
    else
        emit sig_UpdateDataWidth((low & 0xFFFFFFFFull) | (((low >> 32) & 0x0FFFFFFFull) << 36), 0);
}

void KDN_LaCapture::setVMIndex(int slot)
{
    if (m_captureActive && HasDevice() && slot != m_slot) {
        // Armed or polled: nothing was read, the capture ends now. Being
        // read: the reads stop at the next chunk, and the end is lost unless
        // everything had been read.
        if (m_running || m_scopeTimer->IsActive())
            EndWithDeviceLost(false);
        else
            m_deviceLost = true;
    }
    // Replaced only after the check above, which needs the old slot to see that the device has
    // changed.
    m_slot = slot;
    if (HasDevice() && m_settings.trigRecord.IsTransitional())
        FitChannelCountToRate();
    const qint64 deviceMiB = m_page->GetDeviceMemorySize() / kMiB;
    // The memory setting is only ever lowered here, to what the device has; a setting of 0 is
    // compared as 250 MiB.
    const qint64 currentMiB = m_settings.memorySize ? m_settings.memorySize / kMiB : 250;
    if (deviceMiB < currentMiB) {
        m_settings.memorySize = deviceMiB * kMiB;
        emit sig_UpdateMemory(int(deviceMiB));
    }
}

// ---- Finishing the captured data -------------------------------------------

bool KDN_LaCapture::FinishCapturedData(QString *notice)
{
    if (notice)
        notice->clear();
    // With no store there is nothing to finish, and that counts as success.
    if (!m_store)
        return true;
    if (!m_store->IsEmpty())
        emit UpdateCaptureProgress(1.0, LaStateProcessing);
    // The captures of a repeated series are finished without a summary.
    return CapturedStoreFinish::Finish(*m_store, m_summary, !m_repeatCapture, notice);
}
