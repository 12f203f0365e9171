// The NAND filter panel offscreen: controls written into the 488-byte
// filter block by Apply, a stored block shown again by Update, Clear, the
// bounds that cannot be read (painted red, applied as off) and blocks of
// another size left alone.

#include "TestSuites.h"

#include "app/kit/cEditValueChecker.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/nand/core/cNANDFilter.h"
#include "protocol/nand/ui/NANDFilterWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace NANDLayout;

namespace {

// Holds the bytes as a base class, not as a member, because bases are built in the order they are
// listed and before any member. BlockFilter lists it ahead of cProtocolFilter, so the vector
// already exists when bytes.data() is handed to that constructor. Swapping the two bases would
// pass on a pointer from a vector not yet built.
struct BlockStore
{
    // A negative size counts as 0; the bytes start as zero.
    explicit BlockStore(int size) : bytes(size_t(std::max(size, 0))) {}
    std::vector<quint8> bytes;
};

// A filter of any block size (0: none); the panel only reads and writes its
// bytes.
class BlockFilter : private BlockStore, public cProtocolFilter
{
public:
    // Size 0 passes a null block pointer explicitly, since data() of an empty vector need not be
    // null.
    explicit BlockFilter(int size = kFilterSize)
        : BlockStore(size), cProtocolFilter(nullptr, size > 0 ? bytes.data() : nullptr, size)
    {
        if (size > 0)
            ResetBlock();
    }
    // Only has to exist so that the class can be instantiated; the tests here send no records
    // through a BlockFilter.
    bool RecordPasses(const PAReportRecord &) const override { return true; }
    // Returns a copy, so a test can keep a snapshot and compare it after the block has been
    // changed through Block().
    std::vector<quint8> Bytes() const { return bytes; }
};

// Width and reading of a stored value: unsigned 8, 32 or 64 bits, signed 64 bits, or the bit
// pattern of a 64-bit double, with the multi-byte ones little-endian. A kind that is too wide for
// its field would make Write run over the neighbouring bytes.
enum Kind
{
    U8,
    U32,
    U64,
    I64,
    F64
};
struct Field
{
    const char *name;
    int offset;
    Kind kind;
};
// Lets the test rows name block fields as text. The names are matched exactly by FindField. The
// kinds differ between similar fields: rowNot1 and rowNot2 take 64 bits, while busyNot1, busyNot2
// and cmdNot take 32.
const Field kFields[] = {
    {"filterActive", kFilterActiveOffset, U8},
    {"cmdCount", kCmdCountOffset, U32},
    {"cmdNot", kCmdNotOffset, U32},
    {"cmdOn", kCmdOnOffset, U8},
    {"rowFrom1", kRowFrom1Offset, I64},
    {"rowTo1", kRowTo1Offset, I64},
    {"rowNot1", kRowNot1Offset, U64},
    {"rowFrom1On", kRowFrom1OnOffset, U8},
    {"rowTo1On", kRowTo1OnOffset, U8},
    {"rowFrom2", kRowFrom2Offset, I64},
    {"rowTo2", kRowTo2Offset, I64},
    {"rowNot2", kRowNot2Offset, U64},
    {"rowFrom2On", kRowFrom2OnOffset, U8},
    {"rowTo2On", kRowTo2OnOffset, U8},
    {"dataCycleOn", kDataCycleOnOffset, U8},
    {"unchangedReadStatus", kUnchangedReadStatusOffset, U8},
    {"statusSeen", kStatusSeenOffset, U8},
    {"statusDropped", kStatusDroppedOffset, U8},
    {"busyFrom1", kBusyFrom1Offset, F64},
    {"busyFrom1On", kBusyFrom1OnOffset, U8},
    {"busyTo1", kBusyTo1Offset, F64},
    {"busyTo1On", kBusyTo1OnOffset, U8},
    {"busyNot1", kBusyNot1Offset, U32},
    {"busyFrom2", kBusyFrom2Offset, F64},
    {"busyFrom2On", kBusyFrom2OnOffset, U8},
    {"busyTo2", kBusyTo2Offset, F64},
    {"busyTo2On", kBusyTo2OnOffset, U8},
    {"busyNot2", kBusyNot2Offset, U32},
    {"ceOn[0]", kCeOnOffset, U8},
    {"ceOn[1]", kCeOnOffset + 1, U8},
    {"ceOn[2]", kCeOnOffset + 2, U8},
    {"ceOn[3]", kCeOnOffset + 3, U8},
};

// "name" of kFields or "cmdCodes[i]".
Field FindField(const QString &name)
{
    // The code array is computed instead of listed. For "cmdCodes[31]" the prefix is 9 characters
    // long and the name 12, so mid(9, 2) gives "31" and the offset is kCmdCodesOffset + 124. The
    // index is used as given, so a row has to keep it within the 32 codes.
    if (name.startsWith(QLatin1String("cmdCodes["))) {
        const int index = name.mid(9, name.size() - 10).toInt();
        return {"cmdCodes", kCmdCodesOffset + 4 * index, U32};
    }
    for (const Field &field : kFields) {
        if (name == QLatin1String(field.name))
            return field;
    }
    // qFatal ends the program, so a misspelt field name in a test row stops the run at once; the
    // return below only satisfies the compiler.
    qFatal("no field %s", qPrintable(name));
    return {};
}

// Turns a stored field into decimal text, the common form in which expected and actual values are
// compared. Normal has to format each kind in the same way, or equal values would compare as
// different.
QString Read(const quint8 *block, const Field &field)
{
    switch (field.kind) {
    case U8:
        return QString::number(block[field.offset]);
    case U32:
        return QString::number(qFromLittleEndian<quint32>(block + field.offset));
    case U64:
        return QString::number(qFromLittleEndian<quint64>(block + field.offset));
    case I64:
        return QString::number(qFromLittleEndian<qint64>(block + field.offset));
    case F64: {
        // The eight bytes are assembled as an integer first and then copied into the double, which
        // works at any offset and on either byte order of the host.
        const quint64 bits = qFromLittleEndian<quint64>(block + field.offset);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Seventeen significant digits tell any two different doubles apart. The price is that 2.4
        // reads as 2.3999999999999999, which is why Normal formats its side with 17 digits too.
        return QString::number(value, 'g', 17);
    }
    }
    return QString();
}

// "name=value" with value decimal, 0x-hex, or for F64 a decimal number,
// "nan" or "-inf".
void Write(quint8 *block, const QString &assignment)
{
    // Only the first '=' separates name and value; everything after it belongs to the value.
    const QString name = assignment.section(QLatin1Char('='), 0, 0);
    const QString value = assignment.section(QLatin1Char('='), 1);
    const Field field = FindField(name);
    switch (field.kind) {
    case U8:
        // Base 0 takes the base from the prefix: "0x70" is 112 and "70" is seventy. A leading 0
        // alone would mean octal. The same holds for the other integer kinds here and in Normal.
        block[field.offset] = quint8(value.toUInt(nullptr, 0));
        return;
    case U32:
        qToLittleEndian<quint32>(value.toUInt(nullptr, 0), block + field.offset);
        return;
    case U64:
        qToLittleEndian<quint64>(value.toULongLong(nullptr, 0), block + field.offset);
        return;
    case I64:
        // Signed parsing is needed for the damaged-bound rows, such as -5 and
        // -9223372036854775808, the lowest value the type can hold.
        qToLittleEndian<qint64>(value.toLongLong(nullptr, 0), block + field.offset);
        return;
    case F64: {
        double number = value.toDouble();
        if (value == QLatin1String("nan"))
            number = std::numeric_limits<double>::quiet_NaN();
        else if (value == QLatin1String("-inf"))
            number = -std::numeric_limits<double>::infinity();
        quint64 bits;
        std::memcpy(&bits, &number, sizeof bits);
        qToLittleEndian<quint64>(bits, block + field.offset);
        return;
    }
    }
}

// The expected value in the form Read gives.
QString Normal(const QString &name, const QString &value)
{
    // The field's kind decides how the text is parsed. "0x70" for cmdCodes[0] becomes "112", the
    // same text Read gives for a stored 112; a negative number goes through the signed branch
    // because toULongLong would reject it.
    const Field field = FindField(name);
    if (field.kind == F64)
        return QString::number(value.toDouble(), 'g', 17);
    if (field.kind == I64)
        return QString::number(value.toLongLong(nullptr, 0));
    return QString::number(value.toULongLong(nullptr, 0));
}

// Steps on the panel: "edit=text" for a line edit, "box" checks a box.
void Step(QWidget *panel, const QString &step)
{
    // Line edits are looked up first, so a name that belongs to an edit is treated as text even
    // without '='; "edit=" empties it.
    const QString name = step.section(QLatin1Char('='), 0, 0);
    if (auto *edit = panel->findChild<QLineEdit *>(name)) {
        edit->setText(step.section(QLatin1Char('='), 1));
        return;
    }
    auto *box = panel->findChild<QCheckBox *>(name);
    // On a missing control the macro returns from this helper only. The failure is recorded, and
    // the calling test function carries on with its next step.
    QVERIFY2(box, qPrintable(name));
    // Steps can check a box but not uncheck it; the rows that need an unchecked box rely on the
    // state of a new panel.
    box->setChecked(true);
}

// The panel's state: "edit=text", "box=1" or "box=0", "edit:red" for an
// edit painted red.
QString State(QWidget *panel, const QString &name)
{
    // The suffix ":red" is four characters, which chopped(4) removes to get the edit's name. The
    // full name is returned when the colour matches and a null string otherwise, so comparing with
    // the expected state fails for an edit that is not red.
    if (name.endsWith(QLatin1String(":red"))) {
        auto *edit = panel->findChild<QLineEdit *>(name.chopped(4));
        return edit && edit->palette().color(QPalette::Text) == cEditValueChecker::InvalidColor() ? name
                                                                                                  : QString();
    }
    if (auto *edit = panel->findChild<QLineEdit *>(name))
        return name + QLatin1Char('=') + edit->text();
    if (auto *box = panel->findChild<QCheckBox *>(name))
        return name + (box->isChecked() ? QLatin1String("=1") : QLatin1String("=0"));
    // A missing control yields text that cannot equal an expected state, and the failure message
    // then names the control.
    return QStringLiteral("no control ") + name;
}

// Gives n consecutive codes in hex, parted by single blanks. Counting(0x10, 33) runs from "10" to
// "30"; the thirty-second code is 2f, the last one the block can take.
QString Counting(int from, int n)
{
    QStringList tokens;
    for (int i = from; i < from + n; ++i)
        tokens << QString::number(i, 16);
    return tokens.join(QLatin1Char(' '));
}

// These names drive both form(), which checks that the controls exist, and clear(), which fills
// and empties each of them. A control added to the panel is covered by those two tests only once
// it is listed here or in kBoxes.
const char *const kEdits[] = {"m_ED_FilterCmd",    "m_ED_RowAddrFrom1", "m_ED_RowAddrTo1",
                              "m_ED_RowAddrFrom2", "m_ED_RowAddrTo2",   "m_ED_CMDDUR_From1",
                              "m_ED_CMDDUR_To1",   "m_ED_CMDDUR_From2", "m_ED_CMDDUR_To2"};
const char *const kBoxes[] = {"m_CK_NotCmd", "m_CK_ExtCMD",     "m_CK_NotRowAddr1", "m_CK_NotRowAddr2",
                              "m_CK_Data",   "m_CK_NotCMDDUR1", "m_CK_NotCMDDUR2",  "m_HideCE",
                              "m_HideCE2",   "m_HideCE3",       "m_HideCE4"};

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", which supplies its rows. The tests build their own filter and panel, so no block state
// passes from one to another. The apply rows go from controls to block, the update rows from block
// to controls, and roundTrip joins both ways.
class TestNANDFilterWidget : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void apply_data();
    void apply();
    void update_data();
    void update();
    void roundTrip_data();
    void roundTrip();
    void clear();
    void blockOfAnotherSize_data();
    void blockOfAnotherSize();
    void changedFlag();
    void moduleFilterReadsThePanel();
    void moduleSlotCreatesThePanel();
};

