// The USB PD symbol decoder fed records in notation: ordered sets, header
// fields, a row per data object, extended data, errors and the packet
// limits, each run whole and in small chunks (modes 3, 2, 1, 0).

#include "TestSuites.h"
#include "USBPDDecoderFixture.h"
#include "USBPDNotation.h"

#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cUSBPDStat.h"

#include <QRandomGenerator>
#include <QtTest>


// Turns short text notation into raw records, runs them through the decoder and compares the
// resulting rows with expected text. A row text lists column=value pairs by field index, then a
// bar and a colour mark: f for default colours, 0 on the row that first shows an error. The table
// behind decode() holds single cases, statistics() checks the counts a run leaves behind, and
// hostileRecords() feeds random words. Every test function builds its own fixture, so state can
// pass only between runs inside one function.
class TestUSBPDDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void statistics();
    void hostileRecords();
};

void TestUSBPDDecoder::decode_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QStringList>("rows");

    // Header 0041 splits into type 1, message code 16 + 1 = 17, and revision field 1, code 12 + 1
    // = 13. Its role, id and object count bits are clear, hence UFP/SNK, 0 and 0.
    const QString goodCrc = QStringLiteral("0=0 1=17 2=UFP/SNK 4=13 5=0 6=0 7=8 8=");
    QTest::newRow("three K-codes of SOP and of SOP': SOP") << "k24.24.6.17 E" << QStringList{"0=0|f"};
    QTest::newRow("Hard Reset") << "k24.7.7.25 E" << QStringList{"0=5|f"};
    QTest::newRow("no row in three places") << "k7.24.6.25 E" << QStringList{"0=7|f"};
    QTest::newRow("Cable Reset") << "CableReset E" << QStringList{"0=6|f"};
    QTest::newRow("too short for an ordered set") << "k24.24 E" << QStringList{"|f"};
    // Bits of 07A1: type 1, data role and power role set (DFP/SRC), revision field 2 (code 14),
    // message id 3, no objects.
    QTest::newRow("GoodCRC, revision 3.0")
        << "SOP h07A1 d12345678 E" << QStringList{"0=0 1=17 2=DFP/SRC 4=14 5=3 6=0 7=8 8=|f"};
    QTest::newRow("cable plug from SOP'")
        << "SOP' h0141 d00000000 E" << QStringList{"0=1 1=17 3=11 4=13 5=0 6=0 7=8 8=|f"};
    // In 0001912C the voltage field is 100 steps of 50 mV and the current field 300 steps of 10
    // mA, giving 5.00 V and 3.00 A. The fourth word is the CRC: the header counts three objects,
    // so it gets no row.
    QTest::newRow("three PDOs, header on the first row")
        << "SOP h31A1 d0001912C d0002D0C8 d0003C0C8 d00000000 E"
        << QStringList{
               "0=0 1=49 2=DFP/SRC 4=14 5=0 6=3 7=8 8=Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)|f",
               "8=Fixed supply;Voltage(9.00 V);Maximum Current(2.00 A)|f",
               "8=Fixed supply;Voltage(12.00 V);Maximum Current(2.00 A)|f"};
    QTest::newRow("fewer objects than the header says")
        << "SOP h2042 d80000000 E"
        << QStringList{"0=0 1=50 2=UFP/SNK 4=13 5=0 6=2 7=8 8=Fixed and Variable Request;GiveBackFlag(0);"
                       "Operating Current(0.00 A);Maximum/Minimum Operating Current(0.00 A)|f"};
    // The Request's top bits name position 2, which the earlier packet filled with a programmable
    // supply. Its fields are therefore read as 450 steps of 20 mV and 40 steps of 50 mA. The
    // capabilities packet must come first in the same run.
    QTest::newRow("Request: the form of the PDO its position names")
        << "SOP h31A1 d0001912C dC1A4213C d0003C0C8 d00000000 E SOP h1042 d20038428 d00000000 E"
        << QStringList{
               "0=0 1=49 2=DFP/SRC 4=14 5=0 6=3 7=8 8=Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)|f",
               "8=Programmable Power Supply;Maximum Voltage(21.00 V);Minimum Voltage(3.30 V);"
               "Maximum Current(3.00 A)|f",
               "8=Fixed supply;Voltage(12.00 V);Maximum Current(2.00 A)|f",
               "0=0 1=50 2=UFP/SNK 4=13 5=0 6=1 7=8 8=Programmable Request;Output Voltage(9.00 V);"
               "Operating Current(2.00 A)|f"};
    QTest::newRow("Source_Capabilities_Extended of 24 bytes")
        << "SOP h8081 x0018 2C*24 d00000000 E"
        << QStringList{
               "0=0 1=81 2=UFP/SNK 4=14 5=0 6=0 7=9 8=VID = 2C2C;PID = 2C2C;XID = 2C2C2C2C;FW Ver. = 2C;"
               "HW Ver. = 2C;Voltage Regulation = 90% IoC;150mA/us Load Step;"
               "Batteries = 2 Hot Swappable Batteries;12 Fixed Batteries|f"};
    QTest::newRow("extended: the expected bytes only")
        << "SOP hA081 x0006 01 02 03 04 05 06 d12345678 E"
        << QStringList{"0=0 1=81 2=UFP/SNK 4=14 5=0 6=2 7=9 8=VID = 201;PID = 403;Incomplete|f"};
    // Extended header 1800 holds chunk number 3 and data size 0, so the bytes left for this chunk
    // would come out negative without the clamp.
    QTest::newRow("extended: chunk above the size clamps at 0, every pair taken")
        << "SOP h8081 x1800 01 02 E"
        << QStringList{"0=0 1=81 2=UFP/SNK 4=14 5=0 6=0 7=9 8=VID = 201;Incomplete|f"};
    QTest::newRow("start inside an open packet closes it")
        << "SOP h0041 d00000000 SOP h0041 d00000000 E" << QStringList{goodCrc + "|f", goodCrc + "|f"};
    QTest::newRow("symbols before any start are passed over")
        << "s30 s9 E SOP h0041 d00000000 E" << QStringList{goodCrc + "|f"};
    QTest::newRow("the first error wins")
        << "SOP h0041:e2 d00000000:e3 E" << QStringList{goodCrc + " 9=EOP|0"};
    QTest::newRow("error on the start record belongs to the new packet")
        << "SOP h0041 d00000000 SOP:e1 h0041 d00000000 E"
        << QStringList{goodCrc + "|f", goodCrc + " 9=SOP|0"};
    QTest::newRow("codes 5-7 carry no text") << "SOP h0041:e6 d00000000 E" << QStringList{goodCrc + "|f"};
    // Only the row with the failing object carries mark 0; the second object repeats the error
    // text but keeps f.
    QTest::newRow("error repeats on later rows in default colours")
        << "SOP h2042 d00000001:e4 d00000002 E"
        << QStringList{"0=0 1=50 2=UFP/SNK 4=13 5=0 6=2 7=8 8=Fixed and Variable Request;GiveBackFlag(0);"
                       "Operating Current(0.00 A);Maximum/Minimum Operating Current(0.01 A) 9=Chunked Bit|0",
                       "8=Fixed and Variable Request;GiveBackFlag(0);Operating Current(0.00 A);"
                       "Maximum/Minimum Operating Current(0.02 A) 9=Chunked Bit|f"};
    // Symbol 30 carries the nibble 0. The unmatched symbol 1 counts as 0 too, so the header still
    // reads as type 0, code 16, beside the error.
    QTest::newRow("symbol outside the 4b5b table")
        << "SOP s1 s30 s30 s30 E" << QStringList{"0=0 1=16 2=UFP/SNK 4=12 5=0 6=0 7=8 9=4b5b|0"};
    QTest::newRow("firmware error before the 4b5b one")
        << "SOP s1:e3 s30 s30 s30 E" << QStringList{"0=0 1=16 2=UFP/SNK 4=12 5=0 6=0 7=8 9=CRC-32|0"};
    // The ordered set takes 4 symbols, so 4 + 1,020 is exactly the limit and the next case is one
    // past it.
    QTest::newRow("1,024 symbols decode")
        << "SOP s30*1020 E" << QStringList{"0=0 1=16 2=UFP/SNK 4=12 5=0 6=0 7=8 8=|f"};
    QTest::newRow("1,025 symbols: one row, the rest to the next start")
        << "SOP s30*1021 s9 E SOP h0041 d00000000 E" << QStringList{"0=0 9=Length|0", goodCrc + "|f"};
    QTest::newRow("open packet at the run's end")
        << "SOP h0041" << QStringList{"0=0 1=17 2=UFP/SNK 4=13 5=0 6=0 7=8|f"};
}

