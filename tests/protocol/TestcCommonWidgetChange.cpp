// The edit watch of settings pages and the control clearing of filter
// panels, both by exact class name.

#include "TestSuites.h"

#include "protocol/ui/cCommonFilterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// A line edit that reports a class name of its own.
class NamedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Holds the control kinds that the tests drive, inside one checkable group box. The child widgets
// have Qt parents, so the pointers below are not deleted by hand. The three filter overrides stay
// empty, so the tests see only what the base class does.
class Panel : public cCommonFilterDlg
{
    Q_OBJECT
public:
    Panel()
    {
        auto *layout = new QVBoxLayout(this);
        auto *group = new QGroupBox(this);
        group->setCheckable(true);
        group->setChecked(true);
        auto *inner = new QVBoxLayout(group);
        edit = new QLineEdit(group);
        named = new NamedLineEdit(group);
        combo = new QComboBox(group);
        combo->addItems({"a", "b", "c"});
        // Starts on the last entry, so the move to index 0 in both tests is a real change. A combo
        // box sends no index signal when the index stays the same.
        combo->setCurrentIndex(2);
        check = new QCheckBox(group);
        check->setChecked(true);
        spin = new QSpinBox(group);
        spin->setValue(5);
        radio = new QRadioButton(group);
        radio->setChecked(true);
        // The casts give the list one element type. A braced list of mixed pointer types does not
        // compile in a range loop.
        for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(named),
                           static_cast<QWidget *>(combo), static_cast<QWidget *>(check),
                           static_cast<QWidget *>(spin), static_cast<QWidget *>(radio)})
            inner->addWidget(w);
        layout->addWidget(group);
        box = group;
    }
    void FilterApply() override {}
    void FilterClear() override {}
    void FilterUpdate2UI() override {}

    QGroupBox *box;
    QLineEdit *edit;
    NamedLineEdit *named;
    QComboBox *combo;
    QCheckBox *check;
    QSpinBox *spin;
    QRadioButton *radio;
};

} // namespace

// Lets the action travel through the test table as a QVariant. The macro specialises a global
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(Panel &)>)

class TestcCommonWidgetChange : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void clearControls();
};

void TestcCommonWidgetChange::edits_data()
{
    QTest::addColumn<std::function<void(Panel &)>>("edit");
    QTest::addColumn<bool>("changed");
    // A key event makes QLineEdit send textEdited, while setText in the next row sends only
    // textChanged. The pair pins down that user input counts and program input does not.
    QTest::newRow("typing in a line edit") << std::function<void(Panel &)>([](Panel &p) {
        QTest::keyClick(p.edit, Qt::Key_A);
    }) << true;
    QTest::newRow("a line edit set by program") << std::function<void(Panel &)>([](Panel &p) {
        p.edit->setText(QStringLiteral("x"));
    }) << false;
    QTest::newRow("a line edit of another class name") << std::function<void(Panel &)>([](Panel &p) {
        QTest::keyClick(p.named, Qt::Key_A);
    }) << false;
    // Unlike the line edit, a combo box set by program does count as a change.
    QTest::newRow("combo box") << std::function<void(Panel &)>([](Panel &p) { p.combo->setCurrentIndex(0); })
                               << true;
    QTest::newRow("check box") << std::function<void(Panel &)>([](Panel &p) { p.check->click(); }) << true;
    QTest::newRow("spin box") << std::function<void(Panel &)>([](Panel &p) { p.spin->setValue(9); }) << true;
    QTest::newRow("group box") << std::function<void(Panel &)>([](Panel &p) { p.box->setChecked(false); })
                               << false;
    QTest::newRow("radio button") << std::function<void(Panel &)>([](Panel &p) { p.radio->click(); }) << true;
}

void TestcCommonWidgetChange::edits()
{
    QFETCH(std::function<void(Panel &)>, edit);
    QFETCH(bool, changed);
    Panel panel;
    // Connected after the constructor has set its start values, so those do not count as edits.
    // The next checks confirm a clean start before the action runs.
    panel.ConnectChangeSignals(&panel);
    QCOMPARE(panel.WatchedPanel(), &panel);
    QVERIFY(!panel.IsChanged());
    edit(panel);
    QCOMPARE(panel.IsChanged(), changed);
    QCOMPARE(panel.IsSecondChanged(), changed);
}

void TestcCommonWidgetChange::clearControls()
{
    Panel panel;
    panel.edit->setText(QStringLiteral("abc"));
    panel.ClearControls(&panel);
    QVERIFY(panel.edit->text().isEmpty());
    // Clearing selects the first entry, "a", not the empty selection -1.
    QCOMPARE(panel.combo->currentIndex(), 0);
    QVERIFY(!panel.check->isChecked());
    // The group box is cleared here, although unchecking it does not count as an edit in the table
    // above.
    QVERIFY(!panel.box->isChecked());
    // Spin boxes and radio buttons keep their state.
    QCOMPARE(panel.spin->value(), 5);
    QVERIFY(panel.radio->isChecked());
}

LUMIDEX_TEST_MAIN(TestcCommonWidgetChange)
#include "TestcCommonWidgetChange.moc"
