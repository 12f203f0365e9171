/*
 * Install puts a script into a shared block and registers Create, so code that asks the factory
 * for an oscilloscope gets a driver answering from its own copy of that script. The steps of a
 * capture add their names to the shared log, while the Set methods answer without an entry. Arm
 * restarts the poll counters, RunState and IsDataReady count up to the scripted thresholds, and
 * ReadWaveforms fills the buffer that ChannelSamples points into. The shared block can outlive the
 * driver, so a test can still read its log and counters afterwards.
 */
#pragma once

// An oscilloscope driver that plays a script: what the stacking road asks of
// it and what it answers, for the road's tests. Every call is logged with
// whether it came from the GUI thread; its waits end on a stop request like
// a real driver's.

#include "dso/core/StackDso.h"
#include "dso/core/StackDsoFactory.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <cmath>
#include <memory>

struct DsoScript
{
    bool connects = true;
    int lastError = DsoErrorNone;
    QString model = QStringLiteral("SCRIPT 4000");
    int channels = 4;
    QStringList reports;     // messages the driver reports while connecting
    // Counted from the last Arm, as is readyAfter. With 3, two polls answer 0, and the third and
    // later ones answer RunStateArmed; 0 and 1 both mean the first poll.
    int armedAfter = 1;      // RunState calls until bit 2 (-1: never)
    bool armOk = true;
    bool connectedLater = true; // IsConnected after the connection
    int readyAfter = 1;      // IsDataReady calls until true (-1: never)
    int connectDelayMs = 0;  // Connect takes this long (a stop ends it)
    bool readOk = true;
    // With 2, ChannelSamples gives data for channels 0 and 1 and null from channel 2 on, although
    // the buffer is filled for every channel.
    int readChannels = -1;   // channels with samples after a read (-1: all)
    int recordLength = 1000;
    double triggerPosition = 0;
    double samplePeriod = 1e-9;
    qint64 sampleRate = 1000000000;
    int coupling = 1;
    int bandwidthLimit = 1;
    double levelScale = 20000; // µV per level
    double levelOffset = 0;
    double voltOffset = 0;
    int probeFactor = 1;
};

class ScriptedStackDso : public StackDso
{
public:
    // Owned jointly by the installed slot, the drivers and whatever test keeps the pointer from
    // Install.
    struct Shared
    {
        QMutex lock;
        QStringList log;
        // The counters are atomic because drivers change them without holding the lock, possibly
        // from several threads.
        std::atomic<int> guiCalls{0};
        std::atomic<int> alive{0};
        std::atomic<int> created{0};
        DsoScript script;
        QString Take()
        {
            // Copying and clearing under one lock keeps an entry logged by another thread from
            // being dropped between the two steps.
            QMutexLocker hold(&lock);
            const QString all = log.join(QLatin1Char(' '));
            log.clear();
            return all;
        }
        int Count(const QString &call)
        {
            QMutexLocker hold(&lock);
            // Matches whole entries, so a connection is found only with its arguments: address
            // 0x1F and type 2 are logged as "Connect(1f,2)", and "Connect" alone counts 0.
            return log.count(call);
        }
    };

    ScriptedStackDso(std::shared_ptr<Shared> shared, int brand) : m_shared(std::move(shared)), m_brand(brand)
    {
        QMutexLocker hold(&m_shared->lock);
        // The copy lets the setters change this driver's answers while the next driver still
        // starts from the installed script.
        m_script = m_shared->script;
        ++m_shared->alive;
        ++m_shared->created;
    }
    ~ScriptedStackDso() override { --m_shared->alive; }

