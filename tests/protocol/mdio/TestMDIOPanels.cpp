// The MDIO settings page and filter panel offscreen, over the module's
// blocks: what OK, Default and Cancel leave in the parameter block, what the
// panel's hex edits and boxes store and show back, and the rows an applied
// panel hides.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/mdio/core/MDIOLayout.h"
#include "protocol/mdio/ui/MDIOFilterWidget.h"
#include "protocol/mdio/ui/cMDIOSetDlg.h"
#include "protocol/ui/HexFilterEdit.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

namespace {
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

} // namespace

class TestMDIOPanels : public QObject
{
    Q_OBJECT
private slots:
    void okWritesTheBlock_data();
    void okWritesTheBlock();
    void cancelLeavesTheBlock();
    void panelStoresAndShowsBack_data();
    void panelStoresAndShowsBack();
    void clearedEditsTurnConditionsOff();
    void readBoxHidesReadsOfBothClauses();
};

void TestMDIOPanels::okWritesTheBlock_data()
{
    QTest::addColumn<int>("storedMdc");
    QTest::addColumn<int>("storedMdio");
    QTest::addColumn<bool>("storedBypass");
    QTest::addColumn<bool>("pressDefault");
    QTest::addColumn<int>("mdc");
    QTest::addColumn<int>("mdio");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<bool>("bypass");

    QTest::newRow("stored channels kept") << 5 << 9 << false << false << 5 << 9 << quint64(0x220) << false;
    QTest::newRow("Default, then OK") << 5 << 9 << false << true << 0 << 1 << quint64(0x3) << true;
    QTest::newRow("bypass stored on") << 15 << 2 << true << false << 15 << 2 << quint64(0x8004) << true;
}

void TestMDIOPanels::okWritesTheBlock()
{
    QFETCH(int, storedMdc);
    QFETCH(int, storedMdio);
    QFETCH(bool, storedBypass);
    QFETCH(bool, pressDefault);
    QFETCH(int, mdc);
    QFETCH(int, mdio);
    QFETCH(quint64, mask);
    QFETCH(bool, bypass);
    ProtocolBusFixture f(kReportedId);
    cProtocolParam &param = *f.module.Param();
    quint8 *b = param.Block();
    param.SetField(kMdcChannelOffset, storedMdc);
    param.SetField(kMdioChannelOffset, storedMdio);
    b[kBypassOffset] = storedBypass;
    Block::Write<qint16>(b, Block::Threshold1Offset, 1200);
    param.SetField(kOptionBitOffset, 3);
    param.SetSampleRate(1000000);
    cMDIOSetDlg page(&param);
    QCOMPARE(page.ChannelWidget()->Channel(0), storedMdc);
    QCOMPARE(page.ChannelWidget()->Channel(1), storedMdio);
    QCOMPARE(page.windowTitle(), QStringLiteral("MDIO Settings"));
    QCOMPARE(Child<QGroupBox>(&page, "groupBox_3")->title(), QStringLiteral("Options"));
    auto *box = Child<QCheckBox>(&page, "m_ckBypassTAErr");
    QCOMPARE(box->text(), QStringLiteral("Bypass TA (Turnaround) error"));
    QCOMPARE(box->isChecked(), storedBypass);
    QCOMPARE(page.ChannelWidget()->SignalLabel(0)->text(), QStringLiteral("MDC"));
    QCOMPARE(page.ChannelWidget()->SignalLabel(1)->text(), QStringLiteral("MDIO"));
    QVERIFY(page.ThresWidget()->isEnabled());
    QCOMPARE(page.ThresWidget()->Threshold(), 1200);
    if (pressDefault)
        page.SettingDefault();
    page.SettingOK();
    QCOMPARE(param.Field(kMdcChannelOffset), mdc);
    QCOMPARE(param.Field(kMdioChannelOffset), mdio);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), mask);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    QCOMPARE(int(b[kBypassOffset]), int(bypass));
    QVERIFY(!param.PortFlag());
    QCOMPARE(param.Field(kOptionBitOffset), kDefaultOptionBit);
    QCOMPARE(param.GetSampleRate(), kDefaultSampleRate);
    QCOMPARE(int(Block::Read<qint16>(b, Block::Threshold1Offset)), pressDefault ? kDefaultThreshold : 1200);
}

