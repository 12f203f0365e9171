// The SD 3.0 / SDIO filter panel offscreen, over the module's real filter:
// the form, the block FilterApply writes, what FilterUpdate2UI brings back
// from a stored block (a damaged one too), the category boxes, the block
// lock against a running hide pass, a translated panel, and the rows the
// filter hides after an apply.

#include "ProtocolBusFixture.h"
#include "SDRecordNotation.h"
#include "StorageFilterPanelText.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SDTexts.h"
#include "protocol/sd30/core/cSD30Filter.h"
#include "protocol/sd30/core/cSD30Param.h"
#include "protocol/sd30/ui/SD30FilterWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace SD30Layout;
namespace Block = ProtocolConfigBlock;

namespace {
using namespace StorageFilterPanel;

// The five lists as the block holds them, by their slots and counts.
const StoredList kLists[] = {
    {"commands", kCommandListOffset, kCommandCountOffset},
    {"responses", kResponseListOffset, kResponseCountOffset},
    {"data", kDataListOffset, kDataCountOffset},
    {"errors", kErrorListOffset, kErrorCountOffset},
    {"others", kOthersListOffset, kOthersCountOffset},
};

// Every box of the panel, in form order.
const char *const kBoxNames[] = {"cbDataAll", "cbWr",        "cbRd",      "cbRespAll", "cbResp1",
                                 "cbResp2",   "cbResp3",     "cbResp6",   "cbResp7",   "cbResp1b",
                                 "cbErrAll",  "cbCRC7",      "cbCRC16",   "cbOthers",  "cbBz",
                                 "cbVcc",     "cbInterrupt", "cbReadWait"};

// The five lists as "commands|responses|data|errors|others".
QString ListsText(const quint8 *block)
{
    // Binds the shared helper to this panel's five lists. Four bars separate five lists, so a
    // block with nothing stored reads "||||", and a lone R1 reads "|[R1]|||".
    return StorageFilterPanel::ListsText(block, kLists);
}

// The update tests name a list by the first word of its kLists entry, such as "data". A new entry
// needs its own name there before a test row can use it.
const StoredList &ListNamed(const QString &name)
{
    return StorageFilterPanel::ListNamed(kLists, name);
}

// The result is ordered: checked command rows first, then boxes in kBoxNames order. Expected lists
// in the tests have to follow that order, not the order in which items were checked. The category
// boxes are in kBoxNames too, so one that is on appears in the result beside its members.
QStringList Checked(QWidget *panel)
{
    return StorageFilterPanel::Checked(panel, kBoxNames);
}

// A module of the program with the SD filter and, when asked, its panel.
struct Fixture : ProtocolBusFixture
{
    Fixture() : ProtocolBusFixture(kReportedId) {}
    // The cast holds because the constructor selects the SD module by its reported id. With
    // another id in the constructor the filter would be of another type.
    cSD30Filter *Filter() { return static_cast<cSD30Filter *>(module.Filter()); }
    // The pointer leads into the live block and takes no lock. That is enough for tests that read
    // on the thread that wrote; with a second thread at work, the block lock has to be held or the
    // thread waited for.
    quint8 *BlockBytes() { return Filter()->Block(); }
    // The panel is made without a parent, so the returned pointer is its only owner. It writes to
    // this fixture's module, which is why the tests declare the panel after the Fixture: it is
    // then destroyed first.
    std::unique_ptr<cCommonFilterDlg> Panel()
    {
        return std::unique_ptr<cCommonFilterDlg>(ProtocolModule_CreateFilterWidget(&module, 0));
    }
    // A stored block, enabled, with the given lists, loaded into the filter.
    bool Load(const std::function<void(quint8 *)> &fill, bool enabled = true)
    {
        // Zero filling makes every list start with count 0 and empty slots, so a test stores only
        // the list it is about.
        QByteArray block(kFilterSize, '\0');
        auto *b = reinterpret_cast<quint8 *>(block.data());
        // The block begins with its own size. Loading refuses a block whose stored size or real
        // length differs, as blockOfAnotherSizeIsRefused shows.
        Block::Write<qint32>(b, 0, kFilterSize);
        // Byte 4 switches the filter on. With 0 here the lists are still loaded, but
        // FilterUpdate2UI leaves the panel as it is.
        b[4] = enabled ? 1 : 0;
        // The caller's changes come after the header, so they could also replace the size or the
        // on byte.
        fill(b);
        return ProtocolModule_LoadFilterBlock(&module, block.constData(), block.size());
    }
    // The traffic of the filter test of the module: CMD13, R1, CMD55, R1,
    // ACMD13, R1, CMD55, R1, ACMD06, R1, CMD12, R1b, CMD17, R1, a read
    // block with a CRC16 error, CMD14 Reserved, a supply row.
    void Capture()
    {
        auto *param = static_cast<cSD30Param *>(module.Param());
        param->SetSampleRate(SDRecordNotation::kSampleRate);
        param->SetVccIndex(1);
        // The 17 words give 17 rows, in this order. The same word C13 appears twice: the first
        // gives CMD13, the second follows C55 and gives ACMD13. C6 after C55 likewise gives
        // ACMD06. The read block carries a CRC16 error, so both the Read box and the CRC16 box can
        // hide that one row.
        Run(SDRecordNotation::Words(QStringLiteral("C13:0 R1:0 C55:0 R1:0 C13:0 R1:0 C55:0 R1:0 C6:2 R1:0 "
                                                   "C12:0 R1b:0 C17:0 R1:0 D520:e3 C14:0 vcc1=3379")));
    }
};

// Translates the panel's texts in its context, as a language file would.
class PanelTranslator : public QTranslator
{
public:
    // A translator with no language file loaded calls itself empty. This one has its texts in
    // code, so it has to answer false.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Only the panel's own context is translated. A null string tells Qt that there is no
        // translation here, and it falls back to the source text, so texts from other contexts
        // stay English.
        if (std::strcmp(context, "SD30FilterWidget") != 0)
            return QString();
        const QString text = QString::fromLatin1(source);
        if (text == QLatin1String("Read"))
            return QStringLiteral("Lesen");
        if (text == QLatin1String("R1"))
            return QStringLiteral("Antwort R1");
        if (text == QLatin1String("READ_WAIT"))
            return QStringLiteral("Warten beim Lesen (READ_WAIT)");
        return QString();
    }
};
} // namespace

