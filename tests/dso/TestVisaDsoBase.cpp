// The VISA driver base against the fake scope: the library by name (missing
// gives LastError 2), the open by connection type with the identity matched
// against a model table (a blank after the third character), definite-length
// block headers and data (digit counts 0 and 10, short and long blocks, a
// drop inside one), reply numbers, the checks of the numbers a peer reports,
// channel checks, addresses and the stop request of its waits.

#include "TestSuites.h"

#include "EchoFamily.h"
#include "FakeScopeServer.h"
#include "VisaSettingsFile.h"
#include "dso/core/VisaDsoBase.h"
#include "visa/core/VisaLibraryNames.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The row starts zeroed and strncpy fills at most sizeof Name - 1 characters, so the name stays
// terminated; one that is too long is cut without notice.
DsoModelRecord baseTestRow(const char *name, int channels, int depth)
{
    DsoModelRecord row{};
    std::strncpy(row.Name, name, sizeof row.Name - 1);
    row.Channels = channels;
    row.MemoryDepth = depth;
    return row;
}

// Rows in the order that makes the identity rules visible: "TDS2024" comes
// before "TDS2024C", so "TDS 2024C" finds it first.
const DsoModelRecord kBaseTestTable[] = {
    baseTestRow("TDS2024B", 4, 2500),
    baseTestRow("TDS2024", 4, 2500),
    baseTestRow("TDS2024C", 4, 2500),
    baseTestRow("DSO-X 3034A", 4, 4000000),
    baseTestRow("TDS2002", 2, 2500),
    baseTestRow("End", 0, 0),
};

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills a table, and its namesake
// then runs once for each row. init and cleanup surround each of these runs, so no row sees the
// scope or settings of another.
class TestVisaDsoBase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identityMatch_data();
    void identityMatch();
    void libraryByName_data();
    void libraryByName();
    void openByType_data();
    void openByType();
    void blockHeader_data();
    void blockHeader();
    void blockData_data();
    void blockData();
    void replyNumbers_data();
    void replyNumbers();
    void failedReadNeverKeepsThePreviousReply();
    void peerCounts_data();
    void peerCounts();
    void scales_data();
    void scales();
    void channels_data();
    void channels();
    void addresses_data();
    void addresses();
    void waitsEndOnStop();

private:
    // A base opened on the fake over the network road, watching stop (none:
    // a stop that never comes).
    std::unique_ptr<VisaDsoBase> OpenedBase(const std::atomic<bool> *stop = nullptr);

    // The bases receive the address of this flag, not its value, so it has to outlive them. As a
    // member it does, since the bases are locals of the test methods.
    std::atomic<bool> m_noStop{false};

    std::unique_ptr<FakeScopeServer> m_scope;
    std::unique_ptr<VisaSettingsFile> m_settings;
};

void TestVisaDsoBase::init()
{
    m_scope = std::make_unique<FakeScopeServer>(std::make_unique<EchoFamily>());
    // This identity has to match row 0 of kBaseTestTable, "TDS2024B" with 4 channels and 2500
    // points. The expected model index, channel limits and count limits in the tests below all
    // rest on it.
    m_scope->SetIdentity("TEKTRONIX,TDS 2024B,C010101,CF:91.1CT FV:v22.11");
    QVERIFY(m_scope->Start());
    m_settings = std::make_unique<VisaSettingsFile>();
    // The settings route the network road to the scope just started, so this step comes after
    // Start and before any OpenByType.
    m_settings->SetNetworkPort(m_scope->Port());
    QVERIFY(m_settings->Apply());
}

void TestVisaDsoBase::cleanup()
{
    // The budget override and the library folder are set through static or free functions and
    // would outlast the test object's bases. Without these two resets, a small budget or an empty
    // folder from one row would carry over into the next.
    VisaDsoBase::SetMemoryBudgetOverride(0);
    visa::SetLibraryFolder(QString());
    m_scope.reset();
    m_settings.reset();
}

