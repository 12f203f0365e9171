// The LeCroy driver against the fake scope's LeCroy family: the model table
// and the identity match, USB and VICP, the commands of Arm and
// ReadWaveforms, the descriptor's scaling, the run state's pause and its
// stop, and every fault the fake can play.

#include "TestSuites.h"

#include "FakeLeCroyScope.h"
#include "FakeScopeDriverFixture.h"
#include "FakeScopeState.h"

#include "dso/core/LeCroyDso2.h"
#include "dso/core/LeCroyModelTable.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstring>
#include <thread>

using CommandList = QList<QByteArray>;

namespace {

// The model name goes into the second comma field. The same text is used in two ways: StartLeCroy
// gives it to the fake as its answer, and identification_data passes it to MatchModel without any
// scope.
QByteArray LeCroyIdentity(const char *model)
{
    return QByteArray("*IDN LECROY,") + model + ",LCRY0101N00001,6.5.0";
}

// Looks a row up by its exact name and gives -1 when there is none. MatchModel is looser: it also
// finds WR44XI in a reply that says WR44XI-A, so the expected rows are named here by the shorter
// name.
int LeCroyRow(const char *name)
{
    // The end of the table is the row with 0 channels. A real row with that count would hide
    // everything after it, which is why modelTable insists on 2 or 4.
    for (int row = 0; LeCroyModelTable[row].Channels != 0; ++row)
        if (std::strcmp(LeCroyModelTable[row].Name, name) == 0)
            return row;
    return -1;
}

// Channel numbers in commands start at 1, while the driver's own methods count from 0: Inspect(1)
// belongs to ChannelSamples(0).
QByteArray Inspect(int channel)
{
    return "C" + QByteArray::number(channel) + ":INSPECT? \"WAVEDESC\"";
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot with a partner ending in _data runs
// once per row of that partner, and cleanup follows every run, so no row sees the scope of the one
// before.
class TestLeCroyDso : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void modelTable();
    void identification_data();
    void identification();
    void openRoads_data();
    void openRoads();
    void armCommands();
    void readCommandsAndScaling();
    void descriptorValues_data();
    void descriptorValues();
    void runStatePausesTwoSeconds();
    void runStateEndsOnStop();
    void dataReadyAfterTheAcquisition();
    void setTriggerPosition();
    void channelArguments();
    void faults_data();
    void faults();

private:
    // The entries are the VISA resources that a search can find. Left empty, no USB scope turns
    // up, and only the network road can succeed.
    bool StartLeCroy(const char *model, int channels, qint64 recordLength,
                     const QList<QByteArray> &entries = {});
    FakeScopeDriverFixture<LeCroyDso2> m_fix;
};

void TestLeCroyDso::cleanup()
{
    // Runs after a failed test too, since a failing QVERIFY or QCOMPARE merely returns from the
    // slot. Shutting down here and not at the end of each test therefore covers the early returns.
    m_fix.Stop();
}

bool TestLeCroyDso::StartLeCroy(const char *model, int channels, qint64 recordLength,
                                const QList<QByteArray> &entries)
{
    return m_fix.Start(std::make_unique<FakeLeCroyScope>(), LeCroyIdentity(model), channels, recordLength,
                       entries);
}

void TestLeCroyDso::modelTable()
{
    // The count leaves out the closing row, so 98 is both the number of models and the index of
    // "End".
    QCOMPARE(VisaDsoBase::ModelCount(LeCroyModelTable), 98);
    QCOMPARE(QByteArray(LeCroyModelTable[98].Name), QByteArray("End"));
    for (int row = 0; row < 98; ++row) {
        const DsoModelRecord &r = LeCroyModelTable[row];
        QVERIFY2(r.Family >= 0 && r.Family <= 5, r.Name);
        QVERIFY2(r.Channels == 2 || r.Channels == 4, r.Name);
        // Rate and bandwidth are compared as plain numbers, samples per second against hertz. A
        // row with the two columns swapped fails here.
        QVERIFY2(r.MemoryDepth > 0 && r.MaxSampleRate > r.Bandwidth, r.Name);
        QVERIFY2(r.Words[0] == 0 && r.Words[1] == 1 && r.Words[2] == 0 && r.Words[3] == 0 && r.Words[4] == 5,
                 r.Name);
    }
    // The range checks above would accept a row holding another model's values, so a few rows are
    // also compared field by field. The initialisers follow the member order: bandwidth, rate,
    // family, channels, depth.
    struct Telling
    {
        const char *name;
        quint64 bandwidth, rate;
        int family, channels, depth;
    };
    const Telling telling[] = {{"WR44XI", 400000000, 5000000000ULL, 0, 4, 10000000},
                               {"WR44MXI", 400000000, 10000000000ULL, 0, 4, 12500000},
                               {"WS422", 200000000, 1000000000, 1, 2, 1000000},
                               {"SDA845ZI-A", 20000000000ULL, 40000000000ULL, 3, 4, 96000000},
                               {"HDO4022", 200000000, 2500000000ULL, 5, 2, 12500000}};
    for (const Telling &t : telling) {
        const int row = LeCroyRow(t.name);
        // LeCroyRow gives -1 for an unknown name. Stopping here keeps that from being used as an
        // index below.
        QVERIFY2(row >= 0, t.name);
        QCOMPARE(LeCroyModelTable[row].Bandwidth, t.bandwidth);
        QCOMPARE(LeCroyModelTable[row].MaxSampleRate, t.rate);
        QCOMPARE(LeCroyModelTable[row].Family, t.family);
        QCOMPARE(LeCroyModelTable[row].Channels, t.channels);
        QCOMPARE(LeCroyModelTable[row].MemoryDepth, t.depth);
    }
}

void TestLeCroyDso::identification_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("row");

