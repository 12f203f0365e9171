// The LIN filter panel and settings page offscreen: apply reads the three
// hexadecimal fields (junk sets no filter), clear shows every row again,
// update brings the typed texts back, and the page writes the parameter
// block with the baud rate inside 300 to 5,000,000.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ByteRecordFields.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/cLINFilter.h"
#include "protocol/lin/core/cLINParam.h"
#include "protocol/lin/ui/cLINSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonFilterDlg.h"
#include "protocol/ui/cThresWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace LINLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Searches the panel's descendants at every depth for the object name and the type together; if
// either differs the result is null. Several callers use the pointer at once, so the names passed
// here must match the widgets exactly.
template <class W> W *Child(QWidget *panel, const char *name)
{
    return panel->findChild<W *>(QString::fromLatin1(name));
}

// Three V1.3 frames: 17 (97) data 41 42; 3c (3c) data BE with checksum
// 41; 3c (7c) data 41.
void Capture(ProtocolBusFixture &f)
{
    // Version 0 is the V1.3 entry of the settings page, set before the run so that the frames are
    // decoded under it. Their last bytes are classic checksums, over the data alone: 41 + 42 = 83,
    // inverted 7C. An enhanced checksum would also add the identifier byte 97.
    static_cast<cLINParam *>(f.module.Param())->SetField(kVersionOffset, 0);
    // The second and third frames share identifier 3c but not the protected byte: the parity bits
    // that belong to 3c give 3C, so 7C carries a wrong one. An ID condition therefore hides both
    // rows, while a PID condition can single one out.
    const QVector<QVector<quint8>> frames{{0x97, 0x41, 0x42, 0x7C}, {0x3C, 0xBE, 0x41}, {0x7C, 0x41, 0xBE}};
    QVector<quint32> words;
    for (const QVector<quint8> &frame : frames) {
        // Two records go ahead of the listed bytes: one that holds no byte and opens the frame,
        // then 0x55, the LIN sync byte.
        words << ByteRecordFields::Word(0, false, true, false, 0) << ByteRecordFields::Word(0x55, true, false, false, 0);
        // The last byte's record also carries the end mark, so the decoder can tell the checksum
        // from the data before it.
        for (int i = 0; i < frame.size(); ++i)
            words << ByteRecordFields::Word(frame[i], true, false, i == frame.size() - 1, 0);
    }
    f.Run(ProtocolBusFixture::Words(words));
}

// The holder owns the dialog and the returned pointer only borrows it, so the holder must outlive
// each use of the page. The result is null if the module made a dialog of another class. Callers
// declare the fixture first, so the dialog is destroyed before the module it was made from.
cLINSetDlg *Page(ProtocolBusFixture &f, std::unique_ptr<cCommonSetDlg> &holder)
{
    holder.reset(ProtocolModule_CreateSettingDlg(&f.module, 0));
    return qobject_cast<cLINSetDlg *>(holder.get());
}
} // namespace

// Each test builds its own fixture, so no parameter or filter setting passes from one test, or one
// data row, to the next.
class TestLINPanels : public QObject
{
    Q_OBJECT
private slots:
    void panelLayout();
    void applyHidesRows_data();
    void applyHidesRows();
    void clearShowsAllAndKeepsTheTexts();
    void settingPageOpensOnTheBlock();
    void settingPage_data();
    void settingPage();
    void settingDefault();
};

void TestLINPanels::panelLayout()
{
    ProtocolBusFixture f(kReportedId);
    // The factory returns a raw pointer without a parent to delete it, so the test takes ownership
    // here.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("LINFilterWidget"));
    QStringList labels;
    for (const char *name : {"m_stChkID", "m_stChkID_2", "m_stChkData"})
        labels << Child<QLabel>(panel.get(), name)->text();
    QCOMPARE(labels, (QStringList{"ID", "PID", "Data"}));
    // The field name doubles as the failure message, which tells which of the three edits was not
    // found.
    for (const char *name : {"m_edIDValue", "m_edPIDValue", "m_edDataValue"})
        QVERIFY2(Child<QLineEdit>(panel.get(), name), name);
}

