// The SMBus settings page and filter panel offscreen: the page shows the
// stored port and writes the parameter block; the panel's apply hides rows
// of a capture and its update brings the controls back.

#include "ProtocolBusFixture.h"
#include "SMBusNotation.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cSMBusFilter.h"
#include "protocol/smbus/core/cSMBusParam.h"
#include "protocol/smbus/ui/SMBusFilterWidget.h"
#include "protocol/smbus/ui/cSMBusSetDlg.h"
#include "protocol/ui/HexFilterEdit.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Looks through the whole widget tree under the panel by object name. The result is null when no
// child has both that name and the type W, so a renamed control shows up as a null pointer here
// and not as a build error.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// Rows: the battery's voltage with a good PEC (write, read), the same with a
// bad one (write, read), an SPD EEPROM at 50h (write, read), a NACKed 0Ch.
constexpr const char *kTraffic = "S 16 09 Sr 17 10 2E PEC P S 16 09 Sr 17 10 2E F7 P "
                                 "S A0 0B Sr A1 11 PEC P S 18! P";
} // namespace

// Each slot builds its own ProtocolBusFixture, so no settings or filter state pass from one case
// to the next. Qt Test pairs a slot with the one of the same name ending in _data: that one fills
// a table, and the test then runs once for each row.
class TestSMBusPanels : public QObject
{
    Q_OBJECT
private slots:
    void pageShowsAndStoresThePort_data();
    void pageShowsAndStoresThePort();
    void defaultThenOkTakesTheExtendedPort();
    void pageKeepsAddressingAndPec();
    void cancelLeavesTheBlock();
    void applyHidesRowsAndUpdateRestores_data();
    void applyHidesRowsAndUpdateRestores();
    void badHexTextTurnsTheConditionOff_data();
    void badHexTextTurnsTheConditionOff();
    void emptyApplyKeepsTheFilterEnabled();
};

// A row gives the port and channels stored before the page opens, the radio button to click, and
// what the block must hold after OK. An empty "choose" means OK on an untouched page.
void TestSMBusPanels::pageShowsAndStoresThePort_data()
{
    QTest::addColumn<bool>("storedOwn");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    QTest::addColumn<QString>("choose"); // "", "ext" or "la"
    QTest::addColumn<bool>("ownAfter");
    QTest::addColumn<int>("clockAfter");
    QTest::addColumn<int>("dataAfter");

    // The Extended Port stands for channels 14 and 15 in the stored block, whatever channel
    // numbers were there before it was chosen.
    QTest::newRow("stored Extended Port, OK keeps it") << true << 14 << 15 << "" << true << 14 << 15;
    QTest::newRow("stored channels 3 and 5") << false << 3 << 5 << "" << false << 3 << 5;
    QTest::newRow("Extended Port chosen over channels 6 and 7")
        << false << 6 << 7 << "ext" << true << 14 << 15;
    // The stored 14 and 15 do not carry over to the LA Port. The result is 0 and 1, the numbers
    // the channel selectors already show while the Extended Port is on.
    QTest::newRow("LA Port chosen over the Extended Port") << true << 14 << 15 << "la" << false << 0 << 1;
}

