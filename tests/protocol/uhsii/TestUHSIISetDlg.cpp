// The UHS-II settings page offscreen: a table of stored blocks, the clicks a
// user makes and the bytes SettingOK leaves (the data-length filter, the
// response choice, the check boxes, Default), the busy-period and voltage
// captions with their dialogs writing at once, and the legacy SD buttons
// with an editor double registered.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/UHSIIModule.h"
#include "protocol/uhsii/ui/cUHSIISetDlg.h"
#include "storage/ui/KDN_ChannelWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The module's settings with their defaults.
class PageSettings : public cUHSIIParam
{
public:
    // Makes the base's Word read callable from the tests, which check four-byte fields as unsigned
    // values.
    quint32 U32(int offset) const { return Word(offset); }
};

// Finds a descendant by object name and type, at any depth. QVERIFY and QFAIL return without a
// value and so cannot stand in a function that returns a pointer. qFatal ends the run instead, and
// callers may dereference the result unchecked.
template <typename T> T *Child(const QObject &parent, const char *name)
{
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// Reads the text the button shows now, so calling it before and after a step tells whether the
// page refreshed that caption.
QString Caption(const QObject &page, const char *button)
{
    return Child<QPushButton>(page, button)->text();
}

// Clicks `button` of the next modal dialog once it runs, after typing
// `value` into its value field when one is given.
void AnswerNextDialog(const char *button, const QString &value = QString())
{
    // A zero timer fires when an event loop next runs, here the one the modal dialog spins. It
    // therefore has to be armed before the click that opens the dialog, because that click does
    // not return until the dialog has closed.
    QTimer::singleShot(0, [button, value] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // A null string leaves the field alone, which dialogs without m_PeriodValue depend on. An
        // empty but non-null string would be typed and clear the field.
        if (!value.isNull())
            Child<QLineEdit>(*dialog, "m_PeriodValue")->setText(value);
        QTest::mouseClick(Child<QPushButton>(*dialog, button), Qt::LeftButton);
    });
}

// A step of the table: "click <name>", "combo <name> <index>" or "default".
void RunStep(cUHSIISetDlg &page, const QString &step)
{
    // value(1) gives an empty string when the step has a single word, so "default" needs no case
    // of its own here.
    const QStringList parts = step.split(QLatin1Char(' '));
    const QByteArray name = parts.value(1).toLatin1();
    if (parts[0] == QLatin1String("click")) {
        // Looked up directly and not through Child, so that a misspelt name in a row fails that
        // row by name instead of ending the whole run.
        QWidget *w = page.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w, name.constData());
        // A checkable QGroupBox is no QAbstractButton, so it is toggled through setChecked.
        // click() does nothing on a disabled button, so a row that uses the trigger group's
        // controls must first switch m_TrigOn on.
        if (auto *box = qobject_cast<QGroupBox *>(w))
            box->setChecked(!box->isChecked());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->click();
        else
            QFAIL(name.constData());
    } else if (parts[0] == QLatin1String("combo")) {
        // setCurrentIndex works on a disabled combo as well, unlike a user's click, so a row has
        // to check the length box itself if the choice is to count.
        Child<QComboBox>(page, name.constData())->setCurrentIndex(parts.value(2).toInt());
    } else if (parts[0] == QLatin1String("default")) {
        page.SettingDefault();
    } else {
        QFAIL(qPrintable(step));
    }
}

// A field: offset and bytes (1 or 4).
struct FieldValue
{
    // Byte position from the start of the settings block. A size other than 1 is handled as four
    // bytes, both when poking and when checking.
    int offset;
    int bytes;
    quint32 value;
};
using Fields = QVector<FieldValue>;

// Overwrites just the listed fields and leaves the rest at their defaults. The offsets are not
// checked against the block size, and the poking has to happen before the page is built if the
// page is to open with the values.
void Poke(quint8 *b, const Fields &fields)
{
    for (const FieldValue &f : fields) {
        if (f.bytes == 1)
            b[f.offset] = quint8(f.value);
        else
            Block::Write<quint32>(b, f.offset, f.value);
    }
}

// Stands in for the real editor. The page creates and drops the dialog inside one click, so a test
// never holds the object; it sets the answer and reads the evidence through static members, which
// outlive each instance and keep their values until a test resets them.
class FakeSdEditor : public StorageSdTrigDialog
{
public:
    static inline QByteArray opened;
    static inline QString title;
    static inline int result = 1;
    static inline QByteArray edited;
    static inline int created = 0;

    explicit FakeSdEditor(const quint8 *setting)
    {
        // This constructor copies the bytes, so the snapshot still shows what the editor was
        // opened with after the page has changed its working copy.
        opened = QByteArray(reinterpret_cast<const char *>(setting), kSettingBytes);
        ++created;
    }
    void SetTitle(const QString &t) override { title = t; }
    // Returns at once without an event loop, so no timer is needed to answer it: 1 is
    // QDialog::Accepted, 0 is Rejected.
    int exec() override { return result; }
    // Copies kSettingBytes bytes whatever the length of `edited`, so a test must fill it with at
    // least that many (twelve here) before the page accepts the editor.
    void GetTrigSetting(quint8 *setting) override { std::memcpy(setting, edited.constData(), kSettingBytes); }
};
} // namespace

// addColumn and QFETCH pass Fields through Qt's meta-type system, which does not know a vector of
// a private struct by itself. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Fields)

