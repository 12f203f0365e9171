// A small saved logic-analyzer page and the report files made from it, kept
// in tests/data/lapage/ as they were first written: the page built the same
// way, the page read back and saved again, and its three reports must give
// those files byte for byte. A change to the page body or to a report writer
// that alters one byte of what users already have on disk fails here.
//
// LUMIDEX_WITNESS_OUT=<folder> writes the files into that folder instead of
// comparing (for a deliberate change of format, never to silence a failure).

#include "DemoLaPage.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "WitnessFiles.h"

#include "app/core/EnvSettings.h"
#include "decode/core/LaDecodeReport.h"
#include "decode/core/LaMeasReport.h"
#include "decode/core/LaTransitionReport.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaCursorMeas.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr qint64 kRecords = 400;

// A decode result text with every cell form the writers treat apart:
// colour codes, quoted cells with commas, escaped quotes and backslashes,
// a line without codes and a last line without its end.
const char kDecodeText[] = "||000000FFFFFF0000FF00FF00||Clock,Command,Address,Data\r\n"
                           "|@01232301|@12,\"Write\",\"0x1A\",\"12,34\"\r\n"
                           "|@01XX2323|@40,\"Read\",\"0x1B\",\"q\\\"t\"\r\n"
                           "77,plain,0x1C,\"a\\\\b\"\r\n"
                           "|@0101010101|@130,\"Reset\",\"\",\"x\\,y\"\r\n"
                           "200,tail,0x1D,last";

QString WitnessFolder()
{
    return QStringLiteral(LUMIDEX_TEST_DATA_DIR "/lapage/");
}

// The page as the witness holds it: demo model 303, a 400-record capture,
// a bus label beside the four channel labels, two cursors, zoom mode 2, the
// frequency mode of the cursor panel, a three-row measurement table and the
// no-trigger block built.
struct WitnessPage
{
    explicit WitnessPage(StandInControl &standIn) : page(MakeDemoLaPage(standIn)) {}
    void Build()
    {
        WaveformArea *area = page->Area();
        SyntheticWaveform::Fill(*area->Store(), area->Summary(), kRecords, 1000,
                                [](qint64 i) { return quint32((i / 3) ^ (i * 40503u)); });
        WaveformAreaModel &model = area->Model();
        model.cursors.info.fCursorValid[0] = 1;
        model.cursors.info.i64CursorPos[0] = 12000;
        model.cursors.info.fCursorValid[2] = 1;
        model.cursors.info.i64CursorPos[2] = 377000;
        model.axis.waveformEnd = quint64(kRecords - 1) * 1000;
        CHINFO bus{};
        std::strcpy(bus.szLabelName, "BUS");
        bus.iLabelType = LABEL_BUS;
        qint32 channels[] = {4, 5, 6, 7};
        bus.iChCount = 4;
        bus.piChList = channels;
        bus.iColorIdx = 3;
        bus.iValueType = 1;
        bus.iDecodeIdx = -1;
        // Added as a loader adds it: the label column does not scroll to it.
        QVERIFY(area->onAddLabel(&bus, true));
        page->i64ZoomMode = 2;
        page->CursorPanel()->on_pbFreq_clicked();
        MeasurementBlock table;
        table.rowCount = 3;
        table.rows[1].iType = 9;
        table.rows[1].iBitA = 5;
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(table.Write(out));
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QCOMPARE(page->MeasReport()->Load(in), MeasurementBlock::Loaded);
        page->Capture()->ApplyTriggerSettings(false);
    }
    // The page file as the main window writes it: the header, the body.
    QByteArray File() { return WitnessFiles::PageFile(*page, true); }
    bool Open(const QByteArray &file)
    {
        vXDataStream stream(const_cast<QByteArray *>(&file), QIODevice::ReadOnly);
        PageFileHeaderReader reader;
        if (!reader.Read(stream) || !page->LoadPage(stream, false))
            return false;
        page->SetOpenedFile(QStringLiteral("/tmp/witness.VKW"), 1);
        return page->ReloadAfterLoad();
    }
    std::unique_ptr<LaSubWindow> page;
};

} // namespace

class TestLaPageWitness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageFile();
    void reports_data();
    void reports();

private:
    // The reports of the page: a name and the bytes of each file.
    QList<QPair<QString, QByteArray>> Reports(LaSubWindow &page);

    QScopedPointer<TestHome> m_home;
    StandInControl m_standIn;
    QTemporaryDir m_dir;
};

void TestLaPageWitness::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
}

void TestLaPageWitness::init()
{
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
}

void TestLaPageWitness::cleanupTestCase()
{
    DeviceBindingFixture::Restore(m_standIn);
}

