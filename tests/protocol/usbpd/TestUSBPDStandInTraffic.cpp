// The stand-in's USB PD traffic read by the decoder: what a description
// says is what the rows show, whatever the seeded end of packet and the
// chunks the run is cut into; malformed and random descriptions never
// crash the reading; and the stand-in's judgement of the kept device block.

#include "TestSuites.h"
#include "USBPDDecoderFixture.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"
#include "protocol/usbpd/core/cUSBPDParam.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace USBPDLayout;

namespace {
std::vector<uint8_t> USBPDKeptBlock(const cUSBPDParam &param)
{
    QByteArray block;
    param.BuildConfigBlock(0, &block);
    return std::vector<uint8_t>(block.begin(), block.end());
}

// The run's words of a traffic description (at most `maxBytes`); empty
// with a warning, or the reason in `refusal`, when it is refused.
QByteArray USBPDDescriptionWords(const std::string &text, QString *refusal = nullptr,
                                 size_t maxBytes = 1 << 22)
{
    TrafficDescription description;
    std::string error;
    if (!TrafficDescription::Parse(text, &description, &error)) {
        if (refusal)
            *refusal = QString::fromStdString(error);
        else
            qWarning("%s", error.c_str());
        return {};
    }
    cUSBPDParam param;
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("usbpd"), 0, kDefaultSampleRate, kLineBit,
                 USBPDKeptBlock(param));
    const std::vector<uint8_t> words = stream.ReadAll(maxBytes);
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(words.size()));
}

// The run's words of a "pa-usbpd" line.
QByteArray USBPDStandInWords(const QString &line, quint64 seed, QString *refusal = nullptr)
{
    return USBPDDescriptionWords("seed " + std::to_string(seed) + "\n" + line.toStdString() + "\n", refusal);
}

QString USBPDLine(const QString &frames)
{
    return QStringLiteral("pa-usbpd CC rate=300000 frames=\"%1\" gap=20-200").arg(frames);
}
} // namespace

class TestUSBPDStandInTraffic : public QObject
{
    Q_OBJECT
private slots:
    void rowsReadAsDescribed_data();
    void rowsReadAsDescribed();
    void malformedTokensRefused_data();
    void malformedTokensRefused();
    void randomDescriptionsNoCrash();
    void shippedTrafficReads_data();
    void shippedTrafficReads();
    void keptBlockJudged_data();
    void keptBlockJudged();
};

