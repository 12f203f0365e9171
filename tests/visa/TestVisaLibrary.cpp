// Our VISA library against the fake scope on loopback: the resource forms
// and the settings file's table, the message ends of text replies and
// definite-length blocks with viRead's status codes, time-outs, a
// connection lost inside a block, the one attribute, the bound of viOpen,
// the formatted calls, and every library name the drivers load.

#include "TestSuites.h"

#include "EchoFamily.h"
#include "FakeScopeServer.h"
#include "VisaApi.h"
#include "VisaSettingsFile.h"

#include <QElapsedTimer>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using StatusList = QList<int>;
using CountList = QList<int>;

// Each test row runs between init() and cleanup() with a fake scope, a settings file and a manager
// session of its own, while the library stays loaded for the whole run. The tests call the library
// through m_visa's entry points and judge it by status codes, by the bytes of the replies and by
// the commands the fake logged. A test that needs other settings applies them first and then opens
// a second manager, since the one from init() was opened under the earlier settings.
class TestVisaLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resourceForms_data();
    void resourceForms();
    void badNames_data();
    void badNames();
    void findByExpression_data();
    void findByExpression();
    void malformedSettingsKeepTheGoodLines();
    void messageEnds_data();
    void messageEnds();
    void blockReadInPiecesAndAtOnce_data();
    void blockReadInPiecesAndAtOnce();
    void writeIsOneMessage();
    void newCommandDropsTheRestOfAReply();
    void clearDropsWhatIsPending();
    void timeOut();
    void connectionLostInsideABlock();
    void timeOutIsTheOnlyAttribute();
    void openIsBounded();
    void formattedCalls();
    void everyLibraryNameIsOurs_data();
    void everyLibraryNameIsOurs();

private:
    // A session to the fake through "TCPIP::127.0.0.1::INSTR".
    ViSession OpenFake();

    // Loaded once in initTestCase() and shared by all tests, so only sessions, scope and settings
    // start afresh for a row.
    VisaApi m_visa;
    std::unique_ptr<FakeScopeServer> m_scope;
    std::unique_ptr<VisaSettingsFile> m_settings;
    // Zero means that no manager is open; cleanup() relies on this when init() stopped before
    // opening one.
    ViSession m_manager = 0;
};

// When this check fails Qt Test runs none of the test functions, so they may use the entry points
// of m_visa without testing them.
void TestVisaLibrary::initTestCase()
{
    QVERIFY2(m_visa.Load(), qPrintable(m_visa.library.errorString()));
}

// The order matters: the scope has a port to hand out only once it is started, and the settings
// must name that port before the manager is opened. Qt Test calls this before each data row as
// well, so faults and log entries of one row do not reach the next.
void TestVisaLibrary::init()
{
    m_scope = std::make_unique<FakeScopeServer>(std::make_unique<EchoFamily>());
    QVERIFY2(m_scope->Start(), qPrintable(m_scope->errorString()));
    m_settings = std::make_unique<VisaSettingsFile>();
    m_settings->SetNetworkPort(m_scope->Port());
    QVERIFY(m_settings->Apply());
    QCOMPARE(m_visa.openDefaultRM(&m_manager), VI_SUCCESS);
}

// The manager goes first, while the scope its sessions are connected to still exists. Setting the
// handle to zero keeps a later cleanup() from closing the same session twice if the next init()
// fails early.
void TestVisaLibrary::cleanup()
{
    if (m_manager)
        m_visa.close(m_manager);
    m_manager = 0;
    m_scope.reset();
    m_settings.reset();
}

// Returns 0 on failure, which each caller checks, because QCOMPARE ends a function with a plain
// return and so cannot be used in one that returns a value. Callers need not close the session: it
// belongs to m_manager and goes when cleanup() closes that.
ViSession TestVisaLibrary::OpenFake()
{
    ViSession instrument = 0;
    const ViStatus status = m_visa.open(m_manager, "TCPIP::127.0.0.1::INSTR", 0, 0, &instrument);
    if (status != VI_SUCCESS)
        return 0;
    return instrument;
}