// Gives null when the library or the scope can't be opened. QVERIFY contains a plain return and
// can't be used in a method that returns a value, so each caller checks the pointer itself.
std::unique_ptr<VisaDsoBase> TestVisaDsoBase::OpenedBase(const std::atomic<bool> *stop)
{
    auto base = std::make_unique<VisaDsoBase>(stop ? stop : &m_noStop);
    // The order matters: the short circuit tries the open only once the library is loaded, since
    // OpenByType without a library fails with NoLibrary.
    if (!base->LoadVisa({visa::GenericLibraryName()})
        || !base->OpenByType(QStringLiteral("127.0.0.1"), VisaDsoBase::ByNetwork, kBaseTestTable,
                             VisaDsoBase::OpenPlan()))
        return nullptr;
    return base;
}

void TestVisaDsoBase::identityMatch_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("row");

    QTest::newRow("blank after the third character") << QByteArray("TEKTRONIX,TDS 2024B,C010101,CF:91.1CT") << 0;
    // Without its blank the model reads TDS2024C. Row 0, TDS2024B, does not fit, but row 1,
    // TDS2024, is contained in it and wins before the exact name in row 2 is reached. Moving rows
    // in the table therefore changes the result.
    QTest::newRow("TDS 2024C finds TDS2024 first") << QByteArray("TEKTRONIX,TDS 2024C,C010101,CF:91.1CT") << 1;
    QTest::newRow("the name itself") << QByteArray("TEKTRONIX,TDS2024B,0,1") << 0;
    // The blank here is after the fifth character and belongs to the table's name too, so the name
    // has to be found as it stands, not only after a blank is taken out.
    QTest::newRow("a name with a blank of its own") << QByteArray("AGILENT TECHNOLOGIES,DSO-X 3034A,MY5,02.1") << 3;
    QTest::newRow("case matters") << QByteArray("tektronix,tds 2024b,0,1") << -1;
    QTest::newRow("no row") << QByteArray("TEKTRONIX,MSO 5104,0,1") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestVisaDsoBase::identityMatch()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, row);
    QCOMPARE(VisaDsoBase::MatchModel(reply, kBaseTestTable), row);
    // The table has six entries; the closing "End" row with 0 channels is not counted, which
    // leaves 5.
    QCOMPARE(VisaDsoBase::ModelCount(kBaseTestTable), 5);
}

void TestVisaDsoBase::libraryByName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("emptyFolder");
    QTest::addColumn<int>("needs");
    QTest::addColumn<bool>("loads");

    const QString tek = visa::TektronixLibraryName();
    QTest::newRow("the generic name") << QStringList{visa::GenericLibraryName()} << false << 0 << true;
    QTest::newRow("Agilent's name") << QStringList{visa::AgilentLibraryName()} << false << 0 << true;
    // This row asks only that one name of the list loads; it does not tell which one did.
    QTest::newRow("Tektronix's, then the generic")
        << QStringList{tek, visa::GenericLibraryName()} << false << 0 << true;
    // The needs are bit flags joined with |, cast to int because the column and the LoadVisa
    // argument carry them as a number.
    QTest::newRow("with viClear and viGetAttribute") << QStringList{visa::GenericLibraryName()} << false
                                                      << int(VisaDsoBase::NeedsClear | VisaDsoBase::NeedsGetAttribute)
                                                      << true;
    QTest::newRow("a name of no library") << QStringList{QStringLiteral("NIVISA64.DLL")} << false << 0 << false;
    QTest::newRow("the library missing") << QStringList{visa::GenericLibraryName()} << true << 0 << false;
    // An empty list has to fail, not fall back to some default name.
    QTest::newRow("no names") << QStringList() << false << 0 << false;
}

