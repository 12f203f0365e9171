// The USB PD module through the program's module table: the row's ids and
// block sizes, the device block the row builds from the page's parameters,
// the packet-table columns, the code names the rows and the statistics are
// shown with, and what the instruments offer for it.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"
#include "USBPDNotation.h"

#include "instrument/ModelCatalogue.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cUSBPDParam.h"

#include <QtTest>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

// Drives the USB PD module only through the generic ProtocolModule calls, as the rest of the
// program would, and checks what each returns. Most tests build a ProtocolBusFixture with the
// reported id, which selects the module's table row, and then ask that row for blocks, columns,
// names or statistics. The device block test first sets values through the module's own parameter
// object and reads them back from the block built for the instrument. The last test needs no
// module and looks only at the model catalogue.
class TestUSBPDModule : public QObject
{
    Q_OBJECT
private slots:
    void rowIdsAndSizes();
    void deviceBlockThroughTheRow_data();
    void deviceBlockThroughTheRow();
    void columns();
    void codeNames_data();
    void codeNames();
    void statisticsNameTheMessages();
    void instrumentsOfferTheBus();
};

void TestUSBPDModule::rowIdsAndSizes()
{
    // The module is selected by its reported id, yet the table row it lands on carries the base
    // id. The parameter block stores the reported one, so the two must not be swapped.
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    QCOMPARE(ProtocolModuleTable::RowAt(f.module.Row())->protocolId, kBaseId);
    QByteArray block(4096, '\0');
    // The buffer is larger than either block, so the returned value shows the block's own size and
    // not the room offered.
    QCOMPARE(ProtocolModule_GetParamBlock(&f.module, block.data(), block.size()), kParamSize);
    QCOMPARE(Block::Read<qint32>(block.constData(), 4), kReportedId);
    // This call reuses the buffer, so the id at offset 4 has to be checked before it.
    QCOMPARE(ProtocolModule_GetFilterBlock(&f.module, block.data(), block.size()), kFilterSize);
    QVERIFY(ProtocolModule_IsKnownId(kReportedId));
}

void TestUSBPDModule::deviceBlockThroughTheRow_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint32>("dataRate");
    QTest::addColumn<QString>("timing"); // bytes 137-143
    QTest::addColumn<quint64>("mask");
    // The first four timing bytes are two little-endian 16-bit numbers: samples per data rate
    // step, then half of that. At 600000 the ratio is 16 and the half 8. In all three rows the
    // fifth byte equals 500 divided by the ratio, rounded down (31 here), and the last two bytes
    // do not change.
    QTest::newRow("defaults") << 0 << kDefaultDataRate << "16 0 8 0 31 66 192" << quint64(1);
    // The rate is stored as twice the Kbps figure, so 250 Kbps is 500000. The mask is widened to
    // 64 bits before the shift because channels go past 31.
    QTest::newRow("channel 20, 250 Kbps")
        << 20 << quint32(500000) << "20 0 10 0 25 66 192" << (quint64(1) << 20);
    // Needs both bytes of each number: 136 + 19 * 256 = 5000 and 196 + 9 * 256 = 2500. The fifth
    // byte falls to 0, as 500 / 5000 rounds down.
    QTest::newRow("channel 40, 1 Kbps")
        << 40 << kMinDataRate << "136 19 196 9 0 66 192" << (quint64(1) << 40);
}

void TestUSBPDModule::deviceBlockThroughTheRow()
{
    QFETCH(int, channel);
    QFETCH(quint32, dataRate);
    QFETCH(QString, timing);
    QFETCH(quint64, mask);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUSBPDParam *>(f.module.Param());
    param->SetCcChannel(channel);
    QVERIFY(param->SetDataRate(dataRate));
    QCOMPARE(Block::Read<quint64>(param->Block(), kChannelMaskOffset), mask);

    // Whatever the selector, the row sends the 590-byte block.
    for (quint32 selector : {0u, 0x12349876u, 0x12349877u, 0x12349878u}) {
        QByteArray config;
        QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, selector, &config), qint32(kConfigSize));
        QCOMPARE(config.size(), kConfigSize);
        QCOMPARE(int(quint8(config[kConfigChannelOffset])), channel);
        QStringList bytes;
        // The end offset is included, which makes seven bytes, one for each number in the timing
        // text.
        for (int i = kConfigRatioOffset; i <= kConfigTailOffset; ++i)
            bytes << QString::number(quint8(config[i]));
        QCOMPARE(bytes.join(QLatin1Char(' ')), timing);
        // Apart from the channel byte and the timing bytes the block must be all zeros; the
        // message prints the offset of the first byte that is not.
        for (int i = 0; i < kConfigSize; ++i) {
            if (i != kConfigChannelOffset && (i < kConfigRatioOffset || i > kConfigTailOffset))
                QVERIFY2(config.at(i) == char(0), qPrintable(QString::number(i)));
        }
    }
}

