// The NAND channel dialog reaches the NAND module's part list and per-line
// I/O mapping through the openers the program installs; the NAND settings
// page hears an accepted custom wiring once and reads the block back.

#include "ModalDriver.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/ui/NANDSetCustChannelsDlg.h"
#include "protocol/nand/ui/NANDSetVendorsDlg.h"
#include "protocol/nand/ui/NandChannelDialogOpeners.h"
#include "protocol/nand/ui/cNANDSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/cCustNAND.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Drives real dialogs from the outside: a test builds a block, opens cCustNAND or the settings
// page over it, clicks a button and checks what comes back. The nested dialog is answered by a
// handler that must be set before the click, because the click runs that dialog to its end. The
// openers and the dialog runner are static and so shared by the tests; init() installs the openers
// and cleanup() clears both.
class TestNandChannelDialogOpeners : public QObject
{
    Q_OBJECT

private slots:
    void init() { InstallNandChannelDialogOpeners(); }
    void cleanup()
    {
        // Static state outlives a test, and Qt Test calls this even after a failed QCOMPARE has
        // left the test function early.
        cCustNAND::SetOpeners(nullptr, nullptr);
        // The runner set in nandPageReadsTheAcceptedWiring() holds a reference to a local counter,
        // so it must not survive that test.
        KDN_ChannelWidget::SetDialogRunner(nullptr);
    }

    void theProgramInstallsThem()
    {
        // Takes away what init() installed. Otherwise the click below would find an opener even if
        // RegisterProgramProtocolModules() installed none.
        cCustNAND::SetOpeners(nullptr, nullptr);
        RegisterProgramProtocolModules();
        cCustNANDData block;
        SetDefaultNandChannels(block);
        cCustNAND dialog(block);
        QString title;
        // The title stays empty unless the handler runs, so the comparison at the end also proves
        // that the vendor dialog opened.
        onNextModalOf<NANDSetVendorsDlg>([&title](NANDSetVendorsDlg *d) {
            title = d->windowTitle();
            d->reject();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("m_BN_Vendors"))->click();
        QCOMPARE(title, QStringLiteral("Vendors Settings"));
    }

    // A rejected part list leaves the part the dialog reset to.
    void rejectedPartListKeepsTheReset()
    {
        cCustNANDData block;
        SetDefaultNandChannels(block);
        // The seeded part text and index 4 differ from the expected text and 0, so a block that
        // passed through untouched would fail too.
        block.SetText(cCustNANDData::PartText, "Old - PART");
        block.SetInt(cCustNANDData::VendorIndex, 4);
        cCustNAND dialog(block);
        onNextModalOf<NANDSetVendorsDlg>([](NANDSetVendorsDlg *d) { d->reject(); });
        dialog.findChild<QPushButton *>(QStringLiteral("m_BN_Vendors"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        QCOMPARE(dialog.Data().Text(cCustNANDData::PartText), QByteArray("Hynix - HY27SF081G2A"));
        QCOMPARE(dialog.Data().Int(cCustNANDData::VendorIndex), 0);
    }

    // The nested dialog is accepted without an edit, so the map must survive the way in and the
    // way out.
    void mappingDialogGetsTheLines()
    {
        cCustNANDData block;
        SetDefaultNandChannels(block);
        block.SetInt(cCustNANDData::QuickSetup, 0);
        block.SetInt(cCustNANDData::UserDefined, 1);
        // A reversed map: I/O0 gets 16, I/O1 gets 15 and I/O15 gets 1. The values are distinct, so
        // a shifted or swapped line shows up.
        for (int io = 0; io < 16; ++io)
            block.SetIoChannel(io, 16 - io);
        cCustNAND dialog(block);
        QString title;
        onNextModalOf<NANDSetCustChannelsDlg>([&title](NANDSetCustChannelsDlg *d) {
            title = d->windowTitle();
            d->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("m_BN_UserDefined"))->click();
        QCOMPARE(title, QStringLiteral("User Defined Channel Settings"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("m_BN_UserDefined"))->text(),
                 QStringLiteral("I/O0[A16] I/O1[A15]"));
        // This is the outer dialog's OK; the one clicked in the handler belonged to the mapping
        // dialog.
        dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        for (int io = 0; io < 16; ++io)
            QCOMPARE(dialog.Data().IoChannel(io), 16 - io);
    }

    // The accepted custom wiring reaches the NAND page once; the page reads
    // the block back (a part without R/B# leaves no busy check).
    void nandPageReadsTheAcceptedWiring()
    {
        // Comes before the page is built, since the page is then expected to hold a
        // KDN_ChannelWidget; QVERIFY(probe) checks that.
        KDN_ChannelWidget::InstallForSettingsPages();
        cNANDParam param;
        param.SetDefaults();
        cNANDSetDlg page(&param);
        KDN_ChannelWidget *probe = page.ProbeChannels();
        QVERIFY(probe);
        probe->SelectDefaultProbe(false);
        int opened = 0;
        // Stands in for running the dialog modally: it ticks the box, clicks OK and returns the
        // result at once, without entering an event loop.
        KDN_ChannelWidget::SetDialogRunner([&opened](QDialog *d) {
            ++opened;
            d->findChild<QCheckBox *>(QStringLiteral("m_CK_IGNORERB"))->click();
            d->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
            return d->result();
        });
        auto *busy = page.findChild<QCheckBox *>(QStringLiteral("m_GP_BusyTimeCheck"));
        QVERIFY(busy);
        probe->findChild<QPushButton *>(QStringLiteral("m_PACustBtn"))->click();
        QCOMPARE(opened, 1);
        QVERIFY(probe->NandProbeChannels().Flag(cCustNANDData::DontCareRb));
        QVERIFY(!busy->isEnabled());
        cCommonSetDlg::SetStorageChannelWidgetFactory(nullptr);
    }
};

LUMIDEX_TEST_MAIN(TestNandChannelDialogOpeners)
#include "TestNandChannelDialogOpeners.moc"
