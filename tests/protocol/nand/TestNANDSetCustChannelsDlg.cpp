// The NAND I/O channel mapping dialog offscreen: its rows and their ranges,
// the channels it is given on either probe slot, Default, OK storing what
// the boxes show and Cancel keeping what was stored, a slot-B channel typed
// by keyboard.

#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/nand/ui/NANDSetCustChannelsDlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <climits>

namespace {

using Channels = QVector<int>;

// Finds the spin box of one line by its object name, sbIO0 to sbIO15. findChild gives null when no
// child has that name, and the callers other than rows() use the result unchecked, so renaming the
// boxes breaks every test here that reads or sets one.
VxSpinBox *LineBox(NANDSetCustChannelsDlg &dlg, int line)
{
    return dlg.findChild<VxSpinBox *>(QStringLiteral("sbIO%1").arg(line));
}

// Reads what the boxes show at this moment, in line order. It is kept apart from StoredChannels()
// because the two differ until OK is clicked.
Channels ShownChannels(NANDSetCustChannelsDlg &dlg)
{
    Channels shown;
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        shown << LineBox(dlg, i)->value();
    return shown;
}

// Reads the channels through the dialog's own accessor, which answers -1 for each line as long as
// OK has not stored anything.
Channels StoredChannels(const NANDSetCustChannelsDlg &dlg)
{
    Channels stored;
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        stored << dlg.Channel(i);
    return stored;
}

// Builds the one-to-one mapping that starts at a given channel: Consecutive(32) is 32, 33 and so
// on up to 47. It applies no upper bound, so a caller that passes the last channel has to clip the
// result itself.
Channels Consecutive(int first)
{
    Channels channels;
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        channels << first + i;
    return channels;
}

// Clicks a button by object name, going through the real mouse path rather than calling a slot.
// QVERIFY returns from this helper only: a missing button marks the test failed, but the caller's
// next lines still run.
void Click(NANDSetCustChannelsDlg &dlg, const char *name)
{
    QPushButton *button = dlg.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test builds its own dialog, so no state passes from one to the next and their order does
// not matter. Qt Test finds the private slots by name through the meta-object, and since the class
// is declared in a .cpp, the moc output has to be included at the end.
class TestNANDSetCustChannelsDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name once for each row.
    void rows_data();
    void rows();
    void setChannel_data();
    void setChannel();
    void defaultIgnoresSlot_data();
    void defaultIgnoresSlot();
    void okStoresCancelKeeps();
    void execReturnsOneOnOk();
    void slotBChannelTyped();
    void callerTitleSurvivesLanguageChange();
};

void TestNANDSetCustChannelsDlg::form()
{
    NANDSetCustChannelsDlg dlg(64, true, false, true, nullptr);
    QCOMPARE(dlg.objectName(), QString("NANDSetCustChannelsDlg"));
    QCOMPARE(dlg.windowTitle(), QString("Dialog"));
    QCOMPARE(dlg.size(), QSize(435, 429));
    QCOMPARE(dlg.font().family(), QString("Arial"));
    QCOMPARE(dlg.font().pointSize(), 10);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    const char *const names[] = {"bnDefault", "bnOK", "bnCancel"};
    const char *const texts[] = {"Default", "OK", "Cancel"};
    for (int i = 0; i < 3; ++i) {
        QPushButton *button = dlg.findChild<QPushButton *>(QLatin1String(names[i]));
        QVERIFY(button);
        QCOMPARE(button->text(), QString(texts[i]));
        QVERIFY(!button->icon().isNull());
    }
    // Every box in the dialog's font, not the kit's own 9 points.
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        QCOMPARE(LineBox(dlg, i)->font().pointSize(), 10);
}

void TestNANDSetCustChannelsDlg::rows_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<bool>("x16");
    QTest::addColumn<bool>("syncInterface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("highest");

    // The highest channel is the count less one, so 64 channels give a box range of 0 to 63.
    QTest::newRow("64 channels, 8-bit, asynchronous") << 64 << false << false << "I/O%1" << 63;
    QTest::newRow("64 channels, 16-bit, asynchronous") << 64 << true << false << "I/O%1" << 63;
    QTest::newRow("64 channels, 16-bit, synchronous") << 64 << true << true << "DQ%1" << 63;
    QTest::newRow("128 channels") << 128 << false << false << "I/O%1" << 127;
    QTest::newRow("32 channels") << 32 << true << false << "I/O%1" << 31;
    // Count less one would be -1 here, below the minimum of 0. The range has to collapse to 0..0
    // instead.
    QTest::newRow("no channels keeps channel 0") << 0 << false << false << "I/O%1" << 0;
    QTest::newRow("negative count keeps channel 0") << -5 << false << false << "I/O%1" << 0;
}

void TestNANDSetCustChannelsDlg::rows()
{
    QFETCH(int, channelCount);
    QFETCH(bool, x16);
    QFETCH(bool, syncInterface);
    QFETCH(QString, name);
    QFETCH(int, highest);

    NANDSetCustChannelsDlg dlg(channelCount, x16, syncInterface, false, nullptr);
    // All sixteen boxes exist on an 8-bit bus too; the upper eight are disabled, not left out.
    QCOMPARE(dlg.findChildren<VxSpinBox *>().size(), 16);
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i) {
        VxSpinBox *box = LineBox(dlg, i);
        QVERIFY(box);
        QCOMPARE(box->minimum(), 0);
        QCOMPARE(box->maximum(), highest);
        QLabel *label = dlg.findChild<QLabel *>(QStringLiteral("lbIO%1").arg(i));
        QVERIFY(label);
        QCOMPARE(label->text(), name.arg(i));
        const bool usable = i < 8 || x16;
        QCOMPARE(box->isEnabled(), usable);
        QCOMPARE(label->isEnabled(), usable);
    }
}

