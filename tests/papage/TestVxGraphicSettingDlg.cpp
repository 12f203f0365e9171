/*
 * Drives the settings dialog the way a user does and checks what it hands back. A test builds a
 * DialogFixture from a TrendViewSettings and a made-up list of series, finds widgets by object
 * name, then types, clicks or selects. The results are read through Settings() and LineSetting(),
 * after OK in nearly all cases. Periods are held in picoseconds while the dialog shows them in ns,
 * us, ms or s, so many expected values are unit conversions.
 */
#include "TestSuites.h"

#include "app/core/ColorTables.h"
#include "papage/ui/VxGraphicSettingDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Owns one shown dialog, so it can still be read after OK has closed it. The dialog is not run
// with exec(), so a test keeps control and its clicks are handled on the spot.
struct DialogFixture
{
    explicit DialogFixture(const TrendViewSettings &settings, int series = 2)
        : dlg(lines(series), names(series), QStringLiteral("%"), settings)
    {
        // A child's isVisible() is false until its window is shown, so the visibility checks in
        // the tests depend on this call.
        dlg.show();
    }

    static QVector<TrendLineSetting> lines(int n)
    {
        // The braces hold colour, attribute and width in that order. Each series gets values of
        // its own, so a mix-up between series or fields shows: series 2 has the third palette
        // colour, attribute 2 and width 3.
        QVector<TrendLineSetting> v;
        for (int i = 0; i < n; ++i)
            v.append({QColor::fromRgb(ColorTable16[size_t(i)]), i, 1 + i});
        return v;
    }
    static QStringList names(int n)
    {
        QStringList v;
        for (int i = 0; i < n; ++i)
            v << QStringLiteral("PWM #%1").arg(i + 1);
        return v;
    }

    // Matches on both object name and type and gives null otherwise, so renaming a widget in the
    // dialog means changing the name here too.
    template <typename T> T *child(const char *name) const { return dlg.findChild<T *>(QLatin1String(name)); }
    QString field() const { return child<QLineEdit>("edXRange")->text(); }
    QString unit() const { return child<QPushButton>("bnXRangeUnit")->text(); }
    void clickUnit() { QTest::mouseClick(child<QPushButton>("bnXRangeUnit"), Qt::LeftButton); }
    // Empties the field first, so the text replaces what the dialog had put there. The characters
    // arrive as key events, as from a keyboard; an empty text just leaves the field cleared.
    void type(const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>("edXRange");
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    void ok() { QTest::mouseClick(child<QPushButton>("bnOk"), Qt::LeftButton); }

    VxGraphicSettingDlg dlg;
};

// Settings for a dialog that opens on its period field, with the period in picoseconds.
TrendViewSettings periodSettings(quint64 period)
{
    TrendViewSettings s;
    s.mode = ViewLastPeriod;
    s.period = period;
    return s;
}

} // namespace

// Qt Test runs the private slots in declared order. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestVxGraphicSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void opensPeriod_data();
    void opensPeriod();
    void okWithPeriod_data();
    void okWithPeriod();
    void okWithPointCount_data();
    void okWithPointCount();
    void fieldsFollowTheMode();
    void switchingSeriesKeepsTheWidth();
    void colourMenu();
    void valueAxis_data();
    void valueAxis();
    void lineSettingOutsideTheSeries();
};

void TestVxGraphicSettingDlg::form()
{
    DialogFixture f(TrendViewSettings{});
    QCOMPARE(f.dlg.windowTitle(), QStringLiteral("Graphic Settings"));
    QCOMPARE(f.dlg.size(), QSize(350, 433));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(f.dlg.minimumSize(), f.dlg.maximumSize());
    QCOMPARE(f.dlg.font().pointSize(), 10);
    auto *modes = f.child<QComboBox>("cbViewRange");
    QCOMPARE(modes->count(), 4);
    QCOMPARE(modes->itemText(1), QStringLiteral("View Last Point(s)"));
    QCOMPARE(modes->itemText(3), QStringLiteral("View Selected Range"));
    QCOMPARE(f.child<QComboBox>("cbYRange")->itemText(1), QStringLiteral("User Defined"));
    // The maximum's lower limit and the minimum's upper limit are checked, the two ends at which
    // the fields could wrongly hold each other back.
    QCOMPARE(f.child<QDoubleSpinBox>("spYMax")->minimum(), -1000.0);
    QCOMPARE(f.child<QDoubleSpinBox>("spYMin")->maximum(), 1000.0);
    QCOMPARE(f.child<QSpinBox>("spLineWidth")->maximum(), 10);
    QCOMPARE(f.child<QLabel>("lbYMax_Unit")->text(), QStringLiteral("%"));
    QCOMPARE(f.child<QComboBox>("cbModelSel")->itemText(1), QStringLiteral("PWM #2"));
    QMenu *menu = f.child<QPushButton>("bnColorSel")->menu();
    QCOMPARE(menu->actions().size(), 16);
    QCOMPARE(menu->styleSheet(), QStringLiteral("icon-size: 80px 20px;height: 405px; width: 84px;"));
}