class TestUHSIISetDlg : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row. It drops the registered
    // editor, so sdButtonsWithoutAnEditor finds none whatever ran before it.
    void cleanup() { StorageTrigDialogs::RegisterSd(nullptr); }
    void settingOkWrites_data();
    void settingOkWrites();
    void lengthFilterOpens_data();
    void lengthFilterOpens();
    void conditionHeadsWrittenZero();
    void conditionCaptions();
    void conditionDialogsEditTheWorkingCopy();
    void busyPeriodCaptions();
    void busyDialogWritesAtOnce_data();
    void busyDialogWritesAtOnce();
    void vddCaptions();
    void defaultKeepsEnabledButtonsAndLimits();
    void sdButtonsOpenTheRegisteredEditor();
    void sdButtonsWithoutAnEditor();
    void probeWidgetLoadsAsUhsII();
    void moduleRowMakesThePage();
    void garbageBlockOpens_data();
    void garbageBlockOpens();
};

void TestUHSIISetDlg::settingOkWrites_data()
{
    // Each row gives the fields poked over the defaults, the steps taken on the open page and the
    // fields expected after OK. Offsets missing from the last column are not compared. The column
    // names must match the QFETCH variables.
    QTest::addColumn<Fields>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Fields>("after");

    QTest::newRow("defaults keep the block")
        << Fields{} << QStringList{} << Fields{{kLogDataLengthLimitOffset, 4, 0x7FFF},
                                               {kUnchangedOffset, 1, 1},
                                               {kResponseChoiceOffset, 4, 0},
                                               {kCondEnableOffset + 5, 1, 0},
                                               {kModeFlagsOffset, 1, 7},
                                               {kTriggerOnOffset, 1, 0}};
    // OK sets HighRateMode and leaves the other flag bits.
    QTest::newRow("HighRateMode set")
        << Fields{{kModeFlagsOffset, 1, 0x16}} << QStringList{} << Fields{{kModeFlagsOffset, 1, 0x17}};
    // The default limit 0x7FFF means the filter is off, and the combo then rests on 4096. Checking
    // the box without touching the combo therefore stores 4096.
    QTest::newRow("length 4096 checked") << Fields{} << QStringList{"click m_FilterPacketLenTxt"}
                                         << Fields{{kLogDataLengthLimitOffset, 4, 4096}};
    QTest::newRow("length 1 chosen") << Fields{}
                                     << QStringList{"click m_FilterPacketLenTxt", "combo m_FilterPacketLen 0"}
                                     << Fields{{kLogDataLengthLimitOffset, 4, 1}};
    // Any limit other than 0x7FFF opens with the box checked, 0 included. No entry is that small,
    // so the combo falls to its first, 1, and OK stores it.
    QTest::newRow("stored 0 stores 1") << Fields{{kLogDataLengthLimitOffset, 4, 0}} << QStringList{}
                                       << Fields{{kLogDataLengthLimitOffset, 4, 1}};
    // A limit between two entries goes down to the lower one: 3000 lies between 2048 and 4096 and
    // becomes 2048, merely by opening the page and pressing OK.
    QTest::newRow("stored 3000 stores 2048") << Fields{{kLogDataLengthLimitOffset, 4, 3000}} << QStringList{}
                                             << Fields{{kLogDataLengthLimitOffset, 4, 2048}};
    // 64 opens with the box checked, so this one click unchecks it. OK then writes the marker
    // 0x7FFF and the old length is not kept.
    QTest::newRow("box unchecked stores 7FFF")
        << Fields{{kLogDataLengthLimitOffset, 4, 64}} << QStringList{"click m_FilterPacketLenTxt"}
        << Fields{{kLogDataLengthLimitOffset, 4, 0x7FFF}};
    // The trigger group's controls answer only while it is checked.
    QTest::newRow("NACK=1 to NACK=0")
        << Fields{{kResponseChoiceOffset, 4, 2}} << QStringList{"click m_TrigOn", "click m_TrigSD_RES_NACK_0"}
        << Fields{{kResponseChoiceOffset, 4, 1}, {kCondEnableOffset + 5, 1, 1}};
    // The response choice also drives enable byte 5: choices 1 and 2 go with an enable of 1, No
    // RES with 0. m_TrigOn is clicked first because the trigger is off by default and the radio
    // would ignore the click.
    QTest::newRow("No RES") << Fields{{kResponseChoiceOffset, 4, 1}, {kCondEnableOffset + 5, 1, 1}}
                            << QStringList{"click m_TrigOn", "click m_TrigSD_RES_NACK_No"}
                            << Fields{{kResponseChoiceOffset, 4, 0}, {kCondEnableOffset + 5, 1, 0}};
    // Valid choices are 0 to 2. A value above them selects the No RES radio, and OK replaces the
    // stored 7 with 0.
    QTest::newRow("stored choice 7 reads No RES")
        << Fields{{kResponseChoiceOffset, 4, 7}} << QStringList{} << Fields{{kResponseChoiceOffset, 4, 0}};
    // 0xFFFFFFFF reads as -1 when signed, so this covers the lower end of the range check as the
    // row above covers the upper.
    QTest::newRow("stored choice -1 reads No RES") << Fields{{kResponseChoiceOffset, 4, 0xFFFFFFFF}}
                                                   << QStringList{} << Fields{{kResponseChoiceOffset, 4, 0}};
    // Six consecutive bytes hold the filter, with DIR at +2. Set all turns it on and the next
    // click turns it off again. Unchanged starts at 1, so its single click stores 0.
    QTest::newRow("log filter all, then DIR off")
        << Fields{} << QStringList{"click m_Filter_SetAll", "click m_Filter_DIR", "click m_Filter_Unchanged"}
        << Fields{{kLogFilterOffset, 1, 1},     {kLogFilterOffset + 1, 1, 1}, {kLogFilterOffset + 2, 1, 0},
                  {kLogFilterOffset + 3, 1, 1}, {kLogFilterOffset + 4, 1, 1}, {kLogFilterOffset + 5, 1, 1},
                  {kUnchangedOffset, 1, 0}};
    QTest::newRow("deselect all") << Fields{{kLogFilterOffset, 1, 1}, {kLogFilterOffset + 4, 1, 1}}
                                  << QStringList{"click m_Filter_ClearAll"}
                                  << Fields{{kLogFilterOffset, 1, 0}, {kLogFilterOffset + 4, 1, 0}};
    // The boxes are clicked in another order than their bytes have in the block, and unclicked
    // neighbours are checked for 0, so a box written to the wrong offset shows up. The one VDD2
    // box fills two bytes, the check and its copy.
    QTest::newRow("checks in block order")
        << Fields{}
        << QStringList{"click m_TrigOn", "click m_chk_EraseTime", "click m_chk_CRC16", "click m_chk_VDD2"}
        << Fields{
               {kChkEraseBusyOffset, 1, 1}, {kTrigPacketTypeErrorOffset, 1, 0}, {kTrigCrc16ErrorOffset, 1, 1},
               {kChkReadBusyOffset, 1, 0},  {kChkWriteBusyOffset, 1, 0},        {kVdd2DropCopyOffset, 1, 1},
               {kVdd2CheckOffset, 1, 1},    {kVdd1CheckOffset, 1, 0},           {kTriggerOnOffset, 1, 1}};
    // The VDD check wins over its stored copy.
    QTest::newRow("VDD1 check over its copy")
        << Fields{{kVdd1CheckOffset, 1, 1}, {kVdd1DropCopyOffset, 1, 0}} << QStringList{}
        << Fields{{kVdd1DropCopyOffset, 1, 1}, {kVdd1CheckOffset, 1, 1}};
    // Byte +2 starts at 1, so one of the three clicks clears it while the other two set +0 and +4.
    // The untouched +1 and +3 stay 0.
    QTest::newRow("condition enables")
        << Fields{{kCondEnableOffset + 2, 1, 1}}
        << QStringList{"click m_TrigOn", "click m_TrigCM_DCMD", "click m_TrigSD_CMD", "click m_TrigCM_MSG"}
        << Fields{{kCondEnableOffset, 1, 1},
                  {kCondEnableOffset + 1, 1, 0},
                  {kCondEnableOffset + 2, 1, 0},
                  {kCondEnableOffset + 3, 1, 0},
                  {kCondEnableOffset + 4, 1, 1}};
    // Shows what Default leaves alone as well as what it resets: the response choice 2 with its
    // enable byte and the voltage limit 300 survive, while the message condition's word at +104
    // goes from 3 to 0.
    QTest::newRow("default resets the controls")
        << Fields{{kLogFilterOffset + 3, 1, 1},      {kUnchangedOffset, 1, 0},
                  {kChkReadBusyOffset, 1, 1},        {kCondEnableOffset + 1, 1, 1},
                  {kTriggerOnOffset, 1, 1},          {kLogDataLengthLimitOffset, 4, 8},
                  {kResponseChoiceOffset, 4, 2},     {kCondEnableOffset + 5, 1, 1},
                  {kMsgConditionOffset + 104, 4, 3}, {kVdd1LowOffset, 4, 300}}
        << QStringList{"default"}
        << Fields{{kLogFilterOffset + 3, 1, 0},      {kUnchangedOffset, 1, 1},
                  {kChkReadBusyOffset, 1, 0},        {kCondEnableOffset + 1, 1, 0},
                  {kTriggerOnOffset, 1, 0},          {kLogDataLengthLimitOffset, 4, 0x7FFF},
                  {kResponseChoiceOffset, 4, 2},     {kCondEnableOffset + 5, 1, 1},
                  {kMsgConditionOffset + 104, 4, 0}, {kVdd1LowOffset, 4, 300}};
    // A stored rate the widget does not take over is replaced by the widget's own at OK. The rate
    // is a 64-bit field, but 2000000000 is below 2^32 (4294967296), so comparing the low word is
    // enough.
    QTest::newRow("other rate keeps the widget's") << Fields{{kSampleRateOffset, 4, 123456}} << QStringList{}
                                                   << Fields{{kSampleRateOffset, 4, 2000000000}};
}

