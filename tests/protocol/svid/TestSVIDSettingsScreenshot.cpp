// The SVID settings page on a real X server in multiple-VR mode, each VR
// address with its PWM specification, the parity and packet triggers on:
// build/<flavour>/screens/svid-settings-multiple.png.

#include "TestSuites.h"

#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/ui/MultipleVRTableView.h"
#include "protocol/svid/ui/cSVIDSetDlg.h"

#include <QDir>
#include <QGroupBox>
#include <QToolButton>
#include <QtTest>

// Fills a settings object, opens the settings page on it, checks the widgets that depend on those
// settings and then saves a picture of the page. The checks come before the grab, so a page in the
// wrong state fails without writing an image. A window that is really exposed is needed, since
// visibility is tested too.
class TestSVIDSettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void pageWithSixteenVRs();
};

void TestSVIDSettingsScreenshot::pageWithSixteenVRs()
{
    cSVIDParam settings;
    settings.SetMultipleVr(true);
    // The remainder keeps the values within 0 to 6. Address 9 gets 9 % 7 = 2, the value read back
    // from the table model below.
    for (int address = 0; address < 16; ++address)
        settings.SetMultipleSpec(address, address % 7);
    settings.SetTriggers(cSVIDParam::ParityTrigger | cSVIDParam::PacketTrigger);
    settings.SetSampleRateChoice(1);

    cSVIDSetDlg page(&settings);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.size(), QSize(799, 707));
    QVERIFY(page.findChild<QGroupBox *>(QStringLiteral("gbMultipleStartup"))->isVisible());
    QVERIFY(!page.findChild<QGroupBox *>(QStringLiteral("gbSingleStartup"))->isVisible());
    QCOMPARE(page.findChild<QToolButton *>(QStringLiteral("bnSVIDpacket"))->text(),
             QStringLiteral("CMD:Any"));
    QCOMPARE(page.MultipleVRModel()->Spec(9), 2);
    // Waiting runs the event loop, so pending layout and paint events are handled before the grab.
    QTest::qWait(100);
    const QImage shot = page.grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/svid-settings-multiple.png")));
}

LUMIDEX_TEST_MAIN(TestSVIDSettingsScreenshot)
#include "TestSVIDSettingsScreenshot.moc"