void TestVisaDsoBase::libraryByName()
{
    QFETCH(QStringList, names);
    QFETCH(bool, emptyFolder);
    QFETCH(int, needs);
    QFETCH(bool, loads);

    // The directory exists until this method returns and is declared before the base, so it
    // outlives it. The library folder still names it afterwards, until cleanup sets it back.
    QTemporaryDir folder;
    if (emptyFolder)
        visa::SetLibraryFolder(folder.path());
    VisaDsoBase base(&m_noStop);
    // In the "library missing" row the name is a good one, the same that loads in the first row;
    // only the empty folder makes the load fail.
    QCOMPARE(base.LoadVisa(names, needs), loads);
    QCOMPARE(base.IsVisaLoaded(), loads);
    if (!loads) {
        QCOMPARE(base.LastErrorCode(), int(VisaDsoBase::NoLibrary));
        // Opening without the library says the same.
        QVERIFY(!base.OpenByType(QStringLiteral("127.0.0.1"), VisaDsoBase::ByNetwork, kBaseTestTable,
                                 VisaDsoBase::OpenPlan()));
        QCOMPARE(base.LastErrorCode(), int(VisaDsoBase::NoLibrary));
    }
}

void TestVisaDsoBase::openByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArrayList>("resources");
    QTest::addColumn<bool>("serialScan");
    QTest::addColumn<bool>("unknownIdentity");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("serialLink");
    QTest::addColumn<QByteArrayList>("log");

    const QByteArray usb = "USB0::0x0699::0x0368::C010101::INSTR";
    const QByteArray serial = "ASRL3::INSTR";
    const QString none;
    // An open that reaches a scope sends exactly this one query. Rows that expect an empty log are
    // those refused before anything is sent.
    const QByteArrayList idn{"*idn?"};
    QTest::newRow("USB") << 0 << none << QByteArrayList{usb} << false << false << true << false << idn;
    // The serial port is listed first and the scan is allowed, yet the USB resource has to be
    // taken: the expected serialLink is false, and a single identity query means the serial port
    // was not tried before it.
    QTest::newRow("USB before the serial ports") << 0 << none << QByteArrayList{serial, usb} << true << false << true
                                                 << false << idn;
    QTest::newRow("serial ports when no USB") << 0 << none << QByteArrayList{serial} << true << false << true << true
                                              << idn;
    // A serial resource is there, but without serialScan it must not even be asked, hence the
    // empty log.
    QTest::newRow("no USB, no serial scan") << 0 << none << QByteArrayList{serial} << false << false << false << false
                                            << QByteArrayList();
    QTest::newRow("network") << 1 << QStringLiteral("127.0.0.1") << QByteArrayList() << false << false << true
                             << false << idn;
    QTest::newRow("network without an address") << 1 << none << QByteArrayList() << false << false << false << false
                                                << QByteArrayList();
    QTest::newRow("network, a part above 255") << 1 << QStringLiteral("127.0.0.257") << QByteArrayList() << false
                                               << false << false << false << QByteArrayList();
    // Type 2 takes the serial resource although serialScan is off, and OnSerialLink stays false,
    // unlike the scanned serial port of type 0.
    QTest::newRow("first found") << 2 << none << QByteArrayList{serial} << false << false << true << false << idn;
    QTest::newRow("first found, none") << 2 << none << QByteArrayList() << false << false << false << false
                                       << QByteArrayList();
    // The scope answers here, so the log holds the query, but an identity that fits no row still
    // makes the open fail.
    QTest::newRow("an identity of no row") << 1 << QStringLiteral("127.0.0.1") << QByteArrayList() << false << true
                                           << false << false << idn;
    // Both a USB resource and a good address are on offer, so only the type itself can be the
    // reason for the refusal.
    QTest::newRow("an unknown type") << 7 << QStringLiteral("127.0.0.1") << QByteArrayList{usb} << false << false
                                     << false << false << QByteArrayList();
}

