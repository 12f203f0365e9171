/*
 * Tests VxGraphicContainer: its limits, the bytes of its saved section, restoring, feeding from
 * another thread and its storage files. save() and load() pass a section through memory with
 * Serialize(). Loading only leaves the section pending, and ApplyRestoredSection() then replaces
 * the graph, so several tests look at the graph between the two steps. Fixed byte offsets appear
 * in the layout test and again where sections are patched or cut; a change to the format has to be
 * carried through all of them.
 */
#include "TestSuites.h"

#include "app/core/ColorTables.h"
#include "papage/core/TrendSectionFormat.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "trend/core/TrendSeries.h"
#include "waveform/core/vXDataStream.h"

#include "StoreFileFaults.h"
#include "TestHome.h"
#include "TrendGraphFeeder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>

namespace {

// An empty array means that Serialize() or Finish() failed. A saved section is never empty, as it
// begins with magic and version.
QByteArray save(VxGraphicContainer &c, QDataStream::ByteOrder order = QDataStream::LittleEndian,
                bool compressed = false)
{
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream out(&dev);
    out.SetByteOrder(order);
    out.SetCompressed(compressed);
    if (!c.Serialize(out, true) || !out.Finish())
        return QByteArray();
    return bytes;
}

// The bytes are taken by value because QBuffer needs an array it may modify. True means that the
// section was read, not that the graph shows it.
bool load(VxGraphicContainer &c, QByteArray bytes, QDataStream::ByteOrder order = QDataStream::LittleEndian,
          bool compressed = false)
{
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    in.SetByteOrder(order);
    in.SetCompressed(compressed);
    return c.Serialize(in, false);
}

// One view, series of 3 and 5,000 points, settings away from the defaults.
void buildTwoSeries(VxGraphicContainer &c)
{
    VxGraphicView *view = c.AddView(QStringLiteral("%"), QStringLiteral("ps"));
    view->SetUserYRange(-5, 100);
    view->ShowLastPoints(500);
    TrendSeries *a = c.AddSeries(0, QStringLiteral("PWM #1"));
    TrendSeries *b = c.AddSeries(0, QStringLiteral("PWM #2"));
    for (int i = 0; i < 3; ++i)
        a->Append({quint64(i) * 100, 10.0 * i});
    for (int i = 0; i < 5000; ++i)
        b->Append({quint64(i) * 10, std::sin(i / 100.0) * 50});
    view->SetLineStyle(0, QColor(12, 34, 56), 3, 1);
    // The click on the button toggles the series from shown to hidden, so the second series is the
    // one saved with its hidden byte set.
    QTest::mouseClick(view->SeriesButton(1), Qt::LeftButton); // hidden
}

// The offset is not checked, so a test has to compare the size of the array first. Alignment does
// not matter, since qFromLittleEndian() reads from any address.
qint32 i32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
// Replaces four bytes by four, so everything behind them keeps its offset. This fits only sections
// saved little-endian and uncompressed, the defaults of save().
void putI32(QByteArray &b, int offset, qint32 v)
{
    const qint32 le = qToLittleEndian(v);
    b.replace(offset, 4, reinterpret_cast<const char *>(&le), 4);
}
quint16 u16At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint16>(b.constData() + offset);
}
quint64 u64At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint64>(b.constData() + offset);
}

} // namespace

class TestVxGraphicContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void limits();
    void mainViewGoesIntoTheUpperRow();
    void sectionBytes();
    void roundTrip_data();
    void roundTrip();
    void applyWithoutPendingChangesNothing();
    void refusedSectionLeavesTheGraph();
    void everyCutLoadsItsWholeItemsOrIsRefused();
    void attachAndFeedFromAnotherThread();
    void storageProblemToldOnce();
    void clearRemovesTheFiles();

private:
    QScopedPointer<TestHome> m_home;
};

void TestVxGraphicContainer::initTestCase()
{
    // Qt Test calls this once before the other slots, and the home then lives as long as the test
    // object.
    m_home.reset(new TestHome);
}

