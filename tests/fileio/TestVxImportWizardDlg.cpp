// The import wizard: its text helpers, the oscilloscope page's record view
// and the delimited page's settings, and the roads of Next and Process: a
// source imported into "<source>.VKW", the question before a page file is
// replaced, a source that would be replaced by its own page refused, and
// the messages of an empty path, a damaged source and a failed conversion,
// none of which leaves a page file.

#include "LaTextFixtures.h"
#include "ModalDriver.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "fileio/ui/VxImportWizardDlg.h"
#include "fileio/ui/VxImportWizardForm.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes the bytes without text translation, so line ends stay as given on any platform. The file
// is closed on return, before the dialog opens it. It also plants page files that an import will
// meet.
QString WriteSource(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// Has to give the same bytes on each call: one test writes the result to disk and later compares
// the file with a second call.
QByteArray GoodAgilent()
{
    return LaTextFixtures::Agilent(
        LaTextFixtures::RandomLines(5, 20, {{"DATA", 8, LaTextFixtures::Hexadecimal}}));
}

// Chooses the format row and the source and presses Next (or Process); a
// disabled Next is reached by a double click on the format.
void Next(VxImportWizardDlg &dialog, int row, const QString &source)
{
    // Form() hands out a const pointer for reading; the tests drop the const to work the controls
    // as a user would.
    auto *ui = const_cast<VxImportWizardForm *>(dialog.Form());
    // The row goes first, because the double click below passes on the list's current index and
    // the file box is enabled according to the format.
    ui->ltFileFormat->setCurrentRow(row);
    ui->cbFileName->setCurrentText(source);
    // click() on a disabled button does nothing, so the signal is the way to the dialog's own
    // refusal of an empty path. Where a message box is expected, answerNextBox has to be called
    // before this helper, since the call does not return while the box is waiting.
    if (ui->bnNext->isEnabled())
        ui->bnNext->click();
    else
        emit ui->ltFileFormat->doubleClicked(ui->ltFileFormat->currentIndex());
}

// findChild returns null when no button bears the name, and callers use the result at once, so the
// name must match the object name in the form.
QPushButton *Button(VxImportWizardDlg &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

// The dialogs are driven without exec(). Since QDialog starts with result 0, which is Rejected, a
// check for Rejected here means that the dialog was not accepted, not that it was closed.
class TestVxImportWizardDlg : public QObject
{
    Q_OBJECT

private slots:
    void formatMicrovolts_data();
    void formatMicrovolts();
    void formatPicoseconds_data();
    void formatPicoseconds();
    void uniqueChannelName();
    void showSourceRecord_data();
    void showSourceRecord();
    void textPageSettings();
    void nextTitleAndEnables_data();
    void nextTitleAndEnables();
    void importsNextToTheSource();
    void replacingAPageFileIsAsked_data();
    void replacingAPageFileIsAsked();
    void pageWouldReplaceItsSource();
    void refusals_data();
    void refusals();
    void delimitedTextProcess();

private:
    TestHome m_home;
};

// The unit follows the size without the sign: 999 stays in uV, 1000 becomes mV and -2500000 is
// shown in V. The number of decimals varies with the value, none for 1 mV, two for 1.6 V and three
// for 1.49 V, so a fixed format would fail these rows.
void TestVxImportWizardDlg::formatMicrovolts_data()
{
    QTest::addColumn<int>("microvolts");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.6 V") << 1600000 << "1.60 V";
    QTest::newRow("1.49 V") << 1490000 << "1.490 V";
    QTest::newRow("1 mV") << 1000 << "1 mV";
    QTest::newRow("1.5 mV") << 1500 << "1.50 mV";
    QTest::newRow("999 uV") << 999 << "999 uV";
    QTest::newRow("0") << 0 << "0 uV";
    QTest::newRow("-2.5 V") << -2500000 << "-2.50 V";
    QTest::newRow("1001 uV loses its last digit") << 1001 << "1.0 mV";
}

void TestVxImportWizardDlg::formatMicrovolts()
{
    QFETCH(int, microvolts);
    QFETCH(QString, text);
    QCOMPARE(VxImportWizardDlg::FormatMicrovolts(microvolts), text);
}

// Unlike the voltages, times from 1 ns upwards have a fixed three decimals, while plain
// picoseconds have none.
void TestVxImportWizardDlg::formatPicoseconds_data()
{
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<QString>("text");
    QTest::newRow("999 ps") << qint64(999) << "999 ps";
    QTest::newRow("1 ns") << qint64(1000) << "1.000 ns";
    QTest::newRow("1.5 us") << qint64(1500000) << "1.500 us";
    QTest::newRow("1 s") << qint64(1000000000000) << "1.000 s";
}

void TestVxImportWizardDlg::formatPicoseconds()
{
    QFETCH(qint64, ps);
    QFETCH(QString, text);
    QCOMPARE(VxImportWizardDlg::FormatPicoseconds(ps), text);
}

void TestVxImportWizardDlg::uniqueChannelName()
{
    // Declared before the dialog that receives the pointer, so the records outlive it.
    ImportSourceRecord records[3];
    for (int i = 0; i < 3; ++i)
        records[i].Reset(i);
    records[0].name = "CH1";
    records[1].name = "ch11";
    VxImportWizardDlg dialog(records, 3, false);
    // The comparison ignores case, so "CH1" blocks "ch1". A number is then appended: "ch11" is
    // taken by the second record, and "ch12" is the first free name.
    QCOMPARE(dialog.MakeUniqueChannelName("ch1", 0), QStringLiteral("ch12"));
    QCOMPARE(dialog.MakeUniqueChannelName("free", 0), QStringLiteral("free"));
    // Names are cut to 25 characters, even when they are free.
    QCOMPARE(dialog.MakeUniqueChannelName(QString(30, 'x'), 0), QString(25, 'x'));
    // The failure result is a null string, not merely an empty one.
    QVERIFY(dialog.MakeUniqueChannelName("ch1", 13).isNull());
}

// The rate is 10^12 divided by the interval in ps, shown in the unit that fits: 10^12 / 5000 =
// 200,000,000 Hz, so "200.000" and "MHz".
void TestVxImportWizardDlg::showSourceRecord_data()
{
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("unit");
    QTest::newRow("a fresh record") << qint64(1000) << "1.000"
                                    << "GHz";
    QTest::newRow("5000 ps") << qint64(5000) << "200.000"
                             << "MHz";
    QTest::newRow("1 s") << qint64(1000000000000) << "1.000"
                         << "Hz";
}

void TestVxImportWizardDlg::showSourceRecord()
{
    QFETCH(qint64, interval);
    QFETCH(QString, rate);
    QFETCH(QString, unit);
    ImportSourceRecord record;
    record.Reset(0);
    // Set after Reset, which would put a fresh record's interval back, and before ShowSourceRecord
    // copies the record into the controls.
    record.sampleIntervalPs = interval;
    VxImportWizardDlg dialog(&record, 1, false);
    QVERIFY(dialog.ShowSourceRecord());
    const VxImportWizardForm *ui = dialog.Form();
    QCOMPARE(ui->edSampleRate->text(), rate);
    QCOMPARE(ui->bnSR_Unit->text(), unit);
    // From here on the expected values are the same for all rows: they are what Reset leaves in a
    // record, as the page shows it.
    QVERIFY(ui->raComma->isChecked());
    QVERIFY(ui->raSRManual->isChecked());
    QCOMPARE(ui->edSR_Col->text(), QStringLiteral("1"));
    QCOMPARE(ui->edSR_Row->text(), QStringLiteral("1"));
    QCOMPARE(ui->edRow->text(), QStringLiteral("1"));
    QCOMPARE(ui->edCol->text(), QStringLiteral("1"));
    QCOMPARE(ui->cbVoltUnit->currentText(), QStringLiteral("V"));
    QVERIFY(ui->raSingleEnd->isChecked());
    QCOMPARE(ui->cbThreshold->currentText(), QStringLiteral("1.600V"));
    QVERIFY(ui->raTrigManual->isChecked());
    QCOMPARE(ui->edTrigPos->text(), QStringLiteral("1"));
}

// One dialog goes through the settings in turn, so a later step starts from what the earlier ones
// left in the controls. Controls ending in _2 belong to the delimited page.
void TestVxImportWizardDlg::textPageSettings()
{
    VxImportWizardDlg dialog(nullptr, 0, false);
    auto *ui = const_cast<VxImportWizardForm *>(dialog.Form());
    ui->edSampleRate_2->setText("2");
    // One click moves the unit on to MHz, so the 2 typed above reads as 2000000 Hz. Reading the
    // settings must leave the unit as it is, and the other page's unit button must not follow.
    ui->bnSR_Unit_2->click();
    QCOMPARE(ui->bnSR_Unit_2->text(), QStringLiteral("MHz"));
    QVERIFY(dialog.ReadTextPageSettings(false));
    QCOMPARE(dialog.TextSampleRate(), 2000000.0);
    QCOMPARE(ui->bnSR_Unit_2->text(), QStringLiteral("MHz"));
    QCOMPARE(ui->bnSR_Unit->text(), QStringLiteral("GHz"));
    // Rate and time column exclude each other: a typed rate gives column -1, and a reference
    // column further down gives rate -1.
    QCOMPARE(dialog.TextTimeColumn(), -1);

    ui->raOtherSep_2->setChecked(true);
    // With the other separator chosen but its box empty, the comma is used. Of a longer text such
    // as "|x" the first character counts.
    ui->edOtherSep_2->clear();
    QVERIFY(dialog.ReadTextPageSettings(false));
    QCOMPARE(dialog.TextSeparator(), ',');
    ui->edOtherSep_2->setText("|x");
    QVERIFY(dialog.ReadTextPageSettings(false));
    QCOMPARE(dialog.TextSeparator(), '|');

    ui->raSRRefer_2->setChecked(true);
    ui->spRefColumn->setValue(3);
    QVERIFY(dialog.ReadTextPageSettings(false));
    QCOMPARE(dialog.TextSampleRate(), -1.0);
    QCOMPARE(dialog.TextTimeColumn(), 3);

    ui->raSRManual_2->setChecked(true);
    // A negative rate makes the read fail. As nothing has been imported by this dialog,
    // GetImportedFilePath fails too.
    ui->edSampleRate_2->setText("-5");
    QVERIFY(!dialog.ReadTextPageSettings(false));
    QString path;
    QVERIFY(!dialog.GetImportedFilePath(path));
}

// Rows 0 and 4 convert straight away and are titled Process, while 2 and 3 lead to a settings page
// first. "a.csv" is just a name typed into the box: the button looks at the text, not at the disk.
void TestVxImportWizardDlg::nextTitleAndEnables_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("fileEnabled");
    QTest::addColumn<bool>("nextEnabled");
    QTest::newRow("agilent, no file") << 0 << ""
                                      << "Process" << true << false;
    QTest::newRow("agilent with a file") << 0 << "a.csv"
                                         << "Process" << true << true;
    QTest::newRow("LA text") << 2 << "a.txt"
                             << "Next >>" << true << true;
    // This format takes no file on the first page, so the file box is disabled and Next is open
    // without a path.
    QTest::newRow("oscilloscope text needs no file here") << 3 << ""
                                                          << "Next >>" << false << true;
    QTest::newRow("other text") << 4 << ""
                                << "Process" << true << false;
}

void TestVxImportWizardDlg::nextTitleAndEnables()
{
    QFETCH(int, row);
    QFETCH(QString, source);
    QFETCH(QString, title);
    QFETCH(bool, fileEnabled);
    QFETCH(bool, nextEnabled);
    VxImportWizardDlg dialog(nullptr, 0, false);
    auto *ui = const_cast<VxImportWizardForm *>(dialog.Form());
    ui->ltFileFormat->setCurrentRow(row);
    ui->cbFileName->setCurrentText(source);
    QCOMPARE(ui->bnNext->text(), title);
    QCOMPARE(ui->cbFileName->isEnabled(), fileEnabled);
    QCOMPARE(ui->bnBrowse->isEnabled(), fileEnabled);
    QCOMPARE(ui->bnNext->isEnabled(), nextEnabled);
}

void TestVxImportWizardDlg::importsNextToTheSource()
{
    QTemporaryDir dir;
    // Two dots in the name show that the last extension alone is replaced: "run7.capture.csv"
    // becomes "run7.capture.VKW".
    const QString source = WriteSource(dir, "run7.capture.csv", GoodAgilent());
    VxImportWizardDlg dialog(nullptr, 0, false);
    Next(dialog, VxImportWizardDlg::AgilentCsvRow, source);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QString path;
    QVERIFY(dialog.GetImportedFilePath(path));
    QCOMPARE(path, dir.filePath("run7.capture.VKW"));
    QVERIFY(QFile::exists(path));
}

void TestVxImportWizardDlg::replacingAPageFileIsAsked_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("kept") << "Cancel" << false;
    QTest::newRow("replaced") << "Yes" << true;
}