void TestVisaDsoBase::openByType()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QByteArrayList, resources);
    QFETCH(bool, serialScan);
    QFETCH(bool, unknownIdentity);
    QFETCH(bool, opens);
    QFETCH(bool, serialLink);
    QFETCH(QByteArrayList, log);

    // A second settings object for this row, applied after the one from init. It needs the network
    // port again because it does not share the member's contents.
    VisaSettingsFile settings;
    settings.SetNetworkPort(m_scope->Port());
    // Every resource leads to the same fake scope, so the log can't show which one was opened;
    // OnSerialLink is what tells them apart.
    for (const QByteArray &resource : resources)
        settings.AddResource(resource, m_scope->Port());
    QVERIFY(settings.Apply());
    // Has to come before OpenByType, which asks for the identity while it opens.
    if (unknownIdentity)
        m_scope->SetIdentity("TEKTRONIX,MSO 5104,0,1");

    VisaDsoBase base(&m_noStop);
    QVERIFY(base.LoadVisa({visa::GenericLibraryName()}));
    VisaDsoBase::OpenPlan plan;
    plan.serialScan = serialScan;
    QCOMPARE(base.OpenByType(address, type, kBaseTestTable, plan), opens);
    QCOMPARE(base.IsOpen(), opens);
    // With the library loaded, every refused open gives NoScope, whether the address, the type,
    // the resources or the identity was at fault. NoLibrary is kept for a failed load.
    QCOMPARE(base.LastErrorCode(), opens ? int(VisaDsoBase::NoError) : int(VisaDsoBase::NoScope));
    QCOMPARE(base.OnSerialLink(), serialLink);
    // Each row that opens meets the identity set in init, so the index is that of row 0; a failed
    // open leaves -1.
    QCOMPARE(base.ModelIndex(), opens ? 0 : -1);
    // Compared before the LINE? query below, so that the log holds only what the opening sent.
    QCOMPARE(QByteArrayList(m_scope->Log()), log);
    if (QByteArray(QTest::currentDataTag()) == "network, a part above 255")
        QVERIFY2(base.AddressError().contains(QStringLiteral("0 to 255")), qPrintable(base.AddressError()));
    // An accepted identity is not enough: one more exchange shows that the link is still usable
    // after the open. The scope sends back the text that follows LINE?.
    if (opens) {
        QVERIFY(base.Query("LINE? still there", 64));
        QCOMPARE(base.Reply(), QByteArray("still there"));
    }
}

void TestVisaDsoBase::blockHeader_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("length");

    // A definite-length header is a # sign, one digit that counts the digits to come, then the
    // length: 1234 bytes are announced as #41234. Counts of 0 and 10 give no usable length and are
    // refused.
    QTest::newRow("definite length") << int(FakeScopeFault::None) << true << qint64(1234);
    QTest::newRow("digit count 0") << int(FakeScopeFault::DigitCountZero) << false << qint64(0);
    QTest::newRow("digit count 10") << int(FakeScopeFault::DigitCountTen) << false << qint64(0);
    QTest::newRow("garbage") << int(FakeScopeFault::Garbage) << false << qint64(0);
    QTest::newRow("no reply") << int(FakeScopeFault::NoReply) << false << qint64(0);
}

void TestVisaDsoBase::blockHeader()
{
    QFETCH(int, fault);
    QFETCH(bool, read);
    QFETCH(qint64, length);

    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    // Kept short because the "no reply" row has to wait the whole timeout out.
    QVERIFY(base->SetTimeout(300));
    // Set after OpenedBase, whose identity query needs a good reply, and limited to BLOCK?.
    m_scope->SetFault(FakeScopeFault(fault), "BLOCK?");
    QVERIFY(base->Write("BLOCK? 1234"));
    qint64 got = -1;
    QCOMPARE(base->ReadBlockHeader(&got), read);
    if (read)
        QCOMPARE(got, length);
    // Whatever the header was, the next exchange stands on its own.
    m_scope->ClearFaults();
    // In the good row the 1234 data bytes have not been read at this point. The query must still
    // return 7, not a number taken from leftover block data.
    double value = 0;
    QVERIFY(base->QueryNumber("NUMBER? 7", 64, &value));
    QCOMPARE(value, 7.0);
}