// The last column has one letter per captured row, y for shown and n for hidden, in the order 97,
// 3C, 7C. A matching row is hidden, so identifier 3c gives "ynn".
void TestLINPanels::applyHidesRows_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");

    QTest::newRow("identifier 3c") << "3c" << "" << "" << true << "ynn";
    QTest::newRow("identifier 3C") << "3C" << "" << "" << true << "ynn";
    // One digit is not taken as 03: a field needs two hexadecimal digits to count, and with no
    // field left the filter goes off.
    QTest::newRow("3 alone sets no filter") << "3" << "" << "" << false << "yyy";
    QTest::newRow("3G sets no filter") << "3G" << "" << "" << false << "yyy";
    QTest::newRow("PID 97") << "" << "97" << "" << true << "nyy";
    // The first and third frames have 41 among their data. The second has it only as its checksum,
    // so its row stays.
    QTest::newRow("data 41, the checksum not tested") << "" << "" << "41" << true << "nyn";
    // Fields are judged one by one: "zz" and the single digit "4" set nothing, yet PID 7c still
    // enables the filter and hides the third row.
    QTest::newRow("junk beside a good field") << "zz" << "7c" << "4" << true << "yyn";
    QTest::newRow("empty panel disables the filter") << "" << "" << "" << false << "yyy";
}

void TestLINPanels::applyHidesRows()
{
    QFETCH(QString, id);
    QFETCH(QString, pid);
    QFETCH(QString, data);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    auto *filter = static_cast<cLINFilter *>(f.module.Filter());
    // A filter applied before: an empty panel must switch it off.
    filter->SetHides(cLINFilter::IdEntry, true, 0x17);
    filter->Block()[kEnabledOffset] = 1;
    // The panel is made after the earlier filter was stored, so it opens on that state; all three
    // fields are then overwritten, also with empty texts. Were the old 17 to survive, the first
    // row would be hidden where "ynn" is expected.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QLineEdit>(panel.get(), "m_edIDValue")->setText(id);
    Child<QLineEdit>(panel.get(), "m_edPIDValue")->setText(pid);
    Child<QLineEdit>(panel.get(), "m_edDataValue")->setText(data);
    panel->FilterApply();
    QCOMPARE(filter->Block()[kEnabledOffset] != 0, enabled);
    QCOMPARE(f.Shown(), shown);
}

