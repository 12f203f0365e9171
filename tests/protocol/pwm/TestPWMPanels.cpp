// The PWM settings page, filter panel and trend-graph attach, offscreen.

#include "PWMTestRecords.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "papage/ui/VxGraphicContainer.h"
#include "papage/ui/VxGraphicView.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPAPWM_FWData.h"
#include "protocol/pwm/core/cPWMFilter.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/pwm/ui/PWMFilterWidget.h"
#include "protocol/pwm/ui/cPWMSetDlg.h"
#include "protocol/ui/cThresWidget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// What the user's click does: the box toggles, then its clicked signal.
void Click(QGroupBox *box)
{
    // setChecked() alone emits toggled but not clicked, so a slot on clicked would never run
    // without the explicit emit. Toggling first lets that slot see the new state. Unlike the
    // button overload, this also acts on a disabled group, so a test has to click groups the page
    // really offers.
    box->setChecked(!box->isChecked());
    emit box->clicked(box->isChecked());
}
void Click(QAbstractButton *box)
{
    // click() does nothing on a disabled button. An action on a box that earlier steps have not
    // enabled therefore leaves no trace, and the order of actions matters.
    box->click();
}

// Per channel "CE d" (checked, enabled, direction checked; "-" for not),
// then "tx:CE rx:CE".
QString State(const cPWMSetDlg &page)
{
    // Six three-character entries and the two RS-485 ones, joined by spaces. "-E-" is a group that
    // is off but can be switched on, "---" one that is out of reach. A group's own enabled flag is
    // independent of its check mark, which disables only the group's children.
    QStringList items;
    for (int k = 0; k < kChannels; ++k) {
        QString s;
        s += page.ChannelGroup(k)->isChecked() ? QLatin1Char('C') : QLatin1Char('-');
        s += page.ChannelGroup(k)->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        s += page.DirectionBox(k)->isChecked() ? QLatin1Char('d') : QLatin1Char('-');
        items << s;
    }
    const auto box = [](const QCheckBox *b) {
        return QString(b->isChecked() ? QLatin1Char('C') : QLatin1Char('-')) +
               (b->isEnabled() ? QLatin1Char('E') : QLatin1Char('-'));
    };
    items << QStringLiteral("tx:") + box(page.Rs485TxBox()) << QStringLiteral("rx:") + box(page.Rs485RxBox());
    return items.join(QLatin1Char(' '));
}

// A parameter block with PWM #1 .. #n enabled.
void EnableFirst(cPWMParam &param, int n)
{
    // Writes all the flag bytes, so channels above n are cleared whatever the block held before; n
    // = 0 clears them all. Only the flags change: a test that needs the enabled count sets that
    // field itself.
    for (int k = 0; k < kChannels; ++k)
        param.Block()[kEnabledOffset + k] = k < n ? 1 : 0;
}

// Does what the page's user does: "g3" clicks PWM #3's group, "d5" PWM #5's
// direction box, "tx"/"rx" the RS-485 boxes.
void Act(cPWMSetDlg &page, const QString &actions)
{
    // Actions run left to right, and an empty string does nothing. Names in the text count from 1
    // and the page's accessors from 0, so "g3" gives n = 3 and clicks ChannelGroup(2). For "tx"
    // and "rx" the number parses as 0 and is not used. Text that matches no branch is skipped
    // without a failure.
    for (const QString &a : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int n = a.mid(1).toInt();
        if (a.startsWith(QLatin1Char('g')))
            Click(page.ChannelGroup(n - 1));
        else if (a.startsWith(QLatin1Char('d')))
            Click(page.DirectionBox(n - 1));
        else if (a == QLatin1String("tx"))
            Click(page.Rs485TxBox());
        else if (a == QLatin1String("rx"))
            Click(page.Rs485RxBox());
    }
}

