// The old LAW waveform converter: every version and sample encoding read
// back from generated files against the runs they were made of, the labels,
// decoder settings, view and oscilloscope traces it makes, and damage: each
// refused file gets its status and leaves the destination as it was; a file
// cut at any byte or with flipped bytes never reads outside its buffers.

#include "ImportedPage.h"
#include "LawFileFixture.h"
#include "TestSuites.h"

#include "app/core/EnvSettings.h"
#include "fileio/core/LawSampleDecoder.h"
#include "fileio/core/LegacyLawConverter.h"
#include "waveform/core/WaveformStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace LawFixture;

namespace {

using Rows = QVector<QPair<quint64, quint64>>;

// Reads a store into pairs of time and value, the form RowsOf gives its expected rows in. The word
// is cleared for each row, so bytes the call does not fill read as 0, and it is decoded as
// little-endian to put channel 0 at bit 0.
Rows StoreRows(const WaveformStore &store)
{
    Rows rows;
    for (qint64 i = 0; i < store.RecordCount(); ++i) {
        quint64 value = 0;
        store.GetSampleRow(i, reinterpret_cast<quint8 *>(&value));
        rows.append({store.TimestampAt(i), qFromLittleEndian(value)});
    }
    return rows;
}

// Used for failure messages only: values in hexadecimal, and at most 12 rows, since a run can hold
// thousands. The total comes first, so a difference in length is visible even when the first rows
// agree.
QString Describe(const Rows &rows)
{
    QStringList parts;
    for (int i = 0; i < qMin(rows.size(), 12); ++i)
        parts << QStringLiteral("(%1,%2)").arg(rows[i].first).arg(rows[i].second, 0, 16);
    return QStringLiteral("%1 rows: ").arg(rows.size()) + parts.join(' ');
}

// A short write counts as failure. The file is closed when the function returns, so the bytes are
// on disk before a caller starts a conversion.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Converts bytes as the main window does, from a file into a page file.
struct Conversion
{
    // With before left null no destination exists at the start; any other value, even an empty one
    // that is not null, is written there first, to see whether a refused conversion leaves it
    // alone. The conversion runs inside the constructor, so a finished object already holds
    // status, warnings and page file.
    explicit Conversion(const QByteArray &bytes, const QByteArray &before = QByteArray())
    {
        source = dir.filePath("run7.law");
        destination = LegacyLawConverter::PagePathFor(source);
        WriteFile(source, bytes);
        if (!before.isNull())
            WriteFile(destination, before);
        converter.Setup(0, source, 1, destination);
        converter.Run();
    }
    // Returns an empty array for a missing file as well as for an empty one; tests that need the
    // difference ask QFile::exists.
    QByteArray Destination() const
    {
        QFile file(destination);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the folder is removed only after the converter is
    // gone. It also means the page file exists only as long as the Conversion object does.
    QTemporaryDir dir;
    QString source;
    QString destination;
    LegacyLawConverter converter;
};

// The sample bytes are made here with the encoding and bit widths set at this moment. Changing
// spec.encoding or the widths afterwards alters only the fields of the file, not the samples,
// which refused_data uses to contradict them.
Spec SpecWithRuns(const QByteArray &version, Encoding encoding, const QVector<Run> &runs)
{
    Spec spec;
    spec.version = version;
    spec.encoding = encoding;
    spec.samples = SampleData(encoding, runs, spec.bitsPerWord, spec.bitsPerSample);
    return spec;
}

// The kind decides how an item is grouped: 1 stands alone, 2 opens or continues a group, 9999
// closes it. Fields not named here keep the defaults of Item.
Item MakeItem(qint32 channel, const QByteArray &type, qint32 kind, const QByteArray &name = "D")
{
    Item item;
    item.channel = channel;
    item.type = type;
    item.kind = kind;
    item.name = name;
    return item;
}

// The runs every encoding can carry: 8-bit values, short periods, 20
// periods in all (five words of four packed samples).
QVector<Run> CommonRuns()
{
    // The first two runs share a value on purpose: equal neighbours must become one row, so 42
    // begins after 3 + 2 = 5 periods in row 1, which view() checks.
    return {{0x11, 3}, {0x11, 2}, {0x42, 1}, {0x07, 5}, {0xFF, 7}, {0x00, 2}};
}

} // namespace

// The alias is needed here: written out, the type has a comma between its template arguments,
// which the macro would take for a second argument.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(QVector<Item>)
Q_DECLARE_METATYPE(QVector<QVector<qint32>>)

class TestLawConverter : public QObject
{
    Q_OBJECT

private slots:
    void readsBack_data();
    void readsBack();
    void generatedRuns_data();
    void generatedRuns();
    void encodingEdges_data();
    void encodingEdges();
    void view_data();
    void view();
    void labels_data();
    void labels();
    void labelFields();
    void scope_data();
    void scope();
    void refused_data();
    void refused();
    void damagedStreamConvertsWithWarning();
    void rowLimitEndsLongRepeats();
    void longRepeatStopsAtFreeMemory();
    void cutAtEveryByte();
    void flippedBytes_data();
    void flippedBytes();
};

// All versions are tried with one encoding and all encodings with two versions, instead of every
// combination of both.
void TestLawConverter::readsBack_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("encoding");

    for (const QByteArray &version : KnownVersions())
        QTest::newRow(("LAW " + version + ", 32-bit samples").constData()) << version << int(Samples32);
    for (const char *version : {"2.00", "3.02"}) {
        for (int encoding : {int(Packed), int(Samples36), int(Samples8), int(Pairs16)})
            QTest::addRow("LAW %s, encoding %d", version, encoding) << QByteArray(version) << encoding;
    }
}

