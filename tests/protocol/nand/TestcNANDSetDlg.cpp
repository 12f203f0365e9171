// The NAND settings page offscreen: a settings block loaded into the
// controls, the controls written back by OK, Default, the captions of the
// trigger, busy-time and supply buttons, the channel setup that takes the
// busy-time check away, the default probe's mapping, the part dialog's OK
// and stored blocks with fields no page can show.

#include "ModalDriver.h"
#include "TestSuites.h"

#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/cNANDSetDlg.h"
#include "storage/core/cCustNANDData.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace NANDLayout;

namespace {

// Looks through the page's whole child tree by object name and gives null when no child of type T
// has it. The names used in these tests are therefore tied to those the page gives its controls.
template <typename T> T *Control(QWidget *page, const char *name)
{
    return page->findChild<T *>(QLatin1String(name));
}

QString Caption(QWidget *page, const char *name)
{
    auto *button = Control<QPushButton>(page, name);
    return button ? button->text() : QStringLiteral("<none>");
}

bool Enabled(QWidget *page, const char *name)
{
    auto *w = Control<QWidget>(page, name);
    // isEnabled is also false when a parent is disabled, so this covers a control switched off
    // through its group. A name that is not found counts as disabled.
    return w && w->isEnabled();
}

// The module's defaults with the edits a row names.
std::unique_ptr<cNANDParam> Defaults()
{
    // Tests edit this block before the page is built, since the constructor loads the controls
    // from it. The page works on the same block, not a copy, which is why results are read back
    // through param after SettingOK.
    auto param = std::make_unique<cNANDParam>();
    param->SetDefaults();
    return param;
}

} // namespace

