// The SVID module through the program's module table: the decode entry fed
// the bus in chunks (modes 3, 2, 1, 0) gives the same rows as one chunk and
// counts them into the "SVID Bus" tree, the filter block loaded through the
// table hides and shows rows, the configuration block's size and sign, the
// settings page and filter panel of the row, and the ACK column's names.

#include "ProtocolBusFixture.h"
#include "SVIDNotation.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/cSVIDFilter.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

#include <memory>

using namespace SVIDLayout;

namespace {
// A row as "command|master|ACK name|error|information", the ACK through the
// module's code names.
QString SVIDRowText(cProtocolModule *module, const PAReportRecord &row)
{
    const QString ack = row.values[AckField].isValid()
                            ? ProtocolModule_CodeName(module, row.values[AckField].toLongLong())
                            : QString();
    return QStringList{row.values[CommandField].toString(), row.values[MasterPayloadField].toString(), ack,
                       row.values[ErrorField].toString(), row.values[InformationField].toString()}
        .join(QLatin1Char('|'));
}

const char kSVIDTraffic[] = "S v3.01.6B.2.00 P S v3.01.6B.2.00 P S v3.01.6C.2.00 P S v3.07.05.1.02 P "
                            "S v3.04.01.2.00 P S v1.0A.00.3.00 P S 11 B0 81 P";
} // namespace

class TestSVIDModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    void chunksGiveTheRowsOfOneChunk_data()
    {
        QTest::addColumn<int>("chunk"); // bytes per chunk
        QTest::newRow("a record a chunk") << 4;
        QTest::newRow("frames cut across chunks") << 12;
        QTest::newRow("larger chunks") << 40;
    }
    void chunksGiveTheRowsOfOneChunk()
    {
        QFETCH(int, chunk);
        ProtocolBusFixture f(kReportedId);
        QVERIFY(f.selected);
        const QByteArray words = SVIDNotation::Words(QString::fromLatin1(kSVIDTraffic));
        const auto text = [&f](const PAReportRecord &row) { return SVIDRowText(&f.module, row); };
        f.Run(words);
        const QStringList whole = RowTexts(f.store, text);
        QCOMPARE(whole.size(), 7);
        QCOMPARE(whole.at(0), QStringLiteral("SetVID-fast(01)|0.780V (6B)|ACK(2)||"));
        QCOMPARE(whole.at(3), QStringLiteral("GetReg(07)|Protocol ID(05)|NAK(1)||"));
        QCOMPARE(whole.at(5), QStringLiteral("SetRegAddr_Vendor(0Ah)|00|Reject(3)||"));
        // A frame of four bytes: its bytes, the error "Length", no ACK text.
        QCOMPARE(whole.at(6), QStringLiteral("|11 B0 81||Length|"));
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, text), whole);
    }

    void statisticsThroughTheEntry()
    {
        ProtocolBusFixture f(kReportedId);
        f.RunInChunks(SVIDNotation::Words(QString::fromLatin1(kSVIDTraffic)), 8);
        const QStringList tree = StatTreeText(f.Stats());
        const QString shown = tree.join(QLatin1Char('\n'));
        QVERIFY2(tree.value(0).startsWith(QLatin1String("SVID Bus:")), qPrintable(shown));
        // Address 3's two voltages, the second inserted after the first; its
        // GetReg counted with its NAK; the SetPS and the vendor command not.
        for (const char *row : {"Address(03):-1/-1", "SetVID-fast(01):-1/-1", "0.780V:2/-1", "0.785V:1/-1",
                                "GetReg(07):1/-1", " NAK:1/-1", "Address(01):-1/-1"})
            QVERIFY2(tree.contains(QString::fromLatin1(row)), qPrintable(row + QLatin1Char('\n') + shown));
        QVERIFY2(tree.indexOf(QStringLiteral("0.780V:2/-1")) < tree.indexOf(QStringLiteral("0.785V:1/-1")),
                 qPrintable(shown));
    }

    void filterThroughTheEntry_data()
    {
        QTest::addColumn<int>("mode"); // 1 show, 0 hide
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("ack");
        QTest::addColumn<QString>("shown");
        // Rows: three SetVID-fast, a GetReg (NAK), a SetPS of address 3, a
        // vendor command of address 1 (Reject) and the four-byte frame.
        QTest::newRow("show SetPS") << 1 << 0 << 5 << 0 << "nnnnynn";
        QTest::newRow("hide SetPS") << 0 << 0 << 5 << 0 << "yyyynyy";
        QTest::newRow("show SetRegAddr_Vendor(0Ah) as 0Bh") << 1 << 0 << 0x0B << 0 << "nnnnnyn";
        QTest::newRow("hide address 3, acknowledged") << 0 << 4 << 0 << 3 << "nnnynyy";
        // A row without a Command text of its own matches all-any only.
        QTest::newRow("show Extended: no Length row") << 1 << 0 << 1 << 0 << "nnnnnnn";
        QTest::newRow("show all-any") << 1 << 0 << 0 << 0 << "yyyyyyy";
    }
    void filterThroughTheEntry()
    {
        QFETCH(int, mode);
        QFETCH(int, address);
        QFETCH(int, command);
        QFETCH(int, ack);
        QFETCH(QString, shown);
        ProtocolBusFixture f(kReportedId);
        f.Run(SVIDNotation::Words(QString::fromLatin1(kSVIDTraffic)));
        cSVIDFilter stored(nullptr);
        stored.ResetBlock();
        stored.SetEnabled(true);
        stored.SetShowMatched(mode == 1);
        cSVIDFilter::Condition c;
        c.address = address;
        c.command = command;
        c.ack = ack;
        stored.SetCondition(0, c);
        stored.SetConditionCount(1);
        QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, stored.Block(), kFilterSize));
        QCOMPARE(f.Shown(), shown);
    }

    void configBlockThroughTheEntry()
    {
        ProtocolBusFixture f(kReportedId);
        QByteArray block;
        QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &block), -kConfigSize);
        QVERIFY(block.size() >= kConfigSize);
        auto *param = dynamic_cast<cSVIDParam *>(f.module.Param());
        QVERIFY(param);
        param->SetTriggers(cSVIDParam::ParityTrigger);
        QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block), kConfigSize);
        QCOMPARE(quint8(block.at(137)), quint8(0x02));
    }

    void pagesOfTheRow()
    {
        ProtocolBusFixture f(kReportedId);
        std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
        QVERIFY(page);
        QCOMPARE(page->metaObject()->className(), "cSVIDSetDlg");
        std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
        QVERIFY(panel);
        QCOMPARE(panel->metaObject()->className(), "SVIDFilterWidget");
        QCOMPARE(ProtocolModule_FieldCount(&f.module), kColumnCount);
        char name[32] = {};
        QVERIFY(ProtocolModule_FieldName(&f.module, 5, name));
        QCOMPARE(name, "ACK");
        QCOMPARE(ProtocolModule_FieldDisplayKind(&f.module, 5), 9);
    }

    void codeNames_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << qint64(0) << "Error(0)";
        QTest::newRow("1") << qint64(1) << "NAK(1)";
        QTest::newRow("2") << qint64(2) << "ACK(2)";
        QTest::newRow("3") << qint64(3) << "Reject(3)";
        QTest::newRow("past the codes") << qint64(4) << "";
        QTest::newRow("negative") << qint64(-1) << "";
    }
    void codeNames()
    {
        QFETCH(qint64, code);
        QFETCH(QString, name);
        ProtocolBusFixture f(kReportedId);
        QCOMPARE(ProtocolModule_CodeName(&f.module, code), name);
    }
};

LUMIDEX_TEST_MAIN(TestSVIDModule)
#include "TestSVIDModule.moc"
