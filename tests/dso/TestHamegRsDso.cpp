// The Hameg and the Rohde & Schwarz drivers against the fake scope through
// our VISA library: the roads of the open (serial ports before USB, the
// network, the identification by name and by order number), the commands of
// Arm and ReadWaveforms as the instruments expect them, the samples and
// scale values, the record lengths the scope reports (one stride per
// capture), and every fault the fake plays.

#include "TestSuites.h"

#include "FakeScopeServer.h"
#include "HamegRsFamily.h"
#include "VisaSettingsFile.h"
#include "dso/core/HAMEGDso.h"
#include "dso/core/RSDso.h"
#include "dso/core/StackDsoFactory.h"
#include "visa/core/VisaLibraryNames.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Kind = HamegRsFamily::Kind;

// How the settings file shows the fake to the library.
enum class Road
{
    Network,
    SerialPort3,
    UsbOnly,
    SerialAndUsb,
    Nothing,
    // The port of a fake that has already stopped: the connection is refused, not left without an
    // answer.
    ClosedPort
};

// Makes the class itself instead of asking the factory, because the tests need the HamegRsDso
// calls and not just the StackDso ones; createdForItsBrand covers the factory.
std::unique_ptr<HamegRsDso> makeDriver(Kind kind)
{
    if (kind == Kind::Hameg)
        return std::make_unique<HAMEGDso>();
    return std::make_unique<RSDso>();
}

QList<QByteArray> lines(const char *const *texts)
{
    QList<QByteArray> out;
    // The tables end with a null pointer, and the walk stops at nothing else; a table without it
    // would be read past its end.
    for (; *texts; ++texts)
        out << QByteArray(*texts);
    return out;
}

// The channel commands of the Part for channel n (1-based).
QList<QByteArray> channelLines(const char *const *forms, int channel)
{
    QList<QByteArray> out;
    // Works on a copy, as replace edits in place. With channel 3 the form :CHANnel%d:DATA? becomes
    // :CHANnel3:DATA?, while :FORMat UINTeger, 8 has no place for a number and comes out
    // unchanged.
    for (const QByteArray &form : lines(forms))
        out << QByteArray(form).replace("%d", QByteArray::number(channel));
    return out;
}

// The trigger setup as sent, in order, with :SINGle last so that the scope does not start before
// its trigger is set. The log is compared line by line, so a changed blank or case fails the test.
const char *const kHamegArm[] = {":TRIGger:A:TYPE EDGE",
                                 ":TRIGger:A:SOURce EXTernanalog",
                                 ":TRIGger:EXTern:COUPling DC",
                                 ":TRIGger:A:EDGE:SLOPe POSitive",
                                 ":TRIGger:A:LEVel 5, 1.4",
                                 ":TRIGger:A:MODE NORMal",
                                 ":SINGle",
                                 nullptr};
// The same steps for the other family, with the trigger number in the keyword, its own coupling
// command and the level's input number joined to LEV5 instead of passed as a first argument.
const char *const kRsArm[] = {":TRIGger1:TYPE EDGE",
                              ":TRIGger1:SOURce EXTernanalog",
                              ":TRIGger1:ANEDge:COUPling DCLimit",
                              ":TRIGger1:EDGE:SLOPe POSitive",
                              ":TRIG:LEV5 1.4",
                              ":TRIGger1:MODE NORMal",
                              ":SINGle",
                              nullptr};

// The questions about one channel, asked before any samples are fetched. The state comes first,
// since a channel that is not displayed gets no further question.
const char *const kHamegDescribe[] = {":CHANnel%d:STATe?",
                                      ":CHANnel%d:DATA:POINts MAXimum",
                                      ":CHANnel%d:DATA:XINCrement?",
                                      ":CHANnel%d:DATA:XORigin?",
                                      ":CHANnel%d:DATA:YINCrement?",
                                      ":CHANnel%d:DATA:YORigin?",
                                      ":CHANnel%d:DATA:YRESolution?",
                                      ":CHANnel%d:DATA:HEADer?",
                                      nullptr};
// The format goes out again before each channel's data, so a capture of two channels sends it
// twice.
const char *const kHamegData[] = {":FORMat UINTeger, 8", ":CHANnel%d:DATA?", nullptr};
const char *const kRsDescribe[] = {":CHANnel%d:STATe?", ":CHANnel%d:DATA:HEADer?", ":ACQuire:RESolution?",
                                   ":CHANnel%d:SCALe?", nullptr};
// The scale is asked a second time here, next to the position and offset; the describing round has
// asked it already.
const char *const kRsData[] = {":FORMat INT, 8",     ":CHANnel%d:SCALe?", ":CHANnel%d:POSition?",
                               ":CHANnel%d:OFFSet?", ":CHANnel%d:DATA?",  nullptr};
