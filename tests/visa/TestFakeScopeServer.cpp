// The fake scope the driver suites stand on: how a family's command
// patterns match ('#' numbers, "{A|B}" spellings, the longest pattern, whole
// words), arming and completion after n status queries with the faults that
// stop them, faults limited to one command, the log, and a dropped
// connection between exchanges.

#include "TestSuites.h"

#include "FakeScopeServer.h"
#include "FakeScopeState.h"
#include "VisaApi.h"
#include "VisaSettingsFile.h"

#include <QtTest>

#include <memory>

namespace {

// The echo handlers answer with their tag, the parsed numbers, a '|' and the arguments, so one
// reply shows both which pattern won and how the command was split. ARM, DONE? and ARMED? go to
// the scope's state instead.
class PatternFamily : public FakeScopeFamily
{
public:
    QByteArray Name() const override { return "patterns"; }
    QByteArray DefaultIdentity() const override { return "FAKE,PATTERNS"; }
    void Register(FakeScopeCommandTable &table) override
    {
        // The inner handler keeps only the tag's pointer. The string literals passed below live as
        // long as the program, so the pointer stays valid when the handler runs later; a temporary
        // buffer would not.
        auto echo = [](const char *tag) {
            return [tag](FakeScopeState &, const FakeScopeCommand &command) {
                QByteArray text = tag;
                for (qint64 number : command.numbers)
                    text += ' ' + QByteArray::number(number);
                return FakeScopeReply::Line(text + '|' + command.arguments);
            };
        };
        // CH1:COUPLING fits the next pattern as a whole and this one as a prefix. The shorter is
        // added first, so a table taking the first prefix match would answer "coupling" and fail
        // the longest-pattern row.
        table.Add("CH#:COUP", echo("coupling"));
        table.Add("CH#:COUPling", echo("coupling-long"));
        table.Add(":{CHANnel|CHAN}#:DISPlay?", echo("display"));
        table.Add("DATA:SOURCE CH#", echo("source"));
        table.Add("ARM", [](FakeScopeState &state, const FakeScopeCommand &) {
            state.Arm();
            return FakeScopeReply::None();
        });
        // Each DONE? spends one status query, while ARMED? only reads the state. A test can
        // therefore ask ARMED? without moving completion nearer.
        table.Add("DONE?", [](FakeScopeState &state, const FakeScopeCommand &) {
            return FakeScopeReply::Integer(state.StatusQuery() ? 1 : 0);
        });
        table.Add("ARMED?", [](FakeScopeState &state, const FakeScopeCommand &) {
            return FakeScopeReply::Integer(state.IsArmed() ? 1 : 0);
        });
    }
};

} // namespace

class TestFakeScopeServer : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data();
    void patterns();
    void armedThenCompleteAfterQueries_data();
    void armedThenCompleteAfterQueries();
    void faultOfOneCommand();
    void droppedBetweenExchanges();
    void faultNames();

private:
    QByteArray Exchange(FakeScopeServer &scope, const QByteArray &command);
};

// Runs one command over a session of its own. Setup failures come back as text, so they show up in
// the caller's comparison. The scope's state outlives the session, which lets a test spread arming
// and queries over several calls.
QByteArray TestFakeScopeServer::Exchange(FakeScopeServer &scope, const QByteArray &command)
{
    VisaApi visa;
    if (!visa.Load())
        return "no library";
    VisaSettingsFile settings;
    // The resource string carries no port, so the scope's port has to be applied through the
    // settings before the session is opened.
    settings.SetNetworkPort(scope.Port());
    settings.Apply();
    ViSession manager = 0;
    ViSession instrument = 0;
    visa.openDefaultRM(&manager);
    if (visa.open(manager, "TCPIP::127.0.0.1::INSTR", 0, 0, &instrument) != VI_SUCCESS)
        return "no connection";
    // In milliseconds. Each row expecting no reply waits this long, so a larger value slows the
    // suite and a much smaller one could cut off a real answer.
    visa.setAttribute(instrument, VI_ATTR_TMO_VALUE, 300);
    QByteArray reply;
    visa.Send(instrument, command);
    const ViStatus status = visa.Receive(instrument, 256, &reply);
    // Closing the resource manager session also closes the instrument session opened through it.
    visa.close(manager);
    // Only a timeout becomes "(no reply)". After another error the reply is returned as it stands,
    // so a lost connection is not mistaken for silence.
    return status == VI_ERROR_TMO ? QByteArray("(no reply)") : reply.trimmed();
}

void TestFakeScopeServer::patterns_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("a number") << QByteArray("CH3:COUP AC") << QByteArray("coupling 3|AC");
    QTest::newRow("any case") << QByteArray("ch12:coup dc") << QByteArray("coupling 12|dc");
    QTest::newRow("the longest pattern") << QByteArray("CH1:COUPLING AC") << QByteArray("coupling-long 1|AC");
    QTest::newRow("an abbreviation the pattern does not spell") << QByteArray(":CHAN2:DISP?") << QByteArray("(no reply)");
    QTest::newRow("the other spelling") << QByteArray(":CHANnel2:DISPlay?") << QByteArray("display 2|");
    QTest::newRow("the short spelling") << QByteArray(":CHAN4:DISPLAY?") << QByteArray("display 4|");
    // The '#' takes the 2 after the space as part of the pattern, so nothing is left for the
    // arguments and the text ends at '|'.
    QTest::newRow("a number at the end") << QByteArray("DATA:SOURCE CH2") << QByteArray("source 2|");
    QTest::newRow("no longer word") << QByteArray("CH1:COUPX AC") << QByteArray("(no reply)");
    QTest::newRow("unknown") << QByteArray("*RST") << QByteArray("(no reply)");
}

