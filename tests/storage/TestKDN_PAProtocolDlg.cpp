// The protocol settings dialog of a PA page: the instrument's protocols that
// a module knows, switching between them over the private store, OK, Apply,
// Default, Cancel and closing, a refused selection, and the dialog as the
// device dialog runs it after a connect.

#include "FakeProtocolPage.h"
#include "ModalDriver.h"
#include "TestBusDevice.h"
#include "TestSuites.h"

#include "device/ui/PADeviceDlg.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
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

// TestBus under a second id, the same module as another protocol.
constexpr int kOtherBaseId = 992;
// Modules are registered under a base id, while the instrument, the store and the dialog use the
// base plus 1000: 992 is registered and 1992 is listed.
constexpr int kTestBus = TestBusLayout::kReportedId;
constexpr int kOther = kOtherBaseId + 1000;
constexpr int kBare = TestBusLayout::kBareBaseId + 1000;

// The TestBus instrument offering TestBus, its bare twin, TestBus under a
// second id and a protocol no module knows, beside its model's own list
// (which no module of this suite knows either).
QString Instrument(const QString &faults = QString())
{
    // The model is the same 320 that Connect passes to ConnectDevice, and the serial is the text
    // deviceDialogRunsIt looks for in the device table.
    QString settings = QStringLiteral("[device]\nmodel = 320\nserial = TB-0001\n");
    // Each protocol line gives id, name, line bit and configuration block size. The names become
    // the row texts of the dialog, so changing one here breaks the tests that choose a row by
    // text.
    settings += QStringLiteral("protocol = %1, TestBus, %2, %3\n")
                    .arg(kTestBus)
                    .arg(TestBusLayout::kLineBit)
                    .arg(TestBusLayout::kConfigBlockSize);
    settings += QStringLiteral("protocol = %1, TestBus Bare, %2, %3\n")
                    .arg(kBare)
                    .arg(TestBusLayout::kLineBit)
                    .arg(TestBusLayout::kConfigBlockSize);
    settings += QStringLiteral("protocol = %1, TestBus 2, %2, %3\n")
                    .arg(kOther)
                    .arg(TestBusLayout::kLineBit)
                    .arg(TestBusLayout::kConfigBlockSize);
    settings += QStringLiteral("protocol = 1995, Unknown, 12, 20\n");
    // The section is written only when a test asks for a fault, and it goes last, so the caller
    // passes whole "key = value" lines that end in a newline.
    if (!faults.isEmpty())
        settings += QStringLiteral("[faults]\n") + faults;
    return settings;
}

bool Connect(StandInControl &standIn, FakeProtocolPage &page, const QString &faults = QString())
{
    // Restoring first drops what an earlier test configured, before the new settings and traffic
    // are set and the library is loaded.
    DeviceBindingFixture::Restore(standIn);
    if (!standIn.configure(Instrument(faults)) || !standIn.setTraffic(TestBusDevice::Uart115200()) ||
        !DeviceLib::Load())
        return false;
    // ConnectDevice fills in page.iVMIndex, and SelectProtocol needs that slot. The || evaluates
    // left to right and stops at a failed connect, so the selection runs only with a slot from a
    // successful one.
    if (!DeviceLib::ConnectDevice(&page.iVMIndex, 0, 320, DeviceLib::ProductLine()) ||
        !DeviceLib::SelectProtocol(page.iVMIndex, uint32_t(page.iProtocolID)))
        return false;
    page.BindToDevice();
    return true;
}

