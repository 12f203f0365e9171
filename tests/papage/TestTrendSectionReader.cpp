/*
 * Builds trend sections item by item and checks what TrendSectionReader::Read() makes of them.
 * Small writers put out one item each, so a row can omit, repeat or reorder them; sectionBytes()
 * runs such a writer into memory, and read() gives the bytes to the reader. Rows that load are
 * checked for counts and content, refused ones for the error text and an untouched result. A
 * section that ends early, but after its magic and version, still loads, while a wrong order,
 * count or value is refused.
 */
#include "TestSuites.h"

#include "papage/core/TrendSectionFormat.h"
#include "papage/core/TrendSectionReader.h"
#include "papage/core/TrendViewMode.h"
#include "waveform/core/vXDataStream.h"

#include "TestHome.h"

#include <QBuffer>
#include <QtTest>

#include <cstring>
#include <functional>

using namespace TrendSectionFormat;

namespace {

using Writer = std::function<void(vXDataStream &)>;

// The counts are only what the caller claims. Nothing ties them to the records written later,
// which lets the rows contradict their own header.
void header(vXDataStream &s, quint32 views, quint32 series)
{
    const TrendSectionHeader h{0, 0, views, series};
    s << HeaderTag;
    // writeRawData() ignores the stream's byte order, so the struct goes out as it lies in memory.
    // Only values written with <<, such as the tag, follow SetByteOrder().
    s.writeRawData(reinterpret_cast<const char *>(&h), sizeof h);
}

// One tag stands before all the records together; with a count of 0 it stands alone.
void views(vXDataStream &s, int count, qint32 mode = ViewLastPoints)
{
    s << ViewsTag;
    for (int i = 0; i < count; ++i) {
        TrendViewRecord r = TrendViewRecord::Empty();
        r.mode = mode;
        r.pointCount = 500;
        r.SetUnits(QStringLiteral("%"), QStringLiteral("ps"));
        s.writeRawData(reinterpret_cast<const char *>(&r), sizeof r);
    }
}

void line(vXDataStream &s)
{
    const TrendLineRecord r = TrendLineRecord::From({Qt::red, 1, 2}, false);
    s << LineTag;
    s.writeRawData(reinterpret_cast<const char *>(&r), sizeof r);
}

void series(vXDataStream &s, qint32 view, QVector<quint64> times = {1, 2, 3})
{
    s << SeriesTag << view;
    // 64 bytes of name, then 8 for the point count. The zeroed array also ends the name after its
    // three letters.
    char h[72] = {};
    std::memcpy(h, "PWM", 3);
    const quint64 n = quint64(times.size());
    std::memcpy(h + 64, &n, 8);
    s.writeRawData(h, 72);
    for (quint64 t : times) {
        const TrendPoint p{t, double(t)};
        s.writeRawData(reinterpret_cast<const char *>(&p), 16);
    }
}

void start(vXDataStream &s)
{
    s << Magic << Version;
}

QByteArray sectionBytes(const Writer &write, QDataStream::ByteOrder order = QDataStream::LittleEndian,
                        bool compressed = false)
{
    QByteArray bytes;
    QBuffer dev(&bytes);
    dev.open(QIODevice::WriteOnly);
    vXDataStream s(&dev);
    // Byte order and compression are set before the first write, so they hold for the whole
    // section. The reading stream has to be given the same ones.
    s.SetByteOrder(order);
    s.SetCompressed(compressed);
    write(s);
    s.Finish();
    return bytes;
}

// A well-formed section of two views, the second with two series.
void goodSection(vXDataStream &s)
{
    // Both series name view 1 and view 0 stays empty, so a reader that went by the order of
    // arrival instead of the index would be noticed.
    start(s);
    header(s, 2, 2);
    views(s, 2);
    line(s);
    series(s, 1);
    line(s);
    series(s, 1, {4, 5});
    s << EndTag;
}

} // namespace

// The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace, and before the first column of this type.
Q_DECLARE_METATYPE(Writer)

class TestTrendSectionReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void damagedStreamIsRefused();

