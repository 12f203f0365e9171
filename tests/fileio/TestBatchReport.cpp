// The batch export of decode reports, over page files the tests make: SPMI
// pages decoded and saved by a real LA page, a protocol-analyzer page, a
// damaged page and old ".law" files. The batch reads and decodes them
// without widgets on its own thread; its reports must equal, byte for byte,
// the report the page itself decoded and saved. Bad input ends in the
// dialog's error lines, never in a lost or replaced user file.

#include "LawFileFixture.h"
#include "ModalDriver.h"
#include "SpmiLaPage.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "WitnessFiles.h"

#include "app/core/EnvSettings.h"
#include "app/core/RecentFileLists.h"
#include "app/core/WorkingFolders.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginScan.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "decode/core/ReportSaveOptions.h"
#include "device/core/DemoMode.h"
#include "fileio/core/BatchConvertThread.h"
#include "fileio/ui/BatchConvertDlg.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// The name has a blank but none of the characters that report names replace, so the file names
// expected below carry it unchanged.
const QString kSpmi = QStringLiteral("MIPI SPMI");

// A file that cannot be opened gives the same empty array as an empty file, so a comparison of two
// results proves something only when one side is known to hold data.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held and counts a short write as a failure. The file closes when the
// function returns, so a later ReadAll sees all of the bytes.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The files of a folder, sorted.
QStringList FilesIn(const QString &folder)
{
    // Folders are listed along with files, so an unexpected subfolder fails a comparison too. The
    // sort is by character code: capitals come before small letters, which puts "old.VKW" ahead of
    // "old.law".
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// A run of the worker, waited for, with its error lines as the dialog
// collects them.
struct Run
{
    // The constructor does the whole run and returns when the worker has ended, so a test reads
    // the members as plain results. onError is called for each error line while the worker is
    // still at work, which lets a test act in the middle of a run.
    explicit Run(const BatchSettings &settings,
                 std::function<void(BatchConvertThread &, int, QString)> onError = {})
    {
        BatchConvertThread worker(settings);
        // The direct connection calls the lambda on the thread that emits. A queued one would need
        // this thread's event loop, which does not turn while wait() blocks, and the errors would
        // not arrive in time. The members written here need no lock, because they are read only
        // after the wait.
        QObject::connect(
            &worker, &BatchConvertThread::sig_Error, &worker,
            [&](int code, QString file) {
                errors += BatchConvertThread::ErrorText(code, file);
                codes << code;
                if (onError)
                    onError(worker, code, file);
            },
            Qt::DirectConnection);
        QSignalSpy progress(&worker, &BatchConvertThread::sig_UpdateProgress);
        worker.start();
        // The wait is limited to two minutes and gives false beyond that, so the tests check
        // finished before they look at errors or reports.
        finished = worker.wait(120000);
        if (!progress.isEmpty())
            lastStage = progress.last().at(1).toInt();
    }
    bool finished = false;
    QString errors;
    QList<int> codes;
    int lastStage = -1;
};

} // namespace

// The input files are made once in initTestCase and shared by all cases, so a case must not change
// them. The output folder is emptied before each data row, which lets a case compare the folder's
// full listing instead of looking for single files.
class TestBatchReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void reportsEqualThePageRoad_data();
    void reportsEqualThePageRoad();
    void templateDecodesEveryFile();
    void mergedReports_data();
    void mergedReports();
    void mergedOutputThatCannotBeMade();
    void lawInputs_data();
    void lawInputs();
    void badInput_data();
    void badInput();
    void stopEndsAfterTheCurrentLabel_data();
    void stopEndsAfterTheCurrentLabel();
    void reportNames_data();
    void reportNames();
    void dialogOverThreeFilesOneFailing();
    void toolbarOpensTheDialog();