void TestUHSIISetDlg::settingOkWrites()
{
    QFETCH(Fields, before);
    QFETCH(QStringList, steps);
    QFETCH(Fields, after);
    PageSettings settings;
    // The block is changed before the page is built, because the controls are loaded from it on
    // construction.
    Poke(settings.Block(), before);
    cUHSIISetDlg page(&settings);
    for (const QString &step : steps)
        RunStep(page, step);
    page.SettingOK();
    for (const FieldValue &f : after) {
        // The field size decides how the value is read back. Both forms widen to quint32, so one
        // comparison serves them.
        const quint32 stored = f.bytes == 1 ? settings.Block()[f.offset] : settings.U32(f.offset);
        // QFAIL with a built message names the offset, which a plain QCOMPARE in this loop would
        // not. The first mismatch ends the row.
        if (stored != f.value)
            QFAIL(qPrintable(
                QStringLiteral("offset %1: %2, expected %3").arg(f.offset).arg(stored).arg(f.value)));
    }
}

void TestUHSIISetDlg::lengthFilterOpens_data()
{
    QTest::addColumn<quint32>("limit");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    // 0x7FFF is the one limit that opens unchecked. The combo and its unit label are then
    // disabled, and the combo shows 4096.
    QTest::newRow("7FFF") << 0x7FFFu << false << "4096" << false;
    QTest::newRow("3000") << 3000u << true << "2048" << true;
    QTest::newRow("0") << 0u << true << "1" << true;
    QTest::newRow("512") << 512u << true << "512" << true;
    QTest::newRow("5000") << 5000u << true << "4096" << true;
    // The limit has to be compared as unsigned. Taken as signed it would be -1 and land on the
    // smallest entry, 1, instead of the largest.
    QTest::newRow("FFFFFFFF") << 0xFFFFFFFFu << true << "4096" << true;
}

