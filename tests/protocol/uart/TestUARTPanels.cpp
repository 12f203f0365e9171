// The UART filter panel and settings page offscreen: the panel hides a
// line's rows and shows a loaded filter; the page writes the parameter
// block, keeps the baud rate inside its limits and says so.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cUARTFilter.h"
#include "protocol/uart/core/cUARTParam.h"
#include "protocol/uart/ui/cUARTSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

using namespace UARTLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Searches all levels below the panel by object name and type. The result is null if either does
// not match, so renaming a control in the form breaks the tests that look for it.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// A Tx row, an Rx row and a Tx break.
void Capture(ProtocolBusFixture &f)
{
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    param->SetField(kWrapTagOffset, kWrapTag);
    param->SetField(kDataLengthOffset, 2);
    param->Block()[kIdleWrapOffset] = 1;
    // Fields are 0x100 above the character, so 0x141 is 41. A break bit without the Rx bit is a
    // break on Tx. It ends the row of 41, so 43 opens a fourth row. This needs the idle/break
    // switch set above.
    const QVector<quint32> words = {kValidBit | 0x141, kRxBit | kValidBit | 0x142, kBreakBit, kValidBit | 0x143};
    f.Run(ProtocolBusFixture::Words(words));
}

// The holder owns the page and the returned pointer just borrows it. Callers declare the holder
// after the fixture, so the page is destroyed before the module whose block it edits.
cUARTSetDlg *Page(ProtocolBusFixture &f, std::unique_ptr<cCommonSetDlg> &holder)
{
    holder.reset(ProtocolModule_CreateSettingDlg(&f.module, 0));
    return static_cast<cUARTSetDlg *>(holder.get());
}
} // namespace

class TestUARTPanels : public QObject
{
    Q_OBJECT
private slots:
    void applyAndClear_data();
    void applyAndClear();
    void newPanelShowsALoadedFilter();
    void patternEdits_data();
    void patternEdits();
    void patternControls();
    void pageOpensOlderBlock();
    void confirm();
    void baudLimits_data();
    void baudLimits();
    void dedicatedPort_data();
    void dedicatedPort();
};

void TestUARTPanels::applyAndClear_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("shown");

    QTest::newRow("None") << 0 << "yyyy";
    // The letters stand for the rows 41, 42, the Tx break and 43. Tx hides the two Tx character
    // rows and keeps the break.
    QTest::newRow("Tx") << 1 << "nyyn";
    // Rx hides its own row and the break, although the break came on Tx.
    QTest::newRow("Rx") << 2 << "ynny";
}

void TestUARTPanels::applyAndClear()
{
    QFETCH(int, channel);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    QCOMPARE(int(f.store.records.size()), 4);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QCOMPARE(panel->objectName(), QStringLiteral("UARTFilterWidget"));
    auto *combo = Child<QComboBox>(panel.get(), "m_cbFilterCh");
    QCOMPARE(combo->count(), 3);
    // Choosing an entry is not what the test relies on to change the filter: the block is read
    // after FilterApply.
    combo->setCurrentIndex(channel);
    panel->FilterApply();
    // The pointer is read again after FilterClear, so both calls must work on the same block in
    // place.
    const quint8 *b = f.module.Filter()->Block();
    QCOMPARE(Block::Read<qint32>(b, kFilterChannelOffset), channel);
    QCOMPARE(int(b[kEnabledOffset]), channel != 0 ? 1 : 0);
    QCOMPARE(f.Shown(), shown);
    // Clear switches the filter off and shows "None"; the channel stays.
    panel->FilterClear();
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(int(b[kEnabledOffset]), 0);
    QCOMPARE(Block::Read<qint32>(b, kFilterChannelOffset), channel);
    QCOMPARE(f.Shown(), QStringLiteral("yyyy"));
    QVERIFY(!panel->IsChanged());
}

void TestUARTPanels::newPanelShowsALoadedFilter()
{
    ProtocolBusFixture f(kReportedId);
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    Block::Write<qint32>(block.data(), kFilterChannelOffset, 2);
    // The filter is loaded before the panel exists. The panel has to take channel 2 from the block
    // when it is built, without counting that as a change by the user.
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QCOMPARE(Child<QComboBox>(panel.get(), "m_cbFilterCh")->currentIndex(), 2);
    QVERIFY(!panel->IsChanged());
}

void TestUARTPanels::patternEdits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    // The g is dropped, 1 and f fill the two places as 1F, and the 5 finds no room.
    QTest::newRow("g1f5") << "g1f5" << "1F";
    QTest::newRow("junk only") << "xyz!" << "";
    QTest::newRow("lower case") << "ab" << "AB";
    QTest::newRow("blank between") << "0 d" << "0D";
}

void TestUARTPanels::patternEdits()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    // Both boxes are switched on first because a disabled edit takes no typed keys, and the second
    // edit depends on its check box.
    Child<QGroupBox>(page, "groupBox_2")->setChecked(true);
    Child<QCheckBox>(page, "checkBox")->click();
    for (const char *name : {"lineEdit", "lineEdit_2"}) {
        auto *edit = Child<QLineEdit>(page, name);
        edit->clear();
        // The keys arrive one at a time, so the edit has to clean the text while it is typed and
        // not just at the end.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), text);
    }
}

