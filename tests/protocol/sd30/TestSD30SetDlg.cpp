// The SD 3.0 settings page offscreen, as a table of blocks: the bytes a
// block holds before, what the user does on the page, whether OK runs
// SettingOK, and the bytes (and widget texts) after. Without OK only what
// the page stores at once may change. The storage trigger dialogs are
// doubles over prepared bytes; the supply range dialog is the real one.

#include "ModalDriver.h"
#include "StoragePageNotation.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/ui/cSD30SetDlg.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/core/TuningSetting.h"
#include "storage/ui/KDN_TunningDlg.h"
#include "storage/ui/cVoltChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cstddef>
#include <cstring>
#include <memory>

using namespace SD30Layout;
namespace Block = ProtocolConfigBlock;

namespace {
using namespace StoragePageNotation;

// CMD17 in the SD command list ("CMD 17 - READ_SINGLE_BLOCK").
constexpr qint8 kCmd17Entry = 16;

// The shared steps, and the SD page's own: "thres mV", "default",
// "dialogs accept" / "dialogs cancel" (registers the doubles).
void Act(cSD30SetDlg &page, const QString &step)
{
    if (StoragePageNotation::Act(page, step))
        return;
    const QStringList w = step.split(QLatin1Char(' '));
    if (w[0] == QLatin1String("thres")) {
        page.ThresWidget()->SetThreshold(qint16(w[1].toInt()));
    } else if (w[0] == QLatin1String("default")) {
        page.SettingDefault();
    } else if (w[0] == QLatin1String("dialogs")) {
        RegisterDoubles(w[1] == QLatin1String("accept") ? 1 : 0, false, kCmd17Entry);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}
} // namespace

class TestSD30SetDlg : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void block_data();
    void block();
    void supplyRangeStoredInOrder();
    void tuningRunKeepsItsThreshold();
};

void TestSD30SetDlg::cleanup()
{
    StorageTrigDialogs::Register({}, {});
}

