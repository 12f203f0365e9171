// The PA page's status texts and figures from plain values.

#include "TestSuites.h"

#include "papage/core/PAPageStatus.h"

#include <QtTest>

// Calls PAPageStatus with plain values and compares the texts, figures and colours it gives back.
// Qt Test pairs each slot with the one named after it plus "_data": the data slot fills a table,
// then the test slot runs once for each row and fetches its columns by name. In texts_data the
// functions are already called while the table is built, so texts only compares; the other tests
// make their calls in the test slot. No state passes between rows.
class TestPAPageStatus : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using namespace PAPageStatus;
        // A packet count of 0 gives dashes, and the 5 given as lost is not shown either.
        QTest::newRow("no packets") << PacketText(0, 5) << "Packet:---";
        QTest::newRow("packets") << PacketText(12, 0) << "Packet: 12";
        QTest::newRow("packets and lost") << PacketText(12, 3) << "Packet: 12 (E:3)";
        // 3,723,999 ms is 1 h, 2 min, 3 s and 999 ms; the rest is cut, not rounded up to 04.
        QTest::newRow("elapsed") << ElapsedText(3723999) << "01:02:03";
        QTest::newRow("elapsed hours unwrapped") << ElapsedText(100LL * 3600 * 1000) << "100:00:00";
        QTest::newRow("log tmp") << PageFileNameOfLog("/d/run1.tmp.LOG") << "/d/run1.VKW";
        QTest::newRow("log") << PageFileNameOfLog("/d/run1_0.LOG") << "/d/run1_0.VKW";
        // The suffix is matched by case: ".log" is not taken off, so ".VKW" goes behind it.
        QTest::newRow("log lower case") << PageFileNameOfLog("/d/run1.log") << "/d/run1.log.VKW";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void deviceMemory_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QColor>("colour");
        // The difference is taken in 16 bits: 100 - 200 becomes 65,436 of 65,536, which is 99.8 %
        // and is cut to 99.
        QTest::newRow("write below read wraps") << 100 << 200 << 99 << QColor(255, 51, 51);
        QTest::newRow("empty") << 500 << 500 << 0 << QColor(153, 204, 255);
        QTest::newRow("half") << 32768 << 0 << 50 << QColor(153, 204, 255);
        // 60 % of 65,536 is 39,321.6, so 39,322 lies just above the step where the colour changes.
        QTest::newRow("sixty") << 39322 << 0 << 60 << QColor(255, 204, 204);
    }
    void deviceMemory()
    {
        QFETCH(int, write);
        QFETCH(int, read);
        QFETCH(int, fill);
        QFETCH(QColor, colour);
        QCOMPARE(PAPageStatus::DeviceMemoryFill(quint16(write), quint16(read)), fill);
        QCOMPARE(PAPageStatus::DeviceMemoryColour(fill), colour);
        // No row has a fill of 100, so its own colour is checked here, again with each row.
        QCOMPARE(PAPageStatus::DeviceMemoryColour(100), QColor(255, 30, 30));
    }

    // The bar of one status read: the full bit wins over the positions.
    void deviceMemoryBar_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("wrapped, 99 %") << 100 << 200 << false << 99 << 99 << "Device memory 99%" << "255,51,51";
        QTest::newRow("empty") << 7 << 7 << false << 0 << 0 << "Device memory 0%" << "153,204,255";
        QTest::newRow("seventy") << 45876 << 0 << false << 70 << 70 << "Device memory 70%" << "255,153,153";
        // The positions alone give 0 %, which stays in value; the full bit raises fill to 100 and
        // changes text and colour.
        QTest::newRow("full bit at a low fill") << 10 << 0 << true << 0 << 100 << "Device memory is full!!"
                                                << "255,30,30";
    }
    void deviceMemoryBar()
    {
        QFETCH(int, write);
        QFETCH(int, read);
        QFETCH(bool, full);
        QFETCH(int, value);
        QFETCH(int, fill);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        const PAPageStatus::DeviceMemoryBar bar = PAPageStatus::DeviceMemoryBarOf(quint16(write), quint16(read), full);
        QCOMPARE(bar.value, value);
        QCOMPARE(bar.fill, fill);
        QCOMPARE(bar.full, full);
        QCOMPARE(bar.text, text);
        // The whole style string is compared, so a change to the border or its spacing fails here
        // as well as a wrong colour.
        QCOMPARE(bar.style, "border:1px solid grey; border-radius: 5px;background:rgb(" + colour + ");");
    }

    void firmwareVariant_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<int>("variant");
        // The result depends on both inputs: 330 gives 2 as the primary and 0 as the secondary,
        // while 340 as the secondary gives 1.
        QTest::newRow("330") << 330u << false << 2;
        QTest::newRow("330 secondary") << 330u << true << 0;
        QTest::newRow("340 secondary") << 340u << true << 1;
        QTest::newRow("310") << 310u << false << 0;
        QTest::newRow("other secondary") << 600u << true << 0;
    }
    void firmwareVariant()
    {
        QFETCH(uint, id);
        QFETCH(bool, secondary);
        QFETCH(int, variant);
        QCOMPARE(PAPageStatus::FirmwareVariant(id, secondary), variant);
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestPAPageStatus)
#include "TestPAPageStatus.moc"