void TestVxGraphicContainer::limits()
{
    VxGraphicContainer c;
    // Without a view, index 0 is already out of range; AddSeries() returns null and creates no
    // view of its own.
    QVERIFY(!c.AddSeries(0, QStringLiteral("x")));
    for (int i = 0; i < 8; ++i)
        QVERIFY(c.AddView(QStringLiteral("%"), QStringLiteral("ps")));
    QVERIFY(!c.AddView(QStringLiteral("%"), QStringLiteral("ps")));
    QCOMPARE(c.ViewCount(), 8);
    QVERIFY(!c.View(-1));
    QVERIFY(!c.View(8));
    QCOMPARE(c.View(0)->ValueUnit(), QStringLiteral("%"));
    QVERIFY(c.View(0)->IsRefreshing());
    // View 3 takes eight series while the other views have none: the limit counts per view, and
    // the ninth is turned down.
    for (int i = 0; i < 8; ++i)
        QVERIFY(c.AddSeries(3, QStringLiteral("s%1").arg(i)));
    QVERIFY(!c.AddSeries(3, QStringLiteral("ninth")));
    QVERIFY(!c.AddSeries(8, QStringLiteral("no view")));
    QVERIFY(!c.AddSeries(-1, QStringLiteral("no view")));
    QCOMPARE(c.SeriesCount(3), 8);
    QCOMPARE(c.View(3)->SeriesCount(), 8);
    QCOMPARE(c.Series(3, 7)->Name(), QStringLiteral("s7"));
    QVERIFY(!c.IsInMainRow(0));
    c.Clear();
    QCOMPARE(c.ViewCount(), 0);
    // Asking for the series of a view that is gone gives 0.
    QCOMPARE(c.SeriesCount(3), 0);
}

void TestVxGraphicContainer::mainViewGoesIntoTheUpperRow()
{
    // A page file names the main view; the section's header carries it.
    VxGraphicContainer source;
    for (int i = 0; i < 3; ++i)
        source.AddView(QStringLiteral("%"), QStringLiteral("ps"));
    QByteArray bytes = save(source);
    // Magic and version take 16 bytes and the header tag 4, so the header's fields begin at 20.
    putI32(bytes, 20, 1); // main-view flag
    putI32(bytes, 24, 1); // main-view index
    VxGraphicContainer c;
    QVERIFY(load(c, bytes));
    QVERIFY(c.ApplyRestoredSection());
    QCOMPARE(c.MainViewFlag(), 1);
    QCOMPARE(c.MainViewIndex(), 1);
    QVERIFY(!c.IsInMainRow(0));
    QVERIFY(c.IsInMainRow(1));
    QVERIFY(!c.IsInMainRow(2));
    // The flag stays for a later save.
    const QByteArray again = save(c);
    QCOMPARE(i32At(again, 20), 1);
    QCOMPARE(i32At(again, 24), 1);
}