    // The reply names WR44XI-A, yet row 0 is expected: the first row whose name fits wins, so the
    // order of the table is part of the matching.
    QTest::newRow("WR44XI-A finds WR44XI first") << LeCroyIdentity("WR44XI-A") << 0;
    QTest::newRow("HDO6104-MS finds HDO6104 first") << LeCroyIdentity("HDO6104-MS") << LeCroyRow("HDO6104");
    QTest::newRow("WS424") << LeCroyIdentity("WS424") << LeCroyRow("WS424");
    QTest::newRow("case matters") << QByteArray("*IDN LECROY,wr44xi,LCRY") << -1;
    QTest::newRow("no row") << FakeLeCroyScope::UnknownIdentity() << -1;
}

void TestLeCroyDso::identification()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, row);
    QCOMPARE(VisaDsoBase::MatchModel(reply, LeCroyModelTable), row);
}

void TestLeCroyDso::openRoads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<int>("lastError");

    // This entry also serves the "first found" row below, which shows that OpenDefault fails even
    // with a USB scope on offer.
    const QList<QByteArray> usb{"USB0::0x05FF::0x1023::LCRY0101N00001::INSTR"};
    QTest::newRow("USB") << 0 << QString() << usb << 0;
    QTest::newRow("VICP") << 1 << "127.0.0.1" << QList<QByteArray>{} << 0;
    QTest::newRow("no USB scope") << 0 << QString() << QList<QByteArray>{} << 1;
    QTest::newRow("VICP without an address") << 1 << QString() << QList<QByteArray>{} << 1;
    QTest::newRow("first found is not offered") << 2 << QString() << usb << 1;
    // Type 0 searches USB only in this driver. The Tektronix driver, given a lone serial entry,
    // goes on to open it.
    QTest::newRow("no serial scan") << 0 << QString() << QList<QByteArray>{"ASRL1::INSTR"} << 1;
}

void TestLeCroyDso::openRoads()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(int, lastError);

    QVERIFY(StartLeCroy("WR44XI-A", 4, 1000, entries));
    LeCroyDso2 &dso = *m_fix.driver;
    // Type 2 stands for OpenDefault, the other types go to Open. The expected return value comes
    // from lastError, so one column describes both success and failure.
    QCOMPARE(type == 2 ? dso.OpenDefault() : dso.Open(address, type), lastError == 0);
    QCOMPARE(dso.LastError(), lastError);
    if (lastError != 0) {
        QVERIFY(!dso.IsOpen());
        return;
    }
    QString name;
    QVERIFY(dso.ModelName(name));
    // The scope called itself WR44XI-A; the driver reports the name of the table row it matched.
    QCOMPARE(name, QStringLiteral("WR44XI"));
    // Before the first read all four channels count as enabled, and the length asked for with
    // false is the table's memory depth of 10,000,000, not the 1000 samples the fake was started
    // with.
    QCOMPARE(dso.ChannelEnabled(-1), 0xF);
    QCOMPARE(dso.RecordLength(false), 10000000);
    QCOMPARE(m_fix.scope->Log(), CommandList{"*IDN?"});
    QVERIFY(dso.IsConnected());
}