// Each test builds its own fixture, and with it its own module and filter block, so the tests do
// not depend on their order. Most go one of two ways: check items, apply and read the block; or
// load a block, update and read the panel. The last test goes on to the rows that a filter leaves
// visible.
class TestSD30FilterWidget : public QObject
{
    Q_OBJECT
private slots:
    void moduleCreatesThePanel();
    void form();
    void checkedItemsAreStoredAndRestored();
    // Qt Test calls a slot once for each row that the slot of the same name with _data adds, so
    // the two must keep matching names and column types.
    void applyWrites_data();
    void applyWrites();
    void updateRestores_data();
    void updateRestores();
    void updateKeepsCheckedRowsAndLeavesCategoriesOff();
    void disabledBlockLeavesThePanel_data();
    void disabledBlockLeavesThePanel();
    void categoryBoxes_data();
    void categoryBoxes();
    void commandListButtons();
    void changedFlags();
    void blockWritesWaitForTheLock_data();
    void blockWritesWaitForTheLock();
    void storesEnglishUnderATranslation();
    void blockOfAnotherSizeIsRefused();
    void appliedPanelHidesRows_data();
    void appliedPanelHidesRows();
};

void TestSD30FilterWidget::moduleCreatesThePanel()
{
    // One row answers for 340 and, once the reported ids are active, 1340.
    ProtocolBusFixture f(kReportedId);
    // The checks below need a module that was really found for the id; without one there is no
    // filter for a panel to show.
    QVERIFY(f.selected);
    QCOMPARE(ProtocolModuleTable::RowAt(ProtocolModuleTable::FindActive(kReportedId))->protocolId, kBaseId);
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(panel);
    // A parent would delete the panel as well, and the unique_ptr here would then delete it a
    // second time.
    QVERIFY(!panel->parent());
    QCOMPARE(panel->metaObject()->className(), "SD30FilterWidget");
    // The panel does not read the block when it is made.
    QCOMPARE(Checked(panel.get()), QStringList());
}

