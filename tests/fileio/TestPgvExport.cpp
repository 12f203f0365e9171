/*
 * Runs the PGV writer on small in-memory waveform stores and compares the file text, or the
 * refusal, with what a row of test data expects. An export test fills a WaveformStore through
 * PgvFixture, calls WritePgvFile with a PgvExportParams and reads the result back; expected texts
 * are put together from the fixture's Head, Line, Lines and Tail pieces. The refusal tests also
 * check the error text and what is left on disk. The later slots call the model table and the
 * wizard rules directly, without a store or a file.
 */
#include "TestSuites.h"

#include "FileSizeLimit.h"
#include "PgvFixture.h"

#include "fileio/core/PgModelTable.h"
#include "fileio/core/PgvWizardRules.h"
#include "fileio/core/WritePgvFile.h"
#include "waveform/core/WaveformStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using PgvFixture::Head;
using PgvFixture::Line;
using PgvFixture::Lines;
using PgvFixture::Rows;
using PgvFixture::Tail;

// Lets addColumn and QFETCH carry the struct inside a QVariant. It has to stand at global scope,
// before the type is first used as a column.
Q_DECLARE_METATYPE(PgvExportParams)

namespace {

// One second is 10^12 ps, so a vector at 10^8 Hz lasts 10000 ps.
constexpr quint64 kPeriod100MHz = 10000; // ps
// All bits set, the largest 64-bit time: no row can lie after it, so the range stays open.
constexpr quint64 kNoEnd = ~quint64(0);

// The defaults give a full-range 100 MHz export. An idle threshold of -1 keeps unchanged spans as
// plain vectors, and a memory limit of 0 sets no bound. Convert ratio and data bits are not
// touched here, so they keep the struct's own defaults until a test assigns them.
PgvExportParams pgvParams(quint64 start = 0, quint64 end = kNoEnd, quint64 frequency = 100000000,
                          qint32 idle = -1, qint32 limit = 0, bool repeat = false)
{
    PgvExportParams p;
    p.rangeStart = start;
    p.rangeEnd = end;
    p.workFrequency = frequency;
    p.idleThreshold = idle;
    p.memoryLimit = limit;
    p.repeat = repeat;
    return p;
}

// Puts known bytes at the path, so that a later comparison shows whether the writer touched the
// file. Callers verify the result, because that comparison means something only if the file was
// really there.
bool writeOldFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("old") == 3;
}

} // namespace

// Qt Test calls a slot once for each row added by the slot of the same name plus _data, so both
// names of a pair must change together. Q_OBJECT in a .cpp file also needs the moc include at the
// end.
class TestPgvExport : public QObject
{
    Q_OBJECT

private slots:
    void writesTheVectorFile_data();
    void writesTheVectorFile();
    void memoryLimit_data();
    void memoryLimit();
    void nothingToWrite_data();
    void nothingToWrite();
    void settingsThatMakeNoVectors_data();
    void settingsThatMakeNoVectors();
    void writeErrorsKeepTheOldFile_data();
    void writeErrorsKeepTheOldFile();

    void workFrequenciesOfAModel_data();
    void workFrequenciesOfAModel();
    void wizardTexts_data();
    void wizardTexts();
    void rangeTimes_data();
    void rangeTimes();
    void browsedFileName_data();
    void browsedFileName();

private:
    // Shared by several tests and removed when the test object is destroyed. The file names differ
    // between tests, so one does not find another's output.
    QTemporaryDir m_dir;
};