void TestVxImportWizardDlg::replacingAPageFileIsAsked()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString source = WriteSource(dir, "bus.csv", GoodAgilent());
    // The page name is derived from the source, so "bus.VKW" is what importing "bus.csv" would
    // write.
    const QString page = WriteSource(dir, "bus.VKW", "the user's own page");
    VxImportWizardDlg dialog(nullptr, 0, false);
    QString question;
    // Arranged before Next, which opens the question and waits for its answer. The question's text
    // lands in the string passed here.
    answerNextBox(answer, &question);
    Next(dialog, VxImportWizardDlg::AgilentCsvRow, source);
    QVERIFY2(question.contains("already exists"), qPrintable(question));
    QCOMPARE(dialog.result(), replaced ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One comparison serves both answers: after Cancel the user's bytes must still be there, after
    // Yes they must be gone.
    QCOMPARE(file.readAll() != "the user's own page", replaced);
}

void TestVxImportWizardDlg::pageWouldReplaceItsSource()
{
    QTemporaryDir dir;
    // A source that already ends in .VKW gives a page path equal to its own, so writing the page
    // would destroy the input.
    const QString source = WriteSource(dir, "page.VKW", GoodAgilent());
    VxImportWizardDlg dialog(nullptr, 0, false);
    QString text;
    answerNextBox("OK", &text);
    Next(dialog, VxImportWizardDlg::AgilentCsvRow, source);
    QVERIFY2(text.contains("would replace its own source"), qPrintable(text));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The refusal has to come before anything is written, which the unchanged bytes show.
    QCOMPARE(file.readAll(), GoodAgilent());
}