QString Bytes(const quint8 *b, int offset, int n)
{
    // toHex() gives lower-case digits, two per byte, so expected strings have to be written the
    // same way: bytes 14 and 255 read "0e ff".
    return QByteArray(reinterpret_cast<const char *>(b + offset), n).toHex(' ');
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot named like a test with _data added fills that test's table, and the test then runs
// once per row.
class TestPWMPanels : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the registration is in place when later tests build a
    // ProtocolBusFixture.
    void initTestCase() { ProtocolBusFixture::RegisterOnce(); }
    void form();
    void editing_data();
    void editing();
    void reopenedPageOffersTheNextChannel();
    void ok_data();
    void ok();
    void fixedPin();
    void defaultKeepsRateAndChannels();
    void spinBoxesStopAtTheLevelWord_data();
    void spinBoxesStopAtTheLevelWord();
    void filterPanelIsEmpty();
    void attachGraph_data();
    void attachGraph();
    void discardedGraphGetsNoPoints();
    void attachWhileTheReaderAppends();
};

// Pins down how the page opens on an untouched parameter block. Other tests lean on these
// defaults, such as PWM #1 enabled and the inputs numbered in pairs.
void TestPWMPanels::form()
{
    cPWMParam param;
    cPWMSetDlg page(&param);
    QCOMPARE(page.windowTitle(), QStringLiteral("PWM Settings"));
    QCOMPARE(page.size(), QSize(734, 686));
    for (int k = 0; k < kChannels; ++k) {
        QCOMPARE(page.ChannelGroup(k)->title(), QStringLiteral("PWM #%1").arg(k + 1));
        QCOMPARE(page.ChannelGroup(k)->objectName(), QStringLiteral("m_GB_PWM%1").arg(k + 1));
        QCOMPARE(page.DirectionMessage(k)->count(), 2);
        QCOMPARE(page.DirectionMessage(k)->itemText(1), QStringLiteral("Low(0): Positive"));
        // Default inputs come in pairs, 2k for the pulse and 2k + 1 for the direction: PWM #1 has
        // 0 and 1, PWM #6 has 10 and 11. The twelve numbers are all different.
        QCOMPARE(page.PulseSpin(k)->value(), k * 2);
        QCOMPARE(page.DirectionSpin(k)->value(), k * 2 + 1);
        QVERIFY(!page.DirectionSpin(k)->isEnabled());
    }
    QCOMPARE(page.SampleRateBox()->count(), 10);
    QCOMPARE(page.SampleRateBox()->currentText(), QStringLiteral("1MHz"));
    QCOMPARE(page.SampleRateBox()->itemText(9), QStringLiteral("200MHz"));
    QVERIFY(page.GraphButton(0)->isChecked());
    QCOMPARE(page.GraphButton(2)->text(), QStringLiteral("Time(X)-RPM(Y)"));
    // The pictures are the module's own resources.
    QVERIFY(!QPixmap(QStringLiteral(":/image/res/Duty.png")).isNull());
    QVERIFY(!QPixmap(QStringLiteral(":/image/res/RPM.png")).isNull());
    // Only #1 is on, so only #2 is offered next. TX can be ticked because it goes with PWM #1; RX
    // goes with PWM #2 and stays disabled until that group is on.
    QCOMPARE(State(page), QStringLiteral("CE- -E- --- --- --- --- tx:-E rx:--"));
    QCOMPARE(page.ThresWidget()->Threshold(), 1600);
}