void TestSMBusPanels::pageShowsAndStoresThePort()
{
    QFETCH(bool, storedOwn);
    QFETCH(int, clock);
    QFETCH(int, data);
    QFETCH(QString, choose);
    QFETCH(bool, ownAfter);
    QFETCH(int, clockAfter);
    QFETCH(int, dataAfter);
    ProtocolBusFixture f(kSMBusReportedId);
    auto *param = static_cast<cSMBusParam *>(f.module.Param());
    // The parameters are stored before the page is created, because the checks below expect it to
    // open on them with no further call.
    param->SetPortFlag(storedOwn);
    param->SetClockChannel(clock);
    param->SetDataChannel(data);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    cChannelWidget *channels = page->ChannelWidget();
    QCOMPARE(channels->PortKind(), int(cChannelWidget::I2cPort));
    auto *ext = Child<QRadioButton>(channels, "m_ExtnedPort_Btn");
    auto *la = Child<QRadioButton>(channels, "m_LA_Port_Btn");
    QCOMPARE(ext->text(), QStringLiteral("Extended Port"));
    QCOMPARE(channels->IsExtPortSelected(), storedOwn);
    QCOMPARE(ext->isChecked(), storedOwn);
    // With the Extended Port stored the selectors show 0 and 1, not the real 14 and 15. With the
    // LA Port they show the stored pair, for example 3 and 5.
    QCOMPARE(channels->Channel(0), storedOwn ? 0 : clock);
    QCOMPARE(channels->Channel(1), storedOwn ? 1 : data);
    // The threshold can be edited only for the LA Port.
    QCOMPARE(page->ThresWidget()->isEnabled(), !storedOwn);
    if (choose == QLatin1String("ext"))
        ext->click();
    else if (choose == QLatin1String("la"))
        la->click();
    // OK moves the state of the controls into the parameter block; every check after this line
    // reads the block or what is built from it, not the page.
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(param->PortFlag(), ownAfter);
    QCOMPARE(param->ClockChannel(), clockAfter);
    QCOMPARE(param->DataChannel(), dataAfter);
    // The two ports keep their channel masks in different places. The Extended Port has a 16-bit
    // mask at offset 30, where 0xC000 is bits 14 and 15.
    if (ownAfter) {
        QCOMPARE(Block::Read<quint16>(b, 30), quint16(0xC000));
    } else {
        // The LA Port has one bit per channel in the 64 bits at offset 32: channels 3 and 5 give
        // 0x08 + 0x20 = 0x28. The next 64 bits stay zero, as no row uses a channel that high.
        QCOMPARE(Block::Read<quint64>(b, 32), (quint64(1) << clockAfter) | (quint64(1) << dataAfter));
        QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    }
    // The device block is built from the module afterwards, so this shows that the stored channels
    // also reach the configuration sent on, with its full size as the return value.
    QByteArray device;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &device), qint32(kConfigSize));
    QCOMPARE(int(quint8(device[kConfigClockOffset])), clockAfter);
    QCOMPARE(int(quint8(device[kConfigDataOffset])), dataAfter);
    page->ChannelWidget()->StopDataRateDetection();
}

// Default differs from the module's own defaults (channels 0 and 1): the
// page picks the Extended Port, and a page opened again shows it.
void TestSMBusPanels::defaultThenOkTakesTheExtendedPort()
{
    // Every parameter set here differs from what is expected after Default and OK. A value the
    // page failed to replace would therefore fail its check below, for example channel 4 where 14
    // is due.
    ProtocolBusFixture f(kSMBusReportedId);
    auto *param = static_cast<cSMBusParam *>(f.module.Param());
    param->SetClockChannel(4);
    param->SetDataChannel(9);
    param->SetAddrMode(SevenBitWithRw);
    param->SetPecEnabled(true);
    param->SetThreshold(900);
    param->SetSampleRate(1);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    page->SettingDefault();
    // The channel rows follow the port at once: the Extended Port has none.
    QVERIFY(page->ChannelWidget()->IsExtPortSelected());
    QVERIFY(!page->ChannelWidget()->ChannelSelector(0)->isEnabled());
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(int(b[8]), 1);
    QCOMPARE(param->ClockChannel(), 14);
    QCOMPARE(param->DataChannel(), 15);
    // Much of this is read by raw offset and not through the accessors, so a change of the block's
    // layout breaks the test even if getters and setters still agree with each other.
    QCOMPARE(Block::Read<quint16>(b, 30), quint16(0xC000));
    QCOMPARE(param->AddrMode(), 0);
    QVERIFY(!param->PecEnabled());
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint16>(b, 12), quint16(1600));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 5);
    QByteArray device;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0, &device), qint32(kConfigSize));
    QCOMPARE(int(quint8(device[8])), 14);
    QCOMPARE(int(quint8(device[9])), 15);
    // 0x20 has bit 5 alone set, which matches the bit number 5 stored in the parameter block
    // above.
    QCOMPARE(int(quint8(device[kConfigOptionOffset])), 0x20);

    // The second page is opened while the first still exists. It can know of the Extended Port
    // only through the block that the first page's OK wrote.
    std::unique_ptr<cCommonSetDlg> reopened(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(reopened->ChannelWidget()->IsExtPortSelected());
    // OK on the untouched second page must store 14 and 15 again, not the 0 and 1 its selectors
    // hold while the Extended Port is chosen.
    reopened->SettingOK();
    QCOMPARE(param->ClockChannel(), 14);
    QCOMPARE(param->DataChannel(), 15);
    page->ChannelWidget()->StopDataRateDetection();
    reopened->ChannelWidget()->StopDataRateDetection();
}