void TestFakeScopeServer::patterns()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);

    FakeScopeServer scope(std::make_unique<PatternFamily>());
    QVERIFY(scope.Start());
    QCOMPARE(Exchange(scope, command), reply);
    // Unmatched commands are logged too, in the case they were sent.
    QCOMPARE(scope.Log(), QList<QByteArray>{command});
    QCOMPARE(scope.UnknownCommands().isEmpty(), reply != "(no reply)");
}

void TestFakeScopeServer::armedThenCompleteAfterQueries_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("completeAfter");
    QTest::addColumn<QByteArray>("armed");
    QTest::addColumn<QByteArray>("done");

    // With a count of 3 the first two queries after arming answer 0 and the third answers 1. The
    // fourth shows that completion lasts.
    QTest::newRow("complete at the third query") << int(FakeScopeFault::None) << 3 << QByteArray("1")
                                                 << QByteArray("0 0 1 1");
    QTest::newRow("at the first") << int(FakeScopeFault::None) << 1 << QByteArray("1") << QByteArray("1 1 1 1");
    QTest::newRow("never armed") << int(FakeScopeFault::NeverArmed) << 1 << QByteArray("0") << QByteArray("0 0 0 0");
    QTest::newRow("never complete") << int(FakeScopeFault::NeverComplete) << 1 << QByteArray("1")
                                    << QByteArray("0 0 0 0");
}

void TestFakeScopeServer::armedThenCompleteAfterQueries()
{
    QFETCH(int, fault);
    QFETCH(int, completeAfter);
    QFETCH(QByteArray, armed);
    QFETCH(QByteArray, done);

    FakeScopeServer scope(std::make_unique<PatternFamily>());
    QVERIFY(scope.Start());
    scope.SetFault(FakeScopeFault(fault));
    scope.SetCompleteAfter(completeAfter);
    QCOMPARE(Exchange(scope, "DONE?"), QByteArray("0")); // not armed yet
    // Fault and count are set before arming. The DONE? above came earlier and does not count
    // towards completion.
    scope.WithState([](FakeScopeState &state) { state.Arm(); });
    QCOMPARE(Exchange(scope, "ARMED?"), armed);
    QByteArrayList answers;
    for (int query = 0; query < 4; ++query)
        answers << Exchange(scope, "DONE?");
    QCOMPARE(answers.join(' '), done);
}

void TestFakeScopeServer::faultOfOneCommand()
{
    FakeScopeServer scope(std::make_unique<PatternFamily>());
    QVERIFY(scope.Start());
    scope.SetFault(FakeScopeFault::Garbage, "CH2:");
    QCOMPARE(Exchange(scope, "CH1:COUP AC"), QByteArray("coupling 1|AC"));
    QVERIFY(Exchange(scope, "CH2:COUP AC").contains("garbage"));
    scope.ClearFault(FakeScopeFault::Garbage);
    QCOMPARE(Exchange(scope, "CH2:COUP AC"), QByteArray("coupling 2|AC"));
    // The garbled exchange is logged like the others, so CH2 appears twice.
    QCOMPARE(scope.LogText(), QByteArray("CH1:COUP AC\nCH2:COUP AC\nCH2:COUP AC\n"));
}

void TestFakeScopeServer::droppedBetweenExchanges()
{
    FakeScopeServer scope(std::make_unique<PatternFamily>());
    QVERIFY(scope.Start());
    VisaApi visa;
    QVERIFY(visa.Load());
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    QVERIFY(settings.Apply());
    ViSession manager = 0;
    ViSession instrument = 0;
    QCOMPARE(visa.openDefaultRM(&manager), VI_SUCCESS);
    QCOMPARE(visa.open(manager, "TCPIP::127.0.0.1::INSTR", 0, 0, &instrument), VI_SUCCESS);
    // Polled, as the scope may count the connection slightly after open returns; there must be one
    // to drop.
    QTRY_COMPARE(scope.ConnectionCount(), 1);
    scope.DropConnection();
    QTest::qWait(50);
    QByteArray reply;
    // The result of Send is not checked, because the loss is judged at Receive.
    visa.Send(instrument, "DONE?");
    QCOMPARE(visa.Receive(instrument, 64, &reply), VI_ERROR_CONN_LOST);
    // A new session reaches the scope again.
    QCOMPARE(Exchange(scope, "DONE?"), QByteArray("0"));
    // Counts connections made, not those open: the dropped one is still included.
    QCOMPARE(scope.ConnectionCount(), 2);
    visa.close(manager);
}

void TestFakeScopeServer::faultNames()
{
    // The round trip also fails if two faults share a name, since a name can lead back to only one
    // of them.
    for (FakeScopeFault fault : FakeScopeFaults()) {
        const QByteArray name = FakeScopeFaultName(fault);
        QVERIFY(!name.isEmpty());
        QCOMPARE(FakeScopeFaultByName(name), fault);
    }
    QCOMPARE(FakeScopeFaultByName("no-such-fault"), FakeScopeFault::None);
}

LUMIDEX_TEST_GUILESS_MAIN(TestFakeScopeServer)
#include "TestFakeScopeServer.moc"