const char *const kNotDisplayed[] = {":CHANnel%d:STATe?", nullptr};

} // namespace

// QtTest columns carry these types through QVariant, which needs them declared as metatypes; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(FakeScopeFault)

class TestHamegRsDso : public QObject
{
    Q_OBJECT

private slots:
    // Tests come in pairs: the _data slot fills a table, and Qt calls its partner once per row.
    // noLibrary and createdForItsBrand have no table and run once. The usual order within a test
    // is Start, the fake's settings, OpenDriver, then ClearLog if the commands count.
    void open_data();
    void open();
    void noLibrary();
    void createdForItsBrand();
    void armLog_data();
    void armLog();
    void statusRoad_data();
    void statusRoad();
    void channelCommands_data();
    void channelCommands();
    void readLog_data();
    void readLog();
    void samplesAndScales_data();
    void samplesAndScales();
    void recordLengths_data();
    void recordLengths();
    void faults_data();
    void faults();

private:
    // A fake of the kind on the road, a driver opened on it (false when the
    // open fails; the driver and the scope stay for the checks).
    bool Start(Kind kind, Road road = Road::Network, const QByteArray &identity = QByteArray());
    // Type 0 asks for USB or serial and needs no address, 1 for the network; 2 is refused by the
    // Hameg driver.
    bool OpenDriver(Kind kind, int type = 1, const QString &address = QStringLiteral("127.0.0.1"));
    void CheckStride(int displayed, bool zoom, int longChannel, int recordLength);

    // The driver is declared last and so destroyed first, while the scope at the other end of its
    // connection still runs. Start() keeps the same order when it replaces them.
    std::unique_ptr<FakeScopeServer> m_scope;
    std::unique_ptr<FakeScopeServer> m_other;
    std::unique_ptr<VisaSettingsFile> m_settings;
    std::unique_ptr<HamegRsDso> m_driver;
};

bool TestHamegRsDso::Start(Kind kind, Road road, const QByteArray &identity)
{
    m_driver.reset();
    m_scope = std::make_unique<FakeScopeServer>(std::make_unique<HamegRsFamily>(kind));
    // The port is known once the fake has started, so the settings can name it only from here on.
    if (!m_scope->Start())
        return false;
    // Without an identity the fake answers with its own: HMO3054 for Hameg and RTO1004 for Rohde &
    // Schwarz, as the rows expect.
    if (!identity.isEmpty())
        m_scope->SetIdentity(identity);
    m_settings = std::make_unique<VisaSettingsFile>();
    switch (road) {
    case Road::Network:
        m_settings->SetNetworkPort(m_scope->Port());
        break;
    case Road::SerialPort3:
        m_settings->AddResource("ASRL3::INSTR", m_scope->Port());
        break;
    case Road::UsbOnly:
        m_settings->AddResource("USB0::0x0AAD::0x0117::012345::INSTR", m_scope->Port());
        break;
    case Road::SerialAndUsb:
        // USB leads to a second scope, which must not be asked.
        m_other = std::make_unique<FakeScopeServer>(std::make_unique<HamegRsFamily>(kind));
        if (!m_other->Start())
            return false;
        m_settings->AddResource("ASRL7::INSTR", m_scope->Port());
        m_settings->AddResource("USB0::0x0AAD::0x0117::012345::INSTR", m_other->Port());
        break;
    case Road::ClosedPort: {
        FakeScopeServer gone(std::make_unique<HamegRsFamily>(kind));
        if (!gone.Start())
            return false;
        m_settings->SetNetworkPort(gone.Port());
        break; // stopped here: nothing listens there any more
    }
    case Road::Nothing:
        break;
    }
    return m_settings->Apply();
}

bool TestHamegRsDso::OpenDriver(Kind kind, int type, const QString &address)
{
    // The driver is kept also when Open fails, so the test can still read its error, reports and
    // channel count.
    m_driver = makeDriver(kind);
    return m_driver->Open(address, type);
}

