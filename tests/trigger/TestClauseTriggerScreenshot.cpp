// The clause dialog on a real X server, saved under build/<flavour>/screens and
// probed there: three state boxes and a counter box, a False arrow back to
// the first box, Trigger arrows from two boxes, the advanced page open.

#include "ScreenShot.h"
#include "TestClauseTrigger.h"
#include "TestSuites.h"

#include "trigger/ui/ClauseAdvSetting.h"
#include "trigger/ui/cClauseObjBtn.h"
#include "trigger/ui/cVxClosableBtn.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <cstring>

namespace {

const QString kScreens = QStringLiteral(LUMIDEX_SCREENS_DIR);

} // namespace

class TestClauseTriggerScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void dialogWithItsDiagram();
};

void TestClauseTriggerScreenshot::dialogWithItsDiagram()
{
    QDir().mkpath(kScreens);
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = 100000000;
    TestClauseTrigger dialog(&record, 32);
    dialog.setWindowTitle("Test Trigger Settings");
    dialog.OnBnClickedBnAddcnter();
    dialog.OnBnClickedBnAddstate();
    dialog.OnBnClickedBnAddstate();
    // The last state's False arrow back to the first; the last two fire.
    dialog.on_BtnClicked(dialog.Box(3));
    dialog.on_BtnClicked(dialog.Box(0));
    dialog.ClickTrigger(QPoint(dialog.TriggerButton()->width() - 8, 4));
    for (int box : {2, 3}) {
        dialog.on_BtnClicked(dialog.Box(box));
        dialog.ClickTrigger(QPoint(10, 15));
    }
    dialog.MakeCurrent(2);
    dialog.onBnClickedAdvSetting();
    dialog.AdvPage()->ckTimer1->click();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    QTest::qWait(200);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(shot.save(kScreens + "/clause-trigger-dialog.png"));

    QCOMPARE(dialog.BoxCount(), 4);
    QVERIFY(dialog.AdvPage()->isVisible());
    QWidget *frame = dialog.Frame();
    // The False route runs left of the boxes; the Trigger routes between
    // the boxes and the Trigger button; the True arrows down the column.
    const QRect left(0, 0, dialog.Box(0)->x(), frame->height());
    QVERIFY(CountScreenColour(shot, frame, QColor(0, 125, 0), left) > 50);
    const QRect between(dialog.Box(0)->geometry().right() + 1, 0,
                        dialog.TriggerButton()->x() - dialog.Box(0)->geometry().right() - 1, frame->height());
    QVERIFY(CountScreenColour(shot, frame, QColor(200, 0, 0), between) > 50);
    const QRect column(dialog.Box(0)->x(), 0, dialog.Box(0)->width(), dialog.Box(3)->geometry().bottom());
    QVERIFY(CountScreenColour(shot, frame, QColor(0, 0, 255), column) > 20);
}

LUMIDEX_TEST_MAIN(TestClauseTriggerScreenshot)
#include "TestClauseTriggerScreenshot.moc"
