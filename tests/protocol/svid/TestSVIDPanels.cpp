// The SVID settings page and filter panel offscreen: the page shows the
// stored parameters, switches its lists with the specification and its
// startup area with the VR mode, and writes the parameters only on OK (the
// packet trigger and the VCC windows its dialogs edit included); the panel
// keeps up to eight conditions, lists those that are not all "---", and
// applies and clears the filter's block.

#include "ModalDriver.h"
#include "TestSingleTrigEditor.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/cSVIDFilter.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "protocol/svid/ui/MultipleVRTableView.h"
#include "protocol/svid/ui/SVIDFilterSettingDlg.h"
#include "protocol/svid/ui/SVIDFilterWidget.h"
#include "protocol/svid/ui/SVID_SingleTrigDlg.h"
#include "protocol/svid/ui/cSVIDSetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/cVoltChk.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace SVIDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Looks a widget up by object name and class together, so a renamed control or one of another
// class counts as missing. The warning then names it and the result is null.
template <class W> W *Child(QWidget *panel, const char *name)
{
    W *w = panel->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// The bytes are copied, so a snapshot taken before a page is opened stays as it was while the
// parameters change.
QByteArray ParamBytes(const cSVIDParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// Also a copy, which lets a test compare the filter's block before and after the panel applies.
QByteArray FilterBytes(const cSVIDFilter &filter)
{
    return QByteArray(reinterpret_cast<const char *>(filter.Block()), kFilterSize);
}

QStringList ComboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Unpacks the specification of the 16 addresses from two 32-bit words, eight addresses to a word
// and three bits to an address. Address 10 is a = 2 in the second word, bits 6 to 8.
QList<int> PackedIndices(const cSVIDParam &param)
{
    QList<int> indices;
    for (int word = 0; word < 2; ++word) {
        const quint32 packed = Block::Read<quint32>(param.Block(), cSVIDParam::kPackedSpecsOffset + 4 * word);
        for (int a = 0; a < 8; ++a)
            indices << int((packed >> (3 * a)) & 7);
    }
    return indices;
}

// SetTrigEntry gets a pointer and no length, so the array passed here must hold a whole entry of
// kTrigEntrySize bytes.
void SetEntry(cSVIDParam &param, const QByteArray &entry)
{
    param.SetTrigEntry(reinterpret_cast<const quint8 *>(entry.constData()));
}

QByteArray EntryOf(const cSVIDParam &param)
{
    return QByteArray(reinterpret_cast<const char *>(param.TrigEntry()), cSVIDParam::kTrigEntrySize);
}

// The numbers are positions in the dialog's lists, where 0 is "---" and n is the value n - 1.
cSVIDFilter::Condition Cond(int address, int command, int ack)
{
    cSVIDFilter::Condition c;
    c.address = address;
    c.command = command;
    c.ack = ack;
    return c;
}

// Writes straight into the filter, past the panel. A panel already open does not follow until
// FilterUpdate2UI is called, so most tests store first and build the panel afterwards.
void StoreConditions(cSVIDFilter &filter, const QList<cSVIDFilter::Condition> &conditions)
{
    for (int i = 0; i < conditions.size(); ++i)
        filter.SetCondition(i, conditions[i]);
    filter.SetConditionCount(conditions.size());
}

// Adds a condition through the panel's dialog, as a user would.
void AddCondition(SVIDFilterWidget &panel, const cSVIDFilter::Condition &c)
{
    // The handler has to be in place before the button is clicked, since the dialog is modal and
    // has to be answered while the click is still being handled. It holds its own copy of the
    // condition.
    onNextModalOf<SVIDFilterSettingDlg>([c](SVIDFilterSettingDlg *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Hide Items Settings"));
        Child<QComboBox>(d, "cbAddrFilter")->setCurrentIndex(c.address);
        Child<QComboBox>(d, "cbCmdFilter")->setCurrentIndex(c.command);
        Child<QComboBox>(d, "cbAckFilter")->setCurrentIndex(c.ack);
        Child<QPushButton>(d, "bnOK")->click();
    });
    panel.AddButton()->click();
}

// The row is a row of the table, not a condition's number: a condition that is "---" throughout
// has no row and shifts those after it.
QStringList TableRow(const SVIDFilterWidget &panel, int row)
{
    const QAbstractItemModel *model = panel.ConditionTable()->model();
    return {model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
            model->index(row, 2).data().toString()};
}

// This can be less than the number of conditions the panel holds, because those that are "---"
// throughout are not listed.
int TableRows(const SVIDFilterWidget &panel)
{
    return panel.ConditionTable()->model()->rowCount();
}
} // namespace

// The page and the panel work on a block owned by the test. Most tests therefore look at both
// sides, the widgets found by name and the block beneath, to pin down when an edit crosses over.
class TestSVIDPanels : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each data row. The editor registration outlives a page, so it is
    // taken back here; packetTriggerOffWithoutEditor depends on finding none.
    void cleanup() { SingleTrigEditors::Register(SVID_SingleTrigDlg::kTriggerKind, nullptr); }

    void pageShowsTheParameters();
    void specChoosesTheFastList_data();
    void specChoosesTheFastList();
    void vrModeStoresTheSpecs_data();
    void vrModeStoresTheSpecs();
    void okWritesTheControls();
    void defaultThenOkWritesTheDefaults();
    void storedChoicesOutsideTheirLists();
    void cancelChangesNothing();
    void packetTriggerFromThePage_data();
    void packetTriggerFromThePage();
    void uncheckingPacketKeepsTheBytes();
    void packetTriggerOffWithoutEditor();
    void vccRangeButtons_data();
    void vccRangeButtons();
    void multipleVrModel();

    void conditionsUpToTheCap();
    void allAnyConditionCountsButIsNotListed();
    void deleteRemovesTheSelectedCondition();
    void conditionRowTexts_data();
    void conditionRowTexts();
    void dialogListsAndCancel();
    void applyClearAndUpdate();
    void storedCountsAreClamped_data();
    void storedCountsAreClamped();
};

