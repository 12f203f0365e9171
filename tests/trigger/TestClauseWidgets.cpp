/*
 * Each piece is tried alone on small hand-made data, without the dialog around it. The box gets
 * its objects through calls and its mouse events from QtTest, the advanced page reads an area made
 * by Area() and answers clicks on its check boxes through a signal, and the picker reads its
 * labels from FakeLabels. Most of the cases come as data rows, whose column names have to match
 * the QFETCH names in the test that follows.
 */
#include "ModalDriver.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/ui/ClauseAdvSetting.h"
#include "trigger/ui/GetDecoderSettingDlg.h"
#include "trigger/ui/cClauseObjBtn.h"
#include "waveform/core/LaLabelContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <cstring>

// The small pieces of the clause dialog: the box's object slots and mouse
// answers, the advanced page's reading and reporting of a state's options,
// and the picker of a decode label's settings.
class TestClauseWidgets : public QObject
{
    Q_OBJECT

private slots:
    void boxSlots();
    void boxRelease_data();
    void boxRelease();
    void boxConditionsRepaintOnce();
    void advancedPageLoads_data();
    void advancedPageLoads();
    void advancedPageReports_data();
    void advancedPageReports();
    void advancedPageTimes_data();
    void advancedPageTimes();
    void decoderPicker();
    void decoderPickerChoice();
};

namespace {

// One row of the fake label list. Kind 2 is what the picker counts as a decode label; the setting
// is the byte string it hands out.
struct Label
{
    QString name;
    int kind;
    QString decoder;
    QByteArray setting;
};

// Answers straight from the public list, which a test may fill after creating the object. The
// index is not checked here, so callers must stay below LabelCount().
class FakeLabels : public LaLabelContext
{
public:
    int LabelCount() const override { return labels.size(); }
    QString LabelName(int i) const override { return labels[i].name; }
    int LabelKind(int i) const override { return labels[i].kind; }
    QString LabelDecoderName(int i) const override { return labels[i].decoder; }
    QByteArray LabelDecoderSetting(int i) const override { return labels[i].setting; }
    QVector<int> LabelChannels(int) const override { return {}; }
    QVector<int> LabelDecodeChannels(int, bool *hasDecoder) const override
    {
        // The output pointer is optional, so it is tested before the write.
        if (hasDecoder)
            *hasDecoder = false;
        return {};
    }
    QVector<Label> labels;
};

// Makes an area that is zero except for the option flags of one state. The default state 2 matches
// the state the load and report tests open the page with.
QByteArray Area(quint16 flagsA, int state = 2)
{
    QByteArray area(ClauseArea::kAreaSize, '\0');
    // The 16-bit flags start one byte into the state's entry.
    ClauseArea::WriteU16(reinterpret_cast<quint8 *>(area.data()) + ClauseArea::FullState(state) + 1, flagsA);
    return area;
}

} // namespace

void TestClauseWidgets::boxSlots()
{
    cClauseObjBtn box;
    for (int i = 0; i < 10; ++i)
        QVERIFY(box.AddBoxObject(i));
    // The ten slots are full, so the next object is refused and the count stays at 10.
    QVERIFY(!box.AddBoxObject(11));
    QCOMPARE(box.BoxObjectCount(), 10);
    box.ClearBox();
    box.AddBoxObject(3);
    box.AddBoxObject(5);
    // The argument is a slot, not an object number: slot 0 held object 3. Object 5 moves up to
    // fill the gap and slot 1 reads -1, so removing slot 1 again fails.
    QVERIFY(box.RemoveBoxObject(0));
    QCOMPARE(box.BoxObject(0), 5);
    QCOMPARE(box.BoxObject(1), -1);
    QVERIFY(!box.RemoveBoxObject(1));
    QVERIFY(!box.RemoveBoxObject(12));
    // The mask is built from object numbers, so object 5 gives bit 5 although it sits in slot 0.
    QCOMPARE(box.BoxObjectMask(), 1 << 5);
}

void TestClauseWidgets::boxRelease_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("closable");
    // Distance of the click from the right edge. In the 93-pixel box, 10 is x = 83, inside the
    // close area, and 20 is x = 73, on the body.
    QTest::addColumn<int>("fromRight");
    QTest::addColumn<QString>("signal");
    QTest::newRow("close area") << 0 << true << 10 << "close";
    QTest::newRow("body") << 0 << true << 20 << "click";
    // The same point as in the first row counts as an ordinary click when the box has no close
    // area.
    QTest::newRow("not closable") << 0 << false << 10 << "click";
    // A box with state -1 sends neither signal.
    QTest::newRow("timer box") << -1 << false << 20 << "";
}

