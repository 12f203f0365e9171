// The raw capture viewer as its own window on a real X server, as the tuning
// dialog opens it: a dump written here carries SPMI traffic on its first two
// lines (channels 4 and 5) and square waves on the rest (channels 6 to 23). The
// viewer makes a row for every line and shows the whole dump; an SPMI decode
// label reports into the table. The picture is
// build/<flavour>/screens/tuning-raw-viewer.png.

#include "ModalDriver.h"
#include "SpmiDemoTraffic.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TuningRawDump.h"

#include "app/core/EnvSettings.h"
#include "decode/core/DecoderPluginListCatalog.h"
#include "decode/core/DecoderPluginScan.h"
#include "storage/ui/KDNRawFileViewer.h"
#include "tests/waveform/LabelFixture.h"
#include "waveform/ui/ChannelLabel.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <set>
#include <vector>

namespace {
constexpr int kSclk = 4;
constexpr int kSdat = 5;
constexpr int kFirstChannel = 4;
constexpr int kLines = TuningRawDump::kBits;

// Sample rows of the dump: bit b is channel 4 + b.
std::vector<quint32> SpmiDumpRows()
{
    SpmiTrafficBuilder bus(kSclk, kSdat, 6, 40);
    BuildSpmiDemoTraffic(bus, 2);
    const auto &changes = bus.Changes();
    std::vector<quint32> rows(size_t(bus.Now() + 60));
    size_t next = 0;
    quint64 levels = 0;
    for (size_t s = 0; s < rows.size(); ++s) {
        while (next < changes.size() && changes[next].sample <= s)
            levels = changes[next++].levels;
        quint32 row = quint32(levels >> kFirstChannel) & 3;
        for (int line = 2; line < kLines; ++line)
            row |= quint32(s / size_t(24 + 12 * line) & 1) << line;
        rows[s] = row;
    }
    return rows;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Columns of a rectangle of the picture that hold a colour other than the
// rectangle's first pixel: the background.
int MarkedColumns(const QImage &shot, const QRect &r)
{
    const QRgb background = shot.pixel(r.topLeft());
    int marked = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (shot.pixel(x, y) != background) {
                ++marked;
                break;
            }
        }
    }
    return marked;
}
} // namespace

class TestKDNRawFileViewerScreens : public QObject
{
    Q_OBJECT

    TestHome m_home;
    QTemporaryDir m_dir;
    QTemporaryDir m_plugins;
    QString m_dump;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QAbstractTableModel *>();
        qRegisterMetaType<int *>("int*");
        QVERIFY(m_home.isValid() && m_dir.isValid() && m_plugins.isValid());
        QDir().mkpath(m_home.settingsFolder());
        ReloadEnvSettings();
        QVERIFY(QFile::copy(DefaultPluginFolder() + "VxMipiSpmi.so", m_plugins.path() + "/VxMipiSpmi.so"));
        SetDecoderPluginFolder(m_plugins.path());
        m_dump = m_dir.path() + "/TuningData.bin";
        QVERIFY(WriteFile(m_dump, TuningRawDump::Dump(SpmiDumpRows())));
    }

    // Without a page around it the display still gets a row per line of the
    // dump, and the rows are drawn across the whole view.
    void everyLineHasAPaintedRow()
    {
        KDNRawFileViewer viewer;
        viewer.resize(1000, 700);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadRawFile(m_dump, TuningRawDump::kSamples, kLines, 2, TuningRawDump::kRate));
        WaveformArea *area = viewer.Area();
        QCOMPARE(area->LabelCount(), kLines);
        for (int i = 0; i < kLines; ++i) {
            QCOMPARE(area->LabelChannels(i), QVector<int>{kFirstChannel + i});
            QVERIFY(area->RowWidget(i));
        }
        QCOMPARE(area->VerticalBar()->value(), 0);
        QTest::qWait(200);

        const QImage shot = area->grab().toImage();
        // The first row's name field is on screen and drawn.
        ChannelLabel *first = area->RowWidget(0);
        QVERIFY(first->isVisible());
        const QRect name(first->mapTo(area, QPoint(0, 0)), first->size());
        QVERIFY(area->LabelColumnRect.contains(name));
        QVERIFY(MarkedColumns(shot, name.adjusted(1, 1, -1, -1)) > 0);
        // SCLK toggles all through the dump: fitted to the view (to a whole
        // time division, so at least two fifths of it), its row shows the
        // trace over a good part of the view, not in its first columns.
        const QRect view = area->ViewRect;
        const QRect sclk(view.left() + 1, view.top() + area->RowTop(0) + 2, view.width() - 2,
                         area->Model().labels.Label(0).iHeight - 4);
        QVERIFY2(MarkedColumns(shot, sclk) > sclk.width() / 3,
                 qPrintable(QString::number(MarkedColumns(shot, sclk))));
    }

    // The picture: the SPMI decode row over the first two lines on top, the
    // lines below it, the decode report under the display.
    void screenshot()
    {
        KDNRawFileViewer viewer;
        viewer.setWindowTitle(QStringLiteral("TuningData.bin"));
        viewer.resize(1400, 900);
        viewer.findChild<QSplitter *>("splitter")->setSizes({600, 300});
        QCursor::setPos(0, 999);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadRawFile(m_dump, TuningRawDump::kSamples, kLines, 2, TuningRawDump::kRate));
        WaveformArea *area = viewer.Area();

        QSignalSpy reports(area, &WaveformArea::sig_UpdateDecodeReport);
        QVector<qint32> lines = {kSclk, kSdat};
        CHINFO decode = LabelFixture::Make("SPMI", LABEL_DECODE, lines, 3, 60);
        decode.iDecodeIdx = DecoderPluginListCatalog::Instance().FindPluginIndex("MIPI SPMI");
        QVERIFY(decode.iDecodeIdx >= 0);
        // The decoder asks for its lines once, as for a user.
        onNextModal([](QWidget *dialog) {
            const QList<QSpinBox *> lines = dialog->findChildren<QSpinBox *>();
            if (lines.size() >= 2) {
                lines[0]->setValue(kSclk);
                lines[1]->setValue(kSdat);
            }
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text() == QLatin1String("OK"))
                    b->click();
            }
        });
        QVERIFY(area->onAddLabel(&decode));
        area->Model().labels.SelectOnly(kLines);
        area->MoveSelectedLabels(0);
        area->onRefreshDecode();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.Table()->model() && viewer.Table()->model()->rowCount() > 0, 10000);
        QTRY_COMPARE(area->OutstandingDecodeRuns(), 0);
        QCOMPARE(area->LabelDecoderName(0), QStringLiteral("MIPI SPMI"));
        viewer.Table()->resizeColumnsToContents();
        area->VerticalBar()->setValue(0);
        area->update();
        QTest::qWait(300);

        const QPixmap shot = viewer.screen()->grabWindow(viewer.winId());
        QCOMPARE(shot.size(), viewer.size());
        const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/tuning-raw-viewer.png")));
    }
};

LUMIDEX_TEST_MAIN(TestKDNRawFileViewerScreens)
#include "TestKDNRawFileViewerScreens.moc"