private:
    // An SPMI page decoded by the page itself (its label the decoder's), saved
    // as a page file; report gets the page's own report saved with options.
    // An SPMI page decoded by the page itself (the decode labels picked from
    // its menu), saved as a page file, with its own reports saved as the
    // page saves them (m_reports); foreign names a copy whose label 'from the
    // last' names a decoder this program lacks. One page lives at a time.
    QString MakeSpmiPage(const QString &name, int repeats, int labels = 1, const QString &foreign = QString(),
                         int fromTheLast = 0);
    QString MakePaPage(const QString &name);
    // The page's own report of its last decode label, as its save writes it.
    QByteArray PageReport(const QString &page, bool csv = true, bool timeColumn = true,
                          bool header = true) const;
    // Settings that write into m_out and leave the other fields at their defaults. Cases that set
    // nothing more rely on those defaults giving one CSV report per input and decoder, with time
    // column and header.
    BatchSettings Settings(const QStringList &files) const;

    QScopedPointer<TestHome> m_home;
    QTemporaryDir m_inputs;
    QTemporaryDir m_out;
    // Keyed by page path and three digits for csv, time column and header: "<path>|101" is the CSV
    // report without the time column but with its header.
    std::map<QString, QByteArray> m_reports;
    QString m_spmi2, m_spmi3, m_twoLabels, m_pa, m_damaged, m_foreign;
};

// The settings folder is put in place before the settings are reloaded and any page is made, since
// the later steps work with what was loaded. The pointer types are registered because Qt can pass
// an argument through a queued signal only if its type is known to the meta-type system.
void TestBatchReport::initTestCase()
{
    m_home.reset(new TestHome);
    QVERIFY(m_home->UseSettingsFolderAsWorkingDirectory());
    ReloadEnvSettings();
    qRegisterMetaType<QAbstractTableModel *>();
    qRegisterMetaType<int *>("int*");
    SetDecoderPlugins({});
    QVERIFY(m_inputs.isValid() && m_out.isValid());
    m_spmi2 = MakeSpmiPage("run2.VKW", 2);
    m_foreign = m_inputs.filePath("foreign.VKW");
    // The foreign file is a copy of run3 with its only label renamed, so it holds the same samples
    // as m_spmi3. templateDecodesEveryFile depends on this when it takes run3's report as the
    // expected one.
    m_spmi3 = MakeSpmiPage("run3.VKW", 3, 1, m_foreign, 0);
    m_twoLabels = m_inputs.filePath("twice.VKW");
    // Two labels are added and the one before the last is renamed in the copy. In twice.VKW the
    // first label therefore fails to decode while the second still can, which the stop test needs.
    QVERIFY(!MakeSpmiPage("twice-own.VKW", 2, 2, m_twoLabels, 1).isEmpty());
    m_pa = MakePaPage("capture.VKW");
    // Half of a valid page file: its beginning is what a page file begins with, and the data
    // breaks off later on.
    const QByteArray whole = ReadAll(m_spmi2);
    m_damaged = m_inputs.filePath("cut.VKW");
    QVERIFY(WriteAll(m_damaged, whole.left(whole.size() / 2)));
    QVERIFY(!m_spmi2.isEmpty() && !m_spmi3.isEmpty() && !m_twoLabels.isEmpty() && !m_foreign.isEmpty());
}

void TestBatchReport::cleanupTestCase()
{
    m_reports.clear();
}

// Qt Test calls this before every data row, not just once per test function, so reports of one row
// cannot show up in the listing of the next. The folder is made again under the same path, which
// m_out goes on using.
void TestBatchReport::init()
{
    // Each case writes into an empty output folder.
    QVERIFY(QDir(m_out.path()).removeRecursively() && QDir().mkpath(m_out.path()));
}

