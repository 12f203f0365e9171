// The Agilent and Keysight driver against the fake scope's Agilent dialect,
// through our VISA library: the model table, the roads of Open, the texts of
// Arm and ReadWaveforms per series, the sample layout, and every fault.

#include "TestSuites.h"

#include "dso/core/AgiDso.h"
#include "dso/core/AgiDsoModels.h"
#include "dso/core/StackDsoFactory.h"
#include "visa/core/VisaLibraryNames.h"

#include "fakescope/FakeAgilentFamily.h"
#include "fakescope/FakeScopeServer.h"
#include "fakescope/VisaSettingsFile.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// A fake Agilent scope on loopback, found by USB, by TCP/IP and as the first
// instrument.
struct AgilentBench
{
    // The members are destroyed in reverse order, so the driver goes first, while the server it is
    // connected to still runs. Keep the driver declared last.
    FakeScopeServer server{std::unique_ptr<FakeScopeFamily>(new FakeAgilentFamily)};
    VisaSettingsFile settings;
    AgiDso dso;

    // The server has to run before the settings are filled, as they route the USB name and the
    // network addresses to its port. The settings must be applied before the driver opens
    // anything. False means that the server did not start or the settings were not applied.
    bool Start(const QByteArray &model)
    {
        if (!server.Start())
            return false;
        server.SetIdentity(FakeAgilentFamily::IdentityOf(model));
        settings.AddResource("USB0::0x0957::0x17A4::MY52160123::INSTR", server.Port())
            .SetNetworkPort(server.Port());
        return settings.Apply();
    }
    // Opened over TCP/IP, the log cleared.
    bool Open(const QByteArray &model)
    {
        if (!Start(model) || !dso.Open(QStringLiteral("127.0.0.1"), DsoConnectionTcpIp))
            return false;
        // A DSO1000's open ends with a write that needs no answer.
        if (dso.Family() == AgiDso::Dso1000 && !WaitFor(":KEY:LOCK DISable"))
            return false;
        // Clearing comes after the wait above; otherwise the late key command could land in the
        // emptied log and upset a test that compares the exact list.
        server.ClearLog();
        return true;
    }
    // Waits for the fake to have taken a command (writes return before).
    bool WaitFor(const QByteArray &command)
    {
        // Looks every 10 ms for up to about 5 s. The command must equal a whole log line; a part
        // of one does not count.
        for (int waited = 0; waited < 5000; waited += 10) {
            if (server.Log().contains(command))
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    // Sets what the fake answers with. The keys used here are "rate", "display" (a bit mask, bit 0
    // for channel 1) and "data 1" to "data 3" (the sample bytes of that channel, counted from 1).
    void SetValue(const char *key, const QVariant &value)
    {
        server.WithState([&](FakeScopeState &s) { s.values.insert(key, value); });
    }
    // Converted to strings so that the log compares directly with the QStringList columns of the
    // tables.
    QStringList Log() const
    {
        QStringList lines;
        for (const QByteArray &line : server.Log())
            lines << QString::fromLatin1(line);
        return lines;
    }
    // Takes the channel counted from 0, so Channel(0) is what was sent as "data 1". The bytes are
    // copied and stay valid through a later read; a channel without samples gives an empty array.
    QByteArray Channel(int channel)
    {
        const void *samples = dso.ChannelSamples(channel);
        if (!samples)
            return QByteArray();
        return QByteArray(static_cast<const char *>(samples), int(dso.ChannelLength(channel)));
    }
};

// Lets the tables write bytes above 0x7F as plain numbers: the cast keeps the low eight bits, so
// 0xE4 is stored with that bit pattern even where char is signed.
QByteArray agiTestBytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// n bytes that never look like the fill pattern (around 128).
QByteArray agiTestRamp(int n, int start)
{
    QByteArray bytes(n, 0);
    // The values run from 64 to 191, so neither 0x00 nor 0xFF occurs and the driver has no tail to
    // trim. Different starts give channels different contents, which exposes samples that were put
    // in the wrong channel's place.
    for (int i = 0; i < n; ++i)
        bytes[i] = char(64 + (start + i) % 128);
    return bytes;
}

// Builds the exact list Arm must send, in order. An empty points text leaves that command out, and
// coupling is false for the models that get no coupling command. :SINGle stands last because it
// starts the capture, so the settings have to be in place by then.
QStringList agiArmTexts(const QString &source, bool coupling, const QStringList &levelAndSweep,
                        const QString &points, const QString &view)
{
    QStringList texts{":TRIGger:MODE EDGE", source, "TRIGger:EDGE:SLOPe POSITIVE"};
    if (coupling)
        texts << ":TRIGger:EDGE:COUPling DC";
    texts << levelAndSweep;
    if (!points.isEmpty())
        texts << points;
    texts << view << ":SINGle";
    return texts;
}

// The commands of reading channel 1 (displayed) of a read, from its display
// query to its data query.
QStringList agiChannelOneTexts(const QString &points)
{
    // The display query comes first since a channel that is not displayed gets no further waveform
    // queries. The scaling values are asked before the data; the points command is the one line
    // that differs between series.
    return {":CHANnel1:DISPlay?",
            ":WAVeform:SOURce CHAN1",
            ":WAVeform:FORMat BYTE",
            ":WAVeform:XINCrement?",
            ":WAVeform:XORigin?",
            ":WAVeform:XREFerence?",
            ":WAVeform:YINCrement?",
            ":WAVeform:YORigin?",
            ":CHANnel1:SCALe?",
            ":WAVeform:YREFerence?",
            points,
            ":WAVeform:DATA?"};
}

} // namespace

// The tests that talk to the fake build a new AgilentBench per table row, so a fault, a changed
// value or a lost connection cannot reach the next row.
class TestAgilentDso : public QObject
{
    Q_OBJECT

private slots:
    void modelTable();
    void identification_data();
    void identification();
    void openRoads_data();
    void openRoads();
    void missingLibrary();
    void armTexts_data();
    void armTexts();
    void readTexts_data();
    void readTexts();
    void recordLengthOfDisplayedPairs_data();
    void recordLengthOfDisplayedPairs();
    void sampleConversion_data();
    void sampleConversion();
    void oneStridePerCapture_data();
    void oneStridePerCapture();
    void faults_data();
    void faults();
    void statusPolling_data();
    void statusPolling();
    void runStateWaitIsBoundedAndStops();
    void triggerPosition();
    void channelArguments_data();
    void channelArguments();
    void factoryMakesTheDriver();
};

// The table ends with a record named "End", which ModelCount does not count: 154 models take rows
// 0 to 153.
void TestAgilentDso::modelTable()
{
    const DsoModelRecord *table = AgiDsoModelTable();
    QCOMPARE(VisaDsoBase::ModelCount(table), 154);
    QCOMPARE(QByteArray(table[154].Name), QByteArray("End"));
    QSet<QByteArray> names;
    for (int row = 0; row < 154; ++row) {
        const DsoModelRecord &r = table[row];
        const QByteArray name(r.Name);
        // Names must be unique for the lookup at the end of the loop: of two equal names, one
        // could not be found at its own row.
        QVERIFY2(!names.contains(name), name.constData());
        names.insert(name);
        QVERIFY2(r.Channels == 2 || r.Channels == 4, name.constData());
        QVERIFY2(r.Family >= 0 && r.Family <= 13, name.constData());
        QVERIFY2(r.MemoryDepth > 0 && r.MaxSampleRate % 1000 == 0 && r.Bandwidth > 0, name.constData());
        // The five words are the same in every row and are compared as raw bytes.
        const qint32 words[5] = {0, 1, 0, 0, 3};
        QVERIFY2(std::memcmp(r.Words, words, sizeof words) == 0, name.constData());
        // Every model is found by its own name.
        QCOMPARE(VisaDsoBase::MatchModel("AGILENT TECHNOLOGIES," + name + ",MY1,01.00", table), row);
    }
}

// The error column separates the refusals: 1 for an identity without a table model, 3 for a sample
// rate that is not accepted. After a refusal the driver reports no channels, family -1 and no
// name.
void TestAgilentDso::identification_data()
{
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("family");

    QTest::newRow("DSO5012A") << QByteArray("AGILENT TECHNOLOGIES,DSO5012A,MY1,01") << QVariant(2e9) << true
                              << 0 << "DSO5012A" << 2 << 0;
    QTest::newRow("blank after the third character") << QByteArray("AGILENT TECHNOLOGIES,DSO 5012A,MY1,01")
                                                     << QVariant(2e9) << true << 0 << "DSO5012A" << 2 << 0;
    QTest::newRow("MSO-X 3104A is of the DSO-X 3000 family")
        << QByteArray("KEYSIGHT TECHNOLOGIES,MSO-X 3104A,MY1,01") << QVariant(5e9) << true << 0
        << "MSO-X 3104A" << 4 << 5;
    QTest::newRow("rate 2.5e9 passes") << QByteArray("AGILENT TECHNOLOGIES,DSO-X 4154A,MY1,01")
                                       << QVariant(2.5e9) << true << 0 << "DSO-X 4154A" << 4 << 13;
    QTest::newRow("rate 1234.5 is refused") << QByteArray("AGILENT TECHNOLOGIES,DSO-X 3034A,MY1,01")
                                            << QVariant(1234.5) << false << 3 << "" << 0 << -1;
    QTest::newRow("a rate that is no number passes as 0")
        << QByteArray("AGILENT TECHNOLOGIES,DSO-X 3034A,MY1,01") << QVariant(QByteArray("none")) << true << 0
        << "DSO-X 3034A" << 4 << 5;
    QTest::newRow("no table model") << QByteArray("AGILENT TECHNOLOGIES,54622D,MY1,01") << QVariant(2e9)
                                    << false << 1 << "" << 0 << -1;
}

void TestAgilentDso::identification()
{
    QFETCH(QByteArray, identity);
    QFETCH(QVariant, rate);
    QFETCH(bool, opens);
    QFETCH(int, error);
    QFETCH(QString, model);
    QFETCH(int, channels);
    QFETCH(int, family);

    AgilentBench bench;
    QVERIFY(bench.Start("DSO-X 3034A"));
    // Replaces the identity Start has set, so the row's text is what the driver gets to see.
    bench.server.SetIdentity(identity);
    // A byte array in the rate column only selects this branch; its text is not used. The Garbage
    // fault makes the rate reply unreadable, which the driver takes as 0 and accepts.
    if (rate.type() == QVariant::ByteArray)
        bench.server.SetFault(FakeScopeFault::Garbage, ":Acquire:SRATe?");
    else
        bench.SetValue("rate", rate);
    QCOMPARE(bench.dso.Open(QStringLiteral("127.0.0.1"), DsoConnectionTcpIp), opens);
    QCOMPARE(bench.dso.LastError(), error);
    QCOMPARE(bench.dso.ChannelCount(), channels);
    QCOMPARE(bench.dso.Family(), family);
    QString name;
    QCOMPARE(bench.dso.ModelName(name), opens);
    QCOMPARE(name, model);
    if (opens) {
        // Channel -1 asks for the mask of all channels: 2 channels give 0x3, 4 give 0xF. After
        // opening they all count as enabled.
        QCOMPARE(bench.dso.ChannelEnabled(-1), (1 << channels) - 1);
        QVERIFY(bench.dso.IsConnected());
        // Starts at -1 so that the 0 below proves the call wrote it.
        int number = -1;
        QVERIFY(bench.dso.ModelNumber(number));
        QCOMPARE(number, 0);
        // The buffer must hold ModelRecordBytes. It is zeroed so that the name, read back up to
        // the first zero byte, has an end.
        char record[StackDso::ModelRecordBytes] = {};
        QVERIFY(bench.dso.ModelRecord(record));
        QCOMPARE(QByteArray(record), model.toLatin1());
    }
}

// A refused row expects an empty log: a missing address, an octet out of range or an unknown type
// is turned down before a command goes out.
void TestAgilentDso::openRoads_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("log");