void TestHamegRsDso::open_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<bool>("opens");
    // 0 after a successful open, 1 where a road or an identity leads to no scope; noLibrary shows
    // the third value, 2.
    QTest::addColumn<int>("lastError");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("report");

    const QString local = QStringLiteral("127.0.0.1");
    QTest::newRow("Hameg on the network") << Kind::Hameg << Road::Network << 1 << local << QByteArray()
                                          << true << 0 << "HMO3054" << 4 << QString();
    QTest::newRow("Hameg on serial port 3") << Kind::Hameg << Road::SerialPort3 << 0 << QString()
                                            << QByteArray() << true << 0 << "HMO3054" << 4 << QString();
    QTest::newRow("Hameg on USB after the serial ports")
        << Kind::Hameg << Road::UsbOnly << 0 << QString() << QByteArray() << true << 0 << "HMO3054" << 4
        << QString();
    // The identity is given to the serial scope alone; the one on USB keeps HMO3054 with four
    // channels, so HMO2022 with two shows which of them was opened.
    QTest::newRow("Hameg serial port before USB")
        << Kind::Hameg << Road::SerialAndUsb << 0 << QString() << QByteArray("HAMEG,HMO2022,1,1") << true << 0
        << "HMO2022" << 2 << QString();
    QTest::newRow("Hameg name with a blank")
        << Kind::Hameg << Road::Network << 1 << local << QByteArray("HAMEG,HMO 3032,1,1") << true << 0
        << "HMO3032" << 2 << QString();
    QTest::newRow("Hameg HMO1002") << Kind::Hameg << Road::Network << 1 << local
                                   << QByteArray("HAMEG,HMO1002,1,1") << true << 0 << "HMO1002" << 2
                                   << QString();
    QTest::newRow("Hameg nothing on USB or serial")
        << Kind::Hameg << Road::Nothing << 0 << QString() << QByteArray() << false << 1 << QString() << 0
        << QString();
    QTest::newRow("Hameg first found is no road of its")
        << Kind::Hameg << Road::Network << 2 << local << QByteArray() << false << 1 << QString() << 0
        << QString();
    QTest::newRow("Hameg unknown model")
        << Kind::Hameg << Road::Network << 1 << local << QByteArray("HAMEG,HMO9999,1,1") << false << 1
        << QString() << 0 << QString();
    QTest::newRow("Hameg empty address") << Kind::Hameg << Road::Network << 1 << QString() << QByteArray()
                                         << false << 1 << QString() << 0 << QString();
    // VISA error codes begin with 0xBFFF; the row compares the start of the report and leaves the
    // rest of the code open.
    QTest::newRow("Hameg unreachable host") << Kind::Hameg << Road::ClosedPort << 1 << local << QByteArray()
                                            << false << 1 << QString() << 0 << "ErrorCode: 0xBFFF";
    // 256 does not fit an octet, so the address is refused and the one report names it.
    QTest::newRow("Hameg octet above 255")
        << Kind::Hameg << Road::Network << 1 << "127.0.0.256" << QByteArray() << false << 1 << QString() << 0
        << "The address 127.0.0.256";
    // The identity says just RTE. The order number with its suffix picks the model: 1317.2500k02
    // is the RTE1102 with two channels, 1326.2000k84 in the next row the RTE1204 with four.
    QTest::newRow("R&S RTE1102 by 1317.2500k02")
        << Kind::RohdeSchwarz << Road::Network << 1 << local
        << QByteArray("Rohde&Schwarz,RTE,1317.2500k02/101234,3.70.1.0") << true << 0 << "RTE1102" << 2
        << QString();
    QTest::newRow("R&S RTE1204 by 1326.2000k84")
        << Kind::RohdeSchwarz << Road::Network << 1 << local
        << QByteArray("Rohde&Schwarz,RTE,1326.2000k84/101234,3.70.1.0") << true << 0 << "RTE1204" << 4
        << QString();
    QTest::newRow("R&S RTO1004") << Kind::RohdeSchwarz << Road::Network << 1 << local << QByteArray() << true
                                 << 0 << "RTO1004" << 4 << QString();
    // A scope is on USB, yet this driver takes no USB road: open() checks afterwards that the fake
    // saw no connection.
    QTest::newRow("R&S USB refused at once") << Kind::RohdeSchwarz << Road::UsbOnly << 0 << QString()
                                             << QByteArray() << false << 1 << QString() << 0 << QString();
    QTest::newRow("R&S order number of no model")
        << Kind::RohdeSchwarz << Road::Network << 1 << local
        << QByteArray("Rohde&Schwarz,RTE,1317.2500k99/1,1") << false << 1 << QString() << 0 << QString();
    QTest::newRow("R&S unreachable host")
        << Kind::RohdeSchwarz << Road::ClosedPort << 1 << local << QByteArray() << false << 1 << QString()
        << 0 << "ErrorCode: 0xBFFF";
}