void TestUHSIISetDlg::lengthFilterOpens()
{
    QFETCH(quint32, limit);
    PageSettings settings;
    Block::Write<quint32>(settings.Block(), kLogDataLengthLimitOffset, limit);
    cUHSIISetDlg page(&settings);
    QTEST(Child<QCheckBox>(page, "m_FilterPacketLenTxt")->isChecked(), "checked");
    auto *combo = Child<QComboBox>(page, "m_FilterPacketLen");
    // Thirteen entries fit the powers of two from 1 (2^0) to 4096 (2^12).
    QCOMPARE(combo->count(), 13);
    QTEST(combo->currentText(), "shown");
    QTEST(combo->isEnabled(), "enabled");
    QTEST(Child<QWidget>(page, "m_FilterPacketLen_Bytes")->isEnabled(), "enabled");
}

void TestUHSIISetDlg::conditionHeadsWrittenZero()
{
    // A stored condition is a 104-byte head followed by its setting. OK must clear the head and
    // pass the setting through, so both parts are filled with recognisable values first.
    PageSettings settings;
    quint8 *b = settings.Block();
    // Garbage in the heads, a setting behind them.
    std::memset(b + kCcmdConditionOffset, 0xAB, 104);
    b[kCcmdConditionOffset + 104] = 2;
    std::memset(b + kSdResponseConditionOffset, 0xCD, 104);
    b[kSdResponseConditionOffset + 104] = 0x51;
    cUHSIISetDlg page(&settings);
    page.SettingOK();
    for (int offset : {kCcmdConditionOffset, kSdResponseConditionOffset}) {
        for (int i = 0; i < 104; ++i)
            QCOMPARE(int(b[offset + i]), 0);
    }
    // The first byte behind each head must come through unchanged, which catches a clearing that
    // runs one byte too far.
    QCOMPARE(int(b[kCcmdConditionOffset + 104]), 2);
    QCOMPARE(int(b[kSdResponseConditionOffset + 104]), 0x51);
}

void TestUHSIISetDlg::conditionCaptions()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    for (int c = 0; c < kConditionCount; ++c)
        b[kCondEnableOffset + c] = 1;
    // Choice 1 selects a NACK radio, which the SD response condition needs to be on and show its
    // caption.
    Block::Write<quint32>(b, kResponseChoiceOffset, 1);
    // The temporary wraps a pointer into the block and writes through it, so the setting is in
    // place once the statement ends and before the page loads it.
    cUHSII_MSGTrigData(b + kMsgConditionOffset).SetErrorKind(1);
    cUHSII_CM_CCMDTrigData(b + kCcmdConditionOffset).SetRwMode(2);
    cUHSIISetDlg page(&settings);
    QCOMPARE(Caption(page, "m_TrigCM_CCMD_Set"), QStringLiteral("R/W XXXh"));
    QCOMPARE(Caption(page, "m_TrigCM_DCMD_Set"), QStringLiteral("R XXXXXXXXh"));
    QCOMPARE(Caption(page, "m_TrigCM_RES_Set"), QStringLiteral("NACK=1 XXXh"));
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("FCREQ"));
    // A condition that is off shows "...". The SD captions are tested for real text and for the
    // absence of certain characters, not for exact wording.
    const QString sdCommand = Caption(page, "m_TrigSD_CMD_Set");
    QVERIFY(!sdCommand.isEmpty() && sdCommand != QStringLiteral("..."));
    QVERIFY(!sdCommand.contains(QLatin1Char('-')));
    const QString sdResponse = Caption(page, "m_TrigSD_RES_Set");
    QVERIFY(!sdResponse.isEmpty() && sdResponse != QStringLiteral("..."));
    QVERIFY(!sdResponse.contains(QLatin1Char('(')));

    // Default resets the MSG condition in the working copy; its caption
    // follows at the next click of its box.
    page.SettingDefault();
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("FCREQ"));
    // Default has switched the trigger group off, and the condition boxes inside it ignore clicks
    // until it is on again.
    RunStep(page, QStringLiteral("click m_TrigOn"));
    // Default also unchecked this box, so the click turns it on and rebuilds the caption from the
    // working copy, where the error kind is now 0: FCREQ becomes All.
    RunStep(page, QStringLiteral("click m_TrigCM_MSG"));
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("All"));
    // The command condition shows that Default does not reset every condition: its mode 2 is still
    // there when the box is checked again, and the caption reads R/W as before.
    RunStep(page, QStringLiteral("click m_TrigCM_CCMD"));
    QCOMPARE(Caption(page, "m_TrigCM_CCMD_Set"), QStringLiteral("R/W XXXh"));
    RunStep(page, QStringLiteral("click m_TrigCM_CCMD"));
    QCOMPARE(Caption(page, "m_TrigCM_CCMD_Set"), QStringLiteral("..."));
    page.SettingOK();
    QCOMPARE(cUHSII_MSGTrigData(b + kMsgConditionOffset).ErrorKind(), 0);
    // The box is unchecked by now, yet its setting is still written. Switching a condition off
    // clears the enable byte, not the setting behind it.
    QCOMPARE(cUHSII_CM_CCMDTrigData(b + kCcmdConditionOffset).RwMode(), 2);
}

