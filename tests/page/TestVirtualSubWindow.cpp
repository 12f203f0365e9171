#include "DeviceBindingFixture.h"
#include "FakePage.h"
#include "FakePageShell.h"
#include "StandInControl.h"
#include "StoreFileFaults.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "page/core/TriggerMenuModel.h"
#include "page/ui/LaToolBar.h"

#include "TestHome.h"
#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <QtTest>

#include <algorithm>

namespace {
// Style sheets are compared as whole strings, so these must match the page's own text down to the
// spaces.
const QString kAlertStyle =
    QStringLiteral("border:1px solid grey; border-radius: 5px;background:rgb(163, 73, 164);");
const QString kBlinkStyle =
    QStringLiteral("border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);");
const QString kPlainStyle = QStringLiteral("border:1px solid grey; border-radius: 5px;");
// 64 bits wide, because 4000 * kMiB is 4194304000, which does not fit a 32-bit int.
constexpr qint64 kMiB = 1048576;

// A page whose toolbar's window commands go to its shell; a page that runs
// its captures itself keeps Run and Stop.
class ToolbarPage : public FakePage
{
public:
    ToolbarPage(PageShell *shell, bool runActions) : FakePage(LogicAnalyzerPage, true, shell)
    {
        // The toolbar has to exist and be set up before the last call wires it.
        pToolBar = new LaToolBar(this);
        pToolBar->SetupForPageKind(false);
        WireToolbarToMainWindow(runActions);
    }
};
} // namespace

class TestVirtualSubWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        // The settings are reloaded after the test home is in place, so that the tests run on what
        // is found there.
        home.reset(new TestHome);
        ReloadEnvSettings();
    }
    // Qt Test calls init before each data row as well, so a device connected by one row is gone
    // when the next begins.
    void init() { DeviceBindingFixture::Restore(standIn); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void connectionStatus_data();
    void connectionStatus();
    void toolbarCommandsReachTheShell_data();
    void toolbarCommandsReachTheShell();
    void toolbarLanguageReachesTheShell();
    void demoLabelBlinksOnEveryTick();
    void unchangedStateNeedsForce();
    void noLabelsNoStatus();
    void statusTimerRunsTheCheck();

    void deviceInformation_data();
    void deviceInformation();
    void channelLimitsForRate_data();
    void channelLimitsForRate();
    void protocolLists();
    void stateMachineTriggerOffered_data();
    void stateMachineTriggerOffered();
    void reconnectBySerial();

    void fileNameAndChangeFlags();
    void swapOutAndIn();
    void unchangedPageIsNotWrittenAgain();
    void activatingANewPageMakesNoSwapFile();
    void stateOnlySwapKeepsTheData();
    void failedSwapWriteStaysDirty();
    void swapOutThatCannotBeWrittenKeepsTheData_data();
    void swapOutThatCannotBeWrittenKeepsTheData();
    void damagedSwapFileIsReported_data();
    void damagedSwapFileIsReported();
    void firstChangeRetitlesTheSubWindow();

private:
    StandInControl standIn;
    // Held by pointer because the home is created in initTestCase, not together with the test
    // object. Declared after standIn, it is destroyed before it.
    QScopedPointer<TestHome> home;
};

void TestVirtualSubWindow::connectionStatus_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("usbType");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("connectionText");
    QTest::addColumn<QString>("deviceText");
    QTest::addColumn<QString>("deviceStyle");

    QTest::newRow("USB 3.0 device") << "SN-1" << 3 << true << "Connected"
                                    << "SN:SN-1 (USB 3.0)" << kPlainStyle;
    QTest::newRow("USB 2.0 device") << "SN-1" << 2 << true << "Connected"
                                    << "SN:SN-1 (USB 2.0)" << kPlainStyle;
    // A type other than 2 or 3 drops the bracketed part and keeps the serial.
    QTest::newRow("unknown connection type") << "SN-1" << 0 << true << "Connected"
                                             << "SN:SN-1" << kPlainStyle;
    // A page whose device has gone shows dashes in place of the serial and loses its style.
    QTest::newRow("device lost") << "SN-1" << 3 << false << "Disconnected"
                                 << "------" << QString();
    // Not connected either, as in the row above, but shown as demo mode with the model name and
    // the alert colour.
    QTest::newRow("demo model") << "" << 0 << false << "Device not found"
                                << "Demo mode-VK3203" << kAlertStyle;
}

