/*
 * Takes one known set of tuning values through everything that stores or uses it. The sample from
 * TuningSampleFile is both what gets written and what reading must return, so the tests measure
 * against a single source. The values go to file bytes and back, then into a TuningSetting and
 * back; the last test covers the folder and the names for automatic saving. The file tests each
 * work in a temporary folder of their own, while the folder test relies on the home held by the
 * class.
 */
#include "TestHome.h"
#include "TestSuites.h"
#include "TuningSampleFile.h"

#include "storage/core/TuningParameterFile.h"

#include <QtTest>

#include <cstring>

namespace {
TuningParameters Sample()
{
    TuningParameters p;
    for (int i = 0; i < TuningParameters::kLines; ++i)
        p.value[i] = TuningSampleFile::Value(i);
    return p;
}

QByteArray SampleText(int lines, const QByteArray &lineEnd)
{
    return TuningSampleFile::Text(lines, lineEnd);
}

// The text comes by value, so the caller's sample stays whole. A pattern that does not occur
// returns the text unchanged and without a warning, so the patterns below must match the sample to
// the blank.
QByteArray Replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    return text.replace(from, to);
}
} // namespace

class TestTuningParameterFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void read_data();
    void read();
    void applyToSetting_data();
    void applyToSetting();
    void folders();

private:
    // folders() needs the tuning folder to be absent from this home when it starts.
    TestHome m_home;
};

// What the writer writes the reader reads back, negative tODLY included,
// and the file holds the names a person reads.
void TestTuningParameterFile::roundTrip()
{
    // Declared before the QFile, so it is destroyed after it: the file is closed by the time the
    // folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath("set.txt");
    TuningParameterFile file;
    QVERIFY2(file.Write(path, Sample()), qPrintable(file.ErrorString()));
    QFile written(path);
    // Without the Text flag the bytes arrive as they are on disk, so a CR added in writing would
    // show.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), SampleText(22, "\n"));
    TuningParameters read;
    QVERIFY2(file.Read(path, read), qPrintable(file.ErrorString()));
    QCOMPARE(read.value, Sample().value);
    // The comparison above would also hold for a sample without a negative value; this makes sure
    // there is one.
    QCOMPARE(read.value[TuningParameters::Todly], -7);
    QCOMPARE(file.ErrorString(), QString());
}

void TestTuningParameterFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error"); // a part of the error text
    const QByteArray lf = SampleText(22, "\n");
    QTest::newRow("LF") << lf << true << "";
    QTest::newRow("CR-LF") << SampleText(22, "\r\n") << true << "";
    QTest::newRow("CR") << SampleText(22, "\r") << true << "";
    QTest::newRow("no line end after the last line") << lf.left(lf.size() - 1) << true << "";
    // Eight lines too many are ignored, whereas missing lines are an error.
    QTest::newRow("long: the first 22 lines") << SampleText(30, "\n") << true << "";
    QTest::newRow("long, CR-LF") << SampleText(30, "\r\n") << true << "";
    QTest::newRow("blanks around the number") << Replaced(lf, ",950", ",  950 ") << true << "";
    QTest::newRow("short") << SampleText(20, "\n") << false << "20 of the 22 lines";
    // The bare line end counts as an empty 22nd line, so the number of lines is right and the
    // missing value is what fails.
    QTest::newRow("short by an empty last line") << SampleText(21, "\n") + "\n" << false << "Line 22";
    QTest::newRow("empty") << QByteArray() << false << "0 of the 22 lines";
    QTest::newRow("not a number") << Replaced(lf, "WrD2 ,5", "WrD2 ,five") << false << "Line 5";
    QTest::newRow("number and text") << Replaced(lf, "RESP ,12", "RESP ,12abc") << false << "Line 12";
    // Line numbers in the error text start at 1.
    QTest::newRow("empty value") << Replaced(lf, "CLK  ,1\n", "CLK  ,\n") << false << "Line 1";
    QTest::newRow("no comma") << Replaced(lf, "tODLY ,-7", "tODLY -7") << false << "Line 21";
    QTest::newRow("decimal fraction") << Replaced(lf, ",950", ",9.5") << false << "Line 22";
    QTest::newRow("tap above 31") << Replaced(lf, "WrD2 ,5", "WrD2 ,40") << false << "Line 5 of";
    QTest::newRow("tap above 31 names its line") << Replaced(lf, "WrD2 ,5", "WrD2 ,40") << false
                                                 << "the WrD2 tap 40 is outside 0-31";
    // The range 0-31 holds for taps only; the tODLY line may be negative, as the valid sample
    // shows with its -7.
    QTest::newRow("negative tap") << Replaced(lf, "RESP ,12", "RESP ,-1") << false << "the RESP tap -1";
    // With no CR or LF in them, 300 zero bytes are one line, and the line count is reported rather
    // than the bad content.
    QTest::newRow("binary bytes") << QByteArray(300, '\0') << false << "1 of the 22 lines";
}

// A file that cannot be read whole leaves the caller's values untouched.
void TestTuningParameterFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("set.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes; without it Read could find an empty file.
    f.close();

    TuningParameters read;
    // 99 is outside 0-31, so no accepted tap can equal it, and a value stored before the error was
    // met would show.
    read.value.fill(99);
    TuningParameterFile file;
    QCOMPARE(file.Read(path, read), ok);
    if (ok) {
        QCOMPARE(read.value, Sample().value);
        return;
    }
    // Only a part is compared, so the rest of the message may be reworded.
    QVERIFY2(file.ErrorString().contains(error), qPrintable(file.ErrorString()));
    TuningParameters untouched;
    untouched.value.fill(99);
    QCOMPARE(read.value, untouched.value);
}

void TestTuningParameterFile::applyToSetting_data()
{
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("every line its own") << false;
    QTest::newRow("one line for all data") << true;
}

void TestTuningParameterFile::applyToSetting()
{
    QFETCH(bool, oneLine);
    TuningSetting setting;
    // From all zero bytes, any other tap found later was put there by ApplyTo. Clearing it this
    // way needs TuningSetting to stay a plain struct without constructors or owning members.
    std::memset(&setting, 0, sizeof setting);
    // ApplyTo sets taps and must leave channels alone; this 44 has to be there afterwards.
    setting.taps.line[TuningTapSet::Cmd].channel = 44;
    Sample().ApplyTo(setting, oneLine);
    QCOMPARE(TuningSampleFile::Taps(setting), TuningSampleFile::AppliedTaps(oneLine));
    QCOMPARE(setting.taps.line[TuningTapSet::Cmd].channel, 44u);
    QCOMPARE(setting.todlySlider, -7);
    QCOMPARE(setting.threshold, 950);
    // The way back is checked only with separate lines, since one shared tap cannot return the
    // values it replaced.
    if (!oneLine)
        QCOMPARE(TuningParameters::FromSetting(setting).value, Sample().value);
}

void TestTuningParameterFile::folders()
{
    QVERIFY(m_home.isValid());
    const QString folder = m_home.documents() + "/Zelto/QRN/Tuning";
    QCOMPARE(TuningFolderPath(), folder);
    // Asking for the path must not create the folder. This has to come before PrepareTuningFolder,
    // which does create it.
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(PrepareTuningFolder(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(TuningAutoSavePath(false), folder + "/auto_save_SD30.txt");
    QCOMPARE(TuningAutoSavePath(true), folder + "/auto_save_eMMC.txt");
}

LUMIDEX_TEST_GUILESS_MAIN(TestTuningParameterFile)
#include "TestTuningParameterFile.moc"