void TestVxGraphicContainer::sectionBytes()
{
    VxGraphicContainer c;
    buildTwoSeries(c);
    const QByteArray b = save(c);
    // Magic and version take 16 bytes, the tagged header 20, the tagged view 132 and the end tag
    // 4, together 172. Each series adds 112 bytes and 16 per point: 172 + 2 * 112 + 16 * 5003 =
    // 80444. The size is compared first because a failure ends the test before any offset is read.
    QCOMPARE(b.size(), 80444);
    QCOMPARE(qFromLittleEndian<qint64>(b.constData()), qint64(0x29993275));
    QCOMPARE(qFromLittleEndian<qint64>(b.constData() + 8), qint64(256));
    QCOMPARE(i32At(b, 16), 256);
    QCOMPARE(i32At(b, 20), 0);  // main-view flag
    QCOMPARE(i32At(b, 24), 0);  // main-view index
    QCOMPARE(i32At(b, 28), 1);  // V
    QCOMPARE(i32At(b, 32), 2);  // S
    QCOMPARE(i32At(b, 36), 257);
    const int view = 40;
    QCOMPARE(i32At(b, view), int(ViewLastPoints));
    QCOMPARE(u64At(b, view + 8), quint64(500));
    QCOMPARE(u64At(b, view + 16), quint64(1)); // period
    double userMin = 0, userMax = 0;
    std::memcpy(&userMin, b.constData() + view + 40, 8);
    std::memcpy(&userMax, b.constData() + view + 48, 8);
    QCOMPARE(userMin, -5.0);
    QCOMPARE(userMax, 100.0);
    QCOMPARE(quint8(b[view + 56]), quint8(1));
    QCOMPARE(i32At(b, view + 60), 2);
    // The lengths are given so that the closing zero is compared too. The record holds the time
    // unit before the value unit, the reverse of the arguments of AddView().
    QCOMPARE(b.mid(view + 64, 3), QByteArray("ps\0", 3));
    QCOMPARE(b.mid(view + 96, 2), QByteArray("%\0", 2));

    int at = view + 128;
    const int points[] = {3, 5000};
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(i32At(b, at), 259);
        const int line = at + 4;
        QCOMPARE(i32At(b, line), 1); // RGB
        // QColor keeps 16 bits per channel and widens an 8-bit value by 257: 255 becomes 65535 and
        // 12 becomes 3084.
        QCOMPARE(u16At(b, line + 4), quint16(255 * 257));
        if (s == 0) {
            QCOMPARE(u16At(b, line + 6), quint16(12 * 257));
            QCOMPARE(u16At(b, line + 8), quint16(34 * 257));
            QCOMPARE(u16At(b, line + 10), quint16(56 * 257));
        } else {
            // No style was set for the second series, so it has the palette colour of its index in
            // the view.
            const QColor palette = QColor::fromRgb(ColorTable16[1]);
            QCOMPARE(u16At(b, line + 6), quint16(palette.red() * 257));
        }
        QCOMPARE(i32At(b, line + 16), s == 0 ? 1 : 0); // attribute
        QCOMPARE(i32At(b, line + 20), s == 0 ? 3 : 1); // width
        QCOMPARE(quint8(b[line + 24]), quint8(s == 1)); // hidden
        at = line + 28;
        QCOMPARE(i32At(b, at), 258);
        QCOMPARE(i32At(b, at + 4), 0);
        QCOMPARE(b.mid(at + 8, 7), QByteArray("PWM #", 5) + char('1' + s) + '\0');
        QCOMPARE(u64At(b, at + 8 + 64), quint64(points[s]));
        // Tag and view index take 8 bytes, name and point count 72. The first series starts with
        // its line tag at 168 and ends at 168 + 32 + 80 + 48 = 328, the second at 328 + 112 +
        // 80000 = 80440, where the end tag stands.
        at += 8 + 72 + 16 * points[s];
    }
    QCOMPARE(at, 80440);
    QCOMPARE(i32At(b, at), 272);
}

void TestVxGraphicContainer::roundTrip_data()
{
    QTest::addColumn<int>("byteOrder");
    QTest::addColumn<bool>("compressed");
    QTest::newRow("little-endian") << int(QDataStream::LittleEndian) << false;
    QTest::newRow("little-endian, compressed") << int(QDataStream::LittleEndian) << true;
    QTest::newRow("big-endian") << int(QDataStream::BigEndian) << false;
}

