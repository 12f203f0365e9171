// Tuning runs of the dialog on the stand-in's "tune" host: what the log
// says, the taps the lists take (red where they moved), the automatic
// retune over tODLY and the threshold, the response sweep, the SD page's
// lines and errors, the slow clock, a host that never answers, Stop's
// question and Start without an instrument.

#include "DeviceBindingFixture.h"
#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TuningRunSettings.h"

#include "device/core/DeviceLib.h"
#include "storage/core/KDN_TunningCaptureThread.h"
#include "storage/core/TuningParameterFile.h"
#include "storage/ui/KDN_TunningDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const char *const kHs200 = "tune HOST bus=emmc clock=400000,200000000@2 enter=hs200 width=8 transfer=read blocks=1 "
                           "eye=\"DAT*=6-22; RdD7=9-20; RESP=4-26\"";
const char *const kSdRead = "tune HOST bus=sd clock=400000,200000000@2 enter=sdr104 width=4 transfer=read blocks=1 "
                            "eye=\"DAT*=6-22; RESP=4-26\"";

QString Log(const KDN_TunningDlg &dialog)
{
    return dialog.findChild<QTextEdit *>(QStringLiteral("InfoEdit"))->toPlainText();
}

// The colour of the first log line holding text; invalid without one.
QColor LineColour(const KDN_TunningDlg &dialog, const QString &text)
{
    const QTextDocument *document = dialog.findChild<QTextEdit *>(QStringLiteral("InfoEdit"))->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.text().contains(text))
            continue;
        const QTextBlock::iterator it = block.begin();
        return it.atEnd() ? QColor() : it.fragment().charFormat().foreground().color();
    }
    return QColor();
}

QComboBox *Box(const KDN_TunningDlg &dialog, const QString &name)
{
    return dialog.findChild<QComboBox *>(name);
}

QColor TextColour(const QComboBox *box)
{
    return box->palette().color(QPalette::ButtonText);
}

void Click(KDN_TunningDlg &dialog, const char *button)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

bool RunDone(const KDN_TunningDlg &dialog)
{
    return dialog.CaptureThread() == nullptr && !dialog.IsRunning();
}

} // namespace

class TestKDN_TunningDlgRuns : public QObject
{
    Q_OBJECT

    StandInControl standIn;
    std::unique_ptr<TestHome> m_home;
    int m_slot = DeviceLib::kNoSlot;

    // The instrument with the traffic, connected to a slot.
    bool Connect(const QString &traffic)
    {
        DeviceBindingFixture::Restore(standIn);
        if (!standIn.configure(QStringLiteral("[device]\nmodel = 320\n")) || !standIn.setTraffic(traffic) ||
            !DeviceLib::Load())
            return false;
        m_slot = DeviceLib::kNoSlot;
        return DeviceLib::ConnectDevice(&m_slot, 0, 320, DeviceLib::ProductLine());
    }

    // Starts the dialog's sweep in the tuning mode and waits until it (and
    // every retune) is done.
    static bool Sweep(KDN_TunningDlg &dialog, int mode, int timeoutMs = 60000)
    {
        Box(dialog, QStringLiteral("cbTrigCmd"))->setCurrentIndex(mode);
        Click(dialog, "pbStart");
        QElapsedTimer waited;
        waited.start();
        while (!RunDone(dialog) && waited.elapsed() < timeoutMs)
            QTest::qWait(5);
        return RunDone(dialog);
    }

