/*
 * Drives the PGV export wizard through its named child widgets, first as a bare dialog and then
 * through the waveform area and toolbar that open it. The dialog tests set widgets and read the
 * getters back, while the display tests follow an export into a real file, a hint or an error box.
 * Because a modal dialog blocks the call that opens it, a test registers its handler with
 * onNextModalOf before the click or call that triggers the dialog. Output is compared with text
 * built by PgvFixture, and AreaOnPage supplies the area with a page whose sample rate the test
 * picks.
 */
#include "TestSuites.h"

#include "DemoLaPage.h"
#include "FakeAreaPage.h"
#include "FileSizeLimit.h"
#include "ModalDriver.h"
#include "PgvFixture.h"
#include "StandInControl.h"

#include "app/core/FormatHelpers.h"
#include "app/kit/HintMsgWidget.h"
#include "fileio/ui/PGVExpWizard.h"
#include "lapage/ui/LaSubWindow.h"
#include "page/ui/LaToolBar.h"
#include "waveform/ui/WaveformArea.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Searches the whole object tree below parent by objectName and type, so a widget found under the
// name but with another type also gives null. Callers mostly dereference the result at once; the
// warning then names the missing child before the crash.
template <typename T> T *pgvChild(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

QStringList itemTexts(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Fills in the file name and walks the wizard to its end.
void finishWizard(PGVExpWizard *wizard, const QString &fileName)
{
    // On an editable combo box setCurrentText replaces the edit text even if no item matches,
    // which matters because the list starts out empty.
    pgvChild<QComboBox>(wizard, "cbFileDir")->setCurrentText(fileName);
    // The wizard must be on its first page: this click moves to the second page, and the next one,
    // on the same button, finishes. Started from the second page, the first click would already
    // finish.
    pgvChild<QPushButton>(wizard, "bnNext")->click();
    pgvChild<QPushButton>(wizard, "bnNext")->click();
}

// Joins the label texts of the last hint widget below window with '|', or gives an empty string if
// there is no hint. Callers test with contains(), as the widget may carry other labels besides the
// message.
QString shownHint(QWidget *window)
{
    const QList<HintMsgWidget *> hints = window->findChildren<HintMsgWidget *>();
    if (hints.isEmpty())
        return QString();
    QStringList texts;
    for (QLabel *label : hints.last()->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// A waveform area on a page double of the given rate.
struct AreaOnPage
{
    // page has to stay declared before area: members are built in declaration order, and the
    // area's constructor is given the address of page. The page takes ownership of the area
    // through setCentralWidget, so nothing deletes it here.
    explicit AreaOnPage(qint64 sampleRate) : area(new WaveformArea(false, 64, 2, &page))
    {
        page.sampleRate = sampleRate;
        page.setCentralWidget(area);
        area->SetHost(&page);
    }
    FakeAreaPage page;
    WaveformArea *area;
};

} // namespace

// QtTest runs the private slots as tests in declaration order, and a slot with the suffix _data
// supplies the rows for the test of the same name.
class TestPGVExpWizard : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsDefaults();
    void modelChoiceRefillsTheClocks_data();
    void modelChoiceRefillsTheClocks();
    void finishNeedsAFileName();
    void browse_data();
    void browse();
    void rangeAndOptions();
    void convertInfoFollowsTheMethod();

    void displayRefusesWithAHint_data();
    void displayRefusesWithAHint();
    void displayWritesTheChosenRange();
    void displayCancelWritesNothing();
    void displayReportsAFailedWrite();
    void toolbarButtonReachesTheWizard();

private:
    // Shared by the display tests, which use different file names in it; the directory is removed
    // together with the test object.
    QTemporaryDir m_dir;
};

void TestPGVExpWizard::startsWithItsDefaults()
{
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    // The wizard keeps the pointer to cursors and reads it later, so cursors is declared first and
    // outlives it.
    PGVExpWizard wizard(400000000, &cursors, nullptr);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("PGV Export Setting Wizard"));
    QCOMPARE(wizard.size(), QSize(470, 444));
    QCOMPARE(pgvChild<QStackedWidget>(&wizard, "stackedWidget")->currentIndex(), 0);
    QComboBox *model = pgvChild<QComboBox>(&wizard, "cbModel");
    QCOMPARE(itemTexts(model),
             (QStringList{"Quorvan", "Quorvex", "Quorvex+", "Selbra (64k)", "Selbra (512k)"}));
    QCOMPARE(model->currentIndex(), 2);
    QCOMPARE(model->itemData(4).toInt(), 4);
    QCOMPARE(pgvChild<QLabel>(&wizard, "lbModelInfo")->text(),
             QStringLiteral("Max. Operating Clock: 200MHz\nMemory Depth: 512k"));
    QCOMPARE(pgvChild<QComboBox>(&wizard, "cbRangeStart")->currentText(), QStringLiteral("Buffer Start"));
    QCOMPARE(pgvChild<QComboBox>(&wizard, "cbRangeEnd")->currentText(), QStringLiteral("PG Limitation"));
    QVERIFY(pgvChild<QComboBox>(&wizard, "cbFileDir")->isEditable());
    QCOMPARE(pgvChild<QComboBox>(&wizard, "cbFileDir")->count(), 0);
    QVERIFY(wizard.IsRepeatOutput());
    QVERIFY(pgvChild<QRadioButton>(&wizard, "raUseIdleCmp")->isChecked());
    // The threshold comes from the spin box while raUseIdleCmp is checked; rangeAndOptions covers
    // the other radio button.
    QCOMPARE(wizard.GetIdleLoopThreshold(), 10);
    QVERIFY(pgvChild<QRadioButton>(&wizard, "raRealSample")->isChecked());
    QVERIFY(!wizard.IsSlowerSpeedConvert());
    QCOMPARE(pgvChild<QComboBox>(&wizard, "cbWorkFreq")->itemText(0), QStringLiteral("200MHz"));
    QCOMPARE(wizard.GetWorkFrequency(), quint64(200000000));
    // The memory limit applies because the range end is "PG Limitation"; with another end the
    // getter gives 0, as rangeAndOptions shows.
    QCOMPARE(wizard.GetPgMemoryLimit(), 512000);
    // The page's own rate, not the form's placeholder.
    QCOMPARE(pgvChild<QLabel>(&wizard, "lbSampleRate")->text(), QStringLiteral("400MHz"));
    // The temporary wizard lives until the end of the full expression, long enough for its label
    // to be read. 2400000000 does not fit a signed 32-bit int, so this also checks that the rate
    // is carried in a wider type.
    QCOMPARE(PGVExpWizard(2400000000ULL, nullptr, nullptr).findChild<QLabel *>("lbSampleRate")->text(),
             QStringLiteral("2.4GHz"));
    // The limit is one period of the working clock: 1 / 200 MHz = 5 ns.
    QCOMPARE(pgvChild<QLabel>(&wizard, "lbConvertInfo")->text(),
             QStringLiteral("Signals smaller than 5ns might be lost during the convertion!"));
    QCOMPARE(pgvChild<QPushButton>(&wizard, "bnNext")->text(), QStringLiteral("Next >"));
    QCOMPARE(pgvChild<QPushButton>(&wizard, "bnPrevious")->text(), QStringLiteral("< Previous"));
    QVERIFY(!pgvChild<QPushButton>(&wizard, "bnPrevious")->isEnabled());
}

void TestPGVExpWizard::modelChoiceRefillsTheClocks_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("info");
    QTest::addColumn<int>("clocks");
    QTest::addColumn<QString>("first");
    // The two 100 MHz models share a list of 13 clocks despite their different memory depths. The
    // 200 MHz model has 14, and both lists end at 10KHz.
    QTest::newRow("Quorvan") << 0 << "Max. Operating Clock: 100MHz\nMemory Depth: 64k" << 13 << "100MHz";
    QTest::newRow("Selbra (512k)") << 4 << "Max. Operating Clock: 100MHz\nMemory Depth: 512k" << 13
                                   << "100MHz";
    QTest::newRow("back to Quorvex+")
        << 2 << "Max. Operating Clock: 200MHz\nMemory Depth: 512k" << 14 << "200MHz";
}

