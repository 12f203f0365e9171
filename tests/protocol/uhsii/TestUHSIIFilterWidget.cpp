// The UHS-II filter panel offscreen, over a filter holding the 84-byte
// block: user steps to the block FilterApply writes (and its active flag),
// stored blocks to the controls FilterUpdate2UI shows, the group and row
// enabling, clear, and blocks the panel must leave alone.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/cProtocolFilter.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/cUHSIIFilter.h"
#include "protocol/uhsii/ui/UHSIIFilterWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace UHSIILayout;

namespace {
// The order is that of the block's hide and lane bytes, so the index here is the byte's offset in
// both fields. The texts are also the tails of the check box names, such as m_cbLSS_LIDL.
const char *const kLssSymbols[] = {"SYN", "BSYN", "DIR", "LIDL", "DIDL", "SDB"};
// The position of a letter is the lane byte's value: a checked radio ending in _C reads as 3. The
// letters end the radio names, as in m_rbLSS_LIDL_C.
const char kLanes[] = "ABHC";

// Holds the storage as a base class so that it is initialised before cProtocolFilter, which
// receives a pointer to it.
struct BlockBytes
{
    // The 16 spare bytes leave room for filters declared larger than the real block, such as the
    // 85-byte one.
    quint8 bytes[kFilterSize + 16] = {};
};
// BlockBytes has to stay first in the base list, since bases are constructed in that order. A
// plain member array would start its life only after the cProtocolFilter constructor had been
// given its address.
class BlockFilter : private BlockBytes, public cProtocolFilter
{
public:
    // A size other than 84 makes a filter whose block the panel must refuse to read or write.
    explicit BlockFilter(int size = kFilterSize) : cProtocolFilter(nullptr, bytes, size) { ResetBlock(); }
    // These tests look at block bytes and controls, so no row is ever judged by this filter.
    bool RecordPasses(const PAReportRecord &) const override { return true; }
};

// Writes each byte in decimal without a separator. One byte gives one digit only up to 9; a byte
// of 10 would take two places and shift the rest of the text.
QString Digits(const quint8 *bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::number(bytes[i]);
    return text;
}

// The block's fields as "active lssOn hide lane repeats | cmOn hide | sdOn hide | vdd1 vdd2".
QString BlockText(const quint8 *b)
{
    // The two VDD digits stand together at the end: "10" means VDD1 hidden and VDD2 shown. Hide
    // digits are printed whether or not their group is on, so stored but idle choices stay visible
    // in a comparison.
    return QStringLiteral("%1 %2 %3 %4 %5 | %6 %7 | %8 %9 | %10%11")
        .arg(b[kFilterActiveOffset])
        .arg(b[kLssFilterOnOffset])
        .arg(Digits(b + kLssHideOffset, 6), Digits(b + kLssLaneOffset, 6))
        .arg(b[kHideRepeatsOffset])
        .arg(b[kCmTranFilterOnOffset])
        .arg(Digits(b + kCmTranHideOffset, 8))
        .arg(b[kSdTranFilterOnOffset])
        .arg(Digits(b + kSdTranHideOffset, 5))
        .arg(b[kHideVdd1Offset])
        .arg(b[kHideVdd2Offset]);
}

// Looks the control up by object name and type anywhere below the panel. A renamed control, or one
// of another class, ends the run with its name instead of a null pointer being used later.
template <typename T> T *Child(QWidget *panel, const QString &name)
{
    T *w = panel->findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

QString On(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// The controls in the block text's order; a row's lane is the index of its
// checked radio, '-' when none; a radio row's enabling as "e"/"d".
QString PanelText(QWidget *p)
{
    // Both helpers return "1" or "0", so panel text and block text use the same digits.
    auto box = [p](const QString &name) { return On(Child<QCheckBox>(p, name)->isChecked()); };
    auto group = [p](const char *name) { return On(Child<QGroupBox>(p, QLatin1String(name))->isChecked()); };
    QString hide, lanes, enabled;
    for (const char *s : kLssSymbols) {
        hide += box(QStringLiteral("m_cbLSS_") + QLatin1String(s));
        // Stays '-' when none of the four radios is checked, which is how a lane byte outside 0 to
        // 3 shows up.
        QChar lane('-');
        for (int j = 0; j < 4; ++j) {
            if (Child<QRadioButton>(p, QStringLiteral("m_rbLSS_%1_%2").arg(QLatin1String(s)).arg(kLanes[j]))
                    ->isChecked())
                lane = QChar('0' + j);
        }
        lanes += lane;
        // The first radio speaks for its whole row; the other three are not looked at.
        enabled += Child<QRadioButton>(p, QStringLiteral("m_rbLSS_%1_A").arg(QLatin1String(s)))->isEnabled()
                       ? QLatin1Char('e')
                       : QLatin1Char('d');
    }
    QString cm, sd;
    // The names follow the order of the block's eight CM-TRAN hide bytes, and the five below that
    // of the SD-TRAN ones. Reordering either list would make the expected texts wrong.
    for (const char *n : {"CCMD", "DCMD", "RES", "DATA", "MSG_AMSG", "MSG_FCREQ", "MSG_FCRDY", "MSG_STAT"})
        cm += box(QStringLiteral("m_cbCM_") + QLatin1String(n));
    for (const char *n : {"CCMD", "DCMD", "RES", "DATA", "MSG_EBSY"})
        sd += box(QStringLiteral("m_cbSD_") + QLatin1String(n));
    // Unlike the block text, this has no active flag, and it has the e/d column in fourth place,
    // before the Unchanged box. Tests that pick fields with section() rely on these positions.
    return QStringLiteral("%1 %2 %3 %4 %5 | %6 %7 | %8 %9 | %10%11")
        .arg(group("m_LSSGrp"), hide, lanes, enabled, box(QStringLiteral("m_cbLSS_Unchanged")),
             group("m_CM_TRAN_Grp"), cm, group("m_SD_TRAN_Grp"), sd)
        .arg(box(QStringLiteral("m_cbVDD1")), box(QStringLiteral("m_cbVDD2")));
}

// A user step: "box:NAME" clicks a check box or radio, "group:NAME=0|1"
// clicks a group to that state, "button:NAME" presses a push button.
void Step(QWidget *panel, const QString &step)
{
    // Splits at the first colon. The rest is a control name, with "=0" or "=1" behind it for a
    // group.
    const QString kind = step.section(QLatin1Char(':'), 0, 0);
    const QString rest = step.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("box")) {
        // QAbstractButton serves check boxes and radios alike. click() does nothing on a disabled
        // button, so a case has to switch the group on before it can click a box inside it.
        Child<QAbstractButton>(panel, rest)->click();
    } else if (kind == QLatin1String("group")) {
        auto *g = Child<QGroupBox>(panel, rest.section(QLatin1Char('='), 0, 0));
        const bool on = rest.section(QLatin1Char('='), 1) == QLatin1String("1");
        // setChecked alone does not emit clicked, so the signal is sent by hand afterwards.
        // Without it, anything the panel does on a user's click would not run.
        g->setChecked(on);
        emit g->clicked(on);
    } else if (kind == QLatin1String("button")) {
        Child<QPushButton>(panel, rest)->click();
    } else {
        qFatal("unknown step %s", qPrintable(step));
    }
}

// A stored block from "field=digits" terms over the block text's fields.
void Store(quint8 *b, const QString &terms)
{
    // "vdd" names the VDD1 byte only; a second digit runs on into the next byte, which is VDD2.
    // "vdd=01" thus hides VDD2 alone.
    const struct
    {
        const char *name;
        int offset;
    } fields[] = {{"active", kFilterActiveOffset}, {"lss", kLssFilterOnOffset},
                  {"hide", kLssHideOffset},        {"lane", kLssLaneOffset},
                  {"rep", kHideRepeatsOffset},     {"cm", kCmTranFilterOnOffset},
                  {"cmhide", kCmTranHideOffset},   {"sd", kSdTranFilterOnOffset},
                  {"sdhide", kSdTranHideOffset},   {"vdd", kHideVdd1Offset}};
    // Terms change just the bytes they name and leave the rest of the block as it was. An empty
    // string yields no term, which is how a case asks for the fresh block.
    for (const QString &term : terms.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = term.section(QLatin1Char('='), 0, 0);
        const QString digits = term.section(QLatin1Char('='), 1);
        bool known = false;
        for (const auto &f : fields) {
            if (name == QLatin1String(f.name)) {
                // Each character goes into the next byte as its distance from '0'. Fewer digits
                // than the field has leave its tail alone: "cmhide=1" sets the first of eight. The
                // count is not checked against the field's length.
                for (int i = 0; i < digits.size(); ++i)
                    b[f.offset + i] = quint8(digits[i].unicode() - '0');
                known = true;
            }
        }
        if (!known)
            qFatal("unknown field %s", qPrintable(name));
    }
}
} // namespace

class TestUHSIIFilterWidget : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void constructionFollowsStoredGroups_data();
    void constructionFollowsStoredGroups();
    void applyWrites_data();
    void applyWrites();
    void updateShows_data();
    void updateShows();
    void inactiveBlockLeavesThePanel();
    void clearSwitchesOffAndStaysCleared();
    void rowsEnableTheirRadios();
    void blockOfAnotherSizeIsLeftAlone_data();
    void blockOfAnotherSizeIsLeftAlone();
    void moduleFilterHidesWhatThePanelChose();
    void moduleTableMakesThePanelOnItsFilter();
};