void TestUHSIISetDlg::conditionDialogsEditTheWorkingCopy()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    b[kCondEnableOffset + MsgCondition] = 1;
    b[kCondEnableOffset + CcmdCondition] = 1;
    cUHSIISetDlg page(&settings);
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("All"));

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        Child<QRadioButton>(*dialog, "m_MSG_Err_FCRDY")->click();
        Child<QPushButton>(*dialog, "bnCancel")->click();
    });
    // The click returns after the dialog has closed, so the checks can follow directly without
    // waiting.
    RunStep(page, QStringLiteral("click m_TrigCM_MSG_Set"));
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("All"));
    // Looks into the working copy itself, since an unchanged caption alone would not prove that
    // the cancelled choice was dropped.
    QCOMPARE(Block::Read<qint32>(page.WorkingCondition(MsgCondition).constData(),
                                 cUHSII_MSGTrigData::kErrorKindOffset),
             0);

    // Accepted: the working copy and the caption, the block at OK only.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        Child<QRadioButton>(*dialog, "m_MSG_Err_AMSG")->click();
        Child<QPushButton>(*dialog, "bnOK")->click();
    });
    RunStep(page, QStringLiteral("click m_TrigCM_MSG_Set"));
    QCOMPARE(Caption(page, "m_TrigCM_MSG_Set"), QStringLiteral("AMSG"));
    // The caption already says AMSG, but the block still holds 0: accepting a condition dialog
    // changes the page's copy, and SettingOK is what carries it over.
    QCOMPARE(cUHSII_MSGTrigData(b + kMsgConditionOffset).ErrorKind(), 0);
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        Child<QRadioButton>(*dialog, "m_WriteOnly")->click();
        Child<QPushButton>(*dialog, "bnOK")->click();
    });
    RunStep(page, QStringLiteral("click m_TrigCM_CCMD_Set"));
    QCOMPARE(Caption(page, "m_TrigCM_CCMD_Set"), QStringLiteral("W XXXh"));
    page.SettingOK();
    QCOMPARE(cUHSII_MSGTrigData(b + kMsgConditionOffset).ErrorKind(), 3);
    QCOMPARE(cUHSII_CM_CCMDTrigData(b + kCcmdConditionOffset).RwMode(), 1);
}

void TestUHSIISetDlg::busyPeriodCaptions()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    b[kChkWriteBusyOffset] = 1;
    b[kChkEraseBusyOffset] = 1;
    // The largest 32-bit value shows that the caption formats it as unsigned; a signed reading
    // would show -1.
    Block::Write<quint32>(b, kEraseBusyValueOffset, 4294967295u);
    Block::Write<quint32>(b, kEraseBusyUnitOffset, 9);
    cUHSIISetDlg page(&settings);
    QCOMPARE(Caption(page, "m_chk_BusyTimeBtn"), QStringLiteral("10 ms"));
    QVERIFY(Child<QPushButton>(page, "m_chk_BusyTimeBtn")->isEnabled());
    QCOMPARE(Caption(page, "m_chk_ReadTimeBtn"), QStringLiteral("..."));
    QVERIFY(!Child<QPushButton>(page, "m_chk_ReadTimeBtn")->isEnabled());
    // A unit without a name shows the value alone.
    QCOMPARE(Caption(page, "m_chk_EraseTimeBtn"), QStringLiteral("4294967295 "));
    // Checking the box brings the caption back from the stored period, here the default of 10 ms,
    // and enables the button. Unchecking does the reverse and leaves "..." in its place.
    RunStep(page, QStringLiteral("click m_chk_ReadTime"));
    QCOMPARE(Caption(page, "m_chk_ReadTimeBtn"), QStringLiteral("10 ms"));
    QVERIFY(Child<QPushButton>(page, "m_chk_ReadTimeBtn")->isEnabled());
    RunStep(page, QStringLiteral("click m_chk_BusyTime"));
    QCOMPARE(Caption(page, "m_chk_BusyTimeBtn"), QStringLiteral("..."));
    QVERIFY(!Child<QPushButton>(page, "m_chk_BusyTimeBtn")->isEnabled());
}

void TestUHSIISetDlg::busyDialogWritesAtOnce_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("valueOffset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("unitClicks");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("unit");
    QTest::addColumn<QString>("caption");

    // The unit button steps through a ring. The default 3 (ms) goes to 4 (s) with one click and
    // wraps to 2 (us) with the second.
    QTest::newRow("CMD25 2 s") << QByteArray("m_chk_BusyTimeBtn") << kWriteBusyValueOffset << "2" << 1
                               << QByteArray("bnOK") << 2u << 4u << "2 s";
    // Both the value and the unit are changed in the dialog before Cancel, so the stored 10 and 3
    // prove that neither leaks out.
    QTest::newRow("CMD18 cancelled") << QByteArray("m_chk_ReadTimeBtn") << kReadBusyValueOffset << "55" << 2
                                     << QByteArray("bnCancel") << 10u << 3u << "10 ms";
    // Text that is no number leaves the stored 10 in place even though the dialog is accepted.
    QTest::newRow("CMD38 text refused, unit kept")
        << QByteArray("m_chk_EraseTimeBtn") << kEraseBusyValueOffset << "12x" << 0 << QByteArray("bnOK")
        << 10u << 3u << "10 ms";
    QTest::newRow("CMD38 largest") << QByteArray("m_chk_EraseTimeBtn") << kEraseBusyValueOffset
                                   << "4294967295" << 2 << QByteArray("bnOK") << 4294967295u << 2u
                                   << "4294967295 us";
}

