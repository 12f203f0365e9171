// The embedded tuning dialog offscreen, over a private documents folder:
// its form, the default taps, the auto-save file read into the record and
// written by OK, and Cancel keeping the record.

#include "TestHome.h"
#include "TestSuites.h"
#include "TuningSampleFile.h"

#include "storage/core/TuningParameterFile.h"
#include "storage/ui/KDNRawFileViewer.h"
#include "storage/ui/KDN_TunningDlg.h"
#include "storage/ui/PaThresDlg_D.h"

#include "ModalDriver.h"

#include <QAction>
#include <QListWidget>
#include <QLineEdit>
#include <QProgressBar>
#include "storage/ui/KDN_TuningSaveDlg.h"
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <cstring>

namespace {
// A page's record: every line connected (channels 10 + line), taps 5,
// tODLY 2, threshold 900.
TuningSetting PageSetting(quint32 busType, bool fullProbe, quint32 variant = 3)
{
    // Handed to a dialog by pointer, so the tests see what the dialog stores by reading their own
    // copy afterwards.
    TuningSetting s;
    // Clears the padding bytes too, as Bytes compares records with them included. Fields not set
    // below start at zero; speedLimitByte relies on that for speedLimit.
    std::memset(&s, 0, sizeof s);
    s.busType = busType;
    s.fullProbe = fullProbe ? 1 : 0;
    s.probeVariant = variant;
    // In millivolts, while the slider counts steps of 10 mV: 900 stands at slider value 90 and
    // reads "0.9 V".
    s.threshold = 900;
    // The slider counts half nanoseconds: 2 reads "1 ns", -5 reads "-2.5 ns".
    s.todlySlider = 2;
    s.blockLength = 512;
    for (int i = 0; i < TuningTapSet::kLines; ++i) {
        // A different channel for every line, so a channel that is moved to another line or
        // overwritten shows up in a comparison. The tap is the same 5 throughout: a list that
        // still shows 5 has kept the record's value.
        s.taps.line[i].channel = quint32(10 + i);
        s.taps.line[i].tap = 5;
    }
    return s;
}

// Comparing raw bytes also catches a change in a field that the test does not name. It works on
// the object representation, so both sides have to come from a record that PageSetting cleared.
QByteArray Bytes(const TuningSetting &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), int(sizeof s));
}

// The sample set cut or extended to the given number of lines. A whole set has 22: the taps first,
// then tODLY and the threshold. Later rows build damaged files by replacing text in it, such as
// "RdD3 ,16" or "Threshold ,950".
QByteArray AutoSaveText(int lines, const QByteArray &lineEnd)
{
    return TuningSampleFile::Text(lines, lineEnd);
}

// A file that cannot be opened gives the same empty array as an empty file. Callers that split the
// text read it with value(n), so a missing line becomes a failed comparison and not an access out
// of range.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The index equals the tap, as the lists hold 0 to 31 in order; -1 means that no entry is
// selected. A list with this object name has to exist.
int Index(const KDN_TunningDlg &dialog, const QString &name)
{
    return dialog.findChild<QComboBox *>(name)->currentIndex();
}

// Joins both ends into one text, such as "0..10", so one comparison checks the whole range and a
// failure prints both ends.
QString Range(const QSlider *slider)
{
    return QStringLiteral("%1..%2").arg(slider->minimum()).arg(slider->maximum());
}

// Sets the index from code, which also works on a disabled list. okWrites needs this to change
// lists that the plain probe switches off and then to see their values ignored.
void Pick(KDN_TunningDlg &dialog, const QString &name, int index)
{
    dialog.findChild<QComboBox *>(name)->setCurrentIndex(index);
}

// Runs the dialog as the page does and clicks one of its buttons.
int RunAndClick(KDN_TunningDlg &dialog, const char *button)
{
    // exec() blocks, so the click is queued first and arrives once the dialog's own event loop
    // runs. The reference captured by the lambda stays valid, since exec() returns before the
    // caller's dialog goes.
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    });
    // The result is 1 for OK and 0 for Cancel, the values of QDialog::Accepted and
    // QDialog::Rejected.
    return dialog.exec();
}
} // namespace

// Apart from the two tests that open the dialog on its own setting, a test prepares a record with
// PageSetting, gives the dialog its address, drives controls found by object name and then checks
// the record, the controls or the files. Object names are therefore part of what is tested:
// renaming a widget in the form breaks the lookups here.
class TestKDN_TunningDlg : public QObject
{
    Q_OBJECT