private:
    QScopedPointer<TestHome> m_home;
};

void TestTrendSectionReader::initTestCase()
{
    m_home.reset(new TestHome);
}

void TestTrendSectionReader::read_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<int>("byteOrder");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("seriesCount");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("error");

    const int le = QDataStream::LittleEndian;
    QTest::newRow("well formed") << Writer(goodSection) << le << true << 2 << 2 << true << QString();
    QTest::newRow("well formed, big-endian stream")
        << Writer(goodSection) << int(QDataStream::BigEndian) << true << 2 << 2 << true << QString();
    QTest::newRow("empty graph") << Writer([](vXDataStream &s) {
        start(s);
        header(s, 0, 0);
        views(s, 0);
        s << EndTag;
    }) << le << true
                                 << 0 << 0 << true << QString();
    // After an unknown tag the reader goes on with the next four bytes: 260 and the 0 behind it
    // count as two unknown tags.
    QTest::newRow("unknown tags between known ones") << Writer([](vXDataStream &s) {
        start(s);
        s << qint32(999);
        header(s, 1, 1);
        s << qint32(260) << qint32(0);
        views(s, 1);
        line(s);
        s << qint32(-1);
        series(s, 0);
        s << EndTag;
    }) << le << true << 1
                                                     << 1 << true << QString();
    // The header counts two series and one arrives, yet the section is complete. IsComplete()
    // therefore does not tell that the header's series count was reached.
    QTest::newRow("ends before the end tag") << Writer([](vXDataStream &s) {
        start(s);
        header(s, 1, 2);
        views(s, 1);
        line(s);
        series(s, 0);
    }) << le << true << 1
                                             << 1 << true << QString();
    // A tag without its body is an early end and no error: the section loads, but is not complete.
    QTest::newRow("nothing after the header tag") << Writer([](vXDataStream &s) {
        start(s);
        s << HeaderTag;
    }) << le << true << 0
                                                  << 0 << false << QString();
    QTest::newRow("bytes after the end tag are not read") << Writer([](vXDataStream &s) {
        goodSection(s);
        s << qint32(ViewsTag) << qint32(77);
    }) << le << true << 2 << 2
                                                          << true << QString();

    // The Writer parameter converts the lambdas to the exact column type. The zeros and the last
    // false only fill their columns, as read() returns before it compares them. The error is a
    // fragment that the message must contain.
    auto refused = [le](const char *name, Writer w, const char *error) {
        QTest::newRow(name) << w << le << false << 0 << 0 << false << QString::fromLatin1(error);
    };
    refused("wrong magic", [](vXDataStream &s) { s << qint64(0x29993276) << Version; }, "not a trend graph");
    refused("wrong version", [](vXDataStream &s) { s << Magic << qint64(257); }, "version 257");
    refused("empty", [](vXDataStream &) {}, "not a trend graph");
    refused("views before the header", [](vXDataStream &s) {
        start(s);
        views(s, 1);
    }, "before its header");
    refused("series before the header", [](vXDataStream &s) {
        start(s);
        series(s, 0);
    }, "before its header");
    refused("line before the header", [](vXDataStream &s) {
        start(s);
        line(s);
    }, "before its header");
    refused("second header", [](vXDataStream &s) {
        start(s);
        header(s, 1, 1);
        header(s, 1, 1);
    }, "second header");
    // No view records follow. An early end alone would load, so it is the count that must be
    // refused.
    refused("nine views", [](vXDataStream &s) {
        start(s);
        header(s, 9, 0);
    }, "9 views");
    // Eight views of eight series make 64, so 65 can never fit.
    refused("65 series", [](vXDataStream &s) {
        start(s);
        header(s, 8, 65);
    }, "65 series");
    refused("view index 8", [](vXDataStream &s) {
        start(s);
        header(s, 8, 1);
        views(s, 8);
        series(s, 8);
    }, "view 8");
    refused("negative view index", [](vXDataStream &s) {
        start(s);
        header(s, 1, 1);
        views(s, 1);
        series(s, -1);
    }, "view -1");
    // Index 1 would be possible in a full graph, but this header creates view 0 only. The index is
    // held against the header's count, not just against the limit of 8.
    refused("series of a view the section does not create", [](vXDataStream &s) {
        start(s);
        header(s, 1, 2);
        views(s, 1);
        series(s, 1);
    }, "view 1");
    // Nine series in total are allowed with two views; the ninth is refused because view 1 is
    // full.
    refused("ninth series of a view", [](vXDataStream &s) {
        start(s);
        header(s, 2, 9);
        views(s, 2);
        for (int i = 0; i < 9; ++i)
            series(s, 1);
    }, "more than 8");
    // The second line record is one too many for a header that counts one series, even though no
    // series has come yet.
    refused("more line records than series", [](vXDataStream &s) {
        start(s);
        header(s, 1, 1);
        views(s, 1);
        line(s);
        line(s);
    }, "more line records");
    refused("more series than the header counts", [](vXDataStream &s) {
        start(s);
        header(s, 1, 1);
        views(s, 1);
        series(s, 0);
        series(s, 0);
    }, "more series");
    refused("unknown view mode", [](vXDataStream &s) {
        start(s);
        header(s, 1, 0);
        views(s, 1, 4);
    }, "mode 4");
    refused("points out of time order", [](vXDataStream &s) {
        start(s);
        header(s, 1, 1);
        views(s, 1);
        series(s, 0, {5, 4});
    }, "earlier");
}

