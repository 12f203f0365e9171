/*
 * Drives the real main window through the life of a logic-analyzer page's file and checks both
 * what the user sees and what lies on disk. A test starts a window, lets addPage fill a page with
 * computed records, runs a window command, and then compares store bytes, cursor bytes, the
 * changed flag and the page count with copies taken earlier. Message boxes and dialogs are
 * answered by handlers that must be armed before the command that raises them. The damaged-file
 * tests share one table of rows, cut from a page file that smallPageFile writes with the page's
 * own section writers. Tests that reopen something let the first window go out of scope, so the
 * second one can learn of the page only from disk.
 */
#include "DeviceBindingFixture.h"
#include "FileSizeLimit.h"
#include "LaPageWindowFixture.h"
#include "LawFileFixture.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "SyntheticWaveform.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "ThreadCount.h"

#include "app/core/EnvSettings.h"
#include "app/core/LastEnvironmentFile.h"
#include "app/core/RecentFileLists.h"
#include "app/ui/VXNMainWindow.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "device/core/cDeviceManager.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaCursorMeas.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/LaToolBarForm.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/SaveAsSettingDlg.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QByteArray cursorBytes(LaSubWindow *page)
{
    // The whole struct is compared as raw bytes, so a change in any of its fields shows up.
    // QByteArray makes its own copy here, which lets the result outlive the page it was taken
    // from.
    const CURSOR_INFO &c = page->Area()->Model().cursors.info;
    return QByteArray(reinterpret_cast<const char *>(&c), sizeof c);
}

} // namespace

// The logic-analyzer page in the main window: saving, closing and opening
// page files, damaged files, the last environment, the swap between pages,
// the page limit and a failed save (the repeated series:
// TestLaPageRepeatedCapture).
class TestLaPageFiles : public LaPageWindowFixture
{
    Q_OBJECT

private slots:
    void saveCloseReopen();
    void badFiles_data();
    void badFiles();
    // The three damaged-file tests share their rows by forwarding the _data slot that Qt Test
    // looks up by name. A row added to badFiles_data therefore has to hold for File > Open, for
    // the command line and for a request during the start-up.
    void badFileOnTheCommandLine_data() { badFiles_data(); }
    void badFileOnTheCommandLine();
    void badFileAskedForDuringTheStartUp_data() { badFiles_data(); }
    void badFileAskedForDuringTheStartUp();
    void exitKeepsTheEnvironment();
    void badFileOfACrashedRunIsAsked_data();
    void badFileOfACrashedRunIsAsked();
    void swapOnPageChange();
    void eleventhPageIsRefused();
    void failedSaveKeepsTheWindowOpen();
    void saveFailingMidwayKeepsTheOldFile();
    void autoSaveNames();
    void closingAsksOnlyForAChangedNamedPage();
    void saveAsRangeOfCursors();
    void saveAsOnlyTakesAFileOfTheWholePage_data();
    void saveAsOnlyTakesAFileOfTheWholePage();
    void saveAsOffersTheRecentPaths();
    void oldWaveformFileOpensAsPage_data();
    void oldWaveformFileOpensAsPage();

private:
    // Adds an LA page (demo model 303) and fills it with a small capture.
    LaSubWindow *addPage(VXNMainWindow &window, qint64 records = 2000, quint32 salt = 0);
    // Both pointers are written without a null check. boundaries is appended to, so it has to
    // arrive empty for badFiles_data to find its seven offsets.
    QByteArray smallPageFile(QByteArray *bodyOut, QList<int> *boundaries);
};

