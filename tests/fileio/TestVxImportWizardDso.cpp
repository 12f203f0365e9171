// The import wizard's oscilloscope page: sources added with their head's
// keywords detected and shown, duplicate names renamed on request, more
// files than free channels refused, the settings stored from the controls
// (threshold texts, a rate not above 0 refused), the channel table's texts,
// Apply, and Process: two sources into "<first source>.VKW", nothing to
// convert, and a damaged source, which leaves no page and no temporary file.

#include "DsoTextFixtures.h"
#include "ModalDriver.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "fileio/ui/VxImportWizardDlg.h"
#include "fileio/ui/VxImportWizardForm.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace DsoTextFixtures;

namespace {

// Returns the full path of the written file, ready for AddDsoSourceFiles. The samples go in column
// 2 under the head, so a test that converts the file must set the data column itself. A folder in
// name, as in "other/ch1.csv", must exist beforehand. The QFile closes on return, so the dialog
// finds the whole text on disk.
QString WriteScopeFile(const QTemporaryDir &dir, const QString &name, const QVector<QByteArray> &keywords,
                       quint32 seed, int samples = 200)
{
    Source s;
    s.head = Head(keywords);
    s.samples = SquareWave(seed, samples, 0, 3.3);
    s.column = 2;
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Text(s));
    return path;
}

// Form() gives read-only access. The cast lets the tests click and type into the dialog's own
// widgets, so the same signals run as for a user. The reference is good only while the dialog
// lives.
VxImportWizardForm &Ui(VxImportWizardDlg &dialog)
{
    return *const_cast<VxImportWizardForm *>(dialog.Form());
}

// The wizard on its oscilloscope page.
void OpenDsoPage(VxImportWizardDlg &dialog)
{
    // The row must be current before Next is clicked, because Next opens the page of the chosen
    // format.
    Ui(dialog).ltFileFormat->setCurrentRow(VxImportWizardDlg::DsoTextRow);
    Ui(dialog).bnNext->click();
    QCOMPARE(Ui(dialog).stPageWidget->currentIndex(), int(VxImportWizardDlg::DsoPage));
}

// Reads the texts through the view's model, in column order, so the results are what the user
// sees. Column 3 is the voltage unit and column 8 the sample interval.
QStringList TableRow(VxImportWizardDlg &dialog, int row)
{
    QStringList out;
    const QAbstractItemModel *m = Ui(dialog).tbDsoImportView->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(row, c).data().toString();
    return out;
}

} // namespace

// QtTest runs the private slots in turn. A slot with a _data partner runs once for each row the
// partner adds. Because the Q_OBJECT class is declared in a .cpp file, the .moc include at the end
// is needed to link.
class TestVxImportWizardDso : public QObject
{
    Q_OBJECT

private slots:
    void addedSourcesShowTheirHead();
    void duplicateNames_data();
    void duplicateNames();
    void moreFilesThanChannels();
    void storedSettings_data();
    void storedSettings();
    void tableTexts_data();
    void tableTexts();
    void applyToAll();
    void processTwoSources();
    void processRefusals_data();
    void processRefusals();

private:
    TestHome m_home;
};

