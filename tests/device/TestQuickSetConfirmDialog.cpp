/*
 * Drives the QuickSet confirmation dialog without showing it: buttons are found by row and side or
 * by object name, and click() runs their handlers directly. The dialog compares recommended with
 * current settings, offers a choice for each row and turns the choices into option bits when OK is
 * pressed. Until then, and after Cancel, Options() is 0. The data tables cover the texts of the
 * recommended column and the bits for different choices.
 */
#include "TestSuites.h"

#include "device/core/QuickSetChoice.h"
#include "device/ui/QuickSetConfirmDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Needed so that QuickSetSettings can be a test data column, as Qt Test keeps the values by meta
// type. It must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QuickSetSettings)

namespace {
// Builds settings from the values the dialog shows. Thresholds are in millivolts, one for each pod
// from the first on; the rest keep the type's defaults. The list must not be longer than the
// thresholds array.
QuickSetSettings Settings(quint64 rate, std::initializer_list<qint64> thresholds, qint32 trigger,
                          quint8 transitional = 0)
{
    QuickSetSettings s;
    s.sampleRate = rate;
    int i = 0;
    for (qint64 t : thresholds)
        s.thresholds[i++] = t;
    s.triggerType = trigger;
    s.transitionalStorage = transitional;
    return s;
}

using Side = QuickSetChoice::Side;
} // namespace

class TestQuickSetConfirmDialog : public QObject
{
    Q_OBJECT

private slots:
    void columnTexts_data();
    void columnTexts();
    void equalRowsKeepTheCurrentSide();
    void choosingSidesGivesTheOptions_data();
    void choosingSidesGivesTheOptions();
    void cancelReturnsNoOptions();
};

void TestQuickSetConfirmDialog::columnTexts_data()
{
    QTest::addColumn<QuickSetSettings>("settings");
    QTest::addColumn<int>("pods");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("threshold");

    // Pods with the same threshold share one text: 1800 and 1800 give "1.8V" once.
    QTest::newRow("two equal pods") << Settings(200000000, {1800, 1800}, 8) << 2 << "I2C"
                                    << "200MHz"
                                    << "1.8V";
    // Differing thresholds are joined by a slash, each with its own unit: 1800 becomes "1.8V",
    // while 900 stays "900mV".
    QTest::newRow("two pods differ") << Settings(2400000000, {1800, 900}, 1) << 2 << "Single Level"
                                     << "2.4GHz"
                                     << "1.8V/900mV";
    // Volts start above 1000 mV, so exactly 1000 keeps its unit. A rate of 0 reads "Maximum".
    QTest::newRow("1000 mV stays in mV") << Settings(0, {1000}, 29) << 1 << "MIPI SPMI"
                                         << "Maximum"
                                         << "1000mV";
    // With 0 pods the first threshold still appears, and the differing 900 is left out.
    QTest::newRow("no pod count: the first pod") << Settings(1000000, {3300, 900}, 0) << 0 << "Free Run"
                                                 << "1MHz"
                                                 << "3.3V";
}

void TestQuickSetConfirmDialog::columnTexts()
{
    QFETCH(QuickSetSettings, settings);
    QFETCH(int, pods);
    QFETCH(QString, trigger);
    QFETCH(QString, rate);
    QFETCH(QString, threshold);

    QuickSetConfirmDialog dialog(QStringLiteral("I2C"), settings, QuickSetSettings(), pods);
    QCOMPARE(dialog.OptionButton(QuickSetChoice::TriggerRow, Side::Recommended)->text(), trigger);
    QCOMPARE(dialog.OptionButton(QuickSetChoice::RateRow, Side::Recommended)->text(), rate);
    QCOMPARE(dialog.OptionButton(QuickSetChoice::ThresholdRow, Side::Recommended)->text(), threshold);
    QCOMPARE(dialog.OptionButton(QuickSetChoice::ChannelRow, Side::Recommended)->text(),
             QStringLiteral("Overwrite"));
    QCOMPARE(dialog.OptionButton(QuickSetChoice::ChannelRow, Side::Current)->text(),
             QStringLiteral("Append"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbQuickSetType"))->text(), QStringLiteral("I2C"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QuickSet Parameter Settings"));
    // The slot row is never shown.
    QVERIFY(dialog.OptionButton(QuickSetChoice::SlotRow, Side::Recommended)->isHidden());
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lbPortSelCaption"))->isHidden());
}

