// The SD / eMMC data trigger dialog (defaults, protocol rules, typed lengths
// and times, the probe button) and the probe dialog (wiring, MMC lists,
// defaults, Cancel).

#include "app/kit/VxSpinBox.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"
#include "trigger/storage/sd/ui/SD_ChSetting.h"
#include "trigger/storage/sd/ui/SD_DataTrigDetail.h"
#include "trigger/storage/sd/ui/SD_Data_Trigger.h"

#include "ModalDriver.h"
#include "TestSuites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include <cstring>

using ClauseArea::Bytes;

namespace {
// Builds a record that no dialog has stored yet. Clearing it all first leaves the set mark at byte
// 232 zero, and gives the byte-for-byte comparisons below defined contents to work on.
TrigRecord Fresh(quint64 rate = 200000000)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = rate;
    return record;
}

// Takes a deep copy of the whole record, so a snapshot made before a dialog opens stays as it was
// while the dialog writes to the record.
QByteArray Raw(const TrigRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), TrigRecord::kSize);
}

// A saved record on the given probe.
TrigRecord SavedOn(int kind, bool emmc)
{
    TrigRecord record = Fresh();
    SDDataTriggerRecord::Options o;
    o.emmc = emmc;
    o.probe = kind == SDProbeSetting::LA ? SDProbeSetting::LaDefault() : SDProbeSetting::Fixed(kind, false);
    // The MMC probe gets its wiring from one choice per probe channel, so the value just taken
    // from Fixed is replaced here.
    if (kind == SDProbeSetting::Mmc)
        o.probe = SDProbeSetting::FromMmcChoices(SDProbeSetting::MmcDefaultChoices(), false);
    SDDataTriggerRecord::WriteOptions(record, o);
    return record;
}

// One byte per signal in the order CLK, CMD, DAT0 to DAT7, DS, RST_n, with 0xFF for a signal that
// is not connected.
QByteArray Channels(const SDProbeSetting &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.channels.data()), SDProbeSetting::kSignals);
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The dialogs are built on the stack and worked through their widgets without being
// shown, so results are read straight after a click.
class TestSDDataTriggerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void neverSetRecordOpensOnDefaults();
    void sdTakesAwayEmmcChoices();
    void typedLengthsAndTimes_data();
    void typedLengthsAndTimes();
    void probeColourFollowsTheProtocol();
    void probeChosenOnlyWithOk();
    void damagedRecordsOpen();
    void probeWiring_data();
    void probeWiring();
    void mmcListsSwapTheirChoices();
    void probeDefaults_data();
    void probeDefaults();
};

