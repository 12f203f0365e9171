/*
 * Drives the cursor measurement panel and its single rows without an instrument, feeding them
 * cursor records and reading back label texts, button letters and style sheets. A record is handed
 * over by pointer and read again on each signal, so the tests change it in place and then call the
 * matching slot. Saving and loading work in two steps: Load takes over the mode at once, and
 * ApplyLoadedPairs sets the stored pairs later. Cursors are numbered from 0 for A to 25 for Z.
 */
#include "TestSuites.h"

#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaCursorMeas_Unit.h"
#include "waveform/core/vXDataStream.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {
// Starts from the initial record and moves only cursors A and B, the pair that row 0 shows at
// first.
CURSOR_INFO Cursors(qint64 a, qint64 b)
{
    CURSOR_INFO info = CURSOR_INFO::Initial();
    info.i64CursorPos[0] = a;
    info.i64CursorPos[1] = b;
    return info;
}

QString RowValue(const LaCursorMeas &panel, int row)
{
    return panel.Row(row)->ValueLabel()->text();
}
} // namespace

class TestLaCursorMeas : public QObject
{
    Q_OBJECT

private slots:
    void modesShowTheValueBetweenThePair_data();
    void modesShowTheValueBetweenThePair();
    void rowsStartOnTheirPairs();
    void valueFollowsCursorMovesAndRate();
    void hiddenCursorMovesToT_data();
    void hiddenCursorMovesToT();
    void menuListsShownCursorsAndChoosesOne();
    void buttonsShowTheCursorColours();
    void storedBlockRoundTrips();
    void damagedBlockLeavesThePanel();
};

void TestLaCursorMeas::modesShowTheValueBetweenThePair_data()
{
    // Positions are in picoseconds, so 1000000 is 1 us.
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");

    QTest::newRow("time") << qint64(0) << qint64(1000000) << "pbTime"
                          << "1us";
    // Six decimals of a microsecond reach down to one picosecond, so the final 1 of 1500001 must
    // survive.
    QTest::newRow("time with a fraction") << qint64(0) << qint64(1500001) << "pbTime"
                                          << "1.500001us";
    // Time is B minus A and keeps its sign: 0 - 1500000 ps gives -1.5 us.
    QTest::newRow("time, B before A") << qint64(1500000) << qint64(0) << "pbTime"
                                      << "-1.500000us";
    QTest::newRow("frequency of 1 us") << qint64(0) << qint64(1000000) << "pbFreq"
                                       << "1MHz";
    // 1 / 1.5 us is 666666.67 Hz, shown in KHz and rounded to three decimals.
    QTest::newRow("frequency of 1.5 us") << qint64(0) << qint64(1500000) << "pbFreq"
                                         << "666.667KHz";
    // Frequency is taken from the distance, so swapping the cursors gives no minus sign. The
    // sample count below behaves the same way.
    QTest::newRow("frequency, B before A") << qint64(1000000) << qint64(0) << "pbFreq"
                                           << "1MHz";
    // No rate is set in this test, so the panel's starting rate counts: at 200 MHz a sample lasts
    // 5000 ps, and 1000000 / 5000 = 200.
    QTest::newRow("samples at 200 MHz") << qint64(0) << qint64(1000000) << "pbTrans"
                                        << "200";
    QTest::newRow("samples, B before A") << qint64(1000000) << qint64(0) << "pbTrans"
                                         << "200";
    // A distance of zero has no frequency, so a placeholder stands in its place; time and samples
    // show a plain zero.
    QTest::newRow("same position: frequency") << qint64(500) << qint64(500) << "pbFreq"
                                              << "---";
    QTest::newRow("same position: time") << qint64(500) << qint64(500) << "pbTime"
                                         << "0ps";
    QTest::newRow("same position: samples") << qint64(500) << qint64(500) << "pbTrans"
                                            << "0";
}

