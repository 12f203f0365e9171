// The bit mapping widget offscreen, driven by synthesized mouse and drag
// events: the texts of its sources and headers, dragging bits into the
// grid, between cells and back home, drops from anywhere else refused, the
// eight-source limit, deleting a source, the add dialog's preview.

#include "TestSuites.h"

#include "protocol/nand/ui/cBitCount.h"
#include "protocol/nand/ui/cBitSettingsWidget.h"
#include "protocol/nand/ui/cGridLabel.h"

#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace NandRowAddressing;

namespace {

// The widget with its drag run by the test: the drag this widget starts is
// dropped at dropAt by the events a window system would send.
class DrivenWidget : public cBitSettingsWidget
{
public:
    // Widget coordinates. It must be set before the press, because the drag runs and ends inside
    // the press event.
    QPoint dropAt;
    int drags = 0;
    // entered and dropped hold the last drag's outcome, so they mean nothing while drags is 0.
    bool entered = false;
    bool dropped = false;

protected:
    // Runs in place of QDrag's own blocking loop, so the press that started the drag returns with
    // the drop already handled.
    void ExecDrag(QDrag *drag) override
    {
        ++drags;
        QDragEnterEvent enter(dropAt, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(this, &enter);
        entered = enter.isAccepted();
        // The drop is sent even when the enter event was refused, so the widget's two checks are
        // seen apart. Qt creates drop events unaccepted; dropped turns true only if the widget
        // accepts.
        QDropEvent drop(dropAt, Qt::MoveAction, drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(this, &drop);
        dropped = drop.isAccepted();
    }
};

// Page 8, Block 12, LUN 1 over a grid of I/O 0-7 and three cycles.
std::unique_ptr<DrivenWidget> MakeWidget(int rows = 3)
{
    std::unique_ptr<DrivenWidget> w(new DrivenWidget);
    w->SetTitle(QStringLiteral("Row Addressing"));
    // The order fixes the source indices used by Entry(source, position): Page 0, Block 1, LUN 2.
    w->AddSource(QStringLiteral("Page"), QStringLiteral("P"), 8);
    w->AddSource(QStringLiteral("Block"), QStringLiteral("B"), 12);
    w->AddSource(QStringLiteral("LUN"), QStringLiteral("L"), 1);
    w->SetColumnHeaders(QStringLiteral("I/O "), 8, 0, true);
    w->SetRowHeaders(rows, 2, 0);
    w->UpdateLayout();
    return w;
}

QPoint Outside(const cBitSettingsWidget &w)
{
    // Two pixels inside the corner: still the widget's own area, but off the grid and the home
    // slots.
    return QPoint(w.width() - 2, w.height() - 2);
}

// "cell:N" or "home:S:P" or "out" as a point of the widget.
QPoint PointOf(const cBitSettingsWidget &w, const QString &where)
{
    const QStringList p = where.split(QLatin1Char(':'));
    if (p[0] == QLatin1String("cell"))
        return w.CellRect(p[1].toInt()).center();
    if (p[0] == QLatin1String("home"))
        return w.HomeRect(Entry(p[1].toInt(), p[2].toInt())).center();
    return Outside(w);
}

void Press(DrivenWidget &w, const QString &from, const QString &to)
{
    // The target goes in first: ExecDrag reads it while mousePress is still running. No release
    // follows, as the press alone starts the drag.
    w.dropAt = PointOf(w, to);
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, PointOf(w, from));
}

QString Cells(const cBitSettingsWidget &w, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        // A negative entry is an empty cell. Label texts are joined instead of entry numbers, so a
        // failed compare shows which bits sit where.
        const qint32 e = w.Model().CellEntry(i);
        out << (e < 0 ? QStringLiteral("-") : w.BitLabel(e)->text());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestcBitSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void dragAndDrop_data();
    void dragAndDrop();
    void placedBitsSitInTheirCells();
    void foreignPayloadsRefused_data();
    void foreignPayloadsRefused();
    void mappingInAndOut();
    void eightSourcesAtMost();
    void deletingASourceClearsTheGrid();
    void bitCountPreview_data();
    void bitCountPreview();
};

void TestcBitSettingsWidget::texts()
{
    auto w = MakeWidget();
    QStringList page, block;
    // Position counts from the highest bit down: position 0 of the 8-bit Page is P7 and position 7
    // is P0. The "home:S:P" steps below rely on this.
    for (int p = 0; p < 8; ++p)
        page << w->BitLabel(Entry(0, p))->text();
    for (int p = 0; p < 12; ++p)
        block << w->BitLabel(Entry(1, p))->text();
    QCOMPARE(page.join(QLatin1Char(' ')), QStringLiteral("P7 P6 P5 P4 P3 P2 P1 P0"));
    QCOMPARE(block.join(QLatin1Char(' ')), QStringLiteral("B11 B10 B9 B8 B7 B6 B5 B4 B3 B2 B1 B0"));
    QCOMPARE(w->BitLabel(Entry(2, 0))->text(), QStringLiteral("L0"));
    QCOMPARE(w->ColumnHeaders().first(), QStringLiteral("I/O 0"));
    QCOMPARE(w->ColumnHeaders().last(), QStringLiteral("I/O 7"));
    QVERIFY(w->CellRect(0).x() < w->CellRect(7).x());
    QCOMPARE(w->RowHeaders(), (QStringList{"Row 1st cycle", "Row 2nd cycle", "Row 3rd cycle"}));
    // Every home is apart from the grid and from the others.
    QVERIFY(!w->HomeRect(Entry(0, 0)).intersects(w->CellRect(0)));
    QVERIFY(!w->HomeRect(Entry(0, 0)).intersects(w->HomeRect(Entry(0, 1))));
    QVERIFY(!w->HomeRect(Entry(0, 0)).intersects(w->HomeRect(Entry(1, 0))));
    w->SetColumnHeaders(QStringLiteral("I/O "), 4, 4, false);
    QCOMPARE(w->ColumnHeaders(), (QStringList{"I/O 7", "I/O 6", "I/O 5", "I/O 4"}));
    // Twenty rows from index 6 are asked for, but cycles end at the eighth, so two headers remain.
    w->SetRowHeaders(20, 2, 6);
    QCOMPARE(w->RowHeaders(), (QStringList{"Row 7th cycle", "Row 8th cycle"}));
}

// Presses and drops one after the other: "from>to" with from and to as
// "cell:N", "home:S:P" or "out"; "click:N" selects an empty cell. The
// grid's first 8 cells afterwards and the number of drags started.
void TestcBitSettingsWidget::dragAndDrop_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("drags");
    QTest::newRow("place") << QStringList{"home:0:7>cell:0"} << "P0 - - - - - - -" << 1;
    // home:1:11 is B0. P0 takes cell 2 from it, and B0 leaves the grid instead of being moved to
    // another cell.
    QTest::newRow("on a held cell: the holder goes home")
        << QStringList{"home:1:11>cell:2", "home:0:7>cell:2"} << "- - P0 - - - - -" << 2;
    // Between two cells the holder is exchanged, not sent home: P0 B0 becomes B0 P0.
    QTest::newRow("swap") << QStringList{"home:0:7>cell:0", "home:1:11>cell:1", "cell:0>cell:1"}
                          << "B0 P0 - - - - - -" << 3;
    QTest::newRow("move") << QStringList{"home:0:7>cell:0", "cell:0>cell:5"} << "- - - - - P0 - -" << 2;
    QTest::newRow("return home") << QStringList{"home:0:7>cell:0", "cell:0>out"} << "- - - - - - - -" << 2;
    // home:0:6 is P1. From its home, a bit dropped outside the grid goes to the selected cell; a
    // placed bit dropped there goes home, as in the row above.
    QTest::newRow("outside into the selected cell")
        << QStringList{"click:3", "home:0:6>out"} << "- - - P1 - - - -" << 1;
    // The drag still counts as started, but with no cell selected the bit stays at home.
    QTest::newRow("outside without a selection") << QStringList{"home:0:6>out"} << "- - - - - - - -" << 1;
    // The second step finds P0's home empty, since P0 is in cell 0, so the count stays at 1.
    QTest::newRow("no drag from an empty home slot")
        << QStringList{"home:0:7>cell:0", "home:0:7>cell:4"} << "P0 - - - - - - -" << 1;
    QTest::newRow("press on an empty cell starts no drag")
        << QStringList{"cell:0>cell:4"} << "- - - - - - - -" << 0;
}

void TestcBitSettingsWidget::dragAndDrop()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cells);
    QFETCH(int, drags);
    auto w = MakeWidget();
    // The steps act on one widget, so each builds on the grid the previous one left.
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("click:"))) {
            QTest::mouseClick(w.get(), Qt::LeftButton, Qt::NoModifier,
                              PointOf(*w, QStringLiteral("cell:") + step.mid(6)));
            // Checked at once, because a later outside drop lands according to this selection.
            QCOMPARE(w->Model().SelectedCell(), step.mid(6).toInt());
            continue;
        }
        const QStringList ends = step.split(QLatin1Char('>'));
        Press(*w, ends[0], ends[1]);
    }
    QCOMPARE(Cells(*w, 8), cells);
    QCOMPARE(w->drags, drags);
}

