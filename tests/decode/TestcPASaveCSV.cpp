/*
 * Opens the save dialog cPASaveCSV over hand-made ReportSaveOptions, sets its widgets directly and
 * checks what ReadControls puts into the options the dialog returns. The widgets count lines and
 * columns from 1, the options from 0. A range may also be given by cursor letters instead of line
 * numbers. One test presses OK on an existing file, where a modal question has to be answered by a
 * handler registered beforehand.
 */
#include "ModalDriver.h"
#include "TestSuites.h"
#include "decode/ui/cPASaveCSV.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {
ReportSaveOptions Options()
{
    ReportSaveOptions o;
    o.lineCount = 100;
    o.columnCount = 5;
    return o;
}
} // namespace

class TestcPASaveCSV : public QObject
{
    Q_OBJECT

private slots:
    void testRowsRoundTrip()
    {
        cPASaveCSV dlg(Options());
        QCOMPARE(dlg.m_txtTotalLines->text(), QString("100"));
        QCOMPARE(dlg.m_edRowTo->text(), QString("100"));
        dlg.m_rbSaveRange->setChecked(true);
        dlg.m_edRowFrom->setText("1");
        dlg.m_edRowTo->setText("10");
        dlg.m_gbColSelect->setChecked(true);
        dlg.m_edColFrom->setText("2");
        dlg.m_edColTo->setText("4");
        dlg.ReadControls();
        // One is taken off each bound: rows 1 to 10 are stored as 0 to 9 and columns 2 to 4 as 1
        // to 3, both ends included.
        QCOMPARE(dlg.Options().from, 0);
        QCOMPARE(dlg.Options().to, 9);
        QCOMPARE(dlg.Options().columnFrom, 1);
        QCOMPARE(dlg.Options().columnTo, 3);
        QVERIFY(dlg.Options().saveRange);

        // Feeding the stored options into a second dialog checks the way back, where one must be
        // added again.
        cPASaveCSV again(dlg.Options());
        QCOMPARE(again.m_edRowFrom->text(), QString("1"));
        QCOMPARE(again.m_edRowTo->text(), QString("10"));
        QCOMPARE(again.m_edColFrom->text(), QString("2"));
        QCOMPARE(again.m_edColTo->text(), QString("4"));
    }

    void testCursorLists_data()
    {
        QTest::addColumn<QByteArray>("inUse");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("no cursor") << QByteArray() << QStringList({"Buffer Head"});
        QTest::newRow("A and T") << QByteArray("AT") << QStringList({"Buffer Head", "Cursor A", "Cursor T"});
    }
    void testCursorLists()
    {
        QFETCH(QByteArray, inUse);
        QFETCH(QStringList, items);
        quint8 cursors[240] = {};
        // The table is indexed by letter minus 'A', so "AT" marks entries 0 and 19.
        for (char c : inUse)
            cursors[c - 'A'] = 1;
        ReportSaveOptions o = Options();
        o.rangeKind = 0;
        o.cursorTable = cursors;
        o.saveRange = true;
        // With cursors as bounds, from holds a letter code; 0 means the buffer's own start or end.
        o.from = 'T';
        o.to = 0;
        cPASaveCSV dlg(o);
        QStringList got;
        for (int i = 0; i < dlg.m_cbRangeFrom->count(); ++i)
            got << dlg.m_cbRangeFrom->itemText(i);
        QCOMPARE(got, items);
        QCOMPARE(dlg.m_cbRangeTo->itemText(0), QString("Buffer End"));
        QVERIFY(dlg.m_edRowFrom->isHidden());
        dlg.ReadControls();
        // Without a cursor T in the list the stored 'T' cannot be selected, and reading the
        // controls gives 0, the entry Buffer Head.
        QCOMPARE(dlg.Options().from, inUse.contains('T') ? int('T') : 0);
    }

    void testBadOptionsOpenAsDefaults()
    {
        ReportSaveOptions o = Options();
        o.linesPerFile = 0;
        o.fileName = "x.txt";
        cPASaveCSV dlg(o);
        // Zero lines per file is not shown: the box opens with 32000, and the file name is dropped
        // as well.
        QCOMPARE(dlg.m_edSaveSplit_Lines->text(), QString("32000"));
        QCOMPARE(dlg.cbSaveFileName->currentText(), QString());
    }

    void testSplitNeedsOneLine()
    {
        cPASaveCSV dlg(Options());
        dlg.m_rbSaveSplit->setChecked(true);
        dlg.m_edSaveSplit_Lines->setText("0");
        dlg.ReadControls();
        // A typed 0 is raised to 1 when the controls are read.
        QCOMPARE(dlg.Options().linesPerFile, 1);
        QVERIFY(dlg.Options().splitIntoFiles);
    }

    void testExistingFileAsksFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/report.txt";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ReportSaveOptions o = Options();
        o.fileName = path;
        cPASaveCSV dlg(o, nullptr, {"/old/one.csv"});
        QCOMPARE(dlg.cbSaveFileName->count(), 1);
        QString question;
        // Registered before the click because on_bnOK_clicked does not return until the modal box
        // is closed.
        onNextModal([&](QWidget *box) {
            question = qobject_cast<QMessageBox *>(box)->text();
            qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click();
        });
        dlg.show();
        dlg.on_bnOK_clicked();
        QCOMPARE(question, QString("report.txt already exists.\nDo you want to replace it?"));
        // Rejected is also the result of a dialog that was never finished, so isVisible is what
        // shows that No left it open. That check needs the show() above.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(dlg.isVisible());
        onNextModal(
            [](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
        dlg.on_bnOK_clicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.AcceptedFileName(), path);
    }

    void testOfferedSelections()
    {
        ReportSaveOptions o = Options();
        o.columnSelectionOffered = false;
        o.rangeSelectionOffered = false;
        cPASaveCSV dlg(o);
        // isHidden is used since this dialog is never shown, and isVisible would be false for its
        // widgets in any case.
        QVERIFY(dlg.m_gbColSelect->isHidden());
        QVERIFY(dlg.m_gbRangeSel->isHidden());
        QVERIFY(dlg.m_rbSaveRange->isHidden());
    }
};

LUMIDEX_TEST_MAIN(TestcPASaveCSV)
#include "TestcPASaveCSV.moc"
