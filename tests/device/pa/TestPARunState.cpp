// The rules behind the logger and monitor windows and the run-mode
// settings: log part names and headers, the monitor's memory fill, its
// states and its wait after the trigger, and how stored values are read.

#include "TestHome.h"
#include "TestSuites.h"

#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/PARunModeSettings.h"

#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <limits>

// Checks the logger state, the monitor state and the stored run-mode values as plain objects, with
// no window or device. Each test builds its own state and drives it through setters; results come
// back as return values, as signals counted by QSignalSpy, or as little-endian fields at fixed
// offsets of the 160-byte log header. A slot ending in _data fills a table, and QtTest runs the
// slot of the same name without that ending once per row. The tests that make log names share one
// home folder, and a name depends on what is on disk there.
class TestPARunState : public QObject
{
    Q_OBJECT

private slots:
    void loggerHeaderBeforeARun();
    void loggerPartsOfARun();
    void splitDue_data();
    void splitDue();
    void checkHeader_data();
    void checkHeader();
    void partNamesStayApart();
    void transferRate_data();
    void transferRate();

    void memoryFill_data();
    void memoryFill();
    void waitSeconds_data();
    void waitSeconds();
    void waitsForDeviceStop_data();
    void waitsForDeviceStop();
    void postTriggerActions();
    void activityBar();
    void waitModeKeepsRepetition();

    void storedValues_data();
    void storedValues();

private:
    TestHome home;
};

namespace {
// Reading through a byte pointer needs no alignment and gives the same value on a big-endian host.
// The range is not checked: offset plus sizeof(T) must stay inside the array, so a qint64 can
// start at 152 at the latest in a 160-byte header.
template <typename T> T Field(const QByteArray &header, int offset)
{
    return qFromLittleEndian<T>(header.constData() + offset);
}
} // namespace

void TestPARunState::loggerHeaderBeforeARun()
{
    PALoggerState logger;
    const QByteArray header = logger.Header();
    QCOMPARE(header.size(), 160);
    // The smallest qint64 is what toJulianDay() gives for a null QDate. Offset 56 holds a Julian
    // day once a run has begun, so before a run it has to read as "no date", not as day 0.
    QCOMPARE(Field<qint64>(header, 40), std::numeric_limits<qint64>::min());
    QCOMPARE(Field<qint32>(header, 48), -1);
    QCOMPARE(Field<qint64>(header, 56), std::numeric_limits<qint64>::min());
    QCOMPARE(Field<qint32>(header, 64), -1);
}

void TestPARunState::loggerPartsOfARun()
{
    PALoggerState logger;
    logger.SetFolder(home.path());
    logger.SetProtocolId(1992);
    // The dot in the prefix matters: the change from .tmp to .LOG may touch only the last four
    // characters, and cutting at the first dot would lose "Two".
    logger.SetFilePrefix(QStringLiteral("Bus.Two"));
    logger.SetSplitSizeMiB(10);
    logger.SetSettingsBytes(QByteArray("abc"));
    // The spy has to be connected before BeginRun, or the signal sent there would go uncounted.
    QSignalSpy run(&logger, &PALoggerState::sig_Run);
    logger.BeginRun();
    QCOMPARE(run.count(), 1);
    QCOMPARE(run[0][0].toBool(), true);
    const QString first = logger.MakeLogFileName(false);
    QVERIFY(first.endsWith(QLatin1String("_0.tmp")));
    // The block is the settings bytes followed by the header: 3 + 160 = 163.
    QCOMPARE(logger.HeaderBlockSize(), 163);
    // Set before NextPartName on purpose: the size is still found at offset 88 after the logger
    // has moved on to part 1.
    logger.SetFileSize(12345);
    const QString closed = logger.NextPartName();
    QCOMPARE(closed, first.chopped(4) + QStringLiteral(".LOG"));
    QCOMPARE(logger.LastPartName(), closed);
    // The closed part's figures are in the header the engine wrote; the
    // logger is now on the next part.
    QCOMPARE(logger.PartNumber(), 1);
    QVERIFY(logger.MakeLogFileName(true).endsWith(QLatin1String("_1.LOG")));
    const QByteArray block = logger.HeaderBlock();
    QCOMPARE(block.left(3), QByteArray("abc"));
    // The header starts behind the three settings bytes, so they are cut off to let the offsets
    // below count from the header's own start.
    const QByteArray header = block.mid(3);
    QCOMPARE(Field<qint32>(header, 0), 160);
    // This is the tag CheckHeader looks for at offset 36; a header written without it would be
    // refused when read back.
    QCOMPARE(Field<quint16>(header, 36), quint16(5894));
    QCOMPARE(Field<qint32>(header, 68), 1992);
    QCOMPARE(Field<qint32>(header, 84), 1);
    QCOMPARE(Field<quint64>(header, 88), quint64(12345));
    QVERIFY(Field<qint64>(header, 56) == QDate::currentDate().toJulianDay());
    // A new protocol id starts the numbering again.
    logger.SetProtocolId(1993);
    QCOMPARE(logger.PartNumber(), 0);
}

