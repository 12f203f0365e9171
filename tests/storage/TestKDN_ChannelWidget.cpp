// The storage probe and channel widget: every protocol settings page
// carries a hidden one once the storage subsystem is installed and hears
// its OK; on a storage bus it answers which probe and slot carry the bus,
// the rate, the secondary choice and its channels, as the pages read them.

#include "TestSuites.h"

#include "protocol/ui/cCommonSetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {
// A settings page that counts the OK calls reaching it. The two Setting overrides do nothing, so
// oks is the one thing a test can see change.
class Page : public cCommonSetDlg
{
public:
    void SettingOK() override {}
    void SettingDefault() override {}
    void on_CustDlgClickOK() override { ++oks; }
    int oks = 0;
};

using Map = QVector<quint16>;

// Copies a raw channel array into a Map so that QCOMPARE can check it whole. No length is passed,
// so the pointer must have at least kMapEntries readable entries behind it.
Map Lines(const quint16 *lines)
{
    return Map(lines, lines + ProbeLines::kMapEntries);
}

// A map with line i on channel first + i.
Map Counting(quint16 first)
{
    Map map(ProbeLines::kMapEntries);
    for (int i = 0; i < map.size(); ++i)
        map[i] = quint16(first + i);
    return map;
}

// The eMMC default probe's lines over a map of 7s, its derived lines
// `derived` channels up.
Map DefaultProbeLines(quint16 derived)
{
    // The 7s mark entries that the widget leaves alone: 7 is none of the probe's channels, with or
    // without the offset, so a 7 in the result was not written.
    Map map(ProbeLines::kMapEntries, 7);
    const quint16 channels[] = {39, 55, 48, 53, 54, 38, 49, 50, 51, 52, 36};
    for (int i = 0; i < 11; ++i)
        map[i] = channels[i];
    // Entries 11 to 19 come from entries 1 to 9; entries 0 and 10 have no derived line. With
    // derived = 8, entry 11 is 55 + 8 = 63 and entry 19 is 52 + 8 = 60; with 0 they repeat 55 and
    // 52.
    for (int i = 1; i <= 9; ++i)
        map[10 + i] = quint16(map[i] + derived);
    return map;
}

// An eMMC widget whose custom wiring has a name. The name matters: with an empty one
// SelectDefaultProbe(false) has no effect, as withoutCustomWiringTheDefaultProbeStays shows for
// UHS-II. The caller owns the widget.
std::unique_ptr<KDN_ChannelWidget> EmmcWidget()
{
    auto widget = std::make_unique<KDN_ChannelWidget>();
    widget->SetProtocol(KDN_ChannelWidget::Emmc, QStringLiteral("Custom eMMC"));
    return widget;
}

// Finds a descendant by object name and type. A missing one ends the whole run through qFatal, so
// callers use the result without a null check; the child still belongs to the widget.
template <typename T> T *Child(QWidget &widget, const char *name)
{
    T *child = widget.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}
} // namespace

// Qt Test runs these slots in the order declared and feeds a slot from the _data function of the
// same name, once per row. Tests build their own widgets, so the state they share is the static
// factory on cCommonSetDlg.
class TestKDN_ChannelWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row. It takes down the factory that
    // everyPageCarriesOne installs; otherwise withoutTheStorageSubsystemNone, which runs next in
    // the same process, would find a widget on its page.
    void cleanup() { cCommonSetDlg::SetStorageChannelWidgetFactory(nullptr); }
    void everyPageCarriesOne();
    void withoutTheStorageSubsystemNone();
    void primaryChannels_data();
    void primaryChannels();
    void defaultProbeLinesKeepTheOthers();
    void slotAndProbe_data();
    void slotAndProbe();
    void sampleRate_data();
    void sampleRate();
    void nandDecodeNeedsARateBelowTwoGHz();
    void noSecondaryChoiceReadsThree();
    void thresholds();
    void channelMasks();
    void decodeRecords_data();
    void decodeRecords();
    void withoutCustomWiringTheDefaultProbeStays();
    void probePictures_data();
    void probePictures();
};

