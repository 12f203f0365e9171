/*
 * Drives the waveform area's cursor searches, label slots, CSV import and pulse statistics through
 * its slots, menus and dialogs, then checks the model, the hints and the files left on disk. The
 * slot and working folders lie under a temporary home, which has to exist before the first test
 * asks for either path. Dialogs are answered by handlers registered just before the call that
 * opens them, and a handler may register the next one when two dialogs follow each other. Slot
 * files are read back through a LabelSlotFiles of the test's own, so the checks do not lean on
 * what the area remembers.
 */
#include "AreaInputFixture.h"
#include "ModalDriver.h"
#include "StoreFixture.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "app/core/WorkingFolders.h"
#include "waveform/core/LabelSlotFiles.h"
#include "waveform/ui/ChannelLabel.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The area's cursor slots with their hints, label save and recall through
// its dialogs and menu, the CSV label import with its reports, and the pulse
// statistics of Shift+F12, each against files in a private home folder.
class TestWaveformAreaLabelFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void searchSlotsAndTheirHints();
    void cursorSlots();
    void moveToActions();

    void saveAndRecall();
    void overwriteAndSlotLimit();
    void unreadableSlotKeepsTheLabels();

    void importGoodFile();
    void badRowsAreReportedAndNothingIsImported();
    void cancellingTheFirstReportStopsTheCheck();
    void importLimitsAndMissingFiles();

    void pulseStatisticsFromTheKeyboard();

private:
    std::unique_ptr<TestHome> m_home;
};