void TestNANDFilterWidget::form()
{
    BlockFilter filter;
    NANDFilterWidget panel(&filter);
    QCOMPARE(panel.objectName(), QStringLiteral("NANDFilterWidget"));
    // The question-mark button that Qt 5 gives dialogs by default must have been removed.
    QVERIFY(!(panel.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(!panel.styleSheet().isEmpty());
    for (const char *name : kEdits)
        QVERIFY2(panel.findChild<QLineEdit *>(QLatin1String(name)), name);
    for (const char *name : kBoxes)
        QVERIFY2(panel.findChild<QCheckBox *>(QLatin1String(name)), name);
    // The bound signs are pictures of the program's resources.
    for (const char *name :
         {"label_2", "label_3", "label_5", "label_6", "label_7", "label_8", "label_11", "label_13"}) {
        // pixmap() returns a pointer that is null when the label has no picture, while a resource
        // that failed to load gives a null pixmap; both cases are checked.
        auto *label = panel.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label && label->pixmap() && !label->pixmap()->isNull(), name);
    }
}

// Each row starts from a freshly reset block, changes it by "before", works the controls by
// "steps" and lists in "fields" only what that row is about. Fields that are not listed are not
// compared.
void TestNANDFilterWidget::apply_data()
{
    QTest::addColumn<QStringList>("before"); // block fields set before Apply
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("fields"); // "name=value" expected after Apply

    const QStringList none;
    QTest::newRow("two commands") << none << QStringList{"m_ED_FilterCmd=70 E0"}
                                  << QStringList{"cmdOn=1",          "cmdCount=2", "cmdCodes[0]=0x70",
                                                 "cmdCodes[1]=0xE0", "cmdNot=0",   "filterActive=1"};
    // Codes are hex and may have a single digit. The 0 is a real second code, so the count is 2
    // and does not stop at 1.
    QTest::newRow("a one-digit code, Not")
        << none << QStringList{"m_ED_FilterCmd=70 0", "m_CK_NotCmd"}
        << QStringList{"cmdCount=2", "cmdCodes[0]=0x70", "cmdCodes[1]=0", "cmdNot=1"};
    QTest::newRow("leading blanks") << none << QStringList{"m_ED_FilterCmd=  70"}
                                    << QStringList{"cmdCount=1", "cmdCodes[0]=0x70"};
    // The codes start at 0x10, so index 31 holds 0x10 + 31 = 0x2F; the thirty-third code, 0x30, is
    // dropped.
    QTest::newRow("thirty-three codes keep thirty-two")
        << none << QStringList{"m_ED_FilterCmd=" + Counting(0x10, 33)}
        << QStringList{"cmdCount=32", "cmdCodes[31]=0x2F"};
    QTest::newRow("an empty command text: off, cmdNot kept")
        << QStringList{"cmdOn=1", "cmdCount=2", "cmdNot=1"} << QStringList{"m_CK_NotCmd"}
        << QStringList{"cmdOn=0", "cmdCount=0", "cmdNot=1", "filterActive=0"};

    QTest::newRow("row bound in lower case")
        << none << QStringList{"m_ED_RowAddrFrom1=1a2b"}
        << QStringList{"rowFrom1=0x1A2B", "rowFrom1On=1", "rowTo1On=0", "rowNot1=0", "filterActive=1"};
    // FFFFFFFF must be stored as 4294967295 in the 64-bit field. Taken through a signed 32-bit
    // number it would become -1 and sit below every valid row.
    QTest::newRow("row bound FFFFFFFF, above the signed range")
        << none << QStringList{"m_ED_RowAddrTo1=FFFFFFFF", "m_CK_NotRowAddr1"}
        << QStringList{"rowTo1=0xFFFFFFFF", "rowTo1On=1", "rowNot1=1"};
    QTest::newRow("row bound 80000000") << none << QStringList{"m_ED_RowAddrFrom2=80000000"}
                                        << QStringList{"rowFrom2=0x80000000", "rowFrom2On=1"};
    // 100000000 hex needs 33 bits and is refused. Only the On byte changes: the old 0x55 stays in
    // the value field.
    QTest::newRow("row bound of nine digits: off, value kept")
        << QStringList{"rowFrom1=0x55", "rowFrom1On=1"} << QStringList{"m_ED_RowAddrFrom1=100000000"}
        << QStringList{"rowFrom1=0x55", "rowFrom1On=0", "filterActive=0"};
    QTest::newRow("row bound no number: off")
        << none << QStringList{"m_ED_RowAddrTo2=zz", "m_CK_NotRowAddr2"}
        << QStringList{"rowTo2=0", "rowTo2On=0", "rowNot2=0", "filterActive=0"};
    QTest::newRow("row bound negative: off")
        << none << QStringList{"m_ED_RowAddrFrom1=-1"} << QStringList{"rowFrom1=0", "rowFrom1On=0"};
    QTest::newRow("row bound blanks only: off")
        << none << QStringList{"m_ED_RowAddrFrom1=   "} << QStringList{"rowFrom1On=0", "filterActive=0"};
    // A range's Not flag is written only together with a readable bound of that range. Range 1 has
    // no bound here, so its stored 1 survives although its box is unchecked.
    QTest::newRow("range 2 Not with its upper bound; range 1 Not untouched")
        << QStringList{"rowNot1=1"} << QStringList{"m_ED_RowAddrTo2=200", "m_CK_NotRowAddr2"}
        << QStringList{"rowTo2=0x200", "rowTo2On=1", "rowNot2=1", "rowNot1=1"};
    // The same rule from both sides: the checked box of range 1 does not turn 0 into 1, and the
    // unchecked box of range 2 does not turn 1 into 0.
    QTest::newRow("a Not box without a bound is not stored")
        << QStringList{"rowNot2=1"} << QStringList{"m_CK_NotRowAddr1"}
        << QStringList{"rowNot1=0", "rowNot2=1", "filterActive=0"};
    QTest::newRow("an unreadable bound does not store its range's Not")
        << none << QStringList{"m_ED_RowAddrFrom1=g", "m_CK_NotRowAddr1"} << QStringList{"rowNot1=0"};

    QTest::newRow("busy bound 123") << none << QStringList{"m_ED_CMDDUR_From1=123"}
                                    << QStringList{"busyFrom1=123", "busyFrom1On=1", "busyNot1=0",
                                                   "filterActive=1"};
    // Either bound may be typed alone or both together; the Not box of range 2 must not reach
    // busyNot1.
    QTest::newRow("busy bounds of range 2 with Not")
        << none << QStringList{"m_ED_CMDDUR_From2=0.5", "m_ED_CMDDUR_To2=2.4", "m_CK_NotCMDDUR2"}
        << QStringList{"busyFrom2=0.5", "busyTo2=2.4", "busyFrom2On=1",
                       "busyTo2On=1",   "busyNot2=1",  "busyNot1=0"};
    // As with the row bounds, unreadable text clears the On byte, keeps the old 7 and leaves the
    // Not flag unwritten.
    QTest::newRow("busy bound no number: off")
        << QStringList{"busyTo1=7", "busyTo1On=1"} << QStringList{"m_ED_CMDDUR_To1=abc", "m_CK_NotCMDDUR1"}
        << QStringList{"busyTo1=7", "busyTo1On=0", "busyNot1=0", "filterActive=0"};
    QTest::newRow("busy bound nan: off")
        << none << QStringList{"m_ED_CMDDUR_From1=nan"} << QStringList{"busyFrom1On=0"};
    QTest::newRow("busy bound too large: off")
        << none << QStringList{"m_ED_CMDDUR_From1=1e999"} << QStringList{"busyFrom1On=0"};
    // Busy bounds are read with a decimal point whatever the user's locale, so 2,5 is refused and
    // not taken as 2.5 or 25.
    QTest::newRow("busy bound in a comma locale's form: off")
        << none << QStringList{"m_ED_CMDDUR_From1=2,5"} << QStringList{"busyFrom1On=0"};

    // The CE boxes map to the bytes in order: m_HideCE to ceOn[0], m_HideCE2 to ceOn[1], and so on
    // up to m_HideCE4 and ceOn[3].
    QTest::newRow("data cycles, unchanged status, CE2 and CE4")
        << none << QStringList{"m_CK_Data", "m_CK_ExtCMD", "m_HideCE2", "m_HideCE4"}
        << QStringList{"dataCycleOn=1", "unchangedReadStatus=1", "ceOn[0]=0", "ceOn[1]=1", "ceOn[2]=0",
                       "ceOn[3]=1",     "filterActive=1"};
    // Unlike the Not flags, these bytes are written on every Apply, so an unchecked box turns a
    // stored 1 into 0.
    QTest::newRow("unchecked boxes switch their conditions off")
        << QStringList{"dataCycleOn=1", "unchangedReadStatus=1", "ceOn[0]=1", "filterActive=1"} << none
        << QStringList{"dataCycleOn=0", "unchangedReadStatus=0", "ceOn[0]=0"};
    QTest::newRow("the working status bytes are cleared")
        << QStringList{"statusSeen=1", "statusDropped=1"} << QStringList{"m_CK_ExtCMD"}
        << QStringList{"statusSeen=0", "statusDropped=0"};
    // With no condition left, cmdOn drops to 0 but filterActive stays 1. Apply can raise that
    // byte; in these tests it is Clear that lowers it.
    QTest::newRow("Apply never switches the filter off")
        << QStringList{"filterActive=1", "cmdOn=1"} << none << QStringList{"filterActive=1", "cmdOn=0"};
}

void TestNANDFilterWidget::apply()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, fields);
    BlockFilter filter;
    NANDFilterWidget panel(&filter);
    // The block is filled after the panel was built and no update follows, so the controls still
    // have their initial state and only the steps decide what Apply reads.
    for (const QString &assignment : before)
        Write(filter.Block(), assignment);
    for (const QString &step : steps)
        Step(&panel, step);
    panel.FilterApply();
    for (const QString &field : fields) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        // The name is put on both sides so that a failure tells which field differs.
        // "cmdCodes[0]=0x70" is compared as "cmdCodes[0]=112".
        QCOMPARE(name + '=' + Read(filter.Block(), FindField(name)),
                 name + '=' + Normal(name, field.section(QLatin1Char('='), 1)));
    }
    // The first four bytes hold the block's own size, little-endian, and must still do so after
    // Apply.
    QCOMPARE(qFromLittleEndian<quint32>(filter.Block()), quint32(kFilterSize));
}