void TestLINPanels::clearShowsAllAndKeepsTheTexts()
{
    ProtocolBusFixture f(kReportedId);
    Capture(f);
    auto *filter = static_cast<cLINFilter *>(f.module.Filter());
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    Child<QLineEdit>(panel.get(), "m_edIDValue")->setText(QStringLiteral("3c"));
    Child<QLineEdit>(panel.get(), "m_edDataValue")->setText(QStringLiteral("41"));
    panel->FilterApply();
    // A row is hidden as soon as one condition matches: data 41 takes the first row, identifier 3c
    // the other two.
    QCOMPARE(f.Shown(), QStringLiteral("nnn"));

    // A panel opened later shows what was typed.
    std::unique_ptr<cCommonFilterDlg> again(ProtocolModule_CreateFilterWidget(&f.module, 0));
    // This is a second widget, so the texts can only have come through the module they share, not
    // from the first panel's edits.
    QCOMPARE(Child<QLineEdit>(again.get(), "m_edIDValue")->text(), QStringLiteral("3c"));
    QCOMPARE(Child<QLineEdit>(again.get(), "m_edPIDValue")->text(), QString());
    QCOMPARE(Child<QLineEdit>(again.get(), "m_edDataValue")->text(), QStringLiteral("41"));

    again->FilterClear();
    QCOMPARE(f.Shown(), QStringLiteral("yyy"));
    QCOMPARE(Child<QLineEdit>(again.get(), "m_edIDValue")->text(), QString());
    // Clearing empties the field and shows the rows, but the ID condition itself stays set in the
    // filter.
    QVERIFY(filter->Hides(cLINFilter::IdEntry));

    // A block loaded from a page (no typed text) shows its value.
    QByteArray block(kFilterSize, '\0');
    // The block starts with its own size in bytes, followed here by zeros, so the ID and data
    // conditions are off.
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    block[kHidePidOffset] = 1;
    Block::Write<quint32>(block.data(), kPidValueOffset, 0x0A);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    // With the typed text removed, the panel has to build its text from the stored number: 0x0A
    // becomes "0a", two lowercase digits. The ID field stays empty rather than "00", because its
    // condition is off.
    filter->SetText(cLINFilter::PidEntry, QString());
    std::unique_ptr<cCommonFilterDlg> loaded(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QCOMPARE(Child<QLineEdit>(loaded.get(), "m_edPIDValue")->text(), QStringLiteral("0a"));
    QCOMPARE(Child<QLineEdit>(loaded.get(), "m_edIDValue")->text(), QString());
}

void TestLINPanels::settingPageOpensOnTheBlock()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cLINParam *>(f.module.Param());
    // Each value set here differs from what settingDefault() expects, so a page that opened on
    // defaults instead of the block would fail.
    param->SetField(kPolarityOffset, 1);
    param->SetField(kChecksumOffset, 1);
    param->SetField(kVersionOffset, 0);
    param->SetChannel(5);
    param->SetBaudRate(19200);
    std::unique_ptr<cCommonSetDlg> holder;
    cLINSetDlg *page = Page(f, holder);
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("LIN Settings"));
    // Folds a list into "texts:current index", so one comparison covers the entries, their order
    // and the selection. The order matters because the index is the number stored in the block.
    const auto items = [&](const char *name) {
        auto *list = Child<QComboBox>(page, name);
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return QStringLiteral("%1:%2").arg(texts.join(QLatin1Char(','))).arg(list->currentIndex());
    };
    QCOMPARE(items("m_cb_Polarity"), QStringLiteral("Low input,High input:1"));
    QCOMPARE(items("m_cb_Chksum"), QStringLiteral("Normal,Enhanced:1"));
    QCOMPARE(items("m_cb_Ver"), QStringLiteral("V1.3,V2.2:0"));
    QCOMPARE(page->ChannelWidget()->Channel(0), 5);
    QCOMPARE(page->ChannelWidget()->SignalLabel(0)->text(), QStringLiteral("LIN"));
    QCOMPARE(page->ChannelWidget()->CaptureChannelBits, 14);
    auto *combo = Child<QComboBox>(page->ChannelWidget(), "m_DataRateCombo");
    QVERIFY(combo);
    QStringList rates;
    for (int i = 0; i < combo->count(); ++i)
        rates << combo->itemText(i);
    QCOMPARE(rates.join(QLatin1Char(' ')), QStringLiteral("300 600 1200 2400 4800 9600 10400 19200 20000"));
    QCOMPARE(combo->currentText(), QStringLiteral("19200"));
    QVERIFY(page->ThresWidget()->isEnabled());
}

// The mask has the bit of the chosen channel: channel 3 gives 1 << 3 = 8. The notice is empty when
// the typed rate is used as it stands.
void TestLINPanels::settingPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("baud");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QString>("notice");

    QTest::newRow("600 is kept") << "600" << 0 << 600 << quint64(1) << "";
    QTest::newRow("300 is the lowest") << "300" << 3 << 300 << quint64(8) << "";
    QTest::newRow("6,000,000 is 5,000,000") << "6000000" << 0 << 5000000 << quint64(1)
                                            << "Baud rate 6000000 is outside 300 to 5000000; 5000000 is used.";
    QTest::newRow("200 is 300") << "200" << 0 << 300 << quint64(1)
                                << "Baud rate 200 is outside 300 to 5000000; 300 is used.";
    // A number out of range moves to the nearer limit, but text that is no number falls back to
    // the rate the block held, 19200, and the notice reports it as 0.
    QTest::newRow("junk keeps the stored rate") << "fast" << 0 << 19200 << quint64(1)
                                                << "Baud rate 0 is outside 300 to 5000000; 19200 is used.";
    QTest::newRow("channel 15") << "9600" << 15 << 9600 << (quint64(1) << 15) << "";
}

