/*
 * Checks the About dialog's fixed texts, pictures and window flags, and that a click on its button
 * hides it.
 */
#include "TestSuites.h"

#include "app/ui/PAAboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestPAAboutDlg : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void closeButtonCloses();
};

void TestPAAboutDlg::form()
{
    PAAboutDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("About Protocol Analyzer"));
    QCOMPARE(dialog.findChild<QLabel *>("nameLabel")->text(), QString("Zelto Linkmaven"));
    QCOMPARE(dialog.findChild<QLabel *>("verLabel")->text(), QString("Version : 0.0.0.3"));
    QVERIFY(!dialog.findChild<QLabel *>("imageLabel")->pixmap()->isNull());
    QVERIFY(!dialog.windowIcon().isNull());
    // Equal limits mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TestPAAboutDlg::closeButtonCloses()
{
    PAAboutDlg dialog;
    // Shown first, since a dialog that was never shown is already invisible and the last check
    // would pass without the click doing anything.
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

LUMIDEX_TEST_MAIN(TestPAAboutDlg)
#include "TestPAAboutDlg.moc"
