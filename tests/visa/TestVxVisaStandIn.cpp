// The maker's library stand-in against the fake scope: opening (and its
// refusal with viErrCode 7), text replies, a waveform block delivered as its
// data bytes, a reply longer than the buffer, a lost connection.

#include "TestSuites.h"

#include "EchoFamily.h"
#include "FakeScopeServer.h"
#include "VisaSettingsFile.h"
#include "visa/core/VisaLibraryNames.h"
#include "vxvisa/VxVisaEntryPoints.h"

#include <QLibrary>
#include <QtTest>

#include <memory>

// The entry points take no session handle: viWrite, viRead and viErrCode work on the one
// connection the library itself holds. That state outlives a test, so cleanup() closes it after
// every row. Each test applies its settings before it opens, because they name the scope to
// connect to.
class TestVxVisaStandIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opening_data();
    void opening();
    void replies_data();
    void replies();
    void lostConnection();

private:
    QLibrary m_library;
    // The five pointers are filled in initTestCase() and stay valid for as long as the library is
    // loaded.
    VxViOpenRMFn m_open = nullptr;
    VxViCloseRMFn m_close = nullptr;
    VxViWriteFn m_write = nullptr;
    VxViReadFn m_read = nullptr;
    VxViErrCodeFn m_errCode = nullptr;
    std::unique_ptr<FakeScopeServer> m_scope;
};

void TestVxVisaStandIn::initTestCase()
{
    m_library.setFileName(visa::LibraryFileFor(visa::MakerLibraryName()));
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    m_open = reinterpret_cast<VxViOpenRMFn>(m_library.resolve("viOpenRM"));
    m_close = reinterpret_cast<VxViCloseRMFn>(m_library.resolve("viCloseRM"));
    m_write = reinterpret_cast<VxViWriteFn>(m_library.resolve("viWrite"));
    m_read = reinterpret_cast<VxViReadFn>(m_library.resolve("viRead"));
    m_errCode = reinterpret_cast<VxViErrCodeFn>(m_library.resolve("viErrCode"));
    // resolve() returns null for a name the library does not export, so a missing entry point is
    // reported here and not by a crash in a later call.
    QVERIFY(m_open && m_close && m_write && m_read && m_errCode);
}

void TestVxVisaStandIn::init()
{
    m_scope = std::make_unique<FakeScopeServer>(std::make_unique<EchoFamily>());
    QVERIFY(m_scope->Start());
}

// Runs after refused opens too, so viCloseRM is also called with no connection open. It comes
// before the scope is destroyed.
void TestVxVisaStandIn::cleanup()
{
    m_close();
    m_scope.reset();
}

// A refusal number in the settings must come back unchanged from viErrCode, even though the scope
// is there and would answer. Having no scope named is an error with a code of its own.
void TestVxVisaStandIn::opening_data()
{
    QTest::addColumn<bool>("scope");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("errCode");

    QTest::newRow("the scope of the settings") << true << 0 << true << 0;
    QTest::newRow("refused with 7") << true << 7 << false << 7;
    QTest::newRow("no scope named") << false << 0 << false << int(VXVISA_ERR_NO_SCOPE);
}

void TestVxVisaStandIn::opening()
{
    QFETCH(bool, scope);
    QFETCH(int, refusal);
    QFETCH(bool, opens);
    QFETCH(int, errCode);

    VisaSettingsFile settings;
    if (scope)
        settings.SetMakerScope(m_scope->Port());
    settings.SetMakerRefusal(refusal);
    QVERIFY(settings.Apply());
    QCOMPARE(m_open(0) != 0, opens);
    // Read before the write below, since a failing write may set a code of its own.
    QCOMPARE(m_errCode(), errCode);
    QCOMPARE(m_write("*IDN?") == 0, opens);
}

// The size is that of the caller's buffer, the count what viRead has to return. A count of 0 marks
// the row that waits for the time-out.
void TestVxVisaStandIn::replies_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("data");

    // The 23 characters do not include the line end, which viRead takes off; a block likewise
    // arrives without its header.
    QTest::newRow("text without its line end") << QByteArray("*IDN?") << 1024 << 23
                                               << QByteArray("FAKE,ECHO 1000,0001,1.0");
    QTest::newRow("a block's data") << QByteArray("BLOCK? 4000") << 4000 << 4000
                                    << FakeScopeState().SampleBytes(0, 4000);
    QTest::newRow("a block longer than the buffer") << QByteArray("BLOCK? 4000") << 1000 << 1000
                                                    << FakeScopeState().SampleBytes(0, 1000);
    QTest::newRow("a text longer than the buffer") << QByteArray("LINE? 0123456789") << 4 << 4 << QByteArray("0123");
    QTest::newRow("no reply") << QByteArray("SILENT") << 64 << 0 << QByteArray();
}

// Checks the length and the bytes of one reply, then sends a second command to see that nothing of
// the first is left over.
void TestVxVisaStandIn::replies()
{
    QFETCH(QByteArray, command);
    QFETCH(int, size);
    QFETCH(int, count);
    QFETCH(QByteArray, data);

    VisaSettingsFile settings;
    settings.SetMakerScope(m_scope->Port());
    QVERIFY(settings.Apply());
    QVERIFY(m_open(0) != 0);
    QCOMPARE(m_write(command.constData()), 0);
    // Filled with a byte other than zero, so that the closing null checked below must have been
    // written by viRead.
    QByteArray buffer(size, '\x55');
    if (count == 0) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_read(buffer.data(), size), 0);
        QVERIFY(clock.elapsed() >= 9000); // the library's own time-out
        return;
    }
    QCOMPARE(m_read(buffer.data(), size), count);
    QVERIFY(buffer.left(count) == data);
    // The null is only expected where there is room for it. A reply that fills the buffer, such as
    // 4000 of 4000 bytes, has none.
    if (count < size)
        QCOMPARE(buffer[count], '\0');
    // The next reply is whole.
    QCOMPARE(m_write("LINE? next"), 0);
    QByteArray next(64, 0);
    // After the row that read 1000 of 4000 bytes, the other 3000 must be gone by now. The result
    // is 4 because the line end is not counted.
    QCOMPARE(m_read(next.data(), 64), 4);
    QCOMPARE(next.left(4), QByteArray("next"));
}

void TestVxVisaStandIn::lostConnection()
{
    VisaSettingsFile settings;
    settings.SetMakerScope(m_scope->Port());
    QVERIFY(settings.Apply());
    QVERIFY(m_open(0) != 0);
    m_scope->SetFault(FakeScopeFault::DisconnectInBlock);
    QCOMPARE(m_write("BLOCK? 10000"), 0);
    QByteArray buffer(10000, 0);
    const int got = m_read(buffer.data(), 10000);
    // Only a short count is required here, without fixing how many bytes arrive before the loss.
    QVERIFY2(got < 10000, qPrintable(QString::number(got)));
    // The loss lasts beyond the read: the next write fails too, and viErrCode names the lost
    // connection as the reason.
    QCOMPARE(m_write("*IDN?"), -1);
    QCOMPARE(m_errCode(), int(VXVISA_ERR_LOST));
}

LUMIDEX_TEST_GUILESS_MAIN(TestVxVisaStandIn)
#include "TestVxVisaStandIn.moc"