void TestVirtualSubWindow::connectionStatus()
{
    QFETCH(QString, serial);
    QFETCH(int, usbType);
    QFETCH(bool, connected);
    QFETCH(QString, connectionText);
    QFETCH(QString, deviceText);
    QFETCH(QString, deviceStyle);

    FakePage page;
    // Serial, model and connection type are set first, because the update builds the label text
    // from them.
    page.strDeviceSN = serial;
    page.strDeviceModel = QStringLiteral("VK3203");
    page.iUsbType = usbType;
    page.UpdateConnectStatus(connected, false);
    QCOMPARE(page.ConnectionLabel()->text(), connectionText);
    QCOMPARE(page.DeviceLabel()->text(), deviceText);
    QCOMPARE(page.DeviceLabel()->styleSheet(), deviceStyle);
    // The state starts at -1, which is neither 0 nor 1, so the first update takes effect without
    // being forced.
    QCOMPARE(page.iLastConnectState, connected ? 1 : 0);
}

// Each of the toolbar's window buttons gives the shell its command, and
// only that one; a page that runs its captures itself gives no Run or Stop.
void TestVirtualSubWindow::toolbarCommandsReachTheShell_data()
{
    using Command = PageShell::Command;
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("runActions");
    QTest::addColumn<int>("command"); // -1: none
    QTest::newRow("Open") << "bnOpenFile" << true << int(Command::Open);
    QTest::newRow("Save") << "bnSaveFile" << true << int(Command::Save);
    QTest::newRow("Save As") << "bnSaveAsFile" << true << int(Command::SaveAs);
    QTest::newRow("Save All") << "bnSaveAllFile" << true << int(Command::SaveAll);
    QTest::newRow("Add Logic Analyzer") << "bnNewLA" << true << int(Command::AddLaPage);
    QTest::newRow("Add Protocol Analyzer") << "bnNewPA" << true << int(Command::AddPaPage);
    QTest::newRow("Environment settings") << "bnEnvSetting" << true << int(Command::EnvironmentSettings);
    QTest::newRow("Import") << "bnImport" << true << int(Command::Import);
    QTest::newRow("Run") << "bnLaStart" << true << int(Command::Run);
    QTest::newRow("Stop") << "bnLaStop" << true << int(Command::Stop);
    QTest::newRow("Run on a page that runs itself") << "bnPaStart" << false << -1;
    QTest::newRow("Stop on a page that runs itself") << "bnPaStop" << false << -1;
    // Turning the run actions off takes away Run and Stop, but Save still reaches the shell.
    QTest::newRow("Save on a page that runs itself") << "bnSaveFile" << false << int(Command::Save);
}

void TestVirtualSubWindow::toolbarCommandsReachTheShell()
{
    QFETCH(QString, button);
    QFETCH(bool, runActions);
    QFETCH(int, command);
    FakePageShell shell;
    ToolbarPage page(&shell, runActions);
    // The page must sit in the shell's window, not stand alone as a top-level widget.
    QCOMPARE(page.parentWidget(), &shell.window);
    // A button without a slot of its own is connected to its signal.
    if (!QMetaObject::invokeMethod(page.pToolBar, qPrintable(QStringLiteral("on_%1_clicked").arg(button)))) {
        // invokeMethod returns false when the toolbar has no slot of that name. The button is then
        // looked up by its object name and clicked, which emits its signal.
        auto *clicked = page.pToolBar->findChild<QAbstractButton *>(button);
        QVERIFY(clicked);
        clicked->click();
    }
    QList<PageShell::Command> expected;
    if (command >= 0)
        expected << PageShell::Command(command);
    // The whole list is compared, so a command sent twice or an extra one fails too. For -1 the
    // list must stay empty.
    QCOMPARE(shell.commands, expected);
}