    QString Folder() const { return m_home.documents() + "/Zelto/QRN/Tuning"; }
    // QVERIFY and QCOMPARE return from this helper alone: a failure marks the test as failed, but
    // the calling test goes on.
    void WriteAutoSave(bool emmc, const QByteArray &bytes)
    {
        // init has removed the folder, and at this point no dialog has made it again.
        QDir().mkpath(Folder());
        QFile file(TuningAutoSavePath(emmc));
        // Opened without QIODevice::Text, so the line ends of the CR, LF and CR-LF rows reach the
        // file unchanged on every platform.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

private slots:
    // QtTest calls this before every test function and again before every data row. The dialog
    // writes default sets and auto-save files into the folder, so leftovers would upset the exact
    // file lists in okWrites, cancelWritesNothing and parameterList.
    void init() { QDir(Folder()).removeRecursively(); }
    void form();
    void linesShown_data();
    void linesShown();
    void applyDefaultTaps_data();
    void applyDefaultTaps();
    void loadAutoSave_data();
    void loadAutoSave();
    void okWrites_data();
    void okWrites();
    void cancelWritesNothing();
    void defaultTakenOnOk();
    void recordOutOfRange();
    void thresholdDacEntry_data();
    void thresholdDacEntry();
    void logEntriesOffDuringRuns();
    void rawCaptureEntryOpensTheViewer();
    void logKeepsSixHundredBlocks();
    void standAloneStartState();
    void tuningModes_data();
    void tuningModes();
    void listsPairedByName();
    void advancedSettings();
    void setAll();
    void speedLimitByte();
    void parameterList_data();
    void parameterList();
    void pressedSet_data();
    void pressedSet();
    void saveSet();

private:
    // The documents folder that Folder() builds on. As a member it exists before the first test
    // runs and lasts until the test object is destroyed.
    TestHome m_home;
};

// Checks the texts, lists and ranges that a fresh dialog shows, then the line width that it stores
// in the record. The SD record supplies most values; a second dialog on eMMC covers what depends
// on the bus.
void TestKDN_TunningDlg::form()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tuning Settings"));
    // The hint is checked as absent, so the title bar has no context help button.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QGroupBox *>("gbTrigger")->title(), QStringLiteral("Settings (SD3.0)"));
    // The dialog creates the tuning folder it keeps its files in.
    QVERIFY(QFileInfo(Folder()).isDir());
    auto *clk = dialog.findChild<QComboBox *>("cbCLK");
    // One entry for each tap from 0 to 31.
    QCOMPARE(clk->count(), 32);
    QCOMPARE(clk->itemText(0), QStringLiteral("0"));
    // A tap counts 78 ps here: 17 * 78 = 1326 and 31 * 78 = 2418. Tap 0 has no time behind its
    // number.
    QCOMPARE(clk->itemText(1), QStringLiteral("1 (78 ps)"));
    QCOMPARE(clk->itemText(17), QStringLiteral("17 (1326 ps)"));
    QCOMPARE(clk->itemText(31), QStringLiteral("31 (2418 ps)"));
    QCOMPARE(dialog.findChild<QComboBox *>("cbDS")->itemText(20), QStringLiteral("20 (1560 ps)"));
    // With the loop below this makes 20 names: four single lists and a write and a read list for
    // each of the eight data lines.
    QStringList names{"cbCLK", "cbCMD", "cbDS", "cbRESP"};
    for (int n = 0; n < 8; ++n)
        names << QStringLiteral("cbWrD%1").arg(n) << QStringLiteral("cbRdD%1").arg(n);
    for (const QString &name : names) {
        auto *box = dialog.findChild<QComboBox *>(name);
        QVERIFY2(box, qPrintable(name));
        QCOMPARE(box->count(), 32);
        // The data lists and the response show the bare number, unlike CLK and DS with their
        // picoseconds. For cbCMD just the count is checked.
        if (name.startsWith("cbWrD") || name.startsWith("cbRdD") || name == "cbRESP")
            QCOMPARE(box->itemText(17), QStringLiteral("17"));
    }
    // Each data list stands beside the label of its own line.
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->text(),
                 QStringLiteral("D%1").arg(n));
        // The numbering of the two group boxes is easy to mix up: the one ending in _2 holds the
        // read lists, the plain one the write lists.
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cbRdD%1").arg(n))->parent()->objectName(),
                 QStringLiteral("gbDelayPoints_2"));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("cbWrD%1").arg(n))->parent()->objectName(),
                 QStringLiteral("gbDelayPoints"));
    }
    // An icon whose image resource is not found would be null, so this also checks that the images
    // are built into the program.
    for (const char *name : {"pbOK", "pbCancel", "pbDefault"})
        QVERIFY2(!dialog.findChild<QPushButton *>(name)->icon().isNull(), name);
    // Both labels come from the record: tODLY 2 at half a nanosecond a step is 1 ns, and 900 mV is
    // 0.9 V.
    QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QStringLiteral("1 ns"));
    QCOMPARE(dialog.findChild<QLabel *>("label_5")->text(), QStringLiteral("0.9 V"));
    // The advanced settings widen tODLY to negative values.
    auto *todly = dialog.findChild<QSlider *>("horizontalSlider");
    // With the advanced box off the range starts at 0, so the slider holds -5 to 0. The same call
    // after the box is checked gets through.
    todly->setValue(-5);
    QCOMPARE(todly->value(), 0);
    dialog.findChild<QCheckBox *>("checkBox")->setChecked(true);
    todly->setValue(-5);
    QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QStringLiteral("-2.5 ns"));
    // 75 steps of 10 mV are 750 mV. The value lies inside the normal range too, so this line does
    // not depend on the advanced box.
    dialog.findChild<QSlider *>("horizontalSlider_2")->setValue(75);
    QCOMPARE(dialog.findChild<QLabel *>("label_5")->text(), QStringLiteral("0.75 V"));
    // The embedded dialog tunes four data lines on SD, eight on eMMC.
    QCOMPARE(setting.widthCode, quint32(TuningSetting::FourLines));
    TuningSetting emmc = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg emmcDialog(0, &emmc, nullptr);
    QCOMPARE(emmcDialog.findChild<QGroupBox *>("gbTrigger")->title(), QStringLiteral("Settings (eMMC)"));
    QCOMPARE(emmc.widthCode, quint32(TuningSetting::EightLines));
}

void TestKDN_TunningDlg::linesShown_data()
{
    QTest::addColumn<quint32>("busType");
    QTest::addColumn<bool>("fullProbe");
    QTest::addColumn<int>("lines"); // data lines shown
    QTest::addColumn<bool>("ds");
    QTest::newRow("SD, full probe") << quint32(TuningSetting::BusSd) << true << 4 << false;
    QTest::newRow("SD, plain probe") << quint32(TuningSetting::BusSd) << false << 4 << false;
    QTest::newRow("eMMC, full probe") << quint32(TuningSetting::BusEmmc) << true << 8 << true;
    QTest::newRow("eMMC, plain probe") << quint32(TuningSetting::BusEmmc) << false << 8 << true;
}

// Only the lines of the bus are shown; the write lists and the response
// are tuned only with the full probe, and an unconnected line not at all.
void TestKDN_TunningDlg::linesShown()
{
    QFETCH(quint32, busType);
    QFETCH(bool, fullProbe);
    QFETCH(int, lines);
    QFETCH(bool, ds);
    TuningSetting setting = PageSetting(busType, fullProbe);
    setting.taps.line[TuningTapSet::WrD(2)].channel = 0x10000 | 255;
    KDN_TunningDlg dialog(0, &setting, nullptr);
    dialog.show();
    // isVisible() is true only when the window and every parent are shown as well, so the checks
    // below need the window on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The DS list sits in the advanced group: shown with it.
    auto *advanced = dialog.findChild<QGroupBox *>("groupBox_3");
    // Asks whether the list would show if its group did. The group is hidden in a fresh dialog, so
    // isVisible() would be false on eMMC too and tell nothing about the bus.
    QCOMPARE(dialog.findChild<QComboBox *>("cbDS")->isVisibleTo(advanced), ds);
    QCOMPARE(dialog.findChild<QComboBox *>("cbDS")->isEnabled(), ds);
    QCOMPARE(dialog.findChild<QComboBox *>("cbRESP")->isEnabled(), fullProbe);
    QVERIFY(dialog.findChild<QComboBox *>("cbCLK")->isEnabled());
    QVERIFY(dialog.findChild<QComboBox *>("cbCMD")->isEnabled());
    for (int n = 0; n < 8; ++n) {
        auto *wr = dialog.findChild<QComboBox *>(QStringLiteral("cbWrD%1").arg(n));
        auto *rd = dialog.findChild<QComboBox *>(QStringLiteral("cbRdD%1").arg(n));
        // Visibility depends on the bus alone. With the plain probe the write lists of the bus
        // stay in view and are merely disabled.
        QCOMPARE(wr->isVisible(), n < lines);
        QCOMPARE(rd->isVisible(), n < lines);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbRdD%1").arg(n))->isVisible(), n < lines);
        // Traced for SD with the full probe: D1 has both lists on, D2 is visible but off as
        // unconnected, and D5 is hidden and off. With the plain probe D1 keeps its read list
        // alone.
        QCOMPARE(rd->isEnabled(), n < lines && n != 2);
        QCOMPARE(wr->isEnabled(), fullProbe && n < lines && n != 2);
    }
}

