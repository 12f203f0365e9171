/*
 * Adds the separator to a menu, requests its widget and takes the layout apart: the label is
 * expected at position 0 and the rule at position 1.
 */
#include "TestSuites.h"

#include "app/kit/MySeparateAction.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QtTest>

// The titled menu separator: a bold title and a rule that takes the rest of
// the width, carrying no command.
class TestMySeparateAction : public QObject
{
    Q_OBJECT

private slots:
    void titleAndRule_data();
    void titleAndRule();
};

void TestMySeparateAction::titleAndRule_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("a letter") << "C";
    QTest::newRow("empty: only the rule") << "";
}

void TestMySeparateAction::titleAndRule()
{
    QFETCH(QString, title);
    QMenu menu;
    auto *heading = new MySeparateAction(title, &menu);
    menu.addAction(heading);
    QWidget *widget = heading->requestWidget(&menu);
    QVERIFY(widget);
    auto *layout = qobject_cast<QHBoxLayout *>(widget->layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 2);
    auto *label = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    auto *rule = qobject_cast<QFrame *>(layout->itemAt(1)->widget());
    // Both casts give null for a widget of another type, so this guards the checks that follow.
    QVERIFY(label && rule);
    QCOMPARE(label->text(), title);
    QCOMPARE(label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(label->font().pointSize(), 9);
    QCOMPARE(label->font().weight(), 63);
    QVERIFY(!label->font().italic());
    QCOMPARE(rule->frameShape(), QFrame::HLine);
    // With stretch 0 against 1, spare width goes to the rule and the title keeps its own size.
    QCOMPARE(layout->stretch(0), 0);
    QCOMPARE(layout->stretch(1), 1);
    // Code that reads an action's data gets an invalid QVariant from a heading, which tells it
    // apart from a real entry.
    QVERIFY(!heading->data().isValid());
    QVERIFY(!heading->isCheckable());
    // Hands the requested widget back while action and menu both still exist.
    heading->releaseWidget(widget);
}

LUMIDEX_TEST_MAIN(TestMySeparateAction)
#include "TestMySeparateAction.moc"