void TestVisaDsoBase::blockData_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qint64>("stored");

    // The block carries 5000 bytes; "asked" is the length a driver reads.
    QTest::newRow("the whole block") << int(FakeScopeFault::None) << qint64(5000) << qint64(5000) << true
                                     << qint64(5000);
    // The result tells whether the asked length arrived, not whether all of it was stored. Of 5000
    // bytes, 3000 fit, the other 2000 are read and dropped, and the read still counts as whole.
    QTest::newRow("more than the buffer holds") << int(FakeScopeFault::None) << qint64(5000) << qint64(3000) << true
                                                << qint64(3000);
    // The message ends after 5000 of the 8000 bytes asked for. The read fails, but the count still
    // reports the 5000 that came.
    QTest::newRow("a message shorter than asked") << int(FakeScopeFault::None) << qint64(8000) << qint64(8000)
                                                  << false << qint64(5000);
    QTest::newRow("a block shorter than the record") << int(FakeScopeFault::BlockShort) << qint64(2500)
                                                     << qint64(5000) << true << qint64(2500);
    QTest::newRow("a block longer than the record") << int(FakeScopeFault::BlockLong) << qint64(10000)
                                                    << qint64(5000) << true << qint64(5000);
    // Half of the 5000 bytes arrive before the link drops; the 2500 stored are reported together
    // with the failure.
    QTest::newRow("dropped inside the block") << int(FakeScopeFault::DisconnectInBlock) << qint64(5000)
                                              << qint64(5000) << false << qint64(2500);
}

void TestVisaDsoBase::blockData()
{
    QFETCH(int, fault);
    QFETCH(qint64, asked);
    QFETCH(qint64, capacity);
    QFETCH(bool, whole);
    QFETCH(qint64, stored);

    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    QVERIFY(base->SetTimeout(500));
    m_scope->SetFault(FakeScopeFault(fault), "BLOCK?");
    QVERIFY(base->Write("BLOCK? 5000"));
    qint64 length = 0;
    // The header has to be taken off first, so that the data read begins at the first sample. Its
    // length is not used afterwards; the row's own number is asked for instead.
    QVERIFY(base->ReadBlockHeader(&length));
    // Sixteen bytes of 0x7f follow the capacity. A write past the end changes them and shows up in
    // the comparison below.
    QByteArray buffer(int(capacity) + 16, '\x7f');
    qint64 got = -1;
    QCOMPARE(base->ReadBlockData(buffer.data(), asked, capacity, 1000, &got), whole);
    // Checked in the failing rows as well: the stored count must be set on every outcome, or the
    // -1 would still be here.
    QCOMPARE(got, stored);
    // Never a byte past the capacity; the bytes stored are the scope's.
    QCOMPARE(buffer.mid(int(capacity)), QByteArray(16, '\x7f'));
    // The expected bytes come from a fresh state, not from the running scope. Only the first
    // stored bytes are compared, because after a short read the rest of the buffer is not block
    // data.
    const QByteArray samples = FakeScopeState().SampleBytes(0, 10000);
    QVERIFY(buffer.left(int(stored)) == (samples + samples).left(int(stored)));
}

void TestVisaDsoBase::replyNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << QByteArray("2500") << true << 2500.0;
    QTest::newRow("leading blanks") << QByteArray("   42") << true << 42.0;
    QTest::newRow("exponent") << QByteArray("1.5E-3") << true << 1.5e-3;
    QTest::newRow("negative") << QByteArray("-7.4e-8") << true << -7.4e-8;
    // Parsing stops at the first character that is not part of the number, and the unit is not
    // applied: 20mV gives 20, not 0.02.
    QTest::newRow("with a unit after it") << QByteArray("20mV") << true << 20.0;
    QTest::newRow("a word") << QByteArray("ARMED") << false << 0.0;
    QTest::newRow("empty") << QByteArray("") << false << 0.0;
    // The C conversion functions accept "nan" and turn "1e999" into infinity, so this row and the
    // next need a check for a finite value after the conversion.
    QTest::newRow("not a number") << QByteArray("nan") << false << 0.0;
    QTest::newRow("too large") << QByteArray("1e999") << false << 0.0;
}

void TestVisaDsoBase::replyNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, number);
    QFETCH(double, value);

    double parsed = -1;
    QCOMPARE(VisaDsoBase::ParseNumber(text, &parsed), number);
    if (number)
        QCOMPARE(parsed, value);

    // The same text now travels through the scope, which answers NUMBER? with what follows it.
    // QueryNumber has to accept and refuse exactly what ParseNumber did.
    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    parsed = -1;
    QCOMPARE(base->QueryNumber("NUMBER? " + text, 64, &parsed), number);
    if (number)
        QCOMPARE(parsed, value);
}

