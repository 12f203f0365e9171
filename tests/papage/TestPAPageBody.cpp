// The protocol-analyzer page body: the page, environment and swap forms
// written and read back without widgets, the older forms a reader accepts,
// and damaged bodies refused with a reason and the parts left as they were.

#include "TestSuites.h"

#include "papage/core/PAPageBody.h"
#include "papage/core/PARecordColumns.h"
#include "papage/core/PARecordPiece.h"
#include "papage/core/PARecordStore.h"
#include "papage/core/PAStatisticsPiece.h"
#include "papage/core/TrendGraphSection.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/vXDataStream.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <limits>
#include <random>

namespace
{
using Body = PAPageBody;

// Bytes 0 to 3 hold the size and bytes 4 to 7 the id, both little-endian, and the rest stays 0x11.
// For id 1990 and 420 bytes the block starts A4 01 00 00 C6 07 00 00. The size has to be at least
// 8, or the two numbers would be written past the end.
QByteArray ParamBlock(int id, int size = 420)
{
    QByteArray block(size, 0x11);
    qToLittleEndian<qint32>(size, block.data());
    qToLittleEndian<qint32>(id, block.data() + 4);
    return block;
}

// One entry with the known id 1990, which the tests use to compare the settings before and after a
// read. The body's entry count is 1 for the same reason.
std::unique_ptr<cProtocolSettingStore> MakeSettings()
{
    std::unique_ptr<cProtocolSettingStore> store(new cProtocolSettingStore(nullptr, 1));
    store->SetIdAt(0, 1990);
    store->SaveParamBlock(1990, ParamBlock(1990).constData(), 420);
    return store;
}

// The order matters: a record in the body carries its fields in column order. Time goes to the
// record's own time, so values[0] belongs to Name, values[1] to Data, values[2] to Addr and
// values[3] to Value.
QVector<PAPageColumn> Columns()
{
    return {{"Time", 1}, {"Name", 2}, {"Data", 3}, {"Addr", 6}, {"Value", 8}};
}

// Names the same kinds in the same order as Columns(), so that values[f] in the store lines up
// with the page's column f + 1. Change the two together.
PARecordColumns RecordColumns()
{
    return PARecordColumns({{1, 0}, {2, 1}, {3, 4}, {6, 2}, {8, 2}});
}

// Derives each record from its index alone, so a test can build it again instead of keeping it.
// Record 5 has time 5000, flags 5, a text and a block; record 6 has neither text nor block, which
// exercises absent fields. values[4] is left unset.
PAReportRecord Record(qint64 i)
{
    PAReportRecord r;
    // Record 0 is a note row, marked by time -1, so even the smallest filled page holds one.
    r.time = i == 0 ? -1 : i * 1000;
    r.flags = quint8(i == 0 ? 1 : i % 16);
    if (i % 2)
        r.values[0] = QString::fromLatin1("r\xe9%1").arg(i); // a Latin-1 letter
    if (i % 3)
        r.values[1] = QByteArray::fromHex("01A0B1") + QByteArray::number(i);
    r.values[2] = int(i & 0x7FFF);
    // Shifting by 33 puts the number wholly in the upper half, so a reader that kept just 32 bits
    // would give 0 for it.
    r.values[3] = qint64(i) << 33;
    return r;
}

// A trend graph section: a count and that many numbers.
class FakeGraph : public TrendGraphSection
{
public:
    // Saving writes the count and the numbers. Loading checks the count first and leaves the old
    // values in place when it refuses; after that it replaces them.
    bool Serialize(vXDataStream &stream, bool save) override
    {
        if (save) {
            stream << qint32(values.size());
            for (qint32 v : values)
                stream << v;
            return true;
        }
        qint32 n = 0;
        stream >> n;
        // The bound comes before the loop, so a damaged count can't make it run long. The "graph
        // refused" row of damaged_data relies on a count above 100 ending here.
        if (n < 0 || n > 100) {
            error = QStringLiteral("bad graph");
            return false;
        }
        values.clear();
        for (qint32 i = 0; i < n; ++i) {
            qint32 v = 0;
            stream >> v;
            values.append(v);
        }
        // A stream that ends early still goes through the loop, at most 100 times, and is reported
        // here.
        return !stream.hasError();
    }
    // The text set by a refused Serialize; the damaged-body test expects to find it in the body's
    // own error.
    QString SectionError() const override { return error; }
    QVector<qint32> values;
    QString error;
};

// Everything a page holds, for writing and for reading into.
struct Page
{
    // Points parts at the page's own members and lets the callbacks capture this, so a Page must
    // stay where it was built. The constructor's body runs after all members are initialized, so
    // settings.get() already gives the store made below.
    explicit Page(const QString &folder) : store(folder)
    {
        store.SetColumns(RecordColumns());
        parts.settings = settings.get();
        parts.columns = Columns();
        parts.records = &store;
        parts.recordMutex = &mutex;
        parts.recordLimit = store.Limit();
        parts.graph = &graph;
        parts.writeWaveform = [this](vXDataStream &out, QString *) {
            out << waveform;
            return true;
        };
        // Read aside and taken only once the whole body has been read, as a
        // page does with its view's section.
        parts.readWaveform = [this](vXDataStream &in, QString *) {
            in >> stagedWaveform;
            return !in.hasError();
        };
        // The one place where a read reaches waveform. The tests for refused bodies therefore
        // check that waveform is still 0.
        parts.takeWaveform = [this] { waveform = stagedWaveform; };
    }
    // Adds n records and gives the other parts values that differ from an empty page, so a piece
    // lost on the way shows up. The current row is the middle one: 2100 records give row 1050.
    void Fill(qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            const PAReportRecord r = Record(i);
            store.Append(&r);
        }
        parts.currentRow = qint32(n / 2);
        PTC_STAT top;
        top.id = 1;
        top.SetName(QStringLiteral("Writes"));
        top.transactions = 3;
        top.bytes = 12;
        top.records = {1, 4, 9};
        PTC_STAT child;
        child.id = 2;
        child.SetName(QStringLiteral("Short"));
        child.records = {4};
        top.children.push_back(child);
        // The second row is a default PTC_STAT, to show that a row with nothing filled in survives
        // as well.
        parts.statistics = {top, PTC_STAT()};
        parts.window.geometry = QByteArray("geometry");
        parts.window.state = QByteArray("state");
        // The numbers differ by dock and by field, so swapped fields or entries show. Dock 4 is
        // {104, 204, 4, -4}, and its last number is negative to test the sign.
        for (int d = 0; d < 5; ++d)
            parts.window.docks.append({100 + d, 200 + d, d, -d});
        parts.legacy = 7;
        parts.elapsedText = QStringLiteral("00:01:02");
        parts.searchText = QStringLiteral("A0 B1");
        parts.searchField = 2;
        parts.cursors.mode = CursorMeasBlock::Frequency;
        parts.cursors.cursorA[1] = 5;
        graph.values = {3, 1, 4};
        parts.graphShown = true;
        waveform = 0x5A5A1234;
    }

