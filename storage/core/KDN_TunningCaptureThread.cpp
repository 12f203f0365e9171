/*
 * Runs one tuning capture on a worker thread. run() programs the instrument, opens the read queue,
 * feeds its blocks to the decoder until the loop state reaches 0, then closes the queue and lets
 * the decoder finish. The setters and BuildTriggerBlock fill plain members that the worker reads,
 * so they belong before the start; while it runs, other threads go through the atomic flags. The
 * TuningSetting is shared with the caller, and the worker writes its taps.
 */
#include "storage/core/KDN_TunningCaptureThread.h"

#include "device/core/CaptureRates.h"
#include "device/core/DeviceLib.h"
#include "waveform/core/WaveformStore.h"

#include <QElapsedTimer>

// Keeps the setting pointer without owning it, so the setting must outlive the run. For an SD bus
// it also changes the caller's setting, forcing four lines and DDR off before the decoder is built
// on it. The decoder's callback emits the signal from whichever thread is feeding the decoder.
KDN_TunningCaptureThread::KDN_TunningCaptureThread(TuningSetting *setting) : m_setting(setting)
{
    m_rate = setting->sampleRate;
    m_threshold = setting->threshold;
    m_highRate = setting->highRate;
    m_mode = setting->taps.mode;
    if (setting->busType == TuningSetting::BusSd) {
        setting->widthCode = TuningSetting::FourLines;
        setting->ddr = 0;
    }
    m_decoder = std::make_unique<TuningRecordDecoder>(
        setting, m_lineKind, [this](const EventTran &event) { emit sig_CaptureInfo(event); });
    RegisterEventTranType();
}

KDN_TunningCaptureThread::~KDN_TunningCaptureThread()
{
    // The worker uses this object's members, so a running capture is stopped and waited for before
    // they are destroyed.
    if (isRunning()) {
        RequestStop();
        wait();
    }
}

void KDN_TunningCaptureThread::SetCaptureParameters(int slot, quint64 sampleRate, int thresholdMv,
                                                    quint8 highRate)
{
    m_slot = slot;
    m_rate = sampleRate;
    m_threshold = thresholdMv;
    m_highRate = highRate;
}

bool KDN_TunningCaptureThread::BuildTriggerBlock(const TriggerBlockBuilder &builder, const quint8 *channels,
                                                 int count, const quint8 *commandRecord,
                                                 const quint8 *responseRecord)
{
    // The old block goes first, so a failed build leaves an empty one, which ProgramDevice doesn't
    // send. The high-rate flag comes from SetCaptureParameters, which therefore has to be called
    // earlier.
    m_block.clear();
    if (!builder || !channels || !commandRecord || !responseRecord)
        return false;
    m_block = builder(channels, count, commandRecord, responseRecord, m_highRate != 0);
    return !m_block.isEmpty();
}

void KDN_TunningCaptureThread::RequestStop()
{
    // Only the flag and the instrument halt are set off here; the capture loop sees the flag on
    // its next pass, calls paStop itself and drains what is left.
    m_stop.store(true);
    DeviceLib::laStop(m_slot);
}

void KDN_TunningCaptureThread::ChannelMasks(const quint8 *channels, int count, quint64 rate, bool highRate,
                                            quint64 *lo, quint64 *hi)
{
    quint64 low = 0;
    quint64 high = 0;
    // Example: channel 40 becomes bit 36 of lo in both numberings, but channel 5 becomes bit 1
    // when shifted and stays bit 5 otherwise.
    const bool shifted = highRate && rate >= 2000000000ull;
    for (int i = 0; i < count; ++i) {
        int c = channels[i];
        if (c == 255)
            continue;
        if (shifted) {
            if (c < 4)
                continue;
            c -= 4;
        } else if (c >= 32) {
            if (c < 36)
                continue;
            c -= 4;
        }
        if (c < 64)
            low |= quint64(1) << c;
        else if (c < 128)
            high |= quint64(1) << (c - 64);
    }
    if (lo)
        *lo = low;
    if (hi)
        *hi = high;
}