void TestUHSIIFilterWidget::form()
{
    // The filter is declared before the panel here and in the tests below, so the panel, which
    // works on it, is destroyed first.
    BlockFilter filter;
    UHSIIFilterWidget panel(&filter);
    QCOMPARE(panel.objectName(), QStringLiteral("UHSIIFilterWidget"));
    QVERIFY(!panel.parent());
    // The groups follow the fresh block's flags.
    QCOMPARE(PanelText(&panel), QStringLiteral("0 000000 000000 dddddd 0 | 0 00000000 | 0 00000 | 00"));
    // The visible texts differ from the object names in places: the SDB box stands for two
    // symbols, and the box named MSG_EBSY reads "MSG".
    QCOMPARE(Child<QCheckBox>(&panel, QStringLiteral("m_cbLSS_SDB"))->text(), QStringLiteral("SDB / EDB"));
    QCOMPARE(Child<QCheckBox>(&panel, QStringLiteral("m_cbSD_MSG_EBSY"))->text(), QStringLiteral("MSG"));
    QCOMPARE(Child<QRadioButton>(&panel, QStringLiteral("m_rbLSS_DIDL_C"))->text(), QStringLiteral("Card"));
    QCOMPARE(Child<QPushButton>(&panel, QStringLiteral("m_CM_TRAN_ClearBtn"))->text(),
             QStringLiteral("Deselect All"));
    QVERIFY(!panel.styleSheet().isEmpty());
    QVERIFY(!panel.IsChanged());
    // A fresh block is not touched by building the panel.
    QCOMPARE(BlockText(filter.Block()), QStringLiteral("0 0 000000 000000 0 | 0 00000000 | 0 00000 | 00"));
}

