// The eMMC filter panel offscreen, over a filter holding the eMMC filter
// block: the form, the block FilterApply writes (the first block's key of
// "cbSC" among the data entries), what FilterUpdate2UI brings back from a
// stored block (a damaged one too, and the response events' "R1B"), the
// category boxes with "cbSC", and a translated panel.

#include "EMMCRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "StorageFilterPanelText.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCTexts.h"
#include "protocol/emmc/ui/EMMCFilterWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace EMMCLayout;
using namespace StorageFilterPanel;
namespace Block = ProtocolConfigBlock;

namespace {
// The order of these lines is the order in which ListsText prints the lists, split by '|', so
// "||[SC=1 ]||" reads as one entry in data and four empty lists. blockOfAnotherSizeIsLeftAlone
// also picks the responses by index 1. Moving or adding a line changes the expected strings and
// that index.
const StoredList kLists[] = {
    {"commands", kCommandListOffset, kCommandCountOffset},
    {"responses", kResponseListOffset, kResponseCountOffset},
    {"data", kDataListOffset, kDataCountOffset},
    {"errors", kErrorListOffset, kErrorCountOffset},
    {"others", kOthersListOffset, kOthersCountOffset},
};

// Every box of the panel, in form order.
const char *const kBoxNames[] = {"cbDataAll", "cbWr",    "cbRd",     "cbSC",    "cbRespAll", "cbResp1",
                                 "cbResp2",   "cbResp3", "cbResp4",  "cbResp5", "cbResp1b",  "cbErrAll",
                                 "cbCRC7",    "cbCRC16", "cbOthers", "cbVcc",   "cbBz"};

// Turns the five lists of a block into one string, so that a test compares them in a single step:
// entries stand in brackets, commas part the entries of a list, and "||||" is a block with nothing
// stored.
QString ListsText(const quint8 *block)
{
    return StorageFilterPanel::ListsText(block, kLists);
}

// Names the checked rows of the command list first, by their text, then the checked boxes in the
// order of kBoxNames. Expected lists must follow that order: "cbWr" comes before "cbRd" even where
// the block holds Read before Write.
QStringList Checked(QWidget *panel)
{
    return StorageFilterPanel::Checked(panel, kBoxNames);
}

// A filter with a block of the given size (the eMMC one by default); its
// row test is not the panel's concern.
struct BlockBytes
{
    // The size given to BlockFilter has to fit in this array, so kFilterSize + 64 is the upper
    // limit. The test with another block size passes 3808.
    quint8 bytes[kFilterSize + 64] = {};
};
// The bytes live in a base class listed before cProtocolFilter because bases are constructed in
// that order: the array exists and is zeroed when its address goes to the cProtocolFilter
// constructor. As a member of BlockFilter it would be initialised after that constructor had run.
class BlockFilter : private BlockBytes, public cProtocolFilter
{
public:
    explicit BlockFilter(int size = kFilterSize) : cProtocolFilter(nullptr, bytes, size) { ResetBlock(); }
    bool RecordPasses(const PAReportRecord &) const override { return true; }
};

// The panels work on this filter through a plain pointer, so a test declares the fixture before
// its panel; locals are destroyed in reverse order and the panel goes first.
struct Fixture
{
    BlockFilter filter;
    // Hands out the live bytes, not a copy, so a pointer taken once shows what a later FilterApply
    // or FilterClear has done.
    quint8 *BlockBytes() { return filter.Block(); }
    std::unique_ptr<cCommonFilterDlg> Panel() { return std::make_unique<EMMCFilterWidget>(&filter); }
    // A stored block, enabled, with entries in one list.
    void Load(const QString &list, const QStringList &entries, qint32 count, bool enabled = true)
    {
        // The bytes are written straight into the filter's block, without a load function that
        // could refuse them. The count is given apart from the entries so that the two can
        // disagree, as with 150 over four entries.
        quint8 *b = filter.Block();
        b[4] = enabled ? 1 : 0;
        Store(b, ListNamed(kLists, list), entries, count);
    }
};

// A module of the program on eMMC traffic, its panel made through the
// module table: a read of one block, a read of three stopped by CMD12
// (R1B), a reserved command, a write, a supply row.
struct ModuleFixture : ProtocolBusFixture
{
    // The settings come first, then the configuration build, then the traffic: the build works
    // from the settings and leaves behind what the decoder needs for the run.
    ModuleFixture() : ProtocolBusFixture(kReportedId)
    {
        module.Param()->SetSampleRate(EMMCRecordNotation::kSampleRate);
        module.Param()->Block()[kVccDetectOnOffset] = 1;
        // Channel 1 is the supply input that the "vcc1=" word of the traffic feeds; without the
        // detection byte and this channel, row 0 of the expected strings would have no source.
        Block::Write<qint32>(module.Param()->Block(), kVccChannelOffset, 1);
        // The bytes of the block are dropped; the build is called for what it leaves in the
        // module.
        QByteArray config;
        ProtocolModule_BuildConfigBlock(&module, kRunSelector, &config);
        // Fifteen words give seventeen rows, because the two reads each gain a summary row. The
        // write stands last and has none, so a word added behind it can shift or add rows in
        // appliedPanelHidesRows_data.
        Run(EMMCRecordNotation::Words(
            QStringLiteral("vcc1=3380 C17:0 R1:00000900 D512 C18:0 R1:00000900 D512 D512 D512 C12:0 "
                           "R1b:00000B00 C11:0 C24:0 R1:00000900 D512")));
    }
    // The module table returns a raw pointer, and the unique_ptr takes over its deletion. The
    // fixture must outlive the panel, since the panel writes into the filter of this module.
    std::unique_ptr<cCommonFilterDlg> Panel()
    {
        return std::unique_ptr<cCommonFilterDlg>(ProtocolModule_CreateFilterWidget(&module, 0));
    }
};

// Answers from code for four texts of the panel. Any other text gets a null string, which Qt takes
// as "no translation", so the source text is shown.
class PanelTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no file reports itself empty. This one has texts without a
    // file, so it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // The context is the class name under which the panel looks up its texts. A word such as
        // "Write" in another class keeps its source text.
        if (std::strcmp(context, "EMMCFilterWidget") != 0)
            return QString();
        const QString text = QString::fromLatin1(source);
        if (text == QLatin1String("Write"))
            return QStringLiteral("Schreiben");
        if (text == QLatin1String("R1b"))
            return QStringLiteral("Antwort R1b");
        if (text == QLatin1String("BUSY"))
            return QStringLiteral("Belegt");
        if (text == QLatin1String("Rd/Wr Data (SC > 1)"))
            return QStringLiteral("Folgeblöcke (SC > 1)");
        return QString();
    }
};
} // namespace