void TestSD30FilterWidget::form()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QCOMPARE(panel->objectName(), QStringLiteral("SD30FilterWidget"));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(panel->size(), QSize(539, 758));
    QCOMPARE(panel->font().family(), QStringLiteral("Arial"));
    QCOMPARE(panel->font().pointSize(), 10);
    QVERIFY(!(panel->windowFlags() & Qt::WindowContextHelpButtonHint));
    for (const char *colour : {"rgb(201, 229, 229)", "rgb(220, 242, 242)", "rgb(202, 221, 220)",
                               "rgb(144, 185, 183)", "rgb(155, 199, 187)"})
        QVERIFY2(panel->styleSheet().contains(QLatin1String(colour)), colour);
    auto *container = Child<QWidget>(panel.get(), QStringLiteral("verticalLayoutWidget"));
    QVERIFY(container);
    QCOMPARE(container->geometry(), QRect(20, 20, 520, 740));

    QCOMPARE(Child<QLabel>(panel.get(), QStringLiteral("label_11"))->text(), QStringLiteral("CMD"));
    QCOMPARE(Child<QPushButton>(panel.get(), QStringLiteral("pbSelectAll"))->text(),
             QStringLiteral("Select All"));
    QCOMPARE(Child<QPushButton>(panel.get(), QStringLiteral("pbClearAll"))->text(),
             QStringLiteral("Clear All "));
    for (const char *line : {"line_9", "line_10", "line_11", "line_12"})
        QVERIFY2(Child<QFrame>(panel.get(), QLatin1String(line)), line);

    // The boxes in form order, with their texts.
    QStringList boxes;
    // findChildren returns the boxes in the order the form adds them. Comparing the whole list
    // therefore catches a box that is missing, added, renamed or moved.
    for (QCheckBox *box : panel->findChildren<QCheckBox *>()) {
        boxes << box->objectName() + QLatin1Char('=') + box->text();
        QVERIFY(box->isEnabled());
    }
    QCOMPARE(boxes,
             (QStringList{"cbDataAll=DATA", "cbWr=Write", "cbRd=Read", "cbRespAll=RESPONSE", "cbResp1=R1",
                          "cbResp2=R2", "cbResp3=R3", "cbResp6=R6", "cbResp7=R7", "cbResp1b=R1b",
                          "cbErrAll=Error information", "cbCRC7=CRC7", "cbCRC16=CRC16", "cbOthers=Others",
                          "cbBz=BUSY", "cbVcc=VCC", "cbInterrupt=INTERRUPT", "cbReadWait=READ_WAIT"}));

    // One user-checkable, unchecked row per command list text.
    QListWidget *list = List(panel.get());
    QCOMPARE(list->styleSheet(), QStringLiteral("background-color: rgb(201, 229, 229);"));
    // The count is checked before any row is read, because item() returns null beyond the last
    // row. With 53 rows the last index is 52.
    QCOMPARE(list->count(), 53);
    for (int i = 0; i < list->count(); ++i) {
        // The text table is tested for null at each index, so a table shorter than the list fails
        // here and not in the comparison.
        QVERIFY(SDTexts::SDCommandListTexts[i]);
        QCOMPARE(list->item(i)->text(), QLatin1String(SDTexts::SDCommandListTexts[i]));
        QVERIFY(list->item(i)->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(list->item(0)->text(), QStringLiteral("CMD00 GO_IDLE_STATE"));
    // The list writes this command with one digit, while captured rows write ACMD06. The filter
    // has to treat the two as the same command, which the restore and hide tests check.
    QCOMPARE(list->item(44)->text(), QStringLiteral("ACMD6 SET_BUS_WIDTH"));
    QCOMPARE(list->item(52)->text(), QStringLiteral("Resp without CMD"));
}

void TestSD30FilterWidget::checkedItemsAreStoredAndRestored()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    // In form order.
    const QStringList items{"CMD17 READ_SINGLE_BLOCK",
                            "ACMD41 SD_SEND_OP_COND",
                            "cbRd",
                            "cbResp1",
                            "cbResp1b",
                            "cbCRC16",
                            "cbVcc",
                            "cbReadWait"};
    // The selection takes at least one item from each of the five lists, and two from three of
    // them, so both the start of each list and the step of 16 bytes to the next slot are checked.
    Check(panel.get(), items);
    panel->FilterApply();

    const quint8 *b = f.BlockBytes();
    QCOMPARE(Block::Read<qint32>(b, 0), 3808);
    QCOMPARE(int(b[4]), 1);
    // A command is stored as the start of its row text, up to and including the first blank. The
    // blank closes the name, so the key is "CMD17 " with six characters. The words of the boxes
    // have no such blank.
    QCOMPARE(SlotText(b, 1100), QStringLiteral("CMD17 "));
    QCOMPARE(SlotText(b, 1116), QStringLiteral("ACMD41 "));
    QCOMPARE(SlotText(b, 3500), QStringLiteral("R1"));
    QCOMPARE(SlotText(b, 3516), QStringLiteral("R1b"));
    QCOMPARE(SlotText(b, 3612), QStringLiteral("Read"));
    QCOMPARE(SlotText(b, 3660), QStringLiteral("CRC16"));
    QCOMPARE(SlotText(b, 3708), QStringLiteral("VCC"));
    QCOMPARE(SlotText(b, 3724), QStringLiteral("READ_WAIT"));
    // The counts do not follow the order of the lists. In list order the last two would be 1 for
    // the errors (CRC16) and 2 for the others (VCC, READ_WAIT), but 3800 holds 2 and 3804 holds 1.
    // The five counts of four bytes each end at 3808, the size of the block.
    QCOMPARE(Block::Read<qint32>(b, 3788), 2);
    QCOMPARE(Block::Read<qint32>(b, 3792), 2);
    QCOMPARE(Block::Read<qint32>(b, 3796), 1);
    QCOMPARE(Block::Read<qint32>(b, 3800), 2);
    QCOMPARE(Block::Read<qint32>(b, 3804), 1);

    // Cleared, the block is off with its lists; enabled again and shown
    // on a new panel, it brings back exactly the same items.
    panel->FilterClear();
    // FilterClear only switches the block off and unchecks the panel; the stored lists stay. The
    // steps below depend on that, since they restore the items from the same block.
    QCOMPARE(int(b[4]), 0);
    QCOMPARE(Checked(panel.get()), QStringList());
    // Setting the byte directly brings the block back without an apply, which would write the
    // lists anew from the now empty panel.
    f.BlockBytes()[4] = 1;
    // A new panel starts with nothing checked, so whatever is checked after the update can only
    // have come from the block.
    panel = f.Panel();
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), items);
}

