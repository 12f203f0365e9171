// A protocol-analyzer page set to UHS-II in the main window on a simulated
// instrument with the UHS-II probe on slot B: the user opens the protocol
// settings, sees the UHS-II page with its probe area, turns the trigger
// group on with the CRC16 check and the CMD18 busy period, limits the
// logged data length; OK stores them in the page's parameters, from which
// the module builds the device block. The page's screen is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

// Follows a setting along its whole way: from a widget in the protocol dialog, through OK, into
// the parameter block of the page's module, and from there into the block built for the device.
// The order is fixed. The page has to be open before the dialog can show its settings, OK has to
// be pressed before the stored bytes are read, and the device block comes last because it is made
// from those bytes.
class TestUHSIISettingsEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void settingsChosenInTheDialogAreStored()
    {
        // The builder reaches its encoder through a function pointer, so it is set before the page
        // is opened and before any block is built here.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Open(
            standIn, kReportedId,
            QStringLiteral("pa-uhs2 CARD rate=156000000 frames=\"h:STBLx8 c:STBLx8; h:LIDLx20 c:DIDLx20; "
                           "h:01 00 00 08 00 00 01 AA crc; c:20 10 00 08 00 00 01 AA crc\"\n"),
            &error, 320, {}, QStringLiteral("protocol = 1330, UHS-II, 24, 679\nprobes = 1,4\n"));
        QVERIFY2(page, qPrintable(error));
        {
            // The dialog is a stack object with the page as its parent. The surrounding braces
            // destroy it before the page, and the checks after them read what the page kept, not
            // what the widgets show.
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            // Compared as text through the meta object, so this test needs no header of the
            // concrete page class.
            QCOMPARE(settings->metaObject()->className(), "cUHSIISetDlg");
            auto *probe = settings->findChild<KDN_ChannelWidget *>();
            QVERIFY(probe && probe->isVisible());
            QVERIFY(probe->IsDefaultProbe());
            QCOMPARE(probe->Protocol(), int(KDN_ChannelWidget::UhsII));

            // Searches the settings page and its descendants by object name. A missing name gives
            // null, and so does a qobject_cast to the wrong class, which is why one check of the
            // pointers below covers both.
            auto find = [settings](const char *name) {
                return settings->findChild<QWidget *>(QLatin1String(name));
            };
            auto *trigOn = qobject_cast<QGroupBox *>(find("m_TrigOn"));
            auto *crc16 = qobject_cast<QCheckBox *>(find("m_chk_CRC16"));
            auto *readBusy = qobject_cast<QCheckBox *>(find("m_chk_ReadTime"));
            auto *readButton = qobject_cast<QPushButton *>(find("m_chk_ReadTimeBtn"));
            auto *vdd1 = qobject_cast<QCheckBox *>(find("m_chk_VDD1"));
            auto *vdd1Button = qobject_cast<QPushButton *>(find("m_chk_VDD1_Range"));
            auto *ccmd = qobject_cast<QCheckBox *>(find("m_TrigCM_CCMD"));
            auto *ccmdButton = qobject_cast<QPushButton *>(find("m_TrigCM_CCMD_Set"));
            auto *length = qobject_cast<QCheckBox *>(find("m_FilterPacketLenTxt"));
            auto *lengths = qobject_cast<QComboBox *>(find("m_FilterPacketLen"));
            QVERIFY(trigOn && crc16 && readBusy && readButton && vdd1 && vdd1Button && ccmd && ccmdButton &&
                    length && lengths);
            QVERIFY(trigOn->isVisible() && crc16->isVisible() && lengths->isVisible());
            // The group is switched on first: Qt disables the children of an unchecked checkable
            // group box, and click() does nothing on a disabled button.
            trigOn->setChecked(true);
            crc16->click();
            readBusy->click();
            QCOMPARE(readButton->text(), QStringLiteral("10 ms"));
            vdd1->click();
            QCOMPARE(vdd1Button->text(), QStringLiteral("2.7 V - 3.6 V"));
            ccmd->click();
            QCOMPARE(ccmdButton->text(), QStringLiteral("R XXXh"));
            length->click();
            // Entry 9 is the choice that has to arrive in the block as 512.
            lengths->setCurrentIndex(9);
            // Runs the event loop for a moment so that pending repaints are done before the page
            // is grabbed.
            QTest::qWait(100);
            QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
            QVERIFY(dialog.grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/uhs2-settings.png")));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
        }

        cProtocolModule *module = page->ProtocolModule();
        QVERIFY(module && module->Param());
        const quint8 *b = module->Param()->Block();
        QCOMPARE(int(b[kTriggerOnOffset]), 1);
        QCOMPARE(int(b[kTrigCrc16ErrorOffset]), 1);
        QCOMPARE(int(b[kChkReadBusyOffset]), 1);
        QCOMPARE(int(b[kVdd1CheckOffset]), 1);
        // The conditions have one enable byte each, laid out from kCondEnableOffset in the order
        // of their numbers.
        QCOMPARE(int(b[kCondEnableOffset + CcmdCondition]), 1);
        QCOMPARE(Block::Read<quint32>(b, kLogDataLengthLimitOffset), 512u);
        // The dialog steps leave the sample rate alone, so storing the page must keep its default.
        QCOMPARE(Block::Read<quint64>(b, kSampleRateOffset), kDefaultSampleRate);

        // The module builds the device block from them.
        QByteArray config;
        QVERIFY(module->Param()->BuildConfigBlock(kMonitorSelector2, &config) != 0);
        // Checked before the fixed offsets below are read from the array.
        QVERIFY(config.size() >= kConfigSize);
        const auto *part = reinterpret_cast<const quint8 *>(config.constData()) + kConfigPartOffset;
        // Compared whole, so a further check bit set in this byte would fail too.
        QCOMPARE(int(part[kPartChecks]), int(kCheckCrc16 | kCheckReadBusy));
        // The top bit of the word is masked off because it is not part of the length: 0x0200 and
        // 0x8200 both read as 512.
        QCOMPARE(Block::Read<quint16>(part, kPartLengthWord) & 0x7FFF, 512);
    }
};

LUMIDEX_TEST_MAIN(TestUHSIISettingsEvidence)
#include "TestUHSIISettingsEvidence.moc"