void TestLaCursorMeas::modesShowTheValueBetweenThePair()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(QString, button);
    QFETCH(QString, text);

    LaCursorMeas panel;
    // The panel goes on reading this record after onCursorUpdate, so it has to live through the
    // click below.
    CURSOR_INFO info = Cursors(a, b);
    panel.onCursorUpdate(&info);
    // The button is looked up by object name, which makes the names in the rows part of what the
    // panel must keep.
    panel.findChild<QToolButton *>(button)->click();
    QCOMPARE(RowValue(panel, 0), text);
    // One button is checked, for all rows.
    int checked = 0;
    // The sum shows that one button is checked, and the last line that it is the one clicked.
    for (QToolButton *b : {panel.TimeButton(), panel.FrequencyButton(), panel.SampleCountButton()})
        checked += b->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(panel.findChild<QToolButton *>(button)->isChecked());
}

void TestLaCursorMeas::rowsStartOnTheirPairs()
{
    LaCursorMeas panel;
    // Mode 1 is time; the later tests show 0 for frequency and 2 for the sample count.
    QCOMPARE(panel.Mode(), 1);
    QVERIFY(panel.TimeButton()->isChecked());
    const QStringList expected = {"AB", "BC", "CD"};
    for (int row = 0; row < 3; ++row) {
        const LaCursorMeas_Unit *unit = panel.Row(row);
        // Row n starts on cursors n and n + 1, so neighbouring rows share a letter.
        QCOMPARE(unit->ButtonA()->text() + unit->ButtonB()->text(), expected.at(row));
        // Without a cursor record the value is left as made.
        QCOMPARE(unit->ValueLabel()->text(), QStringLiteral("TextLabel"));
    }
}

void TestLaCursorMeas::valueFollowsCursorMovesAndRate()
{
    LaCursorMeas panel;
    CURSOR_INFO info = Cursors(0, 1000000);
    panel.onCursorUpdate(&info);
    panel.on_pbTrans_clicked();
    QCOMPARE(RowValue(panel, 0), QStringLiteral("200"));
    // The new rate must refresh the rows without a cursor signal: at 1 GHz a sample lasts 1000 ps,
    // so the same distance is now 1000 samples.
    panel.SampleRateChanged(1000000000);
    QCOMPARE(RowValue(panel, 0), QStringLiteral("1000"));
    // The panel reads the record it was given; a move is seen on the signal.
    info.i64CursorPos[1] = 2000000;
    // The distance is now 2000000 ps, which makes 2000 samples at the rate set above.
    panel.onCursorMoved();
    QCOMPARE(RowValue(panel, 0), QStringLiteral("2000"));
    // The panel must only read the record, not write to it.
    QCOMPARE(info.i64CursorPos[1], qint64(2000000));
}

void TestLaCursorMeas::hiddenCursorMovesToT_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("letters");

    QTest::newRow("A hidden: A becomes T") << 0 << 1 << 0 << "TB";
    QTest::newRow("B hidden: B becomes T") << 0 << 1 << 1 << "AT";
    // The pair is C and T. T would be the usual replacement for C, but it is already on the other
    // button, so A is taken to keep the two apart.
    QTest::newRow("A hidden while B is T: A becomes A") << 2 << 19 << 2 << "AT";
}

void TestLaCursorMeas::hiddenCursorMovesToT()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, hidden);
    QFETCH(QString, letters);

    LaCursorMeas_Unit unit(0);
    // The pair is set before the record arrives, because it is SetCursorInfo that replaces a
    // hidden cursor.
    unit.SetPair(a, b);
    CURSOR_INFO info = CURSOR_INFO::Initial();
    // T is marked as shown so that it can serve as the replacement.
    info.fCursorValid[19] = 1;
    info.fCursorValid[hidden] = 0;
    unit.SetCursorInfo(&info);
    QCOMPARE(unit.ButtonA()->text() + unit.ButtonB()->text(), letters);
}

