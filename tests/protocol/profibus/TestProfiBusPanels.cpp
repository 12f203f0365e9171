// The PROFIBUS filter panel and settings page offscreen: apply writes the
// ticked options and the rows follow, clear shows every row and keeps the
// options, a loaded filter ticks its boxes, and the page writes the
// parameter block (port or LA channel, baud rate, polarity, threshold).

#include "ByteRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/cProfiBusFilter.h"
#include "protocol/profibus/core/cProfiBusParam.h"
#include "protocol/profibus/ui/cProfiBusSetDlg.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QtTest>

using namespace ProfiBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Looks through the whole tree below the panel by object name and type, and returns null when
// nothing matches both. Tests that use the result at once therefore depend on the object names
// being exactly those of the widgets, while the layout tests check the pointer first.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// An SD1 telegram (6 rows), an SD2 (9) and an SC (1).
void Capture(ProtocolBusFixture &f)
{
    // The order of the three telegrams fixes the row order that the expected strings rely on: rows
    // 0 to 5 are the SD1, 6 to 14 the SD2 and 15 the SC.
    f.Run(ProtocolBusFixture::Words(
        ByteRecordNotation::Records("<10 02 03 5D 62 16> <68 03 03 68 02 03 5D 62 16> <E5>")));
}

// One letter per row of Capture, y for shown and n for hidden, so its 16 letters are 6 + 9 + 1. A
// change to the captured telegrams changes the length of this and of the other expected strings.
const QString kAll = QStringLiteral("yyyyyyyyyyyyyyyy");
} // namespace

// Builds the filter panel and the settings page through the module's factory functions, or the
// page directly on a parameter object, and drives them without a user. The filter tests compare
// two results of one action: the bytes in the filter block and the visible rows of a captured run.
// The page tests put values into the block first, open the page, press OK in code and read the
// block back. Each test makes its own fixture or parameter object, so no state passes between
// them.
class TestProfiBusPanels : public QObject
{
    Q_OBJECT
private slots:
    void panelLayout();
    void applyHidesTelegrams_data();
    void applyHidesTelegrams();
    void clearShowsAllAndKeepsTheOptions();
    void newPanelShowsALoadedFilter();
    void pageOpensOnTheBlock();
    void settingOk_data();
    void settingOk();
    void settingDefault_data();
    void settingDefault();
};

void TestProfiBusPanels::panelLayout()
{
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("ProfiBusFilterWidget"));
    QStringList texts;
    // Comparing the joined list checks the names, the captions and their pairing, and also the
    // order of the boxes and that there is no eleventh.
    for (QCheckBox *box : panel->findChildren<QCheckBox *>())
        texts << box->objectName() + QLatin1Char('=') + box->text();
    QCOMPARE(texts, (QStringList{"m_CK_SD1=SD1 Packet", "m_CK_Not_SD1=Not SD1 Packet", "m_CK_SD2=SD2 Packet",
                                 "m_CK_Not_SD2=Not SD2 Packet", "m_CK_SD3=SD3 Packet", "m_CK_Not_SD3=Not SD3 Packet",
                                 "m_CK_SD4=SD4 Packet", "m_CK_Not_SD4=Not SD4 Packet", "m_CK_SC=SC Packet",
                                 "m_CK_Not_SC=Not SC Packet"}));
    for (const char *line : {"line", "line_2", "line_3", "line_4"})
        QVERIFY2(Child<QFrame>(panel.get(), line), line);
}