void TestcBitSettingsWidget::placedBitsSitInTheirCells()
{
    auto w = MakeWidget();
    // Position 0 of Block is B11; cell 9 is the second column of the second row in a grid of eight
    // columns.
    Press(*w, QStringLiteral("home:1:0"), QStringLiteral("cell:9"));
    QVERIFY(w->entered);
    QVERIFY(w->dropped);
    QCOMPARE(w->BitLabel(Entry(1, 0))->geometry(), w->CellRect(9));
    // A right press does nothing.
    QTest::mousePress(w.get(), Qt::RightButton, Qt::NoModifier, w->CellRect(9).center());
    QCOMPARE(w->drags, 1);
    Press(*w, QStringLiteral("cell:9"), QStringLiteral("out"));
    QCOMPARE(w->BitLabel(Entry(1, 0))->geometry(), w->HomeRect(Entry(1, 0)));
    // A full grid takes nothing dropped outside it.
    auto small = MakeWidget(1);
    // Cell 0 is selected once, yet eight outside drops fill cells 0 to 7 in order: the selection
    // moves on after a drop and becomes -1 when no cell is free.
    QTest::mouseClick(small.get(), Qt::LeftButton, Qt::NoModifier, small->CellRect(0).center());
    for (int p = 0; p < 8; ++p)
        Press(*small, QStringLiteral("home:1:%1").arg(p), QStringLiteral("out"));
    QVERIFY(small->Model().Full());
    QCOMPARE(small->Model().SelectedCell(), -1);
    Press(*small, QStringLiteral("home:0:0"), QStringLiteral("out"));
    QVERIFY(!small->dropped);
    QCOMPARE(Cells(*small, 8), QStringLiteral("B11 B10 B9 B8 B7 B6 B5 B4"));
}