// The column inTable says which of two fakes has to answer. TCPIP and VICP names go to the network
// port, USB and ASRL names to the port their table entry gives.
void TestVisaLibrary::resourceForms_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<bool>("inTable");

    QTest::newRow("TCPIP inst0") << QByteArray("TCPIP::127.0.0.1::inst0::INSTR") << false;
    QTest::newRow("TCPIP") << QByteArray("TCPIP::127.0.0.1::INSTR") << false;
    QTest::newRow("TCPIP with a board number") << QByteArray("TCPIP0::127.0.0.1::inst0::INSTR") << false;
    QTest::newRow("VICP") << QByteArray("VICP::127.0.0.1::INSTR") << false;
    QTest::newRow("USB entry") << QByteArray("USB0::0x0699::0x0368::C010101::INSTR") << true;
    QTest::newRow("serial entry") << QByteArray("ASRL3::INSTR") << true;
    QTest::newRow("table names in another case") << QByteArray("asrl3::instr") << true;
}

// Opens the name, asks for the identity and tells from the answer which way the connection went. A
// mere success of viOpen would not show that, as both fakes accept connections.
void TestVisaLibrary::resourceForms()
{
    QFETCH(QByteArray, resource);
    QFETCH(bool, inTable);

    // Table entries reach a second fake, so that the road is seen to be the table's.
    FakeScopeServer tableScope(std::make_unique<EchoFamily>());
    QVERIFY(tableScope.Start());
    // Without a different identity both fakes would give the same answer, and a table name sent to
    // the network port by mistake would pass.
    tableScope.SetIdentity("TABLE,SCOPE");
    VisaSettingsFile settings;
    settings.SetNetworkPort(m_scope->Port())
        .AddResource("USB0::0x0699::0x0368::C010101::INSTR", tableScope.Port())
        .AddResource("ASRL3::INSTR", tableScope.Port());
    QVERIFY(settings.Apply());
    // This manager is opened after Apply() so that it works with the table above; m_manager dates
    // from before it.
    ViSession manager = 0;
    QCOMPARE(m_visa.openDefaultRM(&manager), VI_SUCCESS);

    ViSession instrument = 0;
    QCOMPARE(m_visa.open(manager, resource.constData(), 0, 0, &instrument), VI_SUCCESS);
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.Send(instrument, "*IDN?"), VI_SUCCESS);
    QByteArray reply;
    // The count of 256 is larger than either answer, so the read ends at the line end and reports
    // VI_SUCCESS, not a full buffer.
    QCOMPARE(m_visa.Receive(instrument, 256, &reply), VI_SUCCESS);
    QCOMPARE(reply, inTable ? QByteArray("TABLE,SCOPE\n") : QByteArray("FAKE,ECHO 1000,0001,1.0\n"));
    QCOMPARE(m_visa.close(manager), VI_SUCCESS);
    // Closing the manager closed the instrument too.
    QCOMPARE(m_visa.Send(instrument, "*IDN?"), VI_ERROR_INV_OBJECT);
}

// Two kinds of failure are kept apart: a name that cannot be an address gives
// VI_ERROR_INV_RSRC_NAME, a well-formed name that leads to no instrument gives
// VI_ERROR_RSRC_NFOUND. The reason is a part of the text expected from viStatusDesc.
void TestVisaLibrary::badNames_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("octet above 255") << QByteArray("TCPIP::127.0.0.300::inst0::INSTR") << int(VI_ERROR_INV_RSRC_NAME)
                                     << QByteArray("outside 0-255");
    QTest::newRow("octet 256 would wrap to 0") << QByteArray("VICP::256.0.0.1::INSTR") << int(VI_ERROR_INV_RSRC_NAME)
                                               << QByteArray("outside 0-255");
    QTest::newRow("three octets") << QByteArray("TCPIP::127.0.1::INSTR") << int(VI_ERROR_INV_RSRC_NAME)
                                  << QByteArray("no IPv4 address");
    QTest::newRow("host name") << QByteArray("TCPIP::scope.local::INSTR") << int(VI_ERROR_INV_RSRC_NAME)
                               << QByteArray("no IPv4 address");
    QTest::newRow("serial port not in the table") << QByteArray("ASRL9::INSTR") << int(VI_ERROR_RSRC_NFOUND)
                                                  << QByteArray("no instrument");
    QTest::newRow("USB not in the table") << QByteArray("USB0::1::2::3::INSTR") << int(VI_ERROR_RSRC_NFOUND)
                                          << QByteArray("no instrument");
    QTest::newRow("nobody listening") << QByteArray("TCPIP::127.0.0.1::INSTR") << int(VI_ERROR_RSRC_NFOUND)
                                      << QByteArray("no instrument answers");
}