QList<QPair<QString, QByteArray>> TestLaPageWitness::Reports(LaSubWindow &page)
{
    QList<QPair<QString, QByteArray>> files;
    const auto save = [&](const QString &name, const std::function<bool(const QString &)> &writer) {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QFile::remove(path);
        files << qMakePair(name, writer(path) ? WitnessFiles::Read(path) : QByteArray());
    };
    WaveformAreaModel &model = page.Area()->Model();
    std::vector<CHINFO> labels;
    for (int i = 0; i < model.labels.Count(); ++i)
        labels.push_back(model.labels.Label(i));
    const int labelList[] = {0, 1, 2, 3, 4, -1};
    LaTransitionReport transition;
    transition.SetSource(&model.store, labels.data(), labelList, 0, false);
    ReportSaveOptions all;
    ReportSaveOptions rows;
    rows.saveRange = true;
    rows.rangeKind = 1;
    rows.from = 3;
    rows.to = 11;
    rows.columnSelection = true;
    rows.isTransitionReport = true;
    rows.columnFrom = 1;
    rows.columnTo = 3;
    save(QStringLiteral("witness-transition.txt"),
         [&](const QString &p) { return transition.SaveAsTxt(p, all, nullptr); });
    save(QStringLiteral("witness-transition.csv"),
         [&](const QString &p) { return transition.SaveAsCsv(p, all, nullptr); });
    save(QStringLiteral("witness-transition-rows.csv"),
         [&](const QString &p) { return transition.SaveAsCsv(p, rows, nullptr); });

    QByteArray text(kDecodeText);
    LaDecodeReport decode;
    decode.SetSource(text.data(), true, 1000, 250, false);
    ReportSaveOptions columns;
    columns.saveRange = true;
    columns.rangeKind = 1;
    columns.from = 1;
    columns.to = 3;
    columns.columnFrom = 2;
    columns.columnTo = 3;
    ReportSaveOptions cursors;
    cursors.saveRange = true;
    cursors.rangeKind = 0;
    cursors.from = 'A';
    cursors.to = 'C';
    quint8 cursorTable[240] = {};
    cursorTable[0] = cursorTable[2] = 1;
    const qint64 a = 40000, c = 131000;
    std::memcpy(cursorTable + 32, &a, 8);
    std::memcpy(cursorTable + 32 + 16, &c, 8);
    cursors.cursorTable = cursorTable;
    save(QStringLiteral("witness-decode.txt"),
         [&](const QString &p) { return decode.SaveAsTxt(p, all, nullptr); });
    save(QStringLiteral("witness-decode.csv"),
         [&](const QString &p) { return decode.SaveAsCsv(p, all, nullptr); });
    save(QStringLiteral("witness-decode-columns.txt"),
         [&](const QString &p) { return decode.SaveAsTxt(p, columns, nullptr); });
    save(QStringLiteral("witness-decode-columns.csv"),
         [&](const QString &p) { return decode.SaveAsCsv(p, columns, nullptr); });
    save(QStringLiteral("witness-decode-cursors.csv"),
         [&](const QString &p) { return decode.SaveAsCsv(p, cursors, nullptr); });

    LaMeasReport *meas = page.MeasReport();
    meas->SetSampleData(labels.data(), int(labels.size()),
                        reinterpret_cast<const quint8 *>(&model.cursors.info));
    save(QStringLiteral("witness-meas.txt"), [&](const QString &p) { return meas->SaveReport(p, nullptr); });
    return files;
}

void TestLaPageWitness::pageFile()
{
    WitnessPage built(m_standIn);
    built.Build();
    const QByteArray file = built.File();
    WitnessFiles::Check(WitnessFolder(), QStringLiteral("witness.VKW"), file);
    if (QTest::currentTestFailed() || WitnessFiles::Writing())
        return;

    // The witness opens, and saved again it is the same file.
    WitnessPage opened(m_standIn);
    QVERIFY2(opened.Open(WitnessFiles::Read(WitnessFolder() + QStringLiteral("witness.VKW"))),
             qPrintable(opened.page->LastFileError()));
    QCOMPARE(opened.page->Area()->Model().store.RecordCount(), kRecords);
    QCOMPARE(opened.page->Area()->Model().labels.Count(), 5);
    QCOMPARE(opened.page->i64ZoomMode, qint64(2));
    QCOMPARE(opened.page->MeasReport()->rowCount(), 3 + 1);
    WitnessFiles::Check(WitnessFolder(), QStringLiteral("witness.VKW"), opened.File());
}

void TestLaPageWitness::reports_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("from the page as built") << false;
    QTest::newRow("from the witness page opened") << true;
}

void TestLaPageWitness::reports()
{
    QFETCH(bool, opened);
    const bool writing = WitnessFiles::Writing();
    if (opened && writing)
        QSKIP("the witness is being written");
    WitnessPage page(m_standIn);
    if (opened)
        QVERIFY(page.Open(WitnessFiles::Read(WitnessFolder() + QStringLiteral("witness.VKW"))));
    else
        page.Build();
    for (const auto &file : Reports(*page.page))
        WitnessFiles::Check(WitnessFolder(), file.first, file.second);
}

LUMIDEX_TEST_MAIN(TestLaPageWitness)
#include "TestLaPageWitness.moc"