void TestVisaDsoBase::failedReadNeverKeepsThePreviousReply()
{
    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    QVERIFY(base->SetTimeout(200));
    double value = 0;
    // This exchange has to succeed first: it leaves a reply of 5 behind, which a careless failed
    // read could hand out again.
    QVERIFY(base->QueryNumber("NUMBER? 5", 64, &value));
    m_scope->SetFault(FakeScopeFault::NoReply);
    value = -1;
    QVERIFY(!base->QueryNumber("NUMBER? 6", 64, &value));
    // A failed query leaves the caller's variable alone, empties the reply and keeps the timeout
    // as its status.
    QCOMPARE(value, -1.0);
    QVERIFY(base->Reply().isEmpty());
    QCOMPARE(base->LastStatus(), VI_ERROR_TMO);
}

void TestVisaDsoBase::peerCounts_data()
{
    QTest::addColumn<double>("reported");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("accepted");

    // The model is "TDS2024B", 2500 points deep.
    QTest::newRow("the depth") << 2500.0 << 4 << 1 << qint64(0) << true;
    // The limit is twice the model's depth, 2 x 2500 = 5000, and is itself allowed; 5001 is the
    // first count refused.
    QTest::newRow("twice the depth (zoom)") << 5000.0 << 4 << 1 << qint64(0) << true;
    QTest::newRow("above twice the depth") << 5001.0 << 4 << 1 << qint64(0) << false;
    QTest::newRow("-1") << -1.0 << 4 << 1 << qint64(0) << false;
    QTest::newRow("0") << 0.0 << 4 << 1 << qint64(0) << false;
    QTest::newRow("10^9") << 1e9 << 4 << 1 << qint64(0) << false;
    QTest::newRow("a fraction") << 1000.5 << 4 << 1 << qint64(0) << false;
    // Every ordered comparison with NaN is false, so a test such as "above the limit" would let it
    // pass. It has to be refused explicitly.
    QTest::newRow("not a number") << std::nan("") << 4 << 1 << qint64(0) << false;
    // The budget is weighed against points x channels x bytes: 2500 x 4 x 2 = 20000 just fits, and
    // the next row, one byte lower, refuses the same count.
    QTest::newRow("within the budget") << 2500.0 << 4 << 2 << qint64(20000) << true;
    QTest::newRow("beyond the budget") << 2500.0 << 4 << 2 << qint64(19999) << false;
}

void TestVisaDsoBase::peerCounts()
{
    QFETCH(double, reported);
    QFETCH(int, channels);
    QFETCH(int, bytes);
    QFETCH(qint64, budget);
    QFETCH(bool, accepted);

    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    QCOMPARE(base->Model()->MemoryDepth, 2500);
    // A budget of 0 means no override, so in those rows the depth and the form of the number
    // decide.
    VisaDsoBase::SetMemoryBudgetOverride(budget);
    qint64 count = -5;
    QCOMPARE(base->CheckCount(reported, channels, bytes, &count), accepted);
    // On refusal the output keeps its -5, so a caller can't mistake a rejected count for a new
    // one.
    QCOMPARE(count, accepted ? qint64(reported) : qint64(-5));
}

void TestVisaDsoBase::scales_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("usable");

    QTest::newRow("a rate") << 1e9 << true;
    // The sign doesn't matter to CheckScale; a scale is refused when it is zero or not finite.
    QTest::newRow("a negative offset scale") << -0.004 << true;
    QTest::newRow("0 V/div") << 0.0 << false;
    QTest::newRow("infinite") << HUGE_VAL << false;
    QTest::newRow("not a number") << std::nan("") << false;
}

void TestVisaDsoBase::scales()
{
    QFETCH(double, value);
    QFETCH(bool, usable);
    QCOMPARE(VisaDsoBase::CheckScale(value), usable);
}

