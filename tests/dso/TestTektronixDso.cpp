// The Tektronix driver against the fake scope's Tektronix family: the model
// table and the identity match, every road of Open, the commands of Arm and
// ReadWaveforms per series, the serial link's extra byte, the trigger
// offset, and every fault the fake can play.

#include "TestSuites.h"

#include "FakeScopeDriverFixture.h"
#include "FakeScopeState.h"
#include "FakeTektronixScope.h"

#include "dso/core/TekDso.h"
#include "dso/core/TekModelTable.h"
#include "visa/core/VisaLibraryNames.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <thread>

using CommandList = QList<QByteArray>;

namespace {

// Serves as the fake's answer and as direct input to MatchModel. Only the model field varies, so a
// difference in the matched row comes from the name alone.
QByteArray TekIdentity(const char *model)
{
    return QByteArray("TEKTRONIX,") + model + ",C010101,CF:91.1CT FV:v2.16";
}

// Compares whole names, so it finds a model's own row even where MatchModel stops earlier:
// TDS2024C is row 27 here, but row 12 for an identity reply.
int TekRow(const char *name)
{
    for (int row = 0; TekModelTable[row].Channels != 0; ++row)
        if (std::strcmp(TekModelTable[row].Name, name) == 0)
            return row;
    return -1;
}

// Series with the same command form are not neighbours in number, so TekReadCommands tests them
// against lists and not ranges.
bool InList(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

// The commands ReadWaveforms sends, step by step as the driver's manual
// lists them, for a scope showing the channels of shownMask (delay off).
CommandList TekReadCommands(int series, int channels, quint32 shownMask, int recordLength)
{
    // Series 3, 5 and 11 have their own spelling of several queries. The log is compared byte for
    // byte, so odd capitals such as SCAlE must stay exactly as the driver sends them.
    const bool aux = InList(series, {3, 5, 11});
    // These series ask for the state of all channels before the first curve. Series 0, 3, 5 and 11
    // ask inside the curve loop instead, and series 9 never gets that far.
    const bool selectsFirst = InList(series, {1, 2, 4, 6, 7, 8, 10, 12, 13});
    CommandList c{"HEADER OFF", "HORIZONTAL:RECORDLENGTH?"};
    for (int ch = 1; ch <= channels; ++ch) {
        c << QByteArray("SELect:CH") + QByteArray::number(ch) + "?";
        // Bit ch - 1 stands for channel ch. With a mask of 0xD channel 2 is hidden, so the offset
        // is asked for channels 1, 3 and 4 only, while the select query goes to all four.
        if ((shownMask >> (ch - 1)) & 1)
            c << QByteArray("CH") + QByteArray::number(ch) + ":OFFSet?";
    }
    if (series == 0) {
        c << "HORIZONTAL:POSITION?";
    } else if (aux) {
        c << "HORIZONTAL:MAIN:SAMPLERATE?"
          << "HORIZONTAL:DELAY:MODE?"
          << "HORIZONTAL:POSITION?"
          << "HORIZONTAL:SCAlE?";
    } else if (series == 9) {
        // Series 9 ends after the record length, select and offset queries: no timebase, no curves
        // and no probe queries follow.
        return c;
    } else {
        // Series 1, 6 and 7 appear in neither rate list. They get the sample interval from
        // WFMPRE:XINCR? in the curve loop.
        if (InList(series, {2, 4, 8}))
            c << "HORIZONTAL:MAIN:SAMPLERATE?";
        if (InList(series, {10, 12, 13}))
            c << "HORIZONTAL:SAMPLERATE?";
        // Two choices with different groups: series 6 and 7 ask for the delay mode like 10, 12 and
        // 13, but for the trigger position like 1, 2, 4 and 8.
        c << (InList(series, {6, 7, 10, 12, 13}) ? "HORIZONTAL:DELAY:MODE?" : "HORIZONTAL:DELAY:STATE?");
        c << (InList(series, {10, 12, 13}) ? "HORIZONTAL:POSITION?" : "HOR:TRIG:POS?") << "HOR:SCA?";
    }
    if (selectsFirst) {
        for (int ch = 1; ch <= channels; ++ch) {
            const QByteArray query = QByteArray("SELECT:CH") + QByteArray::number(ch) + "?";
            c << query;
            // Series 1 sends this query twice in a row for each channel. The log keeps both, so
            // the expected list must as well.
            if (series == 1)
                c << query;
        }
    }
    // Marks the first channel shown, which need not be channel 1. The interval is asked once,
    // after that channel has been selected as the data source.
    bool first = true;
    for (int ch = 1; ch <= channels; ++ch) {
        const QByteArray n = QByteArray::number(ch);
        if (series == 0)
            c << "SELECT:CH" + n + "?";
        if (aux)
            c << "SELect:CH" + n + "?";
        // A hidden channel stops here: its state was asked, but it never becomes the data source
        // and sends no curve.
        if (!((shownMask >> (ch - 1)) & 1))
            continue;
        c << (aux ? "DATA:SOUrCe CH" : "DATA:SOURCE CH") + n;
        if (first && InList(series, {0, 1, 6, 7}))
            c << "WFMPRE:XINCR?";
        first = false;
        c << (aux ? "WFMOUTPRE:YOFF?" : "WFMPRE:YOFF?") << (aux ? "WFMOutpre:YMULT?" : "WFMPRE:YMULT?");
        // RIBINARY with width 1 makes the scope send signed single bytes. Start and stop count
        // from 1 and include both ends, so 1 to 1000 is a full record of 1000 samples.
        c << "DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK"
          << "DATA:START 1"
          << "DATA:STOP " + QByteArray::number(recordLength) << "CURVE?";
    }
    // The probe queries come after all curves and go to every channel, hidden ones included.
    // Series 0 and 1 ask for PRObe, the later ones for the gain.
    for (int ch = 1; ch <= channels; ++ch)
        c << (series <= 1 ? "CH" + QByteArray::number(ch) + ":PRObe?"
                          : "CH" + QByteArray::number(ch) + ":PROBE:GAIN?");
    return c;
}

} // namespace

// The tests follow one pattern: StartTek sets up the fake and the driver, a road of Open connects
// them, and the log or the driver's values are compared. What the fake should show or break is set
// before the call under test.
class TestTektronixDso : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void modelTable();
    void identification_data();
    void identification();
    void openRoads_data();
    void openRoads();
    void openFailures_data();
    void openFailures();
    void armCommands_data();
    void armCommands();
    void armGivesUpWaitingAfterTwentyLooks();
    void armEndsOnStop();
    void readCommands_data();
    void readCommands();
    void seriesNineReadsNothing();
    void serialLinkReadsOneMore();
    void signedBytesBecomeOffsetBytes();
    void channelsAtOneStride_data();
    void channelsAtOneStride();
    void triggerOffset_data();
    void triggerOffset();
    void setTriggerPosition_data();
    void setTriggerPosition();
    void channelArguments();
    void faults_data();
    void faults();

private:
    bool StartTek(const char *model, int channels, qint64 recordLength,
                  const QList<QByteArray> &entries = {});
    FakeScopeDriverFixture<TekDso> m_fix;
};