void TestClauseWidgets::boxRelease()
{
    QFETCH(int, state);
    QFETCH(bool, closable);
    QFETCH(int, fromRight);
    QFETCH(QString, signal);
    cClauseObjBtn box;
    box.resize(93, 28);
    box.SetBoxState(state);
    box.closable = closable;
    QSignalSpy clicked(&box, &cClauseObjBtn::sig_Clicked);
    QSignalSpy closed(&box, &cClauseObjBtn::sig_CloseClicked);
    QSignalSpy touched(&box, &cClauseObjBtn::sig_Touched);
    QEvent enter(QEvent::Enter);
    // The enter event is sent by hand because no real pointer moves over the box.
    QApplication::sendEvent(&box, &enter);
    QCOMPARE(touched.count(), 1);
    const QPoint at(box.width() - fromRight, 10);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, at);
    // A release gives one signal or none, so both counts are checked in every row.
    QCOMPARE(closed.count(), signal == "close" ? 1 : 0);
    QCOMPARE(clicked.count(), signal == "click" ? 1 : 0);
}

void TestClauseWidgets::boxConditionsRepaintOnce()
{
    QWidget window;
    cClauseObjBtn box(&window);
    window.show();
    // The low byte is timer 1's condition and the high byte timer 2's: 0x0302 is 2 for the first
    // and 3 for the second. Setting the same value again must not add a repaint.
    box.SetBoxConditions(0x0302);
    box.SetBoxConditions(0x0302);
    QCOMPARE(box.repaints, 1);
    QCOMPARE(box.Timer1Condition(), 2);
    QCOMPARE(box.Timer2Condition(), 3);
}

void TestClauseWidgets::advancedPageLoads_data()
{
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<bool>("timer1");
    QTest::addColumn<QString>("cond1");
    QTest::addColumn<bool>("timer2");
    QTest::addColumn<QString>("cond2");
    QTest::addColumn<QColor>("colour1");
    QTest::addColumn<QList<bool>>("options"); // reset 1, reset 2, start 1, start 2
    // Bits 0 and 1 hold timer 1's condition and bits 2 and 3 timer 2's; 2 is ">=", 3 is "<" and 0
    // is off. So 0x000C is 3 for timer 2. A timer that is off still shows ">=", but greyed.
    QTest::newRow("timer 1 at least") << quint16(0x0002) << true << ">=" << false << ">=" << QColor(34, 177, 36)
                                      << QList<bool>{false, false, false, false};
    QTest::newRow("timer 2 below") << quint16(0x000C) << false << ">=" << true << "<" << QColor(Qt::gray)
                                   << QList<bool>{false, false, false, false};
    QTest::newRow("options") << quint16(0x4000 | 0x8000 | 0x0400 | 0x0800) << false << ">=" << false << ">="
                             << QColor(Qt::gray) << QList<bool>{true, true, true, true};
}

void TestClauseWidgets::advancedPageLoads()
{
    QFETCH(quint16, flags);
    QFETCH(bool, timer1);
    QFETCH(QString, cond1);
    QFETCH(bool, timer2);
    QFETCH(QString, cond2);
    QFETCH(QColor, colour1);
    QFETCH(QList<bool>, options);
    const QByteArray area = Area(flags);
    ClauseAdvSetting page(reinterpret_cast<const quint8 *>(area.constData()), 2, 100000000);
    QCOMPARE(page.ckTimer1->isChecked(), timer1);
    QCOMPARE(page.cbTimer1Cond->currentText(), cond1);
    QCOMPARE(page.cbTimer1Cond->isEnabled(), timer1);
    QCOMPARE(page.lbTimer1Time->isEnabled(), timer1);
    // Naming the Active group keeps the answer the same whether or not the combo box is enabled;
    // the default would be the widget's current group.
    QCOMPARE(page.cbTimer1Cond->palette().color(QPalette::Active, QPalette::Text), colour1);
    QCOMPARE(page.ckTimer2->isChecked(), timer2);
    QCOMPARE(page.cbTimer2Cond->currentText(), cond2);
    if (timer2)
        QCOMPARE(page.cbTimer2Cond->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(QList<bool>({page.ckRstCnt1->isChecked(), page.ckRstCnt2->isChecked(), page.ckRstTimer1->isChecked(),
                          page.ckRstTimer2->isChecked()}),
             options);
}

void TestClauseWidgets::advancedPageReports_data()
{
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<QString>("click");
    // The object name of the check box to press; the test looks it up with findChild(), so a
    // renamed box breaks the row.
    QTest::addColumn<QList<int>>("signal");
    QTest::newRow("reset counter 2 alone") << quint16(0) << "ckRstCnt2" << QList<int>{0, 0, 2};
    QTest::newRow("unchecking timer 1") << quint16(0x0003) << "ckTimer1" << QList<int>{0, 0, 0};
    // Ticking a timer picks ">=", which is 2. The 1 is the option already set by 0x4000: a report
    // carries the whole state, not just the change.
    QTest::newRow("checking timer 2") << quint16(0x4000) << "ckTimer2" << QList<int>{0, 2, 1};
    QTest::newRow("start timer 2") << quint16(0x0002) << "ckRstTimer2" << QList<int>{2, 0, 8};
}

void TestClauseWidgets::advancedPageReports()
{
    QFETCH(quint16, flags);
    QFETCH(QString, click);
    QFETCH(QList<int>, signal);
    const QByteArray area = Area(flags);
    ClauseAdvSetting page(reinterpret_cast<const quint8 *>(area.constData()), 2, 100000000);
    QSignalSpy spy(&page, &ClauseAdvSetting::sigUpdateAdvSetting);
    // Loading again reports nothing.
    page.LoadAdvSetting(reinterpret_cast<const quint8 *>(area.constData()), 2);
    QCOMPARE(spy.count(), 0);
    // click() is used rather than setChecked() so that the box behaves as if the user had pressed
    // it.
    page.findChild<QCheckBox *>(click)->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QList<int>({spy.last()[0].toInt(), spy.last()[1].toInt(), spy.last()[2].toInt()}), signal);
}

