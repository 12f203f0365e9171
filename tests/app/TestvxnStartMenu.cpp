/*
 * Exercises the start page and the smaller pair of add buttons by clicking their child widgets and
 * counting the signals that come out. The recent-file tests feed paths in through SetRecentFiles
 * and follow a click on a row to either sig_OpenFile or a hint. Two tests hand
 * FitToAvailableHeight a height and read the resulting layout sizes. One test relies on
 * application-wide keyboard state, so it has to release each key it presses.
 */
#include "TestSuites.h"

#include "app/kit/HintMsgWidget.h"
#include "app/ui/RecentFileWidget.h"
#include "app/ui/sysDiagnostic.h"
#include "app/ui/vxnNewPageWidget.h"
#include "app/ui/vxnStartMenu.h"

#include "ModalDriver.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestvxnStartMenu : public QObject
{
    Q_OBJECT

private slots:
    void buttonsEmit_data();
    void buttonsEmit();
    void recentRows();
    void existingRecentFileOpens();
    void missingRecentFileShowsAHint();
    void ctrlShiftOpenFileRunsTheDiagnostic();
    void fitsToALowScreenOnceAndStays();
    void fitsToALargeScreen();
    void newPageButtons();
};

// The last column is a position in the counts list of buttonsEmit: 0 for sig_AddPA, 1 for
// sig_AddLA, 2 for sig_SelectFile, 3 for sig_ResumeLast. The two orders must stay in step.
void TestvxnStartMenu::buttonsEmit_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("which");

    QTest::newRow("add PA") << "bnAddPA"
                            << "Add Protocol Analyzer" << 0;
    QTest::newRow("add LA") << "bnAddLA"
                            << "Add Logic Analyzer" << 1;
    QTest::newRow("open file") << "bnOpenFile"
                               << "Open File..." << 2;
    QTest::newRow("load last") << "bnResumeLast"
                               << "Load Last Setting" << 3;
}

void TestvxnStartMenu::buttonsEmit()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, which);

    vxnStartMenu page;
    page.show();
    // Four signals are watched, not just the expected one, so a button wired to a second signal
    // fails as well.
    QSignalSpy pa(&page, &vxnStartMenu::sig_AddPA);
    QSignalSpy la(&page, &vxnStartMenu::sig_AddLA);
    QSignalSpy select(&page, &vxnStartMenu::sig_SelectFile);
    QSignalSpy resume(&page, &vxnStartMenu::sig_ResumeLast);
    auto *b = page.findChild<QToolButton *>(button);
    QCOMPARE(b->text(), text);
    QVERIFY(!b->icon().isNull());
    QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(b->styleSheet().startsWith("QToolButton::hover { background-color: rgb(172, 202, 201);}"));
    QTest::mouseClick(b, Qt::LeftButton);
    const QList<int> counts{pa.count(), la.count(), select.count(), resume.count()};
    QList<int> expected{0, 0, 0, 0};
    // For the open file row, which is 2 and the expected list becomes {0, 0, 1, 0}.
    expected[which] = 1;
    QCOMPARE(counts, expected);
}

void TestvxnStartMenu::recentRows()
{
    vxnStartMenu page;
    // A child widget counts as visible only while its ancestors are, so the isVisible checks below
    // need the page on screen.
    page.show();
    page.SetRecentFiles({"/a/1.VKW", "/a/2.VKW", "/a/3.VKW"});
    for (int i = 0; i < 5; ++i)
        QCOMPARE(page.RecentRow(i)->isVisible(), i < 3);
    // The row shows the bare file name, while FilePath keeps the whole path.
    QCOMPARE(page.RecentRow(2)->NameLine()->text(), QString("3.VKW"));
    // A shorter list has to hide the rows left over from the one before, here rows 1 and 2.
    page.SetRecentFiles({"/b/only.VKW"});
    for (int i = 0; i < 5; ++i)
        QCOMPARE(page.RecentRow(i)->isVisible(), i < 1);
    // Seven paths meet five rows. The rows fill from the front, so row 4 holds the fifth path and
    // the last two get no row.
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << QStringLiteral("/c/%1.VKW").arg(i);
    page.SetRecentFiles(seven);
    for (int i = 0; i < 5; ++i)
        QVERIFY(page.RecentRow(i)->isVisible());
    QCOMPARE(page.RecentRow(4)->FilePath(), QString("/c/5.VKW"));
    page.SetRecentFiles({});
    for (int i = 0; i < 5; ++i)
        QVERIFY(!page.RecentRow(i)->isVisible());
}

void TestvxnStartMenu::existingRecentFileOpens()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("run.VKW");
    // The temporary QFile closes at the end of the statement and leaves an empty file behind. Its
    // content plays no part here.
    QFile(file).open(QIODevice::WriteOnly);
    vxnStartMenu page;
    page.show();
    page.SetRecentFiles({file});
    QSignalSpy open(&page, &vxnStartMenu::sig_OpenFile);
    QTest::mouseClick(page.RecentRow(0)->NameLine(), Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    // The signal carries the full path, although the clicked label shows just the name.
    QCOMPARE(open.at(0).at(0).toString(), file);
}