void TestUHSIISetDlg::busyDialogWritesAtOnce()
{
    QFETCH(QByteArray, button);
    QFETCH(int, valueOffset);
    QFETCH(QString, typed);
    QFETCH(int, unitClicks);
    QFETCH(QByteArray, answer);
    PageSettings settings;
    // The group and the three checks must be on, or the period button would be disabled, its click
    // ignored and no dialog opened for the timer to answer.
    settings.Block()[kTriggerOnOffset] = 1;
    settings.Block()[kChkWriteBusyOffset] = 1;
    settings.Block()[kChkReadBusyOffset] = 1;
    settings.Block()[kChkEraseBusyOffset] = 1;
    cUHSIISetDlg page(&settings);
    // Capturing the locals by reference is sound because the click below blocks until the dialog
    // has closed, while they are still in scope.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Busy Period Settings"));
        // setText is not held back by a validator as typing would be, so a text such as 12x does
        // reach the dialog and has to be dealt with when it is accepted.
        Child<QLineEdit>(*dialog, "m_PeriodValue")->setText(typed);
        for (int i = 0; i < unitClicks; ++i)
            QTest::mouseClick(Child<QPushButton>(*dialog, "m_PeriodUnitBtn"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(*dialog, answer.constData()), Qt::LeftButton);
    });
    Child<QPushButton>(page, button.constData())->click();
    // In the block already, before any OK of the settings dialog.
    QTEST(settings.U32(valueOffset), "value");
    // The unit is stored in the word directly after its value, so one offset column covers both.
    QTEST(settings.U32(valueOffset + 4), "unit");
    QTEST(Caption(page, button.constData()), "caption");
}

void TestUHSIISetDlg::vddCaptions()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    b[kVdd1CheckOffset] = 1;
    b[kVdd2CheckOffset] = 1;
    cUHSIISetDlg page(&settings);
    // The limits are stored in hundredths of a volt and shown without trailing zeros: 195 reads
    // 1.95 V and 300 reads 3 V.
    QCOMPARE(Caption(page, "m_chk_VDD1_Range"), QStringLiteral("2.7 V - 3.6 V"));
    QCOMPARE(Caption(page, "m_chk_VDD2_Range"), QStringLiteral("1.7 V - 1.95 V"));

    // Accepted: the dialog's two limits as they come, at once; the
    // caption keeps the stored order.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Voltage Range Settings"));
        QTest::mouseClick(Child<QPushButton>(*dialog, "bnDefault"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(*dialog, "bnOK"), Qt::LeftButton);
    });
    Child<QPushButton>(page, "m_chk_VDD2_Range")->click();
    // The dialog's range starts at 1.50 V and spans 1.00 V, so 70 % gives 1.50 + 0.70 = 2.20 V,
    // stored as 220. The low field takes the first handle even when it is the higher one.
    QCOMPARE(settings.U32(kVdd2LowOffset), 220u);  // the first handle: 70 % of 1.50-2.50 V
    QCOMPARE(settings.U32(kVdd2HighOffset), 180u); // the second: 30 %
    QCOMPARE(Caption(page, "m_chk_VDD2_Range"), QStringLiteral("2.2 V - 1.8 V"));

    // Cancelled: nothing stored, the caption refreshed all the same.
    Block::Write<quint32>(b, kVdd1LowOffset, 300);
    // No value is passed, so the helper does not look for the period field, which belongs to the
    // other dialog.
    AnswerNextDialog("bnCancel");
    Child<QPushButton>(page, "m_chk_VDD1_Range")->click();
    QCOMPARE(settings.U32(kVdd1LowOffset), 300u);
    // The 300 was written to the block after the page had opened, so the caption shows that the
    // voltage limits are read from the block each time and not from a working copy.
    QCOMPARE(Caption(page, "m_chk_VDD1_Range"), QStringLiteral("3 V - 3.6 V"));

    RunStep(page, QStringLiteral("click m_chk_VDD1"));
    QCOMPARE(Caption(page, "m_chk_VDD1_Range"), QStringLiteral("..."));
    QVERIFY(!Child<QPushButton>(page, "m_chk_VDD1_Range")->isEnabled());
}

void TestUHSIISetDlg::defaultKeepsEnabledButtonsAndLimits()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    b[kCondEnableOffset + CcmdCondition] = 1;
    b[kChkReadBusyOffset] = 1;
    cUHSIISetDlg page(&settings);
    auto *ccmd = Child<QPushButton>(page, "m_TrigCM_CCMD_Set");
    QVERIFY(ccmd->isEnabled());
    QVERIFY(!Child<QPushButton>(page, "m_TrigCM_DCMD_Set")->isEnabled());
    page.SettingDefault();
    // The group is off now; the buttons keep their own enabled state.
    auto *group = Child<QGroupBox>(page, "m_TrigOn");
    QVERIFY(!group->isChecked());
    QVERIFY(!Child<QCheckBox>(page, "m_TrigCM_CCMD")->isChecked());
    // isEnabledTo(group) ignores the group's own state. Plain isEnabled() would be false here
    // merely because Default switched the group off, and would say nothing about the button.
    QVERIFY(ccmd->isEnabledTo(group));
    QCOMPARE(Caption(page, "m_chk_ReadTimeBtn"), QStringLiteral("10 ms"));
    QVERIFY(Child<QPushButton>(page, "m_chk_ReadTimeBtn")->isEnabledTo(group));
    RunStep(page, QStringLiteral("click m_TrigOn"));
    QVERIFY(Child<QCheckBox>(page, "m_Filter_Unchanged")->isChecked());
    QCOMPARE(Child<QComboBox>(page, "m_FilterPacketLen")->currentText(), QStringLiteral("4096"));
    // Default left the box unchecked, so the first click checks it and the second unchecks it. The
    // button's enabled state follows the box again from there.
    RunStep(page, QStringLiteral("click m_TrigCM_CCMD"));
    RunStep(page, QStringLiteral("click m_TrigCM_CCMD"));
    QVERIFY(!ccmd->isEnabled());
    QCOMPARE(ccmd->text(), QStringLiteral("..."));
}

