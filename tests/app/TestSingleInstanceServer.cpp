/*
 * Connects local sockets to a single-instance server and checks its answers, the files it asks for
 * and when it closes the connection. Server and clients share one thread, so waits have to keep
 * the event loop turning or the server never gets to read. init starts a new server for each test
 * and data row, cleanup removes it. The client gets "OK" even for a message that cannot be used,
 * while fileRequested reports just the files taken from it.
 */
#include "TestSuites.h"

#include "app/core/SingleInstanceMessageReader.h"
#include "app/core/SingleInstanceServer.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Reader = SingleInstanceMessageReader;

class TestSingleInstanceServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyMessageIsAnsweredOk_data();
    void everyMessageIsAnsweredOk();
    void messageInPiecesIsCollected();
    void overdueMessageIsAnsweredAndClosed();
    void peerGoingAwayKeepsWholeStrings();
    void twoMessagesOnOneConnection();
    void staleSocketIsReplacedAndOnlyTheUserMayConnect();

private:
    QByteArray exchange(const QByteArray &message, bool *closedByServer = nullptr);

    QTemporaryDir m_tmp;
    // Owned by the test. A test may delete it early, but must then set it to nullptr, as cleanup
    // deletes it again.
    SingleInstanceServer *m_server = nullptr;
    QString m_name;
};

void TestSingleInstanceServer::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
}

void TestSingleInstanceServer::init()
{
    m_server = new SingleInstanceServer;
    m_server->SetSizeLimit(64 * 1024);
    // A short name: the socket's whole path must fit the system's limit
    // of about a hundred bytes, whatever the temporary folder is.
    m_name = QStringLiteral("tsis-%1").arg(qHash(QByteArray(QTest::currentTestFunction())), 8, 16, QLatin1Char('0'));
    // Data rows of one test share the name, since it is made from the function's name; this works
    // because cleanup has deleted the previous server.
    QVERIFY2(m_server->Listen(m_name), qPrintable(m_server->ErrorString()));
}

void TestSingleInstanceServer::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

// Sends message, waits for the answer and returns it.
QByteArray TestSingleInstanceServer::exchange(const QByteArray &message, bool *closedByServer)
{
    QLocalSocket client;
    client.connectToServer(m_name);
    if (!client.waitForConnected(5000))
        return "no connection";
    client.write(message);
    client.flush();
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    // The server runs on this thread: wait with the event loop turning.
    while ((answer += client.readAll()).size() < 2 && waited.elapsed() < 5000)
        QTest::qWait(5);
    if (closedByServer) {
        // The close follows the answer, so the client needs a moment to notice it before its state
        // is read.
        QTest::qWait(50);
        *closedByServer = client.state() == QLocalSocket::UnconnectedState;
    }
    return answer;
}

// The closed column separates two cases: after a complete message the connection stays open for
// another, after a malformed one the server ends it.
void TestSingleInstanceServer::everyMessageIsAnsweredOk_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("closed");

    QTest::newRow("program and file")
        << Reader::Compose({"/usr/bin/tool", "/data/run.LNW"}) << QStringList{"/data/run.LNW"} << false;
    QTest::newRow("one string opens nothing") << Reader::Compose({"/data/run.lnw"}) << QStringList() << false;
    QTest::newRow("wrong markers") << Reader::Compose({"a", "/data/run.lnw"}, 1, 2) << QStringList() << true;
    // Keeps the 16 marker bytes and adds a count of 7f7f7f7f7f7f7f01 hex.
    QTest::newRow("absurd count") << Reader::Compose({}).left(16) + QByteArray(7, '\x7f') +
                                         QByteArray(1, '\x01')
                                  << QStringList() << true;
    // Byte 24 is the first one after the header of 8 + 8 + 8 bytes and the highest byte of the
    // length of "a". Setting it to 0x10 adds 2^60 to the 1 already there.
    QByteArray longLength = Reader::Compose({"a", "b"});
    longLength[24] = '\x10'; // the first length becomes 2^60 + 1
    QTest::newRow("length beyond the limit") << longLength << QStringList() << true;
}

void TestSingleInstanceServer::everyMessageIsAnsweredOk()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, opened);
    QFETCH(bool, closed);

    QSignalSpy files(m_server, &SingleInstanceServer::fileRequested);
    bool closedByServer = false;
    QCOMPARE(exchange(message, &closedByServer), QByteArray("OK"));
    QStringList got;
    for (const QList<QVariant> &call : qAsConst(files))
        got << call.at(0).toString();
    QCOMPARE(got, opened);
    QCOMPARE(closedByServer, closed);
}

