// The eSPI settings page and filter panel offscreen: the page shows the
// stored block, keeps its enabling rules and writes the block only on OK;
// the panel keeps up to ten conditions, shows them as the table, and its
// condition dialog refuses addresses the value notation does not read.

#include "ModalDriver.h"
#include "TestSingleTrigEditor.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPIPacketTrigger.h"
#include "protocol/espi/core/cESPIFilter.h"
#include "protocol/espi/core/cESPIParam.h"
#include "protocol/espi/ui/ESPIFilterSettingDlg.h"
#include "protocol/espi/ui/ESPIFilterWidget.h"
#include "protocol/espi/ui/cESPISetDlg.h"
#include "protocol/espi/ui/eSPI_SingleTrigDlg.h"
#include "protocol/ui/HexFilterEdit.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <array>
#include <functional>

using namespace ESPILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Finds a control by object name at any depth below the panel. A miss returns null, and the
// warning puts the name in the log before a caller goes on with that pointer.
template <class W> W *Child(QWidget *panel, const char *name)
{
    W *w = panel->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Takes a deep copy, so a snapshot taken before an action stays as it was while the page or panel
// writes to the live block.
QByteArray BlockBytes(const cProtocolParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

QByteArray BlockBytes(const cProtocolFilter &filter)
{
    return QByteArray(reinterpret_cast<const char *>(filter.Block()), kFilterSize);
}

// Fills one slot of the filter block directly, without going through a panel. The four values lie
// in four parallel arrays, 4-byte steps for item and comparison and 8-byte steps for the
// addresses. The stored count is left alone, so the caller writes that too; index must stay below
// kMaxConditions.
void StoreCondition(quint8 *b, int index, int item, int compare, quint64 first, quint64 second)
{
    Block::Write<qint32>(b, kFilterItemOffset + 4 * index, item);
    Block::Write<qint32>(b, kFilterCompareOffset + 4 * index, compare);
    Block::Write<quint64>(b, kFilterFirstOffset + 8 * index, first);
    Block::Write<quint64>(b, kFilterSecondOffset + 8 * index, second);
}

// Runs `act` on the condition dialog once the panel's Add has opened it;
// the dialog is closed by `act` (or rejected afterwards).
void OnConditionDialog(std::function<void(ESPIFilterSettingDlg *)> act)
{
    // Must be called before the click that opens the dialog, because the click does not return
    // until the modal dialog has closed.
    onNextModalOf<ESPIFilterSettingDlg>([act](ESPIFilterSettingDlg *dialog) {
        act(dialog);
        // Without this a dialog that `act` left open would keep its modal loop running and the
        // test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Adds a condition the way a user does: it prepares the dialog's handler, then clicks Add. The
// combo indexes are the item and comparison numbers themselves. Texts may be empty where the
// comparison does not use them, both for "any address" and the second one for "equal".
void AddCondition(ESPIFilterWidget &panel, int item, int compare, const QString &first, const QString &second)
{
    OnConditionDialog([=](ESPIFilterSettingDlg *d) {
        // A failed comparison returns from this lambda and not from the test function;
        // OnConditionDialog then rejects the dialog that is still open.
        QCOMPARE(d->windowTitle(), QStringLiteral("Hide Items Settings"));
        Child<QComboBox>(d, "cbCommand")->setCurrentIndex(item);
        Child<QComboBox>(d, "cbAddressCond")->setCurrentIndex(compare);
        Child<QLineEdit>(d, "edValue")->setText(first);
        Child<QLineEdit>(d, "edValue2")->setText(second);
        Child<QPushButton>(d, "bnOK")->click();
    });
    panel.AddButton()->click();
}

// Reads the display texts through the model, so the table need not be shown.
QStringList TableRow(const ESPIFilterWidget &panel, int row)
{
    const QAbstractItemModel *model = panel.ConditionTable()->model();
    return {model->index(row, 0).data().toString(), model->index(row, 1).data().toString()};
}
} // namespace

// The first group of slots drives the settings page over a cESPIParam, the second the filter panel
// and its condition dialog over a cESPIFilter. Both follow one pattern: prepare the stored block,
// build the widget on it, work the controls, then compare the block's bytes. Nearly all
// expectations are about when bytes change, on OK or Apply and not before.
class TestESPIPanels : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after every test function and data row, even a failed one. It removes the
    // trigger editor that packetTriggerFromThePage registers; tests that rely on there being no
    // editor would otherwise depend on the order of execution.
    void cleanup() { SingleTrigEditors::Register(eSPI_SingleTrigDlg::kTriggerKind, nullptr); }
    void pageOpensOnTheStoredRate_data();
    void pageOpensOnTheStoredRate();
    void furtherBusForcesAlertFromPin_data();
    void furtherBusForcesAlertFromPin();
    void defaultThenOkWritesTheDefaults();
    void okWritesTheControls_data();
    void okWritesTheControls();
    void enablingRulesFollowTheBoxes();
    void cancelChangesNothing();
    void packetTriggerFromThePage_data();
    void packetTriggerFromThePage();
    void packetTriggerOffWithoutEditor();

    void conditionsUpToTheCap();
    void deleteRemovesTheSelectedCondition();
    void conditionRowTexts_data();
    void conditionRowTexts();
    void dialogValueArea_data();
    void dialogValueArea();
    void dialogReadsAddresses_data();
    void dialogReadsAddresses();
    void dialogCancelAddsNothing();
    void applyClearAndUpdate();
    void storedCountsAreClamped_data();
    void storedCountsAreClamped();
    void columnsShareTheWidth();
};

void TestESPIPanels::pageOpensOnTheStoredRate_data()
{
    QTest::addColumn<qulonglong>("rate");
    QTest::addColumn<int>("item");
    QTest::addColumn<qulonglong>("stored"); // after OK
    // The combo has no entry for 300 MHz and falls back to its first one, so OK changes the stored
    // rate to 1 GHz.
    QTest::newRow("300 MHz, no item: 1 GHz") << 300000000ull << 0 << 1000000000ull;
    QTest::newRow("1 GHz") << 1000000000ull << 0 << 1000000000ull;
    QTest::newRow("500 MHz") << 500000000ull << 1 << 500000000ull;
    QTest::newRow("250 MHz") << 250000000ull << 2 << 250000000ull;
    QTest::newRow("200 MHz") << 200000000ull << 3 << 200000000ull;
}

void TestESPIPanels::pageOpensOnTheStoredRate()
{
    QFETCH(qulonglong, rate);
    QFETCH(int, item);
    QFETCH(qulonglong, stored);
    cESPIParam param;
    param.SetSampleRate(rate);
    cESPISetDlg page(&param);
    auto *rates = Child<QComboBox>(&page, "cbSampleRate");
    QCOMPARE(rates->count(), 4);
    QCOMPARE(rates->itemText(0), QStringLiteral("1GHz"));
    QCOMPARE(rates->itemText(3), QStringLiteral("200MHz"));
    QCOMPARE(rates->currentIndex(), item);
    // Opening the page leaves the block alone, even when the rate shown is not the stored one. The
    // change comes with SettingOK below.
    QCOMPARE(param.GetSampleRate(), quint64(rate));
    page.SettingOK();
    QCOMPARE(param.GetSampleRate(), quint64(stored));
}

void TestESPIPanels::furtherBusForcesAlertFromPin_data()
{
    QTest::addColumn<QString>("group");
    QTest::newRow("2nd bus") << "gbCS_B";
    QTest::newRow("3rd bus") << "gbCS_C";
    QTest::newRow("4th bus") << "gbCS_D";
}

void TestESPIPanels::furtherBusForcesAlertFromPin()
{
    QFETCH(QString, group);
    cESPIParam param;
    // Starts from the other alert mode, so that the forced "From Alert#" is visible as a change.
    param.Block()[kAlertModeOffset] = 0;
    cESPISetDlg page(&param);
    auto *alert = Child<QComboBox>(&page, "cbAlertMode");
    auto *bus = page.findChild<QGroupBox *>(group);
    QVERIFY(bus && bus->isCheckable());
    QCOMPARE(alert->currentIndex(), 0);
    QVERIFY(alert->isEnabled());
    // setChecked does not emit clicked, the signal a user's click would send, so it is emitted by
    // hand right after.
    bus->setChecked(true);
    emit bus->clicked(true);
    QCOMPARE(alert->currentText(), QStringLiteral("From Alert#"));
    QVERIFY(!alert->isEnabled());
    bus->setChecked(false);
    emit bus->clicked(false);
    QVERIFY(alert->isEnabled());
    // Switching the bus off gives the combo back to the user but does not restore the earlier
    // choice: index 1 stays, and OK stores it.
    QCOMPARE(alert->currentIndex(), 1);
    page.SettingOK();
    QCOMPARE(int(param.Block()[kAlertModeOffset]), 1);

    // A stored further bus opens with the mode forced.
    cESPIParam stored;
    // Here the bus comes from the stored block and no signal is sent, so the page has to apply the
    // rule while it is being built.
    Block::Write<quint16>(stored.Block(), kBusOptionsOffset, kBus3Bit);
    cESPISetDlg reopened(&stored);
    QVERIFY(!Child<QComboBox>(&reopened, "cbAlertMode")->isEnabled());
    QCOMPARE(Child<QComboBox>(&reopened, "cbAlertMode")->currentIndex(), 1);
}

void TestESPIPanels::defaultThenOkWritesTheDefaults()
{
    cESPIParam param;
    quint8 *b = param.Block();
    for (int e = 0; e < kChannelMapEntries; ++e)
        Block::Write<qint32>(b, kChannelMapOffset + 4 * e, 15 - (e % 15));
    b[kIoModeOffset] = 2;
    b[kAlertModeOffset] = 0;
    b[kTshslOffset] = 7;
    b[kTclqvOffset] = kAutoTimingBit | 9;
    // Turns on all the bus options: bits 1 to 3 for the further buses and bits 4 to 7 for the
    // Reset# boxes.
    Block::Write<quint16>(b, kBusOptionsOffset, 0xFE);
    Block::Write<quint16>(b, kTriggerEnablesOffset, kTriggerEnableMask);
    Block::Write<qint16>(b, kThreshold1Offset, 900);
    param.SetSampleRate(250000000);
    // Set to ones first, so the zero read back at the end must have been written by the page.
    Block::Write<quint32>(b, kClearedOnOk1Offset, 0xFFFFFFFF);
    cESPISetDlg page(&param);
    // Default changes the controls; the block follows with OK. Both calls are needed for the
    // values compared below.
    page.SettingDefault();
    page.SettingOK();
    QCOMPARE(Block::Read<quint16>(b, kBusOptionsOffset), quint16(0));
    QCOMPARE(Block::Read<quint16>(b, kTriggerEnablesOffset), quint16(0));
    // The mask strips the auto timing bit, which shares this byte with the tCLQV value and is
    // compared separately below.
    QCOMPARE(int(b[kTclqvOffset] & kTclqvMask), kDefaultTclqv);
    QCOMPARE(int(b[kTshslOffset]), kDefaultTshsl);
    QCOMPARE(Block::Read<qint16>(b, kThreshold1Offset), qint16(1600));
    QCOMPARE(Block::Read<qint16>(b, kThreshold2Offset), qint16(1600));
    QCOMPARE(param.GetSampleRate(), quint64(500000000));
    QCOMPARE(int(b[kAlertModeOffset]), 1);
    // Left as they were shown.
    QCOMPARE(int(b[kIoModeOffset]), 2);
    QVERIFY(b[kTclqvOffset] & kAutoTimingBit);
    // Default numbers the channels without a gap: entries 0 to 6 get their own index, entries 8 to
    // 17 their index less one.
    QList<int> map;
    for (int e = 0; e < kChannelMapEntries; ++e)
        map << Block::Read<qint32>(b, kChannelMapOffset + 4 * e);
    // Entry 7 has no spin box and keeps its stored channel.
    QCOMPARE(map, (QList<int>{0, 1, 2, 3, 4, 5, 6, 8, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // One bit per channel: channels 0 to 16 give seventeen ones, 0x1FFFF.
    QCOMPARE(Block::Read<quint64>(b, kChannelsInUseOffset), quint64(0x1FFFF));
    QCOMPARE(Block::Read<quint64>(b, kClearedOnOk2Offset), quint64(0));
    QCOMPARE(Block::Read<quint16>(b, kClearedOnOk1Offset), quint16(0));
}

void TestESPIPanels::okWritesTheControls_data()
{
    QTest::addColumn<QStringList>("checks"); // boxes and groups checked on the page
    QTest::addColumn<int>("busOptions");
    QTest::addColumn<int>("triggers");
    QTest::newRow("nothing") << QStringList() << 0 << 0;
    // 0x1A is 0x02 for the 2nd bus, 0x08 for the 4th and 0x10 for Reset# on bus 1.
    QTest::newRow("2nd and 4th bus, Reset# on bus 1")
        << QStringList{"gbCS_B", "gbCS_D", "ckReset_A"} << 0x1A << 0;
    QTest::newRow("every Reset#") << QStringList{"ckReset_A", "ckReset_B", "ckReset_C", "ckReset_D"} << 0xF0
                                  << 0;
    QTest::newRow("CRC error alone") << QStringList{"ckCRCErr"} << 0 << 0x10;
    // The five error triggers take bits 0 to 4, together 0x1F; the packet trigger has bit 5, 0x20.
    QTest::newRow("every error trigger")
        << QStringList{"ckFormatErr", "ckOPCodeErr", "ckRespErr", "ckStatusErr", "ckCRCErr"} << 0 << 0x1F;
    QTest::newRow("packet trigger") << QStringList{"ckCustTrigger"} << 0 << 0x20;
}

void TestESPIPanels::okWritesTheControls()
{
    QFETCH(QStringList, checks);
    QFETCH(int, busOptions);
    QFETCH(int, triggers);
    cESPIParam param;
    cESPISetDlg page(&param);
    for (const QString &name : checks) {
        // The names in a data row mix bus groups and check boxes, so the group is tried first and
        // the check box second.
        if (auto *group = page.findChild<QGroupBox *>(name))
            group->setChecked(true);
        else
            page.findChild<QCheckBox *>(name)->setChecked(true);
    }
    // These channels are set in every data row, also where the Reset# box or the bus is off. The
    // page stores them regardless, as the comparisons after OK show.
    page.ChannelBox(ResetEntry)->setValue(12);
    // Every further bus takes three entries, so + 3 reaches the same signal one bus later.
    page.ChannelBox(FurtherBusEntry + 3)->setValue(13);
    Child<QComboBox>(&page, "cbIOMode")->setCurrentIndex(2);
    // Set before auto timing is checked, because that box disables this one. The value still goes
    // into the block beside the auto timing bit.
    Child<QSpinBox>(&page, "spTCLQV")->setValue(40);
    Child<QCheckBox>(&page, "ckAutoTiming")->setChecked(true);
    Child<QSpinBox>(&page, "spTSHSL")->setValue(60);
    page.ThresWidget()->SetThreshold(1200);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(Block::Read<quint16>(b, kBusOptionsOffset)), busOptions);
    QCOMPARE(int(Block::Read<quint16>(b, kTriggerEnablesOffset)), triggers);
    QCOMPARE(Block::Read<qint32>(b, kChannelMapOffset + 4 * ResetEntry), 12);
    QCOMPARE(Block::Read<qint32>(b, kChannelMapOffset + 4 * (FurtherBusEntry + 3)), 13);
    QCOMPARE(int(b[kIoModeOffset]), 2);
    // Auto timing keeps the tCLQV it cannot edit.
    QCOMPARE(int(b[kTclqvOffset]), 0x80 | 40);
    QCOMPARE(int(b[kTshslOffset]), 60);
    // Compared with what the widget reports back and not with 1200, so the widget may adjust the
    // value it was given. Both threshold fields receive this one number.
    const int threshold = page.ThresWidget()->Threshold();
    QCOMPARE(int(Block::Read<qint16>(b, kThreshold1Offset)), threshold);
    QCOMPARE(int(Block::Read<qint16>(b, kThreshold2Offset)), threshold);

    // A page opened again shows what OK wrote.
    cESPISetDlg reopened(&param);
    for (const QString &name : checks) {
        if (auto *group = reopened.findChild<QGroupBox *>(name))
            QVERIFY(group->isChecked());
        else
            QVERIFY(reopened.findChild<QCheckBox *>(name)->isChecked());
    }
    QCOMPARE(reopened.ChannelBox(ResetEntry)->value(), 12);
    QCOMPARE(Child<QSpinBox>(&reopened, "spTCLQV")->value(), 40);
    QVERIFY(Child<QCheckBox>(&reopened, "ckAutoTiming")->isChecked());
}

void TestESPIPanels::enablingRulesFollowTheBoxes()
{
    cESPIParam param;
    cESPISetDlg page(&param);
    const char *const resets[] = {"ckReset_A", "ckReset_B", "ckReset_C", "ckReset_D"};
    const char *const groups[] = {"gbCS_B", "gbCS_C", "gbCS_D"};
    // For every bus the Reset# channel is editable just while its box is checked. The second click
    // takes the box back, so each round leaves it as it was found.
    for (int bus = 0; bus < kBusCount; ++bus) {
        // A further bus's rows are off while its group is.
        if (bus > 0)
            Child<QGroupBox>(&page, groups[bus - 1])->setChecked(true);
        auto *box = Child<QCheckBox>(&page, resets[bus]);
        // Entries repeat every three per bus: bus 0 uses ResetEntry, bus 3 uses ResetEntry + 9.
        VxSpinBox *spin = page.ChannelBox(ResetEntry + 3 * bus);
        QVERIFY(!spin->isEnabled());
        box->click();
        QVERIFY(spin->isEnabled());
        box->click();
        QVERIFY(!spin->isEnabled());
    }
    // The unused map entry has no spin box and yields null, so code that loops over all entries
    // must skip it.
    QVERIFY(!page.ChannelBox(UnusedEntry));
    auto *autoTiming = Child<QCheckBox>(&page, "ckAutoTiming");
    QVERIFY(Child<QSpinBox>(&page, "spTCLQV")->isEnabled());
    autoTiming->click();
    QVERIFY(!Child<QSpinBox>(&page, "spTCLQV")->isEnabled());
    QVERIFY(!Child<QLabel>(&page, "lbTCLQV")->isEnabled());
    autoTiming->click();
    QVERIFY(Child<QSpinBox>(&page, "spTCLQV")->isEnabled());
    auto *packet = Child<QCheckBox>(&page, "ckCustTrigger");
    QVERIFY(!Child<QPushButton>(&page, "bnCustTrigger")->isEnabled());
    // Without an editor the box cannot be clicked; a stored choice shows.
    packet->setChecked(true);
    // setChecked does not send clicked, so the enabling rule is run by hand here.
    page.onChannelEnableChange();
    QVERIFY(Child<QPushButton>(&page, "bnCustTrigger")->isEnabled());
    QVERIFY(Child<QLabel>(&page, "lbPackContent")->isEnabled());
}

void TestESPIPanels::cancelChangesNothing()
{
    cESPIParam param;
    Block::Write<quint16>(param.Block(), kBusOptionsOffset, kBus2Bit);
    Block::Write<quint16>(param.Block(), kTriggerEnablesOffset, CrcTrigger);
    // Taken before the page exists, so a write made while opening it would show as a difference
    // too.
    const QByteArray before = BlockBytes(param);
    {
        cESPISetDlg page(&param);
        page.SettingDefault();
        Child<QComboBox>(&page, "cbIOMode")->setCurrentIndex(1);
        Child<QCheckBox>(&page, "ckOPCodeErr")->setChecked(true);
        page.ChannelBox(0)->setValue(9);
        // The page is cancelled and then destroyed at the end of this block, and the comparison
        // comes after both.
        page.SettingCancel();
    }
    QCOMPARE(BlockBytes(param), before);
}

void TestESPIPanels::packetTriggerFromThePage_data()
{
    QTest::addColumn<QString>("opener"); // the control clicked
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("label");
    // -1 leaves the editor's command untouched; it then stands at index 0, "Any Command (00h)".
    QTest::newRow("box checked, OK on the first command")
        << "ckCustTrigger" << -1 << "bnOK" << true << "Any Command (00h)";
    QTest::newRow("box checked, GET_STATUS") << "ckCustTrigger" << 15 << "bnOK" << true << "GET_STATUS (25h)";
    // After Cancel the label stays empty, since the page names a command when one was accepted.
    QTest::newRow("box checked, Cancel") << "ckCustTrigger" << 15 << "bnCancel" << false << "";
    QTest::newRow("button, User-Defined") << "bnCustTrigger" << 33 << "bnOK" << true << "User-Defined";
    QTest::newRow("button, Cancel") << "bnCustTrigger" << 20 << "bnCancel" << false << "";
}

// Opens the trigger dialog through the check box or the button and follows the two parts of the
// setting separately. The trigger object goes into the block as soon as the dialog is accepted,
// whereas the enable bit waits for the page's OK.
void TestESPIPanels::packetTriggerFromThePage()
{
    QFETCH(QString, opener);
    QFETCH(int, command);
    QFETCH(QString, button);
    QFETCH(bool, stored);
    QFETCH(QString, label);
    // Registered before the page is built: with an editor present the page offers the box, without
    // one it opens with the box disabled.
    TestSingleTrigEditor::RegisterFor(eSPI_SingleTrigDlg::kTriggerKind, eSPI_SingleTrigDlg::kObjectOffset,
                                      eSPI_SingleTrigDlg::kObjectBytes);
    cESPIParam param;
    cESPISetDlg page(&param);
    auto *box = Child<QCheckBox>(&page, "ckCustTrigger");
    QVERIFY(box->isEnabled());
    // The button is there once the box is checked.
    box->setChecked(opener == QLatin1String("bnCustTrigger"));
    // Applies the enabling rule after the programmatic check, so that the button can be clicked
    // when it is the opener. When the box is the opener it stays unchecked here, and the click
    // itself checks it.
    page.onChannelEnableChange();
    const QByteArray before = BlockBytes(param);
    bool opened = false;
    // Set up before the click. The captured references stay valid because the click returns after
    // the dialog has closed, within this function.
    onNextModalOf<eSPI_SingleTrigDlg>([&](eSPI_SingleTrigDlg *dialog) {
        opened = true;
        if (command >= 0)
            dialog->findChild<QSpinBox *>(QStringLiteral("spTestCommand"))->setValue(command);
        dialog->findChild<QPushButton *>(button)->click();
    });
    // QAbstractButton covers both openers, the check box and the push button.
    page.findChild<QAbstractButton *>(opener)->click();
    // Without this flag a click that opened no dialog could pass the Cancel rows unnoticed.
    QVERIFY(opened);
    // Cancelling the dialog does not take the check back.
    QVERIFY(box->isChecked());
    QCOMPARE(Child<QLabel>(&page, "lbPackContent")->text(), label);
    QVERIFY(Child<QPushButton>(&page, "bnCustTrigger")->isEnabled());
    const quint8 *b = param.Block();
    if (stored) {
        QCOMPARE(int(b[kTrigSetOffset]), 1);
        // A trigger never set before: the editor's reset object.
        for (int i = 0; i < kTrigObjectSize; ++i)
            QCOMPARE(int(b[kTrigObjectOffset + i]), TestSingleTrigEditor::kResetEntry + i);
        // A command of -1 means the editor was left at its first entry, so index 0 is expected.
        QCOMPARE(eSPIPacketTriggerCommandIndex(b), qMax(command, 0));
    } else {
        // Cancel leaves the whole block as it was, trigger object included.
        QCOMPARE(BlockBytes(param), before);
    }
    // The trigger enables wait for OK.
    QCOMPARE(Block::Read<quint16>(b, kTriggerEnablesOffset), quint16(0));
    page.SettingOK();
    // This holds after Cancel as well: the box is still checked, and the box decides about the
    // enable bit.
    QCOMPARE(Block::Read<quint16>(b, kTriggerEnablesOffset), quint16(PacketTrigger));

    // A page opened again names the stored command.
    cESPISetDlg reopened(&param);
    // After Cancel the stored command is still index 0, so the reopened page names "Any Command
    // (00h)" where the first page showed an empty label.
    QCOMPARE(Child<QLabel>(&reopened, "lbPackContent")->text(),
             stored ? label : QStringLiteral("Any Command (00h)"));
}

// Relies on no editor being registered, which cleanup() ensures after every other test.
void TestESPIPanels::packetTriggerOffWithoutEditor()
{
    cESPIParam param;
    Block::Write<quint16>(param.Block(), kTriggerEnablesOffset, PacketTrigger | CrcTrigger);
    cESPISetDlg page(&param);
    auto *box = Child<QCheckBox>(&page, "ckCustTrigger");
    QVERIFY(!box->isEnabled());
    // The stored choice is shown and kept.
    QVERIFY(box->isChecked());
    const QByteArray before = BlockBytes(param);
    // No modal handler is prepared, so this click must not open a dialog. It leaves the block
    // unchanged.
    Child<QPushButton>(&page, "bnCustTrigger")->click();
    QCOMPARE(BlockBytes(param), before);
    // OK writes the packet bit back together with the CRC bit, although the user has no way to
    // change the box here.
    page.SettingOK();
    QCOMPARE(Block::Read<quint16>(param.Block(), kTriggerEnablesOffset), quint16(PacketTrigger | CrcTrigger));
}

void TestESPIPanels::conditionsUpToTheCap()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    ESPIFilterWidget panel(&filter);
    QVERIFY(panel.AddButton()->isEnabled());
    QVERIFY(!panel.DeleteButton()->isEnabled());
    for (int i = 0; i < kMaxConditions; ++i) {
        QVERIFY(panel.AddButton()->isEnabled());
        // Uses the loop index as item and address, so the ten conditions differ from each other:
        // "0h" for PUT_PC up to "9h".
        AddCondition(panel, i, EqualAddress, QString::number(i) + QLatin1Char('h'), QString());
        QCOMPARE(panel.ConditionTable()->model()->rowCount(), i + 1);
    }
    QVERIFY(!panel.AddButton()->isEnabled());
    QVERIFY(panel.DeleteButton()->isEnabled());
    QVERIFY(panel.IsChanged());
    // The button is off; a click that reaches the slot still adds nothing.
    panel.on_bnAddCondition_clicked();
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), kMaxConditions);
    // Removing one row makes room again, and Add comes back on.
    panel.ConditionTable()->selectRow(4);
    panel.DeleteButton()->click();
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), kMaxConditions - 1);
    QVERIFY(panel.AddButton()->isEnabled());
}