void TestTektronixDso::cleanup()
{
    m_fix.Stop();
    // openFailures points the library search at an empty folder. The setting outlives the fixture,
    // so without this reset later tests would not find the library either, above all when that
    // test returns early.
    visa::SetLibraryFolder(QString());
}

bool TestTektronixDso::StartTek(const char *model, int channels, qint64 recordLength,
                                const QList<QByteArray> &entries)
{
    return m_fix.Start(std::make_unique<FakeTektronixScope>(), TekIdentity(model), channels, recordLength,
                       entries);
}

void TestTektronixDso::modelTable()
{
    QCOMPARE(VisaDsoBase::ModelCount(TekModelTable), 171);
    QCOMPARE(QByteArray(TekModelTable[171].Name), QByteArray("End"));
    for (int row = 0; row < 171; ++row) {
        const DsoModelRecord &r = TekModelTable[row];
        // The Family column holds the series number, 0 to 13, which selects the commands in Arm
        // and ReadWaveforms.
        QVERIFY2(r.Family >= 0 && r.Family <= 13, r.Name);
        QVERIFY2(r.Channels == 2 || r.Channels == 4, r.Name);
        QVERIFY2(r.MemoryDepth > 0 && r.Bandwidth > 0 && r.MaxSampleRate > r.Bandwidth, r.Name);
        QVERIFY2(r.Words[0] == 10000 && r.Words[1] == 1 && r.Words[2] == 0 && r.Words[3] == 0 &&
                     r.Words[4] == 2,
                 r.Name);
    }
    struct Telling
    {
        const char *name;
        quint64 bandwidth, rate;
        int series, channels, depth;
    };
    // Numbers above the 32-bit range carry the ULL suffix. The depth is the table's maximum and
    // has nothing to do with the record length a test gives the fake.
    const Telling telling[] = {{"TDS2024B", 200000000, 2000000000, 0, 4, 2500},
                               {"TDS1001C", 40000000, 500000000, 0, 2, 2500},
                               {"TDS3054C", 500000000, 5000000000ULL, 1, 4, 10000},
                               {"DPO2024B", 200000000, 1000000000, 6, 4, 1000000},
                               {"MSO72004C", 20000000000ULL, 100000000000ULL, 9, 4, 10000000}};
    for (const Telling &t : telling) {
        const int row = TekRow(t.name);
        QVERIFY2(row >= 0, t.name);
        QCOMPARE(TekModelTable[row].Bandwidth, t.bandwidth);
        QCOMPARE(TekModelTable[row].MaxSampleRate, t.rate);
        QCOMPARE(TekModelTable[row].Family, t.series);
        QCOMPARE(TekModelTable[row].Channels, t.channels);
        QCOMPARE(TekModelTable[row].MemoryDepth, t.depth);
    }
    // Fixed positions pin the order of the table. MatchModel takes the first row that fits, so
    // moving a row can change which model an identity finds.
    QCOMPARE(TekRow("TDS2024C"), 27);
    QCOMPARE(TekRow("MSO72004C"), 170);
}

void TestTektronixDso::identification_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("row");

    // The reply has a blank inside the name, "TDS 2024B", but the table has none. The match must
    // see past it and still find row 0.
    QTest::newRow("blank after the third character") << TekIdentity("TDS 2024B") << 0;
    // TDS2024C has a row of its own at 27, but TDS2024 at row 12 fits the reply too and comes
    // earlier, with or without the blank.
    QTest::newRow("TDS 2024C finds TDS2024 first") << TekIdentity("TDS 2024C") << 12;
    QTest::newRow("TDS2024C finds TDS2024 first") << TekIdentity("TDS2024C") << 12;
    QTest::newRow("last row") << TekIdentity("MSO72004C") << 170;
    QTest::newRow("case matters") << QByteArray("tektronix,tds2024b,c010101") << -1;
    QTest::newRow("no row") << FakeTektronixScope::UnknownIdentity() << -1;
}

void TestTektronixDso::identification()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, row);
    QCOMPARE(VisaDsoBase::MatchModel(reply, TekModelTable), row);
}