    static void Prepare(KDN_TunningDlg &dialog, bool autoRetune)
    {
        dialog.SetCapturePollMs(0);
        dialog.findChild<QCheckBox *>(QStringLiteral("m_cbAutoParam"))->setChecked(autoRetune);
    }

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void init()
    {
        m_home.reset();
        m_home.reset(new TestHome);
    }
    void cleanup() { DeviceBindingFixture::Restore(standIn); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void hs200Read();
    void retune_data();
    void retune();
    void responseSweep();
    void sdPage_data();
    void sdPage();
    void slowClock_data();
    void slowClock();
    void hostSilent();
    void stopQuestion_data();
    void stopQuestion();
    void closeStopsTheRun();
    void stopOnAnEndlessDevice();
    void startWithoutInstrument_data();
    void startWithoutInstrument();
};

// The stand-alone form's HS200 read sweep: the host's start in the log,
// a line per data line, the taps in the lists; a second run that finds
// the same taps leaves them black.
void TestKDN_TunningDlgRuns::hs200Read()
{
    QVERIFY2(Connect(QString::fromLatin1(kHs200)), qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(Sweep(dialog, 0));
    const QString log = Log(dialog);
    for (const char *line : {"> Set current mode in HS200.", "> Tuning started.", ": Enter HS200 mode.",
                             ": In 8 bit SDR mode.", ": Frequency: 200 MHz.", ": Count of data block: 1 ",
                             ": Count of data block: 32 ", "> Tuning stopped.", "> Tuning result.",
                             "> Read DAT0 range: 6 to 22 1326 ps. ......OK",
                             "> Read DAT6 range: 6 to 22 1326 ps. ......OK",
                             "> Read DAT7 range: 9 to 20 936 ps. ......(need to change tODLY.)",
                             "> Recommend to re-tune with different parameters."})
        QVERIFY2(log.contains(QLatin1String(line)), qPrintable(QStringLiteral("%1 missing in\n%2").arg(line, log)));
    QVERIFY(!log.contains(QLatin1String("Tuning succeed.")));
    QVERIFY(!log.contains(QLatin1String("Error")));
    QCOMPARE(LineColour(dialog, "Read DAT0 range"), QColor(0, 128, 0));
    QCOMPARE(LineColour(dialog, "Frequency: 200 MHz."), QColor(204, 153, 255));
    QCOMPARE(LineColour(dialog, "Count of data block: 1 "), QColor(0, 0, 0));
    QCOMPARE(LineColour(dialog, "Recommend to re-tune"), QColor(225, 51, 51));
    auto *progress = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(progress->isHidden());
    // The stand-alone data taps were 0: every read list moved and is red.
    for (int n = 0; n < 7; ++n) {
        QComboBox *box = Box(dialog, QStringLiteral("cbRdD%1").arg(n));
        QCOMPARE(box->currentIndex(), 14);
        QCOMPARE(TextColour(box), QColor(255, 0, 0));
    }
    QCOMPARE(TextColour(Box(dialog, QStringLiteral("cbWrD0"))), QColor(0, 0, 0));
    // The record keeps its taps until OK.
    QCOMPARE(dialog.Setting().taps.line[TuningTapSet::RdD(0)].tap, 0u);
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pbStart"))->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pbStop"))->isEnabled());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pbDelete"))->isEnabled());

    const QString folder = qEnvironmentVariable("LUMIDEX_SCREENS_DIR", QStringLiteral(LUMIDEX_SCREENS_DIR));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/tuning-run.png")));

    QVERIFY(Sweep(dialog, 0));
    for (int n = 0; n < 7; ++n) {
        QComboBox *box = Box(dialog, QStringLiteral("cbRdD%1").arg(n));
        QCOMPARE(box->currentIndex(), 14);
        QCOMPARE(TextColour(box), QColor(0, 0, 0));
    }
    QCOMPARE(dialog.RunCount(), 2);
}

void TestKDN_TunningDlgRuns::retune_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("todly");
    QTest::addColumn<int>("threshold"); // slider, 10 mV
    QTest::addColumn<bool>("succeeds");
    // RdD7's eye is one tap short: one tODLY step widens it.
    QTest::newRow("tODLY") << "widen=1" << 2 << 1 << 80 << true;
    // Only the threshold moves it: tODLY 0-10 at 800 mV, then 850 mV.
    QTest::newRow("threshold") << "widen=0 lift=1" << 12 << 0 << 85 << true;
    // Nothing moves it: every tODLY at every threshold up to 1.00 V.
    QTest::newRow("neither") << "" << 55 << 10 << 100 << false;
}

// The automatic retune shifts tODLY, then the threshold, until every line
// has its window; a success writes the taps into the auto-save file.
void TestKDN_TunningDlgRuns::retune()
{
    QFETCH(QString, keys);
    QFETCH(int, runs);
    QFETCH(int, todly);
    QFETCH(int, threshold);
    QFETCH(bool, succeeds);
    QVERIFY2(Connect(QString::fromLatin1(kHs200) + QLatin1Char(' ') + keys), qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, true);
    QVERIFY(Sweep(dialog, 0, 240000));
    QCOMPARE(dialog.RunCount(), runs);
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("horizontalSlider"))->value(), todly);
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("horizontalSlider_2"))->value(), threshold);
    const QString log = Log(dialog);
    QCOMPARE(log.contains(QLatin1String("> Tuning succeed.")), succeeds);
    QCOMPARE(log.count(QLatin1String("> Auto tuning failed..")), succeeds ? 0 : 1);
    const QString autoSave = TuningAutoSavePath(true);
    QCOMPARE(QFile::exists(autoSave), succeeds);
    if (!succeeds)
        return;
    QCOMPARE(LineColour(dialog, "Tuning succeed."), QColor(0, 128, 0));
    TuningParameters saved;
    TuningParameterFile file;
    QVERIFY2(file.Read(autoSave, saved), qPrintable(file.ErrorString()));
    // Red against what the lists showed at Start (the data taps 0), not
    // against the runs in between.
    for (int n = 0; n < 8; ++n) {
        QComboBox *box = Box(dialog, QStringLiteral("cbRdD%1").arg(n));
        QCOMPARE(saved.value[size_t(TuningParameters::RdD0 + n)], box->currentIndex());
        QVERIFY(box->currentIndex() > 0);
        QCOMPARE(TextColour(box), QColor(255, 0, 0));
    }
    QCOMPARE(TextColour(Box(dialog, QStringLiteral("cbWrD0"))), QColor(0, 0, 0));
    QCOMPARE(saved.value[TuningParameters::Todly], todly);
    QCOMPARE(saved.value[TuningParameters::Threshold], threshold * 10);
}