void TestPWMPanels::editing_data()
{
    QTest::addColumn<int>("enabled");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("state");

    // Enabled channels always form an unbroken run from #1. Switching #3 off takes #4 and #5 with
    // it, clears the direction marks of all three, and disables #4 to #6. #3 itself stays enabled
    // so that it can be switched on again.
    QTest::newRow("unchecking #3 of #1-#5") << 5 << "d3 d4 d5" << "g3"
                                            << "CE- CE- -E- --- --- --- tx:-E rx:-E";
    QTest::newRow("checking #6 changes nothing else") << 5 << "d2" << "g6"
                                                      << "CE- CEd CE- CE- CE- CE- tx:-E rx:-E";
    // Switching #2 on has two effects: #3 becomes available and so does the RX box.
    QTest::newRow("checking the next group offers the one after") << 1 << "" << "g2"
                                                                   << "CE- CE- -E- --- --- --- tx:-E rx:-E";
    QTest::newRow("unchecking #1 unchecks and disables both RS-485 boxes") << 2 << "tx rx" << "g1"
                                                                          << "-E- --- --- --- --- --- tx:-- rx:--";
    // Counterpart of the row above: TX depends on #1 alone and keeps its tick, while RX loses both
    // its tick and its enabled state.
    QTest::newRow("unchecking #2 unchecks RX") << 2 << "tx rx" << "g2"
                                               << "CE- -E- --- --- --- --- tx:CE rx:--";
}

void TestPWMPanels::editing()
{
    QFETCH(int, enabled);
    QFETCH(QString, before);
    QFETCH(QString, actions);
    QFETCH(QString, state);

    // The page keeps working on this block through the pointer, so the block is declared first and
    // is destroyed after the page.
    cPWMParam param;
    EnableFirst(param, enabled);
    cPWMSetDlg page(&param);
    // The groups before the action: the first `enabled` and the next.
    Act(page, before);
    Act(page, actions);
    QCOMPARE(State(page), state);
    // Holds for every channel after any edit: the direction input and its message can be used
    // exactly when the direction box is ticked. This also covers boxes that were unticked because
    // an earlier group went off.
    for (int k = 0; k < kChannels; ++k) {
        QCOMPARE(page.DirectionSpin(k)->isEnabled(), page.DirectionBox(k)->isChecked());
        QCOMPARE(page.DirectionMessage(k)->isEnabled(), page.DirectionBox(k)->isChecked());
    }
}

void TestPWMPanels::reopenedPageOffersTheNextChannel()
{
    // Opened on #1 and #2, the page lets #3 be added (the prefix grows by
    // one group at a time), and nothing further.
    cPWMParam param;
    EnableFirst(param, 2);
    cPWMSetDlg page(&param);
    QCOMPARE(State(page), QStringLiteral("CE- CE- -E- --- --- --- tx:-E rx:-E"));
    // RS-485 TX in use: PWM #1's pulse and direction inputs are the port's.
    cPWMParam tx;
    // No channel flags are set here; the block's default already has PWM #1 on, which TX needs.
    tx.Block()[kRs485TxOffset] = 1;
    cPWMSetDlg txPage(&tx);
    QVERIFY(!txPage.PulseSpin(0)->isEnabled());
    QVERIFY(!txPage.DirectionBox(0)->isEnabled());
    QVERIFY(txPage.Rs485TxBox()->isChecked());
    // Unticking TX has to hand both inputs back at once, without an OK or a reopened page.
    Click(txPage.Rs485TxBox());
    QVERIFY(txPage.PulseSpin(0)->isEnabled());
    QVERIFY(txPage.DirectionBox(0)->isEnabled());
}