void TestHamegRsDso::open()
{
    QFETCH(Kind, kind);
    QFETCH(Road, road);
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QByteArray, identity);
    QFETCH(bool, opens);
    QFETCH(int, lastError);
    QFETCH(QString, model);
    QFETCH(int, channels);
    QFETCH(QString, report);

    QVERIFY(Start(kind, road, identity));
    QCOMPARE(OpenDriver(kind, type, address), opens);
    QCOMPARE(m_driver->LastError(), lastError);
    QCOMPARE(m_driver->ChannelCount(), channels);
    QString name;
    QCOMPARE(m_driver->ModelName(name), opens);
    QCOMPARE(name, model);
    const QStringList reports = m_driver->TakeReports();
    if (report.isEmpty()) {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join('|')));
    } else {
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(report), qPrintable(reports.first()));
    }
    if (opens) {
        QVERIFY(m_driver->IsConnected());
        // -1 asks for the mask of all channels, one bit each: four channels give (1 << 4) - 1 =
        // 15, two give 3.
        QCOMPARE(m_driver->ChannelEnabled(-1), (1 << channels) - 1);
        int number = -1;
        QVERIFY(m_driver->ModelNumber(number));
        QCOMPARE(number, 0);
        DsoModelRecord row;
        QVERIFY(m_driver->ModelRecord(&row));
        QCOMPARE(QByteArray(row.Name), model.toLatin1());
        QCOMPARE(row.Words[4], kind == Kind::Hameg ? 6 : 7);
    }
    // Finding the scope on the serial port must end the search before USB is tried.
    if (road == Road::SerialAndUsb)
        QCOMPARE(m_other->ConnectionCount(), 0);
    if (kind == Kind::RohdeSchwarz && type != 1)
        QCOMPARE(m_scope->ConnectionCount(), 0);
}

void TestHamegRsDso::noLibrary()
{
    QTemporaryDir empty;
    // An empty folder leaves the driver without a library to load; error 2 tells this from the 1
    // of a scope not found.
    visa::SetLibraryFolder(empty.path());
    QVERIFY(Start(Kind::Hameg));
    const bool opened = OpenDriver(Kind::Hameg);
    // Set back before the result is checked: a failing QVERIFY returns at once and would leave the
    // later tests without a library.
    visa::SetLibraryFolder(QString());
    QVERIFY(!opened);
    QCOMPARE(m_driver->LastError(), 2);
    QCOMPARE(m_scope->ConnectionCount(), 0);
}

void TestHamegRsDso::createdForItsBrand()
{
    std::unique_ptr<StackDso> hameg(CreateStackDso(DsoBrandHameg));
    std::unique_ptr<StackDso> rs(CreateStackDso(DsoBrandRohdeSchwarz));
    QVERIFY(dynamic_cast<HAMEGDso *>(hameg.get()));
    QVERIFY(dynamic_cast<RSDso *>(rs.get()));
}

void TestHamegRsDso::armLog_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<QList<QByteArray>>("commands");
    QTest::newRow("Hameg HMO3054") << Kind::Hameg << QByteArray() << lines(kHamegArm);
    QTest::newRow("R&S RTE1104") << Kind::RohdeSchwarz << QByteArray("Rohde&Schwarz,RTE,1317.2500k04/1,1")
                                 << lines(kRsArm);
}

void TestHamegRsDso::armLog()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, identity);
    QFETCH(QList<QByteArray>, commands);

    QVERIFY(Start(kind, Road::Network, identity));
    // With completion at the third status query, the single RunState below still finds the scope
    // armed and waiting.
    m_scope->SetCompleteAfter(3);
    QVERIFY(OpenDriver(kind));
    m_scope->ClearLog();
    DsoArmOptions options;
    QVERIFY(m_driver->Arm(&options));
    QTRY_COMPARE(m_scope->Log(), commands); // the scope's thread logs them as they arrive
    QVERIFY(m_scope->UnknownCommands().isEmpty());
    // Asked after the log was compared, because its status query would add a line.
    QCOMPARE(m_driver->RunState(), int(StackDso::RunStateArmed));

    // The first write that fails ends it.
    m_scope->DropConnection();
    m_scope->Stop();
    QVERIFY(!m_driver->Arm(&options));
}

void TestHamegRsDso::statusRoad_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<int>("idleRunState");
    // The value wanted from IsDataReady on the second status query, before the fake completes on
    // the third. The HMO1002 row alone has true here.
    QTest::addColumn<bool>("readyAtOnce");

    // Before arming, after arming (one status query each), complete on the
    // third status query.
    QTest::newRow("Hameg HMO3054") << Kind::Hameg << QByteArray() << 0 << false;
    QTest::newRow("Hameg HMO1002 waits as 0") << Kind::Hameg << QByteArray("HAMEG,HMO1002,1,1") << 0 << true;
    QTest::newRow("R&S RTO1004") << Kind::RohdeSchwarz << QByteArray() << 0 << false;
}