// Qt Test runs the slots in the order declared and feeds each test from the slot of the same name
// with "_data" added, so the two names must change together. Every row builds its own fixture, and
// no block carries over to the next.
class TestEMMCFilterWidget : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void applyWrites_data();
    void applyWrites();
    void updateRestores_data();
    void updateRestores();
    void clearedBlockIsNotShownAgain();
    void updateKeepsCheckedRowsAndLeavesCategoriesOff();
    void multiBlockBoxFollowsReadAndWrite();
    void categoryBoxes_data();
    void categoryBoxes();
    void storesEnglishUnderATranslation();
    void blockOfAnotherSizeIsLeftAlone();
    void appliedPanelHidesRows_data();
    void appliedPanelHidesRows();
};

// Pins the object names and texts the other tests look boxes up by, and the state of a fresh
// panel: everything enabled, nothing checked.
void TestEMMCFilterWidget::form()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QCOMPARE(panel->objectName(), QStringLiteral("EMMCFilterWidget"));
    QCOMPARE(panel->size(), QSize(539, 758));
    QVERIFY(!panel->parent());
    QCOMPARE(Child<QLabel>(panel.get(), QStringLiteral("label_5"))->text(), QStringLiteral("CMD"));
    for (const char *line : {"line_2", "line_5", "line", "line_6"})
        QVERIFY2(Child<QFrame>(panel.get(), QLatin1String(line)), line);

    QStringList boxes;
    // findChildren walks the object tree in order, so for boxes of one parent the expected list
    // fixes the order of their creation as well as their names.
    for (QCheckBox *box : panel->findChildren<QCheckBox *>()) {
        boxes << box->objectName() + QLatin1Char('=') + box->text();
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
    }
    QCOMPARE(boxes, (QStringList{"cbDataAll=DATA", "cbWr=Write", "cbRd=Read", "cbSC=Rd/Wr Data (SC > 1)",
                                 "cbRespAll=RESPONSE", "cbResp1=R1", "cbResp2=R2", "cbResp3=R3", "cbResp4=R4",
                                 "cbResp5=R5", "cbResp1b=R1b", "cbErrAll=Error information", "cbCRC7=CRC7",
                                 "cbCRC16=CRC16", "cbOthers=Others", "cbVcc=VCC", "cbBz=BUSY"}));

    QListWidget *list = List(panel.get());
    // Row i has to show text i of EMMCCommandListTexts. The text matters beyond its look, since
    // the stored key is cut from it.
    QCOMPARE(list->count(), 47);
    for (int i = 0; i < list->count(); ++i) {
        QCOMPARE(list->item(i)->text(), QLatin1String(EMMCTexts::EMMCCommandListTexts[i]));
        QVERIFY(list->item(i)->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    }
    // CMD17 sits in row 16, so a row index is not a command number and a key cannot be computed
    // from the row.
    QCOMPARE(list->item(16)->text(), QStringLiteral("CMD17 READ_SINGLE_BLOCK"));
    // The blank at the end belongs to the text: the key runs up to and including the first blank,
    // which gives "Reserved ".
    QCOMPARE(list->item(45)->text(), QStringLiteral("Reserved "));
    QCOMPARE(list->item(46)->text(), QStringLiteral("Resp without CMD"));
}