void TestLaCursorMeas::menuListsShownCursorsAndChoosesOne()
{
    // Row 1 starts on B and C, which is why button A still reads B further down.
    LaCursorMeas_Unit unit(1);
    CURSOR_INFO info = CURSOR_INFO::Initial();
    // D is taken out and T and Z are added, so the list has to skip gaps and stay in index order.
    info.fCursorValid[3] = 0;
    info.fCursorValid[19] = 1;
    info.fCursorValid[25] = 1;
    unit.SetCursorInfo(&info);
    QStringList texts;
    for (QAction *a : unit.CursorMenu()->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"Cursor A", "Cursor B", "Cursor C", "Cursor E", "Cursor T", "Cursor Z"}));

    // The menu serves the button that opened it, once.
    unit.ButtonB()->click();
    // The last entry is Cursor Z, and it goes to button B because that one was clicked last.
    unit.CursorMenu()->actions().last()->trigger();
    unit.CursorMenu()->hide();
    QCOMPARE(unit.ButtonA()->text() + unit.ButtonB()->text(), QStringLiteral("BZ"));
    // The menu was hidden and no button was clicked since, so Cursor A has no button to go to and
    // B keeps its Z.
    unit.CursorMenu()->actions().first()->trigger();
    QCOMPARE(unit.ButtonB()->text(), QStringLiteral("Z"));

    // A text that names no cursor changes nothing.
    unit.ButtonA()->click();
    unit.CursorMenu()->addAction(QStringLiteral("Cursor 1"))->trigger();
    unit.CursorMenu()->hide();
    QCOMPARE(unit.ButtonA()->text(), QStringLiteral("B"));
}

void TestLaCursorMeas::buttonsShowTheCursorColours()
{
    LaCursorMeas_Unit unit(0);
    // 19 is T and 6 is G, one example for each letter colour.
    unit.SetPair(19, 6);
    // T is red with a black letter; G (palette 14) has a white letter.
    QCOMPARE(unit.ButtonA()->styleSheet(),
             QStringLiteral("background-color: rgb(237, 28, 36);  color: rgb(0, 0, 0);"));
    QCOMPARE(unit.ButtonB()->styleSheet(),
             QStringLiteral("background-color: rgb(112, 146, 190);  color: rgb(255, 255, 255);"));
}

void TestLaCursorMeas::storedBlockRoundTrips()
{
    LaCursorMeas saved;
    // Both pairs differ from the starting ones, so a load that did nothing could not pass.
    saved.Row(0)->SetPair(19, 4);
    saved.Row(2)->SetPair(10, 11);
    saved.on_pbFreq_clicked();
    QByteArray bytes;
    {
        // The inner scope ends the writing stream before the same bytes are opened for reading.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(saved.Save(out));
    }

    LaCursorMeas panel;
    CURSOR_INFO info = CURSOR_INFO::Initial();
    panel.onCursorUpdate(&info);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QString error;
    QVERIFY(panel.Load(in, &error));
    // The mode is shown at once; the pairs wait for the restored cursors.
    QCOMPARE(panel.Mode(), 0);
    QVERIFY(panel.FrequencyButton()->isChecked());
    QVERIFY(!panel.TimeButton()->isChecked());
    QVERIFY(panel.PairsPending());
    // Neither value is a cursor number, so a GetPair that wrote nothing would be noticed.
    int a = -1, b = -1;
    // Still A and B, although 19 and 4 have already been read from the block.
    panel.Row(0)->GetPair(a, b);
    QCOMPARE(QPoint(a, b), QPoint(0, 1));
    panel.ApplyLoadedPairs();
    QVERIFY(!panel.PairsPending());
    panel.Row(0)->GetPair(a, b);
    QCOMPARE(QPoint(a, b), QPoint(19, 4));
    panel.Row(2)->GetPair(a, b);
    QCOMPARE(QPoint(a, b), QPoint(10, 11));
    // Applying again does nothing.
    panel.Row(0)->SetPair(1, 2);
    // The loaded pairs are used once. Were they kept, this call would overwrite the pair 1, 2 with
    // 19, 4.
    panel.ApplyLoadedPairs();
    panel.Row(0)->GetPair(a, b);
    QCOMPARE(QPoint(a, b), QPoint(1, 2));
}

void TestLaCursorMeas::damagedBlockLeavesThePanel()
{
    LaCursorMeas panel;
    // Moves away from the starting mode 1, so a failed load that reset the mode would show.
    panel.on_pbTrans_clicked();
    // Seven zero bytes do not form a block that Load accepts. It must return false, fill in the
    // error text and leave no pairs waiting.
    QByteArray bytes = QByteArray::fromHex("00000000000000");
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QString error;
    QVERIFY(!panel.Load(in, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(panel.Mode(), 2);
    QVERIFY(!panel.PairsPending());
}

LUMIDEX_TEST_MAIN(TestLaCursorMeas)
#include "TestLaCursorMeas.moc"