    const QStringList plain{"*idn?", ":Acquire:SRATe?"};
    QTest::newRow("USB") << QByteArray("DSO-X 3034A") << int(DsoConnectionUsb) << QString() << true << plain;
    QTest::newRow("first instrument")
        << QByteArray("DSO-X 2024A") << int(DsoConnectionFirstFound) << QString() << true << plain;
    QTest::newRow("TCP/IP") << QByteArray("DSO7014B") << int(DsoConnectionTcpIp) << "127.0.0.1" << true
                            << plain;
    QTest::newRow("DSO1000 unlocks its keys")
        << QByteArray("DSO1024A") << int(DsoConnectionTcpIp) << "127.0.0.1" << true
        << QStringList{"*idn?", ":Acquire:SRATe?", ":KEY:LOCK DISable"};
    QTest::newRow("Infiniium asks its analog rate")
        << QByteArray("DSO9404A") << int(DsoConnectionTcpIp) << "127.0.0.1" << true
        << QStringList{"*idn?", ":Acquire:SRATe:ANALog?"};
    QTest::newRow("TCP/IP without an address")
        << QByteArray("DSO-X 3034A") << int(DsoConnectionTcpIp) << QString() << false << QStringList();
    QTest::newRow("an octet above 255")
        << QByteArray("DSO-X 3034A") << int(DsoConnectionTcpIp) << "127.0.0.256" << false << QStringList();
    QTest::newRow("unknown connection type")
        << QByteArray("DSO-X 3034A") << 7 << "127.0.0.1" << false << QStringList();
}