namespace {

// Opens path with File > Open, choosing it in the file dialog.
void openWithFileDialog(VXNMainWindow &window, const QString &path)
{
    // The handler is registered before the action is triggered, because the dialog is filled in
    // and accepted while on_actionOpen_triggered is still running.
    onNextModalOf<QFileDialog>([path](QFileDialog *dialog) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // fileNameEdit is the object name of the line edit inside Qt's own file dialog. The folder
        // is set separately, so the bare file name is enough here.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own override still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    window.on_actionOpen_triggered();
}

// Delivers a drop without a real drag. The window is addressed as a QObject because event() is
// public there and protected in the widget classes; being virtual, it still reaches the window's
// handler.
void dropFile(VXNMainWindow &window, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The event keeps only a pointer to the mime data. Both live on the stack, which works because
    // event() handles the drop before it returns.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: the application delivers drops only within a
    // drag it runs itself.
    static_cast<QObject &>(window).event(&drop);
}

} // namespace

// Adds a page by the menu slot and writes the records straight into its store, so no capture has
// to run. It gives null when the newest window holds no logic-analyzer page. The page is left
// marked as changed, so a test that wants to close without a question has to clear that mark.
LaSubWindow *TestLaPageFiles::addPage(VXNMainWindow &window, qint64 records, quint32 salt)
{
    window.onAddLA_triggered();
    // The new page is taken to be the last one in the list. At the page limit nothing is added and
    // this would be an older page, so callers stay within kMaxPages.
    QMdiSubWindow *sub = window.SubWindows().last();
    auto *page = qobject_cast<LaSubWindow *>(sub->widget());
    if (!page)
        return nullptr;
    WaveformArea *area = page->Area();
    // The value of record i is the low 32 bits of i * 2654435761, XORed with salt: record 0 holds
    // salt itself. Two salts give different values at the same index, which lets a test notice
    // when one page shows another's data. The records lie 1,000 ps apart.
    SyntheticWaveform::Fill(*area->Store(), area->Summary(), records, 1000,
                            [salt](qint64 i) { return quint32(i * 2654435761u) ^ salt; });
    // The first record is at 0, so the last lies at (records - 1) * 1000: 2,000 records end at
    // 1,999,000.
    area->Model().axis.waveformEnd = quint64(records - 1) * 1000;
    // Index 3 is cursor D, the letter saveAsRangeOfCursors uses. Its position falls between two
    // records on purpose of that test's count, and it lies inside the waveform from 125 records
    // on, whose end is 124,000.
    area->Model().cursors.info.fCursorValid[3] = 1;
    area->Model().cursors.info.i64CursorPos[3] = 123456;
    page->Capture()->ApplyTriggerSettings(false);
    page->On_DataChange();
    page->On_LargeDataChange();
    return page;
}

// The expected values are kept outside the first block, since the page they come from is gone when
// the second window opens the file.
void TestLaPageFiles::saveCloseReopen()
{
    const QString path = m_home->path() + QStringLiteral("/run.VKW");
    QByteArray savedStore;
    QByteArray savedCursors;
    int labels = 0;
    {
        VXNMainWindow window;
        start(window);
        LaSubWindow *page = addPage(window);
        QVERIFY(page);
        // Both settings must come back from the file: the zoom mode as 2, and the button clicked
        // here as the SampleCount mode of the cursor panel.
        page->i64ZoomMode = 2;
        page->CursorPanel()->on_pbTrans_clicked();
        QMdiSubWindow *sub = window.SubWindows().first();
        QVERIFY(window.RunSaveJob(page, path, sub, QString()));
        QVERIFY(!page->fDataChanged);
        QCOMPARE(page->GetFilePath(), path);
        // Taken after the save and before the close, while the store still exists.
        savedStore = SyntheticWaveform::StoreBytes(*page->Area()->Store());
        savedCursors = cursorBytes(page);
        labels = page->Area()->Model().labels.Count();
        sub->close();
        // The page may leave the list after close() has returned, so the count is polled while
        // events are processed.
        QTRY_COMPARE(window.PageCount(), 0);
    }
    // The header names the page kind, the protocol and the demo device.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The header is read directly from the file, without the window, so an error that writing and
    // loading have in common cannot hide. A saved file is block-compressed, unlike the one
    // smallPageFile builds.
    vXDataStream in(&file);
    PageFileHeaderReader header;
    QVERIFY(header.Read(in));
    QCOMPARE(header.header().pageKind, int(VirtualSubWindow::LogicAnalyzerPage));
    QCOMPARE(header.header().protocolId, 1300);
    QVERIFY(header.header().IsBlockCompressed());
    file.close();

    VXNMainWindow window;
    start(window);
    window.onOpenFile(path);
    QCOMPARE(window.PageCount(), 1);
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    QCOMPARE(page->GetFilePath(), path);
    // A page fresh from its file counts as unchanged; otherwise closing it would ask whether to
    // save.
    QVERIFY(!page->fDataChanged);
    QCOMPARE(page->i64ZoomMode, qint64(2));
    QCOMPARE(page->CursorPanel()->Mode(), int(CursorMeasBlock::SampleCount));
    QCOMPARE(page->Area()->Model().labels.Count(), labels);
    QCOMPARE(SyntheticWaveform::StoreBytes(*page->Area()->Store()), savedStore);
    QCOMPARE(cursorBytes(page), savedCursors);
    QVERIFY(!page->fSettingsFormatChanged);
    QStringList recent;
    ReadRecentFiles(recent);
    // value(0) gives an empty string for an empty list, so a missing entry ends as a failed
    // comparison and not as an access out of range.
    QCOMPARE(recent.value(0), path);
}

// A page file whose body is not block-compressed, so that its sections lie
// at known offsets: the header, the tag and zoom mode, the waveform section,
// the capture settings, the cursor block and the measurement block.
QByteArray TestLaPageFiles::smallPageFile(QByteArray *bodyOut, QList<int> *boundaries)
{
    // This window serves just to produce the bytes and is destroyed on return. An empty result
    // tells the caller that no page could be made.
    VXNMainWindow window;
    start(window);
    LaSubWindow *page = addPage(window, 300);
    if (!page)
        return QByteArray();
    QByteArray file;
    {
        vXDataStream out(&file, QIODevice::WriteOnly);
        PageFileHeader header;
        header.pageKind = VirtualSubWindow::LogicAnalyzerPage;
        header.protocolId = 1300;
        WritePageFileHeader(out, header, VirtualSubWindow::LogicAnalyzerPage, false);
        // The stream is finished and leaves its block before the bytes are used, so that nothing
        // it still holds is missing from the size. The body and the measured sections below follow
        // the same order.
        out.Finish();
    }
    QByteArray body;
    {
        vXDataStream out(&body, QIODevice::WriteOnly);
        page->SavePage(out, false, true, -1, -1);
        out.Finish();
    }
    // Writes one section into a throwaway buffer and returns its length. The offsets thus follow
    // the page's real writers and need no upkeep when a section grows, as long as a section
    // written alone is as long as it is within SavePage.
    auto sizeOf = [](const std::function<void(vXDataStream &)> &write) {
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        write(out);
        out.Finish();
        return bytes.size();
    };
    const int header = file.size();
    const int waveform = sizeOf([page](vXDataStream &s) { page->Area()->onSaveLAW(&s); });
    const int settings =
        sizeOf([page](vXDataStream &s) { page->Capture()->WriteCaptureSettings(s, nullptr, false); });
    const int cursors = sizeOf([page](vXDataStream &s) { page->CursorPanel()->Save(s); });
    int at = header;
    *boundaries << 0 << header;
    // The sizes must stand in the order in which SavePage writes the sections. 16 is the 8-byte
    // tag plus the 8-byte zoom mode. With a header of H bytes and a waveform section of W bytes
    // the list runs 0, H, H + 16, H + 16 + W and so on; the measurement block comes last and gets
    // no boundary of its own, just the cut one byte before the end of the file.
    for (int size : {16, waveform, settings, cursors}) {
        at += size;
        *boundaries << at;
    }
    *bodyOut = body;
    file += body;
    *boundaries << file.size() - 1;
    return file;
}

void TestLaPageFiles::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString notValid = QStringLiteral("The file is not validated.");
    const QString damaged = QStringLiteral("The page in the file is damaged and cannot be opened.");

