// The Modbus filter panel and settings page offscreen: apply hides rows by
// address and function, update shows a loaded filter, and the page writes
// the parameter block with the baud rate inside its limits.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSFilter.h"
#include "protocol/modbus/core/cMODBUSParam.h"
#include "protocol/modbus/ui/cMODBUSSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace MODBUSLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Matches by object name and widget type, nested children included; findChild gives null when
// either differs. The tests use the result directly, so a widget renamed in a panel must be
// renamed here too.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// Three RTU requests: 01/03, 11/03, 01/10.
void Capture(ProtocolBusFixture &f)
{
    QVector<quint32> words;
    const quint8 frames[3][2] = {{0x01, 0x03}, {0x11, 0x03}, {0x01, 0x10}};
    for (const auto &frame : frames) {
        // kValidBit keeps a data byte of 0x00 from becoming a zero word, because zero is the
        // marker that the loop below turns into a pause. With four bytes and one marker per frame
        // there are 15 words.
        for (quint32 b : {quint32(frame[0]), quint32(frame[1]), 0u, 1u})
            words << (kValidBit | b);
        words << 0; // an empty record between frames
    }
    QByteArray bytes;
    // A nonzero word gets one tick added; a zero word becomes 0x80004E20, whose low part 0x4E20 is
    // the 20,000 ticks. The last frame is followed by such a pause as well.
    for (int i = 0; i < words.size(); ++i) {
        // 20,000 ticks between frames: far past three characters.
        const quint32 word = qToLittleEndian(words[i] ? (ProtocolBusFixture::kOneTick | words[i]) : 0x80004E20u);
        bytes.append(reinterpret_cast<const char *>(&word), 4);
    }
    f.Run(bytes);
}

// The holder owns the page; the returned pointer is the same object under its own type and is
// valid only while the holder keeps it.
cMODBUSSetDlg *Page(ProtocolBusFixture &f, std::unique_ptr<cCommonSetDlg> &holder)
{
    holder.reset(ProtocolModule_CreateSettingDlg(&f.module, 0));
    return static_cast<cMODBUSSetDlg *>(holder.get());
}
} // namespace

class TestMODBUSPanels : public QObject
{
    Q_OBJECT
private slots:
    void applyHidesRows_data();
    void applyHidesRows();
    void clearAndUpdate();
    void rtuN81();
    void asciiMode();
    void confirm_data();
    void confirm();
};

void TestMODBUSPanels::applyHidesRows_data()
{
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("functions");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");

    // In "shown", y is a row that stays and n one that is hidden, in the order of the captured
    // frames. The filter hides what it lists: address 01 takes out the first and third frames,
    // hence nyn.
    QTest::newRow("address 01") << "01" << "" << "nyn" << true;
    QTest::newRow("function 03") << "" << "03" << "nny" << true;
    // One match is enough to hide a row: the second frame goes for its address 0x11, the third for
    // its function 0x10. Values are read as hex, with or without 0x.
    QTest::newRow("0x11, function 10") << "0x11" << "10" << "ynn" << true;
    QTest::newRow("no hex digit: off") << "zz" << "" << "yyy" << false;
}

void TestMODBUSPanels::applyHidesRows()
{
    QFETCH(QString, addresses);
    QFETCH(QString, functions);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    QCOMPARE(int(f.store.records.size()), 3);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QLineEdit>(panel.get(), "m_edAddrValue")->setText(addresses);
    Child<QLineEdit>(panel.get(), "m_edFuncValue")->setText(functions);
    panel->FilterApply();
    // The flag is checked apart from the rows, because an enabled filter that matches nothing
    // would give yyy too.
    QCOMPARE(f.module.Filter()->Block()[kEnabledOffset] != 0, enabled);
    QCOMPARE(f.Shown(), shown);
}

void TestMODBUSPanels::clearAndUpdate()
{
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    auto *addr = Child<QLineEdit>(panel.get(), "m_edAddrValue");
    auto *func = Child<QLineEdit>(panel.get(), "m_edFuncValue");
    addr->setText(QStringLiteral("01 11"));
    panel->FilterApply();
    panel->FilterClear();
    QVERIFY(addr->text().isEmpty());
    QCOMPARE(int(f.module.Filter()->Block()[kEnabledOffset]), 0);
    // The lists stay for a later apply; update shows them again.
    f.module.Filter()->Block()[kEnabledOffset] = 1;
    panel->FilterUpdate2UI();
    QCOMPARE(addr->text(), QStringLiteral("01 11"));
    QVERIFY(func->text().isEmpty());
    // Filling the edits from the block must not count as a change by the user.
    QVERIFY(!panel->IsChanged());

    // A page file's filter (no typed texts): the values are shown.
    ProtocolBusFixture g(kReportedId);
    std::vector<quint8> block(kFilterSize, 0);
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    Block::Write<qint32>(block.data(), kFunctionCountOffset, 2);
    Block::Write<qint32>(block.data(), kFunctionListOffset, 0x03);
    Block::Write<qint32>(block.data(), kFunctionListOffset + 4, 0x10);
    QVERIFY(ProtocolModule_LoadFilterBlock(&g.module, block.data(), int(block.size())));
    // Created after the load, the widget shows the filter without a FilterUpdate2UI call. The text
    // is built from the stored values as two-digit hex, so 0x10 reads 10, not 16.
    std::unique_ptr<cCommonFilterDlg> loaded(ProtocolModule_CreateFilterWidget(&g.module, 0));
    QCOMPARE(Child<QLineEdit>(loaded.get(), "m_edFuncValue")->text(), QStringLiteral("03 10"));
}