void TestEMMCFilterWidget::applyWrites_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("lists");
    QTest::addColumn<int>("enabled");

    // With no entry in any list the enabled byte is 0; a single entry anywhere makes it 1.
    QTest::newRow("nothing checked") << QStringList{} << "||||" << 0;
    // The box speaks of the later blocks, yet what is stored is the key of the first one. The row
    // test turns it round, as appliedPanelHidesRows_data shows.
    QTest::newRow("SC > 1 alone: the first block's key") << QStringList{"cbSC"} << "||[SC=1 ]||" << 1;
    QTest::newRow("SC > 1 with Read") << QStringList{"cbSC", "cbRd"} << "||[Read],[SC=1 ]||" << 1;
    // Read and Write together already hide the data rows of both directions, so the key would add
    // nothing and is left out.
    QTest::newRow("SC > 1 with Read and Write: no key")
        << QStringList{"cbSC", "cbWr", "cbRd"} << "||[Read],[Write]||" << 1;
    QTest::newRow("DATA checks Read and Write, SC > 1 stays off")
        << QStringList{"cbDataAll"} << "||[Read],[Write]||" << 1;
    // Checked in reverse on purpose: the entries follow the form and not the order of the clicks.
    QTest::newRow("responses in box order")
        << QStringList{"cbResp1b", "cbResp5", "cbResp4", "cbResp3", "cbResp2", "cbResp1"}
        << "|[R1],[R2],[R3],[R4],[R5],[R1b]|||" << 1;
    QTest::newRow("CRC errors") << QStringList{"cbCRC16", "cbCRC7"} << "|||[CRC7],[CRC16]|" << 1;
    QTest::newRow("VCC before BUSY") << QStringList{"cbBz", "cbVcc"} << "||||[VCC],[BUSY]" << 1;
    // "CMD17 READ_SINGLE_BLOCK" is stored as "CMD17 " and "Resp without CMD" as "Resp ". The names
    // are given backwards here to show that the list decides the order.
    QTest::newRow("rows in list order, each up to its first blank")
        << QStringList{"Resp without CMD", "Reserved ", "CMD17 READ_SINGLE_BLOCK", "CMD00 GO_IDLE_STATE"}
        << "[CMD00 ],[CMD17 ],[Reserved ],[Resp ]||||" << 1;
}

void TestEMMCFilterWidget::applyWrites()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, lists);
    QFETCH(int, enabled);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Check(panel.get(), checked);
    panel->FilterApply();
    const quint8 *b = f.BlockBytes();
    QCOMPARE(ListsText(b), lists);
    QCOMPARE(int(b[4]), enabled);
    // The size word at offset 0 must survive the write, because a block whose size does not match
    // is left alone by the panel.
    QCOMPARE(Block::Read<qint32>(b, 0), kFilterSize);
}