    // The rows are made before init() runs for them.
    init();
    QByteArray body;
    QList<int> boundaries;
    const QByteArray whole = smallPageFile(&body, &boundaries);
    // Seven offsets are expected: 0, the end of the header, the four running sums and the size
    // less one. The names below are matched to them by position, so a new section needs an entry
    // in both lists.
    QVERIFY(!whole.isEmpty() && boundaries.size() == 7);
    const int header = boundaries.at(1);
    const QStringList names = {"zero-length",
                               "header only",
                               "after tag and zoom",
                               "after waveform section",
                               "after capture settings",
                               "after cursor block",
                               "one byte short"};
    for (int i = 0; i < boundaries.size(); ++i) {
        const int cut = boundaries.at(i);
        // The message depends on whether the header is whole. A cut at 0 is below header and gives
        // "not validated"; a cut exactly at header leaves a valid header with no body and gives
        // "damaged".
        QTest::addRow("truncated %s (%d bytes)", qPrintable(names.value(i)), cut)
            << whole.left(cut) << (cut < header ? notValid : damaged);
    }
    // Inside the header and just past each boundary.
    QTest::newRow("inside the header") << whole.left(header / 2) << notValid;
    // Covers boundaries 2 to 5, where the cut falls inside a section that has already begun.
    // Ending in the middle of a value is a different case from ending between two sections.
    for (int i = 2; i < boundaries.size() - 1; ++i)
        QTest::addRow("truncated 3 bytes past boundary %d", i) << whole.left(boundaries.at(i) + 3) << damaged;
    QTest::newRow("foreign") << QByteArray("This is a text file, not a page file.\n") << notValid;
    QTest::newRow("random bytes") << QByteArray(4096, '\xA5') << notValid;
    QByteArray badTag = whole;
    // Eight bytes replace eight, so the rest of the body stays in place and the tag is the sole
    // difference. The header is intact, hence the message for a damaged page.
    badTag.replace(header, 8, QByteArray(8, '\0'));
    QTest::newRow("body tag too old") << badTag << damaged;
    QByteArray badMagic = whole;
    // header + 16 is the start of the waveform section, the same 16 as in smallPageFile, and the
    // version follows 4 bytes later. The explicit length 4 keeps the replacement as long as what
    // it replaces.
    badMagic.replace(header + 16 + 4, 4, QByteArray("\x7f\xff\xff\xff", 4)); // section version
    QTest::newRow("waveform section of an unknown version") << badMagic << damaged;
}

// Opening a damaged file gives its message and leaves the page that is
// open untouched.
void TestLaPageFiles::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_home->path() + QStringLiteral("/bad.VKW");
    QVERIFY(writeFile(path, content));

    VXNMainWindow window;
    start(window);
    // The open page has 500 records and its own salt, the file 300 and none, so records that leak
    // from the file into this page change the store bytes.
    LaSubWindow *open = addPage(window, 500, 0x5a5a);
    QVERIFY(open);
    const QByteArray before = SyntheticWaveform::StoreBytes(*open->Area()->Store());
    const int labels = open->Area()->Model().labels.Count();

    QString shown;
    QString detail;
    answerNextBox(QStringLiteral("OK"), &shown, &detail);
    window.onOpenFile(path);
    QCOMPARE(shown, message);
    // The damaged message has to come with a detail text; for a file that is not valid at all none
    // is demanded.
    if (message.contains(QStringLiteral("damaged")))
        QVERIFY(!detail.isEmpty());
    QCOMPARE(window.PageCount(), 1);
    auto *still = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    // The pointers are compared: it must be the same page object, not a new one with equal
    // contents.
    QCOMPARE(still, open);
    QCOMPARE(SyntheticWaveform::StoreBytes(*open->Area()->Store()), before);
    QCOMPARE(open->Area()->Model().labels.Count(), labels);
    QStringList recent;
    ReadRecentFiles(recent);
    QVERIFY(!recent.contains(path));
}

