// The busy-period dialog offscreen: the unit button's steps, what OK takes
// from the value text (and keeps when the text is no 32-bit number),
// Default and Cancel, and the timing drawing of each index through the
// picture loader.

#include "TestSuites.h"

#include "storage/ui/cPeriodSet.h"
#include "storage/ui/cSetQGraphImg.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// Opens the busy-period dialog on a record built here, works its child widgets by object name, and
// reads the outcome from the widgets and from the record the dialog hands back. Tests that need an
// OK or Cancel result queue their clicks on a timer first, because exec() blocks until the dialog
// closes. Units are indexes from 0 (ps) to 4 (s), and the record's default is 10 with unit 3 (ms).
// The last test uses the picture loader directly, without the dialog.
BusyPeriodSetting Period(quint32 value, int unit, int picture = 1)
{
    return BusyPeriodSetting{QStringLiteral("Busy Period Settings"),
                             QStringLiteral("Check CMD18 (Read Multiple Block) Busy Period"),
                             picture,
                             value,
                             unit,
                             10,
                             3};
}

template <typename T> T *Child(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    // A missing child ends the whole run here, so callers may use the result without a null check.
    if (!child)
        qFatal("no child %s", name);
    return child;
}

void Click(const QObject &dialog, const char *name)
{
    QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
}
} // namespace

class TestcPeriodSet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheRecord();
    void unitSteps_data();
    void unitSteps();
    void okTakesTheValue_data();
    void okTakesTheValue();
    void returnInTheValueIsOk();
    void defaultThenCancelKeepsTheRecord();
    void timingDrawings_data();
    void timingDrawings();
    void pictureListEndsAtItsFirstEmptyEntry();
};

void TestcPeriodSet::opensOnTheRecord()
{
    cPeriodSet dialog(Period(250, 2));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Busy Period Settings"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(Child<QLabel>(dialog, "m_MainTxt")->text(),
             QStringLiteral("Check CMD18 (Read Multiple Block) Busy Period"));
    QCOMPARE(Child<QLabel>(dialog, "label_2")->text(), QStringLiteral("Check on Busy Period  > "));
    QCOMPARE(Child<QLineEdit>(dialog, "m_PeriodValue")->text(), QStringLiteral("250"));
    QCOMPARE(Child<QPushButton>(dialog, "m_PeriodUnitBtn")->text(), QStringLiteral("us"));
    QCOMPARE(dialog.font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog.font().pointSize(), 10);
}

void TestcPeriodSet::unitSteps_data()
{
    // A click moves to the next unit, but past s it returns to us, so ps and ns are not reached
    // again. From unit 0 the indexes run 1, 2, 3, 4, 2. A stored 9 goes straight to 2, and -1 goes
    // to 0.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("shown"); // after each click

    QTest::newRow("ms: s, then back to us") << 3 << QStringList{"s", "us", "ms"};
    QTest::newRow("ps steps up one") << 0 << QStringList{"ns", "us", "ms", "s", "us"};
    QTest::newRow("s wraps to us") << 4 << QStringList{"us"};
    // A stored unit the names do not cover shows no name and does not stick.
    QTest::newRow("unit 9 comes back to us") << 9 << QStringList{"us", "ms"};
    QTest::newRow("unit -1 steps to ps") << -1 << QStringList{"ps", "ns"};
}

void TestcPeriodSet::unitSteps()
{
    QFETCH(int, unit);
    QFETCH(QStringList, shown);
    cPeriodSet dialog(Period(10, unit));
    auto *button = Child<QPushButton>(dialog, "m_PeriodUnitBtn");
    // Only indexes 0 to 4 have a name; outside them the button must open blank.
    if (unit < 0 || unit > 4)
        QCOMPARE(button->text(), QString());
    for (const QString &text : shown) {
        Click(dialog, "m_PeriodUnitBtn");
        QCOMPARE(button->text(), text);
    }
}

void TestcPeriodSet::okTakesTheValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("red");

    QTest::newRow("number") << "125" << 125u << false;
    QTest::newRow("zero") << "0" << 0u << false;
    QTest::newRow("leading zeros") << "0007" << 7u << false;
    QTest::newRow("blanks around") << " 42 " << 42u << false;
    // 4294967295 is 2^32 - 1, the largest value a quint32 holds; the next row is one more and is
    // refused.
    QTest::newRow("largest") << "4294967295" << 4294967295u << false;
    // Anything else keeps the value the dialog opened with.
    QTest::newRow("one above 32 bits") << "4294967296" << 77u << true;
    // This is also above the 64-bit maximum of 18446744073709551615, so parsing into a wider type
    // and checking the range afterwards would not be enough by itself.
    QTest::newRow("twenty digits") << "99999999999999999999" << 77u << true;
    QTest::newRow("letters") << "abc" << 77u << true;
    QTest::newRow("negative") << "-5" << 77u << true;
    // Only plain digits count, so +5 is refused although the number it names would fit.
    QTest::newRow("plus sign") << "+5" << 77u << true;
    QTest::newRow("decimal point") << "1.5" << 77u << true;
    QTest::newRow("hex") << "0x10" << 77u << true;
    QTest::newRow("empty") << "" << 77u << true;
    QTest::newRow("non-Latin digits") << QString::fromUtf8("\xd9\xa3") << 77u << true;
}