// The same status occurs with different reasons, for instance "outside 0-255" and "no IPv4
// address" for an invalid name. The description therefore has to come from the failed call and
// cannot be looked up from the status alone.
void TestVisaLibrary::badNames()
{
    QFETCH(QByteArray, resource);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);

    // This row's name is the one OpenFake() opens with success, so only the stopped server makes
    // it fail. The condition compares the row's tag; whoever renames the row must change it here
    // too.
    if (QByteArray(QTest::currentDataTag()) == "nobody listening")
        m_scope->Stop();
    // A start value other than 0 shows that a failed viOpen writes 0 into the handle and does not
    // just leave it alone.
    ViSession instrument = 7;
    QCOMPARE(int(m_visa.open(m_manager, resource.constData(), 0, 0, &instrument)), status);
    QCOMPARE(instrument, ViSession(0));
    char description[VI_FIND_BUFLEN] = {};
    // The manager is asked because the failed open left no instrument session to ask.
    QCOMPARE(m_visa.statusDesc(m_manager, status, description), VI_SUCCESS);
    QVERIFY2(QByteArray(description).contains(reason), description);
}

// In an expression "?" stands for any one character and "*" repeats what precedes it, so "?*"
// takes any run of characters. The expected names stand in the order in which the table lists
// them, and the test compares that order too.
void TestVisaLibrary::findByExpression_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QList<QByteArray>>("found");

    const QList<QByteArray> all{"USB0::0x0699::0x0368::C010101::INSTR", "ASRL3::INSTR", "USB0::0x0957::0x1796::MY1::INSTR"};
    QTest::newRow("USB?*INSTR") << QByteArray("USB?*INSTR") << QList<QByteArray>{all[0], all[2]};
    QTest::newRow("?*INSTR") << QByteArray("?*INSTR") << all;
    QTest::newRow("ASRL3::INSTR") << QByteArray("ASRL3::INSTR") << QList<QByteArray>{all[1]};
    QTest::newRow("ASRL4::INSTR") << QByteArray("ASRL4::INSTR") << QList<QByteArray>();
    QTest::newRow("lower case") << QByteArray("usb?*instr") << QList<QByteArray>{all[0], all[2]};
}

