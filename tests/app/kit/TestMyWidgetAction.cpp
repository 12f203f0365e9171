/*
 * Builds menu entries from two texts or from a picture and inspects the widget each action hands
 * out on request. The last test covers ownership: that widget dies with its action even though it
 * sits in another parent.
 */
#include "TestSuites.h"

#include "app/kit/MyWidgetAction.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QtTest>

class TestMyWidgetAction : public QObject
{
    Q_OBJECT

private slots:
    void twoTexts();
    void picture();
    void widgetGoesWithTheAction();
};

void TestMyWidgetAction::twoTexts()
{
    QMenu menu;
    auto *action = new MyWidgetAction("200 MHz", "5 ns", &menu);
    menu.addAction(action);
    QWidget *widget = action->requestWidget(&menu);
    QVERIFY(widget);
    QCOMPARE(action->EntryWidget(), widget);
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0]->text(), QString("200 MHz"));
    QCOMPARE(labels[0]->font().pointSize(), 9);
    QCOMPARE(labels[0]->minimumWidth(), 60);
    // Tests one flag, leaving the vertical alignment open; the second label's alignment is
    // compared as a whole.
    QVERIFY(labels[0]->alignment() & Qt::AlignRight);
    QCOMPARE(labels[1]->text(), QString("5 ns"));
    QCOMPARE(labels[1]->font().pointSize(), 7);
    QCOMPARE(labels[1]->styleSheet(), QString("color: gray;"));
    QCOMPARE(labels[1]->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    // The labels let mouse events through to the entry widget behind them, so pointing at a text
    // still counts as being over the entry.
    for (QLabel *label : labels)
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(widget->styleSheet(), QString("QWidget:hover{background:rgb(154, 182, 205);}"));
}

void TestMyWidgetAction::picture()
{
    QPixmap flag(85, 22);
    flag.fill(Qt::red);
    MyWidgetAction action(flag, 85, 22, nullptr);
    QWidget host;
    QWidget *widget = action.requestWidget(&host);
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->size(), QSize(85, 22));
    QCOMPARE(labels[0]->pixmap()->size(), QSize(85, 22));
    // Two pixels on each side make an 85 by 22 picture need 89 by 26.
    QCOMPARE(widget->layout()->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(action.EntryKind(), int(MyWidgetAction::Picture));
}

void TestMyWidgetAction::widgetGoesWithTheAction()
{
    QWidget host;
    auto *action = new MyWidgetAction("1", "2", nullptr);
    QPointer<QWidget> widget = action->requestWidget(&host);
    QVERIFY(widget);
    // The host is still alive here, so a cleared pointer shows that the action deleted the widget,
    // not the parent.
    delete action;
    QVERIFY(widget.isNull());
}

LUMIDEX_TEST_MAIN(TestMyWidgetAction)
#include "TestMyWidgetAction.moc"