// The hosting dialog's Cancel reaches the page as SettingCancel: whatever
// the controls show, the block stays as it was.
void TestMDIOPanels::cancelLeavesTheBlock()
{
    ProtocolBusFixture f(kReportedId);
    cProtocolParam &param = *f.module.Param();
    param.Block()[kBypassOffset] = 0;
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    {
        cMDIOSetDlg page(&param);
        page.SettingDefault();
        page.ChannelWidget()->SetChannel(0, 4);
        page.ThresWidget()->SetThreshold(2500);
        page.SettingCancel();
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
}

void TestMDIOPanels::panelStoresAndShowsBack_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text"); // line edit text, or "check"
    QTest::addColumn<int>("onOffset"); // the condition's on byte; -1 a box's word
    QTest::addColumn<int>("valueOffset");
    QTest::addColumn<quint32>("value"); // 0 with onOffset -2: refused
    QTest::addColumn<QString>("shownBack");

    QTest::newRow("PHY 1F") << "m_edPHYAddr"
                            << "1F" << kPhyOnOffset << kPhyValueOffset << 31u << "1F";
    QTest::newRow("PHY lower case") << "m_edPHYAddr"
                                    << "0a" << kPhyOnOffset << kPhyValueOffset << 10u << "A";
    QTest::newRow("register 1e") << "m_edREGAddr"
                                 << "1e" << kRegOnOffset << kRegValueOffset << 30u << "1E";
    QTest::newRow("data 796D") << "m_edDataValue"
                               << "796D" << kDataOnOffset << kDataValueOffset << 0x796Du << "796D";
    QTest::newRow("PHY wider than 5 bits") << "m_edPHYAddr"
                                           << "20" << kPhyOnOffset << -2 << 0u << "";
    QTest::newRow("register no number") << "m_edREGAddr"
                                        << "x1" << kRegOnOffset << -2 << 0u << "";
    QTest::newRow("data wider than 16 bits") << "m_edDataValue"
                                             << "10000" << kDataOnOffset << -2 << 0u << "";
    QTest::newRow("Address") << "m_CK_Addr"
                             << "check" << -1 << kHideAddressOffset << 1u << "";
    QTest::newRow("Read") << "m_CK_Read"
                          << "check" << -1 << kHideReadOffset << 1u << "";
    QTest::newRow("Write") << "m_CK_Write"
                           << "check" << -1 << kHideWriteOffset << 1u << "";
    QTest::newRow("Read Inc.") << "m_CK_RdInc"
                               << "check" << -1 << kHideReadIncOffset << 1u << "";
}

void TestMDIOPanels::panelStoresAndShowsBack()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, onOffset);
    QFETCH(int, valueOffset);
    QFETCH(quint32, value);
    QFETCH(QString, shownBack);
    ProtocolBusFixture f(kReportedId);
    cProtocolFilter &filter = *f.module.Filter();
    MDIOFilterWidget panel(&filter);
    QWidget *widget = panel.findChild<QWidget *>(control);
    QVERIFY(widget);
    const bool box = text == QLatin1String("check");
    if (box)
        static_cast<QCheckBox *>(widget)->setChecked(true);
    else
        static_cast<QLineEdit *>(widget)->setText(text);
    panel.FilterApply();
    const quint8 *b = filter.Block();
    const bool refused = valueOffset == -2;
    QCOMPARE(int(b[kEnabledOffset]), refused ? 0 : 1);
    if (refused) {
        QCOMPARE(int(b[onOffset]), 0);
        QVERIFY(HexFilterEdit::IsMarked(static_cast<QLineEdit *>(widget)));
        return;
    }
    if (onOffset >= 0)
        QCOMPARE(int(b[onOffset]), 1);
    QCOMPARE(Block::Read<quint32>(b, valueOffset), value);
    MDIOFilterWidget again(&filter);
    again.FilterUpdate2UI();
    QWidget *restored = again.findChild<QWidget *>(control);
    if (box)
        QVERIFY(static_cast<QCheckBox *>(restored)->isChecked());
    else
        QCOMPARE(static_cast<QLineEdit *>(restored)->text(), shownBack);
}

