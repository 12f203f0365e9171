#include "DeviceBindingFixture.h"
#include "FakePage.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/ui/PADeviceDlg.h"
#include "page/ui/VirtualSubWindow.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cProtocolModule.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Calls that program or bind the device; the listing's queries are left out.
const QStringList kProgramming = {"paConnectDev",    "paSetDemoModel",   "paDisConnectDev",
                                  "paSetWatchDog",   "paSelectProtocol", "paSetLAThreshold",
                                  "paSetSampleRate", "paSetTimeOutValue"};

// Flattens the table to one string per row, such as "VK3220|SN-320|Ready", so whole lists can be
// compared at once. A cell without an item gives an empty text, which keeps the number of
// separators the same.
QStringList Rows(PADeviceDlg &dialog)
{
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("deviceTable"));
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QTableWidget *Table(PADeviceDlg &dialog)
{
    return dialog.findChild<QTableWidget *>(QStringLiteral("deviceTable"));
}

// Looks up by object name, which need not match the label: reflashButton shows "Refresh".
QPushButton *Button(PADeviceDlg &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// The rows that follow the attached devices, in this order. The order matters to
// connectsDemoModel, which picks row 3, the VK3220, counting from 0.
const QStringList kDemoRows = {
    "JX4821E|Demo Mode|Ready", "JX4821B+|Demo Mode|Ready", "JX4821B|Demo Mode|Ready",
    "VK3220|Demo Mode|Ready",  "VK3221|Demo Mode|Ready",   "VK3222|Demo Mode|Ready",
    "VK3223|Demo Mode|Ready",
};

} // namespace

class TestPADeviceDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void init();
    void cleanup();
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void formAsFixed();
    void listsListedModelsOnly();
    void selectsTheOwnOrAFreeDevice();
    void buttonActsOnTheSelectedRow_data();
    void buttonActsOnTheSelectedRow();
    void connectsLogicAnalyzerPage();
    void connectsDemoModel();
    void withoutAPageNothingIsBound();
    void connectsProtocolAnalyzerPage_data();
    void connectsProtocolAnalyzerPage();
    void disconnectsPageWhoseDeviceIsInUse_data();
    void disconnectsPageWhoseDeviceIsInUse();
    void refreshFollowsDevices();
    void unpluggedDeviceLeavesTheList();
    void emptyListDoesNothing();
    void misbehaviour_data();
    void misbehaviour();

private:
    // The order counts: the settings must be in place before the library is loaded, and the log is
    // cleared last so that calls made while loading do not show up in a test's expectations. A
    // failed check in here returns from Load() alone; the calling test carries on with the failure
    // recorded.
    void Load(const QString &settings)
    {
        QVERIFY(standIn.configure(settings));
        QVERIFY(DeviceLib::Load());
        standIn.clearLog();
    }

    // One control for all tests of the class, so settings, faults and log outlive a single test
    // until init() restores them.
    StandInControl standIn;
};

void TestPADeviceDlg::init()
{
    DeviceBindingFixture::Restore(standIn);
}

// The runner is static and the one set in connectsProtocolAnalyzerPage captures local variables by
// reference. Clearing it here works even when that test returns early on a failed check; otherwise
// a later dialog could call into a dead stack frame.
void TestPADeviceDlg::cleanup()
{
    PADeviceDlg::SetProtocolSettingsRunner(nullptr);
}