void TestSDDataTriggerDialogs::neverSetRecordOpensOnDefaults()
{
    TrigRecord record = Fresh();
    const QByteArray before = Raw(record);
    SD_Data_Trigger dialog(&record, 0, 64);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QVERIFY(dialog.SdRadio()->isChecked());
    QVERIFY(dialog.WidthRadio(4)->isChecked());
    QVERIFY(!dialog.WidthRadio(8)->isEnabled());
    QCOMPARE(dialog.LengthBox()->currentText(), QStringLiteral("512"));
    QCOMPARE(dialog.HostSlider()->value(), 0);
    // One slider step is 100 ps, so the default 5 has to read 500ps on the label.
    QCOMPARE(dialog.DeviceSlider()->value(), 5);
    QCOMPARE(dialog.DeviceDelayLabel()->text(), QStringLiteral("500ps"));
    QVERIFY(!dialog.CrcIdleGroup()->isChecked() && !dialog.CmdIdleGroup()->isChecked());
    QCOMPARE(dialog.CrcIdleEdit()->text(), QStringLiteral("5"));
    QCOMPARE(dialog.CmdIdleUnit()->currentText(), QStringLiteral("ms"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(dialog.IdleCommandBox(i)->currentData().toInt(), QVector<int>({17, 18, 24, 25})[i]);
    QCOMPARE(dialog.ProbeButton()->text(), QStringLiteral("LA Probe"));
    QCOMPARE(dialog.Tabs()->currentIndex(), 0);
    QCOMPARE(Raw(record), before); // nothing stored before OK
    dialog.OkButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(SDDataTriggerRecord::IsSet(record));
    // Bytes 131 to 142 hold one channel per signal. The default LA probe wires signal n to channel
    // n, so CLK is 0 and RST_n is 11.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Bytes(record) + 131), 12),
             QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B", 12));
    QCOMPARE(dialog.BuildDeviceBlock().size(), dialog.GetDeviceBlockSize());
}

void TestSDDataTriggerDialogs::sdTakesAwayEmmcChoices()
{
    TrigRecord record = Fresh();
    SD_Data_Trigger dialog(&record, 0, 64);
    dialog.EmmcRadio()->click();
    // Checked before the clicks that follow, because click() does nothing on a disabled button and
    // the rest of the test would then prove nothing.
    QVERIFY(dialog.WidthRadio(8)->isEnabled() && dialog.Hs400Check()->isEnabled());
    dialog.WidthRadio(8)->click();
    dialog.Hs400Check()->click();
    dialog.SdRadio()->click();
    QVERIFY(dialog.WidthRadio(4)->isChecked());
    QVERIFY(!dialog.WidthRadio(8)->isEnabled());
    // Both states matter: a disabled check box can still be checked, and HS400 would then stay
    // chosen under SD.
    QVERIFY(!dialog.Hs400Check()->isChecked() && !dialog.Hs400Check()->isEnabled());
}

// The unit column is the index in the unit list: 1 is µs, 2 is ms and 3 is s. A refused entry is
// marked in its field, and the value stored before it survives OK.
void TestSDDataTriggerDialogs::typedLengthsAndTimes_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("lengthRefused");
    QTest::addColumn<bool>("timeRefused");
    QTest::addColumn<QString>("lengthShown"); // after OK and reopening
    // Lengths are stored in units of 16 bytes: 1000 / 16 gives 62, and 62 * 16 is 992. Such a
    // length is rounded down but not marked as refused.
    QTest::newRow("1000 bytes, 5 ms") << "1000" << "5" << 2 << false << false << "992";
    QTest::newRow("1024 bytes keep 256") << "1024" << "5" << 2 << true << false << "256";
    QTest::newRow("text keeps 256") << "many" << "5" << 2 << true << false << "256";
    // At 200 MHz a period is 5 ns, so 10 s is 2,000,000,000 periods, more than the largest count
    // 0x3FFFFFFF (1,073,741,823).
    QTest::newRow("10 s does not fit") << "64" << "10" << 3 << false << true << "64";
    QTest::newRow("negative time") << "64" << "-1" << 1 << false << true << "64";
    QTest::newRow("time not a number") << "64" << "soon" << 1 << false << true << "64";
}

void TestSDDataTriggerDialogs::typedLengthsAndTimes()
{
    QFETCH(QString, length);
    QFETCH(QString, time);
    QFETCH(int, unit);
    TrigRecord record = Fresh();
    {
        // Stores 256 through a dialog of its own, so that a refused length has a value to fall
        // back on that differs from the default 512.
        SD_Data_Trigger first(&record, 0, 64);
        first.LengthBox()->setCurrentText(QStringLiteral("256"));
        first.OkButton()->click();
    }
    SD_Data_Trigger dialog(&record, 0, 64);
    dialog.LengthBox()->setCurrentText(length);
    dialog.CmdIdleGroup()->setChecked(true);
    dialog.CmdIdleEdit()->setText(time);
    dialog.CmdIdleUnit()->setCurrentIndex(unit);
    // Asked before OK is clicked, so the mark has to follow the typing and not the storing.
    QTEST(SD_Data_Trigger::EditRefused(dialog.LengthBox()), "lengthRefused");
    QTEST(SD_Data_Trigger::EditRefused(dialog.CmdIdleEdit()), "timeRefused");
    dialog.OkButton()->click();
    SD_Data_Trigger reopened(&record, 0, 64);
    QTEST(reopened.LengthBox()->currentText(), "lengthShown");
    QVERIFY(reopened.CmdIdleGroup()->isChecked());
    // Whatever was typed, the count stays inside its field.
    const quint32 word = ClauseArea::ReadU32(Bytes(record) + 510);
    // Bit 31 is masked off, and bit 30 must be clear. An unchecked 10 s would be 0x77359400 and
    // spill into bit 30.
    QVERIFY((word & 0x7FFFFFFFu) <= 0x3FFFFFFFu);
}

void TestSDDataTriggerDialogs::probeColourFollowsTheProtocol()
{
    // The SD 4.0 probe does not go with eMMC, which makes this a stored mismatch.
    TrigRecord record = SavedOn(SDProbeSetting::SD40, true);
    SD_Data_Trigger dialog(&record, 0, 64);
    // A saved mismatch opens without colour.
    QCOMPARE(dialog.ProbeButton()->text(), QStringLiteral("SD4.0 Probe"));
    QVERIFY(dialog.ProbeButton()->styleSheet().isEmpty());
    dialog.SdRadio()->click();
    QVERIFY(dialog.ProbeButton()->styleSheet().isEmpty());
    dialog.EmmcRadio()->click();
    QCOMPARE(dialog.ProbeButton()->styleSheet(), QStringLiteral("color: red"));
    // Going back to SD makes the probe fit again, yet the red stays. In this test it goes away
    // when the probe dialog is closed with OK.
    dialog.SdRadio()->click();
    QCOMPARE(dialog.ProbeButton()->styleSheet(), QStringLiteral("color: red"));
    dialog.EmmcRadio()->click();
    // The handler has to be in place before the click below, since the click opens a modal dialog
    // and returns after that dialog has closed.
    onNextModalOf<SD_ChSetting>([](SD_ChSetting *probe) { probe->findChild<QPushButton *>("bnOK")->click(); });
    dialog.ProbeButton()->click();
    QCOMPARE(dialog.ProbeButton()->styleSheet(), QStringLiteral("color: black"));
    // The eMMC dialog's default: the MMC probe.
    QCOMPARE(dialog.ProbeButton()->text(), QStringLiteral("MMC Probe"));
}

// A new probe passes two gates: OK in the probe dialog changes the button text, and OK in the
// trigger dialog writes the record. The test cancels at the outer gate, then at the inner one,
// then passes both.
void TestSDDataTriggerDialogs::probeChosenOnlyWithOk()
{
    TrigRecord record = SavedOn(SDProbeSetting::LA, false);
    const QByteArray before = Raw(record);
    {
        SD_Data_Trigger dialog(&record, 0, 64);
        onNextModalOf<SD_ChSetting>([](SD_ChSetting *probe) {
            probe->ProbeButton(SDProbeSetting::SD40)->click();
            probe->findChild<QPushButton *>("bnOK")->click();
        });
        dialog.ProbeButton()->click();
        QCOMPARE(dialog.ProbeButton()->text(), QStringLiteral("SD4.0 Probe"));
        dialog.CancelButton()->click();
    }
    QCOMPARE(Raw(record), before);
    SD_Data_Trigger dialog(&record, 0, 64);
    onNextModalOf<SD_ChSetting>([](SD_ChSetting *probe) {
        probe->ProbeButton(SDProbeSetting::SD40)->click();
        probe->findChild<QPushButton *>("bnCancel")->click();
    });
    dialog.ProbeButton()->click();
    QCOMPARE(dialog.ProbeButton()->text(), QStringLiteral("LA Probe"));
    onNextModalOf<SD_ChSetting>([](SD_ChSetting *probe) {
        probe->ProbeButton(SDProbeSetting::MmcAdapter)->click();
        probe->findChild<QPushButton *>("bnOK")->click();
    });
    dialog.ProbeButton()->click();
    dialog.OkButton()->click();
    QCOMPARE(Bytes(record)[112], quint8(SDProbeSetting::MmcAdapter));
    // CLK 36, CMD 53, DAT0 to DAT3 on 37, 38, 51 and 52, and DAT4 not connected.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Bytes(record) + 131), 7),
             QByteArray("\x24\x35\x25\x26\x33\x34\xFF", 7));
    // The channels are stored a second time as 32-bit words from byte 329. The second word is CMD
    // and must agree with byte 132, here 53.
    QCOMPARE(ClauseArea::ReadU32(Bytes(record) + 329 + 4), 0x35u);
}

