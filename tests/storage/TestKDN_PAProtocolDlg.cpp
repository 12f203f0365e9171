// The protocol settings dialog of a PA page on its current protocol, alone
// and as the device dialog runs it after a connect.

#include "FakePage.h"
#include "ModalDriver.h"
#include "TestBusDevice.h"
#include "TestSuites.h"

#include "device/ui/PADeviceDlg.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_PAProtocolDlg.h"
#include "tests/support/testbus/ui/TestBusModule.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace Block = ProtocolConfigBlock;

namespace {

// A PA page double with TestBus as its protocol and a store that offers it.
struct PaPage
{
    PaPage() : page(VirtualSubWindow::ProtocolAnalyzerPage), store(&module, 1)
    {
        store.SetIdAt(0, TestBusLayout::kReportedId);
        store.SetNameAt(0, QStringLiteral("TestBus"));
        store.SetSlotIndex(3);
        page.iProtocolID = TestBusLayout::kReportedId;
        page.protocolModule = &module;
        page.settingStore = &store;
        ProtocolModule_Select(&module, TestBusLayout::kReportedId);
    }
    ProtocolSettingsTarget Target() { return {&module, &store, page.iVMIndex, page.iProtocolID}; }
    int ModuleRx()
    {
        return Block::Read<qint32>(ProtocolModule_ParamData(&module), TestBusLayout::kRxChannelOffset);
    }
    FakePage page;
    cProtocolModule module;
    cProtocolSettingStore store;
};

int StoredRx(const cProtocolSettingStore &store)
{
    const QByteArray block = store.ParamBlock(TestBusLayout::kReportedId);
    return block.size() > TestBusLayout::kRxChannelOffset
               ? Block::Read<qint32>(block.constData(), TestBusLayout::kRxChannelOffset)
               : -1;
}

} // namespace

class TestKDN_PAProtocolDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void opensOnTheCurrentProtocol();
    void okSavesTheBlockIntoThePageStore();
    void closingWithoutOkRestoresTheOpeningBlock_data();
    void closingWithoutOkRestoresTheOpeningBlock();
    void defaultResetsThePage();
    void withoutADeviceNothingToEdit();
    void deviceDialogRunsIt_data();
    void deviceDialogRunsIt();

private:
    StandInControl standIn;
};

void TestKDN_PAProtocolDlg::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
}

void TestKDN_PAProtocolDlg::cleanup()
{
    PADeviceDlg::SetProtocolSettingsRunner(nullptr);
    DeviceBindingFixture::Restore(standIn);
}

void TestKDN_PAProtocolDlg::opensOnTheCurrentProtocol()
{
    PaPage pa;
    QVERIFY(TestBusDevice::Connect(standIn, &pa.page.iVMIndex, TestBusDevice::Uart115200()));
    KDN_PAProtocolDlg dialog(pa.Target());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Protocol Settings"));
    auto *list = dialog.findChild<QListWidget *>("protocolList");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("TestBus"));
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toInt(), TestBusLayout::kReportedId);
    QVERIFY(dialog.SettingsPage());
    QCOMPARE(dialog.SettingsPage()->ChannelWidget()->SignalLabel(0)->text(), QStringLiteral("RX"));
    QVERIFY(dialog.findChild<QPushButton *>("applyButton")->isHidden());
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Open));
    QCOMPARE(ProtocolModuleTable::CurrentDevice(), pa.page.iVMIndex);
}

void TestKDN_PAProtocolDlg::okSavesTheBlockIntoThePageStore()
{
    PaPage pa;
    QVERIFY(TestBusDevice::Connect(standIn, &pa.page.iVMIndex, TestBusDevice::Uart115200()));
    KDN_PAProtocolDlg dialog(pa.Target());
    dialog.SettingsPage()->ChannelWidget()->SetChannel(0, 5);
    standIn.clearLog();
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
    QCOMPARE(pa.ModuleRx(), 5);
    QCOMPARE(StoredRx(pa.store), 5);
    const QByteArray saved = pa.store.ParamBlock(TestBusLayout::kReportedId);
    QCOMPARE(Block::Read<qint32>(saved.constData(), Block::SlotStampOffset), 3);
    // The instrument runs the protocol at the block's rate.
    QVERIFY(standIn.log({QStringLiteral("paSelectProtocolEx")})
                .contains(QStringLiteral("paSelectProtocolEx(%1, 1990, 100000000, 0)").arg(pa.page.iVMIndex)));
}