void TestKDN_TunningDlg::applyDefaultTaps_data()
{
    QTest::addColumn<quint32>("busType");
    QTest::addColumn<quint32>("variant");
    QTest::newRow("SD, variant 3") << quint32(TuningSetting::BusSd) << 3u;
    QTest::newRow("SD, variant 1") << quint32(TuningSetting::BusSd) << 1u;
    QTest::newRow("eMMC") << quint32(TuningSetting::BusEmmc) << 1u;
}

// ApplyDefaultTaps changes the record and the controls at once, while the Default button leaves
// the taps to OK. The expected taps come from DefaultTuningTaps, so this proves that they are
// taken over, not that the numbers are right; parameterList checks some actual numbers.
void TestKDN_TunningDlg::applyDefaultTaps()
{
    QFETCH(quint32, busType);
    QFETCH(quint32, variant);
    TuningSetting setting = PageSetting(busType, true, variant);
    // Gives the later check something to lose: assigning the whole default set would replace the
    // mode, and the channels with it. Just the taps may be copied.
    setting.taps.mode = TuningTapSet::ModeHs200;
    KDN_TunningDlg dialog(0, &setting, nullptr);
    // Taken after construction, because the constructor has already stored the line width in the
    // record.
    const TuningSetting before = setting;
    dialog.ApplyDefaultTaps();
    const TuningTapSet defaults = DefaultTuningTaps(busType, variant);
    for (int i = 0; i < TuningTapSet::kLines; ++i) {
        QCOMPARE(setting.taps.line[i].tap, defaults.line[i].tap);
        QCOMPARE(setting.taps.line[i].channel, before.taps.line[i].channel);
    }
    QCOMPARE(setting.taps.mode, quint32(TuningTapSet::ModeHs200));
    QCOMPARE(setting.todlySlider, 0);
    QCOMPARE(setting.threshold, 800);
    QCOMPARE(Index(dialog, "cbRESP"), int(defaults.line[TuningTapSet::Resp].tap));
    QCOMPARE(Index(dialog, "cbRdD2"), int(defaults.line[TuningTapSet::RdD(2)].tap));
    QCOMPARE(dialog.findChild<QLabel *>("label_5")->text(), QStringLiteral("0.8 V"));
    QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QStringLiteral("0 ns"));
    // Nothing else of the record moves.
    TuningSetting expected = before;
    // The taps were compared one by one above, so they are taken over here and the byte comparison
    // is left to cover the other fields.
    expected.taps = setting.taps;
    expected.todlySlider = 0;
    expected.threshold = 800;
    QCOMPARE(Bytes(setting), Bytes(expected));
}

void TestKDN_TunningDlg::loadAutoSave_data()
{
    QTest::addColumn<QByteArray>("sdFile"); // empty: none
    QTest::addColumn<QByteArray>("emmcFile");
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("applied");
    // 22 lines are a complete set. This one serves both buses; the row decides under which bus's
    // file name it is stored.
    const QByteArray lf = AutoSaveText(22, "\n");
    // An empty array means that the test writes no file at all, which differs from a file without
    // content.
    const QByteArray none;
    QTest::newRow("SD") << lf << none << false << false << true;
    QTest::newRow("SD, one line") << lf << none << false << true << true;
    QTest::newRow("eMMC") << none << lf << true << false << true;
    QTest::newRow("eMMC, one line") << none << lf << true << true << true;
    QTest::newRow("CR-LF") << AutoSaveText(22, "\r\n") << none << false << false << true;
    QTest::newRow("CR") << AutoSaveText(22, "\r") << none << false << false << true;
    // Lines after the 22nd are ignored, so a longer file loads like an exact one.
    QTest::newRow("long: its first 22 lines") << AutoSaveText(40, "\n") << none << false << false << true;
    QTest::newRow("long, CR-LF, one line") << AutoSaveText(40, "\r\n") << none << false << true << true;
    QTest::newRow("missing") << none << none << false << false << false;
    // SD is loaded while just the eMMC file exists: the dialog must not fall back to the other
    // bus's set.
    QTest::newRow("the other bus's file only") << none << lf << false << false << false;
    // 20 lines hold the taps but neither tODLY nor the threshold; the 21 lines of the next row
    // lack just the threshold. Both are refused, and no part of them is kept.
    QTest::newRow("short") << AutoSaveText(20, "\n") << none << false << false << false;
    QTest::newRow("short, one line") << AutoSaveText(21, "\r\n") << none << false << true << false;
    // replace() changes its object in place, so it works on a copy and leaves the shared sample
    // intact for the rows after it. One bad entry must be enough to refuse the file.
    QTest::newRow("non-numeric") << QByteArray(lf).replace("RdD3 ,16", "RdD3 ,x16") << none << false << false
                                 << false;
    QTest::newRow("non-numeric threshold")
        << QByteArray(lf).replace("Threshold ,950", "Threshold ,0.95 V") << none << false << false << false;
    // A single newline, because an empty array would mean "no file" and test the missing case a
    // second time.
    QTest::newRow("empty") << QByteArray("\n") << none << false << false << false;
}