// The path is the same in most slots: edit the block, open the page, work the controls or call a
// handler, then compare captions or, after SettingOK, the stored fields. param is created before
// the page and so outlives it, as the page is given a bare pointer.
class TestcNANDSetDlg : public QObject
{
    Q_OBJECT

private slots:
    void storedSwitchesOpenOnTheirControls()
    {
        auto param = Defaults();
        // The trigger group's switch governs the others; the command trigger and the busy-time
        // check are set as well so that their controls open enabled and checked.
        param->SetByte(kTriggerOnOffset, 1);
        param->SetByte(kCmdAddrDataTriggerOffset, 1);
        param->SetByte(kBusyCheckOnOffset, 1);
        // One supply only: VDD2 then shows its range while VDD1 stays off with "...", so mixing up
        // the two would be noticed.
        param->SetCbFlag(kCbVcc2DropTrigger, true);
        param->SetByte(kFilterDataLengthOnOffset, 1);
        // The list holds ten lengths, doubling from 8 to 4096, so index 4 is 8 * 16 = 128.
        param->SetInt(kFilterDataLengthIndexOffset, 4);
        param->SetByte(kRemoveReadStatusOffset, 0);
        param->SetByte(kRowAddrDetailsOffset, 1);
        param->SetCbFlag(kCbVccDetectA1, true);
        cNANDSetDlg page(param.get());

        QVERIFY(Control<QGroupBox>(&page, "m_TrigOn")->isChecked());
        QVERIFY(Control<QCheckBox>(&page, "m_CK_Trigger")->isChecked());
        QVERIFY(Enabled(&page, "m_Bn_TriggerOn"));
        QVERIFY(Control<QCheckBox>(&page, "m_GP_BusyTimeCheck")->isChecked());
        // No limit was stored by the test, so 250 ms comes from SetDefaults, as do the supply
        // range and the part texts below.
        QCOMPARE(Caption(&page, "m_BN_BusyTimeCheck"), QStringLiteral(" >= 250 ms"));
        QVERIFY(!Control<QCheckBox>(&page, "m_CK_VDD1RANGE")->isChecked());
        QVERIFY(!Enabled(&page, "m_BN_VDD1RANGE"));
        QCOMPARE(Caption(&page, "m_BN_VDD1RANGE"), QStringLiteral("..."));
        QCOMPARE(Caption(&page, "m_BN_VDD2RANGE"), QStringLiteral("1.7 V - 1.95 V"));
        QVERIFY(Enabled(&page, "m_FilterPacketLen"));
        QCOMPARE(Control<QComboBox>(&page, "m_FilterPacketLen")->currentText(), QStringLiteral("128"));
        QCOMPARE(Control<QComboBox>(&page, "m_FilterPacketLen")->count(), 10);
        QVERIFY(!Control<QCheckBox>(&page, "ckReduceReadStatus")->isChecked());
        QVERIFY(Enabled(&page, "m_BN_SetRowAddrDetails"));
        QVERIFY(!Control<QCheckBox>(&page, "m_CK_VoltDetect_VDD1")->isChecked());
        QVERIFY(Control<QCheckBox>(&page, "m_CK_VoltDetect_VDD2")->isChecked());
        QCOMPARE(Caption(&page, "m_BN_Vendors"), QStringLiteral("Hynix - HY27SF081G2A"));
        QCOMPARE(Control<QLabel>(&page, "m_LB_VendorName")->text(),
                 QStringLiteral("Startup mode: SDR; tREA >= 30 ns; tDQSQ : ---"));
        QVERIFY(!(page.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(page.ProbeChannels()->Protocol(), int(KDN_ChannelWidget::NandFlash));
    }

    void busyCheckFollowsTheChannelSetup_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<bool>("available");
        QTest::newRow("Don't care R/B") << int(cCustNANDData::DontCareRb) << false;
        QTest::newRow("Single R/B# ") << int(cCustNANDData::SingleRb) << false;
        // -1 means no flag is set; the guard in the test keeps it from being cast to a FlagField.
        QTest::newRow("R/B# observed") << -1 << true;
    }
    void busyCheckFollowsTheChannelSetup()
    {
        QFETCH(int, flag);
        QFETCH(bool, available);
        auto param = Defaults();
        param->SetByte(kTriggerOnOffset, 1);
        param->SetByte(kBusyCheckOnOffset, 1);
        // ChannelBlock gives a copy. The flags reach param only through SetChannelBlock, which has
        // to come before the page is opened.
        cCustNANDData channels = param->ChannelBlock();
        channels.SetFlag(cCustNANDData::PartChosen, true);
        if (flag >= 0)
            channels.SetFlag(cCustNANDData::FlagField(flag), true);
        param->SetChannelBlock(channels);

        cNANDSetDlg page(param.get());
        QCOMPARE(Enabled(&page, "m_GP_BusyTimeCheck"), available);
        QCOMPARE(Enabled(&page, "m_BN_BusyTimeCheck"), available);

        // The channel dialog's OK decides again on the widget's block.
        page.on_CustDlgClickOK();
        QCOMPARE(Enabled(&page, "m_GP_BusyTimeCheck"), available);
        // After the channel dialog's OK the button is off with "..." in each row. What differs is
        // the check box, which stays enabled and checked where the busy-time check is available.
        QVERIFY(!Enabled(&page, "m_BN_BusyTimeCheck"));
        QCOMPARE(Caption(&page, "m_BN_BusyTimeCheck"), QStringLiteral("..."));
        QCOMPARE(Control<QCheckBox>(&page, "m_GP_BusyTimeCheck")->isChecked(), available);

        // Switching the trigger group on again keeps it away.
        page.on_m_TrigOn_clicked(true);
        QCOMPARE(Enabled(&page, "m_GP_BusyTimeCheck"), available);
    }

    void triggerSummaryOnItsButton_data()
    {
        // A negative offset marks a one-byte field, a positive one an int.
        QTest::addColumn<QVector<int>>("fields"); // offset, value pairs
        QTest::addColumn<bool>("x8");
        QTest::addColumn<QString>("caption");
        // Only the mask is written; the command value stays at its default, and the mask alone
        // turns 00h into a condition.
        QTest::newRow("command 00h") << QVector<int>{kTrigCmdMaskOffset, 0xFF} << true << "CMD:00h";
        QTest::newRow("command partly masked")
            << QVector<int>{kTrigCmdValueOffset, 0x70, kTrigCmdMaskOffset, 0xF3} << true << "CMD:0111XX00b";
        QTest::newRow("row address") << QVector<int>{kTrigRowAddrOffset,         0x45,
                                                     kTrigRowAddrOffset + 4,     0x23,
                                                     kTrigRowAddrOffset + 8,     0x01,
                                                     kTrigRowAddrMaskOffset,     0xFF,
                                                     kTrigRowAddrMaskOffset + 4, 0xFF,
                                                     kTrigRowAddrMaskOffset + 8, 0xFF}
                                     << true << "ADDR:012345h";
        // The column's low byte is left at its default 0 and the next is 0x08, so 0800 follows the
        // row digits. The negative last offset turns the column switch on.
        QTest::newRow("row and column address")
            << QVector<int>{kTrigRowAddrOffset,         0x45, kTrigRowAddrOffset + 4,     0x23,
                            kTrigRowAddrOffset + 8,     0x01, kTrigRowAddrMaskOffset,     0xFF,
                            kTrigRowAddrMaskOffset + 4, 0xFF, kTrigRowAddrMaskOffset + 8, 0xFF,
                            kTrigColAddrOffset + 4,     0x08, kTrigColAddrMaskOffset,     0xFF,
                            kTrigColAddrMaskOffset + 4, 0xFF, -kTrigColAddrOnOffset,      1}
            << true << "ADDR:0123450800h";
        QTest::newRow("data on an 8-bit part")
            << QVector<int>{kTrigDataValuesOffset, 0xA5, kTrigDataMaskOffset, 0xFF} << true
            << "DATA:A5h XXh XXh XXh ";
        QTest::newRow("no condition") << QVector<int>{} << true << "Any Command";
    }
    void triggerSummaryOnItsButton()
    {
        QFETCH(QVector<int>, fields);
        QFETCH(bool, x8);
        QFETCH(QString, caption);
        auto param = Defaults();
        param->SetCbInt(kCbBusX8, x8 ? 1 : 0);
        param->SetCbInt(kCbBusX16, x8 ? 0 : 1);
        param->SetByte(kTrigRowAddr3ByteOffset, 1);
        for (int i = 0; i + 1 < fields.size(); i += 2) {
            // The switch is one byte wide; writing it as an int would also overwrite the three
            // bytes after it. A field at offset 0 could not be marked by sign this way.
            if (fields[i] < 0)
                param->SetByte(-fields[i], quint8(fields[i + 1]));
            else
                param->SetInt(fields[i], fields[i + 1]);
        }
        param->SetByte(kTriggerOnOffset, 1);
        param->SetByte(kCmdAddrDataTriggerOffset, 1);
        cNANDSetDlg page(param.get());
        QCOMPARE(Caption(&page, "m_Bn_TriggerOn"), caption);
        page.on_m_CK_Trigger_clicked(false);
        QCOMPARE(Caption(&page, "m_Bn_TriggerOn"), QStringLiteral("..."));
        QVERIFY(!Enabled(&page, "m_Bn_TriggerOn"));
    }

    void busyTimeCaption_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("caption");
        QTest::newRow("250 ms") << 250.0 << 0 << " >= 250 ms";
        QTest::newRow("0.5 us") << 0.5 << 1 << " >= 0.5 us";
    }
    void busyTimeCaption()
    {
        QFETCH(double, limit);
        QFETCH(int, unit);
        QFETCH(QString, caption);
        auto param = Defaults();
        // Limit and unit are separate fields and the caption just joins them: 0.5 with unit 1
        // reads 0.5 us, with no conversion to ms.
        param->SetReal(kBusyTimeOffset, limit);
        param->SetInt(kBusyTimeUnitOffset, unit);
        param->SetByte(kTriggerOnOffset, 1);
        param->SetByte(kBusyCheckOnOffset, 1);
        cNANDSetDlg page(param.get());
        QCOMPARE(Caption(&page, "m_BN_BusyTimeCheck"), caption);
    }