void TestUHSIISetDlg::sdButtonsOpenTheRegisteredEditor()
{
    // The factory hands ownership of the editor to the page. The parent widget is not needed by
    // the fake and is ignored.
    StorageTrigDialogs::RegisterSd([](const quint8 *setting, QWidget *) {
        return std::unique_ptr<StorageSdTrigDialog>(new FakeSdEditor(setting));
    });
    PageSettings settings;
    quint8 *b = settings.Block();
    b[kTriggerOnOffset] = 1;
    b[kCondEnableOffset + SdCommandCondition] = 1;
    // The setting contains zero bytes, so its length of 12 is given explicitly wherever it is
    // copied or compared; a C-string length would stop at the second byte.
    const char stored[] = "\x40\x00\x00\x00\x08\xFF\x00\x00\x00\xFF\x03\x00";
    std::memcpy(b + kSdCommandConditionOffset + 104, stored, 12);
    cUHSIISetDlg page(&settings);

    // The statics keep their values between tests, so the counter and the result are set before
    // the first click.
    FakeSdEditor::created = 0;
    FakeSdEditor::result = 1;
    FakeSdEditor::edited = QByteArray("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\x07\x01", 12);
    RunStep(page, QStringLiteral("click m_TrigSD_CMD_Set"));
    QCOMPARE(FakeSdEditor::created, 1);
    QCOMPARE(FakeSdEditor::opened, QByteArray(stored, 12));
    QCOMPARE(FakeSdEditor::title, QStringLiteral("Legacy SD Trigger Settings"));
    // The working copy took all twelve bytes; the block only at OK.
    QCOMPARE(page.WorkingCondition(SdCommandCondition).mid(104, 12), FakeSdEditor::edited);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kSdCommandConditionOffset + 104, 12),
             QByteArray(stored, 12));

    // The response condition keeps its list kind; a rejected editor
    // changes nothing.
    RunStep(page, QStringLiteral("click m_TrigSD_RES_NACK_0"));
    QVERIFY(Child<QPushButton>(page, "m_TrigSD_RES_Set")->isEnabled());
    // The final byte is 0x00 on purpose. The response condition must keep its own 0x01 there and
    // take just the eleven bytes before it.
    FakeSdEditor::edited = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x00", 12);
    RunStep(page, QStringLiteral("click m_TrigSD_RES_Set"));
    QCOMPARE(FakeSdEditor::created, 2);
    QCOMPARE(page.WorkingCondition(SdResponseCondition).mid(104, 12),
             QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x01", 12));
    FakeSdEditor::result = 0;
    // A fill that matches none of the bytes already stored, so a single byte taken from the
    // rejected editor would show.
    FakeSdEditor::edited = QByteArray(12, '\x5A');
    RunStep(page, QStringLiteral("click m_TrigSD_RES_Set"));
    QCOMPARE(FakeSdEditor::created, 3);
    QCOMPARE(page.WorkingCondition(SdResponseCondition).mid(104, 12),
             QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x01", 12));

    page.SettingOK();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kSdCommandConditionOffset + 104, 12),
             QByteArray("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\x07\x01", 12));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b) + kSdResponseConditionOffset + 104, 12),
             QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x01", 12));
    // Choice 1 is the NACK_0 radio clicked above, stored together with the edited condition.
    QCOMPARE(settings.U32(kResponseChoiceOffset), 1u);
}

void TestUHSIISetDlg::sdButtonsWithoutAnEditor()
{
    PageSettings settings;
    settings.Block()[kTriggerOnOffset] = 1;
    settings.Block()[kCondEnableOffset + SdCommandCondition] = 1;
    settings.Block()[kSdCommandConditionOffset + 104] = 0x40;
    cUHSIISetDlg page(&settings);
    // A copy of the whole working condition, head included, so the comparison after the click
    // covers every byte and not just the setting.
    const QByteArray before = page.WorkingCondition(SdCommandCondition);
    RunStep(page, QStringLiteral("click m_TrigSD_CMD_Set"));
    QCOMPARE(page.WorkingCondition(SdCommandCondition), before);
    // With no editor registered the click opens nothing and changes nothing, and the button stays
    // usable.
    QVERIFY(Child<QPushButton>(page, "m_TrigSD_CMD_Set")->isEnabled());
    page.SettingOK();
    QCOMPARE(int(settings.Block()[kSdCommandConditionOffset + 104]), 0x40);
}

