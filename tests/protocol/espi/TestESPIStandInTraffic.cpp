// The stand-in's eSPI traffic read by the decoder: what a description
// says is what the rows show, whatever the seeded encoding, the I/O width,
// the trigger mark and the chunks the run is cut into; and the packet
// trigger of the module's configuration block marking the transactions its
// object agrees with.

#include "ESPIDecoderFixture.h"
#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/espi/core/cESPIParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

using namespace ESPILayout;

namespace {
QByteArray StandInWords(const QString &line, quint64 sampleRate = 100000000,
                        const std::vector<uint8_t> &config = std::vector<uint8_t>(kConfigSize, 0))
{
    TrafficDescription description;
    std::string error;
    // The fixed seed makes the seeded encoding repeat from run to run, so a failing row can be
    // reproduced.
    const std::string text = "seed 1770\n" + line.toStdString() + "\n";
    if (!TrafficDescription::Parse(text, &description, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("espi"), 0, sampleRate, kLineBit, config);
    const std::vector<uint8_t> words = stream.ReadAll(1 << 22);
    // The bytes are copied out of the vector, so the result outlives this function's local buffer.
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(words.size()));
}
} // namespace

// Both tests are table driven and get their traffic from StandInWords. The first passes it through
// the decoder and compares row texts, while the second reads the raw words itself and looks only
// at where the trigger marks fall.
class TestESPIStandInTraffic : public QObject
{
    Q_OBJECT
private slots:
    void rowsReadAsDescribed_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("rows");
        // The rows of one clean GET_STATUS exchange, shared by most cases. The status bytes 0F 03
        // are read low byte first as 30F, and its set bits 9, 8, 3, 2, 1 and 0 give the six detail
        // rows, highest bit first.
        const QStringList status{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|2", "1=ACCEPT(08) 7=30F 8=9B|d",
                                 "9=(Bit 9) FLASH_NP_FREE|13",
                                 "9=(Bit 8) FLASH_C_FREE|13",
                                 "9=(Bit 3) OOB_FREE|13",
                                 "9=(Bit 2) VWIRE_FREE|13",
                                 "9=(Bit 1) NP_FREE|13",
                                 "9=(Bit 0) PC_FREE|13"};
        QTest::newRow("status read") << "pa-espi E rate=33000000 frames=\"S 25 C FF | 08 0F 03 C P\" repeat=3"
                                     << status + status + status;
        QTest::newRow("quad I/O timing reads the same")
            << "pa-espi E rate=66000000 io=4 frames=\"S 25 C FF | 08 0F 03 C P\" repeat=2" << status + status;
        // Each fault is tied to its own row: C! puts CRC Error on the command row, and 0F:e3 puts
        // Wait Error on the response row. The number after the bar drops to 0 on both, yet the
        // status bits are still listed in full.
        QTest::newRow("wrong command CRC and a firmware error")
            << "pa-espi E rate=33000000 frames=\"S 25 C! FF | 08 0F:e3 03 C P\" repeat=1"
            << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=A1FB 9=CRC Error|0",
                           "1=ACCEPT(08) 7=30F 8=9B 9=Wait Error|0", "9=(Bit 9) FLASH_NP_FREE|13",
                           "9=(Bit 8) FLASH_C_FREE|13", "9=(Bit 3) OOB_FREE|13", "9=(Bit 2) VWIRE_FREE|13",
                           "9=(Bit 1) NP_FREE|13", "9=(Bit 0) PC_FREE|13"};
        QTest::newRow("Alert, reset, start and end on one record")
            << "pa-espi E rate=33000000 frames=\"A; S R 25 C FF | 08 0F 03 C P; SP\" repeat=1"
            << QStringList{"KEY=FFFF/FFFF/FF/1/0 1=Alert|f", "KEY=FFFF/FFFF/FF/1/0 1=Reset|f"};
        // Only the command row differs from the clean list: its last field goes from 2 to 82, so
        // the mark adds 80 hex and leaves the remaining rows alone.
        QTest::newRow("trigger marks the command row")
            << "pa-espi E rate=33000000 frames=\"S trigger 25 C FF | 08 0F 03 C P\" repeat=1"
            << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|82"} + status.mid(1);
        // The bytes FF FF after the cycle type 21 hold tag F and length FFF, or 4095, but only 11
        // and 22 follow before the stop. The row must show just those two bytes, and the status
        // read after it must decode normally, so the unmet length may not swallow the next
        // transaction.
        QTest::newRow("a header Length 4095 cut short")
            << "pa-espi E rate=33000000 frames=\"S 06 21 FF FF 11 22 P; S 25 C FF | 08 0F 03 C P\" repeat=1"
            << QStringList{"KEY=1300/3000/FF/1/0 1=PUT_OOB(06) 2=OOB (Tunneled SMBus) Message(21) 3=F 4=FFF "
                           "6=11 22|2",
                           "2=Dst Slave Addr. 3=PCH/SoC Intel ME FW SMBus Request Handler (10)|1f",
                           "2=Command Code 3=22|1f"} +
                   status;
        // The count byte FF announces far more wires than the single pair 02 41 that arrives. In
        // 41 the upper four bits say which wires are valid and the lower four give their levels:
        // bit 6 makes SLP_S5# valid at 0, while bit 0 sets SLP_S3# to 1 with its valid bit 4
        // clear.
        QTest::newRow("a virtual-wire count 255 cut short")
            << "pa-espi E rate=33000000 frames=\"S 04 FF 02 41 P; S 25 C FF | 08 0F 03 C P\" repeat=1"
            << QStringList{"KEY=1200/FFFF/FF/1/0 1=PUT_VWIRE(04) 4=FF 6=I = 02, D = 41|2",
                           "2=System Event 2 3=41|13", "2=SLP_S5# 3=0(Valid)|13", "2=SLP_S4# 3=0(Not Valid)|13",
                           "2=SLP_S3# 3=1(Not Valid)|13"} +
                   status;
    }
    void rowsReadAsDescribed()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, rows);
        const QByteArray words = StandInWords(line);
        QVERIFY(!words.isEmpty());
        ESPIDecoderFixture f;
        f.SetTriggerEnables(PacketTrigger);
        f.Run(words);
        QCOMPARE(RowTexts(f.store, ESPIRowText), rows);
        // The same fixture runs again and is held to the same full list, so the second run has to
        // replace the first run's rows and not append to them. Small chunks also make transactions
        // straddle chunk borders.
        f.RunInChunks(words, 64);
        QCOMPARE(RowTexts(f.store, ESPIRowText), rows);
    }

    void packetTriggerMarksTheAgreeingTransactions_data()
    {
        QTest::addColumn<quint16>("enables");
        QTest::addColumn<quint32>("selector");
        QTest::addColumn<QByteArray>("object");
        // Zero-based transaction numbers in stream order. A transaction marked twice would appear
        // twice and fail the comparison.
        QTest::addColumn<QList<int>>("marked");
        // The object's opcode at +1/+2, its response code at +3/+4; the
        // selectors and enables decide whether the stand-in judges it.
        const auto object = [](std::initializer_list<std::pair<int, quint8>> cells) {
            // Cells not listed stay zero. The array has to hold at least kTrigObjectSize bytes,
            // because the test copies that many out of it.
            QByteArray o(55, '\0');
            for (const auto &cell : cells)
                o[cell.first] = char(cell.second);
            return o;
        };
        const quint32 monitor = 0x12349877u;
        // Transactions 0 and 3 agree on both opcode 25 and response 08. Transaction 2 has the
        // opcode but answers 01, and transaction 1 has opcode 04.
        QTest::newRow("GET_STATUS answered ACCEPT")
            << quint16(PacketTrigger) << monitor << object({{1, 0x25}, {2, 0xFF}, {3, 0x08}, {4, 0xFF}})
            << QList<int>{0, 3};
        // The response cells are left zero here, and transaction 1 is still expected, so a zero
        // pair puts no condition on the response.
        QTest::newRow("an analyzer run") << quint16(PacketTrigger | CrcTrigger) << 0x12349878u
                                         << object({{1, 0x04}, {2, 0xFF}}) << QList<int>{1};
        // A monitor waiting for a stop sends no object; without the packet
        // trigger the object is not judged.
        QTest::newRow("monitor waiting for a stop")
            << quint16(PacketTrigger) << 0x12349876u << object({{1, 0x25}, {2, 0xFF}}) << QList<int>{};
        // This object would agree with transactions 0, 2 and 3 on the opcode, so the empty list
        // can only come from the enables.
        QTest::newRow("CRC trigger only")
            << quint16(CrcTrigger) << monitor << object({{1, 0x25}, {2, 0xFF}}) << QList<int>{};
    }
    void packetTriggerMarksTheAgreeingTransactions()
    {
        QFETCH(quint16, enables);
        QFETCH(quint32, selector);
        QFETCH(QByteArray, object);
        QFETCH(QList<int>, marked);
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        cESPIParam param;
        param.SetTriggerEnables(enables);
        // The object and the enables go into the parameter block first, since BuildConfigBlock
        // produces the bytes that the stream is set up with.
        std::memcpy(param.Block() + kTrigObjectOffset, object.constData(), size_t(kTrigObjectSize));
        QByteArray block;
        // Only the magnitude of the result is compared, so either sign is accepted as long as the
        // size is kConfigSize.
        QCOMPARE(qAbs(param.BuildConfigBlock(selector, &block)), kConfigSize);
        const std::vector<uint8_t> config(block.begin(), block.end());
        // GET_STATUS answered ACCEPT, PUT_VWIRE 02h = 41h, GET_STATUS
        // answered DEFER, GET_STATUS answered ACCEPT.
        const QString line = QStringLiteral(
            "pa-espi E rate=33000000 frames=\"S 25 C FF | 08 0F 03 C P; S 04 00 02 41 C FF | 08 0F 03 C P; "
            "S 25 C FF | 01 0F 03 C P; S 25 C FF | 08 0F 03 C P\" repeat=1");
        const QByteArray words = StandInWords(line, 100000000, config);
        QVERIFY(!words.isEmpty());
        // Which transaction each mark is on: the chip selects so far.
        QList<int> got;
        int starts = 0;
        // Words are four bytes, little-endian on every host, and the bound leaves out a trailing
        // partial word.
        for (int at = 0; at + 4 <= words.size(); at += 4) {
            const quint32 w = qFromLittleEndian<quint32>(words.constData() + at);
            // Words with the top bit set count neither as starts nor as marks.
            if (w & 0x80000000u)
                continue;
            if (w & (1u << 9))
                ++starts;
            // The start is counted before the mark is tested, so a mark in the same word as a chip
            // select belongs to the new transaction. A mark ahead of the first start would be
            // recorded as -1 and fail.
            if (w & (1u << 30))
                got << starts - 1;
        }
        // Checked before the marks, because a stream lacking transactions could otherwise satisfy
        // the cases that expect an empty list.
        QCOMPARE(starts, 4);
        QCOMPARE(got, marked);
    }
};

LUMIDEX_TEST_MAIN(TestESPIStandInTraffic)
#include "TestESPIStandInTraffic.moc"