// Returns the path of the saved page, or an empty string as soon as a step fails. The order
// matters: decode, save the page, save its reports, and only then rename a label for the foreign
// copy, so that the page file and the reports carry the real decoder name.
QString TestBatchReport::MakeSpmiPage(const QString &name, int repeats, int labels, const QString &foreign,
                                      int fromTheLast)
{
    SpmiLaPage made(repeats);
    LaSubWindow *page = made.page.get();
    page->resize(1200, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        return QString();
    int label = -1;
    for (int i = 0; i < labels; ++i) {
        // The page takes a new label only once the decodes running end (its
        // add button is off meanwhile; a label added then stays undecoded).
        if (!QTest::qWaitFor([&] { return made.Area()->OutstandingDecodeRuns() == 0; }, 20000))
            return QString();
        label = made.AddDecodeLabel(kSpmi);
    }
    if (label < 0)
        return QString();
    WaveformArea *area = made.Area();
    // No outstanding runs is not enough as a sign of success, since it holds for a label that was
    // never decoded too. The handler and its report may be null, and a report without rows would
    // make the later comparisons worthless, so all of these are ruled out.
    const auto decoded = [&] {
        LaDecodeHandler *handler = area->DecodeHandler(label);
        return area->OutstandingDecodeRuns() == 0 && handler && handler->Report() &&
               handler->Report()->RowCount() > 0;
    };
    if (!QTest::qWaitFor(decoded, 20000))
        return QString();
    const QString path = m_inputs.filePath(name);
    if (!WriteAll(path, WitnessFiles::PageFile(*page, false)))
        return QString();

    // The page's own road: the report its label's handler holds, saved as
    // the page's report save does.
    const LaDecodeReport *report = area->DecodeHandler(label)->Report();
    // Saves all eight combinations of format, time column and header. Each one overwrites the same
    // scratch file and is read back at once, so only the copies in m_reports last.
    for (const bool csv : {true, false}) {
        for (const bool time : {true, false}) {
            for (const bool header : {true, false}) {
                ReportSaveOptions o;
                o.fileName = m_inputs.filePath("page-road");
                o.lineCount = report->RowCount();
                o.columnCount = report->ColumnCount();
                // This points into the live page's model and copies nothing, so the page has to
                // exist until the save calls below have returned.
                o.cursorTable = reinterpret_cast<const quint8 *>(&area->Model().cursors.info);
                o.csv = csv;
                // The first column to save: -1 includes the time column and 1 leaves it out.
                o.columnFrom = time ? -1 : 1;
                o.noHeader = !header;
                if (!(csv ? report->SaveAsCsv(o.fileName, o, nullptr)
                          : report->SaveAsTxt(o.fileName, o, nullptr)))
                    return QString();
                m_reports[QStringLiteral("%1|%2%3%4").arg(path).arg(csv).arg(time).arg(header)] =
                    ReadAll(o.fileName);
            }
        }
    }

    if (!foreign.isEmpty()) {
        // Counts back from the label added last: with two labels, fromTheLast 1 picks the first of
        // them and 0 the second.
        CHINFO &info = area->Model().labels.Label(label - fromTheLast);
        char own[sizeof info.szDecodeName];
        std::memcpy(own, info.szDecodeName, sizeof own);
        // The whole array is cleared first, so no bytes of the old name remain behind the new one
        // in the saved file. The new name must fit the array with its terminator, because strcpy
        // does not check the length.
        std::memset(info.szDecodeName, 0, sizeof info.szDecodeName);
        std::strcpy(info.szDecodeName, "Gone Decoder");
        const QByteArray bytes = WitnessFiles::PageFile(*page, false);
        // The real name is put back before the result is checked, so the page is whole again on
        // the failure path too.
        std::memcpy(info.szDecodeName, own, sizeof own);
        if (bytes.isEmpty() || !WriteAll(foreign, bytes))
            return QString();
    }
    page->hide();
    return path;
}

// A combination that was not saved gives an empty array, not a test failure, so a mistyped key
// shows up only in the comparison that follows.
QByteArray TestBatchReport::PageReport(const QString &page, bool csv, bool timeColumn, bool header) const
{
    const auto found =
        m_reports.find(QStringLiteral("%1|%2%3%4").arg(page).arg(csv).arg(timeColumn).arg(header));
    return found == m_reports.end() ? QByteArray() : found->second;
}

// Writes a header of the protocol-analyzer kind and two values after it, with no samples or decode
// labels. The bytes go to disk only after Finish has reported success; any failure returns an
// empty path.
QString TestBatchReport::MakePaPage(const QString &name)
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    PageFileHeader header;
    header.pageKind = PageKindProtocolAnalyzer;
    if (!WritePageFileHeader(out, header, PageKindProtocolAnalyzer, true))
        return QString();
    out << qint64(20161206) << qint32(0);
    if (!out.Finish())
        return QString();
    const QString path = m_inputs.filePath(name);
    return WriteAll(path, bytes) ? path : QString();
}

