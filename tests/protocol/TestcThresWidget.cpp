// The threshold widget on its form: presets, the bar, types and the Schmitt
// controls with their dialog.

#include "TestSuites.h"

#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

// Drives a cThresWidget through its setters and through the child controls, found by object name,
// and reads back the threshold in millivolts, its text and the enabled state of the controls. The
// single threshold and the Schmitt thresholds exclude each other: while Schmitt is on, the slider
// and the preset box are disabled. The Schmitt dialog is replaced by a runner function, so no test
// waits for a user.
class TestcThresWidget : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after each test function and each data row. The runner is static and the
    // lambda installed by schmittDialog() refers to that function's locals, so it must not outlive
    // the row.
    void cleanup() { cThresWidget::SetSchmittDialogRunner(nullptr); }
    void startsAtTheFirstPreset();
    void typeThreeKeepsAThresholdOutsideItsRange();
    void typeOneRoundsToItsStep();
    void presetsAndSlider();
    void clearingThePresetsTouchesNothing();
    void schmittDialog_data();
    void schmittDialog();
    void schmittCheckBox();
};

void TestcThresWidget::startsAtTheFirstPreset()
{
    cThresWidget widget;
    QCOMPARE(widget.Threshold(), 1800);
    QCOMPARE(widget.ThresholdText(), QStringLiteral("1.800V"));
    QCOMPARE(widget.findChild<QProgressBar *>("m_ThresProgress")->text(), QStringLiteral("1.800V"));
    // The form is not shown here, so isVisible() would be false for every child whatever its own
    // state.
    QVERIFY(widget.findChild<QCheckBox *>("m_ckSchmitt")->isHidden());
    QVERIFY(widget.findChild<QToolButton *>("m_bnSchmitt")->isHidden());
    QCOMPARE(widget.SchmittButtonText(), QStringLiteral("..."));
}

void TestcThresWidget::typeThreeKeepsAThresholdOutsideItsRange()
{
    cThresWidget widget;
    widget.SetType(3);
    QCOMPARE(widget.Threshold(), 1500);
    // A value outside the type's range is refused, not moved to the nearest end: the threshold
    // stays at 1500.
    widget.SetThreshold(-100);
    QCOMPARE(widget.Threshold(), 1500);
    QCOMPARE(widget.findChild<QSlider *>("m_ThresSlider")->maximum(), 600);
}

void TestcThresWidget::typeOneRoundsToItsStep()
{
    cThresWidget widget;
    widget.SetType(1);
    widget.SetThreshold(1605);
    // The bar counts in positions of its own, not in millivolts; 1605 and the rounded 1600 share
    // position 760.
    QCOMPARE(widget.findChild<QProgressBar *>("m_ThresProgress")->value(), 760);
    QCOMPARE(widget.Threshold(), 1600);
    QCOMPARE(widget.ThresholdText(), QStringLiteral("1.60V"));
    // The quick selection sits under the slider now.
    const QSlider *slider = widget.findChild<QSlider *>("m_ThresSlider");
    QVERIFY(widget.findChild<QComboBox *>("m_CBSelectThres")->y() > slider->y());
}

void TestcThresWidget::presetsAndSlider()
{
    cThresWidget widget;
    QSignalSpy changes(&widget, &cThresWidget::sig_m_ThresSlider_valueChanged);
    auto *combo = widget.findChild<QComboBox *>("m_CBSelectThres");
    combo->setCurrentIndex(2);
    QCOMPARE(widget.Threshold(), 900);
    // Only that the signal came is checked, not how often one preset change sends it.
    QVERIFY(changes.count() >= 1);
    auto *slider = widget.findChild<QSlider *>("m_ThresSlider");
    slider->setValue(100);
    QCOMPARE(widget.Threshold(), -5000);
    QCOMPARE(widget.ThresholdText(), QStringLiteral("-5.000V"));
}

void TestcThresWidget::clearingThePresetsTouchesNothing()
{
    cThresWidget widget;
    widget.SetThreshold(-2000);
    auto *combo = widget.findChild<QComboBox *>("m_CBSelectThres");
    // Clearing sets the combo box's current index to -1, which names no preset; the widget has to
    // ignore it and keep -2000. The item added next gets index 0, and the preset is taken by that
    // index, since the text "first" holds no voltage.
    combo->clear();
    QCOMPARE(widget.Threshold(), -2000);
    combo->addItem(QStringLiteral("first"));
    // The first item inserted becomes current and is applied.
    QCOMPARE(widget.Threshold(), 1800);
}