void TestPGVExpWizard::modelChoiceRefillsTheClocks()
{
    QFETCH(int, model);
    QFETCH(QString, info);
    QFETCH(int, clocks);
    QFETCH(QString, first);
    PGVExpWizard wizard(200000000, nullptr, nullptr);
    QComboBox *box = pgvChild<QComboBox>(&wizard, "cbModel");
    // The wizard opens on model 2, and selecting the current index again emits no change signal.
    // Going through 0 first makes the "back to Quorvex+" row really refill the list; for the other
    // rows the second call changes nothing.
    box->setCurrentIndex(model == 2 ? 0 : model);
    box->setCurrentIndex(model);
    QCOMPARE(pgvChild<QLabel>(&wizard, "lbModelInfo")->text(), info);
    QComboBox *work = pgvChild<QComboBox>(&wizard, "cbWorkFreq");
    QCOMPARE(work->count(), clocks);
    QCOMPARE(work->itemText(0), first);
    QCOMPARE(work->itemText(clocks - 1), QStringLiteral("10KHz"));
    // The item data holds the clock in Hz, which is what convertInfoFollowsTheMethod searches by.
    QCOMPARE(work->itemData(clocks - 1).toLongLong(), qint64(10000));
}

void TestPGVExpWizard::finishNeedsAFileName()
{
    PGVExpWizard wizard(200000000, nullptr, nullptr);
    QPushButton *next = pgvChild<QPushButton>(&wizard, "bnNext");
    QPushButton *previous = pgvChild<QPushButton>(&wizard, "bnPrevious");
    next->click();
    QCOMPARE(pgvChild<QStackedWidget>(&wizard, "stackedWidget")->currentIndex(), 1);
    QCOMPARE(next->text(), QStringLiteral("Finish"));
    QVERIFY(previous->isEnabled());

    QString title, text;
    // Registered before the click, since the message box blocks inside click() until accept()
    // closes it. The captured strings are filled by the time click() returns.
    onNextModalOf<QMessageBox>([&title, &text](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    next->click();
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("File directory is empty!"));
    // Rejected is also the result of a dialog that has not been closed, so the page index is
    // checked as well to show that the wizard stayed on its second page.
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QCOMPARE(pgvChild<QStackedWidget>(&wizard, "stackedWidget")->currentIndex(), 1);

    // Going back restores the first page and the button texts, which finishWizard relies on for
    // its two clicks.
    previous->click();
    QCOMPARE(pgvChild<QStackedWidget>(&wizard, "stackedWidget")->currentIndex(), 0);
    QVERIFY(!previous->isEnabled());
    QCOMPARE(next->text(), QStringLiteral("Next >"));
    finishWizard(&wizard, QStringLiteral("/w/run7.pgv"));
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(wizard.GetFileName(), QStringLiteral("/w/run7.pgv"));
}

// The name the save dialog gives, and what the file box then holds.
void TestPGVExpWizard::browse_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a name without extension") << "/w/run7"
                                              << "/w/run7.pgv";
    // The extension check is case-sensitive: ".PGV" does not count as the extension, so ".pgv" is
    // appended after it.
    QTest::newRow("upper-case .PGV") << "/w/run7.PGV"
                                     << "/w/run7.PGV.pgv";
    QTest::newRow("cancelled: the typed name stays") << ""
                                                     << "typed.pgv";
}