// The auto-save file of the bus goes into the record and the controls as
// a whole, or not at all.
void TestKDN_TunningDlg::loadAutoSave()
{
    QFETCH(QByteArray, sdFile);
    QFETCH(QByteArray, emmcFile);
    QFETCH(bool, emmc);
    QFETCH(bool, oneLine);
    QFETCH(bool, applied);
    if (!sdFile.isEmpty())
        WriteAutoSave(false, sdFile);
    if (!emmcFile.isEmpty())
        WriteAutoSave(true, emmcFile);
    TuningSetting setting = PageSetting(emmc ? TuningSetting::BusEmmc : TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    // The reference for "not at all": a refused file must leave these bytes as they are.
    const TuningSetting before = setting;
    // A damaged file is reported; a missing one is not.
    if (!applied && !(emmc ? emmcFile : sdFile).isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not loaded"));
    // The message filter has to be set before this call. It also works as a check, since QtTest
    // fails a test when an announced message does not come. A missing file has no filter, as no
    // warning is expected there.
    dialog.LoadAutoSave(emmc, oneLine);
    if (!applied) {
        QCOMPARE(Bytes(setting), Bytes(before));
        // The controls must stay as well: 5 is the tap from PageSetting and 90 stands for its 900
        // mV.
        QCOMPARE(Index(dialog, "cbRdD3"), 5);
        QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider_2")->value(), 90);
        return;
    }
    // With oneLine the first line's tap serves the whole group. The sample has RdD0 at 13 and RdD3
    // at 16, so the list of RdD3 shows 13 with it and 16 without it.
    QCOMPARE(TuningSampleFile::Taps(setting), TuningSampleFile::AppliedTaps(oneLine));
    for (int i = 0; i < TuningTapSet::kLines; ++i)
        QCOMPARE(setting.taps.line[i].channel, before.taps.line[i].channel);
    // -7 lies below the slider's normal range, which starts at 0. The slider check further down
    // thus also shows that loading widens the range instead of holding the value to 0.
    QCOMPARE(setting.todlySlider, -7);
    QCOMPARE(setting.threshold, 950);
    QCOMPARE(Index(dialog, "cbCLK"), 1);
    QCOMPARE(Index(dialog, "cbRdD3"), oneLine ? 13 : 16);
    QCOMPARE(Index(dialog, "cbWrD1"), oneLine ? 3 : 4);
    QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider")->value(), -7);
    QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QStringLiteral("-3.5 ns"));
    QCOMPARE(dialog.findChild<QLabel *>("label_5")->text(), QStringLiteral("0.95 V"));
}

void TestKDN_TunningDlg::okWrites_data()
{
    QTest::addColumn<quint32>("busType");
    QTest::addColumn<bool>("fullProbe");
    QTest::addColumn<QString>("file");
    QTest::newRow("SD, full probe") << quint32(TuningSetting::BusSd) << true << "auto_save_SD30.txt";
    QTest::newRow("SD, plain probe") << quint32(TuningSetting::BusSd) << false << "auto_save_SD30.txt";
    QTest::newRow("eMMC, full probe") << quint32(TuningSetting::BusEmmc) << true << "auto_save_eMMC.txt";
    QTest::newRow("eMMC, plain probe") << quint32(TuningSetting::BusEmmc) << false << "auto_save_eMMC.txt";
}

// OK puts the taps, tODLY and threshold into the record and the bus's
// auto-save file; without the full probe CMD serves the response and each
// read list its line in both directions.
void TestKDN_TunningDlg::okWrites()
{
    // The picks below use different numbers for different lists, so a value stored under the wrong
    // line cannot pass unnoticed.
    QFETCH(quint32, busType);
    QFETCH(bool, fullProbe);
    QFETCH(QString, file);
    TuningSetting setting = PageSetting(busType, fullProbe);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    // Already contains the line width from the constructor; without it the byte comparison after
    // OK would fail.
    const TuningSetting before = setting;
    Pick(dialog, "cbCLK", 7);
    Pick(dialog, "cbCMD", 8);
    Pick(dialog, "cbRESP", 9);
    Pick(dialog, "cbWrD2", 21);
    Pick(dialog, "cbRdD1", 30);
    Pick(dialog, "cbDS", 17);
    // Has to come before the slider is moved: in the normal range -3 would be held to 0.
    dialog.findChild<QCheckBox *>("checkBox")->setChecked(true);
    dialog.findChild<QSlider *>("horizontalSlider")->setValue(-3);
    dialog.findChild<QSlider *>("horizontalSlider_2")->setValue(95);
    QCOMPARE(RunAndClick(dialog, "pbOK"), 1);

    const bool sd = busType == TuningSetting::BusSd;
    TuningSetting expected = before;
    TuningTapSet::LineEntry *line = expected.taps.line;
    // One list serves two entries: the tap picked for CLK also goes to ClkSecond. On eMMC the same
    // holds for DS and DsSecond.
    line[TuningTapSet::Clk].tap = line[TuningTapSet::ClkSecond].tap = 7;
    line[TuningTapSet::Cmd].tap = 8;
    // Without the full probe the 9 picked in the disabled response list is ignored and the
    // command's 8 is stored.
    line[TuningTapSet::Resp].tap = fullProbe ? 9 : 8;
    // On SD the DS list is off, so the 17 picked above must not reach the record, and the entries
    // keep their 5.
    if (!sd)
        line[TuningTapSet::Ds].tap = line[TuningTapSet::DsSecond].tap = 17;
    if (fullProbe) {
        line[TuningTapSet::WrD(2)].tap = 21;
        line[TuningTapSet::RdD(1)].tap = 30;
    } else {
        // With the plain probe the 30 read for D1 goes into both directions, while the 21 picked
        // in the write list of D2 is dropped.
        line[TuningTapSet::WrD(1)].tap = line[TuningTapSet::RdD(1)].tap = 30;
    }
    expected.todlySlider = -3;
    // 95 steps of 10 mV.
    expected.threshold = 950;
    // The speed-limit box starts checked.
    expected.speedLimit = 1;
    QCOMPARE(Bytes(setting), Bytes(expected));

    const QString path = Folder() + "/" + file;
    TuningParameters written;
    TuningParameterFile reader;
    // The file is checked twice: reading it back proves the values, and the raw lines below fix
    // the written form, which a tolerant reader would not notice.
    QVERIFY2(reader.Read(path, written), qPrintable(reader.ErrorString()));
    QCOMPARE(written.value, TuningParameters::FromSetting(expected).value);
    // Splitting at LF alone leaves a CR at the end of a CR-LF line, so these comparisons also
    // require plain LF line ends.
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    QCOMPARE(lines.value(0), QByteArray("CLK  ,7"));
    QCOMPARE(lines.value(20), QByteArray("tODLY ,-3"));
    QCOMPARE(lines.value(21), QByteArray("Threshold ,950"));
    // Beside the bus's default sets the auto-save file alone is written.
    QStringList files = sd ? QStringList{"SD3Probe_Default.txt", "SD4Probe_Default.txt"}
                           : QStringList{"eMMC_Default.txt"};
    files << file;
    // Puts the expected names in the folder listing's order. Compared by character code,
    // "auto_save" would come after "SD3Probe", as capitals sort before small letters.
    files.sort(Qt::CaseInsensitive);
    QCOMPARE(QDir(Folder()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), files);
}

// Cancel, even after Default, leaves the record and the folder as they
// were, and the controls show the record again.
void TestKDN_TunningDlg::cancelWritesNothing()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    // Bytes, not a copy of the record: the whole record has to be the same after Cancel.
    const QByteArray before = Bytes(setting);
    Pick(dialog, "cbCLK", 7);
    Pick(dialog, "cbRdD0", 30);
    dialog.findChild<QSlider *>("horizontalSlider")->setValue(-3);
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbDefault"), Qt::LeftButton);
    // Default has replaced the picked 30 with the default tap. Cancel thus has both a pick and a
    // default to undo.
    QCOMPARE(Index(dialog, "cbRdD0"), 11);
    QCOMPARE(RunAndClick(dialog, "pbCancel"), 0);
    QCOMPARE(Bytes(setting), before);
    // The default sets come from opening the dialog. An auto-save file in this list would mean
    // that Cancel had saved.
    QCOMPARE(QDir(Folder()).entryList(QDir::Files, QDir::Name),
             (QStringList{"SD3Probe_Default.txt", "SD4Probe_Default.txt"}));
    // Cancel reloads the controls from the record, so the same dialog object can be opened again
    // without showing the dropped picks.
    QCOMPARE(Index(dialog, "cbCLK"), 5);
    QCOMPARE(Index(dialog, "cbRdD0"), 5);
    QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider")->value(), 2);
}