// "block" is what is stored, "typed" is what the panel holds before the update, and "states" is
// what it must show afterwards. Most rows need filterActive=1, because an inactive block is not
// shown at all.
void TestNANDFilterWidget::update_data()
{
    QTest::addColumn<QStringList>("block");  // stored fields
    QTest::addColumn<QStringList>("typed");  // steps on the panel before Update
    QTest::addColumn<QStringList>("states"); // expected panel state

    const QStringList none;
    QTest::newRow("two codes shown each with a blank")
        << QStringList{"filterActive=1",   "cmdOn=1",          "cmdCount=2",
                       "cmdCodes[0]=0x70", "cmdCodes[1]=0xE0", "cmdNot=1"}
        << none << QStringList{"m_ED_FilterCmd=70 E0 ", "m_CK_NotCmd=1"};
    // The stored count must be limited to 32 before the codes are read. Codes 0 to 30 are zero and
    // code 31 is 5A, so the text is thirty-one times "00 " and then "5A ".
    QTest::newRow("a damaged count shows thirty-two codes")
        << QStringList{"filterActive=1", "cmdOn=1", "cmdCount=4000000000", "cmdCodes[31]=0x5A"} << none
        << QStringList{"m_ED_FilterCmd=" + QString("00 ").repeated(31) + "5A "};
    QTest::newRow("row bounds in upper-case hex")
        << QStringList{"filterActive=1", "rowFrom1=0x1A2B",   "rowFrom1On=1",
                       "rowNot1=1",      "rowTo2=0xFFFFFFFF", "rowTo2On=1"}
        << none
        << QStringList{"m_ED_RowAddrFrom1=1A2B", "m_CK_NotRowAddr1=1", "m_ED_RowAddrTo2=FFFFFFFF",
                       "m_CK_NotRowAddr2=0", "m_ED_RowAddrTo1="};
    QTest::newRow("a damaged negative row bound is shown red")
        << QStringList{"filterActive=1", "rowFrom2=-5", "rowFrom2On=1"} << none
        << QStringList{"m_ED_RowAddrFrom2=-5", "m_ED_RowAddrFrom2:red"};
    // This value has no positive counterpart in 64 signed bits, so its sign cannot be split off by
    // plain negation; the text must still be the minus sign and the full magnitude.
    QTest::newRow("the lowest 64-bit row bound")
        << QStringList{"filterActive=1", "rowTo1=-9223372036854775808", "rowTo1On=1"} << none
        << QStringList{"m_ED_RowAddrTo1=-8000000000000000", "m_ED_RowAddrTo1:red"};
    QTest::newRow("busy bounds in their shortest form")
        << QStringList{"filterActive=1", "busyFrom1=123", "busyFrom1On=1", "busyTo1=250", "busyTo1On=1",
                       "busyFrom2=0.5",  "busyFrom2On=1", "busyTo2=12.4",  "busyTo2On=1", "busyNot2=1"}
        << none << QStringList{"m_ED_CMDDUR_From1=123", "m_ED_CMDDUR_To1=250", "m_ED_CMDDUR_From2=0.5",
                               "m_ED_CMDDUR_To2=12.4",  "m_CK_NotCMDDUR2=1",   "m_CK_NotCMDDUR1=0"};
    // Six significant digits, a common default, would show 0.000123457 and a later Apply would
    // then store a different bound.
    QTest::newRow("a tiny busy bound keeps its digits")
        << QStringList{"filterActive=1", "busyTo1=0.000123456789", "busyTo1On=1"} << none
        << QStringList{"m_ED_CMDDUR_To1=0.000123456789"};
    // Only the colour is checked here; the text shown for such values is left open.
    QTest::newRow("stored nan and infinity shown red")
        << QStringList{"filterActive=1", "busyFrom1=nan", "busyFrom1On=1", "busyTo2=-inf", "busyTo2On=1"}
        << none << QStringList{"m_ED_CMDDUR_From1:red", "m_ED_CMDDUR_To2:red"};
    QTest::newRow("boxes set whether or not other conditions are on")
        << QStringList{"filterActive=1", "dataCycleOn=1", "unchangedReadStatus=1", "ceOn[2]=1"} << none
        << QStringList{"m_CK_Data=1", "m_CK_ExtCMD=1", "m_HideCE3=1", "m_HideCE=0"};
    // The controls are not merely skipped: the 77 typed earlier and the checked Not box are
    // emptied because the active block has those conditions off.
    QTest::newRow("values whose conditions are off are not shown")
        << QStringList{"filterActive=1", "rowFrom1=0x40", "busyTo2=9", "cmdCount=1", "cmdCodes[0]=0x70"}
        << QStringList{"m_ED_RowAddrFrom1=77", "m_CK_NotCMDDUR2"}
        << QStringList{"m_ED_RowAddrFrom1=", "m_ED_CMDDUR_To2=", "m_ED_FilterCmd=", "m_CK_NotCMDDUR2=0"};
    QTest::newRow("an inactive block leaves the controls")
        << QStringList{"rowFrom1=0x40", "rowFrom1On=1"} << QStringList{"m_ED_RowAddrFrom1=77", "m_CK_Data"}
        << QStringList{"m_ED_RowAddrFrom1=77", "m_CK_Data=1"};
}