void TestHamegRsDso::statusRoad()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, identity);
    QFETCH(int, idleRunState);
    QFETCH(bool, readyAtOnce);

    QVERIFY(Start(kind, Road::Network, identity));
    m_scope->SetCompleteAfter(3);
    QVERIFY(OpenDriver(kind));
    QCOMPARE(m_driver->RunState(), idleRunState);
    DsoArmOptions options;
    QVERIFY(m_driver->Arm(&options));
    QCOMPARE(m_driver->RunState(), int(StackDso::RunStateArmed)); // status query 1
    QCOMPARE(m_driver->IsDataReady(), readyAtOnce);               // 2
    QVERIFY(m_driver->IsDataReady());                             // 3: complete

    // A status answer that is no number is a failed query.
    m_scope->SetFault(FakeScopeFault::Garbage, ":STATus");
    QCOMPARE(m_driver->RunState(), 0);
    QVERIFY(!m_driver->IsDataReady());
}

void TestHamegRsDso::channelCommands_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<QByteArray>>("commands");
    // Channels count from 0 in the driver and from 1 in the commands: SetCoupling(1, 1) becomes
    // :CHANnel2. The position 1.23456e-6 goes out with three decimals as 1.235e-06.
    QTest::newRow("Hameg") << Kind::Hameg
                           << QList<QByteArray>{":CHANnel2:COUPling ACLimit", ":CHANnel2:COUPling DCLimit",
                                                ":CHANnel4:BANDwidth B20", ":CHANnel4:BANDwidth FULL",
                                                ":TIMebase:HORizontal:POSition 1.235e-06"};
    QTest::newRow("R&S") << Kind::RohdeSchwarz
                         << QList<QByteArray>{":CHANnel2:COUPling AC", ":CHANnel2:COUPling DCLimit",
                                              ":CHANnel4:BANDwidth B20", ":CHANnel4:BANDwidth FULL",
                                              ":TIMebase:HORizontal:POSition 1.235e-06"};
}

void TestHamegRsDso::channelCommands()
{
    QFETCH(Kind, kind);
    QFETCH(QList<QByteArray>, commands);

    QVERIFY(Start(kind));
    QVERIFY(OpenDriver(kind));
    m_scope->ClearLog();
    QVERIFY(m_driver->SetCoupling(1, 1));
    QVERIFY(m_driver->SetCoupling(1, 0));
    QVERIFY(m_driver->SetBandwidthLimit(3, 1));
    QVERIFY(m_driver->SetBandwidthLimit(3, 0));
    double position = 1.23456e-6;
    QVERIFY(m_driver->SetTriggerPosition(&position));
    // Channels beyond the model's are refused without a write.
    QVERIFY(!m_driver->SetCoupling(4, 1));
    // The model has four channels, so 4 is the first index too high. The log is compared after
    // these calls, so a write from one of them would show as an extra line.
    QVERIFY(!m_driver->SetBandwidthLimit(-1, 1));
    QVERIFY(!m_driver->SetCoupling(12, 1));
    QTRY_COMPARE(m_scope->Log(), commands);
    QCOMPARE(m_driver->Coupling(1), 0);
    QCOMPARE(m_driver->BandwidthLimit(3), 0);
    QCOMPARE(m_driver->VoltsPerDiv(0), 1000000);
    QCOMPARE(m_driver->ProbeFactor(0, false), 1);
    QVERIFY(m_driver->RunStop());
    QCOMPARE(m_driver->ChannelEnabled(7), 0);
}

void TestHamegRsDso::readLog_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<QByteArray>>("commands");

    // Channels 1 and 3 of four displayed.
    QList<QByteArray> hameg{":TIMebase:POSition?", ":TIMebase:ZOOM:STATe?", ":TIMebase:RANGe?"};
    // All four channels are described before samples of the first are fetched; a channel not
    // displayed costs one query and gets no data command.
    hameg << channelLines(kHamegDescribe, 1) << channelLines(kNotDisplayed, 2)
          << channelLines(kHamegDescribe, 3) << channelLines(kNotDisplayed, 4) << channelLines(kHamegData, 1)
          << channelLines(kHamegData, 3);
    QTest::newRow("Hameg HMO3054") << Kind::Hameg << hameg;
    QList<QByteArray> rs{":TIMebase:HORizontal:POSition?", ":TIMebase:RANGe?"};
    rs << channelLines(kRsDescribe, 1) << channelLines(kNotDisplayed, 2) << channelLines(kRsDescribe, 3)
       << channelLines(kNotDisplayed, 4) << channelLines(kRsData, 1) << channelLines(kRsData, 3);
    QTest::newRow("R&S RTO1004") << Kind::RohdeSchwarz << rs;
}