// The command line's file gets the message of File > Open once the window
// is up, and the program goes on with its start page.
void TestLaPageFiles::badFileOnTheCommandLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_home->path() + QStringLiteral("/bad.VKW");
    QVERIFY(writeFile(path, content));
    VXNMainWindow window;
    // The path has to be set before start(), which is what acts on it. The answer to the message
    // box is armed before start() for the same reason.
    window.strStartupFile = path;
    QString shown;
    QString detail;
    answerNextBox(QStringLiteral("OK"), &shown, &detail);
    start(window);
    QTRY_COMPARE(shown, message);
    if (message.contains(QStringLiteral("damaged")))
        QVERIFY(!detail.isEmpty());
    QCOMPARE(window.PageCount(), 0);
    // isVisibleTo asks whether the start page would show within the window, so the result does not
    // depend on the window itself being on screen.
    QVERIFY(window.StartMenu()->isVisibleTo(&window));
    // The window goes on: a page can be added.
    window.onAddLA_triggered();
    QCOMPARE(window.PageCount(), 1);
}

// Another program's request that arrives while the window is still being
// built is opened, or refused with its message, once the window is up.
void TestLaPageFiles::badFileAskedForDuringTheStartUp()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_home->path() + QStringLiteral("/bad.lnw");
    QVERIFY(writeFile(path, content));
    VXNMainWindow window;
    // The window has not been started, so the request may neither add a page nor raise a box yet.
    // The answer is armed after this call, which ties the message to start().
    window.onOpenFile(path);
    QCOMPARE(window.PageCount(), 0);
    QString shown;
    answerNextBox(QStringLiteral("OK"), &shown);
    start(window);
    QTRY_COMPARE(shown, message);
    QCOMPARE(window.PageCount(), 0);
}

void TestLaPageFiles::exitKeepsTheEnvironment()
{
    int labels = 0;
    {
        VXNMainWindow window;
        start(window);
        window.show();
        LaSubWindow *page = addPage(window);
        QVERIFY(page);
        // The extra label sets the count apart from that of an untouched page, so a match after
        // the resume shows that the settings came from the saved environment.
        page->Area()->onAddDefaultLabel();
        labels = page->Area()->Model().labels.Count();
        page->SetDataChanged(false); // nothing to ask at exit
        // An accepted close leaves behind the environment files that are checked below.
        QVERIFY(window.close());
    }
    const QString tab = LastEnvironmentFile::EnvironmentPagePath();
    QVERIFY(tab.endsWith(QStringLiteral("Tab0.VKW")));
    QVERIFY(QFileInfo::exists(tab));
    LastEnvironmentFile last;
    QVERIFY(last.Open());
    QCOMPARE(last.PageCount(), 1);
    QCOMPARE(last.PagePath(0), tab);
    QVERIFY(QFileInfo::exists(m_home->settingsFolder() + QStringLiteral("SystemEnv.vxr")));

    // "Load Last Setting": the settings come back, without the records.
    VXNMainWindow window;
    start(window);
    window.onResumeLast_triggered();
    QTRY_COMPARE(window.PageCount(), 1);
    auto *page = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
    QVERIFY(page);
    QCOMPARE(page->Area()->Model().labels.Count(), labels);
    QVERIFY(page->Area()->Store()->IsEmpty());
}

void TestLaPageFiles::badFileOfACrashedRunIsAsked_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("user agrees") << true;
    QTest::newRow("user refuses") << false;
}

// A page whose loading crashed the last run is marked and reopened only
// when the user agrees.
void TestLaPageFiles::badFileOfACrashedRunIsAsked()
{
    QFETCH(bool, agree);
    {
        VXNMainWindow window;
        start(window);
        window.show();
        LaSubWindow *page = addPage(window);
        QVERIFY(page);
        page->SetDataChanged(false);
        QVERIFY(window.close());
    }
    LastEnvironmentFile last;
    QVERIFY(last.Open());
    // Page 0 is the one page of the run above. The mark makes the next start-up ask before it
    // loads that page.
    QVERIFY(last.SetBadFile(0));
    writeEnvSettings(m_home->settingsFolder(), m_home->path() + QStringLiteral("/work/"), true);
    QString asked;
    // The question is set through a static function and so is shared by all windows. The lambda
    // refers to the local variable asked, so it must be taken out again before this test ends.
    VXNMainWindow::SetBadFileQuestion([&asked, agree](const QString &path) {
        asked = path;
        return agree;
    });
    VXNMainWindow window;
    window.fFirstStart = false;
    window.fResumeLast = true;
    window.strStartupFile = last.Path();
    // The start-up is built by hand from the three members above instead of by start(). The
    // question is put during this call, which is why it can be withdrawn on the next line.
    window.OnStartupBuild();
    VXNMainWindow::SetBadFileQuestion(nullptr);
    QCOMPARE(asked, LastEnvironmentFile::EnvironmentPagePath());
    QTRY_COMPARE(window.PageCount(), agree ? 1 : 0);
}