// A part becomes due one whole MiB after the split size. With 10 set, 11 x 1,048,576 = 11,534,336
// bytes is due and one byte less is not. A split size of 0 turns splitting off whatever the size.
void TestPARunState::splitDue_data()
{
    QTest::addColumn<qint32>("split");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<bool>("due");
    // 64 bits wide because 100000 x 1,048,576 does not fit in 32 bits.
    const quint64 mib = 1048576;
    QTest::newRow("no split") << 0 << 100000 * mib << false;
    QTest::newRow("at the split size") << 10 << 10 * mib << false;
    QTest::newRow("below 11 MiB") << 10 << 11 * mib - 1 << false;
    QTest::newRow("at 11 MiB") << 10 << 11 * mib << true;
}

void TestPARunState::splitDue()
{
    QFETCH(qint32, split);
    QFETCH(quint64, bytes);
    QFETCH(bool, due);
    PALoggerState logger;
    logger.SetSplitSizeMiB(split);
    logger.SetFileSize(bytes);
    QCOMPARE(logger.SplitDue(), due);
}

void TestPARunState::checkHeader_data()
{
    QTest::addColumn<quint16>("tag");
    QTest::addColumn<bool>("taken");
    QTest::newRow("5894") << quint16(5894) << true;
    QTest::newRow("5895") << quint16(5895) << false;
    QTest::newRow("0") << quint16(0) << false;
}

void TestPARunState::checkHeader()
{
    QFETCH(quint16, tag);
    QFETCH(bool, taken);
    PALoggerState logger;
    const QByteArray before = logger.Header();
    // Filling with 0x11 makes the header differ from a fresh logger's, so the comparison at the
    // end shows whether the bytes were taken over. An accepted header replaces the whole 160
    // bytes; a refused one must change nothing.
    QByteArray header(160, '\x11');
    qToLittleEndian<quint16>(tag, header.data() + 36);
    QCOMPARE(logger.CheckHeader(header.constData()), taken);
    QCOMPARE(logger.Header(), taken ? header : before);
}

void TestPARunState::partNamesStayApart()
{
    // Parts named in the same second: a name already on disk is not used
    // again.
    PALoggerState logger;
    logger.SetFolder(home.path());
    logger.SetFilePrefix(QStringLiteral("Same"));
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        const QString name = logger.MakeLogFileName(false);
        QFile file(name);
        // The file must exist before the next name is asked for, since the logger avoids names by
        // looking at the disk. NewOnly makes the open fail if the name was there already.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        names << name;
    }
    QCOMPARE(names.size(), 3);
    QVERIFY(names[0] != names[1] && names[1] != names[2] && names[0] != names[2]);
    for (const QString &name : names)
        QFile::remove(name);
}

// The rate is KiB per whole second, with the milliseconds cut off first: 3 MiB is 3072 KiB, 2999
// ms counts as 2 s, which gives 1536. Below 1000 ms there are zero seconds to divide by, and the
// rate is 0.
void TestPARunState::transferRate_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint32>("rate");
    QTest::newRow("within the first second") << quint64(4 << 20) << 999ll << 0;
    QTest::newRow("two seconds") << quint64(4 << 20) << 2000ll << 2048;
    QTest::newRow("whole seconds only") << quint64(3 << 20) << 2999ll << 1536;
}