// Covers both directions: stored values reach the controls and survive an OK, then changed
// controls reach the block. The address mode is stored as the index of the combo box entry, so
// SevenBitWithRw is entry 1 of 0 and 1.
void TestSMBusPanels::pageKeepsAddressingAndPec()
{
    ProtocolBusFixture f(kSMBusReportedId);
    auto *param = static_cast<cSMBusParam *>(f.module.Param());
    param->SetAddrMode(SevenBitWithRw);
    param->SetPecEnabled(true);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    auto *mode = Child<QComboBox>(page.get(), "m_CB_AddrMode");
    auto *pec = Child<QCheckBox>(page.get(), "m_CK_PEC");
    QVERIFY(mode && pec);
    QCOMPARE(mode->count(), 2);
    QCOMPARE(mode->currentIndex(), 1);
    QCOMPARE(pec->text(), QStringLiteral("SMBus PEC"));
    QVERIFY(pec->isChecked());
    page->SettingOK();
    QCOMPARE(param->AddrMode(), 1);
    QVERIFY(param->PecEnabled());
    // The same page is used again after its OK. A second OK must write the controls as they are
    // now, not what the page loaded when it opened.
    pec->setChecked(false);
    mode->setCurrentIndex(0);
    page->SettingOK();
    QCOMPARE(param->AddrMode(), 0);
    QVERIFY(!param->PecEnabled());
    page->ChannelWidget()->StopDataRateDetection();
}

// The hosting dialog's Cancel reaches the page as SettingCancel: whatever
// the controls show, the block stays as it was.
void TestSMBusPanels::cancelLeavesTheBlock()
{
    ProtocolBusFixture f(kSMBusReportedId);
    auto *param = static_cast<cSMBusParam *>(f.module.Param());
    // QByteArray copies the bytes here. A plain pointer to the live block would compare the block
    // with itself at the end and could not fail.
    const QByteArray before(reinterpret_cast<const char *>(param->Block()), kParamSize);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    // Several controls are moved away from the stored values first; without that, a Cancel that
    // wrote them would leave no trace.
    page->SettingDefault();
    Child<QCheckBox>(page.get(), "m_CK_PEC")->setChecked(true);
    Child<QComboBox>(page.get(), "m_CB_AddrMode")->setCurrentIndex(1);
    page->ThresWidget()->SetThreshold(2500);
    page->SettingCancel();
    page->ChannelWidget()->StopDataRateDetection();
    // The page is destroyed before the comparison, so a write made on its way out would be noticed
    // as well.
    page.reset();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param->Block()), kParamSize), before);
}

