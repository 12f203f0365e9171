// Every row the program registers, and TestBus's: one data row per id. A
// module that joins the program is checked here without a line of its own.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "tests/support/testbus/ui/TestBusModule.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QApplication>
#include <QtTest>

#include <memory>
#include <map>
#include <set>

class TestProtocolModuleTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idsAreUniqueInBothSets();
    void row_data();
    void row();
    void registrationRefusesBadRows_data();
    void registrationRefusesBadRows();
    void busDescriptorCounts_data();
    void busDescriptorCounts();
};

void TestProtocolModuleTable::initTestCase()
{
    ProtocolModuleTable::RestoreStartUpState();
    const int registered = RegisterProgramProtocolModules();
    QCOMPARE(registered, ProtocolModuleTable::RowCount());
    QVERIFY(RegisterTestBusModules());
    // As the program does at start: the trigger framework encodes the
    // storage modules' embedded trigger blocks.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
}

void TestProtocolModuleTable::idsAreUniqueInBothSets()
{
    std::set<int> ids;
    for (int row = 0; row < ProtocolModuleTable::RowCount(); ++row) {
        const int base = ProtocolModuleTable::RowAt(row)->protocolId;
        QVERIFY2(ids.insert(base).second, qPrintable(QString::number(base)));
        QVERIFY2(ids.insert(base + ProtocolModuleTable::kReportedIdOffset).second, qPrintable(QString::number(base)));
    }
}

void TestProtocolModuleTable::row_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < ProtocolModuleTable::RowCount(); ++row)
        QTest::newRow(qPrintable(QString::number(ProtocolModuleTable::RowAt(row)->protocolId))) << row;
}

void TestProtocolModuleTable::row()
{
    QFETCH(int, row);
    const ProtocolModuleEntry *entry = ProtocolModuleTable::RowAt(row);
    QVERIFY(entry->HasRequiredSlots());
    const int reported = entry->protocolId + ProtocolModuleTable::kReportedIdOffset;

    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, reported));
    QCOMPARE(module.Row(), row);
    QVERIFY(module.Param());
    QVERIFY(module.Decoder());
    QCOMPARE(ProtocolModule_Decoder(&module), module.Decoder());
    // The selected id lands in the block.
    QCOMPARE(ProtocolConfigBlock::Read<qint32>(ProtocolModule_ParamData(&module), ProtocolConfigBlock::ProtocolIdOffset),
             reported);

    // The parameter block round-trips through slots 7 and 8.
    QByteArray block(40960, '\0');
    const int size = ProtocolModule_GetParamBlock(&module, block.data(), block.size());
    QVERIFY(size >= ProtocolConfigBlock::kHeaderSize);
    QCOMPARE(ProtocolConfigBlock::SizeOf(block.constData()), size);
    block.resize(size);
    // A header byte no module checks: modules put their own fields back in
    // range on load, so a changed protocol field need not come back as set.
    block[200] = char(0x5A);
    QVERIFY(ProtocolModule_LoadParamBlock(&module, block.constData(), size));
    QByteArray back(size, '\0');
    QCOMPARE(ProtocolModule_GetParamBlock(&module, back.data(), size), size);
    QCOMPARE(back, block);
    // Null: the defaults again.
    QVERIFY(ProtocolModule_LoadParamBlock(&module, nullptr, 0));
    QCOMPARE(ProtocolModule_GetParamBlock(&module, back.data(), size), size);
    QVERIFY(back != block);

    // The filter block through slots 13 and 14, when the module has one.
    QByteArray filter(32768, '\0');
    const int filterSize = ProtocolModule_GetFilterBlock(&module, filter.data(), filter.size());
    // A module whose rows are never filtered (PWM) keeps a filter object
    // for its panel, but its table entries answer like no filter's.
    if (filterSize > 0) {
        QVERIFY(module.Filter());
        QVERIFY(filterSize >= 8);
        filter.resize(filterSize);
        filter[4] = 1;
        QVERIFY(ProtocolModule_LoadFilterBlock(&module, filter.constData(), filterSize));
        QByteArray filterBack(filterSize, '\0');
        QCOMPARE(ProtocolModule_GetFilterBlock(&module, filterBack.data(), filterSize), filterSize);
        QCOMPARE(filterBack, filter);
    } else {
        QCOMPARE(filterSize, 0);
        QVERIFY(!ProtocolModule_LoadFilterBlock(&module, filter.constData(), filter.size()));
        QVERIFY(!ProtocolModule_PrepareFilter(&module));
        QVERIFY(!ProtocolModule_RecordPassesFilter(&module, PAReportRecord()));
    }

    // Statistics: a list when the module counts, none otherwise.
    StatRowList rows;
    QCOMPARE(ProtocolModule_StatRows(&module, &rows), module.Stat() != nullptr);

    // The pages and panels are made without a parent, for the caller.
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&module, 0));
    QVERIFY(page);
    QVERIFY(!page || !page->parent());
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&module, 0));
    QVERIFY(panel);
    QVERIFY(!panel || !panel->parent());
    page.reset();
    panel.reset();

    // A storage block's length is negative while no trigger condition is on.
    QByteArray config;
    const qint32 configSize = ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
    QVERIFY(configSize != 0);
    QCOMPARE(configSize < 0 ? int(-configSize) : int(configSize & 0x7FFFFFFF), config.size());

    QVERIFY(ProtocolModule_Release(&module));
    QVERIFY(!module.Param());
    QVERIFY(!module.Decoder());
    QVERIFY(!module.Stat());
    QVERIFY(!module.Filter());
    QVERIFY(!module.FieldTable());
}

