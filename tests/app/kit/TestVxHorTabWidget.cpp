/*
 * Drives a tab widget whose tabs stand in a strip at the left and checks it from outside, through
 * grabbed pixels, page geometry, the current index and mouse clicks. Each test builds its own
 * widget, so no state passes from one to the next. The strip width and the widget size are set
 * before positions are checked, since the expected coordinates follow from them.
 */
#include "TestSuites.h"

#include "app/kit/VxHorTabWidget.h"

#include <QtTest>

class TestVxHorTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void currentIndexPlacesThePage();
    void indexAtTheCountChangesNothing();
    void clickOnATabSelectsIt();
};

void TestVxHorTabWidget::colours_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::newRow("protocol colours") << true << QColor(220, 242, 242) << QColor(201, 229, 229);
    QTest::newRow("logic colours") << false << QColor(227, 242, 255) << QColor(200, 229, 255);
}

void TestVxHorTabWidget::colours()
{
    QFETCH(bool, on);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    VxHorTabWidget tabs;
    // Read before SetSelectedColors(), since either setting replaces the white.
    QCOMPARE(tabs.LightColor(), QColor(Qt::white));
    tabs.SetSelectedColors(on);
    QCOMPARE(tabs.LightColor(), light);
    QCOMPARE(tabs.DarkColor(), dark);
    tabs.SetTabStripWidth(80);
    tabs.resize(300, 200);
    const QImage shot = tabs.grab().toImage();
    QCOMPARE(shot.pixelColor(10, 100), dark);   // the strip
    QCOMPARE(shot.pixelColor(10, 15), light);   // the current tab
    QCOMPARE(shot.pixelColor(200, 100), light); // the page area
}

void TestVxHorTabWidget::currentIndexPlacesThePage()
{
    VxHorTabWidget tabs;
    tabs.resize(300, 200);
    tabs.SetTabStripWidth(80);
    auto *a = new QWidget;
    auto *b = new QWidget;
    tabs.AddTab("Clock", a);
    tabs.AddTab("Data", b);
    tabs.show();
    // The return value matches the number of tabs, not the new index: 2 here, and 1 in the one-tab
    // test below, where the index is refused.
    QCOMPARE(tabs.SetCurrentIndex(1), 2);
    QCOMPARE(tabs.CurrentIndex(), 1);
    QVERIFY(b->isVisible());
    QVERIFY(!a->isVisible());
    // With an 80 pixel strip the page starts at x = 81 and measures 300 - 83 = 217 by 198.
    QCOMPARE(b->geometry(), QRect(81, 0, 300 - 80 - 3, 200 - 2));
    // The current page has to follow a later resize by itself: 400 - 83 = 317 wide.
    tabs.resize(400, 250);
    QCOMPARE(b->size(), QSize(400 - 83, 248));
}

void TestVxHorTabWidget::indexAtTheCountChangesNothing()
{
    VxHorTabWidget tabs;
    tabs.AddTab("One", new QWidget);
    QCOMPARE(tabs.SetCurrentIndex(1), 1);
    QCOMPARE(tabs.CurrentIndex(), 0);
}

void TestVxHorTabWidget::clickOnATabSelectsIt()
{
    VxHorTabWidget tabs;
    tabs.resize(300, 200);
    tabs.SetTabStripWidth(80);
    tabs.AddTab("One", new QWidget);
    tabs.AddTab("Two", new QWidget);
    tabs.show();
    // x = 40 is the middle of the 80 pixel strip; y = 45 has to fall in the second tab.
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, QPoint(40, 45));
    QCOMPARE(tabs.CurrentIndex(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10)); // right of the strip
    QCOMPARE(tabs.CurrentIndex(), 1);
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, QPoint(40, 95)); // below the last tab
    QCOMPARE(tabs.CurrentIndex(), 1);
}

LUMIDEX_TEST_MAIN(TestVxHorTabWidget)
#include "TestVxHorTabWidget.moc"