void TestPGVExpWizard::browse()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QStringList asked;
    // The fourth argument takes the place of the save dialog, so no real dialog opens. It records
    // what it was asked, in the order caption, start name, filter, and returns the row's name.
    PGVExpWizard wizard(200000000, nullptr, nullptr,
                        [&](QWidget *, const QString &caption, const QString &start, const QString &filter) {
                            asked << caption << start << filter;
                            return chosen;
                        });
    pgvChild<QComboBox>(&wizard, "cbFileDir")->setCurrentText(QStringLiteral("typed.pgv"));
    pgvChild<QPushButton>(&wizard, "bnBrowse")->click();
    QCOMPARE(asked, (QStringList{"Save file", "*.pgv", "PG Vector Files(.pgv)"}));
    QCOMPARE(wizard.GetFileName(), shown);
}

// Checks that the getters follow the widgets at the time of the call, for the range ends as well
// as for the idle and repeat options.
void TestPGVExpWizard::rangeAndOptions()
{
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    cursors.i64CursorPos[1] = 123456;                          // B
    cursors.i64CursorPos[CURSOR_INFO::TriggerCursor] = 999000; // T
    PGVExpWizard wizard(200000000, &cursors, nullptr);
    QCOMPARE(wizard.GetRangeStart(), quint64(0));
    // The default end sets no position of its own: the largest 64-bit value leaves the range open,
    // and the memory limit bounds it instead.
    QCOMPARE(wizard.GetRangeEnd(), ~quint64(0));
    // Start index 3 selects cursor B and end index 1 selects the trigger cursor. If the wizard
    // copied positions on selection, the start would come back as 123456 instead of 222222.
    pgvChild<QComboBox>(&wizard, "cbRangeStart")->setCurrentIndex(3);
    pgvChild<QComboBox>(&wizard, "cbRangeEnd")->setCurrentIndex(1);
    // Cursors are read when asked: a cursor moved meanwhile counts.
    cursors.i64CursorPos[1] = 222222;
    QCOMPARE(wizard.GetRangeStart(), quint64(222222));
    QCOMPARE(wizard.GetRangeEnd(), quint64(999000));
    QCOMPARE(wizard.GetPgMemoryLimit(), 0);
    pgvChild<QRadioButton>(&wizard, "raNoIdleCmp")->click();
    // -1 stands for no idle compression, whatever the spin box holds.
    QCOMPARE(wizard.GetIdleLoopThreshold(), -1);
    pgvChild<QRadioButton>(&wizard, "raUseIdleCmp")->click();
    pgvChild<QSpinBox>(&wizard, "spIdleConv")->setValue(250);
    QCOMPARE(wizard.GetIdleLoopThreshold(), 250);
    pgvChild<QCheckBox>(&wizard, "ckRepeat")->setChecked(false);
    QVERIFY(!wizard.IsRepeatOutput());
}