// A second apply with emptied edits and unchecked boxes turns each condition
// off; the "Not" fields go with their values.
void TestMDIOPanels::clearedEditsTurnConditionsOff()
{
    ProtocolBusFixture f(kReportedId);
    cProtocolFilter &filter = *f.module.Filter();
    MDIOFilterWidget panel(&filter);
    Child<QLineEdit>(&panel, "m_edPHYAddr")->setText(QStringLiteral("3"));
    Child<QCheckBox>(&panel, "m_CK_NotPHYAddr")->setChecked(true);
    Child<QLineEdit>(&panel, "m_edDataValue")->setText(QStringLiteral("796d"));
    Child<QCheckBox>(&panel, "m_CK_Read")->setChecked(true);
    panel.FilterApply();
    const quint8 *b = filter.Block();
    QCOMPARE(Block::Read<qint32>(b, kPhyNotOffset), 1);
    QCOMPARE(Block::Read<qint32>(b, kDataNotOffset), 0);
    QCOMPARE(int(b[kPhyOnOffset]) + int(b[kDataOnOffset]), 2);
    Child<QLineEdit>(&panel, "m_edPHYAddr")->clear();
    Child<QCheckBox>(&panel, "m_CK_Read")->setChecked(false);
    panel.FilterApply();
    QCOMPARE(int(b[kPhyOnOffset]), 0);
    QCOMPARE(int(b[kDataOnOffset]), 1);
    QCOMPARE(Block::Read<qint32>(b, kHideReadOffset), 0);
    MDIOFilterWidget again(&filter);
    again.FilterUpdate2UI();
    QVERIFY(Child<QLineEdit>(&again, "m_edPHYAddr")->text().isEmpty());
    QCOMPARE(Child<QLineEdit>(&again, "m_edDataValue")->text(), QStringLiteral("796D"));
    panel.FilterClear();
    QCOMPARE(int(b[kEnabledOffset]), 0);
}

// The panel from the module's row: "Read" alone hides the Clause 22 and
// Clause 45 reads and no other operation.
void TestMDIOPanels::readBoxHidesReadsOfBothClauses()
{
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    Child<QCheckBox>(panel.get(), "m_CK_Read")->setChecked(true);
    panel->FilterApply();
    ProtocolModule_PrepareFilter(&f.module);
    const struct
    {
        const char *st, *op;
        bool shown;
    } rows[] = {
        {"Clause22", "Read", false},    {"Clause45", "Read", false},      {"Clause22", "Write", true},
        {"Clause45", "Write", true},    {"Clause45", "Address", true},    {"Clause45", "Read Inc.", true},
        {"", "Unknown", true},
    };
    for (const auto &r : rows) {
        PAReportRecord row;
        row.values[StField] = QString::fromLatin1(r.st);
        row.values[OpField] = QString::fromLatin1(r.op);
        row.values[PhyField] = 1;
        row.values[RegField] = QStringLiteral("2");
        row.values[DataField] = 0x796D;
        QVERIFY2(ProtocolModule_RecordPassesFilter(&f.module, row) == r.shown, r.op);
    }
}

LUMIDEX_TEST_MAIN(TestMDIOPanels)
#include "TestMDIOPanels.moc"