void TestClauseWidgets::advancedPageTimes_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<QString>("time");
    // 50 ticks at 100 MHz are 50 x 10 ns = 500 ns; at 250 MHz a tick is 4 ns, which gives 200 ns.
    QTest::newRow("100 MHz") << quint64(100000000) << "500ns";
    QTest::newRow("250 MHz") << quint64(250000000) << "200ns";
    // A rate of zero has no tick length; the page must show zero rather than divide by it.
    QTest::newRow("rate 0") << quint64(0) << "0ps";
}

void TestClauseWidgets::advancedPageTimes()
{
    QFETCH(quint64, rate);
    QFETCH(QString, time);
    QByteArray area = Area(0);
    // Written before the page is built, because the constructor is what reads the time.
    ClauseArea::WriteU64(reinterpret_cast<quint8 *>(area.data()) + ClauseArea::kTimerTicks, 50);
    ClauseAdvSetting page(reinterpret_cast<const quint8 *>(area.constData()), 0, rate);
    QCOMPARE(page.lbTimer1Time->text(), time);
}

void TestClauseWidgets::decoderPicker()
{
    FakeLabels labels;
    QCOMPARE(CountDecoderLabels("NAND Flash", &labels), 0);
    QCOMPARE(CountDecoderLabels("NAND Flash", nullptr), 0);
    // The first label names the decoder but has kind 0, so it is left out. "Nand Flash" counts
    // because decoder names are compared without regard to case.
    labels.labels = {{"D0", 0, "NAND Flash", "bus"},
                     {"nand a", 2, "NAND Flash", "first"},
                     {"I2C", 2, "I2C", "i2c"},
                     {"nand b", 2, "Nand Flash", "second"}};
    // A label of another kind naming the decoder does not count.
    QCOMPARE(CountDecoderLabels("NAND Flash", &labels), 2);
    GetDecoderSettingDlg dialog("NAND Flash", &labels);
    QCOMPARE(dialog.Table()->model()->rowCount(), 2);
    QCOMPARE(dialog.Table()->model()->headerData(0, Qt::Horizontal).toString(), QString("Label Name"));
    QByteArray out = "untouched";
    QVERIFY(dialog.CopySelectedSetting(&out)); // no choice: the first listed
    QCOMPARE(out, QByteArray("first"));
    GetDecoderSettingDlg none("SPI", &labels);
    out = "untouched";
    // With no label listed the call fails and must leave the caller's bytes alone, which the
    // marker text shows.
    QVERIFY(!none.CopySelectedSetting(&out));
    QCOMPARE(out, QByteArray("untouched"));
}

void TestClauseWidgets::decoderPickerChoice()
{
    FakeLabels labels;
    // Two names that differ only in case: the first on the page answers.
    labels.labels = {{"Nand", 2, "NAND Flash", "first"}, {"NAND", 2, "nand flash", "second"}};
    GetDecoderSettingDlg dialog("NAND Flash", &labels);
    // The second row is chosen, yet "first" comes back: the setting is looked up by the label's
    // name, ignoring case, and the search from the top meets "Nand" before "NAND".
    dialog.Table()->setCurrentIndex(dialog.Table()->model()->index(1, 0));
    QByteArray out;
    QVERIFY(dialog.CopySelectedSetting(&out));
    QCOMPARE(out, QByteArray("first"));
    // Cancelled: the caller gets nothing.
    onNextModalOf<GetDecoderSettingDlg>([](GetDecoderSettingDlg *d) { d->reject(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

LUMIDEX_TEST_MAIN(TestClauseWidgets)
#include "TestClauseWidgets.moc"