// Walks a whole search: viFindRsrc gives the count and the first name, viFindNext the others. For
// "USB?*INSTR" the count is 2, one name comes from the first call and one from the loop.
void TestVisaLibrary::findByExpression()
{
    QFETCH(QByteArray, expression);
    QFETCH(QList<QByteArray>, found);

    VisaSettingsFile settings;
    // Nothing is started at these ports, as a search has to list the entries whether or not an
    // instrument answers there.
    settings.AddResource("USB0::0x0699::0x0368::C010101::INSTR", 40001)
        .AddResource("ASRL3::INSTR", 40002)
        .AddResource("USB0::0x0957::0x1796::MY1::INSTR", 40003);
    QVERIFY(settings.Apply());
    ViSession manager = 0;
    QCOMPARE(m_visa.openDefaultRM(&manager), VI_SUCCESS);
    ViFindList list = 0;
    // Starting at 99 makes the row without a match prove that the count is set to 0 along with the
    // error status.
    ViUInt32 count = 99;
    char description[VI_FIND_BUFLEN] = {};
    const ViStatus status = m_visa.findRsrc(manager, expression.constData(), &list, &count, description);
    QCOMPARE(int(count), found.size());
    if (found.isEmpty()) {
        QCOMPARE(status, VI_ERROR_RSRC_NFOUND);
    } else {
        QCOMPARE(status, VI_SUCCESS);
        QList<QByteArray> names{QByteArray(description)};
        // The loop ends at the first status other than VI_SUCCESS. A search that stopped too early
        // would show up as a missing name in the comparison below.
        while (m_visa.findNext(list, description) == VI_SUCCESS)
            names.append(QByteArray(description));
        QCOMPARE(names, found);
    }
    m_visa.close(manager);

    // Without a settings file nothing is found.
    qunsetenv("LUMIDEX_VISA_SETTINGS");
    // A new manager is needed to see the missing settings. In the rows that found something, count
    // still holds 1, 2 or 3 here, so the check for 0 also shows that a failed search resets it.
    QCOMPARE(m_visa.openDefaultRM(&manager), VI_SUCCESS);
    QCOMPARE(m_visa.findRsrc(manager, expression.constData(), &list, &count, description), VI_ERROR_RSRC_NFOUND);
    QCOMPARE(count, ViUInt32(0));
    m_visa.close(manager);
}

// The refused entries end in INSTR as well and would match "?*INSTR", so a count of 1 proves that
// they were left out. The good entry stands between bad lines, which shows that an error ends
// neither the section nor the reading of the file.
void TestVisaLibrary::malformedSettingsKeepTheGoodLines()
{
    VisaSettingsFile settings;
    settings.AddRawText("[resources]\n"
                        "USB0::BAD::INSTR = 192.168.1.3:5025\n"   // not a loopback address
                        "ASRL2::INSTR = 127.0.0.1:70000\n"         // no port
                        "ASRL3::INSTR = 127.0.0.1:40002\n"
                        "no equals sign\n"
                        "[colours]\n");
    QVERIFY(settings.Apply());
    ViSession manager = 0;
    QCOMPARE(m_visa.openDefaultRM(&manager), VI_SUCCESS);
    ViFindList list = 0;
    ViUInt32 count = 0;
    char description[VI_FIND_BUFLEN] = {};
    QCOMPARE(m_visa.findRsrc(manager, "?*INSTR", &list, &count, description), VI_SUCCESS);
    QCOMPARE(count, ViUInt32(1));
    QCOMPARE(QByteArray(description), QByteArray("ASRL3::INSTR"));
    m_visa.close(manager);
}

// One row is one reply read in several steps: entry i of reads is the count asked for, and the
// same entry of statuses and counts is what that read must give. The three lists need equal
// lengths, because the test indexes all of them by the length of reads.
void TestVisaLibrary::messageEnds_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QList<int>>("reads");
    QTest::addColumn<StatusList>("statuses");
    QTest::addColumn<CountList>("counts");

    const int ok = VI_SUCCESS;
    const int more = VI_SUCCESS_MAX_CNT;
    // The answer is "hello" and a line end, 6 bytes. The read asks for 64 and still returns at the
    // line end.
    QTest::newRow("text line at once") << QByteArray("LINE? hello") << QList<int>{64} << StatusList{ok}
                                       << CountList{6};
    // The first read takes "hell" and stops because its count is reached, with more to come. The
    // second gets "o" and the line end and reports the end of the message.
    QTest::newRow("text line in pieces") << QByteArray("LINE? hello") << QList<int>{4, 4} << StatusList{more, ok}
                                         << CountList{4, 2};
    // "abc" and its line end fill the count of 4 exactly. Both reasons to stop hold at once, and
    // the end of the message has to win, or a caller would go on reading and run into a time-out.
    QTest::newRow("text ending at the count") << QByteArray("LINE? abc") << QList<int>{4} << StatusList{ok}
                                              << CountList{4};
    // "#", the digit count, the length, the data, then the '\n' alone.
    QTest::newRow("block as a driver reads it") << QByteArray("BLOCK? 1500") << QList<int>{2, 4, 1000, 500, 16}
                                                << StatusList{more, more, more, more, ok}
                                                << CountList{2, 4, 1000, 500, 1};
    // The reply is "#41500", 1500 data bytes and the line end, together 1507.
    QTest::newRow("block at once") << QByteArray("BLOCK? 1500") << QList<int>{4096} << StatusList{ok}
                                   << CountList{1 + 1 + 4 + 1500 + 1};
    // The header is "#230", read as two pairs. If a line end in the data ended the message, the
    // third read would return fewer than 30 bytes and the wrong status.
    QTest::newRow("line ends inside a block are data") << QByteArray("NEWLINES? 30") << QList<int>{2, 2, 30, 1}
                                                       << StatusList{more, more, more, ok} << CountList{2, 2, 30, 1};
    // The whole reply is "#10" and the line end. A length of 0 is a valid block, and the read must
    // not wait for data.
    QTest::newRow("empty block") << QByteArray("BLOCK? 0") << QList<int>{64} << StatusList{ok} << CountList{4};
}