void TestPARunState::transferRate()
{
    QFETCH(quint64, bytes);
    QFETCH(qint64, elapsed);
    QFETCH(qint32, rate);
    PALoggerState logger;
    logger.BeginRun();
    logger.SetFileSize(bytes);
    QCOMPARE(logger.UpdateTransferRate(elapsed), rate);
    QCOMPARE(Field<qint32>(logger.Header(), 80), rate);
}

// The word counts units of 16 bytes and the result is a percentage: 65,536 x 16 is 1 MiB, 1 % of
// 100 MiB. 6000 x 16 = 96,000 bytes is under 0.1 % but shows as 1, so that a little data differs
// from none. A memory size of 0 gives 0 instead of a division by zero.
void TestPARunState::memoryFill_data()
{
    QTest::addColumn<quint32>("word40");
    QTest::addColumn<qint32>("mib");
    QTest::addColumn<qint32>("fill");
    QTest::newRow("1 MiB of 100 MiB") << 65536u << 100 << 1;
    QTest::newRow("a little: at least 1") << 6000u << 100 << 1;
    QTest::newRow("nothing") << 0u << 100 << 0;
    QTest::newRow("half") << 32768u * 100 << 100 << 50;
    // word 40 x 160,000 needs more than 32 bits.
    QTest::newRow("1 GiB of 1 GiB") << 67108864u << 1024 << 100;
    QTest::newRow("no memory") << 65536u << 0 << 0;
}

void TestPARunState::memoryFill()
{
    QFETCH(quint32, word40);
    QFETCH(qint32, mib);
    QFETCH(qint32, fill);
    QCOMPARE(PAMonitorState::MemoryFill(word40, mib), fill);
}

// Values are clamped to 1..300 seconds.
void TestPARunState::waitSeconds_data()
{
    QTest::addColumn<qint32>("in");
    QTest::addColumn<qint32>("stored");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("negative") << -4 << 1;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("300") << 300 << 300;
    QTest::newRow("1000") << 1000 << 300;
}

void TestPARunState::waitSeconds()
{
    QFETCH(qint32, in);
    QFETCH(qint32, stored);
    PAMonitorState monitor;
    monitor.SetWaitSeconds(in);
    QCOMPARE(monitor.WaitSeconds(), stored);
}

// In wait mode 0 the action plays no part: the first row waits although its action is the one that
// stops at once in mode 1. In mode 1 only action 0 leaves the stop to the device.
void TestPARunState::waitsForDeviceStop_data()
{
    QTest::addColumn<qint32>("waitMode");
    QTest::addColumn<qint32>("action");
    QTest::addColumn<bool>("waits");
    QTest::newRow("wait for stop") << 0 << 1 << true;
    QTest::newRow("trigger, fill then stop") << 1 << 0 << true;
    QTest::newRow("trigger, stop at once") << 1 << 1 << false;
    QTest::newRow("trigger, wait seconds") << 1 << 2 << false;
}

void TestPARunState::waitsForDeviceStop()
{
    QFETCH(qint32, waitMode);
    QFETCH(qint32, action);
    QFETCH(bool, waits);
    PAMonitorState monitor;
    monitor.SetWaitMode(waitMode, true, 3);
    monitor.SetTriggeredAction(action);
    QCOMPARE(monitor.WaitsForDeviceStop(), waits);
}