void TestNANDFilterWidget::update()
{
    QFETCH(QStringList, block);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, states);
    BlockFilter filter;
    NANDFilterWidget panel(&filter);
    for (const QString &assignment : block)
        Write(filter.Block(), assignment);
    for (const QString &step : typed)
        Step(&panel, step);
    panel.FilterUpdate2UI();
    // Filling the controls from the block must not count as an edit by the user, and an inactive
    // block must leave the flag down as well.
    QVERIFY(!panel.IsChanged());
    // A ":red" state has no '=', so section() returns it whole and State() sees the suffix.
    for (const QString &state : states)
        QCOMPARE(State(&panel, state.section(QLatin1Char('='), 0, 0)), state);
}

// "typed" and "shown" differ where the panel normalises: codes and row bounds come back in upper
// case, and each code with a blank after it. "field" is the stored value behind both texts.
void TestNANDFilterWidget::roundTrip_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("field");

    QTest::newRow("commands") << "m_ED_FilterCmd"
                              << "70 e0"
                              << "70 E0 "
                              << "cmdCodes[1]=0xE0";
    QTest::newRow("row bound") << "m_ED_RowAddrTo1"
                               << "1a2b"
                               << "1A2B"
                               << "rowTo1=0x1A2B";
    QTest::newRow("busy 123 stays 123") << "m_ED_CMDDUR_From1"
                                        << "123"
                                        << "123"
                                        << "busyFrom1=123";
    QTest::newRow("busy 2.44") << "m_ED_CMDDUR_To2"
                               << "2.44"
                               << "2.44"
                               << "busyTo2=2.44";
    QTest::newRow("busy 1234567.5") << "m_ED_CMDDUR_From2"
                                    << "1234567.5"
                                    << "1234567.5"
                                    << "busyFrom2=1234567.5";
    // The exponent is accepted as input, but 1.5e3 is shown as plain 1500.
    QTest::newRow("busy in exponent form") << "m_ED_CMDDUR_To1"
                                           << "1.5e3"
                                           << "1500"
                                           << "busyTo1=1500";
}