// Each row edits the page, presses OK and names the bytes to look at. The mask at offset 32 has
// one bit per number shown in any spin box. In the mask row #1 shows 3 and 4, #2 to #5 keep 2 to
// 9, and #6 shows 15 and 14, so bits 2 to 9, 14 and 15 give c3fc. The repeated 3 and 4 count once.
void TestPWMPanels::ok_data()
{
    QTest::addColumn<int>("enabled");
    // Channel spin values "k=pulse/direction", then page actions.
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("actions");
    // Offset=value pairs the block must hold afterwards ("b" bytes, "h" a
    // hex run: hOFFSET=byte byte ...).
    QTest::addColumn<QString>("expected");

    // 516 counts the enabled channels (2) and 520 the inputs in use: pulses 0 and 2 plus direction
    // 3 make 3. From 448 and from 472 each channel has a pulse byte and a direction byte, the
    // first run a used flag, the second the input number with ff for unused. #1 thus reads 00 ff
    // and #2 reads 02 03. The spin boxes still show 0 to 11 between them, hence the mask fff.
    QTest::newRow("#1 on 0, #2 on 2 with direction on 3")
        << 2 << "0=0/1 1=2/3" << "d2"
        << "516=2 520=3 h448=01 00 01 01 00 00 00 00 00 00 00 00 h472=00 ff 02 03 ff ff ff ff ff ff ff ff "
           "h460=01 01 00 00 00 00 h466=00 01 00 00 00 00 m32=fff";
    // Per-channel fields are found by index 4: direction flag 466 + 4 = 470, input pair 472 + 2 *
    // 4 = 480 holding 8 and 9. Messages are four bytes wide, so 500 belongs to #5, and 496 to #4,
    // which must stay 0. Five pulses and one direction make the 6 at 520.
    QTest::newRow("PWM #5's direction message at 500")
        << 5 << "" << "d5 m5=1" << "500=1 496=0 516=5 520=6 b470=1 h480=08 09";
    // The untouched spin boxes keep 2k and 2k + 1.
    QTest::newRow("mask of the twelve numbers, not only the enabled")
        << 1 << "0=3/4 5=15/14" << "" << "m32=c3fc m40=0 516=1 520=1";
    // Choosing graph 2 has to clear graph 0, which is on by default, so exactly one of the three
    // bytes is 1. The rate is stored twice, as list index 5 and as 10000000 Hz.
    QTest::newRow("graph and rate") << 1 << "" << "r2 s5" << "b508=0 b509=0 b510=1 668=5 r16=10000000";
    // TX is ticked but the port flag is not set, so the pulse inputs stay 6 and 8. fixedPin()
    // covers the same tick with the flag set.
    QTest::newRow("RS-485 off the port: the spin boxes' channels")
        << 2 << "0=6/7 1=8/9" << "tx" << "b672=1 b673=0 h472=06 ff 08 ff";
}

void TestPWMPanels::ok()
{
    QFETCH(int, enabled);
    QFETCH(QString, channels);
    QFETCH(QString, actions);
    QFETCH(QString, expected);

    cPWMParam param;
    EnableFirst(param, enabled);
    cPWMSetDlg page(&param);
    // "1=2/3" sets channel index 1, that is PWM #2, to pulse 2 and direction 3. setValue() also
    // works on a disabled spin box, so the direction number can be set before its box is ticked.
    for (const QString &item : channels.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        const QStringList ch = kv[1].split(QLatin1Char('/'));
        page.PulseSpin(kv[0].toInt())->setValue(ch[0].toInt());
        page.DirectionSpin(kv[0].toInt())->setValue(ch[1].toInt());
    }
    QStringList rest;
    for (const QString &a : actions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The prefixes m, r and s are taken here, and only what is left goes to Act(). A leading r
        // always means a graph button in this table, so "rx" cannot be used as an action in it.
        if (a.startsWith(QLatin1Char('m'))) {
            const QStringList kv = a.mid(1).split(QLatin1Char('='));
            page.DirectionMessage(kv[0].toInt() - 1)->setCurrentIndex(kv[1].toInt());
        } else if (a.startsWith(QLatin1Char('r'))) {
            page.GraphButton(a.mid(1).toInt())->setChecked(true);
        } else if (a.startsWith(QLatin1Char('s'))) {
            page.SampleRateBox()->setCurrentIndex(a.mid(1).toInt());
        } else {
            rest << a;
        }
    }
    // Clicks come after the messages, graph and rate, whatever order the row lists them in. For
    // "d5 m5=1" the message is chosen while its combo box is still disabled, and has to survive
    // the tick.
    Act(page, rest.join(QLatin1Char(' ')));
    page.SettingOK();
    const quint8 *b = param.Block();
    // Splits only at a space that is followed by an optional letter, digits and "=". The spaces
    // inside a hex run such as "h480=08 09" therefore stay in their item.
    const QStringList items = expected.split(QRegularExpression(QStringLiteral(" (?=[a-z]?\\d+=)")));
    for (const QString &item : items) {
        // An item without a letter is a signed 32-bit number, as in "516=2". "m" compares 64 bits
        // in hex without leading zeros, "r" 64 bits in decimal.
        const QChar kind = item.at(0).isLetter() ? item.at(0) : QLatin1Char('i');
        const QStringList kv = item.mid(kind == QLatin1Char('i') ? 0 : 1).split(QLatin1Char('='));
        const int offset = kv[0].toInt();
        const QString want = kv[1];
        QString have;
        if (kind == QLatin1Char('b'))
            have = QString::number(b[offset]);
        else if (kind == QLatin1Char('h'))
            have = Bytes(b, offset, want.split(QLatin1Char(' ')).size());
        else if (kind == QLatin1Char('m'))
            have = QString::number(Block::Read<quint64>(b, offset), 16);
        else if (kind == QLatin1Char('r'))
            have = QString::number(Block::Read<quint64>(b, offset));
        else
            have = QString::number(Block::Read<qint32>(b, offset));
        QVERIFY2(have == want, qPrintable(item + QStringLiteral(" holds ") + have));
    }
}