// The page file opens as an LA page holding the rows, labels and rate.
void TestLawConverter::readsBack()
{
    QFETCH(QByteArray, version);
    QFETCH(int, encoding);

    QVector<Run> runs = CommonRuns();
    // A period of 10000 ps belongs to the 100 MHz that the opened page is expected to report
    // below.
    Rows expected = RowsOf(runs, 10000);
    if (encoding == Pairs16) {
        // Runs of odd length; every row after the first sits one record
        // earlier and no row closes the data.
        for (Run &r : runs)
            r.periods |= 1;
        expected = RowsOf(runs, 10000);
        // The decoder keeps the first row at 0 and moves the later ones back by the length of the
        // first record. Runs of 3, 1 and 5 periods would begin at 0, 3 and 4 and are stored at 0,
        // 0 and 1. The closing row is dropped because this encoding writes none.
        const quint64 shift = runs.first().periods * 10000;
        for (int i = 1; i < expected.size(); ++i)
            expected[i].first -= shift;
        expected.removeLast();
    }
    Spec spec = SpecWithRuns(version, Encoding(encoding), runs);
    // One item with an empty type and one of type "la", which are both expected as labels.
    spec.items = {MakeItem(0, "", 1, "CLK"), MakeItem(1, "la", 1, "CS")};
    Conversion c(Build(spec));
    QCOMPARE(c.converter.Status(), qint32(LegacyLawConverter::Converted));
    QVERIFY2(c.converter.Warnings().isEmpty(), qPrintable(c.converter.Warnings().join('\n')));

    ImportedPage page;
    QString error;
    QVERIFY2(page.Open(c.destination, &error), qPrintable(error));
    const Rows rows = StoreRows(page.model.store);
    // The whole lists are compared at once and both are described on failure, since QCOMPARE has
    // no text for a vector of pairs.
    QVERIFY2(rows == expected, qPrintable(Describe(rows) + " / " + Describe(expected)));
    QCOMPARE(page.model.labels.Count(), 2);
    QCOMPARE(QByteArray(page.model.labels.Label(1).szLabelName), QByteArray("CS"));
    QCOMPARE(page.capture.Settings().trigRecord.SampleRate, quint64(100000000));
    QCOMPARE(page.parts.cursors.pairCount, 3);
}

// maxPeriods is chosen by encoding: packed samples spend one sample on every period, so runs stay
// at 4 or fewer, while the run encodings go up to 2^50 to need their extension elements.
void TestLawConverter::generatedRuns_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("valueBits");
    QTest::addColumn<quint64>("maxPeriods");
    QTest::addColumn<quint32>("seed");

    QTest::newRow("packed 16-bit samples") << int(Packed) << 16 << quint64(4) << 11u;
    QTest::newRow("8-bit runs, all three extensions") << int(Samples8) << 8 << (quint64(1) << 50) << 12u;
    QTest::newRow("8-bit runs, short") << int(Samples8) << 8 << quint64(300) << 13u;
    QTest::newRow("32-bit runs, both extensions") << int(Samples32) << 32 << (quint64(1) << 44) << 14u;
    QTest::newRow("36-bit runs, long records") << int(Samples36) << 36 << (quint64(1) << 40) << 15u;
    QTest::newRow("16-bit pairs, long counts") << int(Pairs16) << 16 << (quint64(1) << 40) << 16u;
}

// Random runs against the plain model of the rows they make.
void TestLawConverter::generatedRuns()
{
    QFETCH(int, encoding);
    QFETCH(int, valueBits);
    QFETCH(quint64, maxPeriods);
    QFETCH(quint32, seed);

    QVector<Run> runs = RandomRuns(seed, 3000, valueBits, maxPeriods, encoding == Samples36);
    if (encoding == Pairs16) {
        for (Run &r : runs)
            r.periods |= 1;
    }
    // Times are counted in periods, which equal ps at the rate set below. Even 3000 runs of 2^50
    // periods come to about 3.4e18 ps, still within a signed 64-bit time.
    Rows expected = RowsOf(runs, 1);
    if (encoding == Pairs16) {
        const quint64 shift = runs.first().periods;
        for (int i = 1; i < expected.size(); ++i)
            expected[i].first -= shift;
        expected.removeLast();
    }
    // At 1 ps a period the longest runs stay within a page's time.
    Spec spec = SpecWithRuns("3.02", Encoding(encoding), runs);
    spec.rate = 1000000000000;
    LegacyLawConverter converter;
    // Reads the file image straight from memory, without source or page file, so a failure here
    // lies in reading and decoding and not in writing the page.
    QVERIFY2(converter.ReadImage(Build(spec)), qPrintable(converter.ErrorString()));
    const Rows rows = StoreRows(*converter.Page().store);
    // The counts are compared first because Describe shows only the first rows, and a difference
    // far down would not be visible there.
    QCOMPARE(rows.size(), expected.size());
    QVERIFY2(rows == expected, qPrintable(Describe(rows)));
}

