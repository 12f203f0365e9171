// The maker's driver against the fake scope through the maker's library
// stand-in: the open (the identity entries, the deep-memory rule, the
// library's refusal), the rate, trigger and status tables, the commands of
// Arm and ReadWaveforms, its bounded RUNSTOP wait, the samples and scale
// values, and the faults: a reply that does not arrive fails the call.

#include "TestSuites.h"

#include "FakeScopeServer.h"
#include "MakerFamily.h"
#include "VisaSettingsFile.h"
#include "dso/core/DsoModelRecord.h"
#include "dso/core/StackDsoFactory.h"
#include "dso/core/VxDso.h"
#include "visa/core/VisaLibraryNames.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

// Runs a VxDso against a FakeScopeServer and checks both sides of the exchange: what the driver
// returns, and the commands the server logged. Except for the factory test, the tests first call
// Start, which replaces the server, the settings and the driver held in the members, and then open
// the driver themselves. Faults and scope values are set on the server between driver calls, so
// their place in a test decides which step meets them. Expected samples come from a second
// FakeScopeState with the same seed, not from recorded data.
Q_DECLARE_METATYPE(FakeScopeFault)

namespace {

// Goes channel by channel, with the forms in their given order inside each. With kProbeQuery and 2
// channels the result is CH1:PROBETYPE?, CH1:PROBE?, CH2:PROBETYPE?, CH2:PROBE?. A form without %d
// is repeated unchanged for each channel. Channels count from 1 here, as in the commands, while
// the driver's methods count them from 0.
QList<QByteArray> makerChannelLines(const QList<QByteArray> &forms, int channels)
{
    QList<QByteArray> out;
    for (int c = 1; c <= channels; ++c) {
        // replace() changes the array it is called on, so each form is copied first and the
        // caller's list stays usable for the next channel.
        for (const QByteArray &form : forms)
            out << QByteArray(form).replace("%d", QByteArray::number(c));
    }
    return out;
}

const QList<QByteArray> kProbeQuery{"CH%d:PROBETYPE?", "CH%d:PROBE?"};

} // namespace

class TestVxDso : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table
    // from which the slot of the same name takes its rows. Helpers must therefore stay out of this
    // section.
    void open_data();
    void open();
    void noLibrary();
    void createdForItsBrand();
    void identityInformation();
    void sampleRate_data();
    void sampleRate();
    void triggerPosition_data();
    void triggerPosition();
    void runState_data();
    void runState();
    void armLog_data();
    void armLog();
    void armWaitBounded_data();
    void armWaitBounded();
    void readWaveforms();
    void faults_data();
    void faults();

private:
    // Leaves the driver created but not opened, so a test can still change the server before the
    // first command. False means that the server did not start or the settings could not be
    // applied.
    bool Start(const QByteArray &identity = QByteArray(), int channels = 4, int refusal = 0,
               bool named = true);
    // Opened, armed and complete, with the data announced.
    bool Ready();

    // Destroyed in reverse order: the driver goes first, while the server and the settings still
    // exist. Keep the driver declared last.
    std::unique_ptr<FakeScopeServer> m_scope;
    std::unique_ptr<VisaSettingsFile> m_settings;
    std::unique_ptr<VxDso> m_driver;
};

bool TestVxDso::Start(const QByteArray &identity, int channels, int refusal, bool named)
{
    // The members outlive a single test row, so the previous driver is dropped before the server
    // it was opened on is replaced.
    m_driver.reset();
    m_scope = std::make_unique<FakeScopeServer>(std::make_unique<MakerFamily>());
    if (!m_scope->Start())
        return false;
    // Without an identity the server keeps its own, which the open() rows expect to be matched as
    // KV-9H41-B, the deep model of the other tables.
    if (!identity.isEmpty())
        m_scope->SetIdentity(identity);
    m_scope->SetChannels(channels);
    m_scope->SetCompleteAfter(3);
    m_settings = std::make_unique<VisaSettingsFile>();
    // Leaving out the port is how the "no scope" row makes the open fail although the server is
    // running.
    if (named)
        m_settings->SetMakerScope(m_scope->Port());
    m_settings->SetMakerRefusal(refusal);
    if (!m_settings->Apply())
        return false;
    // Created after Apply, so the settings are in place before the driver exists.
    m_driver = std::make_unique<VxDso>();
    return true;
}

