// The eMMC settings page offscreen, as a table of blocks: the bytes a block
// holds before (over the module's defaults), what the user does on the
// page, whether OK runs SettingOK, and the bytes (and widget texts) after.
// Without OK only what the page stores at once may change. The storage
// trigger dialogs are doubles over prepared bytes.

#include "StoragePageNotation.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/emmc/ui/cEMMCSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace EMMCLayout;
using namespace StoragePageNotation;

namespace {
// CMD17 in the eMMC command list ("CMD 17 - READ_SINGLE_BLOCK").
constexpr qint8 kCmd17Entry = 19;

// The shared steps, and "default", "dialogs accept" / "dialogs cancel".
void Act(cEMMCSetDlg &page, const QString &step)
{
    // The call is qualified because the plain name would choose this overload again and never end.
    // The shared function returns true for a step it has done, so only the others go on to the
    // words below.
    if (StoragePageNotation::Act(page, step))
        return;
    const QStringList w = step.split(QLatin1Char(' '));
    if (w[0] == QLatin1String("default"))
        page.SettingDefault();
    else if (w[0] == QLatin1String("dialogs"))
        RegisterDoubles(w[1] == QLatin1String("accept") ? 1 : 0, true, kCmd17Entry);
    else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// The default probe's map with RST_n and the two spare entries unconnected.
const QString kProbeMapNoRst = QStringLiteral("440:2=255 442:2=255 444:2=255 ");
} // namespace

class TestEMMCSetDlg : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void block_data();
    void block();
    void form();
};

// Runs after every data row and after form. The dialog doubles and the channel widget factory are
// registered for the whole process, so those of one row would otherwise stay in force for the
// next, and form needs the factory null to see the page make its own widget.
void TestEMMCSetDlg::cleanup()
{
    StorageTrigDialogs::Register({}, {});
    cCommonSetDlg::SetStorageChannelWidgetFactory(nullptr);
}