// The group boxes take their state from the stored flags even when the block is inactive. This
// differs from FilterUpdate2UI, which leaves the panel alone in that case.
void TestUHSIIFilterWidget::constructionFollowsStoredGroups_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("groups"); // LSS, CM-TRAN, SD-TRAN checked and their boxes enabled

    QTest::newRow("fresh block: all off") << ""
                                          << "0 0 0 / d d d";
    QTest::newRow("inactive block with flags: groups follow the flags") << "lss=1 cm=0 sd=1"
                                                                        << "1 0 1 / e d e";
    QTest::newRow("active block") << "active=1 lss=0 cm=1 sd=0 cmhide=1"
                                  << "0 1 0 / d e d";
}

void TestUHSIIFilterWidget::constructionFollowsStoredGroups()
{
    QFETCH(QString, stored);
    QFETCH(QString, groups);
    BlockFilter filter;
    // The block has to be filled before the panel is built, because it is the constructor's
    // reading of it that is tested.
    Store(filter.Block(), stored);
    UHSIIFilterWidget panel(&filter);
    QString text;
    for (const char *g : {"m_LSSGrp", "m_CM_TRAN_Grp", "m_SD_TRAN_Grp"})
        text += On(Child<QGroupBox>(&panel, QLatin1String(g))->isChecked()) + QLatin1Char(' ');
    text += QLatin1Char('/');
    // One box per group is enough here, since an unchecked QGroupBox disables the widgets inside
    // it.
    for (const char *b : {"m_cbLSS_Unchanged", "m_cbCM_CCMD", "m_cbSD_CCMD"})
        text += Child<QCheckBox>(&panel, QLatin1String(b))->isEnabled() ? QStringLiteral(" e")
                                                                        : QStringLiteral(" d");
    QCOMPARE(text, groups);
}