// Data under the widget's own format names that this widget did not drag:
// from another program, or made up, never changes the grid.
void TestcBitSettingsWidget::foreignPayloadsRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("payload");
    // The rows with 0 hold a well-formed number, so their refusal has to come from where the data
    // came from, not from its value.
    QTest::newRow("source bit") << cBitSettingsWidget::kSourceMime << QByteArray("0");
    QTest::newRow("source bit past the sources") << cBitSettingsWidget::kSourceMime << QByteArray("589824");
    QTest::newRow("negative") << cBitSettingsWidget::kSourceMime << QByteArray("-1");
    QTest::newRow("not a number") << cBitSettingsWidget::kSourceMime << QByteArray("abc");
    QTest::newRow("placed bit") << cBitSettingsWidget::kPlacedMime << QByteArray("0");
    QTest::newRow("placed cell past the grid") << cBitSettingsWidget::kPlacedMime << QByteArray("99999");
    QTest::newRow("other format") << "text/plain" << QByteArray("0");
}

void TestcBitSettingsWidget::foreignPayloadsRefused()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, payload);
    auto w = MakeWidget();
    // A bit already in the grid gives a wrongly accepted drop something to displace or move.
    Press(*w, QStringLiteral("home:0:7"), QStringLiteral("cell:0"));
    const QString before = Cells(*w, 24);
    QMimeData data;
    data.setData(format, payload);
    const QPoint at = w->CellRect(1).center();
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    QVERIFY(!enter.isAccepted());
    // Sent despite the refused enter event: the drop handler has to refuse by itself.
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(Cells(*w, 24), before);
}

void TestcBitSettingsWidget::mappingInAndOut()
{
    auto w = MakeWidget(2);
    // Entry(0, 8) is past Page's 8 bits, Entry(3, 0) names a fourth source that is not there, the
    // second Entry(0, 7) is a duplicate and -5 is negative. All four become -1 in their own cells,
    // and the entries after them do not shift.
    const qint32 in[] = {Entry(0, 7), Entry(1, 11), -1, Entry(2, 0), Entry(0, 8),
                         Entry(3, 0), Entry(0, 7),  -5, Entry(1, 0), Entry(1, 1)};
    // Ten entries go into 16 cells; cells 10 to 15 end up empty.
    w->SetMapping(in, 10);
    qint32 out[16];
    QVERIFY(w->GetMapping(out, 16));
    const qint32 expected[] = {Entry(0, 7), Entry(1, 11), -1, Entry(2, 0), -1, -1, -1, -1,
                               Entry(1, 0), Entry(1, 1),  -1, -1,          -1, -1, -1, -1};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(out[i], expected[i]);
    QVERIFY(!w->GetMapping(nullptr, 16));
    QVERIFY(!w->GetMapping(out, 0));
    w->ResetMapping();
    QVERIFY(w->GetMapping(out, 16));
    QVERIFY(std::all_of(out, out + 16, [](qint32 e) { return e == -1; }));
    // Reset selects cell 0, whereas a new widget has no cell selected.
    QCOMPARE(w->Model().SelectedCell(), 0);
    QCOMPARE(w->BitLabel(Entry(0, 7))->geometry(), w->HomeRect(Entry(0, 7)));
}