// Unlike the imported text pages, these rows carry the time at which a value begins, and all
// encodings but the pairs end with a row that repeats the last value at the end time. A run of 9
// for one period thus gives (0, 9) and (1000, 9).
void TestLawConverter::encodingEdges_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("bitsPerWord");
    QTest::addColumn<int>("bitsPerSample");
    QTest::addColumn<Rows>("rows"); // at a period of 1000 ps

    // Eight samples fill two words. The five 4s make one row beginning at 3000 ps, and the closing
    // row stands at 8 x 1000 ps.
    QTest::newRow("packed: four 16-bit samples a word, lowest first")
        << int(Packed) << EncodePacked({1, 2, 3, 4, 4, 4, 4, 4}, 64, 16) << 64 << 16
        << Rows{{0, 1}, {1000, 2}, {2000, 3}, {3000, 4}, {8000, 4}};
    // A sample as wide as its word: the mask for 64 bits cannot be made with 1 << 64, which is
    // undefined, so this width needs care of its own.
    QTest::newRow("packed: 64-bit samples") << int(Packed) << EncodePacked({~quint64(0), 5}, 64, 64) << 64
                                            << 64 << Rows{{0, ~quint64(0)}, {1000, 5}, {2000, 5}};
    // 21 samples of 3 bits use 63 bits of the word; the bit left over must not be read as a 22nd
    // sample, which would move the closing row from 21000 to 22000 ps.
    QTest::newRow("packed: 3 bits, 21 a word")
        << int(Packed) << EncodePacked(QVector<quint64>(21, 7), 64, 3) << 64 << 3 << Rows{{0, 7}, {21000, 7}};
    {
        // The last 8 bytes hold a value element: no extension is looked for.
        QByteArray data = Encode32({{9, 1}});
        QTest::newRow("32-bit: value element last")
            << int(Samples32) << data << 0 << 0 << Rows{{0, 9}, {1000, 9}};
    }
    {
        QByteArray data;
        // Bit 35 marks a stop element. As nothing came before it, there is no value to close, and
        // the 5 behind it is not read.
        Append64(data, quint64(1) << 35);
        Append64(data, 5);
        QTest::newRow("32-bit: stop element first, nothing") << int(Samples32) << data << 0 << 0 << Rows{};
    }
    {
        // Bit 35 alone after a value element would be its extension.
        QByteArray data = Encode32({{1, 2}, {2, 1}});
        // 3 << 34 sets bits 34 and 35 together. The value 7 that follows must not appear, and the
        // closing row stands at 2 + 1 = 3 periods.
        Append64(data, quint64(3) << 34);
        Append64(data, 7);
        QTest::newRow("32-bit: a stop element ends the data")
            << int(Samples32) << data << 0 << 0 << Rows{{0, 1}, {2000, 2}, {3000, 2}};
    }
    QTest::newRow("8-bit: shorter than 8 bytes") << int(Samples8) << Encode8({{3, 1}}) << 0 << 0 << Rows{};
    {
        // 0x3FFFF + 1 carries into bit 18 before the upper field is ORed in.
        QByteArray data;
        Append64(data, quint64(1) << 34 | 0x3FFFFull << 16 | 0x1234);
        // The low bits add 5 above the sixteen of the first word, which gives the value 51234
        // hexadecimal. Bit 20 lands on the same bit 18 that the carry has set, so the length stays
        // 0x40000; adding the 1 after joining both fields would give 0x80000.
        Append64(data, quint64(0x5) | quint64(1) << 20);
        QTest::newRow("36-bit: the 1 added to the low field alone")
            << int(Samples36) << data << 0 << 0 << Rows{{0, 0x51234}, {quint64(0x40000) * 1000, 0x51234}};
    }
    {
        QByteArray data;
        Append64(data, 0x1234); // bit 34 clear: a stop element
        Append64(data, 0);
        QTest::newRow("36-bit: first record a stop element") << int(Samples36) << data << 0 << 0 << Rows{};
    }
    // Encoding 5: the first row stays at 0, the rest move back by d periods.
    QTest::newRow("pairs: A = B lasts 2 count + 1")
        << int(Pairs16) << EncodePairs({{4, 4, 1}, {6, 6, 0}, {4, 4, 2}}) << 0 << 0
        << Rows{{0, 4}, {0, 6}, {1000, 4}};
    // Halves that differ last count + 1 periods each: 1 begins at 0, 2 at 2000 and 3 at 4000 ps,
    // and the later two move back by 2 periods.
    QTest::newRow("pairs: A != B, count 1, each lasts 2")
        << int(Pairs16) << EncodePairs({{1, 2, 1}, {3, 3, 0}}) << 0 << 0 << Rows{{0, 1}, {0, 2}, {2000, 3}};
    // The count is used twice: the pair is repeated twice and each half lasts 2 + 1 = 3 periods,
    // hence steps of 3000 ps. The first record, one period long, sets the shift.
    QTest::newRow("pairs: A != B, count 2 repeats the pair")
        << int(Pairs16) << EncodePairs({{5, 5, 0}, {1, 2, 2}}) << 0 << 0
        << Rows{{0, 5}, {0, 1}, {3000, 2}, {6000, 1}, {9000, 2}};
    // The 1 that opens the second record continues the row before it and adds no time, so 2
    // follows at once. Later halves keep their 3 periods each.
    QTest::newRow("pairs: a half equal to the last row takes no time")
        << int(Pairs16) << EncodePairs({{1, 1, 0}, {1, 2, 2}, {7, 7, 0}}) << 0 << 0
        << Rows{{0, 1}, {0, 2}, {3000, 1}, {6000, 2}, {9000, 7}};
    {
        QByteArray data;
        // The low bits hold FFFF, which would show up as a value if the element were taken for a
        // record. The shift then comes from the first real record, the 8.
        Append64(data, quint64(1) << 35 | 0xFFFF);
        data.append(EncodePairs({{8, 8, 0}, {9, 9, 0}}));
        QTest::newRow("pairs: an element with bit 35 is skipped")
            << int(Pairs16) << data << 0 << 0 << Rows{{0, 8}, {0, 9}};
    }
}

void TestLawConverter::encodingEdges()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, data);
    QFETCH(int, bitsPerWord);
    QFETCH(int, bitsPerSample);
    QFETCH(Rows, rows);

    WaveformStore store;
    // The store needs its width before rows are added; 64 channels hold the widest sample of these
    // tests.
    store.SetGeometry(64);
    LawSampleDecoder decoder;
    // True is expected even where no row results: an empty outcome is not an error at this level,
    // and the converter reports a status for it.
    QVERIFY(decoder.Decode(encoding, reinterpret_cast<const uchar *>(data.constData()), data.size(), 1000,
                           bitsPerWord, bitsPerSample, &store));
    QVERIFY(decoder.Warning().isEmpty());
    const Rows got = StoreRows(store);
    QVERIFY2(got == rows, qPrintable(Describe(got) + " / " + Describe(rows)));
}