void TestLeCroyDso::armCommands()
{
    QVERIFY(StartLeCroy("WS424", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    DsoArmOptions options;
    QVERIFY(m_fix.driver->Arm(&options));
    // The comparison covers order as well as text. CHDR OFF comes first because it strips the
    // headers from later replies, and the trigger mode comes last because SINGLE starts the
    // acquisition with the settings sent before it.
    QCOMPARE(m_fix.TakeLog(), (CommandList{"CHDR OFF", "STOP", "TRIG_SELECT EDGE,SR,EX10,HT,OFF",
                                           "EX10:TRIG_SLOPE POS", "EX10:TRIG_COUPLING DC",
                                           "EX10:TRIG_LEVEL 1.4V", "TRIG_MODE NORM", "TRIG_MODE SINGLE"}));
    QVERIFY(m_fix.driver->RunStop());
    // TakeLog empties the log as it reads it, so only what RunStop sent is left here.
    QCOMPARE(m_fix.TakeLog(), CommandList{"STOP"});
}

void TestLeCroyDso::readCommandsAndScaling()
{
    const int record = 1000;
    QVERIFY(StartLeCroy("WR44XI", 4, record));
    // Bit 1 stands for channel 2, counting from bit 0. With it hidden the enabled mask after the
    // read is 0xF without 0x2, which is 0xD.
    m_fix.scope->WithState([](FakeScopeState &s) { s.values.insert("hidden", qint64(0x2)); });
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 &dso = *m_fix.driver;
    QVERIFY(dso.ReadWaveforms());

    // ReadWaveforms goes over the channels twice. The first pass asks for trace state and
    // descriptor of all four before any samples move; the second asks again and fetches each
    // waveform. The faults test depends on this order.
    CommandList expected{"CHDR OFF"};
    for (int ch = 1; ch <= 4; ++ch)
        expected << "C" + QByteArray::number(ch) + ":TRACE?" << Inspect(ch);
    expected << "TRIG_DELAY?";
    for (int ch = 1; ch <= 4; ++ch) {
        const QByteArray c = "C" + QByteArray::number(ch);
        expected << c + ":TRACE?" << c + ":Volt_DIV?" << c + ":OFST?" << c + ":ATTeNuation?" << Inspect(ch)
                 << "COMM_FORMAT OFF,BYTE,BIN" << c + ":WF? DAT1";
    }
    expected << "*IDN?";
    QCOMPARE(m_fix.TakeLog(), expected);
    QVERIFY(m_fix.scope->UnknownCommands().isEmpty());

    // The trace that is off is still read; its mask bit stays clear.
    QCOMPARE(dso.ChannelEnabled(-1), 0xD);
    QCOMPARE(dso.RecordLength(true), record);
    QCOMPARE(dso.ReadState(), quint8(1));
    // Volts per division 0.1, gain 0.004, vertical offset 0.05, interval 0.2 ns.
    QCOMPARE(dso.LevelScale(0), 1000 * 0.1 * (0.1 / 0.004));
    // With these values the scale above is 1000 x 0.1 x 25 = 2500, and the offset is 32 x 0.05 /
    // 0.1 = 16.
    QCOMPARE(dso.LevelOffset(0), 32 * 0.05 / 0.1);
    // The third channel's offset is 0.15 where the first has 0.05, so a value taken from the wrong
    // channel shows.
    QCOMPARE(dso.ChannelOffset(2), 0.15);
    QCOMPARE(dso.SamplePeriod(), 2e-10);
    QCOMPARE(dso.SampleRate(), qint64(5000000000LL));
    QCOMPARE(dso.TriggerOffsetSeconds(), -1e-7);
    QVERIFY(qAbs(dso.TriggerPosition() - (-50.0)) < 1e-9); // -0.1 us of a 0.2 us record
    // Half the record is 1000 x 0.2 ns / 2 = 0.1 us, and the offset of -0.1 us cancels it: the
    // trigger falls on sample 0. Adding 0.5 before the cast rounds to the nearest sample.
    QCOMPARE(dso.TimeToSample(0.0), qint64((record * 2e-10 * 0.5 - 1e-7) / 2e-10 + 0.5));

    // The reply's block header takes the first bytes ("#41000"); the first
    // 16 bytes repeat the 17th, all in offset form.
    FakeScopeState seeded;
    // "#41000" is six characters long, so buffer position p holds wave byte p - 6. Position 16,
    // the first one compared, holds wave byte 10, and that byte also fills positions 0 to 15.
    const int header = 6;
    for (int ch = 0; ch < 4; ++ch) {
        const auto *samples = static_cast<const char *>(dso.ChannelSamples(ch));
        QVERIFY(samples);
        const QByteArray wave = seeded.SampleBytes(ch, record);
        QCOMPARE(QByteArray(samples + 16, record - 16), wave.mid(16 - header, record - 16));
        QCOMPARE(QByteArray(samples, 16), QByteArray(16, wave[16 - header]));
    }
}

void TestLeCroyDso::descriptorValues_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("value");

    // The name may be padded before the colon and a carriage return ends the line. The field
    // occurs twice, and 2500 must win over the later 7.
    QTest::newRow("first occurrence") << QByteArray("A : 1\rPNTS_PER_SCREEN  : 2500\rPNTS_PER_SCREEN : 7\r")
                                      << QByteArray("PNTS_PER_SCREEN") << true << 2500.0;
    QTest::newRow("exponent") << QByteArray("VERTICAL_GAIN : 3.125e-03\r") << QByteArray("VERTICAL_GAIN")
                              << true << 3.125e-3;
    QTest::newRow("negative") << QByteArray("HORIZ_OFFSET:-1.5e-6") << QByteArray("HORIZ_OFFSET") << true
                              << -1.5e-6;
    // VERTICAL_OFFSET shares its beginning with the field asked for, so a search that matched only
    // part of the name would wrongly succeed.
    QTest::newRow("missing") << QByteArray("VERTICAL_OFFSET : 1\r") << QByteArray("VERTICAL_GAIN") << false
                             << 0.0;
    QTest::newRow("no number") << QByteArray("VERTICAL_GAIN : n/a\r") << QByteArray("VERTICAL_GAIN") << false
                               << 0.0;
    QTest::newRow("no colon") << QByteArray("VERTICAL_GAIN 4") << QByteArray("VERTICAL_GAIN") << false << 0.0;
}

void TestLeCroyDso::descriptorValues()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(QByteArray, field);
    QFETCH(bool, found);
    QFETCH(double, value);

    double got = 0.0;
    QCOMPARE(LeCroyDso2::DescriptorValue(descriptor, field.constData(), &got), found);
    // After a failed lookup the value is not checked, so callers must go by the return value and
    // not by what the pointer holds.
    if (found)
        QCOMPARE(got, value);
}