void TestNANDFilterWidget::roundTrip()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, field);
    BlockFilter filter;
    {
        // The first panel is destroyed before the second one is built, so what the second shows
        // can only come from the block.
        NANDFilterWidget panel(&filter);
        Step(&panel, edit + '=' + typed);
        panel.FilterApply();
    }
    NANDFilterWidget reopened(&filter);
    reopened.FilterUpdate2UI();
    QCOMPARE(State(&reopened, edit), edit + '=' + shown);
    // Applied again, the text shown stores the same value.
    const std::vector<quint8> first = filter.Bytes();
    reopened.FilterApply();
    // The whole block is compared, so a second Apply must not disturb any other field either, even
    // though it reads the normalised text and not the one typed.
    QCOMPARE(filter.Bytes(), first);
    const QString name = field.section(QLatin1Char('='), 0, 0);
    QCOMPARE(Read(filter.Block(), FindField(name)), Normal(name, field.section(QLatin1Char('='), 1)));
}

void TestNANDFilterWidget::clear()
{
    BlockFilter filter;
    NANDFilterWidget panel(&filter);
    // "12" is readable in every edit: hex 0x12 for the command code and the row bounds, decimal 12
    // for the busy bounds.
    for (const char *edit : kEdits)
        Step(&panel, QLatin1String(edit) + QStringLiteral("=12"));
    for (const char *box : kBoxes)
        Step(&panel, QLatin1String(box));
    panel.FilterApply();
    // Apply itself clears statusSeen and stores just one code, so these two bytes are planted
    // afterwards. They prove that Clear also wipes the working status and the codes beyond the
    // count.
    Write(filter.Block(), QStringLiteral("statusSeen=1"));
    Write(filter.Block(), QStringLiteral("cmdCodes[5]=0x33"));

    panel.FilterClear();
    QVERIFY(!panel.IsChanged());
    for (const char *edit : kEdits)
        QCOMPARE(State(&panel, QLatin1String(edit)), QLatin1String(edit) + QLatin1Char('='));
    for (const char *box : kBoxes)
        QCOMPARE(State(&panel, QLatin1String(box)), QLatin1String(box) + QStringLiteral("=0"));
    // Every condition off; only the row bounds keep their values.
    std::vector<quint8> expected(size_t(kFilterSize), 0);
    qToLittleEndian<quint32>(quint32(kFilterSize), expected.data());
    for (int offset : {kRowFrom1Offset, kRowTo1Offset, kRowFrom2Offset, kRowTo2Offset})
        qToLittleEndian<qint64>(0x12, expected.data() + offset);
    QCOMPARE(filter.Bytes(), expected);

    // A later update shows nothing of the cleared block.
    Step(&panel, QStringLiteral("m_ED_RowAddrFrom1=99"));
    panel.FilterUpdate2UI();
    QCOMPARE(State(&panel, QStringLiteral("m_ED_RowAddrFrom1")), QStringLiteral("m_ED_RowAddrFrom1=99"));
}