// The texts keep the order of the list, so comparing them checks the order of the rows as well as
// which protocols are present.
QStringList RowTexts(KDN_PAProtocolDlg &dialog)
{
    QStringList texts;
    auto *list = dialog.findChild<QListWidget *>("protocolList");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Makes the row current without a mouse click, so the dialog has to react to the change of the
// current row. The match is exact because "TestBus" is also the beginning of "TestBus Bare" and
// "TestBus 2". A text that matches no row leaves the selection alone.
void ChooseRow(KDN_PAProtocolDlg &dialog, const QString &text)
{
    auto *list = dialog.findChild<QListWidget *>("protocolList");
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

// The protocol id travels in the row's UserRole data, not in its text. Without a current row the
// result is -1, which equals none of the ids used here.
int CurrentRowId(KDN_PAProtocolDlg &dialog)
{
    QListWidgetItem *row = dialog.findChild<QListWidget *>("protocolList")->currentItem();
    return row ? row->data(Qt::UserRole).toInt() : -1;
}

// ShownRx, ModuleRx and StoredRx read the same RX channel from three places: the widget, the
// running module and a store. Comparing them shows how far an edit has travelled. Here -1 means
// that no settings page is shown.
int ShownRx(KDN_PAProtocolDlg &dialog)
{
    return dialog.SettingsPage() ? dialog.SettingsPage()->ChannelWidget()->Channel(0) : -1;
}

// Changes the widget alone. The value reaches the module on Apply, on a switch to another protocol
// or on OK. The dialog must have a settings page, since the pointer is used unchecked.
void SetRx(KDN_PAProtocolDlg &dialog, int channel)
{
    dialog.SettingsPage()->ChannelWidget()->SetChannel(0, channel);
}

int ModuleRx(FakeProtocolPage &page)
{
    return Block::Read<qint32>(ProtocolModule_ParamData(&page.module), TestBusLayout::kRxChannelOffset);
}

// An id without a stored block gives -1, so "nothing stored" stays distinct from a stored channel
// 0.
int StoredRx(const cProtocolSettingStore &store, int id)
{
    const QByteArray block = store.ParamBlock(id);
    return block.size() > TestBusLayout::kRxChannelOffset
               ? Block::Read<qint32>(block.constData(), TestBusLayout::kRxChannelOffset)
               : -1;
}

// Every parameter block of the store, by id.
QMap<int, QByteArray> Blocks(const cProtocolSettingStore &store)
{
    // Used as a snapshot: a map taken before the dialog opens and one taken later compare equal
    // only if the ids and the bytes of their blocks are the same.
    QMap<int, QByteArray> blocks;
    for (int i = 0; i < store.Count(); ++i)
        blocks.insert(store.IdAt(i), store.ParamBlock(store.IdAt(i)));
    return blocks;
}

// Asks for both forms of the call, so a test sees which one the dialog used: the plain one carries
// slot and id, the Ex one also carries the sample rate of stored settings.
QStringList Selections(StandInControl &standIn)
{
    return standIn.log({QStringLiteral("paSelectProtocol"), QStringLiteral("paSelectProtocolEx")});
}

} // namespace

class TestKDN_PAProtocolDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listsTheProtocolsAModuleKnows_data();
    void listsTheProtocolsAModuleKnows();
    void namesAreReadWithinTheirField();
    void switchingBackShowsTheEditedValues();
    void okHasThePageRunTheChosenProtocol();
    void closingWithoutOkRestoresTheOpeningProtocol_data();
    void closingWithoutOkRestoresTheOpeningProtocol();
    void okAsksToSaveChangedRecords_data();
    void okAsksToSaveChangedRecords();
    void refusedProtocolIsSaidAndRolledBack();
    void shortStoredBlockCountsAsNone_data();
    void shortStoredBlockCountsAsNone();
    void defaultResetsThePage();
    void withoutADeviceNothingToEdit();
    void deviceDialogRunsIt_data();
    void deviceDialogRunsIt();

private:
    StandInControl standIn;
};

// Runs once before the tests, and a failure here keeps them from running. The table is reset
// before registering, so the modules below are added to its start-up state.
void TestKDN_PAProtocolDlg::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    ProtocolModuleTable::RestoreStartUpState();
    QVERIFY(RegisterTestBusModules());
    QVERIFY(ProtocolModuleTable::Register(TestBusModuleEntryAt(kOtherBaseId)));
}

// Runs after each test and each data row, also when a check has failed and left the test early.
// That is why the runner set by deviceDialogRunsIt is taken back here and not at the end of that
// test.
void TestKDN_PAProtocolDlg::cleanup()
{
    PADeviceDlg::SetProtocolSettingsRunner(nullptr);
    DeviceBindingFixture::Restore(standIn);
}

void TestKDN_PAProtocolDlg::listsTheProtocolsAModuleKnows_data()
{
    QTest::addColumn<int>("protocol");
    QTest::newRow("TestBus") << kTestBus;
    // With the page on the last listed protocol, the test shows that the opening row follows the
    // page and is not simply the first one.
    QTest::newRow("TestBus 2") << kOther;
}