void TestAgilentDso::openRoads()
{
    QFETCH(QByteArray, model);
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QFETCH(QStringList, log);

    AgilentBench bench;
    QVERIFY(bench.Start(model));
    QCOMPARE(bench.dso.Open(address, type), opens);
    QCOMPARE(bench.dso.LastError(), opens ? 0 : 1);
    // Retried because the key unlock of a DSO1000 has no reply, so Open can return before the fake
    // has logged it. In the other rows the commands are queries, which were logged before their
    // answers came.
    QTRY_COMPARE(bench.Log(), log);
    QVERIFY(bench.server.UnknownCommands().isEmpty());
    if (address == QLatin1String("127.0.0.256")) {
        // The bad octet is reported once, with the address in the text, so that a user can see
        // what was typed wrong.
        const QStringList reports = bench.dso.TakeReports();
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports[0].contains(QLatin1String("127.0.0.256")));
    }
    // Connect formats the packed address (first octet in the lowest byte).
    if (type == DsoConnectionTcpIp && opens) {
        AgiDso again;
        // 0x0100007F holds, from the lowest byte up, 0x7F, 0, 0 and 1, that is 127.0.0.1. This
        // second driver connects while the first is still open, so the fake serves both at once.
        QVERIFY(again.Connect(0x0100007Fu, DsoConnectionTcpIp));
        QCOMPARE(again.ChannelCount(), bench.dso.ChannelCount());
    }
}

// The library folder is a setting of the whole process, so it must be put back for the tests that
// follow. A failing QVERIFY or QCOMPARE returns at once; that is why the results are kept in
// locals and checked after the folder has been restored.
void TestAgilentDso::missingLibrary()
{
    QTemporaryDir empty;
    const QString folder = visa::LibraryFolder();
    visa::SetLibraryFolder(empty.path());
    AgiDso dso;
    const bool opened = dso.Open(QStringLiteral("127.0.0.1"), DsoConnectionTcpIp);
    const int error = dso.LastError();
    visa::SetLibraryFolder(folder);
    QVERIFY(!opened);
    QCOMPARE(error, 2);
}

// The level, slope and mode are those of default DsoArmOptions. The series differ in the source
// (EXT or AUX), in where the sweep command sits, in whether coupling and depth are sent, and in
// the last time base command (MODE or VIEW).
void TestAgilentDso::armTexts_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QStringList>("texts");

    const QString ext = ":TRIGger:EDGE:SOURce EXT";
    const QString aux = ":TRIGger:EDGE:SOURce AUX";
    const QStringList normal{":TRIGger:EDGE:LEVel 1.4, EXT", ":TRIGger:SWEep NORMAL"};
    const QStringList single{":TRIGger:LEVel AUX,0.6", ":TRIGger:SWEep SINGle"};
    const QString depth = ":ACQuire:POINts 8000000";
    const QString maximum = ":WAVeform:POINts:MODE MAXimum";
    const QString mainMode = ":TIMebase:MODE MAIN";
    const QString mainView = ":TIMebase:VIEW MAIN";

    QTest::newRow("DSO5014A") << QByteArray("DSO5014A") << agiArmTexts(ext, true, normal, maximum, mainMode);
    for (const char *model :
         {"DSO6014A", "MSO6014A", "DSO-X 3034A", "MSO-X 3054T", "DSO-X 2024A", "MSO-X 2024A", "DSO-X 4054A"})
        QTest::newRow(model) << QByteArray(model) << agiArmTexts(ext, true, normal, depth, mainMode);
    for (const char *model : {"DSO7014A", "MSO7014B"})
        QTest::newRow(model) << QByteArray(model) << agiArmTexts(ext, false, normal, depth, mainMode);
    QTest::newRow("DSO1024A") << QByteArray("DSO1024A")
                              << agiArmTexts(ext, true,
                                             {":TRIGger:EDGE:LEVel 1.4, EXT", ":TRIGger:EDGE:SWEep NORMAL"},
                                             maximum, mainMode);
    // The empty points text means these models get no memory depth at all, unlike the DSO91304A
    // below, which is otherwise armed with the same texts.
    for (const char *model : {"DSO9404A", "MSO9404A"})
        QTest::newRow(model) << QByteArray(model) << agiArmTexts(aux, true, single, QString(), mainView);
    QTest::newRow("DSO91304A") << QByteArray("DSO91304A") << agiArmTexts(aux, true, single, depth, mainView);
}