BatchSettings TestBatchReport::Settings(const QStringList &files) const
{
    BatchSettings settings;
    settings.files = files;
    // The closing slash is needed because report names are put directly behind this text, as the
    // "D/" cases of reportNames show.
    settings.outputDir = m_out.path() + "/";
    settings.separator = "//========%FileName%";
    return settings;
}

void TestBatchReport::reportsEqualThePageRoad_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<bool>("timeColumn");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("reportName");
    QTest::newRow("CSV, every column") << true << true << true << "run3._MIPI SPMI.CSV";
    QTest::newRow("CSV without the time column") << true << false << true << "run3._MIPI SPMI.CSV";
    QTest::newRow("TXT without the header") << false << true << false << "run3._MIPI SPMI.TXT";
}

void TestBatchReport::reportsEqualThePageRoad()
{
    QFETCH(bool, csv);
    QFETCH(bool, timeColumn);
    QFETCH(bool, header);
    QFETCH(QString, reportName);
    BatchSettings settings = Settings({m_spmi3});
    settings.csv = csv;
    settings.saveTimeColumn = timeColumn;
    settings.saveHeader = header;
    const Run run(settings);
    QVERIFY(run.finished);
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.lastStage, int(BatchConvertThread::StageFinished));
    QCOMPARE(FilesIn(m_out.path()), QStringList{reportName});

    const QByteArray expected = PageReport(m_spmi3, csv, timeColumn, header);
    // Guards against a hollow pass: a missing key in m_reports and a missing report file both read
    // as empty arrays, which would compare equal.
    QVERIFY(expected.size() > 100);
    QCOMPARE(ReadAll(m_out.filePath(reportName)), expected);
}

void TestBatchReport::templateDecodesEveryFile()
{
    // The input's own label names a decoder this program lacks; the
    // template's labels and settings decode it as the template's page would.
    BatchSettings settings = Settings({m_foreign, m_spmi2});
    settings.useTemplate = true;
    settings.templateFile = m_spmi2;
    const Run run(settings);
    QVERIFY(run.finished);
    QCOMPARE(run.errors, QString());
    QCOMPARE(FilesIn(m_out.path()), (QStringList{"foreign._MIPI SPMI.CSV", "run2._MIPI SPMI.CSV"}));
    // The expected report is run3's although the template is run2: the samples must come from the
    // input and only the labels and settings from the template. A batch that decoded the
    // template's own samples would give run2's report here.
    QCOMPARE(ReadAll(m_out.filePath("foreign._MIPI SPMI.CSV")), PageReport(m_spmi3));
}

void TestBatchReport::mergedReports_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written"); // %1: the report's path
    QTest::newRow("the default separator") << "//========%FileName%"
                                           << "//========%1";
    // The setting holds a backslash and the letter n as two characters, and the merged file must
    // hold one line feed in their place. This separator has no file name in it, so the replacement
    // of %1 in the test changes nothing.
    QTest::newRow("a line feed typed as \\n") << "--\\n--"
                                              << "--\n--";
}

void TestBatchReport::mergedReports()
{
    QFETCH(QString, separator);
    QFETCH(QString, written);
    BatchSettings settings = Settings({m_spmi2, m_spmi3});
    settings.oneFile = true;
    settings.separator = separator;
    const Run run(settings);
    QVERIFY(run.finished);
    QCOMPARE(run.errors, QString());
    // One file per decoder; the temporary reports are gone.
    QCOMPARE(FilesIn(m_out.path()), QStringList{"MIPI SPMI.CSV"});
    const QString first = m_out.path() + "/run2.MIPI SPMI_Temp.CSV";
    const QString second = m_out.path() + "/run3.MIPI SPMI_Temp.CSV";
    QByteArray expected = PageReport(m_spmi2);
    // A separator follows each report, the last one included, and nothing is added around it. Its
    // file name is the full path of the temporary report, although that file is gone by now. The
    // text is copied first because replace() works in place and the same pattern is needed again
    // for the second report.
    expected += QString(written).replace("%1", first).toLocal8Bit();
    expected += PageReport(m_spmi3);
    expected += QString(written).replace("%1", second).toLocal8Bit();
    QCOMPARE(ReadAll(m_out.filePath("MIPI SPMI.CSV")), expected);
}