void TestEMMCFilterWidget::updateRestores_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("CMD17") << "commands" << QStringList{"CMD17 "} << 1
                           << QStringList{"CMD17 READ_SINGLE_BLOCK"};
    QTest::newRow("Reserved") << "commands" << QStringList{"Reserved "} << 1 << QStringList{"Reserved "};
    QTest::newRow("Resp") << "commands" << QStringList{"Resp "} << 1 << QStringList{"Resp without CMD"};
    QTest::newRow("R1b, the box's word") << "responses" << QStringList{"R1b"} << 1 << QStringList{"cbResp1b"};
    // Both spellings lead to the same box, but by exact comparison: "r1b" in the next row is not
    // accepted, so ignoring case would be a change of behaviour.
    QTest::newRow("R1B, as the events read")
        << "responses" << QStringList{"R1B"} << 1 << QStringList{"cbResp1b"};
    QTest::newRow("r1b checks nothing") << "responses" << QStringList{"r1b"} << 1 << QStringList{};
    // An entry must match a box's word as a whole here. The row test is looser and finds "R1"
    // inside "R1B" too.
    QTest::newRow("R1 is not R1b") << "responses" << QStringList{"R1"} << 1 << QStringList{"cbResp1"};
    QTest::newRow("the first block's key checks SC > 1")
        << "data" << QStringList{"SC=1 "} << 1 << QStringList{"cbSC"};
    // The blank is part of the key, and the box is checked for the exact text that FilterApply
    // stores.
    QTest::newRow("SC=1 without its blank checks nothing")
        << "data" << QStringList{"SC=1"} << 1 << QStringList{};
    QTest::newRow("Write, Read and the key")
        << "data" << QStringList{"Read", "Write", "SC=1 "} << 3 << QStringList{"cbWr", "cbRd", "cbSC"};
    QTest::newRow("VCC and BUSY") << "others" << QStringList{"BUSY", "VCC"} << 2
                                  << QStringList{"cbVcc", "cbBz"};
    // Damaged blocks: counts within the slots (150, 7, 3, 3, 3), entries
    // within 15 characters, empty entries skipped.
    QTest::newRow("data count 150, three slots")
        << "data" << QStringList{"Read", "", "Write", "SC=1 "} << 150 << QStringList{"cbWr", "cbRd"};
    // The errors have three slots, so the fourth entry lies in the first slot of the next list.
    // The count of 4 is cut to 3, three empty entries are skipped, and CRC7 is not reached.
    QTest::newRow("error count past its slots, the others' slot unread")
        << "errors" << QStringList{"", "", "", "CRC7"} << 4 << QStringList{};
    // Seven slots are read whatever the count says: R2 is found in the first, five or six empty
    // ones follow, and R3 in the eighth stays out.
    QTest::newRow("response count 0x7fffffff")
        << "responses" << QStringList{"R2", "", "", "", "", "", "", "R3"} << 0x7fffffff
        << QStringList{"cbResp2"};
    QTest::newRow("negative count") << "others" << QStringList{"VCC"} << -1 << QStringList{};
    // "CMD24 WRITE_BLOC" has 16 characters and fills its slot without a zero byte. Reading stops
    // after 15, which still finds the CMD24 row and does not run into the "CMD06 " behind it.
    QTest::newRow("a key without its zero byte") << "commands" << QStringList{"CMD24 WRITE_BLOC", "CMD06 "}
                                                 << 2 << QStringList{"CMD06 SWITCH", "CMD24 WRITE_BLOCK"};
}

void TestEMMCFilterWidget::updateRestores()
{
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(QStringList, checked);
    Fixture f;
    f.Load(list, entries, count);
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), checked);
}

// FilterClear switches the block off and unchecks the panel but keeps the entries. FilterUpdate2UI
// therefore has to look at the enabled byte first, or the cleared choice would come back.
void TestEMMCFilterWidget::clearedBlockIsNotShownAgain()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Check(panel.get(), {"CMD13 SEND_STATUS", "cbResp1", "cbSC"});
    panel->FilterApply();
    panel->FilterClear();
    // Off, with its lists kept.
    QCOMPARE(int(f.BlockBytes()[4]), 0);
    QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("[CMD13 ]|[R1]|[SC=1 ]||"));
    QCOMPARE(Checked(panel.get()), QStringList());
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), QStringList());
}