void TestLawConverter::view_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint64>("cursor");      // every cursor position, in samples
    QTest::addColumn<qint64>("trigger");     // settings trigger position
    QTest::addColumn<qint64>("triggerWord"); // header word 532
    QTest::addColumn<qint64>("period");
    QTest::addColumn<qint64>("triggerTime");

    // 2^33 does not fit into 32 bits, so a position cut short would show. The trigger time is
    // taken from the header word, 9 x 10000 ps, and not from the settings position 7.
    QTest::newRow("3.02: 64-bit positions, trigger from word 532")
        << QByteArray("3.02") << quint64(100000000) << (qint64(1) << 33) << qint64(7) << qint64(9)
        << qint64(10000) << qint64(90000);
    // For this version the trigger time follows the settings position, 7 x 10000 ps, and the -3
    // must come out negative instead of as a number near 2^32.
    QTest::newRow("2.00: 32-bit positions widened with their sign")
        << QByteArray("2.00") << quint64(100000000) << qint64(-3) << qint64(7) << qint64(9) << qint64(10000)
        << qint64(70000);
    // 1e12 / 2400000000 is 416.67, and the period is cut to 416 ps. The trigger time is worked out
    // from the rate itself: 3 samples are 1250 ps, where 3 x 416 would give 1248. Read as a signed
    // 32-bit number the rate would be negative.
    QTest::newRow("a rate whose low half has bit 31 set")
        << QByteArray("3.00") << quint64(2400000000) << qint64(12) << qint64(0) << qint64(3) << qint64(416)
        << qint64(1250);
}

void TestLawConverter::view()
{
    QFETCH(QByteArray, version);
    QFETCH(quint64, rate);
    QFETCH(qint64, cursor);
    QFETCH(qint64, trigger);
    QFETCH(qint64, triggerWord);
    QFETCH(qint64, period);
    QFETCH(qint64, triggerTime);

    Spec spec = SpecWithRuns(version, Samples32, CommonRuns());
    spec.rate = rate;
    for (qint64 &c : spec.cursors)
        c = cursor;
    spec.trigger = trigger;
    spec.triggerSamples = triggerWord;
    spec.displayStart = -1;
    LegacyLawConverter converter;
    QVERIFY2(converter.ReadImage(Build(spec)), qPrintable(converter.ErrorString()));
    const PageWriteContext &page = converter.Page();
    // For 2.x versions the expected position goes through 32 bits and back, which keeps the sign,
    // as the reader has to do.
    const qint64 expectedCursor = version.startsWith('2') ? qint64(qint32(cursor)) * period : cursor * period;
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(int(page.cursors.fCursorValid[k]), 1);
        QCOMPARE(page.cursors.i64CursorPos[k], expectedCursor);
    }
    // The file fills five cursors; the sixth stays invalid, and the trigger has a slot of its own
    // that follows the settings position even when triggerTime comes from the header word.
    QCOMPARE(int(page.cursors.fCursorValid[5]), 0);
    QCOMPARE(int(page.cursors.fCursorValid[CURSOR_INFO::TriggerCursor]), 1);
    QCOMPARE(page.cursors.i64CursorPos[CURSOR_INFO::TriggerCursor], trigger * period);
    QCOMPARE(page.triggerTime, triggerTime);
    QCOMPARE(page.displayStart, -period);
    QCOMPARE(page.sampleRate, qint64(rate));
    // The span base 250000 << 2 x 4 = 4 us: the next division is 5 us.
    QCOMPARE(page.zoomIndex, 20);
    QVERIFY(page.displaySpan > 0);
    // Row 1 begins after the two merged runs of 3 and 2 periods, so the rows are timed with the
    // cut period as well.
    QCOMPARE(page.store->TimestampAt(1), quint64(5 * period));
}

// Labels appear in the order in which they are completed, not in the order of the items that begin
// them.
void TestLawConverter::labels_data()
{
    QTest::addColumn<QVector<Item>>("items");
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<QVector<QVector<qint32>>>("channels");

    // Once on, the mode stays on for the empty type and even for "la". Oscilloscope channels are
    // numbered from 4096, so item channel 1 becomes 4097.
    QTest::newRow("an oscilloscope item turns the mode on for the items after it")
        << QVector<Item>{MakeItem(0, "DSO1", 1), MakeItem(1, "", 1), MakeItem(2, "la", 1)}
        << QVector<int>{LABEL_DSO, LABEL_DSO, LABEL_DSO} << QVector<QVector<qint32>>{{4096}, {4097}, {4098}};
    // The closing item is itself a member, so three items make one label of three channels, turned
    // round to 1, 2, 3.
    QTest::newRow("a group closed by 9999 is a bus, last channel first")
        << QVector<Item>{MakeItem(3, "", 2), MakeItem(2, "", 2), MakeItem(1, "", 9999)}
        << QVector<int>{LABEL_BUS} << QVector<QVector<qint32>>{{1, 2, 3}};
    QTest::newRow("the same group under a decoder keeps its order")
        << QVector<Item>{MakeItem(3, "I2C ", 2), MakeItem(2, "I2C ", 2), MakeItem(1, "I2C ", 9999)}
        << QVector<int>{LABEL_DECODE} << QVector<QVector<qint32>>{{3, 2, 1}};
    // The single channel is complete at once and comes first; the group goes on collecting across
    // it and becomes a label only when 9999 arrives.
    QTest::newRow("a channel between the items of an open group")
        << QVector<Item>{MakeItem(5, "", 2), MakeItem(9, "", 1), MakeItem(4, "", 9999)}
        << QVector<int>{LABEL_CHANNEL, LABEL_BUS} << QVector<QVector<qint32>>{{9}, {4, 5}};
    QTest::newRow("a group left open makes no label")
        << QVector<Item>{MakeItem(0, "", 1), MakeItem(1, "", 2)} << QVector<int>{LABEL_CHANNEL}
        << QVector<QVector<qint32>>{{0}};
}

void TestLawConverter::labels()
{
    QFETCH(QVector<Item>, items);
    QFETCH(QVector<int>, kinds);
    QFETCH(QVector<QVector<qint32>>, channels);

    Spec spec = SpecWithRuns("3.02", Samples32, CommonRuns());
    spec.items = items;
    LegacyLawConverter converter;
    QVERIFY2(converter.ReadImage(Build(spec)), qPrintable(converter.ErrorString()));
    const QVector<WaveformSection::Label> &labels = converter.Page().labels;
    QCOMPARE(labels.size(), kinds.size());
    for (int i = 0; i < labels.size(); ++i) {
        // The lists are parallel: kinds[i] and channels[i] describe label i, which is why the
        // sizes are compared before the loop indexes them.
        QCOMPARE(labels[i].info.iLabelType, kinds[i]);
        QCOMPARE(labels[i].channels, channels[i]);
        QCOMPARE(labels[i].info.iChCount, channels[i].size());
        QCOMPARE(labels[i].hasDecoder, kinds[i] == LABEL_DECODE);
    }
}

