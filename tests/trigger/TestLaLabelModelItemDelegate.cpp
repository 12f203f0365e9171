// The label table's delegate: the editor each kind of row gets, what a
// choice or a typed pattern writes into the model, and the cell shading.

#include "LaTrigDialogFixture.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/ui/LaLabelModelItemDelegate.h"
#include "trigger/ui/LaTrigSingle.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

// Joins a table view, a model at level 2 and the delegate, on the labels of the dialog fixture. In
// the tests row 0 is a single channel, 0, and row 1 a bus over channels 4 to 7. A level other than
// 0 makes a write to the wrong level show. The view, a member, is destroyed before the base class
// and its labels, so the model does not outlive them.
struct Fixture : LaTrigDialogFixture
{
    LaTrigSetting setting;
    QTableView view;
    LaLabelModel *model;
    LaLabelModelItemDelegate *delegate;

    Fixture()
    {
        EmptyTrigSetting(&setting);
        // The view is passed as Qt parent and deletes model and delegate; setModel and
        // setItemDelegate do not take ownership.
        model = new LaLabelModel(&labels, setting, 2, false, &view);
        delegate = new LaLabelModelItemDelegate(model, &view, &view);
        view.setModel(model);
        view.setItemDelegate(delegate);
        view.resize(400, 200);
    }

    QModelIndex Value(int row) const { return model->index(row, LaLabelModel::ValueColumn); }
};

} // namespace

class TestLaLabelModelItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void conditionMenu_data();
    void conditionMenu();
    void patternField();
    void editThroughTheDialog();
    void shading_data();
    void shading();
};

// The masks are expected for channel 0, hence 1 or 0 throughout: Low sets only care, High care and
// value, Either both edges.
void TestLaLabelModelItemDelegate::conditionMenu_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<quint64>("care");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("rising");
    QTest::addColumn<quint64>("falling");
    QTest::newRow("Low") << 0 << quint64(1) << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("High") << 1 << quint64(1) << quint64(1) << quint64(0) << quint64(0);
    QTest::newRow("Rising") << 3 << quint64(0) << quint64(0) << quint64(1) << quint64(0);
    QTest::newRow("Either") << 5 << quint64(0) << quint64(0) << quint64(1) << quint64(1);
}

// A single-channel row gets a menu as its editor. Triggering an action writes the condition into
// the model at once and closes the editor, without the usual commit through setModelData.
void TestLaLabelModelItemDelegate::conditionMenu()
{
    QFETCH(int, code);
    QFETCH(quint64, care);
    QFETCH(quint64, value);
    QFETCH(quint64, rising);
    QFETCH(quint64, falling);
    Fixture f;
    QStyleOptionViewItem option;
    QWidget *editor = f.delegate->createEditor(f.view.viewport(), option, f.Value(0));
    auto *menu = qobject_cast<QMenu *>(editor);
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 6);
    // Position and data of an action both equal the condition code, which lets the test pick
    // actions by code.
    QCOMPARE(actions.at(code)->data().toInt(), code);
    QSignalSpy closed(f.delegate, &QAbstractItemDelegate::closeEditor);
    actions.at(code)->trigger();
    QCOMPARE(closed.count(), 1);
    // The row's channel 0 at the model's level 2; no other level moves.
    const LaTrigSetting &s = f.model->TrigSetting();
    QCOMPARE(Packed(s.care[2].low), care);
    QCOMPARE(Packed(s.value[2].low), value);
    QCOMPARE(Packed(s.rising[2].low), rising);
    QCOMPARE(Packed(s.falling[2].low), falling);
    QCOMPARE(Packed(s.care[0].low), quint64(0));
    QCOMPARE(LaLabelModel::ConditionCode(s, 2, 0), code);
    // A menu needs no model data of its own.
    f.delegate->setModelData(menu, f.model, f.Value(0));
    QCOMPARE(LaLabelModel::ConditionCode(f.model->TrigSetting(), 2, 0), code);
    // The editor came from a direct createEditor call, not from the view, so the test deletes it.
    delete menu;
}