void TestVirtualSubWindow::toolbarLanguageReachesTheShell()
{
    FakePageShell shell;
    ToolbarPage page(&shell, false);
    QString code = QStringLiteral("zh_TW");
    // Emitted directly, with no button involved. The page was wired without run actions, so the
    // language goes through in that case too.
    emit page.pToolBar->sig_bnCh2Language(code);
    QCOMPARE(shell.languages, QStringList{QStringLiteral("zh_TW")});
    QVERIFY(shell.commands.isEmpty());
}

void TestVirtualSubWindow::demoLabelBlinksOnEveryTick()
{
    FakePage page;
    page.strDeviceModel = QStringLiteral("VK3203");
    page.UpdateConnectStatus(false, false);
    QCOMPARE(page.DeviceLabel()->styleSheet(), kAlertStyle);
    QStringList styles;
    for (int tick = 0; tick < 4; ++tick) {
        // Neither the state nor the force flag changes here, yet the style must. A page with a
        // serial skips such a call, as unchangedStateNeedsForce shows.
        page.UpdateConnectStatus(false, false);
        styles << page.DeviceLabel()->styleSheet();
    }
    // The update before the loop left the alert colour, so the first tick in the loop gives the
    // blink colour.
    QCOMPARE(styles, (QStringList{kBlinkStyle, kAlertStyle, kBlinkStyle, kAlertStyle}));
    QCOMPARE(page.DeviceLabel()->text(), QStringLiteral("Demo mode-VK3203"));
}

void TestVirtualSubWindow::unchangedStateNeedsForce()
{
    FakePage page;
    page.strDeviceSN = QStringLiteral("SN-1");
    page.iUsbType = 3;
    page.UpdateConnectStatus(false, false);
    QCOMPARE(page.ConnectionLabel()->text(), QStringLiteral("Disconnected"));

    // A marker text: it survives as long as the update leaves the label alone, and is overwritten
    // once the call is forced.
    page.ConnectionLabel()->setText(QStringLiteral("stale"));
    page.UpdateConnectStatus(false, false);
    QCOMPARE(page.ConnectionLabel()->text(), QStringLiteral("stale"));
    page.UpdateConnectStatus(false, true);
    QCOMPARE(page.ConnectionLabel()->text(), QStringLiteral("Disconnected"));
}

void TestVirtualSubWindow::noLabelsNoStatus()
{
    FakePage page(VirtualSubWindow::ProtocolAnalyzerPage, false);
    // Even a forced update does nothing on a page built without labels, and the state keeps its
    // starting value of -1.
    page.UpdateConnectStatus(true, true);
    QCOMPARE(page.iLastConnectState, -1);
}

void TestVirtualSubWindow::statusTimerRunsTheCheck()
{
    FakePage page;
    QCOMPARE(page.iVMIndex, DeviceLib::kNoSlot);
    // This is the field's starting value. GetDeviceInfo13 on a page without a device gives 0
    // instead, see the first row of deviceInformation.
    QCOMPARE(page.iDeviceInfo13, 16);
    QCOMPARE(page.objectName(), QStringLiteral("VirtualSubWindow"));
    page.StartStatusTimer();
    QVERIFY(page.IsStatusTimerActive());
    // The timer can fire only while events are processed. This macro does that while it waits, for
    // at most five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(page.connectionChecks > 0, 5000);
    page.StopStatusTimer();
    QVERIFY(!page.IsStatusTimerActive());
}

void TestVirtualSubWindow::deviceInformation_data()
{
    QTest::addColumn<int>("demoModel");
    QTest::addColumn<int>("pods");
    QTest::addColumn<int>("channelsPerPod");
    QTest::addColumn<qint64>("maxRate");
    QTest::addColumn<qint64>("maxRateMode2");
    QTest::addColumn<qint64>("memory");
    QTest::addColumn<int>("info13");
    QTest::addColumn<int>("info19");

    // Model 0 means that no device is connected. The last column is not compared in this row.
    QTest::newRow("no device: defaults")
        << 0 << 2 << 32 << qint64(2400000000) << qint64(2400000000) << 4000 * kMiB << 0 << 0;
    QTest::newRow("two pods, 1 GHz") << 120 << 2 << 16 << qint64(1000000000) << qint64(1000000000)
                                     << 512 * kMiB << 16 << 136;
    // The two rates belong to modes 0 and 2: this model reaches 2.4 GHz in the first and 1 GHz in
    // the second.
    QTest::newRow("four pods, 2.4 GHz")
        << 320 << 4 << 32 << qint64(2400000000) << qint64(1000000000) << 2048 * kMiB << 16 << 264;
    QTest::newRow("8 GiB reported, 4000 MiB used")
        << 323 << 4 << 32 << qint64(2400000000) << qint64(1000000000) << 4000 * kMiB << 16 << 520;
}