void TestQuickSetConfirmDialog::equalRowsKeepTheCurrentSide()
{
    // The same object serves as recommended and as current, so the three compared rows have
    // nothing to choose.
    const QuickSetSettings same = Settings(500000000, {1600, 1600}, 8, 1);
    QuickSetConfirmDialog dialog(QStringLiteral("I2C"), same, same, 2);
    for (int row : {QuickSetChoice::TriggerRow, QuickSetChoice::RateRow, QuickSetChoice::ThresholdRow}) {
        QPushButton *recommended = dialog.OptionButton(row, Side::Recommended);
        QPushButton *current = dialog.OptionButton(row, Side::Current);
        // With equal values the recommended button is disabled and the current one is chosen. The
        // icon marks the chosen side, so only the current button has one.
        QVERIFY(!recommended->isEnabled());
        QVERIFY(!recommended->isChecked());
        QVERIFY(current->isChecked());
        QVERIFY(!current->icon().isNull());
        QVERIFY(recommended->icon().isNull());
    }
    // The channel row always differs and starts on "Overwrite".
    QVERIFY(dialog.OptionButton(QuickSetChoice::ChannelRow, Side::Recommended)->isChecked());
    // The transitional storage of 1 in the settings sets this box from the start.
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("ckTransMode"))->isChecked());
    dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The rate, threshold and trigger bits stay clear because the current side is kept. What is
    // left is the slot bit 0x4, 0x100 for "Overwrite" and 0x200 for transitional storage, 0x304
    // together.
    QCOMPARE(dialog.Options(), 0x4 | 0x100 | 0x200);
}

void TestQuickSetConfirmDialog::choosingSidesGivesTheOptions_data()
{
    QTest::addColumn<QList<int>>("currentRows"); // rows switched to the current side
    QTest::addColumn<bool>("transitional");
    QTest::addColumn<int>("options");

    // 0x10F is rate 0x1, thresholds 0x2, slot 0x4, trigger 0x8 and overwrite 0x100. Switching a
    // row to the current side clears its bit, so keeping the rate gives 0x10E.
    QTest::newRow("all recommended") << QList<int>{} << false << 0x10F;
    QTest::newRow("keep the rate") << QList<int>{QuickSetChoice::RateRow} << false << 0x10E;
    // From 0x10F, keeping the thresholds takes away 0x2 and appending takes away 0x100, which
    // leaves 0xD. Transitional storage adds 0x200, giving 0x20D.
    QTest::newRow("keep thresholds and append")
        << QList<int>{QuickSetChoice::ThresholdRow, QuickSetChoice::ChannelRow} << true << 0x20D;
    QTest::newRow("keep the trigger") << QList<int>{QuickSetChoice::TriggerRow} << false << 0x107;
}

void TestQuickSetConfirmDialog::choosingSidesGivesTheOptions()
{
    QFETCH(QList<int>, currentRows);
    QFETCH(bool, transitional);
    QFETCH(int, options);

    // Rate, thresholds and trigger all differ between the two sides. An equal row would have its
    // recommended button disabled and could not give its bit.
    QuickSetConfirmDialog dialog(QStringLiteral("SPI"), Settings(1000000000, {900, 900}, 13),
                                 Settings(200000000, {1600, 1600}, 0), 2);
    // The choices are on screen already, but the options are worked out only when OK is pressed.
    QCOMPARE(dialog.Options(), 0);
    for (int row : currentRows) {
        dialog.OptionButton(row, Side::Current)->click();
        QVERIFY(dialog.OptionButton(row, Side::Current)->isChecked());
        // The two buttons of a row exclude each other: choosing one releases the other.
        QVERIFY(!dialog.OptionButton(row, Side::Recommended)->isChecked());
        // Clicking the chosen side again keeps it chosen.
        dialog.OptionButton(row, Side::Current)->click();
        QVERIFY(dialog.OptionButton(row, Side::Current)->isChecked());
    }
    // Set in both directions, so the row's value decides and not the box's initial state.
    dialog.findChild<QCheckBox *>(QStringLiteral("ckTransMode"))->setChecked(transitional);
    dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    QCOMPARE(dialog.Options(), options);
}

void TestQuickSetConfirmDialog::cancelReturnsNoOptions()
{
    QuickSetConfirmDialog dialog(QStringLiteral("SPI"), Settings(1000000000, {900}, 13), QuickSetSettings(),
                                 1);
    dialog.findChild<QPushButton *>(QStringLiteral("bnCancel"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The recommended sides were still chosen when Cancel was clicked, yet no bit comes through.
    // The accepted cases above all contain 0x4, so 0 stands apart from them.
    QCOMPARE(dialog.Options(), 0);
}

LUMIDEX_TEST_MAIN(TestQuickSetConfirmDialog)
#include "TestQuickSetConfirmDialog.moc"
