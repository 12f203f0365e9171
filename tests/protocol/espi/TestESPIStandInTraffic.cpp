// The stand-in's eSPI traffic read by the decoder: what a description
// says is what the rows show, whatever the seeded encoding, the I/O width,
// the trigger mark and the chunks the run is cut into.

#include "ESPIDecoderFixture.h"
#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"

#include <QtTest>

using namespace ESPILayout;

namespace {
QByteArray StandInWords(const QString &line, quint64 sampleRate = 100000000)
{
    TrafficDescription description;
    std::string error;
    const std::string text = "seed 1770\n" + line.toStdString() + "\n";
    if (!TrafficDescription::Parse(text, &description, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("espi"), 0, sampleRate, kLineBit,
                 std::vector<uint8_t>(kConfigSize, 0));
    const std::vector<uint8_t> words = stream.ReadAll(1 << 22);
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(words.size()));
}
} // namespace

class TestESPIStandInTraffic : public QObject
{
    Q_OBJECT
private slots:
    void rowsReadAsDescribed_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("rows");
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
        QTest::newRow("wrong command CRC and a firmware error")
            << "pa-espi E rate=33000000 frames=\"S 25 C! FF | 08 0F:e3 03 C P\" repeat=1"
            << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=A1FB 9=CRC Error|0",
                           "1=ACCEPT(08) 7=30F 8=9B 9=Wait Error|0", "9=(Bit 9) FLASH_NP_FREE|13",
                           "9=(Bit 8) FLASH_C_FREE|13", "9=(Bit 3) OOB_FREE|13", "9=(Bit 2) VWIRE_FREE|13",
                           "9=(Bit 1) NP_FREE|13", "9=(Bit 0) PC_FREE|13"};
        QTest::newRow("Alert, reset, start and end on one record")
            << "pa-espi E rate=33000000 frames=\"A; S R 25 C FF | 08 0F 03 C P; SP\" repeat=1"
            << QStringList{"KEY=FFFF/FFFF/FF/1/0 1=Alert|f", "KEY=FFFF/FFFF/FF/1/0 1=Reset|f"};
        QTest::newRow("trigger marks the command row")
            << "pa-espi E rate=33000000 frames=\"S trigger 25 C FF | 08 0F 03 C P\" repeat=1"
            << QStringList{"KEY=1000/FFFF/0/1/0 1=GET_STATUS(25) 8=FB|82"} + status.mid(1);
        QTest::newRow("a header Length 4095 cut short")
            << "pa-espi E rate=33000000 frames=\"S 06 21 FF FF 11 22 P; S 25 C FF | 08 0F 03 C P\" repeat=1"
            << QStringList{"KEY=1300/3000/FF/1/0 1=PUT_OOB(06) 2=OOB (Tunneled SMBus) Message(21) 3=F 4=FFF "
                           "6=11 22|2",
                           "2=Dst Slave Addr. 3=PCH/SoC Intel ME FW SMBus Request Handler (10)|1f",
                           "2=Command Code 3=22|1f"} +
                   status;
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
        f.RunInChunks(words, 64);
        QCOMPARE(RowTexts(f.store, ESPIRowText), rows);
    }
};

LUMIDEX_TEST_MAIN(TestESPIStandInTraffic)
#include "TestESPIStandInTraffic.moc"
