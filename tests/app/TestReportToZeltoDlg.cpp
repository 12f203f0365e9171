/*
 * Checks the dialog shown for a file whose loading crashed the program: its texts, and the number
 * that its Choice field holds once it closes. Choice is 0 until a button sets it to 1 for retry or
 * 2 for skip, so 0 after closing means that the user decided nothing.
 */
#include "TestSuites.h"

#include "app/ui/ReportToZeltoDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestReportToZeltoDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void choice_data();
    void choice();
    void closingLeavesNoChoice();
};

void TestReportToZeltoDlg::form()
{
    // The path holds a space and characters outside ASCII, and the label must show it unchanged.
    const QString path = QString::fromUtf8("/daten/Messung \xe6\xb8\xac\xe8\xa9\xa6/Tab0.VKW");
    ReportToZeltoDlg dialog(path);
    QCOMPARE(dialog.windowTitle(), QString("Program Crash Report"));
    QCOMPARE(dialog.findChild<QLabel *>("lbFileName")->text(), path);
    QCOMPARE(dialog.findChild<QLabel *>("lbProgramName")->text(),
             QString("Wavecrafter 3000 series Program crashed while loading:"));
    auto *retry = dialog.findChild<QPushButton *>("bnNoAndRetry");
    QCOMPARE(retry->text(), QString("Retry and load this file again"));
    QVERIFY(!retry->icon().isNull());
    QCOMPARE(dialog.findChild<QPushButton *>("bnNoAndSkip")->text(), QString("Skip this file"));
    QCOMPARE(dialog.Choice, 0);
}

void TestReportToZeltoDlg::choice_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("choice");
    QTest::newRow("retry") << "bnNoAndRetry" << 1;
    QTest::newRow("skip") << "bnNoAndSkip" << 2;
}

void TestReportToZeltoDlg::choice()
{
    QFETCH(QString, button);
    QFETCH(int, choice);
    ReportToZeltoDlg dialog("/x/Tab0.VKW");
    // exec blocks until the dialog closes, so the click is queued first and fires once the
    // dialog's event loop runs.
    QTimer::singleShot(0, &dialog,
                       [&] { QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton); });
    dialog.exec();
    QCOMPARE(dialog.Choice, choice);
    // Both buttons accept the dialog, so its result cannot tell retry from skip; only Choice can.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestReportToZeltoDlg::closingLeavesNoChoice()
{
    ReportToZeltoDlg dialog("/x/Tab0.VKW");
    // Escape rejects a QDialog without any button being pressed.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    dialog.exec();
    QCOMPARE(dialog.Choice, 0);
}

LUMIDEX_TEST_MAIN(TestReportToZeltoDlg)
#include "TestReportToZeltoDlg.moc"