void TestSVIDPanels::pageShowsTheParameters()
{
    cSVIDParam param;
    // The three channels differ from one another, so two signals swapped on the page would be
    // noticed.
    param.SetChannel(cSVIDParam::SClkSignal, 5);
    param.SetChannel(cSVIDParam::SDataSignal, 7);
    param.SetChannel(cSVIDParam::AlertSignal, 9);
    param.SetSpec(kSpecVR126);
    // The meaning of this position depends on the specification: 3 is "48" in the list for VR12.6
    // and "17.5" in the finer one.
    param.SetFastSlewChoice(3);
    param.SetSlowSlewChoice(2);
    param.SetSampleRateChoice(2);
    param.SetTriggers(cSVIDParam::ParityTrigger | cSVIDParam::PacketTrigger);
    param.SetThreshold(900);
    cSVIDSetDlg page(&param);
    QCOMPARE(page.size(), QSize(799, 707));
    QCOMPARE(page.ChannelWidget()->SignalCount(), 3);
    QCOMPARE(page.ChannelWidget()->SignalLabel(2)->text(), QStringLiteral("Alert"));
    QCOMPARE(page.ChannelWidget()->Channel(0), 5);
    QCOMPARE(page.ChannelWidget()->Channel(1), 7);
    QCOMPARE(page.ChannelWidget()->Channel(2), 9);
    QCOMPARE(page.ChannelWidget()->CaptureChannelBits, kLineBit);
    QCOMPARE(Child<QComboBox>(&page, "cbPWMSpec")->currentText(), QStringLiteral("VR12.6"));
    QCOMPARE(Child<QComboBox>(&page, "cbFastSlewRate")->currentText(), QStringLiteral("48"));
    QCOMPARE(Child<QComboBox>(&page, "cbSlowSlewRate")->currentText(), QStringLiteral("Fast /8"));
    QVERIFY(Child<QComboBox>(&page, "cbSlowSlewRate")->isEnabled());
    // The list stands in parentheses because the macro would otherwise split it at its commas.
    QCOMPARE(ComboTexts(Child<QComboBox>(&page, "cbSampleRate")),
             (QStringList{"200 MHz", "250 MHz", "500 MHz"}));
    QCOMPARE(Child<QComboBox>(&page, "cbSampleRate")->currentIndex(), 2);
    QVERIFY(Child<QCheckBox>(&page, "ckParityError")->isChecked());
    QVERIFY(!Child<QCheckBox>(&page, "ckStopError")->isChecked());
    QVERIFY(Child<QCheckBox>(&page, "ckSVIDpacket")->isChecked());
    QVERIFY(Child<QRadioButton>(&page, "rdSingleVR")->isChecked());
    QCOMPARE(page.ThresWidget()->Threshold(), 900);
    // The VCC drops, their windows and the detect channels stay hidden.
    for (const char *name : {"ckRangeVCC1", "ckRangeVCC2", "bnVccRange1", "bnVccRange2", "gbVccDetect"})
        QVERIFY2(page.findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    // Filling the controls from the parameters sets off their change signals too, and that must
    // not count as an edit by the user.
    QVERIFY(!page.IsChanged());
}

void TestSVIDPanels::specChoosesTheFastList_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<bool>("slowEnabled");
    // The fine list has nine entries and the coarse one eight. The rows below expect the coarse
    // one for VR12.6 and the fine one for the other specifications tried.
    const QStringList fine{"10", "12.5", "15", "17.5", "20", "22.5", "25", "27.5", "30"};
    const QStringList coarse{"12", "24", "36", "48", "60", "72", "84", "96"};
    QTest::newRow("VR12.6") << 0 << "VR12.6" << coarse << true;
    QTest::newRow("back from VR12.6") << 2 << "VR12.5" << fine << false;
    QTest::newRow("VR14 Custom keeps the fine list") << 2 << "VR14 Custom" << fine << false;
    QTest::newRow("IMVP9 Psys device") << 0 << "IMVP9 Psys device" << fine << false;
}

void TestSVIDPanels::specChoosesTheFastList()
{
    QFETCH(int, from);
    QFETCH(QString, chosen);
    QFETCH(QStringList, rates);
    QFETCH(bool, slowEnabled);
    cSVIDParam param;
    param.SetSpec(from);
    // Position 5 exists in both lists, as 22.5 and as 72, so the fall to 0 further down is a real
    // reset and not the result of a list too short for it.
    param.SetFastSlewChoice(5);
    cSVIDSetDlg page(&param);
    auto *spec = Child<QComboBox>(&page, "cbPWMSpec");
    auto *fast = Child<QComboBox>(&page, "cbFastSlewRate");
    QCOMPARE(spec->count(), kSettingSpecCount);
    QCOMPARE(fast->currentIndex(), 5);
    QCOMPARE(Child<QComboBox>(&page, "cbSlowSlewRate")->isEnabled(), from == kSpecVR126);
    // The specification is picked by its text, and the position this gives is what OK must store.
    spec->setCurrentIndex(spec->findText(chosen));
    QCOMPARE(ComboTexts(fast), rates);
    // The choice returns to the first entry even when the list stays the same kind: the IMVP9 row
    // starts from specification 0, not VR12.6, and still goes from 5 to 0.
    QCOMPARE(fast->currentIndex(), 0);
    QCOMPARE(Child<QComboBox>(&page, "cbSlowSlewRate")->isEnabled(), slowEnabled);
    QVERIFY(page.IsChanged());
    page.SettingOK();
    QCOMPARE(param.Spec(), spec->currentIndex());
    QCOMPARE(param.FastSlewChoice(), 0);
}

void TestSVIDPanels::vrModeStoresTheSpecs_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("single");      // the single VR's entry
    QTest::addColumn<QList<int>>("rows"); // the list's choices
    QTest::addColumn<QList<int>>("packed");
    // With seven entries the ramp runs 0, 5, 3, 1, 6, 4, 2 and starts over, so both packed words
    // hold every entry and neighbouring addresses differ.
    QList<int> ramp;
    for (int a = 0; a < kAddressCount; ++a)
        ramp << (a * 5) % kMultipleSpecCount;
    const QList<int> zeros = QVector<int>(kAddressCount, 0).toList();
    QTest::newRow("multiple, every entry") << true << 1 << ramp << ramp;
    // Addresses 8 and 15 are the lowest and the highest three bits used in the second word, so a
    // wrong shift or a wrong word shows here.
    QList<int> highOnly = zeros;
    highOnly[15] = 6;
    highOnly[8] = 3;
    QTest::newRow("multiple, the second word") << true << 4 << highOnly << highOnly;
    // A single VR stores its specification at addresses 0 and 1 and leaves zeros in the rest.
    QList<int> single = zeros;
    single[0] = single[1] = 4;
    // The list still gets the ramp here; none of it may reach the packed words while single-VR
    // mode is chosen.
    QTest::newRow("single IMVP8 at addresses 0 and 1") << false << 4 << ramp << single;
    // The words are packed as they always were: entry 10's fourth bit runs
    // into the bits of addresses 1 and 2, which single-VR mode does not read.
    QList<int> custom = zeros;
    // Entry 10 is 1010b. Put at bit 0 and again at bit 3 it gives 1011010b, which reads back in
    // groups of three as 010b, 011b and 001b: 2, 3 and 1.
    custom[0] = 2;
    custom[1] = 3;
    custom[2] = 1;
    QTest::newRow("single VR14 Custom") << false << 10 << ramp << custom;
}