void TestVxGraphicContainer::roundTrip()
{
    QFETCH(int, byteOrder);
    QFETCH(bool, compressed);
    const auto order = QDataStream::ByteOrder(byteOrder);
    VxGraphicContainer c;
    buildTwoSeries(c);
    VxGraphicView *v = c.View(0);
    v->grab(); // paints, which stores the window it shows
    const quint64 t0 = v->WindowFirst(), t1 = v->WindowLast();
    QVERIFY(t0 < t1);
    const QByteArray bytes = save(c, order, compressed);

    // The module's own graph is there when the page applies the section.
    VxGraphicContainer d;
    // Three series and another value unit than in the section, so anything left of this graph
    // after the apply would show in the comparisons below.
    const QVector<TrendSeries *> attached = TrendGraphFeeder::Attach(d, 3, QStringLiteral("KHz"), QStringLiteral("ps"), 16);
    QCOMPARE(attached.size(), 3);
    QVERIFY2(load(d, bytes, order, compressed), qPrintable(d.SectionError()));
    QCOMPARE(d.SeriesCount(0), 3); // pending until applied
    QVERIFY(d.ApplyRestoredSection());
    // Applying uses the pending section up.
    QVERIFY(!d.HasPendingSection());
    QCOMPARE(d.ViewCount(), 1);
    QCOMPARE(d.SeriesCount(0), 2);
    VxGraphicView *w = d.View(0);
    QCOMPARE(w->Mode(), int(ViewLastPoints));
    QCOMPARE(w->PointCount(), quint64(500));
    QCOMPARE(w->Period(), quint64(1));
    QCOMPARE(w->WindowFirst(), t0);
    QCOMPARE(w->WindowLast(), t1);
    QVERIFY(w->HasUserRange());
    QCOMPARE(w->UserMin(), -5.0);
    QCOMPARE(w->UserMax(), 100.0);
    QCOMPARE(w->ValueUnit(), QStringLiteral("%"));
    QCOMPARE(w->TimeUnit(), QStringLiteral("ps"));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w->LineSetting(i).colour, v->LineSetting(i).colour);
        QCOMPARE(w->LineSetting(i).width, v->LineSetting(i).width);
        QCOMPARE(w->LineSetting(i).attribute, v->LineSetting(i).attribute);
        QCOMPARE(w->IsSeriesHidden(i), v->IsSeriesHidden(i));
        QCOMPARE(w->SeriesButton(i)->text(), v->SeriesButton(i)->text());
        QCOMPARE(d.Series(0, i)->TotalCount(), c.Series(0, i)->TotalCount());
        QCOMPARE(d.Series(0, i)->ValueMax(), c.Series(0, i)->ValueMax());
        QCOMPARE(d.Series(0, i)->LastTime(), c.Series(0, i)->LastTime());
    }
    QVERIFY(w->IsSeriesHidden(1));
    // Equal bytes also cover the fields that are not compared one by one above, in both byte
    // orders and compressed.
    QCOMPARE(save(d, order, compressed), bytes);
}

void TestVxGraphicContainer::applyWithoutPendingChangesNothing()
{
    VxGraphicContainer c;
    buildTwoSeries(c);
    QVERIFY(!c.HasPendingSection());
    // False means that there was nothing to apply; the graph must not be cleared on the way.
    QVERIFY(!c.ApplyRestoredSection());
    QCOMPARE(c.ViewCount(), 1);
    QCOMPARE(c.SeriesCount(0), 2);
}

void TestVxGraphicContainer::refusedSectionLeavesTheGraph()
{
    VxGraphicContainer source;
    buildTwoSeries(source);
    QByteArray good = save(source);

    VxGraphicContainer c;
    const QVector<TrendSeries *> attached = TrendGraphFeeder::Attach(c, 2, QStringLiteral("%"), QStringLiteral("ps"), 100);
    QVERIFY(load(c, good)); // pending
    QByteArray bad = good;
    // The view records end at 168; the tagged line record takes 32 bytes and the series tag 4,
    // which puts the view index at 204.
    putI32(bad, 204, 9); // the first series names view 9
    QVERIFY(!load(c, bad));
    QVERIFY(c.SectionError().contains(QStringLiteral("view 9")));
    QCOMPARE(c.ViewCount(), 1);
    // The pointers are compared and not the contents. A refused section must not rebuild the
    // series, because whoever feeds the graph still holds these pointers.
    QCOMPARE(c.Series(0, 0), attached[0]);
    QCOMPARE(c.Series(0, 1), attached[1]);
    // The section read before the refused one is still the pending one.
    QVERIFY(c.ApplyRestoredSection());
    // The attached series have no points, so 5000 can only come from the good section.
    QCOMPARE(c.Series(0, 1)->TotalCount(), quint64(5000));
}

