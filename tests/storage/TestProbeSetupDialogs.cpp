// The probe setup dialogs on their own, offscreen: the custom probe pages
// and their container, the I/O channel dialog and the NAND channel dialog.
// Each edits a copy; what comes back is compared byte for byte.

#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/ui/cThresWidget.h"
#include "storage/ui/cCustChSettings.h"
#include "storage/ui/cCustNAND.h"
#include "storage/ui/cPACustContainer.h"
#include "storage/ui/cPACustPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {
// Finds a child by object name and type. A missing one aborts the whole run through qFatal, so
// callers use the result without a null check.
template <typename T> T *Child(QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}

// Compares raw memory, padding included, so it fits plain records and arrays. For an array member
// such as u16Map, T is the array type and sizeof covers all its entries.
template <typename T> bool SameBytes(const T &a, const T &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A container whose every byte is patterned, so that a byte the dialog
// should carry through and does not shows.
CustomProbeContainer Patterned(qint32 page)
{
    CustomProbeContainer block;
    auto *bytes = reinterpret_cast<unsigned char *>(&block);
    // Byte i becomes (i * 7 + 3) modulo 256: 3, 10, 17 and so on. As 7 is odd, the values repeat
    // only after 256 bytes, so a field that was moved or zeroed rarely matches by chance. The
    // known fields must be set after this loop, or it would overwrite them.
    for (size_t i = 0; i < sizeof block; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    // Stored as given; tests pass values such as -1, 7 and 9 to see how a page number without a
    // page is handled.
    block.iPage = page;
    // Name counts above 256 and names without NUL are carried, not read.
    block.probe.head.iNameCount = 9999;
    block.laSlotA.head.iNameCount = -5;
    for (CustomProbeContainer *c : {&block}) {
        // Three different thresholds, so that a record taken from the wrong part of the container
        // is noticed.
        c->probe.head.iThreshold = 1800;
        c->laSlotA.head.iThreshold = 1200;
        c->laSlotB.head.iThreshold = -900;
        // 255 marks an entry without a channel, so the probe starts with no line connected.
        for (quint16 &e : c->probe.u16Map)
            e = 255;
        // Twelve lines are wired on each slot: entry 3 is channel 3 on slot A and 35 on slot B,
        // where channels start at 32. Entries 12 to 31 are unused.
        for (int i = 0; i < 32; ++i) {
            c->laSlotA.u16Map[i] = quint16(i < 12 ? i : 255);
            c->laSlotB.u16Map[i] = quint16(i < 12 ? 32 + i : 255);
        }
    }
    return block;
}

// Gives a default NAND block whose remaining bytes still hold a pattern, so that
// nandBlockPassesThrough() can tell a kept byte from a cleared one.
cCustNANDData PatternedNand()
{
    cCustNANDData block;
    for (int i = 0; i < cCustNANDData::kSize; ++i)
        block.data()[i] = char(i * 13 + 1);
    // Must follow the pattern loop: the defaults go on top of it, and whatever they don't set
    // keeps its patterned byte.
    SetDefaultNandChannels(block);
    // These settings get known values here, whatever the pattern or the defaults left in them.
    // Tests rely on them, for example on PartChosen being off before a vendor is picked.
    block.SetFlag(cCustNANDData::SingleRb, false);
    block.SetFlag(cCustNANDData::SyncInterface, false);
    block.SetFlag(cCustNANDData::DiffDqs, false);
    block.SetFlag(cCustNANDData::PartChosen, false);
    block.SetFlag(cCustNANDData::Confirmed, false);
    block.SetInt(cCustNANDData::X16, 0);
    block.SetInt(cCustNANDData::UserDefined, 0);
    // 500 MHz lies below the rates at which the dialog switches CE4 off, see
    // nandFastRatesProbeTwoChips_data().
    block.SetSampleRate(500000000);
    return block;
}

// The page indexes the array directly, so it must be an existing entry. ioDialogWithoutChannels()
// needs page 3 and therefore fills its budget itself.
ChannelBudget Budget(int page, int slotA, int slotB)
{
    ChannelBudget budget;
    budget.primaryPage = page;
    budget.pages[page] = {slotA, slotB};
    return budget;
}

// Takes push buttons, radio buttons and check boxes alike. The connected slots run before it
// returns, and a disabled button ignores the click, so the check that follows then fails.
void Click(QAbstractButton *button)
{
    button->click();
}
} // namespace

// Each test builds a dialog or page over a prepared block, works its widgets and compares the
// block or the widgets afterwards. Most dialogs are never shown, as clicks work without that. For
// the same reason visibility is tested with isHidden(): a child of an unshown dialog is not
// visible in any case, while isHidden() tells whether it was hidden explicitly. The only state
// shared between tests is the static pair of openers in cCustNAND.
class TestProbeSetupDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The openers set by the NAND tests are lambdas, one of which refers to a local variable of
    // its test, so they are dropped after each test.
    void cleanup() { cCustNAND::SetOpeners(nullptr, nullptr); }

    // --- the eMMC probe page --------------------------------------------

    void emmcPageShowsAndStoresPins()
    {
        ProbeChannelRecord record = Patterned(0).probe;
        record.u16Map[0] = 7; // CLK on slot-A 7: pin Ch00
        cPACustMMC page(record, false);
        // A map entry is indexed by line and holds a channel, while the selectors are indexed by
        // pin and show a line. Entry 0 (CLK) therefore appears on pin 0, and the other pins show
        // no line.
        QCOMPARE(page.PinSelector(0)->currentText(), QStringLiteral("CLK"));
        for (int pin = 1; pin < EmmcPins::kPins; ++pin)
            QCOMPARE(page.PinSelector(pin)->currentText(), QStringLiteral("---"));
        QCOMPARE(page.ConnectedPins(), QVector<int>{0});
        // Twelve items: the lines and "---".
        QCOMPARE(page.PinSelector(3)->count(), 13);
        page.PinSelector(4)->setCurrentIndex(1); // CMD on Ch04 (55)
        // The selectors are written to the record here; GetRecord() is read afterwards to see the
        // new pins.
        page.SettingOK();
        const ProbeChannelRecord after = page.GetRecord();
        // Channel 7 was given in slot-A numbering, but the page stores the slot-B number: 32 + 7 =
        // 39.
        QCOMPARE(int(after.u16Map[0]), 39);
        QCOMPARE(int(after.u16Map[1]), 55);
        // Entry 20 lies past the twelve lines and stays unused.
        QCOMPARE(int(after.u16Map[20]), 255);
        QVERIFY(SameBytes(after.head.szName, record.head.szName));
        QCOMPARE(after.head.iNameCount, record.head.iNameCount);
    }

    void emmcPageDefaultOrderAndConnectors()
    {
        cPACustMMC page(Patterned(0).probe, false);
        // The patterned probe map holds 255 throughout, so no pin is connected until
        // SettingDefault() connects them all.
        QVERIFY(page.ConnectedPins().isEmpty());
        page.SettingDefault();
        QCOMPARE(page.ConnectedPins().size(), EmmcPins::kPins);
        QCOMPARE(page.PinSelector(11)->currentText(), QStringLiteral("RST_n"));
        // Each line reaches 30 pixels left of its selector, at its middle.
        const QRect r = page.PinSelector(2)->geometry();
        QCOMPARE(page.ConnectorLine(2),
                 QLine(r.left() - 30, r.top() + r.height() / 2, r.left(), r.top() + r.height() / 2));
    }

    void emmcReadOnlyPageStoresNothing()
    {
        ProbeChannelRecord record = Patterned(0).probe;
        // Entry 3 is the fourth line after CLK, CMD and DAT0. Its channel 48 belongs to pin 11, so
        // the text appears there and not on pin 3.
        record.u16Map[3] = 48; // DAT1 on Ch11
        cPACustMMC page(record, true);
        QVERIFY(page.PinSelector(11)->isHidden());
        QCOMPARE(page.PinText(11)->text(), QStringLiteral("DAT1"));
        QCOMPARE(page.PinText(0)->text(), QStringLiteral("---"));
        // The label takes the place of the hidden selector, so the layout is the same in both
        // modes.
        QCOMPARE(page.PinText(11)->geometry(), page.PinSelector(11)->geometry());
        QCOMPARE(page.ConnectedPins(), QVector<int>{11});
        // Neither call may change a read-only page; the record is compared as a whole, so a
        // rewritten channel number would show as well.
        page.SettingDefault();
        page.SettingOK();
        QVERIFY(SameBytes(page.GetRecord(), record));
    }

    void sdPageLeavesTheFixedWiring()
    {
        ProbeChannelRecord record = Patterned(0).probe;
        // Entry i holds i, which is a real channel but not the one the fixed wiring has for any of
        // the six lines. An entry that was left alone therefore can't pass.
        for (int i = 0; i < ProbeLines::kMapEntries; ++i)
            record.u16Map[i] = quint16(i);
        cPACustSD page(record);
        page.SettingOK();
        const ProbeChannelRecord after = page.GetRecord();
        // The page ignores the incoming map: entries 0 to 5 get these channels, in this order, and
        // the rest become 255. The threshold in the head is kept.
        const quint16 expected[] = {50, 51, 48, 49, 53, 52};
        for (int i = 0; i < ProbeLines::kMapEntries; ++i)
            QCOMPARE(int(after.u16Map[i]), i < 6 ? int(expected[i]) : 255);
        QCOMPARE(after.head.iThreshold, 1800);
    }

    // --- the LA leads page ----------------------------------------------

    void laPageOnSlotB()
    {
        LaChannelRecord record = Patterned(2).laSlotB;
        // A slot-A number in a slot-B record: the page moves it into its own slot and shows 32 + 5
        // = 37.
        record.u16Map[0] = 5;
        record.u16Map[1] = 255;
        // The third argument is the probe kind: 1 gives twelve lines here, while 4 gives seven in
        // laPagePresets().
        cPACustLA page(record, false, 1, false);
        QCOMPARE(page.LineCount(), 12);
        QCOMPARE(page.LineChannel(0)->value(), 37);
        QVERIFY(page.LineChannel(0)->isEnabled());
        // A line without a channel can't show 255, so its disabled field rests on slot B's first
        // channel, 32.
        QCOMPARE(page.LineChannel(1)->value(), 32);
        QVERIFY(!page.LineChannel(1)->isEnabled());
        QVERIFY(!page.LineCheck(1)->isChecked());
        QCOMPARE(page.LineCheck(11)->text(), QStringLiteral("RST_n"));
        page.SettingOK();
        const LaChannelRecord after = page.GetRecord();
        // The shown number is stored, so the 5 in the record becomes 37, while the unchecked line
        // stays 255.
        QCOMPARE(int(after.u16Map[0]), 37);
        QCOMPARE(int(after.u16Map[1]), 255);
        // Entries past the lines shown are reset before the lines are written.
        QCOMPARE(int(after.u16Map[11]), 255);
        QCOMPARE(after.head.iProbeSlot, record.head.iProbeSlot);
    }

    void laPagePresets_data()
    {
        QTest::addColumn<int>("preset");
        // The number of leading lines that are on after the preset; the lines behind them must be
        // off.
        QTest::addColumn<int>("checked");
        QTest::newRow("Set CLK/CMD") << 0 << 2;
        QTest::newRow("Set CLK/CMD/DAT0") << 1 << 3;
        QTest::newRow("Set All") << 2 << 7;
    }
    void laPagePresets()
    {
        QFETCH(int, preset);
        QFETCH(int, checked);
        LaChannelRecord record = Patterned(1).laSlotA;
        cPACustLA page(record, true, 4, false);
        QCOMPARE(page.LineCount(), 7);
        const int before = page.LineChannel(0)->value();
        Click(page.PresetButton(preset));
        for (int i = 0; i < page.LineCount(); ++i) {
            QCOMPARE(page.LineCheck(i)->isChecked(), i < checked);
            QCOMPARE(page.LineChannel(i)->isEnabled(), i < checked);
        }
        // A preset decides which lines are used, not where they are connected, so the channel
        // stays as it was.
        QCOMPARE(page.LineChannel(0)->value(), before);
    }

    // --- the container --------------------------------------------------

    void containerOpensItsPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("probeKind");
        // The name of the radio button expected to be on; empty means none of them.
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("pageClass");
        // Page 0 is the one page whose class depends on the probe kind: 1 opens the eMMC page and
        // 4 the SD page. Pages 1 and 2 use the same LA class with either kind.
        QTest::newRow("eMMC probe") << 0 << 1 << "m_Sel_eMMC"
                                    << "cPACustMMC";
        QTest::newRow("SD probe") << 0 << 4 << "m_Sel_eMMC"
                                  << "cPACustSD";
        QTest::newRow("slot A") << 1 << 1 << "m_Sel_LA_A"
                                << "cPACustLA";
        QTest::newRow("slot B") << 2 << 4 << "m_Sel_LA_B"
                                << "cPACustLA";
        // Page 3 and the numbers outside the known pages open without a page; the dialog must cope
        // with CurrentPage() being null.
        QTest::newRow("NAND") << 3 << 1 << ""
                              << "";
        QTest::newRow("page 7") << 7 << 1 << ""
                                << "";
        QTest::newRow("page -1") << -1 << 4 << ""
                                 << "";
        QTest::newRow("page 9") << 9 << 1 << ""
                                << "";
    }
    void containerOpensItsPage()
    {
        QFETCH(int, page);
        QFETCH(int, probeKind);
        QFETCH(QString, checked);
        QFETCH(QString, pageClass);
        const CustomProbeContainer block = Patterned(page);
        cPACustContainer dialog(block, false, probeKind);
        QCOMPARE(dialog.CurrentPage() ? QString::fromLatin1(dialog.CurrentPage()->metaObject()->className())
                                      : QString(),
                 pageClass);
        for (const char *name : {"m_Sel_eMMC", "m_Sel_LA_A", "m_Sel_LA_B"})
            QCOMPARE(Child<QRadioButton>(dialog, name)->isChecked(), checked == QLatin1String(name));
        // The caption follows the probe kind even when no page is open.
        QCOMPARE(Child<QRadioButton>(dialog, "m_Sel_eMMC")->text(),
                 probeKind == 4 ? QStringLiteral("SD3 Probe - Slot B")
                                : QStringLiteral("eMMC Probe - Slot B"));
        if (pageClass.isEmpty()) {
            // No page: OK returns the block as it came, accepted.
            QTimer::singleShot(0, Child<QPushButton>(dialog, "okButton"), &QPushButton::click);
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            // The unknown page number, for example -1, has to come back too, not be corrected to a
            // valid one.
            QVERIFY(SameBytes(dialog.Data(), block));
        }
    }

    void containerKeepsEditsAcrossPages()
    {
        cPACustContainer dialog(Patterned(1), false, 1);
        auto *la = qobject_cast<cPACustLA *>(dialog.CurrentPage());
        QVERIFY(la);
        // Changed in the field only; nothing has been confirmed when the page is switched away.
        la->LineChannel(0)->setValue(20);
        Click(Child<QRadioButton>(dialog, "m_Sel_LA_B"));
        QCOMPARE(dialog.SelectedPage(), 2);
        Click(Child<QRadioButton>(dialog, "m_Sel_LA_A"));
        // The page is fetched again because, after two switches, the one on show need not be the
        // widget that la pointed to.
        la = qobject_cast<cPACustLA *>(dialog.CurrentPage());
        QVERIFY(la);
        QCOMPARE(la->LineChannel(0)->value(), 20);
        // Switching pages has already stored the edit in the block, without a click on OK.
        QCOMPARE(int(dialog.Data().laSlotA.u16Map[0]), 20);
    }

    void containerOkStoresTheShownPage()
    {
        const CustomProbeContainer block = Patterned(2);
        cPACustContainer dialog(block, false, 4);
        auto *la = qobject_cast<cPACustLA *>(dialog.CurrentPage());
        la->LineChannel(1)->setValue(60);
        Click(Child<QPushButton>(dialog, "okButton"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        CustomProbeContainer expected = block;
        expected.laSlotB.u16Map[1] = 60;
        // The SD leads' seven lines are written, every other entry reset.
        for (int i = 6; i < 32; ++i)
            expected.laSlotB.u16Map[i] = 255;
        // The comparison covers the whole container, so the probe record, slot A, the names and
        // the page number must be untouched by an OK on slot B.
        QVERIFY(SameBytes(dialog.Data(), expected));
    }

    void containerDefaultReachesTheEmmcPage()
    {
        cPACustContainer dialog(Patterned(0), false, 1);
        // The button has two effects to check: the signal goes out once, and the open eMMC page
        // takes its default order.
        QSignalSpy defaults(&dialog, &cPACustContainer::defaultClick);
        Click(Child<QPushButton>(dialog, "defaultButton"));
        QCOMPARE(defaults.count(), 1);
        auto *mmc = qobject_cast<cPACustMMC *>(dialog.CurrentPage());
        // The page opened with no line connected, so these texts come from the default order.
        QCOMPARE(mmc->PinSelector(0)->currentText(), QStringLiteral("CLK"));
        QCOMPARE(mmc->PinSelector(10)->currentText(), QStringLiteral("DS"));
    }

    void containerReadOnly_data()
    {
        QTest::addColumn<int>("probeKind");
        QTest::addColumn<int>("page");
        // The block below asks for page 1, but a read-only container opens page 0 for the eMMC
        // probe and 3, which has no page, for the SD probe.
        QTest::newRow("eMMC probe") << 1 << 0;
        QTest::newRow("SD probe") << 4 << 3;
    }
    void containerReadOnly()
    {
        QFETCH(int, probeKind);
        QFETCH(int, page);
        CustomProbeContainer block = Patterned(1);
        // 39 is the slot-B number of pin 0, so the read-only page must show CLK there.
        block.probe.u16Map[0] = 39;
        cPACustContainer dialog(block, true, probeKind);
        for (const char *name : {"cancelButton", "defaultButton"})
            QVERIFY(Child<QPushButton>(dialog, name)->isHidden());
        for (const char *name : {"m_Sel_LA_A", "m_Sel_LA_B"})
            QVERIFY(Child<QRadioButton>(dialog, name)->isHidden());
        // With the SD probe CurrentPage() may be null; qobject_cast passes a null pointer through
        // as null, so the check below covers both cases.
        auto *mmc = qobject_cast<cPACustMMC *>(dialog.CurrentPage());
        QCOMPARE(mmc != nullptr, probeKind == 1);
        if (mmc) {
            QVERIFY(mmc->IsReadOnly());
            QCOMPARE(mmc->PinText(0)->text(), QStringLiteral("CLK"));
        }
        Click(Child<QPushButton>(dialog, "okButton"));
        CustomProbeContainer expected = block;
        // OK returns the block with the page number the container opened, and that is the one
        // difference from what came in.
        expected.iPage = page;
        QVERIFY(SameBytes(dialog.Data(), expected));
    }

    void containerCancelRejects()
    {
        cPACustContainer dialog(Patterned(1), false, 1);
        // exec() blocks in its own event loop, so the click has to be queued before it. The zero
        // timer fires as soon as that loop runs.
        QTimer::singleShot(0, Child<QPushButton>(dialog, "cancelButton"), &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }

    // --- the I/O channel dialog -----------------------------------------

    void ioDialogOpens_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("slotA");
        QTest::addColumn<int>("slotB");
        QTest::addColumn<bool>("aEnabled");
        QTest::addColumn<bool>("bChecked");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first");
        // With first, this is the channel range the row's field accepts, in numbering across both
        // slots: 0 to 31 is slot A, from 32 on slot B.
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("set8");
        QTest::addColumn<bool>("set16");
        // The record asks for slot A, which has no rows left, so the dialog disables it and opens
        // on slot B.
        QTest::newRow("no slot-A rows") << 1 << 0 << 24 << false << true << 4 << 40 << 43 << false << false;
        // A slot-B budget of 24 or 20 gives four rows on channels 40 to 43, whereas a budget of 16
        // gives 16 rows in ioDialogSlotsKeepTheirRows().
        QTest::newRow("slot B shows four")
            << 2 << 32 << 20 << true << true << 4 << 40 << 43 << false << false;
        // The preset buttons appear when there are enough rows for them: 12 rows offer the set of
        // 8 but not of 16, 6 rows offer neither, and 20 or 32 offer both.
        QTest::newRow("12 rows") << 1 << 12 << 0 << true << false << 12 << 0 << 11 << true << false;
        QTest::newRow("6 rows") << 1 << 6 << 4 << true << false << 6 << 0 << 5 << false << false;
        QTest::newRow("32 rows") << 1 << 32 << 32 << true << false << 32 << 0 << 31 << true << true;
        QTest::newRow("stored slot 9 reads as A")
            << 9 << 20 << 4 << true << false << 20 << 0 << 19 << true << true;
    }
    void ioDialogOpens()
    {
        QFETCH(int, slot);
        QFETCH(int, slotA);
        QFETCH(int, slotB);
        QFETCH(bool, aEnabled);
        QFETCH(bool, bChecked);
        QFETCH(int, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, set8);
        QFETCH(bool, set16);
        LaChannelRecord record = Patterned(0).laSlotA;
        // The patterned head holds an arbitrary slot number, so it is set here: 1 is slot A, 2 is
        // slot B, and another value such as 9 opens as A.
        record.head.iProbeSlot = slot;
        cCustChSettings dialog(record, Budget(1, slotA, slotB));
        QCOMPARE(Child<QRadioButton>(dialog, "m_Sel_LA_A")->isEnabled(), aEnabled);
        QCOMPARE(Child<QRadioButton>(dialog, "m_Sel_LA_B")->isChecked(), bChecked);
        QCOMPARE(dialog.RowCount(), rows);
        QCOMPARE(dialog.RowChannel(0)->minimum(), first);
        QCOMPARE(dialog.RowChannel(0)->maximum(), last);
        QCOMPARE(!Child<QPushButton>(dialog, "m_Set8Ch")->isHidden(), set8);
        QCOMPARE(!Child<QPushButton>(dialog, "m_Set16Ch")->isHidden(), set16);
        // Every used row lies in the range; unused rows stay unused.
        for (int i = 0; i < rows; ++i) {
            // The record wires its first twelve entries. With four rows on slot B all of them are
            // checked, and their slot-A channels 0 to 3 have to be moved into 40 to 43.
            QCOMPARE(dialog.RowCheck(i)->isChecked(), i < 12);
            QVERIFY(dialog.RowChannel(i)->value() >= first && dialog.RowChannel(i)->value() <= last);
        }
    }

    // A budget with no row on either slot (a page outside 0-2, or a rate
    // that leaves none) opens with no rows and says what the user can do;
    // OK keeps the record's map.
    void ioDialogWithoutChannels_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("slotA");
        QTest::addColumn<int>("slotB");
        // Both slots offer 32 rows in every entry of the budget, so the page number alone is what
        // leaves no channel.
        QTest::newRow("page 3") << 3 << 32 << 32;
        // A negative budget counts as no rows, just like zero.
        QTest::newRow("budget below zero") << 1 << -12 << 0;
    }
    void ioDialogWithoutChannels()
    {
        QFETCH(int, page);
        QFETCH(int, slotA);
        QFETCH(int, slotB);
        ChannelBudget budget;
        budget.primaryPage = page;
        for (auto &pair : budget.pages)
            pair = {slotA, slotB};
        const LaChannelRecord record = Patterned(0).laSlotA;
        cCustChSettings dialog(record, budget);
        QCOMPARE(dialog.RowCount(), 0);
        QVERIFY(dialog.NoChannelNote().contains(QStringLiteral("No channel is left")));
        QVERIFY(!Child<QRadioButton>(dialog, "m_Sel_LA_A")->isEnabled());
        Click(Child<QPushButton>(dialog, "bnOK"));
        // With no rows on show, OK must not take the empty list for a map without channels and
        // wipe the record's wiring.
        QVERIFY(SameBytes(dialog.GetRecord().u16Map, record.u16Map));
    }

    void ioDialogSlotsKeepTheirRows()
    {
        LaChannelRecord record = Patterned(0).laSlotA;
        cCustChSettings dialog(record, Budget(1, 32, 16));
        // Two different edits on slot A, a moved channel and a row switched off, which must both
        // be there after a visit to slot B.
        dialog.RowChannel(0)->setValue(9);
        Click(dialog.RowCheck(3));
        Click(Child<QRadioButton>(dialog, "m_Sel_LA_B"));
        // A slot not visited yet starts from the record's defaults.
        QCOMPARE(dialog.RowCount(), 16);
        // Row 5 on slot B starts at 32 + 5 = 37.
        QCOMPARE(dialog.RowChannel(5)->value(), 37);
        // The record's entry 15 is 255, yet the row is on: slot B's first rows do not take their
        // checks from the stored map.
        QVERIFY(dialog.RowCheck(15)->isChecked());
        Click(Child<QRadioButton>(dialog, "m_Sel_LA_A"));
        QCOMPARE(dialog.RowCount(), 32);
        QCOMPARE(dialog.RowChannel(0)->value(), 9);
        QVERIFY(!dialog.RowCheck(3)->isChecked());
    }

    void ioDialogOkStoresTheRows()
    {
        LaChannelRecord record = Patterned(0).laSlotA;
        cCustChSettings dialog(record, Budget(1, 8, 0));
        Click(Child<QPushButton>(dialog, "m_ClearAll"));
        dialog.RowCheck(0)->setChecked(true);
        dialog.RowCheck(2)->setChecked(true);
        // Default is clicked after the rows were chosen, to show that it leaves them alone and
        // resets the threshold, here from 1200 to 1600.
        Click(Child<QPushButton>(dialog, "bnDefault"));
        Click(Child<QPushButton>(dialog, "bnOK"));
        const LaChannelRecord after = dialog.GetRecord();
        QCOMPARE(int(after.u16Map[0]), 0);
        // A row that is off is stored as 255, one that is on with its channel number.
        QCOMPARE(int(after.u16Map[1]), 255);
        QCOMPARE(int(after.u16Map[2]), 2);
        QCOMPARE(int(after.u16Map[3]), 255);
        // Entries past the rows keep their values.
        QCOMPARE(int(after.u16Map[8]), int(record.u16Map[8]));
        QCOMPARE(after.head.iThreshold, 1600);
        // The patterned slot number is replaced by that of the slot on show, 1 for slot A.
        QCOMPARE(after.head.iProbeSlot, 1);
        QVERIFY(SameBytes(after.head.szName, record.head.szName));
    }

    // --- the NAND channel dialog ----------------------------------------

    void nandFastRatesProbeTwoChips_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<bool>("ce4");
        // From 2 GHz up in these rows CE4 is off and can't be switched on; at 1 GHz it is
        // available. A rate the dialog doesn't know, such as -7, is treated like the slower ones.
        QTest::newRow("2.4 GHz") << qint64(2400000000) << false;
        QTest::newRow("2 GHz") << qint64(2000000000) << false;
        QTest::newRow("1 GHz") << qint64(1000000000) << true;
        QTest::newRow("rate outside the table") << qint64(-7) << true;
    }
    void nandFastRatesProbeTwoChips()
    {
        QFETCH(qint64, rate);
        QFETCH(bool, ce4);
        cCustNANDData block = PatternedNand();
        block.SetSampleRate(rate);
        cCustNAND dialog(block);
        auto *box = Child<QCheckBox>(dialog, "m_CK_CE4");
        QCOMPARE(box->isChecked(), ce4);
        QCOMPARE(box->isEnabled(), ce4);
        Click(Child<QPushButton>(dialog, "bnOK"));
        // What is stored agrees with the box, so a fast rate also clears the flag in the block.
        QCOMPARE(dialog.Data().Flag(cCustNANDData::Ce4On), ce4);
    }

    void nandIo0Span_data()
    {
        QTest::addColumn<bool>("slotB");
        QTest::addColumn<bool>("x16");
        QTest::addColumn<int>("io0");
        QTest::addColumn<QString>("span");
        QTest::addColumn<bool>("endsOnSlotB");
        QTest::addColumn<int>("endIo0");
        // Eight lines from 24 end at 31, the last channel of slot A. From 25 they would end at 32,
        // on the other slot, so the span reads N/A.
        QTest::newRow("x8 on A at 24") << false << false << 24 << "I/O [A31:A24]" << false << 24;
        QTest::newRow("x8 on A at 25") << false << false << 25 << "N/A" << false << 25;
        // Channel 32 is the first of slot B. The dialog changes the slot and keeps the number,
        // instead of adding another 32 or loading the slot's own default.
        QTest::newRow("x8 on A at 32 moves to B unshifted")
            << false << false << 32 << "I/O [B7:B0]" << true << 32;
        // Sixteen lines from 48 end at 63, the last channel there is; from 49 they would need 64.
        QTest::newRow("x16 on B at 48") << true << true << 48 << "I/O [B31:B16]" << true << 48;
        QTest::newRow("x16 on B at 49") << true << true << 49 << "N/A" << true << 49;
    }
    void nandIo0Span()
    {
        QFETCH(bool, slotB);
        QFETCH(bool, x16);
        QFETCH(int, io0);
        QFETCH(QString, span);
        QFETCH(bool, endsOnSlotB);
        QFETCH(int, endIo0);
        cCustNANDData block = PatternedNand();
        if (slotB) {
            SetDefaultNandDecodeChannels(block);
            // Differs from both 48 and 49, so setting the field below is a real change.
            block.SetInt(cCustNANDData::QuickSetupBase, 40);
        }
        // The width is held in two separate settings, so both are written to keep exactly one of
        // them on.
        block.SetInt(cCustNANDData::X8, x16 ? 0 : 1);
        block.SetInt(cCustNANDData::X16, x16 ? 1 : 0);
        cCustNAND dialog(block);
        dialog.Io0Field()->setValue(io0);
        QCOMPARE(dialog.SpanText(), span);
        QCOMPARE(Child<QRadioButton>(dialog, "m_RD_SlotB")->isChecked(), endsOnSlotB);
        QCOMPARE(dialog.Io0Field()->value(), endIo0);
    }

    void nandSlotChangeMovesTheWiring()
    {
        cCustNAND dialog(PatternedNand());
        Click(Child<QRadioButton>(dialog, "m_RD_SlotB"));
        // The slots have wirings of their own and not one shifted by 32: CLE is 8 on slot A but 44
        // on slot B, and I/O0 goes from 0 to 36, shown as B4.
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), 44);
        QCOMPARE(dialog.ControlField(cCustNAND::Ce2)->value(), 51);
        QCOMPARE(dialog.Io0Field()->value(), 36);
        QCOMPARE(dialog.SpanText(), QStringLiteral("I/O [B11:B4]"));
        // An edit that the next slot change has to discard: the threshold returns to 900 together
        // with the wiring.
        dialog.findChild<cThresWidget *>()->SetThreshold(1500);
        Click(Child<QRadioButton>(dialog, "m_RD_SlotA"));
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), 8);
        QCOMPARE(dialog.Io0Field()->value(), 0);
        QCOMPARE(dialog.findChild<cThresWidget *>()->Threshold(), 900);
    }

    void nandDontCareRbClearsSingleRb()
    {
        cCustNAND dialog(PatternedNand());
        auto *single = Child<QCheckBox>(dialog, "m_CK_Single_RB");
        QVERIFY(single->isEnabled());
        // Must be on before R/B# is ignored, otherwise the test couldn't tell clearing it from
        // merely disabling it.
        Click(single);
        QVERIFY(single->isChecked());
        Click(Child<QCheckBox>(dialog, "m_CK_IGNORERB"));
        QVERIFY(!single->isChecked());
        QVERIFY(!single->isEnabled());
    }

    void nandUserDefinedMappingAboveSlotAMovesToB()
    {
        cCustNAND::SetOpeners(nullptr, [](QWidget *, bool, bool, bool slotB, qint32 channels[16]) {
            // The dialog is on slot A at this point. Were it to report slot B, the opener would
            // refuse and the checks below would fail.
            if (slotB)
                return false;
            // Channels 40 to 55 lie on slot B, although the mapping was opened for slot A; the
            // dialog has to follow them.
            for (int i = 0; i < 16; ++i)
                channels[i] = 40 + i;
            // True means accepted: the dialog takes over the channels written to the array.
            return true;
        });
        cCustNAND dialog(PatternedNand());
        Click(Child<QRadioButton>(dialog, "m_RD_UserDefined"));
        Click(Child<QPushButton>(dialog, "m_BN_UserDefined"));
        QVERIFY(Child<QRadioButton>(dialog, "m_RD_SlotB")->isChecked());
        // Channel 40 is shown relative to its slot: 40 - 32 = 8.
        QCOMPARE(Child<QPushButton>(dialog, "m_BN_UserDefined")->text(), QStringLiteral("I/O0[B8] I/O1[B9]"));
        Click(Child<QPushButton>(dialog, "bnOK"));
        QCOMPARE(dialog.Data().IoChannel(15), 55);
        QVERIFY(!dialog.Data().Flag(cCustNANDData::OnSlotA));
        QCOMPARE(dialog.Data().Int(cCustNANDData::UserDefined), 1);
    }

    void nandVendorChoiceSetsTheProbeWiring_data()
    {
        QTest::addColumn<bool>("x16");
        QTest::addColumn<QString>("span");
        QTest::addColumn<int>("cle");
        // CLE follows right after the data lines, which start at 36 (B4): eight lines take 36 to
        // 43 and leave 44, sixteen take 36 to 51 and leave 52.
        QTest::newRow("8-bit part") << false << "I/O [B11:B4]" << 44;
        QTest::newRow("16-bit part") << true << "I/O [B19:B4]" << 52;
    }
    void nandVendorChoiceSetsTheProbeWiring()
    {
        QFETCH(bool, x16);
        QFETCH(QString, span);
        QFETCH(int, cle);
        cCustNANDData given;
        cCustNAND::SetOpeners(
            [&given, x16](QWidget *, cCustNANDData &part) {
                // Copied before the part is filled in, so it keeps what the dialog handed over.
                given = part;
                part.SetInt(cCustNANDData::X8, x16 ? 0 : 1);
                part.SetInt(cCustNANDData::X16, x16 ? 1 : 0);
                part.SetText(cCustNANDData::PartText, "Maker - PART1");
                part.SetFlag(cCustNANDData::SyncInterface, true);
                part.SetInt(cCustNANDData::VendorIndex, 3);
                return true;
            },
            nullptr);
        cCustNAND dialog(PatternedNand());
        Click(Child<QPushButton>(dialog, "m_BN_Vendors"));
        // No part chosen yet: the part list gets a zero-filled part.
        QVERIFY(given == cCustNANDData());
        QCOMPARE(dialog.SpanText(), span);
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), cle);
        // The control lines move as a group with CLE, so DQS is at 50 for the 8-bit part and at 58
        // for the 16-bit one.
        QCOMPARE(dialog.ControlField(cCustNAND::Dqs)->value(), cle + 6);
        QCOMPARE(Child<QPushButton>(dialog, "m_BN_Vendors")->text(), QStringLiteral("Maker - PART1"));
        // The field is available because the part reports a synchronous interface, a flag that
        // PatternedNand() left off.
        QVERIFY(Child<QSpinBox>(dialog, "m_SP_DQS")->isEnabled());
        Click(Child<QPushButton>(dialog, "bnOK"));
        QCOMPARE(dialog.Data().Int(cCustNANDData::X16), x16 ? 1 : 0);
        QCOMPARE(dialog.Data().Int(cCustNANDData::VendorIndex), 3);
        // Off in the block that went in; an accepted part turns it on.
        QVERIFY(dialog.Data().Flag(cCustNANDData::PartChosen));
    }

    void nandInformationViewDefaultChangesOnlyTheThreshold()
    {
        cCustNAND dialog(PatternedNand());
        // The block describes slot A, where CLE is 8. This mode goes over to the probe's own
        // wiring, which gives 44 for CLE and 36 for I/O0.
        dialog.SetProbeInfoMode();
        QVERIFY(!Child<QGroupBox>(dialog, "m_GP_Channels")->isEnabled());
        QVERIFY(Child<QCheckBox>(dialog, "m_CK_CE2")->isHidden());
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), 44);
        dialog.findChild<cThresWidget *>()->SetThreshold(1500);
        // In this view Default resets the threshold from 1500 to 900 and leaves the wiring as
        // shown; it must not fall back to slot A.
        Click(Child<QPushButton>(dialog, "bnDefault"));
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), 44);
        QCOMPARE(dialog.Io0Field()->value(), 36);
        QCOMPARE(dialog.findChild<cThresWidget *>()->Threshold(), 900);
    }

    // The bytes the dialog has no field for pass unchanged, and a stored
    // width of both or neither flag leaves as one of them.
    void nandBlockPassesThrough_data()
    {
        QTest::addColumn<int>("x8");
        QTest::addColumn<int>("x16");
        QTest::newRow("x8") << 1 << 0;
        QTest::newRow("both width flags") << 1 << 1;
        QTest::newRow("neither width flag") << 0 << 0;
    }
    void nandBlockPassesThrough()
    {
        QFETCH(int, x8);
        QFETCH(int, x16);
        cCustNANDData block = PatternedNand();
        block.SetInt(cCustNANDData::X8, x8);
        block.SetInt(cCustNANDData::X16, x16);
        block.SetInt(cCustNANDData::Cle, 200); // channels 64-254 are clamped
        cCustNAND dialog(block);
        QCOMPARE(dialog.ControlField(cCustNAND::Cle)->value(), 63);
        Click(Child<QPushButton>(dialog, "bnOK"));
        const cCustNANDData after = dialog.Data();
        // Three ranges must come back as they went in: bytes 0 to 3, 8 to 4635 and 4815 to 8995.
        // Bytes 4 to 7 and 4636 to 4814 are left out of the comparison, so a field the dialog may
        // rewrite has to lie there, and moving one means changing these bounds.
        QVERIFY(std::memcmp(after.constData() + 4815, block.constData() + 4815, 8996 - 4815) == 0);
        QVERIFY(std::memcmp(after.constData(), block.constData(), 4) == 0);
        QVERIFY(std::memcmp(after.constData() + 8, block.constData() + 8, 4636 - 8) == 0);
        // Together with the next check this means that X8 is 1 and X16 is 0, so a width stored as
        // both flags or as neither ends up as 8 bits.
        QCOMPARE(after.Int(cCustNANDData::X8) + after.Int(cCustNANDData::X16), 1);
        QCOMPARE(after.Int(cCustNANDData::X8), 1);
    }
};

LUMIDEX_TEST_MAIN(TestProbeSetupDialogs)
#include "TestProbeSetupDialogs.moc"
