#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <mutex>

// The brands of the stacking settings, in the order of the dialog's list.
// The brand is also the sample format of the channel records a capture fills.
enum DsoBrand : int
{
    DsoBrandEmulation = 0, // no oscilloscope
    DsoBrandKelvaris = 1,  // the maker's own scopes, 16-bit samples
    DsoBrandAgilent = 2,
    DsoBrandHameg = 3,
    DsoBrandKeysight = 4,
    DsoBrandLeCroy = 5,
    DsoBrandRohdeSchwarz = 6,
    DsoBrandTektronix = 7,
    DsoBrandCount = 8
};

// Connection types of Open and Connect.
enum DsoConnection : int
{
    DsoConnectionUsb = 0,
    DsoConnectionTcpIp = 1,
    DsoConnectionFirstFound = 2
};

// What LastError answers.
enum DsoError : int
{
    DsoErrorNone = 0,
    DsoErrorNotFound = 1,  // no oscilloscope answered
    DsoErrorNoLibrary = 2, // the I/O library or one of its entry points is missing
    DsoErrorRefused = 3    // a refusal of the driver's own (unsupported rate, library refused to open)
};

// The record Arm takes: 48 words, zero-filled by the caller.
struct DsoArmOptions
{
    enum : int
    {
        Status = 0,      // set to 1 by drivers that report progress
        TriggerMode = 8, // 1: keep the scope's trigger set-up, 0 or 2: set it up
        ExtraFlag = 9,
        WordCount = 48
    };
    qint32 Words[WordCount] = {};
};

static_assert(sizeof(DsoArmOptions) == 192, "arm options record size");

// One oscilloscope family's driver. Channels are numbered from 0; no driver
// has more than DsoMaxChannels. Failures are bool results with LastError.
//
// Threads: the stacking link calls a driver from one worker thread, one call
// at a time, never from the GUI thread, so a driver may block while it talks
// to the scope. Every wait inside a driver must be bounded and must end early
// once StopRequested() is true (use Pause for sleeps). A driver never shows a
// window: what the user should read goes through Report and is shown by the
// stacking dialog on the GUI thread.
class StackDso
{
public:
    static constexpr int DsoMaxChannels = 12;
    static constexpr int ModelRecordBytes = 80;

    virtual ~StackDso() = default; // closes the instrument and the resource manager, frees the samples