// Default shows the default taps; OK takes them, on lines without a list
// too.
void TestKDN_TunningDlg::defaultTakenOnOk()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, false, 1);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbDefault"), Qt::LeftButton);
    // Default changed the lists and nothing in the record's taps; until OK the response keeps its
    // 5.
    QCOMPARE(setting.taps.line[TuningTapSet::Resp].tap, 5u);
    QCOMPARE(RunAndClick(dialog, "pbOK"), 1);
    const TuningTapSet defaults = DefaultTuningTaps(TuningSetting::BusSd, 1);
    // Without the full probe each data line takes its read tap both ways,
    // the response the command's tap.
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(setting.taps.line[TuningTapSet::RdD(n)].tap, defaults.line[TuningTapSet::RdD(n)].tap);
        // D2 has a list on SD, so its write entry takes the default read tap. D5 has none and
        // takes the default of its own write entry.
        QCOMPARE(setting.taps.line[TuningTapSet::WrD(n)].tap,
                 n < 4 ? defaults.line[TuningTapSet::RdD(n)].tap : defaults.line[TuningTapSet::WrD(n)].tap);
    }
    QCOMPARE(setting.taps.line[TuningTapSet::Resp].tap, defaults.line[TuningTapSet::Cmd].tap);
    // In okWrites OK leaves DS alone on SD. After Default it stores the default here, though the
    // bus offers no DS list.
    QCOMPARE(setting.taps.line[TuningTapSet::Ds].tap, defaults.line[TuningTapSet::Ds].tap);
    QCOMPARE(setting.threshold, 800);
    QCOMPARE(setting.todlySlider, 0);
}

// A record holding values no control can show: tODLY and threshold take
// their defaults, a tap outside 0-31 stays as it is.
void TestKDN_TunningDlg::recordOutOfRange()
{
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    // Outside the wide range of -25 to 25 too, so opening the advanced settings would not help.
    // The same goes for 300 mV, as the wide range begins at 600.
    setting.todlySlider = 40;
    setting.threshold = 300;
    setting.taps.line[TuningTapSet::RdD(4)].tap = 40;
    KDN_TunningDlg dialog(0, &setting, nullptr);
    QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider")->value(), 0);
    QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider_2")->value(), 80);
    // Tap 40 has no entry among 0 to 31, so nothing is selected.
    QCOMPARE(Index(dialog, "cbRdD4"), -1);
    QCOMPARE(RunAndClick(dialog, "pbOK"), 1);
    QCOMPARE(setting.todlySlider, 0);
    QCOMPARE(setting.threshold, 800);
    // The index -1 means "leave the entry alone". Stored as an unsigned tap it would turn into
    // 4294967295.
    QCOMPARE(setting.taps.line[TuningTapSet::RdD(4)].tap, 40u);
    QCOMPARE(setting.taps.line[TuningTapSet::RdD(3)].tap, 5u);
}

// The log's "Threshold DAC value..." entry: the dialog opens on the
// threshold's DAC code (20 mV a step) and OK sets the threshold to 20 mV
// times the chosen value, held to the slider's range; Cancel keeps it.
void TestKDN_TunningDlg::thresholdDacEntry_data()
{
    QTest::addColumn<int>("dac");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("threshold");
    // 42 * 20 mV = 840 mV, inside the normal range of 750 to 1000 mV.
    QTest::newRow("in range") << 42 << true << 840;
    // 200 * 20 mV = 4000 mV, held to the slider's upper end of 1000 mV. In the next row 10 * 20 mV
    // = 200 mV is raised to 750 mV.
    QTest::newRow("above the slider") << 200 << true << 1000;
    QTest::newRow("below the slider") << 10 << true << 750;
    QTest::newRow("cancel") << 42 << false << 900;
}

void TestKDN_TunningDlg::thresholdDacEntry()
{
    QFETCH(int, dac);
    QFETCH(bool, ok);
    QFETCH(int, threshold);
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *action = dialog.findChild<QAction *>("actThresholdDac");
    QCOMPARE(action->text(), QString("Threshold DAC value..."));
    int opened = 0;
    // Set up before the action is triggered, since the box runs modally and the test gets control
    // back once the box has closed.
    onNextModalOf<PaThresDlg_D>([&](PaThresDlg_D *d) {
        // Read before the slider moves, as it is the code that the box opened with.
        opened = d->Code();
        d->findChild<QSlider *>("horizontalSlider")->setValue(dac);
        d->findChild<QPushButton *>(ok ? "pbOK" : "pbCancel")->click();
    });
    action->trigger();
    // 10000 + 45, where 45 is 900 mV / 20 mV. The lambda sets it in the cancel row too, so a box
    // that did not open would leave 0 and fail here.
    QCOMPARE(opened, 10045);
    QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider_2")->value() * 10, threshold);
    // Clicked without running the dialog, as the OK handler is all that is needed. In the cancel
    // row OK stores the old 900.
    dialog.findChild<QPushButton *>("pbOK")->click();
    QCOMPARE(int(setting.threshold), threshold);
}

void TestKDN_TunningDlg::logEntriesOffDuringRuns()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, false);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *threshold = dialog.findChild<QAction *>("actThresholdDac");
    auto *raw = dialog.findChild<QAction *>("actRawCapture");
    QVERIFY(threshold->isEnabled() && raw->isEnabled());
    dialog.SetRunning(true);
    QVERIFY(!threshold->isEnabled() && !raw->isEnabled());
    // A disabled action does not trigger; the slots refuse as well.
    QMetaObject::invokeMethod(&dialog, "on_actThresholdDac_triggered");
    // Calls the slot by name and so passes by the disabled action. The slot's own check of the
    // running state is what keeps the box and the viewer from opening.
    QMetaObject::invokeMethod(&dialog, "on_actRawCapture_triggered");
    QVERIFY(dialog.findChildren<KDNRawFileViewer *>().isEmpty());
    dialog.SetRunning(false);
    QVERIFY(threshold->isEnabled() && raw->isEnabled());
}

// "Raw capture..." shows the working directory's TuningData.bin; without
// one the viewer opens empty and says so, and it goes when closed.
void TestKDN_TunningDlg::rawCaptureEntryOpensTheViewer()
{
    // An empty directory, so it is certain that no TuningData.bin lies where the viewer looks.
    QTemporaryDir work;
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *raw = dialog.findChild<QAction *>("actRawCapture");
    QCOMPARE(raw->text(), QString("Raw capture..."));
    raw->trigger();
    // Restored before the checks that follow, since a failing one returns at once, and later tests
    // must not run in a directory that is about to be removed.
    QDir::setCurrent(old);
    // The guarded pointer turns null when the viewer is destroyed, so the last check can ask about
    // it without touching a dead object.
    QPointer<KDNRawFileViewer> viewer = dialog.findChild<KDNRawFileViewer *>();
    QVERIFY(viewer && viewer->isVisible());
    QVERIFY(viewer->Message().startsWith("Cannot open TuningData.bin"));
    viewer->reject();
    // Waits in the event loop, because the viewer may be destroyed some time after reject()
    // returns.
    QTRY_VERIFY(viewer.isNull());
}