// Together the cases fix the active flag: it is 1 when a VDD box is checked, or when a group is on
// and has at least one checked box. Boxes under a group that is off are still stored, but do not
// count.
void TestUHSIIFilterWidget::applyWrites_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("block");

    QTest::newRow("nothing set") << QStringList{} << "0 0 000000 000000 0 | 0 00000000 | 0 00000 | 00";
    QTest::newRow("all groups on, no box: inactive")
        << QStringList{"group:m_LSSGrp=1", "group:m_CM_TRAN_Grp=1", "group:m_SD_TRAN_Grp=1"}
        << "0 1 000000 000000 0 | 1 00000000 | 1 00000 | 00";
    // The VDD boxes belong to no group, so one of them makes the block active with the three
    // groups off.
    QTest::newRow("VDD1 alone, groups off")
        << QStringList{"box:m_cbVDD1"} << "1 0 000000 000000 0 | 0 00000000 | 0 00000 | 10";
    QTest::newRow("VDD2 alone") << QStringList{"box:m_cbVDD2"}
                                << "1 0 000000 000000 0 | 0 00000000 | 0 00000 | 01";
    QTest::newRow("CCMD stored under a group that is off: inactive")
        << QStringList{"group:m_CM_TRAN_Grp=1", "box:m_cbCM_CCMD", "group:m_CM_TRAN_Grp=0"}
        << "0 0 000000 000000 0 | 0 10000000 | 0 00000 | 00";
    // Unchanged counts as a box of the LSS group, so it makes the block active without a symbol.
    QTest::newRow("LSS on with only Unchanged") << QStringList{"group:m_LSSGrp=1", "box:m_cbLSS_Unchanged"}
                                                << "1 1 000000 000000 1 | 0 00000000 | 0 00000 | 00";
    QTest::newRow("LSS off with a symbol: stored, inactive")
        << QStringList{"group:m_LSSGrp=1", "box:m_cbLSS_DIR", "group:m_LSSGrp=0"}
        << "0 0 001000 000000 0 | 0 00000000 | 0 00000 | 00";
    // LIDL is row 3, so the fourth hide digit becomes 1, and the Card radio puts 3 into the fourth
    // lane digit.
    QTest::newRow("LIDL hidden on Card")
        << QStringList{"group:m_LSSGrp=1", "box:m_cbLSS_LIDL", "box:m_rbLSS_LIDL_C"}
        << "1 1 000100 000300 0 | 0 00000000 | 0 00000 | 00";
    // The three radios give lanes 1, 2 and 3 for the first three symbols, which read as "123000".
    QTest::newRow("lanes of every row")
        << QStringList{"group:m_LSSGrp=1",  "box:m_cbLSS_SYN",    "box:m_cbLSS_BSYN", "box:m_cbLSS_DIR",
                       "box:m_rbLSS_SYN_B", "box:m_rbLSS_BSYN_H", "box:m_rbLSS_DIR_C"}
        << "1 1 111000 123000 0 | 0 00000000 | 0 00000 | 00";
    // Select All also resets the lanes: SYN goes from 3 back to 0, while LIDL and DIDL are set to
    // 1, giving "000110".
    QTest::newRow("LSS Select All: Any, Both on LIDL and DIDL")
        << QStringList{"group:m_LSSGrp=1", "box:m_rbLSS_SYN_C", "button:m_LSSSetBtn"}
        << "1 1 111111 000110 0 | 0 00000000 | 0 00000 | 00";
    // Deselect All clears the six symbol boxes only. Unchanged is still checked, which is why the
    // block stays active.
    QTest::newRow("LSS Deselect All keeps the lanes and Unchanged")
        << QStringList{"group:m_LSSGrp=1", "box:m_cbLSS_Unchanged", "button:m_LSSSetBtn",
                       "button:m_LSSClearBtn"}
        << "1 1 000000 000110 1 | 0 00000000 | 0 00000 | 00";
    QTest::newRow("CM-TRAN Select All, then the group off: stored, inactive")
        << QStringList{"group:m_CM_TRAN_Grp=1", "button:m_CM_TRAN_SetBtn", "group:m_CM_TRAN_Grp=0"}
        << "0 0 000000 000000 0 | 0 11111111 | 0 00000 | 00";
    QTest::newRow("CM-TRAN messages")
        << QStringList{"group:m_CM_TRAN_Grp=1", "box:m_cbCM_MSG_FCREQ", "box:m_cbCM_MSG_STAT"}
        << "1 0 000000 000000 0 | 1 00000101 | 0 00000 | 00";
    // The group is left on with nothing checked, so its flag is stored as 1 while the active flag
    // is 0.
    QTest::newRow("SD-TRAN Select All then Deselect All")
        << QStringList{"group:m_SD_TRAN_Grp=1", "button:m_SD_TRAN_SetBtn", "button:m_SD_TRAN_ClearBtn"}
        << "0 0 000000 000000 0 | 0 00000000 | 1 00000 | 00";
    QTest::newRow("SD-TRAN fifth box alone counts")
        << QStringList{"group:m_SD_TRAN_Grp=1", "box:m_cbSD_MSG_EBSY"}
        << "1 0 000000 000000 0 | 0 00000000 | 1 00001 | 00";
}