// Reads the reply in the steps of the row, then sends another command to see that the message
// ended where the last status said it did.
void TestVisaLibrary::messageEnds()
{
    QFETCH(QByteArray, command);
    QFETCH(QList<int>, reads);
    QFETCH(StatusList, statuses);
    QFETCH(CountList, counts);

    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.Send(instrument, command), VI_SUCCESS);
    for (int i = 0; i < reads.size(); ++i) {
        QByteArray bytes;
        QCOMPARE(int(m_visa.Receive(instrument, reads[i], &bytes)), statuses[i]);
        QCOMPARE(bytes.size(), counts[i]);
    }
    // Nothing more belongs to the reply: the next command's answer is whole.
    QCOMPARE(m_visa.Send(instrument, "LINE? next"), VI_SUCCESS);
    QByteArray next;
    QCOMPARE(m_visa.Receive(instrument, 64, &next), VI_SUCCESS);
    QCOMPARE(next, QByteArray("next\n"));
}

// The samples are read in 3000 steps, in one step, or in 13 steps of which the last is short: 12
// times 7777 is 93324, which leaves 6679 of 100003.
void TestVisaLibrary::blockReadInPiecesAndAtOnce_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("piece");

    QTest::newRow("1000-byte reads") << 3000000 << 1000;
    QTest::newRow("one read of the whole block") << 3000000 << 3000000;
    QTest::newRow("odd pieces") << 100003 << 7777;
}

// Parses the block header the way a driver does, then gathers the data and compares it with what a
// fresh FakeScopeState produces.
void TestVisaLibrary::blockReadInPiecesAndAtOnce()
{
    QFETCH(int, samples);
    QFETCH(int, piece);

    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    // The time-out starts at 2000 ms; 10 seconds leave room for three million bytes.
    QCOMPARE(m_visa.setAttribute(instrument, VI_ATTR_TMO_VALUE, 10000), VI_SUCCESS);
    QCOMPARE(m_visa.Send(instrument, "BLOCK? " + QByteArray::number(samples)), VI_SUCCESS);
    QByteArray header;
    QCOMPARE(m_visa.Receive(instrument, 2, &header), VI_SUCCESS_MAX_CNT);
    QCOMPARE(header, QByteArray("#") + char('0' + QByteArray::number(samples).size()));
    // The digit count sets the size of the next read: for 3000000 samples the header starts "#7"
    // and 7 digits follow. Using header as source and target is fine, since header[1] is evaluated
    // before the call writes to it.
    QCOMPARE(m_visa.Receive(instrument, header[1] - '0', &header), VI_SUCCESS_MAX_CNT);
    QCOMPARE(header.toInt(), samples);
    QByteArray data;
    while (data.size() < samples) {
        QByteArray bytes;
        // The last piece is cut to what is left of the data, so the line end behind the block
        // stays unread. That is why even the last data read reports VI_SUCCESS_MAX_CNT.
        const ViStatus status = m_visa.Receive(instrument, qMin(piece, samples - data.size()), &bytes);
        QCOMPARE(status, VI_SUCCESS_MAX_CNT);
        data += bytes;
    }
    FakeScopeState reference;
    QVERIFY(data == reference.SampleBytes(0, samples));
    QByteArray end;
    // Asked for 8 bytes, the read returns the one that is left, and only now is the message over.
    QCOMPARE(m_visa.Receive(instrument, 8, &end), VI_SUCCESS);
    QCOMPARE(end, QByteArray("\n"));
}