void TestSDDataTriggerDialogs::damagedRecordsOpen()
{
    // The fixed seed gives the same damaged records on each run, so a failure can be repeated.
    QRandomGenerator random(19);
    for (int run = 0; run < 20; ++run) {
        TrigRecord record;
        auto *words = reinterpret_cast<quint32 *>(&record);
        for (int i = 0; i < TrigRecord::kSize / 4; ++i)
            words[i] = random.generate();
        // Marks the record as set, so that its random bytes are read as stored options instead of
        // being passed over for the defaults.
        Bytes(record)[232] = 1;
        const QByteArray before = Raw(record);
        SD_Data_Trigger dialog(&record, 0, 32);
        QCOMPARE(Raw(record), before);
        QCOMPARE(dialog.BuildDeviceBlock().size(), 504);
        dialog.OkButton()->click();
        const SDDataTriggerRecord::Options o = SDDataTriggerRecord::ReadOptions(record);
        QVERIFY(o.hostSlider >= -120 && o.hostSlider <= 120);
        // Read directly from the record, so OK itself must have replaced a random probe kind with
        // a valid one.
        QVERIFY(SDProbeSetting::IsKind(Bytes(record)[112]));
    }
}

void TestSDDataTriggerDialogs::probeWiring_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("highRate");
    QTest::addColumn<QByteArray>("channels");
    // CLK 50, CMD 51, DAT0 48, DAT1 49, DAT2 53, DAT3 52. The high rate row has the same wiring 32
    // channels lower, so CLK is 18, while 0xFF is not lowered.
    QTest::newRow("SD 4.0") << int(SDProbeSetting::SD40) << false
                            << QByteArray("\x32\x33\x30\x31\x35\x34\xFF\xFF\xFF\xFF\xFF\xFF", 12);
    QTest::newRow("SD 4.0 high rate") << int(SDProbeSetting::SD40) << true
                                      << QByteArray("\x12\x13\x10\x11\x15\x14\xFF\xFF\xFF\xFF\xFF\xFF", 12);
    // CLK 39, CMD 55, DAT0 48, DAT1 53, DAT2 54, DAT3 38, DAT4-7 49-52, DS
    // 36, RST_n not connected.
    QTest::newRow("MMC defaults") << int(SDProbeSetting::Mmc) << false
                                  << QByteArray("\x27\x37\x30\x35\x36\x26\x31\x32\x33\x34\x24\xFF", 12);
}