void TestVirtualSubWindow::deviceInformation()
{
    QFETCH(int, demoModel);
    QFETCH(int, pods);
    QFETCH(int, channelsPerPod);
    QFETCH(qint64, maxRate);
    QFETCH(qint64, maxRateMode2);
    QFETCH(qint64, memory);
    QFETCH(int, info13);
    QFETCH(int, info19);

    QVERIFY(DeviceLib::Load());
    FakePage page;
    // ConnectDevice gets the address of the page's slot index, so the page's queries below go to
    // the device just connected.
    if (demoModel)
        QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, -demoModel, demoModel, 3));
    QCOMPARE(page.GetPodCount(), pods);
    QCOMPARE(page.GetChannelsPerPod(), channelsPerPod);
    QCOMPARE(page.GetMaxSampleRate(0), maxRate);
    QCOMPARE(page.GetMaxSampleRate(2), maxRateMode2);
    QCOMPARE(page.GetDeviceMemorySize(), memory);
    QCOMPARE(page.GetDeviceInfo13(), info13);
    if (demoModel) {
        // Both functions are static, so the value belongs to the class and not to a page. It must
        // be loaded from the slot before it is read.
        VirtualSubWindow::LoadDeviceInfo19(page.iVMIndex);
        QCOMPARE(VirtualSubWindow::GetDeviceInfo19(), info19);
    }
}

void TestVirtualSubWindow::channelLimitsForRate_data()
{
    QTest::addColumn<int>("demoModel");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("asked");

    QTest::newRow("device, 100 MHz asks 200")
        << 320 << qint64(100000000) << 128 << 2 << "paGetInfo(0, 10, buf)";
    QTest::newRow("device, 1 GHz") << 320 << qint64(1000000000) << 32 << 2 << "paGetInfo(0, 10, buf)";
    QTest::newRow("device, 2.4 GHz: one limit")
        << 320 << qint64(2400000000) << 16 << 16 << "paGetInfo(0, 10, buf)";
    // Without a device the limits follow from the rate: the first drops from 64 to 32 and then 16,
    // and the second stays at 16.
    QTest::newRow("no device, 1 GHz") << 0 << qint64(1000000000) << 64 << 16 << "";
    QTest::newRow("no device, 2 GHz") << 0 << qint64(2000000000) << 32 << 16 << "";
    QTest::newRow("no device, 4 GHz") << 0 << qint64(4000000000) << 16 << 16 << "";
}

void TestVirtualSubWindow::channelLimitsForRate()
{
    QFETCH(int, demoModel);
    QFETCH(qint64, rate);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, asked);

    QVERIFY(DeviceLib::Load());
    FakePage page;
    if (demoModel)
        QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, -demoModel, demoModel, 3));
    // Connecting is logged as well. Clearing here leaves just what the limit query asks of the
    // library.
    standIn.clearLog();
    int a = 0;
    int b = 0;
    page.GetChannelLimitsForRate(rate, a, b);
    QCOMPARE(a, first);
    QCOMPARE(b, second);
    QCOMPARE(standIn.log().join(QString()), asked);
}