void TestVxImportWizardDso::addedSourcesShowTheirHead()
{
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    // With no source there is nothing to set, so the settings panel stays disabled until the first
    // file is added.
    QVERIFY(!Ui(dialog).wdDsoImportSetting->isEnabled());
    const QString a = WriteScopeFile(dir, "clk.csv", {"SampleInterval,2e-9", "TriggerPos,20"}, 1);
    const QString b = WriteScopeFile(dir, "data.csv", {"SampleRate,1e6"}, 2);
    // The first argument is the slot where filling starts and the result is the number of files
    // added, so clk.csv lands in slot 0 and data.csv in slot 1.
    QCOMPARE(dialog.AddDsoSourceFiles(0, {a, b}), 2);

    // The first source is shown: its interval from row 3, column 2.
    VxImportWizardForm &ui = Ui(dialog);
    QVERIFY(ui.wdDsoImportSetting->isEnabled());
    QVERIFY(ui.raSRRefer->isChecked());
    QCOMPARE(ui.edSR_Row->text(), QStringLiteral("3"));
    QCOMPARE(ui.edSR_Col->text(), QStringLiteral("2"));
    // An interval of 2e-9 s is kept as 2000 ps and shown as its rate: 1 / 2 ns = 500 MHz.
    QCOMPARE(ui.edSampleRate->text(), QStringLiteral("500.000"));
    QCOMPARE(ui.bnSR_Unit->text(), QStringLiteral("MHz"));
    QVERIFY(ui.raTrigRefer->isChecked());
    QCOMPARE(ui.edTrigPos->text(), QStringLiteral("20"));
    QCOMPARE(dialog.Source(0).sampleIntervalPs, qint64(2000));
    QCOMPARE(dialog.Source(0).name, QStringLiteral("clk.csv"));
    // This head gives a rate and not an interval: 1e6 Hz makes 1 us, or 1000000 ps. No cell holds
    // the interval itself, so it counts as entered by hand.
    QCOMPARE(dialog.Source(1).sampleIntervalPs, qint64(1000000));
    QVERIFY(dialog.Source(1).intervalByHand);

    QCOMPARE(ui.tbDsoImportView->model()->rowCount(), 2);
    // A setting that refers to a cell is shown as (column, row), the reverse of the order of the
    // Row and Col boxes: the interval at row 3, column 2 reads "(2, 3)". The hand-set interval of
    // the second source shows as a time instead.
    QCOMPARE(TableRow(dialog, 0), QStringList({"0", "clk.csv", "\",\"", "V", "Single End", "1", "1.60 V", "1",
                                               "(2, 3)", "(2, 4)"}));
    QCOMPARE(TableRow(dialog, 1).at(8), QStringLiteral("1.000 us"));

    // The preview: the row numbers from the start row, the fields after.
    const QAbstractItemModel *preview = ui.tbPreview->model();
    QCOMPARE(preview->rowCount(), 10);
    QCOMPARE(preview->index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(preview->index(0, 1).data().toString(), QStringLiteral("Model"));

    // A source chosen in the table is shown with its own preview and the
    // rate of its own interval cell.
    ui.tbDsoImportView->selectRow(1);
    QVERIFY(ui.raSRManual->isChecked());
    QCOMPARE(ui.edSampleRate->text(), QStringLiteral("1.000"));
    QCOMPARE(ui.bnSR_Unit->text(), QStringLiteral("MHz"));
    QCOMPARE(dialog.AddDsoSourceFiles(2, {WriteScopeFile(dir, "strobe.csv", {"SampleInterval,4e-9"}, 3)}), 1);
    // Going through row 0 first makes the choice of row 2 a real change of selection, so the texts
    // checked next come from that choice. 4e-9 s gives 250 MHz.
    ui.tbDsoImportView->selectRow(0);
    ui.tbDsoImportView->selectRow(2);
    QCOMPARE(ui.edSampleRate->text(), QStringLiteral("250.000"));
    QCOMPARE(ui.bnSR_Unit->text(), QStringLiteral("MHz"));
    QCOMPARE(preview->index(2, 2).data().toString(), QStringLiteral("4e-9"));
    QCOMPARE(preview->headerData(2, Qt::Horizontal).toString(), QStringLiteral("2"));
}

void TestVxImportWizardDso::duplicateNames_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("added");
    QTest::newRow("renamed") << "Yes" << 1;
    QTest::newRow("kept out") << "No" << 0;
}

void TestVxImportWizardDso::duplicateNames()
{
    QFETCH(QString, answer);
    QFETCH(int, added);
    QTemporaryDir dir;
    // The two files need separate folders: their names differ only in case, which some file
    // systems treat as the same file. The channel names must clash although the paths differ.
    QDir(dir.path()).mkdir("other");
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    QCOMPARE(dialog.AddDsoSourceFiles(0, {WriteScopeFile(dir, "CH1.csv", {}, 3)}), 1);
    QString question;
    // The answer must be arranged before the call, because the question is modal and
    // AddDsoSourceFiles doesn't return until it is answered. The text is written into question at
    // that time.
    answerNextBox(answer, &question);
    QCOMPARE(dialog.AddDsoSourceFiles(1, {WriteScopeFile(dir, "other/ch1.csv", {}, 4)}), added);
    // The clash is found without regard to case, CH1.csv against ch1.csv. The proposed name keeps
    // the new file's own spelling and puts the 1 after the extension.
    QCOMPARE(question, QStringLiteral("Channel name already exist, would you like to rename to\nch1.csv1"));
    // After No, slot 1 stays empty, so its name is empty and the table keeps one row.
    QCOMPARE(dialog.Source(1).name, added ? QStringLiteral("ch1.csv1") : QString());
    QCOMPARE(Ui(dialog).tbDsoImportView->model()->rowCount(), 1 + added);
}