    void triggerOffClearsTheSwitches()
    {
        auto param = Defaults();
        for (int offset : {kTriggerOnOffset, kCmdAddrDataTriggerOffset, kBusyCheckOnOffset})
            param->SetByte(offset, 1);
        param->SetCbFlag(kCbVcc1DropTrigger, true);
        cNANDSetDlg page(param.get());
        // Confirms a real range was shown first, so the "..." further down is a change.
        QCOMPARE(Caption(&page, "m_BN_VDD1RANGE"), QStringLiteral("2.7 V - 3.6 V"));
        // setChecked emits toggled but not clicked, so the handler for clicked is called by hand
        // on the next line, in the order a user's click has it: state first, then handler.
        Control<QGroupBox>(&page, "m_TrigOn")->setChecked(false);
        page.on_m_TrigOn_clicked(false);
        for (const char *name : {"m_CK_Trigger", "m_GP_BusyTimeCheck", "m_CK_VDD1RANGE", "m_CK_VDD2RANGE"}) {
            QVERIFY2(!Control<QCheckBox>(&page, name)->isChecked(), name);
            QVERIFY2(!Enabled(&page, name), name);
        }
        for (const char *name :
             {"m_Bn_TriggerOn", "m_BN_BusyTimeCheck", "m_BN_VDD1RANGE", "m_BN_VDD2RANGE"}) {
            QCOMPARE(Caption(&page, name), QStringLiteral("..."));
            QVERIFY2(!Enabled(&page, name), name);
        }
        page.SettingOK();
        QVERIFY(!param->TriggerOn() && !param->CmdAddrDataTrigger() && !param->BusyCheckOn());
        QVERIFY(!param->Vcc1DropTrigger());
    }

