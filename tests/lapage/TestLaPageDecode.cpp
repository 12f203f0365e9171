#include "SpmiLaPage.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginScan.h"
#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeReport.h"
#include "waveform/core/LA_DECODE_DATA.h"

#include <QImage>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

// Decoding on a real logic-analyzer page with the SPMI plug-in of the
// build's plug-in folder: the page's area finds the plug-in, a decode label
// picked from its menu runs it on its thread, and the results are reported,
// drawn and searchable.
class TestLaPageDecode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void spmiDecodeLabel();

private:
    TestHome m_home;
};

void TestLaPageDecode::initTestCase()
{
    QVERIFY(m_home.isValid());
    QDir().mkpath(m_home.settingsFolder());
    ReloadEnvSettings();
    qRegisterMetaType<QAbstractTableModel *>();
    qRegisterMetaType<int *>("int*");
}

void TestLaPageDecode::spmiDecodeLabel()
{
    SetDecoderPlugins({});
    SpmiLaPage p(2);
    WaveformArea *area = p.Area();
    // Building the page scanned the program's folder.
    QCOMPARE(FindPluginFile("MIPI SPMI"), DefaultPluginFolder() + "VxMipiSpmi.so");
    QVERIFY(p.DecoderEntry("MIPI SPMI"));

    p.page->resize(1400, 800);
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QSignalSpy reports(area, &WaveformArea::sig_UpdateDecodeReport);
    const int label = p.AddDecodeLabel("MIPI SPMI");
    QCOMPARE(label, 4); // after the page's four default labels
    // The label first reports that the plain label it was made from has no
    // report; then the decode's report follows.
    const auto decoded = [&reports] {
        return !reports.isEmpty() && reports.last()[1].value<QAbstractTableModel *>();
    };
    QTRY_VERIFY(decoded());
    QCOMPARE(reports.last()[0].toString(), QString("BUS_MIPI SPMI(MIPI SPMI)"));
    auto *report = qobject_cast<LaDecodeReport *>(reports.last()[1].value<QAbstractTableModel *>());
    QVERIFY(report);
    QCOMPARE(report->rowCount(), 6);
    QCOMPARE(report->data(report->index(0, 5)).toString(), QString("4A (Register Write: Ah)"));
    QTRY_COMPARE(area->OutstandingDecodeRuns(), 0);
    // The page shows the decode's end in its status bar.
    QCOMPARE(p.page->LastStage(), 6);
    QCOMPARE(p.page->ProgressBar()->value(), 10000);

    // The label's row shows result boxes in the plug-in's colours, not the
    // marks of a missing or failed decode.
    LaDecodeHandler *handler = area->DecodeHandler(label);
    QVERIFY(handler && handler->ResultCount() > 0);
    QSet<QRgb> resultColours;
    for (qint64 i = 0; i < handler->ResultCount(); ++i) {
        LA_DECODE_DATA row;
        QVERIFY(handler->ResultRow(i, row));
        const quint32 w = row.u32BackColor;
        resultColours.insert(qRgb(int(w & 0xFF), int((w >> 8) & 0xFF), int((w >> 16) & 0xFF)));
    }
    resultColours.remove(qRgb(0, 0, 0));    // the row's own background
    area->Model().axis.SetTimeDivIndex(18); // 1 us per division
    area->Model().axis.displayStart = 0;
    area->VerticalBar()->setValue(0);
    const QImage shot = area->grab().toImage();
    int y = area->ViewRect.top() - area->LabelScrollOffset();
    for (int i = 0; i < label; ++i)
        y += area->Model().labels.Label(i).iHeight + 1;
    const QRect row(area->ViewRect.left(), y, area->ViewRect.width(),
                    area->Model().labels.Label(label).iHeight - 2);
    QVERIFY(area->ViewRect.contains(row));
    int boxPixels = 0, failurePixels = 0;
    for (int py = row.top(); py <= row.bottom(); ++py) {
        for (int px = row.left(); px <= row.right(); ++px) {
            const QRgb c = shot.pixel(px, py) | 0xFF000000u;
            boxPixels += resultColours.contains(c) ? 1 : 0;
            failurePixels += c == qRgb(128, 0, 0) || c == qRgb(0, 138, 198) ? 1 : 0;
        }
    }
    QVERIFY2(boxPixels > 500, qPrintable(QString::number(boxPixels)));
    QCOMPARE(failurePixels, 0);

    // The text search of the page's cursors walks the decoded texts.
    CURSOR_INFO &cursors = area->Model().cursors.info;
    area->onCursorMoveByTextMatch(0, 1, 1, true, label, "4A");
    const qint64 first = cursors.i64CursorPos[1];
    area->onCursorMoveByTextMatch(1, 2, 1, true, label, "4A");
    const qint64 second = cursors.i64CursorPos[2];
    QVERIFY(first > 0);
    QVERIFY(second > first);
    const WaveformStore *store = area->Store();
    QVERIFY(quint64(second) < store->TimestampAt(store->RecordCount() - 1));
}

LUMIDEX_TEST_MAIN(TestLaPageDecode)
#include "TestLaPageDecode.moc"