void TestPARunState::postTriggerActions()
{
    PAMonitorState monitor;
    QSignalSpy run(&monitor, &PAMonitorState::sig_Run);
    // Stop at once: every post-trigger state asks for the stop again (the
    // window acts on the first only).
    monitor.SetTriggeredAction(PAMonitorState::StopAtOnce);
    monitor.SetState(PAMonitorState::PostTrigger);
    monitor.SetState(PAMonitorState::PostTrigger);
    QCOMPARE(run.count(), 2);
    QCOMPARE(run[0][0].toBool(), false);
    // Drops the two stop requests from above so that the counts below start from 0.
    run.clear();
    // Wait two seconds: four ticks; repeated post-trigger states do not
    // restart the count.
    monitor.SetTriggeredAction(PAMonitorState::WaitThenStop);
    // Two seconds are four half-second ticks. The trace is tick 1, a repeated state, ticks 2 and 3
    // with no signal yet, then the stop on tick 4. Had the repeated state restarted the count,
    // tick 4 would be its third and nothing would be sent.
    monitor.SetWaitSeconds(2);
    monitor.SetState(PAMonitorState::PostTrigger);
    monitor.HalfSecondTick();
    monitor.SetState(PAMonitorState::PostTrigger);
    monitor.HalfSecondTick();
    monitor.HalfSecondTick();
    QCOMPARE(run.count(), 0);
    monitor.HalfSecondTick();
    QCOMPARE(run.count(), 1);
    QVERIFY(!monitor.Counting());
    // A tick after the count has ended must not ask for a second stop.
    monitor.HalfSecondTick();
    QCOMPARE(run.count(), 1);
    // Other states and actions start nothing.
    monitor.SetTriggeredAction(PAMonitorState::FillThenStop);
    monitor.SetState(PAMonitorState::PostTrigger);
    QVERIFY(!monitor.Counting());
    QCOMPARE(run.count(), 1);
}

// The activity is the distance the write pointer moved since the last call, in either direction,
// capped at 100. The cap does not touch the remembered position: after 300 was shown as 100,
// moving to 340 gives 40. Going back from 340 to 330 gives 10.
void TestPARunState::activityBar()
{
    PAMonitorState monitor;
    monitor.SetWritePointer(300);
    QCOMPARE(monitor.TakeActivity(), 100);
    monitor.SetWritePointer(340);
    QCOMPARE(monitor.TakeActivity(), 40);
    QCOMPARE(monitor.TakeActivity(), 0);
    monitor.SetWritePointer(330);
    QCOMPARE(monitor.TakeActivity(), 10);
}

void TestPARunState::waitModeKeepsRepetition()
{
    PAMonitorState monitor;
    monitor.SetWaitMode(1, true, 7);
    QVERIFY(monitor.Repetitive());
    QCOMPARE(monitor.RepeatCount(), 7);
    // Mode 0 switches repetition off even though true is passed, and the 9 is ignored: the earlier
    // count of 7 survives for a return to mode 1.
    monitor.SetWaitMode(0, true, 9);
    QVERIFY(!monitor.Repetitive());
    QCOMPARE(monitor.RepeatCount(), 7);
}

// Values outside the known range read as 0, which stands for no mode and no split. Index 3 means
// 1000 MiB, not 1024.
void TestPARunState::storedValues_data()
{
    QTest::addColumn<qint32>("mode");
    QTest::addColumn<qint32>("split");
    QTest::addColumn<int>("readMode");
    QTest::addColumn<qint32>("splitMiB");
    QTest::newRow("logger, 1 GB") << 1 << 3 << 1 << 1000;
    QTest::newRow("monitor, no split") << 2 << 0 << 2 << 0;
    QTest::newRow("mode 3 and index 6") << 3 << 6 << 0 << 0;
    QTest::newRow("negative values") << -1 << -2 << 0 << 0;
}

void TestPARunState::storedValues()
{
    QFETCH(qint32, mode);
    QFETCH(qint32, split);
    QFETCH(int, readMode);
    QFETCH(qint32, splitMiB);
    // Zeroed so that the block holds nothing but the two values written below.
    quint8 block[400] = {};
    PARunModeSettings::SetInt(block, PARunModeSettings::OperationMode, mode);
    PARunModeSettings::SetInt(block, PARunModeSettings::LogSplitSizeIndex, split);
    QCOMPARE(PARunModeSettings::Mode(block), readMode);
    QCOMPARE(PARunModeSettings::SplitSizeMiB(PARunModeSettings::SplitSizeIndex(block)), splitMiB);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPARunState)
#include "TestPARunState.moc"