// Starts with three stored conditions, removes the middle one and follows the third as it moves
// up, first in the table and, after Apply, in the block's arrays.
void TestESPIPanels::deleteRemovesTheSelectedCondition()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    StoreCondition(filter.Block(), 0, 0, AnyAddress, 0, 0);
    StoreCondition(filter.Block(), 1, 8, EqualAddress, 0x20, 0);
    StoreCondition(filter.Block(), 2, 14, BelowAddress, 0x30, 0);
    // StoreCondition does not touch the count; without this line the panel would open empty.
    Block::Write<qint32>(filter.Block(), kFilterCountOffset, 3);
    ESPIFilterWidget panel(&filter);
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), 3);
    // Nothing selected: nothing removed.
    panel.ConditionTable()->clearSelection();
    panel.on_bnDelete_clicked();
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), 3);
    // A Delete that removed nothing must not mark the panel as changed.
    QVERIFY(!panel.IsChanged());
    panel.ConditionTable()->selectRow(1);
    panel.DeleteButton()->click();
    QCOMPARE(TableRow(panel, 0), (QStringList{"PUT_PC", "---"}));
    QCOMPARE(TableRow(panel, 1), (QStringList{"GET_STATUS", "Address < 0000000000000030h"}));
    QVERIFY(panel.IsChanged());
    panel.FilterApply();
    const quint8 *b = filter.Block();
    QCOMPARE(Block::Read<qint32>(b, kFilterCountOffset), 2);
    // Condition 2 has moved into slot 1 with all its fields, so item 14, the comparison and
    // address 30h belong together again.
    QCOMPARE(Block::Read<qint32>(b, kFilterItemOffset + 4), 14);
    QCOMPARE(Block::Read<qint32>(b, kFilterCompareOffset + 4), int(BelowAddress));
    QCOMPARE(Block::Read<quint64>(b, kFilterFirstOffset + 8), quint64(0x30));
    // The slot that became free is cleared and does not keep the moved item 14.
    QCOMPARE(Block::Read<qint32>(b, kFilterItemOffset + 8), 0);
    // Selects row 0 again in every round, since Delete acts on the selection. The loop ends
    // because every click removes one row.
    while (panel.ConditionTable()->model()->rowCount() > 0) {
        panel.ConditionTable()->selectRow(0);
        panel.DeleteButton()->click();
    }
    QVERIFY(!panel.DeleteButton()->isEnabled());
}