void TestPWMPanels::fixedPin()
{
    cPWMParam param;
    EnableFirst(param, 2);
    // Set before the page is built, so the page opens with the threshold already locked.
    param.SetPortFlag(true);
    cPWMSetDlg page(&param);
    // Accepts either way of locking: the whole widget disabled, or its first child. The child is
    // looked up only when the widget itself is enabled.
    QVERIFY(!page.ThresWidget()->isEnabled() || !page.ThresWidget()->findChild<QWidget *>()->isEnabled());
    page.PulseSpin(0)->setValue(5);
    page.PulseSpin(1)->setValue(6);
    Click(page.Rs485TxBox());
    page.SettingOK();
    // Whatever the spin boxes say: 14 for TX, and RX not in use.
    QCOMPARE(Bytes(param.Block(), kEffectiveOffset, 4), QStringLiteral("0e ff ff ff"));
    // The user's number is kept apart from the input really used: the stored channel is 5 while
    // the effective byte is 14.
    QCOMPARE(param.PulseChannel(0), 5);
    // With RX ticked too, the second pair changes from ff to 15, again ignoring the 6 in the spin
    // box.
    Click(page.Rs485RxBox());
    page.SettingOK();
    QCOMPARE(Bytes(param.Block(), kEffectiveOffset, 4), QStringLiteral("0e ff 0f ff"));
    // Default keeps the threshold locked on the port.
    page.SettingDefault();
    QVERIFY(!page.ThresWidget()->isEnabled() || !page.ThresWidget()->findChild<QWidget *>()->isEnabled());
}

void TestPWMPanels::defaultKeepsRateAndChannels()
{
    cPWMParam param;
    EnableFirst(param, 3);
    // Opens the page on a graph other than the default, so that the later check on button 0 shows
    // that Default moved it.
    param.Block()[kFreqGraphOffset] = 1;
    param.Block()[kDutyGraphOffset] = 0;
    cPWMSetDlg page(&param);
    page.SampleRateBox()->setCurrentIndex(7);
    Act(page, QStringLiteral("d2 tx"));
    page.PulseSpin(2)->setValue(9);
    // Taken after the edits and before Default, so the comparison below concerns Default alone.
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    page.SettingDefault();
    // Controls only: the block is untouched until OK.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
    QCOMPARE(page.SampleRateBox()->currentIndex(), 7);
    // The enabled groups and the TX tick survive Default, while the direction tick on #2 is gone.
    // The input numbers go back too: PWM #3 returns from 9 to 4 and 5.
    QCOMPARE(State(page), QStringLiteral("CE- CE- CE- -E- --- --- tx:CE rx:-E"));
    QVERIFY(page.GraphButton(0)->isChecked());
    QVERIFY(!page.GraphButton(1)->isChecked());
    QCOMPARE(page.PulseSpin(2)->value(), 4);
    QCOMPARE(page.DirectionSpin(2)->value(), 5);
    QCOMPARE(page.ThresWidget()->Threshold(), 1600);
    // Off the port the threshold stays usable after Default.
    QVERIFY(page.ThresWidget()->isEnabled());
}

