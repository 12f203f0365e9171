/*
 * Checks the threshold rules on LaThresholdEdit alone, with no widgets. Each test feeds millivolt
 * arrays to the constructor, changes the object through a preset, a manual entry or a slider, and
 * reads back slider positions or the arrays filled by WriteBack(). Positions count steps of 50 mV
 * from -100 to 100. Output arrays start with marker values, so an entry that was left alone can be
 * told from one that was written.
 */
#include "TestSuites.h"

#include "device/core/LaThresholdEdit.h"

#include <QtTest>

#include <array>

using Sliders = std::array<int, 4>;
// The alias is needed as well as the declaration: the comma in std::array<int, 4> would split the
// macro's argument in two.
Q_DECLARE_METATYPE(Sliders)

// The threshold dialog's rules: slider positions and bar texts, the quick
// setup with and without the Schmitt circuit, the manual entry, and what OK
// writes into the caller's arrays.
class TestLaThresholdEdit : public QObject
{
    Q_OBJECT

private slots:
    void sliderAndBar_data();
    void sliderAndBar();
    void quickSetup_data();
    void quickSetup();
    void manualEntry_data();
    void manualEntry();
    void okWritesBothArrays_data();
    void okWritesBothArrays();
    void groupsAndNames();
};

void TestLaThresholdEdit::sliderAndBar_data()
{
    QTest::addColumn<int>("mv");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("written");
    // These two rows fix the cut between steps: 1649 / 50 = 32.98 stays at 32 and is written as
    // 1600, while 1650 reaches 33. Nothing is rounded up.
    QTest::newRow("1649 mV") << 1649 << 32 << "1.6 V" << 1600;
    QTest::newRow("1650 mV") << 1650 << 33 << "1.65 V" << 1650;
    QTest::newRow("-125 mV truncates toward zero") << -125 << -2 << "-0.1 V" << -100;
    QTest::newRow("-450 mV") << -450 << -9 << "-0.45 V" << -450;
    QTest::newRow("5 V") << 5000 << 100 << "5 V" << 5000;
    // Values outside the range stop at the end of the slider, so 9000 mV is written back as 5000.
    QTest::newRow("above the range") << 9000 << 100 << "5 V" << 5000;
    QTest::newRow("below the range") << -7000 << -100 << "-5 V" << -5000;
    QTest::newRow("zero") << 0 << 0 << "0 V" << 0;
}

void TestLaThresholdEdit::sliderAndBar()
{
    QFETCH(int, mv);
    QFETCH(int, slider);
    QFETCH(QString, bar);
    QFETCH(int, written);
    const qint32 in[1] = {mv};
    LaThresholdEdit edit(1, {QStringLiteral("CH0-CH7")}, in, nullptr, false);
    QCOMPARE(edit.Slider(0), slider);
    QCOMPARE(LaThresholdEdit::BarText(edit.Slider(0)), bar);
    qint32 out[1] = {12345};
    edit.WriteBack(out, nullptr);
    QCOMPARE(out[0], written);
}

void TestLaThresholdEdit::quickSetup_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("schmitt");
    QTest::addColumn<Sliders>("sliders");
    QTest::newRow("0.9 V") << 4 << false << Sliders{18, 18, 18, 18};
    // Without Schmitt all groups get 900 / 50 = 18. With it, groups 0 to 2 get 14 (700 mV) and
    // group 3 gets 21 (1050 mV).
    QTest::newRow("0.9 V with Schmitt") << 4 << true << Sliders{14, 14, 14, 21};
    QTest::newRow("1.8 V with Schmitt") << 1 << true << Sliders{28, 28, 28, 43};
    QTest::newRow("0.6 V") << 6 << false << Sliders{12, 12, 12, 12};
    // Item 0 and an item past the last one leave the sliders as the constructor set them from
    // 1649, 1000, -125 and 0 mV: 32, 20, -2 and 0.
    QTest::newRow("item 0 changes nothing") << 0 << true << Sliders{32, 20, -2, 0};
    QTest::newRow("no such item") << 7 << false << Sliders{32, 20, -2, 0};
}

void TestLaThresholdEdit::quickSetup()
{
    QFETCH(int, item);
    QFETCH(bool, schmitt);
    QFETCH(Sliders, sliders);
    const qint32 in[4] = {1649, 1000, -125, 0};
    LaThresholdEdit edit(4, {}, in, nullptr, schmitt);
    edit.ApplyPreset(item);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(edit.Slider(i), sliders[size_t(i)]);
}