void TestESPIPanels::conditionRowTexts_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::newRow("any") << 0 << 0 << "PUT_PC"
                         << "---";
    QTest::newRow("=") << 4 << 1 << "PUT_IOWR_SHORT"
                       << "Address = 0000000000000010h";
    QTest::newRow("!=") << 7 << 2 << "PUT_MEMRD_SHORT"
                        << "Address != 0000000000000010h";
    QTest::newRow(">") << 16 << 3 << "GET_CONFIGURE"
                       << "Address > 0000000000000010h";
    QTest::newRow("<") << 17 << 4 << "OOB MSG"
                       << "Address < 0000000000000010h";
    // Item 33 is the last cycle type; the in-range text puts the address between its two bounds.
    QTest::newRow("in range") << 33 << 5 << "UC Without Data(OC)"
                              << "0000000000000010h < Address < 0000000000000020h";
    QTest::newRow("not in range") << 25 << 6 << "Message"
                                  << "Address > 0000000000000010h or Address < 0000000000000020h";
}

void TestESPIPanels::conditionRowTexts()
{
    QFETCH(int, item);
    QFETCH(int, compare);
    QFETCH(QString, command);
    QFETCH(QString, address);
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    ESPIFilterWidget panel(&filter);
    // Both addresses are entered for every comparison, so the expected texts also show that a
    // value the comparison does not use stays out of the table.
    AddCondition(panel, item, compare, QStringLiteral("10h"), QStringLiteral("20h"));
    QCOMPARE(TableRow(panel, 0), (QStringList{command, address}));
    const QAbstractItemModel *model = panel.ConditionTable()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Command"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Addr. Condition"));
}