void TestUSBPDDecoder::decode()
{
    QFETCH(QString, traffic);
    QFETCH(QStringList, rows);
    const QByteArray words = USBPDWords(traffic);
    USBPDDecoderFixture fixture;
    // Chunk 0 feeds the run whole; 4, 12 and 28 bytes are one, three and seven 32-bit words, so
    // packets are cut at different places. One fixture serves all four runs, so a packet or error
    // carried over would show in the next.
    for (int chunk : {0, 4, 12, 4 * 7}) {
        const QStringList got = fixture.Run(words, chunk);
        // Printed before the comparison, because a failing QCOMPARE leaves the function at once.
        if (got != rows)
            qWarning() << "chunk" << chunk << got;
        QCOMPARE(got, rows);
    }
}

void TestUSBPDDecoder::statistics()
{
    // Messages by their codes, objects at 4 bytes, extended bytes at 1 to
    // the extended code's row; two reserved codes on one row.
    USBPDDecoderFixture fixture;
    fixture.Run(USBPDWords(QStringLiteral("SOP h31A1 d0001912C d0002D0C8 d0003C0C8 d00000000 E "
                                          "SOP h0041 d00000000 E SOP h0040 d00000000 E SOP h004E d00000000 E "
                                          "SOP hA081 x0006 01 02 03 04 05 06 d00000000 E HardReset E")),
                0);
    // Codes 16 and 30 share the one Reserved row, the extended message counts its 6 bytes singly,
    // and the Hard Reset, having no message, adds no row.
    QCOMPARE(StatTreeText(fixture.stat->Rows()),
             (QStringList{"USB PD:-1/-1", "49:2/-1", " Data:3/12", "17:1/-1", " Data:0/0", "Reserved:2/-1",
                          " Data:0/0", "81:1/-1", " Data:6/6"}));
}

void TestUSBPDDecoder::hostileRecords()
{
    USBPDDecoderFixture fixture;
    // The fixed seed gives the same words every time, so a failure can be repeated.
    QRandomGenerator random(51);
    for (int run = 0; run < 20; ++run) {
        QVector<quint32> data;
        // Three words in four have the start bit cleared, so starts come from the remaining
        // quarter alone and packets gather several records before the next one.
        for (int i = 0; i < 4000; ++i)
            data << (random.bounded(4) == 0 ? random.generate()
                                            : (random.generate() & ~USBPDLayout::kStartBit));
        // The rows are ignored here: the run only has to finish, and the Hard Reset afterwards
        // shows that no noise is left in the decoder.
        fixture.Run(ProtocolBusFixture::Words(data), 64);
    }
    // A run after the noise still decodes.
    QCOMPARE(fixture.Run(USBPDWords(QStringLiteral("HardReset E")), 0), QStringList{"0=5|f"});
}

LUMIDEX_TEST_MAIN(TestUSBPDDecoder)
#include "TestUSBPDDecoder.moc"
