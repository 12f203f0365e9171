#pragma once

#include "device/core/LaScopeLink.h"
#include "dso/core/CurrentStackDso.h"
#include "dso/core/DsoCallThread.h"
#include "dso/core/DsoStackSettings.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <mutex>

// The stacking link of one LA page: keeps the page's accepted stacking
// settings, owns (a reference to) the driver it took from CurrentStackDso,
// and makes every driver call on its own thread, in the order of the
// stacking road. The controller's ticks and the dialog look at the results
// on the GUI thread. A second page taking the one scope makes this link let
// go of it and report ("", 0).
class DsoStackLink : public QObject, public LaScopeLink, public DsoSlotHolder
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kDataPolls = 21;
    // How long a dialog test waits for a replaced driver's last holder.
    static constexpr int kReleaseWaitMs = 3000;

    explicit DsoStackLink(QObject *parent = nullptr);
    ~DsoStackLink() override;

    const DsoStackSettings &Settings() const { return m_settings; }

    // The outcome of a connection test of the stacking dialog.
    struct TestResult
    {
        bool connected = false;
        bool reused = false; // the driver in the slot still answered
        QString model;
        int channels = 0;
        int lastError = DsoErrorNone;
        QStringList reports; // the driver's messages and the link's refusals
    };
    // The dialog's test (its ConnectDso) on the link's thread; done runs on
    // the GUI thread (context's thread) afterwards, unless context is gone.
    void TestConnection(int brand, int settingsBrand, quint32 address, int connectionType, QObject *context,
                        std::function<void(const TestResult &)> done);
    // The dialog closed: accepted with its settings, or cancelled.
    void Accept(const DsoStackSettings &settings);
    void Reject();

    // LaScopeLink
    void SetChangeHandler(ChangeHandler handler) override { m_onChange = std::move(handler); }
    bool HasDriver() const override { return bool(m_driver); }
    bool IsEnabled() const override { return m_enabled; }
    void Arm(bool triggerInput, bool newCapture) override;
    unsigned LastRunState() const override { return m_runState.load(); }
    bool IsGone() const override { return m_gone.load(); }
    Data PollData() override;
    bool TakeWaveforms(QVector<LA_DSO_CHANNEL> &records, QVector<QByteArray> &samples) override;
    qint64 SampleRate() const override { return m_sampleRate.load(); }
    void RunStop() override;
    void RequestStop() override;

    // Tests: waits up to ms for the link's calls to end.
    bool WaitIdle(int ms) const { return m_thread->WaitIdle(ms); }

protected:
    void DriverTaken() override;

private:
    struct ReadResult
    {
        bool ready = false;
        bool readOk = false;
        QVector<LA_DSO_CHANNEL> records;
        QVector<QByteArray> samples;
    };
    void ReleaseDriver();
    void Report(const Change &change);
    static void ReadChannels(StackDso &dso, int brand, int channels, ReadResult &out);

    DsoStackSettings m_settings;
    DsoDriverRef m_driver; // GUI thread
    bool m_enabled = false;
    int m_channels = 0;
    ChangeHandler m_onChange;

    std::atomic<bool> m_stop{false};
    std::atomic<unsigned> m_runState{0};
    std::atomic<bool> m_gone{false};
    std::atomic<bool> m_arming{false};
    std::atomic<bool> m_waiting{false};
    std::atomic<qint64> m_sampleRate{0};
    std::mutex m_resultLock;
    bool m_haveResult = false;
    ReadResult m_result;

    // Last, so that it is joined before the fields its jobs use go.
    std::unique_ptr<DsoCallThread> m_thread;
};