void TestAgilentDso::armTexts()
{
    QFETCH(QByteArray, model);
    QFETCH(QStringList, texts);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    DsoArmOptions options;
    QVERIFY(bench.dso.Arm(&options));
    // Writes need no answer: wait for the fake to have taken them all.
    QTRY_COMPARE(bench.Log(), texts);
    QVERIFY(bench.server.UnknownCommands().isEmpty());
    // Looked up only after the full log has arrived: :SINGle is the last command, and before it
    // the fake is not armed yet. The flag is copied out of the state so that the check runs
    // outside the callback.
    bool armed = false;
    bench.server.WithState([&](FakeScopeState &s) { armed = s.IsArmed(); });
    QVERIFY(armed);
}

// The time base is queried first, set to the record's length for the transfer, and set to
// 1.000E-04 after the last channel's display query. Probe queries follow for every channel,
// displayed or not.
void TestAgilentDso::readTexts_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QStringList>("texts");

    // One channel displayed, 1000 points at 2 GSa/s: the record's time base
    // is 5e-07 s.
    QTest::newRow("DSO-X 3012A") << QByteArray("DSO-X 3012A")
                                 << (QStringList{":ACQuire:SRATe?", ":TIMebase:DELay?", ":TIMebase:RANGe?",
                                                 ":ACQuire:POINts?", ":TIMebase:RANGe 5e-07"} +
                                     agiChannelOneTexts(":WAVeform:POINts Maximum") +
                                     QStringList{":CHANnel2:DISPlay?", ":TIMebase:RANGe 1.000E-04",
                                                 ":CHANnel1:PROBe?", ":CHANnel2:PROBe?"});
    // This series asks which channels are displayed before it asks for the point count.
    QTest::newRow("DSO5012A") << QByteArray("DSO5012A")
                              << (QStringList{":ACQuire:SRATe?", ":TIMebase:DELay?", ":TIMebase:RANGe?",
                                              ":CHANnel1:DISPlay?", ":CHANnel2:DISPlay?", ":WAVeform:POINts?",
                                              ":TIMebase:RANGe 5e-07"} +
                                  agiChannelOneTexts(":WAVeform:POINts Maximum") +
                                  QStringList{":CHANnel2:DISPlay?", ":TIMebase:RANGe 1.000E-04",
                                              ":CHANnel1:PROBe?", ":CHANnel2:PROBe?"});
    // This series sets SCALe where the others set RANGe, and it unlocks the keys again after the
    // read, as it does when opening.
    QTest::newRow("DSO1012A") << QByteArray("DSO1012A")
                              << (QStringList{":ACQuire:SRATe?", ":TIMebase:OFFSet?", ":TIMebase:SCALe?",
                                              ":WAVeform:POINts?", ":TIMebase:SCALe 5e-07"} +
                                  agiChannelOneTexts(":WAVeform:POINts:MODE Maximum") +
                                  QStringList{":CHANnel2:DISPlay?", ":TIMebase:SCALe 1.000E-04",
                                              ":KEY:LOCK DISable", ":CHANnel1:PROBe?", ":CHANnel2:PROBe?"});
    // Channels 2 to 4 are asked for their display state and then skipped, while the probe
    // attenuation is still read for all four. Both models below share this tail, though their rate
    // and point queries differ.
    QStringList infiniiumTail{":CHANnel2:DISPlay?", ":CHANnel3:DISPlay?", ":CHANnel4:DISPlay?",
                              ":TIMebase:RANGe 1.000E-04"};
    for (int c = 1; c <= 4; ++c)
        infiniiumTail << QStringLiteral(":CHANnel%1:PROBe:ATTenuation?").arg(c);
    QTest::newRow("DSO9404A") << QByteArray("DSO9404A")
                              << (QStringList{":Acquire:SRATe:ANALog?", ":TIMebase:WINDow:DELay?",
                                              ":TIMebase:RANGe?", ":ACQuire:POINts:ANALog?",
                                              ":TIMebase:RANGe 5e-07"} +
                                  agiChannelOneTexts(":WAVeform:POINts:ANALog AUTO") + infiniiumTail);
    QTest::newRow("DSO90254A") << QByteArray("DSO90254A")
                               << (QStringList{":ACQuire:SRATe?", ":TIMebase:WINDow:DELay?",
                                               ":TIMebase:RANGe?", ":ACQuire:POINts?",
                                               ":TIMebase:RANGe 5e-07"} +
                                   agiChannelOneTexts(":WAVeform:POINts:ANALog AUTO") + infiniiumTail);
}