void TestTektronixDso::openRoads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<bool>("serial");

    QTest::newRow("USB") << 0 << QList<QByteArray>{"USB0::0x0699::0x0401::C010101::INSTR"} << false;
    // Type 0 looks for USB first and falls back to a serial port. With only ASRL3 listed, the open
    // succeeds and OnSerialLink becomes true.
    QTest::newRow("serial port 3 when no USB scope") << 0 << QList<QByteArray>{"ASRL3::INSTR"} << true;
    QTest::newRow("TCP/IP") << 1 << QList<QByteArray>{} << false;
    QTest::newRow("first found") << 2 << QList<QByteArray>{"USB0::0x0699::0x0401::C010101::INSTR"} << false;
}

void TestTektronixDso::openRoads()
{
    QFETCH(int, type);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(bool, serial);

    QVERIFY(StartTek("MDO3014", 4, 1000, entries));
    TekDso &dso = *m_fix.driver;
    if (type == 1)
        QVERIFY(dso.Connect(0x0100007F, 1)); // 127.0.0.1, first octet lowest
    else
        QVERIFY(type == 2 ? dso.OpenDefault() : dso.Open(QString(), type));
    QCOMPARE(dso.LastError(), 0);
    QCOMPARE(dso.OnSerialLink(), serial);
    QString name;
    QVERIFY(dso.ModelName(name));
    // The name tells which input takes the trigger, here channel 4. It agrees with armCommands,
    // where this model's edge source is CH4, while the two-channel MDO3012 uses CH2.
    QCOMPARE(name, QStringLiteral("MDO3014,TrigIn @ CH4"));
    QCOMPARE(dso.ChannelCount(), 4);
    QCOMPARE(dso.ChannelEnabled(-1), 0xF);
    QCOMPARE(dso.RecordLength(false), 10000000);
    // Calling value(0) on an empty log gives an empty array and not an assertion, so a missing
    // query shows as an ordinary failed comparison. The driver sends this query in lower case.
    QCOMPARE(m_fix.scope->Log().value(0), QByteArray("*idn?"));
    QVERIFY(dso.IsConnected());
}

void TestTektronixDso::openFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("lastError");

    // A library that can't be loaded is the one failure with its own code, 2. The other failures
    // listed here all give 1.
    QTest::newRow("no library") << "library" << 2;
    QTest::newRow("identity of no row") << "identity" << 1;
    QTest::newRow("no USB or serial scope") << "usb" << 1;
    QTest::newRow("no scope at the address") << "address" << 1;
    QTest::newRow("octet above 255") << "octet" << 1;
    QTest::newRow("connection type 3") << "type" << 1;
}

void TestTektronixDso::openFailures()
{
    QFETCH(QString, failure);
    QFETCH(int, lastError);

    QVERIFY(StartTek("TDS2024B", 4, 1000));
    TekDso &dso = *m_fix.driver;
    QTemporaryDir empty;
    // Starts as true, so a branch that failed to set it would be caught by the common check at the
    // end.
    bool opened = true;
    if (failure == "library") {
        visa::SetLibraryFolder(empty.path());
        opened = dso.Open(QStringLiteral("127.0.0.1"), 1);
    } else if (failure == "identity") {
        m_fix.scope->SetFault(FakeScopeFault::UnknownIdentity);
        opened = dso.Open(QStringLiteral("127.0.0.1"), 1);
    } else if (failure == "usb") {
        opened = dso.Open(QString(), 0);
    } else if (failure == "address") {
        quint16 closedPort = 0;
        {
            // A server is started just to learn a port number and is destroyed at the closing
            // brace. By the time the driver tries that port, nobody listens on it.
            FakeScopeServer gone(std::make_unique<FakeTektronixScope>());
            QVERIFY(gone.Start());
            closedPort = gone.Port();
        }
        m_fix.settings->SetNetworkPort(closedPort);
        QVERIFY(m_fix.settings->Apply());
        opened = dso.Open(QStringLiteral("127.0.0.1"), 1);
        const QStringList reports = dso.TakeReports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QLatin1String("ErrorCode: 0x")), qPrintable(reports.first()));
        bool hex = false;
        // "ErrorCode: 0x" has 13 characters, so the digits start at index 13. VISA errors are
        // negative 32-bit values; printed as hex they reach 0x80000000 and above, too large for an
        // int, hence the 64-bit parse.
        const qint64 status = reports.first().mid(13).toLongLong(&hex, 16);
        QVERIFY(hex);
        QVERIFY(status >= 0x80000000LL); // a negative VISA status
    } else if (failure == "octet") {
        opened = dso.Open(QStringLiteral("127.0.0.300"), 1);
        QVERIFY(!dso.AddressError().isEmpty());
        // An address with the octet 300 is refused while its text is read: the reason is in
        // AddressError, and the scope never saw a connection.
        QCOMPARE(m_fix.scope->ConnectionCount(), 0);
    } else {
        opened = dso.Open(QStringLiteral("127.0.0.1"), 3);
    }
    QVERIFY(!opened);
    QCOMPARE(dso.LastError(), lastError);
    // However the open failed, the driver must end closed and without a model name, so that
    // nothing of a half-finished open can be used.
    QString name;
    QVERIFY(!dso.ModelName(name));
    QVERIFY(!dso.IsOpen());
}