// Whole files from small stores: each row names what the file shows of the
// rule it is about.
void TestPgvExport::writesTheVectorFile_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("channels");
    QTest::addColumn<PgvExportParams>("params");
    QTest::addColumn<QString>("expected");

    const quint64 p = kPeriod100MHz;
    // The 20000 ps up to the last row make two vectors, hence two lines. Value 1 lasts 3000 ps,
    // less than a vector, and shows in the head alone; the last row's value goes into the tail.
    QTest::newRow("transitions closer than a vector: the state before the next vector is kept")
        << Rows{{0, 1}, {3000, 2}, {6000, 3}, {20000, 4}} << 16 << pgvParams()
        << Head(16, "100MHz", 1) + Line(0, 2) + Line(0, 3) + Tail(4, false);
    // At 15000 the state is the 2 set at 10000, so head and tail both carry 2. The empty range is
    // not an error: the writer still returns true, with no vector line between the two.
    QTest::newRow("range end before range start: head, closing vectors, repeat tail")
        << Rows{{0, 1}, {10000, 2}, {20000, 3}} << 16 << pgvParams(15000, 5000, 100000000, -1, 0, true)
        << Head(16, "100MHz", 2) + Tail(2, true);
    // 5000 lies between the rows at 4000 and 8000, so the head takes 2. That state ends less than
    // a vector later and gets no line of its own.
    QTest::newRow("range from a cursor starts at the state before it")
        << Rows{{0, 1}, {4000, 2}, {8000, 3}, {30000, 4}} << 16 << pgvParams(5000)
        << Head(16, "100MHz", 2) + Lines(0, 3, 3) + Tail(4, false);
    // The row at 30000 is the first past 25000, and its value 4 appears nowhere; the tail carries
    // 3, the state at the range end.
    QTest::newRow("range end stops at the first row after it")
        << Rows{{0, 1}, {10000, 2}, {20000, 3}, {30000, 4}} << 16 << pgvParams(0, 25000)
        << Head(16, "100MHz", 1) + Line(0, 1) + Line(0, 2) + Tail(3, false);
    // 1 ms is 100000 vectors. The pass count is split as in the memory limit test: 30h and D0h
    // give 30D0h = 12496 passes, which with a body of 8 vectors cover 99968 of them.
    QTest::newRow("1 ms idle at 100 MHz: a loop of 230h, 4D0h, 25 lines")
        << Rows{{0, 5}, {1000000000, 0xA}} << 16 << pgvParams(0, kNoEnd, 100000000, 10)
        << Head(16, "100MHz", 5) + Lines(0, 5, 5) + Line(0x230, 5) + Line(0x4D0, 5) + Lines(0, 5, 10) +
               Line(0x81F, 5) + Line(0x200, 5) + Line(0x300, 5) + Lines(0, 5, 5) + Tail(0xA, false);
    // A threshold of 0 excludes no span, so the room the loop itself needs decides between this
    // row and the next.
    QTest::newRow("idle span of 26 vectors stays plain vectors")
        << Rows{{0, 1}, {26 * p, 2}} << 16 << pgvParams(0, kNoEnd, 100000000, 0)
        << Head(16, "100MHz", 1) + Lines(0, 1, 26) + Tail(2, false);
    // The pair 200h 400h carries a count of 0, and 5 + 2 + 10 + 3 = 20 lines stand for the 27
    // vectors.
    QTest::newRow("idle span of 27 vectors is the shortest loop")
        << Rows{{0, 1}, {27 * p, 2}} << 16 << pgvParams(0, kNoEnd, 100000000, 0)
        << Head(16, "100MHz", 1) + Lines(0, 1, 5) + Line(0x200, 1) + Line(0x400, 1) + Lines(0, 1, 10) +
               Line(0x81F, 1) + Line(0x200, 1) + Line(0x300, 1) + Tail(2, false);
    // 999 vectors last 9.99 us, just under the threshold of 10, which is in microseconds.
    QTest::newRow("idle span below the threshold stays plain")
        << Rows{{0, 1}, {999 * p, 2}} << 16 << pgvParams(0, kNoEnd, 100000000, 10)
        << Head(16, "100MHz", 1) + Lines(0, 1, 999) + Tail(2, false);

    // A ratio of 4 shortens the vector from 10000 to 2500 ps while the head still names 100 MHz.
    // The 12500 ps up to the last row give five lines: 1, 2 and three times 3.
    PgvExportParams slower = pgvParams();
    slower.convertRatio = 4.0; // 400 MHz sampled, 100 MHz vectors
    QTest::newRow("slower speed: one vector per sample period")
        << Rows{{0, 1}, {2500, 2}, {5000, 3}, {12500, 4}} << 16 << slower
        << Head(16, "100MHz", 1) + Line(0, 1) + Line(0, 2) + Lines(0, 3, 3) + Tail(4, false);

    QTest::newRow("a wide row shows its first eight bytes")
        << Rows{{0, Q_UINT64_C(0x0123456789ABCDEF)}, {10000, Q_UINT64_C(0xFEDCBA9876543210)}} << 128
        << pgvParams()
        << Head(16, "100MHz", Q_UINT64_C(0x123456789ABCDEF)) + Line(0, Q_UINT64_C(0x123456789ABCDEF)) +
               Tail(Q_UINT64_C(0xFEDCBA9876543210), false);
    // At 4 GHz a vector lasts 250 ps, so the second row falls exactly one vector after the first.
    // The value does not change, yet the line between them is still written.
    PgvExportParams narrow = pgvParams(0, kNoEnd, 4000000000ULL);
    narrow.dataBits = 8;
    QTest::newRow("zero values, 8 data bits at 4 GHz")
        << Rows{{0, 0}, {250, 0}} << 8 << narrow << Head(8, "4GHz", 0) + Line(0, 0) + Tail(0, false);
}