void TestSDDataTriggerDialogs::probeWiring()
{
    QFETCH(int, kind);
    QFETCH(bool, highRate);
    // The protocol follows the probe because the MMC probe is offered for eMMC and the SD 4.0
    // probe for SD.
    SD_ChSetting dialog(64, highRate, kind == SDProbeSetting::Mmc, SDProbeSetting::LaDefault());
    dialog.ProbeButton(kind)->click();
    // isVisible() would be false for all rows of a dialog that is not shown. isVisibleTo() tells
    // whether they would appear with it.
    QVERIFY(kind == SDProbeSetting::Mmc ? dialog.MmcRows()->isVisibleTo(&dialog)
                                        : dialog.FixedRows()->isVisibleTo(&dialog));
    QVERIFY(!dialog.LaRows()->isVisibleTo(&dialog));
    dialog.findChild<QPushButton *>("bnOK")->click();
    QCOMPARE(dialog.Setting().kind, kind);
    QTEST(Channels(dialog.Setting()), "channels");
    // Shown again, the setting gives the same wiring.
    SD_ChSetting again(64, highRate, kind == SDProbeSetting::Mmc, dialog.Setting());
    // The second dialog starts from channels that are already lowered at the high rate, so OK must
    // not lower them again: CLK stays 18.
    again.findChild<QPushButton *>("bnOK")->click();
    QTEST(Channels(again.Setting()), "channels");
}