void TestTektronixDso::armCommands_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<CommandList>("commands");

    // Several settings share one line, separated by semicolons, and the fake logs the line as one
    // entry. Stopping before running makes the scope begin a fresh single sequence.
    const QByteArray single = "ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN";
    const QByteArray ttl = "TRIGGER:A:LEVEL TTL;MODE NORMAL";
    const QByteArray ext = "TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC";
    const QByteArray aux = "TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC";
    const QByteArray look = "TRIGGER:STATE?";
    // Series 0 uses the TRIGGER:MAIN commands with a numeric level of 1.4, where the others use
    // TRIGGER:A and the word TTL. It is also the one series that asks for the sample interval
    // while arming.
    QTest::newRow("series 0 TDS2024B") << QByteArray("TDS2024B")
                                       << CommandList{"HEADER OFF",
                                                      "HORIZONTAL:VIEW MAIN",
                                                      "DATA:SOURCE CH1",
                                                      "WFMPRE:XINCR?",
                                                      "TRIGGER:MAIN:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC",
                                                      "TRIGGER:MAIN:LEVEL 1.4;MODE NORMAL",
                                                      single,
                                                      look};
    QTest::newRow("series 1 TDS3054C")
        << QByteArray("TDS3054C") << CommandList{"HEADER OFF", ext, ttl, single, look};
    QTest::newRow("series 2 DPO4104")
        << QByteArray("DPO4104") << CommandList{"HEADER OFF", ext, ttl, single, look};
    // Series 3 and 5 set the gain of the auxiliary input and switch roll mode off. Series 11
    // shares the source and the roll command but sends no gain.
    QTest::newRow("series 3 TDS5104B")
        << QByteArray("TDS5104B")
        << CommandList{"HEADER OFF", aux, ttl, "AUXIN:PROBE:GAIN 1", "HORizontal:ROLL OFF", single, look};
    QTest::newRow("series 4 MSO4104")
        << QByteArray("MSO4104") << CommandList{"HEADER OFF", ext, ttl, single, look};
    QTest::newRow("series 5 DPO5034")
        << QByteArray("DPO5034")
        << CommandList{"HEADER OFF", aux, ttl, "AUXIN:PROBE:GAIN 1", "HORizontal:ROLL OFF", single, look};
    // Series 6 and 7 arm alike. They write the source as AUX, stop with STATE OFF where the others
    // use STATE STOP, and ask for the record length first.
    const CommandList series67{
        "HEADER OFF", "HORIZONTAL:RECORDLENGTH?", "TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC",
        ttl,          "AUXIN:PROBE:GAIN 1",       "ACQUIRE:STOPAFTER SEQUENCE;STATE OFF;STATE RUN",
        look};
    QTest::newRow("series 6 DPO2024B") << QByteArray("DPO2024B") << series67;
    QTest::newRow("series 7 MSO2024") << QByteArray("MSO2024") << series67;
    QTest::newRow("series 8 DPO3054")
        << QByteArray("DPO3054") << CommandList{"HEADER OFF", ext, ttl, single, look};
    // Only the header command goes out and no trigger is set, yet Arm still reports success.
    QTest::newRow("series 9 DPO72004B") << QByteArray("DPO72004B") << CommandList{"HEADER OFF"};
    // Series 10, 12 and 13 trigger on an ordinary channel, the last one the model has: CH4 on the
    // four-channel models, CH2 on series 13.
    const QByteArray ch4 = "TRIGGER:A:EDGE:SOURCE CH4;SLOPE RISE;COUPLING DC";
    QTest::newRow("series 10 MDO4054-3")
        << QByteArray("MDO4054-3") << CommandList{"HEADER OFF", ch4, ttl, single, look};
    QTest::newRow("series 11 TDS7054")
        << QByteArray("TDS7054") << CommandList{"HEADER OFF", aux, ttl, "HORizontal:ROLL OFF", single, look};
    QTest::newRow("series 12 MDO3014")
        << QByteArray("MDO3014") << CommandList{"HEADER OFF", ch4, ttl, single, look};
    QTest::newRow("series 13 MDO3012")
        << QByteArray("MDO3012")
        << CommandList{"HEADER OFF", "TRIGGER:A:EDGE:SOURCE CH2;SLOPE RISE;COUPLING DC", ttl, single, look};
}