void TestLaPageFiles::swapOnPageChange()
{
    VXNMainWindow window;
    start(window);
    LaSubWindow *first = addPage(window, 3000, 0x11);
    // Copied before the second page is added, because that step empties this store into the swap
    // file.
    const QByteArray firstData = SyntheticWaveform::StoreBytes(*first->Area()->Store());
    LaSubWindow *second = addPage(window, 4000, 0x22);
    QVERIFY(first && second);
    const QByteArray secondData = SyntheticWaveform::StoreBytes(*second->Area()->Store());
    // Adding the second page swapped the first out.
    QVERIFY(!first->fActive);
    QVERIFY(second->fActive);
    QVERIFY(first->HasSwapFile());
    QVERIFY(first->Area()->Store()->IsEmpty());

    QMdiSubWindow *firstSub = window.SubWindows().at(0);
    QMdiSubWindow *secondSub = window.SubWindows().at(1);
    // Activating a page window is what drives the swap: the page that loses activity is written
    // out and emptied, and the one that gains it is read back. The activation is waited for, then
    // the contents are compared.
    window.MdiArea()->setActiveSubWindow(firstSub);
    QTRY_VERIFY(first->fActive);
    QVERIFY(!second->fActive);
    QVERIFY(second->HasSwapFile());
    QVERIFY(second->Area()->Store()->IsEmpty());
    QCOMPARE(SyntheticWaveform::StoreBytes(*first->Area()->Store()), firstData);

    // Back again, unchanged meanwhile: the swap file is not written again.
    const QDateTime written = QFileInfo(first->SwapFilePath()).lastModified();
    window.MdiArea()->setActiveSubWindow(secondSub);
    QTRY_VERIFY(second->fActive);
    QCOMPARE(SyntheticWaveform::StoreBytes(*second->Area()->Store()), secondData);
    QVERIFY(first->Area()->Store()->IsEmpty());
    // An equal modification time shows that the existing swap file was kept, since the first page
    // did not change while it was active.
    QCOMPARE(QFileInfo(first->SwapFilePath()).lastModified(), written);
}

void TestLaPageFiles::eleventhPageIsRefused()
{
    VXNMainWindow window;
    start(window);
    for (int i = 0; i < VXNMainWindow::kMaxPages; ++i)
        QVERIFY(addPage(window, 100));
    // The number is spelled out, so a change of kMaxPages is noticed here and not silently
    // followed.
    QCOMPARE(window.PageCount(), 10);
    // The pages' toolbars offer no new page at the limit.
    auto *last = qobject_cast<LaSubWindow *>(window.SubWindows().last()->widget());
    QVERIFY(!last->pToolBar->Form()->bnNewLA->isEnabled());
    QString text;
    answerNextBox(QStringLiteral("OK"), &text);
    window.onAddLA_triggered();
    QCOMPARE(text, QStringLiteral(" Maximum numbers of windows open. Please close some windows!"));
    QCOMPARE(window.PageCount(), 10);
    // Opening a file is refused the same way.
    text.clear();
    answerNextBox(QStringLiteral("OK"), &text);
    // The test creates no such file. The limit's message must come all the same, so the limit is
    // checked before the file is looked at.
    window.onOpenFile(m_home->path() + QStringLiteral("/any.VKW"));
    QCOMPARE(text, QStringLiteral(" Maximum numbers of windows open. Please close some windows!"));
    QCOMPARE(window.PageCount(), 10);
}

void TestLaPageFiles::failedSaveKeepsTheWindowOpen()
{
    // A folder stands where the page file should go: the file cannot be
    // written, whoever runs the test.
    const QString path = m_home->path() + QStringLiteral("/kept.VKW");
    QVERIFY(QDir().mkpath(path));
    // The file inside is the witness: its contents are compared after the failed save, after the
    // failed exit and after the exit without saving.
    QVERIFY(writeFile(path + QStringLiteral("/inside"), "previous contents"));

    VXNMainWindow window;
    start(window);
    window.show();
    LaSubWindow *page = addPage(window);
    QVERIFY(page);
    // Gives the page the blocked path as its own file, so that the Save chosen at exit goes there
    // and fails too.
    page->SetOpenedFile(path, 1);
    page->On_DataChange();
    QMdiSubWindow *sub = window.SubWindows().first();

    QString shown;
    answerNextBox(QStringLiteral("OK"), &shown);
    QVERIFY(!window.RunSaveJob(page, path, sub, QString()));
    QVERIFY(shown.contains(path));
    QVERIFY(page->fDataChanged);
    QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("previous contents"));

    // Exit with the changed page: its save fails, so the window stays open.
    QString question;
    answerNextBox(QStringLiteral("&Save"), &question);
    // Two boxes come one after the other while close() is running: the question, then the error of
    // the failed save. The second answer is armed by a timer 300 ms later, inside the event loop
    // of the open box, so that it does not meet the question.
    QTimer::singleShot(300, [] { answerNextBox(QStringLiteral("OK")); });
    QVERIFY(!window.close());
    QVERIFY(question.startsWith(QStringLiteral("Save Change to...")));
    QCOMPARE(window.PageCount(), 1);
    QVERIFY(page->fDataChanged);
    QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("previous contents"));

    // The user can still leave without saving.
    answerNextBox(QStringLiteral("&No"));
    QVERIFY(window.close());
    QCOMPARE(readFile(path + QStringLiteral("/inside")), QByteArray("previous contents"));
}