void TestUARTPanels::patternControls()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    param->SetField(kWrapTagOffset, kWrapTag);
    // The fields are set directly on the parameter object. They do not pass the load, which would
    // turn the 300 below into 0 before the page saw it.
    param->SetField(kPattern1Offset, 0x0D);
    param->SetField(kPattern2Offset, 300); // past a character: shown as 0A
    param->Block()[kPatternOnOffset] = 1;
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    auto *group = Child<QGroupBox>(page, "groupBox_2");
    auto *second = Child<QCheckBox>(page, "checkBox");
    auto *edit2 = Child<QLineEdit>(page, "lineEdit_2");
    QCOMPARE(Child<QLineEdit>(page, "lineEdit")->text(), QStringLiteral("0D"));
    QCOMPARE(edit2->text(), QStringLiteral("0A"));
    QVERIFY(group->isChecked());
    // The second pattern's switch byte was left at 0, so its edit starts disabled although it
    // already shows a value.
    QVERIFY(!edit2->isEnabled());
    second->click();
    QVERIFY(edit2->isEnabled());
    // The handler is called directly. It disables the second edit but leaves its check box ticked,
    // which is why the switch byte is still 1 after the OK below.
    page->on_groupBox_2_Checked(false);
    QVERIFY(!edit2->isEnabled());

    auto *slider = Child<QSlider>(page, "horizontalSlider");
    // The slider counts units of 8, so 16 shows as 128 bytes. OK stores the 16 in both length
    // fields.
    slider->setValue(16);
    QCOMPARE(Child<QLabel>(page, "label")->text(), QStringLiteral("128 bytes"));
    page->SettingOK();
    // OK also saves both patterns, the second one from an edit that is disabled at this point. The
    // stored 300 is replaced by the 0A that was shown.
    QCOMPARE(param->Field(kLengthCopyOffset), 16);
    QCOMPARE(param->Field(kDataLengthOffset), 16);
    QCOMPARE(param->Field(kPattern1Offset), 0x0D);
    QCOMPARE(param->Field(kPattern2Offset), 0x0A);
    QCOMPARE(int(param->Block()[kPattern2OnOffset]), 1);
}

void TestUARTPanels::pageOpensOlderBlock()
{
    // Without the line-wrap tag the page shows 16 bytes and writes the
    // defaults and the tag into the block at once.
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    // A new fixture has no tag in its block, so it can stand in for an older one. SettingOK is not
    // called here: opening the page is enough to write the fields.
    QCOMPARE(param->Field(kWrapTagOffset), 0);
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    QCOMPARE(Child<QLabel>(page, "label")->text(), QStringLiteral("16 bytes"));
    QCOMPARE(param->Field(kWrapTagOffset), kWrapTag);
    QCOMPARE(param->Field(kDataLengthOffset), 2);
    QCOMPARE(page->windowTitle(), QStringLiteral("RS485 Settings"));
}

void TestUARTPanels::confirm()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    // Index 0 of the channel widget is Tx and index 1 is Rx.
    page->ChannelWidget()->SetChannel(0, 3);
    page->ChannelWidget()->SetChannel(1, 13);
    page->ChannelWidget()->SetDataRate(115200);
    Child<QComboBox>(page, "m_cb_DBits")->setCurrentIndex(3);
    Child<QComboBox>(page, "m_cb_Parity")->setCurrentIndex(2);
    // 7 is the highest stop bits code used here; a load turns 8 into 0.
    Child<QComboBox>(page, "m_cb_SBits")->setCurrentIndex(7);
    Child<QComboBox>(page, "m_cb_Polarity")->setCurrentIndex(1);
    Child<QCheckBox>(page, "checkBox_2")->setChecked(true);
    page->SettingOK();
    const quint8 *b = param->Block();
    // The sample rate is stored as ten times the baud rate, 1152000 for 115200, and the divider at
    // 24 holds the baud rate itself.
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(1152000));
    QCOMPARE(Block::Read<quint32>(b, 24), 115200u);
    QCOMPARE(param->Field(kBaudOffset), 115200);
    QCOMPARE(param->Field(kTxChannelOffset), 3);
    QCOMPARE(param->Field(kRxChannelOffset), 13);
    // The used channels are also stored as a bit mask: bits 3 and 13 give 0x2008.
    QCOMPARE(Block::Read<quint64>(b, 32), quint64((1u << 3) | (1u << 13)));
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(param->Field(kDataBitsOffset), 3);
    QCOMPARE(param->Field(kParityOffset), 2);
    QCOMPARE(param->Field(kStopBitsOffset), 7);
    QCOMPARE(param->Field(kPolarityOffset), 1);
    QCOMPARE(param->Field(kEngineOffset), 5);
    QCOMPARE(int(b[kIdleWrapOffset]), 1);
    QCOMPARE(int(b[8]), 0);
    QVERIFY(page->BaudNotice().isEmpty());
    // 10 samples a bit: 10 and 5 in the device block.
    QByteArray block;
    // 1152000 / 115200 is 10 samples a bit, and half of that is 5. Both fit into the low bytes at
    // 139 and 142.
    ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block);
    QCOMPARE(int(block[139]), 10);
    QCOMPARE(int(block[142]), 5);

    // The values are compared after the OK, which carries the restored defaults from the page into
    // the block.
    page->SettingDefault();
    page->SettingOK();
    QCOMPARE(param->Field(kBaudOffset), 9600);
    QCOMPARE(param->Field(kDataBitsOffset), 4);
    QCOMPARE(param->Field(kRxChannelOffset), 1);
    QCOMPARE(param->Field(kDataLengthOffset), 2);
    QCOMPARE(param->Field(kPattern1Offset), 0);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
}