void TestKDN_PAProtocolDlg::listsTheProtocolsAModuleKnows()
{
    QFETCH(int, protocol);
    FakeProtocolPage page(protocol);
    QVERIFY(Connect(standIn, page));
    KDN_PAProtocolDlg dialog(&page);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Protocol Settings"));
    // The model's own protocols and 1995 have no module here: no row.
    QCOMPARE(RowTexts(dialog), (QStringList{"TestBus", "TestBus Bare", "TestBus 2"}));
    // The page's protocol is chosen without a click, its page shown.
    QCOMPARE(CurrentRowId(dialog), protocol);
    QCOMPARE(dialog.CurrentProtocolId(), protocol);
    QVERIFY(dialog.SettingsPage());
    QCOMPARE(dialog.SettingsPage()->ChannelWidget()->SignalLabel(0)->text(), QStringLiteral("RX"));
    // The dialog is not shown in this test, so isVisible would be false for the button in any
    // case. isHidden tells whether the button itself was hidden.
    QVERIFY(dialog.findChild<QPushButton *>("applyButton")->isHidden());
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Open));
    QCOMPARE(ProtocolModuleTable::CurrentDevice(), page.iVMIndex);
}

void TestKDN_PAProtocolDlg::namesAreReadWithinTheirField()
{
    // Names that fill their 16 bytes without a terminator, the id behind.
    FakeProtocolPage page(kTestBus);
    // Each name is padded with tildes to 16 characters: "TestBus" has 7 and gets 9, "TestBus Bare"
    // has 12 and gets 4. A read that ran past the field would add characters to the row text.
    QVERIFY(Connect(standIn, page, QStringLiteral("unterminated-texts = yes\n")));
    KDN_PAProtocolDlg dialog(&page);
    QCOMPARE(RowTexts(dialog), (QStringList{"TestBus~~~~~~~~~", "TestBus Bare~~~~", "TestBus 2~~~~~~~"}));
    QCOMPARE(CurrentRowId(dialog), kTestBus);
}

void TestKDN_PAProtocolDlg::switchingBackShowsTheEditedValues()
{
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    const QMap<int, QByteArray> before = Blocks(*page.store);
    KDN_PAProtocolDlg dialog(&page);
    // The 5 is not applied, so only the switch further down can carry it out of the widget.
    SetRx(dialog, 5);
    // Drops the selection made by Connect, so that the log holds only what the switch sends.
    standIn.clearLog();
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    // The module runs the new protocol on its defaults; the instrument was
    // told without settings, none being stored for it.
    QCOMPARE(page.module.SelectedId(), kOther);
    QCOMPARE(dialog.CurrentProtocolId(), kOther);
    // The new protocol starts at channel 0 and does not inherit the 5 typed for TestBus, although
    // the same module code serves both.
    QCOMPARE(ShownRx(dialog), 0);
    QCOMPARE(Selections(standIn), QStringList{QStringLiteral("paSelectProtocol(%1, %2)").arg(page.iVMIndex).arg(kOther)});
    SetRx(dialog, 7);
    ChooseRow(dialog, QStringLiteral("TestBus"));
    QCOMPARE(page.module.SelectedId(), kTestBus);
    // The edit survives the round trip although the page's store is still unchanged, as the
    // comparison at the end of the test shows.
    QCOMPARE(ShownRx(dialog), 5);
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    QCOMPARE(ShownRx(dialog), 7);
    // Its stored settings reach the instrument now, with their rate.
    QCOMPARE(Selections(standIn).last(),
             QStringLiteral("paSelectProtocolEx(%1, %2, %3, 0)").arg(page.iVMIndex).arg(kOther).arg(TestBusLayout::kDefaultRate));
    // Nothing reached the page's store yet.
    QCOMPARE(Blocks(*page.store), before);
    // Switching back and forth asks nothing of the page. Its steps begin only with OK.
    QVERIFY(page.steps.isEmpty());
}

void TestKDN_PAProtocolDlg::okHasThePageRunTheChosenProtocol()
{
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    KDN_PAProtocolDlg dialog(&page);
    SetRx(dialog, 5);
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    SetRx(dialog, 6);
    // Clears the selections made by Connect and by the switch, so the single entry compared below
    // is the one OK sends.
    standIn.clearLog();
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Confirmed));
    // The page's store holds both protocols' edits, stamped with its slot value.
    QCOMPARE(StoredRx(*page.store, kOther), 6);
    // TestBus was left by a switch and not confirmed on its own, yet OK writes its edit too, not
    // only that of the chosen protocol.
    QCOMPARE(StoredRx(*page.store, kTestBus), 5);
    QCOMPARE(Block::Read<qint32>(page.store->ParamBlock(kOther).constData(), Block::SlotStampOffset), 3);
    // The module and the instrument run it, the page takes it.
    QCOMPARE(page.module.SelectedId(), kOther);
    QCOMPARE(ModuleRx(page), 6);
    QCOMPARE(Selections(standIn),
             QStringList{QStringLiteral("paSelectProtocolEx(%1, %2, %3, 0)").arg(page.iVMIndex).arg(kOther).arg(TestBusLayout::kDefaultRate)});
    // The whole list is compared, so the page's steps must come in this order, with none missing,
    // repeated or added.
    QCOMPARE(page.steps, (QStringList{"SetGraphMode(0)", QStringLiteral("SetFWID(%1, 0)").arg(kOther), "ClearGraphicItem",
                                      "SetModel"}));
    QCOMPARE(page.iProtocolID, kOther);
}