    // Loads the I/O library if needed, opens the instrument, identifies the model.
    virtual bool Open(const QString &address, int connectionType) = 0;
    // The address packed as four octets, the first in the lowest byte.
    virtual bool Connect(quint32 packedAddress, int connectionType) = 0;
    virtual bool OpenDefault() = 0;
    // True while the instrument still answers as the identified model.
    virtual bool IsConnected() = 0;
    // True when the armed acquisition has completed and can be read.
    virtual bool IsDataReady() = 0;
    // Bit 2 (RunStateArmed): armed and waiting for its trigger; bit 3: triggered.
    virtual int RunState() = 0;
    virtual qint64 SetSampleRate(qint64 samplesPerSecond) = 0;
    virtual qint64 SampleRate() = 0;
    // Sample period of the waveform last read, in seconds.
    virtual double SamplePeriod() = 0;
    virtual int SetVoltsPerDiv(int channel, int microVolts) = 0;
    virtual int VoltsPerDiv(int channel) = 0;
    virtual bool SetCoupling(int channel, int ac) = 0;
    virtual int Coupling(int channel) = 0;
    virtual bool SetBandwidthLimit(int channel, int limited) = 0;
    virtual int BandwidthLimit(int channel) = 0;
    virtual bool SetTriggerPosition(double *position) = 0;
    // Percent of the record: from its start for the maker's scopes, from its
    // centre for the other brands.
    virtual double TriggerPosition() = 0;
    // Sets up the external trigger input and starts one acquisition.
    virtual bool Arm(DsoArmOptions *options) = 0;
    // Reads every displayed channel into the sample buffer and ends with
    // ComputeChannelExtremes. False when any channel could not be read: the
    // channels that were not read then have no samples (ChannelSamples none
    // or RecordLength 0).
    virtual bool ReadWaveforms() = 0;
    virtual quint8 SetReadState(quint8 state) = 0;
    virtual quint8 ReadState() = 0;
    virtual void *AllocSamples(int channelCount, int samplesPerChannel) = 0;
    // A channel's samples, contiguous; valid until the next ReadWaveforms,
    // AllocSamples, IsDataReady or the driver's deletion.
    virtual void *ChannelSamples(int channel) = 0;
    virtual int ChannelCount() = 0;
    // current: samples per channel of the waveform last read; else the
    // model's default record length.
    virtual int RecordLength(bool current) = 0;
    virtual bool SetRecordLength(int length) = 0;
    virtual qint64 TimeToSample(double secondsFromTrigger) = 0;
    virtual bool RunStop() = 0;
    virtual bool ClearState() = 0;
    virtual bool ModelName(QString &name) = 0;
    virtual bool ModelNumber(int &number) = 0;
    // Copies the model's row of the driver's model table (ModelRecordBytes).
    virtual bool ModelRecord(void *record) = 0;
    virtual bool SelfCheck() = 0; // every driver answers true
    virtual double LevelOffset(int channel) = 0;
    // One digitizer level in microvolts.
    virtual double LevelScale(int channel) = 0;
    virtual double VoltOffset(int channel) = 0;
    virtual bool SetLevelOffset(int channel, double value) = 0;
    virtual bool SetLevelScale(int channel, double value) = 0;
    virtual bool SetVoltOffset(int channel, double value) = 0;
    virtual int SampleMode() = 0;
    virtual bool SetSampleMode(int mode) = 0;
    virtual int BytesPerSample() = 0;
    // channel -1: the whole mask (all model channels when the mask is 0).
    virtual int ChannelEnabled(int channel) = 0;
    virtual bool SetChannelMask(int mask) = 0;
    virtual int LastError() = 0;
    virtual double ChannelOffset(int channel) = 0;
    virtual bool SetChannelOffset(int channel, double value) = 0;
    virtual int Spare() { return 0; }
    virtual void SelectHorizontalTable(int) {}
    virtual int ProbeFactor(int, bool tenfold) { return tenfold ? 10 : 1; }
    virtual void SetProbeFactor(int, int) {}
    virtual int PushSettings() = 0;
    virtual void SetPushSettings(int value) = 0;
    virtual int Measure(int, int) { return 0; }
    virtual int ChannelPosition(int, int value) { return value; }
    // Fills ChannelMax/ChannelMin from the current record: the extremes of
    // (level - LevelOffset) x LevelScale, truncated.
    virtual void ComputeChannelExtremes() = 0;
    void ChannelExtremes(int channel, int &max, int &min) const;
    virtual double QueryProbeGain(int) { return 1.0; }
    virtual bool SetProbeGain(int, double) { return true; }
    virtual bool QueryChannelLabel(int) { return true; }

    enum : int
    {
        RunStateArmed = 4,
        RunStateTriggered = 8
    };

    // Asked from any thread (the stacking link on the user's Stop); a driver
    // looks at it in each of its waits and gives up.
    void RequestStop(bool on) { m_stop.store(on); }
    bool StopRequested() const { return m_stop.load(); }
    // The flag itself, for the helpers of a driver that wait on its behalf
    // (the VISA driver base is given it at construction).
    const std::atomic<bool> *StopFlag() const { return &m_stop; }

    // Messages for the user (the text a driver would have shown in a box),
    // taken and shown by the stacking dialog.
    QStringList TakeReports();

protected:
    // Sleeps up to ms in short steps; false when a stop was requested.
    bool Pause(int ms) const;
    void Report(const QString &text);

    qint32 ChannelMax[DsoMaxChannels] = {};
    qint32 ChannelMin[DsoMaxChannels] = {};

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_reportLock;
    QStringList m_reports;
};

inline void StackDso::ChannelExtremes(int channel, int &max, int &min) const
{
    if (channel < 0 || channel >= DsoMaxChannels) {
        max = min = 0;
        return;
    }
    max = ChannelMax[channel];
    min = ChannelMin[channel];
}

inline QStringList StackDso::TakeReports()
{
    std::lock_guard<std::mutex> hold(m_reportLock);
    QStringList taken;
    taken.swap(m_reports);
    return taken;
}

inline void StackDso::Report(const QString &text)
{
    std::lock_guard<std::mutex> hold(m_reportLock);
    m_reports.append(text);
}

inline bool StackDso::Pause(int ms) const
{
    const int step = 10;
    for (int waited = 0; waited < ms; waited += step) {
        if (StopRequested())
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin(step, ms - waited)));
    }
    return !StopRequested();
}