void TestAgilentDso::readTexts()
{
    QFETCH(QByteArray, model);
    QFETCH(QStringList, texts);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    // Bit mask 1: channel 1 alone is displayed. The expected lists hold the waveform queries of
    // that channel and no other.
    bench.SetValue("display", 1);
    QVERIFY(bench.dso.ReadWaveforms());
    QTRY_COMPARE(bench.Log(), texts);
    QVERIFY(bench.server.UnknownCommands().isEmpty());
    QCOMPARE(bench.dso.ReadState(), quint8(1));
    QCOMPARE(bench.dso.RecordLength(true), 1000);
    // After a read the mask shows the displayed channels, no longer all of them as after opening.
    QCOMPARE(bench.dso.ChannelEnabled(-1), 1);
    QVERIFY(bench.dso.ChannelSamples(0));
    QVERIFY(!bench.dso.ChannelSamples(1));
    // One over the fake's rate: 1 / 2e9 = 5e-10 s.
    QCOMPARE(bench.dso.SamplePeriod(), 5e-10);
    // YINCrement 0.01 V: 10,000 uV per level; YORigin 0.25 x (-24 / 1 V/div).
    QCOMPARE(bench.dso.LevelScale(0), 10000.0);
    QCOMPARE(bench.dso.LevelOffset(0), -6.0);
    QVERIFY(bench.dso.ClearState());
    QCOMPARE(bench.dso.ReadState(), quint8(0));
}

// Displaying both channels of a pair (1 and 2, or 3 and 4) halves the points: 4,000,000 x 0.5 ns =
// 0.002 s. Channels 1 and 3 lie in different pairs and keep 8,000,000 points, 0.004 s, as one
// channel alone does.
void TestAgilentDso::recordLengthOfDisplayedPairs_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("timeBase");

    // 4,000,000 or 8,000,000 points x 0.5 ns.
    QTest::newRow("channels 1 and 2") << QByteArray("DSO7014A") << 0x3 << "0.002";
    QTest::newRow("channels 3 and 4") << QByteArray("MSO7034B") << 0xC << "0.002";
    QTest::newRow("channels 1 and 3") << QByteArray("DSO7014A") << 0x5 << "0.004";
    QTest::newRow("channel 1 alone") << QByteArray("DSO7012B") << 0x1 << "0.004";
}

void TestAgilentDso::recordLengthOfDisplayedPairs()
{
    QFETCH(QByteArray, model);
    QFETCH(int, display);
    QFETCH(QString, timeBase);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    bench.SetValue("display", display);
    QVERIFY(bench.dso.ReadWaveforms());
    QVERIFY(bench.Log().contains(":TIMebase:RANGe " + timeBase));
    // The blocks the fake sends hold 1000 points: each channel keeps those.
    for (int c = 0; c < bench.dso.ChannelCount(); ++c)
        QCOMPARE(int(bench.dso.ChannelLength(c)), (display >> c) & 1 ? 1000 : 0);
    // The length follows the samples that arrived, not the millions of points used for the time
    // base.
    QCOMPARE(bench.dso.RecordLength(true), 1000);
}

void TestAgilentDso::sampleConversion_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("kept");

    // The 0x00 inside shows that trimming looks at the end alone. The last byte, 0x12, is not part
    // of the fill pattern, so these five samples are kept in full.
    const QByteArray sent = agiTestBytes({0x80, 0x00, 0x37, 0x10, 0x12});
    QTest::newRow("DSO-X 3000 keeps the bytes") << QByteArray("DSO-X 3014A") << sent << sent;
    // Eight-bit arithmetic: 0x80 gives 228 - 128 = 100 = 0x64, and 0x00 gives 228 = 0xE4.
    QTest::newRow("DSO1000: 228 - b")
        << QByteArray("DSO1014A") << sent << agiTestBytes({0x64, 0xE4, 0xAD, 0xD4, 0xD2});
    // Also modulo 256: 0x37 gives 55 - 128 = -73, stored as 0xB7.
    QTest::newRow("Infiniium 9000: b - 128")
        << QByteArray("MSO9254A") << sent << agiTestBytes({0x00, 0x80, 0xB7, 0x90, 0x92});
    QTest::newRow("Infiniium 90000: b - 128")
        << QByteArray("DSA90804A") << sent << agiTestBytes({0x00, 0x80, 0xB7, 0x90, 0x92});
    // The fill pattern at the end of a block is taken for the tail of a
    // short read: ...0x12, 0x00, 0xFF, 0x00 loses three samples.
    QTest::newRow("pattern tail trimmed")
        << QByteArray("DSO-X 3014A") << agiTestBytes({0x40, 0x41, 0x12, 0x00, 0xFF, 0x00})
        << agiTestBytes({0x40, 0x41, 0x12});
}

void TestAgilentDso::sampleConversion()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, kept);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    // Set to the size of the row's data so that the block fills the record; otherwise a difference
    // in length could hide behind the short-block handling.
    bench.server.SetRecordLength(sent.size());
    bench.SetValue("display", 1);
    bench.SetValue("data 1", sent);
    QVERIFY(bench.dso.ReadWaveforms());
    QCOMPARE(bench.Channel(0), kept);
    // The record shrinks with the trimmed channel: 6 bytes sent, 3 kept, length 3.
    QCOMPARE(bench.dso.RecordLength(true), kept.size());
}