void TestSD30SetDlg::block_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown"); // "NAME=text;NAME=text"

    // What every page writes at once: the sample rate, and with no trigger
    // flag set the cleared command list index.
    const QString oneGHz = QStringLiteral("16:8=1000000000 ");
    const QString atOnce = oneGHz + QStringLiteral("15788:4=-1 ");

    // The pieces shared with the other storage page, over the SD offsets.
    AddSharedPageRows({{"on", "520"},
                       {"kind", "556"},
                       {"group", "560"},
                       {"cmd", "561"},
                       {"data", "566"},
                       {"end", "569"},
                       {"crc7", "570"},
                       {"crc16", "571"},
                       {"vcc", "573"},
                       {"lenOn", "508"},
                       {"len", "512"},
                       {"entry", QString::number(kCmd17Entry)}},
                      oneGHz);

    // Sample rate: 2 GHz only when stored; anything else is 1 GHz at once.
    QTest::newRow("2.4 GHz opens 1 GHz, stored at once")
        << "16:8=2400000000" << QStringList{} << false << atOnce << "m_cbSampleRate=1 GHz";
    QTest::newRow("2 GHz stays") << "16:8=2000000000" << QStringList{} << true << "16:8=2000000000"
                                 << "m_cbSampleRate=2 GHz";
    QTest::newRow("2 GHz chosen") << "16:8=1000000000" << QStringList{"combo m_cbSampleRate 1"} << true
                                  << "16:8=2000000000 648:8=2000000000"
                                  << "m_cbSampleRate=2 GHz";

    // Block size in 16-byte units: an item 0-3, else "512" at OK.
    QTest::newRow("block size 256") << "496:4=16" << QStringList{} << true << "496:4=16 628:4=256"
                                    << "m_cbDataBlk=256";
    QTest::newRow("block size above 39 stores 32") << "496:4=40" << QStringList{} << true << "496:4=32"
                                                   << "m_cbDataBlk=512";
    QTest::newRow("block size below 8 stores 32") << "496:4=7" << QStringList{} << true << "496:4=32"
                                                  << "m_cbDataBlk=512";

    // Channels: the words a page wrote are shown; the map follows only the
    // lines the user moved (the probe's 50, 51, 48 stay), the mask the six
    // lines' channels in the map.
    QTest::newRow("channel 20 sets mask bit 20")
        << "" << QStringList{"spin m_sbDATA0 20"} << true
        << "32:8=0x3E000000100000 40:8=0 15796:4=0 15800:4=1 15804:4=20 15808:4=3 15812:4=4 15816:4=5 "
           "400:2=50 402:2=51 404:2=20 424:2=28 406:2=49"
        << "m_sbDATA0=20";
    QTest::newRow("unmoved channels keep the map")
        << "" << QStringList{} << true
        << "32:8=0x3F000000000000 15796:4=0 15800:4=1 15816:4=5 400:2=50 402:2=51 422:2=59"
        << "m_sbCLK=0;m_sbDATA3=5";
    QTest::newRow("stored words shown")
        << "15796:4=7 15800:4=8 15804:4=9 15808:4=10 15812:4=11 15816:4=12" << QStringList{} << true
        << "15796:4=7 15800:4=8 15816:4=12 32:8=0x3F000000000000 400:2=50 402:2=51"
        << "m_sbCLK=7;m_sbCMD=8;m_sbDATA0=9;m_sbDATA1=10;m_sbDATA2=11;m_sbDATA3=12";
    QTest::newRow("a word out of range shows its line")
        << "15796:4=7 15800:4=40 15804:4=9 15808:4=10 15812:4=11 15816:4=-3" << QStringList{} << true
        << "15800:4=1 15816:4=5 402:2=51"
        << "m_sbCLK=7;m_sbCMD=1;m_sbDATA3=5";
    QTest::newRow("no page wrote the words")
        << "15816:4=52" << QStringList{} << false << atOnce + "15796:4=0 15816:4=52"
        << "m_sbCLK=0;m_sbCMD=1;m_sbDATA3=5";
    QTest::newRow("CLK moved has no read side") << "" << QStringList{"spin m_sbCLK 9"} << true
                                                << "400:2=9 420:2=255 402:2=51 676:4=9 684:4=9 708:4=51"
                                                << "m_sbCLK=9";

    // Bus width 1 or 4 bits: 3 or 6 lines, DDR adding none.
    QTest::newRow("1 bit") << "" << QStringList{"combo m_cbDataPins 0"} << true
                           << "504:4=0 582:2=3 468:4=0 624:4=0"
                           << "m_cbDataPins=1";
    QTest::newRow("1 bit DDR") << "" << QStringList{"combo m_cbDataPins 0", "click m_ckDDR"} << true
                               << "504:4=0 582:2=3 468:4=1"
                               << "m_ckDDR=on";
    QTest::newRow("4 bits") << "504:4=0" << QStringList{"combo m_cbDataPins 1"} << true
                            << "504:4=1 582:2=6 624:4=1"
                            << "m_cbDataPins=4";
    QTest::newRow("4 bits DDR") << "468:4=1" << QStringList{} << true << "504:4=1 582:2=6 468:4=1"
                                << "m_ckDDR=on";
    QTest::newRow("bus width 2 opens 4 bits") << "504:4=2" << QStringList{} << true << "504:4=1 582:2=6"
                                              << "m_cbDataPins=4";
    QTest::newRow("bus width -1 opens 4 bits") << "504:4=-1" << QStringList{} << false << atOnce + "504:4=-1"
                                               << "m_cbDataPins=4";

    QTest::newRow("multi-block filter always 0") << "15792:1=1" << QStringList{} << true << "15792:1=0"
                                                 << "";

    // Trigger flags.
    QTest::newRow("group clicked on")
        << "" << QStringList{"click m_TrigOn", "click m_gpTrig_CD"} << true
        << "520:1=1 560:1=1 561:1=1 566:1=0 556:4=0 15480:1=1 15481:1=0x40 15498:1=0xC0"
        << "m_btnTrig_CD=Any Command";
    QTest::newRow("group off writes nothing at once")
        << "520:1=1 560:1=1 561:1=1 15480:1=1" << QStringList{"click m_gpTrig_CD"} << false
        << oneGHz + "560:1=1 561:1=1 556:4=0"
        << "m_gpTrig_CD=off;m_btnTrig_CD=...";
    QTest::newRow("kind out of range") << "556:4=9" << QStringList{} << false << atOnce + "556:4=-1"
                                       << "";

    // The trigger dialogs: nothing opens until they are registered.
    QTest::newRow("command dialog not registered")
        << "520:1=1 560:1=1 561:1=1" << QStringList{"click m_btnTrig_CD"} << false
        << oneGHz + "15480:1=1 15481:1=0x40 15498:1=0xC0 15788:4=0 556:4=0"
        << "m_btnTrig_CD=Any Command";
    QTest::newRow("command dialog cancelled")
        << "520:1=1 560:1=1 561:1=1" << QStringList{"dialogs cancel", "click m_btnTrig_CD"} << false
        << oneGHz + "15480:1=1 15481:1=0x40 15498:1=0xC0 15788:4=0 556:4=0"
        << "m_btnTrig_CD=Any Command";

    // The supply.
    QTest::newRow("supply A1") << "500:4=0" << QStringList{} << true << "500:4=0"
                               << "m_gpV=on;m_rbV1=on";
    QTest::newRow("supply A0") << "500:4=1" << QStringList{} << true << "500:4=1"
                               << "m_gpV=on;m_rbV0=on";
    QTest::newRow("supply none") << "500:4=-1" << QStringList{} << true << "500:4=-1"
                                 << "m_gpV=off;m_rbV0=on";
    QTest::newRow("supply out of range") << "500:4=7" << QStringList{} << true << "500:4=-1"
                                         << "m_gpV=off";
    QTest::newRow("supply switched on") << "500:4=-1" << QStringList{"click m_gpV"} << true << "500:4=1"
                                        << "";

    // Threshold: the probe slot's, into the tuning record too.
    QTest::newRow("threshold slot A")
        << "56:1=2 10:2=1100 12:2=700" << QStringList{} << true << "10:2=1100 12:2=700 632:4=1100"
        << "";
    QTest::newRow("threshold slot B")
        << "56:1=3 10:2=1000 12:2=900" << QStringList{} << true << "10:2=900 12:2=900 632:4=900"
        << "";
    QTest::newRow("threshold edited")
        << "56:1=2" << QStringList{"thres 1050"} << true << "10:2=1050 632:4=1050"
        << "";

    // Tuning values and the record.
    QTest::newRow("tuning values")
        << "864:1=1 664:1=5 665:1=3 472:4=9 476:4=9 440:2=7 576:4=1 580:1=1 8:1=1 40:8=5 464:4=0"
        << QStringList{} << true
        << "472:4=0 476:4=0 480:4=3 488:4=3 484:4=5 492:4=5 660:1=0 661:1=5 662:1=0 663:1=3 664:1=5 665:1=3 "
           "516:4=1 644:4=1 636:4=1 640:4=0 657:1=1 672:4=1 60:4=1 8:1=0 40:8=0 464:4=4 57:1=1"
        << "";
    QTest::newRow("default taps while untuned, the page's threshold kept")
        << "864:1=0 632:4=1234 668:4=17 56:1=2 10:2=950" << QStringList{} << false
        << atOnce + "632:4=950 668:4=0 852:4=3"
        << "";
    QTest::newRow("tuned record kept")
        << "864:1=1 632:4=1234 668:4=17" << QStringList{} << false << atOnce + "632:4=1234 668:4=17"
        << "";
    QTest::newRow("second default probe's taps")
        << "864:1=1 240:1=1 356:1=1 852:4=3" << QStringList{} << true << "852:4=4 864:1=1"
        << "";
    QTest::newRow("custom probe's taps") << "864:1=1 240:1=0 852:4=3" << QStringList{} << true << "852:4=0"
                                         << "";

    // Cancel: the page's edits stay on the page.
    QTest::newRow("Cancel")
        << ""
        << QStringList{"click m_ckDDR",         "spin m_sbCLK 9", "click m_TrigOn", "combo m_cbDataPins 0",
                       "click m_Trig_Err_CRC7", "click m_gpV",    "thres 1000",     "click m_Filter_DATA"}
        << false
        << atOnce + "468:4=0 15796:4=0 400:2=50 520:1=0 504:4=1 582:2=6 570:1=0 500:4=-1 10:2=800 508:1=0"
        << "";
}