// The order matters: each step runs only if the one before it succeeded. The run state and the
// data are asked for once, without a retry, so a scope that is late at either step makes this
// false.
bool TestVxDso::Ready()
{
    DsoArmOptions options;
    return m_driver->OpenDefault() && m_driver->Arm(&options) &&
           m_driver->RunState() == StackDso::RunStateArmed && m_driver->IsDataReady();
}

void TestVxDso::open_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("lastError");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("defaultLength");

    // This row and the next differ only in the channel count: 4 channels give a default length of
    // 32000000, 6 channels half of it.
    QTest::newRow("KV-9H41-B with 4 channels")
        << QByteArray() << 4 << 0 << true << true << 0 << "KV-9H41-B" << 32000000;
    QTest::newRow("KV-9H41-B with 6 channels")
        << QByteArray() << 6 << 0 << true << true << 0 << "KV-9H41-B" << 16000000;
    QTest::newRow("KV7334S is row 4") << QByteArray("Zelto KV7334S,H/W Ver:1.02,F/W Ver:1.10,HID:7334") << 2
                                      << 0 << true << true << 0 << "KV7334S" << 64000;
    QTest::newRow("--MX-330") << QByteArray("Zelto --MX-330,H/W Ver:1.00,F/W Ver:1.00,HID:330") << 2 << 0
                              << true << true << 0 << "--MX-330" << 512000;
    // A refusal by the library is reported as error 3, whatever its own code (7 here) is; the
    // other failing rows expect 2.
    QTest::newRow("the library refuses (7)")
        << QByteArray() << 4 << 7 << true << false << 3 << QString() << 0;
    QTest::newRow("no scope") << QByteArray() << 4 << 0 << false << false << 2 << QString() << 0;
    QTest::newRow("identity of no entry")
        << QByteArray("Zelto KV0000,H/W Ver:1.00") << 4 << 0 << true << false << 2 << QString() << 0;
    QTest::newRow("no channels") << QByteArray() << 0 << 0 << true << false << 2 << QString() << 0;
    QTest::newRow("13 channels") << QByteArray() << 13 << 0 << true << false << 2 << QString() << 0;
}

void TestVxDso::open()
{
    QFETCH(QByteArray, identity);
    QFETCH(int, channels);
    QFETCH(int, refusal);
    QFETCH(bool, named);
    QFETCH(bool, opens);
    QFETCH(int, lastError);
    QFETCH(QString, model);
    QFETCH(int, defaultLength);

    QVERIFY(Start(identity, channels, refusal, named));
    // Connect ignores the address: the library serves its one scope.
    QCOMPARE(m_driver->Connect(0x0301A8C0, 1), opens);
    QCOMPARE(m_driver->LastError(), lastError);
    QString name;
    // On a failed open the name must also stay empty, since the failing rows expect an empty
    // model.
    QCOMPARE(m_driver->ModelName(name), opens);
    QCOMPARE(name, model);
    // After a failed open the driver must still answer calls: no channels, no data, and a read
    // that fails.
    if (!opens) {
        QCOMPARE(m_driver->ChannelCount(), 0);
        QVERIFY(!m_driver->IsDataReady());
        QVERIFY(!m_driver->ReadWaveforms());
        return;
    }
    QCOMPARE(m_driver->ChannelCount(), channels);
    QCOMPARE(m_driver->RecordLength(false), defaultLength);
    // One bit per channel, all set after the open: 4 channels give 15, 6 channels give 63.
    QCOMPARE(m_driver->ChannelEnabled(-1), (1 << channels) - 1);
    QCOMPARE(m_driver->SampleRate(), qint64(100000000));
    QCOMPARE(m_driver->PushSettings(), 0);
    QCOMPARE(m_driver->ProbeFactor(0, true), 1);
    QVERIFY(m_driver->IsConnected());
    // No channel has samples before a waveform was read.
    QVERIFY(!m_driver->ChannelSamples(0));
    DsoModelRecord row;
    QVERIFY(m_driver->ModelRecord(&row));
    QCOMPARE(QByteArray(row.Name), model.toLatin1());
    // The same model is opened with 4 and with 6 channels, so the record must carry the count the
    // scope reported and not one fixed for the model.
    QCOMPARE(row.Channels, channels);
}

