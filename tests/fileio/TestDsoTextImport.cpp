// The oscilloscope text import: the keywords of a source's head, the cells
// its settings refer to (rows and columns from 1), the threshold texts, and
// the conversion of up to twelve sources into one page, checked against a
// plain row-by-row reference: the page period is the smallest interval,
// page sample j takes source sample j x a / interval, the triggers fall on
// one page sample, traces keep their own interval and trigger sample, the
// rows are made in passes; damaged sources are refused with a reason and
// leave neither a page file nor a temporary file.

#include "DsoTextFixtures.h"
#include "ImportedPage.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "app/core/WorkingFolders.h"
#include "fileio/core/DsoSourceConversion.h"
#include "fileio/core/DsoTextImport.h"
#include "fileio/core/ImportPageBuilder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace DsoTextFixtures;

namespace {

// The file is closed when the local QFile goes out of scope, so the text is on disk before the
// caller hands the path to the import.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// One source of a conversion case: its samples and its record's settings.
struct CaseSource
{
    QVector<double> samples;
    // At 1000 ps this is the page period of a case unless another source is faster.
    qint64 intervalPs = 1000;
    int triggerOffset = 0; // trigger position - data start row
    int type = ImportSourceRecord::SingleEnded;
    int unit = ImportSourceRecord::Volts;
    // The threshold is in microvolts whatever the source's unit, so 1600000 means 1.6 V for a
    // source in volts and 1600 mV for one in millivolts.
    int thresholdMicrovolts = 1600000;
};

// The levels of a source's samples: from the middle of the band at the
// first sample, then through the band of 1 % of the range around centre.
QVector<bool> Levels(const QVector<double> &v, double centre, bool differential)
{
    // The range starts at the first sample, so at least one sample is required.
    double low = v[0], high = v[0];
    for (double x : v) {
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // A differential signal has no typed threshold: the centre passed in is replaced by the middle
    // of its own range.
    if (differential)
        centre = (low + high) / 2;
    // The band reaches this far to either side of centre. A swing from 0 to 3.3 V gives 0.033 V,
    // so around 1.6 V the level changes only above 1.633 V or below 1.567 V.
    const double band = (high - low) * 0.01;
    QVector<bool> out;
    bool level = centre < v[0];
    for (int i = 0; i < v.size(); ++i) {
        // Both comparisons are strict and a sample inside the band keeps the level before it, so
        // small ripple at the threshold makes no edges.
        if (i > 0 || differential)
            level = v[i] > centre + band ? true : v[i] < centre - band ? false : level;
        out.append(level);
    }
    return out;
}

// The page rows of a case, row by row: page row j of a source takes its
// sample floor(((j - T) x a + k x interval) / interval).
QVector<quint64> ReferenceRows(const QVector<CaseSource> &sources, qint64 *period, qint64 *triggerRow)
{
    // The fastest source sets the page period wherever it stands in the list, so no source loses
    // samples on the page.
    qint64 a = sources[0].intervalPs;
    for (const CaseSource &s : sources)
        a = std::min(a, s.intervalPs);
    // T is the page row all triggers share: the longest stretch before a trigger, counted in page
    // periods. Offsets of 7 at 3000 ps, 30 at 1000 ps and 2 at 7000 ps give 21, 30 and 14, so T is
    // 30 and the sources begin on rows 9, 0 and 16.
    qint64 T = 0;
    for (const CaseSource &s : sources)
        T = std::max(T, s.triggerOffset * s.intervalPs / a);
    // One signal on the page: its levels, the row bits it drives and the source whose interval and
    // trigger place it. The timing pointer refers into the caller's sources, which outlive the
    // channels.
    struct Channel
    {
        QVector<bool> levels;
        quint64 mask;
        const CaseSource *timing;
    };
    QVector<Channel> channels;
    // The page reaches as far as its last source and has at least one row.
    qint64 rows = 1;
    int waiting = -1;
    for (int i = 0; i < sources.size(); ++i) {
        const CaseSource &s = sources[i];
        // Starting at the present row count is enough, because only a source that ends later can
        // lengthen the page; one that has ended already breaks at once. 100 samples at 4000 ps on
        // a 1000 ps page end at j = 400, where the index first becomes 100.
        for (qint64 j = rows;; ++j) {
            const qint64 idx = ((j - T) * a + s.triggerOffset * s.intervalPs) / s.intervalPs;
            if ((j - T) * a + s.triggerOffset * s.intervalPs >= 0 && idx >= s.samples.size()) {
                rows = std::max(rows, j);
                break;
            }
        }
        // Microvolts per unit of the source, so that the threshold is compared in the unit the
        // samples are written in: 1600000 / 1e3 = 1600 for millivolts.
        const double unit = s.unit == 0 ? 1e6 : s.unit == 1 ? 1e3 : 1;
        if (s.type == ImportSourceRecord::SingleEnded) {
            channels.append({Levels(s.samples, s.thresholdMicrovolts / unit, false), quint64(1) << i, &s});
        } else if (waiting < 0) {
            // The first leg of a pair only waits for its partner. If none follows, no channel is
            // made and its bit stays 0, although its samples have already counted towards the page
            // length.
            waiting = i;
        } else {
            // The later leg's type decides the sign, so a pair may come in either order and with
            // other sources between. With minus at 0 and plus at 2, plus becomes 2 and minus 0.
            const int plus = s.type == ImportSourceRecord::DifferentialPlus ? i : waiting;
            const int minus = plus == i ? waiting : i;
            QVector<double> difference;
            // The difference exists only where both legs have a sample.
            const int n = std::min(sources[plus].samples.size(), sources[minus].samples.size());
            for (int k = 0; k < n; ++k)
                difference.append(sources[plus].samples[k] - sources[minus].samples[k]);
            // Both legs' bits carry the same level, for example 0b101 for sources 0 and 2, and the
            // plus leg's interval and trigger place it.
            channels.append(
                {Levels(difference, 0, true), quint64(1) << i | quint64(1) << waiting, &sources[plus]});
            // Cleared so that later legs can form another pair.
            waiting = -1;
        }
    }
    // Rows start at 0, which is also what a source shows before its first sample and after its
    // last.
    QVector<quint64> out(int(rows), 0);
    for (const Channel &c : channels) {
        for (qint64 j = 0; j < rows; ++j) {
            // Time in picoseconds since this source's own first sample; at j = T it is exactly the
            // trigger sample's time.
            const qint64 x = (j - T) * a + c.timing->triggerOffset * c.timing->intervalPs;
            if (x < 0)
                continue;
            // The index is worked out afresh from j, so a remainder never adds up. At 1500 ps on a
            // 1000 ps page, rows 0 to 5 take samples 0, 0, 1, 2, 2 and 3.
            const qint64 idx = x / c.timing->intervalPs;
            if (idx < c.levels.size() && c.levels[int(idx)])
                out[int(j)] |= c.mask;
        }
    }
    *period = a;
    *triggerRow = T;
    return out;
}

// The stored rows laid out again one per page period.
QVector<quint64> ExpandedRows(ImportPageBuilder &b, qint64 period, int count)
{
    QVector<quint64> out;
    qint64 k = 0;
    for (int j = 0; j < count; ++j) {
        // Moves on to the last stored row that starts at or before this page row. k never goes
        // back, which relies on ascending timestamps, and the bound keeps the last row in force to
        // the end.
        while (k + 1 < b.RowCount() && qint64(b.Store().TimestampAt(k + 1)) <= j * period)
            ++k;
        // Cleared first, so that bytes the store does not fill read as 0.
        quint64 row = 0;
        b.Store().GetSampleRow(k, reinterpret_cast<quint8 *>(&row));
        // Stored bytes run from the lowest channel up, so the conversion puts source 0 at bit 0 on
        // any host.
        out.append(qFromLittleEndian(row));
    }
    return out;
}

// Records for the sources of a case, written into dir: data from row 3
// (two lines of head), the trigger position typed.
QVector<ImportSourceRecord> CaseRecords(const QTemporaryDir &dir, const QVector<CaseSource> &sources)
{
    // The conversion is always given the full twelve records; those beyond the case's sources stay
    // as Reset leaves them.
    QVector<ImportSourceRecord> records(12);
    for (int i = 0; i < 12; ++i)
        records[i].Reset(i);
    for (int i = 0; i < sources.size(); ++i) {
        ImportSourceRecord &r = records[i];
        Source text;
        text.head = {"Time,Volt", "s,V"};
        text.samples = sources[i].samples;
        // Commas and semicolons alternate, so a case with several sources also shows that each
        // record's own separator is used.
        text.separator = i % 2 ? ';' : ',';
        text.column = 2;
        r.separator = text.separator;
        r.sourcePath = WriteFile(dir, QStringLiteral("ch %1.csv").arg(i), Text(text));
        r.name = QStringLiteral("ch %1.csv").arg(i);
        r.dataColumn = 2;
        r.dataStartRow = 3;
        // The position is a row of the text, not a sample index: an offset of 100 becomes row 103,
        // because the first sample stands on row 3.
        r.triggerPosition = 3 + sources[i].triggerOffset;
        r.sampleIntervalPs = sources[i].intervalPs;
        r.inputType = sources[i].type;
        r.voltageUnit = sources[i].unit;
        r.thresholdMicrovolts = sources[i].thresholdMicrovolts;
    }
    return records;
}

// Both the conversion and the damage tests expect an empty list here, so any .tmp file lying in
// that folder fails them, whichever step left it.
QStringList TemporaryFiles()
{
    return QDir(GetTempDirectory()).entryList({"*.tmp"}, QDir::Files);
}

} // namespace

// QFETCH and addColumn carry values through QVariant, which needs the type registered. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<CaseSource>)

class TestDsoTextImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared and calls each slot ending in _data
    // for the rows of the test it is named after.
    void detectHeader_data();
    void detectHeader();
    void referenceCells_data();
    void referenceCells();
    void thresholdText_data();
    void thresholdText();
    void voltsPerDivision_data();
    void voltsPerDivision();
    void conversion_data();
    void conversion();
    void alignedTriggersAndTraces();
    void unchangingPage();
    void damage_data();
    void damage();

private:
    TestHome m_home;
};