// FilterUpdate2UI treats rows and boxes differently: a checked row stays although the block lacks
// it (CMD02), while boxes are set from the block, so cbResp2 goes off. The category boxes end up
// off, even cbOthers, whose two members are both checked.
void TestEMMCFilterWidget::updateKeepsCheckedRowsAndLeavesCategoriesOff()
{
    Fixture f;
    f.Load(QStringLiteral("data"), {"Write", "Read", "SC=1 "}, 3);
    Store(f.BlockBytes(), ListNamed(kLists, QStringLiteral("others")), {"VCC", "BUSY"}, 2);
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Check(panel.get(), {"CMD02 ALL_SEND_CID", "cbErrAll", "cbResp2"});
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()),
             (QStringList{"CMD02 ALL_SEND_CID", "cbWr", "cbRd", "cbSC", "cbVcc", "cbBz"}));
    // Read and Write both hidden: "SC > 1" is checked but cannot be changed.
    QVERIFY(!Box(panel.get(), QStringLiteral("cbSC"))->isEnabled());
    // Checking cbErrAll had locked the two CRC boxes; the update that takes it off must unlock
    // them again.
    for (const char *name : {"cbWr", "cbRd", "cbVcc", "cbBz", "cbCRC7", "cbCRC16"})
        QVERIFY2(Box(panel.get(), QLatin1String(name))->isEnabled(), name);
}

// "SC > 1" can be changed unless Read and Write are both checked. DATA brings that state about in
// one click and locks all three.
void TestEMMCFilterWidget::multiBlockBoxFollowsReadAndWrite()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QCheckBox *sc = Box(panel.get(), QStringLiteral("cbSC"));
    QCheckBox *rd = Box(panel.get(), QStringLiteral("cbRd"));
    QCheckBox *wr = Box(panel.get(), QStringLiteral("cbWr"));
    QCheckBox *all = Box(panel.get(), QStringLiteral("cbDataAll"));
    sc->setChecked(true);
    rd->setChecked(true);
    QVERIFY(sc->isEnabled());
    wr->setChecked(true);
    QVERIFY(!sc->isEnabled());
    rd->setChecked(false);
    QVERIFY(sc->isEnabled());

    // DATA locks Read, Write and "SC > 1"; its check state stays.
    all->setChecked(true);
    QVERIFY(rd->isChecked() && wr->isChecked());
    QVERIFY(!rd->isEnabled() && !wr->isEnabled() && !sc->isEnabled());
    QVERIFY(sc->isChecked());
    // Taking DATA off unchecks both members, including the Write that had been checked by hand
    // before, rather than restoring the earlier state.
    all->setChecked(false);
    QVERIFY(!rd->isChecked() && !wr->isChecked());
    QVERIFY(rd->isEnabled() && wr->isEnabled() && sc->isEnabled());
    QVERIFY(sc->isChecked());
    // A check set while the box is locked still counts.
    wr->setChecked(true);
    rd->setChecked(true);
    panel->FilterApply();
    // cbSC is still checked at this point, but with Read and Write both on no "SC=1 " key is
    // stored.
    QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("||[Read],[Write]||"));
}

// The members are listed in the order of kBoxNames, because they are compared with the output of
// Checked. DATA is left to the test above: it locks cbSC without checking it.
void TestEMMCFilterWidget::categoryBoxes_data()
{
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("RESPONSE") << "cbRespAll" << QStringList{"cbResp1", "cbResp2", "cbResp3",
                                                            "cbResp4", "cbResp5", "cbResp1b"};
    QTest::newRow("Error information") << "cbErrAll" << QStringList{"cbCRC7", "cbCRC16"};
    QTest::newRow("Others") << "cbOthers" << QStringList{"cbVcc", "cbBz"};
}

void TestEMMCFilterWidget::categoryBoxes()
{
    QFETCH(QString, toggle);
    QFETCH(QStringList, members);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Box(panel.get(), toggle)->setChecked(true);
    for (const QString &m : members)
        QVERIFY2(Box(panel.get(), m)->isChecked() && !Box(panel.get(), m)->isEnabled(), qPrintable(m));
    QCOMPARE(Checked(panel.get()), QStringList{toggle} + members);
    Box(panel.get(), toggle)->setChecked(false);
    for (const QString &m : members)
        QVERIFY2(!Box(panel.get(), m)->isChecked() && Box(panel.get(), m)->isEnabled(), qPrintable(m));
}

void TestEMMCFilterWidget::storesEnglishUnderATranslation()
{
    PanelTranslator translator;
    // The panel takes its texts while it is built, so the translator is installed before that and
    // removed right after; the second panel below is built in English.
    QCoreApplication::installTranslator(&translator);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(Box(panel.get(), QStringLiteral("cbWr"))->text(), QStringLiteral("Schreiben"));
    QCOMPARE(Box(panel.get(), QStringLiteral("cbResp1b"))->text(), QStringLiteral("Antwort R1b"));
    QCOMPARE(Box(panel.get(), QStringLiteral("cbSC"))->text(), QStringLiteral("Folgeblöcke (SC > 1)"));

    Check(panel.get(), {"cbWr", "cbSC", "cbResp1b", "cbBz"});
    panel->FilterApply();
    // What is stored must not depend on the language: "Schreiben" is written as "Write", so a
    // block can be read back under another translation.
    QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("|[R1b]|[Write],[SC=1 ]||[BUSY]"));
    panel = f.Panel();
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), (QStringList{"cbWr", "cbSC", "cbResp1b", "cbBz"}));
}