void TestKDN_TunningDlg::logKeepsSixHundredBlocks()
{
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *log = dialog.findChild<QTextEdit *>("InfoEdit");
    QVERIFY(log->isReadOnly() && !log->acceptDrops());
    // More lines than the log keeps. 650 - 600 = 50 go from the top, so the oldest line left is
    // the one numbered 50.
    for (int i = 0; i < 650; ++i)
        log->append(QString::number(i));
    QCOMPARE(log->document()->blockCount(), 600);
    QVERIFY(log->toPlainText().startsWith("50\n"));
}

// The stand-alone form as a PA page opens it: its own eMMC HS400 setting
// on the full probe, idle, with the speed limit on in the box and the
// record alike.
void TestKDN_TunningDlg::standAloneStartState()
{
    KDN_TunningDlg dialog(0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.findChild<QGroupBox *>("gbTrigger")->title(), QStringLiteral("Settings (eMMC)"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // These taps belong to the dialog's own setting, as no record is passed in. They differ from
    // the 5 of PageSetting.
    QCOMPARE(Index(dialog, "cbCLK"), 16);
    QCOMPARE(Index(dialog, "cbCMD"), 8);
    QCOMPARE(Index(dialog, "cbRESP"), 8);
    QCOMPARE(Index(dialog, "cbDS"), 16);
    QCOMPARE(Index(dialog, "cbRdD5"), 0);
    QCOMPARE(Index(dialog, "cbTrigCount"), 0);
    auto *count = dialog.findChild<QComboBox *>("cbTrigCount");
    QCOMPARE(count->count(), 4);
    QCOMPARE(count->itemText(3), QStringLiteral("256 times"));
    for (const char *name : {"cbSetRdAll", "cbSetWrAll"})
        QCOMPARE(dialog.findChild<QComboBox *>(name)->count(), 32);

    auto *start = dialog.findChild<QPushButton *>("pbStart");
    auto *stop = dialog.findChild<QPushButton *>("pbStop");
    // The two buttons carry an icon and no text, so the tool tips are what names them.
    QVERIFY(start->text().isEmpty() && stop->text().isEmpty());
    QVERIFY(!start->icon().isNull() && !stop->icon().isNull());
    QCOMPARE(start->toolTip(), QStringLiteral("Run"));
    QCOMPARE(stop->toolTip(), QStringLiteral("Stop"));
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    auto *progress = dialog.findChild<QProgressBar *>("progressBar");
    // The window is on screen here, so a false isVisible() says something about the bar itself.
    // The same goes for the advanced group below.
    QVERIFY(!progress->isVisible());
    QCOMPARE(progress->value(), 0);
    QVERIFY(!dialog.findChild<QPushButton *>("pbDelete")->isEnabled());
    QVERIFY(dialog.findChild<QCheckBox *>("m_cbAutoParam")->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>("cbSpeedLimit")->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>("checkBox")->isChecked());
    QVERIFY(!dialog.findChild<QGroupBox *>("groupBox_3")->isVisible());
    // The speed limit's caption breaks after "data ".
    QCOMPARE(dialog.findChild<QCheckBox *>("cbSpeedLimit")->text().split('\n'),
             (QStringList{"Ignore data ", "(when CLK freq. < 150 MHz)"}));
    for (const char *name : {"pbSetRdAll", "pbSetWrAll", "pbSaveAs"})
        QVERIFY2(dialog.findChild<QPushButton *>(name)->styleSheet().startsWith(
                     "QPushButton{border: none; background-color: rgb(175, 200, 200);}"),
                 name);
    for (const char *name : {"pbSaveAs", "pbDelete", "pbResume", "pbDefault", "pbOK", "pbCancel"})
        QVERIFY2(!dialog.findChild<QPushButton *>(name)->icon().isNull(), name);
    QVERIFY(dialog.findChild<QTextEdit *>("InfoEdit")->toPlainText().isEmpty());
}

void TestKDN_TunningDlg::tuningModes_data()
{
    QTest::addColumn<quint32>("busType");
    QTest::addColumn<bool>("fullProbe");
    QTest::addColumn<QStringList>("modes");
    // The command response and the write modes appear with the full probe alone, matching the
    // lists that linesShown expects to be enabled.
    QTest::newRow("eMMC, full probe") << quint32(TuningSetting::BusEmmc) << true
                                      << QStringList{"Read data in HS200", "Read data in HS400",
                                                     "Any CMD to tune RESP.", "Write data in HS200",
                                                     "Write data in HS400"};
    QTest::newRow("eMMC, plain probe") << quint32(TuningSetting::BusEmmc) << false
                                       << QStringList{"Read data in HS200", "Read data in HS400"};
    QTest::newRow("SD, full probe")
        << quint32(TuningSetting::BusSd) << true
        << QStringList{"Read data in UHS-I", "Any CMD to tune RESP.", "Write data in UHS-I"};
    QTest::newRow("SD, plain probe") << quint32(TuningSetting::BusSd) << false
                                     << QStringList{"Read data in UHS-I"};
}

// What can be tuned follows the bus and the probe.
void TestKDN_TunningDlg::tuningModes()
{
    QFETCH(quint32, busType);
    QFETCH(bool, fullProbe);
    QFETCH(QStringList, modes);
    TuningSetting setting = PageSetting(busType, fullProbe);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *box = dialog.findChild<QComboBox *>("cbTrigCmd");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Compares the order as well as the texts, since the chosen mode is known by its position in
    // the list.
    QCOMPARE(items, modes);
    QCOMPARE(box->currentIndex(), 0);
}

// The read group makes its lists out of line order: each list still
// stands in its own line's row, beside the label of its number, the rows
// from D0 down.
void TestKDN_TunningDlg::listsPairedByName()
{
    KDN_TunningDlg dialog(0);
    for (const QString group : {"Rd", "Wr"}) {
        // Starts above the first row for each group, so D0 passes and every further list must lie
        // lower than the one before.
        int lastRow = -1;
        for (int n = 0; n < 8; ++n) {
            auto *label = dialog.findChild<QLabel *>(QStringLiteral("lb%1D%2").arg(group).arg(n));
            auto *box = dialog.findChild<QComboBox *>(QStringLiteral("cb%1D%2").arg(group).arg(n));
            QCOMPARE(label->text(), QStringLiteral("D%1").arg(n));
            // geometry() counts from the parent's corner, so the position checks below mean
            // something only when label and list share a parent.
            QCOMPARE(label->parent(), box->parent());
            QCOMPARE(label->geometry().center().y(), box->geometry().center().y());
            QVERIFY(label->geometry().right() < box->geometry().left());
            QVERIFY(box->geometry().top() > lastRow);
            lastRow = box->geometry().top();
        }
    }
    // Picking a tap in D3's list sets read line 3 (entry RdD3), nothing else.
    Pick(dialog, "cbRdD3", 21);
    // The dialog's own setting starts with read taps of 0, so any entry other than RdD3 that
    // changed would stand out.
    QCOMPARE(RunAndClick(dialog, "pbOK"), 1);
    for (int n = 0; n < 8; ++n)
        QCOMPARE(dialog.Setting().taps.line[TuningTapSet::RdD(n)].tap, n == 3 ? 21u : 0u);
}

// "Advance settings" shows the timing group and widens both sliders; a
// record whose values only the wide ranges hold opens them.
void TestKDN_TunningDlg::advancedSettings()
{
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *advanced = dialog.findChild<QCheckBox *>("checkBox");
    auto *todly = dialog.findChild<QSlider *>("horizontalSlider");
    auto *threshold = dialog.findChild<QSlider *>("horizontalSlider_2");
    auto *group = dialog.findChild<QGroupBox *>("groupBox_3");
    QVERIFY(!advanced->isChecked() && !group->isVisible());
    // Half nanoseconds: 0 to 5 ns normally and -12.5 to 12.5 ns when widened. The threshold goes
    // from 750..1000 mV to 600..1100 mV.
    QCOMPARE(Range(todly), QStringLiteral("0..10"));
    QCOMPARE(Range(threshold), QStringLiteral("75..100"));
    advanced->setChecked(true);
    QVERIFY(group->isVisible());
    QCOMPARE(Range(todly), QStringLiteral("-25..25"));
    QCOMPARE(Range(threshold), QStringLiteral("60..110"));
    advanced->setChecked(false);
    QVERIFY(!group->isVisible());
    QCOMPARE(todly->maximum(), 10);

    // In each pair one value needs the wide range: -4 lies below 0, 1050 mV above 1000 and 12
    // above 10. The other value fits the normal range, so either slider alone must open the
    // settings.
    for (const auto &values : {QPair<int, int>(-4, 900), QPair<int, int>(2, 1050), QPair<int, int>(12, 800)}) {
        TuningSetting wide = PageSetting(TuningSetting::BusEmmc, true);
        wide.todlySlider = values.first;
        wide.threshold = values.second;
        KDN_TunningDlg opened(0, &wide, nullptr);
        // The constructor checks the box itself. The ranges have to be wide before the values are
        // set, or -4 would become 0 and OK would write that back.
        QVERIFY(opened.findChild<QCheckBox *>("checkBox")->isChecked());
        QCOMPARE(opened.findChild<QSlider *>("horizontalSlider")->value(), values.first);
        QCOMPARE(opened.findChild<QSlider *>("horizontalSlider_2")->value() * 10, values.second);
        QCOMPARE(RunAndClick(opened, "pbOK"), 1);
        QCOMPARE(wide.todlySlider, values.first);
        QCOMPARE(wide.threshold, values.second);
    }
}

// "Fill in all fields" sets every list of its group that is on.
void TestKDN_TunningDlg::setAll()
{
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    setting.taps.line[TuningTapSet::WrD(2)].channel = 255;
    KDN_TunningDlg dialog(0, &setting, nullptr);
    Pick(dialog, "cbSetRdAll", 9);
    Pick(dialog, "cbSetWrAll", 27);
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbSetRdAll"), Qt::LeftButton);
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(Index(dialog, QStringLiteral("cbRdD%1").arg(n)), n == 2 ? 5 : 9);
        QCOMPARE(Index(dialog, QStringLiteral("cbWrD%1").arg(n)), 5);
    }
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbSetWrAll"), Qt::LeftButton);
    for (int n = 0; n < 8; ++n)
        QCOMPARE(Index(dialog, QStringLiteral("cbWrD%1").arg(n)), n == 2 ? 5 : 27);
}

// The speed-limit box starts checked and the record takes its state (OK,
// a toggle, a run); opening the dialog leaves the record's byte alone.
// Default checks it again.
void TestKDN_TunningDlg::speedLimitByte()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    // The box is checked while the byte is still 0. The two may differ until a toggle, Default or
    // OK writes the byte.
    QCOMPARE(setting.speedLimit, quint8(0));
    auto *limit = dialog.findChild<QCheckBox *>("cbSpeedLimit");
    auto *autoShift = dialog.findChild<QCheckBox *>("m_cbAutoParam");
    QVERIFY(limit->isChecked());
    limit->setChecked(false);
    // Switched off, like the limit, so that the check after Default shows a change and not the
    // starting state.
    autoShift->setChecked(false);
    QCOMPARE(setting.speedLimit, quint8(0));
    limit->setChecked(true);
    // The byte was 0 from the start, so this first change to 1 is the proof that a toggle writes
    // it at once.
    QCOMPARE(setting.speedLimit, quint8(1));
    limit->setChecked(false);
    Pick(dialog, "cbTrigCount", 2);
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbDefault"), Qt::LeftButton);
    QVERIFY(limit->isChecked() && autoShift->isChecked());
    // The limit reaches the record with the Default click itself, while the taps wait for OK, as
    // defaultTakenOnOk shows.
    QCOMPARE(setting.speedLimit, quint8(1));
    QCOMPARE(Index(dialog, "cbTrigCount"), 0);

    TuningSetting untouched = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg opened(0, &untouched, nullptr);
    // The box is not touched here: OK alone must bring the checked state into the byte.
    QCOMPARE(RunAndClick(opened, "pbOK"), 1);
    QCOMPARE(untouched.speedLimit, quint8(1));
}