// The column found holds 0 for no interval, 1 for an interval keyword and 2 for a rate keyword.
// Rows and columns are those of the keyword's value, not of the keyword itself.
void TestDsoTextImport::detectHeader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("found");
    QTest::addColumn<qint64>("intervalPs");
    QTest::addColumn<int>("intervalRow");
    QTest::addColumn<int>("intervalColumn");
    QTest::addColumn<bool>("trigger");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("triggerRow");
    QTest::addColumn<int>("triggerColumn");
    // The first keyword line given here is expected on row 3 of the text and the second on row 4.
    // The rows below depend on that.
    const auto text = [](const QVector<QByteArray> &keywords, int samples = 5) {
        Source s;
        s.head = Head(keywords);
        s.samples = SquareWave(1, samples, 0, 3.3);
        return Text(s);
    };
    QTest::newRow("interval on the third line")
        << text({"SampleInterval,2e-9"}) << 1 << qint64(2000) << 3 << 2 << false << 1 << 1 << 1;
    // A rate is turned into an interval, 1e12 / 1000000 = 1000000 ps. The text has exactly ten
    // lines, the least that is searched.
    QTest::newRow("rate with semicolons")
        << QByteArray("a;b\r\nSampleRate;1000000\r\n" + QByteArray("x;1\r\n").repeated(8)) << 2
        << qint64(1000000) << 2 << 2 << false << 1 << 1 << 1;
    // Quotes, blanks around the separator and letter case must not hide the keyword or its value.
    QTest::newRow("quoted keyword, blanks, case") << text({"\"sampling interval\" , \"1E-6\""}) << 1
                                                  << qint64(1000000) << 3 << 2 << false << 1 << 1 << 1;
    // 250e6 samples per second are 4000 ps. The cell x in front moves the trigger value to column
    // 3.
    QTest::newRow("trigger position") << text({"SamplingRate,250e6", "x,TrigPos,1200"}) << 2 << qint64(4000)
                                      << 3 << 2 << true << 1200 << 4 << 3;
    // A rate of 0 has no interval, so the search must go on and take the value of the next line,
    // on row 4.
    QTest::newRow("a rate of 0 is passed over") << text({"SampleRate,0", "SampleInterval,1e-9"}) << 1
                                                << qint64(1000) << 4 << 2 << false << 1 << 1 << 1;
    // The keyword is there, but with three lines the head is not searched and the record keeps
    // 1000 ps and cell 1, 1.
    QTest::newRow("shorter than ten lines") << QByteArray("SampleInterval,2e-9\r\n1\r\n2\r\n") << 0
                                            << qint64(1000) << 1 << 1 << false << 1 << 1 << 1;
    // Twelve lines are enough, yet without a separator there is no value cell to point at.
    QTest::newRow("no separator in the head")
        << QByteArray("SampleInterval\n").repeated(12) << 0 << qint64(1000) << 1 << 1 << false << 1 << 1 << 1;
}

