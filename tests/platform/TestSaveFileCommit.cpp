#include "TestSuites.h"

#include "platform/SaveFileCommit.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

// A save replaces the old file only when all of the new bytes are on disk;
// a full disk is a file-size limit on this process.
class TestSaveFileCommit : public QObject
{
    Q_OBJECT

private slots:
    void commit_data();
    void commit();
    void unopenedFileIsNotCommitted();
};

void TestSaveFileCommit::commit_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("limit"); // -1: none
    QTest::addColumn<bool>("saved");

    QTest::newRow("small file, room") << 1000 << qint64(-1) << true;
    QTest::newRow("large file, room") << 5000000 << qint64(-1) << true;
    // The bytes sit in the file's buffer until the commit writes them.
    QTest::newRow("buffered bytes do not fit") << 1000 << qint64(100) << false;
    QTest::newRow("direct writes do not fit") << 5000000 << qint64(1000000) << false;
    QTest::newRow("exactly the limit") << 1000 << qint64(1000) << true;
}

void TestSaveFileCommit::commit()
{
    QFETCH(int, bytes);
    QFETCH(qint64, limit);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("file.vxr");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const QByteArray data(bytes, 'x');
    bool ok = false;
    QString error;
    {
        FileSizeLimit full(limit);
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A write that does not fit comes back short, as the callers check.
        ok = file.write(data) == data.size() && platform::commitSaveFile(file);
        error = file.errorString();
    }
    QCOMPARE(ok, saved);
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), saved ? data : QByteArray("old contents"));
    if (!saved)
        QVERIFY(!error.isEmpty());
    // Nothing but the file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file.vxr"});
}

void TestSaveFileCommit::unopenedFileIsNotCommitted()
{
    QSaveFile file(QDir::tempPath() + "/never-opened.vxr");
    QVERIFY(!platform::commitSaveFile(file));
    QVERIFY(!QFile::exists(file.fileName()));
}

LUMIDEX_TEST_GUILESS_MAIN(TestSaveFileCommit)
#include "TestSaveFileCommit.moc"
