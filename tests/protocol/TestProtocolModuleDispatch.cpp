// Selection through the two id sets and what the dispatch functions answer
// for selected, empty, held and statistics-less modules.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "tests/support/testbus/core/TestBusLayout.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QtTest>

#include <memory>

// Checks the dispatch functions against TestBus modules, one group of answers per test. The module
// table's mode, its rows and the current device are static and outlive a test, so init restores
// the table before each test function and data row. Most tests then select a module by its
// reported id, which is the base id plus 1000, and compare what the dispatch functions return with
// what the module object holds. A selection changes the table mode even when it fails, so the
// order of calls inside a test matters.
class TestProtocolModuleDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startUpTableAnswersBaseIds();
    void selection_data();
    void selection();
    void everyModuleAnswersUnderItsReportedId();
    void unknownIdLeavesTheModule();
    void runHoldRefusesSelectionAndRelease();
    void emptyModuleAnswersNothing();
    void moduleWithoutStatisticsAndFilter();
    void fieldTable_data();
    void fieldTable();
    void codeNamesAndDetail();
    void pagesSetTheCurrentDevice();
    void storageRateCapFollowsTheMode();
};

// QtTest calls this before each test function and each data row. Without it the mode 3 left by an
// earlier selection would break the tests that start from mode 1.
void TestProtocolModuleDispatch::init()
{
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
}

void TestProtocolModuleDispatch::startUpTableAnswersBaseIds()
{
    QCOMPARE(ProtocolModuleTable::TableMode(), 1);
    QVERIFY(ProtocolModule_IsKnownId(990));
    QVERIFY(!ProtocolModule_IsKnownId(1990));
    // Selection never searches the start-up set, and switches for good.
    cProtocolModule module;
    // The call fails, yet it moves the table from mode 1 to mode 3. From then on the known ids are
    // the reported ones, so 990 and 1990 swap their answers below.
    QVERIFY(!ProtocolModule_Select(&module, 990));
    QCOMPARE(ProtocolModuleTable::TableMode(), 3);
    QVERIFY(!ProtocolModule_IsKnownId(990));
    QVERIFY(ProtocolModule_IsKnownId(1990));
}

// The offset of 1000 counts once: 1990 is found, while the bare base id 990 and 2990, with the
// offset added twice, are not.
void TestProtocolModuleDispatch::selection_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("selected");
    QTest::newRow("1990 reported") << 1990 << true;
    QTest::newRow("990 base") << 990 << false;
    QTest::newRow("1991 bare twin") << 1991 << true;
    QTest::newRow("2990") << 2990 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestProtocolModuleDispatch::selection()
{
    QFETCH(int, id);
    QFETCH(bool, selected);
    cProtocolModule module;
    QCOMPARE(ProtocolModule_Select(&module, id), selected);
    // Expected for the refused ids too, since the mode changes whether or not the id is found.
    QCOMPARE(ProtocolModuleTable::TableMode(), 3);
    // A refused id leaves a new module empty, without parameters.
    QCOMPARE(module.IsEmpty(), !selected);
    QCOMPARE(module.Param() != nullptr, selected);
}

void TestProtocolModuleDispatch::everyModuleAnswersUnderItsReportedId()
{
    // A module that the start-up set alone would know (as 320 once was)
    // is found under its reported id like every other.
    QVERIFY(ProtocolModuleTable::Register(TestBusModuleEntryAt(320)));
    cProtocolModule module;
    QVERIFY(!ProtocolModule_Select(&module, 320));
    QVERIFY(ProtocolModule_Select(&module, 1320));
    // The parameter block carries the reported id 1320, not the base id 320 of the table row.
    QCOMPARE(ProtocolConfigBlock::Read<qint32>(module.Param()->Block(), ProtocolConfigBlock::ProtocolIdOffset), 1320);
}

// A failed selection must not tear down what is selected: the same parameter and decoder objects
// stay, compared by address, and the selected id remains 1990.
void TestProtocolModuleDispatch::unknownIdLeavesTheModule()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    cProtocolParam *param = module.Param();
    cPAFWData *decoder = module.Decoder();
    QVERIFY(!ProtocolModule_Select(&module, 1234));
    QCOMPARE(module.Param(), param);
    QCOMPARE(module.Decoder(), decoder);
    QCOMPARE(module.SelectedId(), 1990);
}

void TestProtocolModuleDispatch::runHoldRefusesSelectionAndRelease()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    cPAFWData *decoder = module.Decoder();
    {
        // The hold lasts as long as this inner block. Its destructor lifts it, which lets the
        // selection after the block succeed.
        ProtocolRunHold hold(&module);
        QVERIFY(!ProtocolModule_Select(&module, 1991));
        // Even the id already selected is refused, so a run cannot have its objects rebuilt under
        // it.
        QVERIFY(!ProtocolModule_Select(&module, 1990));
        QVERIFY(!ProtocolModule_Release(&module));
        QCOMPARE(module.Decoder(), decoder);
        // The reader's own calls go on.
        QCOMPARE(ProtocolModule_Decode(&module, nullptr, 0, 0), 0);
    }
    QVERIFY(ProtocolModule_Select(&module, 1991));
}