void TestSD30FilterWidget::applyWrites_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("lists");
    QTest::addColumn<int>("enabled");

    // Applying an empty panel also switches the block off, so the on byte follows from whether
    // anything is checked.
    QTest::newRow("nothing checked") << QStringList{} << "||||" << 0;
    // VCC is stored before BUSY, although the BUSY box comes first in the form. The storing order
    // is fixed by neither the form nor the order of checking.
    QTest::newRow("every other event: four, the fifth slot empty")
        << QStringList{"cbReadWait", "cbInterrupt", "cbBz", "cbVcc"}
        << "||||[VCC],[BUSY],[INTERRUPT],[READ_WAIT]" << 1;
    QTest::newRow("Read before Write") << QStringList{"cbWr", "cbRd"} << "||[Read],[Write]||" << 1;
    QTest::newRow("responses in box order")
        << QStringList{"cbResp1b", "cbResp7", "cbResp6", "cbResp3", "cbResp2", "cbResp1"}
        << "|[R1],[R2],[R3],[R6],[R7],[R1b]|||" << 1;
    QTest::newRow("CRC errors") << QStringList{"cbCRC16", "cbCRC7"} << "|||[CRC7],[CRC16]|" << 1;
    QTest::newRow("rows in list order, each up to its first blank")
        << QStringList{"Resp without CMD", "Reserved ", "ACMD6 SET_BUS_WIDTH", "CMD48 READ_EXTR_SINGLE ",
                       "CMD00 GO_IDLE_STATE"}
        << "[CMD00 ],[CMD48 ],[ACMD6 ],[Reserved ],[Resp ]||||" << 1;
    // The category box itself leaves no entry. Only the two members it checks are written.
    QTest::newRow("a category box checks its group") << QStringList{"cbErrAll"} << "|||[CRC7],[CRC16]|" << 1;
}

void TestSD30FilterWidget::applyWrites()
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
    QCOMPARE(Block::Read<qint32>(b, 0), kFilterSize);
    // Nothing beyond the counted slots: the fifth other slot, the list ends.
    QCOMPARE(SlotText(b, kOthersListOffset + 4 * 16), QString());
}