void TestKDN_ChannelWidget::everyPageCarriesOne()
{
    // Installed before the page exists, so the factory is in place whenever the page makes its
    // widget.
    KDN_ChannelWidget::InstallForSettingsPages();
    Page page;
    // Showing a widget also shows its children unless they were hidden explicitly, so the
    // isHidden() check below is made with the page on screen.
    page.show();
    auto *widget = qobject_cast<KDN_ChannelWidget *>(page.StorageChannelWidget());
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &page);
    QVERIFY(widget->isHidden());
    // Emitting the widget's signal by hand takes the place of an OK click; one emission must reach
    // the page's handler exactly once.
    emit widget->sig_CustDlgClickOK();
    QCOMPARE(page.oks, 1);
}

void TestKDN_ChannelWidget::withoutTheStorageSubsystemNone()
{
    Page page;
    QVERIFY(!page.StorageChannelWidget());
}

void TestKDN_ChannelWidget::primaryChannels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("defaultProbe");
    // Page 0 is the protocol's own probe, 1 the LA leads on slot A and 2 the LA leads on slot B.
    QTest::addColumn<int>("page");
    QTest::addColumn<Map>("given");
    QTest::addColumn<Map>("read");

    // The derived lines 11-19 repeat CMD and DAT0-DAT7, 8 up on eMMC's own
    // probe; LA leads on slot A keep the map as given.
    const Map given = Counting(20);
    Map probe = given, plain = given;
    // With given[1] = 21, entry 11 is 29 in probe and 21 in plain. Entries 0 to 10 and 20 upwards
    // stay as given in both.
    for (int i = 1; i <= 9; ++i) {
        probe[10 + i] = quint16(given[i] + 8);
        plain[10 + i] = given[i];
    }
    // 255 means not connected and must not take the offset. Entry 13 derives from entry 3, so it
    // has to read 255 too; a plain addition would give 263.
    Map unconnected = given;
    unconnected[3] = 255;
    Map unconnectedRead = probe;
    unconnectedRead[3] = 255;
    unconnectedRead[13] = 255;

    QTest::newRow("eMMC probe page") << 1 << false << 0 << given << probe;
    QTest::newRow("eMMC probe page, default probe") << 1 << true << 0 << given << probe;
    QTest::newRow("eMMC LA leads on A") << 1 << false << 1 << given << given;
    QTest::newRow("eMMC LA leads on B") << 1 << false << 2 << given << plain;
    // The same page and map as the row above, but with the default probe chosen the derived lines
    // move 8 up: entry 11 reads 29 instead of 21.
    QTest::newRow("eMMC LA leads on B, default probe") << 1 << true << 2 << given << probe;
    QTest::newRow("unconnected line stays unconnected") << 1 << false << 0 << unconnected << unconnectedRead;
    QTest::newRow("UHS-II probe page: no offset") << 3 << false << 0 << given << plain;
}

void TestKDN_ChannelWidget::primaryChannels()
{
    QFETCH(int, kind);
    QFETCH(bool, defaultProbe);
    QFETCH(int, page);
    QFETCH(Map, given);
    QFETCH(Map, read);

    KDN_ChannelWidget widget;
    widget.SetProtocol(kind, QStringLiteral("Custom"));
    widget.SelectDefaultProbe(defaultProbe);
    widget.SetPrimaryCustomChannels(given.constData(), page);
    // Filled with a value found in none of the expected maps, so an entry that the read fails to
    // write shows up in the comparison.
    Map out(ProbeLines::kMapEntries, 0xAAAA);
    QCOMPARE(widget.PrimaryCustomChannels(out.data()), page);
    QCOMPARE(out, read);
}

void TestKDN_ChannelWidget::defaultProbeLinesKeepTheOthers()
{
    auto widget = EmmcWidget();
    widget->SelectDefaultProbe(true);
    Map lines(ProbeLines::kMapEntries, 7);
    widget->DefaultPrimaryChannels(lines.data());
    // RST_n (entry 20) is not on the probe: its entry is kept, as are 21, 22.
    QCOMPARE(lines, DefaultProbeLines(8));

    // With LA leads the derived lines carry the same channels.
    widget->SelectDefaultProbe(false);
    // These custom channels appear nowhere in the expected map: DefaultPrimaryChannels answers
    // with the probe's channels whatever wiring is stored. Leaving the default probe for page 1
    // drops just the offset, so entry 11 is 55 instead of 63.
    const Map counting = Counting(0);
    widget->SetPrimaryCustomChannels(counting.constData(), 1);
    lines.fill(7);
    widget->DefaultPrimaryChannels(lines.data());
    QCOMPARE(lines, DefaultProbeLines(0));
}