void TestPgvExport::writesTheVectorFile()
{
    QFETCH(Rows, rows);
    QFETCH(int, channels);
    QFETCH(PgvExportParams, params);
    QFETCH(QString, expected);
    WaveformStore store;
    QVERIFY(PgvFixture::Fill(store, rows, channels));
    const QString path = m_dir.filePath(QStringLiteral("out.pgv"));
    // Leftover text that the writer has to clear, since success means an empty message as well as
    // true.
    QString error = QStringLiteral("stale");
    QVERIFY(WritePgvFile(path, store, params, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(QString::fromLatin1(PgvFixture::ReadAll(path)), expected);
}

// "PG Limitation" with a 64000-vector model: plain runs end at 60800
// vectors; a loop is written whole, and the next row then stops the file.
void TestPgvExport::memoryLimit_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<PgvExportParams>("params");
    QTest::addColumn<QString>("expected");

    const quint64 p = kPeriod100MHz;
    // 60800 is 95 percent of 64000. The head counts for 7 vectors, which leaves 60793 lines for
    // the first run. The runs of 2 and 3 add no line, but the tail still gets the last row's
    // value, 4.
    QTest::newRow("a plain run is cut at 60800, later runs add nothing")
        << Rows{{0, 1}, {70000 * p, 2}, {70010 * p, 3}, {90000 * p, 4}}
        << pgvParams(0, kNoEnd, 100000000, -1, 64000)
        << Head(16, "100MHz", 1) + Lines(0, 1, 60793) + Tail(4, false);
    // 7 + 60693 = 60700 vectors, then an idle span of 10^7 vectors: its loop
    // body is 154 vectors long (2FDh 4A4h: 64932 passes), it jumps back to
    // vector 60724 and ends at 61019, past the limit.
    const quint64 idleStart = 60693 * p;
    // 64932 is FDA4h, split into 2FDh and 4A4h; the jump target 60724 is ED34h, split into 834h
    // and 2EDh. The 146 extra lines stretch the body from 8 to 154 vectors, because a 16-bit count
    // over 8 vectors ends near 524,000, far below 10^7.
    const quint64 idleEnd = idleStart + 10000000 * p;
    // The loop starts at 60700, still under 60800, and its 5 + 2 + 156 + 3 + 153 = 319 lines end
    // at 61019. The tail then holds 3, the row after the loop, and not the last value as in the
    // plain run above.
    QTest::newRow("a loop is never cut")
        << Rows{{0, 1}, {idleStart, 2}, {idleEnd, 3}, {idleEnd + 5 * p, 4}}
        << pgvParams(0, kNoEnd, 100000000, 1000, 64000)
        << Head(16, "100MHz", 1) + Lines(0, 1, 60693) + Lines(0, 2, 5) + Line(0x2FD, 2) + Line(0x4A4, 2) +
               Lines(0, 2, 10 + 146) + Line(0x834, 2) + Line(0x2ED, 2) + Line(0x300, 2) + Lines(0, 2, 153) +
               Tail(3, false);
}

void TestPgvExport::memoryLimit()
{
    QFETCH(Rows, rows);
    QFETCH(PgvExportParams, params);
    QFETCH(QString, expected);
    WaveformStore store;
    QVERIFY(PgvFixture::Fill(store, rows));
    const QString path = m_dir.filePath(QStringLiteral("limit.pgv"));
    QVERIFY(WritePgvFile(path, store, params));
    const QString text = QString::fromLatin1(PgvFixture::ReadAll(path));
    // Comparing the line counts first gives two short numbers when the lengths differ; the QVERIFY
    // after it keeps a mismatch from printing 60000 lines.
    QCOMPARE(text.count(QLatin1Char('\n')), expected.count(QLatin1Char('\n')));
    QVERIFY(text == expected);
}

// No row to start from: false and no message; the file is not made, and one
// that exists stays as it was.
void TestPgvExport::nothingToWrite_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<quint64>("rangeStart");
    QTest::addColumn<bool>("existing");
    QTest::newRow("empty store") << Rows{} << quint64(0) << false;
    QTest::newRow("empty store, a file of that name") << Rows{} << quint64(0) << true;
    QTest::newRow("range start after the last row") << Rows{{0, 1}, {100, 2}} << quint64(101) << true;
}