void TestSD30FilterWidget::updateRestores_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("checked");

    // Rows by the filter's key rule: a key names rows where a name starts.
    QTest::newRow("CMD13 is not ACMD13")
        << "commands" << QStringList{"CMD13 "} << 1 << QStringList{"CMD13 SEND_STATUS"};
    QTest::newRow("CMD23 is not ACMD23")
        << "commands" << QStringList{"CMD23 "} << 1 << QStringList{"CMD23 SET_BLOCK_COUNT"};
    QTest::newRow("CMD42 is not ACMD42")
        << "commands" << QStringList{"CMD42 "} << 1 << QStringList{"CMD42 LOCK_UNLOCK"};
    QTest::newRow("ACMD13") << "commands" << QStringList{"ACMD13 "} << 1 << QStringList{"ACMD13 SD_STATUS"};
    // Both spellings must find the one ACMD6 row: the panel stores "ACMD6 ", while the captured
    // rows say ACMD06.
    QTest::newRow("the panel's ACMD6")
        << "commands" << QStringList{"ACMD6 "} << 1 << QStringList{"ACMD6 SET_BUS_WIDTH"};
    QTest::newRow("ACMD06 as the rows write it")
        << "commands" << QStringList{"ACMD06 "} << 1 << QStringList{"ACMD6 SET_BUS_WIDTH"};
    // The digits 06 also occur in ACMD06, so a search for the key anywhere in the name would check
    // the wrong row as well.
    QTest::newRow("CMD06 does not touch ACMD6")
        << "commands" << QStringList{"CMD06 "} << 1 << QStringList{"CMD06 SWITCH_FUNC"};
    QTest::newRow("Reserved") << "commands" << QStringList{"Reserved "} << 1 << QStringList{"Reserved "};
    QTest::newRow("Resp") << "commands" << QStringList{"Resp "} << 1 << QStringList{"Resp without CMD"};
    // Boxes by equality with their words.
    QTest::newRow("r1 checks nothing") << "responses" << QStringList{"r1"} << 1 << QStringList{};
    QTest::newRow("R1b checks the sixth")
        << "responses" << QStringList{"R1b"} << 1 << QStringList{"cbResp1b"};
    QTest::newRow("R1 is not R1b") << "responses" << QStringList{"R1"} << 1 << QStringList{"cbResp1"};
    QTest::newRow("every response") << "responses" << QStringList{"R7", "R6", "R3", "R2", "R1", "R1b"} << 6
                                    << QStringList{"cbResp1", "cbResp2", "cbResp3",
                                                   "cbResp6", "cbResp7", "cbResp1b"};
    QTest::newRow("Write and Read") << "data" << QStringList{"Read", "Write"} << 2
                                    << QStringList{"cbWr", "cbRd"};
    QTest::newRow("CRC7 and CRC16") << "errors" << QStringList{"CRC16", "CRC7"} << 2
                                    << QStringList{"cbCRC7", "cbCRC16"};
    QTest::newRow("every other event") << "others" << QStringList{"READ_WAIT", "INTERRUPT", "BUSY", "VCC"}
                                       << 4 << QStringList{"cbBz", "cbVcc", "cbInterrupt", "cbReadWait"};
    QTest::newRow("the multi-block key of another bus checks nothing")
        << "data" << QStringList{"SC=1 "} << 1 << QStringList{};
    // Damaged blocks: the count within the slots, an entry within 15
    // characters, empty entries skipped.
    QTest::newRow("count 0x7fffffff, the slots only")
        << "others" << QStringList{"VCC", "BUSY", "", "", "READ_WAIT"} << 0x7fffffff
        << QStringList{"cbBz", "cbVcc", "cbReadWait"};
    // The data list has (3660 - 3612) / 16 = 3 slots. A reader that trusted the count of 150 would
    // run on into the errors, the others and the counts.
    QTest::newRow("count beyond the slots of a short list")
        << "data" << QStringList{"Read", "Write", "Read"} << 150 << QStringList{"cbWr", "cbRd"};
    // The 150 empty entries fill the command list completely, 1100 + 150 * 16 = 3500, so the next
    // entry lands in the first response slot. If the count of 151 were followed, the "Reserved "
    // row would be checked; the expected result is that nothing is.
    QStringList pastTheSlots;
    for (int i = 0; i < kCommandListSlots; ++i)
        pastTheSlots << QString();
    pastTheSlots << QStringLiteral("Reserved "); // the first response slot
    QTest::newRow("count 151, one past the command slots")
        << "commands" << pastTheSlots << 151 << QStringList{};
    // A negative count means an empty list, even though the first slot holds a valid word.
    QTest::newRow("count -5") << "responses" << QStringList{"R1"} << -5 << QStringList{};
    QTest::newRow("count below the entries")
        << "errors" << QStringList{"CRC7", "CRC16"} << 1 << QStringList{"cbCRC7"};
    // The first entry fills all 16 bytes and leaves no room for a zero. Reading stops after 15
    // characters, at "CMD17 READ_SING", which still begins the row's name. Reading on would join
    // it with the CMD24 entry, and neither row would be found.
    QTest::newRow("a key without its zero byte")
        << "commands" << QStringList{"CMD17 READ_SINGL", "CMD24 "} << 2
        << QStringList{"CMD17 READ_SINGLE_BLOCK", "CMD24 WRITE_BLOCK"};
    // Here the cut to 15 characters gives "READ_WAITREAD_W". Boxes need an equal word, not just an
    // equal start, so READ_WAIT stays unchecked and only VCC is restored.
    QTest::newRow("a word without its zero byte")
        << "others" << QStringList{"READ_WAITREAD_WA", "VCC"} << 2 << QStringList{"cbVcc"};
}

void TestSD30FilterWidget::updateRestores()
{
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    QFETCH(int, count);
    QFETCH(QStringList, checked);
    Fixture f;
    // Loading accepts the damaged blocks too, because their size is right. The limits on counts
    // and entries therefore have to be kept where the lists are read.
    QVERIFY(f.Load([&](quint8 *b) { Store(b, ListNamed(list), entries, count); }));
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), checked);
}

void TestSD30FilterWidget::updateKeepsCheckedRowsAndLeavesCategoriesOff()
{
    Fixture f;
    QVERIFY(f.Load([](quint8 *b) {
        Store(b, ListNamed(QStringLiteral("data")), {"Write", "Read"}, 2);
        Store(b, ListNamed(QStringLiteral("commands")), {"CMD55 "}, 1);
    }));
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    // Three kinds of earlier state: a command row, a category box that has locked its members, and
    // a single box that the block does not name.
    Check(panel.get(), {"CMD02 ALL_SEND_CID", "cbOthers", "cbResp2"});
    panel->FilterUpdate2UI();
    // Rows checked before stay; the boxes are the block's; no category box
    // is on although all of DATA came back.
    QCOMPARE(Checked(panel.get()), (QStringList{"CMD02 ALL_SEND_CID", "CMD55 APP_CMD", "cbWr", "cbRd"}));
    // A category box that is on locks its members. The update turns Others off, so its four boxes
    // must be free again, and the two DATA boxes must not be locked just because both are checked.
    for (const char *name : {"cbBz", "cbVcc", "cbInterrupt", "cbReadWait", "cbWr", "cbRd"})
        QVERIFY2(Box(panel.get(), QLatin1String(name))->isEnabled(), name);
}