void TestProfiBusPanels::applyHidesTelegrams_data()
{
    QTest::addColumn<QStringList>("checked");
    // Ten bytes in box order, each telegram kind followed by its Not form: SD1 is byte 0, Not SD1
    // byte 1, SD2 byte 2, and so on to SC at 8 and Not SC at 9.
    QTest::addColumn<QString>("bytes"); // block bytes 40-49
    QTest::addColumn<QString>("shown");

    // A plain box hides its own kind: the 9 SD2 rows go, and the 6 rows before and the one after
    // stay.
    QTest::newRow("SD2 Packet") << QStringList{"m_CK_SD2"} << "00 00 01 00 00 00 00 00 00 00"
                                << "yyyyyynnnnnnnnny";
    QTest::newRow("SD1 and SC Packet") << QStringList{"m_CK_SD1", "m_CK_SC"} << "01 00 00 00 00 00 00 00 01 00"
                                       << "nnnnnnyyyyyyyyyn";
    // A Not box hides everything but its kind. If both applied, each would hide the other's
    // telegram and no row would be left; only the first takes effect, so the 6 SD1 rows stay
    // although both option bytes are stored.
    QTest::newRow("Not SD1 and Not SD2: SD1 decides")
        << QStringList{"m_CK_Not_SD1", "m_CK_Not_SD2"} << "00 01 00 01 00 00 00 00 00 00" << "yyyyyynnnnnnnnnn";
    // Hides the first 15 rows and leaves the single SC row.
    QTest::newRow("Not SC") << QStringList{"m_CK_Not_SC"} << "00 00 00 00 00 00 00 00 00 01" << "nnnnnnnnnnnnnnny";
    QTest::newRow("no box ticked leaves every row") << QStringList{} << "00 00 00 00 00 00 00 00 00 00" << kAll;
}

void TestProfiBusPanels::applyHidesTelegrams()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, bytes);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    // Ticking alone is not what this test relies on; the block and the rows are read only after
    // FilterApply.
    for (const QString &name : checked)
        Child<QCheckBox>(panel.get(), qPrintable(name))->setChecked(true);
    panel->FilterApply();
    const quint8 *b = f.module.Filter()->Block();
    // The enable byte follows from the boxes: applying with none ticked stores 0, which goes with
    // every row being shown.
    QCOMPARE(int(b[kEnabledOffset]), checked.isEmpty() ? 0 : 1);
    // The option bytes lie side by side, so they can be compared as one text. toHex gives lower
    // case, hence toUpper to match the table.
    const QByteArray options(reinterpret_cast<const char *>(b + kOptionOffset), kOptionCount);
    QCOMPARE(QString::fromLatin1(options.toHex(' ').toUpper()), bytes);
    QCOMPARE(f.Shown(), shown);
}

void TestProfiBusPanels::clearShowsAllAndKeepsTheOptions()
{
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QCheckBox>(panel.get(), "m_CK_SD1")->setChecked(true);
    panel->FilterApply();
    // Proves that rows were hidden before the clear; without it the check after FilterClear could
    // pass on a filter that never worked.
    QCOMPARE(f.Shown(), QStringLiteral("nnnnnnyyyyyyyyyy"));
    panel->FilterClear();
    QCOMPARE(f.Shown(), kAll);
    // After a clear the panel and the block differ on purpose of this check: the box is unticked,
    // yet the SD1 option stays set in the filter. The rows come back because the enable byte is 0.
    QVERIFY(!Child<QCheckBox>(panel.get(), "m_CK_SD1")->isChecked());
    auto *filter = static_cast<cProfiBusFilter *>(f.module.Filter());
    QVERIFY(filter->Option(Sd1Option));
    QCOMPARE(int(filter->Block()[kEnabledOffset]), 0);
}

void TestProfiBusPanels::newPanelShowsALoadedFilter()
{
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    // A filter block starts with its own size as a 32-bit number; the rest stays zero except for
    // the bytes set below.
    QByteArray block(kFilterSize, '\0');
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    block[kOptionOffset + Sd2Option] = 1;
    block[kOptionOffset + ScOption] = 1;
    // The rows are captured before the load and the panel is made after it, so the test covers
    // both a filter reaching existing rows and a new panel reading its boxes from the filter.
    // FilterApply is not called.
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(Child<QCheckBox>(panel.get(), "m_CK_SD2")->isChecked());
    QVERIFY(Child<QCheckBox>(panel.get(), "m_CK_SC")->isChecked());
    QVERIFY(!Child<QCheckBox>(panel.get(), "m_CK_SD1")->isChecked());
    // SD2 and SC are hidden together, 9 + 1 rows, which leaves the 6 SD1 rows.
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyynnnnnnnnnn"));
}

