// The USB 1.1 filter panel and settings page offscreen: apply hides the
// checked packet kinds, clear shows every row again and keeps the flags,
// update brings the boxes back, and the page writes the parameter block.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usb11/core/USB11Layout.h"
#include "protocol/usb11/core/cUSB11Filter.h"
#include "protocol/usb11/core/cUSB11Param.h"
#include "protocol/usb11/ui/USB11FilterWidget.h"
#include "protocol/usb11/ui/cUSB11SetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using namespace USB11Layout;
namespace Block = ProtocolConfigBlock;

namespace {
// Gives null when the panel has no child of that type and object name. Several tests use the
// result without a check, so renaming a box in the widget stops them with a crash and not with a
// failed comparison.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// One packet per PID byte: SOF, SETUP, DATA0, ACK, an invalid PID, NACK.
void Capture(ProtocolBusFixture &f)
{
    QVector<quint32> words;
    // The order here fixes the place of each letter in the "shown" strings further down: 0 SOF, 1
    // SETUP, 2 DATA0, 3 ACK, 4 the invalid PID, 5 NACK. Those strings have to follow if a packet
    // is added or moved.
    const QVector<QVector<quint8>> packets{{0xA5, 0x7B, 0x10}, {0x2D, 0x00, 0x10}, {0xC3, 0x80, 0x06, 0xDD, 0x94},
                                           {0xD2},             {0x77, 0x01},       {0x5A}};
    for (const QVector<quint8> &p : packets) {
        // The third and fourth arguments are true for the first and the last byte of a packet. The
        // one-byte packets 0xD2 and 0x5A have both true on the same word.
        for (int i = 0; i < p.size(); ++i)
            words << ByteRecordFields::Word(p[i], true, i == 0, i == p.size() - 1, 0);
    }
    f.Run(ProtocolBusFixture::Words(words));
}
} // namespace

// Each test sets up its own fixture, so no filter or parameter carries over from one to the next.
// Both belong to the module, which panels and pages get by pointer; the checks therefore read the
// module's blocks and the shown rows and not just the widgets.
class TestUSB11Panels : public QObject
{
    Q_OBJECT
private slots:
    void panelLayout();
    void applyHidesRows_data();
    void applyHidesRows();
    void clearShowsAllAndKeepsTheFlags();
    void newPanelShowsALoadedFilter();
    void settingPage_data();
    void settingPage();
    void settingDefault();
};

void TestUSB11Panels::panelLayout()
{
    ProtocolBusFixture f(kReportedId);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    QStringList texts;
    // findChildren walks the object tree in child order, so the list pins the order of the boxes
    // as well as their names and labels.
    for (QCheckBox *box : panel->findChildren<QCheckBox *>())
        texts << box->objectName() + QLatin1Char('=') + box->text();
    QCOMPARE(texts, (QStringList{"m_CK_ACK=ACK Packet", "m_CK_DATA0=DATA0 Packet", "m_CK_DATA1=DATA1 Packet",
                                 "m_CK_IN=IN Packet", "m_CK_NACK=NACK Packet", "m_CK_OUT=OUT Packet",
                                 "m_CK_PRE=PRE Packet", "m_CK_SETUP=SETUP Packet", "m_CK_SOF=SOF Packet",
                                 "m_CK_STALL=STALL Packet"}));
}

void TestUSB11Panels::applyHidesRows_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("enabled");
    // One letter per captured packet, n for a hidden row. For "SOF and ACK" rows 0 and 3 go, which
    // gives "nyynyy"; the invalid PID in row 4 has no box and stays y throughout.
    QTest::addColumn<QString>("shown");

    QTest::newRow("SOF and ACK") << QStringList{"m_CK_SOF", "m_CK_ACK"} << true << "nyynyy";
    QTest::newRow("SETUP, DATA0, NACK") << QStringList{"m_CK_SETUP", "m_CK_DATA0", "m_CK_NACK"} << true << "ynnyyn";
    // The enabled byte follows the boxes and not the result: three checked kinds turn it on though
    // no row matches them.
    QTest::newRow("kinds not in the capture") << QStringList{"m_CK_PRE", "m_CK_STALL", "m_CK_OUT"} << true
                                              << "yyyyyy";
    QTest::newRow("nothing checked") << QStringList{} << false << "yyyyyy";
}

void TestUSB11Panels::applyHidesRows()
{
    QFETCH(QStringList, checked);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    for (const QString &name : checked)
        Child<QCheckBox>(panel.get(), qPrintable(name))->setChecked(true);
    panel->FilterApply();
    QCOMPARE(f.module.Filter()->Block()[kEnabledOffset] != 0, enabled);
    QCOMPARE(f.Shown(), shown);
}

void TestUSB11Panels::clearShowsAllAndKeepsTheFlags()
{
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QCheckBox>(panel.get(), "m_CK_SOF")->setChecked(true);
    panel->FilterApply();
    QCOMPARE(f.Shown(), QStringLiteral("nyyyyy"));
    panel->FilterClear();
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyy"));
    QVERIFY(!Child<QCheckBox>(panel.get(), "m_CK_SOF")->isChecked());
    // The cast is unchecked and rests on the fixture having been built with the USB 1.1 id.
    auto *filter = static_cast<cUSB11Filter *>(f.module.Filter());
    // The box is off and the row is back, yet the hide flag for SOF is still set in the filter. A
    // clear is thus not the same as applying an empty panel; the second apply below is what takes
    // the flag away.
    QVERIFY(filter->Hidden(SofCode));
    // With everything unchecked an apply keeps the enabled byte as it was.
    panel->FilterApply();
    QCOMPARE(int(filter->Block()[kEnabledOffset]), 0);
    QVERIFY(!filter->Hidden(SofCode));
}