// With channels 2 and 3 at 1000 samples, the record length is the shortest channel's in each row:
// 996 after four trimmed bytes, 600 for a short block, 1000 when channel 1 is longer. A reader can
// then take that many samples from every channel.
void TestAgilentDso::oneStridePerCapture_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("firstLength");  // the bytes of channel 1's block
    QTest::addColumn<int>("firstTrimmed"); // ...that end in the fill pattern
    QTest::addColumn<int>("firstKept");
    QTest::addColumn<int>("recordLength");

    // A DSO1000 block longer than its record is taken whole; the channels
    // after it stay where they were.
    QTest::newRow("DSO1000 long block") << QByteArray("DSO1024A") << 1500 << 0 << 1500 << 1000;
    QTest::newRow("trimmed first channel") << QByteArray("DSO-X 3034A") << 1000 << 4 << 996 << 996;
    QTest::newRow("short first channel") << QByteArray("DSO6054A") << 600 << 0 << 600 << 600;
    QTest::newRow("long block elsewhere: the record")
        << QByteArray("DSO-X 4034A") << 1500 << 0 << 1000 << 1000;
}

void TestAgilentDso::oneStridePerCapture()
{
    QFETCH(QByteArray, model);
    QFETCH(int, firstLength);
    QFETCH(int, firstTrimmed);
    QFETCH(int, firstKept);
    QFETCH(int, recordLength);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    QByteArray first = agiTestRamp(firstLength, 0);
    // Writes backwards from the last byte, 0x00 first and then 0xFF in turn, so four bytes make
    // the block end in FF 00 FF 00.
    for (int i = 0; i < firstTrimmed; ++i)
        first[firstLength - 1 - i] = char((i & 1) ? 0xFF : 0x00);
    const QByteArray second = agiTestRamp(1000, 7);
    const QByteArray third = agiTestRamp(1000, 21);
    bench.SetValue("data 1", first);
    bench.SetValue("data 2", second);
    bench.SetValue("data 3", third);
    // Mask 0x7 displays channels 1, 2 and 3, which gives two distances to compare below.
    bench.SetValue("display", 0x7);
    QVERIFY(bench.dso.ReadWaveforms());

    const bool dso1000 = bench.dso.Family() == AgiDso::Dso1000;
    // Mirrors the driver's conversion for the models in this table: 228 - b for a DSO1000,
    // unchanged bytes for the others. The argument is taken by value, so the originals stay as
    // sent.
    auto converted = [&](QByteArray bytes) {
        for (char &b : bytes)
            b = char(dso1000 ? quint8(228 - quint8(b)) : quint8(b));
        return bytes;
    };
    QCOMPARE(int(bench.dso.ChannelLength(0)), firstKept);
    QCOMPARE(bench.Channel(0), converted(first.left(firstKept)));
    QCOMPARE(bench.Channel(1), converted(second));
    QCOMPARE(bench.Channel(2), converted(third));
    QCOMPARE(bench.dso.RecordLength(true), recordLength);
    const char *base = static_cast<const char *>(bench.dso.ChannelSamples(0));
    // The stride is not asked from the driver but measured between channels 1 and 2. Channel 3
    // must then lie at exactly twice that distance, even when channel 1 was shorter or longer than
    // the record.
    const qint64 stride = static_cast<const char *>(bench.dso.ChannelSamples(1)) - base;
    QCOMPARE(static_cast<const char *>(bench.dso.ChannelSamples(2)) - base, 2 * stride);
    // A channel's samples must fit in its stride; a smaller one would let the 1500 samples of the
    // long block run into channel 2.
    QVERIFY(stride >= qMax(firstKept, 1000));
    // The road reads RecordLength(true) bytes of every channel: never more
    // than a stride.
    QVERIFY(!bench.dso.SetRecordLength(int(stride) + 1));
    // The refused length above must not spoil the call that follows: the real record length is
    // still accepted.
    QVERIFY(bench.dso.SetRecordLength(recordLength));
}

// The second column limits the fault to one command; empty means no limit. After a failed read
// channel 1 keeps nothing, except when the connection drops inside its block: the 500 samples that
// came are kept, and no later read can succeed on that connection.
void TestAgilentDso::faults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("only");
    QTest::addColumn<bool>("readOk");
    QTest::addColumn<int>("firstLength");    // samples channel 1 keeps
    QTest::addColumn<bool>("recoversAfter"); // a clean read follows

    auto row = [](const char *name, FakeScopeFault fault, const QByteArray &only, bool ok, int first,
                  bool recovers) { QTest::newRow(name) << int(fault) << only << ok << first << recovers; };
    row("no data reply", FakeScopeFault::NoReply, ":WAVeform:DATA?", false, 0, true);
    row("no rate reply", FakeScopeFault::NoReply, ":ACQuire:SRATe?", false, 0, true);
    row("garbage rate", FakeScopeFault::Garbage, ":ACQuire:SRATe?", false, 0, true);
    row("garbage level size", FakeScopeFault::Garbage, ":WAVeform:YINCrement?", false, 0, true);
    row("garbage block", FakeScopeFault::Garbage, ":WAVeform:DATA?", false, 0, true);
    row("digit count 0", FakeScopeFault::DigitCountZero, QByteArray(), false, 0, true);
    row("digit count 10", FakeScopeFault::DigitCountTen, QByteArray(), false, 0, true);
    // A block shorter than the record is whole: its channel is that long.
    row("short block", FakeScopeFault::BlockShort, QByteArray(), true, 500, true);
    row("long block", FakeScopeFault::BlockLong, QByteArray(), true, 1000, true);
    // What came before the drop is kept; the loop ends there.
    row("disconnect inside a block", FakeScopeFault::DisconnectInBlock, QByteArray(), false, 500, false);
    row("record length -1", FakeScopeFault::RecordLengthMinusOne, QByteArray(), false, 0, true);
    row("record length 10^9", FakeScopeFault::RecordLengthHuge, QByteArray(), false, 0, true);
    row("0 V/div", FakeScopeFault::ZeroVoltsPerDiv, QByteArray(), false, 0, true);
}