void TestKDN_ChannelWidget::slotAndProbe_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("defaultProbe");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("nandOnSlotA");
    QTest::addColumn<bool>("slotB");
    QTest::addColumn<bool>("protocolProbe");

    // The default probe outweighs the page: page 1 alone means leads on slot A, as two rows below,
    // yet here the bus is on slot B and on the protocol's probe.
    QTest::newRow("eMMC default probe") << 1 << true << 1 << false << true << true;
    QTest::newRow("eMMC probe page") << 1 << false << 0 << false << true << true;
    QTest::newRow("eMMC LA on A") << 1 << false << 1 << false << false << false;
    QTest::newRow("eMMC LA on B") << 1 << false << 2 << false << true << false;
    QTest::newRow("UHS-II LA on A") << 3 << false << 1 << false << false << false;
    QTest::newRow("NAND custom on A") << 2 << false << 0 << true << false << false;
    // Page 1 puts eMMC leads on slot A, but this NAND row with OnSlotA clear expects slot B.
    QTest::newRow("NAND custom on B") << 2 << false << 1 << false << true << false;
    // OnSlotA is set here and still slot B is expected: the flag does not count while the default
    // probe is chosen.
    QTest::newRow("NAND default probe") << 2 << true << 1 << true << true << false;
    // Without a storage kind both answers are false, even though the default probe reads as
    // chosen.
    QTest::newRow("no storage kind") << 0 << true << 0 << false << false << false;
}

void TestKDN_ChannelWidget::slotAndProbe()
{
    QFETCH(int, kind);
    QFETCH(bool, defaultProbe);
    QFETCH(int, page);
    QFETCH(bool, nandOnSlotA);
    QFETCH(bool, slotB);
    QFETCH(bool, protocolProbe);

    KDN_ChannelWidget widget;
    widget.SetProtocol(kind, QStringLiteral("Custom"));
    widget.SelectDefaultProbe(defaultProbe);
    const Map lines = Counting(0);
    widget.SetPrimaryCustomChannels(lines.constData(), page);
    // Reads the block, changes the one flag and writes it back, so the other NAND settings keep
    // their values.
    cCustNANDData nand = widget.NandProbeChannels();
    nand.SetFlag(cCustNANDData::OnSlotA, nandOnSlotA);
    widget.SetNandProbeChannels(nand);
    QCOMPARE(widget.IsDefaultProbe(), defaultProbe);
    QCOMPARE(widget.UsesSlotB(), slotB);
    QCOMPARE(widget.UsesProtocolProbe(), protocolProbe);
}

void TestKDN_ChannelWidget::sampleRate_data()
{
    QTest::addColumn<quint64>("asked");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("channels");

    QTest::newRow("2 GHz") << quint64(2000000000) << quint64(2000000000) << "2    GHz" << 20;
    QTest::newRow("1 GHz") << quint64(1000000000) << quint64(1000000000) << "1    GHz" << 20;
    QTest::newRow("500 MHz") << quint64(500000000) << quint64(500000000) << "500 MHz" << 40;
    QTest::newRow("250 MHz") << quint64(250000000) << quint64(250000000) << "250 MHz" << 64;
    // A rate outside the list leaves the widget where it was, which is the 250 MHz that the test
    // sets just before.
    QTest::newRow("2.4 GHz is not offered") << quint64(2400000000) << quint64(250000000) << "250 MHz" << 64;
    QTest::newRow("0 is not offered") << quint64(0) << quint64(250000000) << "250 MHz" << 64;
}