void TestKDN_PAProtocolDlg::closingWithoutOkRestoresTheOpeningProtocol_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("switched");
    // Without a switch the protocol id never changes, so this row isolates the undoing of an
    // applied edit: the module must go from 6 back to 0.
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Cancel after a switch") << "cancel" << true;
    QTest::newRow("Escape after a switch") << "escape" << true;
    QTest::newRow("the window's close button after a switch") << "close" << true;
}

void TestKDN_PAProtocolDlg::closingWithoutOkRestoresTheOpeningProtocol()
{
    QFETCH(QString, how);
    QFETCH(bool, switched);
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    const QMap<int, QByteArray> before = Blocks(*page.store);
    KDN_PAProtocolDlg dialog(&page);
    // The dialog must be visible for the close row, because QDialog turns a close event into a
    // rejection only while it is shown.
    dialog.show();
    // Apply moved the edit into the module already.
    SetRx(dialog, 6);
    // click() works on a hidden button as long as it is enabled, so Apply can be triggered here
    // although it is hidden when a device is connected.
    dialog.findChild<QPushButton *>("applyButton")->click();
    QCOMPARE(ModuleRx(page), 6);
    if (switched) {
        ChooseRow(dialog, QStringLiteral("TestBus Bare"));
        QCOMPARE(page.module.SelectedId(), kBare);
        SetRx(dialog, 9);
    }
    if (how == QLatin1String("cancel"))
        dialog.findChild<QPushButton *>("CancelButton")->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.CurrentProtocolId(), kTestBus);
    QCOMPARE(page.module.SelectedId(), kTestBus);
    // Both edits are gone: the applied 6 and, after a switch, the 9 typed for TestBus Bare. The
    // module is back at the 0 it had when the dialog opened.
    QCOMPARE(ModuleRx(page), 0);
    QCOMPARE(Blocks(*page.store), before);
    QVERIFY(page.steps.isEmpty());
}

void TestKDN_PAProtocolDlg::okAsksToSaveChangedRecords_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<bool>("accepted");
    // The rows mark the limits of the question: 100 unchanged records and two changed ones pass
    // silently, while three changed ones bring it up.
    QTest::newRow("unchanged") << false << 100 << "" << true;
    QTest::newRow("two records") << true << 2 << "" << true;
    QTest::newRow("Save") << true << 3 << "Save" << true;
    QTest::newRow("Discard") << true << 3 << "Discard" << true;
    QTest::newRow("Cancel") << true << 3 << "Cancel" << false;
}

void TestKDN_PAProtocolDlg::okAsksToSaveChangedRecords()
{
    QFETCH(bool, changed);
    QFETCH(int, records);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    page.fDataChanged = changed;
    page.records = records;
    KDN_PAProtocolDlg dialog(&page);
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    QString question;
    // The answer has to be arranged before the click, because the click does not return until the
    // message box is closed. The question stays empty when no box is expected.
    if (!answer.isEmpty())
        answerNextBox(answer, &question);
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(question, answer.isEmpty() ? QString()
                                        : QStringLiteral("The record has been modified.\n\nDo you want to save your changes?"));
    QCOMPARE(page.steps.contains(QStringLiteral("SaveFile")), answer == QLatin1String("Save"));
    // The page saves before it takes the protocol.
    if (answer == QLatin1String("Save"))
        QCOMPARE(page.steps.first(), QStringLiteral("SaveFile"));
    // Cancel in the box takes back only the OK. The settings dialog stays open and the page does
    // not take the protocol.
    QCOMPARE(dialog.State(), accepted ? int(KDN_PAProtocolDlg::Confirmed) : int(KDN_PAProtocolDlg::Open));
    QCOMPARE(page.steps.contains(QStringLiteral("SetModel")), accepted);
    // This holds in the Cancel row too, because the module changed over when the row was chosen,
    // before OK was clicked.
    QCOMPARE(page.module.SelectedId(), kOther);
}