// "shown" has one letter for each of the seven packets, in bus order: y for a visible row, n for a
// hidden one. The filter hides what matches, so a condition's own rows are the n's.
void TestSMBusPanels::applyHidesRowsAndUpdateRestores_data()
{
    QTest::addColumn<QString>("control"); // object name
    QTest::addColumn<QString>("text");    // line edit text, or "check"
    QTest::addColumn<QString>("shown");

    // Rows: 0B write, read (PEC F6); 0B write, read (PEC F7, an error);
    // 50h write, read (good PEC); a write to 0Ch NACKed.
    QTest::newRow("address 0B") << "m_edAddrValue"
                                << "0b"
                                << "nnnnyyy";
    QTest::newRow("address 50 lower case") << "m_edAddrValue"
                                           << "50"
                                           << "yyyynny";
    // Only the two packets 16 09 carry the command. The reads that follow them stay visible
    // although they belong to the same transactions, and the write to 50h has command 0B.
    QTest::newRow("command 09") << "m_edCmdValue"
                                << "9"
                                << "nynyyyy";
    // Hides every row but the two of the device at 50h; the NACKed address 0Ch counts as a device
    // that is not SPD.
    QTest::newRow("not SPD devices") << "m_CK_NotSPD"
                                     << "check"
                                     << "nnnnyyn";
    // Hides just the reads that end in a good PEC, rows 2 and 6. A write cut off by a repeated
    // start has no verdict, and neither has the lone address 18, so they match neither this box
    // nor the invalid one.
    QTest::newRow("valid PEC") << "m_CK_VAILDPEC"
                               << "check"
                               << "ynyyyny";
    QTest::newRow("invalid PEC") << "m_CK_INVAILDPEC"
                                 << "check"
                                 << "yyynyyy";
    QTest::newRow("address ACKed") << "m_CK_ACKADDR"
                                   << "check"
                                   << "nnnnnny";
    QTest::newRow("address NACKed") << "m_CK_NACKADDR"
                                    << "check"
                                    << "yyyyyyn";
    QTest::newRow("read") << "m_CK_Read"
                          << "check"
                          << "ynynyny";
    // The NACKed row counts as a write, since the lowest bit of 18 is clear.
    QTest::newRow("write") << "m_CK_Write"
                           << "check"
                           << "nynynyn";
}

void TestSMBusPanels::applyHidesRowsAndUpdateRestores()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kSMBusReportedId);
    // The PEC option is stored before the traffic runs so that the run takes place with it on; the
    // two PEC rows of the table need packets with verdicts.
    Block::Write<qint32>(f.module.Param()->Block(), kPecOffset, 1);
    f.Run(ProtocolBusFixture::Words(SMBusRecords(QString::fromLatin1(kTraffic))));
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    // The control is fetched as a plain QWidget because its type depends on the row. The text
    // "check" marks a check box, anything else is typed into a line edit, and the casts below rely
    // on that.
    QWidget *widget = panel->findChild<QWidget *>(control);
    QVERIFY(widget);
    if (text == QLatin1String("check"))
        static_cast<QCheckBox *>(widget)->setChecked(true);
    else
        static_cast<QLineEdit *>(widget)->setText(text);
    panel->FilterApply();
    QCOMPARE(f.Shown(), shown);

    // A fresh panel on the same module has seen none of the typing, so what it shows after the
    // update must come from the filter.
    std::unique_ptr<cCommonFilterDlg> again(ProtocolModule_CreateFilterWidget(&f.module, 0));
    again->FilterUpdate2UI();
    QWidget *restored = again->findChild<QWidget *>(control);
    // An address or command comes back as a number in upper case hex with no leading zeros: "0b"
    // is read as 11 and shown as "B".
    if (text == QLatin1String("check"))
        QVERIFY(static_cast<QCheckBox *>(restored)->isChecked());
    else
        QCOMPARE(static_cast<QLineEdit *>(restored)->text(),
                 QString::number(text.toUInt(nullptr, 16), 16).toUpper());
    // Filling the controls from the filter must not count as a change by the user.
    QVERIFY(!again->IsChanged());
    // Clearing through the second panel also lifts what the first one applied, as both work on the
    // module's one filter.
    again->FilterClear();
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyyy"));
}

