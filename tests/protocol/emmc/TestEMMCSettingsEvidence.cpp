// A protocol-analyzer page set to eMMC in the main window on a simulated
// instrument with the eMMC probe: the user opens the protocol settings,
// sees the eMMC page with its probe and channel area, chooses an 8-bit DDR
// bus, BOOT options, triggers and the supply window; OK stores them in the
// page's parameters and the next run sends them to the device. The page's
// screen is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/core/TuningSetting.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace EMMCLayout;
namespace Block = ProtocolConfigBlock;

// One slot drives the whole path: a simulated capture opens the page, the dialog's controls
// change, OK writes the parameter block, and a run carries the settings to the device. The stored
// block and the sent block are checked separately, so a failure shows which half of the path lost
// a value.
class TestEMMCSettingsEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void settingsChosenInTheDialogAreStored()
    {
        // The encoder is a pointer installed from outside, so it is set before the page is opened
        // and long before the run builds its device block.
        ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);
        QString error;
        BusWindowRun run;
        PASubWindow *page =
            run.Open(standIn, kReportedId,
                     QStringLiteral("pa-emmc E rate=50000000 frames=\"C17:00000000 R1:00000900 D512\"\n"),
                     &error, 320, {}, QStringLiteral("probes = 1,5\n"));
        QVERIFY2(page, qPrintable(error));
        {
            // The dialog lives in its own scope, so it is destroyed before the parameters are read
            // below; what the checks see is what the page kept, not the state of live controls.
            KDN_PAProtocolDlg dialog(page, page);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            cCommonSetDlg *settings = dialog.SettingsPage();
            QVERIFY(settings);
            // The page's class is compared by its meta-object name, which needs no include of that
            // class here.
            QCOMPARE(settings->metaObject()->className(), "cEMMCSetDlg");
            auto *probe = settings->findChild<KDN_ChannelWidget *>();
            QVERIFY(probe && probe->isVisible());
            QVERIFY(probe->IsDefaultProbe());

            // Returns null for an unknown object name, and qobject_cast turns null or a widget of
            // another type into null, so the one QVERIFY after the casts catches both a renamed
            // and a retyped control.
            auto find = [settings](const char *name) {
                return settings->findChild<QWidget *>(QLatin1String(name));
            };
            auto *pins = qobject_cast<QComboBox *>(find("m_cbDataPins"));
            auto *ddr = qobject_cast<QCheckBox *>(find("m_ckDDR"));
            auto *retain = qobject_cast<QCheckBox *>(find("m_chk_retainBOOT"));
            auto *trigOn = qobject_cast<QGroupBox *>(find("m_TrigOn"));
            auto *crc16 = qobject_cast<QCheckBox *>(find("m_Trig_Err_CRC16"));
            auto *vccDrop = qobject_cast<QCheckBox *>(find("m_Trig_VccDrop"));
            auto *detect = qobject_cast<QGroupBox *>(find("m_gpV"));
            auto *a0 = qobject_cast<QRadioButton *>(find("m_rbV0"));
            auto *range = qobject_cast<QPushButton *>(find("m_btnTrig_VccDrop"));
            auto *rate = qobject_cast<QComboBox *>(find("m_cbSampleRare"));
            QVERIFY(pins && ddr && retain && trigOn && crc16 && vccDrop && detect && a0 && range && rate);
            // isVisible() also needs the parents to be shown, so this proves that the controls are
            // on the open page and not on a hidden one. The two group boxes and the range button
            // are left out of the list.
            for (QWidget *w : std::initializer_list<QWidget *>{pins, ddr, retain, crc16, vccDrop, a0, rate})
                QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
            // Index 2 has to come back as 500000000 in the stored rate, and index 2 of the data
            // pins as bus width 2.
            rate->setCurrentIndex(2);
            pins->setCurrentIndex(2);
            // click() toggles, so the 1 expected for DDR further down also relies on the box
            // starting unchecked; the same holds for the other check boxes clicked here.
            ddr->click();
            retain->click();
            // A checkable group box disables its children while it is off, and click() does
            // nothing on a disabled button, so a group is switched on before buttons inside it are
            // clicked.
            trigOn->setChecked(true);
            crc16->click();
            vccDrop->click();
            detect->setChecked(true);
            a0->click();
            QCOMPARE(range->text(), QStringLiteral("0.6 V - 3.5 V"));
            QTest::qWait(100);
            // Saving an image does not create missing directories, so the path is made first.
            QDir().mkpath(QStringLiteral(LUMIDEX_SCREENS_DIR));
            QVERIFY(settings->grab().save(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-emmc-settings.png")));
            dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
            QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
        }

        cProtocolModule *module = page->ProtocolModule();
        QVERIFY(module && module->Param());
        const quint8 *b = module->Param()->Block();
        QCOMPARE(Block::Read<quint64>(b, kSampleRateOffset), quint64(500000000));
        QCOMPARE(Block::Read<qint32>(b, kBusWidthOffset), 2);
        QCOMPARE(Block::Read<qint32>(b, kDdrOffset), 1);
        // No click above names HS400; the flag must still be 1 next to the 8-bit width and DDR.
        QCOMPARE(Block::Read<qint32>(b, kHs400Offset), 1);
        QCOMPARE(Block::Read<quint16>(b, kLineCountOffset), quint16(11));
        QCOMPARE(int(b[kRetainBootOffset]), 1);
        QCOMPARE(int(b[kTriggerOnOffset]), 1);
        QCOMPARE(int(b[kCrc16TriggerOffset]), 1);
        QCOMPARE(int(b[kVccDropTriggerOffset]), 1);
        // The stored channel counts from 1 for A0, the same entry number the device's supply
        // windows use below.
        QCOMPARE(Block::Read<qint32>(b, kVccChannelOffset), 1);
        QCOMPARE(int(b[kVccDetectOnOffset]), 1);
        QCOMPARE(int(b[kDefaultProbeOffset]), 1);
        QCOMPARE(Block::Read<quint16>(b, kChannelMapOffset), quint16(39));
        // The tuning record knows the mode chosen: HS400.
        TuningSetting tuning;
        // The record sits inside a plain byte block, so it is copied out instead of being read
        // through a cast pointer, which could be misaligned.
        std::memcpy(&tuning, b + kTuningOffset, sizeof tuning);
        QCOMPARE(tuning.taps.mode, quint32(TuningTapSet::ModeHs400));
        QCOMPARE(tuning.sampleRate, quint64(500000000));

        // And the device gets them with the run.
        QVERIFY2(BusCaptureEvidence::RunRows(standIn, page, 3, &error), qPrintable(error));
        const QByteArray sent = BusCaptureEvidence::SentBlock(standIn, kConfigSize);
        // The size is checked before the pointer below is used, as a shorter block would let the
        // reads run past its end.
        QCOMPARE(sent.size(), kConfigSize);
        const auto *part = reinterpret_cast<const quint8 *>(sent.constData()) + kConfigPartOffset;
        // 8 bits, the protocol probe, HS400; BOOT retaining the bus mode;
        // CRC16; DDR; the supply window of A0 (entry 1): 0.6 V - 3.5 V, on.
        QCOMPARE(int(part[kPartModeByte]), 0xD2);
        QCOMPARE(Block::Read<quint32>(part, kPartBootWord), 0x60004E20u);
        QCOMPARE(int(part[kPartErrorTriggers]), 0x22);
        QCOMPARE(int(part[kPartModeByte2]), 0xA0);
        // One entry size is added to the start of the windows to skip entry 0 and land on entry 1,
        // A0's.
        QCOMPARE(
            sent.mid(kConfigPartOffset + kPartVccWindows + kPartVccEntrySize, kPartVccEntrySize).toHex(' '),
            QByteArray("66 26 ff df ff ff"));
    }
};

LUMIDEX_TEST_MAIN(TestEMMCSettingsEvidence)
#include "TestEMMCSettingsEvidence.moc"