void TestUHSIIFilterWidget::applyWrites()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, block);
    BlockFilter filter;
    // Reserved bytes carry what was stored.
    filter.Block()[20] = 0x5A;
    UHSIIFilterWidget panel(&filter);
    for (const QString &step : steps)
        Step(&panel, step);
    // Any step marks the panel as changed, and a panel that was only built is not. FilterApply
    // clears the mark again, as the last check shows.
    QCOMPARE(panel.IsChanged(), !steps.isEmpty());
    panel.FilterApply();
    QCOMPARE(BlockText(filter.Block()), block);
    // FilterApply writes its own fields into the existing block and does not rebuild it, so a byte
    // that belongs to no control survives.
    QCOMPARE(filter.Block()[20], quint8(0x5A));
    // The block opens with its own length as a little-endian 32-bit number, which must be 84 after
    // an apply.
    QCOMPARE(qFromLittleEndian<quint32>(filter.Block()), quint32(kFilterSize));
    QVERIFY(!panel.IsChanged());
}

// Each case gives a stored block, the controls it must show and the block that applying those
// controls writes back. The last two can differ from the first where stored values are out of
// range.
void TestUHSIIFilterWidget::updateShows_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("applied");

    // The e/d column reads "dddddd" although boxes are checked: showing a stored block sets the
    // boxes and radios but does not enable the radio rows.
    QTest::newRow("every field")
        << "active=1 lss=1 hide=101010 lane=012301 rep=1 cm=1 cmhide=10010110 sd=1 sdhide=01001 vdd=11"
        << "1 101010 012301 dddddd 1 | 1 10010110 | 1 01001 | 11"
        << "1 1 101010 012301 1 | 1 10010110 | 1 01001 | 11";
    // Choices under a group that is off are shown and written back. The block is still active
    // afterwards because of VDD2.
    QTest::newRow("groups off, entries shown")
        << "active=1 lss=0 hide=000001 lane=000003 cm=0 cmhide=00000001 vdd=01"
        << "0 000001 000003 dddddd 0 | 0 00000001 | 0 00000 | 01"
        << "1 0 000001 000003 0 | 0 00000001 | 0 00000 | 01";
    // Lanes 4, 7 and 10 (':' is '0' + 10) are none of the four.
    QTest::newRow("damaged lanes check no radio, applied as Any")
        << "active=1 lss=1 hide=110000 lane=47:003 vdd=10"
        << "1 110000 ---003 dddddd 0 | 0 00000000 | 0 00000 | 10"
        << "1 1 110000 000003 0 | 0 00000000 | 0 00000 | 10";
    // Any nonzero byte checks its box, and applying writes it back as 1: active 9, hide 2 and VDD2
    // 3 all become 1.
    QTest::newRow("flags above 1 read as set") << "active=9 lss=1 hide=200000 vdd=03"
                                               << "1 100000 000000 dddddd 0 | 0 00000000 | 0 00000 | 01"
                                               << "1 1 100000 000000 0 | 0 00000000 | 0 00000 | 01";
}