void TestVxDso::noLibrary()
{
    QTemporaryDir empty;
    visa::SetLibraryFolder(empty.path());
    QVERIFY(Start());
    const bool opened = m_driver->OpenDefault();
    // The folder applies beyond this driver, and a failing QVERIFY returns at once. It is put back
    // before the result is checked, so that a failure here does not carry over to later tests.
    visa::SetLibraryFolder(QString());
    QVERIFY(!opened);
    QCOMPARE(m_driver->LastError(), 2);
    // The open must give up before anything reaches the scope, which is running and named in the
    // settings.
    QCOMPARE(m_scope->ConnectionCount(), 0);
}

void TestVxDso::createdForItsBrand()
{
    std::unique_ptr<StackDso> driver(CreateStackDso(DsoBrandKelvaris));
    // The cast gives null both for another driver class and for no driver at all, so this one
    // check covers both.
    QVERIFY(dynamic_cast<VxDso *>(driver.get()));
}

void TestVxDso::identityInformation()
{
    QVERIFY(Start(QByteArray("Zelto KV7318S,H/W Ver:1.23,F/W Ver:1.45,HID:7319")));
    QVERIFY(m_driver->OpenDefault());
    QByteArray text;
    int number = -1;
    QVERIFY(m_driver->IdentityInformation(1, &text, &number));
    // Entry 1 is the model as the scope sent it, without the maker's name; ModelName below gives
    // the shorter name of the matched table row.
    QCOMPARE(text, QByteArray("KV7318S"));
    // The number from the twelfth character of "H/W Ver:1.23" on.
    QVERIFY(m_driver->IdentityInformation(3, nullptr, &number));
    QCOMPARE(number, 3);
    QVERIFY(m_driver->IdentityInformation(4, nullptr, &number));
    // Taken from "F/W Ver:1.45" in the same way: its twelfth character is the 5.
    QCOMPARE(number, 5);
    // Always the last identity entry's code.
    QVERIFY(m_driver->IdentityInformation(5, nullptr, &number));
    QCOMPARE(number, 0x9411);
    // "KV7318" comes first in the table: row 3, named as matched.
    QString name;
    QVERIFY(m_driver->ModelName(name));
    QCOMPARE(name, QStringLiteral("KV7318"));
}

void TestVxDso::sampleRate_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<qint64>("requested");
    QTest::addColumn<qint64>("rate");

    const QByteArray mx320("Zelto --MX-320,H/W Ver:1.00");
    // A request between two listed rates goes up to the larger one, and the model's maximum is
    // applied afterwards. The result can therefore lie below the request, as here: 150 MS/s asked,
    // 100 MS/s set.
    QTest::newRow("between two: the larger, within the maximum")
        << mx320 << qint64(150000000) << qint64(100000000);
    QTest::newRow("a listed rate") << mx320 << qint64(50000000) << qint64(50000000);
    QTest::newRow("below every rate: the smallest") << mx320 << qint64(10) << qint64(100);
    QTest::newRow("above every rate: the first, within the maximum")
        << mx320 << qint64(900000000) << qint64(100000000);
    // Rounded up as well, but on this model's list, and the 500 MS/s is not cut to the 100 MS/s of
    // the other model.
    QTest::newRow("deep model: its own list") << QByteArray() << qint64(300000000) << qint64(500000000);
    QTest::newRow("deep model: 2.5 MS/s") << QByteArray() << qint64(2500000) << qint64(2500000);
}

