/*
 * Operates the threshold dialog the way a user would, through child widgets found by their object
 * names, and compares sliders, bar texts and the caller's arrays. Most tests build the dialog on
 * the stack and never show it; clicks and value changes still reach its slots. Where a modal loop
 * runs, in LaThresWidget::Run() or the manual entry, a handler is registered first, because the
 * call returns only after that handler has closed the dialog.
 */
#include "ModalDriver.h"
#include "TestSuites.h"

#include "device/ui/LaThresWidget.h"
#include "device/ui/LaThresholdManual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

// The threshold dialog over its rules: what it shows, what OK and Cancel
// leave in the caller's arrays, the Schmitt controls and the manual entry.
class TestLaThresWidget : public QObject
{
    Q_OBJECT

private slots:
    void showsTheGroups();
    void okAndCancel_data();
    void okAndCancel();
    void schmittShowsGroup0sSecondSlider();
    void manualEntrySetsTheSlider();
    void quickSetupReturnsToItem0();
};

namespace {
// findChild() gives null when either the name or the widget type differs, and the callers
// dereference the result at once. A widget renamed in the dialog has to be renamed here too.
template <typename T> T *Child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}
} // namespace

void TestLaThresWidget::showsTheGroups()
{
    // A slider step is 50 mV and fractions are cut toward zero: 1649 / 50 gives 32, shown as 1.6
    // V, and -125 / 50 gives -2. The second name is empty, so the label falls back to "Pod B".
    qint32 thresholds[2] = {1649, -125};
    LaThresWidget dialog(2, 32, {QStringLiteral("CH0-CH7"), QString()}, thresholds, nullptr, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Threshold Settings"));
    QCOMPARE(Child<QSlider>(&dialog, "slThreshold1")->value(), 32);
    QCOMPARE(Child<QProgressBar>(&dialog, "pbThreshold1")->format(), QStringLiteral("1.6 V"));
    QCOMPARE(Child<QSlider>(&dialog, "slThreshold2")->value(), -2);
    QCOMPARE(Child<QLabel>(&dialog, "lbName2")->text(), QStringLiteral("Pod B"));
    // isHidden() is used because the dialog is never shown: isVisible() would be false for every
    // child, including those the dialog means to display.
    QVERIFY(Child<QSlider>(&dialog, "slThreshold3")->isHidden());
    QVERIFY(Child<QToolButton>(&dialog, "tbThresBtnD")->isHidden());
    QVERIFY(Child<QSlider>(&dialog, "slThresSch_A")->isHidden());
    QCOMPARE(Child<QComboBox>(&dialog, "cbQuickSetup")->count(), 7);
    QCOMPARE(Child<QComboBox>(&dialog, "cbQuickSetup")->itemText(4), QStringLiteral("Vcc 1.8V (Threshold 0.9V)"));
    QVERIFY(Child<QCheckBox>(&dialog, "ckSchmitt")->isEnabled());
    dialog.SetSchmittButtonEnabled(false);
    QVERIFY(!Child<QCheckBox>(&dialog, "ckSchmitt")->isEnabled());
}

void TestLaThresWidget::okAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// On OK even the untouched first slider is written back rounded, 1649 to 1600, and the moved one
// gives -30 x 50 = -1500. The second threshold stays at 1625 because its slider did not move. On
// Cancel the arrays and the request's Schmitt flag keep their values.
void TestLaThresWidget::okAndCancel()
{
    QFETCH(bool, ok);
    qint32 thresholds[4] = {1649, 1600, 1600, 1600};
    qint32 second[4] = {1625, 1625, 1625, 1625};
    LaThresholdRequest request;
    request.groupNames = QStringList{"CH0-CH7", "CH8-CH15", "CH16-CH23", "CH24-CH31"};
    request.thresholds = thresholds;
    request.secondThresholds = second;
    onNextModalOf<LaThresWidget>([ok](LaThresWidget *dialog) {
        Child<QSlider>(dialog, "slThreshold2")->setValue(-30);
        Child<QCheckBox>(dialog, "ckSchmitt")->click();
        Child<QPushButton>(dialog, ok ? "pbOK" : "pbCancel")->click();
    });
    QCOMPARE(LaThresWidget::Run(request), ok);
    QCOMPARE(thresholds[0], ok ? 1600 : 1649);
    QCOMPARE(thresholds[1], ok ? -1500 : 1600);
    QCOMPARE(second[0], 1625);
    QCOMPARE(request.schmitt, ok);
}

void TestLaThresWidget::schmittShowsGroup0sSecondSlider()
{
    qint32 thresholds[4] = {1600, 1600, 1600, 1600};
    qint32 second[4] = {1200, 1200, 1200, 1200};
    LaThresWidget dialog(4, 32, {}, thresholds, second, false);
    auto *ck = Child<QCheckBox>(&dialog, "ckSchmitt");
    auto *sch = Child<QSlider>(&dialog, "slThresSch_A");
    QVERIFY(sch->isHidden());
    ck->click();
    QVERIFY(!sch->isHidden());
    QVERIFY(Child<QSlider>(&dialog, "slThresSch_B")->isHidden());
    // 1200 mV / 50 = 24 steps. Moving it to 20 gives 1000 mV, and OK writes that to entry 0 only;
    // entry 1 keeps its 1200.
    QCOMPARE(sch->value(), 24);
    sch->setValue(20);
    QCOMPARE(Child<QProgressBar>(&dialog, "pbThresSch_A")->format(), QStringLiteral("1 V"));
    Child<QPushButton>(&dialog, "pbOK")->click();
    QCOMPARE(second[0], 1000);
    QCOMPARE(second[1], 1200);
    QVERIFY(dialog.Schmitt());
    qint32 out[4] = {};
    dialog.GetPodThresholds(out);
    QCOMPARE(out[3], 1600);
}

void TestLaThresWidget::manualEntrySetsTheSlider()
{
    qint32 thresholds[4] = {1600, 1600, 1600, 1600};
    LaThresWidget dialog(4, 32, {}, thresholds, nullptr, false);
    double shown = 0;
    onNextModalOf<LaThresholdManual>([&shown](LaThresholdManual *manual) {
        // The manual dialog was opened for the third group, yet the value is in its field
        // spThresA. -1.47 V is 29.4 steps below zero, cut to -29, so the bar reads -1.45 V.
        auto *spin = manual->findChild<QDoubleSpinBox *>(QStringLiteral("spThresA"));
        shown = spin->value();
        spin->setValue(-1.47);
        manual->accept();
    });
    Child<QToolButton>(&dialog, "tbThresBtnC")->click();
    QCOMPARE(shown, 1.6);
    QCOMPARE(Child<QSlider>(&dialog, "slThreshold3")->value(), -29);
    QCOMPARE(Child<QProgressBar>(&dialog, "pbThreshold3")->format(), QStringLiteral("-1.45 V"));
}

void TestLaThresWidget::quickSetupReturnsToItem0()
{
    qint32 thresholds[4] = {1600, 1600, 1600, 1600};
    LaThresWidget dialog(4, 32, {}, thresholds, nullptr, true);
    auto *combo = Child<QComboBox>(&dialog, "cbQuickSetup");
    combo->setCurrentIndex(4);
    // The list jumps back to item 0 after a choice. Otherwise picking the same item twice would
    // not change the index, and the second pick would have no effect. The caller's array is
    // untouched, as OK was not clicked.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(Child<QSlider>(&dialog, "slThreshold1")->value(), 14);
    QCOMPARE(Child<QSlider>(&dialog, "slThreshold4")->value(), 21);
    QCOMPARE(thresholds[0], 1600);
}

LUMIDEX_TEST_MAIN(TestLaThresWidget)
#include "TestLaThresWidget.moc"