void TestVirtualSubWindow::protocolLists()
{
    QVERIFY(DeviceLib::Load());
    FakePage page;
    // With no device connected the list is empty.
    QCOMPARE(page.GetProtocolIdList(true), QList<int>());
    QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, -320, 320, 3));

    const QList<int> primary = page.GetProtocolIdList(true);
    // The exact size catches a protocol added or lost that the single checks below would miss.
    QCOMPARE(primary.size(), 23);
    QCOMPARE(primary.first(), 1310);
    QVERIFY(primary.contains(1330));
    QVERIFY(primary.contains(1320));
    QVERIFY(primary.contains(1600));
    QVERIFY(page.GetProtocolIdList(false).contains(1320));
    QVERIFY(page.GetExtraProtocolIdList().contains(1810));
    // The LA page's trigger menu shows this list: every bus trigger with a
    // family is on it.
    QVERIFY(page.GetExtraProtocolIdList().contains(1720));
    // The LA menu's protocol triggers come from this list: LIN among them.
    QVERIFY(page.GetExtraProtocolIdList().contains(1680));
    QVERIFY(page.GetExtraProtocolIdList().contains(1690));

    // The smaller instruments offer fewer protocols and no further list.
    FakePage small;
    QVERIFY(DeviceLib::ConnectDevice(&small.iVMIndex, -122, 122, 3));
    // 1310 comes first in the larger model's list and is missing from this one.
    QVERIFY(!small.GetProtocolIdList(true).contains(1310));
    QCOMPARE(small.GetExtraProtocolIdList(), QList<int>());
}

// The LA page's trigger menu on a model's own lists: the state-machine
// trigger (type 3, "Parallel Clause") is offered, and can be chosen, on the
// instruments that run it, the larger line; the small one has none.
void TestVirtualSubWindow::stateMachineTriggerOffered_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("offered");
    QTest::newRow("VK3220") << 320 << true;
    QTest::newRow("VK3203") << 303 << true;
    QTest::newRow("VK3223") << 323 << true;
    QTest::newRow("JX4821B") << 122 << false;
    QTest::newRow("JX4821E") << 120 << false;
}

void TestVirtualSubWindow::stateMachineTriggerOffered()
{
    QFETCH(int, model);
    QFETCH(bool, offered);
    constexpr int kStateMachine = 3;
    QVERIFY(DeviceLib::Load());
    FakePage page;
    QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, -model, model, 3));
    // The menu is built from the lists the page reports for its device, so the test covers the
    // whole way from model to menu entry.
    const ToolbarDeviceCaps caps = page.DeviceCapsForToolbar(false);
    QString checked;
    const QList<TriggerMenuEntry> menu = TriggerMenuModel::Build(caps.shownProtocols, caps.enabledProtocols, 0, &checked);
    const auto entry = std::find_if(menu.begin(), menu.end(),
                                    [](const TriggerMenuEntry &e) { return e.type == kStateMachine; });
    QCOMPARE(entry != menu.end(), offered);
    // A mismatch in the QCOMPARE above leaves the function, so entry points at a real item here
    // and not at the end of the list.
    if (offered) {
        QCOMPARE(entry->name, QStringLiteral("Parallel Clause"));
        QVERIFY(entry->enabled);
    }
    // The bus triggers the model lists are offered as before.
    QCOMPARE(std::any_of(menu.begin(), menu.end(), [](const TriggerMenuEntry &e) { return e.name == "eSPI"; }),
             offered);
}

void TestVirtualSubWindow::reconnectBySerial()
{
    // Two devices are set up and the page asks for the second, so taking the first one found would
    // fail. The configuration has to be in place before the library is loaded.
    QVERIFY(standIn.configure(
        QStringLiteral("[device]\nmodel=320\nserial=SN-A\n[device]\nmodel=321\nserial=SN-B\n")));
    QVERIFY(DeviceLib::Load());
    FakePage page;
    page.SetDeviceSerial(QStringLiteral("SN-B"));
    standIn.clearLog();

    QString serial;
    QVERIFY(page.ReconnectBySerial(page.iVMIndex, serial));
    QCOMPARE(serial, QStringLiteral("SN-B"));
    // The slot is not the device's place in the list: the second device, index 1, is connected in
    // slot 0.
    QCOMPARE(page.iVMIndex, 0);
    // The log is narrowed to two functions. The page connects first and then sets the watchdog on
    // the same slot.
    QCOMPARE(standIn.log({"paConnectDev", "paSetWatchDog"}),
             (QStringList{"paConnectDev(0, 1, 3)", "paSetWatchDog(0, 1)"}));

    // A serial nobody has: the library is loaded again to see new devices.
    FakePage other;
    other.SetDeviceSerial(QStringLiteral("SN-X"));
    standIn.clearLog();
    // A marker that shows whether a failed search writes to the caller's string.
    QString untouched = QStringLiteral("untouched");
    QVERIFY(!other.ReconnectBySerial(other.iVMIndex, untouched));
    QCOMPARE(untouched, QStringLiteral("untouched"));
    // The failed search must not leave the page with a slot index that belongs to another page.
    QCOMPARE(other.iVMIndex, DeviceLib::kNoSlot);
    QVERIFY(standIn.log().contains(QStringLiteral("paClose()")));
    QVERIFY(standIn.log().contains(QStringLiteral("paInit()")));
    // The first page kept its device through the reload.
    QVERIFY(DeviceLib::paIsConnectDev(page.iVMIndex) > 0);
}