// A bus row gets a line edit, filled by setEditorData and written back by setModelData, so nothing
// reaches the model until the commit.
void TestLaLabelModelItemDelegate::patternField()
{
    Fixture f;
    QVERIFY(f.model->setData(f.Value(1), "A"));
    QStyleOptionViewItem option;
    auto *edit = qobject_cast<QLineEdit *>(f.delegate->createEditor(f.view.viewport(), option, f.Value(1)));
    QVERIFY(edit);
    f.delegate->setEditorData(edit, f.Value(1));
    QCOMPARE(edit->text(), f.model->ValueText(1));
    QCOMPARE(edit->toolTip(), LaLabelModel::SyntaxHelp());
    edit->setText("1X0b");
    QSignalSpy commits(f.delegate, &QAbstractItemDelegate::commitData);
    QSignalSpy closed(f.delegate, &QAbstractItemDelegate::closeEditor);
    // Return and then the loss of focus: committed and closed once.
    emit edit->returnPressed();
    emit edit->editingFinished();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(closed.count(), 1);
    // The view did not open this editor and cannot match the commit signal to a cell, so the test
    // makes the call the view would make.
    f.delegate->setModelData(edit, f.model, f.Value(1));
    // "1X0b" over channels 4-7 right-aligned: 7 low, 6 high, 5 any, 4 low.
    QCOMPARE(Packed(f.model->TrigSetting().care[2].low), quint64(0xD0));
    QCOMPARE(Packed(f.model->TrigSetting().value[2].low), quint64(0x40));
    delete edit;
}

// The single-level dialog's Label tab: a click on a row opens its Value
// cell with the delegate's editor, and a typed pattern reaches OK.
void TestLaLabelModelItemDelegate::editThroughTheDialog()
{
    LaTrigDialogFixture f;
    // The record must be filled before the dialog is built on it.
    EmptyTrigSetting(&f.record.LaSetting);
    LaTrigSingle dialog(&f.record, 16, false);
    f.Open(dialog);
    dialog.tbSelectType->setCurrentIndex(1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(qobject_cast<LaLabelModelItemDelegate *>(dialog.tbLabelSetting->itemDelegate()));
    // The click goes to the Label column, yet the editor must open in the Value column of the same
    // row.
    const QModelIndex label = dialog.LabelModel()->index(1, LaLabelModel::LabelColumn);
    dialog.on_tbLabelSetting_clicked(label);
    auto *edit = dialog.tbLabelSetting->viewport()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText("5h");
    // Return makes the delegate commit and close, and the view then disposes of the editor; edit
    // must not be used after this line.
    QTest::keyClick(edit, Qt::Key_Return);
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    // 5h is 0101 over channels 4 to 7: all four are cared for (0xF0), and channels 4 and 6 are
    // high (0x10 + 0x40 = 0x50).
    QCOMPARE(Packed(got.care[0].low), quint64(0xF0));
    QCOMPARE(Packed(got.value[0].low), quint64(0x50));
}

// Two columns of each kind show that the shade depends on the row's kind and not on the column.
void TestLaLabelModelItemDelegate::shading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("bus");
    QTest::newRow("single channel, label") << 0 << 0 << false;
    QTest::newRow("single channel, value") << 0 << 2 << false;
    QTest::newRow("bus, channel") << 1 << 1 << true;
    QTest::newRow("bus, value") << 1 << 2 << true;
}

void TestLaLabelModelItemDelegate::shading()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, bus);
    Fixture f;
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.font = QFont(QStringLiteral("Arial"), 9);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        f.delegate->paint(&painter, option, f.model->index(row, column));
    }
    // The base colour is asked from the delegate, so the test fixes only the relation between the
    // rows: darker(110) divides the brightness by 1.1, turning 220 into 200, for example.
    const QColor base = LaLabelModelItemDelegate::BaseColor();
    // The 5-pixel margin before the text keeps the background.
    QCOMPARE(image.pixel(2, 10), (bus ? base.darker(110) : base).rgb());
}

LUMIDEX_TEST_MAIN(TestLaLabelModelItemDelegate)
#include "TestLaLabelModelItemDelegate.moc"