namespace {

// The file is closed when f goes out of scope, so the bytes are on disk before the caller uses the
// path. A failed open is not reported here and shows up in the test that reads the file.
QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Answers the next dialog: types name into its line edit, then presses OK
// (or Cancel); texts receives the dialog's title and label texts.
void AnswerDialog(bool ok, const QString &name = QString(), QStringList *texts = nullptr)
{
    // The handler runs after this function has returned, so it copies its arguments. texts is
    // copied as a pointer, and the list behind it must live until the dialog has been answered.
    onNextModal([=](QWidget *w) {
        if (texts) {
            *texts << w->windowTitle();
            for (QLabel *l : w->findChildren<QLabel *>())
                *texts << l->text();
        }
        if (QLineEdit *edit = w->findChild<QLineEdit *>())
            edit->setText(name);
        // A window without a button box is closed, so that the call that opened it can return.
        if (auto *box = w->findChild<QDialogButtonBox *>())
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        else
            w->close();
    });
}

QStringList Names(WaveformLabels &labels)
{
    QStringList names;
    for (int i = 0; i < labels.Count(); ++i)
        names << WaveformLabels::NameOf(labels.Label(i));
    return names;
}

// Separators appear as "-", so a stray one in a menu makes the comparison fail.
QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

void TestWaveformAreaLabelFiles::initTestCase()
{
    qRegisterMetaType<LPCURSOR_INFO>("LPCURSOR_INFO");
    m_home = std::make_unique<TestHome>();
    // A failure here makes Qt Test skip the test functions, so none of them runs without a private
    // home.
    QVERIFY(m_home->isValid());
}

// Qt Test calls this before each test function. Slots left by an earlier one would otherwise turn
// up in the lists and count towards the slot limit. It does no harm if the folder is not there
// yet.
void TestWaveformAreaLabelFiles::init()
{
    // Every case starts without saved slots.
    QDir(LabelSlotFiles::DefaultFolder()).removeRecursively();
}

void TestWaveformAreaLabelFiles::searchSlotsAndTheirHints()
{
    AreaInputFixture f;
    QSignalSpy moved(f.area, &WaveformArea::sig_CursorMoved);
    QSignalSpy movedIdx(f.area, &WaveformArea::sig_CursorMoved_WithIdx);

    // The search starts at cursor 0 and places cursor 5. On an empty store it places nothing, but
    // it still reports index 5 through the indexed signal, while sig_CursorMoved stays silent.
    f.area->onCursorMoveByEdge(0, 5, 1, true, 0, 1, 0);
    QCOMPARE(f.Hints(), QStringList{"Waveform is empty!"});
    QCOMPARE(movedIdx.count(), 1);
    QCOMPARE(movedIdx.at(0).at(0).toInt(), 5);
    QCOMPARE(moved.count(), 0);

    // Channel 0: high pulses of 30 ps from 10, 70, 130, ...
    std::vector<quint16> rows;
    // Rows 1 to 3 of every six are high and 10 ps apart, so channel 0 rises at 10 and falls at 40,
    // then stays low for 30 ps until it rises at 70. The last record lies at 290.
    for (int i = 0; i < 30; ++i)
        rows.push_back(quint16((i % 6 >= 1 && i % 6 <= 3) ? 1 : 0));
    StoreFixture::Fill(f.model().store, rows, 10);
    f.model().axis.waveformEnd = 290;
    f.model().cursors.info.i64CursorPos[0] = 0;
    // A count of 2 places two cursors in a row, 5 on the first rising edge at 10 and 6 on the
    // second at 70, yet the move is signalled once.
    f.area->onCursorMoveByEdge(0, 5, 2, true, 0, 1, 0);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(f.model().cursors.info.i64CursorPos[5], qint64(10));
    QCOMPARE(f.model().cursors.info.i64CursorPos[6], qint64(70));
    QVERIFY(f.model().cursors.IsValid(6));

    // From the last record: nothing moves and the hint says why.
    f.model().cursors.info.i64CursorPos[0] = 290;
    f.area->onCursorMoveByEdge(0, 7, 1, true, 0, 1, 0);
    QCOMPARE(f.Hints().last(), QStringLiteral("Search reached the end of waveform!"));
    QCOMPARE(moved.count(), 1);
    // A search that finds nothing must not make its target cursor visible.
    QVERIFY(!f.model().cursors.IsValid(7));

    const int row = f.Add("CLK", LABEL_CHANNEL, {0});
    f.model().cursors.info.i64CursorPos[0] = 0;
    // The pulse width asked for is 30 ps. The cursor lands at 40, where the high pulse from 10 to
    // 40 ends and the low one of the same width begins.
    f.area->onCursorMoveByPulseWidth(0, 8, 1, true, row, 0, 4, 30, 0);
    QCOMPARE(f.model().cursors.info.i64CursorPos[8], qint64(40));
    // This search runs backwards from time 0, so there is nothing before it to look at.
    f.area->onCursorMoveByValueMatch(0, 9, 1, false, row, 1, 1);
    QCOMPARE(f.Hints().last(), QStringLiteral("Search reached the beginning of waveform!"));

    // The row is a plain channel with no decoder behind it, so there is no text to search.
    f.area->onCursorMoveByTextMatch(0, 10, 1, true, row, QStringLiteral("ACK"));
    QCOMPARE(f.Hints().last(), QStringLiteral("Decoder is not available!"));
    QCOMPARE(movedIdx.count(), 2);

    // Three steps of 100 ps from 0 give 100, 200 and 300 for cursors 11 to 13. The last one lies
    // past the data and is held at 290.
    f.area->onCursorMoveByTime(0, 11, 3, true, 100);
    QCOMPARE(f.model().cursors.info.i64CursorPos[11], qint64(100));
    QCOMPARE(f.model().cursors.info.i64CursorPos[13], qint64(290));
}

void TestWaveformAreaLabelFiles::cursorSlots()
{
    AreaInputFixture f;
    QSignalSpy update(f.area, &WaveformArea::sig_CursorUpdate);
    f.model().axis.displayStart = 1000000;
    f.area->onDelCursor(1);
    QVERIFY(!f.model().cursors.IsValid(1));
    QCOMPARE(update.count(), 1);
    // Hiding a cursor that is already hidden changes nothing and must not send another update.
    f.area->onDelCursor(1); // hidden already
    QCOMPARE(update.count(), 1);
    // Cursor 1 is the one just hidden, so a new cursor takes that slot.
    f.area->onAddNewCursor();
    const quint64 fifteenPixels =
        quint64(double(f.model().axis.displayWidth) / f.area->ViewRect.width() * 15);
    QCOMPARE(quint64(f.model().cursors.info.i64CursorPos[1]), fifteenPixels);
    // One call per cursor is more than enough to use up the free slots. The whole structure is
    // then copied, so that one more call can be shown to change none of it.
    for (int k = 0; k < CURSOR_INFO::CursorCount; ++k)
        f.area->onAddNewCursor();
    const CURSOR_INFO all = f.model().cursors.info;
    f.area->onAddNewCursor();
    QCOMPARE(std::memcmp(&all, &f.model().cursors.info, sizeof all), 0);

    StoreFixture::Fill(f.model().store, {0, 1, 0}, 50);
    // The records lie at 0, 50 and 100. 999 is past the last one and the cursor ends at 100, while
    // 60 is inside the data and is kept, although no record lies there.
    f.area->onTrigCursorPosChanged(999, false);
    QCOMPARE(f.model().cursors.info.i64CursorPos[CURSOR_INFO::TriggerCursor], qint64(100));
    QVERIFY(!f.model().axis.triggerValid);
    f.area->onTrigCursorPosChanged(60, true);
    QCOMPARE(f.model().cursors.info.i64CursorPos[CURSOR_INFO::TriggerCursor], qint64(60));
    QCOMPARE(f.area->GetTriggerTimeStamp(), quint64(60));
}

void TestWaveformAreaLabelFiles::moveToActions()
{
    AreaInputFixture f;
    QAction action;
    action.setData(6);
    f.area->onMoveToAction(&action);
    QCOMPARE(f.Hints(), QStringList{"Waveform is empty!"});
    std::vector<quint16> rows(200, 0);
    // The value 2 sets channel 1 for one record. With records 1 us apart, its edges lie at 150 us
    // and 151 us and nowhere else.
    rows[150] = 2;
    StoreFixture::Fill(f.model().store, rows, 1000000);
    f.model().axis.waveformEnd = 199000000;
    f.model().axis.displayWidth = 20000000;
    f.model().axis.displayStart = 100000000;
    f.area->onMoveToAction(&action); // trigger position without a trigger
    QCOMPARE(f.model().axis.displayStart, quint64(0));
    action.setData(2);
    f.area->onMoveToAction(&action);
    // Jumping to an edge needs a selected label to say which channel to look at. The trigger jump
    // above did without one.
    QCOMPARE(f.Hints().last(), QStringLiteral("No Channel Label Selected!"));
    f.labels().SelectOnly(f.Add("B", LABEL_CHANNEL, {1}));
    f.area->onMoveToAction(&action);
    const quint64 start = f.model().axis.displayStart;
    // The view is 20 us wide and stood at 0, so it can hold 150 us only if the jump has moved it.
    QVERIFY(start <= 150000000 && 150000000 <= start + f.model().axis.displayWidth);
}

void TestWaveformAreaLabelFiles::saveAndRecall()
{
    AreaInputFixture f;
    f.Add("SDA", LABEL_CHANNEL, {3});
    f.Add("DATA", LABEL_BUS, {4, 5, 6});
    AnswerDialog(true, QString());
    f.area->LabelSaveRecallDialog(0); // an empty name saves nothing
    QStringList names;
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    QVERIFY(files.ListLabelSlots(names));
    QVERIFY(names.isEmpty());

    AnswerDialog(true, QStringLiteral("Setup"));
    f.area->LabelSaveRecallDialog(0);
    QVERIFY(files.ListLabelSlots(names));
    QCOMPARE(names, QStringList{"Setup"});
    // The name field belongs to the area and is used again by the next dialog. It has to come back
    // empty and with the area as its parent, since a field left as the dialog's child would be
    // deleted with it.
    QVERIFY(f.area->SlotNameEdit()->text().isEmpty());
    QCOMPARE(f.area->SlotNameEdit()->parentWidget(), f.area);

    f.area->onUpdateLabelSaveRecallList();
    QCOMPARE(MenuTexts(f.area->SaveRecallMenu()),
             (QStringList{"Save Label Settings", "Delete Label Settings", "Setup"}));

    // Recall from the menu replaces the labels.
    f.area->onDelLabel(0);
    // DATA is still there and OTHER is new. A recall has to drop both and not add to them.
    f.Add("OTHER", LABEL_CHANNEL, {9});
    // The slot is the last entry of the menu, and 0x4000 is the data of the first slot.
    QAction *recall = f.area->SaveRecallMenu()->actions().last();
    QCOMPARE(recall->data().toInt(), 0x4000);
    f.area->onAddMenuSelected(recall);
    QCOMPARE(Names(f.labels()), (QStringList{"SDA", "DATA"}));
    const CHINFO &bus = f.labels().Label(1);
    QCOMPARE(QVector<qint32>(bus.piChList, bus.piChList + bus.iChCount), (QVector<qint32>{4, 5, 6}));
    QCOMPARE(f.area->RowWidget(1)->NameText(), QStringLiteral("DATA"));

    // Delete from the submenu.
    QMenu *remove = f.area->SaveRecallMenu()->actions().at(1)->menu();
    QVERIFY(remove);
    QCOMPARE(MenuTexts(remove), (QStringList{"Setup", "Clear All Settings"}));
    f.area->onAddMenuSelected(remove->actions().first());
    QVERIFY(files.ListLabelSlots(names));
    QVERIFY(names.isEmpty());
    // The menu was not rebuilt by the test, so the deletion itself must have refreshed it.
    QCOMPARE(MenuTexts(f.area->SaveRecallMenu()),
             (QStringList{"Save Label Settings", "Delete Label Settings"}));
}

void TestWaveformAreaLabelFiles::overwriteAndSlotLimit()
{
    AreaInputFixture f;
    f.Add("A", LABEL_CHANNEL, {1});
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    for (const char *name : {"Setup", "Other"}) {
        AnswerDialog(true, QString::fromLatin1(name));
        f.area->LabelSaveRecallDialog(0);
    }
    // A changed colour tells the rewritten slot from the one saved first.
    f.labels().Label(0).iColorIdx = 9;
    // The same name again asks, and OK replaces the slot, which then stands last.
    QStringList question;
    f.area->SlotNameEdit()->setText(QStringLiteral("Setup"));
    onNextModal([&question](QWidget *w) {
        for (QLabel *l : w->findChildren<QLabel *>())
            question << l->text();
        w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    f.area->onLabelBtnSaveClicked();
    QCOMPARE(question, QStringList{"Overwrite ?"});
    QStringList names;
    QVERIFY(files.ListLabelSlots(names));
    QCOMPARE(names, (QStringList{"Other", "Setup"}));
    QVERIFY(files.ReadLabelSlot(QStringLiteral("Setup")));
    // The overwritten slot holds the new colour 9, so the data was replaced and not just moved
    // behind Other.
    QCOMPARE(files.Label(0)->iColorIdx, 9);

    // Two slots exist, so counting from 2 fills the rest up to MaxSlots. The numbers are new names
    // and no question comes up, so no answer is registered.
    for (int k = 2; k < LabelSlotFiles::MaxSlots; ++k) {
        f.area->SlotNameEdit()->setText(QString::number(k));
        f.area->onLabelBtnSaveClicked();
    }
    QAction *first = f.area->SaveRecallMenu()->actions().first();
    QCOMPARE(first->text(), QStringLiteral("Save Slot Full"));
    QVERIFY(!first->isEnabled());

    AnswerDialog(true);
    f.area->LabelSaveRecallDialog(2); // clear all
    QVERIFY(files.ListLabelSlots(names));
    QVERIFY(names.isEmpty());
}

void TestWaveformAreaLabelFiles::unreadableSlotKeepsTheLabels()
{
    AreaInputFixture f;
    f.Add("A", LABEL_CHANNEL, {1});
    f.area->SlotNameEdit()->setText(QStringLiteral("Setup"));
    f.area->onLabelBtnSaveClicked();
    LabelSlotFiles files(LabelSlotFiles::DefaultFolder());
    // Damage the slot: its label count no longer matches its data.
    QFile bin(files.LabelFilePath());
    QVERIFY(bin.open(QIODevice::ReadWrite));
    QByteArray bytes = bin.readAll();
    bytes[41] = 5;
    // readAll left the position at the end. Going back to 0 overwrites the same number of bytes in
    // place, so only the changed byte differs.
    bin.seek(0);
    bin.write(bytes);
    bin.close();
    // The slot was saved with A alone. B shows whether the failed recall touched the labels.
    f.Add("B", LABEL_CHANNEL, {2});
    QString warning;
    onNextModal([&warning](QWidget *w) {
        warning = qobject_cast<QMessageBox *>(w)->text();
        w->close();
    });
    QVERIFY(!f.area->RecallLabelSlot(QStringLiteral("Setup")));
    QVERIFY(warning.contains("damaged"));
    QCOMPARE(Names(f.labels()), (QStringList{"A", "B"}));
    QFile again(files.LabelFilePath());
    QVERIFY(again.open(QIODevice::ReadOnly));
    // Failing to read the slot must not rewrite the file either: the damaged bytes are still there
    // unchanged.
    QCOMPARE(again.readAll(), bytes);
}

void TestWaveformAreaLabelFiles::importGoodFile()
{
    AreaInputFixture f;
    f.Add("OLD", LABEL_CHANNEL, {0});
    const QString path = WriteFile(m_home->path() + "/labels.csv", "CLK,5\n\nBUS,0..7\nREV,\"7,6,5\"\n");
    f.area->ImportLabelsFromCsv(path);
    QCOMPARE(Names(f.labels()), (QStringList{"CLK", "BUS", "REV"}));
    // The colour is 10 plus the row's position in the file, counted from 0. CLK is row 0 and gets
    // 10, the empty line uses up 11, and BUS and REV get 12 and 13.
    QCOMPARE(f.labels().Label(0).iColorIdx, 10);
    QCOMPARE(f.labels().Label(1).iColorIdx, 12); // the empty row counts
    QCOMPARE(f.labels().Label(2).iColorIdx, 13);
    // The range 0..7 takes in both ends, which makes 8 channels. The quoted list of REV keeps its
    // written order, so its first channel is 7.
    QCOMPARE(f.labels().Label(1).iChCount, 8);
    QCOMPARE(f.labels().Label(2).piChList[0], 7);
    QCOMPARE(f.area->RowWidget(2)->NameText(), QStringLiteral("REV"));

    // An empty file removes every label.
    f.area->ImportLabelsFromCsv(WriteFile(m_home->path() + "/empty.csv", QByteArray()));
    QCOMPARE(f.labels().Count(), 0);
}

void TestWaveformAreaLabelFiles::badRowsAreReportedAndNothingIsImported()
{
    AreaInputFixture f;
    f.Add("OLD", LABEL_CHANNEL, {0});
    const QString path = WriteFile(m_home->path() + "/bad.csv", "A,1\nX,128\nB,2\nX,12a\n");
    QStringList first, second;
    onNextModal([&](QWidget *w) {
        first << w->windowTitle();
        for (QLabel *l : w->findChildren<QLabel *>())
            first << l->text();
        // Registered before OK is pressed, because pressing OK lets the check go on to row 4 and
        // open the next report.
        AnswerDialog(true, QString(), &second);
        w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    f.area->ImportLabelsFromCsv(path);
    // The report names the row counted from 1 and marks the three characters of 128 in red one by
    // one.
    QCOMPARE(first, (QStringList{"File format errors, in row 2",
                                 "<font size = 12>X,<font color = Red>1</font><font color = Red>2</font>"
                                 "<font color = Red>8</font>\n</font>"}));
    // value(0) gives an empty string if no second report came, so the comparison fails where at(0)
    // would abort.
    QCOMPARE(second.value(0), QStringLiteral("File format errors, in row 4"));
    // A and B were good rows, but a single bad row is enough to stop the whole import.
    QCOMPARE(Names(f.labels()), QStringList{"OLD"});
}

void TestWaveformAreaLabelFiles::cancellingTheFirstReportStopsTheCheck()
{
    AreaInputFixture f;
    f.Add("OLD", LABEL_CHANNEL, {0});
    // The counter is shared by handlers that may run after the call that registered them, so they
    // hold it jointly and not by reference.
    auto reports = std::make_shared<int>(0);
    onNextModal([reports](QWidget *w) {
        ++*reports;
        // Were the check to go on, this would answer the second report.
        onNextModal([reports](QWidget *next) {
            ++*reports;
            next->close();
        });
        w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    f.area->ImportLabelsFromCsv(WriteFile(m_home->path() + "/bad.csv", "X,,3\nY,9..2\n"));
    QCOMPARE(*reports, 1);
    QCOMPARE(Names(f.labels()), QStringList{"OLD"});
    // The waiting answer goes to a box of the test's own.
    QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("done"));
    // Uses up the answer that is still waiting, which would otherwise be given to the first box of
    // a later test. The count of 2 confirms that it had not run before.
    box.exec();
    QCOMPARE(*reports, 2);
}

void TestWaveformAreaLabelFiles::importLimitsAndMissingFiles()
{
    AreaInputFixture f;
    f.Add("OLD", LABEL_CHANNEL, {0});
    // 501 rows are one more than the limit of 500. The rows themselves are well formed, so their
    // number alone must cause the refusal.
    QByteArray many;
    for (int i = 0; i < 501; ++i)
        many += "L,1\n";
    QStringList texts;
    AnswerDialog(true, QString(), &texts);
    f.area->ImportLabelsFromCsv(WriteFile(m_home->path() + "/many.csv", many));
    QCOMPARE(texts, (QStringList{"File format error", "Detect 501 rows. The maximum limit is 500"}));
    QCOMPARE(Names(f.labels()), QStringList{"OLD"});

    // A file that cannot be opened changes nothing.
    QString warning;
    onNextModal([&warning](QWidget *w) {
        warning = qobject_cast<QMessageBox *>(w)->text();
        w->close();
    });
    f.area->ImportLabelsFromCsv(m_home->path() + "/missing.csv");
    QVERIFY(warning.startsWith("Can't open the file"));
    QCOMPARE(Names(f.labels()), QStringList{"OLD"});
}

void TestWaveformAreaLabelFiles::pulseStatisticsFromTheKeyboard()
{
    AreaInputFixture f;
    // Channel 0 is high from 10 to 30, one complete pulse of 20 ps. The rise at 50 is the last
    // record and has no fall after it, so it is not counted.
    StoreFixture::Fill(f.model().store, {0, 10, 20, 30, 40, 50}, {0, 1, 1, 0, 0, 1});
    f.labels().SelectOnly(f.Add("CLK", LABEL_CHANNEL, {0}));
    f.Add("BUS", LABEL_BUS, {0, 1});
    f.labels().SetSelected(1, true); // buses are not measured
    // "Measure All Pulse?" No, "Measure High Pulse?" Yes.
    QStringList questions;
    onNextModal([&](QWidget *w) {
        questions << qobject_cast<QMessageBox *>(w)->text();
        // The second question comes up only after No is pressed on the first, so its answer is
        // registered before that click.
        onNextModal([&](QWidget *next) {
            questions << qobject_cast<QMessageBox *>(next)->text();
            qobject_cast<QMessageBox *>(next)->button(QMessageBox::Yes)->click();
        });
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::No)->click();
    });
    f.Key(Qt::Key_F12, Qt::ShiftModifier);
    QCOMPARE(questions, (QStringList{"Measure All Pulse?", "Measure High Pulse?"}));
    QFile table(GetWorkingDirectory() + "Ch0_Calculate_H.csv");
    QVERIFY(table.open(QIODevice::ReadOnly));
    QCOMPARE(table.readAll(), QByteArray("Time(ps),Count\n20,1\n"));
    // Although the bus is selected too, one path comes back, for the single channel label.
    QCOMPARE(f.area->WritePulseStatistics('A'), QStringList{GetWorkingDirectory() + "Ch0_Calculate_A.csv"});
}

LUMIDEX_TEST_MAIN(TestWaveformAreaLabelFiles)
#include "TestWaveformAreaLabelFiles.moc"
