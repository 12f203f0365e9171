// The eSPI module through the program's module table: the decode entry
// fed the bus (modes 3, 2, 1, 0) counts into the "eSPI Bus" tree, entry
// [22] gives the packet-detail text of a row with its later rows, the
// column table follows the stored block's layout version, the code names.

#include "ESPINotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/espi/core/ESPILayout.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

using namespace ESPILayout;

class TestESPIModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    void statisticsCountTheRows()
    {
        ProtocolBusFixture f(kReportedId);
        QVERIFY(f.selected);
        const QByteArray words =
            ESPIWords("S 25 C FF | 08 0F 03 C P S 40 00 64 C FF | 08 1D 00 00 C P S 25 C! FF | 01 00 00 C P");
        f.RunInChunks(words, 4);
        QCOMPARE(f.store.records.size(), size_t(8 + 6 + 2));
        const QStringList tree = StatTreeText(f.Stats());
        // The command CRC error; the keyboard-controller read; two status
        // reads; two accepts and a defer.
        for (const char *row : {" Error Count:1/-1", " Reset Count:0/-1", " Peripheral Channel:1/-1",
                                " Channel Independent:2/-1", " Response:3/-1"})
            QVERIFY2(tree.contains(QString::fromLatin1(row)), qPrintable(tree.join(QLatin1Char('\n'))));
    }

    void packetDetailThroughTheEntry()
    {
        ProtocolBusFixture f(kReportedId);
        f.Run(ESPIWords("S 25 C FF | 08 0F 03 C P"));
        PacketDetailRows rows;
        rows.index = 0;
        rows.at = [&f](qint64 i) -> const PAReportRecord * {
            return i >= 0 && size_t(i) < f.store.records.size() ? &f.store.records[size_t(i)] : nullptr;
        };
        QString text;
        QCOMPARE(ProtocolModule_PacketDetail(&f.module, f.store.records[0], KeyField, &text, 0, &rows), 1);
        // The page shows it as HTML: lines and tabs kept in a block.
        QVERIFY2(text.startsWith(QLatin1String("<pre>")), qPrintable(text));
        text = RichTextToPlain(text);
        QVERIFY2(text.startsWith(QLatin1String("CS: 00\t(Single I/O)\nOP Code: GET_STATUS(25)\n")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Response: ACCEPT(08)\nStatus: 030F\n")), qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1String("\t(Bit 0) PC_FREE\n")), qPrintable(text));
        // A detail row has no key and no detail text of its own.
        QCOMPARE(ProtocolModule_PacketDetail(&f.module, f.store.records[2], KeyField, &text, 0, &rows), 0);
    }

    void columnsFollowTheLayoutVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("columns");
        QTest::newRow("this layout: with CRC") << 16 << kFieldsWithCrc;
        QTest::newRow("an older block: without") << 15 << kFieldsWithoutCrc;
    }
    void columnsFollowTheLayoutVersion()
    {
        QFETCH(int, version);
        QFETCH(int, columns);
        ProtocolBusFixture f(kReportedId);
        QByteArray block(kParamSize, '\0');
        f.module.Param()->GetBlock(block.data(), block.size());
        block[kLayoutVersionOffset] = char(version);
        QVERIFY(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()));
        QCOMPARE(f.module.FieldTable()->Count(), columns);
        // The block the run sends is of this layout again.
        QByteArray config;
        QCOMPARE(qAbs(ProtocolModule_BuildConfigBlock(&f.module, 0, &config)), kConfigSize);
        QCOMPARE(f.module.FieldTable()->Count(), int(kFieldsWithCrc));
    }

    void codeNames_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("below the opcodes") << qint64(0x0FFF) << "Reserved";
        QTest::newRow("first cycle type") << qint64(0x3000) << "OOB (Tunneled SMBus) Message";
        QTest::newRow("last cycle type") << qint64(0x3010) << "Unsuccessful Completion Without Data(Only Completion)";
        QTest::newRow("past the cycle types") << qint64(0x3011) << "Reserved";
        QTest::newRow("none") << qint64(0xFFFF) << "Reserved";
    }
    void codeNames()
    {
        QFETCH(qint64, code);
        QFETCH(QString, name);
        ProtocolBusFixture f(kReportedId);
        QCOMPARE(ProtocolModule_CodeName(&f.module, code), name);
    }
};

LUMIDEX_TEST_MAIN(TestESPIModule)
#include "TestESPIModule.moc"