void TestEMMCSetDlg::block_data()
{
    // Bytes are written offset:size=value, so 512:4=1 is four bytes at 512 holding 1. These are
    // laid over the defaults before the page opens.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("steps");
    // With false the page is left without OK, and a byte that changed but isn't listed in the next
    // column fails the row, apart from the tuning range that block() allows.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown"); // "NAME=text;NAME=text"

    // The pieces shared with the other storage page, over the eMMC offsets.
    AddSharedPageRows({{"on", "528"},
                       {"kind", "564"},
                       {"group", "568"},
                       {"cmd", "569"},
                       {"data", "570"},
                       {"end", "573"},
                       {"crc7", "574"},
                       {"crc16", "575"},
                       {"vcc", "576"},
                       {"lenOn", "516"},
                       {"len", "520"},
                       {"entry", QString::number(kCmd17Entry)}},
                      QString());

    // The CMD/DATA group and the error checks reach the block when clicked.
    QTest::newRow("group clicked on writes its flag at once")
        << "" << QStringList{"click m_TrigOn", "click m_gpTrig_CD"} << false
        << "568:1=1 564:4=0 15480:1=1 15481:1=0x40 15498:1=0xC0"
        << "m_btnTrig_CD=Any Command;m_TrigOn=on";
    QTest::newRow("group clicked off writes at once, the radios kept")
        << "528:1=1 568:1=1 569:1=1 15480:1=1" << QStringList{"click m_gpTrig_CD"} << false
        << "568:1=0 569:1=1 564:4=0"
        << "m_gpTrig_CD=off;m_rbTrig_CMD=on;m_btnTrig_CD=...";
    QTest::newRow("command dialog cancelled")
        << "528:1=1 568:1=1 569:1=1" << QStringList{"dialogs cancel", "click m_btnTrig_CD"} << false
        << "15480:1=1 15481:1=0x40 15498:1=0xC0 15788:4=-1 564:4=0"
        << "m_btnTrig_CD=Any Command";

    // Errors and the supply drop: the error checks reach the block at once.
    QTest::newRow("error checks stored at once")
        << "528:1=1" << QStringList{"click m_Trig_Err_END", "click m_Trig_Err_CRC7", "click m_Trig_Err_CRC16"}
        << false << "573:1=1 574:1=1 575:1=1"
        << "";

    // Supply detection.
    QTest::newRow("supply A1") << "508:4=0" << QStringList{} << true << "504:1=1 508:4=0"
                               << "m_gpV=on;m_rbV1=on";
    // The stored number runs against the button names: 0 is m_rbV1 and 1 is m_rbV0. The flag at
    // 504 follows from it and becomes 1 for either, although the row doesn't set it before.
    QTest::newRow("supply A0") << "508:4=1" << QStringList{} << true << "504:1=1 508:4=1"
                               << "m_gpV=on;m_rbV0=on";
    QTest::newRow("supply none") << "508:4=-1 504:1=1" << QStringList{} << true << "504:1=0 508:4=-1"
                                 << "m_gpV=off;m_rbV0=on";
    // 7 is neither 0 nor 1, so it is stored back as -1 and the flag at 504 is cleared.
    QTest::newRow("supply out of range stores none")
        << "508:4=7 504:1=1" << QStringList{} << true << "504:1=0 508:4=-1"
        << "m_gpV=off";

    // Data-length and multi-block filters.
    QTest::newRow("multi-block filter kept") << "15792:1=1" << QStringList{} << true << "15792:1=1"
                                             << "cbSC=on";
    QTest::newRow("multi-block filter cleared")
        << "15792:1=1" << QStringList{"click cbSC"} << true << "15792:1=0"
        << "cbSC=off";

    // Bus width and DDR: the lines (one more with DDR), HS400 only at 8 bits,
    // and the tuning mode that follows the lines chosen.
    QTest::newRow("1 bit") << "512:4=1" << QStringList{"combo m_cbDataPins 0"} << true
                           << "512:4=0 582:2=3 468:4=0 472:4=0 672:4=1"
                           << "m_cbDataPins=1";
    // The line count at 582 is the data lines plus two, and one more with DDR: 1 + 2 + 1 = 4 here,
    // against 3 without. The tuning mode at 672 is 1 for 1 and 4 bits alike.
    QTest::newRow("1 bit DDR") << "" << QStringList{"combo m_cbDataPins 0", "click m_ckDDR"} << true
                               << "512:4=0 582:2=4 468:4=1 672:4=1"
                               << "m_ckDDR=on";
    QTest::newRow("4 bits DDR") << "512:4=1 468:4=1" << QStringList{} << true
                                << "512:4=1 582:2=7 468:4=1 472:4=0 672:4=1"
                                << "m_cbDataPins=4;m_ckDDR=on";
    // Index 2 is 8 bits, so there are 8 + 2 = 10 lines and the tuning mode is 2. The flag at 472
    // is set although DDR is off; DDR raises the mode to 3 in the next row.
    QTest::newRow("8 bits: HS200 tuning, HS400 flagged")
        << "512:4=0 582:2=3" << QStringList{"combo m_cbDataPins 2"} << true
        << "512:4=2 582:2=10 472:4=1 644:4=1 672:4=2"
        << "m_cbDataPins=8";
    QTest::newRow("8 bits DDR: HS400 tuning")
        << "512:4=2 468:4=1 582:2=3" << QStringList{} << true << "512:4=2 582:2=11 472:4=1 672:4=3"
        << "";
    // m_HS400 is hidden on the page, as form checks, but a click from code still reaches it. It
    // sets width and DDR together and so ends in the same bytes as the row above.
    QTest::newRow("HS400 chooses 8 bits and DDR")
        << "512:4=0" << QStringList{"click m_HS400"} << true << "512:4=2 468:4=1 472:4=1 582:2=11 672:4=3"
        << "m_cbDataPins=8;m_ckDDR=on";
    // The width list has indexes 0 to 2, so 5 fits none; the page falls back to index 1, which
    // gives 4 + 2 = 6 lines.
    QTest::newRow("bus width out of range opens 4 bits")
        << "512:4=5" << QStringList{} << true << "512:4=1 582:2=6"
        << "m_cbDataPins=4";
    QTest::newRow("block size always 512 bytes") << "500:4=8" << QStringList{} << true << "500:4=32 628:4=512"
                                                 << "m_cbDataBlk=512";

    // BOOT and 3-pin options, into the tuning record too.
    QTest::newRow("BOOT options and 3 pins")
        << "578:1=1 579:1=1 580:1=1" << QStringList{} << true << "578:1=1 579:1=1 580:1=1 636:4=1 640:4=1"
        << "m_chk_retainBOOT=on;m_chk_BootNack=on;m_3PinMode=on";

    // Probe and channels.
    QTest::newRow("default probe: its lines, 8 up derived, slot B")
        << "240:1=1 56:1=0 " + kProbeMapNoRst << QStringList{} << true
        << "240:1=1 56:1=1 577:1=1 524:4=0 32:8=0xffff40d000000000 400:2=39 402:2=55 404:2=48 418:2=52 "
           "420:2=36 "
           "422:2=63 424:2=56 438:2=60 676:4=39 684:4=39 692:4=36 708:4=55 716:4=63 724:4=48 732:4=56 "
           "656:1=1 657:1=1 658:1=0 659:1=255 852:4=1"
        << "";
    // The loop sets the 23 two-byte entries from 400 to 444 to 255, unconnected. The leads are
    // appended after it, so their values reach the same offsets later and win.
    QString laMap = QStringLiteral("240:1=0 244:4=1 ");
    for (int i = 0; i < 23; ++i)
        laMap += QStringLiteral("%1:2=255 ").arg(400 + 2 * i);
    laMap += QStringLiteral("400:2=3 402:2=4 404:2=5 440:2=7");
    // The channel mask at 32 has one bit for each lead: channels 3, 4, 5 and 7 give 8 + 16 + 32 +
    // 128 = B8h. RST_n also shows at 658 as a flag and at 659 as its channel, 7.
    QTest::newRow("LA leads on slot A with RST_n")
        << laMap << QStringList{} << true
        << "240:1=0 244:4=1 56:1=2 577:1=0 524:4=1 32:8=0xb8 400:2=3 402:2=4 404:2=5 422:2=255 440:2=7 "
           "656:1=0 657:1=0 658:1=1 659:1=7 852:4=0"
        << "m_CustomChannel=on";
    // The two values change places: 950 goes from 632 to 10 and 12, while the 1200 that stood at
    // 12 goes to 632. Storing one before the other has been read would leave both the same.
    QTest::newRow("threshold: the tuning record's, the widget's into the record")
        << "864:1=1 632:4=950 56:1=3 12:2=1200 10:2=700 240:1=1" << QStringList{} << true
        << "10:2=950 12:2=950 632:4=1200"
        << "";
    QTest::newRow("secondary I/O lines join the mask")
        << "248:1=1 252:4=1 16:8=500000000" << QStringList{} << true
        << "248:1=1 252:4=1 32:4=0xFFFFFFFF 16:8=500000000 648:8=500000000"
        << "m_cbSampleRare=500 MHz";
    // The decode choice 0 isn't kept at 2 GHz: 252 turns to 1 and m_LA_Decode_2 is on, while the
    // flag at 248 stays set.
    QTest::newRow("secondary NAND decode at 2 GHz becomes I/O lines")
        << "248:1=1 252:4=0 16:8=2000000000" << QStringList{} << true << "248:1=1 252:4=1"
        << "m_cbLAMode=on;m_LA_Decode_2=on";
    QTest::newRow("2.4 GHz is not offered: 2 GHz")
        << "16:8=2400000000" << QStringList{} << true << "16:8=2000000000 648:8=2000000000"
        << "m_cbSampleRare=2    GHz";

    // Tuning values and the record.
    QTest::newRow("tuning values")
        << "864:1=1 664:1=5 665:1=3 476:4=9 480:4=9 8:1=1 464:4=0" << QStringList{} << true
        << "476:4=0 480:4=0 484:4=3 492:4=3 488:4=5 496:4=5 660:1=0 661:1=5 662:1=0 663:1=3 664:1=5 665:1=3 "
           "628:4=512 464:4=4 8:1=0 57:1=1 500:4=32"
        << "";
    // Opening the page is enough, without OK: with 864 at 0 the old 1234 and 17 give way to 800
    // and 0. The next row has 864 at 1 and keeps both.
    QTest::newRow("default taps while untuned")
        << "864:1=0 668:4=17 632:4=1234" << QStringList{} << false << "57:1=1 632:4=800 668:4=0"
        << "";
    // The embedded tuning dialog takes the eMMC width at once.
    QTest::newRow("tuned record kept")
        << "864:1=1 632:4=1234 668:4=17" << QStringList{} << false << "57:1=1 632:4=1234 668:4=17 624:4=2"
        << "";

    // Defaults: on the widgets, stored on OK; "No BOOT ACK sent" stays.
    QTest::newRow("Default")
        << "579:1=1 578:1=1 580:1=1 15792:1=1 512:4=2 468:4=1 516:1=1 520:4=4 240:1=0 248:1=1 252:4=1"
        << QStringList{"default"} << true
        << "579:1=1 578:1=0 580:1=0 15792:1=0 512:4=1 468:4=0 582:2=6 516:1=0 520:4=256 240:1=1 248:1=0 "
           "472:4=0"
        << "m_cbFilter_DATA=256;m_DefaultChannel=on";

    // Cancel: the page's edits stay on the page.
    QTest::newRow("Cancel") << "528:1=0" << QStringList{"combo m_cbDataPins 0",   "click m_ckDDR",
                                                        "click m_TrigOn",         "click m_gpV",
                                                        "click m_Filter_DATA",    "click cbSC",
                                                        "click m_3PinMode",       "click m_chk_BootNack",
                                                        "combo m_cbSampleRare 2", "click m_CustomChannel"}
                            << false << "57:1=1"
                            << "";
}