void TestKDN_ChannelWidget::sampleRate()
{
    QFETCH(quint64, asked);
    QFETCH(quint64, rate);
    QFETCH(QString, shown);
    QFETCH(int, channels);

    auto widget = EmmcWidget();
    // A new widget offers 2 GHz first.
    QCOMPARE(widget->SampleRate(), quint64(2000000000));
    // Moves away from the initial 2 GHz first. Otherwise the 2 GHz row would pass even if
    // SetSampleRate did nothing, and a refused rate could not be told from the starting one.
    widget->SetSampleRate(250000000);
    widget->SetSampleRate(asked);
    QCOMPARE(widget->SampleRate(), rate);
    QCOMPARE(Child<QComboBox>(*widget, "m_cbSampleRare")->currentText(), shown);
    QCOMPARE(widget->Budget().sampleRate, rate);
    QCOMPARE(widget->Budget().channels, channels);
}

void TestKDN_ChannelWidget::nandDecodeNeedsARateBelowTwoGHz()
{
    auto widget = EmmcWidget();
    // The rate comes first because a new widget starts at 2 GHz, where the NAND decode cannot be
    // chosen.
    widget->SetSampleRate(500000000);
    widget->SetSecondarySelection(true, 0);
    // The button names count from 1 and the choices from 0: m_LA_Decode_1 is choice 0 and
    // m_LA_Decode_2 is choice 1.
    auto *nand = Child<QRadioButton>(*widget, "m_LA_Decode_1");
    auto *io = Child<QRadioButton>(*widget, "m_LA_Decode_2");
    QCOMPARE(nand->text(), QStringLiteral("NAND Flash"));
    QCOMPARE(io->text(), QStringLiteral("I/O"));
    QVERIFY(Child<QRadioButton>(*widget, "m_LA_Decode_3")->isHidden());
    QCOMPARE(Child<QPushButton>(*widget, "m_LA_Decode_1Btn")->text(), QStringLiteral("NAND channel"));

    // Raising the rate disables the NAND button and moves the selection to I/O by itself, so the
    // choice reads 1 without a further call.
    widget->SetSampleRate(2000000000);
    QVERIFY(!nand->isEnabled());
    QVERIFY(io->isChecked());
    int choice = -1;
    QVERIFY(widget->SecondarySelection(&choice));
    QCOMPARE(choice, 1);
    // The I/O choice's caption: the LA record's first two channels.
    auto *ioButton = Child<QPushButton>(*widget, "m_LA_Decode_2Btn");
    QCOMPARE(ioButton->text(), QStringLiteral("Ch[A0] Ch[A1] "));
    QVERIFY(ioButton->isEnabled());
    QCOMPARE(Child<QPushButton>(*widget, "m_LA_Decode_1Btn")->text(), QStringLiteral("..."));

    // Lowering the rate again offers NAND but does not bring the earlier choice back; I/O stays
    // checked.
    widget->SetSampleRate(500000000);
    QVERIFY(nand->isEnabled());
    QVERIFY(io->isChecked());
}

// The return value says whether the secondary group is on, and the out parameter which choice is
// checked, with 3 for none. The two are independent, so callers have to look at both.
void TestKDN_ChannelWidget::noSecondaryChoiceReadsThree()
{
    auto widget = EmmcWidget();
    int choice = -1;
    QVERIFY(!widget->SecondarySelection(&choice));
    QCOMPARE(choice, 3);
    // There is no choice 7: the group turns on, but nothing is checked and the choice reads 3.
    widget->SetSecondarySelection(true, 7);
    QVERIFY(widget->SecondarySelection(&choice));
    QCOMPARE(choice, 3);
    // The group is off, yet the choice is still stored and reads back as 1.
    widget->SetSecondarySelection(false, 1);
    QVERIFY(!widget->SecondarySelection(&choice));
    QCOMPARE(choice, 1);
}