void TestNANDSetCustChannelsDlg::setChannel_data()
{
    QTest::addColumn<bool>("slotB");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("all");
    QTest::addColumn<Channels>("shown");

    const Channels zero(16, 0);
    // Takes the vector by value, so each row changes its own copy and zero stays all zeros.
    auto with = [](Channels channels, int line, int channel) {
        channels[line] = channel;
        return channels;
    };
    // On slot B a single channel from 0 to 31 is moved up by 32, so 3 shows as 35. Channels from
    // 32 up already belong to the upper half and stay as given.
    QTest::newRow("slot B moves a low channel") << true << 3 << 0 << false << with(zero, 0, 35);
    QTest::newRow("slot B keeps a high channel") << true << 40 << 0 << false << with(zero, 0, 40);
    QTest::newRow("slot B moves channel 31") << true << 31 << 15 << false << with(zero, 15, 63);
    QTest::newRow("slot A keeps a low channel") << false << 3 << 0 << false << with(zero, 0, 3);
    QTest::newRow("slot A keeps a high channel") << false << 40 << 7 << false << with(zero, 7, 40);
    QTest::newRow("upper byte line set on slot B") << true << 12 << 12 << false << with(zero, 12, 44);
    QTest::newRow("all from 32 on slot B, no move") << true << 32 << 0 << true << Consecutive(32);
    QTest::newRow("all from 0 on slot B, no move") << true << 0 << 5 << true << Consecutive(0);
    QTest::newRow("all from 4 on slot A") << false << 4 << 0 << true << Consecutive(4);
    Channels top = Consecutive(56);
    for (int &c : top)
        c = qMin(c, 63);
    QTest::newRow("all past the last channel bounded") << false << 56 << 0 << true << top;
    // Adding the line number to INT_MAX would overflow a signed int, so the start has to be
    // bounded before the sum. The parentheses matter as well: Channels(16, 63) is sixteen times
    // 63, while braces would make a two-element list.
    QTest::newRow("all from the highest int bounded") << false << INT_MAX << 0 << true << Channels(16, 63);
    QTest::newRow("all from a negative channel bounded")
        << false << -20 << 0 << true << Channels{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("line 16 ignored") << true << 3 << 16 << false << zero;
    QTest::newRow("line -1 ignored") << true << 3 << -1 << false << zero;
    QTest::newRow("channel past the count bounded") << false << 70 << 2 << false << with(zero, 2, 63);
    // Moving -1 up by 32 would show 31, a valid looking channel. It has to be bounded to 0
    // instead.
    QTest::newRow("negative channel not moved to slot B") << true << -1 << 2 << false << zero;
}

void TestNANDSetCustChannelsDlg::setChannel()
{
    QFETCH(bool, slotB);
    QFETCH(int, channel);
    QFETCH(int, line);
    QFETCH(bool, all);
    QFETCH(Channels, shown);

    NANDSetCustChannelsDlg dlg(64, false, false, slotB, nullptr);
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        LineBox(dlg, i)->setValue(0);
    dlg.SetChannel(channel, line, all);
    QCOMPARE(ShownChannels(dlg), shown);
}

void TestNANDSetCustChannelsDlg::defaultIgnoresSlot_data()
{
    QTest::addColumn<bool>("slotB");
    QTest::newRow("slot A") << false;
    QTest::newRow("slot B") << true;
}

void TestNANDSetCustChannelsDlg::defaultIgnoresSlot()
{
    QFETCH(bool, slotB);
    NANDSetCustChannelsDlg dlg(64, true, false, slotB, nullptr);
    // Fills the boxes with 40 to 55 first, so that Default has something to replace.
    dlg.SetChannel(40, 0, true);
    Click(dlg, "bnDefault");
    // The result is 0 to 15 on slot B as well, not 32 to 47.
    QCOMPARE(ShownChannels(dlg), Consecutive(0));
    // Default only shows; nothing is stored before OK.
    QCOMPARE(StoredChannels(dlg), Channels(16, -1));
}

void TestNANDSetCustChannelsDlg::okStoresCancelKeeps()
{
    // An 8-bit bus: the upper byte's boxes are disabled but still carried.
    NANDSetCustChannelsDlg dlg(64, false, false, true, nullptr);
    const Channels map{3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < NANDSetCustChannelsDlg::kLineCount; ++i)
        dlg.SetChannel(map[i], i, false);
    QCOMPARE(StoredChannels(dlg), Channels(16, -1));

    Click(dlg, "bnOK");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    Channels expected;
    for (int c : map)
        expected << c + 32;
    QCOMPARE(StoredChannels(dlg), expected);
    // A line outside 0 to 15 answers -1, the same value as a line with nothing stored.
    QCOMPARE(dlg.Channel(16), -1);
    QCOMPARE(dlg.Channel(-1), -1);

    // Edited again and cancelled: the stored channels stay.
    dlg.SetChannel(50, 0, true);
    Click(dlg, "bnCancel");
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(StoredChannels(dlg), expected);
}

void TestNANDSetCustChannelsDlg::execReturnsOneOnOk()
{
    NANDSetCustChannelsDlg dlg(64, true, false, false, nullptr);
    dlg.SetChannel(16, 0, true);
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop starts.
    QTimer::singleShot(0, &dlg, [&dlg] { Click(dlg, "bnOK"); });
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(StoredChannels(dlg), Consecutive(16));
}

void TestNANDSetCustChannelsDlg::slotBChannelTyped()
{
    NANDSetCustChannelsDlg dlg(64, true, false, true, nullptr);
    dlg.show();
    VxSpinBox *box = LineBox(dlg, 0);
    QLineEdit *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Selecting the old text makes the typed digits replace it instead of joining it.
    edit->selectAll();
    // After the first key the text is 3, a low channel that SetChannel() would move on slot B.
    // Typed input must not be moved, or the second digit could not complete 35.
    QTest::keyClicks(box, "35");
    QCOMPARE(box->value(), 35);
    Click(dlg, "bnOK");
    QCOMPARE(dlg.Channel(0), 35);
}

void TestNANDSetCustChannelsDlg::callerTitleSurvivesLanguageChange()
{
    NANDSetCustChannelsDlg dlg(64, true, true, false, nullptr);
    dlg.setWindowTitle("User Defined Channel Settings");
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the texts can be checked at once. The
    // caller's title must not fall back to the form's own "Dialog", and the labels must keep the
    // DQ names of the synchronous interface.
    QCoreApplication::sendEvent(&dlg, &change);
    QCOMPARE(dlg.windowTitle(), QString("User Defined Channel Settings"));
    QCOMPARE(dlg.findChild<QLabel *>("lbIO15")->text(), QString("DQ15"));
    QCOMPARE(dlg.findChild<QPushButton *>("bnOK")->text(), QString("OK"));
}

LUMIDEX_TEST_MAIN(TestNANDSetCustChannelsDlg)
#include "TestNANDSetCustChannelsDlg.moc"