void TestSD30FilterWidget::disabledBlockLeavesThePanel_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::newRow("a loaded block that is off") << false;
    QTest::newRow("FilterClear, then FilterUpdate2UI") << true;
}

void TestSD30FilterWidget::disabledBlockLeavesThePanel()
{
    QFETCH(bool, clearFirst);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    if (clearFirst) {
        Check(panel.get(), {"CMD13 SEND_STATUS", "cbResp1", "cbVcc"});
        panel->FilterApply();
        panel->FilterClear();
        // The lists survive the clear while the panel is empty. An update that ignored the on byte
        // would therefore bring all three items back.
        QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("[CMD13 ]|[R1]|||[VCC]"));
        QCOMPARE(Checked(panel.get()), QStringList());
    } else {
        // The load itself succeeds for a block that is off. R2 in the block and the items checked
        // below differ, so any influence of the block on the panel would show.
        QVERIFY(
            f.Load([](quint8 *b) { Store(b, ListNamed(QStringLiteral("responses")), {"R2"}, 1); }, false));
        Check(panel.get(), {"cbCRC7", "CMD09 SEND_CSD"});
    }
    const QStringList before = Checked(panel.get());
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), before);
}

void TestSD30FilterWidget::categoryBoxes_data()
{
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("DATA") << "cbDataAll" << QStringList{"cbWr", "cbRd"};
    QTest::newRow("RESPONSE") << "cbRespAll" << QStringList{"cbResp1", "cbResp2", "cbResp3",
                                                            "cbResp6", "cbResp7", "cbResp1b"};
    QTest::newRow("Error information") << "cbErrAll" << QStringList{"cbCRC7", "cbCRC16"};
    QTest::newRow("Others") << "cbOthers" << QStringList{"cbBz", "cbVcc", "cbInterrupt", "cbReadWait"};
}

void TestSD30FilterWidget::categoryBoxes()
{
    QFETCH(QString, toggle);
    QFETCH(QStringList, members);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QStringList others;
    for (const char *name : kBoxNames) {
        if (!members.contains(QLatin1String(name)) && toggle != QLatin1String(name))
            others << QLatin1String(name);
    }
    // The members start out mixed, the first off and the last on, so the category box has to set
    // them and cannot merely flip them.
    Box(panel.get(), members.first())->setChecked(false);
    Box(panel.get(), members.last())->setChecked(true);

    // On: every member checked and locked; the other boxes untouched.
    Box(panel.get(), toggle)->setChecked(true);
    for (const QString &m : members) {
        QVERIFY2(Box(panel.get(), m)->isChecked(), qPrintable(m));
        QVERIFY2(!Box(panel.get(), m)->isEnabled(), qPrintable(m));
    }
    // The other category boxes are among these, so the test also shows that one category does not
    // switch another.
    for (const QString &o : others) {
        QVERIFY2(!Box(panel.get(), o)->isChecked(), qPrintable(o));
        QVERIFY2(Box(panel.get(), o)->isEnabled(), qPrintable(o));
    }
    // Off: unchecked and free again.
    Box(panel.get(), toggle)->setChecked(false);
    for (const QString &m : members) {
        QVERIFY2(!Box(panel.get(), m)->isChecked(), qPrintable(m));
        QVERIFY2(Box(panel.get(), m)->isEnabled(), qPrintable(m));
    }
    // FilterClear frees the members of a category box that was on.
    Box(panel.get(), toggle)->setChecked(true);
    // Clearing must release the lock along with the check marks; otherwise the members would stay
    // disabled with no category box on to explain it.
    panel->FilterClear();
    for (const QString &m : members)
        QVERIFY2(Box(panel.get(), m)->isEnabled() && !Box(panel.get(), m)->isChecked(), qPrintable(m));
}

void TestSD30FilterWidget::commandListButtons()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QListWidget *list = List(panel.get());
    Child<QPushButton>(panel.get(), QStringLiteral("pbSelectAll"))->click();
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Checked);
    Child<QPushButton>(panel.get(), QStringLiteral("pbClearAll"))->click();
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);

    // A press flips every selected row: checked ones off, the others on.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Three selected rows cover the three states: CMD03 checked, CMD08 unchecked, CMD09 partly
    // checked. After one press only CMD08 may be checked, so a partly checked row is not turned
    // on.
    Row(panel.get(), QStringLiteral("CMD03 SEND_RELATIVE_ADDR"))->setCheckState(Qt::Checked);
    Row(panel.get(), QStringLiteral("CMD03 SEND_RELATIVE_ADDR"))->setSelected(true);
    Row(panel.get(), QStringLiteral("CMD08 SEND_IF_COND"))->setSelected(true);
    Row(panel.get(), QStringLiteral("CMD09 SEND_CSD"))->setCheckState(Qt::PartiallyChecked);
    Row(panel.get(), QStringLiteral("CMD09 SEND_CSD"))->setSelected(true);
    // The signal is emitted directly, so no mouse event changes the selection first. It names
    // CMD08 only, yet all the selected rows are handled.
    emit list->itemPressed(Row(panel.get(), QStringLiteral("CMD08 SEND_IF_COND")));
    QCOMPARE(Checked(panel.get()), QStringList{"CMD08 SEND_IF_COND"});

    // Clear All is the shared ClearCommandMarks.
    Row(panel.get(), QStringLiteral("Reserved "))->setCheckState(Qt::Checked);
    ClearCommandMarks(panel.get());
    QCOMPARE(Checked(panel.get()), QStringList());
}