void TestEMMCFilterWidget::blockOfAnotherSizeIsLeftAlone()
{
    // The SD panel's block size: the eMMC panel neither writes nor shows it.
    BlockFilter other(3808);
    // A deep copy, needed because other.Block() points to the bytes that FilterApply could change.
    const QByteArray before(reinterpret_cast<const char *>(other.Block()), 3808);
    EMMCFilterWidget panel(&other);
    Check(&panel, {"cbRd", "CMD17 READ_SINGLE_BLOCK"});
    panel.FilterApply();
    QVERIFY(QByteArray(reinterpret_cast<const char *>(other.Block()), 3808) == before);
    // Enabled and with a valid entry, the block would be shown if the panel went by its contents
    // alone; the size is the one thing left to stop it.
    other.Block()[4] = 1;
    Store(other.Block(), kLists[1], {"R2"}, 1);
    panel.FilterUpdate2UI();
    // The hand-set checks are unchanged: cbRd was not cleared and cbResp2 was not set, so the
    // update left the panel as it was.
    QCOMPARE(Checked(&panel), (QStringList{"CMD17 READ_SINGLE_BLOCK", "cbRd"}));
    // And without a filter the panel stands alone.
    EMMCFilterWidget alone(nullptr);
    alone.FilterApply();
    alone.FilterUpdate2UI();
}

void TestEMMCFilterWidget::appliedPanelHidesRows_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("shown");
    // The rows: 0 VCC, 1 the first command (no command before it), 2 its
    // R1, 3 its block, 4 summary, 5 CMD18, 6 R1, 7-9 blocks SC=1..3,
    // 10 summary, 11 CMD12, 12 R1B, 13 CMD11 Reserved, 14 CMD24, 15 R1,
    // 16 the written block.
    QTest::newRow("nothing") << QStringList{} << "yyyyyyyyyyyyyyyyy";
    // Rows 8 and 9 are blocks 2 and 3 of the CMD18 read. The first blocks in rows 3, 7 and 16
    // carry SC=1 and stay.
    QTest::newRow("SC > 1: the later blocks of a transfer") << QStringList{"cbSC"} << "yyyyyyyynnyyyyyyy";
    // Read hides rows 3 and 7 to 9. The key changes nothing further, since the blocks it would
    // hide are among them.
    QTest::newRow("SC > 1 and Read") << QStringList{"cbSC", "cbRd"} << "yyynyyynnnyyyyyyy";
    QTest::newRow("SC > 1, Read and Write") << QStringList{"cbSC", "cbRd", "cbWr"} << "yyynyyynnnyyyyyyn";
    QTest::newRow("R1b hides the R1B response") << QStringList{"cbResp1b"} << "yyyyyyyyyyyynyyyy";
    // The plain R1 responses are rows 2, 6 and 15; row 12 goes as well because "R1" is contained
    // in "R1B".
    QTest::newRow("R1 hides R1B too") << QStringList{"cbResp1"} << "yynyyynyyyyynyyny";
    QTest::newRow("Reserved") << QStringList{"Reserved "} << "yyyyyyyyyyyyynyyy";
    QTest::newRow("CMD18") << QStringList{"CMD18 READ_MULTIPLE_BLOCK"} << "yyyyynyyyyyyyyyyy";
    QTest::newRow("VCC") << QStringList{"cbVcc"} << "nyyyyyyyyyyyyyyyy";
}

void TestEMMCFilterWidget::appliedPanelHidesRows()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, shown);
    ModuleFixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    // The module table returns the common dialog type, so the class name is what proves that an
    // eMMC module gets the eMMC panel.
    QCOMPARE(panel->metaObject()->className(), "EMMCFilterWidget");
    Check(panel.get(), checked);
    panel->FilterApply();
    QCOMPARE(f.Shown(), shown);
}

LUMIDEX_TEST_MAIN(TestEMMCFilterWidget)
#include "TestEMMCFilterWidget.moc"