void TestBatchReport::mergedOutputThatCannotBeMade()
{
    // A folder holds the merged file's name: the group's reports stay, and
    // the error line names them.
    QVERIFY(QDir(m_out.path()).mkdir("MIPI SPMI.CSV"));
    BatchSettings settings = Settings({m_spmi2, m_spmi3});
    settings.oneFile = true;
    const Run run(settings);
    QVERIFY(run.finished);
    const QString first = m_out.path() + "/run2.MIPI SPMI_Temp.CSV";
    const QString second = m_out.path() + "/run3.MIPI SPMI_Temp.CSV";
    QCOMPARE(run.errors, "Report Merge Error, " + m_out.path() +
                             "/MIPI SPMI.CSV (the reports are kept: " + first + ", " + second + ")\n");
    QCOMPARE(ReadAll(first), PageReport(m_spmi2));
    QCOMPARE(ReadAll(second), PageReport(m_spmi3));
}

void TestBatchReport::lawInputs_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("a LAW file with an SPMI group") << false;
    QTest::newRow("a LAW file of an unknown version") << true;
}

void TestBatchReport::lawInputs()
{
    QFETCH(bool, damaged);
    // The SPMI traffic as the old file's 32-bit runs at 200 MHz (SCLK on
    // channel 0, SDAT on 1), decoded by a two-channel SPMI group.
    SpmiTrafficBuilder bus(0, 1, 5);
    BuildSpmiDemoTraffic(bus, 2);
    QVector<LawFixture::Run> runs;
    const auto &changes = bus.Changes();
    // Turns the list of level changes into run lengths. A level lasts until the next change:
    // changes at samples 10 and 15 give a run of 5. The last change has no successor and gets 100
    // samples, and a run never drops below one sample even if two changes share a position.
    for (size_t i = 0; i < changes.size(); ++i) {
        const quint64 end = i + 1 < changes.size() ? changes[i + 1].sample : changes[i].sample + 100;
        runs.append({changes[i].levels & 0xFFFF, qMax<quint64>(1, end - changes[i].sample)});
    }
    LawFixture::Spec spec;
    spec.rate = 200000000;
    spec.encoding = LawFixture::Samples32;
    spec.samples = LawFixture::SampleData(LawFixture::Samples32, runs);
    LawFixture::Item sclk;
    sclk.channel = 0;
    sclk.name = "SPMI";
    sclk.type = kSpmi.toLatin1();
    sclk.kind = 2;
    // The decoder's value word (the flags' upper half): its settings were
    // accepted, as the plug-in's own defaults are.
    sclk.flags = 1u << 16;
    // Copied only after the name, type and flags are set, so both channels share them and differ
    // just in channel and kind.
    LawFixture::Item sdat = sclk;
    sdat.channel = 1;
    sdat.kind = 9999;
    spec.items = {sclk, sdat};
    if (damaged)
        spec.version = "3.03";

    // A folder of its own, so that the listing after the run can be compared with exactly two
    // names and any file left beside the LAW file is noticed.
    QTemporaryDir source;
    const QString law = source.filePath("old.law");
    QVERIFY(WriteAll(law, LawFixture::Build(spec)));
    // The user's own page of that name stays as it is.
    const QString users = source.filePath("old.VKW");
    QVERIFY(WriteAll(users, "the user's own page"));
    // Taken before the run and compared after it, to catch intermediate files left behind. The
    // comparison needs the folder to be free of other writers meanwhile.
    const QStringList temporaries = FilesIn(GetTempDirectory());

    const Run run(Settings({law}));
    QVERIFY(run.finished);
    // These three checks stand before the branch because they hold for both rows: a LAW file that
    // is refused must leave the folders as untouched as one that is converted.
    QCOMPARE(ReadAll(users), QByteArray("the user's own page"));
    QCOMPARE(FilesIn(source.path()), (QStringList{"old.VKW", "old.law"}));
    QCOMPARE(FilesIn(GetTempDirectory()), temporaries);
    if (damaged) {
        QCOMPARE(run.errors, "File Open Error, " + law + "\n");
        QCOMPARE(FilesIn(m_out.path()), QStringList());
        return;
    }
    QCOMPARE(run.errors, QString());
    QCOMPARE(FilesIn(m_out.path()), QStringList{"old._MIPI SPMI.CSV"});
    const QByteArray report = ReadAll(m_out.filePath("old._MIPI SPMI.CSV"));
    // No page decoded this file by itself, so there is no report to compare byte for byte; the
    // name of a decoded command shows that real traffic came through.
    QVERIFY(report.contains("Register Write"));
}