    std::unique_ptr<cProtocolSettingStore> settings = MakeSettings();
    PARecordStore store;
    QMutex mutex;
    FakeGraph graph;
    qint32 waveform = 0;
    qint32 stagedWaveform = 0;
    Body::Parts parts;
};

// Gives the whole body, or an empty array when Write refuses. A caller that passes the result
// straight to ReadBack then fails there, since an empty body is refused.
QByteArray Written(Page &page, const Body::SaveOptions &options = Body::SaveOptions())
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    QString error;
    const bool ok = Body::Write(out, page.parts, options, &error);
    // Finish comes before bytes is returned, so the array is complete when the caller gets it.
    out.Finish();
    return ok ? bytes : QByteArray();
}

// The same stream bytes in the compressed form of a page file.
QByteArray Compressed(const QByteArray &plain)
{
    // The plain bytes go through writeRawData, which adds no length and swaps no order, so the
    // reader gets the very same body once it is unpacked.
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    out.SetCompressed(true);
    out.writeRawData(plain.constData(), plain.size());
    out.Finish();
    return bytes;
}

// Reads a body into an existing page, whose old parts stay visible to the caller after a refusal.
// The error is handed out on success too, so a caller can print it in either case.
bool ReadBack(const QByteArray &bytes, Page &into, Body::LoadResult *result = nullptr, QString *error = nullptr,
              bool swap = false, bool compressed = false)
{
    // The stream takes a pointer to an array it may change, while bytes is const, so it works on a
    // copy.
    QByteArray copy = bytes;
    vXDataStream in(&copy, QIODevice::ReadOnly);
    in.SetCompressed(compressed);
    Body::LoadOptions options;
    options.swap = swap;
    QString why;
    const bool ok = Body::Read(in, into.parts, options, result, &why);
    if (error)
        *error = why;
    return ok;
}

// A little-endian record piece alone into store; the error, empty when read.
QString ReadPiece(QByteArray &bytes, bool compressed, const QVector<PAPageColumn> &columns, PARecordStore *store,
                  PARecordPiece::ReadResult *result)
{
    // ReadRecords is called directly here, without Body::Read around it, so the compressed form
    // and the byte order have to be set by hand before the first read.
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    in.SetCompressed(compressed);
    in.SetByteOrder(QDataStream::LittleEndian);
    QString error;
    if (!PARecordPiece::ReadRecords(in, columns, store, nullptr, store->Limit(), nullptr, nullptr, result, &error))
        return error.isEmpty() ? QStringLiteral("failed") : error;
    return QString();
}

// A little-endian record piece of count records in the compressed form,
// each written by write(out, i), then the saved current row.
template <typename Write> QByteArray CompressedPiece(qint64 count, qint32 currentRow, Write write)
{
    QByteArray bytes;
    vXDataStream out(&bytes, QIODevice::WriteOnly);
    out.SetCompressed(true);
    out.SetByteOrder(QDataStream::LittleEndian);
    // The piece's own tag and a 64-bit count come first. The callback must write exactly one
    // record per call, for nothing marks the end of a record and the reader would lose its place.
    out << PARecordPiece::kRecordTag << count;
    for (qint64 i = 0; i < count; ++i)
        write(out, i);
    out << currentRow;
    // A failed Finish gives an empty array, which the callers check before they read.
    return out.Finish() ? bytes : QByteArray();
}

// Compares record from + i of a with record i of b, over as many as b holds. An empty b passes
// with nothing compared, so callers check Count() first. A failed QCOMPARE leaves just this
// helper: the test is marked as failed, but its next lines still run.
void CompareRecords(PARecordStore &a, qint64 from, PARecordStore &b)
{
    for (qint64 i = 0; i < b.Count(); ++i) {
        const PAReportRecord x = a.Copy(from + i), y = b.Copy(i);
        QCOMPARE(y.time, x.time);
        QCOMPARE(y.flags, x.flags);
        // The conversions treat a missing value and an empty one alike, so a field left out by
        // Record compares equal to an empty text or block.
        QCOMPARE(y.values[0].toString(), x.values[0].toString());
        QCOMPARE(y.values[1].toByteArray(), x.values[1].toByteArray());
        QCOMPARE(y.values[2].toInt(), x.values[2].toInt());
        QCOMPARE(y.values[3].toLongLong(), x.values[3].toLongLong());
        // Record never sets the fifth value, so a valid one here would mean that fields had
        // slipped or been made up.
        QCOMPARE(y.values[4].isValid(), false);
    }
}