// The rows expect the largest unit that gives a whole number. 2,000,000 ps is 2 us, but 2,500,000
// ps would be 2.5 us and so appears as 2500 ns. Below that there is no smaller unit, so 1,500 ps
// appears as 1.5 ns.
void TestVxGraphicSettingDlg::opensPeriod_data()
{
    QTest::addColumn<quint64>("period");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("unit");
    QTest::newRow("2,000,000 ps") << quint64(2000000) << "2" << "us";
    QTest::newRow("1,500 ps") << quint64(1500) << "1.5" << "ns";
    // A period of 1 ps is not shown as 0.001 ns but replaced by 100 ns.
    QTest::newRow("the default 1 ps") << quint64(1) << "100" << "ns";
    QTest::newRow("3 ms") << quint64(3000000000ull) << "3" << "ms";
    QTest::newRow("1000 s stays in s") << quint64(1000000000000000ull) << "1000" << "s";
    QTest::newRow("2,500,000 ps") << quint64(2500000) << "2500" << "ns";
}

void TestVxGraphicSettingDlg::opensPeriod()
{
    QFETCH(quint64, period);
    QFETCH(QString, field);
    QFETCH(QString, unit);
    DialogFixture f(periodSettings(period));
    QCOMPARE(f.field(), field);
    QCOMPARE(f.unit(), unit);
    // The period unit can be changed, so the button is shown and the plain label, used for the
    // point count, is hidden.
    QVERIFY(f.child<QPushButton>("bnXRangeUnit")->isVisible());
    QVERIFY(!f.child<QLabel>("lbXRangeUnit")->isVisible());
}

// The edit column separates a field left alone from one that is emptied: both have an empty text,
// but only the second goes through type().
void TestVxGraphicSettingDlg::okWithPeriod_data()
{
    QTest::addColumn<quint64>("period");
    QTest::addColumn<int>("unitClicks");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("result");
    QTest::newRow("1,500 ps unchanged") << quint64(1500) << 0 << false << QString() << quint64(1500);
    // Pressing OK without an edit takes over the displayed 100 ns, which is 100,000 ps, and not
    // the 1 ps the dialog was given.
    QTest::newRow("1 ps shown as 100 ns") << quint64(1) << 0 << false << QString() << quint64(100000);
    // A period of 1 ps opens in ns, so two clicks lead over us to ms, and 3 ms is 3,000,000,000
    // ps.
    QTest::newRow("3 ms") << quint64(1) << 2 << true << "3" << quint64(3000000000ull);
    // Four clicks go through us, ms and s back to ns, so 7 means 7,000 ps.
    QTest::newRow("unit wraps from s to ns") << quint64(1) << 4 << true << "7" << quint64(7000);
    // Texts that are no period keep the old one, in every unit.
    const char *units[] = {"ns", "us", "ms", "s"};
    // The index serves as the number of unit clicks too. That works because 1,234 ps is no whole
    // number of ns and so opens in ns, the first entry. For the long number, ns needs a factor of
    // 1,000 and gives about 1e17, while us already gives about 1e20, above the 64-bit limit of
    // about 1.8e19.
    for (int u = 0; u < 4; ++u) {
        for (const char *bad : {"1.5", "", "-3", "0"})
            QTest::newRow(qPrintable(QStringLiteral("\"%1\" %2").arg(bad, units[u])))
                << quint64(1234) << u << true << bad << quint64(1234);
        // 99,999,999,999,999 ns fits 64 bits; in larger units it overflows.
        QTest::newRow(qPrintable(QStringLiteral("\"99999999999999\" %1").arg(units[u])))
            << quint64(1234) << u << true << "99999999999999"
            << (u == 0 ? quint64(99999999999999000ull) : quint64(1234));
    }
}