void TestAgilentDso::faults()
{
    QFETCH(int, fault);
    QFETCH(QByteArray, only);
    QFETCH(bool, readOk);
    QFETCH(int, firstLength);
    QFETCH(bool, recoversAfter);

    AgilentBench bench;
    QVERIFY(bench.Open("DSO-X 3014A"));
    // Shortened so that the rows without a reply fail quickly; each of them has to wait this time
    // out.
    bench.dso.SetTimeout(300);
    // A first good read leaves bytes in the buffer that must not show again.
    QVERIFY(bench.dso.ReadWaveforms());
    // Set after the good read, so the fault meets a driver that already holds 1000 samples per
    // channel.
    bench.server.SetFault(FakeScopeFault(fault), only);
    QCOMPARE(bench.dso.ReadWaveforms(), readOk);
    QCOMPARE(int(bench.dso.ChannelLength(0)), firstLength);
    if (!readOk) {
        QVERIFY(!bench.dso.ChannelSamples(1));
        // The record length must match what channel 1 really holds, 0 or 500. The 1000 of the read
        // before would make a caller read stale samples.
        QCOMPARE(bench.dso.RecordLength(true), int(bench.dso.ChannelLength(0)));
    }
    for (int c = 0; c < bench.dso.ChannelCount(); ++c) {
        // The offset is divided by the volts per division, so a reply of 0 V/div would give an
        // infinite value if it were used.
        QVERIFY(std::isfinite(bench.dso.LevelOffset(c)));
        QVERIFY(std::isfinite(bench.dso.LevelScale(c)));
    }
    bench.server.ClearFaults();
    if (recoversAfter) {
        // Shows that nothing of the fault stays behind: a late or half-read reply taken for the
        // next answer would make this read fail or shift its values.
        QVERIFY(bench.dso.ReadWaveforms());
        QCOMPARE(bench.dso.RecordLength(true), 1000);
        QByteArray expected;
        // The fourth channel is compared because it is read last, after the replies of the three
        // before it. This series keeps the bytes as sent, so they need no conversion.
        bench.server.WithState([&](FakeScopeState &s) { expected = s.SampleBytes(3, 1000); });
        QCOMPARE(bench.Channel(3), expected);
    }
}

// The fake completes after completeAfter status queries, and RunState uses up the first. With 3,
// the first IsDataReady makes the second query and says no, and the next makes the third and says
// yes: readyAt is 2. With 1, RunState already sees completion and the first IsDataReady says yes.
void TestAgilentDso::statusPolling_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("completeAfter");
    QTest::addColumn<int>("readyAt"); // IsDataReady call that first says yes, 0: never
    QTest::addColumn<int>("runState");
    QTest::addColumn<QStringList>("runStateTexts");

    const QStringList aer{":OPER:EVENT?", ":OPER:COND?", ":AER?", ":ACQuire:SRATe?"};
    const QStringList opc{"*OPC?"};
    const int none = int(FakeScopeFault::None);
    // RunState's own status query counts as one of the scope's.
    QTest::newRow("DSO-X 3000") << QByteArray("DSO-X 3034A") << none << 3 << 2 << 4 << aer;
    // The DSO1000 answers *OPC? with its completion: 0 until then.
    QTest::newRow("DSO1000") << QByteArray("DSO1024A") << none << 3 << 2 << 0 << opc;
    QTest::newRow("DSO1000 complete at once") << QByteArray("DSO1024A") << none << 1 << 1 << 4 << opc;
    QTest::newRow("never armed") << QByteArray("DSO-X 3034A") << int(FakeScopeFault::NeverArmed) << 1 << 0
                                 << 0 << aer;
    QTest::newRow("never complete") << QByteArray("DSO1024A") << int(FakeScopeFault::NeverComplete) << 1 << 0
                                    << 0 << opc;
}

void TestAgilentDso::statusPolling()
{
    QFETCH(QByteArray, model);
    QFETCH(int, fault);
    QFETCH(int, completeAfter);
    QFETCH(int, readyAt);
    QFETCH(int, runState);
    QFETCH(QStringList, runStateTexts);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    bench.server.SetCompleteAfter(completeAfter);
    if (fault != int(FakeScopeFault::None))
        bench.server.SetFault(FakeScopeFault(fault));
    DsoArmOptions options;
    QVERIFY(bench.dso.Arm(&options));
    // Arm's commands have no replies and may arrive late. Waiting for the last of them before
    // clearing keeps them out of the list compared below.
    QTRY_VERIFY(bench.server.Log().contains(":SINGle"));
    bench.server.ClearLog();
    QCOMPARE(bench.dso.RunState(), runState);
    // No retry is needed here: these commands are all queries, so the fake has logged them by the
    // time RunState returns.
    QCOMPARE(bench.Log(), runStateTexts);
    int firstReady = 0;
    // Stops at the first yes, since a further call would ask the scope again. If four calls bring
    // none, firstReady stays 0, the table's value for never.
    for (int call = 1; call <= 4 && firstReady == 0; ++call) {
        if (bench.dso.IsDataReady())
            firstReady = call;
    }
    QCOMPARE(firstReady, readyAt);
}