void TestKDN_ChannelWidget::thresholds()
{
    auto widget = EmmcWidget();
    const Map lines = Counting(0);
    // The primary threshold is the chosen page's record's.
    for (int page = 0; page < 3; ++page) {
        widget->SetPrimaryCustomChannels(lines.constData(), page);
        QCOMPARE(widget->PrimaryThreshold(), 1600);
        // A different value per page: if the pages shared one threshold, the next loop would read
        // 902 for all three. The 1600 checked before each write shows that earlier pages' writes
        // did not spill over.
        widget->SetPrimaryThreshold(qint16(900 + page));
    }
    for (int page = 0; page < 3; ++page) {
        widget->SetPrimaryCustomChannels(lines.constData(), page);
        QCOMPARE(widget->PrimaryThreshold(), 900 + page);
    }
    // Page 5 has no record behind it, so the threshold reads 0 instead of another page's value.
    widget->SetPrimaryCustomChannels(lines.constData(), 5);
    QCOMPARE(widget->PrimaryThreshold(), 0);

    // The secondary threshold: the NAND decode block's for choice 0, the
    // LA record's for the I/O lines.
    widget->SetSampleRate(500000000);
    widget->SetSecondarySelection(true, 0);
    // SetThreshold and Threshold act on the record of the current choice, so the selection must be
    // made before either call.
    widget->SetThreshold(1200);
    QCOMPARE(widget->NandDecodeChannels().Int(cCustNANDData::Threshold), 1200);
    // Switching to I/O shows the LA record's untouched 1600, not the 1200 just written to the NAND
    // block.
    widget->SetSecondarySelection(true, 1);
    QCOMPARE(widget->Threshold(), 1600);
    widget->SetThreshold(-300);
    QCOMPARE(widget->LaChannels().head.iThreshold, -300);
    QCOMPARE(widget->Threshold(), -300);
    // Going back finds 1200 again: the -300 went to the LA record alone.
    widget->SetSecondarySelection(true, 0);
    QCOMPARE(widget->Threshold(), 1200);
}

void TestKDN_ChannelWidget::channelMasks()
{
    auto widget = EmmcWidget();
    LaChannelRecord la = widget->LaChannels();
    // Replaces the record's own channels with 255, the unconnected mark, so that the expected mask
    // follows from the three entries set below.
    for (quint16 &c : la.u16Map)
        c = 255;
    la.u16Map[0] = 3;
    la.u16Map[31] = 63;
    // The bit is the channel modulo 64: 69 gives bit 5.
    la.u16Map[7] = 64 + 5; // reaches bit 5
    widget->SetLaChannels(la);
    QCOMPARE(widget->LaChannelMask(), (quint64(1) << 3) | (quint64(1) << 63) | (quint64(1) << 5));

    cCustNANDData nand;
    SetDefaultNandDecodeChannels(nand);
    widget->SetNandDecodeChannels(nand);
    QCOMPARE(widget->NandDecodeChannelMask(), NandChannelMask(nand));
    // Two empty masks would also be equal, so the comparison above needs this check to mean
    // something.
    QVERIFY(widget->NandDecodeChannelMask() != 0);
}

// Bits first to last of a mask.
quint64 Bits(int first, int last)
{
    // Both ends count: Bits(23, 31) sets nine bits. A first above last gives 0, and last must not
    // pass 63, where the shift would be undefined.
    quint64 mask = 0;
    for (int c = first; c <= last; ++c)
        mask |= quint64(1) << c;
    return mask;
}

void TestKDN_ChannelWidget::decodeRecords_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<int>("page");
    QTest::addColumn<Map>("read");
    QTest::addColumn<quint64>("mask");

    // Set: lines on 40-61, the last line unconnected. Read into a map of 7s.
    Map given = Counting(40);
    // Entry 22 would be channel 62; as 255 it adds no bit, which is why the expected masks end at
    // 61.
    given[22] = 255;
    Map sdProbe(ProbeLines::kMapEntries, 7);
    // The SD probe page answers with these six channels in entries 0 to 5, whatever was set; the
    // 7s from entry 6 on show that the read stops there.
    const quint16 sd[] = {50, 51, 48, 49, 53, 52};
    std::copy(std::begin(sd), std::end(sd), sdProbe.begin());
    const Map untouched(ProbeLines::kMapEntries, 7);
    // The leads' records keep entries 23-31 of their 0-31 map.
    const quint64 leads = Bits(40, 61) | Bits(23, 31);

    // The SD probe's record is not written: its empty map (channel 0) stays.
    QTest::newRow("SD probe page: the probe's fixed lines") << false << 0 << sdProbe << quint64(1);
    QTest::newRow("SD leads on slot A") << false << 1 << given << leads;
    QTest::newRow("SD leads on slot B") << false << 2 << given << leads;
    // Pages outside 0 to 2 still read back as the number given, but the map stays untouched and
    // the mask is 0.
    QTest::newRow("SD unknown page reads nothing") << false << 5 << untouched << quint64(0);
    QTest::newRow("SD negative page reads nothing") << false << -1 << untouched << quint64(0);
    // Unlike the SD probe page, this page's record is written, so the given lines come back. It
    // has no entries 23 to 31, so those bits are missing from the mask.
    QTest::newRow("eMMC probe page: 23 entries") << true << 0 << given << Bits(40, 61);
    QTest::newRow("eMMC leads on slot A") << true << 1 << given << leads;
    QTest::newRow("eMMC leads on slot B") << true << 2 << given << leads;
    QTest::newRow("eMMC unknown page reads nothing") << true << 3 << untouched << quint64(0);
}