void TestKDN_PAProtocolDlg::refusedProtocolIsSaidAndRolledBack()
{
    FakeProtocolPage page(kTestBus);
    // The fault refuses this one id only, so Connect can still select TestBus and the later switch
    // to TestBus Bare goes through.
    QVERIFY(Connect(standIn, page, QStringLiteral("refuse-protocol = %1\n").arg(kOther)));
    KDN_PAProtocolDlg dialog(&page);
    SetRx(dialog, 5);
    QString said;
    // Arranged before the row is chosen, since the refusal is reported while the selection is
    // still being handled.
    answerNextBox(QStringLiteral("OK"), &said);
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    QCOMPARE(said, QStringLiteral("The instrument refused the protocol TestBus 2."));
    // Everything stays on TestBus: the list, the module with the edit it
    // took at the switch, the shown page, the store but for that edit.
    QCOMPARE(CurrentRowId(dialog), kTestBus);
    QCOMPARE(dialog.CurrentProtocolId(), kTestBus);
    QCOMPARE(page.module.SelectedId(), kTestBus);
    QCOMPARE(ModuleRx(page), 5);
    QCOMPARE(ShownRx(dialog), 5);
    // isVisibleTo asks whether the page would be visible if the dialog were shown, which is the
    // usable question here because the dialog is not.
    QVERIFY(dialog.SettingsPage()->isVisibleTo(&dialog));
    // One settings page remains, so the refused switch has left no second one in the dialog.
    QCOMPARE(dialog.findChildren<cCommonSetDlg *>().size(), 1);
    // Another protocol is still taken, and OK runs the one chosen.
    ChooseRow(dialog, QStringLiteral("TestBus Bare"));
    QCOMPARE(page.module.SelectedId(), kBare);
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(page.iProtocolID, kBare);
    QCOMPARE(StoredRx(*page.store, kTestBus), 5);
    // A refused protocol leaves no block behind, even after a later OK writes the others.
    QVERIFY(page.store->ParamBlock(kOther).isEmpty());
}

void TestKDN_PAProtocolDlg::shortStoredBlockCountsAsNone_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("an old 64-byte header") << 64 << false;
    // 248 bytes is still short of a whole block, so the size has to be complete for the settings
    // to be used, not just large enough to hold the rate.
    QTest::newRow("248 bytes") << 248 << false;
    QTest::newRow("a whole block") << TestBusLayout::kBlockSize << true;
}

void TestKDN_PAProtocolDlg::shortStoredBlockCountsAsNone()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    // A stored block of TestBus 2 at a rate of its own, whole or in an
    // older, shorter form.
    constexpr quint64 kStoredRate = 25000000;
    // The rest of the block stays zero. Size, id and rate are the fields filled in, and the rate
    // is the mark by which the test recognises whether the block was used.
    QByteArray stored(size, '\0');
    Block::Write<qint32>(stored.data(), Block::SizeOffset, size);
    Block::Write<qint32>(stored.data(), Block::ProtocolIdOffset, kOther);
    Block::Write<quint64>(stored.data(), Block::SampleRateOffset, kStoredRate);
    QVERIFY(page.store->SaveParamBlock(kOther, stored.constData(), size));
    KDN_PAProtocolDlg dialog(&page);
    standIn.clearLog();
    ChooseRow(dialog, QStringLiteral("TestBus 2"));
    QCOMPARE(page.module.SelectedId(), kOther);
    // The rate in the module shows which settings it runs on: 25000000 from the stored block, or
    // the default when the block was passed over.
    const quint64 rate = Block::Read<quint64>(ProtocolModule_ParamData(&page.module), Block::SampleRateOffset);
    if (taken) {
        QCOMPARE(Selections(standIn), QStringList{QStringLiteral("paSelectProtocolEx(%1, %2, %3, 0)")
                                                      .arg(page.iVMIndex)
                                                      .arg(kOther)
                                                      .arg(kStoredRate)});
        QCOMPARE(rate, kStoredRate);
    } else {
        QCOMPARE(Selections(standIn), QStringList{QStringLiteral("paSelectProtocol(%1, %2)").arg(page.iVMIndex).arg(kOther)});
        QCOMPARE(rate, quint64(TestBusLayout::kDefaultRate));
    }
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // This holds for all the rows: after OK a 64-byte or 248-byte block has been replaced by one
    // of full size.
    QCOMPARE(page.store->ParamSize(kOther), TestBusLayout::kBlockSize);
}