void TestBatchReport::badInput_data()
{
    QTest::addColumn<QString>("input");     // a fixture's name
    QTest::addColumn<QString>("templ");     // empty: the files' own settings
    QTest::addColumn<QString>("outputDir"); // empty: the test's folder
    QTest::addColumn<QString>("error");     // %1 the input's path, %2 the template's, %3 the output folder
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("a protocol-analyzer page") << "pa"
                                              << ""
                                              << ""
                                              << "File Open Error, %1\n"
                                              << QStringList{"run2._MIPI SPMI.CSV"};
    QTest::newRow("a page cut in half") << "damaged"
                                        << ""
                                        << ""
                                        << "File Open Error, %1\n"
                                        << QStringList{"run2._MIPI SPMI.CSV"};
    QTest::newRow("a missing file") << "missing"
                                    << ""
                                    << ""
                                    << "File Open Error, %1\n"
                                    << QStringList{"run2._MIPI SPMI.CSV"};
    QTest::newRow("a decoder outside the plug-in lists") << "foreign decoder"
                                                         << ""
                                                         << ""
                                                         << "Decode Error, %1\n"
                                                         << QStringList{"run2._MIPI SPMI.CSV"};
    // From this row on the fault concerns the whole run and not one input. No report is expected,
    // not even that of the good run2 file, whereas the rows above lose only the bad input.
    QTest::newRow("a protocol-analyzer template") << "spmi"
                                                  << "pa"
                                                  << ""
                                                  << "Template File Open Error, %2\n"
                                                  << QStringList();
    QTest::newRow("an output folder under a file") << "spmi"
                                                   << ""
                                                   << "under a file"
                                                   << "Report Output Directory Error, %3\n"
                                                   << QStringList();
    QTest::newRow("a missing output folder") << "spmi"
                                             << ""
                                             << "missing"
                                             << "Report Output Directory Error, %3\n"
                                             << QStringList();
}

void TestBatchReport::badInput()
{
    QFETCH(QString, input);
    QFETCH(QString, templ);
    QFETCH(QString, outputDir);
    QFETCH(QString, error);
    QFETCH(QStringList, reports);
    const auto fixture = [this](const QString &name) -> QString {
        if (name == "pa")
            return m_pa;
        if (name == "damaged")
            return m_damaged;
        if (name == "missing")
            return m_inputs.filePath("nowhere.VKW");
        if (name == "foreign decoder")
            return m_foreign;
        // Every other name, such as "spmi", stands for the good run3 page. An empty name stays
        // empty, which the code below takes as no template.
        return name.isEmpty() ? QString() : m_spmi3;
    };
    const QString inputPath = fixture(input);
    const QString templPath = fixture(templ);
    QVERIFY(!inputPath.isEmpty());
    // The good file comes first and the doubtful one second. That the batch goes on after a failed
    // file is shown by the dialog test, which has the failing file in the middle.
    BatchSettings settings = Settings({m_spmi2, inputPath});
    if (!templPath.isEmpty()) {
        settings.useTemplate = true;
        settings.templateFile = templPath;
    }
    if (outputDir == "under a file") {
        // A path below a plain file cannot exist as a folder, whatever the user's rights are, so
        // this case behaves the same on each machine.
        QVERIFY(WriteAll(m_inputs.filePath("plain"), "a file"));
        settings.outputDir = m_inputs.filePath("plain") + "/reports/";
    } else if (outputDir == "missing") {
        settings.outputDir = m_inputs.filePath("no such folder") + "/";
    }
    const Run run(settings);
    QVERIFY(run.finished);
    // The output folder appears in the message with its closing slash, just as it was set. An
    // exact match also proves that there was one error line and no more.
    QCOMPARE(run.errors,
             error.replace("%1", inputPath).replace("%2", templPath).replace("%3", settings.outputDir));
    QCOMPARE(FilesIn(m_out.path()), reports);
    // The finished stage is reported even when the run was refused before its first file, so a
    // listener can rely on it as the end.
    QCOMPARE(run.lastStage, int(BatchConvertThread::StageFinished));
}