void TestTektronixDso::armCommands()
{
    QFETCH(QByteArray, model);
    QFETCH(CommandList, commands);

    QVERIFY(StartTek(model.constData(), 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    DsoArmOptions options;
    QVERIFY(m_fix.driver->Arm(&options));
    QCOMPARE(options.Words[DsoArmOptions::Status], 1);
    // The log is taken before RunState is called, so that queries made there can't mix with those
    // of Arm. One TRIGGER:STATE? is enough, because the fake is ready at the first look.
    QCOMPARE(m_fix.TakeLog(), commands);
    QVERIFY(m_fix.scope->UnknownCommands().isEmpty());
    // Armed: busy, and the trigger state reads "READY".
    if (model != "DPO72004B")
        QCOMPARE(m_fix.driver->RunState(), int(StackDso::RunStateArmed));
}

void TestTektronixDso::armGivesUpWaitingAfterTwentyLooks()
{
    QVERIFY(StartTek("DPO4104", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    m_fix.scope->SetFault(FakeScopeFault::NeverArmed);
    QElapsedTimer clock;
    clock.start();
    DsoArmOptions options;
    QVERIFY(m_fix.driver->Arm(&options));
    // Twenty looks have 19 gaps between them; at about 100 ms each that makes the 1900 ms expected
    // here. Arm gives up waiting but still returns true, so the caller learns the real state from
    // RunState, which then says 0.
    QVERIFY(clock.elapsed() >= 1900);
    QCOMPARE(m_fix.TakeLog().count("TRIGGER:STATE?"), 20);
    QCOMPARE(m_fix.driver->RunState(), 0);
}

void TestTektronixDso::armEndsOnStop()
{
    QVERIFY(StartTek("DPO4104", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    m_fix.scope->SetFault(FakeScopeFault::NeverArmed);
    TekDso *dso = m_fix.driver.get();
    std::thread stopper([dso] {
        // 250 ms falls into the wait for the trigger, which NeverArmed stretches to about two
        // seconds. Unlike running out of looks, a stop makes Arm return false.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        dso->RequestStop(true);
    });
    QElapsedTimer clock;
    clock.start();
    DsoArmOptions options;
    const bool armed = dso->Arm(&options);
    // The thread must be joined before the first check can return from the test, and while the
    // driver it points to still exists.
    stopper.join();
    QVERIFY(!armed);
    QVERIFY2(clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
}

void TestTektronixDso::readCommands_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("channels");
    QTest::addColumn<quint32>("shown");

    // Series 9 has no row here because its read fails; seriesNineReadsNothing covers it. In the
    // shown mask a cleared bit hides a channel: 0xD hides CH2, 0xB hides CH3 and 0xE hides CH1.
    QTest::newRow("series 0 TDS2024B") << QByteArray("TDS2024B") << 0 << 4 << 0xFu;
    QTest::newRow("series 0, CH2 hidden") << QByteArray("TDS2024B") << 0 << 4 << 0xDu;
    QTest::newRow("series 1 TDS3054C") << QByteArray("TDS3054C") << 1 << 4 << 0xFu;
    QTest::newRow("series 2 DPO4104, CH3 hidden") << QByteArray("DPO4104") << 2 << 4 << 0xBu;
    QTest::newRow("series 3 TDS5104B") << QByteArray("TDS5104B") << 3 << 4 << 0xFu;
    QTest::newRow("series 4 MSO4104") << QByteArray("MSO4104") << 4 << 4 << 0xFu;
    QTest::newRow("series 5 DPO5034, CH1 hidden") << QByteArray("DPO5034") << 5 << 4 << 0xEu;
    QTest::newRow("series 6 DPO2024B") << QByteArray("DPO2024B") << 6 << 4 << 0xFu;
    QTest::newRow("series 7 MSO2012") << QByteArray("MSO2012") << 7 << 2 << 0x3u;
    QTest::newRow("series 8 DPO3052") << QByteArray("DPO3052") << 8 << 2 << 0x3u;
    QTest::newRow("series 10 MDO4104-6") << QByteArray("MDO4104-6") << 10 << 4 << 0xFu;
    QTest::newRow("series 11 TDS7104") << QByteArray("TDS7104") << 11 << 4 << 0xFu;
    QTest::newRow("series 12 MDO3054") << QByteArray("MDO3054") << 12 << 4 << 0xFu;
    QTest::newRow("series 13 MDO3102") << QByteArray("MDO3102") << 13 << 2 << 0x3u;
}

void TestTektronixDso::readCommands()
{
    QFETCH(QByteArray, model);
    QFETCH(int, series);
    QFETCH(int, channels);
    QFETCH(quint32, shown);

    const int record = 1000;
    QVERIFY(StartTek(model.constData(), channels, record));
    // The fake wants the hidden channels, the opposite of the shown mask. For 0xD this gives
    // 0xFF2: channel 2 and all bits above the fourth channel.
    m_fix.scope->WithState([&](FakeScopeState &s) { s.values.insert("hidden", qint64(~shown & 0xFFF)); });
    QVERIFY(m_fix.OpenNetwork());
    TekDso &dso = *m_fix.driver;
    QCOMPARE(dso.Series(), series);
    QVERIFY(dso.ReadWaveforms());
    // The expected list is built from the series, the mask and the record length, so a change to
    // the driver's sequence must be made in TekReadCommands too.
    QCOMPARE(m_fix.TakeLog(), TekReadCommands(series, channels, shown, record));
    QCOMPARE(dso.RecordLength(true), record);
    QCOMPARE(dso.ReadState(), quint8(1));

    FakeScopeState seeded;
    for (int ch = 0; ch < channels; ++ch) {
        const auto *samples = static_cast<const char *>(dso.ChannelSamples(ch));
        // A hidden channel must give a null pointer, not an old or zeroed buffer, since callers
        // tell by the pointer whether there is anything to draw.
        if (!((shown >> ch) & 1)) {
            QVERIFY2(!samples, "a hidden channel has no samples");
            continue;
        }
        QVERIFY(samples);
        // Compared from the very first byte: this driver keeps the block header out of the
        // samples, while the LeCroy test has to skip 16.
        QCOMPARE(QByteArray(samples, record), seeded.SampleBytes(ch, record));
        QCOMPARE(dso.LevelOffset(ch), 2.0);
        QCOMPARE(dso.LevelScale(ch), 4000.0);
        // The extremes of (level - 2) x 4000 over the seeded wave.
        int max = 0;
        int min = 0;
        dso.ChannelExtremes(ch, max, min);
        const QByteArray bytes = seeded.SampleBytes(ch, record);
        // The bytes are in offset form with 128 as zero, and char may be signed, so a plain
        // comparison would put 128 and above below 0. With the scale used here, byte 131 gives
        // (131 - 128 - 2) x 4000 = 4000.
        const auto lowHigh = std::minmax_element(bytes.begin(), bytes.end(),
                                                 [](char a, char b) { return quint8(a) < quint8(b); });
        QCOMPARE(max, int((quint8(*lowHigh.second) - 128 - 2.0) * 4000.0));
        QCOMPARE(min, int((quint8(*lowHigh.first) - 128 - 2.0) * 4000.0));
    }
    // Series 0 and 1 ask for the probe factor and not its gain. For the others the driver returns
    // the inverse of the scope's answer.
    if (series != 0 && series != 1)
        QCOMPARE(dso.QueryProbeGain(0), 10.0); // 1 / PROBE:GAIN 0.1
    QVERIFY(m_fix.scope->UnknownCommands().isEmpty());
}

void TestTektronixDso::seriesNineReadsNothing()
{
    QVERIFY(StartTek("DSA70404B", 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    TekDso &dso = *m_fix.driver;
    DsoArmOptions options;
    QVERIFY(dso.Arm(&options));
    QVERIFY(!dso.ReadWaveforms());
    // HEADER OFF appears twice: once from Arm, which sends nothing else for this series, and once
    // as the first command of the read.
    QCOMPARE(m_fix.TakeLog(), CommandList{"HEADER OFF"} + TekReadCommands(9, 4, 0xF, 1000));
    for (int ch = 0; ch < 4; ++ch)
        QVERIFY(!dso.ChannelSamples(ch));
    double position = 30;
    // The call succeeds without sending anything, so true means the position was accepted, not
    // that the scope has moved.
    QVERIFY(dso.SetTriggerPosition(&position));
    QVERIFY(m_fix.TakeLog().isEmpty());
}

void TestTektronixDso::serialLinkReadsOneMore()
{
    // No USB entry is listed, so the type 0 open below falls through to the serial port.
    QVERIFY(StartTek("TDS2012B", 2, 1000, {"ASRL3::INSTR"}));
    TekDso &dso = *m_fix.driver;
    QVERIFY(dso.Open(QString(), 0));
    QVERIFY(dso.OnSerialLink());
    QCOMPARE(m_fix.scope->Log().value(0), QByteArray("*idn?"));
    // Opened directly here and not through OpenNetwork, so the identity query is still in the log
    // and has to be dropped first.
    m_fix.scope->ClearLog();
    QVERIFY(dso.ReadWaveforms());
    // The link's line end is read as part of the data, so the record is 1000 + 1 samples long, and
    // DATA:STOP asks for 1001 to match.
    QCOMPARE(dso.RecordLength(true), 1001);
    const CommandList log = m_fix.TakeLog();
    // The search is for the exact spelling. Series 0 also sends SELECT:CH1? in capitals before
    // each curve, and that form doesn't count here.
    QVERIFY(!log.contains("SELect:CH1?"));
    QVERIFY(!log.contains("CH1:OFFSet?"));
    QVERIFY(log.contains("DATA:STOP 1001"));
    FakeScopeState seeded;
    for (int ch = 0; ch < 2; ++ch) {
        const auto *samples = static_cast<const char *>(dso.ChannelSamples(ch));
        QVERIFY(samples);
        // The first 1000 bytes are the plain wave. Sample 1001 is the line feed 0x0A with its top
        // bit flipped like any other sample, which makes 0x8A.
        QCOMPARE(QByteArray(samples, 1000), seeded.SampleBytes(ch, 1000));
        // The byte after the block (its line end) is the extra sample.
        QCOMPARE(quint8(samples[1000]), quint8('\n' ^ 0x80));
    }
    // On a serial link the trigger position is not sent.
    double position = 20;
    QVERIFY(dso.SetTriggerPosition(&position));
    QVERIFY(m_fix.TakeLog().isEmpty());
}

void TestTektronixDso::channelsAtOneStride_data()
{
    QTest::addColumn<int>("sampleMode");
    QTest::addColumn<int>("fault"); // FakeScopeFault, -1 none
    QTest::newRow("byte mode") << 1 << -1;
    // The mode only names what BytesPerSample answers; the bytes stay bytes.
    QTest::newRow("mode 0") << 0 << -1;
    QTest::newRow("over-long blocks") << 1 << int(FakeScopeFault::BlockLong);
    QTest::newRow("over-long blocks, mode 0") << 0 << int(FakeScopeFault::BlockLong);
}

void TestTektronixDso::channelsAtOneStride()
{
    QFETCH(int, sampleMode);
    QFETCH(int, fault);
    const qint64 n = 1000;
    QVERIFY(StartTek("DPO4104", 4, n));
    // Limiting the fault to the curve query leaves the other replies intact, so the open and the
    // settings queries still work.
    if (fault >= 0)
        m_fix.scope->SetFault(FakeScopeFault(fault), "CURVE?");
    QVERIFY(m_fix.OpenNetwork());
    QVERIFY(m_fix.driver->SetSampleMode(sampleMode));
    QVERIFY(m_fix.driver->ReadWaveforms());
    QCOMPARE(m_fix.driver->RecordLength(true), int(n));
    const auto *first = static_cast<const quint8 *>(m_fix.driver->ChannelSamples(0));
    QVERIFY(first);
    // Channel c starts exactly c x 1000 bytes after the first. The pointers are quint8, so the
    // offset counts bytes. An over-long block must not push the next channel along.
    for (int c = 1; c < 4; ++c) {
        QCOMPARE(static_cast<const quint8 *>(m_fix.driver->ChannelSamples(c)), first + c * n);
        QCOMPARE(m_fix.driver->ChannelLength(c), n);
    }
    // The road reads RecordLength(true) bytes of every channel: never more
    // than a stride.
    QVERIFY(!m_fix.driver->SetRecordLength(int(n) + 1));
    // The stride itself is the largest length allowed. One sample more would reach into the next
    // channel and, for the last one, past the end of the data.
    QVERIFY(m_fix.driver->SetRecordLength(int(n)));
}

void TestTektronixDso::signedBytesBecomeOffsetBytes()
{
    QVERIFY(StartTek("DPO4104", 1, 4));
    // The length 4 is given explicitly because the first byte is zero; built from the literal
    // alone, the array would be empty.
    m_fix.scope->WithState(
        [](FakeScopeState &s) { s.values.insert("curveBytes", QByteArray("\x00\x80\x7f\xff", 4)); });
    QVERIFY(m_fix.OpenNetwork());
    QVERIFY(m_fix.driver->ReadWaveforms());
    const auto *samples = static_cast<const quint8 *>(m_fix.driver->ChannelSamples(0));
    QVERIFY(samples);
    // Flipping the top bit maps signed to offset form: 0 becomes 128, -128 becomes 0, 127 becomes
    // 255 and -1 becomes 127. Order is kept, so the lowest signed value is the lowest byte.
    QCOMPARE(int(samples[0]), 128);
    QCOMPARE(int(samples[1]), 0);
    QCOMPARE(int(samples[2]), 255);
    QCOMPARE(int(samples[3]), 127);
}

void TestTektronixDso::triggerOffset_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("delayMode");
    QTest::addColumn<double>("offset");

    // Record 1000 samples at 250 MS/s: 4 us; 1 us per division.
    QTest::newRow("series 2, position 50 %") << QByteArray("DPO4104") << "0" << -TekDso::TriggerLatency;
    QTest::newRow("series 2, delay 1 us") << QByteArray("DPO4104") << "1" << -1e-6 - TekDso::TriggerLatency;
    // The position is read as 0 % of a screen of ten divisions, 10 us wide. Measured from the
    // middle that is -50 % or -5 us, and the latency is taken off as well.
    QTest::newRow("series 12, delay mode off")
        << QByteArray("MDO3014") << "OFF" << (0 - 50) * 10e-6 / 100 - TekDso::TriggerLatency;
    QTest::newRow("series 5, delay time") << QByteArray("DPO5034") << "1" << -1e-6 - TekDso::TriggerLatency;
}

void TestTektronixDso::triggerOffset()
{
    QFETCH(QByteArray, model);
    QFETCH(QString, delayMode);
    QFETCH(double, offset);

    QVERIFY(StartTek(model.constData(), 4, 1000));
    // ReadWaveforms asks for the delay setting and works out the offset from it, so the value has
    // to be in place before the read.
    m_fix.scope->WithState([&](FakeScopeState &s) { s.values.insert("delayMode", delayMode); });
    QVERIFY(m_fix.OpenNetwork());
    TekDso &dso = *m_fix.driver;
    QVERIFY(dso.ReadWaveforms());
    QCOMPARE(dso.SampleRate(), qint64(250000000));
    QVERIFY(qAbs(dso.TriggerOffsetSeconds() - offset) < 1e-15);
    const double span = 1000 * 4e-9;
    // The position is the offset as a percentage of the 4 us record, counted from its centre. An
    // offset of -1 us gives -25 %, and sample (2 - 1) us / 4 ns = 250, both before the latency. An
    // offset of -5 us lies ahead of the record and gives a negative sample number.
    QVERIFY(qAbs(dso.TriggerPosition() - 100.0 * offset / span) < 1e-9);
    // The sample at the trigger: the centre moved by the offset.
    QCOMPARE(dso.TimeToSample(0.0), qint64((1000 * 4e-9 * 0.5 + offset) / 4e-9 + 0.5));
}

void TestTektronixDso::setTriggerPosition_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<CommandList>("commands");

    // Series 0 takes a time, not a percentage. 40.5 % is 9.5 % short of the middle; on ten
    // divisions of 1 us that is 0.95 us, sent as 9.500000e-07. This is why the scale is asked
    // first.
    QTest::newRow("series 0") << QByteArray("TDS2024B")
                              << CommandList{"HORIZONTAL:MAIN:SCALE?", "HORizontal:POSition 9.500000e-07"};
    // The delay is switched off before the position is sent. Series 1 and 6 get a whole number, 40
    // for 40.5, while series 10 keeps the fraction with six decimals.
    QTest::newRow("series 1") << QByteArray("TDS3054C")
                              << CommandList{"HORIZONTAL:DELAY:STATE OFF", "HORIZONTAL:TRIGGER:POSITION 40"};
    QTest::newRow("series 6") << QByteArray("DPO2024B")
                              << CommandList{"HORizontal:DELay:MODe OFF", "HORIZONTAL:TRIGGER:POSITION 40"};
    QTest::newRow("series 10") << QByteArray("MDO4054-3")
                               << CommandList{"HORizontal:DELay:MODe OFF", "HORizontal:POSition 40.500000"};
}

void TestTektronixDso::setTriggerPosition()
{
    QFETCH(QByteArray, model);
    QFETCH(CommandList, commands);

    QVERIFY(StartTek(model.constData(), 4, 1000));
    QVERIFY(m_fix.OpenNetwork());
    double position = 40.5;
    QVERIFY(m_fix.driver->SetTriggerPosition(&position));
    QCOMPARE(m_fix.TakeLog(), commands);
}

void TestTektronixDso::channelArguments()
{
    QVERIFY(StartTek("MDO3012", 2, 1000));
    QVERIFY(m_fix.OpenNetwork());
    TekDso &dso = *m_fix.driver;
    QString name;
    QVERIFY(dso.ModelName(name));
    QCOMPARE(name, QStringLiteral("MDO3012,TrigIn @ CH2"));
    int number = -1;
    QVERIFY(dso.ModelNumber(number));
    QCOMPARE(number, 0);
    // ModelRecord fills a buffer of the caller's, which must hold 80 bytes. The comparison is byte
    // for byte, so the record is handed out exactly as it stands in the table.
    char record[80] = {};
    QVERIFY(dso.ModelRecord(record));
    QCOMPARE(std::memcmp(record, &TekModelTable[TekRow("MDO3012")], 80), 0);

    QVERIFY(!dso.SetCoupling(2, 1));
    QVERIFY(!dso.SetBandwidthLimit(-1, 1));
    QVERIFY(!dso.QueryChannelLabel(2));
    // Channels out of range are handled in two ways. Coupling, bandwidth limit and label return
    // false; the probe gain reads as 1.0 and setting it returns true. Neither way sends a command.
    QCOMPARE(dso.QueryProbeGain(5), 1.0);
    QVERIFY(dso.SetProbeGain(7, 2.0));
    QVERIFY(m_fix.TakeLog().isEmpty());

    QVERIFY(dso.SetCoupling(0, 1));
    QVERIFY(dso.SetBandwidthLimit(1, 0));
    QVERIFY(dso.QueryChannelLabel(1));
    // The scope gets the inverse of the factor: 0.5 goes out as a gain of 2.000000, just as
    // QueryProbeGain inverts what it reads.
    QVERIFY(dso.SetProbeGain(0, 0.5));
    QCOMPARE(m_fix.TakeLog(),
             (CommandList{"CH1:COUP AC", "CH2:BAN FUL", "CH2:LABel?", "CH1:PRObe:GAIN 2.000000"}));
    QCOMPARE(dso.Coupling(0), 1);
    QCOMPARE(dso.BandwidthLimit(1), 0);
    // Given a channel index the answer is 1 or 0 for that channel, and 0 for one the model lacks.
    // Only -1 returns the whole mask.
    QCOMPARE(dso.ChannelEnabled(1), 1);
    QCOMPARE(dso.ChannelEnabled(2), 0);
    QCOMPARE(dso.SetVoltsPerDiv(0, 5), 1000000);
    QCOMPARE(dso.ProbeFactor(0, true), 1);
    QVERIFY(!dso.SetSampleMode(2));
    QVERIFY(dso.SetSampleMode(0));
    QCOMPARE(dso.BytesPerSample(), 8);
}

void TestTektronixDso::faults_data()
{
    m_fix.AddFaultColumns();
    const auto row = &FakeScopeDriverFixture<TekDso>::AddFaultRow;
    // The record length is asked before any channel data, so without it the read ends with no
    // samples at all.
    row("no reply to the record length", FakeScopeFault::NoReply, "HORIZONTAL:RECORDLENGTH?", 0, false);
    row("no reply to the curve", FakeScopeFault::NoReply, "CURVE?", 0, false);
    row("garbage record length", FakeScopeFault::Garbage, "HORIZONTAL:RECORDLENGTH?", 0, false);
    // CURVE? names no channel, so these faults strike at the first curve and no channel survives.
    // The LeCroy rows can aim at one channel and expect part of the data.
    row("garbage blocks", FakeScopeFault::Garbage, "CURVE?", 0, false);
    row("disconnect inside a block", FakeScopeFault::DisconnectInBlock, "CURVE?", 0, false);
    row("digit count 0", FakeScopeFault::DigitCountZero, "CURVE?", 0, false);
    row("digit count 10", FakeScopeFault::DigitCountTen, "CURVE?", 0, false);
    row("block shorter than the record", FakeScopeFault::BlockShort, "CURVE?", 0, false);
    // Bytes beyond the record are left out and the read goes on, so all four channels are complete
    // and the call succeeds.
    row("block longer than the record", FakeScopeFault::BlockLong, "CURVE?", 4, true);
    row("record length -1", FakeScopeFault::RecordLengthMinusOne, "", 0, false);
    row("record length 10^9", FakeScopeFault::RecordLengthHuge, "", 0, false);
    row("YMULT 0", FakeScopeFault::ZeroVoltsPerDiv, "", 0, false);
}

void TestTektronixDso::faults()
{
    QFETCH(int, fault);
    QFETCH(QByteArray, only);
    QFETCH(int, channelsRead);
    QFETCH(bool, readOk);

    QVERIFY(StartTek("DPO4104", 4, 1000));
    QVERIFY(m_fix.OpenNetwork(300));
    TekDso &dso = *m_fix.driver;
    // A good read first, so that stale samples would show.
    QVERIFY(dso.ReadWaveforms());
    // Set after a complete read: all four channels held samples until now, so a count of 0 below
    // means that they were really cleared.
    m_fix.scope->SetFault(FakeScopeFault(fault), only);
    QCOMPARE(dso.ReadWaveforms(), readOk);
    QCOMPARE(m_fix.ChannelsWithSamples(4), channelsRead);
    QVERIFY(m_fix.AtOneStride(4, 1000));
    // With no channel read this loop does nothing; the count and the stride check above carry the
    // test for those rows.
    for (int ch = 0; ch < channelsRead; ++ch)
        QCOMPARE(QByteArray(static_cast<const char *>(dso.ChannelSamples(ch)), 1000),
                 FakeScopeState().SampleBytes(ch, 1000));
    QVERIFY(dso.RecordLength(true) <= 2 * 10000000);
    // The fault would otherwise stay active while the fixture shuts down the link in cleanup.
    m_fix.scope->ClearFaults();
}

// The runner is built without a GUI, which is enough since nothing here opens a window.
LUMIDEX_TEST_GUILESS_MAIN(TestTektronixDso)
#include "TestTektronixDso.moc"