void TestSVIDPanels::vrModeStoresTheSpecs()
{
    QFETCH(bool, multiple);
    QFETCH(int, single);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, packed);
    cSVIDParam param;
    // Starts each address from a known value, 6 - a % 7, so that a field left alone can be told
    // from one set to zero or to the ramp. Address 3 gets 3, which the model must show below.
    for (int a = 0; a < kAddressCount; ++a)
        param.SetMultipleSpec(a, 6 - a % 7);
    const QByteArray before = ParamBytes(param);
    cSVIDSetDlg page(&param);
    // isVisible() is true only when all the parents are shown as well, so the page has to be shown
    // before the two group boxes are asked.
    page.show();
    QVERIFY(Child<QGroupBox>(&page, "gbSingleStartup")->isVisible());
    QVERIFY(!Child<QGroupBox>(&page, "gbMultipleStartup")->isVisible());
    QCOMPARE(page.MultipleVRModel()->Spec(3), 3);
    // The single VR's entry is chosen in both modes, since OK stores it as Spec() even when
    // multiple VRs are selected.
    Child<QComboBox>(&page, "cbPWMSpec")->setCurrentIndex(single);
    for (int a = 0; a < kAddressCount; ++a)
        page.MultipleVRModel()->SpecCombo(a)->setCurrentIndex(rows[a]);
    (multiple ? Child<QRadioButton>(&page, "rdMultipleVR") : Child<QRadioButton>(&page, "rdSingleVR"))
        ->click();
    QCOMPARE(Child<QGroupBox>(&page, "gbMultipleStartup")->isVisible(), multiple);
    QCOMPARE(Child<QGroupBox>(&page, "gbSingleStartup")->isVisible(), !multiple);
    page.SettingOK();
    QCOMPARE(param.MultipleVr(), multiple);
    QCOMPARE(param.Spec(), single);
    // Both modes rewrite the packed words. The wider per-address fields checked next are written
    // in multiple mode alone.
    QCOMPARE(PackedIndices(param), packed);
    for (int a = 0; a < kAddressCount; ++a) {
        const int stored = Block::Read<qint32>(param.Block(), cSVIDParam::kMultipleSpecsOffset + 4 * a);
        // Single-VR mode leaves the list's fields as they were.
        QCOMPARE(stored, multiple ? rows[a]
                                  : Block::Read<qint32>(reinterpret_cast<const quint8 *>(before.constData()),
                                                        cSVIDParam::kMultipleSpecsOffset + 4 * a));
    }

    // A page opened again shows the mode and the rows.
    cSVIDSetDlg reopened(&param);
    // The reopened page is never shown, so the mode is read from the radio button and not from the
    // visibility of a group box.
    QCOMPARE(Child<QRadioButton>(&reopened, "rdMultipleVR")->isChecked(), multiple);
    if (multiple)
        QCOMPARE(reopened.MultipleVRModel()->Spec(15), rows[15]);
}

void TestSVIDPanels::okWritesTheControls()
{
    cSVIDParam param;
    cSVIDSetDlg page(&param);
    page.ChannelWidget()->SetChannel(0, 3);
    page.ChannelWidget()->SetChannel(1, 4);
    page.ChannelWidget()->SetChannel(2, 11);
    Child<QCheckBox>(&page, "ckStopError")->setChecked(true);
    Child<QCheckBox>(&page, "ckRangeVCC2")->setChecked(true);
    Child<QCheckBox>(&page, "m_CK_VoltDetect_VDD2")->setChecked(true);
    Child<QComboBox>(&page, "cbSampleRate")->setCurrentIndex(1);
    // The specification comes before the slow slew rate, because that list is enabled for VR12.6
    // and no other choice tried here.
    Child<QComboBox>(&page, "cbPWMSpec")->setCurrentIndex(kSpecVR126);
    Child<QComboBox>(&page, "cbSlowSlewRate")->setCurrentIndex(3);
    page.ThresWidget()->SetThreshold(1200);
    // The channels were changed above, yet the mask still holds all ones: edits stay in the
    // controls until SettingOK.
    QCOMPARE(Block::Read<quint64>(param.Block(), cSVIDParam::kChannelMaskOffset), ~quint64(0));
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(param.Channel(cSVIDParam::SClkSignal), 3);
    QCOMPARE(param.Channel(cSVIDParam::SDataSignal), 4);
    QCOMPARE(param.Channel(cSVIDParam::AlertSignal), 11);
    // OK builds the mask from the chosen channels: bits 3, 4 and 11 give 8 + 16 + 2048 = 2072.
    QCOMPARE(Block::Read<quint64>(b, cSVIDParam::kChannelMaskOffset),
             quint64((1u << 3) | (1u << 4) | (1u << 11)));
    QCOMPARE(Block::Read<quint64>(b, cSVIDParam::kSecondMaskOffset), quint64(0));
    QCOMPARE(param.Triggers(), quint32(cSVIDParam::StopTrigger | cSVIDParam::Vcc2DropTrigger));
    QVERIFY(!param.VccDetect(0));
    QVERIFY(param.VccDetect(1));
    QVERIFY(param.VccMeasurement());
    QCOMPARE(param.SampleRateChoice(), 1);
    // The position is translated into a frequency as well: 1 is "250 MHz" in the list and
    // 250000000 here.
    QCOMPARE(param.GetSampleRate(), quint64(250000000));
    QCOMPARE(param.SlowSlewChoice(), 3);
    // The expected value is what the widget holds, not the 1200 given to it, so the test does not
    // rely on the widget keeping that number exactly.
    const int threshold = page.ThresWidget()->Threshold();
    QCOMPARE(int(Block::Read<qint16>(b, cSVIDParam::kThreshold1Offset)), threshold);
    QCOMPARE(int(Block::Read<qint16>(b, cSVIDParam::kThreshold2Offset)), threshold);
    // The page's threshold goes into the two fields above; the thresholds of the groups must keep
    // their default.
    for (int g = 0; g < cSVIDParam::kGroupCount; ++g)
        QCOMPARE(param.GroupThreshold(g), cSVIDParam::kDefaultThreshold);
    QVERIFY(!param.Schmitt());
}

