/*
 * Describes two test protocols to the module table. Each struct names the types and factory
 * functions for one module, and MakeProtocolModuleEntry turns it into a table entry. Both use the
 * same parameters, decoder and pages, and the bare one borrows its code names from the full one.
 */
#include "tests/support/testbus/ui/TestBusModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "tests/support/testbus/core/cPATestBus_FWData.h"
#include "tests/support/testbus/core/cTestBusFilter.h"
#include "tests/support/testbus/core/cTestBusParam.h"
#include "tests/support/testbus/core/cTestBusStat.h"
#include "tests/support/testbus/ui/TestBusFilterWidget.h"
#include "tests/support/testbus/ui/cTestBusSetDlg.h"

namespace {

// Time comes first and is not among the numbered record fields, so a field's number is one less
// than its row: DataField is 2, its row 3. Fields() passes no count; the row of zeros ends the
// table.
const ProtocolFieldInfo kFields[] = {
    {1, 0, "Time", 160, 0},  {6, 2, "First", 60, 0}, {1, 2, "Count", 60, 0},
    {4, 4, "Data", 220, 1},  {1, 9, "Type", 90, 0},  {0, 0, "", 0, 0},
};

struct TestBusModule
{
    static constexpr int kBaseId = TestBusLayout::kBaseId;
    using Param = cTestBusParam;
    using Decoder = cPATestBus_FWData;
    using Stat = cTestBusStat;
    using Filter = cTestBusFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return new cTestBusSetDlg(module); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return new TestBusFilterWidget(module); }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        switch (value) {
        case TestBusLayout::Complete:
            return QStringLiteral("Complete");
        case TestBusLayout::Broken:
            return QStringLiteral("Broken");
        case TestBusLayout::Lost:
            return QStringLiteral("Lost");
        default:
            return QStringLiteral("Unknown");
        }
    }
    static int PacketDetail(cProtocolModule *, const PAReportRecord &record, int, QString *out, int,
                            const PacketDetailRows *)
    {
        // The dump leaves out the first byte of the stored value.
        const QByteArray value = record.values[TestBusLayout::DataField].toByteArray();
        *out = HtmlCourierBlock(HexAsciiDumpPlain(value.mid(1), 8, 0, QStringLiteral("[Raw Data]"), true));
        return 1;
    }
};

// Names no Stat or Filter type, which is why the decoder checks Stat() and the filter panel checks
// Filter() before using them.
struct TestBusBareModule
{
    static constexpr int kBaseId = TestBusLayout::kBareBaseId;
    static constexpr bool kAttachesGraph = true;
    using Param = cTestBusParam;
    using Decoder = cPATestBus_FWData;

    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return new cTestBusSetDlg(module); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return new TestBusFilterWidget(module); }
    static QString CodeName(cProtocolModule *module, qint64 value) { return TestBusModule::CodeName(module, value); }
};

} // namespace

ProtocolModuleEntry TestBusModuleEntry()
{
    return MakeProtocolModuleEntry<TestBusModule>();
}

ProtocolModuleEntry TestBusBareModuleEntry()
{
    return MakeProtocolModuleEntry<TestBusBareModule>();
}

ProtocolModuleEntry TestBusModuleEntryAt(int baseId)
{
    ProtocolModuleEntry entry = TestBusModuleEntry();
    // Only the entry's id changes; everything else still comes from TestBusModule, whose kBaseId
    // stays 990.
    entry.protocolId = baseId;
    return entry;
}

bool RegisterTestBusModules()
{
    // Both results are taken before they are joined, so a refused first entry does not stop the
    // second from being tried. After a false return one of the two may still be registered.
    const bool bus = ProtocolModuleTable::Register(TestBusModuleEntry());
    const bool bare = ProtocolModuleTable::Register(TestBusBareModuleEntry());
    return bus && bare;
}