void TestcBitSettingsWidget::eightSourcesAtMost()
{
    auto w = MakeWidget();
    // Three sources are there already, so the loop adds indices 3 to 7 and the button goes off
    // with the eighth.
    for (int i = 3; i < 8; ++i) {
        QCOMPARE(w->AddSource(QStringLiteral("F%1").arg(i), QStringLiteral("F"), 2), i);
        QCOMPARE(w->AddButton()->isEnabled(), i < 7);
    }
    QCOMPARE(w->AddSource(QStringLiteral("Ninth"), QStringLiteral("N"), 2), -1);
    QCOMPARE(w->Model().SourceCount(), 8);
    QCOMPARE(w->GetSourceName(8), QString());
    QCOMPARE(w->GetSourceBitCount(8), 0);
    QVERIFY(!w->AddButton()->isEnabled());
    QVERIFY(!w->DeleteButton(8));
    w->DeleteButton(7)->click();
    QVERIFY(w->AddButton()->isEnabled());
}

// Deleting the first of three sources by its button: the grid is cleared,
// the others move up, and bits placed after carry source indices 0 and 1.
void TestcBitSettingsWidget::deletingASourceClearsTheGrid()
{
    auto w = MakeWidget();
    Press(*w, QStringLiteral("home:0:7"), QStringLiteral("cell:0"));
    w->DeleteButton(0)->click();
    QCOMPARE(w->GetSourceName(0), QStringLiteral("Block"));
    QCOMPARE(w->GetSourceName(1), QStringLiteral("LUN"));
    QCOMPARE(Cells(*w, 8), QStringLiteral("- - - - - - - -"));
    // Source 0 is now the 12-bit Block, so position 11 is B0. The entries read back use the new
    // indices.
    Press(*w, QStringLiteral("home:0:11"), QStringLiteral("cell:0"));
    Press(*w, QStringLiteral("home:1:0"), QStringLiteral("cell:1"));
    qint32 out[2];
    QVERIFY(w->GetMapping(out, 2));
    QCOMPARE(out[0], Entry(0, 11));
    QCOMPARE(out[1], Entry(1, 0));
    QCOMPARE(Cells(*w, 2), QStringLiteral("B0 L0"));
}

void TestcBitSettingsWidget::bitCountPreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("preview");
    // Highest bit first, the name's first letter in front, and two blanks after every bit, the
    // last one too.
    QTest::newRow("page of 4") << "Page" << 4 << "P3  P2  P1  P0  ";
    QTest::newRow("one bit") << "LUN" << 1 << "L0  ";
    QTest::newRow("empty name") << "" << 4 << "";
    QTest::newRow("count held to 16")
        << "X" << 40 << "X15  X14  X13  X12  X11  X10  X9  X8  X7  X6  X5  X4  X3  X2  X1  X0  ";
}

void TestcBitSettingsWidget::bitCountPreview()
{
    QFETCH(QString, name);
    QFETCH(int, bits);
    QFETCH(QString, preview);
    cBitCount dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bit Count Settings"));
    dialog.SetName(name);
    dialog.SetBitCount(bits);
    QCOMPARE(dialog.PreviewText(), preview);
    // Typing gives the same.
    dialog.SetName(QString());
    // m_Name is the object name findChild looks for, so renaming the field breaks this. With an
    // empty name no key is sent and the preview stays empty.
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("m_Name")), name);
    QCOMPARE(dialog.PreviewText(), preview);
    QCOMPARE(dialog.GetName(), name);
    QCOMPARE(dialog.GetBitCount(), qBound(1, bits, 16));
}

LUMIDEX_TEST_MAIN(TestcBitSettingsWidget)
#include "TestcBitSettingsWidget.moc"