void TestHamegRsDso::readLog()
{
    QFETCH(Kind, kind);
    QFETCH(QList<QByteArray>, commands);

    QVERIFY(Start(kind));
    m_scope->WithState([](FakeScopeState &s) { s.values.insert("displayed", 5); });
    QVERIFY(OpenDriver(kind));
    m_scope->ClearLog();
    QVERIFY(m_driver->ReadWaveforms());
    // No retry is needed as with Arm: the last command is a query whose answer has been read, so
    // the fake has handled it already.
    QCOMPARE(m_scope->Log(), commands);
    QVERIFY(m_scope->UnknownCommands().isEmpty());
    QCOMPARE(m_driver->ChannelEnabled(-1), 5);
    QCOMPARE(m_driver->ReadState(), quint8(1));
    QVERIFY(m_driver->ChannelSamples(0));
    QVERIFY(!m_driver->ChannelSamples(1));
    QVERIFY(m_driver->ChannelSamples(2));
    QVERIFY(m_driver->ClearState());
    QCOMPARE(m_driver->ReadState(), quint8(0));
}

void TestHamegRsDso::samplesAndScales_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("shift"); // what the driver adds to the scope's bytes
    QTest::addColumn<double>("levelScale");
    QTest::addColumn<double>("levelOffset");

    // Hameg: 2^-10 V per level, origin 20 levels, added into the bytes
    // (0x90 becomes 0x24). R&S: signed bytes back to 128 as zero; 0.1 V/div,
    // position 1 div, offset 0.2 V: 4000 uV per level and 24 x 4000 x (2 - 1).
    QTest::newRow("Hameg") << Kind::Hameg << (20 - 128) << 976.5625 << 0.0;
    QTest::newRow("R&S") << Kind::RohdeSchwarz << 0 << 4000.0 << 96000.0;
}

void TestHamegRsDso::samplesAndScales()
{
    QFETCH(Kind, kind);
    QFETCH(int, shift);
    QFETCH(double, levelScale);
    QFETCH(double, levelOffset);

    const qint64 n = 120000; // more than one read piece
    QVERIFY(Start(kind));
    // The same seed goes into reference below, which then makes the same bytes as the fake without
    // a connection.
    m_scope->SetSeed(7);
    m_scope->SetRecordLength(n);
    m_scope->WithState([](FakeScopeState &s) {
        s.values.insert("position", -2e-5);
        s.values.insert("period", 1e-9);
    });
    QVERIFY(OpenDriver(kind));
    QVERIFY(m_driver->ReadWaveforms());
    QCOMPARE(m_driver->RecordLength(true), int(n));
    QCOMPARE(m_driver->SamplePeriod(), 1e-9);
    QCOMPARE(m_driver->SampleRate(), qint64(1000000000));
    // 2e-5 s after the centre of a 1.2e-4 s record: 16.7 % of it.
    QVERIFY(qAbs(m_driver->TriggerPosition() - 100.0 * 2e-5 / 1.2e-4) < 1e-9);
    // The centre is sample 60000; 2e-5 s later at 1e-9 s per sample is 20000 samples on, so time 0
    // falls on sample 80000.
    QCOMPARE(m_driver->TimeToSample(0), n / 2 + 20000);
    FakeScopeState reference;
    reference.seed = 7;
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(m_driver->LevelScale(c), levelScale);
        QCOMPARE(m_driver->LevelOffset(c), levelOffset);
        QCOMPARE(m_driver->VoltOffset(c), 0.0);
        QCOMPARE(m_driver->ChannelLength(c), n);
        const QByteArray raw = reference.SampleBytes(c, n);
        const auto *samples = static_cast<const quint8 *>(m_driver->ChannelSamples(c));
        QVERIFY(samples);
        // All channels lie in one buffer at a stride of the record length: channel index 3 starts
        // at 3 x 120000 = 360000.
        QCOMPARE(samples, static_cast<const quint8 *>(m_driver->ChannelSamples(0)) + c * n);
        int lo = 255;
        int hi = 0;
        for (qint64 i = 0; i < n; ++i) {
            // The inner cast takes the byte as unsigned, whatever the sign of char; the outer one
            // wraps modulo 256: 16 with a shift of -108 gives -92, stored as 164.
            const quint8 expected = quint8(quint8(raw[int(i)]) + shift);
            if (samples[i] != expected)
                QFAIL(qPrintable(QStringLiteral("channel %1 sample %2: %3, not %4")
                                     .arg(c)
                                     .arg(i)
                                     .arg(samples[i])
                                     .arg(expected)));
            lo = qMin(lo, int(expected));
            hi = qMax(hi, int(expected));
        }
        int max = 0;
        int min = 0;
        // The extremes come back in microvolts, cut to whole numbers: for Hameg a highest level of
        // 129 gives 976.5625 and thus 976.
        m_driver->ChannelExtremes(c, max, min);
        QCOMPARE(max, int((hi - 128) * levelScale + levelOffset));
        QCOMPARE(min, int((lo - 128) * levelScale + levelOffset));
    }
}