void TestUHSIIFilterWidget::updateShows()
{
    QFETCH(QString, stored);
    QFETCH(QString, panel);
    QFETCH(QString, applied);
    BlockFilter filter;
    UHSIIFilterWidget widget(&filter);
    Step(&widget, QStringLiteral("box:m_cbVDD2")); // an edit the stored block replaces
    // Written behind the panel's back, after it was built, so the controls can only get these
    // values from the FilterUpdate2UI call that follows.
    Store(filter.Block(), stored);
    widget.FilterUpdate2UI();
    QVERIFY(!widget.IsChanged());
    QCOMPARE(PanelText(&widget), panel);
    widget.FilterApply();
    QCOMPARE(BlockText(filter.Block()), applied);
}

void TestUHSIIFilterWidget::inactiveBlockLeavesThePanel()
{
    BlockFilter filter;
    UHSIIFilterWidget panel(&filter);
    // The last step has no effect, since the CM-TRAN group is off and its boxes are disabled. The
    // LSS choices are what must survive.
    for (const char *step : {"group:m_LSSGrp=1", "box:m_cbLSS_BSYN", "box:m_rbLSS_BSYN_H", "box:m_cbCM_DATA"})
        Step(&panel, QLatin1String(step));
    const QString left = PanelText(&panel);
    Store(filter.Block(), QStringLiteral("active=0 lss=1 hide=111111 vdd=11"));
    panel.FilterUpdate2UI();
    // The inactive block asks for LSS symbols and both VDD boxes, and none of that may reach the
    // controls.
    QCOMPARE(PanelText(&panel), left);
    // The changed mark is dropped even though the controls kept the user's unapplied choices.
    QVERIFY(!panel.IsChanged());
}