void TestBatchReport::stopEndsAfterTheCurrentLabel_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("a run to its end") << false;
    QTest::newRow("stopped at the first label") << true;
}

void TestBatchReport::stopEndsAfterTheCurrentLabel()
{
    // The first file's first decode label fails; a stop asked for then ends
    // the run after that label: the file's second label and the next file
    // are not decoded, and the run still ends as a run does.
    QFETCH(bool, stop);
    // The callback runs inside the worker's own emit, so the stop request is in place before the
    // worker gets past the failed label. Asked for from another thread, it could come after the
    // second label had begun.
    const Run run(Settings({m_twoLabels, m_spmi3}), [stop](BatchConvertThread &worker, int, QString) {
        if (stop)
            worker.RequestStop();
    });
    QVERIFY(run.finished);
    QCOMPARE(run.errors, "Decode Error, " + m_twoLabels + "\n");
    QCOMPARE(run.lastStage, int(BatchConvertThread::StageFinished));
    const QStringList all{"run3._MIPI SPMI.CSV", "twice._MIPI SPMI.CSV"};
    QCOMPARE(FilesIn(m_out.path()), stop ? QStringList() : all);
}

void TestBatchReport::reportNames_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("decoder");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("name");
    QTest::newRow("one report per file") << "C:/d/run7.VKW"
                                         << "I2C" << false << true << "D/run7._I2C.CSV";
    QTest::newRow("merged temporary") << "C:/d/run7.VKW"
                                      << "I2C" << true << true << "D/run7.I2C_Temp.CSV";
    // Only the last suffix is dropped: "a.b.VKW" keeps "a.b" as its base.
    QTest::newRow("TXT") << "/data/a.b.VKW"
                         << "SPI" << false << false << "D/a.b._SPI.TXT";
    QTest::newRow("a separator in the decoder name") << "/d/x.VKW"
                                                     << "I2C/SMBus" << false << true << "D/x._I2C_SMBus.CSV";
    // Each refused character becomes one underscore and neighbours are not merged: the six
    // characters after the c give six underscores.
    QTest::newRow("refused characters") << "/d/x.VKW"
                                        << "a\\b:c*?\"<>|" << false << true << "D/x._a_b_c______.CSV";
    QTest::newRow("control characters")
        << "/d/x.VKW" << QString("A\tB\nC\x7F") << false << true << "D/x._A_B_C_.CSV";
}

void TestBatchReport::reportNames()
{
    QFETCH(QString, input);
    QFETCH(QString, decoder);
    QFETCH(bool, merged);
    QFETCH(bool, csv);
    QFETCH(QString, name);
    BatchSettings settings;
    settings.outputDir = "D/";
    settings.oneFile = merged;
    settings.csv = csv;
    // The name is worked out from the settings and the two strings alone, so the input paths need
    // not exist.
    QCOMPARE(BatchConvertThread::ReportFileName(settings, input, decoder), name);
}