void TestEMMCSetDlg::block()
{
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(bool, ok);
    QFETCH(QString, after);
    QFETCH(QString, shown);

    TestHome home;
    // This comes before the page is made, because the comparison right after construction expects
    // the storage widget to be in the page already.
    KDN_ChannelWidget::InstallForSettingsPages();
    // The page works on this object through a pointer, so it is declared first: locals are
    // destroyed in reverse order, and the page goes before its parameters.
    cEMMCParam param;
    quint8 *b = param.Block();
    for (const BlockField &f : Fields(before))
        WriteField(b, f);
    // The bytes are copied before the page opens, so whatever its constructor writes counts as a
    // change too. The tuned flag is read at the same moment, as it has to tell the state the page
    // was opened with.
    const QByteArray opened(reinterpret_cast<const char *>(b), kParamSize);
    const bool tuned = b[kTunedOffset] != 0;

    auto page = std::make_unique<cEMMCSetDlg>(&param);
    QCOMPARE(page->ProbeChannels(), page->StorageChannelWidget());
    for (const QString &step : steps) {
        Act(*page, step);
        // A failure macro in a helper returns from the helper alone, so the test has to ask after
        // each step and stop by itself; later failures would only follow from the first.
        if (QTest::currentTestFailed())
            return;
    }
    if (ok)
        page->SettingOK();

    VerifyFields(b, after);
    if (QTest::currentTestFailed())
        return;
    VerifyShown(*page, shown);
    // OK may store fields that the row doesn't list, so the check on unlisted bytes is for rows
    // without OK.
    if (ok || QTest::currentTestFailed())
        return;
    // Without OK only the listed bytes (and, before any accepted tuning run,
    // the record the default taps go into) may have changed.
    VerifyOnlyListedChanged(b, opened, after, kTuningOffset, tuned ? kTuningOffset : kTunedOffset);
}