void TestUHSIIFilterWidget::clearSwitchesOffAndStaysCleared()
{
    BlockFilter filter;
    Store(filter.Block(),
          QStringLiteral("active=1 lss=1 hide=000100 lane=000300 cm=1 cmhide=1 sd=1 sdhide=1 vdd=11"));
    UHSIIFilterWidget panel(&filter);
    // Writes the cleared state into the block itself; no FilterApply follows. The lane digits stay
    // "000300", so a LIDL lane choice outlives a clear.
    panel.FilterClear();
    // Boxes and groups off, the radios keep their choice; the block stores that, inactive.
    QCOMPARE(BlockText(filter.Block()), QStringLiteral("0 0 000000 000300 0 | 0 00000000 | 0 00000 | 00"));
    const QString cleared = PanelText(&panel);
    QCOMPARE(cleared, QStringLiteral("0 000000 000300 dddddd 0 | 0 00000000 | 0 00000 | 00"));
    // The cleared block is inactive, so this update has to leave the controls as they are.
    panel.FilterUpdate2UI();
    QCOMPARE(PanelText(&panel), cleared);
}

void TestUHSIIFilterWidget::rowsEnableTheirRadios()
{
    BlockFilter filter;
    UHSIIFilterWidget panel(&filter);
    Step(&panel, QStringLiteral("group:m_LSSGrp=1"));
    Step(&panel, QStringLiteral("box:m_cbLSS_SYN"));
    // section(' ', 3, 3) picks the e/d column. Clicking the SYN box enabled the radios of that row
    // alone.
    QCOMPARE(PanelText(&panel).section(QLatin1Char(' '), 3, 3), QStringLiteral("eddddd"));
    // A stored block checks boxes without enabling their radios...
    Store(filter.Block(), QStringLiteral("active=1 lss=1 hide=011000"));
    panel.FilterUpdate2UI();
    // The boxes now say "011000" while the enabling is still "eddddd" from the earlier click: SYN
    // is unchecked with live radios, BSYN and DIR are checked with dead ones.
    QCOMPARE(PanelText(&panel).section(QLatin1Char(' '), 0, 3), QStringLiteral("1 011000 000000 eddddd"));
    // ...clicking the group on again brings every row in line with its box.
    Step(&panel, QStringLiteral("group:m_LSSGrp=0"));
    // The click on the group, not the stored block, recomputes the rows: "011000" now gives
    // "deeddd".
    Step(&panel, QStringLiteral("group:m_LSSGrp=1"));
    QCOMPARE(PanelText(&panel).section(QLatin1Char(' '), 3, 3), QStringLiteral("deeddd"));
    Step(&panel, QStringLiteral("button:m_LSSSetBtn"));
    QCOMPARE(PanelText(&panel).section(QLatin1Char(' '), 3, 3), QStringLiteral("eeeeee"));
    Step(&panel, QStringLiteral("button:m_LSSClearBtn"));
    // Deselect All disables the six rows together with their boxes but keeps the lanes that Select
    // All chose.
    QCOMPARE(PanelText(&panel).section(QLatin1Char(' '), 1, 3), QStringLiteral("000000 000110 dddddd"));
}

// One byte less and one byte more than the real size, so an exact match is required. Size 0 stands
// for a panel without a filter.
void TestUHSIIFilterWidget::blockOfAnotherSizeIsLeftAlone_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("83 bytes") << kFilterSize - 1;
    QTest::newRow("85 bytes") << kFilterSize + 1;
    QTest::newRow("no filter") << 0;
}

void TestUHSIIFilterWidget::blockOfAnotherSizeIsLeftAlone()
{
    QFETCH(int, size);
    std::unique_ptr<BlockFilter> filter;
    if (size)
        filter = std::make_unique<BlockFilter>(size);
    if (filter)
        Store(filter->Block(), QStringLiteral("active=1 lss=1 hide=111111 vdd=11"));
    // Built without a filter first, which is the panel the size 0 case uses. For the other sizes
    // it is replaced by one on the odd-sized block.
    std::unique_ptr<cCommonFilterDlg> panel(CreateUHSIIFilterWidget(nullptr));
    if (filter)
        panel = std::make_unique<UHSIIFilterWidget>(filter.get());
    const QString fresh = PanelText(panel.get());
    // None of the stored values may appear. The three cases share one starting state, in which the
    // LSS group is on and the other two are off.
    QCOMPARE(fresh, QStringLiteral("1 000000 000000 dddddd 0 | 0 00000000 | 0 00000 | 00"));
    // Makes a real edit first, so that the apply would have something to write if it did not
    // refuse the block.
    Step(panel.get(), QStringLiteral("box:m_cbVDD1"));
    panel->FilterApply();
    panel->FilterUpdate2UI();
    panel->FilterClear();
    QVERIFY(!panel->IsChanged());
    // The stored bytes must come through apply, update and clear unaltered, with VDD still "11"
    // and the six hide digits set.
    if (filter)
        QCOMPARE(BlockText(filter->Block()),
                 QStringLiteral("1 1 111111 000000 0 | 0 00000000 | 0 00000 | 11"));
}