void TestSVIDPanels::defaultThenOkWritesTheDefaults()
{
    cSVIDParam param;
    // Everything is moved off its default first, since a field that SettingDefault or OK missed
    // would otherwise pass unnoticed.
    param.SetChannel(cSVIDParam::SClkSignal, 20);
    param.SetChannel(cSVIDParam::SDataSignal, 21);
    param.SetChannel(cSVIDParam::AlertSignal, 22);
    param.SetSpec(kSpecVR126);
    param.SetFastSlewChoice(6);
    param.SetSlowSlewChoice(3);
    param.SetSampleRateChoice(2);
    param.SetTriggers(cSVIDParam::ParityTrigger | cSVIDParam::StopTrigger | cSVIDParam::Vcc1DropTrigger |
                      cSVIDParam::Vcc2DropTrigger | cSVIDParam::PacketTrigger);
    param.SetVccDetect(0, true);
    param.StoreVccMeasurement();
    param.SetMultipleVr(true);
    param.SetThreshold(1500);
    param.SetSchmitt(true);
    cSVIDSetDlg page(&param);
    page.SettingDefault();
    // The page was never shown, so isVisible() would be false. isVisibleTo() asks whether the box
    // would appear if the page did.
    QVERIFY(Child<QGroupBox>(&page, "gbSingleStartup")->isVisibleTo(&page));
    // With the packet trigger off the button stops showing the command and falls back to "...".
    QCOMPARE(Child<QToolButton>(&page, "bnSVIDpacket")->text(), QStringLiteral("..."));
    page.SettingOK();
    QCOMPARE(param.Channel(cSVIDParam::SClkSignal), 0);
    QCOMPARE(param.Channel(cSVIDParam::SDataSignal), 1);
    QCOMPARE(param.Channel(cSVIDParam::AlertSignal), 2);
    // Channels 0, 1 and 2 give the mask 1 + 2 + 4 = 7.
    QCOMPARE(Block::Read<quint64>(param.Block(), cSVIDParam::kChannelMaskOffset), quint64(7));
    QCOMPARE(param.Spec(), 0);
    QCOMPARE(param.FastSlewChoice(), 0);
    QCOMPARE(param.SlowSlewChoice(), 0);
    QCOMPARE(param.SampleRateChoice(), 0);
    QCOMPARE(param.GetSampleRate(), quint64(200000000));
    QCOMPARE(param.Triggers(), quint32(0));
    QVERIFY(!param.VccDetect(0));
    QVERIFY(!param.VccMeasurement());
    QVERIFY(!param.MultipleVr());
    QCOMPARE(param.Threshold(), cSVIDParam::kDefaultThreshold);
    QVERIFY(!param.Schmitt());
}

void TestSVIDPanels::storedChoicesOutsideTheirLists()
{
    // A block written past the parameters' checks: each list shows its
    // first entry and OK stores that.
    cSVIDParam param;
    // SetField writes the raw field without the checks of the named setters, which is how values
    // outside the lists get into the block.
    param.SetField(cSVIDParam::kSpecOffset, 40);
    param.SetField(cSVIDParam::kFastSlewOffset, -3);
    param.SetField(cSVIDParam::kSlowSlewOffset, 9);
    param.SetField(cSVIDParam::kSampleRateChoiceOffset, 7);
    // This is the field of address 5; 12 lies past the seven entries of the list.
    param.SetField(cSVIDParam::kMultipleSpecsOffset + 4 * 5, 12);
    param.SetMultipleVr(true);
    cSVIDSetDlg page(&param);
    QCOMPARE(Child<QComboBox>(&page, "cbPWMSpec")->currentIndex(), 0);
    QCOMPARE(Child<QComboBox>(&page, "cbFastSlewRate")->currentIndex(), 0);
    QCOMPARE(Child<QComboBox>(&page, "cbSlowSlewRate")->currentIndex(), 0);
    QCOMPARE(Child<QComboBox>(&page, "cbSampleRate")->currentIndex(), 0);
    QCOMPARE(page.MultipleVRModel()->Spec(5), 0);
    // Nothing was edited, but OK stores what the lists show, so each stray value is replaced by 0.
    page.SettingOK();
    QCOMPARE(param.Spec(), 0);
    QCOMPARE(param.FastSlewChoice(), 0);
    QCOMPARE(param.SlowSlewChoice(), 0);
    QCOMPARE(param.SampleRateChoice(), 0);
    QCOMPARE(param.MultipleSpec(5), 0);
}

void TestSVIDPanels::cancelChangesNothing()
{
    TestSingleTrigEditor::RegisterFor(SVID_SingleTrigDlg::kTriggerKind, SVID_SingleTrigDlg::kObjectOffset,
                                      SVID_SingleTrigDlg::kObjectBytes);
    cSVIDParam param;
    param.SetTriggers(cSVIDParam::PacketTrigger | cSVIDParam::Vcc1DropTrigger);
    // Taken after the triggers are set, so the snapshot holds exactly what the page is about to be
    // given.
    const QByteArray before = ParamBytes(param);
    {
        // The page lives in a block of its own, so that the comparison afterwards would also catch
        // a write made while the page is destroyed.
        cSVIDSetDlg page(&param);
        // Default alters the controls and not the parameters, so Cancel has to be able to drop
        // this as well.
        page.SettingDefault();
        Child<QComboBox>(&page, "cbPWMSpec")->setCurrentIndex(kSpecVR126);
        Child<QRadioButton>(&page, "rdMultipleVR")->click();
        page.MultipleVRModel()->SetSpec(4, 6);
        Child<QCheckBox>(&page, "ckParityError")->setChecked(true);
        page.ChannelWidget()->SetChannel(0, 9);
        // The dialogs' edits wait for OK too.
        onNextModalOf<SVID_SingleTrigDlg>(
            [](SVID_SingleTrigDlg *d) { d->findChild<QPushButton *>(QStringLiteral("bnOK"))->click(); });
        Child<QToolButton>(&page, "bnSVIDpacket")->click();
        QVERIFY(Child<QToolButton>(&page, "bnSVIDpacket")->text() != QLatin1String("CMD:Any"));
        onNextModalOf<cVoltChk>([](cVoltChk *d) {
            d->findChild<QPushButton *>(QStringLiteral("bnDefault"))->click();
            d->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        });
        // The range button is disabled until its box is ticked, so the box has to be clicked
        // first.
        Child<QCheckBox>(&page, "ckRangeVCC1")->click();
        Child<QToolButton>(&page, "bnVccRange1")->click();
        QCOMPARE(Child<QToolButton>(&page, "bnVccRange1")->text(), QStringLiteral("1.5 V - 3.5 V"));
        page.SettingCancel();
    }
    // The whole block is compared, not single fields, so a change in any byte fails the test.
    QCOMPARE(ParamBytes(param), before);
}