// A little-endian body written piece by piece, for the older and damaged forms.
class Crafted
{
public:
    // Sets little-endian order at once, since the pieces are written straight to the stream and
    // not through Body::Write, which takes care of the order itself.
    Crafted() : m_out(&bytes, QIODevice::WriteOnly) { m_out.SetByteOrder(QDataStream::LittleEndian); }
    vXDataStream &Out() { return m_out; }
    // The version number and the settings piece, which come before the tagged sections. A caller
    // gives 100 for the older form.
    Crafted &Head(qint32 version = 101)
    {
        m_out << version;
        MakeSettings()->Write(m_out);
        return *this;
    }
    // Section tag 100 and the columns of Columns(). It has to come before a record section, whose
    // fields are laid out by the columns.
    Crafted &ColumnsPiece()
    {
        m_out << qint32(100);
        PARecordPiece::WriteColumns(m_out, Columns(), true);
        return *this;
    }
    // Finishes the stream, so it is to be called once, after the last piece has been written.
    QByteArray Done()
    {
        m_out.Finish();
        return bytes;
    }
    // Declared before m_out, which holds its address: it is built first and destroyed last, so the
    // stream never outlives its array.
    QByteArray bytes;

private:
    vXDataStream m_out;
};
} // namespace

// Each test builds a body with Written, CompressedPiece or Crafted, reads it into a fresh Page or
// store, and checks both the result and what a refusal leaves behind. Qt Test runs a slot once per
// row of the slot with the same name plus _data. Stores keep their files in the shared m_dir, and
// two of them are often open there at the same time.
class TestPAPageBody : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void pageRoundTrip()
    {
        Page written(m_dir.path());
        written.Fill(2100); // a page in the file and one in memory
        const QByteArray bytes = Written(written);
        QVERIFY(!bytes.isEmpty());

        Page read(m_dir.path());
        // A new Page already has the five columns, so they are cleared to make sure that the ones
        // checked below came from the body.
        read.parts.columns.clear();
        Body::LoadResult result;
        QString error;
        QVERIFY2(ReadBack(bytes, read, &result, &error), qPrintable(error));
        QCOMPARE(result.version, 101);
        QVERIFY(result.hadColumns && result.hadRecords && result.hadWindow && result.hadTexts && result.hadCursors);
        QCOMPARE(read.parts.columns.size(), 5);
        QCOMPARE(read.parts.columns[1].name, QStringLiteral("Name"));
        QCOMPARE(read.parts.columns[2].kind, 3);
        QCOMPARE(read.store.Count(), qint64(2100));
        CompareRecords(written.store, 0, read.store);
        QCOMPARE(read.parts.currentRow, 1050);
        QCOMPARE(read.parts.statistics.size(), size_t(2));
        const PTC_STAT &top = read.parts.statistics[0];
        QCOMPARE(top.Name(), QStringLiteral("Writes"));
        QCOMPARE(top.transactions, 3);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(top.records, (QVector<qint32>{1, 4, 9}));
        QCOMPARE(top.children.size(), size_t(1));
        QCOMPARE(top.children[0].Name(), QStringLiteral("Short"));
        // Written from a default PTC_STAT; the expected count is -1, not 0.
        QCOMPARE(read.parts.statistics[1].transactions, -1);
        QCOMPARE(read.parts.window.geometry, QByteArray("geometry"));
        QCOMPARE(read.parts.window.docks.size(), 5);
        QCOMPARE(read.parts.window.docks[4].y, -4);
        QCOMPARE(read.parts.legacy, qint16(7));
        QCOMPARE(read.parts.elapsedText, QStringLiteral("00:01:02"));
        QCOMPARE(read.parts.searchText, QStringLiteral("A0 B1"));
        QCOMPARE(read.parts.searchField, 2);
        QCOMPARE(read.parts.cursors.mode, int(CursorMeasBlock::Frequency));
        QCOMPARE(read.parts.cursors.cursorA[1], 5);
        QVERIFY(read.parts.graphShown);
        QCOMPARE(read.graph.values, (QVector<qint32>{3, 1, 4}));
        QCOMPARE(read.waveform, qint32(0x5A5A1234));
        QCOMPARE(read.settings->ParamBlock(1990), written.settings->ParamBlock(1990));
    }

    // Without settings the body is just its version, 101, which is 65 00 00 00 in little-endian
    // order. The stream's own order must be big-endian again after Write, so that what the caller
    // writes next isn't changed by it.
    void bodyIsLittleEndianAndStreamOrderKept()
    {
        Page page(m_dir.path());
        page.parts.settings = nullptr;
        QByteArray bytes;
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(Body::Write(out, page.parts, Body::SaveOptions(), nullptr));
        QCOMPARE(out.ByteOrder(), QDataStream::BigEndian);
        out.Finish();
        QCOMPARE(bytes, QByteArray::fromHex("65000000"));

        page.parts.settings = page.settings.get();
        page.Fill(3);
        const QByteArray full = Written(page);
        QCOMPARE(full.left(4), QByteArray::fromHex("65000000"));
        // The store piece's entry count follows, little-endian as well.
        QCOMPARE(qFromLittleEndian<qint32>(full.constData() + 4), 1);

        // bytes still holds the four-byte body from above. Reading it clears the pointer in parts,
        // although the page started with settings; the store itself stays owned by the page's
        // unique_ptr.
        Page read(m_dir.path());
        QVERIFY(ReadBack(bytes, read));
        QCOMPARE(read.parts.settings, static_cast<cProtocolSettingStore *>(nullptr));
    }

    // Both ends of the range are included: rows 4 to 8 are five records, and record 0 of the page
    // read back is record 4 of the page written.
    void rangeOfRows()
    {
        Page page(m_dir.path());
        page.Fill(20);
        page.parts.currentRow = 15; // outside the range: the first saved index
        Body::SaveOptions options;
        options.firstRecord = 4;
        options.lastRecord = 8;
        Page read(m_dir.path());
        QVERIFY(ReadBack(Written(page, options), read));
        QCOMPARE(read.store.Count(), qint64(5));
        CompareRecords(page.store, 4, read.store);
        // The row is saved as it was numbered in the full page, so the first saved row gives 4 and
        // not 0.
        QCOMPARE(read.parts.currentRow, 4);
    }

    // The environment form keeps columns, window and cursors but no records, texts or waveform.
    // The swap form brings back records, statistics and waveform without the window, and it is
    // read with the swap option set.
    void environmentAndSwapForms()
    {
        Page page(m_dir.path());
        page.Fill(10);
        Body::SaveOptions environment;
        environment.form = Body::Form::Environment;
        Page settingsOnly(m_dir.path());
        Body::LoadResult result;
        QVERIFY(ReadBack(Written(page, environment), settingsOnly, &result));
        QVERIFY(result.hadColumns && result.hadWindow && result.hadCursors);
        QVERIFY(!result.hadRecords && !result.hadTexts);
        QCOMPARE(settingsOnly.store.Count(), qint64(0));
        QCOMPARE(settingsOnly.waveform, qint32(0));

        Body::SaveOptions swap;
        swap.form = Body::Form::Swap;
        const QByteArray swapped = Written(page, swap);
        Page back(m_dir.path());
        QString error;
        QVERIFY2(ReadBack(swapped, back, &result, &error, true), qPrintable(error));
        QCOMPARE(back.store.Count(), qint64(10));
        CompareRecords(page.store, 0, back.store);
        QCOMPARE(back.parts.statistics.size(), size_t(2));
        QCOMPARE(back.waveform, page.waveform);
        // result is the same object as in the first read, where hadWindow was true, so this holds
        // only if Read clears the old answers.
        QVERIFY(!result.hadWindow);
    }

    void olderForms()
    {
        // Version 100, the record piece without presence bytes, compact
        // statistics rows with a child, the window piece without docks and
        // the short text piece.
        Crafted c;
        c.Head(100).ColumnsPiece();
        vXDataStream &o = c.Out();
        // A record section of one record: time 77 and flags 3, then the fields one after another.
        // This tag has no presence byte before a field, so every column must have a value.
        o << qint32(101) << qint32(0x99331235) << qint64(1) << qint64(77) << qint8(3);
        // A text goes out as its length, counting the closing zero, and then its bytes: 3, 'a',
        // 'b', 0.
        o << "ab";                                              // kind 2
        // A block's length is there twice, once as the field's size and once more from writeBytes:
        // 2, 2, 01 02.
        o << qint32(2);
        o.writeBytes("\x01\x02", 2);                            // kind 3
        o << qint16(9) << qint64(-3);                           // kinds 6 and 8
        o << qint32(0);                                         // current row
        // One row of 44 bytes. The row size is stored in the body, which is how the reader can
        // tell this compact row from a longer one.
        o << qint32(102) << qint32(0x99331236) << qint32(1) << qint32(44);
        // The name begins at byte 4. Bytes without an initializer are zero, and that ends the name
        // after "Old".
        char row[44] = {5, 0, 0, 0, 'O', 'l', 'd'};
        row[32] = 8; // transactions, little-endian
        row[40] = 1; // has children
        o.writeRawData(row, int(sizeof(row)));
        // A level of children has its own row count and row size, so the child may take 80 bytes
        // under a parent of 44.
        o << qint32(1) << qint32(80);
        QByteArray child(80, 0);
        std::memcpy(child.data() + 4, "Kid", 3);
        o.writeRawData(child.constData(), child.size());
        // The older window tag: geometry and state, with no dock count after them.
        o << qint32(104) << qint32(0x99331237) << QByteArray("g") << QByteArray("s");
        // The older text tag carries the 16-bit number and the elapsed time and ends there,
        // without the search text.
        o << qint32(105) << qint32(0x99331239) << qint16(-1) << QStringLiteral("01:00:00");
        // The end mark. A body that stops without it is refused, as damaged_data shows.
        o << qint32(1000);
        Page read(m_dir.path());
        QString error;
        Body::LoadResult result;
        QVERIFY2(ReadBack(c.Done(), read, &result, &error), qPrintable(error));
        QCOMPARE(result.version, 100);
        QCOMPARE(read.store.Count(), qint64(1));
        const PAReportRecord r = read.store.Copy(0);
        QCOMPARE(r.time, qint64(77));
        QCOMPARE(r.values[0].toString(), QStringLiteral("ab"));
        QCOMPARE(r.values[1].toByteArray(), QByteArray("\x01\x02"));
        QCOMPARE(r.values[2].toInt(), 9);
        QCOMPARE(r.values[3].toLongLong(), qint64(-3));
        QCOMPARE(read.parts.statistics.size(), size_t(1));
        QCOMPARE(read.parts.statistics[0].Name(), QStringLiteral("Old"));
        QCOMPARE(read.parts.statistics[0].transactions, 8);
        QCOMPARE(read.parts.statistics[0].children.size(), size_t(1));
        QCOMPARE(read.parts.statistics[0].children[0].Name(), QStringLiteral("Kid"));
        QVERIFY(read.parts.window.docks.isEmpty());
        QCOMPARE(read.parts.elapsedText, QStringLiteral("01:00:00"));
    }

    // A window piece with more docks than are kept: the first 16 stay, and the other four must
    // still be read so that the stream stands at the next piece.
    void manyDocksKeepSixteen()
    {
        QByteArray bytes;
        {
            // The block ends the writing stream's life before the same array is opened for
            // reading. Neither stream sets a byte order, so both use the default.
            vXDataStream out(&bytes, QIODevice::WriteOnly);
            out << qint32(0x99331240) << QByteArray() << QByteArray() << qint32(20);
            for (qint32 i = 0; i < 20; ++i)
                out << i << i << i << i;
            // A marker right after the last dock. A reader that stopped after 16 entries would get
            // the first number of entry 16 here, which is 16.
            out << qint32(0xABCD);
            out.Finish();
        }
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        Body::Window window;
        QVERIFY(Body::ReadWindow(in, &window, nullptr));
        QCOMPARE(window.docks.size(), 16);
        QCOMPARE(window.docks[15].width, 15);
        qint32 after = 0;
        in >> after;
        QCOMPARE(after, qint32(0xABCD)); // the dropped entries were read past
    }

    void recordsAcrossCompressedBlocks()
    {
        // Written value by value, so that the compressed stream's block ends
        // fall inside records; the reader must carry a record across them.
        const qint64 n = vXDataStream::BlockLimit / 19 + 5000; // past one block
        QByteArray bytes = CompressedPiece(n, 5, [](vXDataStream &out, qint64 i) {
            // ~i & 1 is 1 for even i. Record 4 is time 12, flags 4, value -4 and the short 700;
            // record 5 has a presence byte of 0 and no short.
            out << qint64(i * 3) << qint8(i & 0x7F) << qint8(1) << qint64(-i) << qint8(~i & 1);
            if (~i & 1)
                out << qint16(700);
        });
        QVERIFY(!bytes.isEmpty());
        PARecordStore store(m_dir.path());
        store.SetColumns(PARecordColumns({{1, 0}, {8, 0}, {6, 0}}));
        PARecordPiece::ReadResult result;
        const QString error = ReadPiece(bytes, true, {{"Time", 1}, {"Wide", 8}, {"Short", 6}}, &store, &result);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(result.count, n);
        QCOMPARE(result.currentRow, 5);
        // The first and last records and two neighbours in the middle, one even and one odd, so
        // both record lengths are checked there.
        for (const qint64 i : {qint64(0), qint64(1), n / 2, n / 2 + 1, n - 1}) {
            const PAReportRecord r = store.Copy(i);
            QCOMPARE(r.time, i * 3);
            QCOMPARE(int(r.flags), int(i & 0x7F));
            QCOMPARE(r.values[0].toLongLong(), -i);
            QCOMPARE(r.values[1].isValid(), bool(~i & 1));
            if (~i & 1)
                QCOMPARE(r.values[1].toInt(), 700);
        }
        // Every record is checked, not just a sample: a slip at one block
        // end shifts every record after it.
        for (qint64 i = 0; i < n; ++i) {
            // A plain comparison, with the index reported by QFAIL, so a slip names the first
            // record it touches.
            if (store.Copy(i).time != i * 3)
                QFAIL(qPrintable(QString::number(i)));
        }
    }

    // Records decoded in place from the compressed stream's blocks against
    // what was written: random records written value by value, so that
    // block ends fall inside numbers, texts and blocks; the plain stream
    // (read through the stream's calls) must give the same.
    void recordsDecodeAsWritten_data()
    {
        QTest::addColumn<bool>("compressed");
        QTest::newRow("compressed") << true;
        QTest::newRow("plain") << false;
    }
    void recordsDecodeAsWritten()
    {
        QFETCH(bool, compressed);
        // Hides the function Written inside this test. present follows the column order after
        // Time: text, block, address, value, code.
        struct Written
        {
            qint64 time;
            quint8 flags;
            QByteArray text, block;
            int address, code;
            qint64 value;
            bool present[5];
        };
        // A fixed seed gives the same records on each run of the same build, so a failing index
        // can be looked up again.
        std::mt19937 random(20);
        // Both ends are included: pick(0, 9) == 0 is true for about one record in ten.
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const qint64 n = 200000;
        std::vector<Written> records(static_cast<size_t>(n));
        for (Written &w : records) {
            // The shift binds tighter than the |: 32 random bits go above 20 more. The result is
            // not negative, so time -1 comes from the first branch alone and the note count below
            // is exact.
            w.time = pick(0, 9) == 0 ? -1 : qint64(random()) << 20 | pick(0, 0xFFFFF);
            w.flags = quint8(pick(0, 255));
            w.text = QByteArray(pick(0, 40), 'a');
            for (char &c : w.text)
                c = char('a' + pick(0, 25));
            // Mostly short blocks, now and then one of several kilobytes.
            w.block = QByteArray(pick(0, 30) == 0 ? pick(1000, 6000) : pick(0, 200), '\0');
            for (char &c : w.block)
                c = char(pick(0, 255));
            w.address = pick(0, 0xFFFF);
            w.code = pick(0, 0xFFFF);
            w.value = qint64(random()) << 32 ^ qint64(random());
            if (pick(0, 1))
                w.value ^= std::numeric_limits<qint64>::min(); // negative values too
            // A field is present in about four records out of five.
            for (bool &present : w.present)
                present = pick(0, 4) != 0;
        }
        QByteArray bytes;
        {
            vXDataStream out(&bytes, QIODevice::WriteOnly);
            out.SetCompressed(compressed);
            out.SetByteOrder(QDataStream::LittleEndian);
            out << PARecordPiece::kRecordTag << n;
            for (const Written &w : records) {
                out << w.time << qint8(w.flags);
                for (int f = 0; f < 5; ++f) {
                    // The presence byte is written for every field. An absent field is that 0 and
                    // nothing more, so the next presence byte follows at once.
                    out << qint8(w.present[f] ? 1 : 0);
                    if (!w.present[f])
                        continue;
                    switch (f) {
                    case 0:
                        out << w.text.constData();
                        break;
                    case 1:
                        out << qint32(w.block.size());
                        // An empty block is just its size of 0, without the second length that
                        // writeBytes would add.
                        if (!w.block.isEmpty())
                            out.writeBytes(w.block.constData(), uint(w.block.size()));
                        break;
                    case 2:
                        out << quint16(w.address);
                        break;
                    case 3:
                        out << w.value;
                        break;
                    default:
                        out << quint16(w.code);
                        break;
                    }
                }
            }
            out << qint32(77);
            QVERIFY(out.Finish());
        }
        PARecordStore store(m_dir.path());
        store.SetColumns(PARecordColumns({{1, 0}, {2, 1}, {3, 4}, {6, 2}, {8, 2}, {13, 2}}));
        PARecordPiece::ReadResult result;
        const QString error = ReadPiece(
            bytes, compressed, {{"Time", 1}, {"Name", 2}, {"Data", 3}, {"Addr", 6}, {"Value", 8}, {"Code", 13}},
            &store, &result);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(result.count, n);
        QCOMPARE(result.currentRow, 77);
        // The note rows (time -1) among them are counted as the store takes them.
        QCOMPARE(store.NoteCount(), qint64(std::count_if(records.begin(), records.end(),
                                                         [](const Written &w) { return w.time == -1; })));
        for (qint64 i = 0; i < n; ++i) {
            const Written &w = records[size_t(i)];
            const PAReportRecord r = store.Copy(i);
            const QString at = QString::number(i);
            QVERIFY2(r.time == w.time && r.flags == w.flags, qPrintable(at));
            // A text or block that was present but empty is expected back as an invalid value, the
            // same as an absent one. A number stays valid even when it is 0.
            const bool shown[5] = {w.present[0] && !w.text.isEmpty(), w.present[1] && !w.block.isEmpty(),
                                   w.present[2], w.present[3], w.present[4]};
            for (int f = 0; f < 5; ++f)
                QVERIFY2(r.values[f].isValid() == shown[f], qPrintable(at + " field " + QString::number(f)));
            QVERIFY2(!shown[0] || r.values[0].toByteArray() == w.text, qPrintable(at));
            QVERIFY2(!shown[1] || r.values[1].toByteArray() == w.block, qPrintable(at));
            // 16-bit fields come back unsigned, as the record store keeps them.
            QVERIFY2(!shown[2] || r.values[2].toInt() == w.address, qPrintable(at));
            QVERIFY2(!shown[3] || r.values[3].toLongLong() == w.value, qPrintable(at));
            QVERIFY2(!shown[4] || r.values[4].toInt() == w.code, qPrintable(at));
        }
    }

    // A load of many pages that fails on the way: the store refuses a page
    // (its file cannot be made, or its limit is reached) or a record is
    // damaged. The first of them is the reason whatever comes after it,
    // the store keeps the records before it, and the progress is that of
    // the pages and batches taken whole before it.
    void loadStopsAtItsFirstFault_data()
    {
        QTest::addColumn<bool>("storeWrites");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("damagedAt"); // -1: every record sound
        QTest::addColumn<QString>("reason");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<qint64>("told"); // records the progress counts
        // The rows are given in multiples of the store's page size, so they still hit page
        // boundaries if that size changes.
        const qint64 page = PARecordStore::kPageRecords;
        const qint64 none = PARecordStore::kMaxRecords;
        // Matches the damaged block written by the test below: a size of 5 in front of an array of
        // 3 bytes.
        const QString damaged = QStringLiteral("A record field of 5 bytes holds 3.");
        // The 17 sound records before the damage on the same page are not kept: the store ends at
        // the last whole page.
        QTest::newRow("damaged record on the fourth page")
            << true << none << 3 * page + 17 << damaged << 3 * page << 3 * page;
        // Beyond the last whole page the three records before the damage are kept, but the
        // progress still counts ten pages.
        QTest::newRow("damaged record after the last whole page")
            << true << none << 10 * page + 3 << damaged << 10 * page + 3 << 10 * page;
        QTest::newRow("store file cannot be made")
            << false << none << qint64(-1) << "Packet record 0 cannot be kept" << qint64(0) << qint64(0);
        // The damage comes later in the stream than the store's refusal, so record 0 must remain
        // the reason.
        QTest::newRow("store file cannot be made, a damaged record later")
            << false << none << 2 * page + 5 << "Packet record 0 cannot be kept" << qint64(0) << qint64(0);
        // The store takes the 100 records that still fit, while the progress stays at the four
        // whole pages.
        QTest::newRow("limit inside a page")
            << true << 4 * page + 100 << qint64(-1)
            << QStringLiteral("Packet record %1 cannot be kept: The packet list is full at %1 records.")
                   .arg(4 * page + 100)
            << 4 * page + 100 << 4 * page;
        // The limit is reached at record 2 * page, well before the damage at 5 * page, so the
        // limit is the reason.
        QTest::newRow("limit at a page boundary, a damaged record later")
            << true << 2 * page << 5 * page << QStringLiteral("Packet record %1 cannot be kept").arg(2 * page)
            << 2 * page << 2 * page;
    }
    void loadStopsAtItsFirstFault()
    {
        QFETCH(bool, storeWrites);
        QFETCH(qint64, limit);
        QFETCH(qint64, damagedAt);
        QFETCH(QString, reason);
        QFETCH(qint64, kept);
        QFETCH(qint64, told);
        // Ten pages and a part, about 21 MB, so over several compressed blocks.
        const qint64 n = 10 * PARecordStore::kPageRecords + 600;
        const QByteArray filler(2000, 'f');
        QByteArray bytes = CompressedPiece(n, 3, [&](vXDataStream &out, qint64 i) {
            out << qint64(i * 5) << qint8(i & 0x3F) << qint8(1);
            if (i == damagedAt) {
                out << qint32(5) << QByteArray("abc"); // the block's two lengths differ
            } else {
                // The block starts with the record's own number and its length changes with i:
                // record 2003 holds "2003fff". A record that landed in the wrong place is seen by
                // its content.
                const QByteArray block = QByteArray::number(i) + filler.left(int(i % 2000));
                out << qint32(block.size());
                out.writeBytes(block.constData(), uint(block.size()));
            }
            // ~i is -i - 1, so record 0 holds -1 and all the values are negative.
            out << qint8(1) << qint64(~i);
        });
        QVERIFY(!bytes.isEmpty());
        // The folder does not exist, so the store can't create its file there.
        PARecordStore store(storeWrites ? m_dir.path() : m_dir.filePath(QStringLiteral("missing/folder")));
        store.SetColumns(PARecordColumns({{1, 0}, {3, 4}, {8, 0}}));
        store.SetLimit(limit);
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        in.SetCompressed(true);
        in.SetByteOrder(QDataStream::LittleEndian);
        QMutex mutex;
        int progress = 0;
        PARecordPiece::ReadResult result;
        QString error;
        // The reader is given the largest limit while the store has its own from SetLimit, so the
        // refusal at the limit comes from the store.
        QVERIFY(!PARecordPiece::ReadRecords(in, {{"Time", 1}, {"Data", 3}, {"Wide", 8}}, &store, &mutex,
                                            PARecordStore::kMaxRecords, &progress, nullptr, &result, &error));
        // Some rows give just the beginning of the text, since the store's own explanation follows
        // it.
        QVERIFY2(error.startsWith(reason), qPrintable(error));
        QCOMPARE(store.Count(), kept);
        // The whole piece would count as 5000, in whole-number division. With three pages taken
        // out of ten and a part, the value is a little under 1500.
        QCOMPARE(progress, int(5000 * told / n));
        for (qint64 i = 0; i < kept; ++i) {
            const PAReportRecord r = store.Copy(i);
            if (r.time != i * 5 || r.values[1].toLongLong() != ~i ||
                !r.values[0].toByteArray().startsWith(QByteArray::number(i)))
                QFAIL(qPrintable(QString::number(i)));
        }
    }

    // A damaged text without its zero ends at its length, not past the
    // bytes read for it.
    void textWithoutItsZero()
    {
        Crafted c;
        c.Head().ColumnsPiece();
        // Section 101 with the tag that has presence bytes: one record, time 0, flags 0, a text
        // that is present, and its length 3. A sound text of that length would be "ab" and a zero.
        c.Out() << qint32(101) << qint32(0x99331238) << qint64(1) << qint64(0) << qint8(0) << qint8(1)
                << quint32(3);
        c.Out().writeRawData("abc", 3);
        // Three absent fields, the current row 0 and the end mark. They read correctly only if the
        // text took exactly its three bytes.
        c.Out() << qint8(0) << qint8(0) << qint8(0) << qint32(0) << qint32(1000);
        const QByteArray bytes = c.Done();
        // The two forms are decoded in different ways, in place from the blocks or through the
        // stream's calls, so both are tried.
        for (const bool compressed : {false, true}) {
            Page read(m_dir.path());
            QString error;
            QVERIFY2(ReadBack(compressed ? Compressed(bytes) : bytes, read, nullptr, &error, false, compressed),
                     qPrintable(error));
            QCOMPARE(read.store.Count(), qint64(1));
            QCOMPARE(read.store.Copy(0).values[0].toString(), QStringLiteral("abc"));
        }
    }

    // Tries each proper prefix of a full body, from no bytes to all but the last. Each must fail
    // with a text and leave the waveform alone, even when the cut comes after the waveform
    // section.
    void everyCutIsRefused()
    {
        Page page(m_dir.path());
        page.Fill(4);
        const QByteArray bytes = Written(page);
        for (int n = 0; n < bytes.size(); ++n) {
            if (n == 4)
                continue; // the version alone is the body of a page without settings
            Page read(m_dir.path());
            QString error;
            QVERIFY2(!ReadBack(bytes.left(n), read, nullptr, &error), qPrintable(QString::number(n)));
            QVERIFY2(!error.isEmpty(), qPrintable(QString::number(n)));
            QVERIFY2(read.waveform == 0, qPrintable(QString::number(n)));
        }
    }

    // Each row is a body and a piece of text that its error must contain. Most start from a sound
    // head, so the reader gets as far as the damage.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        {
            Crafted c;
            c.Out() << qint32(99);
            QTest::newRow("version 99") << c.Done() << "version 99";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(100) << qint32(0x99331234) << qint8(14);
            QTest::newRow("14 columns") << c.Done() << "14 columns";
        }
        {
            Crafted c;
            c.Head();
            // The message shows -1, so the count byte has to be read as signed; unsigned, it would
            // be 255.
            c.Out() << qint32(100) << qint32(0x99331234) << qint8(-1);
            QTest::newRow("negative columns") << c.Done() << "-1 columns";
        }
        {
            Crafted c;
            c.Head().ColumnsPiece();
            c.Out() << qint32(101) << qint32(0x99331238) << qint64(-2);
            QTest::newRow("record count -2") << c.Done() << "-2 packet records";
        }
        {
            Crafted c;
            c.Head().ColumnsPiece();
            c.Out() << qint32(101) << qint32(0x99331238) << qint64(PARecordStore::kMaxRecords + 1);
            QTest::newRow("record count over limit") << c.Done() << "packet records";
        }
        {
            Crafted c;
            c.Head().ColumnsPiece();
            // The length claims almost 2 GB and nothing follows it. The refusal must come from the
            // missing bytes.
            c.Out() << qint32(101) << qint32(0x99331238) << qint64(1) << qint64(0) << qint8(0) << qint8(1)
                    << qint32(0x7FFFFFF0);
            QTest::newRow("text length absurd") << c.Done() << "cut short";
        }
        {
            Crafted c;
            c.Head().ColumnsPiece();
            c.Out() << qint32(101) << qint32(0x99331238) << qint64(1) << qint64(0) << qint8(0) << qint8(0)
                    << qint8(1) << qint32(-4);
            QTest::newRow("block size negative") << c.Done() << "-4 bytes";
        }
        {
            Crafted c;
            c.Head().ColumnsPiece();
            c.Out() << qint32(101) << qint32(0x99331238) << qint64(1) << qint64(0) << qint8(0) << qint8(0)
                    << qint8(1) << qint32(5) << QByteArray("abc") << qint8(0) << qint8(0) << qint32(0);
            QTest::newRow("block lengths differ") << c.Done() << "5 bytes holds 3";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(102) << qint32(0x99331236);
            // Each round adds a level of one 92-byte row whose byte 80 says that children follow.
            // Eight levels are allowed, so the ninth is refused.
            for (int depth = 0; depth < 9; ++depth) {
                c.Out() << qint32(1) << qint32(92);
                QByteArray row(92, 0);
                row[80] = 1;
                c.Out().writeRawData(row.constData(), 92);
            }
            QTest::newRow("statistics nine deep") << c.Done() << "deeper than 8";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(102) << qint32(0x99331236) << qint32(1) << qint32(0);
            QTest::newRow("row size 0") << c.Done() << "size of 0";
        }
        {
            Crafted c;
            c.Head();
            // The tag of the older window piece, put where a statistics tag belongs; the error
            // shows it in hexadecimal.
            c.Out() << qint32(102) << qint32(0x99331237);
            QTest::newRow("statistics tag") << c.Done() << "99331237";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(104) << qint32(0x99331240) << QByteArray() << QByteArray() << qint32(-1);
            QTest::newRow("dock count -1") << c.Done() << "-1 docks";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(555);
            QTest::newRow("unknown tag") << c.Done() << "unknown tag 555";
        }
        // Damage after a sound waveform section: the view keeps its own.
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(103) << qint32(0x5A5A1234) << qint32(104) << qint32(0x99331240) << QByteArray()
                    << QByteArray() << qint32(-1);
            QTest::newRow("waveform, then dock count -1") << c.Done() << "-1 docks";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(103) << qint32(0x5A5A1234) << qint32(106) << qint32(0x99331235);
            QTest::newRow("waveform, then a wrong cursor tag") << c.Done() << "99331235";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(103) << qint32(0x5A5A1234);
            QTest::newRow("waveform, then no end mark") << c.Done() << "end mark";
        }
        {
            Crafted c;
            c.Head();
            // FakeGraph takes the closing 1000 as its count, which is above 100, and refuses with
            // its own text.
            c.Out() << qint32(107) << qint32(0x99331242) << qint8(1) << qint32(1000);
            QTest::newRow("graph refused") << c.Done() << "bad graph";
        }
        {
            Crafted c;
            c.Head();
            c.Out() << qint32(1000);
            QByteArray bytes = c.Done();
            // The top byte of the little-endian count in bytes 4 to 7: 01 00 00 7F is 2130706433
            // entries. The expected text is empty, so this row checks the refusal and the
            // unchanged parts but not the wording.
            bytes[7] = char(0x7F); // the settings piece's entry count
            QTest::newRow("settings piece") << bytes << "";
        }
    }
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        for (const bool compressed : {false, true}) {
            Page read(m_dir.path());
            // Taken before the read, to show that a refused body leaves the page's settings as
            // they were.
            const QByteArray paramBefore = read.settings->ParamBlock(1990);
            QString error;
            QVERIFY(!ReadBack(compressed ? Compressed(bytes) : bytes, read, nullptr, &error, false, compressed));
            QVERIFY2(error.contains(reason), qPrintable(error));
            QVERIFY(!Body::DamagedText(error).isEmpty());
            QCOMPARE(read.settings->ParamBlock(1990), paramBefore);
            QCOMPARE(read.waveform, qint32(0));
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end, after the class is complete.
LUMIDEX_TEST_GUILESS_MAIN(TestPAPageBody)
#include "TestPAPageBody.moc"
