/*
 * Checks the lookups that turn an event kind into a log line: TuningResultText for the words,
 * TuningLineColour for whether a line is written and in which colour. One test sends rows of kinds
 * through both, numbers outside the tables included. Another reads the tables directly, because
 * their entries differ from the lookup's answer for the line windows. The last one pins the size
 * of EventTran and its registration with Qt's type system.
 */
#include "TestSuites.h"

#include "storage/core/EventTran.h"
#include "storage/core/TuningResultTables.h"

#include <QtTest>

// The log line of each kind: its table text and the colour it is written
// in (the dialog's green for the line windows), or no line at all.
class TestTuningResultTables : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QColor>("colour");
        const QColor green(0, 128, 0), black(0, 0, 0), red(225, 51, 51), violet(204, 153, 255);
        QTest::newRow("0") << 0 << "Write DAT0 range: " << true << green;
        QTest::newRow("7") << 7 << "Write DAT7 range: " << true << green;
        QTest::newRow("8") << 8 << "Read DAT0 range: " << true << green;
        QTest::newRow("15") << 15 << "Read DAT7 range: " << true << green;
        QTest::newRow("16") << 16 << "Response range: " << true << black;
        QTest::newRow("17") << 17 << "No valid value." << true << red;
        QTest::newRow("18") << 18 << "Error mode: " << true << red;
        QTest::newRow("19") << 19 << "Error SDR/DDR: " << true << red;
        QTest::newRow("20") << 20 << "Error bus width: " << true << red;
        QTest::newRow("21") << 21 << ": Frequency: " << true << violet;
        QTest::newRow("22") << 22 << ": In " << true << violet;
        QTest::newRow("23") << 23 << ": Count of data block: " << true << black;
        QTest::newRow("24") << 24 << ": Zero block and need more data." << true << red;
        QTest::newRow("25") << 25 << ": Data block size error: " << true << red;
        QTest::newRow("26") << 26 << ": Count of command: " << true << black;
        // 29 and 30 do get a line, but with an empty table text and an invalid QColor, so true
        // does not promise a usable colour.
        QTest::newRow("29") << 29 << "" << true << QColor();
        QTest::newRow("30") << 30 << "" << true << QColor();
        // 31 is still inside the tables and yet gets no line. The rows after it must be caught by
        // a range check on both sides before any table is indexed.
        QTest::newRow("31 writes no line") << 31 << "" << false << QColor();
        QTest::newRow("32 is beyond the tables") << 32 << "" << false << QColor();
        QTest::newRow("255 is beyond the tables") << 255 << "" << false << QColor();
        QTest::newRow("negative") << -1 << "" << false << QColor();
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, line);
        QFETCH(QColor, colour);
        QTEST(TuningResultText(kind), "text");
        // Starts as a valid colour, so that for 29 and 30 the test sees the function really store
        // an invalid one.
        QColor got(1, 2, 3);
        QCOMPARE(TuningLineColour(kind, &got), line);
        if (line) {
            // Validity is compared first because an invalid QColor has the same rgba as opaque
            // black; rgba alone could not tell 16 from 29.
            QCOMPARE(got.isValid(), colour.isValid());
            if (colour.isValid())
                QCOMPARE(got.rgba(), colour.rgba());
        }
    }

    void tableEntries()
    {
        // The windows' table entries are black although their lines are
        // green; 27-31 hold QColor's invalid value.
        QCOMPARE(TuningResultColours[3].rgba(), QColor(0, 0, 0).rgba());
        // 27 and 28 have no row in kinds_data, so only this loop covers them.
        for (int kind = 27; kind < 32; ++kind) {
            QVERIFY(!TuningResultColours[kind].isValid());
            QVERIFY(TuningResultTexts[kind].isEmpty());
        }
        // The space at the end counts: 18 characters for Write, 17 for Read.
        QCOMPARE(TuningResultTexts[0].size(), 18);
        QCOMPARE(TuningResultTexts[8].size(), 17);
    }

    void eventLayout()
    {
        // Qt finds a type by its name only after it was registered, so this call has to come
        // first.
        RegisterEventTranType();
        QVERIFY(QMetaType::type("EventTran") != QMetaType::UnknownType);
        // A field that changes the 40 bytes fails here. The cast is needed as QCOMPARE wants one
        // type on both sides.
        QCOMPARE(int(sizeof(EventTran)), 40);
    }
};

LUMIDEX_TEST_MAIN(TestTuningResultTables)
#include "TestTuningResultTables.moc"