void TestDsoTextImport::detectHeader()
{
    QFETCH(QByteArray, text);
    QFETCH(int, found);
    QFETCH(qint64, intervalPs);
    QFETCH(int, intervalRow);
    QFETCH(int, intervalColumn);
    QFETCH(bool, trigger);
    QFETCH(int, position);
    QFETCH(int, triggerRow);
    QFETCH(int, triggerColumn);
    QTemporaryDir dir;
    ImportSourceRecord r;
    r.Reset(0);
    r.sourcePath = WriteFile(dir, "scope.csv", text);
    const DsoTextImport::HeaderKeywords k = DsoTextImport::DetectFileHeader(r);
    QCOMPARE(k.interval, found);
    QCOMPARE(r.sampleIntervalPs, intervalPs);
    QCOMPARE(r.intervalReferenceRow, intervalRow);
    QCOMPARE(r.intervalReferenceColumn, intervalColumn);
    // Only an interval keyword turns the interval from a typed value into a reference; a rate
    // fills in the value but leaves it typed, because the cell holds a rate and cannot be read
    // again as an interval.
    QCOMPARE(r.intervalByHand, found != DsoTextImport::IntervalKeywordFound);
    QCOMPARE(k.trigger, trigger);
    QCOMPARE(r.triggerByHand, !trigger);
    QCOMPARE(r.triggerPosition, position);
    QCOMPARE(r.triggerReferenceRow, triggerRow);
    QCOMPARE(r.triggerReferenceColumn, triggerColumn);

    // What detection found is read again from the cells it points at.
    if (found == DsoTextImport::IntervalKeywordFound) {
        // A value no case expects, so the comparison below passes only if the cell is really read.
        r.sampleIntervalPs = 1;
        r.separator = text.contains(';') ? ';' : ',';
        QVERIFY(DsoTextImport::ReadIntervalFromReference(r));
        QCOMPARE(r.sampleIntervalPs, intervalPs);
    }
    if (trigger) {
        // Set away from the expected position for the same reason.
        r.triggerPosition = 1;
        QVERIFY(DsoTextImport::ReadTriggerFromReference(r));
        QCOMPARE(r.triggerPosition, position);
    }
}