// A section of two views with a series of 3 and one of 2 points, cut after
// every byte. Its items end at: header 36, view records 296, line record A
// 328, series A's header 408 (points to 456), line record B 488, series B's
// header 568 (points to 600), end tag 604.
void TestVxGraphicContainer::everyCutLoadsItsWholeItemsOrIsRefused()
{
    VxGraphicContainer source;
    source.AddView(QStringLiteral("%"), QStringLiteral("ps"));
    source.AddView(QStringLiteral("V"), QStringLiteral("s"));
    TrendSeries *a = source.AddSeries(0, QStringLiteral("A"));
    TrendSeries *b = source.AddSeries(1, QStringLiteral("B"));
    for (int i = 0; i < 3; ++i)
        a->Append({quint64(i), double(i)});
    for (int i = 0; i < 2; ++i)
        b->Append({quint64(i), double(-i)});
    source.View(0)->SetLineStyle(0, Qt::magenta, 4, 0);
    source.View(1)->SetLineStyle(0, Qt::cyan, 2, 0);
    const QByteArray full = save(source);
    // 296 bytes up to the end of the view records, 112 for each of the two series, 16 for each of
    // the five points and 4 for the end tag. The limits in the loop rest on this layout.
    QCOMPARE(full.size(), 604);

    for (int cut = 0; cut < full.size(); ++cut) {
        // Goes into the failure text, since the line alone would not tell which cut failed.
        const QByteArray at = QByteArray("cut at ") + QByteArray::number(cut);
        VxGraphicContainer c;
        const QVector<TrendSeries *> attached = TrendGraphFeeder::Attach(c, 1, QStringLiteral("%"), QStringLiteral("ps"), 100);
        const bool loaded = load(c, full.left(cut));
        if (cut < 16) {
            QVERIFY2(!loaded, at.constData());
        } else {
            QVERIFY2(loaded, at.constData());
        }
        // There are three ranges. Below 16 the section is refused. From 16 to 295 it loads, but is
        // not applied because its view records are not whole, and the attached graph stays. From
        // 296 on it is applied, and the checks on both branches pin that limit to the byte.
        const bool applied = loaded && c.ApplyRestoredSection();
        if (!applied) {
            QVERIFY2(cut < 296, at.constData());
            QVERIFY2(c.ViewCount() == 1 && c.Series(0, 0) == attached[0], at.constData());
            continue;
        }
        QVERIFY2(cut >= 296 && c.ViewCount() == 2, at.constData());
        QCOMPARE(c.View(1)->ValueUnit(), QStringLiteral("V"));
        // A series exists once its name and point count are whole, even if no point follows. A cut
        // between 328 and 407 leaves a line record without a series, which must not create one.
        const int seriesA = cut >= 408 ? 1 : 0;
        const int seriesB = cut >= 568 ? 1 : 0;
        QVERIFY2(c.SeriesCount(0) == seriesA && c.SeriesCount(1) == seriesB, at.constData());
        if (seriesA) {
            // The integer division drops a point that is only partly there: a cut at 430 gives
            // (430 - 408) / 16 = 1. qMin() holds the count at 3 for cuts behind the last point.
            QVERIFY2(c.Series(0, 0)->TotalCount() == quint64(qMin(3, (cut - 408) / 16)), at.constData());
            QCOMPARE(c.View(0)->LineSetting(0).colour, QColor(Qt::magenta));
            QCOMPARE(c.View(0)->LineSetting(0).width, 4);
        }
        if (seriesB) {
            QVERIFY2(c.Series(1, 0)->TotalCount() == quint64(qMin(2, (cut - 568) / 16)), at.constData());
            QCOMPARE(c.View(1)->LineSetting(0).colour, QColor(Qt::cyan));
        }
    }
}