void TestKDN_TunningDlg::parameterList_data()
{
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<QStringList>("listed");
    // Sorted without regard to case: by character code "B_mine.txt" would come before
    // "a_mine.txt".
    QTest::newRow("SD") << false
                        << QStringList{"a_mine.txt", "B_mine.txt", "SD3Probe_Default.txt", "SD4Probe_Default.txt"};
    QTest::newRow("eMMC") << true << QStringList{"a_mine.txt", "B_mine.txt", "eMMC_Default.txt"};
}

// The folder offers the bus's default sets (written when missing, the
// other bus's removed) and the user's sets by name, never the auto-save
// files.
void TestKDN_TunningDlg::parameterList()
{
    QFETCH(bool, emmc);
    QFETCH(QStringList, listed);
    QDir().mkpath(Folder());
    // Puts down every kind of file at once, with the same sample text in each, so a file that the
    // dialog writes itself can be told by its content.
    for (const char *name : {"B_mine.txt", "a_mine.txt", "auto_save_eMMC.txt", "auto_save_SD30.txt",
                             "eMMC_Default.txt", "SD3Probe_Default.txt", "SD4Probe_Default.txt"}) {
        // A user's own default file of this bus stays as it is.
        QFile file(Folder() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AutoSaveText(22, "\n"));
    }
    // Removes one default set of the tested bus to make the dialog write it. On SD the second set
    // stays and must survive with its sample text.
    QFile::remove(Folder() + (emmc ? "/eMMC_Default.txt" : "/SD3Probe_Default.txt"));
    TuningSetting setting = PageSetting(emmc ? TuningSetting::BusEmmc : TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    auto *list = dialog.findChild<QListWidget *>("listwidgetPara");
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    QCOMPARE(items, listed);
    const QString written = Folder() + (emmc ? "/eMMC_Default.txt" : "/SD3Probe_Default.txt");
    const QList<QByteArray> lines = ReadFile(written).split('\n');
    // The sample has CLK at 1 and RdD0 at 13, so 16 or 0 here and 19 or 23 below can come only
    // from a newly written default set.
    QCOMPARE(lines.value(0), emmc ? QByteArray("CLK  ,16") : QByteArray("CLK  ,0"));
    QCOMPARE(lines.value(11), emmc ? QByteArray("RESP ,15") : QByteArray("RESP ,20"));
    QCOMPARE(lines.value(12), emmc ? QByteArray("RdD0 ,19") : QByteArray("RdD0 ,23"));
    QCOMPARE(lines.value(21), QByteArray("Threshold ,800"));
    if (!emmc)
        QCOMPARE(ReadFile(Folder() + "/SD4Probe_Default.txt"), AutoSaveText(22, "\n"));
    QVERIFY(!dialog.findChild<QPushButton *>("pbDelete")->isEnabled());
}

void TestKDN_TunningDlg::pressedSet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text"); // empty: the default file as written
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<QString>("refusal");
    const QByteArray sample = AutoSaveText(22, "\r\n");
    QTest::newRow("default set") << "eMMC_Default.txt" << QByteArray() << true << false << QString();
    QTest::newRow("user set, CR-LF") << "mine.txt" << sample << true << true << QString();
    QTest::newRow("tap outside 0-31") << "bad tap.txt" << QByteArray(sample).replace("WrD2 ,5", "WrD2 ,40")
                                      << false << true << "Line 5";
    QTest::newRow("tap not a number") << "words.txt" << QByteArray(sample).replace("RdD0 ,13", "RdD0 ,ab")
                                      << false << true << "Line 13";
    QTest::newRow("short") << "short.txt" << AutoSaveText(12, "\n") << false << true << "12 of the 22 lines";
}