void TestAgilentDso::runStateWaitIsBoundedAndStops()
{
    // A DSO5014A at 1 kSa/s would settle 8,000,000 x 4 / 1000 = 32,000 s.
    AgilentBench bench;
    QVERIFY(bench.Open("DSO5014A"));
    // Set after opening so that only the settling time is computed from the low rate.
    bench.SetValue("rate", 1000);
    DsoArmOptions options;
    QVERIFY(bench.dso.Arm(&options));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(bench.dso.RunState(), int(StackDso::RunStateArmed));
    // The lower bound shows that the driver did wait, with 50 ms allowed for timer precision. The
    // upper one leaves room for the queries and a slow machine, yet is far below the uncapped
    // wait.
    QVERIFY(clock.elapsed() >= AgiDso::MaxArmSettleMs - 50);
    QVERIFY(clock.elapsed() < AgiDso::MaxArmSettleMs + 1500);

    // A stop request ends the wait at once: not armed.
    std::thread stopper([&] {
        // Gives RunState time to get into its wait, so that the stop has to interrupt it from
        // another thread.
        QThread::msleep(200);
        bench.dso.RequestStop(true);
    });
    clock.restart();
    const int state = bench.dso.RunState();
    // Joined before the first check: a failing QCOMPARE returns from the function, and destroying
    // a thread that is still joinable ends the whole program.
    stopper.join();
    QCOMPARE(state, 0);
    // Includes the 200 ms before the request, so the wait has to end within about 800 ms of it.
    QVERIFY(clock.elapsed() < 1000);
}

void TestAgilentDso::triggerPosition()
{
    AgilentBench bench;
    QVERIFY(bench.Open("DSO-X 3034A"));
    // Delay -1e-7 s: the trigger 1e-7 s = 200 samples of 0.5 ns after the
    // centre of 1000: 20 % of the record from its centre.
    QVERIFY(bench.dso.ReadWaveforms());
    QCOMPARE(bench.dso.TriggerPosition(), 20.0);
    // Time 0 is the trigger: the centre sample 500 plus the 200 samples above.
    QCOMPARE(bench.dso.TimeToSample(0), qint64(700));

    bench.server.ClearLog();
    double position = 1.234567e-6;
    QVERIFY(bench.dso.SetTriggerPosition(&position));
    // The position goes out in seconds with three decimals in exponent form, so 1.234567e-6 is
    // rounded to 1.235e-06.
    QTRY_COMPARE(bench.Log(), QStringList{":TIMebase:DELay 1.235e-06"});
}

// Channels count from 0 in the calls and from 1 in the commands, so channel 1 becomes :CHANnel2.
// For a channel the model lacks nothing is sent, and its probe gain reads as 1.
void TestAgilentDso::channelArguments_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<double>("gain");

    QTest::newRow("DSO-X 3000 channel 2")
        << QByteArray("DSO-X 3034A") << 1 << true
        << QStringList{":CHANnel2:COUPling AC", ":CHANnel2:BWLimit ON", ":CHANnel2:PROBe?",
                       ":CHANnel2:PROBe 10.000000", ":CHANnel2:LABel?"}
        << 10.0;
    // Here coupling belongs to the probe, and the gain is sent as a named step, DIV10, instead of
    // a number.
    QTest::newRow("Infiniium channel 4")
        << QByteArray("DSO9404A") << 3 << true
        << QStringList{":CHANnel4:PROBe:COUPling AC", ":CHANnel4:BWLimit ON", ":CHANnel4:PROBe:ATTenuation?",
                       ":CHANnel4:PROBe:ATTenuation DIV10", ":CHANnel4:LABel?"}
        << 10.0;
    // The gain carries an X at the end, and there is no label query for this series.
    QTest::newRow("DSO1000 channel 1") << QByteArray("DSO1022A") << 0 << true
                                       << QStringList{":CHANnel1:COUPling AC", ":CHANnel1:BWLimit ON",
                                                      ":CHANnel1:PROBe?", ":CHANnel1:PROBe 10.000000X"}
                                       << 10.0;
    QTest::newRow("channel 3 of a 2-channel model")
        << QByteArray("DSO-X 3012A") << 2 << false << QStringList() << 1.0;
    QTest::newRow("channel -1") << QByteArray("DSO-X 3034A") << -1 << false << QStringList() << 1.0;
}

void TestAgilentDso::channelArguments()
{
    QFETCH(QByteArray, model);
    QFETCH(int, channel);
    QFETCH(bool, accepted);
    QFETCH(QStringList, texts);
    QFETCH(double, gain);

    AgilentBench bench;
    QVERIFY(bench.Open(model));
    QCOMPARE(bench.dso.SetCoupling(channel, 1), accepted);
    QCOMPARE(bench.dso.SetBandwidthLimit(channel, 1), accepted);
    QCOMPARE(bench.dso.QueryProbeGain(channel), gain);
    // Returns true in the refused rows too; there the empty log is what shows that no command went
    // out.
    QVERIFY(bench.dso.SetProbeGain(channel, 10.0));
    QCOMPARE(bench.dso.QueryChannelLabel(channel), accepted && bench.dso.Family() != AgiDso::Dso1000);
    QTRY_COMPARE(bench.Log(), texts);
    QCOMPARE(bench.dso.Coupling(channel), accepted ? 1 : 0);
    QCOMPARE(bench.dso.BandwidthLimit(channel), accepted ? 1 : 0);
    // Left out for -1, which would return the mask of all channels instead of the state of one.
    if (channel >= 0)
        QCOMPARE(bench.dso.ChannelEnabled(channel), accepted ? 1 : 0);
}

// Both brands must give the same driver class; the cast yields null for another class as well as
// for no driver. A driver that was not opened reports no error, an empty record and rate 0, so
// callers can ask it before a connection exists.
void TestAgilentDso::factoryMakesTheDriver()
{
    for (int brand : {int(DsoBrandAgilent), int(DsoBrandKeysight)}) {
        std::unique_ptr<StackDso> driver(CreateStackDso(brand));
        QVERIFY(dynamic_cast<AgiDso *>(driver.get()));
        QCOMPARE(driver->LastError(), 0);
        QCOMPARE(driver->RecordLength(true), 0);
        QCOMPARE(driver->SampleRate(), qint64(0));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestAgilentDso)
#include "TestAgilentDso.moc"