void TestESPIPanels::dialogValueArea_data()
{
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<bool>("secondShown");
    QTest::newRow("no condition") << 0 << ""
                                  << "" << false << false;
    QTest::newRow("=") << 1 << "A ="
                       << "" << true << false;
    QTest::newRow("!=") << 2 << "A !="
                        << "" << true << false;
    QTest::newRow(">") << 3 << "A >"
                       << "" << true << false;
    QTest::newRow("<") << 4 << "A <"
                       << "" << true << false;
    QTest::newRow("in range") << 5 << ""
                              << "< A <" << true << true;
    QTest::newRow("not in range") << 6 << "A >"
                                  << "or A <" << true << true;
}

void TestESPIPanels::dialogValueArea()
{
    QFETCH(int, compare);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, firstShown);
    QFETCH(bool, secondShown);
    ESPIFilterSettingDlg dialog;
    // The comparison starts at 0, where both edits are hidden, and still the two addresses are
    // filled in as 16 digits with an h.
    dialog.SetCondition({3, 0, 0x10, 0x20});
    QCOMPARE(Child<QLineEdit>(&dialog, "edValue")->text(), QStringLiteral("0000000000000010h"));
    QCOMPARE(Child<QLineEdit>(&dialog, "edValue2")->text(), QStringLiteral("0000000000000020h"));
    QCOMPARE(Child<QComboBox>(&dialog, "cbCommand")->count(), kConditionItems);
    QCOMPARE(Child<QComboBox>(&dialog, "cbAddressCond")->count(), 7);
    Child<QComboBox>(&dialog, "cbAddressCond")->setCurrentIndex(compare);
    QCOMPARE(Child<QLabel>(&dialog, "lbValueText")->text(), first);
    QCOMPARE(Child<QLabel>(&dialog, "lbValueText2")->text(), second);
    // isHidden() is asked because the dialog is never shown: isVisible() would be false for every
    // child of an unshown window.
    QCOMPARE(!Child<QLineEdit>(&dialog, "edValue")->isHidden(), firstShown);
    QCOMPARE(!Child<QLineEdit>(&dialog, "edValue2")->isHidden(), secondShown);
    QCOMPARE(Child<QWidget>(&dialog, "wdAddrSetting")->isEnabled(), compare != 0);
}