void TestLINPanels::settingPage()
{
    QFETCH(QString, typed);
    QFETCH(int, channel);
    QFETCH(int, baud);
    QFETCH(quint64, mask);
    QFETCH(QString, notice);
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cLINParam *>(f.module.Param());
    // The rate must be stored before the page is made, since the junk case expects the page to
    // return to it.
    param->SetBaudRate(19200);
    param->Block()[8] = 1; // a stored port flag: LIN never takes the port
    std::unique_ptr<cCommonSetDlg> holder;
    cLINSetDlg *page = Page(f, holder);
    Child<QComboBox>(page->ChannelWidget(), "m_DataRateCombo")->setEditText(typed);
    page->ChannelWidget()->SetChannel(0, channel);
    Child<QComboBox>(page, "m_cb_Polarity")->setCurrentIndex(1);
    Child<QComboBox>(page, "m_cb_Chksum")->setCurrentIndex(1);
    Child<QComboBox>(page, "m_cb_Ver")->setCurrentIndex(0);
    page->ThresWidget()->SetThreshold(2000);
    // Takes the widgets' values into the parameter block; the checks below read that block, not
    // the page.
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(Block::Read<qint32>(b, kChannelOffset), channel);
    QCOMPARE(Block::Read<quint64>(b, 32), mask);
    QCOMPARE(Block::Read<quint64>(b, 40), quint64(0));
    QCOMPARE(Block::Read<qint32>(b, kModeCodeOffset), 5);
    QCOMPARE(Block::Read<qint32>(b, kBaudOffset), baud);
    // The rate is held a second time as an unsigned number, and ten times the rate stands at
    // offset 16. Both follow the corrected rate, not the typed one: 6000000 typed gives 5000000
    // here and 50000000 there.
    QCOMPARE(Block::Read<quint32>(b, 24), quint32(baud));
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(baud) * 10);
    QCOMPARE(Block::Read<qint32>(b, kPolarityOffset), 1);
    QCOMPARE(Block::Read<qint32>(b, kChecksumOffset), 1);
    QCOMPARE(Block::Read<qint32>(b, kVersionOffset), 0);
    // Compared with what the widget reports rather than with 2000, so the test holds even if the
    // widget adjusts the value it is given.
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(page->ThresWidget()->Threshold()));
    QCOMPARE(page->BaudNotice(), notice);
    QCOMPARE(Child<QLabel>(page, "m_lbBaudNotice")->text(), notice);
}

void TestLINPanels::settingDefault()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cLINParam *>(f.module.Param());
    param->SetField(kPolarityOffset, 1);
    param->SetField(kVersionOffset, 0);
    param->SetChannel(7);
    param->SetBaudRate(19200);
    std::unique_ptr<cCommonSetDlg> holder;
    cLINSetDlg *page = Page(f, holder);
    // Resets the page's widgets; SettingOK() then has to carry them into the block before it is
    // read. Version goes back to 1, which is V2.2, and 9600 baud gives 96000 at offset 16.
    page->SettingDefault();
    page->SettingOK();
    const quint8 *b = param->Block();
    QCOMPARE(Block::Read<qint32>(b, kChannelOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kPolarityOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kChecksumOffset), 0);
    QCOMPARE(Block::Read<qint32>(b, kVersionOffset), 1);
    QCOMPARE(Block::Read<qint32>(b, kBaudOffset), 9600);
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(96000));
    QCOMPARE(Block::Read<quint16>(b, 10), quint16(page->ThresWidget()->Threshold()));
    QCOMPARE(page->ThresWidget()->Threshold(), 1600);
}

// The .moc include after this line supplies the meta-object code of a Q_OBJECT class defined in a
// .cpp; without it the test does not link.
LUMIDEX_TEST_MAIN(TestLINPanels)
#include "TestLINPanels.moc"