void KDN_TunningCaptureThread::ProgramDevice()
{
    const int slot = m_slot;
    m_noData.store(false);
    const int shift = GetRateShift(m_rate);

    DeviceLib::SelectProtocolEx(slot, kProtocol, m_rate, m_highRate);
    DeviceLib::paSetSampleRate(slot, m_rate);
    DeviceLib::paSetLAThresholdEx(slot, m_threshold, 0);
    DeviceLib::paSetLAThresholdEx(slot, m_threshold, 1);
    DeviceLib::paSendCmd(slot, 6, nullptr, 0);
    DeviceLib::paEnableExtPin(slot, 0);
    quint64 lo = 0;
    quint64 hi = 0;
    ChannelMasks(m_channels.data(), kChannels, m_rate, m_highRate != 0, &lo, &hi);
    DeviceLib::paSetChMaskLo(slot, lo);
    DeviceLib::paSetChMaskHi(slot, hi);
    DeviceLib::paSetDDRParam(slot, 0, 1);
    DeviceLib::paSetDDRParam(slot, 2, shift);
    DeviceLib::paSetDDRParam(slot, 3, 0);
    DeviceLib::paSetDDRParam(slot, 3, 0);
    DeviceLib::paEnablePureLAMode(slot, 0);
    DeviceLib::paEnableLAMode(slot, 0);
    DeviceLib::paSetStateMode(slot, 1, 3);
    DeviceLib::paSetStateMode(slot, 0, 2);
    DeviceLib::paSetBlockSize(slot, 1024);
    DeviceLib::paSetTimeOutValue(slot, 0);
    DeviceLib::paSetPassCnt(slot, 0);
    DeviceLib::paSetVoltDetect(slot, 0);
    DeviceLib::paSetFreqOut(slot, 0);
    DeviceLib::laSetTrigState(slot, 0);

    TuningTapSet &taps = m_setting->taps;
    // This copy is taken before the sweep flags and zeroed taps below change the shared setting.
    // The decoder is reset with it, so it still knows each line's tap from before the run.
    const TuningTapSet before = taps;
    // The flags live in the caller's setting and would survive from an earlier run, so every line
    // is cleared before the current kind is marked.
    taps.line[TuningTapSet::Cmd].channel &= ~TuningTapSet::kSweep;
    taps.line[TuningTapSet::Resp].channel &= ~TuningTapSet::kSweep;
    for (int n = 0; n < 8; ++n) {
        taps.line[TuningTapSet::WrD(n)].channel &= ~TuningTapSet::kSweep;
        taps.line[TuningTapSet::RdD(n)].channel &= ~TuningTapSet::kSweep;
    }
    // An SD bus sweeps DAT0-DAT3 only; other bus types sweep eight lines.
    const int lines = m_setting->busType == TuningSetting::BusSd ? 4 : 8;
    for (int n = 0; n < lines; ++n) {
        if (m_lineKind == TuningRecordDecoder::WriteData)
            taps.line[TuningTapSet::WrD(n)].channel |= TuningTapSet::kSweep;
        else if (m_lineKind == TuningRecordDecoder::ReadData)
            taps.line[TuningTapSet::RdD(n)].channel |= TuningTapSet::kSweep;
    }
    // A full probe starts only the lines of the chosen kind at tap 0. Without it, the write and
    // read data taps both go to 0 whatever the kind, and the response tap keeps its value.
    if (m_setting->fullProbe) {
        if (m_lineKind == TuningRecordDecoder::Response) {
            taps.line[TuningTapSet::Resp].channel |= TuningTapSet::kSweep;
            taps.line[TuningTapSet::Resp].tap = 0;
        }
        for (int n = 0; n < lines; ++n) {
            if (m_lineKind == TuningRecordDecoder::WriteData)
                taps.line[TuningTapSet::WrD(n)].tap = 0;
            else if (m_lineKind <= TuningRecordDecoder::ReadData)
                taps.line[TuningTapSet::RdD(n)].tap = 0;
        }
    } else {
        for (int n = 0; n < lines; ++n) {
            taps.line[TuningTapSet::WrD(n)].tap = 0;
            taps.line[TuningTapSet::RdD(n)].tap = 0;
        }
    }
    const TuningTapSet mapped = MapTuningChannels(taps, m_rate, true, m_highRate != 0);
    DeviceLib::paTuningParam(slot, 1, &mapped);
    if (!m_block.isEmpty())
        DeviceLib::paSendCmd(slot, 1, m_block.constData(), m_block.size());
    // The decoder was built before SetLineKind could be called, so it gets the current kind here,
    // ahead of the first block.
    m_decoder->SetLineKind(m_lineKind);
    m_decoder->Reset(before);
}

