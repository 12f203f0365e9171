/*
 * Runs the folder scan on a temporary folder of plug-in copies and on the program's own plug-in
 * folder, then checks the catalogue, the returned counts and the cache file. Copies of one test
 * plug-in stand in for different decoders, and each load of it adds a line to a log that
 * LoggedLoads counts. Each test makes its own cSysEnv, so what one scan knows about earlier ones
 * comes through DecodeEnv.vxr in the working directory. Tests compare log counts before and after
 * a scan, because the log grows through the whole run.
 */
#include "TestHome.h"
#include "TestSuites.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginScan.h"
#include "platform/StandardFolders.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
const QString kFixture = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/Test Decoder@Test Display.so");
const QString kNotAPlugin = QStringLiteral(LUMIDEX_TEST_PLUGIN_DIR "/NotAPlugin.so");
} // namespace

class TestDecoderPluginScan : public QObject
{
    Q_OBJECT

private:
    TestHome m_home;
    QTemporaryDir m_folder;
    QString m_log;

    // Counts line ends, one for each logged load. A log that does not exist yet counts as 0 loads.
    int LoggedLoads() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().count('\n');
    }
    QString Plugin(const QString &fileName) const { return m_folder.path() + "/" + fileName; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_folder.isValid());
        m_log = m_home.path() + "/loads.log";
        // The variable has to be set before the first scan, or the loads of that scan would be
        // missing from the log.
        qputenv("LUMIDEX_TEST_PLUGIN_LOG", m_log.toLocal8Bit());
        // Copies of the test plug-in named by their file names, and files
        // that are no plug-ins.
        for (const char *name : {"Zeta.so", "Nand Flash.so", "alpha@Alpha Display.so", "Dup@One.so",
                                 "Dup@Two.so", "nameless.so"})
            QVERIFY(QFile::copy(kFixture, Plugin(name)));
        QVERIFY(QFile::copy(kNotAPlugin, Plugin("junk.so")));
        QVERIFY(QFile::copy(kFixture, Plugin("readme.txt")));
        // The folder now holds nine entries: six named copies, junk.so, readme.txt and this link
        // to a plug-in that is already there.
        QVERIFY(QFile::link(Plugin("Zeta.so"), Plugin("link.so")));
    }

    void testScanListsThePlugins()
    {
        cSysEnv env;
        const PluginScanStats stats = ScanDecoderPlugins(env, m_folder.path());
        // Five listed and two skipped make seven of the nine entries; readme.txt and link.so enter
        // neither count.
        QCOMPARE(stats.listed, 5);
        QCOMPARE(stats.skipped, 2); // nameless.so and junk.so
        const QList<DecoderPluginEntry> plugins = DecoderPlugins();
        QStringList names, displays, files;
        for (const DecoderPluginEntry &e : plugins) {
            names << e.name;
            displays << e.displayName;
            files << QFileInfo(e.path).fileName();
        }
        // Sorting ignores case, so alpha comes before Dup. The name is the part before the @ and
        // the display name the part after it; without an @ one text serves as both, and only the
        // name is normalised to NAND Flash.
        QCOMPARE(names, QStringList({"alpha", "Dup", "Dup", "NAND Flash", "Zeta"}));
        QCOMPARE(displays, QStringList({"Alpha Display", "One", "Two", "Nand Flash", "Zeta"}));
        // Two plug-ins of one name each keep their own file.
        QCOMPARE(files, QStringList({"alpha@Alpha Display.so", "Dup@One.so", "Dup@Two.so", "Nand Flash.so",
                                     "Zeta.so"}));
        QCOMPARE(plugins[0].path, Plugin("alpha@Alpha Display.so"));
    }

    void testCacheAnswersWithoutLoading()
    {
        cSysEnv env;
        ScanDecoderPlugins(env, m_folder.path());
        const int loads = LoggedLoads();
        QVERIFY(loads > 0);
        const PluginScanStats again = ScanDecoderPlugins(env, m_folder.path());
        // A file without a name leaves nothing to reuse, so it is asked again at each scan, while
        // the five listed plug-ins are answered from the cache.
        QCOMPARE(again.loaded, 2);          // only the two files that give no name
        QCOMPARE(LoggedLoads(), loads + 1); // nameless.so; junk.so writes no log
        QCOMPARE(DecoderPlugins().size(), 5);

        DecodePluginRecord record;
        std::memset(&record, 0, sizeof record);
        cSysEnv cache;
        QCOMPARE(cache.OpenFile(GetWorkingDirectory() + "DecodeEnv.vxr", true), 0);
        // Records are stored under the full path of the plug-in, and the file size kept in them
        // shows later whether the file has changed.
        QCOMPARE(cache.ReadBytes(Plugin("alpha@Alpha Display.so"), &record, int(sizeof record)), 0);
        QCOMPARE(record.i64FileSize, QFileInfo(Plugin("alpha@Alpha Display.so")).size());
        QCOMPARE(QByteArray(record.szName), QByteArray("alpha"));
        QCOMPARE(QByteArray(record.szDisplayName), QByteArray("Alpha Display"));
    }

    void testGrownFileIsAskedAgain()
    {
        cSysEnv env;
        ScanDecoderPlugins(env, m_folder.path());
        QFile zeta(Plugin("Zeta.so"));
        QVERIFY(zeta.open(QIODevice::Append));
        zeta.write("tail");
        // Closing writes out the four added bytes, so the next scan sees the new size.
        zeta.close();
        const int loads = LoggedLoads();
        const PluginScanStats stats = ScanDecoderPlugins(env, m_folder.path());
        // The two nameless files plus Zeta.so, whose size no longer matches its record.
        QCOMPARE(stats.loaded, 3);
        QCOMPARE(LoggedLoads(), loads + 1 + 2); // nameless.so, and Zeta.so twice (name, display name)
        DecodePluginRecord record;
        cSysEnv cache;
        cache.OpenFile(GetWorkingDirectory() + "DecodeEnv.vxr", true);
        cache.ReadBytes(Plugin("Zeta.so"), &record, int(sizeof record));
        QCOMPARE(record.i64FileSize, zeta.size());
    }

    void testProgramFolderHoldsTheSpmiPlugin()
    {
        QCOMPARE(DefaultPluginFolder(), platform::applicationFolder() + "/" LUMIDEX_PLUGIN_SUBDIR "/");
        // The folder depends on the pointer size of the build: 8 bytes gives the x64 folder.
        QVERIFY(DefaultPluginFolder().endsWith(sizeof(void *) == 8 ? "/plugin/x64/" : "/bin/plugin/"));
        cSysEnv env;
        ScanDecoderPlugins(env);
        QCOMPARE(FindPluginFile("MIPI SPMI"), DefaultPluginFolder() + "VxMipiSpmi.so");
    }

    void testWorkingDirectoryIsNotScanned()
    {
        // A library planted in the current directory's plug-in folder is
        // never loaded.
        QTemporaryDir cwd;
        QVERIFY(QDir().mkpath(cwd.path() + "/" LUMIDEX_PLUGIN_SUBDIR));
        QVERIFY(QFile::copy(kFixture, cwd.path() + "/" LUMIDEX_PLUGIN_SUBDIR "/Planted.so"));
        const QString old = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        cSysEnv env;
        ScanDecoderPlugins(env);
        // Restored before the checks, because a failing check returns at once and would leave the
        // process in a folder that is about to be removed.
        QDir::setCurrent(old);
        QCOMPARE(FindPluginFile("Planted"), QString());
        // Without this check an empty catalogue would pass the one above.
        QVERIFY(!FindPluginFile("MIPI SPMI").isEmpty());
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestDecoderPluginScan)
#include "TestDecoderPluginScan.moc"