void TestSVIDPanels::packetTriggerFromThePage_data()
{
    QTest::addColumn<QString>("opener"); // the control clicked
    QTest::addColumn<bool>("edited");    // field 452 before
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("button");   // the dialog's button
    QTest::addColumn<QByteArray>("entry"); // after the dialog
    QTest::addColumn<QString>("text");
    // Both entries are eight bytes long, the size of the stored trigger. They differ in every
    // byte, so it is plain which of the two ended up in the parameters.
    const QByteArray any = QByteArray::fromHex("0312050006070809");
    const QByteArray reset = QByteArray::fromHex("3031323334353637");
    QTest::newRow("edited before, mask 00h: CMD:Any")
        << "bnSVIDpacket" << true << any << "bnOK" << any << "CMD:Any";
    QTest::newRow("never edited: the editor's defaults")
        << "bnSVIDpacket" << false << any << "bnOK" << reset << "CMD:1XX10b";
    QTest::newRow("Cancel keeps the entry")
        << "bnSVIDpacket" << true << any << "bnCancel" << any << "CMD:Any";
}

void TestSVIDPanels::packetTriggerFromThePage()
{
    QFETCH(QString, opener);
    QFETCH(bool, edited);
    QFETCH(QByteArray, stored);
    QFETCH(QString, button);
    QFETCH(QByteArray, entry);
    QFETCH(QString, text);
    const auto log =
        TestSingleTrigEditor::RegisterFor(SVID_SingleTrigDlg::kTriggerKind, SVID_SingleTrigDlg::kObjectOffset,
                                          SVID_SingleTrigDlg::kObjectBytes);
    // The entry, the edited mark and the trigger bit are stored before the page is built, because
    // the page reads them when it opens.
    cSVIDParam param;
    SetEntry(param, stored);
    param.SetPacketEdited(edited);
    param.SetTriggers(cSVIDParam::PacketTrigger);
    cSVIDSetDlg page(&param);
    auto *box = Child<QCheckBox>(&page, "ckSVIDpacket");
    auto *packet = Child<QToolButton>(&page, "bnSVIDpacket");
    QVERIFY(box->isEnabled());
    QVERIFY(packet->isEnabled());
    QCOMPARE(packet->text(), QStringLiteral("CMD:Any"));
    QString title;
    // The handler uses the test's local variables by reference. That holds because it runs during
    // the click below, while they still exist.
    onNextModalOf<SVID_SingleTrigDlg>([&](SVID_SingleTrigDlg *d) {
        title = d->windowTitle();
        d->findChild<QPushButton *>(button)->click();
    });
    // Searching for QAbstractButton lets the opener column name a check box as well as a tool
    // button.
    page.findChild<QAbstractButton *>(opener)->click();
    QCOMPARE(title, QStringLiteral("SVID Trigger Settings"));
    // The editor met object 0 in use, set before as the parameters say.
    QCOMPARE(int(log->loaded.at(SingleTrigHostDlg::kSelectionOffset)), 1);
    // This byte tells the editor whether the entry was ever set. When it is 0 the editor brings
    // its own defaults on OK, although the stored bytes are handed over in either case.
    QCOMPARE(int(log->loaded.at(SingleTrigHostDlg::kSetBeforeOffset)), edited ? 1 : 0);
    QCOMPARE(log->loaded.mid(SVID_SingleTrigDlg::kObjectOffset, SVID_SingleTrigDlg::kObjectBytes), stored);
    QCOMPARE(packet->text(), text);
    // Leaving the dialog, by Cancel too, does not untick the trigger.
    QVERIFY(box->isChecked());
    // Nothing reaches the parameters before OK.
    QCOMPARE(EntryOf(param), stored);
    page.SettingOK();
    QCOMPARE(EntryOf(param), entry);
    // OK in the dialog marks the entry as edited. Cancel leaves the mark as it was, which is true
    // in the one row that cancels.
    QCOMPARE(param.PacketEdited(), edited || button == QLatin1String("bnOK"));
    QCOMPARE(param.Triggers(), quint32(cSVIDParam::PacketTrigger));

    // A second page built on the same parameters shows that the caption comes from the stored
    // bytes and not from something the first page remembered.
    cSVIDSetDlg reopened(&param);
    QCOMPARE(Child<QToolButton>(&reopened, "bnSVIDpacket")->text(), text);
}

void TestSVIDPanels::uncheckingPacketKeepsTheBytes()
{
    TestSingleTrigEditor::RegisterFor(SVID_SingleTrigDlg::kTriggerKind, SVID_SingleTrigDlg::kObjectOffset,
                                      SVID_SingleTrigDlg::kObjectBytes);
    const QByteArray stored = QByteArray::fromHex("c1a2938412345678");
    cSVIDParam param;
    SetEntry(param, stored);
    param.SetPacketEdited(true);
    param.SetTriggers(cSVIDParam::PacketTrigger | cSVIDParam::ParityTrigger);
    cSVIDSetDlg page(&param);
    auto *packet = Child<QToolButton>(&page, "bnSVIDpacket");
    QVERIFY(packet->isEnabled());
    // Unticking empties the caption to "..." and disables the button, but it must not touch the
    // entry behind them.
    Child<QCheckBox>(&page, "ckSVIDpacket")->click();
    QCOMPARE(packet->text(), QStringLiteral("..."));
    QVERIFY(!packet->isEnabled());
    page.SettingOK();
    QCOMPARE(param.Triggers(), quint32(cSVIDParam::ParityTrigger));
    // Just the trigger bit is cleared. The bytes and the edited mark stay, so the settings are
    // still there if the trigger is chosen again later.
    QCOMPARE(EntryOf(param), stored);
    QVERIFY(param.PacketEdited());
}