void TestLaThresholdEdit::manualEntry_data()
{
    QTest::addColumn<bool>("schmitt");
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("secondSlider");
    // 1.47 V is 29.4 steps, cut to 29. The second slider starts at 1500 / 50 = 30, so 30 in the
    // last column means it was not touched.
    QTest::newRow("1.47 V") << false << 0 << 1.47 << 0.0 << 29 << 30;
    QTest::newRow("-1.47 V") << false << 1 << -1.47 << 0.0 << -29 << 30;
    // 1.45 x 1000 / 50 is 28.999... in floating point.
    QTest::newRow("1.45 V is 29 steps") << false << 2 << 1.45 << 0.0 << 29 << 30;
    QTest::newRow("second value without Schmitt is left") << false << 0 << 1.0 << 2.0 << 20 << 30;
    // The second value counts only when Schmitt is on and the group is 0: 2.0 V then gives 40
    // steps.
    QTest::newRow("second value of group 0 with Schmitt") << true << 0 << 1.0 << 2.0 << 20 << 40;
    QTest::newRow("no second slider on group 1") << true << 1 << 1.0 << 2.0 << 20 << 30;
}

void TestLaThresholdEdit::manualEntry()
{
    QFETCH(bool, schmitt);
    QFETCH(int, group);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(int, slider);
    QFETCH(int, secondSlider);
    const qint32 in[4] = {1600, 1600, 1600, 1600};
    const qint32 in2[4] = {1500, 1500, 1500, 1500};
    LaThresholdEdit edit(4, {}, in, in2, schmitt);
    // 32 steps x 50 mV = 1.6 V. QCOMPARE compares doubles with a tolerance, so the conversion need
    // not be exact to the last bit.
    QCOMPARE(edit.SliderVolts(group), 1.6);
    edit.ApplyManual(group, first, second);
    QCOMPARE(edit.Slider(group), slider);
    QCOMPARE(edit.SecondSlider(group), secondSlider);
}

void TestLaThresholdEdit::okWritesBothArrays_data()
{
    QTest::addColumn<bool>("withSecond");
    QTest::addColumn<bool>("moveSecond");
    QTest::addColumn<Sliders>("second");
    // A second threshold comes back as it went in unless its slider moved.
    QTest::newRow("second unrounded") << true << false << Sliders{1625, -130, 775, 3333};
    // Position 10 is written as 10 x 50 = 500. The other three keep odd values such as 3333, which
    // no slider position could produce.
    QTest::newRow("second moved") << true << true << Sliders{500, -130, 775, 3333};
    QTest::newRow("no second array") << false << false << Sliders{7, 7, 7, 7};
}

void TestLaThresholdEdit::okWritesBothArrays()
{
    QFETCH(bool, withSecond);
    QFETCH(bool, moveSecond);
    QFETCH(Sliders, second);
    // The first thresholds, unlike the second, are written from their sliders even if nothing
    // moved: 1649 becomes 1600 and -125 becomes -100, while 900 and 3300 are whole steps and stay.
    const qint32 in[4] = {1649, -125, 900, 3300};
    const qint32 in2[4] = {1625, -130, 775, 3333};
    LaThresholdEdit edit(4, {}, in, withSecond ? in2 : nullptr, true);
    // The second slider needs a second array as well as Schmitt, and then appears for group 0
    // only.
    QCOMPARE(edit.SecondShown(0), withSecond);
    QVERIFY(!edit.SecondShown(1));
    if (moveSecond)
        edit.SetSecondSlider(0, 10);
    qint32 out[4] = {7, 7, 7, 7};
    qint32 out2[4] = {7, 7, 7, 7};
    edit.WriteBack(out, out2);
    QCOMPARE(out[0], 1600);
    QCOMPARE(out[1], -100);
    QCOMPARE(out[2], 900);
    QCOMPARE(out[3], 3300);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(out2[i], second[size_t(i)]);
}

void TestLaThresholdEdit::groupsAndNames()
{
    const qint32 in[8] = {100, 200, 300, 400, 500, 600, 700, 800};
    // Four columns: a fifth group and more stay out, their entries untouched.
    LaThresholdEdit many(6, {QStringLiteral("CH0-CH7")}, in, nullptr, false);
    QCOMPARE(many.Groups(), 4);
    QCOMPARE(many.Name(0), QStringLiteral("CH0-CH7"));
    QCOMPARE(many.Name(1), QStringLiteral("Pod B"));
    QCOMPARE(many.Name(3), QStringLiteral("Pod D"));
    qint32 out[8] = {};
    many.WriteBack(out, nullptr);
    QCOMPARE(out[3], 400);
    QCOMPARE(out[4], 0);

    // A count of 0 is raised to one group, so there is always a column to show.
    LaThresholdEdit none(0, {}, in, nullptr, false);
    QCOMPARE(none.Groups(), 1);
    QCOMPARE(none.Name(0), QStringLiteral("Pod A"));
    QCOMPARE(none.PicturePath(), QStringLiteral(":/image/res/Threshold.png"));
    none.SetSchmitt(true);
    QCOMPARE(none.PicturePath(), QStringLiteral(":/image/res/KDN/Threshold_Schmitt.png"));
    // NaN has to be caught before the conversion, since turning it into an integer is undefined in
    // C++.
    QCOMPARE(LaThresholdEdit::VoltsToMv(qQNaN()), 0);
}

LUMIDEX_TEST_APPLESS_MAIN(TestLaThresholdEdit)
#include "TestLaThresholdEdit.moc"
