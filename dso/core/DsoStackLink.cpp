/*
 * Runs a stacked oscilloscope for one page: GUI calls post jobs to the link's thread, and the jobs
 * call the driver under its Calls() lock. Accept takes the driver from the shared slot, Arm starts
 * a capture and waits for the armed state, PollData starts a read and reports its progress, and
 * TakeWaveforms hands over the result. Atomics and a result guarded by m_resultLock carry state
 * between the threads. Stop requests bypass queue and lock, so that they can end a job that is
 * still polling.
 */
#include "dso/core/DsoStackLink.h"

#include "dso/core/StackDso.h"
#include "dso/core/StackDsoFactory.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <cmath>
#include <cstring>
#include <limits>

namespace dsolink {

// Cuts toward zero, so -49.7 gives -49. The bound keeps the cast defined, and the later product
// with an int record length still fits 64 bits.
qint64 TruncatedPercent(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double bound = 1e9;
    return qint64(std::max(-bound, std::min(bound, value)));
}

qint64 PeriodPs(double seconds)
{
    const double ps = seconds * 1e12;
    // A period under one picosecond passes this test but truncates to 0 as well: 4e-13 s is 0.4
    // ps.
    if (!std::isfinite(ps) || ps <= 0)
        return 0;
    // The largest qint64 rounds up to 2^63 as a double, so the test needs >= to catch that value,
    // which the cast could not hold.
    if (ps >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(ps);
}

} // namespace dsolink

DsoStackLink::DsoStackLink(QObject *parent) : QObject(parent), m_thread(new DsoCallThread) {}

DsoStackLink::~DsoStackLink()
{
    // Comes first, so that a job polling for the armed state or for data leaves its loop and the
    // wait below can end.
    RequestStop();
    CurrentStackDso::Leave(this);
    if (m_driver) {
        // The page goes: the driver with it, unless another page stacks it.
        if (CurrentStackDso::Get() == m_driver)
            CurrentStackDso::Set(nullptr);
        DsoDriverRef last = std::move(m_driver);
        m_thread->Post([last]() mutable { last.reset(); });
    }
    // Queued jobs use this object's fields, so the thread is ended here while those fields still
    // exist.
    m_thread->WaitIdle(5000);
    m_thread.reset();
}

void DsoStackLink::DriverTaken()
{
    // Another page took the scope (or the slot got another driver): let go on
    // the GUI thread.
    QPointer<DsoStackLink> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            // The call runs later from the event loop; by then the link may be gone or have let go
            // of its driver already.
            if (!self || !self->m_driver)
                return;
            self->ReleaseDriver();
            self->m_settings.Valid = 0;
            self->Report({QString(), 0, false, true});
        },
        Qt::QueuedConnection);
}

// Leaves the shared slot alone; whether that is emptied too is up to the caller. The enabled flag
// and channel count are cleared even when no driver is held.
void DsoStackLink::ReleaseDriver()
{
    CurrentStackDso::Leave(this);
    m_enabled = false;
    m_channels = 0;
    if (!m_driver)
        return;
    // Made without the Calls() lock: a running job holds it through its whole polling loop, and
    // waiting for it here would keep the request from ending that loop.
    m_driver->Driver()->RequestStop(true);
    // The last reference is dropped on the link's thread, after any call.
    DsoDriverRef last = std::move(m_driver);
    m_thread->Post([last]() mutable { last.reset(); });
}

void DsoStackLink::Report(const Change &change)
{
    if (m_onChange)
        m_onChange(change);
}

