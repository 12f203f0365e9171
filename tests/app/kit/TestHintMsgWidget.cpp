/*
 * Steps a hint through its life by calling its onTimer slot by hand, so fading is checked by step
 * count and not by clock. A hint counts down from 20, turns transparent over the second half and
 * deletes itself at the end. Tests that wait for that hold it in a QPointer, which turns null on
 * deletion; those that finish earlier delete the hint themselves. Enter events and clicks are then
 * used to restart, ignore or cut short the countdown.
 */
#include "TestSuites.h"

#include "app/kit/HintMsgWidget.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestHintMsgWidget : public QObject
{
    Q_OBJECT

private slots:
    void textsChooseTheVisibleButtons_data();
    void textsChooseTheVisibleButtons();
    void moveCenterTo();
    void fadesOutAndDeletesItself();
    void pointerHoldsAHintWithALink();
    void pointerIsIgnoredWithoutALink();
    void linkClickEmitsAndStays();
    void clickElsewhereClosesAtOnce();

private:
    static void tick(HintMsgWidget *hint, int times);
};

// Calls the slot by name, so it need not be public. The raw pointer is not cleared when the hint
// dies, so times must not go past the step that ends it; the null check covers a QPointer that was
// already empty on entry.
void TestHintMsgWidget::tick(HintMsgWidget *hint, int times)
{
    for (int i = 0; i < times && hint; ++i)
        QMetaObject::invokeMethod(hint, "onTimer");
}

void TestHintMsgWidget::textsChooseTheVisibleButtons_data()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QList<bool>>("shown");

    QTest::newRow("message only") << QStringList{"", "", ""} << QList<bool>{false, false, false};
    QTest::newRow("one link") << QStringList{"Open", "", ""} << QList<bool>{true, false, false};
    // Buttons keep their places: the second and third appear without moving up into the first
    // one's slot.
    QTest::newRow("second and third") << QStringList{"", "Retry", "Skip"} << QList<bool>{false, true, true};
}

void TestHintMsgWidget::textsChooseTheVisibleButtons()
{
    QFETCH(QStringList, links);
    QFETCH(QList<bool>, shown);

    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    auto *hint = new HintMsgWidget(&parent);
    hint->SetTexts("File Not Exist!", links[0], links[1], links[2]);
    hint->show();
    QCOMPARE(hint->findChild<QLabel *>()->text(), QString("File Not Exist!"));
    // findChildren returns siblings in creation order, which is what lets buttons[i] be paired
    // with links[i].
    const QList<QPushButton *> buttons = hint->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(buttons[i]->isVisible(), shown[i]);
        // A hidden button's text is left unchecked.
        if (shown[i])
            QCOMPARE(buttons[i]->text(), links[i]);
    }
    QCOMPARE(hint->size(), hint->sizeHint());
    // Rounded corners and the lowest four rows cut off.
    QVERIFY(!hint->mask().contains(QPoint(0, 0)));
    // Taken at half width to stay clear of the rounded corners; height - 2 is the second lowest
    // row, inside the cut strip.
    QVERIFY(!hint->mask().contains(QPoint(hint->width() / 2, hint->height() - 2)));
    QVERIFY(hint->mask().contains(QPoint(hint->width() / 2, hint->height() / 2)));
}

void TestHintMsgWidget::moveCenterTo()
{
    HintMsgWidget hint;
    hint.SetTexts("Target File Already Opened!", "", "", "");
    // The hint is not shown yet, so its size must already be settled by SetTexts. A hint of 120 by
    // 40 would land at (240, 180).
    hint.MoveCenterTo(QPoint(300, 200));
    QCOMPARE(hint.pos(), QPoint(300 - hint.width() / 2, 200 - hint.height() / 2));
}

void TestHintMsgWidget::fadesOutAndDeletesItself()
{
    QPointer<HintMsgWidget> hint = new HintMsgWidget;
    hint->SetTexts("File Not Exist!", "", "", "");
    hint->show();
    QCOMPARE(hint->windowOpacity(), 1.0);
    QCOMPARE(hint->FadeCounter(), 20);
    tick(hint, 10);
    QCOMPARE(hint->windowOpacity(), 1.0); // opaque for the first half
    // The eleventh step takes the counter from 10 to 9. Below 10 the opacity is the counter
    // divided by 10, so 9 gives 0.9 and, eight steps later, 1 gives 0.1.
    tick(hint, 1);
    // Qt stores window opacity in 255 steps, so 0.9 reads back as about 0.898 and an exact
    // comparison would fail.
    QVERIFY(qAbs(hint->windowOpacity() - 0.9) < 0.01);
    tick(hint, 8);
    QVERIFY(qAbs(hint->windowOpacity() - 0.1) < 0.01);
    QVERIFY(hint->isVisible());
    tick(hint, 1);
    QVERIFY(hint.isNull() || !hint->isVisible());
    // Deletion may wait for the event loop, which QTRY_VERIFY keeps running until the pointer
    // clears.
    QTRY_VERIFY(hint.isNull());
}

void TestHintMsgWidget::pointerHoldsAHintWithALink()
{
    QPointer<HintMsgWidget> hint = new HintMsgWidget;
    hint->SetTexts("Message", "Details", "", "");
    hint->show();
    // Fifteen steps bring the counter to 5, half transparent, so the enter event has both a count
    // and an opacity to restore.
    tick(hint, 15);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(hint, &enter);
    QCOMPARE(hint->FadeCounter(), 20);
    QCOMPARE(hint->windowOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hint, &leave);
    // Twenty steps after the pointer left, the hint is gone.
    tick(hint, 19);
    QVERIFY(hint && hint->isVisible());
    tick(hint, 1);
    QTRY_VERIFY(hint.isNull());
}

void TestHintMsgWidget::pointerIsIgnoredWithoutALink()
{
    QPointer<HintMsgWidget> hint = new HintMsgWidget;
    // Texts on the second and third buttons are not enough to make the hint react to the pointer.
    hint->SetTexts("Message", "", "Second", "Third");
    hint->show();
    tick(hint, 15);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(hint, &enter);
    // 20 minus 15 steps: the enter event left the countdown alone.
    QCOMPARE(hint->FadeCounter(), 5);
    delete hint;
}

void TestHintMsgWidget::linkClickEmitsAndStays()
{
    auto *hint = new HintMsgWidget;
    hint->SetTexts("Message", "One", "Two", "Three");
    hint->show();
    QSignalSpy one(hint, &HintMsgWidget::sig_Text1Clicked);
    QSignalSpy three(hint, &HintMsgWidget::sig_Text3Clicked);
    const QList<QPushButton *> buttons = hint->findChildren<QPushButton *>();
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QCOMPARE(one.count(), 1);
    QCOMPARE(three.count(), 1);
    QVERIFY(hint->isVisible());
    delete hint;
}

void TestHintMsgWidget::clickElsewhereClosesAtOnce()
{
    QWidget other;
    other.resize(200, 200);
    other.show();
    QPointer<HintMsgWidget> hint = new HintMsgWidget(&other);
    hint->SetTexts("Message", "", "", "");
    hint->show();
    // The click lands on the parent, outside the hint.
    QTest::mouseClick(&other, Qt::LeftButton);
    QTRY_VERIFY(hint.isNull());
}

LUMIDEX_TEST_MAIN(TestHintMsgWidget)
#include "TestHintMsgWidget.moc"