    // The factory the tests install: every brand gets a scripted driver.
    static std::shared_ptr<Shared> &Current()
    {
        static std::shared_ptr<Shared> shared;
        return shared;
    }
    static StackDso *Create(int brand)
    {
        // Without an installed block there is nothing to play, so the caller gets null; otherwise
        // it receives a new driver to own.
        return Current() ? new ScriptedStackDso(Current(), brand) : nullptr;
    }
    static std::shared_ptr<Shared> Install(const DsoScript &script = DsoScript())
    {
        // A fresh block starts with an empty log and zero counters. Drivers of an earlier
        // installation keep their old block and cannot disturb the new counts. The script goes in
        // before the factory is set, so no driver is made from the default one.
        Current() = std::make_shared<Shared>();
        Current()->script = script;
        SetStackDsoFactory(&ScriptedStackDso::Create);
        return Current();
    }
    static void Uninstall()
    {
        SetStackDsoFactory(nullptr);
        Current().reset();
    }
    // Changes the script of this driver from the test (between captures).
    void Rescript(const DsoScript &script)
    {
        // Replaces only this driver's copy; later drivers still get the installed script. The poll
        // counters run on until the next Arm.
        QMutexLocker hold(&m_shared->lock);
        m_script = script;
    }
    DsoScript &Script() { return m_script; }