// A command counts as one message whether or not the caller ends it with a line end, and the log
// shows it without one. SILENT has no answer, so the next command follows it directly. Reading the
// answer to the last command before looking at the log makes sure the fake has taken in all three.
void TestVisaLibrary::writeIsOneMessage()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.Send(instrument, "*IDN?"), VI_SUCCESS);
    QByteArray reply;
    QCOMPARE(m_visa.Receive(instrument, 4096, &reply), VI_SUCCESS);
    QCOMPARE(m_visa.Send(instrument, "SILENT\n"), VI_SUCCESS);
    QCOMPARE(m_visa.Send(instrument, "LINE? x"), VI_SUCCESS);
    QCOMPARE(m_visa.Receive(instrument, 4096, &reply), VI_SUCCESS);
    QCOMPARE(m_scope->Log(), (QList<QByteArray>{"*IDN?", "SILENT", "LINE? x"}));
}

// Leaves first a block and then a text line half read. The first read takes the 7 header bytes and
// 93 data bytes, so 49907 data bytes and the line end are still due when the next command is sent.
// Nothing of them may appear in the answer to it.
void TestVisaLibrary::newCommandDropsTheRestOfAReply()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QByteArray bytes;
    QCOMPARE(m_visa.Send(instrument, "BLOCK? 50000"), VI_SUCCESS);
    QCOMPARE(m_visa.Receive(instrument, 100, &bytes), VI_SUCCESS_MAX_CNT);
    QCOMPARE(m_visa.Send(instrument, "LINE? a long text line"), VI_SUCCESS);
    QCOMPARE(m_visa.Receive(instrument, 3, &bytes), VI_SUCCESS_MAX_CNT);
    QCOMPARE(bytes, QByteArray("a l"));
    QCOMPARE(m_visa.Send(instrument, "NUMBER? 42"), VI_SUCCESS);
    QCOMPARE(m_visa.Receive(instrument, 64, &bytes), VI_SUCCESS);
    QCOMPARE(bytes, QByteArray("42\n"));
}

void TestVisaLibrary::clearDropsWhatIsPending()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.Send(instrument, "LINE? stale"), VI_SUCCESS);
    QCOMPARE(m_visa.Send(instrument, "*IDN?"), VI_SUCCESS);
    // Waiting for both commands in the log keeps viClear from running before the fake has received
    // them, in which case their answers would arrive after it.
    QTRY_COMPARE(m_scope->Log().size(), 2);
    QTest::qWait(50); // both replies on their way
    QCOMPARE(m_visa.clear(instrument), VI_SUCCESS);
    QCOMPARE(m_visa.Send(instrument, "LINE? fresh"), VI_SUCCESS);
    QByteArray bytes;
    QCOMPARE(m_visa.Receive(instrument, 64, &bytes), VI_SUCCESS);
    QCOMPARE(bytes, QByteArray("fresh\n"));
}

