/*
 * Drives the environment settings dialog through its own widgets, then looks at the settings file
 * and the folders on disk to see what OK or Cancel did. Each test starts in a new TestHome made by
 * init, and the settings are reloaded after every change to the file made through writeSettings,
 * before a dialog is built on them. The program also starts itself as a child with --make-temp:
 * RunSuite then skips the tests and leaves a temporary folder behind, which the working directory
 * tests need as the leftover of a dead process.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/ui/EnvSettingDlg.h"
#include "app/ui/vxnEnvDirSelector.h"
#include "app/ui/vxnEnvSettingModel.h"
#include "app/ui/vxnEnvSlider.h"

#include "TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cstdio>

namespace {

// Child mode "--make-temp": creates this process's temporary folder under the
// working directory of HOME, prints it and waits to be killed, leaving a
// folder whose owner has died.
int runChild()
{
    std::printf("%s\n", qPrintable(GetTempDirectory()));
    // Output to a pipe is buffered, so without the flush the parent would wait for a line that
    // never leaves this process.
    std::fflush(stdout);
    // Keeps the process alive until it is killed; if the parent goes away first, its end of the
    // pipe closes and the loop ends.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

class TestEnvSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsAndHeaders();
    void okWithoutChangesRewritesAllTen();
    void changingTheWorkingDirectory();
    void defaultThenCancelWritesNothing();
    void sliderShowsDefaultForNegative();
    void storedValueOutsideTheSliderIsWrittenBackInRange();
    void unusableSettingsFileWritesNothing();

private:
    QByteArray settingsText() const;
    void writeSettings(const QByteArray &text) const;
    QString makeStaleTempFolder();
    QScopedPointer<TestHome> m_home;
};

void TestEnvSettingDlg::init()
{
    // The old home is destroyed before the next one is built; a single reset(new TestHome) would
    // construct the new one first and let the two overlap.
    m_home.reset();
    m_home.reset(new TestHome);
    QDir().mkpath(m_home->settingsFolder());
    ReloadEnvSettings();
}

void TestEnvSettingDlg::cleanup()
{
    // The chooser is set on the class, not on a dialog, and a test's lambda holds references to
    // its locals. Clearing it here, which also runs after a failed test, keeps it from being
    // called once those are gone.
    vxnEnvDirSelector::SetFolderChooser(nullptr);
}

// The marker text keeps a file that can't be opened apart from an empty one.
QByteArray TestEnvSettingDlg::settingsText() const
{
    QFile file(EnvSettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is closed before the reload so that the reload finds the whole text. QVERIFY returns
// only from this helper, so after a failed open the calling test still runs on.
void TestEnvSettingDlg::writeSettings(const QByteArray &text) const
{
    QFile file(EnvSettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ReloadEnvSettings();
}

// Returns the folder the child printed, or an empty string when it did not start or printed
// nothing within 30 seconds. The kill gives the child no chance to tidy up, and the wait makes
// sure it has ended before a test relies on its owner being dead.
QString TestEnvSettingDlg::makeStaleTempFolder()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), TestSuites::ChildArguments({"--make-temp"}));
    if (!child.waitForStarted() || !child.waitForReadyRead(30000))
        return QString();
    const QString folder = QString::fromLocal8Bit(child.readLine().trimmed());
    child.kill();
    child.waitForFinished();
    return folder;
}

void TestEnvSettingDlg::rowsAndHeaders()
{
    EnvSettingDlg dialog;
    vxnEnvSettingModel *model = dialog.Model();
    QCOMPARE(dialog.windowTitle(), QString("Environment Settings"));
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Property"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Value"));
    QCOMPARE(model->headerData(3, Qt::Vertical, Qt::FontRole).value<QFont>().family(), QString("Arial"));
    QCOMPARE(model->data(model->index(7, 0)).toString(), QString("Trigger Out Pulse Width (us)"));
    // The model gives no text for the value column; the editor widget laid over the cell shows the
    // value, as the indexWidget check below confirms.
    QVERIFY(!model->data(model->index(7, 1)).isValid());
    QVERIFY(qobject_cast<vxnEnvSlider *>(model->Editor(0)));
    QVERIFY(qobject_cast<vxnEnvDirSelector *>(model->Editor(1)));
    QCOMPARE(qobject_cast<QComboBox *>(model->Editor(2))->itemText(1), QString("Logic Value"));
    QVERIFY(qobject_cast<QCheckBox *>(model->Editor(4)));
    auto *view = dialog.findChild<QTableView *>("tvSettings");
    QCOMPARE(view->indexWidget(model->index(9, 1)), model->Editor(9));
    QCOMPARE(dialog.findChild<QPushButton *>("bnDefault")->text(), QString("Deafult"));
}

void TestEnvSettingDlg::okWithoutChangesRewritesAllTen()
{
    // Only one of the ten settings is stored, so the other nine entries found after OK must have
    // been added by the dialog.
    writeSettings("[Default Label Height]\r\n60;\r\n");
    const QString stale = makeStaleTempFolder();
    QVERIFY(QFileInfo(stale).isDir());
    EnvSettingDlg dialog;
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Nothing counts as changed even though the file grows from one entry to ten.
    QCOMPARE(dialog.ChangedItems(), QList<int>());
    const QByteArray text = settingsText();
    for (const EnvSettingRow &row : EnvSettingTable())
        QVERIFY2(text.contains("[" + row.label.toUtf8() + "]"), qPrintable(row.label));
    QVERIFY(text.contains("[Default Label Height]\r\n60;\r\n"));
    // A width that was never set is stored as -1, which the slider shows as "Default".
    QVERIFY(text.contains("[Trigger Out Pulse Width (us)]\r\n-1;\r\n"));
    QVERIFY(text.contains("[Working Directory]\r\n" + DefaultWorkingDirectory().toUtf8() + ";\r\n"));
    QVERIFY(QFileInfo(stale).isDir()); // same working directory: nothing removed
}

void TestEnvSettingDlg::changingTheWorkingDirectory()
{
    // The three folders must exist under the old working directory before OK: one of a dead
    // process, one of this process and one made by the user. Only the first may be removed by the
    // change.
    const QString oldWork = GetWorkingDirectory();
    const QString stale = makeStaleTempFolder();
    const QString own = GetTempDirectory();
    const QString usersOwn = oldWork + "Temp/keep-me/";
    QDir().mkpath(usersOwn);
    const QString chosen = m_home->path() + "/NewWork";
    QDir().mkpath(chosen);
    QString startSeen;
    // Stands in for the folder dialog, which would wait for a user, and records the folder it was
    // asked to start in.
    vxnEnvDirSelector::SetFolderChooser([&](const QString &start, QWidget *) {
        startSeen = start;
        return chosen;
    });

    EnvSettingDlg dialog;
    auto *folder = qobject_cast<vxnEnvDirSelector *>(dialog.Model()->Editor(1));
    QCOMPARE(folder->Text(), oldWork);
    QTest::mouseClick(folder->BrowseButton(), Qt::LeftButton);
    QCOMPARE(startSeen, oldWork);
    QCOMPARE(folder->Text(), chosen + "/"); // shown with a trailing slash
    QCOMPARE(dialog.ChangedItems(), QList<int>{1});
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    QCOMPARE(dialog.ChangedItems(), QList<int>{1});
    QVERIFY(settingsText().contains("[Working Directory]\r\n" + (chosen + "/").toUtf8() + ";\r\n"));
    QCOMPARE(GetWorkingDirectory(), chosen + "/");
    QVERIFY(!QFileInfo(stale).exists());  // the dead process's folder went
    QVERIFY(QFileInfo(own).isDir());      // this process's stays
    QVERIFY(QFileInfo(usersOwn).isDir()); // the user's own stays
}

void TestEnvSettingDlg::defaultThenCancelWritesNothing()
{
    // Both stored values differ from the defaults, 80 against 45 and off against on, so Default
    // must report exactly rows 0 and 9.
    writeSettings("[Default Label Height]\r\n80;\r\n[Auto-reconnect device]\r\n0;\r\n");
    const QByteArray before = settingsText();
    EnvSettingDlg dialog;
    auto *slider = qobject_cast<vxnEnvSlider *>(dialog.Model()->Editor(0));
    QCOMPARE(slider->Value(), 80);
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnDefault"), Qt::LeftButton);
    QCOMPARE(slider->Value(), 45);
    QVERIFY(qobject_cast<QCheckBox *>(dialog.Model()->Editor(9))->isChecked());
    QCOMPARE(dialog.ChangedItems(), (QList<int>{0, 9}));
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(settingsText(), before);
}

void TestEnvSettingDlg::sliderShowsDefaultForNegative()
{
    EnvSettingDlg dialog;
    auto *slider = qobject_cast<vxnEnvSlider *>(dialog.Model()->Editor(7));
    // Setting -1 also shows that the range reaches below zero, since a QSlider would pull a value
    // outside it back to the nearest end. Zero is a real width and keeps its number.
    slider->Slider()->setValue(-1);
    QCOMPARE(slider->ValueLabel()->text(), QString("Default"));
    slider->Slider()->setValue(0);
    QCOMPARE(slider->ValueLabel()->text(), QString("0"));
    slider->Slider()->setValue(250);
    QCOMPARE(slider->ValueLabel()->text(), QString("250"));
}

void TestEnvSettingDlg::storedValueOutsideTheSliderIsWrittenBackInRange()
{
    writeSettings("[Default Label Height]\r\n600;\r\n");
    EnvSettingDlg dialog;
    // The stored 600 is above the slider's maximum and comes up as 500. OK writes that 500 and
    // lists row 0 as changed, though nobody moved the slider.
    QCOMPARE(qobject_cast<vxnEnvSlider *>(dialog.Model()->Editor(0))->Value(), 500);
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    QVERIFY(settingsText().contains("[Default Label Height]\r\n500;\r\n"));
    QVERIFY(dialog.ChangedItems().contains(0));
}

void TestEnvSettingDlg::unusableSettingsFileWritesNothing()
{
    // A file of that name would stop mkpath from making the folder, so it goes first. A folder
    // can't be opened as a file, for reading or for writing.
    QFile::remove(EnvSettingsPath());
    QVERIFY(QDir().mkpath(EnvSettingsPath())); // a folder where the file should be
    EnvSettingDlg dialog;
    QVERIFY(!qobject_cast<QCheckBox *>(dialog.Model()->Editor(4))->isChecked());
    QCOMPARE(qobject_cast<QComboBox *>(dialog.Model()->Editor(2))->currentIndex(), 0);
    QCOMPARE(qobject_cast<vxnEnvDirSelector *>(dialog.Model()->Editor(1))->Text(), QString());
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    // The dialog still closes as accepted when it has nowhere to write, and the folder is left in
    // place.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(EnvSettingsPath()).isDir());
}

static int RunSuite(int argc, char **argv)
{
    // Tested before QApplication exists, so the child needs no display and Qt Test never sees a
    // switch it would reject.
    if (argc == 2 && qstrcmp(argv[1], "--make-temp") == 0)
        return runChild();
    QApplication app(argc, argv);
    TestEnvSettingDlg test;
    return QTest::qExec(&test, argc, argv);
}

LUMIDEX_TEST_ENTRY(TestEnvSettingDlg, RunSuite)
#include "TestEnvSettingDlg.moc"