void TestVxDso::sampleRate()
{
    QFETCH(QByteArray, identity);
    QFETCH(qint64, requested);
    QFETCH(qint64, rate);

    QVERIFY(Start(identity));
    QVERIFY(m_driver->OpenDefault());
    QCOMPARE(m_driver->SetSampleRate(requested), rate);
    QCOMPARE(m_driver->SampleRate(), rate);
    // For doubles QCOMPARE allows a small relative difference, so the division need not match bit
    // for bit.
    QCOMPARE(m_driver->SamplePeriod(), 1.0 / double(rate));
}

void TestVxDso::triggerPosition_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<double>("requested");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("position");

    const QByteArray mx330("Zelto --MX-330,H/W Ver:1.00");
    // A refused position is replaced by the middle of the range, 12.5 / 2 = 6.25, and not by the
    // nearest end: -1 gives 6.25 too.
    QTest::newRow("beyond the range of 12.5") << mx330 << 60.0 << false << 6.25;
    QTest::newRow("below 0") << mx330 << -1.0 << false << 6.25;
    QTest::newRow("at the end of the range") << mx330 << 12.5 << true << 12.5;
    QTest::newRow("deep model: range 100") << QByteArray() << 60.0 << true << 60.0;
}

void TestVxDso::triggerPosition()
{
    QFETCH(QByteArray, identity);
    QFETCH(double, requested);
    QFETCH(bool, accepted);
    QFETCH(double, position);

    QVERIFY(Start(identity));
    QVERIFY(m_driver->OpenDefault());
    // SetTriggerPosition writes the position back through the pointer, also when it refuses the
    // request.
    double value = requested;
    QCOMPARE(m_driver->SetTriggerPosition(&value), accepted);
    QCOMPARE(value, position);
    if (accepted)
        QCOMPARE(m_driver->TriggerPosition(), position);
}

void TestVxDso::runState_data()
{
    // Low bits of 0 or 1 give run state 4, 2 gives 8, and 3 or 4 give 0. The 16 in 17 and 18 is
    // ignored, but the 4 must count: with only the lowest two bits kept, status 4 would read as 0
    // and give run state 4.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("runState");
    QTest::newRow("0") << 0 << 4;
    QTest::newRow("17: low bits 1") << 17 << 4;
    QTest::newRow("18: low bits 2") << 18 << 8;
    QTest::newRow("4: stopped") << 4 << 0;
    QTest::newRow("3") << 3 << 0;
}

void TestVxDso::runState()
{
    QFETCH(int, status);
    QFETCH(int, runState);

    QVERIFY(Start());
    QVERIFY(m_driver->OpenDefault());
    m_scope->WithState([&](FakeScopeState &s) { s.values.insert("run", status); });
    QCOMPARE(m_driver->RunState(), runState);
    // An unreadable status must give 0, not the state read just before.
    m_scope->SetFault(FakeScopeFault::Garbage, "*STB?");
    QCOMPARE(m_driver->RunState(), 0);
}