void TestProtocolModuleTable::registrationRefusesBadRows_data()
{
    QTest::addColumn<int>("baseId");
    QTest::addColumn<bool>("dropDecode");
    QTest::newRow("id taken") << int(TestBusModuleEntry().protocolId) << false;
    QTest::newRow("id 0") << 0 << false;
    QTest::newRow("id in the reported set") << 1500 << false;
    QTest::newRow("negative id") << -5 << false;
    QTest::newRow("a required slot missing") << 555 << true;
}

void TestProtocolModuleTable::registrationRefusesBadRows()
{
    QFETCH(int, baseId);
    QFETCH(bool, dropDecode);
    ProtocolModuleEntry entry = TestBusModuleEntryAt(baseId);
    if (dropDecode)
        entry.decode = nullptr;
    const int rows = ProtocolModuleTable::RowCount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not registered")));
    QVERIFY(!ProtocolModuleTable::Register(entry));
    QCOMPARE(ProtocolModuleTable::RowCount(), rows);
}


// What each module's bus descriptors give the waveform labels of a PA page
// with its default settings: raw channel groups in the answer's low 16 bits,
// decoded buses in its high 16 bits. A module that joins the program needs
// its row here.
void TestProtocolModuleTable::busDescriptorCounts_data()
{
    struct Counts
    {
        int raw;
        int decoded;
    };
    static const std::map<int, Counts> kCounts = {
        {310, {2, 0}},  // eMMC: the CMD bus and the DATA bus
        {320, {1, 0}},  // NAND flash: the NAND bus, no secondary decode by default
        {330, {0, 0}},  // UHS-II: the NAND decode's alone, when its custom probe is one
        {340, {2, 0}},  // SD 3.0 / SDIO: the CMD bus and the DATA bus
        {600, {1, 0}},  // I2C
        {610, {1, 0}},  // SPI
        {620, {2, 0}},  // UART: Tx and Rx
        {630, {3, 0}},  // BiSS-C: SCD, CDM, CDS
        {640, {1, 0}},  // CAN
        {650, {1, 0}},  // DALI
        {660, {1, 0}},  // HID over I2C
        {670, {1, 0}},  // I2S
        {680, {1, 0}},  // LIN
        {690, {1, 0}},  // MDIO
        {700, {2, 0}},  // Modbus: Tx and Rx
        {710, {1, 0}},  // PMBus
        {720, {1, 0}},  // PROFIBUS
        {730, {0, 0}},  // PWM: no channel enabled until its settings page applies
        {750, {1, 0}},  // SMBus
        {760, {1, 0}},  // USB 1.1

        {770, {1, 0}},  // eSPI: the first bus
        {780, {1, 0}},  // SVID
        {790, {1, 0}},  // USB PD: the CC line
        {990, {1, 0}},  // TestBus
        {991, {1, 0}},  // TestBus without field table
    };
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("decoded");
    for (int row = 0; row < ProtocolModuleTable::RowCount(); ++row) {
        const int id = ProtocolModuleTable::RowAt(row)->protocolId;
        const auto it = kCounts.find(id);
        const Counts c = it != kCounts.end() ? it->second : Counts{-1, -1};
        QTest::newRow(qPrintable(QString::number(id))) << row << c.raw << c.decoded;
    }
}

void TestProtocolModuleTable::busDescriptorCounts()
{
    QFETCH(int, row);
    QFETCH(int, raw);
    QFETCH(int, decoded);
    QVERIFY2(raw >= 0, "the module's descriptor counts are missing from this table");
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, ProtocolModuleTable::RowAt(row)->protocolId +
                                               ProtocolModuleTable::kReportedIdOffset));
    QByteArray buffer(8192, '\0');
    char name[4] = {};
    const int answer = ProtocolModule_WriteBusDescriptor(&module, buffer.data(), buffer.size(), name, 0);
    QCOMPARE(answer & 0xFFFF, raw);
    QCOMPARE(answer >> 16, decoded);
    // Each descriptor it counts names the channels of its signals.
    for (int i = 0; i < raw + decoded; ++i) {
        const qint16 channels = ProtocolConfigBlock::Read<qint16>(
            reinterpret_cast<const quint8 *>(buffer.constData()) + i * 274, 272);
        QVERIFY2(channels > 0 && channels <= 128, qPrintable(QString::number(i)));
    }
}

LUMIDEX_TEST_MAIN(TestProtocolModuleTable)
#include "TestProtocolModuleTable.moc"