void TestUSBPDStandInTraffic::rowsReadAsDescribed_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("rows");

    const QString goodCrc = QStringLiteral("0=0 1=17 2=UFP/SNK 4=14 5=0 6=0 7=8 8=");
    const QString goodCrcFromSource = QStringLiteral("0=0 1=17 2=DFP/SRC 4=14 5=1 6=0 7=8 8=");
    QTest::newRow("ordered sets by name")
        << "SOP; SOP'; SOP''; SOP'_Debug; SOP''_Debug; HardReset; CableReset"
        << QStringList{"0=0|f", "0=1|f", "0=2|f", "0=3|f", "0=4|f", "0=5|f", "0=6|f"};
    QTest::newRow("K-codes: three of SOP and of SOP', Hard Reset, none in three places")
        << "k24.24.6.17; k24.7.7.25; k7.24.6.25" << QStringList{"0=0|f", "0=5|f", "0=7|f"};
    QTest::newRow("GoodCRC, revision field 2")
        << "SOP h0081; SOP h03A1" << QStringList{goodCrc + "|f", goodCrcFromSource + "|f"};
    QTest::newRow("Source_Capabilities of three PDOs: three rows")
        << "SOP h31A1 d0001912C d0002D0C8 d0003C0C8"
        << QStringList{
               "0=0 1=49 2=DFP/SRC 4=14 5=0 6=3 7=8 8=Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)|f",
               "8=Fixed supply;Voltage(9.00 V);Maximum Current(2.00 A)|f",
               "8=Fixed supply;Voltage(12.00 V);Maximum Current(2.00 A)|f"};
    QTest::newRow("a Request names the PDO of its position")
        << "SOP h31A1 d0001912C d0002D0C8 d0003C0C8; SOP h1082 d200320C8"
        << QStringList{
               "0=0 1=49 2=DFP/SRC 4=14 5=0 6=3 7=8 8=Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)|f",
               "8=Fixed supply;Voltage(9.00 V);Maximum Current(2.00 A)|f",
               "8=Fixed supply;Voltage(12.00 V);Maximum Current(2.00 A)|f",
               "0=0 1=50 2=UFP/SNK 4=14 5=0 6=1 7=8 8=Fixed and Variable Request;GiveBackFlag(0);"
               "Operating Current(2.00 A);Maximum/Minimum Operating Current(2.00 A)|f"};
    QTest::newRow("Security_Request of 45 bytes: rows after indices 20, 40, 44")
        << "SOP h8088 x002D 00x45"
        << QStringList{
               "0=0 1=88 2=UFP/SNK 4=14 5=0 6=0 7=9 8=SRQDB:0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 |f",
               "8=SRQDB:0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 |f", "8=SRQDB:0 0 0 0 |f"};
    QTest::newRow("a wrong CRC: the instrument's CRC error")
        << "SOP h1082 d1004B12C BADCRC; SOP h0081"
        << QStringList{"0=0 1=50 2=UFP/SNK 4=14 5=0 6=1 7=8 8=Fixed and Variable Request;GiveBackFlag(0);"
                       "Operating Current(3.00 A);Maximum/Minimum Operating Current(3.00 A) 9=CRC-32|0",
                       goodCrc + "|f"};
    QTest::newRow("firmware errors on tokens, the first wins")
        << "SOP:e1 h0081; SOP h0081:e2 d00000000:e4; SOP h0081:e6"
        << QStringList{goodCrc + " 9=SOP|0", goodCrc + " 9=EOP|0", goodCrc + "|f"};
    QTest::newRow("a symbol outside the 4b5b table in the header")
        << "SOP s1 s30 s30 s30 00" << QStringList{"0=0 1=16 2=UFP/SNK 4=12 5=0 6=0 7=8 8= 9=4b5b|0"};
    QTest::newRow("1,025 symbols: one row, the rest to the next start")
        << "SOP h0081 LONG; SOP h0081" << QStringList{"0=0 9=Length|0", goodCrc + "|f"};
    QTest::newRow("a start inside an open packet: the next frame's")
        << "SOP h0081 NOEOP; SOP h03A1" << QStringList{goodCrc + "|f", goodCrcFromSource + "|f"};
    QTest::newRow("a start inside an open packet: a second ordered set")
        << "SOP h0081 SOP h03A1" << QStringList{goodCrc + "|f", goodCrcFromSource + "|f"};
    QTest::newRow("symbols before any start are passed over")
        << "h0081 d00000000 s30; SOP h03A1" << QStringList{goodCrcFromSource + "|f"};
}

void TestUSBPDStandInTraffic::rowsReadAsDescribed()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, rows);
    USBPDDecoderFixture fixture;
    // The seeded end of packet (its own record or the EOP symbol's) reads
    // the same, whole or in chunks.
    for (quint64 seed : {1790, 1, 2, 3}) {
        const QByteArray words = USBPDStandInWords(USBPDLine(frames), seed);
        QVERIFY(!words.isEmpty());
        for (int chunk : {0, 4 * 5}) {
            const QStringList got = fixture.Run(words, chunk);
            if (got != rows)
                qWarning() << "seed" << seed << "chunk" << chunk << got;
            QCOMPARE(got, rows);
        }
    }
}