void TestVxImportWizardDlg::refusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("text"); // empty: no source path at all
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::newRow("empty path") << 0 << QByteArray() << false << "The file path is empty!"
                                << "";
    // The detail names what the reader did not find: this text has a column and a row count but no
    // HEADER_END.
    QTest::newRow("damaged agilent file") << 0 << QByteArray("COLUMN \"T\" TIME\nNUM_ROWS=3\n") << false
                                          << "File import failed, please re-verify the source file format."
                                          << "HEADER_END";
    QTest::newRow("TLA file without its first line")
        << 1 << QByteArray("Timestamp\n") << false
        << "File import failed, please re-verify the source file format."
        << "[Vectors]";
    QTest::newRow("other text without channels")
        << 4 << QByteArray("nothing\n") << false
        << "File import failed, please re-verify the source file format."
        << "A Bar position";
    // Demo mode is checked although no file is given, and the wizard stays on its first page.
    QTest::newRow("oscilloscope text in demo mode")
        << 3 << QByteArray() << true << "** Analog signal import function is not supported in demo mode **"
        << "";
}

void TestVxImportWizardDlg::refusals()
{
    QFETCH(int, row);
    QFETCH(QByteArray, text);
    QFETCH(bool, demo);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString source = text.isEmpty() ? QString() : WriteSource(dir, "source.txt", text);
    VxImportWizardDlg dialog(nullptr, 0, demo);
    QString shown, informative;
    answerNextBox("OK", &shown, &informative);
    Next(dialog, row, source);
    QCOMPARE(shown, message);
    // An empty detail is contained in any text, so those rows put no demand on the informative
    // part.
    QVERIFY2(informative.contains(detail), qPrintable(informative));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // After a refusal the user is still on the format page and can correct the input.
    QCOMPARE(dialog.Form()->stPageWidget->currentIndex(), int(VxImportWizardDlg::FormatPage));
    // The folder may hold the source and nothing else, so a page file left by a failed conversion
    // would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             text.isEmpty() ? QStringList() : QStringList{"source.txt"});
}