// The fields an item hands its label and decoder block.
void TestLawConverter::labelFields()
{
    // The name has 32 characters; the label keeps the first 31, so the "!" is lost to the
    // terminating zero.
    Item plain = MakeItem(4, "", 1, "A-long-name-of-thirty-one-chars!");
    plain.colour = 16;
    plain.flags = 0x2000;
    Item decoder = MakeItem(6, "SPI ", 1, "MOSI");
    decoder.colour = 3;
    decoder.height = 80;
    decoder.settings[0] = 11;
    decoder.settings[1] = 12;
    decoder.settings[2] = 13;
    decoder.decoderFlags = 0x55;
    // The upper half of the flags goes to the decoder block as its setting word, ABCD. The label
    // mark comes from 0x2000 in the lower half, which is clear here, so the label's flags are 0.
    decoder.flags = 0xABCD0000;
    Item first = MakeItem(1, "", 2, "first");
    // The mark is given to the first item and not to the closing one, which shows that one marked
    // member is enough for the group. The first item's name and colour must not reach the label.
    first.flags = 0x2000;
    first.colour = -1;
    Item closing = MakeItem(0, "", 9999, "BUS");
    closing.busAttribute = 3;
    closing.colour = 0;
    closing.height = 60;

    Spec spec = SpecWithRuns("3.02", Samples32, CommonRuns());
    spec.items = {plain, decoder, first, closing};
    LegacyLawConverter converter;
    QVERIFY2(converter.ReadImage(Build(spec)), qPrintable(converter.ErrorString()));
    const QVector<WaveformSection::Label> &labels = converter.Page().labels;
    QCOMPARE(labels.size(), 3);

    const CHINFO &a = labels[0].info;
    QCOMPARE(QByteArray(a.szLabelName), QByteArray("A-long-name-of-thirty-one-chars"));
    QCOMPARE(a.iColorIdx, 4); // 16 is taken as 14
    QCOMPARE(a.u32Flags, 2u);
    // No height is set on this item, and the label is expected to take the default from the
    // environment settings.
    QCOMPARE(a.iHeight, GetEnvSetting(EnvDefaultLabelHeight).toInt());

    const WaveformSection::Label &d = labels[1];
    QCOMPARE(d.info.iLabelType, qint32(LABEL_DECODE));
    QCOMPARE(QByteArray(d.info.szDecodeName), QByteArray("SPI")); // one blank less
    QCOMPARE(d.info.iDecodeIdx, 0);
    QCOMPARE(d.info.iColorIdx, 9);
    QCOMPARE(d.info.iHeight, 80);
    QCOMPARE(d.info.u32Flags, 0u);
    QCOMPARE(d.decoder.iSettings[0], 11);
    QCOMPARE(d.decoder.iSettings[1], 12);
    QCOMPARE(d.decoder.iSettings[2], 13);
    QCOMPARE(d.decoder.iSettings[3], 0);
    QCOMPARE(d.decoder.iSettingWord, 0xABCD);
    QCOMPARE(d.decoder.u32Flags, 0x55u);
    // The item's channel is handed on as the decoder's first input, while the count of channels
    // used stays 0.
    QCOMPARE(d.decoder.iChannelMap[0], 6);
    QCOMPARE(d.decoder.iChannelsUsed, 0);
    QCOMPARE(d.decoder.i64SampleRate, qint64(0));

    // A group label: the closing item's name, height and colour, the mark
    // of any of its items.
    const CHINFO &bus = labels[2].info;
    QCOMPARE(QByteArray(bus.szLabelName), QByteArray("BUS"));
    QCOMPARE(bus.iColorIdx, 15);
    QCOMPARE(bus.iHeight, 60);
    QCOMPARE(bus.u32Flags, 2u);
    QCOMPARE(bus.iValueType, 3);
}

// The sample format follows from data type and kind together: data type 0 means doubles, type 1
// lets the kind choose, and any other type gives 16-bit samples. Version 2.02 is the last of these
// to ignore the block even though the file holds one.
void TestLawConverter::scope_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("segmented");
    QTest::addColumn<int>("records"); // 0: the page has no traces
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bytesPerSample");

    QTest::newRow("2.02 reads no oscilloscope block") << QByteArray("2.02") << 1 << 1 << false << 0 << 0 << 0;
    QTest::newRow("2.03, 16-bit samples") << QByteArray("2.03") << 1 << 1 << false << 2 << 1 << 2;
    QTest::newRow("3.02 doubles, segmented") << QByteArray("3.02") << 0 << 0 << true << 2 << 8 << 8;
    QTest::newRow("kind 0: format 3") << QByteArray("3.01") << 1 << 0 << false << 2 << 3 << 1;
    QTest::newRow("kind 7: format 6") << QByteArray("3.01") << 1 << 7 << true << 2 << 6 << 1;
    QTest::newRow("kind 4: offset 8-bit samples") << QByteArray("3.01") << 1 << 4 << false << 2 << 0 << 1;
    QTest::newRow("kind 9: offset 8-bit samples") << QByteArray("3.01") << 1 << 9 << false << 2 << 0 << 1;
    QTest::newRow("another data type: 16-bit samples")
        << QByteArray("3.01") << 5 << 0 << false << 2 << 1 << 2;
}