void TestBatchReport::dialogOverThreeFilesOneFailing()
{
    // Set to a known value before the dialog is built, otherwise the check after it could pass or
    // fail on a state left from earlier.
    SetDemoMode(false);
    BatchConvertDlg dialog;
    // The dialog leaves the process's demo flag alone: other pages keep
    // their instruments.
    QVERIFY(!IsDemoMode());
    dialog.AddFiles({m_spmi2, m_pa, m_spmi3});
    dialog.cbOutputDir->setEditText(m_out.path());
    dialog.listFile->setCurrentRow(0);
    QVERIFY(!dialog.bnMoveUp->isEnabled() && dialog.bnMoveDown->isEnabled());
    QVERIFY(!dialog.edFileSeperator->isEnabled());
    QCOMPARE(dialog.edFileSeperator->text(), QStringLiteral("//========%FileName%"));
    dialog.resize(700, 560);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QString boxText;
    // Has to be arranged before the click: the error box is modal, and with nobody to accept it
    // the test would hang.
    onNextModal([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            boxText = message->windowTitle() + "|" + message->text();
            message->accept();
        }
    });
    QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
    QVERIFY(dialog.IsRunning());
    QCOMPARE(dialog.bnOK->text(), QStringLiteral("Stop"));
    QVERIFY(!dialog.listFile->isEnabled() && !dialog.bnCancel->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsRunning(), 120000);
    // Waited for separately, since the box may come up only after the dialog has stopped counting
    // as running.
    QTRY_VERIFY(!boxText.isEmpty());
    QCOMPARE(boxText, "Error While Saving Reports...|File Open Error, " + m_pa + "\n");
    QCOMPARE(dialog.bnOK->text(), QStringLiteral("Start Convert"));
    QVERIFY(dialog.listFile->isEnabled());
    QCOMPARE(dialog.progressBar->format(), QStringLiteral("File 2/3 -Finished!"));
    // The bar counts hundredths of a percent, so a full bar is 10000 and the 12.5 percent passed
    // in below becomes 1250.
    QCOMPARE(dialog.progressBar->value(), 10000);
    // The first file is shown with the index 0 and the count of the list.
    dialog.on_UpdateProgress(0, BatchConvertThread::StageLoading, 0, 0, 12.5);
    QCOMPARE(dialog.progressBar->format(), QStringLiteral("File 0/3 -Loading File...12.50%"));
    QCOMPARE(dialog.progressBar->value(), 1250);
    // The label numbers are shown as passed, 4 and 5 as "(4/5)", without adding one. The loading
    // stage above leaves them out.
    dialog.on_UpdateProgress(0, BatchConvertThread::StageDecoding, 4, 5, 7);
    QCOMPARE(dialog.progressBar->format(), QStringLiteral("File 0/3 -Processing Decode (4/5)...7.00%"));
    dialog.on_UpdateProgress(1, BatchConvertThread::StageSaving, 4, 5, 100);
    QCOMPARE(dialog.progressBar->format(), QStringLiteral("File 1/3 -Saving Decode Report (4/5)...100.00%"));
    QCOMPARE(FilesIn(m_out.path()), (QStringList{"run2._MIPI SPMI.CSV", "run3._MIPI SPMI.CSV"}));

    // The output folder is remembered for the next dialog.
    QStringList recent;
    QVERIFY(ReadRecentList("BatchOutputDir", recent));
    QCOMPARE(recent.value(0), m_out.path());
    BatchConvertDlg next;
    QCOMPARE(next.cbOutputDir->itemText(0), m_out.path());
}

void TestBatchReport::toolbarOpensTheDialog()
{
    // The LA page's toolbar entry runs the dialog with the page as parent.
    SpmiLaPage made(1);
    LaSubWindow *page = made.page.get();
    QToolButton *entry = page->findChild<QToolButton *>("bnBatchCvt");
    QVERIFY(entry);
    // The page is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the button itself was hidden.
    QVERIFY(!entry->isHidden());
    // The page's first status tick enables its toolbar.
    page->on_ChechVMConnect();
    QVERIFY(entry->isEnabled());
    QWidget *parent = nullptr;
    QString title;
    // Set up before the click because the dialog runs modally inside it: click() returns only once
    // this handler has closed the dialog. Title and parent are taken here, while the dialog still
    // exists.
    onNextModal([&](QWidget *dialog) {
        parent = dialog->parentWidget();
        title = dialog->windowTitle();
        dialog->close();
    });
    entry->click();
    QCOMPARE(title, QStringLiteral("Batch Report Save Dialog"));
    QCOMPARE(parent, page);
}

LUMIDEX_TEST_MAIN(TestBatchReport)
#include "TestBatchReport.moc"