void TestVirtualSubWindow::fileNameAndChangeFlags()
{
    FakePage page;
    page.SetDefaultFileName(3);
    QCOMPARE(page.GetFilePath(), QString("untitled3.VKW"));
    // A new untitled page counts as changed, and as not yet written to its swap file.
    QVERIFY(page.fDataChanged && page.fUntitled && page.fSwapDirty);
    QCOMPARE(page.iPageNumber, 3);
    page.SetOpenedFile("/data/run.VKW", 5);
    QCOMPARE(page.GetFilePath(), QString("/data/run.VKW"));
    // Opening a file clears the changed and untitled flags but leaves the swap flag set, because
    // the swap file does not hold the opened data yet.
    QVERIFY(!page.fDataChanged && !page.fUntitled && page.fSwapDirty);
    QCOMPARE(page.iPageNumber, 5);
    page.SetDefaultFileName(1);
    page.SetDataChanged(false);
    // Clearing the changed flag also ends the untitled state that SetDefaultFileName had just set.
    QVERIFY(!page.fDataChanged && !page.fUntitled);
}

void TestVirtualSubWindow::swapOutAndIn()
{
    FakePage page;
    // The first argument is the wanted active state. The third limits the swap to that state, so
    // with false the data is written or read too.
    page.SwapPageData(true, true, false); // a new page starts active
    page.data = "captured samples";
    // Set by hand, because assigning data directly does not go through the page's change handlers.
    page.fSwapDirty = true;
    page.SwapPageData(false, true, false);
    QVERIFY(page.HasSwapFile());
    QVERIFY(page.SwapFilePath().startsWith(GetTempDirectory()));
    QCOMPARE(page.saves, 1);
    QVERIFY(page.data.isEmpty()); // freed after writing
    QVERIFY(!page.fActive);
    page.SwapPageData(true, true, false);
    QCOMPARE(page.data, QByteArray("captured samples"));
    QVERIFY(page.ReloadAfterLoad());
    const QString swap = page.SwapFilePath();
    {
        FakePage *gone = new FakePage;
        gone->SwapPageData(true, true, false);
        // The test gives this page neither data nor a dirty flag, and still a swap file is
        // written: a new page counts as unwritten.
        gone->SwapPageData(false, true, false);
        const QString path = gone->SwapFilePath();
        QVERIFY(QFile::exists(path));
        delete gone;
        QVERIFY(!QFile::exists(path)); // the swap file goes with its page
    }
    // The first page's file remains after the other page is deleted, which also shows that pages
    // do not share a swap path.
    QVERIFY(QFile::exists(swap));
}

void TestVirtualSubWindow::unchangedPageIsNotWrittenAgain()
{
    FakePage page;
    page.SwapPageData(true, true, false);
    page.data = "abc";
    page.fSwapDirty = true;
    page.SwapPageData(false, true, false);
    page.SwapPageData(true, true, false);
    // Read after the first round trip, since that one has already freed the data once. The next
    // swap-out must add exactly one.
    const int clears = page.clears;
    page.SwapPageData(false, true, false);
    // The flag was not set again after the first write, so the image on disk still matches and a
    // second save would be wasted.
    QCOMPARE(page.saves, 1);
    QCOMPARE(page.clears, clears + 1); // only freed
    page.SwapPageData(true, true, false);
    QCOMPARE(page.data, QByteArray("abc")); // the first swap image
}