// Stores one map on the page and reads it back three ways: into a record, with a null record, and
// as a mask. SD and eMMC go through the same checks, and the rows show where they differ.
void TestKDN_ChannelWidget::decodeRecords()
{
    QFETCH(bool, emmc);
    QFETCH(int, page);
    QFETCH(Map, read);
    QFETCH(quint64, mask);

    KDN_ChannelWidget widget;
    widget.SetProtocol(KDN_ChannelWidget::NandFlash, QStringLiteral("Custom NAND"));
    ProbeChannelRecord record{};
    Map given = Counting(40);
    given[22] = 255;
    std::copy(given.begin(), given.end(), record.u16Map);
    ProbeChannelRecord out{};
    // As in the other tests, 7 marks the entries that the read does not write.
    std::fill(std::begin(out.u16Map), std::end(out.u16Map), quint16(7));
    if (emmc) {
        widget.SetEmmcDecodeChannels(record, page);
        QCOMPARE(widget.EmmcDecodeChannels(&out), page);
        // With a null record the call just reports the page, which a caller can use to ask for the
        // page alone.
        QCOMPARE(widget.EmmcDecodeChannels(nullptr), page);
        QCOMPARE(widget.EmmcDecodeChannelMask(), mask);
    } else {
        widget.SetSdDecodeChannels(record, page);
        QCOMPARE(widget.SdDecodeChannels(&out), page);
        QCOMPARE(widget.SdDecodeChannels(nullptr), page);
        QCOMPARE(widget.SdDecodeChannelMask(), mask);
    }
    QCOMPARE(Lines(out.u16Map), read);
}

void TestKDN_ChannelWidget::withoutCustomWiringTheDefaultProbeStays()
{
    KDN_ChannelWidget widget;
    auto *group = Child<QGroupBox>(widget, "m_PACh_Grp");
    // Taken before SetProtocol, which shrinks the group by 55 once the custom wiring's controls
    // are hidden.
    const int height = group->height();
    // The empty name is what says that there is no custom wiring: the radio button and its channel
    // button disappear.
    widget.SetProtocol(KDN_ChannelWidget::UhsII, QString());
    // The widget is not shown in this test, so isVisible() would be false for all its children;
    // isHidden() tells which ones were hidden on purpose.
    QVERIFY(Child<QRadioButton>(widget, "m_CustomChannel")->isHidden());
    QVERIFY(Child<QPushButton>(widget, "m_PACustBtn")->isHidden());
    QCOMPARE(group->height(), height - 55);
    QCOMPARE(Child<QRadioButton>(widget, "m_DefaultChannel")->text(), QStringLiteral("SD 4 Probe"));
    // The request is ignored, since the default probe is the one wiring left.
    widget.SelectDefaultProbe(false);
    QVERIFY(widget.IsDefaultProbe());
    QVERIFY(Child<QRadioButton>(widget, "m_LA_Decode_3")->isHidden());
    QVERIFY(Child<QPushButton>(widget, "m_LA_Decode_3Btn")->isHidden());

    // eMMC keeps its custom wiring, named by the page.
    auto emmc = EmmcWidget();
    QCOMPARE(Child<QRadioButton>(*emmc, "m_CustomChannel")->text(), QStringLiteral("Custom eMMC"));
    QCOMPARE(Child<QRadioButton>(*emmc, "m_DefaultChannel")->text(), QStringLiteral("eMMC Probe"));
    emmc->SelectDefaultProbe(false);
    QVERIFY(!emmc->IsDefaultProbe());
    QVERIFY(Child<QPushButton>(*emmc, "m_PACustBtn")->isEnabled());
    QVERIFY(Child<QPushButton>(*emmc, "m_InfoBtn")->isHidden());
    emmc->ShowInfoButton();
    QVERIFY(!Child<QPushButton>(*emmc, "m_InfoBtn")->isHidden());
}