void TestSVIDPanels::packetTriggerOffWithoutEditor()
{
    const QByteArray stored = QByteArray::fromHex("0102031f05060708");
    cSVIDParam param;
    SetEntry(param, stored);
    param.SetTriggers(cSVIDParam::PacketTrigger);
    cSVIDSetDlg page(&param);
    auto *box = Child<QCheckBox>(&page, "ckSVIDpacket");
    // No editor is registered for this kind, so the page disables the box; the cleanup after the
    // earlier tests makes sure of that.
    QVERIFY(!box->isEnabled());
    // The stored choice is shown and kept, as are the bytes.
    QVERIFY(box->isChecked());
    QCOMPARE(Child<QToolButton>(&page, "bnSVIDpacket")->text(), QStringLiteral("CMD:03h"));
    // click() does nothing on a disabled button, so no dialog opens and no handler is needed for
    // one.
    Child<QToolButton>(&page, "bnSVIDpacket")->click();
    page.SettingOK();
    // The page writes the trigger back although its box cannot be changed: being disabled must not
    // be read as being off.
    QCOMPARE(param.Triggers(), quint32(cSVIDParam::PacketTrigger));
    QCOMPARE(EntryOf(param), stored);
    QVERIFY(!param.PacketEdited());
}

void TestSVIDPanels::vccRangeButtons_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("dialogButton"); // empty: the dialog is not opened
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // The window is stored in hundredths of a volt, so 270 and 360 are 2.7 V and 3.6 V.
    QTest::newRow("VCC1 default window") << 0 << ""
                                         << "2.7 V - 3.6 V" << 270 << 360;
    QTest::newRow("VCC2 default window") << 1 << ""
                                         << "1.7 V - 1.95 V" << 170 << 195;
    // Default puts the first handle at 70 %, the second at 30 % of the scale.
    QTest::newRow("VCC1 dialog Default, OK") << 0 << "bnDefault"
                                             << "1.5 V - 3.5 V" << 150 << 350;
    // On a scale from 1.5 V to 2.5 V, 70 % is 2.2 V and 30 % is 1.8 V. The first handle is thus
    // the higher one, and the caption and the stored window must still run from low to high.
    QTest::newRow("VCC2 dialog Default, OK") << 1 << "bnDefault"
                                             << "1.8 V - 2.2 V" << 180 << 220;
    QTest::newRow("VCC1 dialog cancelled") << 0 << "bnCancel"
                                           << "2.7 V - 3.6 V" << 270 << 360;
}

void TestSVIDPanels::vccRangeButtons()
{
    QFETCH(int, channel);
    QFETCH(QString, dialogButton);
    QFETCH(QString, caption);
    QFETCH(int, low);
    QFETCH(int, high);
    cSVIDParam param;
    cSVIDSetDlg page(&param);
    const QByteArray box = channel == 0 ? "ckRangeVCC1" : "ckRangeVCC2";
    const QByteArray button = channel == 0 ? "bnVccRange1" : "bnVccRange2";
    auto *range = Child<QToolButton>(&page, button.constData());
    // With the drop trigger off there is no window to show, whatever the parameters hold.
    QCOMPARE(range->text(), QStringLiteral("..."));
    QVERIFY(!range->isEnabled());
    Child<QCheckBox>(&page, box.constData())->click();
    QVERIFY(range->isEnabled());
    if (!dialogButton.isEmpty()) {
        VoltageCheckRange opened{};
        onNextModalOf<cVoltChk>([&](cVoltChk *d) {
            // The range is read before the button is pressed, because Default would move the
            // limits that the checks below compare.
            opened = d->Range();
            d->findChild<QPushButton *>(dialogButton)->click();
            // Default leaves the dialog open, so OK must follow it. Cancel has already closed it,
            // and a click on OK then would turn the cancel around.
            if (d->isVisible())
                d->findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
        });
        range->click();
        const cSVIDParam::VccScale &scale = cSVIDParam::kVccScales[channel];
        // The dialog has to open on the channel's own default window and scale, since the
        // parameters have not been given another window.
        QCOMPARE(opened.limitA, scale.defaultLow);
        QCOMPARE(opened.limitB, scale.defaultHigh);
        QCOMPARE(opened.scaleMin, scale.minimum);
        QCOMPARE(opened.scaleMax, scale.maximum);
        QCOMPARE(opened.vddIndex, channel);
    }
    QCOMPARE(range->text(), caption);
    page.SettingOK();
    QCOMPARE(param.VccLow(channel), low);
    QCOMPARE(param.VccHigh(channel), high);
    QVERIFY(param.Triggers() & (channel == 0 ? cSVIDParam::Vcc1DropTrigger : cSVIDParam::Vcc2DropTrigger));
    // The page still responds after SettingOK; unticking takes the caption back to "..." as
    // before.
    Child<QCheckBox>(&page, box.constData())->click();
    QCOMPARE(range->text(), QStringLiteral("..."));
    QVERIFY(!range->isEnabled());
}

void TestSVIDPanels::multipleVrModel()
{
    MultipleVRTableView model;
    // Checks the model's consistency from here on and reports a violation as a failure of this
    // test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 16);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("VR0"));
    QCOMPARE(model.index(15, 0).data().toString(), QStringLiteral("VR15"));
    // The second column has no text of its own; its cells are covered by the combo boxes created
    // further down.
    QVERIFY(!model.index(3, 1).data().isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Address"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PWM Spec."));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().family(),
             QStringLiteral("Arial"));
    QVERIFY(!model.setData(model.index(2, 0), QStringLiteral("x")));
    QVERIFY(!(model.flags(model.index(2, 1)) & Qt::ItemIsEditable));
    // No combo box exists yet, and the model must answer with the first entry all the same.
    QCOMPARE(model.Spec(2), 0);
    // Declared after the model, so it is destroyed first and never outlives the model it displays.
    QTableView view;
    // The model has to be set first, because the combo boxes are placed in the view at this
    // model's indexes.
    view.setModel(&model);
    model.CreateSpecCombos(&view, QFont(QStringLiteral("Arial"), 10));
    QCOMPARE(ComboTexts(model.SpecCombo(7)),
             (QStringList{"VR12.0", "VR12.5", "VR12.6", "VR13 10 mV", "IMVP8", "VR12.1", "VR13 5 mV"}));
    QCOMPARE(view.indexWidget(model.index(7, 1)), static_cast<QWidget *>(model.SpecCombo(7)));
    model.SetSpec(7, 6);
    QCOMPARE(model.Spec(7), 6);
    // The list ends at 6. A value past it selects the first entry and does not leave the 6 set
    // just before.
    model.SetSpec(7, 7);
    QCOMPARE(model.Spec(7), 0);
    // Addresses outside 0 to 15 read as the first entry.
    QCOMPARE(model.Spec(-1), 0);
    QCOMPARE(model.Spec(16), 0);
    // Address 16 has no row and no combo box, so this call has nothing to set and just has to
    // return.
    model.SetSpec(16, 3);
}