void TestVirtualSubWindow::activatingANewPageMakesNoSwapFile()
{
    FakePage page;
    page.SwapPageData(true, true, false);
    // There is nothing to read back on a first activation, so neither a file nor a load is
    // expected.
    QVERIFY(!page.HasSwapFile());
    QCOMPARE(page.loads, 0);
    page.SwapPageData(true, true, false); // unchanged state: nothing at all
    QCOMPARE(page.loads, 0);
}

void TestVirtualSubWindow::stateOnlySwapKeepsTheData()
{
    FakePage page;
    page.data = "kept";
    // With the third argument true, just the active flag changes: the data stays in memory and no
    // file is made on the way out.
    page.SwapPageData(true, true, true);
    page.SwapPageData(false, true, true);
    QVERIFY(!page.fActive);
    QVERIFY(!page.HasSwapFile());
    QCOMPARE(page.data, QByteArray("kept"));
}

void TestVirtualSubWindow::failedSwapWriteStaysDirty()
{
    FakePage page;
    page.SwapPageData(true, true, false);
    page.data = "only in memory";
    page.fSwapDirty = true;
    // Makes the page's own save step fail, while the folder and the disk work normally.
    page.failSaves = true;
    QVERIFY(!page.SwapPageData(false, true, false));
    QVERIFY(!page.LastFileError().isEmpty());
    // If the flag were cleared here, the next swap-out would free the data without ever having
    // written it.
    QVERIFY(page.fSwapDirty);
    // Not freed, and no empty or partial swap file left to be read back.
    QCOMPARE(page.data, QByteArray("only in memory"));
    QCOMPARE(page.clears, 0);
    QVERIFY(!QFile::exists(page.SwapFilePath()));
    // Activating again succeeds without a load, because the page knows its data was never freed.
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(page.loads, 0); // the data never left memory
    QCOMPARE(page.data, QByteArray("only in memory"));
    page.failSaves = false;
    // The dirty flag is not set here. It is still set from the failed attempt, and that makes this
    // swap-out write.
    page.data = "second try";
    QVERIFY(page.SwapPageData(false, true, false));
    // The failed attempt is counted as well: one failure and one success.
    QCOMPARE(page.saves, 2);
    QVERIFY(!page.fSwapDirty);
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(page.data, QByteArray("second try"));
}

void TestVirtualSubWindow::swapOutThatCannotBeWrittenKeepsTheData_data()
{
    QTest::addColumn<bool>("folderGone"); // else the disk is full
    QTest::newRow("folder gone") << true;
    QTest::newRow("disk full") << false;
}

void TestVirtualSubWindow::swapOutThatCannotBeWrittenKeepsTheData()
{
    QFETCH(bool, folderGone);
    FakePage page;
    page.SwapPageData(true, true, false);
    page.data = "first image";
    page.fSwapDirty = true;
    // One good round trip first, so that an older image exists on disk. The failed write below
    // must not cause that image to be read in place of the newer data.
    QVERIFY(page.SwapPageData(false, true, false));
    QVERIFY(page.SwapPageData(true, true, false));
    QByteArray changed(1000, Qt::Uninitialized);
    // Fills the buffer completely, as it starts uninitialised. The product wraps at 32 bits and
    // the shift takes its top byte: i = 1 gives 0x9E, i = 2 gives 0x3C.
    for (int i = 0; i < changed.size(); ++i)
        changed[i] = char(i * 2654435761u >> 24);
    page.data = changed;
    page.fSwapDirty = true;
    {
        // Both faults last until the end of this block. The folder is moved away at once, so the
        // disk full row puts it back before going on.
        TempFolderAway away;
        if (folderGone)
            QVERIFY(away.Moved());
        else
            away.Restore();
        // RLIM_INFINITY means no limit, which leaves the folder as the only fault in that row. A
        // limit of 64 is too small for the 1000-byte image.
        DiskFull full(folderGone ? RLIM_INFINITY : 64);
        QVERIFY(full.IsSet());
        QVERIFY(!page.SwapPageData(false, true, false));
    }
    QVERIFY(page.LastFileError().contains(QLatin1String("stays in memory")));
    QCOMPARE(page.data, changed);
    QVERIFY(page.fSwapDirty);
    // A half-written image is not left behind. (A folder that comes back
    // brings the first image back; the page, still dirty, never reads it.)
    if (!folderGone)
        QVERIFY(!QFile::exists(page.SwapFilePath()));
    // Counted before activating again: an extra load would mean that the page read a file although
    // its newer data is in memory.
    const int loads = page.loads;
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(page.loads, loads);
    QCOMPARE(page.data, changed);
    // With the fault gone, the flag kept from the failed attempt makes this swap-out write, and
    // the data is freed only now.
    QVERIFY(page.SwapPageData(false, true, false));
    QVERIFY(page.data.isEmpty());
    QVERIFY(page.SwapPageData(true, true, false));
    QCOMPARE(page.data, changed);
}