void TestPgvExport::nothingToWrite()
{
    QFETCH(Rows, rows);
    QFETCH(quint64, rangeStart);
    QFETCH(bool, existing);
    WaveformStore store;
    QVERIFY(PgvFixture::Fill(store, rows));
    // The row's tag keeps the names apart. With a shared name, a row that expects no file could
    // find one left by another row.
    const QString path = m_dir.filePath(QStringLiteral("none-%1.pgv").arg(QTest::currentDataTag()));
    if (existing)
        QVERIFY(writeOldFile(path));
    QString error;
    QVERIFY(!WritePgvFile(path, store, pgvParams(rangeStart), &error));
    // False with an empty message means there was nothing to export; the failures tested below set
    // a text.
    QVERIFY(error.isEmpty());
    QCOMPARE(QFile::exists(path), existing);
    if (existing)
        QCOMPARE(PgvFixture::ReadAll(path), QByteArray("old"));
}

void TestPgvExport::settingsThatMakeNoVectors_data()
{
    QTest::addColumn<quint64>("frequency");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("dataBits");
    QTest::newRow("no working frequency") << quint64(0) << 1.0 << 16;
    QTest::newRow("convert ratio 0") << quint64(100000000) << 0.0 << 16;
    QTest::newRow("negative convert ratio") << quint64(100000000) << -4.0 << 16;
    // NaN compares false with everything, so a check for ratio <= 0 alone would let it pass.
    QTest::newRow("convert ratio not a number")
        << quint64(100000000) << std::numeric_limits<double>::quiet_NaN() << 16;
    // 250 ps divided by 1000 is 0.25 ps, which would be 0 as a whole number of picoseconds.
    QTest::newRow("a vector shorter than 1 ps") << quint64(4000000000ULL) << 1000.0 << 16;
    QTest::newRow("0 data bits") << quint64(100000000) << 1.0 << 0;
    QTest::newRow("65 data bits") << quint64(100000000) << 1.0 << 65;
}

void TestPgvExport::settingsThatMakeNoVectors()
{
    QFETCH(quint64, frequency);
    QFETCH(double, ratio);
    QFETCH(int, dataBits);
    WaveformStore store;
    QVERIFY(PgvFixture::Fill(store, {{0, 1}, {1000, 2}}));
    const QString path = m_dir.filePath(QStringLiteral("settings.pgv"));
    QVERIFY(writeOldFile(path));
    PgvExportParams params = pgvParams(0, kNoEnd, frequency);
    params.convertRatio = ratio;
    params.dataBits = dataBits;
    QString error;
    QVERIFY(!WritePgvFile(path, store, params, &error));
    QVERIFY2(error.contains(QLatin1String("settings")), qPrintable(error));
    QCOMPARE(PgvFixture::ReadAll(path), QByteArray("old"));
}

// A file that cannot be written whole: a message, the old file as it was,
// no partial or temporary file beside it.
void TestPgvExport::writeErrorsKeepTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("sizeLimit"); // bytes a file may grow to; -1: none
    QTest::addColumn<bool>("existing");
    QTest::newRow("disk full, no old file") << "full.pgv" << qint64(4096) << false;
    QTest::newRow("disk full, an old file") << "full-old.pgv" << qint64(4096) << true;
    // More than a megabyte can be written before this failure, and the limit still lies below what
    // the whole file needs.
    QTest::newRow("disk full after the first block") << "full-late.pgv" << qint64(1 << 20) + 100 << true;
    QTest::newRow("folder missing") << "missing/out.pgv" << qint64(-1) << false;
    QTest::newRow("a folder of that name") << "folder.pgv" << qint64(-1) << false;
}

void TestPgvExport::writeErrorsKeepTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name == QLatin1String("folder.pgv"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    if (existing)
        QVERIFY(writeOldFile(path));
    // Taken once the old file or the folder is in place; the same list must come back after the
    // failed write.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // 200,000 plain vectors: about 1.6 MB.
    WaveformStore store;
    // The threshold of -1 matters here: as an idle loop this single span would shrink to a few
    // lines and stay under the size limits.
    QVERIFY(PgvFixture::Fill(store, {{0, 0x1234}, {200000 * kPeriod100MHz, 0x5678}}));
    QString error;
    bool written = true;
    {
        // The limit object lives for the write alone and is gone before the checks, which is why
        // the result is declared outside the block.
        FileSizeLimit limit(sizeLimit);
        if (sizeLimit >= 0)
            QVERIFY(limit.isSet());
        written = WritePgvFile(path, store, pgvParams(), &error);
    }
    QVERIFY(!written);
    // The message shows the path with the platform's separators, so the expected path is converted
    // too.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (existing)
        QCOMPARE(PgvFixture::ReadAll(path), QByteArray("old"));
}