void TestcPeriodSet::okTakesTheValue()
{
    QFETCH(QString, typed);
    QFETCH(quint32, value);
    QFETCH(bool, red);
    // 77 differs from the default of 10 and from the accepted rows, so a kept value cannot be
    // confused with a default or a parsed one.
    cPeriodSet dialog(Period(77, 3));
    auto *edit = Child<QLineEdit>(dialog, "m_PeriodValue");
    edit->setText(typed);
    // The field keeps the text exactly as given, blanks and overlong numbers included; a refused
    // text is marked by its red colour alone.
    QCOMPARE(edit->text(), typed);
    QCOMPARE(edit->palette().color(QPalette::Text), red ? QColor(Qt::red) : QColor(Qt::black));
    // The zero timer fires once exec() runs its event loop, so the click reaches an open dialog.
    QTimer::singleShot(0, &dialog, [&] { Click(dialog, "bnOK"); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    const BusyPeriodSetting setting = dialog.Setting();
    QCOMPARE(setting.value, value);
    // OK changes just the value here; the rest of the record must come back as it went in.
    QCOMPARE(setting.unit, 3);
    QCOMPARE(setting.picture, 1);
    QCOMPARE(setting.defaultValue, 10u);
    QCOMPARE(setting.title, QStringLiteral("Busy Period Settings"));
}

// OK is the default button: Return in the value field takes the value.
void TestcPeriodSet::returnInTheValueIsOk()
{
    cPeriodSet dialog(Period(77, 3));
    auto *edit = Child<QLineEdit>(dialog, "m_PeriodValue");
    edit->setText(QStringLiteral("125"));
    QTimer::singleShot(0, &dialog, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
    // If Return did not close the dialog, this would reject it after 2 s, and the test would fail
    // instead of hanging in exec().
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.Setting().value, 125u);
}

void TestcPeriodSet::defaultThenCancelKeepsTheRecord()
{
    // Both value and unit start away from the default (2 s against 10 ms), so the checks after the
    // click prove that each was reset.
    cPeriodSet dialog(Period(2, 4));
    QTimer::singleShot(0, &dialog, [&] {
        Click(dialog, "bnDefault");
        QCOMPARE(Child<QLineEdit>(dialog, "m_PeriodValue")->text(), QStringLiteral("10"));
        QCOMPARE(Child<QPushButton>(dialog, "m_PeriodUnitBtn")->text(), QStringLiteral("ms"));
        Click(dialog, "bnCancel");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));

    // Default, then OK, takes the default value and unit.
    cPeriodSet accepted(Period(2, 4));
    QTimer::singleShot(0, &accepted, [&] {
        Click(accepted, "bnDefault");
        Click(accepted, "bnOK");
    });
    QCOMPARE(accepted.exec(), int(QDialog::Accepted));
    QCOMPARE(accepted.Setting().value, 10u);
    QCOMPARE(accepted.Setting().unit, 3);
}

void TestcPeriodSet::timingDrawings_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<bool>("shown");
    // Indexes 0 to 2 have a drawing. Index 3 and -1 must leave the view empty rather than read
    // outside the list.
    QTest::newRow("CMD38") << 0 << true;
    QTest::newRow("CMD18") << 1 << true;
    QTest::newRow("CMD25") << 2 << true;
    QTest::newRow("past the list") << 3 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestcPeriodSet::timingDrawings()
{
    QFETCH(int, picture);
    QFETCH(bool, shown);
    cPeriodSet dialog(Period(10, 3, picture));
    auto *view = Child<QGraphicsView>(dialog, "m_PeriodView");
    // The view has a scene even when the index has no drawing; only the item count differs.
    QVERIFY(view->scene());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QList<QGraphicsItem *> items = view->scene()->items();
    QCOMPARE(items.size(), shown ? 1 : 0);
    if (shown) {
        auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(items.first());
        QVERIFY(pixmap);
        QVERIFY(!pixmap->pixmap().isNull());
        // A width check on top of the null check makes sure a full-sized drawing was loaded.
        QVERIFY(pixmap->pixmap().width() > 400);
    }
}

void TestcPeriodSet::pictureListEndsAtItsFirstEmptyEntry()
{
    QGraphicsView view;
    const QString picture = QStringLiteral(":/image/res/KDN/CMD25_TimingA.png");
    // The first empty entry ends the list, so the valid picture behind it is not counted and index
    // 0 is refused.
    cSetQGraphImg none(nullptr, &view, {QString(), picture});
    QCOMPARE(none.PictureCount(), 0);
    QVERIFY(!none.ShowImage(0));
    // Two entries stand before the empty one, so the count is 2 and the fourth entry cannot be
    // reached by any index.
    cSetQGraphImg two(nullptr, &view, {picture, picture, QString(), picture});
    QCOMPARE(two.PictureCount(), 2);
    QVERIFY(two.ShowImage(1));
    QCOMPARE(view.scene(), two.Scene());
    QCOMPARE(two.Scene()->items().size(), 1);
    // A refused index also clears the scene: the one item shown by index 1 is gone afterwards.
    QVERIFY(!two.ShowImage(2));
    QCOMPARE(two.Scene()->items().size(), 0);

    // A scene parent that goes first takes the scene along; the loader
    // does not delete it twice.
    auto *owner = new QObject;
    // The loader is on the heap so that the test can choose the order: the scene's parent dies
    // first, the loader second.
    auto *loader = new cSetQGraphImg(owner, &view, {picture});
    QVERIFY(loader->ShowImage(0));
    delete owner;
    // Scene() must read null once the owner has taken the scene along; a stale pointer would make
    // the loader's own deletion below free it again.
    QVERIFY(!loader->Scene());
    delete loader;
}

LUMIDEX_TEST_MAIN(TestcPeriodSet)
#include "TestcPeriodSet.moc"