void TestHamegRsDso::recordLengths_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("displayed");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<int>("longChannel"); // whose blocks are twice as long (0: none)
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<double>("period");

    const qint64 n = 1000;
    // Channel 1's header says 2000 samples and channel 2's, read later, 1000. Both blocks hold
    // 1000, so the later header fits them.
    QTest::newRow("the last header wins")
        << Kind::Hameg << 3 << QVariantMap{{"header1", 2000}, {"header2", 1000}} << 0 << 1000 << 1e-9;
    // Twice the samples at half the period cover the same time: 1000 x 1e-9 s = 2000 x 0.5e-9 s.
    QTest::newRow("Hameg zoom: twice the samples, half the period")
        << Kind::Hameg << 3 << QVariantMap{{"zoom", 1}} << 0 << int(2 * n) << 0.5e-9;
    // Channels 1 and 2 have been stored at a stride of 1000 when the third sends 2000; they then
    // have to be moved to the wider stride without losing samples.
    QTest::newRow("Hameg long block of the third channel")
        << Kind::Hameg << 7 << QVariantMap() << 3 << int(2 * n) << 1e-9;
    QTest::newRow("R&S long block of the second channel")
        << Kind::RohdeSchwarz << 3 << QVariantMap() << 2 << int(2 * n) << 1e-9;
}

void TestHamegRsDso::recordLengths()
{
    QFETCH(Kind, kind);
    QFETCH(int, displayed);
    QFETCH(QVariantMap, values);
    QFETCH(int, longChannel);
    QFETCH(int, recordLength);
    QFETCH(double, period);

    const qint64 n = 1000;
    QVERIFY(Start(kind));
    m_scope->SetRecordLength(n);
    m_scope->WithState([&](FakeScopeState &s) {
        s.values.insert("displayed", displayed);
        // 64.0 / 0.5 is an origin of 128 levels, and the shift for Hameg is the origin less 128,
        // here 0. CheckStride can therefore compare both families with the fake's bytes.
        s.values.insert("yincrement", 0.5);
        s.values.insert("yorigin", 64.0); // 128 levels: the Hameg bytes stay as sent
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            s.values.insert(v.key().toLatin1(), v.value());
    });
    if (longChannel > 0)
        m_scope->SetFault(FakeScopeFault::BlockLong, ":CHANnel" + QByteArray::number(longChannel) + ":DATA?");
    QVERIFY(OpenDriver(kind));
    // The second capture finds the buffer of the first large enough and
    // moves the channels read so far within it.
    for (int capture = 0; capture < 2; ++capture) {
        QVERIFY(m_driver->ReadWaveforms());
        QCOMPARE(m_driver->RecordLength(true), recordLength);
        QCOMPARE(m_driver->SamplePeriod(), period);
        CheckStride(displayed, values.contains("zoom"), longChannel, recordLength);
        // A failed check in CheckStride returns from CheckStride alone, so the loop has to ask
        // whether the test has failed.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestHamegRsDso::CheckStride(int displayed, bool zoom, int longChannel, int recordLength)
{
    // Every channel at its place in one stride, with its own valid length.
    const qint64 n = 1000;
    // The fake's seed was not changed in this test, so a fresh state makes the same samples.
    FakeScopeState reference;
    const auto *first = static_cast<const quint8 *>(m_driver->ChannelSamples(0));
    for (int c = 0; c < 4; ++c) {
        const bool shown = (displayed >> c) & 1;
        const auto *samples = static_cast<const quint8 *>(m_driver->ChannelSamples(c));
        QCOMPARE(samples != nullptr, shown);
        if (!shown)
            continue;
        // With a record length of 2000, index 1 starts at 2000 even where its own 1000 samples
        // fill half the stride.
        QCOMPARE(samples, first + c * recordLength);
        const bool longer = c + 1 == longChannel;
        const qint64 sent = (zoom ? 2 : 1) * n;
        QByteArray expected = reference.SampleBytes(c, sent);
        // The fake's long block is the normal one sent twice over: 1000 bytes followed by the same
        // 1000.
        if (longer)
            expected += expected;
        QCOMPARE(m_driver->ChannelLength(c), qint64(expected.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(samples), expected.size()), expected);
        // The rest of a shorter channel's stride is the zero level.
        for (qint64 i = expected.size(); i < recordLength; ++i)
            QCOMPARE(int(samples[i]), 128);
    }
}

void TestHamegRsDso::faults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<FakeScopeFault>("fault");
    QTest::addColumn<QByteArray>("onlyCommand");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("channelsWithSamples");
    QTest::addColumn<int>("firstChannelLength"); // -1: some, fewer than the record

    const int n = 1000;
    for (Kind kind : {Kind::Hameg, Kind::RohdeSchwarz}) {
        const QByteArray name = kind == Kind::Hameg ? "Hameg " : "R&S ";
        // Streams the family in as first column and hands back the row by reference, so that the
        // caller adds the other five.
        auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow((name + what).constData()) << kind;
        };
        row("no reply to the identity") << FakeScopeFault::NoReply << QByteArray("*IDN?") << false << 0 << 0;
        row("garbage identity") << FakeScopeFault::Garbage << QByteArray("*IDN?") << false << 0 << 0;
        row("identity of no row") << FakeScopeFault::UnknownIdentity << QByteArray() << false << 0 << 0;
        // The families ask for the scale with different commands, so the command to spoil differs.
        // One bad scale on channel 1 leaves all channels without samples.
        row("garbage scale") << FakeScopeFault::Garbage
                             << QByteArray(kind == Kind::Hameg ? ":CHANnel1:DATA:YINCrement?"
                                                               : ":CHANnel1:SCALe?")
                             << true << 0 << 0;
        row("garbage position") << FakeScopeFault::Garbage << QByteArray(":TIMebase") << true << 0 << 0;
        row("0 V/div") << FakeScopeFault::ZeroVoltsPerDiv << QByteArray() << true << 0 << 0;
        row("record length -1") << FakeScopeFault::RecordLengthMinusOne << QByteArray() << true << 0 << 0;
        row("record length 10^9") << FakeScopeFault::RecordLengthHuge << QByteArray() << true << 0 << 0;
        row("header without its length")
            << FakeScopeFault::HeaderMissingField << QByteArray() << true << 0 << 0;
        row("values per sample -1") << FakeScopeFault::ValuesPerSampleMinusOne << QByteArray() << true << 0
                                    << 0;
        row("digit count 0") << FakeScopeFault::DigitCountZero << QByteArray() << true << 0 << 0;
        row("digit count 10") << FakeScopeFault::DigitCountTen << QByteArray() << true << 0 << 0;
        // Four channels keep their half block of 500 samples, although the read as a whole counts
        // as failed.
        row("short blocks end their channel")
            << FakeScopeFault::BlockShort << QByteArray() << true << 4 << n / 2;
        // How far the block got is not fixed, so -1 asks for a length between 1 and 999; the
        // channels after it get nothing.
        row("disconnect inside the first block")
            << FakeScopeFault::DisconnectInBlock << QByteArray(":CHANnel1:DATA?") << true << 1 << -1;
    }
}