// Calls the dispatch functions on a module that was never selected. Each has to give a neutral
// answer: 0, false, null or an empty text.
void TestProtocolModuleDispatch::emptyModuleAnswersNothing()
{
    cProtocolModule module;
    QVERIFY(module.IsEmpty());
    char buffer[64] = {};
    const quint8 words[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    // The block, the rows and the text start with content, so the checks for empty prove that the
    // calls clear their output and do not merely leave it alone.
    QByteArray block("x");
    StatRowList rows(1);
    QString text = QStringLiteral("x");
    QCOMPARE(ProtocolModule_Decode(&module, words, sizeof(words), 3), 0);
    QCOMPARE(ProtocolModule_BuildConfigBlock(&module, 0, &block), 0);
    QVERIFY(block.isEmpty());
    QVERIFY(!ProtocolModule_CreateSettingDlg(&module, 0));
    QVERIFY(!ProtocolModule_CreateFilterWidget(&module, 0));
    QCOMPARE(ProtocolModule_GetParamBlock(&module, buffer, sizeof(buffer)), 0);
    // Null data asks a selected module for its defaults; an empty module has none to restore and
    // answers false.
    QVERIFY(!ProtocolModule_LoadParamBlock(&module, nullptr, 0));
    QVERIFY(!ProtocolModule_ParamData(&module));
    QVERIFY(!ProtocolModule_ParamOption(&module, buffer));
    QVERIFY(!ProtocolModule_StatRows(&module, &rows));
    QVERIFY(rows.empty());
    // Returns nothing to compare, so the test is that the call gets through without a module
    // behind it. The same holds for ResetRun further down.
    ProtocolModule_SetOutputs(&module, nullptr, nullptr, 0);
    QCOMPARE(ProtocolModule_GetFilterBlock(&module, buffer, sizeof(buffer)), 0);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&module, buffer, sizeof(buffer)));
    QVERIFY(!ProtocolModule_PrepareFilter(&module));
    QVERIFY(!ProtocolModule_RecordPassesFilter(&module, PAReportRecord()));
    QVERIFY(ProtocolModule_CodeName(&module, 1).isEmpty());
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&module, buffer, sizeof(buffer), buffer, 0), 0);
    QVERIFY(!ProtocolModule_Decoder(&module));
    QVERIFY(!ProtocolModule_AttachGraph(&module, nullptr));
    QVERIFY(ProtocolModule_ArrayText(&module, 1).isEmpty());
    QCOMPARE(ProtocolModule_PacketDetail(&module, PAReportRecord(), 0, &text, 0, 0), 0);
    QVERIFY(text.isEmpty());
    ProtocolModule_ResetRun(&module);
    QCOMPARE(ProtocolModule_FieldCount(&module), 0);
    QVERIFY(!ProtocolModule_FieldName(&module, 0, buffer));
    QCOMPARE(ProtocolModule_FieldKind(&module, 0), 0);
    QCOMPARE(ProtocolModule_DetailField(&module), 0);
    // Releasing an empty module counts as success; the refusal is kept for a module under a run
    // hold.
    QVERIFY(ProtocolModule_Release(&module));
}

// Uses the bare TestBus twin, which has a decoder but neither statistics nor a field table, so a
// filled module must also give the neutral answers for those parts.
void TestProtocolModuleDispatch::moduleWithoutStatisticsAndFilter()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, TestBusLayout::kBareBaseId + 1000));
    QVERIFY(!module.FieldTable());
    QVERIFY(!module.Stat());
    // The decoder has a field of its own, yet ProtocolModule_FieldCount answers 0 below because
    // the module has no field table.
    QCOMPARE(module.Decoder()->FieldCount(), 1);
    StatRowList rows;
    QVERIFY(!ProtocolModule_StatRows(&module, &rows));
    char buffer[64] = {};
    QCOMPARE(ProtocolModule_GetFilterBlock(&module, buffer, sizeof(buffer)), 0);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&module, buffer, sizeof(buffer)));
    QVERIFY(!ProtocolModule_PrepareFilter(&module));
    QVERIFY(!ProtocolModule_RecordPassesFilter(&module, PAReportRecord()));
    QCOMPARE(ProtocolModule_FieldCount(&module), 0);
    QCOMPARE(ProtocolModule_DetailField(&module), 0);
    // Its trend-graph slot is there and reaches the parameters.
    QVERIFY(ProtocolModuleTable::RowAt(module.Row())->attachGraph);
    QVERIFY(!ProtocolModule_AttachGraph(&module, nullptr));

    // Slot 23 resets the decoder's status alone.
    const quint32 statusWord = (1u << 29) | (1u << 12) | 0x123;
    ProtocolModule_Decode(&module, reinterpret_cast<const quint8 *>(&statusWord), 4, 3);
    QCOMPARE(module.Decoder()->Status(), qint16(0x123));
    ProtocolModule_ResetRun(&module);
    QCOMPARE(module.Decoder()->Status(), qint16(-1));
}