void TestPWMPanels::spinBoxesStopAtTheLevelWord_data()
{
    QTest::addColumn<int>("deviceChannels");
    QTest::addColumn<int>("highest");
    // The highest input is the device's channel count less one, capped at 15. With no device the
    // full 16 are offered, so a count of 0 must not give -1.
    QTest::newRow("no device") << 0 << 15;
    QTest::newRow("8 channels") << 8 << 7;
    QTest::newRow("16 channels") << 16 << 15;
    QTest::newRow("64 channels: the level word has 16") << 64 << 15;
}

void TestPWMPanels::spinBoxesStopAtTheLevelWord()
{
    QFETCH(int, deviceChannels);
    QFETCH(int, highest);
    QCOMPARE(cPWMSetDlg::HighestChannel(deviceChannels), highest);
    // A stored channel of 40 shows as the highest the page offers.
    cPWMParam param;
    // No device is attached to this page, so its limit is HighestChannel(0), whatever the row
    // says; the row's numbers serve only the direct call above.
    param.SetField(PulseChannelOffset(0), 40);
    cPWMSetDlg page(&param);
    QCOMPARE(page.PulseSpin(0)->maximum(), cPWMSetDlg::HighestChannel(0));
    QCOMPARE(page.PulseSpin(0)->value(), 15);
}

void TestPWMPanels::filterPanelIsEmpty()
{
    ProtocolBusFixture f(kReportedId);
    // The test owns the panel. It is declared after the fixture and so is destroyed before the
    // module it was made for.
    std::unique_ptr<cCommonFilterDlg> panel(ProtocolModule_CreateFilterWidget(&f.module, 0));
    auto *pwm = qobject_cast<PWMFilterWidget *>(panel.get());
    QVERIFY(pwm);
    QCOMPARE(pwm->objectName(), QStringLiteral("PWMFilterWidget"));
    QCOMPARE(pwm->size(), QSize(285, 381));
    QCOMPARE(pwm->windowTitle(), QStringLiteral("Form"));
    QVERIFY(pwm->findChildren<QWidget *>().isEmpty());
    // A copy of the filter block, since the three calls below may be made on the empty panel but
    // must not change a byte.
    const QByteArray before(reinterpret_cast<const char *>(f.module.Filter()->Block()), kFilterSize);
    pwm->FilterApply();
    pwm->FilterClear();
    pwm->FilterUpdate2UI();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(f.module.Filter()->Block()), kFilterSize), before);
}