void TestESPIPanels::dialogReadsAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qulonglong>("value");
    QTest::newRow("hex") << "1F0h" << true << 0x1F0ull;
    QTest::newRow("16 hex digits") << "FEDCBA9876543210h" << true << 0xFEDCBA9876543210ull;
    // A don't-care digit counts as zero in its own base: 1XXh reads as 100h, and 1X1b below as
    // 101b, which is 5.
    QTest::newRow("don't-care digits read 0") << "1XXh" << true << 0x100ull;
    QTest::newRow("binary with don't care") << "1X1b" << true << 5ull;
    // Without a suffix the text is decimal.
    QTest::newRow("decimal") << "300" << true << 300ull;
    QTest::newRow("blanks and commas first") << " ,20h" << true << 0x20ull;
    QTest::newRow("no digits") << "h" << false << 0ull;
    QTest::newRow("not a value") << "zz" << false << 0ull;
    QTest::newRow("empty") << "" << false << 0ull;
    QTest::newRow("text after the value") << "12h 3" << false << 0ull;
}

void TestESPIPanels::dialogReadsAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qulonglong, value);
    // Runs every text through both edits. The range comparison is chosen because it needs both
    // values, so OK has to read each of them.
    for (const char *edit : {"edValue", "edValue2"}) {
        ESPIFilterSettingDlg dialog;
        dialog.SetCondition({5, InRangeAddress, 7, 9});
        Child<QLineEdit>(&dialog, edit)->setText(text);
        // The dialog is not run modally; its result starts as Rejected, and an accepted OK changes
        // it.
        Child<QPushButton>(&dialog, "bnOK")->click();
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(HexFilterEdit::IsMarked(Child<QLineEdit>(&dialog, edit)), !accepted);
        const ESPIFilterSettingDlg::Condition c = dialog.GetCondition();
        const bool first = QByteArray(edit) == "edValue";
        // The edit that was not touched keeps its own value, 7 or 9, and so does the edited one
        // when its text is refused.
        QCOMPARE(c.first, quint64(first ? (accepted ? value : 7) : 7));
        QCOMPARE(c.second, quint64(!first ? (accepted ? value : 9) : 9));
        if (!accepted) {
            // A refused text keeps the dialog open; a good one then passes.
            Child<QLineEdit>(&dialog, edit)->setText(QStringLiteral("40h"));
            // Setting a new text takes the mark away before OK is pressed again.
            QVERIFY(!HexFilterEdit::IsMarked(Child<QLineEdit>(&dialog, edit)));
            Child<QPushButton>(&dialog, "bnOK")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }
}