void TestVxDso::armLog_data()
{
    QTest::addColumn<int>("triggerMode");
    QTest::addColumn<bool>("push");
    QTest::addColumn<QList<QByteArray>>("commands");

    // Each trigger setting is queried and then written where the scope's value differs. The status
    // query at the end closes the set-up.
    QList<QByteArray> setUp{"TRIGGER:A:METHOD?",
                            "TRIGGER:A:METHOD EDGE RISING",
                            "TRIGGER:A:MODE?",
                            "TRIGGER:A:MODE SINGLE",
                            "TRIGGER:A:SOURCE?",
                            "TRIGGER:A:SOURCE EXT",
                            "*STB?"};
    // RUNSTOP stands between two status queries: the first finds the scope not running, the second
    // confirms the start, so one round is enough here.
    setUp << makerChannelLines(kProbeQuery, 4) << "*STB?"
          << "RUNSTOP"
          << "*STB?";
    QTest::newRow("set up the trigger and start") << 0 << false << setUp;
    // Mode 1 sends no trigger command, no status query and no RUNSTOP.
    QTest::newRow("keep the scope's set-up") << 1 << false << makerChannelLines(kProbeQuery, 4);

    // With the program's settings pushed: channel 1 at 500 mV/div and
    // channel 2 AC differ from the scope's, the record length of the deep
    // model too; the scale of 10^8 S/s on the deep model's table.
    QList<QByteArray> pushed = setUp.mid(0, 7);
    for (int c = 1; c <= 4; ++c) {
        const QByteArray ch = "CH" + QByteArray::number(c);
        pushed << ch + ":VOLTS?";
        if (c == 1)
            pushed << "CH1:VOLTS 500";
        pushed << ch + ":Probe?" << ch + ":BWLimit?" << ch + ":Coupling?";
        if (c == 2)
            pushed << "CH2:Coupling AC";
    }
    pushed << "Horizontal:RecordLength?"
           << "Horizontal:RecordLength 32000000"
           << "Horizontal:TRIGGER:POSITION?"
           << "Horizontal:Scale 10000000";
    pushed << makerChannelLines(kProbeQuery, 4) << "*STB?"
           << "RUNSTOP"
           << "*STB?";
    QTest::newRow("push the program's settings") << 0 << true << pushed;
}

void TestVxDso::armLog()
{
    QFETCH(int, triggerMode);
    QFETCH(bool, push);
    QFETCH(QList<QByteArray>, commands);

    QVERIFY(Start());
    QVERIFY(m_driver->OpenDefault());
    if (push) {
        // Made after the open and before Arm, which sends them. The 600000 asked for becomes
        // 500000, logged as "CH1:VOLTS 500"; coupling 1 on index 1 is logged as "CH2:Coupling AC".
        m_driver->SetPushSettings(1);
        QCOMPARE(m_driver->SetVoltsPerDiv(0, 600000), 500000);
        QVERIFY(m_driver->SetCoupling(1, 1));
    }
    // Drops the commands of the open, since the log is compared as a whole, in order and number.
    m_scope->ClearLog();
    DsoArmOptions options;
    options.Words[DsoArmOptions::TriggerMode] = triggerMode;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_driver->Arm(&options));
    QCOMPARE(m_scope->Log(), commands);
    QVERIFY(m_scope->UnknownCommands().isEmpty());
    if (triggerMode == 0) {
        QVERIFY(clock.elapsed() >= 400);
        // Must follow the log comparison, because RunState sends another *STB?.
        QCOMPARE(m_driver->RunState(), int(StackDso::RunStateArmed));
    }
}

void TestVxDso::armWaitBounded_data()
{
    QTest::addColumn<bool>("stopRequest");
    QTest::addColumn<int>("atMostMs");
    // The limits are upper bounds on the whole call. The stop request comes after 600 ms, so 2000
    // ms leaves the driver about 1.4 s to notice it.
    QTest::newRow("a scope that stays stopped") << false << 15000;
    QTest::newRow("a stop request") << true << 2000;
}

void TestVxDso::armWaitBounded()
{
    QFETCH(bool, stopRequest);
    QFETCH(int, atMostMs);

    QVERIFY(Start());
    m_scope->SetFault(FakeScopeFault::NeverArmed);
    QVERIFY(m_driver->OpenDefault());
    m_scope->ClearLog();
    QElapsedTimer clock;
    clock.start();
    std::thread stopper;
    if (stopRequest)
        stopper = std::thread([this] {
            // The delay lets Arm get into its wait first, so that the request interrupts a wait in
            // progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            m_driver->RequestStop(true);
        });
    DsoArmOptions options;
    const bool armed = m_driver->Arm(&options);
    // Joined before the first check: a failing QVERIFY returns, and destroying a std::thread that
    // is still joinable ends the program.
    if (stopper.joinable())
        stopper.join();
    QVERIFY(!armed);
    QVERIFY2(clock.elapsed() < atMostMs, qPrintable(QString::number(clock.elapsed())));
    const int rounds = m_scope->Log().count("RUNSTOP");
    // Even a stopped wait has sent RUNSTOP once. Without a stop request every permitted round must
    // be used before Arm gives up.
    QVERIFY(rounds >= 1 && rounds <= VxDso::MaxRunStopRounds);
    if (!stopRequest)
        QCOMPARE(rounds, int(VxDso::MaxRunStopRounds));
}

