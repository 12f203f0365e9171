#include "TestSuites.h"

#include "app/core/ColorTables.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicSettingDlg.h"
#include "papage/ui/VxGraphicView.h"
#include "trend/core/TrendSeries.h"
#include "waveform/core/vXDataStream.h"

#include "ModalDriver.h"
#include "TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QtEndian>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

// A trend graph of two views on a real X server, saved as pictures for
// people to look at (build/<flavour>/screens): three series of a million points,
// restored from a page-file section that names view 0 the main view.
class TestTrendGraphScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void graphAndItsSettings();

private:
    QScopedPointer<TestHome> m_home;
};

namespace {

constexpr int kPoints = 1000000;

QRgb palette(int n)
{
    return ColorTable16[size_t(n)];
}

// How many pixels of the rectangle have the colour.
int count(const QImage &image, const QRect &rect, QRgb colour)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

QRect plotIn(const VxGraphicView *view, const QWidget *window)
{
    const QRect plot = view->PlotRect();
    return QRect(view->mapTo(window, plot.topLeft()), plot.size());
}

} // namespace

void TestTrendGraphScreenshot::initTestCase()
{
    m_home.reset(new TestHome);
}

void TestTrendGraphScreenshot::graphAndItsSettings()
{
    // The graph as a protocol module would build it: a duty cycle and a
    // ramp (hidden) over one second, a noisy sine below.
    QByteArray section;
    {
        VxGraphicContainer source;
        VxGraphicView *upper = source.AddView(QStringLiteral("%"), QStringLiteral("ps"));
        VxGraphicView *lower = source.AddView(QStringLiteral("V"), QStringLiteral("ps"));
        TrendSeries *duty = source.AddSeries(0, QStringLiteral("PWM #1"));
        TrendSeries *ramp = source.AddSeries(0, QStringLiteral("Ramp"));
        TrendSeries *sine = source.AddSeries(1, QStringLiteral("Noisy sine"));
        QRandomGenerator gen(17);
        for (int i = 0; i < kPoints; ++i) {
            const quint64 t = quint64(i) * 1000000; // 1 us apart
            const double slow = std::sin(2 * M_PI * i / 400000.0);
            duty->Append({t, (i / 25000) % 2 ? 50 + 25 * slow : 20 + 5 * slow});
            ramp->Append({t, (i % 200000) / 2000.0});
            sine->Append({t, 2 * std::sin(2 * M_PI * i / 250000.0) + gen.bounded(0.6) - 0.3});
        }
        upper->SetLineStyle(0, QColor::fromRgb(palette(1)), 1, 1);
        upper->SetLineStyle(1, QColor::fromRgb(palette(2)), 1, 1);
        lower->SetLineStyle(0, QColor::fromRgb(palette(3)), 1, 1);
        QTest::mouseClick(upper->SeriesButton(1), Qt::LeftButton);
        lower->ShowLastPoints(600000);
        QBuffer dev(&section);
        dev.open(QIODevice::WriteOnly);
        vXDataStream out(&dev);
        out.SetByteOrder(QDataStream::LittleEndian);
        QVERIFY(source.Serialize(out, true));
        QVERIFY(out.Finish());
    }
    // The page names view 0 its main view: the header's first field.
    const qint32 one = qToLittleEndian<qint32>(1);
    section.replace(20, 4, reinterpret_cast<const char *>(&one), 4);

    QWidget page;
    page.setWindowTitle(QStringLiteral("Trend graph"));
    page.resize(1200, 760);
    page.move(0, 0);
    auto *layout = new QVBoxLayout(&page);
    auto *graph = new VxGraphicContainer(&page);
    layout->addWidget(graph);
    {
        QBuffer in(&section);
        in.open(QIODevice::ReadOnly);
        vXDataStream s(&in);
        s.SetByteOrder(QDataStream::LittleEndian);
        QVERIFY(graph->Serialize(s, false));
    }
    QVERIFY(graph->ApplyRestoredSection());
    QCOMPARE(graph->ViewCount(), 2);
    QCOMPARE(graph->Series(0, 0)->TotalCount(), quint64(kPoints));
    QVERIFY(graph->IsInMainRow(0));
    QVERIFY(!graph->IsInMainRow(1));

    QCursor::setPos(1599, 999);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(700); // one refresh of the views at least
    VxGraphicView *upper = graph->View(0);
    VxGraphicView *lower = graph->View(1);
    QVERIFY(upper->mapTo(&page, QPoint(0, 0)).y() < lower->mapTo(&page, QPoint(0, 0)).y());
    QVERIFY(upper->IsSeriesHidden(1));
    const QPixmap shot = page.screen()->grabWindow(page.winId());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/trend-graph.png")));

    const QImage image = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const QRect upperPlot = plotIn(upper, &page);
    const QRect lowerPlot = plotIn(lower, &page);
    QVERIFY(image.rect().contains(upperPlot) && image.rect().contains(lowerPlot));
    QCOMPARE(image.pixel(upperPlot.topLeft() + QPoint(1, 1)) & 0xFFFFFF, 0u);
    // The duty cycle in its colour, the hidden ramp nowhere, the sine below.
    QVERIFY(count(image, upperPlot, palette(1)) > upperPlot.width());
    QCOMPARE(count(image, upperPlot, palette(2)), 0);
    QVERIFY(count(image, lowerPlot, palette(3)) > lowerPlot.width());
    QCOMPARE(count(image, lowerPlot, palette(1)), 0);
    // Value and time labels: ViewAll over 0 to 999,999 us, 20 to 75 %.
    const QString top = upper->findChild<QLabel *>(QStringLiteral("lbYAxisUnit_Max"))->text();
    QVERIFY2(top.endsWith(QStringLiteral(" %")), qPrintable(top));
    QCOMPARE(upper->findChild<QLabel *>(QStringLiteral("lbXAxisUnit_Min"))->text(), QStringLiteral("0ps"));
    QVERIFY(!upper->findChild<QLabel *>(QStringLiteral("lbXAxisUnit_Max"))->text().isEmpty());
    QVERIFY(lower->findChild<QLabel *>(QStringLiteral("lbYAxisUnit_Min"))->text().endsWith(QStringLiteral(" V")));

    // The settings dialog of the main view over the graph.
    bool shown = false;
    QImage settings;
    QRect dialogRect;
    onNextModalOf<VxGraphicSettingDlg>([&](VxGraphicSettingDlg *dlg) {
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QTest::qWait(200);
        dialogRect = dlg->frameGeometry().translated(-page.frameGeometry().topLeft());
        const QPixmap all = page.screen()->grabWindow(0);
        settings = all.copy(page.frameGeometry()).toImage().convertToFormat(QImage::Format_RGB32);
        shown = settings.save(folder + QStringLiteral("/trend-graph-settings.png"));
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("bnCancel")), Qt::LeftButton);
    });
    QTest::mouseClick(upper->SettingsButton(), Qt::LeftButton);
    QVERIFY(shown);
    // The dialog's face is light where the plot behind it is black; beside
    // the dialog the plot still shows.
    const QPoint inside = dialogRect.center();
    QVERIFY2(qGray(settings.pixel(inside)) > 150, "the dialog is not in the picture");
    QVERIFY(!dialogRect.contains(lowerPlot.bottomLeft() + QPoint(2, -2)));
    QCOMPARE(settings.pixel(lowerPlot.bottomLeft() + QPoint(2, -2)) & 0xFFFFFF, 0u);
}

LUMIDEX_TEST_MAIN(TestTrendGraphScreenshot)
#include "TestTrendGraphScreenshot.moc"