// The attach-graph shape of a protocol module, then points from a reader
// thread while the GUI thread repaints and saves.
void TestVxGraphicContainer::attachAndFeedFromAnotherThread()
{
    VxGraphicContainer c;
    c.resize(800, 500);
    c.show();
    c.AddView(QStringLiteral("old"), QStringLiteral("ps")); // cleared by the attach
    const QVector<TrendSeries *> series = TrendGraphFeeder::Attach(c, 3, QStringLiteral("%"), QStringLiteral("ps"), 100, true);
    QCOMPARE(series.size(), 3);
    QCOMPARE(c.ViewCount(), 1);
    VxGraphicView *view = c.View(0);
    QCOMPARE(view->ValueUnit(), QStringLiteral("%"));
    QCOMPARE(view->Mode(), int(ViewLastPoints));
    QCOMPARE(view->PointCount(), quint64(500));
    QCOMPARE(view->UserMin(), -100.0);
    QCOMPARE(view->UserMax(), 100.0);
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(view->SeriesButton(n - 1)->text(), QStringLiteral("PWM #%1").arg(n));
        // The attached series take the palette from entry 1 on, so the first one has entry 1. With
        // a plain AddSeries() it is the second series that has this entry, as sectionBytes()
        // shows.
        QCOMPARE(view->LineSetting(n - 1).colour, QColor::fromRgb(ColorTable16[size_t(n)]));
        QCOMPARE(view->LineSetting(n - 1).attribute, 1);
    }

    // The 123 points beyond 20 full blocks make every series end inside a block.
    const quint64 count = 20 * TrendSeries::BlockPoints + 123;
    TrendGraphFeeder feeder;
    // The lambda works only on its arguments and shares nothing with the GUI thread. Adding k
    // gives each series its own values at the same times.
    feeder.Start(series, count, [](int k, quint64 i) { return TrendPoint{i * 1000, double((i + k) % 100)}; });
    QByteArray midway;
    for (int round = 0; round < 20; ++round) {
        view->repaint();
        // How many points this save catches depends on the timing, so the counts read back from it
        // are only held against an upper limit.
        if (round == 10)
            midway = save(c);
        QTest::qWait(2);
    }
    feeder.Join();
    // A failing QVERIFY returns from the function at once, so this check waits until the feeding
    // has been joined.
    QVERIFY(!midway.isEmpty());
    view->repaint();
    QCOMPARE(view->LastScale().t1, (count - 1) * 1000);
    // The last 500 points have the indexes count - 500 to count - 1, and their times are 1000
    // apart.
    QCOMPARE(view->LastScale().t0, (count - 500) * 1000);

    // The section saved while points came in reads back whole.
    VxGraphicContainer d;
    QVERIFY(load(d, midway));
    QVERIFY(d.ApplyRestoredSection());
    QCOMPARE(d.SeriesCount(0), 3);
    for (int k = 0; k < 3; ++k)
        QVERIFY(d.Series(0, k)->TotalCount() <= count);
    // The feed has ended, so this section must hold every point, unlike the one saved midway.
    const QByteArray last = save(c);
    VxGraphicContainer e;
    QVERIFY(load(e, last));
    QVERIFY(e.ApplyRestoredSection());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(e.Series(0, k)->TotalCount(), count);
}

void TestVxGraphicContainer::storageProblemToldOnce()
{
    VxGraphicContainer c;
    c.show();
    {
        // The block lasts to the end of this scope: it covers the attach, where the files fail to
        // open, and all appends, and it is gone before the section is saved.
        TempRootBlocked blocked;
        QVERIFY(blocked.IsSet());
        const QVector<TrendSeries *> series = TrendGraphFeeder::Attach(c, 2, QStringLiteral("%"), QStringLiteral("ps"), 100);
        QCOMPARE(series.size(), 2);
        for (TrendSeries *s : series) {
            QVERIFY(!s->IsFileOpen());
            for (int i = 0; i < 5000; ++i)
                s->Append({quint64(i), double(i % 7)});
        }
    }
    // The message is expected only after a paint and a pass of the event loop, not right after the
    // appends.
    c.View(0)->repaint();
    QCoreApplication::processEvents();
    const QList<QMessageBox *> boxes = c.findChildren<QMessageBox *>();
    // Both series lost their file, yet there is one box, and it names the first of them.
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0]->text().contains(QStringLiteral("PWM #1")));
    // The graph goes on; its section holds the points the series kept.
    const QByteArray bytes = save(c);
    VxGraphicContainer d;
    QVERIFY(load(d, bytes));
    QVERIFY(d.ApplyRestoredSection());
    // One block's worth of points is missing because it had no file to go to; the later points are
    // still there and are saved.
    QCOMPARE(d.Series(0, 0)->TotalCount(), quint64(5000 - TrendSeries::BlockPoints));
    for (QMessageBox *box : boxes)
        box->close();
}

void TestVxGraphicContainer::clearRemovesTheFiles()
{
    VxGraphicContainer c;
    buildTwoSeries(c);
    // The path has to be read now, because Attach() below clears the container and this series
    // goes with it.
    const QString path = c.Series(0, 1)->FilePath();
    QVERIFY(QFileInfo::exists(path));
    TrendGraphFeeder::Attach(c, 1, QStringLiteral("%"), QStringLiteral("ps"), 100);
    QVERIFY(!QFileInfo::exists(path));
}

LUMIDEX_TEST_MAIN(TestVxGraphicContainer)
#include "TestVxGraphicContainer.moc"