void TestDsoTextImport::referenceCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("intervalPs");
    // Times are in seconds: 8e-9 s is 8000 ps.
    QTest::newRow("row 2, column 3") << 2 << 3 << true << qint64(8000);
    // Two separators in a row enclose a cell of their own. Were it skipped, column 2 would give
    // the 5 ps of the next cell instead of a failure.
    QTest::newRow("an empty cell between separators") << 3 << 2 << false << qint64(1000);
    QTest::newRow("a quoted cell") << 3 << 3 << true << qint64(5);
    QTest::newRow("beyond the line") << 2 << 9 << false << qint64(1000);
    QTest::newRow("beyond the file") << 40 << 1 << false << qint64(1000);
    QTest::newRow("a word") << 1 << 1 << false << qint64(1000);
    QTest::newRow("a negative interval") << 4 << 1 << false << qint64(1000);
    // 1e-13 s is a tenth of a picosecond and is refused rather than stored as an interval of 0.
    QTest::newRow("below a picosecond") << 4 << 2 << false << qint64(1000);
}

void TestDsoTextImport::referenceCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, ok);
    QFETCH(qint64, intervalPs);
    QTemporaryDir dir;
    ImportSourceRecord r;
    r.Reset(0);
    r.sourcePath = WriteFile(dir, "s.csv", "Interval\r\nx,y,8e-9\r\n1,, \"5e-12\"\r\n-1e-9,1e-13\r\n");
    r.intervalReferenceRow = row;
    r.intervalReferenceColumn = column;
    QCOMPARE(DsoTextImport::ReadIntervalFromReference(r), ok);
    // For the refused cells this checks that the record keeps its earlier 1000 ps.
    QCOMPARE(r.sampleIntervalPs, intervalPs);
}

void TestDsoTextImport::thresholdText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("microvolts");
    QTest::newRow("volts") << "1.490V" << 1490000;
    QTest::newRow("millivolts") << "1600mV" << 1600000;
    QTest::newRow("microvolts, blank, case") << "800 uv" << 800;
    // The sign is kept, and a bare number counts as volts.
    QTest::newRow("no unit is volts") << "-0.5" << -500000;
    // Text without a number gives 0; ParseThreshold has no separate way to report it here.
    QTest::newRow("no number") << "V" << 0;
}

void TestDsoTextImport::thresholdText()
{
    QFETCH(QString, text);
    QFETCH(int, microvolts);
    QCOMPARE(DsoTextImport::ParseThreshold(text), microvolts);
}