void TestVisaDsoBase::channels_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("valid");

    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("the last of 4") << 3 << true;
    // Channels count from 0, so with 4 of them the last is 3, and 4 is already one too many.
    QTest::newRow("beyond the model") << 4 << false;
    QTest::newRow("12") << 12 << false;
}

void TestVisaDsoBase::channels()
{
    QFETCH(int, channel);
    QFETCH(bool, valid);

    // Before an open there is no model to take a channel count from, so even channel 0 is refused.
    VisaDsoBase unopened(&m_noStop);
    QVERIFY(!unopened.ValidChannel(0));
    const std::unique_ptr<VisaDsoBase> base = OpenedBase();
    QVERIFY(base);
    QCOMPARE(base->ModelChannels(), 4);
    QCOMPARE(base->ValidChannel(channel), valid);
}

void TestVisaDsoBase::addresses_data()
{
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<QString>("dotted");

    // The first octet sits in the lowest byte: 0x0301A8C0 read from the low end is C0, A8, 01, 03,
    // which is 192.168.1.3.
    QTest::newRow("192.168.1.3") << quint32(0x0301A8C0) << QStringLiteral("192.168.1.3");
    QTest::newRow("first octet lowest") << quint32(0x04030201) << QStringLiteral("1.2.3.4");
    QTest::newRow("all 255") << quint32(0xFFFFFFFF) << QStringLiteral("255.255.255.255");
}

void TestVisaDsoBase::addresses()
{
    QFETCH(quint32, packed);
    QFETCH(QString, dotted);
    QCOMPARE(VisaDsoBase::DottedAddress(packed), dotted);

    // Takes the packed value apart from the low byte up, so both overloads must give the same
    // text. The last shift needs no mask, as an unsigned 32-bit value has only 8 bits left after
    // it.
    const int octets[4] = {int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF),
                           int(packed >> 24)};
    QString error;
    QCOMPARE(VisaDsoBase::DottedAddress(octets, &error), dotted);
    QVERIFY(error.isEmpty());
    // 300 would become 44 in a packed address: another host. Refused.
    const int wrapped[4] = {192, 168, 1, 300};
    QVERIFY(VisaDsoBase::DottedAddress(wrapped, &error).isEmpty());
    // The message has to name both the refused value and the allowed range, so that the user can
    // see which part to correct.
    QVERIFY2(error.contains(QStringLiteral("300")) && error.contains(QStringLiteral("0 and 255")), qPrintable(error));
}

void TestVisaDsoBase::waitsEndOnStop()
{
    std::atomic<bool> stop{false};
    VisaDsoBase base(&stop);
    QElapsedTimer clock;
    clock.start();
    // Pause returns true when the full time has passed. The lower bound is 45 ms instead of 50 to
    // leave room for timer rounding. Neither a library nor a scope is needed for it.
    QVERIFY(base.Pause(50));
    QVERIFY(clock.elapsed() >= 45);
    stop = true;
    clock.restart();
    // The flag is already set when the wait begins, so it has to return false almost at once and
    // not sit out its 5 seconds.
    QVERIFY(!base.Pause(5000));
    QVERIFY(clock.elapsed() < 100);

    // A block read stops too.
    const std::unique_ptr<VisaDsoBase> opened = OpenedBase(&stop);
    // The stop flag is still set here. Loading, opening, writing and reading the header must all
    // succeed regardless; a stop check added to one of them would make this part fail.
    QVERIFY(opened);
    QVERIFY(opened->Write("BLOCK? 5000"));
    qint64 length = 0;
    QVERIFY(opened->ReadBlockHeader(&length));
    QByteArray buffer(5000, 0);
    qint64 stored = 0;
    // All 5000 bytes are on offer, so the stop flag is what makes this read return false.
    QVERIFY(!opened->ReadBlockData(buffer.data(), length, 5000, 1000, &stored));
}

// The class with Q_OBJECT is defined in this source and not in a header, so its moc output has to
// be included here, after the definition.
LUMIDEX_TEST_GUILESS_MAIN(TestVisaDsoBase)
#include "TestVisaDsoBase.moc"