// Real sampling reports the shortest signal kept, one working clock period, while the slower
// method reports sample rate divided by working clock. The text has to follow a change of either
// the clock or the method.
void TestPGVExpWizard::convertInfoFollowsTheMethod()
{
    PGVExpWizard wizard(400000000, nullptr, nullptr);
    QComboBox *work = pgvChild<QComboBox>(&wizard, "cbWorkFreq");
    QLabel *info = pgvChild<QLabel>(&wizard, "lbConvertInfo");
    // Selects by frequency in Hz instead of by index, so the test does not depend on the order of
    // the list. At 100 MHz a period is 10 ns.
    work->setCurrentIndex(work->findData(qint64(100000000)));
    QCOMPARE(info->text(), QStringLiteral("Signals smaller than 10ns might be lost during the convertion!"));
    pgvChild<QRadioButton>(&wizard, "raSlowerSig")->click();
    QVERIFY(wizard.IsSlowerSpeedConvert());
    // 400 MHz / 100 MHz = 4, and further down 400 MHz / 20 MHz = 20.
    QCOMPARE(info->text(), QStringLiteral("Convert ratio:    1/4 speed to origin signals"));
    work->setCurrentIndex(work->findData(qint64(20000000)));
    QCOMPARE(info->text(), QStringLiteral("Convert ratio:    1/20 speed to origin signals"));
    pgvChild<QRadioButton>(&wizard, "raRealSample")->click();
    // Switching back keeps the 20 MHz clock: 1 / 20 MHz = 50 ns.
    QCOMPARE(info->text(), QStringLiteral("Signals smaller than 50ns might be lost during the convertion!"));
}