// The model column is the index into the table and also the id expected there. The 200 MHz clock
// adds one entry in front, 14 instead of 13, and the list still ends at 10000.
void TestPgvExport::workFrequenciesOfAModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("first");
    QTest::newRow("Quorvan, 100 MHz") << 0 << "Quorvan" << 13 << quint64(100000000);
    QTest::newRow("Quorvex+, 200 MHz in front") << 2 << "Quorvex+" << 14 << quint64(200000000);
    QTest::newRow("Selbra (512k)") << 4 << "Selbra (512k)" << 13 << quint64(100000000);
}

void TestPgvExport::workFrequenciesOfAModel()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(quint64, first);
    QCOMPARE(PgModelCount(), 5);
    QCOMPARE(PgModelAt(model).id, model);
    QCOMPARE(QString::fromLatin1(PgModelAt(model).name), name);
    const QList<quint64> list = PgWorkFrequenciesUpTo(PgModelAt(model).maxClockHz);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.first(), first);
    QCOMPARE(list.last(), quint64(10000));
    // Reverse iterators turn the ascending check into one for a list that falls from first to
    // last.
    QVERIFY(std::is_sorted(list.rbegin(), list.rend()));
}

void TestPgvExport::wizardTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("model info, 200 MHz")
        << PgvWizardRules::ModelInfoText(PgModelAt(2)) << "Max. Operating Clock: 200MHz\nMemory Depth: 512k";
    QTest::newRow("model info, 64k") << PgvWizardRules::ModelInfoText(PgModelAt(3))
                                     << "Max. Operating Clock: 100MHz\nMemory Depth: 64k";
    QTest::newRow("slower speed, 400 MHz over 100 MHz")
        << PgvWizardRules::ConvertInfoText(400000000, 100000000, true)
        << "Convert ratio:    1/4 speed to origin signals";
    QTest::newRow("real time at 100 MHz") << PgvWizardRules::ConvertInfoText(400000000, 100000000, false)
                                          << "Signals smaller than 10ns might be lost during the convertion!";
    QTest::newRow("real time at 3 MHz")
        << PgvWizardRules::ConvertInfoText(400000000, 3000000, false)
        << "Signals smaller than 333.333ns might be lost during the convertion!";
    // 0 Hz has neither a ratio nor a period, so the text is empty even with the slower speed
    // chosen.
    QTest::newRow("no working frequency leaves the label")
        << PgvWizardRules::ConvertInfoText(400000000, 0, true) << QString();
}

void TestPgvExport::wizardTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Index 1 is the trigger, and indexes 2 to 6 read cursor slots 0 to 4, so index 6 finds 5000. A
// cursor gives the same time as start and as end.
void TestPgvExport::rangeTimes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<int>("memoryLimit");
    QTest::newRow("buffer") << 0 << quint64(0) << kNoEnd << 0;
    QTest::newRow("cursor T") << 1 << quint64(7777) << quint64(7777) << 0;
    QTest::newRow("cursor A") << 2 << quint64(1000) << quint64(1000) << 0;
    QTest::newRow("cursor E") << 6 << quint64(5000) << quint64(5000) << 0;
    QTest::newRow("PG Limitation") << 7 << quint64(0) << kNoEnd << 64000;
}

void TestPgvExport::rangeTimes()
{
    QFETCH(int, index);
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(int, memoryLimit);
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    for (int k = 0; k < 5; ++k)
        cursors.i64CursorPos[k] = (k + 1) * 1000;
    cursors.i64CursorPos[CURSOR_INFO::TriggerCursor] = 7777;
    if (index <= PgvWizardRules::RangeCursorE)
        QCOMPARE(PgvWizardRules::RangeStartTime(cursors, index), start);
    QCOMPARE(PgvWizardRules::RangeEndTime(cursors, index), end);
    QCOMPARE(PgvWizardRules::MemoryLimit(PgModelAt(0), index), memoryLimit);
}

void TestPgvExport::browsedFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/w/run7"
                                  << "/w/run7.pgv";
    QTest::newRow(".pgv kept") << "/w/run7.pgv"
                               << "/w/run7.pgv";
    // The extension is compared with case, so .PGV does not count as present.
    QTest::newRow("upper-case .PGV gets .pgv too") << "/w/run7.PGV"
                                                   << "/w/run7.PGV.pgv";
    // An empty name has to stay empty; adding the extension would turn a cancelled dialog into a
    // file called ".pgv".
    QTest::newRow("cancelled dialog: nothing") << ""
                                               << "";
}

void TestPgvExport::browsedFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(PgvWizardRules::BrowsedFileName(chosen), expected);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPgvExport)
#include "TestPgvExport.moc"