void TestVxGraphicSettingDlg::okWithPeriod()
{
    QFETCH(quint64, period);
    QFETCH(int, unitClicks);
    QFETCH(bool, edit);
    QFETCH(QString, text);
    QFETCH(quint64, result);
    DialogFixture f(periodSettings(period));
    for (int i = 0; i < unitClicks; ++i)
        f.clickUnit();
    if (edit)
        f.type(text);
    f.ok();
    // A rejected text does not keep the dialog open: OK still accepts, and just the old period
    // stays.
    QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
    QCOMPARE(f.dlg.Settings().mode, int(ViewLastPeriod));
    QCOMPARE(f.dlg.Settings().period, result);
}

// The dialog starts from 77 points, so 77 as the result means that the text was rejected. The last
// row is one more than the largest 64-bit value.
void TestVxGraphicSettingDlg::okWithPointCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("result");
    QTest::newRow("500") << "500" << quint64(500);
    QTest::newRow("99999999999999") << "99999999999999" << quint64(99999999999999ull);
    QTest::newRow("0 keeps N at least 1") << "0" << quint64(77);
    QTest::newRow("1.5") << "1.5" << quint64(77);
    QTest::newRow("empty") << "" << quint64(77);
    QTest::newRow("-3") << "-3" << quint64(77);
    QTest::newRow("2^64") << "18446744073709551616" << quint64(77);
}

void TestVxGraphicSettingDlg::okWithPointCount()
{
    QFETCH(QString, text);
    QFETCH(quint64, result);
    TrendViewSettings s;
    s.mode = ViewLastPoints;
    s.pointCount = 77;
    DialogFixture f(s);
    QCOMPARE(f.field(), QStringLiteral("77"));
    // A point count has a fixed unit, so here the label takes the place of the unit button.
    QVERIFY(f.child<QLabel>("lbXRangeUnit")->isVisible());
    QVERIFY(!f.child<QPushButton>("bnXRangeUnit")->isVisible());
    f.type(text);
    f.ok();
    QCOMPARE(f.dlg.Settings().pointCount, result);
}

// Walks through the modes in one dialog to see the shared field refilled at each change: 9 for the
// points, then 5,000 ps as 5 ns.
void TestVxGraphicSettingDlg::fieldsFollowTheMode()
{
    TrendViewSettings s;
    s.pointCount = 9;
    s.period = 5000;
    DialogFixture f(s);
    auto *edit = f.child<QLineEdit>("edXRange");
    QVERIFY(!edit->isVisible());
    f.child<QComboBox>("cbViewRange")->setCurrentIndex(ViewLastPoints);
    QVERIFY(edit->isVisible());
    QCOMPARE(f.field(), QStringLiteral("9"));
    f.child<QComboBox>("cbViewRange")->setCurrentIndex(ViewLastPeriod);
    QCOMPARE(f.field(), QStringLiteral("5"));
    QCOMPARE(f.unit(), QStringLiteral("ns"));
    // From here the field reads 5 us, which would be 5,000,000 ps. The unchanged 5,000 at the end
    // shows that OK did not read it.
    f.clickUnit();
    QCOMPARE(f.unit(), QStringLiteral("us"));
    QCOMPARE(f.field(), QStringLiteral("5")); // the unit button leaves the text
    f.child<QComboBox>("cbViewRange")->setCurrentIndex(ViewSelectedRange);
    QVERIFY(!edit->isVisible());
    // A mode change alone still counts; the hidden field is not read.
    f.ok();
    QCOMPARE(f.dlg.Settings().mode, int(ViewSelectedRange));
    QCOMPARE(f.dlg.Settings().period, quint64(5000));
    QCOMPARE(f.dlg.Settings().pointCount, quint64(9));
}

// One spin box serves all series, so the dialog has to store its value before showing another
// series. The fixture's widths are 1, 2 and 3.
void TestVxGraphicSettingDlg::switchingSeriesKeepsTheWidth()
{
    DialogFixture f(TrendViewSettings{}, 3);
    auto *series = f.child<QComboBox>("cbModelSel");
    auto *width = f.child<QSpinBox>("spLineWidth");
    QCOMPARE(width->value(), 1);
    width->setValue(5);
    series->setCurrentIndex(2);
    QCOMPARE(width->value(), 3);
    width->setValue(7);
    series->setCurrentIndex(0);
    QCOMPARE(width->value(), 5);
    series->setCurrentIndex(1);
    width->setValue(9); // the width of the series shown at OK counts too
    f.ok();
    QCOMPARE(f.dlg.LineSetting(0).width, 5);
    QCOMPARE(f.dlg.LineSetting(1).width, 9);
    QCOMPARE(f.dlg.LineSetting(2).width, 7);
    // The attribute given by the fixture has to come through the width changes untouched.
    QCOMPARE(f.dlg.LineSetting(2).attribute, 2);
}