void TestVxDso::readWaveforms()
{
    const qint64 n = 5000;
    QVERIFY(Start());
    m_scope->SetRecordLength(n);
    m_scope->SetSeed(3);
    m_scope->WithState([](FakeScopeState &s) {
        s.values.insert("xincrement", 4000); // 250 MS/s
        s.values.insert("trigger", 20);
    });
    QVERIFY(Ready());
    QCOMPARE(m_driver->RecordLength(true), int(n));
    m_scope->ClearLog();
    QVERIFY(m_driver->ReadWaveforms());

    // Nine commands for each channel, two for the whole record, one probe query per channel, then
    // four scale commands per channel: 36 + 2 + 4 + 16 = 58. Queries such as WAVEFORM? name no
    // channel, so the DATA:SOURCE line before them ties them to one, and it is sent again for the
    // scale values.
    QList<QByteArray> expected =
        makerChannelLines({"DATA:SOURCE:CH%d", "WAVEFORM?", "WFMPRE:XOFS?", "CH%d:VOLTS?", "CH%d:OFFSET?",
                           "CH%d:POSition?", "MEASurement:VPP?", "MEASurement:VHIGH?", "MEASurement:VLOW?"},
                          4);
    expected << "WFMPRE:XINCR?"
             << "Horizontal:TRIGGER:POSITION?";
    expected << makerChannelLines({"CH%d:PROBE?"}, 4);
    expected << makerChannelLines({"DATA:SOURCE:CH%d", "WFMPRE:YMUL?", "WFMPRE:YOFSA?", "WFMPRE:YOFSB?"}, 4);
    QCOMPARE(m_scope->Log(), expected);

    QCOMPARE(m_driver->SampleRate(), qint64(250000000));
    QCOMPARE(m_driver->TriggerPosition(), 20.0);
    QCOMPARE(m_driver->BytesPerSample(), 2);
    // Index 0 is peak to peak, 1 the high and 2 the low level: 400 - (-400) = 800.
    QCOMPARE(m_driver->Measure(0, 0), 800);
    QCOMPARE(m_driver->Measure(0, 1), 400);
    QCOMPARE(m_driver->Measure(0, 2), -400);
    QCOMPARE(m_driver->VoltsPerDiv(0), 100000);
    QCOMPARE(m_driver->ChannelPosition(0, 7), -2);
    // The same seed as the server's, so SampleBytes gives the bytes that were served.
    FakeScopeState reference;
    reference.seed = 3;
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(m_driver->LevelScale(c), 40.0);
        const auto *samples = static_cast<const qint16 *>(m_driver->ChannelSamples(c));
        QVERIFY(samples);
        const QByteArray raw = reference.SampleBytes(c, n);
        // Started at the opposite ends of qint16, so that the first sample replaces both.
        int hi = -32768;
        int lo = 32767;
        for (qint64 i = 0; i < n; ++i) {
            // Byte 128 is level 0 and each step is 100 levels: 0 gives -12800 and 255 gives 12700,
            // both within qint16. The cast to quint8 is needed because char may be signed, which
            // would turn bytes from 128 on negative.
            const int level = (int(quint8(raw[int(i)])) - 128) * 100;
            if (samples[i] != level)
                QFAIL(qPrintable(QStringLiteral("channel %1 sample %2: %3, not %4")
                                     .arg(c)
                                     .arg(i)
                                     .arg(samples[i])
                                     .arg(level)));
            hi = qMax(hi, level);
            lo = qMin(lo, level);
        }
        int max = 0;
        int min = 0;
        m_driver->ChannelExtremes(c, max, min);
        // Level times the scale of 40 times 1000. The largest level, 12700, gives 508000000, which
        // still fits an int.
        QCOMPARE(max, int(hi * 40 * 1000));
        QCOMPARE(min, int(lo * 40 * 1000));
    }
    QVERIFY(!m_driver->ChannelSamples(4));
}

