// PA logger runs on the stand-in: the log parts a run leaves, their headers
// and names, the split, and what the reader decodes at the stop.

#include "PAPageDouble.h"
#include "PARunFixture.h"
#include "PARunWait.h"
#include "TestHome.h"
#include "TestSuites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

namespace {

constexpr qint64 kMiB = 1048576;

template <typename T> T Field(const QByteArray &file, int offset)
{
    return qFromLittleEndian<T>(file.constData() + offset);
}

QDateTime Stamp(const QByteArray &file, int dateOffset, int timeOffset)
{
    return QDateTime(QDate::fromJulianDay(Field<qint64>(file, dateOffset)),
                     QTime::fromMSecsSinceStartOfDay(Field<qint32>(file, timeOffset)));
}

QStringList LogFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.LOG"), QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
}

} // namespace

class TestPACaptureLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void splitRunLeavesWholeParts();
    void runWithoutSplitIsOnePart();
    void namePrefix_data();
    void namePrefix();
    void partThatCannotBeCreatedStartsNothing();
    void partThatCannotBeClosedEndsTheRun();

private:
    // Connects a device whose PA stream is `bytes` of TestBus words.
    void Connect(qint64 bytes);

    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
    QString folder;
    const QByteArray settings = QByteArray("settings of the page ", 21).repeated(5);
};

void TestPACaptureLogger::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    QVERIFY(home.isValid());
}

void TestPACaptureLogger::init()
{
    DecodeSpy::Clear();
    folder = home.path() + QStringLiteral("/logs-%1/").arg(QTest::currentTestFunction());
    QDir().mkpath(folder);
}

void TestPACaptureLogger::cleanupTestCase()
{
    standIn.setPaStream(QByteArray());
    DeviceBindingFixture::Restore(standIn);
}

void TestPACaptureLogger::Connect(qint64 bytes)
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, QStringLiteral("seed 1\n")), qPrintable(standIn.lastError()));
    standIn.setPaStream(PARunFixture::PacketWords(bytes));
}

void TestPACaptureLogger::splitRunLeavesWholeParts()
{
    Connect(25 * kMiB);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.logger.SetFolder(folder);
    page.logger.SetProtocolId(DecodeSpy::kSpyId);
    page.logger.SetFilePrefix(QStringLiteral("TestBus"));
    page.logger.SetSplitSizeMiB(10);
    page.logger.SetSettingsBytes(settings);
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    QVERIFY(page.Start(PACapture::LoggerMode));
    QVERIFY(page.WaitForRunning());
    QVERIFY(WaitFor([&] { return page.Worker() && page.Worker()->WrittenBytes() == 25 * kMiB; }, 60000));
    // The reader stays paused while the run logs.
    QVERIFY(DecodeSpy::Calls().size() <= 2);
    page.Stop();
    QVERIFY(page.WaitForEnd(60000));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    QVERIFY(page.failures.isEmpty());
    QVERIFY(page.loggerHeaderWritten);

    const QStringList files = LogFiles(folder);
    QCOMPARE(files.size(), 3);
    const QByteArray stream = PARunFixture::PacketWords(25 * kMiB);
    const int s = settings.size();
    QByteArray data;
    QDateTime previousStop = before;
    for (int n = 0; n < 3; ++n) {
        QVERIFY2(files[n].startsWith(QLatin1String("LogTestBus_")) &&
                     files[n].endsWith(QStringLiteral("_%1.LOG").arg(n)),
                 qPrintable(files[n]));
        QFile file(folder + files[n]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.left(s), settings);
        QCOMPARE(Field<qint32>(bytes, s), 160);
        QCOMPARE(bytes.mid(s + 4, 23), QByteArray("Zelto Logger File V01\n", 23));
        QCOMPARE(Field<quint16>(bytes, s + 36), quint16(5894));
        QCOMPARE(Field<qint32>(bytes, s + 68), qint32(DecodeSpy::kSpyId));
        QCOMPARE(Field<qint32>(bytes, s + 84), n);
        QCOMPARE(Field<quint64>(bytes, s + 88), quint64(bytes.size()));
        // Each part's times bracket it, in the run's order.
        const QDateTime start = Stamp(bytes, s + 56, s + 64);
        const QDateTime stop = Stamp(bytes, s + 40, s + 48);
        QVERIFY2(previousStop <= start && start <= stop && stop <= after,
                 qPrintable(start.toString() + " " + stop.toString()));
        previousStop = stop;
        // A part is closed after the first block that brings it to 11 MiB.
        if (n < 2) {
            QVERIFY(bytes.size() >= 11 * kMiB);
            QVERIFY(bytes.size() < 11 * kMiB + 8192);
        }
        data += bytes.mid(s + 160);
    }
    QVERIFY(data == stream);
    QCOMPARE(page.lastLogPart, folder + files[2]);
    // Processing after the stop: the last part was decoded.
    const std::vector<uint8_t> last(stream.end() - (data.size() - 22 * kMiB), stream.end());
    QCOMPARE(page.model.Count(), qint64(last.size() / 64));
    QVERIFY(page.model.Records() == PARunFixture::Decode(last));
}