void TestVxImportWizardDso::moreFilesThanChannels()
{
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    QStringList files;
    for (int i = 0; i < 13; ++i)
        files << WriteScopeFile(dir, QStringLiteral("s%1.csv").arg(i), {}, quint32(i), 20);
    QString text;
    answerNextBox("OK", &text);
    // Thirteen files for twelve channels are refused as a whole: the result is 0 and even slot 0
    // stays empty, rather than the first twelve being taken.
    QCOMPARE(dialog.AddDsoSourceFiles(0, files), 0);
    QCOMPARE(text,
             QStringLiteral("Exceeded the maximum available channels, please delete some channels before "
                            "add new one."));
    QVERIFY(dialog.Source(0).sourcePath.isEmpty());

    // Twelve fit; then Add refuses before choosing files.
    QCOMPARE(dialog.AddDsoSourceFiles(0, files.mid(0, 12)), 12);
    // Cleared so that the check below can only pass on the text of the second box, not on what the
    // first one left.
    text.clear();
    answerNextBox("OK", &text);
    Ui(dialog).bnAddDSO->click();
    QVERIFY(text.startsWith("Exceeded the maximum available channels"));
}

void TestVxImportWizardDso::storedSettings_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("microvolts");
    QTest::addColumn<qint64>("intervalPs");
    // The threshold is kept in microvolts, so 1.490V becomes 1490000. The rate counts in GHz here,
    // so 1 gives 1000 ps.
    QTest::newRow("1.490V at 1 GHz") << "1.490V"
                                     << "1" << true << 1490000 << qint64(1000);
    // 1000 / 3 is 333.33 ps, kept as the whole number 333.
    QTest::newRow("1600 mV at 3 GHz") << "1600mV"
                                      << "3" << true << 1600000 << qint64(333);
    // The unit may follow a space and be in small letters. 0.25 GHz gives 4000 ps.
    QTest::newRow("800 uv") << "800 uv"
                            << "0.25" << true << 800 << qint64(4000);
    // A refused rate must leave the interval at 1000 ps. The microvolts of the refused rows are
    // only filler, since the test compares them just when the store succeeds.
    QTest::newRow("rate 0") << "1.6V"
                            << "0" << false << 1600000 << qint64(1000);
    QTest::newRow("a word for the rate") << "1.6V"
                                         << "fast" << false << 1600000 << qint64(1000);
}

void TestVxImportWizardDso::storedSettings()
{
    QFETCH(QString, threshold);
    QFETCH(QString, rate);
    QFETCH(bool, ok);
    QFETCH(int, microvolts);
    QFETCH(qint64, intervalPs);
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    QCOMPARE(dialog.AddDsoSourceFiles(0, {WriteScopeFile(dir, "a.csv", {}, 5)}), 1);
    VxImportWizardForm &ui = Ui(dialog);
    ui.cbThreshold->setCurrentText(threshold);
    ui.edSampleRate->setText(rate);
    ui.raSemi->setChecked(true);
    // A start row below 1 is not refused but raised to 1, both in the record and in the box, as
    // the checks at the end show.
    ui.edRow->setText("-4");
    QString text;
    // An answer is arranged only when a refusal is expected. An accepted rate shows no box, and
    // the empty text proves it.
    if (!ok)
        answerNextBox("OK", &text);
    QCOMPARE(dialog.StoreDsoSettings(true), ok);
    QCOMPARE(text, ok ? QString() : QStringLiteral("Input sample rate format error!"));
    QCOMPARE(dialog.Source(0).sampleIntervalPs, intervalPs);
    if (ok) {
        QCOMPARE(dialog.Source(0).thresholdMicrovolts, microvolts);
        QCOMPARE(dialog.Source(0).separator, ';');
        QCOMPARE(dialog.Source(0).dataStartRow, 1);
        QCOMPARE(ui.edRow->text(), QStringLiteral("1"));
    }
}

void TestVxImportWizardDso::tableTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("threshold");
    // The threshold column depends on the input type: a voltage for a single-ended source, "0" for
    // Diff A in the full form and an empty text for Diff B in a table row.
    QTest::newRow("single-ended") << 0 << false << "1.60 V";
    QTest::newRow("Diff A, full") << 1 << true << "0";
    QTest::newRow("Diff B, a row") << 2 << false << "";
}

void TestVxImportWizardDso::tableTexts()
{
    QFETCH(int, type);
    QFETCH(bool, full);
    QFETCH(QString, threshold);
    ImportSourceRecord r;
    r.Reset(7);
    r.name = "x.txt";
    r.separator = '\t';
    r.voltageUnit = ImportSourceRecord::MicroVolts;
    r.inputType = type;
    r.sampleIntervalPs = 1500000;
    // Called on the class with a bare record, so no dialog is needed. The tab separator must show
    // as two spaces within quotes, and 1500000 ps as "1.500 us".
    const QStringList texts = VxImportWizardDlg::DsoTableRowTexts(r, full);
    QCOMPARE(texts, QStringList({"7", "x.txt", "\"  \"", "uV",
                                 type == 0   ? "Single End"
                                 : type == 1 ? "Diff A"
                                             : "Diff B",
                                 "1", threshold, "1", "1.500 us", "1"}));
}

