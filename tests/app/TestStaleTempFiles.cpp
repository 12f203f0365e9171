/*
 * Checks which entries of the temporary folder the clean-up removes: files named after one of two
 * program names plus a suffix go, while other files and a folder with such a name stay.
 */
#include "TestSuites.h"

#include "app/core/StaleTempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStaleTempFiles : public QObject
{
    Q_OBJECT

private slots:
    void removesOnlyTheOldRunsFiles();
};

void TestStaleTempFiles::removesOnlyTheOldRunsFiles()
{
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    // Confirms that TMPDIR has taken effect before anything is deleted.
    QCOMPARE(QDir::tempPath(), QDir(tmp.path()).canonicalPath());
    const QStringList stale{"Zelto Tracemole.1234", "Zelto Logic Analyzer.tmp"};
    // The last name lacks the dot and suffix, which is enough to keep it.
    const QStringList kept{"Zelto Other.tmp", "notes.txt", "Zelto Tracemole"};
    for (const QString &name : stale + kept) {
        QFile file(tmp.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(tmp.path()).mkdir("Zelto Logic Analyzer.dir"));
    removeStaleTempFiles();
    for (const QString &name : stale)
        QVERIFY2(!QFile::exists(tmp.filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(tmp.filePath(name)), qPrintable(name));
    QVERIFY(QFileInfo(tmp.filePath("Zelto Logic Analyzer.dir")).isDir());
}

LUMIDEX_TEST_GUILESS_MAIN(TestStaleTempFiles)
#include "TestStaleTempFiles.moc"