void TestLawConverter::scope()
{
    QFETCH(QByteArray, version);
    QFETCH(int, dataType);
    QFETCH(int, kind);
    QFETCH(bool, segmented);
    QFETCH(int, records);
    QFETCH(int, format);
    QFETCH(int, bytesPerSample);

    Spec spec = SpecWithRuns(version, Samples32, CommonRuns());
    Item probe = MakeItem(1, "DSO2", 1, "CH2");
    // The volts-per-division index sits from bit 16 upwards and the probe factor in the bits above
    // it. The expected 10000000 further down is 1000 mV x 10 for the probe x 1000.
    probe.flags = 0x400000 | 3 << 16; // probe x10, 1 V per division
    probe.settings[0] = 40;
    spec.items = {MakeItem(0, "DSO1", 1, "CH1"), probe};
    Scope &sc = spec.scope;
    sc.present = true;
    sc.dataType = dataType;
    sc.kind = kind;
    sc.segmented = segmented;
    sc.channels = 3; // an odd count: one more, empty record
    // Bits 0 and 2 are set. The middle channel has to keep its record, with no bytes in it, or the
    // third channel's values would end up in the wrong place.
    sc.mask = 0x5;   // channel 1 holds no samples
    sc.perChannel = 16;
    sc.rate = 2000000000;
    sc.trigger = 25;
    sc.levelOffset[2] = 1.5;
    sc.levelScale[2] = 2000;
    sc.channelOffset[2] = -3000;
    Layout layout;
    const QByteArray file = Build(spec, &layout, 5);
    // Made from the same scope and the same number 5 as the file, so these are the bytes Build put
    // into it, and the traces can be compared byte for byte.
    const QByteArray data = ScopeData(sc, 5);
    LegacyLawConverter converter;
    QVERIFY2(converter.ReadImage(file), qPrintable(converter.ErrorString()));
    const PageWriteContext &page = converter.Page();
    // Of the records column only zero or not zero matters here: three channels are always rounded
    // up to four records.
    QCOMPARE(page.scopeChannels.size(), records ? 4 : 0);
    QCOMPARE(page.labels[1].info.u64VoltPerDiv, quint64(1000 * 10 * 1000));
    QCOMPARE(page.labels[1].info.iDsoOffset, -100);
    if (!records)
        return;
    const qint64 channelBytes = 16 * bytesPerSample;
    // For doubles the scale and the offset are expected another 1000 times smaller than for the
    // integer formats.
    const double divisor = dataType == 0 ? 1000 : 1;
    for (int i = 0; i < 3; ++i) {
        const LA_DSO_CHANNEL &r = page.scopeChannels[i];
        QCOMPARE(r.SampleFormat, format);
        QCOMPARE(r.SamplePeriodPs, qint64(500));
        const bool held = i != 1;
        QCOMPARE(r.SampleBytes, held ? int(channelBytes) : 0);
        // The place in the data is counted by channel number, so the channel without samples still
        // takes up its stretch and the third one begins at 2 x channelBytes. For segmented data
        // the pieces must come out joined.
        QCOMPARE(page.scopeSamples[i],
                 held ? data.mid(int(i * channelBytes), int(channelBytes)) : QByteArray());
        const qint32 trigger = format == 1 || format == 8 ? (held ? 4 : 0) : qint32(25 * -1e12 / 500);
        QCOMPARE(r.TriggerSample, trigger);
        // The factor comes from the label item of the same channel, and the second record gets it
        // although it holds no samples.
        QCOMPARE(r.ProbeFactor, i == 1 ? 10 : 1);
    }
    QCOMPARE(page.scopeChannels[2].LevelOffset, 1.5);
    // The file's 2000 becomes 2.0 and its -3000 becomes -3.0, each divided by 1000, while the
    // level offset of 1.5 is passed on unchanged.
    QCOMPARE(page.scopeChannels[2].MilliVoltsPerLevel, 2.0 / divisor);
    QCOMPARE(page.scopeChannels[2].OffsetMilliVolts, -3.0 / divisor);
    QCOMPARE(page.scopeChannels[3].SampleBytes, 0);
}