void TestSD30FilterWidget::changedFlags()
{
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    QVERIFY(!panel->IsChanged());
    Row(panel.get(), QStringLiteral("CMD12 STOP_TRANSMISSION"))->setCheckState(Qt::Checked);
    QVERIFY(panel->IsChanged());
    panel->FilterApply();
    QVERIFY(!panel->IsChanged());
    Box(panel.get(), QStringLiteral("cbInterrupt"))->setChecked(true);
    QVERIFY(panel->IsChanged());
    panel->FilterClear();
    QVERIFY(!panel->IsChanged());
    // The block is off after FilterClear, so the update below leaves this box checked. The changed
    // flag must be reset all the same.
    Box(panel.get(), QStringLiteral("cbRd"))->setChecked(true);
    panel->FilterUpdate2UI();
    QVERIFY(!panel->IsChanged());
}

void TestSD30FilterWidget::blockWritesWaitForTheLock_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("FilterApply") << false;
    QTest::newRow("FilterClear") << true;
}

void TestSD30FilterWidget::blockWritesWaitForTheLock()
{
    QFETCH(bool, clear);
    Fixture f;
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Check(panel.get(), {"CMD17 READ_SINGLE_BLOCK", "cbResp1"});
    // For the clear case the block is filled and switched on first, so that clearing changes it.
    // In the other case the unapplied choice is the change. Either way a write that did not wait
    // would make the reader's two copies differ.
    if (clear)
        panel->FilterApply();
    else
        Check(panel.get(), {"cbCRC7"});

    // A reader holds the block's lock, as a hide pass's prepare does, and
    // looks at the block twice; the panel's write has to wait for it.
    QSemaphore locked;
    QByteArray first;
    QByteArray second;
    cSD30Filter *filter = f.Filter();
    std::unique_ptr<QThread> reader(QThread::create([&] {
        QMutexLocker lock(&filter->BlockLock());
        first = QByteArray(reinterpret_cast<const char *>(filter->Block()), kFilterSize);
        // Released only after the lock is held and the first copy taken, so the panel's write
        // cannot start before the reader owns the block.
        locked.release();
        // The pause keeps the lock long enough for the main thread to reach its write. Without it
        // both copies could be taken before the write was tried, and the test would pass without
        // proving anything.
        QThread::msleep(300);
        second = QByteArray(reinterpret_cast<const char *>(filter->Block()), kFilterSize);
    }));
    reader->start();
    locked.acquire();
    if (clear)
        panel->FilterClear();
    else
        panel->FilterApply();
    // Waiting for the thread comes before looking at its copies, because the second one is written
    // there without any other synchronisation. The limit turns a thread that never ends into a
    // failed test.
    QVERIFY(reader->wait(5000));
    QVERIFY(first == second);
    // And then it was written.
    QCOMPARE(int(f.BlockBytes()[4]), clear ? 0 : 1);
    // Clearing keeps the lists applied earlier, so CMD17 and R1 appear in both cases. CRC7 was
    // checked only in the apply case.
    QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("[CMD17 ]|[R1]||%1|").arg(clear ? "" : "[CRC7]"));
}

void TestSD30FilterWidget::storesEnglishUnderATranslation()
{
    PanelTranslator translator;
    // The translator must be in place before the panel is made, since the texts are set then.
    QCoreApplication::installTranslator(&translator);
    Fixture f;
    f.Capture();
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    // Removed right after the panel exists, so that a failing check cannot leave it installed for
    // later tests. The checks below expect this panel to keep the texts it was made with.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(Box(panel.get(), QStringLiteral("cbRd"))->text(), QStringLiteral("Lesen"));
    QCOMPARE(Box(panel.get(), QStringLiteral("cbResp1"))->text(), QStringLiteral("Antwort R1"));
    QCOMPARE(Box(panel.get(), QStringLiteral("cbReadWait"))->text(),
             QStringLiteral("Warten beim Lesen (READ_WAIT)"));

    Check(panel.get(), {"cbRd", "cbResp1", "cbReadWait"});
    panel->FilterApply();
    // The stored words do not come from the box texts: "Lesen" would match neither the captured
    // rows nor the words that the update compares with.
    QCOMPARE(ListsText(f.BlockBytes()), QStringLiteral("|[R1]|[Read]||[READ_WAIT]"));
    // The rows named in English are hidden: every R1 and the read block.
    QCOMPARE(f.Shown(), QStringLiteral("ynynynynynyyynnyy"));
    // And the stored words check the translated boxes again.
    panel = f.Panel();
    panel->FilterUpdate2UI();
    QCOMPARE(Checked(panel.get()), (QStringList{"cbRd", "cbResp1", "cbReadWait"}));
}