void TestMODBUSPanels::rtuN81()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cMODBUSParam *>(f.module.Param());
    // Set before the page exists, so that the page opens with parity 2 and the check box can be
    // seen to replace it by 0.
    param->SetField(kParityOffset, 2);
    std::unique_ptr<cCommonSetDlg> holder;
    cMODBUSSetDlg *page = Page(f, holder);
    auto *n81 = Child<QCheckBox>(page, "checkBox");
    auto *mode = Child<QComboBox>(page, "m_cb_Mode");
    auto *parity = Child<QComboBox>(page, "m_cb_Parity");
    QCOMPARE(parity->currentIndex(), 2);
    n81->setChecked(true);
    // Written at once, before any confirmation.
    QCOMPARE(param->Field(kModeOffset), 2);
    QCOMPARE(param->Field(kParityOffset), 0);
    // The checked box dictates mode and parity, so both combos are locked; unchecking it returns
    // to mode 0 and frees the mode combo.
    QVERIFY(!mode->isEnabled());
    QVERIFY(!parity->isEnabled());
    n81->setChecked(false);
    QCOMPARE(param->Field(kModeOffset), 0);
    QVERIFY(mode->isEnabled());

    // A stored mode 2 opens with the box checked.
    n81->setChecked(true);
    // The first page has just written mode 2 to the parameter block again; the second must read it
    // from there, and its SettingOK must keep it.
    std::unique_ptr<cCommonSetDlg> again;
    cMODBUSSetDlg *second = Page(f, again);
    QVERIFY(Child<QCheckBox>(second, "checkBox")->isChecked());
    QCOMPARE(second->DialogMode(), 2);
    second->SettingOK();
    QCOMPARE(param->Field(kModeOffset), 2);
    QCOMPARE(param->Field(kDataBitsOffset), 4);
}

void TestMODBUSPanels::asciiMode()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cMODBUSParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> holder;
    cMODBUSSetDlg *page = Page(f, holder);
    auto *n81 = Child<QCheckBox>(page, "checkBox");
    Child<QComboBox>(page, "m_cb_Mode")->setCurrentIndex(1);
    // The page is not shown, so isVisible would be false in either mode; isHidden tells whether
    // the box itself was hidden.
    QVERIFY(n81->isHidden());
    Child<QComboBox>(page, "m_cb_Parity")->setCurrentIndex(2);
    page->SettingOK();
    QCOMPARE(param->Field(kModeOffset), 1);
    // The test sets neither data bits nor stop bits; SettingOK fills them in. Mode 1 with parity 2
    // stores 3 and 0, mode 0 with parity 0 stores 4 and 2.
    QCOMPARE(param->Field(kDataBitsOffset), 3);
    QCOMPARE(param->Field(kStopBitsOffset), 0);
    Child<QComboBox>(page, "m_cb_Mode")->setCurrentIndex(0);
    QVERIFY(!n81->isHidden());
    Child<QComboBox>(page, "m_cb_Parity")->setCurrentIndex(0);
    page->SettingOK();
    QCOMPARE(param->Field(kStopBitsOffset), 2);
    QCOMPARE(param->Field(kDataBitsOffset), 4);
}

void TestMODBUSPanels::confirm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("notice");

    QTest::newRow("500 kept") << "500" << 500 << "";
    QTest::newRow("6,000,000") << "6000000" << 5000000
                               << "Baud rate 6000000 is outside 110 to 5000000; 5000000 is used.";
    QTest::newRow("50") << "50" << 110 << "Baud rate 50 is outside 110 to 5000000; 110 is used.";
    // The text counts as rate 0, yet it is not raised to 110 like the 50 above: the 9600 already
    // in the parameter block stays.
    QTest::newRow("junk keeps the stored rate") << "?" << 9600
                                                << "Baud rate 0 is outside 110 to 5000000; 9600 is used.";
}

void TestMODBUSPanels::confirm()
{
    QFETCH(QString, typed);
    QFETCH(int, baud);
    QFETCH(QString, notice);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cMODBUSParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> holder;
    cMODBUSSetDlg *page = Page(f, holder);
    auto *combo = Child<QComboBox>(page->ChannelWidget(), "m_DataRateCombo");
    QCOMPARE(combo->count(), 14);
    combo->setEditText(typed);
    page->ChannelWidget()->SetChannel(0, 2);
    page->ChannelWidget()->SetChannel(1, 7);
    page->ChannelWidget()->SetPortSelection(true); // no port on this device: LA channels
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(param->Field(kBaudOffset), baud);
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(baud));
    // Follows the corrected rate, not the typed one: 6000000 is cut to 5000000, so 50000000 is
    // expected here.
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(baud) * 10);
    QCOMPARE(page->BaudNotice(), notice);
    QCOMPARE(int(b[8]), 0);
    // One bit per chosen channel: 2 and 7 give 4 + 128 = 132.
    QCOMPARE(Block::Read<quint64>(b, 32), quint64((1u << 2) | (1u << 7)));
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(param->Field(kEngineOffset), 5);

    // Default and confirm together must undo the typed rate and the channel choice: 1 is neither
    // of the channels 2 and 7 set above.
    page->SettingDefault();
    page->SettingOK();
    QCOMPARE(param->Field(kBaudOffset), 9600);
    QCOMPARE(param->Field(kRxChannelOffset), 1);
    QCOMPARE(param->Field(kModeOffset), 0);
}

LUMIDEX_TEST_MAIN(TestMODBUSPanels)
#include "TestMODBUSPanels.moc"