// Checks both sides of the time-out: the wait lasts about as long as it was set, and the session
// can be used afterwards.
void TestVisaLibrary::timeOut()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.setAttribute(instrument, VI_ATTR_TMO_VALUE, 300), VI_SUCCESS);
    // The fault is tied to LINE?, so the NUMBER? query further down is answered without lifting
    // it.
    m_scope->SetFault(FakeScopeFault::NoReply, "LINE?");
    QCOMPARE(m_visa.Send(instrument, "LINE? never"), VI_SUCCESS);
    QElapsedTimer clock;
    clock.start();
    QByteArray bytes;
    QCOMPARE(m_visa.Receive(instrument, 64, &bytes), VI_ERROR_TMO);
    // The lower limit leaves 20 ms for the coarseness of timers. The upper limit of 2000 ms shows
    // that the value set above is used and not the one a session starts with.
    QVERIFY(clock.elapsed() >= 280);
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(bytes.size(), 0);
    // The session goes on.
    QCOMPARE(m_visa.Send(instrument, "NUMBER? 1"), VI_SUCCESS);
    QCOMPARE(m_visa.Receive(instrument, 64, &bytes), VI_SUCCESS);
    QCOMPARE(bytes, QByteArray("1\n"));
}

// The read asks for more than the whole reply of 10008 bytes, so only the lost connection can end
// it. What arrived before the loss is still handed over along with the error.
void TestVisaLibrary::connectionLostInsideABlock()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    m_scope->SetFault(FakeScopeFault::DisconnectInBlock);
    QCOMPARE(m_visa.Send(instrument, "BLOCK? 10000"), VI_SUCCESS);
    QByteArray bytes;
    QCOMPARE(m_visa.Receive(instrument, 20000, &bytes), VI_ERROR_CONN_LOST);
    QCOMPARE(bytes.size(), 7 + 5000); // "#510000" and half the data
    // The session remains a known object after the loss: the error is VI_ERROR_CONN_LOST, not
    // VI_ERROR_INV_OBJECT.
    QCOMPARE(m_visa.Send(instrument, "*IDN?"), VI_ERROR_CONN_LOST);
}