// The response sweep of the stand-alone form: the response window in
// black, the RESP list takes its tap.
void TestKDN_TunningDlgRuns::responseSweep()
{
    QVERIFY2(Connect(QStringLiteral("tune HOST bus=emmc clock=400000,200000000@2 enter=hs200 width=8 transfer=cmd "
                                    "eye=\"RESP=4-26\"")),
             qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    QVERIFY(Sweep(dialog, 2));
    const QString log = Log(dialog);
    QVERIFY2(log.contains(QLatin1String("> Response range: 4 to 26 1794 ps. ......OK")), qPrintable(log));
    QVERIFY(log.contains(QLatin1String(": Count of command: 32 ")));
    QVERIFY(!log.contains(QLatin1String("DAT0 range")));
    QVERIFY(log.contains(QLatin1String("> Tuning succeed.")));
    QCOMPARE(LineColour(dialog, "Response range"), QColor(0, 0, 0));
    QComboBox *resp = Box(dialog, QStringLiteral("cbRESP"));
    QCOMPARE(resp->currentIndex(), 15);
    QCOMPARE(TextColour(resp), QColor(255, 0, 0));
}

void TestKDN_TunningDlgRuns::sdPage_data()
{
    QTest::addColumn<QString>("traffic");
    QTest::addColumn<QString>("error"); // empty: none
    QTest::newRow("UHS-I read") << QString::fromLatin1(kSdRead) << QString();
    QTest::newRow("DDR50") << QString::fromLatin1(kSdRead).replace("sdr104", "ddr50")
                           << QStringLiteral("> Error SDR/DDR: DDR mode.");
    QTest::newRow("one line") << QString::fromLatin1(kSdRead).replace("width=4", "width=1")
                              << QStringLiteral("> Error bus width: 1 bit.");
}

// From the SD 3.0 page's setting only DAT0-DAT3 are swept and listed; a
// host in another mode is named before the results.
void TestKDN_TunningDlgRuns::sdPage()
{
    QFETCH(QString, traffic);
    QFETCH(QString, error);
    QVERIFY2(Connect(traffic), qPrintable(standIn.lastError()));
    TuningSetting setting = TuningRunSettings::Sd();
    KDN_TunningDlg dialog(m_slot, &setting, nullptr);
    Prepare(dialog, false);
    QCOMPARE(Box(dialog, QStringLiteral("cbTrigCmd"))->itemText(0), QStringLiteral("Read data in UHS-I"));
    QVERIFY(Sweep(dialog, 0));
    const QString log = Log(dialog);
    QVERIFY2(log.contains(QLatin1String("> Set current bus width = 4 bit.")), qPrintable(log));
    if (error.isEmpty()) {
        for (int n = 0; n < 4; ++n)
            QVERIFY2(log.contains(QStringLiteral("> Read DAT%1 range: 6 to 22 1326 ps. ......OK").arg(n)),
                     qPrintable(log));
        QVERIFY(log.contains(QLatin1String("> Tuning succeed.")));
        QVERIFY(QFile::exists(TuningAutoSavePath(false)));
    } else {
        QVERIFY2(log.contains(error), qPrintable(log));
        QCOMPARE(LineColour(dialog, error.mid(2)), QColor(225, 51, 51));
        QVERIFY(log.indexOf(error) < log.indexOf(QLatin1String("> Tuning result.")) ||
                !log.contains(QLatin1String("> Tuning result.")));
    }
    QVERIFY(!log.contains(QLatin1String("DAT4")));
    QVERIFY(!Box(dialog, QStringLiteral("cbRdD4"))->isVisibleTo(&dialog));
}

void TestKDN_TunningDlgRuns::slowClock_data()
{
    QTest::addColumn<bool>("speedLimit");
    QTest::newRow("speed limit off") << false;
    QTest::newRow("speed limit on") << true;
}

// A bus clock below 150 MHz: without the speed limit the blocks count and
// the log says the clock is slow; with it nothing is counted.
void TestKDN_TunningDlgRuns::slowClock()
{
    QFETCH(bool, speedLimit);
    QVERIFY2(Connect(QString::fromLatin1(kHs200).replace("200000000@2", "100000000@2")),
             qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    // The box starts checked; the run takes its state.
    dialog.findChild<QCheckBox *>(QStringLiteral("cbSpeedLimit"))->setChecked(speedLimit);
    if (speedLimit) {
        // Nothing counts, so the run goes on until it is stopped.
        Box(dialog, QStringLiteral("cbTrigCmd"))->setCurrentIndex(0);
        Click(dialog, "pbStart");
        QTest::qWait(400);
        answerNextBox(QStringLiteral("Yes"));
        Click(dialog, "pbStop");
        QTRY_VERIFY(RunDone(dialog));
    } else {
        QVERIFY(Sweep(dialog, 0));
    }
    QCOMPARE(dialog.Setting().speedLimit, quint8(speedLimit ? 1 : 0));
    const QString log = Log(dialog);
    QVERIFY2(log.contains(QLatin1String(": Frequency: 100 MHz.")), qPrintable(log));
    QCOMPARE(log.contains(QLatin1String("Count of data block")), !speedLimit);
    QCOMPARE(log.contains(QLatin1String("> The frequency of clock is below 150M Hz.")), !speedLimit);
}

// A slot without a host on the bus delivers nothing: the watchdog ends the
// run with the error lines.
void TestKDN_TunningDlgRuns::hostSilent()
{
    QVERIFY2(Connect(QString()), qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    dialog.SetWatchdogSeconds(2);
    QVERIFY(Sweep(dialog, 0, 10000));
    const QString log = Log(dialog);
    const QString error = QStringLiteral("> Error!!  No correct datas are received. Please check selected mode or "
                                         "the state of the test objects.");
    QVERIFY2(log.contains(error), qPrintable(log));
    QCOMPARE(LineColour(dialog, QStringLiteral("No correct datas")), QColor(225, 51, 51));
    QVERIFY(log.contains(QLatin1String("..")));
    QVERIFY(!log.contains(QLatin1String("Tuning incomplete.")));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pbStart"))->isEnabled());
}

void TestKDN_TunningDlgRuns::stopQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No runs on") << "No";
    QTest::newRow("Yes ends it") << "Yes";
}

// Stop while data still arrive asks first: "No" keeps the run and its
// results, "Yes" ends it unfinished.
void TestKDN_TunningDlgRuns::stopQuestion()
{
    QFETCH(QString, answer);
    QVERIFY2(Connect(QString::fromLatin1(kHs200)), qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    // The longest sweep, the device at a pace a stop can catch.
    Box(dialog, QStringLiteral("cbTrigCount"))->setCurrentIndex(3);
    dialog.SetCapturePollMs(2);
    Box(dialog, QStringLiteral("cbTrigCmd"))->setCurrentIndex(0);
    Click(dialog, "pbStart");
    QVERIFY(dialog.CaptureThread());
    // The bar follows the count of the 256 commands.
    auto *progress = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QTRY_VERIFY(Log(dialog).contains(QLatin1String("Count of data block: 64 ")));
    QVERIFY2(progress->value() >= 25 && progress->value() < 100, qPrintable(QString::number(progress->value())));
    QString question;
    answerNextBox(answer, &question);
    Click(dialog, "pbStop");
    QTRY_VERIFY_WITH_TIMEOUT(RunDone(dialog), 60000);
    const QString log = Log(dialog);
    if (question.isEmpty())
        QSKIP("the device had no data left when Stop was pressed");
    QCOMPARE(question, QStringLiteral("Application is still processing data, force stop?"));
    if (answer == QLatin1String("No")) {
        QVERIFY2(log.contains(QLatin1String("> Read DAT0 range: 6 to 22 1326 ps. ......OK")), qPrintable(log));
        QVERIFY(!log.contains(QLatin1String("Tuning incomplete.")));
        QCOMPARE(Box(dialog, QStringLiteral("cbRdD0"))->currentIndex(), 14);
    } else {
        QVERIFY2(log.contains(QLatin1String("> Tuning incomplete.")), qPrintable(log));
        QCOMPARE(LineColour(dialog, "Tuning incomplete."), QColor(225, 51, 51));
        QVERIFY(!log.contains(QLatin1String("Tuning result.")));
        QCOMPARE(Box(dialog, QStringLiteral("cbRdD0"))->currentIndex(), 0);
    }
}

// Closing the window (Esc) during a run stops it before the dialog goes;
// the page's record keeps its taps.
void TestKDN_TunningDlgRuns::closeStopsTheRun()
{
    QVERIFY2(Connect(QString::fromLatin1(kHs200)), qPrintable(standIn.lastError()));
    TuningSetting setting = StandAloneTuningSetting();
    for (int n = 0; n < 8; ++n)
        setting.taps.line[TuningTapSet::RdD(n)].tap = 19;
    const TuningTapSet before = setting.taps;
    KDN_TunningDlg dialog(m_slot, &setting, nullptr);
    Prepare(dialog, false);
    dialog.SetCapturePollMs(2);
    Box(dialog, QStringLiteral("cbTrigCount"))->setCurrentIndex(3);
    QTimer::singleShot(0, &dialog, [&] {
        Click(dialog, "pbStart");
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("pbCancel"))->isEnabled());
        QTimer::singleShot(300, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(RunDone(dialog));
    QVERIFY2(Log(dialog).contains(QLatin1String("> Tuning incomplete.")), qPrintable(Log(dialog)));
    for (int i = 0; i < TuningTapSet::kLines; ++i)
        QCOMPARE(setting.taps.line[i].tap, before.line[i].tap);
    QCOMPARE(Box(dialog, QStringLiteral("cbRdD0"))->currentIndex(), 19);
    QVERIFY(standIn.log({"paCloseReadQueue"}).size() >= 1);
}

// A device that goes on delivering after the stop: the run ends within its
// drain time and the dialog keeps drawing while it waits.
void TestKDN_TunningDlgRuns::stopOnAnEndlessDevice()
{
    QVERIFY2(Connect(QString::fromLatin1(kHs200) + QStringLiteral("\ntune-fault endless")),
             qPrintable(standIn.lastError()));
    KDN_TunningDlg dialog(m_slot);
    Prepare(dialog, false);
    dialog.SetCapturePollMs(2);
    Box(dialog, QStringLiteral("cbTrigCount"))->setCurrentIndex(3);
    Box(dialog, QStringLiteral("cbTrigCmd"))->setCurrentIndex(0);
    Click(dialog, "pbStart");
    QTRY_VERIFY(Log(dialog).contains(QLatin1String("Count of data block: 4 ")));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    answerNextBox(QStringLiteral("Yes"));
    QElapsedTimer stopped;
    stopped.start();
    Click(dialog, "pbStop");
    QTRY_VERIFY_WITH_TIMEOUT(RunDone(dialog), 10000);
    QVERIFY2(stopped.elapsed() < 5000, qPrintable(QString::number(stopped.elapsed())));
    QVERIFY(ticks > 3);
    QVERIFY2(Log(dialog).contains(QLatin1String("> Tuning incomplete.")), qPrintable(Log(dialog)));
}

void TestKDN_TunningDlgRuns::startWithoutInstrument_data()
{
    QTest::addColumn<bool>("noSlot");
    QTest::newRow("slot 10") << true;
    QTest::newRow("a slot without an instrument") << false;
}

// Without an instrument Start says so at once and starts nothing.
void TestKDN_TunningDlgRuns::startWithoutInstrument()
{
    QFETCH(bool, noSlot);
    DeviceBindingFixture::Restore(standIn);
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\n")) && DeviceLib::Load());
    KDN_TunningDlg dialog(noSlot ? DeviceLib::kNoSlot : 3);
    standIn.clearLog();
    Click(dialog, "pbStart");
    QVERIFY(!dialog.CaptureThread());
    QVERIFY(!dialog.IsRunning());
    const QString log = Log(dialog);
    QVERIFY2(log.contains(QLatin1String("> Error!!  No device is connected to this page.")), qPrintable(log));
    QVERIFY(!log.contains(QLatin1String("Tuning started.")));
    QCOMPARE(LineColour(dialog, "No device"), QColor(225, 51, 51));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("pbStart"))->isEnabled());
    QVERIFY(standIn.log({"paSelectProtocolEx"}).isEmpty());
    QCOMPARE(dialog.RunCount(), 0);
}

LUMIDEX_TEST_MAIN(TestKDN_TunningDlgRuns)
#include "TestKDN_TunningDlgRuns.moc"