void TestKDN_PAProtocolDlg::defaultResetsThePage()
{
    FakeProtocolPage page(kTestBus);
    QVERIFY(Connect(standIn, page));
    KDN_PAProtocolDlg dialog(&page);
    cChannelWidget *channels = dialog.SettingsPage()->ChannelWidget();
    // Both channels are moved away from their defaults, 0 and 1, so a reset that missed one of
    // them would show.
    channels->SetChannel(0, 9);
    channels->SetChannel(1, 8);
    dialog.findChild<QPushButton *>("defaultButton")->click();
    QCOMPARE(channels->Channel(0), 0);
    QCOMPARE(channels->Channel(1), 1);
    QCOMPARE(channels->DataRate(), 115200);
}

void TestKDN_PAProtocolDlg::withoutADeviceNothingToEdit()
{
    // Connect is left out on purpose here: the page has no device, so the dialog has no protocols
    // to list.
    FakeProtocolPage page(kTestBus);
    KDN_PAProtocolDlg dialog(&page);
    QCOMPARE(dialog.findChild<QListWidget *>("protocolList")->count(), 0);
    QVERIFY(!dialog.SettingsPage());
    // The opposite of the connected case, where the dialog hides this button.
    QVERIFY(!dialog.findChild<QPushButton *>("applyButton")->isHidden());
    // OK without a row does nothing.
    dialog.findChild<QPushButton *>("okButton")->click();
    QCOMPARE(dialog.State(), int(KDN_PAProtocolDlg::Open));
    QVERIFY(page.steps.isEmpty());
    // Without a page at all: protocol 0, nothing listed.
    KDN_PAProtocolDlg alone(nullptr);
    QCOMPARE(alone.CurrentProtocolId(), 0);
    QCOMPARE(alone.findChild<QListWidget *>("protocolList")->count(), 0);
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
    FakeProtocolPage page(kTestBus);
    QVERIFY(TestBusDevice::Prepare(standIn, TestBusDevice::Uart115200()));
    // The runner is set on the class and not on one dialog, so it stays in force until cleanup
    // clears it.
    PADeviceDlg::SetProtocolSettingsRunner(KDN_PAProtocolDlg::RunForPage);
    PADeviceDlg devices(PADeviceDlg::ProtocolAnalyzerMode, &page, &page);
    devices.SetDisconnectSettle(0);
    // The instrument is row 0 (the demo models follow), selected at opening.
    QCOMPARE(devices.findChild<QTableWidget *>("deviceTable")->item(0, 1)->text(), QStringLiteral("TB-0001"));
    // Starts false and is set only inside the callback, so the check after the connect also fails
    // if the settings dialog never appeared.
    bool sawTestBus = false;
    // Has to be in place before connectButton is clicked, because that click runs the modal dialog
    // and returns only after it has closed. For the same reason the callback may capture locals by
    // reference.
    onNextModalOf<KDN_PAProtocolDlg>([&](KDN_PAProtocolDlg *dialog) {
        sawTestBus = dialog->SettingsPage() && dialog->CurrentProtocolId() == kTestBus;
        if (dialog->SettingsPage())
            dialog->SettingsPage()->ChannelWidget()->SetChannel(0, 7);
        dialog->findChild<QPushButton *>(ok ? "okButton" : "CancelButton")->click();
    });
    devices.findChild<QPushButton *>("connectButton")->click();
    QVERIFY(sawTestBus);
    QCOMPARE(devices.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Either way the page keeps its device; the store the page rebuilds
    // after the connect keeps what OK confirmed, and so does the module.
    QVERIFY(page.iVMIndex != DeviceLib::kNoSlot);
    // With OK the 7 set in the callback survives in the page's store. With Cancel the store holds
    // 0, the default, and not -1, so a block for TestBus exists either way.
    QCOMPARE(StoredRx(*page.store, kTestBus), ok ? 7 : 0);
    QCOMPARE(page.module.SelectedId(), kTestBus);
    QCOMPARE(ModuleRx(page), ok ? 7 : 0);
}

// The class with Q_OBJECT is defined in this source and not in a header, so the moc output has to
// be included after it or its meta-object code would be missing at link time.
LUMIDEX_TEST_MAIN(TestKDN_PAProtocolDlg)
#include "TestKDN_PAProtocolDlg.moc"
