/*
 * Drives the bus settings dialog without showing it, by pressing its buttons and menu entries,
 * which it finds by object name. Each test hands the dialog a pointer to a label of its own, lets
 * it edit, and then checks the widgets or the label. The label must outlive the dialog, since OK
 * writes the result back through that pointer. Channel choices behave differently in quick setup,
 * where the lines follow each other, and in user-defined mode, where each line stands alone.
 */
#include "TestSuites.h"

#include "lapage/ui/LaBusSetting.h"
#include "waveform/core/ChInfoCopy.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Channels count upward from first and wrap at 128, so Bus(4, 4, ...) holds 4, 5, 6, 7.
ChInfoCopy Bus(int first, int count, quint32 flags)
{
    ChInfoCopy bus;
    bus.info.iLabelType = LABEL_BUS;
    bus.info.u32Flags = flags;
    std::vector<qint32> list;
    for (int i = 0; i < count; ++i)
        list.push_back((first + i) % 128);
    bus.SetChannels(list);
    return bus;
}

} // namespace

// The bus settings dialog over its rules: the buttons it shows, the channel
// menus, and what OK and Cancel leave in the label.
class TestLaBusSetting : public QObject
{
    Q_OBJECT

private slots:
    void buttonsOfSixteenChannels();
    void okAndCancel_data();
    void okAndCancel();
    void longBusIsCutAndSaid();
};

void TestLaBusSetting::buttonsOfSixteenChannels()
{
    ChInfoCopy bus;
    LaBusSetting dialog(&bus, 16, 1, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bus Settings"));
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("raQuickSetup"))->isChecked());
    // An empty label opens with eight lines in quick setup. All 16 buttons exist, those from 8 on
    // are hidden, and button 7 alone can be pressed.
    for (int k = 0; k < 16; ++k) {
        QVERIFY(dialog.ChannelButton(k));
        QCOMPARE(dialog.ChannelButton(k)->isHidden(), k >= 8);
        QCOMPARE(dialog.ChannelButton(k)->isEnabled(), k == 7);
        QCOMPARE(dialog.ChannelMenu(k)->actions().size(), 16);
    }
    QVERIFY(!dialog.ChannelButton(16));
    QCOMPARE(dialog.ChannelButton(0)->text(), QStringLiteral("0"));
    QCOMPARE(dialog.ChannelButton(7)->text(), QStringLiteral("7"));
    QVERIFY(dialog.TruncatedNote()->isHidden());
    // In quick setup the pick on the last line sets the whole run, counted back and wrapped at 16
    // channels. Channel 2 on button 7 puts 2 - 7 + 16 = 11 on button 0 and 2 - 2 = 0 on button 5.
    dialog.ChannelMenu(7)->actions().at(2)->trigger();
    QCOMPARE(dialog.ChannelButton(0)->text(), QStringLiteral("11"));
    QCOMPARE(dialog.ChannelButton(5)->text(), QStringLiteral("0"));
    auto *del = dialog.findChild<QToolButton *>(QStringLiteral("bnDelSignal"));
    // Eight lines less six leaves two, the smallest bus, and there the delete button goes grey.
    for (int i = 0; i < 6; ++i)
        del->click();
    QVERIFY(!del->isEnabled());
    // The dialog is never shown, so isVisible() would be false for every child; isVisibleTo() asks
    // what would show if it were.
    QVERIFY(dialog.ChannelButton(1)->isVisibleTo(&dialog));
    QVERIFY(!dialog.ChannelButton(2)->isVisibleTo(&dialog));
}

void TestLaBusSetting::okAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestLaBusSetting::okAndCancel()
{
    QFETCH(bool, ok);
    ChInfoCopy bus = Bus(4, 4, 0xFFFF0003);
    const std::vector<qint32> before = bus.channels;
    LaBusSetting dialog(&bus, 32, 1, false);
    dialog.findChild<QRadioButton *>(QStringLiteral("raUserDefined"))->click();
    dialog.findChild<QToolButton *>(QStringLiteral("bnBusHLSwap"))->click();
    dialog.ChannelMenu(0)->actions().at(20)->trigger();
    dialog.findChild<QToolButton *>(QStringLiteral("bnAddSignal"))->click();
    dialog.findChild<QPushButton *>(ok ? "pbOK" : "pbCancel")->click();
    QCOMPARE(dialog.result(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(bus.channels, (std::vector<qint32>{20, 6, 5, 4, 8}));
        // OK writes the flags anew: no bit of the old 0xFFFF0003 is left.
        QCOMPARE(bus.info.u32Flags, quint32(0xC0));
    } else {
        QCOMPARE(bus.channels, before);
        QCOMPARE(bus.info.u32Flags, quint32(0xFFFF0003));
    }
}

void TestLaBusSetting::longBusIsCutAndSaid()
{
    // One channel more than the 64 lines the dialog holds. The note names the full count of 65,
    // adding is disabled, and OK stores the shortened list, 0 to 63.
    ChInfoCopy bus = Bus(0, 65, BusSettingEdit::kFlagUserDefined);
    LaBusSetting dialog(&bus, 128, 4, false);
    QVERIFY(!dialog.TruncatedNote()->isHidden());
    QVERIFY(dialog.TruncatedNote()->text().contains(QLatin1String("65")));
    QVERIFY(!dialog.findChild<QToolButton *>(QStringLiteral("bnAddSignal"))->isEnabled());
    QVERIFY(dialog.ChannelButton(63));
    QVERIFY(!dialog.ChannelButton(64));
    dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    QCOMPARE(bus.info.iChCount, 64);
    QCOMPARE(bus.channels.back(), 63);
}

LUMIDEX_TEST_MAIN(TestLaBusSetting)
#include "TestLaBusSetting.moc"