// One byte short and one byte long check that the panel asks for the exact size and not just for
// enough room.
void TestNANDFilterWidget::blockOfAnotherSize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("no block") << 0;
    QTest::newRow("487 bytes") << kFilterSize - 1;
    QTest::newRow("489 bytes") << kFilterSize + 1;
}

void TestNANDFilterWidget::blockOfAnotherSize()
{
    QFETCH(int, size);
    BlockFilter filter(size);
    std::vector<quint8> stored = filter.Bytes();
    // Marking the block active gives Update a reason to show it; without that, the unchanged
    // controls would prove nothing about the size check. With size 0 there is no such byte to set.
    // The snapshot is taken again to include the mark.
    if (size > kFilterActiveOffset) {
        filter.Block()[kFilterActiveOffset] = 1;
        stored = filter.Bytes();
    }
    NANDFilterWidget panel(&filter);
    Step(&panel, QStringLiteral("m_ED_FilterCmd=70"));
    Step(&panel, QStringLiteral("m_CK_Data"));
    panel.FilterApply();
    QCOMPARE(filter.Bytes(), stored);
    panel.FilterUpdate2UI();
    QCOMPARE(State(&panel, QStringLiteral("m_ED_FilterCmd")), QStringLiteral("m_ED_FilterCmd=70"));
    // Clear still empties the controls when it cannot use the block; only the bytes are left
    // alone.
    panel.FilterClear();
    QCOMPARE(filter.Bytes(), stored);
    QCOMPARE(State(&panel, QStringLiteral("m_CK_Data")), QStringLiteral("m_CK_Data=0"));

    // A panel without a filter must accept all three calls; there is nothing to compare, so the
    // check is that they return.
    NANDFilterWidget detached(nullptr);
    detached.FilterApply();
    detached.FilterUpdate2UI();
    detached.FilterClear();
}