void TestcThresWidget::schmittDialog_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("sliderEnabled");
    QTest::addColumn<int>("firstThreshold");
    // Only this row takes over the 700 that the runner writes; in the two cancelled rows the first
    // threshold stays at the 1000 set before.
    QTest::newRow("accepted") << true << false << "ON" << false << 700;
    QTest::newRow("cancelled while off") << false << false << "..." << true << 1000;
    // Cancel changes nothing: an accepted Schmitt setting stays on.
    QTest::newRow("cancelled while on") << false << true << "ON" << false << 1000;
}

void TestcThresWidget::schmittDialog()
{
    QFETCH(bool, accepted);
    QFETCH(bool, wasOn);
    QFETCH(QString, button);
    QFETCH(bool, sliderEnabled);
    QFETCH(int, firstThreshold);
    cThresWidget widget;
    widget.ShowSchmittControls(true);
    const qint32 values[8] = {1000, 1100, 1200, 1300, 2000, 2100, 2200, 2300};
    widget.SetSchmittThresholds(values);
    widget.SetSchmittChecked(wasOn);
    // The dialog button is disabled while the box is unchecked, and click() on a disabled button
    // does nothing. Checking the box first is what lets the runner be reached in the rows that
    // start with Schmitt off.
    if (!wasOn)
        widget.findChild<QCheckBox *>("m_ckSchmitt")->click();
    QStringList seenGroups;
    bool seenSchmitt = false;
    cThresWidget::SetSchmittDialogRunner(
        [&](QWidget *parent, const QStringList &groups, qint32 *first, qint32 *, bool *schmitt) {
            seenGroups = groups;
            seenSchmitt = *schmitt;
            // A wrong parent counts as a cancel, so the accepted row would then fail on its button
            // text.
            if (parent != &widget || !accepted)
                return false;
            first[0] = 700;
            return true;
        });
    widget.findChild<QToolButton *>("m_bnSchmitt")->click();
    QCOMPARE(seenGroups, (QStringList{"CH0-CH7", "CH8-CH15", "CH16-CH23", "CH24-CH31"}));
    QVERIFY(seenSchmitt);
    QCOMPARE(widget.SchmittButtonText(), button);
    QCOMPARE(widget.findChild<QSlider *>("m_ThresSlider")->isEnabled(), sliderEnabled);
    QCOMPARE(widget.findChild<QComboBox *>("m_CBSelectThres")->isEnabled(), sliderEnabled);
    QCOMPARE(widget.findChild<QLabel *>("m_QKSel_Label")->isEnabled(), sliderEnabled);
    qint32 now[8];
    widget.GetSchmittThresholds(now);
    QCOMPARE(now[0], firstThreshold);
    // The runner leaves its second array alone, so the fifth value is the one set above in every
    // row.
    QCOMPARE(now[4], 2000);
}

void TestcThresWidget::schmittCheckBox()
{
    cThresWidget widget;
    widget.ShowSchmittControls(true);
    auto *check = widget.findChild<QCheckBox *>("m_ckSchmitt");
    auto *button = widget.findChild<QToolButton *>("m_bnSchmitt");
    QVERIFY(!button->isEnabled());
    widget.SetSchmittChecked(true);
    QCOMPARE(widget.SchmittButtonText(), QStringLiteral("ON"));
    QVERIFY(button->isEnabled());
    QVERIFY(!widget.findChild<QSlider *>("m_ThresSlider")->isEnabled());
    // click() takes the user's path out of Schmitt mode, where SetSchmittChecked() above took the
    // program's path in.
    check->click();
    QCOMPARE(widget.SchmittButtonText(), QStringLiteral("..."));
    QVERIFY(!button->isEnabled());
    QVERIFY(widget.findChild<QSlider *>("m_ThresSlider")->isEnabled());
}

LUMIDEX_TEST_MAIN(TestcThresWidget)
#include "TestcThresWidget.moc"