void TestLawConverter::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");

    // Each row starts from this readable file and changes one thing, so the status can be put down
    // to that change alone.
    const Spec good = SpecWithRuns("3.02", Samples32, CommonRuns());
    auto build = [&](const std::function<void(Spec &)> &change) {
        Spec spec = good;
        change(spec);
        return Build(spec);
    };
    // Overwrites four bytes of a finished file, for fields that Build works out by itself and a
    // Spec cannot set wrongly. The optional change is applied to the Spec before the file is
    // built.
    auto patched = [&](qint64 at, quint32 value, const std::function<void(Spec &)> &change = nullptr) {
        QByteArray file = change ? build(change) : Build(good);
        Put<quint32>(file, at, value);
        return file;
    };
    const int notReadable = LegacyLawConverter::NotReadable;

    QTest::newRow("empty file") << QByteArray("") << int(LegacyLawConverter::EmptySource);
    QTest::newRow("LAW 3.03") << build([](Spec &s) { s.version = "3.03"; }) << notReadable;
    QTest::newRow("a header text without its zero")
        << build([](Spec &s) { s.headerText = "Zelto Instruments Co.  LAW 3.02!"; }) << notReadable;
    QTest::newRow("a settings area the test refuses") << build([](Spec &s) {
        s.areaLength = 67792;
        s.testWord = 515;
    }) << notReadable;
    QTest::newRow("2.00 with the 2.00 area and word 515") << build([](Spec &s) {
        s.version = "2.00";
        s.areaLength = 23904;
        s.testWord = 515;
    }) << notReadable;
    QTest::newRow("sample rate 0") << build([](Spec &s) { s.rate = 0; }) << notReadable;
    // Close to the largest signed 32-bit number: a bounds check that adds a length to it in 32
    // bits would overflow and let it through.
    QTest::newRow("settings offset beyond the file") << patched(40, 0x7FFFFFF0) << notReadable;
    // As a signed number this is -16, which a check against the file size alone would accept.
    QTest::newRow("settings offset negative") << patched(40, 0xFFFFFFF0) << notReadable;
    QTest::newRow("channel list offset beyond the file") << patched(48, 0x10000000) << notReadable;
    QTest::newRow("sample offset beyond the file") << patched(56, 0x10000000) << notReadable;
    QTest::newRow("sample stream longer than the file") << [&] {
        Layout at;
        QByteArray file = Build(good, &at);
        Put<quint32>(file, at.samples, 0x100000);
        return file;
    }() << notReadable;
    QTest::newRow("a sample length no stream can hold") << patched(60, 0xFFFFFFF0) << notReadable;
    // A sample length of 8 lies within the file but yields no sample bytes; this gets a status of
    // its own, apart from a file that cannot be read.
    QTest::newRow("samples decompress to nothing") << patched(60, 8) << int(LegacyLawConverter::NoSampleData);
    QTest::newRow("bits per sample 0") << build([](Spec &s) {
        s.encoding = Packed;
        s.bitsPerSample = -1;
    }) << notReadable;
    // One more than a 64-bit row can hold. The samples are still those of the 32-bit encoding, so
    // the refusal has to come from the field.
    QTest::newRow("bits per sample 65") << build([](Spec &s) {
        s.encoding = Packed;
        s.bitsPerSample = 65;
    }) << notReadable;
    QTest::newRow("encoding 1") << build([](Spec &s) { s.encoding = 1; })
                                << int(LegacyLawConverter::UnknownStorage);
    QTest::newRow("encoding 6") << build([](Spec &s) { s.encoding = 6; })
                                << int(LegacyLawConverter::UnknownStorage);
    QTest::newRow("not zlib") << build([](Spec &s) { s.compression = 1; })
                              << int(LegacyLawConverter::UnknownStorage);
    QTest::newRow("251 labels") << build([](Spec &s) { s.items = QVector<Item>(251, MakeItem(0, "", 1)); })
                                << notReadable;
    // 256 open items and the closing one make 257 channels in a single label, while the number of
    // labels stays at one.
    QTest::newRow("a group of 257 channels") << build([](Spec &s) {
        s.items = QVector<Item>(256, MakeItem(0, "", 2));
        s.items.append(MakeItem(1, "", 9999));
    }) << notReadable;
    // Channels are counted from 0, so 12 would be a thirteenth, matching the refusal of 13
    // oscilloscope channels below.
    QTest::newRow("an oscilloscope item on channel 12")
        << build([](Spec &s) { s.items = {MakeItem(12, "DSO", 1)}; }) << notReadable;
    for (int index : {12, 15}) {
        QTest::addRow("volts-per-division index %d", index) << build([index](Spec &s) {
            Item item = MakeItem(0, "DSO", 1);
            item.flags = quint32(index) << 16;
            s.items = {item};
        }) << notReadable;
    }
    QTest::newRow("a channel list without its end") << [&] {
        Layout at;
        QByteArray file = Build(good, &at);
        // The cut falls inside the channel list, so the reader meets the end of the file while it
        // is still looking for the end of the list.
        file.truncate(int(at.items + 150));
        return file;
    }() << notReadable;

    // Switches the oscilloscope block on before the change is applied, so each row has to name
    // only what differs.
    auto scoped = [&](const std::function<void(Scope &)> &change) {
        return build([&](Spec &s) {
            s.scope.present = true;
            change(s.scope);
        });
    };
    QTest::newRow("13 oscilloscope channels") << scoped([](Scope &sc) {
        sc.channels = 13;
        sc.data = QByteArray(13 * 32, '\1');
    }) << notReadable;
    QTest::newRow("oscilloscope rate 0") << scoped([](Scope &sc) { sc.rate = 0; }) << notReadable;
    QTest::newRow("an oscilloscope channel beyond its data")
        << scoped([](Scope &sc) { sc.data = QByteArray(40, '\2'); }) << notReadable;
    QTest::newRow("oscilloscope block beyond the file")
        << patched(332, 0x100000, [](Spec &s) { s.scope.present = true; }) << notReadable;
    {
        Layout at;
        Spec spec = good;
        spec.scope.present = true;
        spec.scope.segmented = true;
        QByteArray file = Build(spec, &at);
        // Copied before the segment is patched below, so each of the two rows carries its own
        // damage only.
        QByteArray longer = file;
        // Header field 332 holds the length of the oscilloscope block. Three bytes less leaves the
        // segments unchanged but running past the end of their block, though not past the end of
        // the file.
        Put<quint32>(longer, 332, qFromLittleEndian<quint32>(file.constData() + 332) - 3);
        QTest::newRow("DFNT segments longer than their block") << longer << notReadable;
        Put<quint32>(file, at.scope + 9, 0x7FFFFFF);
        QTest::newRow("a DFNT segment past its block") << file << notReadable;
    }
}

// Each refused file gets its status, a reason, and leaves the destination
// as it was; a missing one stays missing.
void TestLawConverter::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);

    {
        Conversion c(file);
        QCOMPARE(c.converter.Status(), qint32(status));
        QVERIFY(!c.converter.ErrorString().isEmpty());
        QVERIFY(!QFile::exists(c.destination));
    }
    Conversion c(file, "the page file the user had");
    QCOMPARE(c.converter.Status(), qint32(status));
    QCOMPARE(c.Destination(), QByteArray("the page file the user had"));
}

void TestLawConverter::damagedStreamConvertsWithWarning()
{
    const QVector<Run> runs = RandomRuns(3, 4000, 32, 50);
    // Values of up to 32 bits give varied data, so the compressed stream has enough content for
    // the break to fall after some rows have come out.
    Spec spec = SpecWithRuns("3.02", Samples32, runs);
    spec.breakSamples = true;
    Conversion c(Build(spec));
    QCOMPARE(c.converter.Status(), qint32(LegacyLawConverter::Converted));
    QCOMPARE(c.converter.Warnings().size(), 1);
    ImportedPage page;
    QString error;
    QVERIFY2(page.Open(c.destination, &error), qPrintable(error));
    // What came out before the damage is there; the zero-filled rest reads
    // as one long run of 0.
    const Rows rows = StoreRows(page.model.store);
    const Rows whole = RowsOf(runs, 10000);
    // More than two rows show that the part before the break was kept, fewer than the whole that
    // the rest is really lost. Row 1 then checks the timing of the first run.
    QVERIFY(rows.size() > 2 && rows.size() < whole.size());
    QCOMPARE(rows[1], whole[1]);
    QCOMPARE(rows.last().second, quint64(0));
}