void TestUHSIISetDlg::probeWidgetLoadsAsUhsII()
{
    PageSettings settings;
    quint8 *b = settings.Block();
    Block::Write<quint64>(b, kSampleRateOffset, 500000000);
    b[kCustomProbeUsedOffset] = 1;
    Block::Write<quint32>(b, kCustomProbeKindOffset, 1);
    LaChannelRecord la{};
    InitLaChannelRecord(la);
    // Every slot is set to 255 first, so that just the two assigned below, channels 40 and 41,
    // contribute to the channel mask checked after OK.
    for (quint16 &c : la.u16Map)
        c = 255;
    la.u16Map[0] = 40;
    la.u16Map[1] = 41;
    std::memcpy(b + kCustomChannelsOffset, &la, sizeof la);
    cUHSIISetDlg page(&settings);
    KDN_ChannelWidget *probe = page.ProbeChannels();
    QVERIFY(probe);
    QCOMPARE(probe->Protocol(), int(KDN_ChannelWidget::UhsII));
    QVERIFY(probe->IsDefaultProbe());
    QCOMPARE(probe->SampleRate(), quint64(500000000));
    // Starts at a value that is no valid choice, so the comparison with 1 proves that
    // SecondarySelection filled it in.
    int choice = -1;
    QVERIFY(probe->SecondarySelection(&choice));
    QCOMPARE(choice, 1);
    page.SettingOK();
    // OK turns the two mapped channels into a 64-bit mask: bit 40 plus bit 41, 3298534883328. The
    // casts to quint64 are needed because shifting a 32-bit value by 40 is undefined.
    QCOMPARE(Block::Read<quint64>(b, kWord32Offset), (quint64(1) << 40) | (quint64(1) << 41));
    // In contrast to the 123456 row above, the widget accepts this rate, so it comes back
    // unchanged.
    QCOMPARE(Block::Read<quint64>(b, kSampleRateOffset), quint64(500000000));
    QCOMPARE(settings.U32(kCustomProbeKindOffset), 1u);
}

void TestUHSIISetDlg::moduleRowMakesThePage()
{
    const ProtocolModuleEntry entry = UHSIIModuleEntry();
    // Without a module there is no block to edit, and the entry gives back a null page.
    QVERIFY(!entry.createSettingPage(nullptr));
    // Declared before the page so that it is destroyed after it; the page works on this module's
    // block.
    cProtocolModule module;
    entry.create(&module, kBaseId);
    std::unique_ptr<cCommonSetDlg> page(entry.createSettingPage(&module));
    QVERIFY(page);
    // The pointer is of the base dialog type, so the meta object is what tells which page was
    // really made.
    QCOMPARE(page->metaObject()->className(), "cUHSIISetDlg");
    // The page edits the module's own block: OK with the length box
    // checked stores 4096 there.
    Child<QCheckBox>(*page, "m_FilterPacketLenTxt")->click();
    page->SettingOK();
    QCOMPARE(Block::Read<quint32>(module.Param()->Block(), kLogDataLengthLimitOffset), 4096u);
}

void TestUHSIISetDlg::garbageBlockOpens_data()
{
    QTest::addColumn<char>("fill");
    // The fills differ when read as signed: 0xFF gives -1 in each word, 0xAB another negative
    // number, and 0x7F the large positive 2139062143. Range checks are thus met from both sides.
    QTest::newRow("FF") << char(0xFF);
    QTest::newRow("AB") << char(0xAB);
    QTest::newRow("7F") << char(0x7F);
}

// A block whose every byte past the header is garbage (as a damaged page
// file could hand it on without its repairs): the page opens with every
// condition's caption, one response radio checked, and OK writes.
void TestUHSIISetDlg::garbageBlockOpens()
{
    QFETCH(char, fill);
    PageSettings settings;
    quint8 *b = settings.Block();
    // Bytes below 400 keep their defaults, since the damage being played through starts after the
    // header.
    std::memset(b + 400, quint8(fill), kParamSize - 400);
    // The rate is set to the largest 64-bit value in every row, whatever the fill, so the fallback
    // to the default rate can be checked the same way each time.
    Block::Write<quint64>(b, kSampleRateOffset, ~quint64(0));
    cUHSIISetDlg page(&settings);
    page.show();
    int checked = 0;
    // Counts the radios, because a choice outside 0 to 2 must still end in exactly one selection
    // and not in none.
    for (const char *name : {"m_TrigSD_RES_NACK_No", "m_TrigSD_RES_NACK_0", "m_TrigSD_RES_NACK_1"})
        checked += Child<QRadioButton>(page, name)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    for (const char *name : {"m_TrigCM_CCMD_Set", "m_TrigCM_DCMD_Set", "m_TrigCM_RES_Set", "m_TrigCM_MSG_Set",
                             "m_TrigSD_CMD_Set"})
        QVERIFY2(!Caption(page, name).isEmpty(), name);
    // Each fill makes a limit far above 4096 when read as unsigned, for example 0x7F7F7F7F, so the
    // combo stops at its largest entry in all three rows.
    QCOMPARE(Child<QComboBox>(page, "m_FilterPacketLen")->currentText(), QStringLiteral("4096"));
    page.SettingOK();
    QCOMPARE(settings.U32(kResponseChoiceOffset), 0u);
    QCOMPARE(Block::Read<quint64>(b, kSampleRateOffset), kDefaultSampleRate);
    // None of the fills equals the marker 0x7FFF, so the length box opens checked and OK writes
    // the clamped 4096, not the value for a filter that is off.
    QCOMPARE(settings.U32(kLogDataLengthLimitOffset), 4096u);
}

// The moc output is included below because the test class with its Q_OBJECT is defined in this
// source and not in a header.
LUMIDEX_TEST_MAIN(TestUHSIISetDlg)
#include "TestUHSIISetDlg.moc"