void TestSVIDPanels::conditionsUpToTheCap()
{
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    SVIDFilterWidget panel(&filter);
    QCOMPARE(panel.ConditionTable()->objectName(), QStringLiteral("tbCondition"));
    QVERIFY(panel.AddButton()->isEnabled());
    QVERIFY(!panel.DeleteButton()->isEnabled());
    for (int i = 0; i < kMaxConditions; ++i) {
        QVERIFY(panel.AddButton()->isEnabled());
        // Using i + 1 gives each condition an address of its own and keeps it off 0, so none is
        // "---" throughout and each gets a row.
        AddCondition(panel, Cond(i + 1, 0, 0));
        QCOMPARE(TableRows(panel), i + 1);
    }
    // At eight conditions Add is switched off; the deletion at the end must switch it on again.
    QVERIFY(!panel.AddButton()->isEnabled());
    QVERIFY(panel.DeleteButton()->isEnabled());
    QVERIFY(panel.IsChanged());
    QVERIFY(panel.IsSecondChanged());
    // The button is off; a click that reaches the slot still adds nothing.
    panel.on_bnAddCondition_clicked();
    QCOMPARE(TableRows(panel), kMaxConditions);
    panel.ConditionTable()->selectRow(4);
    panel.DeleteButton()->click();
    QCOMPARE(TableRows(panel), kMaxConditions - 1);
    QVERIFY(panel.AddButton()->isEnabled());
}

void TestSVIDPanels::allAnyConditionCountsButIsNotListed()
{
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    SVIDFilterWidget panel(&filter);
    AddCondition(panel, Cond(0, 0, 0));
    QCOMPARE(TableRows(panel), 0);
    // Delete goes by the conditions held and not by the rows listed, so it is enabled here with an
    // empty table.
    QVERIFY(panel.DeleteButton()->isEnabled());
    // Starts at 1 because the unlisted condition already takes up one of the eight places.
    for (int i = 1; i < kMaxConditions; ++i)
        AddCondition(panel, Cond(0, i + 1, 0));
    // Seven rows but eight conditions: the limit counts the unlisted one as well, which is why Add
    // is off.
    QCOMPARE(TableRows(panel), kMaxConditions - 1);
    QVERIFY(!panel.AddButton()->isEnabled());
    panel.FilterApply();
    QCOMPARE(filter.ConditionCount(), kMaxConditions);
    QVERIFY(filter.ConditionAt(0) == Cond(0, 0, 0));
    // The last pass of the loop, i = 7, added command position 8; it lands in slot 7 behind the
    // unlisted condition in slot 0.
    QVERIFY(filter.ConditionAt(7) == Cond(0, 8, 0));
}

void TestSVIDPanels::deleteRemovesTheSelectedCondition()
{
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    // The all-"---" condition first has no row: row 0 is condition 1.
    StoreConditions(filter, {Cond(0, 0, 0), Cond(2, 0, 0), Cond(0, 6, 3), Cond(16, 20, 4)});
    const QByteArray before = FilterBytes(filter);
    SVIDFilterWidget panel(&filter);
    QCOMPARE(TableRows(panel), 3);
    // Nothing selected: nothing removed.
    panel.ConditionTable()->clearSelection();
    panel.on_bnDelete_clicked();
    QCOMPARE(TableRows(panel), 3);
    QVERIFY(!panel.IsChanged());
    panel.FilterApply();
    // The bytes up to the mode are left out because applying turns the filter on and so changes
    // the enabled byte. The count and the conditions after them must be the same.
    QCOMPARE(FilterBytes(filter).mid(cSVIDFilter::kModeOffset + 1), before.mid(cSVIDFilter::kModeOffset + 1));

    // Row 1 is condition 2, Cond(0, 6, 3), because the unlisted condition 0 moves the rows by one.
    panel.ConditionTable()->selectRow(1);
    panel.DeleteButton()->click();
    QCOMPARE(TableRow(panel, 0), (QStringList{"1", "---", "---"}));
    QCOMPARE(TableRow(panel, 1), (QStringList{"F", "GetReg_TestCfg(13h)", "Reject(3)"}));
    QVERIFY(panel.IsChanged());
    panel.FilterApply();
    QCOMPARE(filter.ConditionCount(), 3);
    QVERIFY(filter.ConditionAt(0) == Cond(0, 0, 0));
    QVERIFY(filter.ConditionAt(1) == Cond(2, 0, 0));
    QVERIFY(filter.ConditionAt(2) == Cond(16, 20, 4));
    // The last condition moved up from slot 3 to slot 2, and the slot it left is cleared, not kept
    // as a stale copy.
    QVERIFY(filter.ConditionAt(3) == Cond(0, 0, 0));
    // Removing row 0 moves the rest up, so the same row is selected until none is left.
    while (TableRows(panel) > 0) {
        panel.ConditionTable()->selectRow(0);
        panel.DeleteButton()->click();
    }
    // The unlisted condition is still there.
    QVERIFY(panel.DeleteButton()->isEnabled());
}

void TestSVIDPanels::conditionRowTexts_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("ack");
    QTest::addColumn<QStringList>("cells");
    // Position 1 is address 0, which must appear as "0" and not be mistaken for "---".
    QTest::newRow("address 0 alone") << 1 << 0 << 0 << QStringList{"0", "---", "---"};
    // Addresses are shown in hexadecimal: position 11 is address 10, "A". Position 5 is the
    // command with code 04h.
    QTest::newRow("address A, SetPS") << 11 << 5 << 0 << QStringList{"A", "SetPS(04)", "---"};
    QTest::newRow("Extended, Error") << 0 << 1 << 1 << QStringList{"---", "Extended(00)", "Error(0)"};
    QTest::newRow("vendor command, NAK")
        << 0 << 11 << 2 << QStringList{"---", "SetRegAddr_Vendor(0Ah)", "NAK(1)"};
    QTest::newRow("ACK alone") << 0 << 0 << 3 << QStringList{"---", "---", "ACK(2)"};
    QTest::newRow("Reject") << 0 << 0 << 4 << QStringList{"---", "---", "Reject(3)"};
    // Values outside their lists are kept and shown as stored.
    QTest::newRow("outside the lists") << 17 << 21 << -2 << QStringList{"17", "21", "-2"};
}

void TestSVIDPanels::conditionRowTexts()
{
    QFETCH(int, address);
    QFETCH(int, command);
    QFETCH(int, ack);
    QFETCH(QStringList, cells);
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    StoreConditions(filter, {Cond(address, command, ack)});
    SVIDFilterWidget panel(&filter);
    // Values outside the lists are listed as well, since leaving a row out depends on all three
    // being 0 and not on their being valid.
    QCOMPARE(TableRows(panel), 1);
    QCOMPARE(TableRow(panel, 0), cells);
    const QAbstractItemModel *model = panel.ConditionTable()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Address"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Command"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ACK"));
}