    // The comma operator logs first and then yields the scripted result, a pattern repeated in the
    // one-line methods below.
    bool Open(const QString &, int) override { return Log("Open"), m_script.connects; }
    bool Connect(quint32 address, int type) override
    {
        Log(QStringLiteral("Connect(%1,%2)").arg(address, 0, 16).arg(type));
        // A wait that Pause reports as cut short fails the connection before any report is sent.
        if (m_script.connectDelayMs > 0 && !Pause(m_script.connectDelayMs))
            return false;
        // The reports go out even when the script refuses the connection, so a test can pair
        // messages with a failure.
        for (const QString &text : m_script.reports)
            Report(text);
        return m_script.connects;
    }
    bool OpenDefault() override { return Log("OpenDefault"), m_script.connects; }
    bool IsConnected() override { return Log("IsConnected"), m_script.connects && m_script.connectedLater; }
    bool IsDataReady() override
    {
        Log("IsDataReady");
        ++m_readyCalls;
        return m_script.readyAfter >= 0 && m_readyCalls >= m_script.readyAfter;
    }
    int RunState() override
    {
        Log("RunState");
        ++m_stateCalls;
        return m_script.armedAfter >= 0 && m_stateCalls >= m_script.armedAfter ? RunStateArmed : 0;
    }
    // Later SampleRate calls answer the new rate, but SamplePeriod and TimeToSample keep using the
    // scripted period.
    qint64 SetSampleRate(qint64 rate) override { return m_script.sampleRate = rate; }
    qint64 SampleRate() override { return Log("SampleRate"), m_script.sampleRate; }
    double SamplePeriod() override { return Log("SamplePeriod"), m_script.samplePeriod; }
    int SetVoltsPerDiv(int, int) override { return 1000000; }
    int VoltsPerDiv(int) override { return 1000000; }
    bool SetCoupling(int, int ac) override { return m_script.coupling = ac, true; }
    int Coupling(int) override { return m_script.coupling; }
    bool SetBandwidthLimit(int, int on) override { return m_script.bandwidthLimit = on, true; }
    int BandwidthLimit(int) override { return m_script.bandwidthLimit; }
    bool SetTriggerPosition(double *p) override { return m_script.triggerPosition = *p, true; }
    double TriggerPosition() override { return Log("TriggerPosition"), m_script.triggerPosition; }
    bool Arm(DsoArmOptions *) override
    {
        Log("Arm");
        // Both counts restart for each capture, even when the script makes arming fail.
        m_stateCalls = 0;
        m_readyCalls = 0;
        return m_script.armOk;
    }
    bool ReadWaveforms() override
    {
        Log("ReadWaveforms");
        const int n = std::max(0, m_script.recordLength);
        const int bytes = m_brand == DsoBrandKelvaris ? 2 : 1;
        // The channels lie one after another, each n * bytes long. Since assign may move the
        // storage, pointers from an earlier ChannelSamples call must not be used after another
        // read.
        m_samples.assign(size_t(n) * size_t(bytes) * size_t(DsoMaxChannels), 0);
        for (int ch = 0; ch < DsoMaxChannels; ++ch) {
            // The sine runs over bytes, not samples, and stays between 68 and 188; each channel is
            // shifted by one radian. Byte 0 is 128 on channel 0 and 178 on channel 1.
            for (int i = 0; i < n * bytes; ++i)
                m_samples[size_t(ch) * size_t(n * bytes) + size_t(i)] = quint8(128 + 60 * std::sin(i * 0.05 + ch));
        }
        // Set regardless of readOk, so a read scripted to fail still leaves samples and a read
        // state behind.
        m_read = m_script.readChannels < 0 ? DsoMaxChannels : m_script.readChannels;
        m_readState = 1;
        return m_script.readOk;
    }
    quint8 SetReadState(quint8 s) override { return m_readState = s; }
    quint8 ReadState() override { return m_readState; }
    void *AllocSamples(int, int) override { return m_samples.data(); }
    void *ChannelSamples(int ch) override
    {
        // Null before the first read, for a channel beyond the scripted count and for an empty
        // record.
        if (ch < 0 || ch >= m_read || m_samples.empty())
            return nullptr;
        const int bytes = m_brand == DsoBrandKelvaris ? 2 : 1;
        return m_samples.data() + size_t(ch) * size_t(m_script.recordLength * bytes);
    }
    int ChannelCount() override { return Log("ChannelCount"), m_script.channels; }
    int RecordLength(bool) override { return Log("RecordLength"), m_script.recordLength; }
    bool SetRecordLength(int n) override { return m_script.recordLength = n, true; }
    // The cast drops the fraction: at a period of 1 ns, 2.5 ns gives sample 2.
    qint64 TimeToSample(double t) override { return qint64(t / m_script.samplePeriod); }
    bool RunStop() override { return Log("RunStop"), true; }
    // Only the read state is cleared; the samples of the last read stay available.
    bool ClearState() override { return Log("ClearState"), m_readState = 0, true; }
    bool ModelName(QString &name) override { return Log("ModelName"), name = m_script.model, true; }
    bool ModelNumber(int &number) override { return number = 0, true; }
    bool ModelRecord(void *) override { return false; }
    bool SelfCheck() override { return true; }
    double LevelOffset(int) override { return m_script.levelOffset; }
    double LevelScale(int) override { return m_script.levelScale; }
    double VoltOffset(int) override { return m_script.voltOffset; }
    bool SetLevelOffset(int, double) override { return true; }
    bool SetLevelScale(int, double) override { return true; }
    bool SetVoltOffset(int, double) override { return true; }
    int SampleMode() override { return 0; }
    bool SetSampleMode(int) override { return true; }
    int BytesPerSample() override { return m_brand == DsoBrandKelvaris ? 2 : 1; }
    int ChannelEnabled(int) override { return 1; }
    bool SetChannelMask(int) override { return true; }
    int LastError() override { return m_script.lastError; }
    double ChannelOffset(int) override { return 0; }
    bool SetChannelOffset(int, double) override { return true; }
    int ProbeFactor(int, bool) override { return m_script.probeFactor; }
    int PushSettings() override { return 0; }
    void SetPushSettings(int) override {}
    void ComputeChannelExtremes() override {}

private:
    void Log(const char *call) { Log(QLatin1String(call)); }
    void Log(const QString &call)
    {
        // Without an application object no call counts as coming from the GUI thread.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_shared->guiCalls;
        QMutexLocker hold(&m_shared->lock);
        m_shared->log << call;
    }

    std::shared_ptr<Shared> m_shared;
    int m_brand;
    DsoScript m_script;
    int m_stateCalls = 0;
    int m_readyCalls = 0;
    int m_read = 0;
    quint8 m_readState = 0;
    std::vector<quint8> m_samples;
};