// The disk fills up while a capture of several blocks is saved over its
// earlier file: the save says why, the earlier file stays as it was, and
// nothing of the save is left running or lying in the folder.
void TestLaPageFiles::saveFailingMidwayKeepsTheOldFile()
{
    const QString path = m_home->path() + QStringLiteral("/full/large.VKW");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    VXNMainWindow window;
    start(window);
    window.show();
    // The size matters: the file has to exceed 1,000,000 bytes, so that the limit below strikes in
    // the middle of the writing and not at its start.
    LaSubWindow *page = addPage(window, 1500000);
    QVERIFY(page);
    QMdiSubWindow *sub = window.SubWindows().first();
    QVERIFY(window.RunSaveJob(page, path, sub, QString()));
    const QByteArray earlier = readFile(path);
    QVERIFY(earlier.size() > 1000000);

    // Marks the page as changed again, since the good save cleared the flag; the failed save must
    // leave it set.
    page->On_DataChange();
    const int threads = processThreadCount();
    QString shown;
    {
        // Half the earlier size lets the save begin and then stops it: an earlier file of
        // 1,200,000 bytes gives a limit of 600,000. The limit is confined to this block, so the
        // checks afterwards run without it.
        const FileSizeLimit full(earlier.size() / 2);
        QVERIFY(full.isSet());
        answerNextBox(QStringLiteral("OK"), &shown);
        QVERIFY(!window.RunSaveJob(page, path, sub, QString()));
    }
    QVERIFY(shown.contains(path));
    QVERIFY2(shown.contains(QStringLiteral("it may be full")), qPrintable(shown));
    QVERIFY(page->fDataChanged);
    QVERIFY(readFile(path) == earlier);
    // Hidden files are listed as well, so a temporary file with a leading dot would be found. The
    // folder is this test's own, which makes the exact list possible.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"large.VKW"});
    // Fewer threads than before are fine, as others may have ended meanwhile; one more would be a
    // leftover of the save.
    QVERIFY(processThreadCount() <= threads);
}

void TestLaPageFiles::autoSaveNames()
{
    const QString folder = m_home->path() + QStringLiteral("/auto");
    QVERIFY(QDir().mkpath(folder));
    const QDateTime when(QDate(2016, 12, 6), QTime(9, 30, 15));
    // The name is built from the folder, the given time and the index: 2016-12-06 09:30:15 with
    // index 0 becomes VK_20161206_093015_0. The call creates no file, so the test writes one
    // itself to cause the next clash.
    const QString first = VXNMainWindow::AutoSaveName(folder, when, 0);
    QCOMPARE(first, folder + QStringLiteral("/VK_20161206_093015_0.VKW"));
    QVERIFY(writeFile(first, "a"));
    const QString second = VXNMainWindow::AutoSaveName(folder, when, 0);
    QCOMPARE(second, folder + QStringLiteral("/VK_20161206_093015_0_1.VKW"));
    QVERIFY(writeFile(second, "b"));
    // A second clash counts on instead of overwriting the first one's copy.
    QCOMPARE(VXNMainWindow::AutoSaveName(folder, when, 0),
             folder + QStringLiteral("/VK_20161206_093015_0_2.VKW"));
    QCOMPARE(VXNMainWindow::AutoSaveName(folder, when, 12),
             folder + QStringLiteral("/VK_20161206_093015_12.VKW"));
}

void TestLaPageFiles::closingAsksOnlyForAChangedNamedPage()
{
    const QString path = m_home->path() + QStringLiteral("/named.VKW");
    VXNMainWindow window;
    start(window);
    LaSubWindow *page = addPage(window);
    QVERIFY(page);
    QVERIFY(window.RunSaveJob(page, path, window.SubWindows().first(), QString()));
    const QByteArray saved = readFile(path);

    // Changed since: the question comes, and No leaves the file alone.
    page->Area()->onAddDefaultLabel();
    // Adding the label has already set the flag. It is cleared so that On_DataChange has to set it
    // by itself.
    page->fDataChanged = false;
    page->On_DataChange();
    QString question;
    QString informative;
    // The button of this question is named No, while that of the question at exit is named &No, as
    // failedSaveKeepsTheWindowOpen has it.
    answerNextBox(QStringLiteral("No"), &question, &informative);
    window.SubWindows().first()->close();
    QTRY_COMPARE(window.PageCount(), 0);
    QVERIFY(question.startsWith(QStringLiteral("Save Change to...")));
    QCOMPARE(informative, path);
    QCOMPARE(readFile(path), saved);

    // Unchanged: no question at all.
    window.onOpenFile(path);
    QCOMPARE(window.PageCount(), 1);
    question.clear();
    // No box is expected, yet an answer is armed: a box that did come up would be closed instead
    // of holding up the run, and its text would land in question. The wait below gives a late box
    // time to appear.
    answerNextBox(QStringLiteral("No"), &question);
    window.SubWindows().first()->close();
    QTRY_COMPARE(window.PageCount(), 0);
    QTest::qWait(100);
    QVERIFY(question.isEmpty());
    QCOMPARE(readFile(path), saved);
}

