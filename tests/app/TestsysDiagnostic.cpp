/*
 * Clicks the diagnostic dialog's buttons, found by object name, and checks the item list, the
 * record of the last run and the report list. Each test builds its own dialog, so no selection
 * carries over. Go is tried once per data row, with the initial selection and with it cleared.
 */
#include "TestSuites.h"

#include "app/ui/sysDiagnostic.h"

#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestsysDiagnostic : public QObject
{
    Q_OBJECT

private slots:
    void oneItemSelected();
    void setAndClearAll();
    void goRunsNothing_data();
    void goRunsNothing();
    void closeButtonCloses();
};

void TestsysDiagnostic::oneItemSelected()
{
    sysDiagnostic dialog;
    QCOMPARE(dialog.windowTitle(), QString("Diagnostic"));
    auto *items = dialog.findChild<QListWidget *>("m_DiagItems");
    QCOMPARE(items->count(), 1);
    QCOMPARE(items->item(0)->text(), QString("FPGA Download Test"));
    QCOMPARE(items->selectedItems().size(), 1);
    QCOMPARE(items->selectionMode(), QAbstractItemView::MultiSelection);
}

void TestsysDiagnostic::setAndClearAll()
{
    sysDiagnostic dialog;
    auto *items = dialog.findChild<QListWidget *>("m_DiagItems");
    // Clearing comes first because the item starts out selected: the count goes 1, 0, 1, so both
    // buttons have to change something.
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearAll"), Qt::LeftButton);
    QCOMPARE(items->selectedItems().size(), 0);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_SetAll"), Qt::LeftButton);
    QCOMPARE(items->selectedItems().size(), 1);
}

void TestsysDiagnostic::goRunsNothing_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("item selected") << true;
    QTest::newRow("nothing selected") << false;
}

void TestsysDiagnostic::goRunsNothing()
{
    QFETCH(bool, selected);
    sysDiagnostic dialog;
    // A new dialog already has its item selected, so the true row needs no click.
    if (!selected)
        QTest::mouseClick(dialog.findChild<QPushButton *>("m_ClearAll"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_Go"), Qt::LeftButton);
    QCOMPARE(dialog.LastRunItems().size(), selected ? 1 : 0);
    auto *report = dialog.findChild<QListView *>("m_ReportListView");
    // The view may have no model at all; the left side of the || keeps rowCount from being called
    // on null.
    QVERIFY(!report->model() || report->model()->rowCount() == 0);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ReportClear"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton *>("m_ReportSave"), Qt::LeftButton);
    QVERIFY(!report->model() || report->model()->rowCount() == 0);
}

void TestsysDiagnostic::closeButtonCloses()
{
    sysDiagnostic dialog;
    // Without this the dialog would be invisible from the start and the last check would pass even
    // if the click did nothing.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

LUMIDEX_TEST_MAIN(TestsysDiagnostic)
#include "TestsysDiagnostic.moc"