void TestSDDataTriggerDialogs::mmcListsSwapTheirChoices()
{
    SDProbeSetting stored = SDProbeSetting::FromMmcChoices(SDProbeSetting::MmcDefaultChoices(), false);
    stored.channels[SDProbeSetting::Ds] = 200; // on no probe channel: shown nowhere
    SD_ChSetting dialog(64, false, true, stored);
    QVERIFY(dialog.ProbeButton(SDProbeSetting::Mmc)->isChecked());
    QCOMPARE(dialog.MmcList(3)->currentIndex(), SDProbeSetting::kMmcUnused);
    // CLK chosen on the list of channel 6 (DAT3): the CLK list gets DAT3.
    dialog.MmcList(1)->setCurrentIndex(SDProbeSetting::Clk);
    // A signal's position in a list is also its index in channels. The swap keeps both signals
    // connected: CLK moves to channel 38 and DAT3 takes over 39, which CLK had.
    QCOMPARE(dialog.MmcList(0)->currentIndex(), SDProbeSetting::Dat0 + 3);
    // RST_n on the unused list of channel 5.
    dialog.MmcList(2)->setCurrentIndex(SDProbeSetting::RstN);
    dialog.findChild<QPushButton *>("bnOK")->click();
    const SDProbeSetting s = dialog.Setting();
    QCOMPARE(int(s.channels[SDProbeSetting::Clk]), 32 + 6);
    QCOMPARE(int(s.channels[SDProbeSetting::Dat0 + 3]), 32 + 7);
    QCOMPARE(int(s.channels[SDProbeSetting::RstN]), 32 + 5);
    // The setting is rebuilt from the lists, so DS, which no list shows, comes back as not
    // connected and not as the 200 it came in with.
    QCOMPARE(int(s.channels[SDProbeSetting::Ds]), 255);
}

void TestSDDataTriggerDialogs::probeDefaults_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<int>("kind");
    QTest::newRow("SD: SD 4.0 probe") << false << int(SDProbeSetting::SD40);
    QTest::newRow("eMMC: MMC probe") << true << int(SDProbeSetting::Mmc);
}

void TestSDDataTriggerDialogs::probeDefaults()
{
    QFETCH(bool, emmc);
    QFETCH(int, kind);
    SDProbeSetting la = SDProbeSetting::LaDefault();
    // Differs from the default 0, so the test can tell a value carried into the box from one reset
    // by the Default button.
    la.channels[0] = 9;
    SD_ChSetting dialog(64, false, emmc, la);
    QCOMPARE(dialog.LaBox(0)->value(), 9);
    QCOMPARE(dialog.ProbeButton(SDProbeSetting::SD40)->isVisibleTo(&dialog), !emmc);
    QCOMPARE(dialog.ProbeButton(SDProbeSetting::Mmc)->isVisibleTo(&dialog), emmc);
    // SD shows four data lines; the hidden rows still hand back their boxes.
    QCOMPARE(dialog.LaBox(6)->parentWidget()->isVisibleTo(&dialog), emmc);
    dialog.LaBox(6)->setValue(30);
    dialog.findChild<QPushButton *>("bnOK")->click();
    QCOMPARE(int(dialog.Setting().channels[6]), 30);
    // The setting handed back is checked before this click, because Default changes the boxes
    // again: the probe goes to the protocol's own and the LA channels to their defaults.
    dialog.findChild<QPushButton *>("bnDefault")->click();
    QVERIFY(dialog.ProbeButton(kind)->isChecked());
    QCOMPARE(dialog.LaBox(0)->value(), 0);
    // Cancel hands nothing back.
    SD_ChSetting cancelled(64, false, emmc, la);
    cancelled.ProbeButton(SDProbeSetting::LA)->click();
    cancelled.findChild<QPushButton *>("bnCancel")->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QCOMPARE(int(cancelled.Setting().channels[0]), 9);
}

// The class with Q_OBJECT is declared in this .cpp, so its generated meta-object code has to be
// included below. Without it the program does not link.
LUMIDEX_TEST_MAIN(TestSDDataTriggerDialogs)
#include "TestSDDataTriggerDialogs.moc"