void TestSD30SetDlg::block()
{
    QFETCH(QString, before);
    QFETCH(QStringList, steps);
    QFETCH(bool, ok);
    QFETCH(QString, after);
    QFETCH(QString, shown);

    TestHome home;
    cSD30Param param;
    quint8 *b = param.Block();
    for (const BlockField &f : Fields(before))
        WriteField(b, f);
    const QByteArray opened(reinterpret_cast<const char *>(b), kParamRoom);
    const bool tuned = b[kTunedOffset] != 0;

    auto page = std::make_unique<cSD30SetDlg>(&param);
    for (const QString &step : steps) {
        Act(*page, step);
        if (QTest::currentTestFailed())
            return;
    }
    if (ok)
        page->SettingOK();

    VerifyFields(b, after);
    if (QTest::currentTestFailed())
        return;
    VerifyShown(*page, shown);
    if (QTest::currentTestFailed())
        return;
    if (ok)
        return;
    // Without OK only the listed bytes (and, before any accepted tuning run,
    // the record the default taps go into) may have changed.
    VerifyOnlyListedChanged(b, opened, after, kTuningOffset, tuned ? kTuningOffset : kTunedOffset);
}

void TestSD30SetDlg::supplyRangeStoredInOrder()
{
    // The dialog's Default puts its first handle at 70 % and its second at
    // 30 %: the limits come back high first.
    cSD30Param param;
    param.SetByte(kVccDropTriggerOffset, 1);
    cSD30SetDlg page(&param);
    onNextModalOf<cVoltChk>([](cVoltChk *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("bnDefault"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    page.findChild<QPushButton *>(QStringLiteral("m_btnTrig_VccDrop"))->click();
    QCOMPARE(param.Field(kVccLowOffset), 120);
    QCOMPARE(param.Field(kVccHighOffset), 280);
    QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("m_btnTrig_VccDrop"))->text(),
             QStringLiteral("1.2 V - 2.8 V"));

    // Cancel keeps the limits.
    onNextModalOf<cVoltChk>([](cVoltChk *dialog) { dialog->reject(); });
    page.EditVccDropRange();
    QCOMPARE(param.Field(kVccLowOffset), 120);
    QCOMPARE(param.Field(kVccHighOffset), 280);
}

void TestSD30SetDlg::tuningRunKeepsItsThreshold()
{
    // A tuning run's threshold becomes the page's, so OK keeps it in the
    // record and the block instead of the threshold the page opened with.
    TestHome home;
    cSD30Param param;
    cSD30SetDlg page(&param);
    onNextModalOf<KDN_TunningDlg>([](KDN_TunningDlg *dialog) {
        dialog->findChild<QSlider *>(QStringLiteral("horizontalSlider_2"))->setValue(95);
        dialog->findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    page.findChild<QPushButton *>(QStringLiteral("m_btnTuning"))->click();
    QCOMPARE(int(param.Byte(kTunedOffset)), 1);
    QCOMPARE(page.ThresWidget()->Threshold(), 950);
    page.SettingOK();
    QCOMPARE(param.Field(kTuningOffset + int(offsetof(TuningSetting, threshold))), 950);
    QCOMPARE(int(Block::Read<qint16>(param.Block(), Block::Threshold1Offset)), 950);
}

LUMIDEX_TEST_MAIN(TestSD30SetDlg)
#include "TestSD30SetDlg.moc"
