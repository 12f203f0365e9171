#pragma once

#include <QMutex>
#include <QPixmap>
#include <QSize>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>

class WaveformStore;

// Measures one signal of the instrument while a protocol settings page is
// open: on its own thread it programs a short LA capture of one channel at
// 50 MHz, then about twice a second reads what the instrument captured,
// estimates the signal's pulse rate and signals the channel panel, which
// shows the rate and has the detector draw a short trace of the signal.
//
// The device is the protocol table's current device when the detector is
// made. At most one detector exists in the program (the channel panel sees
// to it).
//
// Threads: the detector's thread makes every device call of programming and
// reading; Stop and DrawView run on the GUI thread. The shared values are
// atomic, and the thread hands each capture's samples over as a copy, so the
// drawing never reads the store the thread refills.
class cDetectDataRate : public QThread
{
    Q_OBJECT
public:
    static constexpr quint64 kSampleRate = 50000000;
    static constexpr int kCaptureBlockSize = 1180;
    static constexpr int kChannelByte = 8;
    static constexpr int kLeadInBytes = 1024;
    static constexpr int kPassSleeps = 50;
    static constexpr int kSleepMs = 10;

    // viewSize: the size of the trace view; blinkStart: the blink counter of
    // the question icon; captureChannelBits: the line bit of the raw words.
    cDetectDataRate(QSize viewSize, int blinkStart, int captureChannelBits);
    ~cDetectDataRate() override;

    void SetChannel(int channel) { m_channel = qBound(0, channel, 31); }
    int Channel() const { return m_channel; }
    void SetThreshold(int millivolts) { m_threshold = quint16(qBound(0, millivolts, 65535)); }
    int Threshold() const { return m_threshold; }
    void SetEstimate(int estimate) { m_estimate = estimate; }
    // The last result of the estimate; -2 after each programming.
    int Estimate() const { return m_estimate; }
    // What the panel shows: the last estimate, 0 when nothing was read, -1
    // while the device is not connected.
    int ShownRate() const { return m_shownRate; }
    int Device() const { return m_device; }
    bool IsGoing() const { return Going(); }

    // Returns once the thread has ended and the device is stopped.
    void Stop();

    // The picture of the view for a shown rate: a trace of `window` x 3 pulse
    // periods, or a flat line (and the blinking question icon) without one.
    QPixmap DrawView(int rate, int window);
    // 8,680,000 ps: "8.68 us".
    static QString FormatPulseTime(quint64 ps);

signals:
    void sig_UpdateWaveformUI();

protected:
    void run() override;

private:
    void ProgramCapture();
    int ReadAndEstimate();
    // Sleeps in steps of 10 ms; false once the detector is told to stop.
    bool Pause(int steps);
    // Running and not told to stop (a stop is never taken back).
    bool Going() const;

    struct Trace
    {
        QVector<quint64> times;
        QVector<quint32> rows;
    };

    const int m_device;
    const int m_captureChannelBits;
    const QSize m_viewSize;
    std::atomic<int> m_channel{0};
    std::atomic<int> m_estimate{-2};
    std::atomic<int> m_threshold{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_shownRate{0};
    std::unique_ptr<WaveformStore> m_store;
    QMutex m_programLock;
    QMutex m_traceLock;
    Trace m_trace;
    int m_blink;
};
