/*
 * Checks the decisions behind the cursor tool without opening a window. The press tests work on a
 * CursorMoveRules object that remembers the selected cursor and whether the next group press
 * starts a new group, so the order of calls matters there. The remaining tests call static
 * functions that turn typed times into picoseconds, typed values into a value and mask, and labels
 * into list entries. Tables feed most of the tests, one row per case.
 */
#include "TestSuites.h"

#include "page/core/CursorMoveRules.h"
#include "waveform/core/CHINFO.h"

#include <QtTest>

using Moves = QVector<QVector<int>>;
// Lets the nested vector travel through the test data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(Moves)

// The cursor tool's rules: which cursors a press moves from where, the time
// inputs, the value requests and the list entries.
class TestCursorMoveRules : public QObject
{
    Q_OBJECT

private slots:
    void presses_data();
    void presses();
    void movingAGroupCursorStartsANewGroup();
    void timeValues_data();
    void timeValues();
    void valueRequests_data();
    void valueRequests();
    void listEntries();
};

void TestCursorMoveRules::presses_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("spin");
    QTest::addColumn<QString>("presses"); // g: group press, s: single press
    QTest::addColumn<Moves>("moves");     // {anchor, first, count} per press
    // Cursors end at 25, so a count of 5 from 23 is cut to 3. The first press is anchored at the
    // first cursor of the group, and the following ones at the last: 23 + 3 - 1 = 25.
    QTest::newRow("X with a count of 5: X, Y, Z from X then Z")
        << 23 << 5 << "ggg" << Moves{{23, 23, 3}, {25, 23, 3}, {25, 23, 3}};
    QTest::newRow("B with 3") << 1 << 3 << "gg" << Moves{{1, 1, 3}, {3, 1, 3}};
    // Without the single press between them, the second group press would be anchored at 3.
    QTest::newRow("a single press starts the group anew") << 2 << 2 << "gsg" << Moves{{2, 2, 2}, {2, 2, 1}, {2, 2, 2}};
    // A group of one has the same first and last cursor, so the anchor does not change.
    QTest::newRow("Z alone") << 25 << 26 << "gg" << Moves{{25, 25, 1}, {25, 25, 1}};
    QTest::newRow("A with all 26") << 0 << 26 << "gg" << Moves{{0, 0, 26}, {25, 0, 26}};
}

void TestCursorMoveRules::presses()
{
    QFETCH(int, selected);
    QFETCH(int, spin);
    QFETCH(QString, presses);
    QFETCH(Moves, moves);
    CursorMoveRules rules;
    QCOMPARE(rules.Selected(), 1);
    rules.Select(selected);
    for (int i = 0; i < presses.size(); ++i) {
        // GroupMove and SingleMove also change what the next press does, so each is called exactly
        // once per character.
        const CursorMoveRules::Move m = presses[i] == 'g' ? rules.GroupMove(spin) : rules.SingleMove();
        QCOMPARE((QVector<int>{m.anchor, m.first, m.count}), moves[i]);
    }
}

void TestCursorMoveRules::movingAGroupCursorStartsANewGroup()
{
    CursorMoveRules rules;
    rules.Select(4);
    rules.GroupMove(3);
    // The first group press has used up the new-group state; from now on the anchor would be the
    // last cursor, 6.
    QVERIFY(!rules.NewGroup());
    rules.CursorMoved(10, 3);
    QVERIFY(!rules.NewGroup());
    rules.CursorMoved(3, 3);
    QVERIFY(!rules.NewGroup());
    // Cursor 7 = 4 + 3, right behind the group of 4 to 6, also starts the group anew, whereas 3
    // and 10 do not.
    rules.CursorMoved(7, 3);
    QVERIFY(rules.NewGroup());
    // Anchored at the first cursor, 4, again. This press uses the state up once more, so
    // StartNewGroup has something to do before the next one.
    QCOMPARE(rules.GroupMove(3).anchor, 4);
    rules.StartNewGroup();
    QCOMPARE(rules.GroupMove(3).anchor, 4);
    // Numbers outside 0 to 25 are ignored and the selection stays at 4.
    rules.Select(26);
    rules.Select(-1);
    QCOMPARE(rules.Selected(), 4);
}

void TestCursorMoveRules::timeValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("ps");
    // The units go up from picoseconds (0) by a factor of 1000 each: 2.5 in unit 1 is 2500, and
    // 1.5 in unit 4 is 1.5 * 10^12.
    QTest::newRow("2.5 ns") << "2.5" << 1 << true << quint64(2500);
    QTest::newRow("10 us") << "10" << 2 << true << quint64(10000000);
    QTest::newRow("1.5 s") << "1.5" << 4 << true << quint64(1500000000000ull);
    QTest::newRow("blanks around") << " 3 " << 0 << true << quint64(3);
    QTest::newRow("zero") << "0" << 3 << true << quint64(0);
    QTest::newRow("abc") << "abc" << 1 << false << quint64(0);
    QTest::newRow("empty") << "" << 1 << false << quint64(0);
    QTest::newRow("negative") << "-1" << 1 << false << quint64(0);
    QTest::newRow("NaN") << "nan" << 1 << false << quint64(0);
    QTest::newRow("infinite") << "inf" << 0 << false << quint64(0);
    // 10^10 seconds are 10^22 ps, more than the roughly 1.8 * 10^19 that fit in 64 bits.
    QTest::newRow("huge") << "1e10" << 4 << false << quint64(0);
    QTest::newRow("unknown unit") << "1" << 5 << false << quint64(0);
}