// Row 0 is the time and the record's fields follow from row 1. With five rows the valid indices
// are 0 to 4, so 5 and -1 probe both sides of the range; an empty name marks a row that must be
// refused.
void TestProtocolModuleDispatch::fieldTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("width");
    QTest::newRow("time") << 0 << "Time" << 1 << 0 << 160;
    QTest::newRow("first field") << 1 << "First" << 6 << 2 << 60;
    QTest::newRow("code field") << 4 << "Type" << 1 << 9 << 90;
    QTest::newRow("past the end") << 5 << "" << 0 << 0 << 0;
    QTest::newRow("negative") << -1 << "" << 0 << 0 << 0;
}

void TestProtocolModuleDispatch::fieldTable()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, display);
    QFETCH(int, width);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    QCOMPARE(ProtocolModule_FieldCount(&module), 5);
    char buffer[32];
    // Filled with a non-zero byte, so the name compares equal only if the call writes its own
    // terminating zero.
    std::memset(buffer, 'x', sizeof(buffer));
    QCOMPARE(ProtocolModule_FieldName(&module, row, buffer), !name.isEmpty());
    if (!name.isEmpty())
        QCOMPARE(QString::fromLatin1(buffer), name);
    QCOMPARE(ProtocolModule_FieldKind(&module, row), kind);
    QCOMPARE(ProtocolModule_FieldDisplayKind(&module, row), display);
    QCOMPARE(ProtocolModule_FieldWidth(&module, row), width);
    // A property of the whole module, so it is 3 for each data row, including those out of range.
    QCOMPARE(ProtocolModule_DetailField(&module), 3);
}

void TestProtocolModuleDispatch::codeNamesAndDetail()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    QCOMPARE(ProtocolModule_CodeName(&module, TestBusLayout::Lost), QStringLiteral("Lost"));
    // No array texts in this row: an empty text.
    QVERIFY(ProtocolModule_ArrayText(&module, 1).isEmpty());
    PAReportRecord record;
    // The explicit length makes four bytes, 01 3C 61 3E. The last three spell "<a>", which must
    // not turn up unchanged in the detail text.
    record.values[TestBusLayout::DataField] = QByteArray("\x01<a>", 4);
    QString detail;
    QCOMPARE(ProtocolModule_PacketDetail(&module, record, TestBusLayout::DataField, &detail, 0, 0), 1);
    QVERIFY(detail.contains(QStringLiteral("[Raw Data]")));
    QVERIFY(!detail.contains(QStringLiteral("<a>")));

    // The same detail string is passed again, still filled from the first module, so the empty
    // result shows that a module without a detail text clears it.
    QVERIFY(ProtocolModule_Select(&module, 1991));
    QCOMPARE(ProtocolModule_PacketDetail(&module, record, TestBusLayout::DataField, &detail, 0, 0), 0);
    QVERIFY(detail.isEmpty());
}

void TestProtocolModuleDispatch::pagesSetTheCurrentDevice()
{
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1990));
    // The page is made without a parent, so the test owns it. Declared after the module, it is
    // destroyed before it.
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&module, 4));
    QCOMPARE(ProtocolModuleTable::CurrentDevice(), 4);
}

// In mode 1 a rate of 3000000000 passes uncapped and the flag is set. In mode 3 it is cut to
// 2000000000, while 1500000000 lies below the cap and stays as it is.
void TestProtocolModuleDispatch::storageRateCapFollowsTheMode()
{
    QCOMPARE(cProtocolParam::StorageRateCap(3000000000ull), 3000000000ull);
    QVERIFY(cProtocolParam::StorageFeatureFlag());
    cProtocolModule module;
    // The result is ignored on purpose: no module has this id, and the call is made for the mode
    // switch alone.
    ProtocolModule_Select(&module, 4321);
    QCOMPARE(cProtocolParam::StorageRateCap(3000000000ull), 2000000000ull);
    QCOMPARE(cProtocolParam::StorageRateCap(1500000000ull), 1500000000ull);
    QVERIFY(!cProtocolParam::StorageFeatureFlag());
}

LUMIDEX_TEST_MAIN(TestProtocolModuleDispatch)
#include "TestProtocolModuleDispatch.moc"