// The Save As range arrives as cursor letters; a page file saved from the
// buffer start to cursor D holds the records up to D's time.
void TestLaPageFiles::saveAsRangeOfCursors()
{
    VXNMainWindow window;
    start(window);
    LaSubWindow *page = addPage(window, 2000);
    QVERIFY(page);
    SAVE_AS_OPTION option;
    option.path = m_home->path() + QStringLiteral("/range.VKW");
    option.fileType = SAVE_AS_OPTION::PageFile;
    // 0 stands for no cursor: the buffer start here, and the end of the capture when it is given
    // as rangeEnd.
    option.rangeStart = 0;
    option.rangeEnd = 'D';
    QVERIFY(window.RunSaveAsJob(page, window.SubWindows().first(), option));
    option.path = m_home->path() + QStringLiteral("/range.txt");
    option.fileType = SAVE_AS_OPTION::TransitionalText;
    option.rangeStart = 'Z'; // not shown: the buffer start
    QVERIFY(window.RunSaveAsJob(page, window.SubWindows().first(), option));
    QVERIFY(QFileInfo(option.path).size() > 0);

    window.onOpenFile(m_home->path() + QStringLiteral("/range.VKW"));
    QCOMPARE(window.PageCount(), 2);
    auto *back = qobject_cast<LaSubWindow *>(window.SubWindows().last()->widget());
    QVERIFY(back);
    // Cursor D at 123,456 ps with records every 1,000 ps: 0 to 124.
    QCOMPARE(back->Area()->Store()->RecordCount(), qint64(125));
}

void TestLaPageFiles::saveAsOnlyTakesAFileOfTheWholePage_data()
{
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("rangeEnd");
    // takes tells whether the page adopts the written file as its own. That needs both a page file
    // and the whole range; each of the other two rows misses one of these conditions.
    QTest::addColumn<bool>("takes");
    QTest::newRow("page file of the whole capture") << int(SAVE_AS_OPTION::PageFile) << 0 << true;
    QTest::newRow("page file up to cursor D") << int(SAVE_AS_OPTION::PageFile) << int('D') << false;
    QTest::newRow("transitional text") << int(SAVE_AS_OPTION::TransitionalText) << 0 << false;
}

// A Save As of a part of the page writes a copy: the page keeps its file,
// its title and its unsaved changes, and the next Save writes the page's own
// file, never the whole page over the excerpt.
void TestLaPageFiles::saveAsOnlyTakesAFileOfTheWholePage()
{
    QFETCH(int, fileType);
    QFETCH(int, rangeEnd);
    QFETCH(bool, takes);
    VXNMainWindow window;
    start(window);
    LaSubWindow *page = addPage(window, 2000);
    QVERIFY(page);
    QMdiSubWindow *sub = window.SubWindows().first();
    const QString own = m_home->path() + QStringLiteral("/own.VKW");
    QVERIFY(window.RunSaveJob(page, own, sub, QString()));
    page->Area()->onAddDefaultLabel(); // an unsaved change
    QVERIFY(page->fDataChanged);
    // Read after the label was added, so that it is the title of a page with unsaved changes.
    const QString ownTitle = sub->windowTitle();

    SAVE_AS_OPTION option;
    option.path = m_home->path() + (fileType == SAVE_AS_OPTION::PageFile ? QStringLiteral("/copy.VKW")
                                                                          : QStringLiteral("/copy.txt"));
    option.fileType = fileType;
    option.rangeStart = 0;
    option.rangeEnd = rangeEnd;
    QVERIFY(window.RunSaveAsJob(page, sub, option));
    const QByteArray copy = readFile(option.path);
    QVERIFY(!copy.isEmpty());
    QCOMPARE(page->GetFilePath(), takes ? option.path : own);
    // Adopting the file clears the changes; writing a copy leaves them pending.
    QCOMPARE(page->fDataChanged, !takes);
    if (takes) {
        QVERIFY(sub->windowTitle().contains(QStringLiteral("copy.VKW")));
        return;
    }
    QCOMPARE(sub->windowTitle(), ownTitle);
    // The next Save writes the page's own file and leaves the copy alone.
    const QByteArray before = readFile(own);
    QVERIFY(window.onSave_triggered(sub));
    QVERIFY(!page->fDataChanged);
    // The label added after the first save is now in the file, so its bytes must differ. This
    // shows that the save really wrote to the page's own path.
    QVERIFY(readFile(own) != before);
    QCOMPARE(readFile(option.path), copy);
}

void TestLaPageFiles::saveAsOffersTheRecentPaths()
{
    const QString earlier = m_home->path() + QStringLiteral("/earlier.VKW");
    // The list is filled before the window exists, as an earlier run would have left it.
    QVERIFY(SaveRecentList(QStringLiteral("WFM_FILE"), earlier));
    VXNMainWindow window;
    start(window);
    QVERIFY(addPage(window));
    const QString chosen = m_home->path() + QStringLiteral("/chosen.VKW");
    QStringList offered;
    onNextModalOf<SaveAsSettingDlg>([&](SaveAsSettingDlg *dialog) {
        auto *folders = dialog->findChild<QComboBox *>(QStringLiteral("cbFileDir"));
        // Without the combo box the loop does not run and offered stays empty, so the comparison
        // below fails cleanly. The items are read before the edit text is changed.
        for (int i = 0; folders && i < folders->count(); ++i)
            offered << folders->itemText(i);
        if (folders)
            folders->setEditText(chosen);
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("bnOK")))
            ok->click();
    });
    window.onSaveAs_triggered();
    QCOMPARE(offered, QStringList{earlier});
    // QFileInfo keeps what it has read, but the expression is evaluated anew on each try, so the
    // size is a fresh one.
    QTRY_VERIFY(QFileInfo(chosen).size() > 0);
    // The page file list of the named recent lists leads with the new path.
    QStringList recent;
    QVERIFY(ReadRecentList(QStringLiteral("WFM_FILE"), recent));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(recent, (QStringList{chosen, earlier}));
}