// The display's refusals come before any wizard: the rate first, even for
// an empty waveform.
void TestPGVExpWizard::displayRefusesWithAHint_data()
{
    QTest::addColumn<qint64>("sampleRate");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("hint");
    // Both refusals apply to this row, so its hint shows which check runs first.
    QTest::newRow("rate 0, empty waveform") << qint64(0) << false << "Sample Rate can't be Zero!";
    QTest::newRow("rate 0") << qint64(0) << true << "Sample Rate can't be Zero!";
    QTest::newRow("empty waveform") << qint64(100000000) << false << "Waveform is empty!";
}

void TestPGVExpWizard::displayRefusesWithAHint()
{
    QFETCH(qint64, sampleRate);
    QFETCH(bool, rows);
    QFETCH(QString, hint);
    AreaOnPage rig(sampleRate);
    FakeAreaPage &page = rig.page;
    WaveformArea *area = rig.area;
    if (rows)
        QVERIFY(PgvFixture::Fill(*area->Store(), {{0, 1}, {10000, 2}}));
    bool wizardShown = false;
    // Expected not to run. If a wizard did open, reject() would close it so that the test fails on
    // the flag instead of hanging.
    onNextModalOf<PGVExpWizard>([&wizardShown](PGVExpWizard *wizard) {
        wizardShown = true;
        wizard->reject();
    });
    area->onbnSaveAsPGVFileClicked();
    QVERIFY2(shownHint(&page).contains(hint), qPrintable(shownHint(&page)));
    QVERIFY(!wizardShown);
}

// Follows the wizard's choices into the written file: model, cursor range, slower conversion and
// no repeat.
void TestPGVExpWizard::displayWritesTheChosenRange()
{
    AreaOnPage rig(400000000);
    FakeAreaPage &page = rig.page;
    WaveformArea *area = rig.area;
    // Rows each 2.5 ns, the sample period of 400 MHz; cursor A at the third.
    QVERIFY(PgvFixture::Fill(*area->Store(), {{0, 1}, {2500, 2}, {5000, 3}, {7500, 4}, {12500, 5}}));
    area->CursorInfo()->i64CursorPos[0] = 5000;
    const QString path = m_dir.filePath(QStringLiteral("display.pgv"));
    onNextModalOf<PGVExpWizard>([path](PGVExpWizard *wizard) {
        // Model 0 tops out at 100 MHz, which gives the ratio of 4 to the 400 MHz samples.
        pgvChild<QComboBox>(wizard, "cbModel")->setCurrentIndex(0);
        // Start index 2 is cursor A, placed at 5000 above, so the rows with values 1 and 2 are
        // left out.
        pgvChild<QComboBox>(wizard, "cbRangeStart")->setCurrentIndex(2);
        pgvChild<QComboBox>(wizard, "cbRangeEnd")->setCurrentIndex(0);
        pgvChild<QCheckBox>(wizard, "ckRepeat")->setChecked(false);
        pgvChild<QRadioButton>(wizard, "raSlowerSig")->click();
        // Must come last, as its second click accepts the wizard and the export then uses the
        // settings as they stand.
        finishWizard(wizard, path);
    });
    area->onbnSaveAsPGVFileClicked();
    // From cursor A, one vector per sample period at 100 MHz (ratio 4), 16
    // data bits.
    using namespace PgvFixture;
    // Value 3 lasts from 5000 to 7500, one period of 2500, and gives one vector. Value 4 lasts
    // until 12500, two periods, and gives two. Value 5 is the last row and goes into the tail,
    // with repeat off.
    QCOMPARE(QString::fromLatin1(ReadAll(path)),
             Head(16, "100MHz", 2) + Line(0, 3) + Lines(0, 4, 2) + Tail(5, false));
}