void TestPACaptureLogger::runWithoutSplitIsOnePart()
{
    Connect(3 * kMiB);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.processAfterStop = false;
    page.logger.SetFolder(folder);
    page.logger.SetFilePrefix(QStringLiteral("TestBus"));
    page.logger.SetSplitSizeMiB(0);
    page.logger.SetSettingsBytes(settings);
    QVERIFY(page.Start(PACapture::LoggerMode));
    QVERIFY(page.WaitForRunning());
    QVERIFY(WaitFor([&] { return page.Worker() && page.Worker()->WrittenBytes() == 3 * kMiB; }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    const QStringList files = LogFiles(folder);
    QCOMPARE(files.size(), 1);
    // "LogTestBus_yyMMdd_hhmmss.LOG": no part number.
    QVERIFY2(QRegularExpression(QStringLiteral("^LogTestBus_\\d{6}_\\d{6}\\.LOG$")).match(files[0]).hasMatch(),
             qPrintable(files[0]));
    QCOMPARE(QFileInfo(folder + files[0]).size(), 3 * kMiB + settings.size() + 160);
    // Not processed after the stop: nothing decoded.
    QCOMPARE(page.model.Count(), qint64(0));
}

void TestPACaptureLogger::namePrefix_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("name with a full stop") << "A.B" << "A";
    QTest::newRow("name without one") << "TestBus" << "TestBus";
    QTest::newRow("full stop first") << ".hidden" << "";
}

void TestPACaptureLogger::namePrefix()
{
    QFETCH(QString, protocol);
    QFETCH(QString, prefix);
    PALoggerState logger;
    logger.SetFolder(folder);
    logger.SetFilePrefix(protocol);
    QCOMPARE(logger.ProtocolName(), protocol);
    QCOMPARE(logger.Prefix(), prefix);
    const QString name = QFileInfo(logger.MakeLogFileName(true)).fileName();
    QVERIFY2(name.startsWith(QStringLiteral("Log%1_").arg(prefix)) && name.endsWith(QLatin1String(".LOG")),
             qPrintable(name));
}

void TestPACaptureLogger::partThatCannotBeCreatedStartsNothing()
{
    Connect(1 * kMiB);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.logger.SetFolder(home.path() + QStringLiteral("/no such folder/"));
    page.logger.SetFilePrefix(QStringLiteral("TestBus"));
    standIn.clearLog();
    QVERIFY(page.Start(PACapture::LoggerMode));
    QVERIFY(page.WaitForEnd());
    QCOMPARE(page.failures.size(), 1);
    QVERIFY2(page.failures[0].contains(QLatin1String("log file")), qPrintable(page.failures[0]));
    QCOMPARE(page.setRunningCount.load(), 0);
    QVERIFY(standIn.log({"paSetSampleRate", "paInitReadQueue"}).isEmpty());
}

void TestPACaptureLogger::partThatCannotBeClosedEndsTheRun()
{
    Connect(12 * kMiB);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.logger.SetFolder(folder);
    page.logger.SetFilePrefix(QStringLiteral("TestBus"));
    page.logger.SetSplitSizeMiB(10);
    // The first part is open; then its folder goes and a file takes its name.
    page.onSetRunning = [&](PACapture *) {
        QDir().rename(folder, folder.chopped(1) + QStringLiteral(".aside"));
        QFile blocker(folder.chopped(1));
        blocker.open(QIODevice::WriteOnly);
    };
    QVERIFY(page.Start(PACapture::LoggerMode));
    QVERIFY(page.WaitForEnd(60000));
    QCOMPARE(page.failures.size(), 1);
    QVERIFY2(page.failures[0].contains(QLatin1String("closed")), qPrintable(page.failures[0]));
    // The part stays with its data under its working name.
    const QStringList kept = LogFiles(folder.chopped(1) + QStringLiteral(".aside"));
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept[0].endsWith(QLatin1String("_0.tmp")));
    QVERIFY(QFileInfo(folder.chopped(1) + QStringLiteral(".aside/") + kept[0]).size() >= 11 * kMiB);
    QFile::remove(folder.chopped(1));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPACaptureLogger)
#include "TestPACaptureLogger.moc"