// Joins the two halves: the block the panel writes is read by the real filter's rules, so both
// must agree on offsets and lane numbers.
void TestUHSIIFilterWidget::moduleFilterHidesWhatThePanelChose()
{
    cUHSIIFilter filter(nullptr);
    filter.LoadBlock(nullptr, 0);
    UHSIIFilterWidget panel(&filter);
    for (const char *step : {"group:m_LSSGrp=1", "box:m_cbLSS_LIDL", "box:m_rbLSS_LIDL_C", "box:m_cbVDD2"})
        Step(&panel, QLatin1String(step));
    panel.FilterApply();
    // Reads the rules straight from the block bytes, so no PrepareFilter call is needed before
    // Passes.
    const cUHSIIFilter::Rules rules = cUHSIIFilter::ReadRules(filter.Block(), filter.BlockSize());
    QVERIFY(rules.active);
    const int lidl = Lidl;
    // The Card lane was chosen, so LIDL as the card kind is hidden and the same symbol on the
    // host, in the next check, is shown.
    QVERIFY(!cUHSIIFilter::Passes(rules, 0, lidl, QByteArray(), QString(), nullptr));
    QVERIFY(cUHSIIFilter::Passes(rules, lidl, 0, QByteArray(), QString(), nullptr));
    // With no kind on either lane, the event text alone hides this row.
    QVERIFY(!cUHSIIFilter::Passes(rules, 0, 0, QByteArray(), QStringLiteral("VDD2 1.80V"), nullptr));

    // A stored block one byte short is refused: the panel keeps showing the rules in force.
    const QString shown = PanelText(&panel);
    quint8 stored[kFilterSize] = {};
    qToLittleEndian<quint32>(kFilterSize - 1, stored);
    stored[kFilterActiveOffset] = 1;
    // Both the size word and the length say 83. The active byte is set, so taking this block would
    // have replaced the LIDL and VDD2 choices with an otherwise empty one.
    QVERIFY(!filter.LoadBlock(stored, kFilterSize - 1));
    panel.FilterUpdate2UI();
    QCOMPARE(PanelText(&panel), shown);
}

// The panel made by the module must edit the module's own filter, which is proved by changing a
// box and reading the module's block.
void TestUHSIIFilterWidget::moduleTableMakesThePanelOnItsFilter()
{
    ProtocolBusFixture f(kReportedId);
    // The panel comes back without a parent, so the unique_ptr owns it. It is declared after the
    // fixture and so is destroyed before the module it works on.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    QVERIFY(qobject_cast<UHSIIFilterWidget *>(panel.get()));
    QVERIFY(!panel->parent());
    QVERIFY(f.module.Filter());
    Step(panel.get(), QStringLiteral("box:m_cbVDD1"));
    panel->FilterApply();
    // VDD1 shows up in the block of f.module's filter, so the apply did not go to a separate copy.
    QCOMPARE(BlockText(f.module.Filter()->Block()),
             QStringLiteral("1 0 000000 000000 0 | 0 00000000 | 0 00000 | 10"));
}

// Widgets need a QApplication before the first one is built. The .moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp.
LUMIDEX_TEST_MAIN(TestUHSIIFilterWidget)
#include "TestUHSIIFilterWidget.moc"
