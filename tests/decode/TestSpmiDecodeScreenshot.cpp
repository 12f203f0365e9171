#include "FakePage.h"
#include "ModalDriver.h"
#include "SpmiCapture.h"
#include "SpmiDemoTraffic.h"
#include "TestHome.h"
#include "decode/core/DecoderPluginCatalogue.h"
#include "decode/core/DecoderPluginListCatalog.h"
#include "decode/core/DecoderPluginScan.h"
#include "waveform/ui/WaveformArea.h"

#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// An area with an SPMI decode label over the demo traffic on a real X
// server, saved as a picture for people to look at (build/screens).
class TestSpmiDecodeScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void spmiDecodeLabel()
    {
        TestHome home;
        qRegisterMetaType<QAbstractTableModel *>();
        qRegisterMetaType<int *>("int*");
        cSysEnv env;
        ScanDecoderPlugins(env);
        const int spmi = FindPluginIndex("MIPI SPMI");
        QVERIFY(spmi >= 0);

        FakePage page;
        page.sampleRate = 100000000;
        auto *host = new QWidget;
        page.setCentralWidget(host);
        page.resize(1400, 360);
        WaveformArea area(false, 64, 2, host, &DecoderPluginListCatalog::Instance());
        area.Model().labels.SetDefaultHeightSource([] { return 30; });
        SpmiTrafficBuilder bus(0, 1, 5);
        BuildSpmiDemoTraffic(bus, 3);
        FillSpmiStore(area.Model().store, bus, 10000);
        QVERIFY(area.Model().summary.Build(area.Model().store));

        QVector<qint32> sclk = {0}, sdat = {1}, both = {0, 1};
        const auto label = [](const char *name, int kind, QVector<qint32> &channels, int colour,
                              int decoder) {
            CHINFO r{};
            qstrncpy(r.szLabelName, name, sizeof r.szLabelName);
            r.iLabelType = kind;
            r.iChCount = channels.size();
            r.piChList = channels.data();
            r.iColorIdx = colour;
            r.iHeight = 30;
            r.iDecodeIdx = decoder;
            return r;
        };
        CHINFO a = label("SCLK", LABEL_CHANNEL, sclk, 4, -1);
        CHINFO b = label("SDAT", LABEL_CHANNEL, sdat, 5, -1);
        CHINFO d = label("SPMI", LABEL_DECODE, both, 10, spmi);
        d.iHeight = 40;
        QVERIFY(area.onAddLabel(&a));
        QVERIFY(area.onAddLabel(&b));
        QVERIFY(area.onAddLabel(&d));

        QSignalSpy reports(&area, &WaveformArea::sig_UpdateDecodeReport);
        onNextModal([](QWidget *dialog) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == "OK")
                    button->click();
            }
        });
        area.onStopCapture();
        QTRY_COMPARE(reports.size(), 1);

        QCursor::setPos(0, 999);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // 1 us per division from the capture's start.
        area.Model().axis.SetTimeDivIndex(18);
        area.Model().axis.displayStart = 0;
        area.VerticalBar()->setValue(0);
        area.update();
        QTest::qWait(300);
        const QPixmap shot = page.screen()->grabWindow(page.winId());
        QVERIFY(!shot.isNull());
        const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/spmi_decode_label.png")));
        QCOMPARE(shot.size(), QSize(1400, 360));
    }
};

QTEST_MAIN(TestSpmiDecodeScreenshot)
#include "TestSpmiDecodeScreenshot.moc"