void TestUSBPDStandInTraffic::malformedTokensRefused_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("why");
    QTest::newRow("short header") << "SOP h081"
                                  << "malformed \"h081\"";
    QTest::newRow("long data object") << "SOP h1082 d1004B12C0"
                                      << "malformed \"d1004B12C0\"";
    QTest::newRow("symbol above 31") << "SOP s32"
                                     << "malformed \"s32\"";
    QTest::newRow("three K-codes") << "k24.24.6"
                                   << "malformed \"k24.24.6\"";
    QTest::newRow("K-code above 31") << "k24.24.6.40"
                                     << "malformed \"k24.24.6.40\"";
    QTest::newRow("error code 0") << "SOP h0081:e0"
                                  << "error code of \"h0081:e0\" is not 1 to 7";
    QTest::newRow("error code 8 on a byte") << "SOP h8088 x0002 00:e8"
                                            << "error code of \"00:e8\"";
    QTest::newRow("unknown word") << "SOP GOODCRC"
                                  << "unknown frame token \"GOODCRC\"";
}

void TestUSBPDStandInTraffic::malformedTokensRefused()
{
    QFETCH(QString, frames);
    QFETCH(QString, why);
    QString refusal;
    QVERIFY(USBPDStandInWords(USBPDLine(frames), 1, &refusal).isEmpty());
    QVERIFY2(refusal.contains(why), qPrintable(refusal));
}

void TestUSBPDStandInTraffic::randomDescriptionsNoCrash()
{
    // Seeded token soup: every line is read or refused, every run decodes,
    // and a run after the noise still reads as described.
    static const char *const kTokens[] = {
        "SOP",   "SOP'",     "HardReset", "CableReset", "h31A1", "h8088",  "hF7A1",  "x8018",
        "x81FF", "xFFFF",    "d0001912C", "dFFFFFFFF",  "s13",   "s31",    "s0",     "00",
        "FFx30", "7E:e3",    "k7.7.7.7",  "LONG",       "NOEOP", "BADCRC", "junk=3", "raw=0xFFFFFFFF",
        "empty", "h0081:e7", "s24",       "trigger",    "x"};
    QRandomGenerator random(1790);
    USBPDDecoderFixture fixture;
    int read = 0;
    for (int line = 0; line < 60; ++line) {
        QStringList frames;
        for (int f = 0; f < 6; ++f) {
            QStringList tokens;
            const int n = 1 + random.bounded(12);
            for (int t = 0; t < n; ++t)
                tokens << QLatin1String(kTokens[random.bounded(int(sizeof kTokens / sizeof *kTokens))]);
            frames << tokens.join(QLatin1Char(' '));
        }
        QString refusal;
        const QByteArray words =
            USBPDStandInWords(USBPDLine(frames.join(QStringLiteral("; "))), quint64(line), &refusal);
        if (words.isEmpty()) {
            QVERIFY(!refusal.isEmpty());
            continue;
        }
        ++read;
        fixture.Run(words, 4 * (1 + random.bounded(40)));
    }
    QVERIFY(read > 0);
    QCOMPARE(fixture.Run(USBPDStandInWords(USBPDLine(QStringLiteral("HardReset")), 1), 0),
             QStringList{"0=5|f"});
}

void TestUSBPDStandInTraffic::shippedTrafficReads_data()
{
    QTest::addColumn<QString>("description");
    const PaFrameRenderer *bus = PaFrameRenderers::Find("usbpd");
    QVERIFY(bus && PaFrameRenderers::ForProtocol(kReportedId) == bus);
    QTest::newRow("the bus's own exchange") << QString::fromLatin1(bus->DefaultTraffic());
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-usbpd.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(kReportedId));
    QTest::newRow("the shipped example") << QString::fromStdString(settings.traffic);
}