void TestLaPageFiles::oldWaveformFileOpensAsPage_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("pageFileBefore");
    QTest::addColumn<QString>("answer"); // to the question whether to replace it
    QTest::addColumn<bool>("opened");

    // Both roads run through the same five cases, which makes ten rows. An empty answer means that
    // no page file is in the way and no question is expected. 3.02 is the newest version that
    // converts, so 3.03 stands just outside the range.
    for (bool dropped : {false, true}) {
        const char *road = dropped ? "dropped" : "opened";
        QTest::addRow("%s", road) << dropped << QByteArray("3.02") << false << QString() << true;
        QTest::addRow("%s over a page file, replaced", road)
            << dropped << QByteArray("2.01") << true << QStringLiteral("Yes") << true;
        QTest::addRow("%s over a page file, kept", road)
            << dropped << QByteArray("3.02") << true << QStringLiteral("Cancel") << false;
        QTest::addRow("%s, LAW 3.03", road) << dropped << QByteArray("3.03") << false << QString() << false;
        QTest::addRow("%s over a page file, LAW 3.03", road)
            << dropped << QByteArray("3.03") << true << QStringLiteral("Yes") << false;
    }
}

// A ".law" file opens as the page file it converts into beside it; a file
// that does not convert shows why and opens nothing, and a page file the
// user had stays as it was.
void TestLaPageFiles::oldWaveformFileOpensAsPage()
{
    QFETCH(bool, dropped);
    QFETCH(QByteArray, version);
    QFETCH(bool, pageFileBefore);
    QFETCH(QString, answer);
    QFETCH(bool, opened);

    LawFixture::Spec spec;
    spec.version = version;
    spec.samples = LawFixture::SampleData(LawFixture::Samples32, LawFixture::RandomRuns(7, 500, 32, 40));
    // Two items on channels 0 or as set by default and 1 must turn into the two labels that are
    // counted on the opened page.
    spec.items = {LawFixture::Item(), LawFixture::Item()};
    spec.items[1].channel = 1;
    spec.items[1].name = "CS";
    // The suffix is in capitals, so it must be recognized whatever its case. The base name carries
    // over: run7.LAW becomes run7.VKW in the same folder.
    const QString law = m_home->path() + QStringLiteral("/run7.LAW");
    const QString page = m_home->path() + QStringLiteral("/run7.VKW");
    QVERIFY(writeFile(law, LawFixture::Build(spec)));
    if (pageFileBefore)
        QVERIFY(writeFile(page, "the user's page"));

    VXNMainWindow window;
    start(window);
    QString question;
    QString shown;
    QString reason;
    if (pageFileBefore) {
        onNextModalOf<QMessageBox>([&, answer](QMessageBox *box) {
            question = box->text();
            // Armed inside the handler of the first box and before its button is clicked, so this
            // answer goes to the error box that may follow and not to the question itself.
            answerNextBox(QStringLiteral("OK"), &shown, &reason);
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == answer)
                    b->click();
            }
        });
    } else {
        answerNextBox(QStringLiteral("OK"), &shown, &reason);
    }
    if (dropped)
        dropFile(window, law);
    else
        openWithFileDialog(window, law);

    if (pageFileBefore)
        QVERIFY(question.contains(QStringLiteral("already exists")));
    // Compared without waiting: on both roads the page is open, or refused, by the time the call
    // returns.
    QCOMPARE(window.PageCount(), opened ? 1 : 0);
    if (opened) {
        auto *la = qobject_cast<LaSubWindow *>(window.SubWindows().first()->widget());
        QVERIFY(la);
        QCOMPARE(la->GetFilePath(), page);
        QCOMPARE(la->Area()->Model().labels.Count(), 2);
        QVERIFY(la->Area()->Store()->RecordCount() > 2);
        QVERIFY(shown.isEmpty());
        return;
    }
    // A user who cancels has made the decision and gets no message. The remaining rows that open
    // nothing are those of version 3.03, where the reason must be shown.
    if (answer == QStringLiteral("Cancel")) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown, QStringLiteral("run7.LAW cannot be converted: it is not a LAW waveform file of versions "
                                       "2.00 to 3.02."));
    }
    // A failed conversion leaves no page file that was not there before. Even where the user
    // agreed to the replacement, the old file survives, since the conversion failed.
    QCOMPARE(QFile::exists(page), pageFileBefore);
    if (pageFileBefore)
        QCOMPARE(readFile(page), QByteArray("the user's page"));
}

// The Q_OBJECT class is defined in this source file and not in a header, so the code moc generates
// for it has to be included at the end.
LUMIDEX_TEST_MAIN(TestLaPageFiles)
#include "TestLaPageFiles.moc"