// The peak is in the source's unit and the step in microvolts. The step wanted is the smallest
// whose four divisions exceed the peak.
void TestDsoTextImport::voltsPerDivision_data()
{
    QTest::addColumn<double>("peak");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qint64>("step");
    QTest::newRow("3 V") << 3.0 << 0 << qint64(1000000);
    // Four divisions of 1 V only equal the peak, so the next step of 2 V is taken.
    QTest::newRow("exactly four divisions is not above") << 4.0 << 0 << qint64(2000000);
    // Four divisions of 10 V do not reach 41 V, but 10 V is still expected: the scale ends there.
    QTest::newRow("above 40 V") << 41.0 << 0 << qint64(10000000);
    QTest::newRow("7 mV") << 7.0 << 1 << qint64(2000);
    // The expected 2 mV is more than 0.9 mV needs, so it is the lower end of the scale.
    QTest::newRow("900 uV") << 900.0 << 2 << qint64(2000);
    // Four times 20 mV is 80 mV and too small, so 50 mV follows.
    QTest::newRow("90 mV in uV") << 90000.0 << 2 << qint64(50000);
}

void TestDsoTextImport::voltsPerDivision()
{
    QFETCH(double, peak);
    QFETCH(int, unit);
    QFETCH(qint64, step);
    QCOMPARE(DsoSourceConversion::VoltsPerDivision(peak, DsoSourceConversion::UnitFactor(unit)), step);
}

void TestDsoTextImport::conversion_data()
{
    QTest::addColumn<QVector<CaseSource>>("sources");
    QTest::addColumn<qint64>("passRows");
    QTest::addColumn<int>("blockSamples");
    const auto wave = [](quint32 seed, int n, qint64 interval, int offset = 0, double low = 0,
                         double high = 3.3) {
        // Seeds differ from case to case so that sources do not share a waveform by accident.
        CaseSource s;
        s.samples = SquareWave(seed, n, low, high);
        s.intervalPs = interval;
        s.triggerOffset = offset;
        return s;
    };
    // Legs made from one seed mirror each other, v and 3.0 - v, so their difference is 2v - 3. For
    // 0 to 3.3 V it runs from -3.0 to 3.6 and is cut at 0.3, not at 0.
    const auto leg = [&](quint32 seed, int type, bool inverted) {
        CaseSource s = wave(seed, 500, 2000);
        for (double &v : s.samples)
            v = inverted ? 3.0 - v : v;
        s.type = type;
        return s;
    };
    // These limits are larger than any page or source of the cases that use them, so such a page
    // is made in a single pass.
    QTest::newRow("one source") << QVector<CaseSource>{wave(1, 400, 1000)} << qint64(16000000) << 1000000;
    QTest::newRow("4000 ps fills four page samples")
        << QVector<CaseSource>{wave(2, 400, 1000), wave(3, 100, 4000)} << qint64(16000000) << 1000000;
    // The page period has to come from the second record here.
    QTest::newRow("a source faster than record 0")
        << QVector<CaseSource>{wave(4, 100, 4000), wave(5, 400, 1000)} << qint64(16000000) << 1000000;
    // Both sources last 3000000 ps, long enough for an error in the 1.5 ratio to add up to whole
    // samples.
    QTest::newRow("1500 ps does not drift")
        << QVector<CaseSource>{wave(6, 3000, 1000), wave(7, 2000, 1500)} << qint64(16000000) << 1000000;
    // The second source starts 60 rows late and so ends at row 360, which sets the page length.
    QTest::newRow("triggers 100 and 40")
        << QVector<CaseSource>{wave(8, 300, 1000, 100), wave(9, 300, 1000, 40)} << qint64(16000000)
        << 1000000;
    QTest::newRow("triggers at other intervals")
        << QVector<CaseSource>{wave(10, 300, 3000, 7), wave(11, 500, 1000, 30), wave(12, 90, 7000, 2)}
        << qint64(16000000) << 1000000;
    // The minus leg comes first and has to wait across source 1. Bits 0 and 2 then carry the
    // difference, with each sample filling two page rows.
    QTest::newRow("a differential pair and a single-ended source between")
        << QVector<CaseSource>{leg(13, ImportSourceRecord::DifferentialMinus, true), wave(14, 700, 1000),
                               leg(13, ImportSourceRecord::DifferentialPlus, false)}
        << qint64(16000000) << 1000000;
    // The lone leg still lengthens the page to 1000 rows, while its bit 1 stays 0.
    QTest::newRow("a lone Diff A stays 0")
        << QVector<CaseSource>{wave(15, 400, 1000), leg(16, ImportSourceRecord::DifferentialPlus, false)}
        << qint64(16000000) << 1000000;
    // The swing is 20 mV, so the band is only 0.2 mV to either side of 1600 mV.
    QTest::newRow("millivolts around the threshold") << QVector<CaseSource>{[&] {
        CaseSource s = wave(17, 600, 1000, 0, 1590, 1610);
        s.unit = ImportSourceRecord::MilliVolts;
        return s;
    }()} << qint64(16000000) << 1000000;
    QTest::newRow("never out of the band") << QVector<CaseSource>{[&] {
        CaseSource s = wave(18, 300, 1000, 0, 1.6, 1.6);
        // With these two samples the range is 0 to 1.65 V and the band 0.0165 V. 1.65 lies above
        // 1.6165 and sets the level high; samples that stay around 1.6 V must then keep it.
        s.samples[0] = 0;
        s.samples[1] = 1.65;
        return s;
    }()} << qint64(16000000) << 1000000;
    // Passes of 97 rows and blocks of 13 samples give the rows of one pass.
    QTest::newRow("passes and blocks")
        << QVector<CaseSource>{wave(19, 900, 1000, 50), wave(20, 300, 3000, 3),
                               leg(21, ImportSourceRecord::DifferentialPlus, false),
                               leg(21, ImportSourceRecord::DifferentialMinus, true)}
        << qint64(97) << 13;
    // Intervals cycle through 1000, 2000 and 3000 ps, and the triggers meet on row 99, from source
    // 11 with 33 x 3. That source also ends last, at row 1161, so passes of 1000 rows make two.
    QTest::newRow("twelve sources") << [&] {
        QVector<CaseSource> all;
        for (int i = 0; i < 12; ++i)
            all.append(wave(30 + i, 200 + 17 * i, 1000 * (1 + i % 3), i * 3));
        return all;
    }() << qint64(1000) << 64;
}