void DsoStackLink::TestConnection(int brand, int settingsBrand, quint32 address, int connectionType,
                                  QObject *context, std::function<void(const TestResult &)> done)
{
    QPointer<QObject> receiver(context);
    // The job works on copies of the arguments and does not touch the link's fields, which belong
    // to the GUI thread.
    m_thread->Post([brand, settingsBrand, address, connectionType, receiver, done]() {
        TestResult result;
        DsoDriverRef current = CurrentStackDso::Get();
        if (current && brand == settingsBrand) {
            std::lock_guard<std::mutex> hold(current->Calls());
            current->Driver()->RequestStop(false);
            if (current->Driver()->IsConnected()) {
                result.connected = true;
                // A reused driver is not asked again for its model or channels, so these stay
                // empty and 0 in the result.
                result.reused = true;
            }
        }
        if (!result.reused) {
            if (current) {
                // Only a weak reference is kept for the wait. This job's own strong one would keep
                // the old driver alive until the wait timed out.
                std::weak_ptr<DsoDriverHandle> old(current);
                current.reset();
                CurrentStackDso::Set(nullptr);
                // One scope at a time: the old driver closes before the new opens.
                CurrentStackDso::WaitDeleted(old, kReleaseWaitMs);
            }
            StackDso *created = CreateStackDso(brand);
            if (!created) {
                result.reports << QCoreApplication::translate("DsoStackLink",
                                                              "No driver for this oscilloscope brand is built in.");
            } else {
                DsoDriverRef driver = std::make_shared<DsoDriverHandle>(created);
                CurrentStackDso::Set(driver);
                // Declared after driver, so the lock is released before the last reference can
                // delete the handle that owns the mutex.
                std::lock_guard<std::mutex> hold(driver->Calls());
                StackDso &dso = *driver->Driver();
                if (dso.Connect(address, connectionType)) {
                    dso.ModelName(result.model);
                    result.channels = dso.ChannelCount();
                    // A scope that connects but reports an impossible channel count is refused:
                    // connected stays false, and the slot is emptied below.
                    if (result.channels < 0 || result.channels > StackDso::DsoMaxChannels) {
                        result.reports << QCoreApplication::translate(
                                              "DsoStackLink",
                                              "The oscilloscope reports %1 channels; at most %2 can be stacked.")
                                              .arg(result.channels)
                                              .arg(StackDso::DsoMaxChannels);
                    } else {
                        result.connected = true;
                    }
                } else {
                    result.lastError = dso.LastError();
                }
                // Taken after success and failure alike, so the dialog also gets the messages of a
                // failed connection.
                result.reports << dso.TakeReports();
                if (!result.connected)
                    CurrentStackDso::Set(nullptr);
            }
        }
        if (!receiver)
            return;
        QMetaObject::invokeMethod(
            receiver.data(),
            [receiver, done, result] {
                // Tested again on the receiver's thread, since the dialog can close between
                // posting and delivery.
                if (receiver && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

// With a real brand, takes over the driver the slot holds, if allowed; with the emulation brand,
// drops the driver and clears what the settings say about a scope. Each path reports the outcome
// to the change handler.
void DsoStackLink::Accept(const DsoStackSettings &settings)
{
    if (settings.Brand != DsoBrandEmulation) {
        m_settings = settings;
        DsoDriverRef slot = CurrentStackDso::Get();
        if (slot != m_driver)
            ReleaseDriver();
        // Set after ReleaseDriver, which clears both fields.
        m_enabled = settings.Valid != 0;
        m_channels = settings.ChannelCount;
        // A driver another page stacks is taken only by a dialog that tested it.
        if (slot && slot != m_driver && CurrentStackDso::HeldByOther(this) && !settings.Connected)
            slot.reset();
        if (slot) {
            m_driver = slot;
            CurrentStackDso::Take(this);
            // The count the dialog's test read from this driver.
            m_channels = qBound(0, settings.ChannelCount, int(StackDso::DsoMaxChannels));
            // A tested driver with at least one channel enables stacking even if the settings were
            // not marked valid.
            const bool records = m_channels > 0;
            if (records)
                m_enabled = true;
            Report({settings.ModelName, m_channels, records, true});
        } else {
            Report({settings.ModelName, m_channels, false, false});
        }
    } else {
        ReleaseDriver();
        if (!CurrentStackDso::HeldByOther(this))
            CurrentStackDso::Set(nullptr);
        m_settings = settings;
        m_settings.Valid = 0;
        m_settings.Connected = 0;
        m_settings.ModelName.clear();
        m_settings.ChannelCount = 0;
        Report({QString(), 0, false, false});
    }
    // ReleaseDriver has cleared both fields on the emulation path, so that path gets this second
    // report as well.
    if (!m_enabled && m_channels == 0)
        Report({QString(), 0, false, true});
}

// Cancelling also ends the stacking of a driver this page had accepted before. m_settings is left
// unchanged.
void DsoStackLink::Reject()
{
    // The driver of a test that was not accepted goes; one another page
    // stacks stays with it.
    if (!CurrentStackDso::HeldByOther(this)) {
        CurrentStackDso::Set(nullptr);
        if (m_driver) {
            ReleaseDriver();
            Report({QString(), 0, false, true});
        }
    }
}

void DsoStackLink::Arm(bool triggerInput, bool newCapture)
{
    if (!m_driver || !m_enabled)
        return;
    // Clears what the previous capture left behind. A stop flag still set would end the new job's
    // loop at once, and an old result would be handed out as the new one.
    if (newCapture) {
        m_stop = false;
        m_gone = false;
        m_runState = 0;
        std::lock_guard<std::mutex> hold(m_resultLock);
        m_haveResult = false;
    }
    // One arming job at a time: a call made while one is queued or running returns here.
    if (m_arming.exchange(true))
        return;
    DsoDriverRef driver = m_driver;
    driver->Driver()->RequestStop(false);
    // The job holds its own reference, so the driver outlives a ReleaseDriver made in the
    // meantime.
    m_thread->Post([this, driver, triggerInput]() {
        std::lock_guard<std::mutex> hold(driver->Calls());
        StackDso &dso = *driver->Driver();
        m_sampleRate = dso.SampleRate();
        dso.ClearState();
        auto stopped = [this, &dso] { return m_stop || dso.StopRequested(); };
        if (!triggerInput && !stopped()) {
            DsoArmOptions options;
            if (dso.Arm(&options)) {
                // The loop has no time limit; it ends when the scope reports armed or a stop is
                // requested. Each state is published before it is tested, so LastRunState also
                // shows the last one.
                for (;;) {
                    const int state = dso.RunState();
                    m_runState = unsigned(state);
                    if ((state & StackDso::RunStateArmed) || stopped())
                        break;
                    QThread::msleep(kPollMs);
                }
            } else if (!stopped() && !dso.IsConnected()) {
                m_gone = true;
            }
        }
        m_arming = false;
    });
}

// Returns Waiting while a read job runs. After that it returns Ready on each call until
// TakeWaveforms, or NotReady once, after which the next call starts another job.
LaScopeLink::Data DsoStackLink::PollData()
{
    {
        std::lock_guard<std::mutex> hold(m_resultLock);
        if (m_haveResult && !m_waiting) {
            if (m_result.ready)
                return Data::Ready; // until TakeWaveforms
            // Told once: the next poll waits again.
            m_haveResult = false;
            return Data::NotReady;
        }
    }
    if (!m_driver || !m_enabled)
        return Data::NotReady;
    if (m_waiting.exchange(true))
        return Data::Waiting;
    DsoDriverRef driver = m_driver;
    // Copied on the GUI thread, as Accept may change the fields while the job runs.
    const int brand = m_settings.Brand;
    const int channels = m_channels;
    m_thread->Post([this, driver, brand, channels]() {
        ReadResult result;
        {
            std::lock_guard<std::mutex> hold(driver->Calls());
            StackDso &dso = *driver->Driver();
            auto stopped = [this, &dso] { return m_stop || dso.StopRequested(); };
            // 21 checks with 20 pauses of 100 ms between them make about two seconds per job, plus
            // the time of the driver calls.
            for (int call = 0; call < kDataPolls && !stopped(); ++call) {
                if (call > 0)
                    QThread::msleep(kPollMs);
                if (stopped())
                    break;
                if (dso.IsDataReady()) {
                    result.ready = true;
                    break;
                }
            }
            // After a stop, one last check still picks up a capture that has just finished.
            if (!result.ready && stopped())
                result.ready = dso.IsDataReady();
            if (result.ready)
                ReadChannels(dso, brand, channels, result);
        }
        std::lock_guard<std::mutex> hold(m_resultLock);
        m_result = std::move(result);
        m_haveResult = true;
        // Cleared after the result is stored, because PollData looks at the result only when
        // m_waiting is false.
        m_waiting = false;
    });
    return Data::Waiting;
}

void DsoStackLink::ReadChannels(StackDso &dso, int brand, int channels, ReadResult &out)
{
    // Comes first, since the values asked for below describe the record just read. A failed read
    // is noted in readOk, and whatever the driver holds is still copied.
    out.readOk = dso.ReadWaveforms();
    const qint64 n = std::max(0, dso.RecordLength(true));
    const qint64 p = dsolink::TruncatedPercent(dso.TriggerPosition());
    const qint64 periodPs = dsolink::PeriodPs(dso.SamplePeriod());
    const qint64 bytesPerSample = brand == DsoBrandKelvaris ? 2 : 1;
    // The page file keeps sizes as 32-bit values.
    const qint64 bytes = std::min<qint64>(n * bytesPerSample, std::numeric_limits<qint32>::max() & ~1);
    // One brand counts the trigger percentage from the start of the record, the others from its
    // middle. For 1000 samples, 50 gives 500 in the first case, while 0 gives 500 and -50 gives 0
    // in the second.
    qint64 trigger = brand == DsoBrandKelvaris ? p * n / 100 : (p + 50) * n / 100;
    trigger = std::max<qint64>(0, std::min(trigger, n));
    out.records.resize(channels);
    out.samples.resize(channels);
    for (int ch = 0; ch < channels; ++ch) {
        LA_DSO_CHANNEL &r = out.records[ch];
        std::memset(&r, 0, sizeof r);
        r.ProbeFactor = dso.ProbeFactor(ch, false);
        const int coupling = dso.Coupling(ch);
        // Coupling sits above the two low bits, which are 1 with the bandwidth limit and 2
        // without: coupling 1 gives 5 or 6.
        r.InputFlags = qint16((coupling << 2) | (dso.BandwidthLimit(ch) ? 1 : 2));
        r.MilliVoltsPerLevel = dso.LevelScale(ch) / 1000.0;
        r.LevelOffset = dso.LevelOffset(ch);
        r.OffsetMilliVolts = dso.VoltOffset(ch) / 1000.0;
        r.SampleFormat = brand;
        r.TriggerSample = qint32(trigger);
        r.SamplePeriodPs = periodPs;
        const void *samples = dso.ChannelSamples(ch);
        if (samples && bytes > 0) {
            // A deep copy, so the driver can reuse its buffer for the next capture. A channel
            // without samples keeps the zeroed size and null pointer.
            out.samples[ch] = QByteArray(static_cast<const char *>(samples), int(bytes));
            r.SampleBytes = qint32(bytes);
            r.Samples = out.samples[ch].data();
        }
    }
}

// Returns false both when there is nothing to take and when the read was incomplete; in the second
// case the arguments are filled all the same.
bool DsoStackLink::TakeWaveforms(QVector<LA_DSO_CHANNEL> &records, QVector<QByteArray> &samples)
{
    std::lock_guard<std::mutex> hold(m_resultLock);
    if (!m_haveResult || !m_result.ready)
        return false;
    records = m_result.records;
    samples = m_result.samples;
    // The copied records still point into m_result's arrays, which are discarded below. Calling
    // data() on the caller's arrays detaches them, and these pointers then stay valid as long as
    // those arrays are kept unchanged.
    for (int i = 0; i < records.size() && i < samples.size(); ++i)
        records[i].Samples = samples[i].isEmpty() ? nullptr : samples[i].data();
    const bool ok = m_result.readOk;
    m_haveResult = false;
    m_result = ReadResult();
    return ok;
}

void DsoStackLink::RunStop()
{
    if (!m_driver)
        return;
    DsoDriverRef driver = m_driver;
    // Queued behind earlier jobs, so a running arm or data poll delays it.
    m_thread->Post([driver]() {
        std::lock_guard<std::mutex> hold(driver->Calls());
        driver->Driver()->RunStop();
    });
}

void DsoStackLink::RequestStop()
{
    // Stays set until Arm is called for a new capture.
    m_stop = true;
    if (m_driver)
        m_driver->Driver()->RequestStop(true);
}
