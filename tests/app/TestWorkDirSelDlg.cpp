/*
 * Drives the working directory dialog, and the SelectWorkingDirectory call that wraps it, by
 * looking up child widgets by object name and clicking them. Dialogs built directly receive a
 * Hooks struct whose callbacks stand in for the drive list, folder chooser, locality test and
 * network question, so results don't depend on the machine. The selection tests run the modal call
 * itself, so they register a callback with onNextModal first. The tests share one TestHome, and a
 * setting stored by one test can still be there in the next.
 */
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/ui/WorkDirSelDlg.h"

#include "ModalDriver.h"
#include "TestHome.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TestWorkDirSelDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void freeSpaceText_data();
    void freeSpaceText();
    void constructionAndDefault();
    void driveListShowsLocalDrivesOnly();
    void okCreatesFolderWithParents();
    void browse_data();
    void browse();
    void cancelRejects();
    void initialSelectionIsStored();
    void cancelledSelectionStoresNothing();

private:
    WorkDirSelDlg::Hooks quietHooks();

    // Created in initTestCase, which Qt Test runs before the other slots, and kept until the test
    // object is destroyed.
    QScopedPointer<TestHome> m_home;
    // Counts calls to the confirmNonLocal hook. It outlives a data row, so browse() zeroes it each
    // time.
    int m_questions = 0;
};

void TestWorkDirSelDlg::initTestCase()
{
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
}

WorkDirSelDlg::Hooks TestWorkDirSelDlg::quietHooks()
{
    WorkDirSelDlg::Hooks hooks;
    // An empty list keeps the host's real mounts out of the dialog. The other hooks stay at their
    // defaults, so a test that clicks Browse has to fill them in.
    hooks.drives = [] { return QList<platform::DriveInfo>(); };
    return hooks;
}

void TestWorkDirSelDlg::freeSpaceText_data()
{
    QTest::addColumn<double>("gib");
    QTest::addColumn<QString>("text");

    QTest::newRow("below one") << 0.456 << "0.46 GB";
    QTest::newRow("single digit") << 5.678 << "5.68 GB";
    QTest::newRow("hundreds") << 123.456 << "123.46 GB";
    // Two decimals are a maximum: trailing zeros are dropped, so 10.0 gives "10 GB" and 1234.5
    // keeps one decimal.
    QTest::newRow("exactly ten") << 10.0 << "10 GB";
    QTest::newRow("thousands separator") << 1234.5 << "1,234.5 GB";
    QTest::newRow("empty drive") << 0.0 << "0 GB";
}

void TestWorkDirSelDlg::freeSpaceText()
{
    QFETCH(double, gib);
    QFETCH(QString, text);
    // The row's value is multiplied by 2^30 to get bytes. The cast cuts off a fraction of a byte,
    // far too little to change the second decimal.
    QCOMPARE(WorkDirSelDlg::FreeSpaceText(qint64(gib * double(Q_INT64_C(1) << 30))), text);
}

void TestWorkDirSelDlg::constructionAndDefault()
{
    WorkDirSelDlg empty(QString(), nullptr, quietHooks());
    auto *edit = empty.findChild<QLineEdit *>("enWorkDir");
    auto *temp = empty.findChild<QLabel *>("lbTempDir");
    // QVERIFY leaves the function on failure, so a renamed widget is reported here instead of
    // crashing on the next line.
    QVERIFY(edit && temp);
    QCOMPARE(edit->text(), DefaultWorkingDirectory());
    QCOMPARE(empty.windowTitle(), QString("Working Directory Setting"));

    WorkDirSelDlg dialog("/data/capture/", nullptr, quietHooks());
    edit = dialog.findChild<QLineEdit *>("enWorkDir");
    temp = dialog.findChild<QLabel *>("lbTempDir");
    QCOMPARE(temp->text(), QString("/data/capture/Temp/"));
    // Typing does not move the label; Default does.
    edit->setText("/elsewhere/");
    QCOMPARE(temp->text(), QString("/data/capture/Temp/"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnDefault"), Qt::LeftButton);
    // The button discards both the typed text and the path given to the constructor.
    QCOMPARE(edit->text(), m_home->settingsFolder());
    QCOMPARE(temp->text(), m_home->settingsFolder() + "Temp/");
    QVERIFY(dialog.findChild<QToolButton *>("bnBrowse"));
    QVERIFY(dialog.findChild<QGroupBox *>("gbDiskInfo"));
}

void TestWorkDirSelDlg::driveListShowsLocalDrivesOnly()
{
    WorkDirSelDlg::Hooks hooks;
    hooks.drives = [] {
        const qint64 gib = Q_INT64_C(1) << 30;
        // The share is dropped for its false local flag and /media/empty for its zero sizes. The
        // displayed figure comes from the last field: /data has 20 and 10 GiB and shows "10 GB".
        return QList<platform::DriveInfo>{
            {"/", "/dev/sda1", "ext4", true, 500 * gib, qint64(1234.5 * double(gib))},
            {"/mnt/share", "server:/x", "nfs", false, 100 * gib, 50 * gib},
            {"/media/empty", "/dev/sdb1", "vfat", true, 0, 0},
            {"/data", "/dev/sdc1", "xfs", true, 20 * gib, 10 * gib},
        };
    };
    WorkDirSelDlg dialog("/x/", nullptr, hooks);
    QStringList texts;
    for (QLabel *label : dialog.findChild<QGroupBox *>("gbDiskInfo")->findChildren<QLabel *>())
        texts << label->text();
    // Comparing the whole flat list checks the order and also that the group box holds no further
    // labels.
    QCOMPARE(texts, (QStringList{"/", "1,234.5 GB", "/data", "10 GB"}));
}

void TestWorkDirSelDlg::okCreatesFolderWithParents()
{
    WorkDirSelDlg dialog("/x/", nullptr, quietHooks());
    // Backslashes are typed on purpose: the dialog must turn them into forward slashes before
    // creating the two missing levels.
    const QString typed = m_home->path() + "\\New\\Folder";
    dialog.findChild<QLineEdit *>("enWorkDir")->setText(typed);
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.ChosenPath(), m_home->path() + "/New/Folder");
    QVERIFY(QFileInfo(m_home->path() + "/New/Folder").isDir());
}

void TestWorkDirSelDlg::browse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("questions");

    QTest::newRow("local folder") << "/data/run" << true << false << "/data/run/" << 0;
    QTest::newRow("trailing slash kept") << "/data/run/" << true << false << "/data/run/" << 0;
    QTest::newRow("backslashes") << "/data\\run" << true << false << "/data/run/" << 0;
    // An empty answer means the chooser was cancelled, so the old path must survive.
    QTest::newRow("chooser cancelled") << "" << true << false << "/old/" << 0;
    QTest::newRow("network folder, No") << "/mnt/share" << false << false << "/old/" << 1;
    QTest::newRow("network folder, Yes") << "/mnt/share" << false << true << "/mnt/share/" << 1;
}

