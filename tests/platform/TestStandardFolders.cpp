/*
 * Checks two platform functions against the running process: the application folder against the
 * executable's own path, and the documents folder against a temporary HOME.
 */
#include "TestSuites.h"

#include "platform/StandardFolders.h"

#include <QtTest>

using namespace platform;

class TestStandardFolders : public QObject
{
    Q_OBJECT

private slots:
    void applicationFolderIsExecutablesFolder();
    void documentsLocationFollowsHome();
};

void TestStandardFolders::applicationFolderIsExecutablesFolder()
{
    const QString folder = applicationFolder();
    QCOMPARE(folder, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    QVERIFY(!folder.endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestStandardFolders::documentsLocationFollowsHome()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The trailing slash checks that the result is still the plain path, without a doubled
    // separator.
    qputenv("HOME", QFile::encodeName(home.path() + QStringLiteral("/")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));

    const QString documents = documentsLocation();

    // The environment is restored before the comparison, because a failing QCOMPARE returns at
    // once and would leave the changed HOME to later code.
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(documents, home.filePath(QStringLiteral("Documents")));
}

LUMIDEX_TEST_GUILESS_MAIN(TestStandardFolders)
#include "TestStandardFolders.moc"
