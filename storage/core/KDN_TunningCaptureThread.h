#pragma once

#include "storage/core/EventTran.h"
#include "storage/core/TuningRecordDecoder.h"
#include "storage/core/TuningSetting.h"

#include <QByteArray>
#include <QThread>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class WaveformStore;

// The worker of one tuning run: programs the instrument for a tuning
// capture (it steps the swept lines' tap from one trigger command to the
// next), reads the record stream, hands it to the decoder and at the end
// evaluates a tap per line. Events reach the dialog through sig_CaptureInfo
// (queued); the dialog reads the results after finished().
class KDN_TunningCaptureThread : public QThread
{
    Q_OBJECT

public:
    // Channel bytes in the order the trigger block and mask take them.
    enum Channel
    {
        ChClk = 0,
        ChCmd = 1,
        ChWrD0 = 2, // WrD0-WrD7 on 2-9
        ChDs = 10,
        ChResp = 11,
        ChRdD0 = 12, // RdD0-RdD7 on 12-19
        ChExtra = 20,
        kChannels = 21,
    };
    static constexpr int kNoSlot = 10;
    static constexpr quint32 kProtocol = 310;
    static constexpr int kQueueBlocks = 1024;
    static constexpr int kQueueBlockSize = 8192;
    // After a stop the queue is drained at most this long or this many blocks.
    static constexpr int kDrainMs = 2000;
    static constexpr int kDrainBlocks = 256;

    // Builds the 504-byte device block of the run (channels, count, 79-byte
    // command record, 36-byte response record, high-rate flag).
    using TriggerBlockBuilder =
        std::function<QByteArray(const quint8 *, int, const quint8 *, const quint8 *, bool)>;

    explicit KDN_TunningCaptureThread(TuningSetting *setting);
    ~KDN_TunningCaptureThread() override;

    void SetCaptureParameters(int slot, quint64 sampleRate, int thresholdMv, quint8 highRate);
    void SetRecordLimit(qint64 count) { m_storeLimit = count; }
    void SetStore(WaveformStore *store) { m_store = store; }
    void SetChannels(const std::array<quint8, kChannels> &channels) { m_channels = channels; }
    void SetLineKind(quint8 kind) { m_lineKind = kind; }
    void SetDataCapture(quint8 on) { m_dataCapture = on; }
    void SetCommandLimit(quint32 limit) { m_commandLimit = limit; }
    // Sleep between queue reads (2 ms; tests and benchmarks may shorten it).
    void SetPollMs(int ms) { m_pollMs = ms; }

    bool BuildTriggerBlock(const TriggerBlockBuilder &builder, const quint8 *channels, int count,
                           const quint8 *commandRecord, const quint8 *responseRecord);
    const QByteArray &TriggerBlock() const { return m_block; }

    // From the GUI thread while the run goes on.
    void RequestStop();
    bool NoData() const { return m_noData.load(); }
    bool StopRequested() const { return m_stop.load(); }

    // Results, valid after finished(). A line without a valid tap keeps the
    // tap it had before the run.
    const std::array<quint8, 8> &WriteTaps() const { return m_decoder->WriteTaps(); }
    const std::array<quint8, 8> &ReadTaps() const { return m_decoder->ReadTaps(); }
    quint8 RespTap() const { return m_decoder->RespTap(); }
    quint32 ValidTaps() const { return m_decoder->ValidTaps(); }
    quint32 CommandCount() const { return m_decoder->CommandCount(); }
    quint64 ClockFrequency() const { return m_decoder->ClockFrequency(); }
    quint8 LineKind() const { return m_lineKind; }
    const TuningRecordDecoder &Decoder() const { return *m_decoder; }

    // The channel masks of a channel list (255 = none): each channel mapped
    // as the instrument numbers it (at 2 GHz or more with the high-rate flag
    // 4 lower, channels 0-3 dropped; otherwise channels 32-35 dropped and
    // those above 4 lower), 0-63 into lo, 64-127 into hi.
    static void ChannelMasks(const quint8 *channels, int count, quint64 rate, bool highRate, quint64 *lo,
                             quint64 *hi);

signals:
    void sig_CaptureInfo(EventTran event);
    void sig_CaptureFinished();

protected:
    void run() override;

private:
    void ProgramDevice();
    void CaptureLoop();

    TuningSetting *m_setting;
    int m_slot = kNoSlot;
    quint32 m_mode = 0;
    quint64 m_rate = 0;
    int m_threshold = 800;
    quint8 m_highRate = 0;
    std::array<quint8, kChannels> m_channels{};
    quint8 m_lineKind = 0;
    quint8 m_dataCapture = 1;
    quint32 m_commandLimit = 0;
    WaveformStore *m_store = nullptr;
    qint64 m_storeLimit = 1000000;
    QByteArray m_block;
    int m_pollMs = 2;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_noData{false};
    std::atomic<int> m_loopState{0};
    std::unique_ptr<TuningRecordDecoder> m_decoder;
};