void TestLawConverter::rowLimitEndsLongRepeats()
{
    // One record repeating a pair 2^40 times would make 2^41 rows.
    const QByteArray data = EncodePairs({{1, 2, quint64(1) << 40}});
    WaveformStore store;
    store.SetGeometry(64);
    LawSampleDecoder decoder;
    decoder.SetRowLimit(1000);
    // Reaching the limit is not an error: Decode returns true, the store holds exactly 1000 rows,
    // and only the warning tells that the data went on.
    QVERIFY(decoder.Decode(Pairs16, reinterpret_cast<const uchar *>(data.constData()), data.size(), 1, 0, 0,
                           &store));
    QCOMPARE(store.RecordCount(), qint64(1000));
    QVERIFY(!decoder.Warning().isEmpty());
}

// A few bytes of a file that repeat a pair 2^24 times (2^25 rows, well within
// the time a page holds at 1 GHz): the conversion stops
// at the rows the machine's free memory holds, says so, and keeps them.
void TestLawConverter::longRepeatStopsAtFreeMemory()
{
    // Pretends to be a machine with 1 GiB of memory of which 32 MiB are free, so the limit does
    // not depend on where the test runs.
    platform::MemoryStatus small{};
    small.totalPhysical = small.totalAddressSpace = quint64(1) << 30;
    small.availablePhysical = small.availableAddressSpace = quint64(32) << 20;
    small.valid = true;
    const qint64 limit = LawSampleDecoder::RowLimitForMemory(small, 8);
    // 2^22 rows of 8 sample bytes alone would fill the 32 MiB, so a limit below that shows that
    // more than the sample bytes is counted for each row.
    QVERIFY(limit > 1000 && limit < (qint64(1) << 22));

    Spec spec;
    spec.encoding = Pairs16;
    spec.rate = 1000000000;
    // Each half lasts 2^24 + 1 periods of 1000 ps, and 2^25 of them come to about 5.6e17 ps, which
    // fits a signed 64-bit time; so it is memory and not time that ends the conversion.
    spec.samples = EncodePairs({{1, 2, quint64(1) << 24}});
    // The override points at a local variable and holds for the whole process. It is taken back
    // right after the conversion, with no check in between, because a failing QVERIFY returns from
    // the function and would leave the pointer dangling for the tests that follow.
    platform::setMemoryStatusOverride(&small);
    Conversion c(Build(spec));
    platform::setMemoryStatusOverride(nullptr);
    QCOMPARE(c.converter.Status(), qint32(LegacyLawConverter::Converted));
    QVERIFY2(c.converter.Warnings().join(' ').contains("free memory"), qPrintable(c.converter.Warnings().join(' ')));
    ImportedPage page;
    QString error;
    QVERIFY2(page.Open(c.destination, &error), qPrintable(error));
    // One row above the limit is allowed; the second check makes sure that the rows read up to
    // there were really kept.
    QVERIFY(page.model.store.RecordCount() <= limit + 1);
    QVERIFY(page.model.store.RecordCount() > 1000);
}

// A file cut at any byte is refused, with no page file (the asan build
// checks that nothing is read past the image).
void TestLawConverter::cutAtEveryByte()
{
    Spec spec = SpecWithRuns("3.02", Samples8, CommonRuns());
    // An oscilloscope item and a decoder group, together with a segmented trace block, so the cuts
    // also fall inside these structures. Four samples a channel keep the file short, as every byte
    // costs one conversion.
    spec.items = {MakeItem(0, "DSO1", 1), MakeItem(1, "SPI", 2), MakeItem(2, "SPI", 9999)};
    spec.scope.present = true;
    spec.scope.segmented = true;
    spec.scope.perChannel = 4;
    const QByteArray file = Build(spec);
    QTemporaryDir dir;
    const QString source = dir.filePath("cut.law");
    const QString destination = LegacyLawConverter::PagePathFor(source);
    // Stops one byte short of the whole file, which would convert. Length 0 is included and gets a
    // status other than Converted as well.
    for (int size = 0; size < file.size(); ++size) {
        QVERIFY(WriteFile(source, file.left(size)));
        // A new converter for each cut, so nothing carries over from the previous one. The folder
        // is shared, so a page file left by any round would be noticed at once.
        LegacyLawConverter converter;
        converter.Setup(0, source, 1, destination);
        converter.Run();
        QVERIFY2(converter.Status() != LegacyLawConverter::Converted, qPrintable(QString::number(size)));
        QVERIFY(!QFile::exists(destination));
    }
}

// Five encodings with four seeds each, so every sample decoder meets damaged input and not just
// the common one.
void TestLawConverter::flippedBytes_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<quint32>("seed");

    for (int encoding : {int(Packed), int(Samples36), int(Samples8), int(Samples32), int(Pairs16)}) {
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::addRow("encoding %d, seed %u", encoding, seed) << encoding << seed;
    }
}

// Flipped bytes anywhere: a status, and a page file only for status 0.
void TestLawConverter::flippedBytes()
{
    QFETCH(int, encoding);
    QFETCH(quint32, seed);

    Spec spec = SpecWithRuns("3.01", Encoding(encoding), RandomRuns(seed, 200, 8, 20, encoding == Samples36));
    spec.items = {MakeItem(0, "DSO1", 1), MakeItem(1, "UART ", 1), MakeItem(2, "", 2), MakeItem(3, "", 9999)};
    spec.scope.present = true;
    // Even seeds use the segmented form of the trace data and odd seeds the plain one, so both are
    // covered for each encoding.
    spec.scope.segmented = seed % 2 == 0;
    const QByteArray file = Build(spec, nullptr, seed);
    for (int round = 0; round < 40; ++round) {
        // The seeds do not repeat within an encoding: seed 1 uses 100 to 139, seed 2 uses 200 to
        // 239. The last argument runs from 1 to 6, and each round begins again from the undamaged
        // file.
        Conversion c(Flipped(file, seed * 100 + quint32(round), 1 + round % 6));
        // Checked in both directions: no page file after a refusal, and none missing after a
        // success. A flip that does no harm may still convert, so no particular status is asked
        // for.
        QCOMPARE(QFile::exists(c.destination), c.converter.Status() == LegacyLawConverter::Converted);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestLawConverter)
#include "TestLawConverter.moc"