void TestUSBPDStandInTraffic::shippedTrafficReads()
{
    // Capabilities, Request, Accept, PS_RDY, each with its GoodCRC, the
    // extended capabilities, a Request whose CRC is wrong, a Hard Reset.
    QFETCH(QString, description);
    const QByteArray words = USBPDDescriptionWords(description.toStdString(), nullptr, 64 * 1024);
    const auto goodCrc = [](const char *role, int id) {
        return QStringLiteral("0=0 1=17 2=%1 4=14 5=%2 6=0 7=8 8=|f").arg(QLatin1String(role)).arg(id);
    };
    const QString request = QStringLiteral("1=50 2=UFP/SNK 4=14 5=%1 6=1 7=8 8=Fixed and Variable Request;"
                                           "GiveBackFlag(0);Operating Current(3.00 A);"
                                           "Maximum/Minimum Operating Current(3.00 A)");
    const QStringList round{
        "0=0 1=49 2=DFP/SRC 4=14 5=0 6=3 7=8 8=Fixed supply;Voltage(5.00 V);Maximum Current(3.00 A)|f",
        "8=Fixed supply;Voltage(9.00 V);Maximum Current(2.00 A)|f",
        "8=Fixed supply;Voltage(12.00 V);Maximum Current(2.00 A)|f",
        goodCrc("UFP/SNK", 0),
        "0=0 " + request.arg(0) + "|f",
        goodCrc("DFP/SRC", 0),
        "0=0 1=19 2=DFP/SRC 4=14 5=1 6=0 7=8 8=|f",
        goodCrc("UFP/SNK", 1),
        "0=0 1=22 2=DFP/SRC 4=14 5=2 6=0 7=8 8=|f",
        goodCrc("UFP/SNK", 2),
        "0=0 1=33 2=UFP/SNK 4=14 5=1 6=0 7=8 8=|f",
        goodCrc("DFP/SRC", 1),
        "0=0 1=81 2=DFP/SRC 4=14 5=3 6=7 7=9 8=VID = 15A0;PID = 1234;XID = 1;FW Ver. = 1;HW Ver. = 0;"
        "Voltage Regulation = 25% IoC;150mA/us Load Step;Batteries = 0 Hot Swappable Batteries;"
        "0 Fixed Batteries|f",
        goodCrc("UFP/SNK", 3),
        "0=0 " + request.arg(2) + " 9=CRC-32|0",
        "0=5|f"};
    USBPDDecoderFixture fixture;
    const QStringList got = fixture.Run(words, 4 * 64);
    QVERIFY2(got.size() >= 2 * round.size(), qPrintable(QString::number(got.size())));
    QCOMPARE(got.mid(0, round.size()), round);
    QCOMPARE(got.mid(round.size(), round.size()), round);
}

void TestUSBPDStandInTraffic::keptBlockJudged_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("why");
    QTest::newRow("the module's block") << kConfigSize << 0 << 0 << "";
    QTest::newRow("CC channel 127") << kConfigSize << kConfigChannelOffset << 127 << "";
    QTest::newRow("the parameter block's 416 bytes") << kParamSize << 0 << 0 << "416 bytes, not 590";
    QTest::newRow("eSPI's 584 bytes") << 584 << 0 << 0 << "584 bytes, not 590";
    QTest::newRow("CC channel 200") << kConfigSize << kConfigChannelOffset << 200 << "CC channel 200";
    QTest::newRow("ratio 0") << kConfigSize << kConfigRatioOffset << 0 << "samples per data-rate value 0";
    QTest::newRow("half not the ratio's")
        << kConfigSize << kConfigHalfOffset << 3 << "half 3 of the ratio 16";
    QTest::newRow("tail byte") << kConfigSize << kConfigTailOffset << 0x40 << "byte 143 is 64";
}

void TestUSBPDStandInTraffic::keptBlockJudged()
{
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, why);
    cUSBPDParam param;
    param.SetCcChannel(5);
    std::vector<uint8_t> block = USBPDKeptBlock(param);
    QCOMPARE(int(block.size()), kConfigSize);
    QCOMPARE(int(block[kConfigChannelOffset]), 5);
    if (offset)
        block[size_t(offset)] = uint8_t(value);
    block.resize(size_t(size));
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("usbpd")->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

LUMIDEX_TEST_MAIN(TestUSBPDStandInTraffic)
#include "TestUSBPDStandInTraffic.moc"