void TestKDN_PAProtocolDlg::closingWithoutOkRestoresTheOpeningBlock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the window's close button") << "close";
}

void TestKDN_PAProtocolDlg::closingWithoutOkRestoresTheOpeningBlock()
{
    QFETCH(QString, how);
    PaPage pa;
    QVERIFY(TestBusDevice::Connect(standIn, &pa.page.iVMIndex, TestBusDevice::Uart115200()));
    const QByteArray saved = pa.store.ParamBlock(TestBusLayout::kReportedId);
    KDN_PAProtocolDlg dialog(pa.Target());
    dialog.show();
    // Apply moved the edit into the module already.
    dialog.SettingsPage()->ChannelWidget()->SetChannel(0, 6);
    dialog.findChild<QPushButton *>("applyButton")->click();
    QCOMPARE(pa.ModuleRx(), 6);
    if (how == QLatin1String("cancel"))
        dialog.findChild<QPushButton *>("CancelButton")->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(pa.ModuleRx(), 0);
    QCOMPARE(pa.store.ParamBlock(TestBusLayout::kReportedId), saved);
}

void TestKDN_PAProtocolDlg::defaultResetsThePage()
{
    PaPage pa;
    QVERIFY(TestBusDevice::Connect(standIn, &pa.page.iVMIndex, TestBusDevice::Uart115200()));
    KDN_PAProtocolDlg dialog(pa.Target());
    cChannelWidget *channels = dialog.SettingsPage()->ChannelWidget();
    channels->SetChannel(0, 9);
    channels->SetChannel(1, 8);
    dialog.findChild<QPushButton *>("defaultButton")->click();
    QCOMPARE(channels->Channel(0), 0);
    QCOMPARE(channels->Channel(1), 1);
    QCOMPARE(channels->DataRate(), 115200);
}

void TestKDN_PAProtocolDlg::withoutADeviceNothingToEdit()
{
    PaPage pa;
    KDN_PAProtocolDlg dialog(pa.Target());
    QCOMPARE(dialog.findChild<QListWidget *>("protocolList")->count(), 0);
    QVERIFY(!dialog.SettingsPage());
    QVERIFY(!dialog.findChild<QPushButton *>("applyButton")->isHidden());
    // OK without a row does nothing.
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Open));
}

void TestKDN_PAProtocolDlg::deviceDialogRunsIt_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestKDN_PAProtocolDlg::deviceDialogRunsIt()
{
    QFETCH(bool, ok);
    PaPage pa;
    QVERIFY(TestBusDevice::Prepare(standIn, TestBusDevice::Uart115200()));
    PADeviceDlg::SetProtocolSettingsRunner(KDN_PAProtocolDlg::RunForPage);
    PADeviceDlg devices(PADeviceDlg::ProtocolAnalyzerMode, &pa.page, &pa.page);
    devices.SetDisconnectSettle(0);
    // The instrument is row 0 (the demo models follow), selected at opening.
    QCOMPARE(devices.findChild<QTableWidget *>("deviceTable")->item(0, 1)->text(), QStringLiteral("TB-0001"));
    bool sawTestBus = false;
    onNextModalOf<KDN_PAProtocolDlg>([&](KDN_PAProtocolDlg *dialog) {
        sawTestBus = dialog->SettingsPage() && dialog->CurrentProtocolId() == TestBusLayout::kReportedId;
        if (dialog->SettingsPage())
            dialog->SettingsPage()->ChannelWidget()->SetChannel(0, 7);
        dialog->findChild<QPushButton *>(ok ? "okButton" : "CancelButton")->click();
    });
    devices.findChild<QPushButton *>("connectButton")->click();
    QVERIFY(sawTestBus);
    QCOMPARE(devices.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Either way the page keeps its device.
    QVERIFY(pa.page.iVMIndex != DeviceLib::kNoSlot);
    QCOMPARE(StoredRx(pa.store), ok ? 7 : -1);
    QCOMPARE(pa.module.SelectedId(), TestBusLayout::kReportedId);
}

LUMIDEX_TEST_MAIN(TestKDN_PAProtocolDlg)
#include "TestKDN_PAProtocolDlg.moc"