// Follows one dialog through two failures to a successful import. The text page stays open after a
// refusal, so the later steps change just the path and the settings and press the same button
// again.
void TestVxImportWizardDlg::delimitedTextProcess()
{
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    auto *ui = const_cast<VxImportWizardForm *>(dialog.Form());

    // A source path without a '.' is refused before anything is read.
    const QString bare = WriteSource(dir, "channels", "t\nA;B\n1;0\n");
    Next(dialog, VxImportWizardDlg::LaTextRow, bare);
    QCOMPARE(ui->stPageWidget->currentIndex(), int(VxImportWizardDlg::TextPage));
    QString shown;
    answerNextBox("OK", &shown);
    Button(dialog, "bnOK_2")->click();
    QCOMPARE(shown, QStringLiteral("Source file directory format error!"));

    // A damaged source: the conversion's message and its reason.
    const QString damaged = WriteSource(dir, "damaged.txt", "t\nA;B\n1;x\n");
    // The path is read again when Process is pressed, so changing the box while the text page is
    // open is enough to switch sources.
    ui->cbFileName->setCurrentText(damaged);
    ui->raSemi_2->setChecked(true);
    ui->spStartRow->setValue(2);
    QString detail;
    answerNextBox("OK", &shown, &detail);
    Button(dialog, "bnOK_2")->click();
    QCOMPARE(shown, QStringLiteral("Text file convertion fail, please check the file format and try again!"));
    QVERIFY2(detail.contains("is not a number"), qPrintable(detail));
    QVERIFY(!QFile::exists(dir.filePath("damaged.VKW")));

    // The preview shows the names and the rows; Process imports.
    const QString good = WriteSource(dir, "good.txt", "t\nA;B\n1;0\n0;1\n");
    ui->cbFileName->setCurrentText(good);
    // The box already holds 2, and setValue emits no change signal for an equal value. Going
    // through 1 makes the signal fire, so the preview is built from the new source.
    ui->spStartRow->setValue(1);
    ui->spStartRow->setValue(2);
    const QAbstractItemModel *preview = ui->tbPreview_2->model();
    // Three columns for two channels: the first is headed by the number of the start row, 2, and
    // the names follow it.
    QCOMPARE(preview->columnCount(), 3);
    QCOMPARE(preview->headerData(0, Qt::Horizontal).toString(), QStringLiteral("2"));
    QCOMPARE(preview->headerData(2, Qt::Horizontal).toString(), QStringLiteral("B"));
    QCOMPARE(preview->rowCount(), 2);
    // The second data line is "0;1", and column 2 is B, so the cell shows 1.
    QCOMPARE(preview->index(1, 2).data().toString(), QStringLiteral("1"));
    Button(dialog, "bnOK_2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QString path;
    QVERIFY(dialog.GetImportedFilePath(path));
    QCOMPARE(path, dir.filePath("good.VKW"));
    QVERIFY(QFile::exists(path));
    // The settings used are kept in record 0, although the dialog was given no records. The
    // interval of 1000 ps is the rate of 1 GHz that the page had without any change.
    QCOMPARE(dialog.Source(0).separator, ';');
    QCOMPARE(dialog.Source(0).dataStartRow, 2);
    QCOMPARE(dialog.Source(0).sampleIntervalPs, qint64(1000));
}

LUMIDEX_TEST_MAIN(TestVxImportWizardDlg)
#include "TestVxImportWizardDlg.moc"