void TestProfiBusPanels::pageOpensOnTheBlock()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cProfiBusParam *>(f.module.Param());
    // Rate, channel and polarity all differ from what SettingDefault gives (9600, 0 and 1), so a
    // page that ignored the block would fail. They are set before the page is created, since it
    // takes its values from the block as it opens.
    param->SetBaudRate(187500);
    param->SetChannel(5);
    param->SetPolarity(0);
    param->SetThreshold(900);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("cProfiBusSetDlg"));
    QVERIFY(Child<QWidget>(page.get(), "groupBox_2"));
    QVERIFY(Child<QWidget>(page.get(), "gridLayoutWidget"));
    QVERIFY(Child<QWidget>(page.get(), "gridLayoutWidget_2"));
    auto *polarity = Child<QComboBox>(page.get(), "m_CB_Polarity");
    QVERIFY(polarity);
    // The item index is the stored polarity value, so the order of these two texts matters: 0 is
    // Low and 1 is High.
    QCOMPARE(polarity->itemText(0), QStringLiteral("Start bit is Low"));
    QCOMPARE(polarity->itemText(1), QStringLiteral("Start bit is High"));
    QCOMPARE(polarity->currentIndex(), 0);
    auto *rates = Child<QComboBox>(page.get(), "m_DataRateCombo");
    QVERIFY(rates);
    QStringList presets;
    for (int i = 0; i < rates->count(); ++i)
        presets << rates->itemText(i);
    QCOMPARE(presets, (QStringList{"9600", "19200", "45450", "93750", "187500", "500000", "1500000", "3000000",
                                   "6000000", "9000000", "12000000"}));
    QCOMPARE(page->ChannelWidget()->DataRate(), 187500);
    QCOMPARE(page->ChannelWidget()->Channel(0), 5);
    QCOMPARE(page->ThresWidget()->Threshold(), 900);
}

void TestProfiBusPanels::settingOk_data()
{
    // The first four columns are the input (model, port choice, channel, typed rate); the others
    // are what OK must leave in the block, and whether the page shows a baud notice.
    QTest::addColumn<quint32>("model");
    QTest::addColumn<bool>("ownPort");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<int>("portFlag");
    QTest::addColumn<int>("storedChannel");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<bool>("notice");

    // The mask is one bit for the channel, 1 << 3 = 8, and the sample rate is ten times the baud
    // rate, 187500 * 10 = 1875000.
    QTest::newRow("187500 on LA channel 3") << 320u << false << 3 << "187500" << 0 << 3 << quint64(8) << 187500u
                                            << quint64(1875000) << false;
    QTest::newRow("the last channel without a device")
        << 320u << false << 15 << "9600" << 0 << 15 << quint64(0x8000) << 9600u << quint64(96000) << false;
    // With the port in use the chosen channel 0 is not kept: channel 14 is stored and the mask has
    // all 64 bits set.
    QTest::newRow("RS-485 port on model 321") << 321u << true << 0 << "500000" << 1 << 14 << ~quint64(0) << 500000u
                                              << quint64(5000000) << false;
    // The port is asked for, but model 320 has none, so the flag stays 0 and the LA channel
    // counts: channel 2 gives mask 4.
    QTest::newRow("no port on model 320") << 320u << true << 2 << "9600" << 0 << 2 << quint64(4) << 9600u
                                          << quint64(96000) << false;
    // A typed 30000000 is lowered to 20000000, and the notice tells the user that the rate was
    // changed.
    QTest::newRow("20,000,000 is the most") << 320u << false << 0 << "30000000" << 0 << 0 << quint64(1)
                                            << 20000000u << quint64(200000000) << true;
    // A rate of 0 or no number keeps the stored rate (the default).
    QTest::newRow("0 keeps the rate") << 320u << false << 0 << "0" << 0 << 0 << quint64(1) << 9600u
                                      << quint64(96000) << true;
    QTest::newRow("junk keeps the rate") << 320u << false << 0 << "fast" << 0 << 0 << quint64(1) << 9600u
                                         << quint64(96000) << true;
}

