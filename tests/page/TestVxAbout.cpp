/*
 * Builds a fresh about dialog in each test and looks at it through child widgets found by object
 * name. Two tests also show it, then poll while the event loop runs, for the animation to stop or
 * the update checker to go. The other two work on a dialog that is not shown.
 */
#include "TestSuites.h"

#include "page/ui/VxAbout.h"
#include "page/ui/VxUpdateChecker.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestVxAbout : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void updateLabelAndButtonStayHidden();
    void animationCyclesThroughSevenTexts();
    void closingAtOnceLeavesNoThread();
};

void TestVxAbout::form()
{
    VxAbout about;
    QCOMPARE(about.windowTitle(), QString("About LUMIDEX"));
    const QString version = about.findChild<QLabel *>("lbVersion")->text();
    if (sizeof(void *) == 8)
        QCOMPARE(version, QString("LUMIDEX(x64) 1.3.3"));
    else
        QCOMPARE(version, QString("LUMIDEX1.3.3"));
    QVERIFY(!about.findChild<QLabel *>("lbLogo")->pixmap()->isNull());
    QVERIFY(!about.findChild<QLabel *>("lbCopyRight")->text().isEmpty());
    QCOMPARE(about.findChild<QPushButton *>("bnClose")->text(), QString("Close"));
    QVERIFY(about.Checker());
    QCOMPARE(about.Checker()->Version(), QString("1.3.3"));
}

void TestVxAbout::updateLabelAndButtonStayHidden()
{
    VxAbout about;
    about.show();
    auto *label = about.findChild<QLabel *>("lbUpdateAvailable");
    auto *button = about.findChild<QPushButton *>("bnUpdate");
    QVERIFY(!label->isVisible());
    QVERIFY(!button->isVisible());
    QTRY_VERIFY(!about.AnimationRunning());
    QVERIFY(!label->isVisible());
    QVERIFY(!button->isVisible());
}

void TestVxAbout::animationCyclesThroughSevenTexts()
{
    VxAbout about;
    auto *label = about.findChild<QLabel *>("lbUpdateAvailable");
    QCOMPARE(label->text(), UpdateCheckingText());
    for (int k = 1; k <= 15; ++k) {
        QMetaObject::invokeMethod(&about, "on_UpdateNewVersionText");
        // The number of dots is k modulo 7: six calls give six dots, the seventh clears them, and
        // fifteen calls cover two full rounds and end on one dot.
        QCOMPARE(label->text(), UpdateCheckingText() + QString(k % 7, '.'));
    }
}

void TestVxAbout::closingAtOnceLeavesNoThread()
{
    QPointer<VxUpdateChecker> checker;
    {
        VxAbout about;
        about.show();
        checker = about.Checker();
        QTest::mouseClick(about.findChild<QPushButton *>("bnClose"), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // The checker may already be deleted or may still be winding down, so a null pointer and a
        // stop request both pass.
        QVERIFY(!checker || checker->StopRequested());
    }
    // The QPointer turns null once the checker is destroyed, which may happen only after the
    // dialog itself is gone.
    QTRY_VERIFY(checker.isNull());
}

LUMIDEX_TEST_MAIN(TestVxAbout)
#include "TestVxAbout.moc"