void TestNANDFilterWidget::changedFlag()
{
    BlockFilter filter;
    NANDFilterWidget panel(&filter);
    QVERIFY(!panel.IsChanged());
    auto *edit = panel.findChild<QLineEdit *>(QStringLiteral("m_ED_RowAddrFrom1"));
    // Real key events are sent here, and a mouse click below, because setText and setChecked do
    // not emit the signals Qt reserves for user edits. "1" is readable as hex and the "x" after it
    // is not; removing the "x" leaves a valid bound again.
    QTest::keyClicks(edit, QStringLiteral("1x"));
    QVERIFY(panel.IsChanged());
    // Red while it cannot be read, black again once it can.
    QCOMPARE(edit->palette().color(QPalette::Text), cEditValueChecker::InvalidColor());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->palette().color(QPalette::Text), cEditValueChecker::ValidColor());
    // Apply lowers the flag first, so the next check shows that the click on the box raises it by
    // itself.
    panel.FilterApply();
    QVERIFY(!panel.IsChanged());
    QTest::mouseClick(panel.findChild<QCheckBox *>(QStringLiteral("m_HideCE3")), Qt::LeftButton);
    QVERIFY(panel.IsChanged());
    panel.FilterClear();
    QVERIFY(!panel.IsChanged());
}