void TestVisaLibrary::timeOutIsTheOnlyAttribute()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    ViUInt32 timeout = 0;
    QCOMPARE(m_visa.getAttribute(instrument, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
    QCOMPARE(timeout, ViUInt32(2000));
    QCOMPARE(m_visa.setAttribute(instrument, VI_ATTR_TMO_VALUE, 45000), VI_SUCCESS);
    QCOMPARE(m_visa.getAttribute(instrument, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
    QCOMPARE(timeout, ViUInt32(45000));
    QCOMPARE(m_visa.setAttribute(instrument, 0x3FFF0018, 1), VI_ERROR_NSUP_ATTR);
    QCOMPARE(m_visa.getAttribute(instrument, 0x3FFF0018, &timeout), VI_ERROR_NSUP_ATTR);
    // No session with this number was opened here. The attribute itself is supported, so the error
    // has to come from the session.
    QCOMPARE(m_visa.setAttribute(0x7777, VI_ATTR_TMO_VALUE, 1), VI_ERROR_INV_OBJECT);
}

void TestVisaLibrary::openIsBounded()
{
    // A listener whose queue is full drops the next connection attempt
    // unanswered, as an address nobody answers at does.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address is zeroed, so the port is 0 and the system picks a free one; getsockname() below
    // reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 0), 0);
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    VisaSettingsFile settings;
    settings.SetNetworkPort(ntohs(address.sin_port));
    QVERIFY(settings.Apply());
    ViSession manager = 0;
    QCOMPARE(m_visa.openDefaultRM(&manager), VI_SUCCESS);
    QList<ViSession> opened;
    QElapsedTimer clock;
    ViStatus status = VI_SUCCESS;
    // How many connections the system queues before it drops one is not fixed, so the loop opens
    // until an attempt fails. If all 8 succeeded, the status check below would fail.
    for (int attempt = 0; attempt < 8 && status == VI_SUCCESS; ++attempt) {
        ViSession instrument = 0;
        // Restarted for each attempt, so that the time measured is that of the failed one alone.
        clock.start();
        status = m_visa.open(manager, "TCPIP::127.0.0.1::INSTR", 0, 0, &instrument);
        if (status == VI_SUCCESS)
            opened.append(instrument);
    }
    const qint64 waited = clock.elapsed();
    // Manager and listener are closed before the checks, because a failing check leaves the
    // function at once.
    m_visa.close(manager);
    ::close(listener);
    QCOMPARE(status, VI_ERROR_TMO);
    // The call has to give up by itself after about two seconds; no time-out was passed to it.
    QVERIFY2(waited >= 1900 && waited < 3000, qPrintable(QString::number(waited)));
}

// The format must be filled in before sending, so the log shows "NUMBER? 12.5". The fake returns
// the number, and the scan turns it back into a double.
void TestVisaLibrary::formattedCalls()
{
    const ViSession instrument = OpenFake();
    QVERIFY(instrument != 0);
    QCOMPARE(m_visa.printf(instrument, "NUMBER? %d.%d", 12, 5), VI_SUCCESS);
    double value = 0;
    QCOMPARE(m_visa.scanf(instrument, "%lf", &value), VI_SUCCESS);
    QCOMPARE(value, 12.5);
    char text[64] = {};
    // The width of 63 leaves room for the closing null in text. A line end left over from the
    // number's reply would stop this scan at its first character and leave text empty.
    QCOMPARE(m_visa.queryf(instrument, "*IDN?", "%63[^\n]", text), VI_SUCCESS);
    QCOMPARE(QByteArray(text), QByteArray("FAKE,ECHO 1000,0001,1.0"));
    QCOMPARE(m_scope->Log().first(), QByteArray("NUMBER? 12.5"));
}

// Which names count as ours depends on the build: a 64-bit process expects the names with 64, a
// 32-bit one those with 32. The other build's name and the maker's must lead to another file.
void TestVisaLibrary::everyLibraryNameIsOurs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");

    const bool x64 = sizeof(void *) == 8;
    QTest::newRow("AGVISA32.DLL") << QStringLiteral("AGVISA32.DLL") << true;
    QTest::newRow("VISA64/32.DLL") << (x64 ? QStringLiteral("VISA64.DLL") : QStringLiteral("VISA32.DLL")) << true;
    QTest::newRow("tkVISA64/tkVisa32.dll") << (x64 ? QStringLiteral("tkVISA64.dll") : QStringLiteral("tkVisa32.dll"))
                                           << true;
    QTest::newRow("another case") << QStringLiteral("visa64.dll").replace(QStringLiteral("64"),
                                                                            x64 ? QStringLiteral("64") : QStringLiteral("32"))
                                  << true;
    QTest::newRow("the maker's") << (x64 ? QStringLiteral("VxVisa64.dll") : QStringLiteral("VxVisa.DLL")) << false;
    QTest::newRow("the other build's") << (x64 ? QStringLiteral("VISA32.DLL") : QStringLiteral("VISA64.DLL")) << false;
    QTest::newRow("unknown") << QStringLiteral("NIVISA.DLL") << false;
}

// Compares the file a name leads to with the one m_visa has loaded, then loads it again by that
// name.
void TestVisaLibrary::everyLibraryNameIsOurs()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);

    const QString file = visa::LibraryFileFor(name);
    QCOMPARE(file == m_visa.library.fileName(), ours);
    if (ours) {
        QLibrary library(file);
        QVERIFY(library.load());
        // Equal addresses mean that both names reach the same loaded library, not a second copy
        // with sessions of its own.
        QVERIFY(library.resolve("viOpenDefaultRM") == m_visa.library.resolve("viOpenDefaultRM"));
    }
    // A folder without the files: nothing loads.
    QTemporaryDir empty;
    visa::SetLibraryFolder(empty.path());
    QLibrary missing(visa::LibraryFileFor(name));
    QVERIFY(!missing.load());
    // The folder applies beyond this function, so the rows that follow would search the deleted
    // temporary folder if it were not put back.
    visa::SetLibraryFolder(QString());
}

LUMIDEX_TEST_GUILESS_MAIN(TestVisaLibrary)
#include "TestVisaLibrary.moc"