void TestSD30FilterWidget::blockOfAnotherSizeIsRefused()
{
    Fixture f;
    QVERIFY(f.Load([](quint8 *b) { Store(b, ListNamed(QStringLiteral("errors")), {"CRC7"}, 1); }));
    const QByteArray before(reinterpret_cast<const char *>(f.BlockBytes()), kFilterSize);

    // A block of the other storage panel's size, and one that says 3808 but
    // is shorter: refused, the block as it was.
    QByteArray other(3776, '\0');
    Block::Write<qint32>(other.data(), 0, 3776);
    other[4] = 1;
    std::memcpy(other.data() + kResponseListOffset, "R2", 2);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    // Now the stored size is the expected one but the data is still 3776 bytes. Trusting the
    // header would mean reading past the end of the array.
    Block::Write<qint32>(other.data(), 0, kFilterSize);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QVERIFY(QByteArray(reinterpret_cast<const char *>(f.BlockBytes()), kFilterSize) == before);

    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    panel->FilterUpdate2UI();
    // The panel restores CRC7 from the block loaded first, so the refused blocks have left neither
    // the lists nor the on byte changed.
    QCOMPARE(Checked(panel.get()), QStringList{"cbCRC7"});
}

void TestSD30FilterWidget::appliedPanelHidesRows_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("shown");

    // The rows: CMD13, R1, CMD55, R1, ACMD13, R1, CMD55, R1, ACMD06, R1,
    // CMD12, R1b, CMD17, R1, a read block with a CRC16 error, CMD14
    // Reserved, a supply row.
    QTest::newRow("nothing") << QStringList{} << "yyyyyyyyyyyyyyyyy";
    QTest::newRow("CMD13 SEND_STATUS, not ACMD13") << QStringList{"CMD13 SEND_STATUS"} << "nyyyyyyyyyyyyyyyy";
    QTest::newRow("ACMD13 SD_STATUS") << QStringList{"ACMD13 SD_STATUS"} << "yyyynyyyyyyyyyyyy";
    QTest::newRow("ACMD6 SET_BUS_WIDTH hides ACMD06")
        << QStringList{"ACMD6 SET_BUS_WIDTH"} << "yyyyyyyynyyyyyyyy";
    // Checked against the same traffic, which has ACMD06 but no CMD06, so no row may go.
    QTest::newRow("CMD06 SWITCH_FUNC leaves ACMD06")
        << QStringList{"CMD06 SWITCH_FUNC"} << "yyyyyyyyyyyyyyyyy";
    QTest::newRow("Reserved ") << QStringList{"Reserved "} << "yyyyyyyyyyyyyyyny";
    // Six rows are named R1 and go; the R1b in position 12 stays, although its name starts the
    // same.
    QTest::newRow("R1 only where the whole name is R1") << QStringList{"cbResp1"} << "ynynynynynyyynyyy";
    QTest::newRow("R1b") << QStringList{"cbResp1b"} << "yyyyyyyyyyynyyyyy";
    QTest::newRow("Read") << QStringList{"cbRd"} << "yyyyyyyyyyyyyynyy";
    QTest::newRow("CRC16") << QStringList{"cbCRC16"} << "yyyyyyyyyyyyyynyy";
    // The supply reading is the last row, so only the final letter changes.
    QTest::newRow("VCC") << QStringList{"cbVcc"} << "yyyyyyyyyyyyyyyyn";
    // The category box is used here in place of its six members. CMD55 hides positions 3 and 7;
    // the responses hide the six R1 rows and the R1b.
    QTest::newRow("CMD55 and every response")
        << QStringList{"CMD55 APP_CMD", "cbRespAll"} << "ynnnynnnynynynyyy";
}

void TestSD30FilterWidget::appliedPanelHidesRows()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, shown);
    Fixture f;
    f.Capture();
    // The expected strings have one letter per record, y for shown and n for hidden, so the number
    // of records is settled before the strings are compared.
    QCOMPARE(int(f.store.records.size()), 17);
    std::unique_ptr<cCommonFilterDlg> panel = f.Panel();
    Check(panel.get(), checked);
    panel->FilterApply();
    QCOMPARE(f.Shown(), shown);
}

LUMIDEX_TEST_MAIN(TestSD30FilterWidget)
#include "TestSD30FilterWidget.moc"