void TestTrendSectionReader::read()
{
    QFETCH(Writer, write);
    QFETCH(int, byteOrder);
    QFETCH(bool, loads);
    QFETCH(int, seriesCount);
    QFETCH(int, lineCount);
    QFETCH(bool, complete);
    QFETCH(QString, error);
    const auto order = QDataStream::ByteOrder(byteOrder);
    QByteArray bytes = sectionBytes(write, order);
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    in.SetByteOrder(order);

    // A section read before stays when this one is refused.
    TrendRestoredSection out;
    out.hasHeader = true;
    // No row writes 7 as its view count, so finding it after a refusal shows that Read() left the
    // earlier result alone.
    out.header.viewCount = 7;
    QString text;
    QCOMPARE(TrendSectionReader::Read(in, out, &text), loads);
    if (!loads) {
        QVERIFY2(text.contains(error), qPrintable(text));
        QCOMPARE(out.header.viewCount, 7u);
        QVERIFY(out.series.empty());
        return;
    }
    QCOMPARE(int(out.series.size()), seriesCount);
    QCOMPARE(int(out.lines.size()), lineCount);
    QCOMPARE(out.IsComplete(), complete);
    for (const auto &s : out.series)
        QCOMPARE(s.series->Name(), QStringLiteral("PWM"));
    // The rows with two series are all built by goodSection(), so its own content can be expected
    // here.
    if (seriesCount == 2) {
        QCOMPARE(out.series[1].view, 1);
        QCOMPARE(out.series[1].series->TotalCount(), quint64(2));
        QCOMPARE(out.views[1].pointCount, quint64(500));
        QCOMPARE(out.views[1].ValueUnit(), QStringLiteral("%"));
    }
}

void TestTrendSectionReader::damagedStreamIsRefused()
{
    QByteArray bytes = sectionBytes(goodSection, QDataStream::LittleEndian, true);
    // XOR with a non-zero mask changes the byte whatever it was. Damage like this must give an
    // error and not pass for a section that ends early, which would load.
    bytes[bytes.size() - 6] = char(bytes[bytes.size() - 6] ^ 0x55); // inside the zlib data
    QBuffer dev(&bytes);
    dev.open(QIODevice::ReadOnly);
    vXDataStream in(&dev);
    in.SetByteOrder(QDataStream::LittleEndian);
    in.SetCompressed(true);
    TrendRestoredSection out;
    QString text;
    QVERIFY(!TrendSectionReader::Read(in, out, &text));
    QVERIFY(!text.isEmpty());
    QVERIFY(out.series.empty());
}

LUMIDEX_TEST_MAIN(TestTrendSectionReader)
#include "TestTrendSectionReader.moc"