void TestPADeviceDlg::formAsFixed()
{
    Load(QString());
    FakePage page;
    // The page is passed twice: first as the parent widget, then as the page to bind.
    // withoutAPageNothingIsBound shows that the two roles are separate.
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Device List"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QTableWidget *table = Table(dialog);
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Device"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Serial Number"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Status"));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(Button(dialog, "reflashButton")->text(), QStringLiteral("Refresh"));
    QCOMPARE(Button(dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
    QVERIFY(!Button(dialog, "cancelButton")->icon().isNull());
    // The default refresh interval; refreshFollowsDevices sets 10 instead so as not to wait for
    // it.
    QCOMPARE(dialog.RefreshInterval(), 3000);

    Button(dialog, "cancelButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Of the four attached devices, models 123 and 319 are dropped, while 320 and 121 keep their
// order. The demo rows follow them.
void TestPADeviceDlg::listsListedModelsOnly()
{
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\n"
                        "[device]\nmodel=123\n"
                        "[device]\nmodel=319\n"
                        "[device]\nmodel=121\nserial=SN-121\n"));
    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Rows(dialog), QStringList({"VK3220|SN-320|Ready", "JX4821B+|SN-121|Ready"}) + kDemoRows);
    // Two listed devices and seven demo models make 9. Devices() leaves out the dropped models as
    // well, so its index matches the table row.
    QCOMPARE(dialog.Devices().size(), 9);
    // Model 121 was the fourth device configured but sits at index 1, because the filtering closes
    // the gaps.
    QCOMPARE(dialog.Devices().at(1).ModelNumber, 121u);
}

// The dialog opens on the page's own device, else on the first device that
// is free, else on the first row.
void TestPADeviceDlg::selectsTheOwnOrAFreeDevice()
{
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-A\nin-use=yes\n"
                        "[device]\nmodel=321\nserial=SN-B\n"
                        "[device]\nmodel=322\nserial=SN-C\n"));
    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Rows(dialog).mid(0, 3),
             QStringList({"VK3220|SN-A|In use", "VK3221|SN-B|Ready", "VK3222|SN-C|Ready"}));
    // Row 0 is in use and the page has no device yet, so the first free row is chosen.
    QCOMPARE(Table(dialog)->currentRow(), 1);
    QCOMPARE(dialog.Devices().at(0).Status, 1);
    QCOMPARE(Button(dialog, "connectButton")->text(), QStringLiteral("Connect"));
    QVERIFY(Button(dialog, "connectButton")->isEnabled());

    // Binds the page to the third device without going through the dialog. The next dialog must
    // then open on row 2, although row 1 is still free.
    QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, 2, 0, DeviceLib::ProductLine()));
    PADeviceDlg own(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Table(own)->currentRow(), 2);
    QCOMPARE(Button(own, "connectButton")->text(), QStringLiteral("Disconnect"));
}

// An empty pageSerialAfter means that the page ends without a device slot. The row "free device"
// covers a switch: the page holds SN-A and ends up on SN-C.
void TestPADeviceDlg::buttonActsOnTheSelectedRow_data()
{
    QTest::addColumn<bool>("pageHasDevice"); // the page drives SN-A
    QTest::addColumn<int>("row");           // SN-A, SN-B (held by another program), SN-C
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("refused"); // the status says why
    QTest::addColumn<QString>("pageSerialAfter");
    QTest::newRow("own device") << true << 0 << "Disconnect" << true << false << "";
    QTest::newRow("device held elsewhere") << true << 1 << "Connect" << false << true << "SN-A";
    QTest::newRow("free device") << true << 2 << "Connect" << true << false << "SN-C";
    QTest::newRow("held elsewhere, page without device") << false << 1 << "Connect" << false << true << "";
    QTest::newRow("free device, page without device") << false << 2 << "Connect" << true << false << "SN-C";
}