// Compares the stored page with ReferenceRows, which shares no code with the conversion; the small
// limits in the data must not change a single row.
void TestDsoTextImport::conversion()
{
    QFETCH(QVector<CaseSource>, sources);
    QFETCH(qint64, passRows);
    QFETCH(int, blockSamples);
    QTemporaryDir dir;
    const QVector<ImportSourceRecord> records = CaseRecords(dir, sources);
    DsoConversionLimits limits;
    limits.passRows = passRows;
    limits.blockSamples = blockSamples;
    ImportPageBuilder b;
    QString error;
    // The page goes into the same folder as the sources but under a name none of them has.
    const QString page = dir.filePath("ch 0.VKW");
    QVERIFY2(DsoSourceConversion::ConvertDsoSources(b, page, records.constData(), 12, &error, limits),
             qPrintable(error));
    QCOMPARE(b.ReadOk(), 1);
    QVERIFY(QFile::exists(page));
    QCOMPARE(TemporaryFiles(), QStringList());

    qint64 period = 0, triggerRow = 0;
    const QVector<quint64> expected = ReferenceRows(sources, &period, &triggerRow);
    QCOMPARE(b.SampleRate(), 1e12 / double(period));
    QCOMPARE(b.TriggerSample(), qint32(triggerRow));
    // The last stored row stands at the time of the last page sample, so the page keeps its length
    // even if nothing changes towards its end.
    QCOMPARE(qint64(b.Store().TimestampAt(b.RowCount() - 1)), (expected.size() - 1) * period);
    const QVector<quint64> stored = ExpandedRows(b, period, expected.size());
    // Compared by hand rather than with one QCOMPARE, so that a failure names the page row and
    // both bit patterns.
    for (int j = 0; j < expected.size(); ++j) {
        if (stored[j] != expected[j])
            QFAIL(qPrintable(QStringLiteral("page row %1: %2, expected %3")
                                 .arg(j)
                                 .arg(stored[j], 0, 16)
                                 .arg(expected[j], 0, 16)));
    }
    // Only changes are stored, and the last row once more at the end.
    for (qint64 k = 1; k + 1 < b.RowCount(); ++k) {
        quint64 x = 0, y = 0;
        b.Store().GetSampleRow(k - 1, reinterpret_cast<quint8 *>(&x));
        b.Store().GetSampleRow(k, reinterpret_cast<quint8 *>(&y));
        QVERIFY(x != y);
    }
}