// Each graph has its own unit and range. The signed rows take the same upper limit and mirror it
// below zero, so frequency goes from 0..16 to -16..16.
void TestPWMPanels::attachGraph_data()
{
    QTest::addColumn<QString>("graph");
    QTest::addColumn<bool>("direction");
    QTest::addColumn<QString>("valueUnit");
    QTest::addColumn<QString>("timeUnit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    QTest::newRow("duty") << "D" << false << "%" << "ps" << 0.0 << 100.0;
    QTest::newRow("duty, signed") << "D" << true << "%" << "ps" << -100.0 << 100.0;
    QTest::newRow("frequency") << "F" << false << "KHz" << "ps" << 0.0 << 16.0;
    QTest::newRow("frequency, signed") << "F" << true << "KHz" << "ps" << -16.0 << 16.0;
    QTest::newRow("pulse rate") << "R" << false << "" << "s" << 0.0 << 1000.0;
    QTest::newRow("pulse rate, signed") << "R" << true << "" << "s" << -1000.0 << 1000.0;
}

void TestPWMPanels::attachGraph()
{
    QFETCH(QString, graph);
    QFETCH(bool, direction);
    QFETCH(QString, valueUnit);
    QFETCH(QString, timeUnit);
    QFETCH(double, low);
    QFETCH(double, high);

    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cPWMParam *>(f.module.Param());
    quint8 *b = param->Block();
    EnableFirst(*param, 6);
    // Exactly one of the three graph bytes ends up 1, which is the state the page's radio buttons
    // produce.
    b[kDutyGraphOffset] = graph == QLatin1String("D");
    b[kFreqGraphOffset] = graph == QLatin1String("F");
    b[kRateGraphOffset] = graph == QLatin1String("R");
    // Direction is set on PWM #5 alone: one channel with a direction is enough to make the shared
    // value axis signed.
    b[kDirectionOffset + 4] = direction;
    VxGraphicContainer container;
    // A graph from before goes.
    container.AddView(QStringLiteral("old"), QStringLiteral("old"));
    container.AddView(QStringLiteral("old"), QStringLiteral("old"));
    QVERIFY(ProtocolModule_AttachGraph(&f.module, &container));
    QCOMPARE(container.ViewCount(), 1);
    VxGraphicView *view = container.View(0);
    QCOMPARE(view->ValueUnit(), valueUnit);
    QCOMPARE(view->TimeUnit(), timeUnit);
    QVERIFY(view->HasUserRange());
    QCOMPARE(view->UserMin(), low);
    QCOMPARE(view->UserMax(), high);
    QCOMPARE(view->PointCount(), quint64(500));
    QCOMPARE(container.SeriesCount(0), 6);
    const QRgb palette[] = {qRgb(255, 242, 0),  qRgb(0, 162, 232),  qRgb(24, 234, 2),
                            qRgb(255, 60, 151), qRgb(163, 73, 164), qRgb(255, 127, 39)};
    for (int k = 0; k < kChannels; ++k) {
        QCOMPARE(container.Series(0, k)->Name(), QStringLiteral("PWM #%1").arg(k + 1));
        QCOMPARE(view->LineSetting(k).colour.rgb(), palette[k]);
        QCOMPARE(view->LineSetting(k).width, 1);
        QCOMPARE(view->LineSetting(k).attribute, 1);
        // Compares pointers: the decoder's links lead to the container's own series, not to
        // copies. Their lifetime is therefore the container's, which discardedGraphGetsNoPoints()
        // puts to the test.
        QCOMPARE(param->TrendLinks().Series(k), container.Series(0, k));
    }
    // Without a container nothing is attached.
    QVERIFY(!ProtocolModule_AttachGraph(&f.module, nullptr));
}

void TestPWMPanels::discardedGraphGetsNoPoints()
{
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cPWMParam *>(f.module.Param());
    param->SetField(kEnabledCountOffset, 1);
    const QByteArray words = PWMTestRecords::Words(PWMTestRecords::Square(0, 1000, 250, 4));
    VxGraphicContainer container;
    QVERIFY(ProtocolModule_AttachGraph(&f.module, &container));
    f.Run(words);
    // One run of these words adds 3 points. The counts below are measured against that number.
    QCOMPARE(container.Series(0, 0)->TotalCount(), quint64(3));
    // The page clears its graph, restores one from a file or closes it: the
    // series die, the decoder's points drop until it attaches again.
    container.Clear();
    // Clearing the container has to empty the links as well, or the next run would append to
    // series that no longer exist.
    QCOMPARE(param->TrendLinks().Count(), 0);
    f.Run(words);
    QCOMPARE(param->TrendLinks().DroppedPoints(), quint64(3));
    // The next attach takes them again.
    QVERIFY(ProtocolModule_AttachGraph(&f.module, &container));
    f.Run(words);
    // 3 and not 6: the points dropped while nothing was attached are not delivered later.
    QCOMPARE(container.Series(0, 0)->TotalCount(), quint64(3));
    // A page file's graph replaces it.
    QByteArray section;
    {
        QBuffer out(&section);
        out.open(QIODevice::WriteOnly);
        vXDataStream stream(&out);
        QVERIFY(container.Serialize(stream, true));
        // The stream is finished and its scope closed before the section is read back below.
        QVERIFY(stream.Finish());
    }
    {
        QBuffer in(&section);
        in.open(QIODevice::ReadOnly);
        vXDataStream stream(&in);
        QVERIFY(container.Serialize(stream, false));
    }
    // Restoring takes two steps: Serialize() reads the section, and this call puts its graph in
    // place of the attached one. Only then are the links gone.
    QVERIFY(container.ApplyRestoredSection());
    QCOMPARE(param->TrendLinks().Count(), 0);
    QCOMPARE(container.Series(0, 0)->TotalCount(), quint64(3));
    f.Run(words);
    // The restored graph shows saved data, so a further run must leave its 3 points alone.
    QCOMPARE(container.Series(0, 0)->TotalCount(), quint64(3));
    // A container that goes while attached, and parameters that go before
    // their container.
    {
        auto other = std::make_unique<VxGraphicContainer>();
        QVERIFY(ProtocolModule_AttachGraph(&f.module, other.get()));
        QCOMPARE(param->TrendLinks().Count(), 1);
    }
    QCOMPARE(param->TrendLinks().Count(), 0);
    // Runs with the container destroyed. The links are empty, so the points have nowhere to go and
    // must not reach the old series.
    f.Run(words);
    {
        VxGraphicContainer last;
        auto gone = std::make_unique<ProtocolBusFixture>(kReportedId);
        QVERIFY(ProtocolModule_AttachGraph(&gone->module, &last));
        // The reverse order: the parameters go first, and clearing the container afterwards must
        // not reach back into them.
        gone.reset();
        last.Clear();
    }
}

void TestPWMPanels::attachWhileTheReaderAppends()
{
    // The reader decodes long runs while the GUI thread attaches again and
    // again (each attach clears the series the reader appends to).
    ProtocolBusFixture f(kReportedId);
    auto *param = static_cast<cPWMParam *>(f.module.Param());
    EnableFirst(*param, 2);
    // EnableFirst() writes the flags only, so the count is set to match. The next line gives PWM
    // #2 its pulse input, 1, in the third byte of the effective pairs.
    param->SetField(kEnabledCountOffset, 2);
    param->Block()[kEffectiveOffset + 2] = 1;
    QString text = PWMTestRecords::Square(0, 40, 10, 20000);
    const QByteArray words = PWMTestRecords::Words(text);
    VxGraphicContainer container;
    QVERIFY(ProtocolModule_AttachGraph(&f.module, &container));
    // Written by the reader and polled by this thread, so it has to be atomic; a plain bool would
    // be a data race.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int i = 0; i < 5; ++i)
            f.Run(words);
        done = true;
    });
    int attaches = 0;
    while (!done) {
        QVERIFY(ProtocolModule_AttachGraph(&f.module, &container));
        ++attaches;
    }
    // Joined before the container is examined, so nothing is appending any more when the series
    // are counted.
    reader.join();
    // Shows that the loop found the reader still at work at least once; otherwise the test would
    // pass without any overlap.
    QVERIFY(attaches > 0);
    // Repeated attaches replace the series instead of adding to them, so there are still two, one
    // per enabled channel.
    QCOMPARE(container.SeriesCount(0), 2);
}

LUMIDEX_TEST_MAIN(TestPWMPanels)
#include "TestPWMPanels.moc"