void TestSingleInstanceServer::messageInPiecesIsCollected()
{
    QSignalSpy files(m_server, &SingleInstanceServer::fileRequested);
    const QByteArray message = Reader::Compose({"/bin/tool", "/a/one.lnw", "/b/two.lnw"});
    QLocalSocket client;
    client.connectToServer(m_name);
    QVERIFY(client.waitForConnected(5000));
    // The 77 bytes go out in 11 pieces that ignore field borders: the first ends one byte short of
    // the first marker.
    for (int i = 0; i < message.size(); i += 7) {
        client.write(message.mid(i, 7));
        client.flush();
        QTest::qWait(2);
        // No answer may come before the message is whole. The last piece, at i = 70, is left out
        // because its answer may already be here.
        if (i + 7 < message.size())
            QCOMPARE(client.bytesAvailable(), qint64(0));
    }
    QByteArray answer;
    // QTRY_COMPARE evaluates the expression again on each try, so it both collects new bytes and
    // compares the whole answer so far.
    QTRY_COMPARE((answer += client.readAll(), answer), QByteArray("OK"));
    QCOMPARE(files.count(), 2);
    QCOMPARE(files.at(1).at(0).toString(), QString("/b/two.lnw"));
}

void TestSingleInstanceServer::overdueMessageIsAnsweredAndClosed()
{
    m_server->SetMessageTimeout(100);
    QSignalSpy handled(m_server, &SingleInstanceServer::messageHandled);
    QLocalSocket client;
    client.connectToServer(m_name);
    QVERIFY(client.waitForConnected(5000));
    // 30 bytes are the header and 6 of the 8 bytes of the first length, so the reader is still
    // waiting when the time runs out.
    client.write(Reader::Compose({"/bin/tool", "/a/one.lnw", "/b/two.lnw"}).left(30));
    client.flush();
    QByteArray answer;
    QTRY_COMPARE((answer += client.readAll(), answer), QByteArray("OK"));
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(handled.count(), 1);
    QCOMPARE(handled.at(0).at(0).toBool(), false);
}

void TestSingleInstanceServer::peerGoingAwayKeepsWholeStrings()
{
    QSignalSpy files(m_server, &SingleInstanceServer::fileRequested);
    const QByteArray full = Reader::Compose({"/bin/tool", "/a/one.lnw", "/b/two.lnw"});
    {
        QLocalSocket client;
        client.connectToServer(m_name);
        QVERIFY(client.waitForConnected(5000));
        // Cuts the last string to 7 of its 10 bytes. The program name and the first file are
        // whole, so one file is still requested.
        client.write(full.left(full.size() - 3));
        client.flush();
        client.disconnectFromServer();
    }
    QTRY_COMPARE(files.count(), 1);
    QCOMPARE(files.at(0).at(0).toString(), QString("/a/one.lnw"));
}

void TestSingleInstanceServer::twoMessagesOnOneConnection()
{
    QSignalSpy files(m_server, &SingleInstanceServer::fileRequested);
    QLocalSocket client;
    client.connectToServer(m_name);
    QVERIFY(client.waitForConnected(5000));
    // One write carries both, so the server must begin a second message with the bytes left over
    // from the first.
    client.write(Reader::Compose({"x", "/one.lnw"}) + Reader::Compose({"y", "/two.lnw"}));
    client.flush();
    QByteArray answer;
    QTRY_COMPARE((answer += client.readAll(), answer), QByteArray("OKOK"));
    QCOMPARE(files.count(), 2);
    QCOMPARE(client.state(), QLocalSocket::ConnectedState);
}

void TestSingleInstanceServer::staleSocketIsReplacedAndOnlyTheUserMayConnect()
{
    const QString path = m_server->FullServerName();
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0077), 0);
    delete m_server;
    m_server = nullptr;

    // A dead instance leaves its socket behind, bound but without listener.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    qstrncpy(address.sun_path, encoded.constData(), sizeof(address.sun_path));
    // bind creates the socket file and fails if the path exists, so this also shows that the
    // deleted server took its own file with it.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(path));
    QLocalSocket refused;
    refused.connectToServer(m_name);
    QVERIFY(!refused.waitForConnected(1000));

    SingleInstanceServer next;
    QVERIFY2(next.Listen(m_name), qPrintable(next.ErrorString()));
    QSignalSpy files(&next, &SingleInstanceServer::fileRequested);
    QLocalSocket client;
    client.connectToServer(m_name);
    QVERIFY(client.waitForConnected(5000));
    client.write(Reader::Compose({"x", "/n.lnw"}));
    QTRY_COMPARE(files.count(), 1);
}

LUMIDEX_TEST_GUILESS_MAIN(TestSingleInstanceServer)
#include "TestSingleInstanceServer.moc"