void TestDsoTextImport::alignedTriggersAndTraces()
{
    // Two sources in V and mV whose triggers lie 100 and 40 samples in, the
    // second at a quarter of the first's rate.
    QTemporaryDir dir;
    CaseSource first;
    first.samples = SquareWave(40, 400, -0.2, 3.0);
    // Forced high, so that the row where this source begins is a visible edge.
    first.samples[0] = 3.0;
    first.triggerOffset = 100;
    CaseSource second;
    second.samples = SquareWave(41, 100, 0, 3300);
    second.samples[0] = 3300; // high from its first sample
    second.intervalPs = 4000;
    second.triggerOffset = 40;
    second.unit = ImportSourceRecord::MilliVolts;
    const QVector<ImportSourceRecord> records = CaseRecords(dir, {first, second});
    ImportPageBuilder b;
    QString error;
    const QString path = dir.filePath("page.VKW");
    QVERIFY2(DsoSourceConversion::ConvertDsoSources(b, path, records.constData(), 12, &error),
             qPrintable(error));

    // Trigger at page sample 160 = 40 x 4000 / 1000: the first source has
    // 60 rows at 0 before its own first sample.
    QCOMPARE(b.TriggerSample(), 160);
    const QVector<quint64> rows = ExpandedRows(b, 1000, 200);
    for (int j = 0; j < 60; ++j)
        QCOMPARE(rows[j] & 1, quint64(0));
    // Row 60 is 160 - 100, the first source's first sample.
    QCOMPARE(rows[60] & 1, quint64(1));
    // One sample of 4000 ps covers page rows 0 to 3.
    for (int j = 0; j < 4; ++j)
        QCOMPARE(rows[j] >> 1 & 1, quint64(1));

    ImportedPage page;
    QVERIFY2(page.Open(path, &error), qPrintable(error));
    // The page states its trigger as a time, 160 samples of 1000 ps.
    QCOMPARE(page.model.axis.triggerTime, quint64(160 * 1000));
    const LaCaptureSettings &s = page.capture.Settings();
    QCOMPARE(s.trigRecord.SampleRate, quint64(1000000000));
    QCOMPARE(s.scopeChannels.size(), 2);
    // The traces are not resampled to the page period: each keeps its interval and counts its
    // trigger in its own samples, 100 and 40, not 160.
    QCOMPARE(s.scopeChannels[0].SamplePeriodPs, qint64(1000));
    QCOMPARE(s.scopeChannels[1].SamplePeriodPs, qint64(4000));
    QCOMPARE(s.scopeChannels[0].TriggerSample, 100);
    QCOMPARE(s.scopeChannels[1].TriggerSample, 40);
    // One unit of a sample is 1000 mV for the source in volts and 1 mV for the one in millivolts.
    QCOMPARE(s.scopeChannels[0].MilliVoltsPerLevel, 1000.0);
    QCOMPARE(s.scopeChannels[1].MilliVoltsPerLevel, 1.0);
    // Samples are kept as doubles of 8 bytes.
    QCOMPARE(s.scopeSamples[1].size(), 100 * 8);
    // The sample has been through text, so it is compared with its value rounded to nine
    // significant digits, not with the original double.
    QCOMPARE(reinterpret_cast<const double *>(s.scopeSamples[1].constData())[7],
             QByteArray::number(second.samples[7], 'g', 9).toDouble());

    QStringList labels;
    for (int i = 0; i < page.model.labels.Count(); ++i) {
        const CHINFO &info = page.model.labels.Label(i);
        labels << QStringLiteral("%1:%2:%3:%4")
                      .arg(QLatin1String(info.szLabelName))
                      .arg(info.iLabelType)
                      .arg(page.model.labels.DrawnChannels(i).value(0))
                      .arg(info.u64VoltPerDiv);
    }
    // The logic labels come first, then the traces, whose channels count from 4096. The blank of
    // "ch 0.csv" is gone from the label. Peaks of 3.0 V and 3300 mV both give 1 V per division,
    // stored as 1000000 microvolts.
    QCOMPARE(labels, QStringList({"ch0.csv:0:0:0", "ch1.csv:0:1:0", "ch0.csvDSO:4:4096:1000000",
                                  "ch1.csvDSO:4:4097:1000000"}));
}

void TestDsoTextImport::unchangingPage()
{
    QTemporaryDir dir;
    CaseSource flat;
    flat.samples = QVector<double>(50, 0.1);
    const QVector<ImportSourceRecord> records = CaseRecords(dir, {flat});
    ImportPageBuilder b;
    QString error;
    QVERIFY2(
        DsoSourceConversion::ConvertDsoSources(b, dir.filePath("p.VKW"), records.constData(), 12, &error),
        qPrintable(error));
    // All samples lie below the threshold, so nothing changes and only the first and the closing
    // row are stored, 49 intervals apart for 50 samples.
    QCOMPARE(b.RowCount(), qint64(2));
    QCOMPARE(b.Store().TimestampAt(0), quint64(0));
    QCOMPARE(b.Store().TimestampAt(1), quint64(49 * 1000));
}