void TestESPIPanels::dialogCancelAddsNothing()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    ESPIFilterWidget panel(&filter);
    OnConditionDialog([](ESPIFilterSettingDlg *d) {
        Child<QComboBox>(d, "cbAddressCond")->setCurrentIndex(1);
        Child<QPushButton>(d, "bnCancel")->click();
    });
    panel.AddButton()->click();
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), 0);
    QVERIFY(!panel.IsChanged());
    // A refused address leaves the dialog open until Cancel.
    OnConditionDialog([](ESPIFilterSettingDlg *d) {
        Child<QComboBox>(d, "cbAddressCond")->setCurrentIndex(1);
        Child<QLineEdit>(d, "edValue")->setText(QStringLiteral("G0h"));
        Child<QPushButton>(d, "bnOK")->click();
        // OK with "G0h" must leave the dialog on screen; the Cancel that follows is what ends the
        // modal loop.
        QVERIFY(d->isVisible());
        Child<QPushButton>(d, "bnCancel")->click();
    });
    panel.AddButton()->click();
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), 0);
    // Refreshing the panel goes from the filter to the controls, and the snapshot shows that
    // nothing flows back.
    const QByteArray before = BlockBytes(filter);
    panel.FilterUpdate2UI();
    QCOMPARE(BlockBytes(filter), before);
}