void TestPGVExpWizard::displayCancelWritesNothing()
{
    AreaOnPage rig(100000000);
    FakeAreaPage &page = rig.page;
    WaveformArea *area = rig.area;
    QVERIFY(PgvFixture::Fill(*area->Store(), {{0, 1}, {10000, 2}}));
    const QString path = m_dir.filePath(QStringLiteral("cancelled.pgv"));
    // Cancels from the second page with a file name already entered, the point where an export
    // would otherwise be one click away.
    onNextModalOf<PGVExpWizard>([path](PGVExpWizard *wizard) {
        pgvChild<QComboBox>(wizard, "cbFileDir")->setCurrentText(path);
        pgvChild<QPushButton>(wizard, "bnNext")->click();
        pgvChild<QPushButton>(wizard, "bnCancel")->click();
    });
    area->onbnSaveAsPGVFileClicked();
    QVERIFY(!QFile::exists(path));
    QVERIFY(page.findChildren<QMessageBox *>().isEmpty());
}

// A save that fails halfway must leave the existing file as it was, leave no partial file beside
// it and tell the user.
void TestPGVExpWizard::displayReportsAFailedWrite()
{
    AreaOnPage rig(100000000);
    FakeAreaPage &page = rig.page;
    WaveformArea *area = rig.area;
    // An idle millisecond without loops: 100,000 vectors, over a megabyte.
    QVERIFY(PgvFixture::Fill(*area->Store(), {{0, 1}, {1000000000, 2}}));
    // A directory of its own, because the listing at the end must match exactly and m_dir may
    // already hold files from other tests.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.pgv"));
    QFile old(path);
    // Writes the previous content whose survival is checked below; close() flushes it before the
    // export starts.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    onNextModalOf<PGVExpWizard>([path](PGVExpWizard *wizard) {
        // With idle compression on, the long unchanged stretch could shrink to a loop and fit
        // under the limit.
        pgvChild<QRadioButton>(wizard, "raNoIdleCmp")->click();
        pgvChild<QComboBox>(wizard, "cbRangeEnd")->setCurrentIndex(0);
        finishWizard(wizard, path);
    });
    {
        // 64 * 1024 = 65536 bytes, far below the size of the output, so writing fails partway. The
        // block confines the limit object to the save, ahead of the checks that follow.
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isSet());
        area->onbnSaveAsPGVFileClicked();
    }
    // The failure box does not block: the save call has returned while the box is still open as a
    // child of the page, so it is found by name instead of through onNextModalOf.
    auto *box = page.findChild<QMessageBox *>(QStringLiteral("PgvSaveFailed"));
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Save As PGV File"));
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(path)), qPrintable(box->text()));
    QCOMPARE(PgvFixture::ReadAll(path), QByteArray("old"));
    // One entry means that no temporary file was left next to the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.pgv"});
    box->close();
}

// An LA page: its toolbar's "Save PGV" runs the wizard of the page's area
// at the page's rate.
void TestPGVExpWizard::toolbarButtonReachesTheWizard()
{
    // Declared before the page that is built on it, so it is destroyed after the page.
    StandInControl standIn;
    std::unique_ptr<LaSubWindow> page = MakeDemoLaPage(standIn);
    // The first status tick makes the page usable.
    page->on_ChechVMConnect();
    // Rows are needed, since an empty waveform is refused with a hint before a wizard opens.
    QVERIFY(PgvFixture::Fill(*page->Area()->Store(), {{0, 1}, {10000, 2}}));
    auto *button = pgvChild<QToolButton>(page->pToolBar, "bnSaveAsPGV");
    QVERIFY(button);
    QString rate;
    bool parentIsArea = false;
    onNextModalOf<PGVExpWizard>([&](PGVExpWizard *wizard) {
        rate = pgvChild<QLabel>(wizard, "lbSampleRate")->text();
        parentIsArea = wizard->parent() == page->Area();
        wizard->reject();
    });
    button->click();
    // Rules out a zero rate, for which the area would show a hint and leave rate unset.
    QVERIFY(page->GetSampleRate() > 0);
    QCOMPARE(rate, FormatFrequencyText(double(page->GetSampleRate()), 1));
    QVERIFY(parentIsArea);
}

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file, and it
// has to follow the class definition.
LUMIDEX_TEST_MAIN(TestPGVExpWizard)
#include "TestPGVExpWizard.moc"