// "on" is whether the condition is active after the apply, "red" whether the edit is marked.
// "value" is compared only for rows that are on, so the zeros elsewhere are fillers.
void TestSMBusPanels::badHexTextTurnsTheConditionOff_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("red");
    QTest::addColumn<quint32>("value");

    QTest::newRow("address 0b") << "m_edAddrValue"
                                << "0b" << true << false << 0x0Bu;
    QTest::newRow("address FF, the widest") << "m_edAddrValue"
                                            << "FF" << true << false << 0xFFu;
    QTest::newRow("address 1G, no number") << "m_edAddrValue"
                                           << "1G" << false << true << 0u;
    // 0x123 is 291, beyond the 255 a byte can hold. It is refused, not cut down to 23.
    QTest::newRow("address 123, wider than a byte") << "m_edAddrValue"
                                                    << "123" << false << true << 0u;
    QTest::newRow("address -1") << "m_edAddrValue"
                                << "-1" << false << true << 0u;
    // Empty text is the one case that is off without being red: it means no condition, not a
    // mistake.
    QTest::newRow("address empty") << "m_edAddrValue"
                                   << "" << false << false << 0u;
    QTest::newRow("command 1G") << "m_edCmdValue"
                                << "1G" << false << true << 0u;
    QTest::newRow("command 100") << "m_edCmdValue"
                                 << "100" << false << true << 0u;
    QTest::newRow("command 3f") << "m_edCmdValue"
                                << "3f" << true << false << 0x3Fu;
}

void TestSMBusPanels::badHexTextTurnsTheConditionOff()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, on);
    QFETCH(bool, red);
    QFETCH(quint32, value);
    ProtocolBusFixture f(kSMBusReportedId);
    auto *filter = static_cast<cSMBusFilter *>(f.module.Filter());
    SMBusFilterWidget panel(filter);
    auto *line = Child<QLineEdit>(&panel, qPrintable(edit));
    QVERIFY(line);
    line->setText(text);
    panel.FilterApply();
    // The edit under test selects which on flag and which value offset are read from the filter
    // block.
    const bool address = edit == QLatin1String("m_edAddrValue");
    const quint8 *b = filter->Block();
    QCOMPARE(b[address ? kAddressOnOffset : kCommandOnOffset] != 0, on);
    // This edit holds the sole condition in the panel, so the filter as a whole is on exactly when
    // the condition is.
    QCOMPARE(filter->Enabled(), on);
    QCOMPARE(HexFilterEdit::IsMarked(line), red);
    if (on)
        QCOMPARE(Block::Read<quint32>(b, address ? kAddressValueOffset : kCommandValueOffset), value);
    // A bad text over a good condition switches it off too; the next edit
    // takes the red away.
    line->setText(QStringLiteral("1G"));
    panel.FilterApply();
    QCOMPARE(int(b[address ? kAddressOnOffset : kCommandOnOffset]), 0);
    QVERIFY(HexFilterEdit::IsMarked(line));
    // Setting the text is enough to remove the mark, with no apply in between.
    line->setText(QStringLiteral("1"));
    QVERIFY(!HexFilterEdit::IsMarked(line));
}

// Applying a panel without conditions must leave the filter's enabled state alone. Here it was on
// and stays on; in the "address empty" row above it ends up off.
void TestSMBusPanels::emptyApplyKeepsTheFilterEnabled()
{
    ProtocolBusFixture f(kSMBusReportedId);
    f.Run(ProtocolBusFixture::Words(SMBusRecords(QString::fromLatin1(kTraffic))));
    auto *filter = static_cast<cSMBusFilter *>(f.module.Filter());
    SMBusFilterWidget panel(filter);
    Child<QLineEdit>(&panel, "m_edAddrValue")->setText(QStringLiteral("b"));
    Child<QCheckBox>(&panel, "m_CK_Read")->setChecked(true);
    panel.FilterApply();
    QVERIFY(f.Shown().contains(QLatin1Char('n')));
    panel.FilterClear();
    QVERIFY(!filter->Enabled());
    // The clear has just switched the filter off, so it is enabled by hand to get the state under
    // test: enabled, but with no condition.
    filter->SetEnabled(true);
    panel.FilterApply();
    QVERIFY(filter->Enabled());
    // An enabled filter without conditions hides nothing.
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyyy"));
    QVERIFY(!panel.IsChanged());
}

// The .moc include has to follow, because a class with Q_OBJECT defined in a .cpp file gets its
// meta-object code that way.
LUMIDEX_TEST_MAIN(TestSMBusPanels)
#include "TestSMBusPanels.moc"