void TestEMMCSetDlg::form()
{
    TestHome home;
    cEMMCParam param;
    cEMMCSetDlg page(&param);
    QCOMPARE(page.objectName(), QStringLiteral("cEMMCSetDlg"));
    // Without the storage subsystem installed the page makes its own.
    QVERIFY(page.ProbeChannels());
    QVERIFY(!page.ProbeChannels()->isHidden());
    QCOMPARE(page.ProbeChannels()->Protocol(), int(KDN_ChannelWidget::Emmc));
    QCOMPARE(page.ChannelWidget()->CaptureChannelBits, 28);
    // isHidden tells whether a widget was itself hidden, so it works on a page that is never
    // shown, where isVisible would be false for all. findChild gives null for an unknown name and
    // the call on it would crash, so a renamed widget has to be renamed here too.
    for (const char *hidden : {"m_chk_TrigIn", "m_cbDataBlk", "m_HS400", "label_2", "label_7"})
        QVERIFY2(page.findChild<QWidget *>(QLatin1String(hidden))->isHidden(), hidden);
    const struct
    {
        const char *name;
        const char *text;
    } texts[] = {
        {"m_Filter_DATA", "Data Length >"},
        {"cbSC", "Number of blocks > 1 ( SC > 1 )"},
        {"m_Trig_VccDrop", "VCC Drop"},
        {"m_chk_BootNack", "No BOOT ACK sent"},
        {"m_chk_retainBOOT", "Retain BUS mode settings after BOOT"},
        {"m_3PinMode", "3 Pin mode (CMD, CLK, DATA0)"},
        {"pbCustomCmd", "Vendor CMD"},
        {"m_btnTuning", "Tuning settings"},
        {"m_ckDDR", "DDR mode"},
        {"m_CustomChannel", "Custom eMMC"},
        {"m_DefaultChannel", "eMMC Probe"},
    };
    for (const auto &t : texts)
        QCOMPARE(page.findChild<QAbstractButton *>(QLatin1String(t.name))->text(), QLatin1String(t.text));
    for (const auto &g : {std::make_pair("m_Filter", "Filter"), std::make_pair("groupBox_2", "Option"),
                          std::make_pair("groupBox_3", "BOOT settings"),
                          std::make_pair("groupBox", "BUS mode settings at BOOT"),
                          std::make_pair("m_gpV", "VCC detect channel")})
        QCOMPARE(page.findChild<QGroupBox *>(QLatin1String(g.first))->title(), QLatin1String(g.second));
    QStringList pins;
    auto *pinsBox = page.findChild<QComboBox *>(QStringLiteral("m_cbDataPins"));
    for (int i = 0; i < pinsBox->count(); ++i)
        pins << pinsBox->itemText(i);
    // The inner parentheses keep the commas of the list from splitting the arguments of the macro.
    QCOMPARE(pins, (QStringList{"1", "4", "8"}));
    // Opening the page changes nothing the user sees as changed.
    QVERIFY(!page.IsChanged());
    page.findChild<QAbstractButton *>(QStringLiteral("m_3PinMode"))->click();
    QVERIFY(page.IsChanged());
    // The Vendor CMD button does nothing.
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    page.findChild<QAbstractButton *>(QStringLiteral("pbCustomCmd"))->click();
    QVERIFY(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize) == before);
}

// The page is made of widgets, which need a full QApplication, so this test can't use the GUI-less
// main.
LUMIDEX_TEST_MAIN(TestEMMCSetDlg)
#include "TestEMMCSetDlg.moc"