void TestUSBPDModule::columns()
{
    struct Column
    {
        const char *name;
        int kind;
        int display;
        int width;
    };
    // Columns of kind 10 and display 9 hold codes that are shown by name, 1 and 2 plain numbers, 2
    // and 1 text. Timestamp takes index 0, so a field the decoder numbers 8 is column 9, which is
    // why the detail check adds 1.
    const Column expected[] = {
        {"Timestamp", 1, 2, 280},    {"SOP_Sequence", 10, 9, 90},
        {"Message Type", 10, 9, 90}, {"Port Data/Power Role", 2, 1, 100},
        {"Cable Plug", 10, 9, 70},   {"Rev.", 10, 9, 40},
        {"Message ID", 1, 2, 70},    {"Object(s) Count", 1, 2, 100},
        {"Extended", 10, 9, 60},     {"Data Object(s)", 2, 1, 400},
        {"Error", 2, 1, 80},         {"Information", 2, 1, 200},
    };
    ProtocolBusFixture f(kReportedId);
    // Checked first, since a failure ends the test before the loop could index past the expected
    // table.
    QCOMPARE(ProtocolModule_FieldCount(&f.module), int(sizeof expected / sizeof expected[0]));
    for (int i = 0; i < ProtocolModule_FieldCount(&f.module); ++i) {
        // Cleared for each field, so a name left from the previous column cannot pass for this
        // one.
        char name[32] = {};
        QVERIFY(ProtocolModule_FieldName(&f.module, i, name));
        QCOMPARE(QString::fromLatin1(name), QString::fromLatin1(expected[i].name));
        QCOMPARE(ProtocolModule_FieldKind(&f.module, i), expected[i].kind);
        QCOMPARE(ProtocolModule_FieldDisplayKind(&f.module, i), expected[i].display);
        QCOMPARE(ProtocolModule_FieldWidth(&f.module, i), expected[i].width);
    }
    // A clicked row's detail is its "Data Object(s)" text.
    QCOMPARE(ProtocolModule_DetailField(&f.module), DataObjectField + 1);
}

void TestUSBPDModule::codeNames_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("name");
    // All names share one number range: ordered sets from 0, Extended up to 9, the cable plug at
    // 11, revisions from 12, control types from 16, data types from 48 and extended types from 80.
    // Data type 7, for instance, is 48 + 7 = 55.
    QTest::newRow("SOP") << qint64(0) << "SOP";
    QTest::newRow("SOP''_Debug") << qint64(4) << "SOP''_Debug";
    QTest::newRow("Unknown SOP") << qint64(7) << "Unknown SOP";
    QTest::newRow("Extended Y") << qint64(9) << "Y";
    QTest::newRow("cable plug") << qint64(11) << "From a Cable Plug";
    QTest::newRow("revision 3.0") << qint64(14) << "3.0";
    QTest::newRow("revision field 3") << qint64(15) << "Reserved";
    QTest::newRow("control type 0") << qint64(16) << "Reserved";
    QTest::newRow("GoodCRC") << qint64(17) << "GoodCRC";
    QTest::newRow("Soft_Reset") << qint64(29) << "Soft_Reset";
    QTest::newRow("control type 14") << qint64(30) << "Reserved";
    QTest::newRow("Not_Supported") << qint64(32) << "Not_Supported";
    QTest::newRow("FR_Swap") << qint64(35) << "FR_Swap";
    QTest::newRow("control type 20") << qint64(36) << "Reserved";
    QTest::newRow("Source_Capabilities") << qint64(49) << "Source_Capabilities";
    QTest::newRow("Alert") << qint64(54) << "Alert";
    QTest::newRow("data type 7") << qint64(55) << "Reserved";
    QTest::newRow("Vendor_Defined") << qint64(63) << "Vendor_Defined";
    QTest::newRow("extended type 0") << qint64(80) << "Reserved";
    QTest::newRow("Source_Capabilities_Extended") << qint64(81) << "Source_Capabilities_Extended";
    QTest::newRow("Firmware_Update_Response") << qint64(91) << "Firmware_Update_Response";
    QTest::newRow("extended type 31") << qint64(111) << "Reserved";
    // Extended type 31 is the last code, 80 + 31 = 111. Codes outside the table give an empty
    // name, unlike the gaps inside it, which read Reserved.
    QTest::newRow("past the table") << qint64(112) << "";
    QTest::newRow("negative") << qint64(-1) << "";
}

void TestUSBPDModule::codeNames()
{
    QFETCH(qint64, code);
    QFETCH(QString, name);
    ProtocolBusFixture f(kReportedId);
    QCOMPARE(ProtocolModule_CodeName(&f.module, code), name);
}

void TestUSBPDModule::statisticsNameTheMessages()
{
    ProtocolBusFixture f(kReportedId);
    // A GoodCRC, a Source_Capabilities of two PDOs, two reserved control
    // types (0 and 14) and a Hard Reset, fed in chunks.
    f.RunInChunks(USBPDWords(QStringLiteral("SOP h0041 d00000000 E "
                                            "SOP h21A1 d0001912C d0002D0C8 d00000000 E "
                                            "SOP h0040 d00000000 E SOP h004E d00000000 E HardReset E")),
                  12);
    // Five packets make six records, because the second PDO gets a row of its own.
    QCOMPARE(f.store.records.size(), size_t(6));
    // The two PDOs count 8 bytes at 4 each. Both reserved types fall on one row because rows go by
    // name, and the Hard Reset appears in the records but not here.
    QCOMPARE(StatTreeText(f.Stats()),
             QStringList({"USB PD:-1/-1", "GoodCRC:1/-1", " Data:0/0", "Source_Capabilities:1/-1",
                          " Data:2/8", "Reserved:2/-1", " Data:0/0"}));
}

void TestUSBPDModule::instrumentsOfferTheBus()
{
    // The full models offer USB PD with the CC level at bit 11 and the
    // 590-byte block.
    for (uint32_t model : {303u, 320u, 321u, 322u, 323u}) {
        const ModelSpec spec = ModelCatalogue::Find(model);
        // Ends the test with the model number if the bus is not offered, before the offer list is
        // walked.
        QVERIFY2(spec.OffersProtocol(kReportedId), qPrintable(QString::number(model)));
        for (const ProtocolOffer &offer : *spec.primary) {
            if (offer.id == uint32_t(kReportedId)) {
                QCOMPARE(offer.lineBit, kLineBit);
                QCOMPARE(offer.configSize, kConfigSize);
            }
        }
    }
}

LUMIDEX_TEST_MAIN(TestUSBPDModule)
#include "TestUSBPDModule.moc"
