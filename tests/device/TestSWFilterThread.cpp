// One software filter run: the backup of the unfiltered rows, the rebuild
// from it, and the refusals that leave the store as it was.

#include "TestSuites.h"

#include "device/core/SWFilterThread.h"
#include "waveform/core/WaveformStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the store's content with one-byte rows, row i at time i * step picoseconds. The store
// is mapped last, when all rows are in, so that Levels() and the filter can read them.
void Fill(WaveformStore &store, const QVector<quint8> &levels, quint64 step)
{
    store.Clear();
    store.SetGeometry(8);
    for (int i = 0; i < levels.size(); ++i) {
        const quint8 row = levels[i];
        store.AppendRecord(quint64(i) * step, &row);
    }
    store.MapForReading();
}

// Reads all rows back as plain values, so a test can compare the whole store in one step.
QVector<quint8> Levels(WaveformStore &store)
{
    QVector<quint8> levels;
    for (qint64 i = 0; i < store.RecordCount(); ++i) {
        quint8 row = 0;
        store.GetSampleRow(i, &row);
        levels << row;
    }
    return levels;
}

// Row count and geometry are taken from the store now, so it must be filled first. The job keeps a
// pointer to the store, which has to outlive the filter. Only the first channel is enabled.
SWFilterThread::Job JobFor(WaveformStore &store, const QString &backup, double width, bool save)
{
    SWFilterThread::Job job;
    job.store = &store;
    job.widthPs = width;
    job.saveBackup = save;
    job.rowCount = store.RecordCount();
    job.channelCount = store.ChannelCapacity();
    job.bytesPerRow = store.BytesPerRow();
    job.enables[0] = 1;
    job.backupPath = backup;
    return job;
}

} // namespace

class TestSWFilterThread : public QObject
{
    Q_OBJECT

private slots:
    void filtersAndRestores();
    void mismatchedBackupRefused();
    void backupThatCannotBeWritten();
    void runsOnItsThread();

private:
    // The folder is removed with the test object. Each test uses its own file name, so no test
    // finds another's backup.
    QTemporaryDir dir;
};

void TestSWFilterThread::filtersAndRestores()
{
    WaveformStore store;
    // A 100 ps pulse among 10 us levels (rows 2 to 3).
    Fill(store, {0, 0, 1, 0, 0, 1, 1}, 100);
    const QString backup = dir.filePath(QStringLiteral("a.bin"));
    // The high level lasts from 200 to 300 ps, shorter than the width of 150, and is removed. The
    // one from 500 ps has no falling edge before the data ends and stays.
    SWFilterThread first(JobFor(store, backup, 150, true));
    first.Filter();
    QVERIFY(first.BackupWritten());
    QVERIFY(first.Rebuilt());
    QCOMPARE(Levels(store), QVector<quint8>({0, 0, 0, 0, 0, 1, 1}));
    // Seven rows of one byte each, without a header.
    QCOMPARE(QFile(backup).size(), qint64(7));
    // A later run reads the unfiltered rows back, so width 0 restores them.
    SWFilterThread second(JobFor(store, backup, 0, false));
    second.Filter();
    QCOMPARE(Levels(store), QVector<quint8>({0, 0, 1, 0, 0, 1, 1}));
}

void TestSWFilterThread::mismatchedBackupRefused()
{
    WaveformStore other;
    Fill(other, {1, 1, 1}, 10);
    const QString backup = dir.filePath(QStringLiteral("b.bin"));
    // Only here to leave a backup of three rows behind, which cannot fit the four rows of the
    // second store.
    SWFilterThread save(JobFor(other, backup, 0, true));
    save.Filter();
    WaveformStore store;
    Fill(store, {0, 1, 0, 1}, 10);
    SWFilterThread run(JobFor(store, backup, 1000, false));
    QSignalSpy failed(&run, &SWFilterThread::sig_Failed);
    run.Filter();
    QVERIFY(!run.Rebuilt());
    QCOMPARE(failed.count(), 1);
    // Each level lasts 10 ps, far below the width of 1000, so a filter that had run would have
    // changed the rows.
    QCOMPARE(Levels(store), QVector<quint8>({0, 1, 0, 1}));
}

void TestSWFilterThread::backupThatCannotBeWritten()
{
    WaveformStore store;
    Fill(store, {0, 1, 0, 1}, 10);
    const QString backup = dir.filePath(QStringLiteral("c.bin"));
    // An older backup of the same size must not be taken for this one.
    {
        QFile old(backup);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("\x01\x01\x01\x01", 4);
    }
    // The folder "missing" is not there, so the backup cannot be created. Without one the rows
    // must not be filtered, as nothing could restore them.
    SWFilterThread::Job job = JobFor(store, dir.filePath(QStringLiteral("missing/c.bin")), 1000, true);
    SWFilterThread run(job);
    run.Filter();
    QVERIFY(!run.BackupWritten());
    QVERIFY(!run.Rebuilt());
    QCOMPARE(Levels(store), QVector<quint8>({0, 1, 0, 1}));
}

void TestSWFilterThread::runsOnItsThread()
{
    WaveformStore store;
    Fill(store, {0, 0, 0, 1, 1, 0}, 1000);
    // The high level lasts from 3000 to 5000 ps. These 2000 ps are below the width of 2500, so all
    // rows end at 0.
    SWFilterThread run(JobFor(store, dir.filePath(QStringLiteral("d.bin")), 2500, true));
    // QSignalSpy connects directly and so records signals from the filter's thread without an
    // event loop. The counts are read only after wait() has seen that thread end.
    QSignalSpy done(&run, &SWFilterThread::Done);
    QSignalSpy progress(&run, &SWFilterThread::sig_Update_Processing);
    // The other tests call Filter() on their own thread; here start() lets the filter's own thread
    // do the work.
    run.start();
    QVERIFY(run.wait(10000));
    QCOMPARE(done.count(), 1);
    QVERIFY(progress.count() >= 1);
    QCOMPARE(Levels(store), QVector<quint8>({0, 0, 0, 0, 0, 0}));
}

LUMIDEX_TEST_GUILESS_MAIN(TestSWFilterThread)
#include "TestSWFilterThread.moc"
