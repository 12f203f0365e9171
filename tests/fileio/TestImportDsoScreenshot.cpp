// The import wizard's oscilloscope page with two sources, under the X
// server, kept as build/<flavour>/screens/import-dso-page.png.

#include "DsoTextFixtures.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "fileio/ui/VxImportWizardDlg.h"
#include "fileio/ui/VxImportWizardForm.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace DsoTextFixtures;

// Drives the real wizard as a user would, from the format list to the source table, and saves what
// it shows.
class TestImportDsoScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void twoSources();

private:
    TestHome m_home;
};

void TestImportDsoScreenshot::twoSources()
{
    QTemporaryDir dir;
    QStringList files;
    // The second source runs at a quarter of the first one's rate, so the two rows show different
    // intervals.
    const QVector<QPair<QString, QByteArray>> sources{{"clk.csv", "SampleInterval,1e-9"},
                                                     {"data.csv", "SampleInterval,4e-9"}};
    quint32 seed = 1;
    for (const auto &source : sources) {
        Source s;
        s.head = Head({source.second, "TriggerPos,20"});
        s.samples = SquareWave(seed++, 400, 0, 3.3);
        s.column = 2;
        // The file object ends with each turn of the loop, which closes the file before the wizard
        // reads it.
        QFile file(dir.filePath(source.first));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Text(s));
        files << file.fileName();
    }

    VxImportWizardDlg dialog(nullptr, 0, false);
    // Form() gives read-only access; the test needs to type and click.
    auto &ui = *const_cast<VxImportWizardForm *>(dialog.Form());
    ui.ltFileFormat->setCurrentRow(VxImportWizardDlg::DsoTextRow);
    ui.bnNext->click();
    QCOMPARE(ui.stPageWidget->currentIndex(), int(VxImportWizardDlg::DsoPage));
    QCOMPARE(dialog.AddDsoSourceFiles(0, files), 2);
    // Column 2 matches the column set for the text above, and the samples are read from row 11.
    // Neither takes effect before Apply is clicked.
    ui.edCol->setText("2");
    ui.edRow->setText("11");
    ui.bnApply->click();
    QCOMPARE(ui.tbDsoImportView->model()->rowCount(), 2);
    dialog.show();
    // Grabbing waits until the window is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(1100, dialog.height());
    // Lets the event loop lay out the new width before the picture is taken.
    QTest::qWait(100);
    const QImage shot = dialog.grab().toImage();
    QVERIFY(!shot.isNull());
    const QString folder = QStringLiteral(LUMIDEX_SCREENS_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + QStringLiteral("/import-dso-page.png")));
}

LUMIDEX_TEST_MAIN(TestImportDsoScreenshot)
#include "TestImportDsoScreenshot.moc"