    // Switch, index and length are stored separately. With the switch off the index keeps the list
    // position while the length falls back to kDefaultFilterDataLength.
    void dataLengthStored_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("length");
        QTest::newRow("8") << true << 0 << 8;
        QTest::newRow("2048") << true << 8 << 2048;
        QTest::newRow("4096") << true << 9 << 4096;
        QTest::newRow("off keeps the index") << false << 9 << kDefaultFilterDataLength;
        QTest::newRow("off at 64") << false << 3 << kDefaultFilterDataLength;
    }
    void dataLengthStored()
    {
        QFETCH(bool, on);
        QFETCH(int, index);
        QFETCH(int, length);
        auto param = Defaults();
        cNANDSetDlg page(param.get());
        Control<QCheckBox>(&page, "m_FilterPacketLenTxt")->setChecked(on);
        Control<QComboBox>(&page, "m_FilterPacketLen")->setCurrentIndex(index);
        page.SettingOK();
        QCOMPARE(param->FilterDataLengthOn(), on);
        QCOMPARE(param->Int(kFilterDataLengthIndexOffset), index);
        QCOMPARE(param->FilterDataLength(), length);
    }

    void okWritesTheSwitchesAndTheProbeFields()
    {
        auto param = Defaults();
        cNANDSetDlg page(param.get());
        Control<QGroupBox>(&page, "m_TrigOn")->setChecked(true);
        Control<QCheckBox>(&page, "m_CK_Trigger")->setChecked(true);
        Control<QCheckBox>(&page, "m_CK_VoltDetect_VDD1")->setChecked(true);
        Control<QCheckBox>(&page, "ckReduceReadStatus")->setChecked(false);
        Control<QCheckBox>(&page, "m_CK_RowAddrDetails")->setChecked(true);
        // 2 GHz gives a sample period of 0.5 ns; the clock period of 4 ns checked below is eight
        // samples long.
        page.ProbeChannels()->SetSampleRate(2000000000ull);
        // Put into the block after the page opened, to show that OK stamps kCurrentRowLayout over
        // the version it finds there.
        param->SetRowLayoutVersion(kLayoutBVersion);
        page.SettingOK();
        QVERIFY(param->TriggerOn() && param->CmdAddrDataTrigger());
        // A0 on and A1 off matches the one detect box ticked; kVccDetectBit in the probe flags
        // must be set along with it.
        QVERIFY(param->VccDetectA0() && !param->VccDetectA1());
        QVERIFY(param->ProbeFlags() & kVccDetectBit);
        QVERIFY(param->ProbeFlags() & kProbeSlotBBit);
        QVERIFY(!param->RemoveReadStatus());
        QVERIFY(param->RowAddrDetails());
        QCOMPARE(param->RowLayoutVersion(), kCurrentRowLayout);
        QCOMPARE(param->Word(kNandModeOffset), kNandMode);
        QCOMPARE(param->ClockPeriodNs(), 4.0);
        QCOMPARE(param->SamplePeriodNs(), 0.5);
        QCOMPARE(param->Int(kCeCountOffset), 1);
    }

    void defaultProbeMapping_data()
    {
        QTest::addColumn<bool>("x16");
        QTest::addColumn<QString>("ioText");
        QTest::newRow("8-bit part") << false << "I/O [B11:B4]";
        QTest::newRow("16-bit part") << true << "I/O [B19:B4]";
    }
    void defaultProbeMapping()
    {
        QFETCH(bool, x16);
        QFETCH(QString, ioText);
        auto param = Defaults();
        cNANDSetDlg page(param.get());
        // The part the channel widget holds: its description reaches the
        // settings, its wiring does not.
        cCustNANDData part = page.ProbeChannels()->NandProbeChannels();
        part.SetText(cCustNANDData::PartText, "Winbond-W29N01GV");
        part.SetText(cCustNANDData::TreaText, "tREA >= 20ns");
        part.SetInt(cCustNANDData::TreaCode, 3);
        part.SetInt(cCustNANDData::VendorIndex, 9);
        part.SetInt(cCustNANDData::PartIndex, 2);
        part.SetInt(cCustNANDData::X8, x16 ? 0 : 1);
        part.SetInt(cCustNANDData::X16, x16 ? 1 : 0);
        part.SetFlag(cCustNANDData::PartChosen, true);
        // Wiring of the widget's own that must not survive: the default probe puts Cle on 44.
        part.SetInt(cCustNANDData::Cle, 3);
        part.SetInt(cCustNANDData::Threshold, 1200);
        page.ProbeChannels()->SetNandProbeChannels(part);
        // The part is handed over before the default probe is chosen, and OK comes last: it builds
        // the stored block from both.
        page.ProbeChannels()->SelectDefaultProbe(true);
        page.SettingOK();

        const cCustNANDData channels = param->ChannelBlock();
        QCOMPARE(QString::fromLatin1(channels.Text(cCustNANDData::IoSpanText)), ioText);
        QCOMPARE(channels.Int(cCustNANDData::QuickSetupBase), 36);
        // Channel 36 is B4, the low end of the I/O span for both widths.
        QCOMPARE(channels.IoChannel(0), 36);
        QCOMPARE(channels.Int(cCustNANDData::Cle), 44);
        QCOMPARE(channels.Int(cCustNANDData::Rb4), 56);
        QVERIFY(!channels.Flag(cCustNANDData::OnSlotA));
        QCOMPARE(QString::fromLatin1(channels.Text(cCustNANDData::PartText)),
                 QStringLiteral("Winbond-W29N01GV"));
        QCOMPARE(QString::fromLatin1(channels.Text(cCustNANDData::TreaText)), QStringLiteral("tREA >= 20ns"));
        QCOMPARE(channels.Int(cCustNANDData::TreaCode), 3);
        QCOMPARE(channels.Int(cCustNANDData::VendorIndex), 9);
        QCOMPARE(channels.Int(cCustNANDData::PartIndex), 2);
        QCOMPARE(channels.Int(cCustNANDData::X16), x16 ? 1 : 0);
        QVERIFY(channels.Flag(cCustNANDData::PartChosen));
        QCOMPARE(channels.Int(cCustNANDData::Threshold), 1200);
        // With the default probe the level is read from kThreshold2Offset; the custom probe test
        // below finds it at kThresholdOffset. The mask limits the compare to the low 16 bits of
        // the word.
        QCOMPARE(int(param->Word(kThreshold2Offset) & 0xFFFF), 1200);
        QVERIFY(param->DefaultProbe());
    }

    // The custom wiring comes from the channel widget; the supply windows
    // and the busy-time table the dialogs wrote after the page opened stay.
    void customProbeKeepsWhatTheDialogsWrote()
    {
        auto param = Defaults();
        cNANDSetDlg page(param.get());
        cCustNANDData wired = page.ProbeChannels()->NandProbeChannels();
        wired.SetInt(cCustNANDData::Cle, 25);
        wired.SetInt(cCustNANDData::Threshold, 1500);
        page.ProbeChannels()->SetNandProbeChannels(wired);
        page.ProbeChannels()->SelectDefaultProbe(false);
        // Written after the page opened, as a dialog would do it. OK therefore has to take the
        // wiring from the widget but leave these fields of the channel block, instead of copying
        // the widget's block whole.
        param->SetCbInt(kCbVddRange, 250);
        // kCb offsets count from the start of the channel block, so SetByte, which takes an offset
        // in the whole block, needs kChannelsOffset added; SetCbInt does not.
        param->SetByte(kChannelsOffset + kCbBusyCommandBytes, 0x30);
        page.SettingOK();
        QCOMPARE(param->ChannelBlock().Int(cCustNANDData::Cle), 25);
        QCOMPARE(param->VddRange(0), 250);
        QCOMPARE(int(param->BusyCommandByte(0)), 0x30);
        QVERIFY(!param->DefaultProbe());
        QCOMPARE(param->Int(kCustomProbeOffset), 1);
        QCOMPARE(int(param->Word(kThresholdOffset) & 0xFFFF), 1500);
    }

    void defaultResetsTheControls()
    {
        auto param = Defaults();
        cCustNANDData channels = param->ChannelBlock();
        // These texts differ from the defaults, so what Default keeps can be told from what it
        // resets: the part caption stays, the label goes back to the default text, and the stored
        // startup text is not touched.
        channels.SetText(cCustNANDData::PartText, "Micron-MT29F4G08");
        channels.SetText(cCustNANDData::StartupText, "Startup mode: DDR");
        param->SetChannelBlock(channels);
        for (int offset :
             {kTriggerOnOffset, kCmdAddrDataTriggerOffset, kBusyCheckOnOffset, kRowAddrDetailsOffset})
            param->SetByte(offset, 1);
        param->SetByte(kRemoveReadStatusOffset, 0);
        param->SetByte(kFilterDataLengthOnOffset, 1);
        param->SetInt(kFilterDataLengthIndexOffset, 2);
        param->SetInt(kFilterDataLengthOffset, 32);
        cNANDSetDlg page(param.get());
        // Remembered because Default disables this button without changing its caption, unlike
        // switching the trigger group off, which puts "..." there.
        const QString busyCaption = Caption(&page, "m_BN_BusyTimeCheck");
        // Rate and probe are moved to other values first, else their reset could not be seen.
        page.ProbeChannels()->SetSampleRate(500000000ull);
        page.ProbeChannels()->SelectDefaultProbe(false);

        // SettingOK is not called in this test: the stored fields checked below are changed or
        // kept by SettingDefault alone.
        page.SettingDefault();
        QCOMPARE(Caption(&page, "m_BN_Vendors"), QStringLiteral("Micron-MT29F4G08"));
        QCOMPARE(Control<QLabel>(&page, "m_LB_VendorName")->text(),
                 QStringLiteral("Startup mode: SDR; tREA >= 30 ns; tDQSQ : ---"));
        QVERIFY(!Control<QGroupBox>(&page, "m_TrigOn")->isChecked());
        for (const char *name : {"m_CK_Trigger", "m_GP_BusyTimeCheck", "m_CK_VDD1RANGE", "m_CK_VDD2RANGE",
                                 "m_FilterPacketLenTxt", "m_CK_RowAddrDetails"})
            QVERIFY2(!Control<QCheckBox>(&page, name)->isChecked(), name);
        for (const char *name : {"m_Bn_TriggerOn", "m_BN_BusyTimeCheck", "m_BN_VDD1RANGE", "m_BN_VDD2RANGE",
                                 "m_FilterPacketLen", "m_FilterPacketLen_Bytes", "m_BN_SetRowAddrDetails"})
            QVERIFY2(!Enabled(&page, name), name);
        QCOMPARE(Caption(&page, "m_BN_BusyTimeCheck"), busyCaption);
        QVERIFY(Control<QCheckBox>(&page, "ckReduceReadStatus")->isChecked());
        // The check box is cleared but the stored switch stays on until an OK; length and index
        // are reset in the block right away.
        QVERIFY(param->FilterDataLengthOn());
        QCOMPARE(param->FilterDataLength(), kDefaultFilterDataLength);
        QCOMPARE(param->Int(kFilterDataLengthIndexOffset), kDefaultFilterDataLengthIndex);
        QVERIFY(page.ProbeChannels()->IsDefaultProbe());
        // The widget's highest rate for the 2.4 GHz it does not offer.
        QCOMPARE(page.ProbeChannels()->SampleRate(), KDN_ChannelWidget::kRateTable[0]);
        QCOMPARE(QString::fromLatin1(param->ChannelBlock().Text(cCustNANDData::StartupText)),
                 QStringLiteral("Startup mode: DDR"));
    }

    void partDialogOutcome_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void partDialogOutcome()
    {
        QFETCH(bool, accept);
        auto param = Defaults();
        // Field i gets i + 1, so no field starts at 0 and the reset after OK shows in each of
        // them.
        for (int i = 0; i < kRowFields; ++i)
            param->SetInt(kRowFieldBitsOffset + 4 * i, i + 1);
        cNANDSetDlg page(param.get());
        // The channel widget holds a chosen part wired its own way.
        cCustNANDData wired = page.ProbeChannels()->NandProbeChannels();
        wired.SetFlag(cCustNANDData::PartChosen, true);
        wired.SetInt(cCustNANDData::Cle, 30);
        wired.SetInt(cCustNANDData::Rb1, 31);
        wired.SetText(cCustNANDData::IoSpanText, "I/O [A15:A0]");
        page.ProbeChannels()->SetNandProbeChannels(wired);
        // A copy of the bytes, not a view: the block behind Block() may change while the dialog is
        // open.
        const QByteArray before(reinterpret_cast<const char *>(param->Block()), kParamSize);

        QString title;
        // Has to be set before the click, because the click does not return until the modal dialog
        // is closed. title is captured by reference and is filled by then.
        onNextModalOf<QDialog>([accept, &title](QDialog *dialog) {
            title = dialog->windowTitle();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        Control<QPushButton>(&page, "m_BN_Vendors")->click();
        QCOMPARE(title, QStringLiteral("Vendors Settings"));
        if (!accept) {
            // Field 1 still holds the 2 it was given: Cancel leaves the row fields alone.
            QCOMPARE(param->Int(kRowFieldBitsOffset + 4), 2);
            // The stored Cle is compared with the snapshot, not with 30, since the widget's wiring
            // must not slip into the block on Cancel.
            QCOMPARE(param->ChannelBlock().Int(cCustNANDData::Cle),
                     cCustNANDData::FromBytes(before.constData() + kChannelsOffset, kChannelsSize)
                         .Int(cCustNANDData::Cle));
            return;
        }
        for (int i = 0; i < kRowFields; ++i)
            QCOMPARE(param->Int(kRowFieldBitsOffset + 4 * i), 0);
        const cCustNANDData channels = param->ChannelBlock();
        QCOMPARE(channels.Int(cCustNANDData::Cle), 30);
        QCOMPARE(channels.Int(cCustNANDData::Rb1), 31);
        QCOMPARE(QString::fromLatin1(channels.Text(cCustNANDData::IoSpanText)),
                 QStringLiteral("I/O [A15:A0]"));
        // After OK the widget and the block hold equal channel data, so a later SettingOK starts
        // from the same wiring in both.
        QVERIFY(page.ProbeChannels()->NandProbeChannels() == channels);
    }

    void hostileStoredBlockOpensDefaulted()
    {
        auto stored = Defaults();
        cCustNANDData channels = stored->ChannelBlock();
        channels.SetInt(cCustNANDData::VendorIndex, 99);
        channels.SetInt(cCustNANDData::PartIndex, -1);
        stored->SetChannelBlock(channels);
        stored->SetInt(kRowCyclesOffset, 99);
        // All 64 bytes are filled, with no closing zero inside the field. Reading the caption must
        // stop at 63 characters, one byte being kept for the zero. The 32-byte startup text is cut
        // to 31 in the same way.
        for (int i = 0; i < 64; ++i)
            stored->SetByte(kChannelsOffset + kCbPartCaption + i, 'A');
        for (int i = 0; i < 32; ++i)
            stored->SetByte(kChannelsOffset + kCbStartupText + i, 'S');

        cNANDParam param;
        // Out-of-range fields do not make LoadBlock refuse the block; vendor, part and row cycles
        // are checked after OK to be in range again.
        QVERIFY(param.LoadBlock(stored->Block(), kParamSize));
        cNANDSetDlg page(&param);
        QCOMPARE(Caption(&page, "m_BN_Vendors"), QString(63, QLatin1Char('A')));
        QVERIFY(Control<QLabel>(&page, "m_LB_VendorName")
                    ->text()
                    .startsWith(QString(31, QLatin1Char('S')) + "; "));
        page.SettingOK();
        QCOMPARE(param.CbInt(kCbVendorIndex), 0);
        QCOMPARE(param.CbInt(kCbPartIndex), 0);
        QVERIFY(param.RowCycles() >= 0 && param.RowCycles() <= kMaxRowCycles);
        QCOMPARE(param.ChannelBlock().Text(cCustNANDData::PartText).size(), 63);
    }

    void partFieldsOutsideTheListsAreNotCopied_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("storedVendor");
        QTest::addColumn<int>("storedPart");
        // Out-of-range numbers fall back to 0 one at a time: with part 65 the vendor 3 is kept.
        QTest::newRow("vendor 99, part -1") << 99 << -1 << 0 << 0;
        // The last part index and the custom vendor are still valid and are copied as they are.
        QTest::newRow("custom file, last part")
            << kCustomVendorIndex << kMaxPartIndex << kCustomVendorIndex << kMaxPartIndex;
        QTest::newRow("part 65") << 3 << kMaxPartIndex + 1 << 3 << 0;
    }
    void partFieldsOutsideTheListsAreNotCopied()
    {
        QFETCH(int, vendor);
        QFETCH(int, part);
        QFETCH(int, storedVendor);
        QFETCH(int, storedPart);
        auto param = Defaults();
        cNANDSetDlg page(param.get());
        cCustNANDData data = page.ProbeChannels()->NandProbeChannels();
        data.SetInt(cCustNANDData::VendorIndex, vendor);
        data.SetInt(cCustNANDData::PartIndex, part);
        // Writes into the block directly, so the result is there without SettingOK.
        page.CopyPartNANDConfigParam(data);
        QCOMPARE(param->CbInt(kCbVendorIndex), storedVendor);
        QCOMPARE(param->CbInt(kCbPartIndex), storedPart);
    }
};

LUMIDEX_TEST_MAIN(TestcNANDSetDlg)
#include "TestcNANDSetDlg.moc"