// Pressing a set shows it in the controls (OK takes it); a set the
// instrument cannot take is refused whole, naming its line; only the
// user's sets can be deleted.
void TestKDN_TunningDlg::pressedSet()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    QFETCH(bool, deletable);
    QFETCH(QString, refusal);
    QDir().mkpath(Folder());
    // The list is filled when the dialog is constructed, so the file has to exist before that. For
    // the default set nothing is written here, as the dialog makes it.
    if (!text.isEmpty()) {
        QFile file(Folder() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TuningSetting setting = PageSetting(TuningSetting::BusEmmc, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    dialog.show();
    // The item's rectangle is used as the place to press, so the list must be laid out on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QByteArray before = Bytes(setting);
    auto *list = dialog.findChild<QListWidget *>("listwidgetPara");
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    auto *del = dialog.findChild<QPushButton *>("pbDelete");
    QVERIFY(!del->isEnabled());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    QCOMPARE(del->isEnabled(), deletable);
    // Nothing goes into the record before OK.
    QCOMPARE(Bytes(setting), before);
    const QString log = dialog.findChild<QTextEdit *>("InfoEdit")->toPlainText();
    if (loads) {
        // A set that loads says nothing; the log is for refusals.
        QVERIFY2(log.isEmpty(), qPrintable(log));
        // Tells the two sources apart: the default set has CLK 16 and RdD3 19, the sample 1 and
        // 16. A 5 would mean that nothing was loaded.
        QCOMPARE(Index(dialog, "cbCLK"), text.isEmpty() ? 16 : 1);
        QCOMPARE(Index(dialog, "cbRdD3"), text.isEmpty() ? 19 : 16);
        QCOMPARE(dialog.findChild<QSlider *>("horizontalSlider")->value(), text.isEmpty() ? 0 : -7);
        QCOMPARE(RunAndClick(dialog, "pbOK"), 1);
        QCOMPARE(setting.taps.line[TuningTapSet::RdD(3)].tap, text.isEmpty() ? 19u : 16u);
    } else {
        QVERIFY2(log.contains(refusal), qPrintable(log));
        QVERIFY2(log.contains(name), qPrintable(log));
        // Refused whole: the entries before the bad line must not show either, so CLK keeps the
        // record's 5.
        QCOMPARE(Index(dialog, "cbCLK"), 5);
        QCOMPARE(Index(dialog, "cbRdD3"), 5);
    }
    // A refused set of the user can still be deleted, so the damaged files pass through the steps
    // below as well.
    if (!deletable)
        return;
    // No answer to a message box is prepared, as the file is expected to go with the click.
    QTest::mouseClick(del, Qt::LeftButton);
    QVERIFY(!QFile::exists(Folder() + "/" + name));
    QVERIFY(list->findItems(name, Qt::MatchExactly).isEmpty());
    QVERIFY(!del->isEnabled());
}

// Save names the set in the save dialog and writes the controls into it;
// the list shows it at once.
void TestKDN_TunningDlg::saveSet()
{
    TuningSetting setting = PageSetting(TuningSetting::BusSd, true);
    KDN_TunningDlg dialog(0, &setting, nullptr);
    Pick(dialog, "cbCLK", 7);
    Pick(dialog, "cbRdD2", 29);
    QString proposed;
    // Has to be in place before the click on Save, which returns after the modal save dialog has
    // closed.
    onNextModalOf<KDN_TuningSaveDlg>([&](KDN_TuningSaveDlg *save) {
        auto *name = save->findChild<QLineEdit *>("leFileName");
        // Read before the name is replaced. It is made from the bus and the threshold of 900 mV.
        proposed = name->text();
        // Given without an ending; the save dialog adds ".txt", as the path read below shows.
        name->setText("bench A");
        save->findChild<QPushButton *>("pbOK")->click();
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>("pbSaveAs"), Qt::LeftButton);
    QCOMPARE(proposed, QStringLiteral("SD3_Vth900mV_untitled"));
    TuningParameters saved;
    TuningParameterFile reader;
    QVERIFY2(reader.Read(Folder() + "/bench A.txt", saved), qPrintable(reader.ErrorString()));
    // 7 comes from the list, while the record still has 5: what is saved is what the controls
    // show.
    QCOMPARE(saved.value[TuningParameters::Clk], 7);
    // The read entries follow one another, so RdD0 + 2 is the entry of D2.
    QCOMPARE(saved.value[TuningParameters::RdD0 + 2], 29);
    QCOMPARE(saved.value[TuningParameters::Threshold], 900);
    QCOMPARE(dialog.findChild<QListWidget *>("listwidgetPara")->findItems("bench A.txt", Qt::MatchExactly).size(),
             1);
    // The record waits for OK.
    QCOMPARE(setting.taps.line[TuningTapSet::Clk].tap, 5u);
}

// The moc output has to be included after this, because the class with Q_OBJECT is declared in
// this source file and not in a header.
LUMIDEX_TEST_MAIN(TestKDN_TunningDlg)
#include "TestKDN_TunningDlg.moc"