void TestUSB11Panels::newPanelShowsALoadedFilter()
{
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    QByteArray block(kFilterSize, '\0');
    // The block carries its own size in its first four bytes. The hide flags are one byte per
    // packet code, with the code as the index.
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    block[kHideOffset + AckCode] = 1;
    block[kHideOffset + Data0Code] = 1;
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    // The panel is made after the load, so the checked boxes prove that a new panel takes its
    // state from the filter.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(Child<QCheckBox>(panel.get(), "m_CK_ACK")->isChecked());
    QVERIFY(Child<QCheckBox>(panel.get(), "m_CK_DATA0")->isChecked());
    QVERIFY(!Child<QCheckBox>(panel.get(), "m_CK_SOF")->isChecked());
    // DATA0 is row 2 and ACK row 3. The capture ran before the load, so rows already taken in
    // follow the loaded block without a FilterApply.
    QCOMPARE(f.Shown(), QStringLiteral("yynnyy"));
}

void TestUSB11Panels::settingPage_data()
{
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<quint32>("bitRate");
    QTest::addColumn<int>("fullSpeed");
    QTest::addColumn<quint64>("sampleRate");

    // The page takes kbit/s and the block holds bit/s, so 12000 becomes 12,000,000. The speed flag
    // and the sample rate change together with the rate.
    QTest::newRow("12000 kbit/s") << "12000" << 12000000u << 1 << quint64(200000000);
    QTest::newRow("1500 kbit/s") << "1500" << 1500000u << 0 << quint64(100000000);
    QTest::newRow("exactly 2,000,000 is low speed") << "2000" << 2000000u << 0 << quint64(100000000);
    // Decimals count: 2000.001 times 1000 is 2,000,001, one bit/s past the limit.
    QTest::newRow("just above is full speed") << "2000.001" << 2000001u << 1 << quint64(200000000);
    // A rate that is no number keeps the stored one (the default here).
    QTest::newRow("junk keeps the rate") << "fast" << 12000000u << 1 << quint64(200000000);
    // Zero does parse as a number, so refusing text that is no number would not cover it.
    QTest::newRow("zero keeps the rate") << "0" << 12000000u << 1 << quint64(200000000);
}

void TestUSB11Panels::settingPage()
{
    QFETCH(QString, rateText);
    QFETCH(quint32, bitRate);
    QFETCH(int, fullSpeed);
    QFETCH(quint64, sampleRate);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUSB11Param *>(f.module.Param());
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QVERIFY(page);
    auto *combo = Child<QComboBox>(page.get(), "m_DataRateCombo");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("12000"));
    QCOMPARE(combo->itemText(1), QStringLiteral("1500"));
    QCOMPARE(combo->currentText(), QStringLiteral("12000"));
    // setEditText acts only on an editable combo box. The list offers just two rates, so the other
    // rows depend on typed text.
    combo->setEditText(rateText);
    page->ChannelWidget()->SetChannel(0, 14);
    page->ChannelWidget()->SetChannel(1, 15);
    page->SettingOK();
    const quint8 *b = param->Block();
    // The offsets are plain numbers, so a field that moves in the block fails here even if its
    // accessor moves with it.
    QCOMPARE(Block::Read<quint32>(b, 24), bitRate);
    QCOMPARE(Block::Read<qint32>(b, 404), fullSpeed);
    QCOMPARE(Block::Read<quint64>(b, 16), sampleRate);
    QCOMPARE(Block::Read<qint32>(b, 400), 6);
    QCOMPARE(Block::Read<qint32>(b, 408), 14);
    QCOMPARE(Block::Read<qint32>(b, 412), 15);
    // Channels 14 and 15 give one bit each: 0x4000 | 0x8000 = 0xC000.
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0xC000));
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(int(b[8]), 0);
}

void TestUSB11Panels::settingDefault()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cUSB11Param *>(f.module.Param());
    // These values differ from the defaults and are set before the page exists, since a new page
    // shows what the parameters hold at that time.
    param->SetDataRate(1500000);
    param->SetDpChannel(5);
    param->SetDnChannel(6);
    param->SetThreshold(900);
    std::unique_ptr<cCommonSetDlg> page(ProtocolModule_CreateSettingDlg(&f.module, 0));
    QCOMPARE(page->ChannelWidget()->Channel(0), 5);
    QCOMPARE(page->ChannelWidget()->Channel(1), 6);
    QCOMPARE(Child<QComboBox>(page.get(), "m_DataRateCombo")->currentText(), QStringLiteral("1500"));
    page->SettingDefault();
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(param->DpChannel(), 0);
    QCOMPARE(param->DnChannel(), 1);
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(1600));
    QCOMPARE(Block::Read<quint32>(b, 24), 1500000u); // the data rate is unchanged
    // The mask follows the channels back to 0 and 1, 1 | 2 = 3; channels 5 and 6 would have been
    // 0x60.
    QCOMPARE(Block::Read<quint64>(b, 32), quint64(0x3));
}

LUMIDEX_TEST_MAIN(TestUSB11Panels)
#include "TestUSB11Panels.moc"