void TestHamegRsDso::faults()
{
    QFETCH(Kind, kind);
    QFETCH(FakeScopeFault, fault);
    QFETCH(QByteArray, onlyCommand);
    QFETCH(bool, opens);
    QFETCH(int, channelsWithSamples);
    QFETCH(int, firstChannelLength);

    const qint64 n = 1000;
    QVERIFY(Start(kind));
    m_scope->SetRecordLength(n);
    // Set before the open, so that faults in the identity hit it; the others have to let it
    // through and show in the read.
    m_scope->SetFault(fault, onlyCommand);
    QCOMPARE(OpenDriver(kind), opens);
    if (!opens) {
        QCOMPARE(m_driver->LastError(), 1);
        QVERIFY(!m_driver->ReadWaveforms());
        QVERIFY(!m_driver->ChannelSamples(0));
        return;
    }
    // Reading fails in all rows, also in those where some samples are kept.
    QVERIFY(!m_driver->ReadWaveforms());
    int withSamples = 0;
    // Goes up to DsoMaxChannels and not to the model's count, so any slots beyond the model's
    // channels are covered as well.
    for (int c = 0; c < StackDso::DsoMaxChannels; ++c) {
        const auto *samples = static_cast<const quint8 *>(m_driver->ChannelSamples(c));
        if (!samples) {
            QCOMPARE(m_driver->ChannelLength(c), 0);
            continue;
        }
        ++withSamples;
        // Never more than the stride holds.
        QVERIFY(m_driver->ChannelLength(c) <= m_driver->RecordLength(true));
        QVERIFY(m_driver->RecordLength(true) <= 2 * 4000000);
    }
    QCOMPARE(withSamples, channelsWithSamples);
    // Above 0 the length must match exactly, below 0 it must lie strictly between 0 and 1000; for
    // 0 the loop has already checked that there are no samples.
    if (firstChannelLength > 0)
        QCOMPARE(m_driver->ChannelLength(0), qint64(firstChannelLength));
    else if (firstChannelLength < 0)
        QVERIFY(m_driver->ChannelLength(0) > 0 && m_driver->ChannelLength(0) < n);
}

LUMIDEX_TEST_GUILESS_MAIN(TestHamegRsDso)
#include "TestHamegRsDso.moc"