void TestCursorMoveRules::timeValues()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(bool, ok);
    QFETCH(quint64, ps);
    quint64 value = 77;
    QCOMPARE(CursorMoveRules::ReadTimeValue(text, unit, &value), ok);
    // On failure only the return value counts here; the content of the output is not checked.
    if (ok)
        QCOMPARE(value, ps);
}

void TestCursorMoveRules::valueRequests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("request");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("mask");
    const int value = int(CursorMoveRules::ValueRequest::Value);
    const int rejected = int(CursorMoveRules::ValueRequest::Rejected);
    QTest::newRow("A5h on 8 channels") << int(LABEL_BUS) << 8 << "A5h" << value << quint64(0xA5) << quint64(0xFF);
    // The B marks binary. Digits 1, X, 0 give the value 100b = 4, and the X clears bit 1 of the
    // mask: 0xFF becomes 0xFD. The five bits above the digits stay in the mask and are compared
    // with 0.
    QTest::newRow("don't care digits") << int(LABEL_BUS) << 8 << "1X0B" << value << quint64(0x04) << quint64(0xFD);
    QTest::newRow("one channel") << int(LABEL_CHANNEL) << 1 << "1" << value << quint64(1) << quint64(1);
    // The mask has one bit per channel but cannot go beyond 64.
    QTest::newRow("200 channels: 64 bits") << int(LABEL_BUS) << 200 << "FFh" << value << quint64(0xFF)
                                           << ~quint64(0);
    // The same text is rejected on a bus below, since hex digits need the h there. For a decoder
    // it is passed on unread, and value and mask stay 0.
    QTest::newRow("decoder label sends its text") << int(LABEL_DECODE) << 2 << "5A"
                                                  << int(CursorMoveRules::ValueRequest::Text) << quint64(0)
                                                  << quint64(0);
    QTest::newRow("oscilloscope label") << int(LABEL_DSO) << 1 << "1"
                                        << int(CursorMoveRules::ValueRequest::Nothing) << quint64(0) << quint64(0);
    QTest::newRow("empty") << int(LABEL_BUS) << 8 << "" << rejected << quint64(0) << quint64(0);
    QTest::newRow("rejected notation") << int(LABEL_BUS) << 8 << "5A" << rejected << quint64(0) << quint64(0);
    // 4294967296 is 2^32, the first decimal number too large for 32 bits, although the label has
    // 40 channels.
    QTest::newRow("decimal above 32 bits") << int(LABEL_BUS) << 40 << "4294967296" << rejected << quint64(0)
                                           << quint64(0);
    QTest::newRow("no group") << int(LABEL_BUS) << 8 << " , " << rejected << quint64(0) << quint64(0);
    QTest::newRow("label without channels") << int(LABEL_BUS) << 0 << "1" << rejected << quint64(0) << quint64(0);
    // 65 digits stand for 260 bits. The surplus is dropped and the low 64 bits remain, all ones.
    QTest::newRow("65 hex digits") << int(LABEL_BUS) << 64 << QString(65, QLatin1Char('F')) + "h" << value
                                   << ~quint64(0) << ~quint64(0);
    QTest::newRow("foreign characters") << int(LABEL_BUS) << 8 << QString::fromUtf8("\xC3\xA4" "5h") << rejected
                                        << quint64(0) << quint64(0);
}

void TestCursorMoveRules::valueRequests()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(QString, text);
    QFETCH(int, request);
    QFETCH(quint64, value);
    QFETCH(quint64, mask);
    // Both start at 0, so the rows without a value also check that no partial result is left
    // behind.
    quint64 v = 0;
    quint64 m = 0;
    QCOMPARE(int(CursorMoveRules::BuildValueRequest(kind, channels, text, &v, &m)), request);
    QCOMPARE(v, value);
    QCOMPARE(m, mask);
}

void TestCursorMoveRules::listEntries()
{
    // One label of each kind; the oscilloscope label sits in the middle so that a skipped entry
    // shifts the positions after it.
    const QVector<CursorMoveRules::Label> labels = {
        {QStringLiteral("CLK"), LABEL_CHANNEL, {8}},
        {QStringLiteral("DATA"), LABEL_BUS, {0, 1}},
        {QStringLiteral("DSO CH1"), LABEL_DSO, {4096}},
        {QStringLiteral("BUS_SPMI"), LABEL_DECODE, {4, 5}},
    };
    const auto channels = CursorMoveRules::ChannelEntries(labels);
    QStringList texts;
    QVector<int> data;
    for (const auto &e : channels) {
        texts << e.text;
        data << e.data;
    }
    // One entry per channel, with the channel number as data. The oscilloscope label is left out.
    QCOMPARE(texts, (QStringList{"CLK(CH 8)", "DATA(CH 0)", "DATA(CH 1)", "BUS_SPMI(CH 4)", "BUS_SPMI(CH 5)"}));
    QCOMPARE(data, (QVector<int>{8, 0, 1, 4, 5}));
    const auto values = CursorMoveRules::LabelEntries(labels, false);
    QCOMPARE(values.size(), 3);
    QCOMPARE(values[2].text, QStringLiteral("BUS_SPMI"));
    // The data is the index in the full label list, 3, not the position 2 in the shortened one, so
    // it can be used to look the label up.
    QCOMPARE(values[2].data, 3);
    const auto pulses = CursorMoveRules::LabelEntries(labels, true);
    // With true the decoder label drops out as well, leaving CLK and DATA.
    QCOMPARE(pulses.size(), 2);
    QCOMPARE(pulses[1].data, 1);
}

LUMIDEX_TEST_APPLESS_MAIN(TestCursorMoveRules)
#include "TestCursorMoveRules.moc"