void TestProfiBusPanels::settingOk()
{
    QFETCH(quint32, model);
    QFETCH(bool, ownPort);
    QFETCH(int, channel);
    QFETCH(QString, rateText);
    QFETCH(int, portFlag);
    QFETCH(int, storedChannel);
    QFETCH(quint64, mask);
    QFETCH(quint32, baud);
    QFETCH(quint64, sampleRate);
    QFETCH(bool, notice);
    cProfiBusParam param;
    // The model goes into the block before the page is made, because it decides whether the port
    // choice can take effect.
    Block::Write<quint32>(param.Block(), Block::SlotStampOffset, model);
    cProfiBusSetDlg page(&param);
    page.ChannelWidget()->SetPortSelection(ownPort);
    page.ChannelWidget()->SetChannel(0, channel);
    // Sets free text rather than picking a preset, which is how 0, 30000000 and letters can get
    // in. It needs an editable combo box.
    Child<QComboBox>(&page, "m_DataRateCombo")->setEditText(rateText);
    Child<QComboBox>(&page, "m_CB_Polarity")->setCurrentIndex(0);
    page.ThresWidget()->SetThreshold(1200);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(b[Block::PortFlagOffset]), portFlag);
    QCOMPARE(param.Channel(), storedChannel);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), mask);
    // The port run stores a 16-bit mask of channels 14 and 15 (0xC000); an LA run must leave the
    // second 64-bit word at zero.
    if (portFlag) {
        QCOMPARE(Block::Read<quint16>(b, Block::PortChannelMaskOffset), quint16(0xC000));
    } else {
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    }
    QCOMPARE(Block::Read<quint32>(b, 24), baud);
    QCOMPARE(Block::Read<quint64>(b, 16), sampleRate);
    QCOMPARE(param.Polarity(), 0);
    QCOMPARE(Block::Read<qint32>(b, kShiftOffset), kShiftValue);
    QCOMPARE(!page.BaudNotice().isEmpty(), notice);
    // The threshold is compared for LA channels only, and with the page's own value after OK
    // rather than with the 1200 that was set.
    if (!portFlag)
        QCOMPARE(param.Threshold(), page.ThresWidget()->Threshold());
    // The configuration block always gets a bit time.
    QByteArray config;
    param.BuildConfigBlock(0, &config);
    QVERIFY(Block::Read<quint16>(config.constData(), kConfigBitTimeOffset) > 0);
}

void TestProfiBusPanels::settingDefault_data()
{
    QTest::addColumn<quint32>("model");
    QTest::addColumn<int>("portFlag");
    QTest::addColumn<bool>("thresholdEnabled");

    QTest::newRow("with the RS-485 port") << 321u << 1 << false;
    QTest::newRow("without it") << 320u << 0 << true;
}

void TestProfiBusPanels::settingDefault()
{
    QFETCH(quint32, model);
    QFETCH(int, portFlag);
    QFETCH(bool, thresholdEnabled);
    cProfiBusParam param;
    Block::Write<quint32>(param.Block(), Block::SlotStampOffset, model);
    // Rate, channel and polarity start away from their defaults, so that the checks below can only
    // pass if SettingDefault replaced them.
    param.SetBaudRate(1500000);
    param.SetChannel(6);
    param.SetPolarity(0);
    cProfiBusSetDlg page(&param);
    page.SettingDefault();
    // Model 321 defaults to its port, where the threshold input is disabled; model 320 defaults to
    // LA channel 0 and keeps it enabled.
    QCOMPARE(page.ThresWidget()->isEnabled(), thresholdEnabled);
    page.SettingOK();
    // The default rate is 9600, not the 0 that would store no bit time.
    QCOMPARE(Block::Read<quint32>(param.Block(), 24), 9600u);
    QCOMPARE(param.GetSampleRate(), quint64(96000));
    QCOMPARE(int(param.Block()[Block::PortFlagOffset]), portFlag);
    QCOMPARE(param.Channel(), portFlag ? 14 : 0);
    QCOMPARE(param.Polarity(), 1);
    QVERIFY(page.BaudNotice().isEmpty());
}

LUMIDEX_TEST_MAIN(TestProfiBusPanels)
#include "TestProfiBusPanels.moc"
