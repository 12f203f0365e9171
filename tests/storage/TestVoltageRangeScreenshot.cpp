// The voltage range dialog on a real X server, as the SD page opens it for
// its VCC-drop trigger (scale 0-4 V, window 0.6-3.5 V):
// build/<flavour>/screens/voltage-range.png.

#include "TestSuites.h"

#include "storage/ui/cVoltChk.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

class TestVoltageRangeScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void vccDropWindow();
};

void TestVoltageRangeScreenshot::vccDropWindow()
{
    cVoltChk dialog(VoltageCheckRange{60, 350, 60, 350, 0, 400, 0});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChild<QLabel *>("m_ShowRange")->text(), QStringLiteral(" 0.6 V < VDD1 < 3.5 V"));
    QTest::qWait(100);
    const QImage shot = dialog.grab().toImage();
    // The scale area is drawn black, with the handles' pale pictures on it.
    const QRect area = dialog.findChild<QWidget *>("wdDraw")->geometry();
    QCOMPARE(shot.pixelColor(area.left() + 30, area.top() + 5), QColor(Qt::black));
    const QRect handle = dialog.HandleArea(cVoltChk::HandleB);
    QVERIFY(qGray(shot.pixel(handle.center() + QPoint(30, 0))) > 128);
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/voltage-range.png")));
}

LUMIDEX_TEST_MAIN(TestVoltageRangeScreenshot)
#include "TestVoltageRangeScreenshot.moc"