void TestVxGraphicSettingDlg::colourMenu()
{
    DialogFixture f(TrendViewSettings{});
    auto *series = f.child<QComboBox>("cbModelSel");
    auto *button = f.child<QPushButton>("bnColorSel");
    // The point (40, 10) is the centre of the 80 by 20 icon, away from a possible border.
    QCOMPARE(button->icon().pixmap(80, 20).toImage().pixel(40, 10), ColorTable16[0]);
    series->setCurrentIndex(1);
    QCOMPARE(button->icon().pixmap(80, 20).toImage().pixel(40, 10), ColorTable16[1]);
    button->menu()->actions().at(12)->trigger();
    // Read with the dialog still open: a colour chosen from the menu is stored at once for the
    // selected series, and series 0 keeps its own.
    QCOMPARE(f.dlg.LineSetting(1).colour, QColor::fromRgb(ColorTable16[12]));
    QCOMPARE(f.dlg.LineSetting(0).colour, QColor::fromRgb(ColorTable16[0]));
    QCOMPARE(button->icon().pixmap(80, 20).toImage().pixel(40, 10), ColorTable16[12]);
    QCOMPARE(button->text(), QStringLiteral("  "));
    QCOMPARE(series->itemIcon(1).pixmap(20, 20).toImage().pixel(10, 10), ColorTable16[12]);
}

// The limits 50 and -20 are passed in for every row. Switching to auto scale clears the flag but
// keeps them; switching from auto scale to a user range replaces them with 10 and -10.
void TestVxGraphicSettingDlg::valueAxis_data()
{
    QTest::addColumn<bool>("userRange");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("rowsShown");
    QTest::addColumn<bool>("resultFlag");
    QTest::addColumn<double>("resultMax");
    QTest::addColumn<double>("resultMin");
    QTest::newRow("user range opens as it is") << true << 1 << true << true << 50.0 << -20.0;
    QTest::newRow("auto scale hides the rows and clears the flag") << true << 0 << false << false << 50.0 << -20.0;
    QTest::newRow("user defined starts at 10 and -10") << false << 1 << true << true << 10.0 << -10.0;
}

void TestVxGraphicSettingDlg::valueAxis()
{
    QFETCH(bool, userRange);
    QFETCH(int, choice);
    QFETCH(bool, rowsShown);
    QFETCH(bool, resultFlag);
    QFETCH(double, resultMax);
    QFETCH(double, resultMin);
    TrendViewSettings s;
    s.userRange = userRange;
    s.userMax = 50;
    s.userMin = -20;
    DialogFixture f(s);
    QCOMPARE(f.child<QComboBox>("cbYRange")->currentIndex(), userRange ? 1 : 0);
    // Checked before the choice is made, so this covers how the rows look on opening.
    QCOMPARE(f.child<QDoubleSpinBox>("spYMax")->isVisible(), userRange);
    f.child<QComboBox>("cbYRange")->setCurrentIndex(choice);
    for (const char *name : {"lbYMax", "spYMax", "lbYMax_Unit", "lbYMin", "spYMin", "lbYMin_Unit"})
        QCOMPARE(f.child<QWidget>(name)->isVisible(), rowsShown);
    f.ok();
    QCOMPARE(f.dlg.Settings().userRange, resultFlag);
    QCOMPARE(f.dlg.Settings().userMax, resultMax);
    QCOMPARE(f.dlg.Settings().userMin, resultMin);
}

// An index outside the list falls back to series 0, whose width 1 differs from the 2 of series 1.
// With no series at all a width of 1 still comes back, and OK has to work with nothing selected.
void TestVxGraphicSettingDlg::lineSettingOutsideTheSeries()
{
    DialogFixture f(TrendViewSettings{}, 2);
    QCOMPARE(f.dlg.LineSetting(5).colour, f.dlg.LineSetting(0).colour);
    QCOMPARE(f.dlg.LineSetting(-1).width, f.dlg.LineSetting(0).width);
    DialogFixture none(TrendViewSettings{}, 0);
    QCOMPARE(none.dlg.LineSetting(0).width, 1);
    none.ok();
    QCOMPARE(none.dlg.result(), int(QDialog::Accepted));
}

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// declaration it refers to.
LUMIDEX_TEST_MAIN(TestVxGraphicSettingDlg)
#include "TestVxGraphicSettingDlg.moc"