void TestESPIPanels::applyClearAndUpdate()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    ESPIFilterWidget panel(&filter);
    QVERIFY(panel.HideButton()->isChecked());
    panel.ShowButton()->click();
    panel.HideDetailBox()->click();
    panel.HideAlertBox()->click();
    // "Any address" needs no value, so OK accepts the two empty texts.
    AddCondition(panel, 14, AnyAddress, QString(), QString());
    QVERIFY(panel.IsChanged());
    // Nothing reaches the filter before Apply.
    QCOMPARE(filter.IsActive(), 0);
    QCOMPARE(Block::Read<qint32>(filter.Block(), kFilterCountOffset), 0);
    panel.FilterApply();
    QVERIFY(!panel.IsChanged());
    const quint8 *b = filter.Block();
    // Apply also switches the filter on; no control of the panel was used for that.
    QCOMPARE(filter.IsActive(), 1);
    QCOMPARE(Block::Read<qint32>(b, 0), kFilterSize);
    QCOMPARE(int(b[kFilterShowMatchedOffset]), 1);
    QCOMPARE(int(b[kFilterHideDetailOffset]), 1);
    QCOMPARE(int(b[kFilterHideAlertOffset]), 1);
    QCOMPARE(Block::Read<qint32>(b, kFilterCountOffset), 1);
    QCOMPARE(Block::Read<qint32>(b, kFilterItemOffset), 14);
    // Rows before any transaction are hidden while a condition is set.
    const PAReportRecord keyless;
    // PrepareFilter starts the pass that the single row below belongs to.
    QVERIFY(filter.PrepareFilter());
    QVERIFY(!filter.RecordPasses(keyless));

    // A second panel over the same filter shows it.
    ESPIFilterWidget second(&filter);
    QVERIFY(second.ShowButton()->isChecked());
    QVERIFY(second.HideDetailBox()->isChecked());
    QCOMPARE(TableRow(second, 0), (QStringList{"GET_STATUS", "---"}));

    // Clear goes straight to the filter: the block is empty afterwards without an Apply, and the
    // panel counts as unchanged.
    panel.FilterClear();
    QCOMPARE(filter.IsActive(), 0);
    QCOMPARE(int(b[kFilterShowMatchedOffset]), 0);
    QCOMPARE(int(b[kFilterHideDetailOffset]), 0);
    QCOMPARE(int(b[kFilterHideAlertOffset]), 0);
    QCOMPARE(Block::Read<qint32>(b, kFilterCountOffset), 0);
    QVERIFY(panel.HideButton()->isChecked());
    QVERIFY(!panel.HideDetailBox()->isChecked());
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), 0);
    QVERIFY(!panel.DeleteButton()->isEnabled());
    QVERIFY(!panel.IsChanged());
    QVERIFY(filter.PrepareFilter());
    QVERIFY(filter.RecordPasses(keyless));

    // Update brings back what the filter holds.
    StoreCondition(filter.Block(), 0, 20, NotEqualAddress, 0x44, 0);
    Block::Write<qint32>(filter.Block(), kFilterCountOffset, 1);
    filter.Block()[kFilterHideAlertOffset] = 1;
    second.FilterUpdate2UI();
    QVERIFY(second.HideButton()->isChecked());
    QVERIFY(!second.HideDetailBox()->isChecked());
    QVERIFY(second.HideAlertBox()->isChecked());
    // Item 20 is a cycle type item, 20 - 17 = 3, so 3003h, shown as "Flash Erase".
    QCOMPARE(TableRow(second, 0), (QStringList{"Flash Erase", "Address != 0000000000000044h"}));
}