void TestLeCroyDso::runStatePausesTwoSeconds()
{
    // 4 channels x 10,000 points / 5 GS/s rounds to 0 s: the pause is 2 s.
    QVERIFY(StartLeCroy("WR44XI", 4, 10000));
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 &dso = *m_fix.driver;
    DsoArmOptions options;
    QVERIFY(dso.Arm(&options));
    // The acquisition completes at the third look. RunState looks once here, so it still finds the
    // scope armed.
    m_fix.scope->SetCompleteAfter(3);
    m_fix.TakeLog();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(dso.RunState(), int(StackDso::RunStateArmed));
    // The lower bound proves that the pause took place; the upper one leaves 1.5 s for the queries
    // on a slow machine.
    QVERIFY(clock.elapsed() >= 2000);
    QVERIFY(clock.elapsed() < 3500);
    CommandList expected{"INR?"};
    for (int ch = 1; ch <= 4; ++ch)
        expected << "C" + QByteArray::number(ch) + ":TRACE?" << Inspect(ch);
    QCOMPARE(m_fix.TakeLog(), expected);
}

void TestLeCroyDso::runStateEndsOnStop()
{
    QVERIFY(StartLeCroy("WR44XI", 4, 10000));
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 *dso = m_fix.driver.get();
    DsoArmOptions options;
    QVERIFY(dso->Arm(&options));
    std::thread stopper([dso] {
        // 300 ms lands inside the two-second pause, so the test shows that the pause itself can be
        // interrupted.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        dso->RequestStop(true);
    });
    QElapsedTimer clock;
    clock.start();
    const int state = dso->RunState();
    // Join before any check: a failing QCOMPARE returns at once, and destroying a std::thread that
    // is still joinable ends the whole program.
    stopper.join();
    QCOMPARE(state, 0);
    // 1200 ms leaves room for the 300 ms delay but stays below the full pause, so a stop noticed
    // only after the pause would fail.
    QVERIFY2(clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
}

void TestLeCroyDso::dataReadyAfterTheAcquisition()
{
    QVERIFY(StartLeCroy("HDO4024", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 &dso = *m_fix.driver;
    QVERIFY(!dso.IsDataReady()); // not armed
    DsoArmOptions options;
    QVERIFY(dso.Arm(&options));
    m_fix.scope->SetCompleteAfter(3);
    // Each call counts as one look at the scope. With completion set to 3, two calls answer false
    // and the third true.
    QVERIFY(!dso.IsDataReady());
    QVERIFY(!dso.IsDataReady());
    QVERIFY(dso.IsDataReady());
}

void TestLeCroyDso::setTriggerPosition()
{
    QVERIFY(StartLeCroy("WR44XI", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 &dso = *m_fix.driver;
    double position = 12.5;
    QVERIFY(dso.SetTriggerPosition(&position));
    position = 0.000123456;
    QVERIFY(dso.SetTriggerPosition(&position));
    // The command carries four significant digits, so 0.000123456 goes out as 0.0001235, while
    // TriggerPosition keeps the value as it was given.
    QCOMPARE(m_fix.TakeLog(), (CommandList{"TRIG_DELAY 12.5PCT", "TRIG_DELAY 0.0001235PCT"}));
    QCOMPARE(dso.TriggerPosition(), 0.000123456);
}

void TestLeCroyDso::channelArguments()
{
    QVERIFY(StartLeCroy("WS422", 2, 1000));
    QVERIFY(m_fix.OpenNetwork());
    LeCroyDso2 &dso = *m_fix.driver;
    // This model has two channels, so 0 and 1 are valid. An index outside that range is refused
    // before anything is sent, which the empty log confirms.
    QVERIFY(!dso.SetCoupling(2, 1));
    QVERIFY(!dso.SetBandwidthLimit(-1, 1));
    QVERIFY(!dso.SetLevelScale(2, 1.0));
    QVERIFY(m_fix.TakeLog().isEmpty());
    QVERIFY(dso.SetCoupling(1, 1));
    QVERIFY(dso.SetCoupling(0, 0));
    QVERIFY(dso.SetBandwidthLimit(1, 1));
    QVERIFY(dso.SetBandwidthLimit(0, 0));
    QCOMPARE(m_fix.TakeLog(), (CommandList{"C2:COUPLING A1M", "C1:COUPLING D1M", "BANDWIDTH_LIMIT C2,ON",
                                           "BANDWIDTH_LIMIT C1,OFF"}));
    QCOMPARE(dso.Coupling(1), 1);
    QCOMPARE(dso.BandwidthLimit(1), 1);
    QVERIFY(dso.SetSampleMode(1));
    QVERIFY(!dso.SetSampleMode(0));
    QCOMPARE(dso.BytesPerSample(), 1);
    QCOMPARE(dso.ProbeFactor(0, false), 1);
    int number = -1;
    QVERIFY(dso.ModelNumber(number));
    QCOMPARE(number, 0);
    // AllocSamples keeps a buffer that is large enough and sizes the channels.
    void *buffer = dso.AllocSamples(2, 500);
    QVERIFY(buffer);
    QCOMPARE(dso.RecordLength(true), 500);
    // Channels lie one after another at one byte per sample: with 500 samples each, the second
    // starts 500 bytes into the buffer.
    QCOMPARE(dso.ChannelSamples(1), static_cast<void *>(static_cast<char *>(buffer) + 500));
    QVERIFY(!dso.AllocSamples(2, 0));
}

void TestLeCroyDso::faults_data()
{
    m_fix.AddFaultColumns();
    const auto row = &FakeScopeDriverFixture<LeCroyDso2>::AddFaultRow;
    row("no reply to the descriptor", FakeScopeFault::NoReply, "C1:INSPECT?", 0, false);
    // The first number is how many channels still have samples afterwards. A fault at the waveform
    // of channel 3 leaves channels 1 and 2, hence 2.
    row("no reply to the waveform", FakeScopeFault::NoReply, "C3:WF?", 2, false);
    // Although the fault is at channel 2, channel 1 has no samples either: the descriptors of all
    // channels are read before the first waveform.
    row("garbage descriptor", FakeScopeFault::Garbage, "C2:INSPECT?", 0, false);
    row("garbage waveform", FakeScopeFault::Garbage, "C1:WF?", 0, false);
    row("disconnect inside a block", FakeScopeFault::DisconnectInBlock, "C2:WF?", 1, false);
    row("digit count 0", FakeScopeFault::DigitCountZero, "C1:WF?", 0, false);
    row("digit count 10", FakeScopeFault::DigitCountTen, "C1:WF?", 0, false);
    row("block shorter than the record", FakeScopeFault::BlockShort, "C4:WF?", 3, false);
    row("block longer than the record", FakeScopeFault::BlockLong, "", 4, true);
    row("points per screen -1", FakeScopeFault::RecordLengthMinusOne, "", 0, false);
    row("points per screen 10^9", FakeScopeFault::RecordLengthHuge, "", 0, false);
    row("descriptor without its gain", FakeScopeFault::HeaderMissingField, "", 0, false);
    row("0 V/div", FakeScopeFault::ZeroVoltsPerDiv, "", 0, false);
}

void TestLeCroyDso::faults()
{
    QFETCH(int, fault);
    QFETCH(QByteArray, only);
    QFETCH(int, channelsRead);
    QFETCH(bool, readOk);

    QVERIFY(StartLeCroy("WR44XI", 4, 1000));
    QVERIFY(m_fix.OpenNetwork(300));
    LeCroyDso2 &dso = *m_fix.driver;
    QVERIFY(dso.ReadWaveforms()); // a good read first, so that stale samples would show
    // Set only after the good read, so the second read starts with full buffers and has to clear
    // whatever it can't replace.
    m_fix.scope->SetFault(FakeScopeFault(fault), only);
    QCOMPARE(dso.ReadWaveforms(), readOk);
    QCOMPARE(m_fix.ChannelsWithSamples(4), channelsRead);
    // Twice the model's depth of 10,000,000 is the ceiling, even after a failed read. A length of
    // 10^9 taken over from the descriptor would break it.
    QVERIFY(dso.RecordLength(true) <= 2 * 10000000);
    // The channels read keep their place and their own samples, whatever a
    // short or over-long block of another did; the others have none.
    QVERIFY(m_fix.AtOneStride(4, 1000));
    // (The first 16 bytes of a channel stand for its block header, as in
    // the seeded read.)
    for (int ch = 0; ch < channelsRead; ++ch) {
        QCOMPARE(dso.ChannelLength(ch), qint64(1000));
        QCOMPARE(QByteArray(static_cast<const char *>(dso.ChannelSamples(ch)) + 16, 1000 - 16),
                 FakeScopeState().SampleBytes(ch, 1000).mid(16 - 6, 1000 - 16));
    }
}

// The class carries Q_OBJECT inside a source file, so moc's output has to be included after it;
// otherwise its meta-object would be missing at link time.
LUMIDEX_TEST_GUILESS_MAIN(TestLeCroyDso)
#include "TestLeCroyDso.moc"