// The module's filter takes the conditions the panel wrote.
void TestNANDFilterWidget::moduleFilterReadsThePanel()
{
    cNANDFilter filter(nullptr);
    filter.LoadBlock(nullptr, 0);
    NANDFilterWidget panel(&filter);
    for (const char *step :
         {"m_ED_FilterCmd=70 e0", "m_CK_NotCmd", "m_ED_RowAddrTo1=FFFFFFFF", "m_CK_NotRowAddr1",
          "m_ED_RowAddrFrom2=zz", "m_ED_CMDDUR_From1=123", "m_CK_NotCMDDUR1", "m_HideCE3"})
        Step(&panel, QLatin1String(step));
    panel.FilterApply();
    QVERIFY(filter.PrepareFilter());
    const cNANDFilter::Rules rules = cNANDFilter::ReadRules(filter.Block(), filter.BlockSize());
    QVERIFY(rules.active);
    // The checked Not box is stored as 1, and ReadRules turns it into cmdKeepListed for the
    // commands and into "inside" for the row and busy ranges. The sense of the flag has to agree
    // between panel and filter.
    QVERIFY(rules.cmdOn && rules.cmdKeepListed);
    QCOMPARE(rules.cmdCount, 2);
    QCOMPARE(rules.cmdCodes[1], quint8(0xE0));
    QVERIFY(!rules.rows[0].fromOn && rules.rows[0].toOn && rules.rows[0].inside);
    QCOMPARE(rules.rows[0].to, qint64(0xFFFFFFFF));
    // The text "zz" could not be read, so range 2 stays off on both ends and does not restrict the
    // rows.
    QVERIFY(!rules.rows[1].fromOn && !rules.rows[1].toOn);
    QVERIFY(rules.busy[0].fromOn && rules.busy[0].inside);
    QCOMPARE(rules.busy[0].from, 123.0);
    // m_HideCE3 sets ceOn[2] alone, and the rule comes back as 2.
    QCOMPARE(rules.ceTest, 2);

    // A row address above 7FFFFFFFh within the bound passes.
    cNANDFilter::RowView row;
    row.command = QStringLiteral("READ STATUS(70)");
    row.row = QByteArray::fromHex("05FFFFFF00");
    row.ceMask = 1;
    cNANDFilter::StatusState state;
    QVERIFY(cNANDFilter::Passes(rules, row, state));
}

// Slot 6 of the module's row: the panel on the module's own filter, which
// an Apply switches on.
void TestNANDFilterWidget::moduleSlotCreatesThePanel()
{
    // The module table is shared by the whole program. Restoring it first makes the test
    // independent of what was registered earlier, and the restore at the end removes this test's
    // registrations.
    ProtocolModuleTable::RestoreStartUpState();
    RegisterProgramProtocolModules();
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, 1320));
    // The caller owns the returned widget. It is declared after the module and so destroyed before
    // it, while the filter it works on still exists.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&module, 0));
    QVERIFY(panel);
    // The pointer has the type of the common base, so the runtime class name shows which panel was
    // created.
    QCOMPARE(panel->metaObject()->className(), "NANDFilterWidget");
    Step(panel.get(), QStringLiteral("m_ED_FilterCmd=70 E0"));
    panel->FilterApply();
    // The byte is read through the module and not through the panel, which shows that the panel
    // writes to the module's own filter.
    QCOMPARE(module.Filter()->Block()[kFilterActiveOffset], quint8(1));
    QVERIFY(ProtocolModule_PrepareFilter(&module));
    ProtocolModuleTable::RestoreStartUpState();
}

// The test class with Q_OBJECT is defined in this source file and not in a header, so its
// generated moc code has to be included at the end, after the class; without it the meta-object
// would be undefined at link time.
LUMIDEX_TEST_MAIN(TestNANDFilterWidget)
#include "TestNANDFilterWidget.moc"