void TestESPIPanels::storedCountsAreClamped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("ten") << 10 << 10;
    // 1000 is cut to the ten slots that the arrays have; a negative count shows no row.
    QTest::newRow("beyond the arrays") << 1000 << 10;
}

void TestESPIPanels::storedCountsAreClamped()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    // Fills all ten slots, so that every row the clamped count allows has a condition to show.
    for (int i = 0; i < kMaxConditions; ++i)
        StoreCondition(filter.Block(), i, i, AnyAddress, 0, 0);
    // Kept as stored, shown by number; they match nothing.
    StoreCondition(filter.Block(), 0, 34, 7, 0, 0);
    Block::Write<qint32>(filter.Block(), kFilterCountOffset, count);
    ESPIFilterWidget panel(&filter);
    QCOMPARE(panel.ConditionTable()->model()->rowCount(), rows);
    // Add goes by the clamped number of rows: off at ten, on at none.
    QCOMPARE(panel.AddButton()->isEnabled(), rows < kMaxConditions);
    if (rows > 0)
        QCOMPARE(TableRow(panel, 0), (QStringList{"34", "7"}));
}

// 40 % and 60 % of the panel's width less the table's frame and scroll bar.
void TestESPIPanels::columnsShareTheWidth()
{
    cESPIFilter filter(nullptr);
    filter.ResetBlock();
    ESPIFilterWidget panel(&filter);
    panel.show();
    panel.resize(529, 400);
    // At a width of 529 the frame and scroll bar take 29, leaving 500, and 40 % of that is 200.
    // QTRY_COMPARE waits because the new layout arrives through the event loop.
    QTRY_COMPARE(panel.ConditionTable()->columnWidth(0), 200);
    // The last column also takes what the table has left.
    QVERIFY(panel.ConditionTable()->columnWidth(1) >= 300);
    panel.resize(629, 400);
    // 629 less the same 29 leaves 600, and 40 % is 240.
    QTRY_COMPARE(panel.ConditionTable()->columnWidth(0), 240);
}

// The moc output follows the class for which it is generated, because that class is defined in
// this .cpp file.
LUMIDEX_TEST_MAIN(TestESPIPanels)
#include "TestESPIPanels.moc"