void TestVxImportWizardDso::applyToAll()
{
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    QCOMPARE(dialog.AddDsoSourceFiles(
                 0, {WriteScopeFile(dir, "a.csv", {}, 6), WriteScopeFile(dir, "b.csv", {}, 7)}),
             2);
    VxImportWizardForm &ui = Ui(dialog);
    // The enum value serves as the combo box index, so the list's order must match the enum's.
    ui.cbVoltUnit->setCurrentIndex(ImportSourceRecord::MilliVolts);
    ui.edCol->setText("2");
    Ui(dialog).bnApply->click();
    // Apply reaches all twelve slots, also the ten without a file. Each keeps its own index, and
    // the checks after the loop show that names and source paths are not copied either.
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(dialog.Source(i).index, i);
        QCOMPARE(dialog.Source(i).voltageUnit, int(ImportSourceRecord::MilliVolts));
        QCOMPARE(dialog.Source(i).dataColumn, 2);
    }
    QCOMPARE(dialog.Source(1).name, QStringLiteral("b.csv"));
    QVERIFY(dialog.Source(2).sourcePath.isEmpty());
    QCOMPARE(TableRow(dialog, 1).at(3), QStringLiteral("mV"));
}

void TestVxImportWizardDso::processTwoSources()
{
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    const QString a = WriteScopeFile(dir, "run7.clk.csv", {"SampleInterval,1e-9"}, 8);
    const QString b = WriteScopeFile(dir, "run7.data.csv", {"SampleInterval,4e-9"}, 9);
    QCOMPARE(dialog.AddDsoSourceFiles(0, {a, b}), 2);
    // The samples lie in column 2 from row 11 on.
    Ui(dialog).edCol->setText("2");
    Ui(dialog).edRow->setText("11");
    // The controls show only the first source. Apply carries column 2 and row 11 to the second,
    // which would otherwise be read with its own earlier settings.
    Ui(dialog).bnApply->click();
    // The result is read right after the click, so the whole conversion must have ended by the
    // time click() returns.
    Ui(dialog).bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QString path;
    QVERIFY(dialog.GetImportedFilePath(path));
    // Only the last extension is replaced, so "run7.clk.csv" gives "run7.clk.VKW". The page lies
    // in the folder of the first source.
    QCOMPARE(path, dir.filePath("run7.clk.VKW"));
    QVERIFY(QFile::exists(path));
    // Each source's interval from its own cell, though Apply copied the
    // first one's settings.
    QCOMPARE(dialog.Source(0).sampleIntervalPs, qint64(1000));
    QCOMPARE(dialog.Source(1).sampleIntervalPs, qint64(4000));
    QCOMPARE(QDir(GetTempDirectory()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

void TestVxImportWizardDso::processRefusals_data()
{
    QTest::addColumn<QByteArray>("text"); // empty: no source added
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::newRow("nothing added") << QByteArray() << "Convert setting is empty!!"
                                   << "";
    QTest::newRow("a word for a sample")
        << QByteArray("1.5\r\n2.5\r\nhigh\r\n")
        << "Encounter error while processing file, please check the file format and try again!"
        << "line 3: \"high\" is not a number";
}

void TestVxImportWizardDso::processRefusals()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    VxImportWizardDlg dialog(nullptr, 0, false);
    OpenDsoPage(dialog);
    if (!text.isEmpty()) {
        QFile file(dir.filePath("bad.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QCOMPARE(dialog.AddDsoSourceFiles(0, {file.fileName()}), 1);
    }
    QString shown, informative;
    answerNextBox("OK", &shown, &informative);
    Ui(dialog).bnOK->click();
    QCOMPARE(shown, message);
    // An empty detail is contained in every text, so the "nothing added" row makes no demand on
    // the informative text.
    QVERIFY2(informative.contains(detail), qPrintable(informative));
    // Rejected is also the value a QDialog starts with, so this shows that OK did not accept the
    // dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The source's folder must hold just the bad file, or nothing at all: no page may be left
    // there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             text.isEmpty() ? QStringList() : QStringList{"bad.csv"});
    QCOMPARE(QDir(GetTempDirectory()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

LUMIDEX_TEST_MAIN(TestVxImportWizardDso)
#include "TestVxImportWizardDso.moc"