void TestUARTPanels::baudLimits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("notice");

    // Both limits belong to the range, so 110 and 20000000 pass without a notice.
    QTest::newRow("110 preset kept") << "110" << 110 << "";
    QTest::newRow("20,000,000 kept") << "20000000" << 20000000 << "";
    QTest::newRow("100,000,000") << "100000000" << 20000000
                                 << "Baud rate 100000000 is outside 110 to 20000000; 20000000 is used.";
    QTest::newRow("50") << "50" << 110 << "Baud rate 50 is outside 110 to 20000000; 110 is used.";
    // Text that is not a number is reported as 0, but the rate kept is the 19200 stored before the
    // page opened, not a limit or the default 9600.
    QTest::newRow("junk keeps the stored rate") << "fast" << 19200
                                                << "Baud rate 0 is outside 110 to 20000000; 19200 is used.";
}

void TestUARTPanels::baudLimits()
{
    QFETCH(QString, typed);
    QFETCH(int, baud);
    QFETCH(QString, notice);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    // 19200 differs from the default 9600 and from both limits, so the junk row can tell a kept
    // rate from a replaced one. It must be set before the page opens.
    param->SetField(kBaudOffset, 19200);
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    auto *combo = Child<QComboBox>(page->ChannelWidget(), "m_DataRateCombo");
    QVERIFY(combo);
    QCOMPARE(combo->itemText(0), QStringLiteral("110"));
    QCOMPARE(combo->count(), 14);
    // Sets the text of the editable combo without choosing a preset, as typing would. The check
    // takes place with the OK.
    combo->setEditText(typed);
    page->SettingOK();
    QCOMPARE(param->Field(kBaudOffset), baud);
    QCOMPARE(Block::Read<quint32>(param->Block(), 24), quint32(baud));
    // The sample rate follows the corrected rate and not the typed one: 100000000 becomes 20000000
    // and is stored here as 200000000.
    QCOMPARE(Block::Read<quint64>(param->Block(), 16), quint64(baud) * 10);
    QCOMPARE(page->BaudNotice(), notice);
    QCOMPARE(Child<QLabel>(page, "m_lbBaudNotice")->text(), notice);
}

void TestUARTPanels::dedicatedPort_data()
{
    QTest::addColumn<int>("capability"); // byte 52
    QTest::addColumn<bool>("external");
    QTest::addColumn<int>("flag");

    QTest::newRow("model 321: the port") << 321 << true << 1;
    QTest::newRow("model 321: LA channels") << 321 << false << 0;
    // With 320 the port request is dropped, so the flag ends at 0 although the page was asked for
    // the port.
    QTest::newRow("model 320: never the port") << 320 << true << 0;
}

void TestUARTPanels::dedicatedPort()
{
    QFETCH(int, capability);
    QFETCH(bool, external);
    QFETCH(int, flag);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUARTParam *>(f.module.Param());
    // The capability and the port flag go into the block before the page is built. The flag starts
    // at 1, so the two rows that expect 0 show that the OK really clears it.
    Block::Write<qint32>(param->Block(), Block::SlotStampOffset, capability);
    param->Block()[8] = 1;
    std::unique_ptr<cCommonSetDlg> holder;
    cUARTSetDlg *page = Page(f, holder);
    page->ChannelWidget()->SetPortSelection(external);
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(int(b[8]), flag);
    // The port is marked by bits 14 and 15 of the word at 30, which is 0xC000. Otherwise the
    // channel mask at 32 has bits 0 and 1 for the default channels.
    if (flag)
        QCOMPARE(Block::Read<quint16>(b, 30), quint16(0xC000));
    else
        QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x3));
    QByteArray block;
    // The device block has to agree with the saved flag: 14 and 15 for the port, 0 and 1 for the
    // default channels.
    ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block);
    QCOMPARE(int(block[8]), flag ? 14 : 0);
    QCOMPARE(int(block[9]), flag ? 15 : 1);
}

LUMIDEX_TEST_MAIN(TestUARTPanels)
#include "TestUARTPanels.moc"