void TestVxDso::faults_data()
{
    QTest::addColumn<FakeScopeFault>("fault");
    QTest::addColumn<QByteArray>("onlyCommand");
    QTest::addColumn<bool>("dataReady");
    QTest::addColumn<bool>("read");

    // The reply before it (the sample increment, 10000) would read as a
    // trigger position.
    QTest::newRow("no reply to the trigger position: not the previous reply")
        << FakeScopeFault::NoReply << QByteArray("Horizontal:TRIGGER:POSITION?") << true << false;
    QTest::newRow("garbage volts") << FakeScopeFault::Garbage << QByteArray("CH2:VOLTS?") << true << false;
    QTest::newRow("short waveform") << FakeScopeFault::BlockShort << QByteArray("WAVEFORM?") << true << false;
    QTest::newRow("long waveform, cut to the record")
        << FakeScopeFault::BlockLong << QByteArray("WAVEFORM?") << true << true;
    QTest::newRow("disconnect inside the waveform")
        << FakeScopeFault::DisconnectInBlock << QByteArray("WAVEFORM?") << true << false;
    QTest::newRow("digit count 0") << FakeScopeFault::DigitCountZero << QByteArray("WAVEFORM?") << true
                                   << false;
    QTest::newRow("0 V/div") << FakeScopeFault::ZeroVoltsPerDiv << QByteArray() << true << false;
    // This row and the two after it fail already when the data is asked for; ReadWaveforms is
    // called all the same and must fail as well.
    QTest::newRow("record length -1")
        << FakeScopeFault::RecordLengthMinusOne << QByteArray() << false << false;
    QTest::newRow("record length 10^9") << FakeScopeFault::RecordLengthHuge << QByteArray() << false << false;
    QTest::newRow("never complete") << FakeScopeFault::NeverComplete << QByteArray() << false << false;
}

void TestVxDso::faults()
{
    QFETCH(FakeScopeFault, fault);
    QFETCH(QByteArray, onlyCommand);
    QFETCH(bool, dataReady);
    QFETCH(bool, read);

    QVERIFY(Start());
    m_scope->SetRecordLength(1000);
    QVERIFY(m_driver->OpenDefault());
    DsoArmOptions options;
    QVERIFY(m_driver->Arm(&options));
    QCOMPARE(m_driver->RunState(), int(StackDso::RunStateArmed));
    // Set after the open and Arm, so both work with proper replies and the fault meets only the
    // data query and the read.
    m_scope->SetFault(fault, onlyCommand);
    QCOMPARE(m_driver->IsDataReady(), dataReady);
    QCOMPARE(m_driver->ReadWaveforms(), read);
    // Either every channel was read, or none shows stale samples.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_driver->ChannelSamples(c) != nullptr, read);
    if (!read)
        return;
    // A waveform longer than the record is cut there: the next channel
    // keeps its place and its own samples.
    const auto *first = static_cast<const qint16 *>(m_driver->ChannelSamples(0));
    // SetSeed was not called in this test, so a default state gives the same bytes as the
    // server's.
    const QByteArray raw = FakeScopeState().SampleBytes(3, 1000);
    const auto *last = static_cast<const qint16 *>(m_driver->ChannelSamples(3));
    // The channels lie one after the other in one buffer, each as long as the record: channel
    // index 3 starts 3000 samples after the first.
    QCOMPARE(last, first + 3 * 1000);
    // Steps of 111 check ten samples, from index 0 to 999, and so include both ends of the
    // channel.
    for (int i = 0; i < 1000; i += 111)
        QCOMPARE(int(last[i]), (int(quint8(raw[i])) - 128) * 100);
}

LUMIDEX_TEST_GUILESS_MAIN(TestVxDso)
#include "TestVxDso.moc"