void KDN_TunningCaptureThread::run()
{
    // Programming comes first because it also resets the decoder. Finish comes last, once no
    // further block can be fed.
    ProgramDevice();
    DeviceLib::paInitReadQueue(m_slot, kQueueBlocks, kQueueBlockSize);
    m_stop.store(false);
    CaptureLoop();
    DeviceLib::paCloseReadQueue(m_slot);
    m_decoder->Finish();
}

void KDN_TunningCaptureThread::CaptureLoop()
{
    // Loop states: 3 until a first block has been handled, 2 while capturing, 1 while draining
    // after a stop, 0 when done.
    m_loopState.store(3);
    bool deviceStopped = false;
    bool instrumentHalted = false;
    QElapsedTimer drainClock;
    int drainBlocks = 0;
    while (m_loopState.load() != 0) {
        if (m_stop.load()) {
            // paStop is sent once, and the drain time counts from that moment.
            if (!deviceStopped) {
                DeviceLib::paStop(m_slot);
                deviceStopped = true;
                drainClock.start();
            }
            // No block has arrived yet, so there is nothing to drain.
            if (m_loopState.load() == 3)
                break;
            if (m_loopState.load() == 2)
                m_loopState.store(1);
        }
        void *block = nullptr;
        qint32 length = 0;
        DeviceLib::paReadQueueData(m_slot, &block, &length);
        const bool none = block == nullptr || length <= 0;
        m_noData.store(none);
        if (none) {
            // While capturing, an empty read just means waiting and polling again, and the
            // continue skips the limit checks below. While draining, the first empty read ends the
            // loop.
            if (m_loopState.load() != 1) {
                if (m_pollMs > 0)
                    msleep(ulong(m_pollMs));
                continue;
            }
            m_loopState.store(0);
        } else {
            m_decoder->Feed(static_cast<const quint8 *>(block), length);
            if (m_loopState.load() == 1)
                ++drainBlocks;
        }
        // A device that goes on delivering after the stop must not hold
        // the run (and the dialog waiting for it) forever.
        if (m_loopState.load() == 1 && (drainBlocks >= kDrainBlocks || drainClock.elapsed() >= kDrainMs))
            m_loopState.store(0);
        // Passing the record limit ends the loop without a drain phase. Without a store this limit
        // doesn't apply.
        if (m_store && m_store->RecordCount() > m_storeLimit)
            m_loopState.store(0);
        if (m_pollMs > 0)
            msleep(ulong(m_pollMs));
        if (m_loopState.load() == 3)
            m_loopState.store(2);
        // The limit must be exceeded: with 100, the 101st command triggers the stop, and with the
        // initial 0 the first one does. Setting m_stop makes the next pass call paStop and start
        // draining, while instrumentHalted keeps laStop from being repeated on each drain pass.
        if ((m_decoder->CommandCount() > m_commandLimit || m_stop.load()) && !instrumentHalted) {
            m_stop.store(true);
            DeviceLib::laStop(m_slot);
            instrumentHalted = true;
        }
    }
}