void TestSVIDPanels::dialogListsAndCancel()
{
    // The dialog opens on the condition it is given: positions 3, 8 and 2 must appear as address
    // 2, GetReg(07) and NAK(1).
    SVIDFilterSettingDlg dialog(Cond(3, 8, 2));
    auto *address = Child<QComboBox>(&dialog, "cbAddrFilter");
    auto *command = Child<QComboBox>(&dialog, "cbCmdFilter");
    auto *ack = Child<QComboBox>(&dialog, "cbAckFilter");
    QCOMPARE(dialog.size(), QSize(400, 306));
    // "---" and the sixteen addresses make 17 entries, so position 16 is "F".
    QCOMPARE(address->count(), 17);
    QCOMPARE(address->itemText(16), QStringLiteral("F"));
    // "---" and the codes 00h to 13h make 21 entries, so position 20 is 13h.
    QCOMPARE(command->count(), 21);
    QCOMPARE(command->itemText(0), QStringLiteral("---"));
    QCOMPARE(command->itemText(20), QStringLiteral("GetReg_TestCfg(13h)"));
    QCOMPARE(ComboTexts(ack), (QStringList{"---", "Error(0)", "NAK(1)", "ACK(2)", "Reject(3)"}));
    QCOMPARE(address->currentText(), QStringLiteral("2"));
    QCOMPARE(command->currentText(), QStringLiteral("GetReg(07)"));
    QCOMPARE(ack->currentText(), QStringLiteral("NAK(1)"));
    address->setCurrentIndex(16);
    Child<QPushButton>(&dialog, "bnOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // One list was changed; the other two must return the values the dialog was opened with.
    QVERIFY(dialog.GetCondition() == Cond(16, 8, 2));

    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    SVIDFilterWidget panel(&filter);
    onNextModalOf<SVIDFilterSettingDlg>([](SVIDFilterSettingDlg *d) {
        // The dialog opens on "---" everywhere.
        QCOMPARE(Child<QComboBox>(d, "cbCmdFilter")->currentIndex(), 0);
        Child<QComboBox>(d, "cbCmdFilter")->setCurrentIndex(4);
        Child<QPushButton>(d, "bnCancel")->click();
    });
    panel.AddButton()->click();
    QCOMPARE(TableRows(panel), 0);
    QVERIFY(!panel.IsChanged());
    // Applying after the cancelled dialog shows that the panel holds no hidden condition either,
    // since the table alone would not list one that is "---" throughout.
    panel.FilterApply();
    QCOMPARE(filter.ConditionCount(), 0);
}

void TestSVIDPanels::applyClearAndUpdate()
{
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    // Bytes before the mode are the filter's; the panel leaves them.
    filter.Block()[20] = 0x5A;
    SVIDFilterWidget panel(&filter);
    QVERIFY(panel.HideButton()->isChecked());
    panel.ShowButton()->click();
    QVERIFY(panel.IsChanged());
    AddCondition(panel, Cond(0, 5, 0));
    // The mode and the condition are still in the panel; the filter's block changes with
    // FilterApply.
    QVERIFY(!filter.Enabled());
    panel.FilterApply();
    QVERIFY(!panel.IsChanged());
    QVERIFY(filter.Enabled());
    QVERIFY(filter.ShowMatched());
    QCOMPARE(filter.ConditionCount(), 1);
    QVERIFY(filter.ConditionAt(0) == Cond(0, 5, 0));
    QCOMPARE(int(filter.Block()[20]), 0x5A);
    QCOMPARE(Block::Read<qint32>(filter.Block(), 0), kFilterSize);

    // Unlike the edits, clearing acts on the filter's block and the panel together, with no
    // FilterApply needed.
    panel.FilterClear();
    QVERIFY(!filter.Enabled());
    QCOMPARE(filter.ConditionCount(), 0);
    QVERIFY(panel.HideButton()->isChecked());
    QCOMPARE(TableRows(panel), 0);
    QVERIFY(panel.AddButton()->isEnabled());
    QVERIFY(!panel.DeleteButton()->isEnabled());

    // The panel shows the block as it stands.
    StoreConditions(filter, {Cond(4, 0, 3), Cond(0, 8, 0)});
    filter.SetShowMatched(true);
    // Marks the panel as changed first, so the check below proves that FilterUpdate2UI takes the
    // mark away.
    panel.On_WidgetChange();
    panel.FilterUpdate2UI();
    QVERIFY(!panel.IsChanged());
    QVERIFY(panel.ShowButton()->isChecked());
    QCOMPARE(TableRows(panel), 2);
    QCOMPARE(TableRow(panel, 1), (QStringList{"---", "GetReg(07)", "---"}));

    // A panel opened on a filter in show mode shows it.
    SVIDFilterWidget reopened(&filter);
    QVERIFY(reopened.ShowButton()->isChecked());
    QCOMPARE(TableRows(reopened), 2);
}

void TestSVIDPanels::storedCountsAreClamped_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("addEnabled");
    QTest::newRow("negative") << -3 << 0 << true;
    QTest::newRow("eight") << 8 << 8 << false;
    QTest::newRow("past eight") << 12 << 8 << false;
    // The largest 32-bit integer: adding to it before limiting it would overflow.
    QTest::newRow("huge") << 0x7FFFFFFF << 8 << false;
}

void TestSVIDPanels::storedCountsAreClamped()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(bool, addEnabled);
    cSVIDFilter filter(nullptr);
    filter.ResetBlock();
    // All eight slots are filled, so the number of rows depends on the stored count alone.
    for (int i = 0; i < kMaxConditions; ++i)
        filter.SetCondition(i, Cond(i + 1, 0, 0));
    // The count goes into the block as given, so the panel has to cope with it when it reads the
    // conditions.
    filter.SetConditionCount(count);
    SVIDFilterWidget panel(&filter);
    QCOMPARE(TableRows(panel), rows);
    QCOMPARE(panel.AddButton()->isEnabled(), addEnabled);
    if (!addEnabled) {
        // Full: a click that reaches the slot opens no dialog.
        panel.on_bnAddCondition_clicked();
        QCOMPARE(TableRows(panel), rows);
    }
}

LUMIDEX_TEST_MAIN(TestSVIDPanels)
#include "TestSVIDPanels.moc"