void TestWorkDirSelDlg::browse()
{
    QFETCH(QString, answer);
    QFETCH(bool, local);
    QFETCH(bool, goOn);
    QFETCH(QString, text);
    QFETCH(int, questions);

    WorkDirSelDlg::Hooks hooks = quietHooks();
    QString startSeen;
    hooks.chooseFolder = [&](QWidget *, const QString &start) {
        startSeen = start;
        return answer;
    };
    hooks.isLocal = [&](const QString &) { return local; };
    m_questions = 0;
    hooks.confirmNonLocal = [&](QWidget *) {
        ++m_questions;
        return goOn;
    };
    // Declared after the locals that the hooks capture by reference, so it is destroyed before
    // them.
    WorkDirSelDlg dialog("/old/", nullptr, hooks);
    QTest::mouseClick(dialog.findChild<QToolButton *>("bnBrowse"), Qt::LeftButton);
    QCOMPARE(startSeen, QString("/old/"));
    QCOMPARE(dialog.findChild<QLineEdit *>("enWorkDir")->text(), text);
    // Unlike typing, browsing moves the label along with the edit field.
    QCOMPARE(dialog.findChild<QLabel *>("lbTempDir")->text(), text + "Temp/");
    QCOMPARE(m_questions, questions);
}

void TestWorkDirSelDlg::cancelRejects()
{
    WorkDirSelDlg dialog("/old/", nullptr, quietHooks());
    QTest::mouseClick(dialog.findChild<QPushButton *>("bnCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The path is empty even though the edit field still held "/old/".
    QCOMPARE(dialog.ChosenPath(), QString());
}

void TestWorkDirSelDlg::initialSelectionIsStored()
{
    const QString chosen = m_home->path() + "/Initial/Work";
    QString title;
    // Must be registered before the call below, which doesn't return until the dialog closes.
    onNextModal([&](QWidget *w) {
        title = w->windowTitle();
        w->findChild<QLineEdit *>("enWorkDir")->setText(chosen);
        QTest::mouseClick(w->findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    });
    QCOMPARE(SelectWorkingDirectory(QString(), nullptr, true), chosen);
    QCOMPARE(title, QString("Initial Working Directory Setting"));
    QCOMPARE(GetEnvSetting(EnvWorkingDirectory).toString(), chosen);
    // The setting is stored without a trailing slash; GetWorkingDirectory supplies it.
    QCOMPARE(GetWorkingDirectory(), chosen + "/");
}

void TestWorkDirSelDlg::cancelledSelectionStoresNothing()
{
    ReloadEnvSettings();
    // Comparing with whatever is stored now lets this test run alone or after one that saved a
    // path.
    const QVariant before = GetEnvSetting(EnvWorkingDirectory);
    onNextModal(
        [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>("bnCancel"), Qt::LeftButton); });
    QCOMPARE(SelectWorkingDirectory("/start/", nullptr, true), QString());
    ReloadEnvSettings();
    QCOMPARE(GetEnvSetting(EnvWorkingDirectory), before);

    // Outside the initial mode a confirmed choice is only returned.
    const QString other = m_home->path() + "/NotStored";
    onNextModal([&](QWidget *w) {
        w->findChild<QLineEdit *>("enWorkDir")->setText(other);
        QTest::mouseClick(w->findChild<QPushButton *>("bnOK"), Qt::LeftButton);
    });
    QCOMPARE(SelectWorkingDirectory("/start/", nullptr, false), other);
    ReloadEnvSettings();
    QCOMPARE(GetEnvSetting(EnvWorkingDirectory), before);
}

// The Q_OBJECT class lives in a .cpp file, so its moc output has to be included below the class
// definition.
LUMIDEX_TEST_MAIN(TestWorkDirSelDlg)
#include "TestWorkDirSelDlg.moc"