void TestDsoTextImport::damage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("reason");
    // The switch in damage() uses these positions as bare numbers, Missing as 1 up to TinyBlocks
    // as 6, so both must be changed together.
    enum
    {
        None,
        Missing,
        NoInterval,
        ThirteenRecords,
        LegsDiffer,
        Unwritable,
        TinyBlocks
    };
    // Three samples, while the first source in damage() has two. The case of legs with different
    // lengths depends on that difference.
    const QByteArray good = "t,v\r\n0,1.5\r\n1,2.5\r\n2,0.5\r\n";
    // The reason has to name the line of the text, counted from 1 with the head included.
    QTest::newRow("a word for a sample")
        << QByteArray("t,v\r\n0,1.5\r\n1,high\r\n") << int(None) << "line 3: \"high\" is not a number";
    QTest::newRow("an empty sample field")
        << QByteArray("t,v\r\n0,\r\n") << int(None) << "line 2: \"\" is not";
    // Number parsers commonly accept nan, yet as a sample it must be refused.
    QTest::newRow("nan") << QByteArray("t,v\r\n0,nan\r\n") << int(None) << "\"nan\" is not a number";
    // A blank line and a line without a second column are no error in themselves; the source fails
    // because no sample is left.
    QTest::newRow("no sample") << QByteArray("t,v\r\n\r\nnote\r\n") << int(None)
                               << "holds no sample in column 2";
    QTest::newRow("cut in the head") << QByteArray("t,") << int(None) << "holds no sample";
    QTest::newRow("missing source") << good << int(Missing) << "Cannot open";
    QTest::newRow("interval 0") << good << int(NoInterval) << "is not above 0";
    QTest::newRow("thirteen records") << good << int(ThirteenRecords) << "at most 12 oscilloscope sources";
    QTest::newRow("legs of different lengths") << good << int(LegsDiffer) << "differential pair";
    QTest::newRow("unwritable page") << good << int(Unwritable) << "page.VKW";
    // The last line has 82 bytes before its line end, against a limit of 64 set in damage().
    QTest::newRow("a line longer than a block")
        << QByteArray("t,v\r\n0,1.5\r\n1," + QByteArray(80, '7') + "\r\n") << int(TinyBlocks)
        << "longer than 64 bytes";
}

void TestDsoTextImport::damage()
{
    QFETCH(QByteArray, text);
    QFETCH(int, change);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // One more than the twelve allowed, so that the case passing a count of 13 stays inside the
    // vector.
    QVector<ImportSourceRecord> records(13);
    for (int i = 0; i < 13; ++i)
        records[i].Reset(i);
    const QByteArray good = "t,v\r\n0,1.5\r\n1,2.5\r\n";
    // The damaged text goes to the second source, so the first one is good and the failure has to
    // clean up after it.
    for (int i = 0; i < 2; ++i) {
        records[i].sourcePath = WriteFile(dir, QStringLiteral("s%1.csv").arg(i), i == 1 ? text : good);
        records[i].name = QStringLiteral("s%1.csv").arg(i);
        records[i].dataColumn = 2;
        records[i].dataStartRow = 2;
    }
    QString output = dir.filePath("page.VKW");
    DsoConversionLimits limits;
    int count = 12;
    switch (change) {
    case 1:
        records[1].sourcePath = dir.filePath("gone.csv");
        break;
    case 2:
        records[1].sampleIntervalPs = 0;
        break;
    case 3:
        count = 13;
        break;
    case 4:
        // Only the types change; the lengths of two and three samples already differ.
        records[0].inputType = ImportSourceRecord::DifferentialPlus;
        records[1].inputType = ImportSourceRecord::DifferentialMinus;
        break;
    case 5:
        output = dir.filePath("no/folder/page.VKW");
        break;
    case 6:
        limits.lineBlockBytes = 64;
        break;
    }
    ImportPageBuilder b;
    QString error;
    QVERIFY(!DsoSourceConversion::ConvertDsoSources(b, output, records.constData(), count, &error, limits));
    // Only a part of the message is required, so the wording around it may change.
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(b.ReadOk(), 0);
    QVERIFY(!QFile::exists(output));
    // Checked besides output, because the unwritable case points output at another folder.
    QVERIFY(!QFile::exists(dir.filePath("page.VKW")));
    QCOMPARE(TemporaryFiles(), QStringList());
}

LUMIDEX_TEST_GUILESS_MAIN(TestDsoTextImport)
#include "TestDsoTextImport.moc"