void TestvxnStartMenu::missingRecentFileShowsAHint()
{
    // The page sits inside a larger window because the hint is looked up among the window's
    // descendants and placed relative to that window.
    QWidget window;
    window.resize(800, 600);
    auto *page = new vxnStartMenu(&window);
    window.show();
    page->SetRecentFiles({"/no/such/file.VKW"});
    QSignalSpy open(page, &vxnStartMenu::sig_OpenFile);
    QTest::mouseClick(page->RecentRow(0)->NameLine(), Qt::LeftButton);
    QCOMPARE(open.count(), 0);
    auto *hint = window.findChild<HintMsgWidget *>();
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->findChild<QLabel *>()->text(), QString("File Not Exist!"));
    QCOMPARE(hint->styleSheet(), QString("background-color: rgb(192,192,192);color: rgb(0,0,0)"));
    // The hint's top left corner, not its middle, goes to the window's centre. For 800 by 600 that
    // is (399, 299) from the window's corner, since QRect::center rounds down.
    QCOMPARE(hint->pos(), window.mapToGlobal(window.rect().center()));
    QCOMPARE(page->RecentFiles(), QStringList{"/no/such/file.VKW"}); // the list stays
    // Removes the hint now instead of waiting for it to fade; its destructor also takes it off the
    // window's child list.
    delete hint;
}

void TestvxnStartMenu::ctrlShiftOpenFileRunsTheDiagnostic()
{
    vxnStartMenu page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy select(&page, &vxnStartMenu::sig_SelectFile);
    auto *open = page.findChild<QToolButton *>("bnOpenFile");

    // Keys sent to the QWindow pass through Qt's input handling and update the application's
    // modifier state. The click invoked below has no modifiers of its own.
    QTest::keyPress(page.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(page.windowHandle(), Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QString title;
    // Has to be set up before the click: title is compared right after the call, so the handler
    // must run while the dialog is open.
    onNextModal([&](QWidget *w) {
        title = w->windowTitle();
        w->close();
    });
    QMetaObject::invokeMethod(open, "click");
    QCOMPARE(title, QString("Diagnostic"));
    QCOMPARE(select.count(), 0);
    // Shift goes up while Ctrl stays down, which leaves the next click with Ctrl alone.
    QTest::keyRelease(page.windowHandle(), Qt::Key_Shift, Qt::ControlModifier);

    // Ctrl alone: the file chooser.
    QMetaObject::invokeMethod(open, "click");
    QCOMPARE(select.count(), 1);
    // Modifier state outlives the page, so a key left down would leak into later tests.
    QTest::keyRelease(page.windowHandle(), Qt::Key_Control, Qt::NoModifier);
}

void TestvxnStartMenu::fitsToALowScreenOnceAndStays()
{
    vxnStartMenu page;
    auto *addPa = page.findChild<QToolButton *>("bnAddPA");
    auto *open = page.findChild<QToolButton *>("bnOpenFile");
    auto *gap = page.findChild<QWidget *>("wdGap");
    auto *main = qobject_cast<QBoxLayout *>(page.layout());
    // One pixel less than the page asks for is the smallest shortage that must trigger the shrink.
    page.FitToAvailableHeight(page.sizeHint().height() - 1);
    QVERIFY(page.IsShrunk());
    // Each value is two thirds of the normal one checked in fitsToALargeScreen, rounded down: 60
    // gives 40, 40 gives 26, 20 gives 13 and 15 gives 10.
    QCOMPARE(addPa->minimumHeight(), 40);
    QCOMPARE(open->minimumHeight(), 26);
    QCOMPARE(main->spacing(), 13);
    QCOMPARE(main->contentsMargins(), QMargins(26, 20, 26, 20));
    QCOMPARE(gap->minimumHeight(), 10);
    // The shrink is one-way: a later call with plenty of room does not restore the normal sizes.
    page.FitToAvailableHeight(100000);
    QCOMPARE(addPa->minimumHeight(), 40);
}

void TestvxnStartMenu::fitsToALargeScreen()
{
    vxnStartMenu page;
    auto *main = qobject_cast<QBoxLayout *>(page.layout());
    page.FitToAvailableHeight(100000);
    QVERIFY(!page.IsShrunk());
    QCOMPARE(page.findChild<QToolButton *>("bnAddLA")->minimumHeight(), 60);
    QCOMPARE(page.findChild<QToolButton *>("bnResumeLast")->minimumHeight(), 40);
    QCOMPARE(main->contentsMargins(), QMargins(40, 30, 40, 30));
    QCOMPARE(main->spacing(), 20);
    QCOMPARE(page.findChild<QWidget *>("wdGap")->minimumHeight(), 15);
}

void TestvxnStartMenu::newPageButtons()
{
    vxnNewPageWidget buttons;
    buttons.show();
    QSignalSpy pa(&buttons, &vxnNewPageWidget::sig_AddPAClicked);
    QSignalSpy la(&buttons, &vxnNewPageWidget::sig_AddLAClicked);
    auto *addPa = buttons.findChild<QToolButton *>("bnAddPA");
    auto *addLa = buttons.findChild<QToolButton *>("bnAddLA");
    QCOMPARE(addPa->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(addLa->iconSize(), QSize(20, 20));
    QTest::mouseClick(addPa, Qt::LeftButton);
    QTest::mouseClick(addLa, Qt::LeftButton);
    QCOMPARE(pa.count(), 1);
    QCOMPARE(la.count(), 1);
    buttons.SetAddButtonsEnabled(false);
    QVERIFY(!addPa->isEnabled() && !addLa->isEnabled());
    // The count stays at 1 from the earlier click, so the disabled button added nothing.
    QTest::mouseClick(addLa, Qt::LeftButton);
    QCOMPARE(la.count(), 1);
}

LUMIDEX_TEST_MAIN(TestvxnStartMenu)
#include "TestvxnStartMenu.moc"