void TestKDN_ChannelWidget::probePictures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("primary");   // picture index: 0 LA, 1 eMMC, 2 NAND, 3 SD 4, 4 SD 3.0
    QTest::addColumn<int>("secondary");
    QTest::addColumn<int>("chosen");    // the choice the widget reports

    // UHS-II keeps its NAND decode at 2 GHz (its lanes leave slot B free).
    QTest::newRow("UHS-II NAND decode at 2 GHz") << 3 << quint64(2000000000) << 0 << 3 << 2 << 0;
    QTest::newRow("UHS-II I/O lines") << 3 << quint64(500000000) << 1 << 3 << 0 << 1;
    // The asked choice 0 is refused at this rate, so both the reported choice and the picture
    // change to those of the I/O lines.
    QTest::newRow("eMMC NAND decode at 2 GHz becomes I/O") << 1 << quint64(2000000000) << 0 << 1 << 0 << 1;
    QTest::newRow("eMMC NAND decode at 500 MHz") << 1 << quint64(500000000) << 0 << 1 << 2 << 0;
    // A NAND bus has three secondary choices, SD, eMMC and I/O, so its I/O lines are choice 2,
    // where eMMC and UHS-II have them as choice 1.
    QTest::newRow("NAND with an SD decode") << 2 << quint64(1000000000) << 0 << 2 << 4 << 0;
    QTest::newRow("NAND with an eMMC decode") << 2 << quint64(1000000000) << 1 << 2 << 1 << 1;
    QTest::newRow("NAND with I/O lines") << 2 << quint64(1000000000) << 2 << 2 << 0 << 2;
}

void TestKDN_ChannelWidget::probePictures()
{
    QFETCH(int, kind);
    QFETCH(quint64, rate);
    QFETCH(int, choice);
    KDN_ChannelWidget widget;
    widget.SetProtocol(kind, kind == KDN_ChannelWidget::UhsII ? QString() : QStringLiteral("Custom"));
    QTEST(widget.PrimaryPicture(), "primary");
    auto *secondView = Child<QGraphicsView>(widget, "m_ProbeImg_2nd");
    QVERIFY(secondView->isHidden());
    QVERIFY(!secondView->isEnabled());
    widget.SetSampleRate(rate);
    // Selecting through the setter already shows the view; the click emitted below is what moves a
    // choice that the rate does not allow.
    widget.SetSecondarySelection(true, choice);
    QVERIFY(!secondView->isHidden());
    // The user's click on the group weighs the choice against the rate.
    emit Child<QGroupBox>(widget, "m_cbLAMode")->clicked(true);
    QTEST(widget.SecondaryPicture(), "secondary");
    int chosen = -1;
    QVERIFY(widget.SecondarySelection(&chosen));
    QTEST(chosen, "chosen");
    // The view shows the picture itself.
    QCOMPARE(Child<QGraphicsView>(widget, "m_ProbeImg")->scene()->items().size(), 1);
    QCOMPARE(secondView->scene()->items().size(), 1);

    // Turning the group off hides the secondary picture.
    emit Child<QGroupBox>(widget, "m_cbLAMode")->clicked(false);
    QVERIFY(secondView->isHidden());
    // UHS-II's default probe shows the SD probe again when chosen.
    if (kind == KDN_ChannelWidget::UhsII) {
        Child<QRadioButton>(widget, "m_DefaultChannel")->click();
        QCOMPARE(widget.PrimaryPicture(), 3);
    }
}

LUMIDEX_TEST_MAIN(TestKDN_ChannelWidget)
#include "TestKDN_ChannelWidget.moc"