void TestVirtualSubWindow::damagedSwapFileIsReported_data()
{
    QTest::addColumn<int>("keptBytes"); // of the swap image; -1: the file is gone
    QTest::newRow("file gone") << -1;
    QTest::newRow("empty") << 0;
    // The data alone is 16 bytes long, so 9 bytes cannot hold all of it.
    QTest::newRow("cut inside the data") << 9;
}

// The swap file is the only copy of the page's data: a swap-in that cannot
// read it whole is reported and leaves the page without data.
void TestVirtualSubWindow::damagedSwapFileIsReported()
{
    QFETCH(int, keptBytes);
    FakePage page;
    page.SwapPageData(true, true, false);
    page.data = "captured samples";
    page.fSwapDirty = true;
    QVERIFY(page.SwapPageData(false, true, false));
    // The file is never opened here: QFile can remove or resize it by name.
    QFile file(page.SwapFilePath());
    if (keptBytes < 0)
        QVERIFY(file.remove());
    else
        QVERIFY(file.resize(keptBytes));
    QVERIFY(!page.SwapPageData(true, true, false));
    QVERIFY(page.LastFileError().contains(QLatin1String("could not be read back")));
    QVERIFY(page.data.isEmpty());
    // The page becomes active although the call returned false, so a failed read does not leave it
    // stuck as inactive.
    QVERIFY(page.fActive);
    // What the page holds now is written at the next deactivation.
    QVERIFY(page.fSwapDirty);
    const int saves = page.saves;
    QVERIFY(page.SwapPageData(false, true, false));
    QCOMPARE(page.saves, saves + 1);
    QVERIFY(page.SwapPageData(true, true, false));
    // An empty page makes a valid image that reads back without an error, unlike a swap file of no
    // bytes, which is reported.
    QVERIFY(page.data.isEmpty());
}

void TestVirtualSubWindow::firstChangeRetitlesTheSubWindow()
{
    QMdiArea area;
    // Created with new because the sub-window takes the page over, and the area deletes both when
    // it goes out of scope.
    auto *page = new FakePage;
    QMdiSubWindow *sub = area.addSubWindow(page);
    // Opening clears the changed flag, so the call below counts as the first change.
    page->SetOpenedFile("/d/run.VKW", 1);
    sub->setWindowTitle("old");
    page->On_DataChange();
    // The title is made of the page kind, the file name without its folder, and a star for unsaved
    // changes.
    QCOMPARE(sub->windowTitle(), QString("Logic Analyzer-run.VKW*"));
    QVERIFY(page->fRefreshPending);
    // A second marker title: once the page counts as changed, further changes leave the title
    // alone.
    sub->setWindowTitle("again");
    page->On_DataChange();
    QCOMPARE(sub->windowTitle(), QString("again"));
    // Cleared by hand, so that the check below can see On_LargeDataChange set it again.
    page->fSwapDirty = false;
    page->On_LargeDataChange();
    QVERIFY(page->fSwapDirty);
}

LUMIDEX_TEST_MAIN(TestVirtualSubWindow)
#include "TestVirtualSubWindow.moc"