// The button acts on the selected row: it disconnects the page's own device
// only, connects a free one, and refuses one another program holds, saying
// so, even when it is pressed by a double click.
void TestPADeviceDlg::buttonActsOnTheSelectedRow()
{
    QFETCH(bool, pageHasDevice);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, refused);
    QFETCH(QString, pageSerialAfter);
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-A\n"
                        "[device]\nmodel=321\nserial=SN-B\nin-use=yes\n"
                        "[device]\nmodel=322\nserial=SN-C\n"));
    FakePage page;
    if (pageHasDevice) {
        QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, 0, 0, DeviceLib::ProductLine()));
        // Connecting through DeviceLib is given just the slot index to fill, so the serial is set
        // by hand to match a page that was bound by the dialog.
        page.strDeviceSN = QStringLiteral("SN-A");
    }
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    // No settling time, so the test does not wait when the button disconnects a device.
    dialog.SetDisconnectSettle(0);
    Table(dialog)->selectRow(row);
    QPushButton *button = Button(dialog, "connectButton");
    QCOMPARE(button->text(), text);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(dialog.StatusText(), refused ? QStringLiteral("This device is in use by another page or program.")
                                          : QString());
    // Drops the calls made by connecting and listing, so that the log holds what the double click
    // causes.
    standIn.clearLog();

    // The signal is emitted directly, so it arrives even when the Connect button is disabled. The
    // refusal must therefore lie in the action itself and not just in the button's state.
    emit Table(dialog)->itemDoubleClicked(Table(dialog)->item(row, 0));
    QCOMPARE(page.iVMIndex != DeviceLib::kNoSlot, !pageSerialAfter.isEmpty());
    // A disconnect clears the slot but leaves the serial on the page. For the row "own device" the
    // slot is kNoSlot while strDeviceSN still reads SN-A; without a device before or after, it
    // stays empty.
    QCOMPARE(page.strDeviceSN, pageSerialAfter.isEmpty() && !pageHasDevice ? QString()
                               : pageSerialAfter.isEmpty()                ? QStringLiteral("SN-A")
                                                                          : pageSerialAfter);
    if (refused)
        QVERIFY(standIn.log(kProgramming).isEmpty());
    // Accepted is expected when a new device was bound. After a disconnect or a refusal the
    // dialog's result is not checked here.
    if (!pageSerialAfter.isEmpty() && pageSerialAfter != QLatin1String("SN-A"))
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPADeviceDlg::connectsLogicAnalyzerPage()
{
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\nusb=3\n"));
    // The table mode is global and other tests connect pages too, so it is put back first.
    // Otherwise the check at the end could pass on a mode left by an earlier test.
    ProtocolModuleTable::RestoreStartUpState();
    FakePage page;
    cProtocolModule module;
    page.protocolModule = &module;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Table(dialog)->currentRow(), 0);
    standIn.clearLog();

    Button(dialog, "connectButton")->click();
    // Whether the device is in use is asked again right after the click, before connecting, since
    // the listed status may be out of date by then.
    QCOMPARE(standIn.log().first(), QStringLiteral("paIsDevUsed(0)"));
    // The order is part of what is tested: paSetWatchDog goes to 0 just before paSelectProtocol
    // and back to 1 right after it. Threshold, sample rate and timeout follow once the protocol is
    // set. The library gets 1300 where the page holds 300, an offset of 1000.
    QCOMPARE(standIn.log(kProgramming),
             (QStringList{"paConnectDev(0, 0, 3)", "paSetWatchDog(0, 1)", "paSetWatchDog(0, 0)",
                          "paSelectProtocol(0, 1300)", "paSetWatchDog(0, 1)", "paSetLAThreshold(0, 1600)",
                          "paSetSampleRate(0, 200000000)", "paSetTimeOutValue(0, 500)"}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(page.iVMIndex, 0);
    QCOMPARE(page.strDeviceSN, QStringLiteral("SN-320"));
    QCOMPARE(page.iProtocolID, 300);
    QCOMPARE(page.iUsbType, 3);
    QCOMPARE(page.iDeviceInfo13, 16);
    QCOMPARE(page.devicesSelected, 1);
    QVERIFY(page.IsStatusTimerActive());
    // The rows are read after the dialog was accepted, so the list is brought up to date by
    // connecting and not just by the timer.
    QCOMPARE(Rows(dialog).first(), QStringLiteral("VK3220|SN-320|In use"));
    // The page's module was asked for the LA mode, which has no row: it is
    // left as it was, and the table answers under the reported ids now.
    QVERIFY(module.IsEmpty());
    QCOMPARE(ProtocolModuleTable::TableMode(), ProtocolModuleTable::kSelectedMode);
}

void TestPADeviceDlg::connectsDemoModel()
{
    Load(QString());
    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    // With no device attached the demo models start at row 0, which makes row 3 the VK3220.
    Table(dialog)->selectRow(3);
    standIn.clearLog();

    Button(dialog, "connectButton")->click();
    // A demo model is connected with its negated number, -320, where a real device has 0 in that
    // place. paSetDemoModel then gets the plain number. Just the first three calls are compared,
    // as the rest is the business of connectsLogicAnalyzerPage.
    QCOMPARE(standIn.log(kProgramming).mid(0, 3),
             (QStringList{"paConnectDev(0, -320, 3)", "paSetDemoModel(0, 320, 3)", "paSetWatchDog(0, 1)"}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(page.iVMIndex, 0);
    // A demo model has no serial for the page, although its row shows "Demo Mode" in that column.
    QCOMPARE(page.strDeviceSN, QString());
    QCOMPARE(page.iUsbType, 0);
}

// The dialog binds the page it was handed, never its parent: one opened
// without a page lists the devices and connects nothing.
void TestPADeviceDlg::withoutAPageNothingIsBound()
{
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\nusb=3\n"));
    FakePage parent;
    // With two arguments the dialog has a parent but no page to bind.
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &parent);
    QCOMPARE(Rows(dialog).first(), QStringLiteral("VK3220|SN-320|Ready"));
    standIn.clearLog();
    Button(dialog, "connectButton")->click();
    QVERIFY(standIn.log(kProgramming).isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // 10 is the index that a page without a device holds; emptyListDoesNothing compares an
    // untouched page with kNoSlot.
    QCOMPARE(parent.iVMIndex, 10);
    QCOMPARE(parent.devicesSelected, 0);
}

// devicesSelected is how often the page was told of a selection: once for the connection, and a
// second time when the settings were accepted. Without a runner the dialog accepts right after
// connecting.
void TestPADeviceDlg::connectsProtocolAnalyzerPage_data()
{
    QTest::addColumn<bool>("withRunner");
    QTest::addColumn<int>("settingsResult");
    QTest::addColumn<int>("dialogResult");
    QTest::addColumn<int>("devicesSelected");

    QTest::newRow("settings accepted") << true << int(QDialog::Accepted) << int(QDialog::Accepted) << 2;
    QTest::newRow("settings cancelled") << true << int(QDialog::Rejected) << int(QDialog::Rejected) << 1;
    QTest::newRow("no settings dialog yet") << false << 0 << int(QDialog::Accepted) << 1;
}

void TestPADeviceDlg::connectsProtocolAnalyzerPage()
{
    QFETCH(bool, withRunner);
    QFETCH(int, settingsResult);
    QFETCH(int, dialogResult);
    QFETCH(int, devicesSelected);

    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\nusb=2\n"));
    FakePage page(VirtualSubWindow::ProtocolAnalyzerPage);
    // The page brings its own protocol here, and the library receives it as 1600.
    page.iProtocolID = 600;
    // The connection type of the device the page had before.
    page.iUsbType = 3;
    QList<DevicePage *> shownFor;
    if (withRunner) {
        // Replaces the settings dialog with a function that notes the page it was called for and
        // returns the row's result, so nothing modal opens during the test.
        PADeviceDlg::SetProtocolSettingsRunner([&](DevicePage *p) {
            shownFor << p;
            return settingsResult;
        });
    }
    PADeviceDlg dialog(PADeviceDlg::ProtocolAnalyzerMode, &page, &page);
    standIn.clearLog();

    Button(dialog, "connectButton")->click();
    // Shorter than for a logic analyzer page: threshold, sample rate and timeout are not set. The
    // last argument of paConnectDev is 3 although the device is configured with usb=2, so it does
    // not carry the connection type.
    QCOMPARE(standIn.log(kProgramming),
             (QStringList{"paConnectDev(0, 0, 3)", "paSetWatchDog(0, 1)", "paSetWatchDog(0, 0)",
                          "paSelectProtocol(0, 1600)", "paSetWatchDog(0, 1)"}));
    QCOMPARE(dialog.result(), dialogResult);
    QCOMPARE(shownFor.size(), withRunner ? 1 : 0);
    if (withRunner)
        QCOMPARE(shownFor.first(), static_cast<DevicePage *>(&page));
    QCOMPARE(page.devicesSelected, devicesSelected);
    // Whatever became of the settings, the page keeps its device.
    QCOMPARE(page.iVMIndex, 0);
    QVERIFY(DeviceLib::paIsConnectDev(0) > 0);
    QCOMPARE(page.strDeviceModel, QStringLiteral("VK3220"));
    QCOMPARE(page.strDeviceSN, QStringLiteral("SN-320"));
    // Its status bar names the connection of the device it has now.
    QCOMPARE(page.iUsbType, 2);
    // The offset of 1000 is for the library call alone and must not find its way back into the
    // page.
    QCOMPARE(page.iProtocolID, 600);
    QVERIFY(page.IsStatusTimerActive());
}

// The second argument of paDisConnectDev depends on the kind of page: 0 for a logic analyzer, 1
// for a protocol analyzer.
void TestPADeviceDlg::disconnectsPageWhoseDeviceIsInUse_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("disconnect");

    QTest::newRow("LA page") << int(PADeviceDlg::LogicAnalyzerMode)
                             << QStringLiteral("paDisConnectDev(0, 0)");
    QTest::newRow("PA page") << int(PADeviceDlg::ProtocolAnalyzerMode)
                             << QStringLiteral("paDisConnectDev(0, 1)");
}

void TestPADeviceDlg::disconnectsPageWhoseDeviceIsInUse()
{
    QFETCH(int, mode);
    QFETCH(QString, disconnect);

    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\n"));
    FakePage page(mode == PADeviceDlg::LogicAnalyzerMode ? VirtualSubWindow::LogicAnalyzerPage
                                                         : VirtualSubWindow::ProtocolAnalyzerPage);
    // The library counts 9 entries here while the dialog lists 8, the device and seven demo
    // models. An index of the library is therefore not the same as a table row in general.
    QCOMPARE(DeviceLib::CountDevices(), 9);
    QVERIFY(DeviceLib::ConnectDevice(&page.iVMIndex, 0, 320, 3));
    // The page's fields and its timer are set up by hand to look like a page that is already
    // connected, so that the disconnect has something to clear.
    page.strDeviceSN = QStringLiteral("SN-320");
    page.iUsbType = 3;
    page.StartStatusTimer();

    PADeviceDlg dialog(mode, &page, &page);
    dialog.SetDisconnectSettle(0);
    QCOMPARE(Rows(dialog).first(), QStringLiteral("VK3220|SN-320|In use"));
    // The row says "In use" and yet the button offers a disconnect, because the device belongs to
    // this very page. If another program held it, the button would be a disabled "Connect".
    QCOMPARE(Button(dialog, "connectButton")->text(), QStringLiteral("Disconnect"));
    standIn.clearLog();

    Button(dialog, "connectButton")->click();
    // A single programming call is expected; the device is not reprogrammed on the way out.
    QCOMPARE(standIn.log(kProgramming), QStringList{disconnect});
    QCOMPARE(page.iVMIndex, DeviceLib::kNoSlot);
    QVERIFY(!page.IsStatusTimerActive());
    QCOMPARE(page.ConnectionLabel()->text(), QStringLiteral("Disconnected"));
    QVERIFY(!DeviceLib::IsSlotBusy(0));
    // Disconnecting does not accept the dialog. It goes on with a fresh list, so the device is
    // shown as ready and can be connected again.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(Rows(dialog).first(), QStringLiteral("VK3220|SN-320|Ready"));
    QCOMPARE(Button(dialog, "connectButton")->text(), QStringLiteral("Connect"));
}

void TestPADeviceDlg::refreshFollowsDevices()
{
    // The device is configured but not attached, so it can be plugged in later by its index, 0.
    Load(QStringLiteral("[device]\nmodel=322\nserial=SN-LATE\nattached=no\n"));
    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Rows(dialog), kDemoRows);

    standIn.setAttached(0, true);
    dialog.SetRefreshInterval(10);
    // QTRY_COMPARE runs the event loop while it waits, which lets the dialog's refresh timer fire.
    // A plain QCOMPARE would see the old list.
    QTRY_COMPARE(Rows(dialog).size(), kDemoRows.size() + 1);
    QCOMPARE(Rows(dialog).first(), QStringLiteral("VK3222|SN-LATE|Ready"));

    // The first step tested a new row; this one tests that the status of a row already listed
    // changes too.
    standIn.setInUse(0, true);
    QTRY_COMPARE(Rows(dialog).first(), QStringLiteral("VK3222|SN-LATE|In use"));
}

void TestPADeviceDlg::unpluggedDeviceLeavesTheList()
{
    Load(QStringLiteral("[device]\nmodel=320\nserial=SN-320\n"));
    FakePage page;
    {
        // The inner scope ends the first dialog before the device is unplugged, so the later one
        // has to build its list from scratch.
        PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
        Button(dialog, "connectButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const int slot = page.iVMIndex;
    QCOMPARE(slot, 0);

    standIn.setAttached(0, false);
    // A negative answer means that the device is gone; a connected one answers above zero, as
    // connectsProtocolAnalyzerPage checks.
    QVERIFY(DeviceLib::paIsConnectDev(slot) < 0);
    // What the page's connection poll does on a negative answer.
    DeviceLib::paDisConnectDev(slot, 1);
    // The slot was released through the library directly, which does not know the page, so its
    // index has to be reset here as well.
    page.iVMIndex = DeviceLib::kNoSlot;

    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Rows(dialog), kDemoRows);
    QCOMPARE(Button(dialog, "connectButton")->text(), QStringLiteral("Connect"));
    QVERIFY(!DeviceLib::IsSlotBusy(0));
}

void TestPADeviceDlg::emptyListDoesNothing()
{
    // The partial library offers no demo models; with no device the list is empty.
    StandInControl partial(StandInControl::PartialLibraryPath());
    QVERIFY2(partial.isValid(), qPrintable(partial.errorString()));
    partial.reset();
    QVERIFY(partial.configure(QString()));
    DeviceLib::SetLibraryFolder(StandInControl::PartialLibraryFolder());
    QVERIFY(DeviceLib::Load());

    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);
    QCOMPARE(Table(dialog)->rowCount(), 0);
    partial.clearLog();
    Button(dialog, "connectButton")->click();
    // Double clicks the bare viewport, since there is no row to hit. Neither this nor the button
    // may act without a selected device.
    QTest::mouseDClick(Table(dialog)->viewport(), Qt::LeftButton);
    QCOMPARE(partial.log(kProgramming), QStringList());
    QCOMPARE(page.iVMIndex, DeviceLib::kNoSlot);
    QCOMPARE(page.iProtocolID, 0);
    QCOMPARE(dialog.result(), 0);
}

// A vanishAfter of 0 leaves the device in place. The values 1, 6 and 7 make it go while it is
// listed, connected and selected, so they are tied to the order in which the dialog talks to the
// library. A change to that order can move a row to another phase.
void TestPADeviceDlg::misbehaviour_data()
{
    QTest::addColumn<uint>("faults");
    QTest::addColumn<int>("vanishAfter");
    QTest::addColumn<bool>("deviceListed");
    QTest::addColumn<int>("dialogResult");
    QTest::addColumn<int>("slotAfter");
    QTest::addColumn<QString>("button");

    // Held in an int because Qt Test compares the type of each value with that of its column, and
    // an enumerator would not match. The casts to uint on the fault values serve the same purpose.
    const int accepted = QDialog::Accepted;
    QTest::newRow("well behaved") << uint(StandInFaultNone) << 0 << true << accepted << 0 << "Disconnect";
    QTest::newRow("short reads") << uint(StandInFaultShortReads) << 0 << true << accepted << 0
                                 << "Disconnect";
    QTest::newRow("invalid firmware block")
        << uint(StandInFaultInvalidFirmware) << 0 << true << accepted << 0 << "Disconnect";
    QTest::newRow("texts without terminator")
        << uint(StandInFaultUnterminatedTexts) << 0 << true << accepted << 0 << "Disconnect";
    // A device vanished from the list: the first row is then a demo model.
    QTest::newRow("vanishes while listed")
        << uint(StandInFaultNone) << 1 << false << accepted << 0 << "Disconnect";
    // The connection fails, so the page keeps 10, its index for no device, and the button still
    // offers to connect.
    QTest::newRow("vanishes while connecting") << uint(StandInFaultNone) << 6 << true << 0 << 10 << "Connect";
    // The page keeps the slot of the device that went away; the rows left
    // are demo models, which the page does not hold.
    QTest::newRow("vanishes while selecting")
        << uint(StandInFaultNone) << 7 << true << 0 << 0 << "Connect";
}

void TestPADeviceDlg::misbehaviour()
{
    QFETCH(uint, faults);
    QFETCH(int, vanishAfter);
    QFETCH(bool, deviceListed);
    QFETCH(int, dialogResult);
    QFETCH(int, slotAfter);
    QFETCH(QString, button);

    Load(QStringLiteral("[device]\nmodel=320\n"));
    // Faults are switched on after the library was loaded and before the dialog is made, so they
    // hit the listing and connecting but not the load.
    standIn.setFaults(faults);
    standIn.vanishAfter(vanishAfter);
    FakePage page;
    PADeviceDlg dialog(PADeviceDlg::LogicAnalyzerMode, &page, &page);

    const QStringList rows = Rows(dialog);
    // Seven demo rows remain in each case; the attached device makes it 8 unless it vanished
    // during the listing.
    QCOMPARE(rows.size(), kDemoRows.size() + (deviceListed ? 1 : 0));
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        // A text without a terminator must be cut at its field: a model name stays below 16
        // characters and a serial below 32. Reading past the end would show up here as a longer
        // cell.
        QVERIFY2(cells[0].size() < 16 && cells[1].size() < 32, qPrintable(row));
    }
    if (deviceListed)
        QVERIFY(rows.first().startsWith(QStringLiteral("VK3220")));

    Button(dialog, "connectButton")->click();
    QCOMPARE(dialog.result(), dialogResult);
    QCOMPARE(page.iVMIndex, slotAfter);
    // Slot 0 must be busy exactly when the page holds it. This includes the device that vanishes
    // while being selected: the dialog is not accepted, yet page and slot still agree.
    QCOMPARE(DeviceLib::IsSlotBusy(0), slotAfter == 0);
    QCOMPARE(Button(dialog, "connectButton")->text(), button);
}

LUMIDEX_TEST_MAIN(TestPADeviceDlg)
#include "TestPADeviceDlg.moc"
