/*
 * Checks that page file headers are written and read back exactly and that malformed ones are
 * refused with a telling message. Input comes either from the program's own writer through
 * currentHeader() or from olderHeader(), which lays out earlier versions by hand; both append a
 * marker that shows where the reader stopped. Two tests compare written bytes with a layout built
 * independently from be32() and utf16Text(), so that a mistake shared by writer and reader cannot
 * cancel out. The refusal tests then vary versions, texts, single bytes and length, and look at
 * what the reader's header holds afterwards.
 */
#include "TestSuites.h"

#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

namespace {

// Read back right after the header: a reader that takes four bytes too few or too many yields
// another value here.
const qint32 kBodyMarker = 0x5A5A5A5A;

PageFileHeader samplePage(qint32 kind)
{
    PageFileHeader page;
    page.pageKind = kind;
    page.deviceSerial = QStringLiteral("VX-0042");
    page.protocolId = 1017;
    page.deviceValue = 13;
    return page;
}

// A header as written by this program, followed by a marker where the body
// starts.
QByteArray currentHeader(const PageFileHeader &page, int kind, bool compressed)
{
    // The result is an empty array when the writer refuses the page, so a caller sees the failure
    // as a header that cannot be read.
    QByteArray bytes;
    vXDataStream s(&bytes, QIODevice::WriteOnly);
    if (!WritePageFileHeader(s, page, kind, compressed))
        return QByteArray();
    s << kBodyMarker;
    // Finish() has to come before the return, because the result is formed while the stream still
    // exists and must already hold the last block.
    s.Finish();
    return bytes;
}

// Headers of older versions, laid out field by field.
QByteArray olderHeader(qint32 word, const QString &type, qint32 kind, bool withDeviceValue)
{
    QByteArray bytes;
    vXDataStream s(&bytes, QIODevice::WriteOnly);
    s << word;
    // The word carries the version and the plain flag together: 0x8006 is version 6 stored plain,
    // while 6 alone is version 6 with compressed blocks. Versions up to 4 keep a plain header even
    // without the flag, which is why the condition below also tests the version.
    const int version = word & ~PageFileUncompressedFlag;
    if ((word & PageFileUncompressedFlag) == 0 && version > 4)
        s.SetCompressed(true);
    s << type << kind << QStringLiteral("SN1") << qint32(55);
    // The device value is optional because version 3 goes straight from the protocol number to the
    // body.
    if (withDeviceValue)
        s << qint32(9);
    s << kBodyMarker;
    s.Finish();
    return bytes;
}

// Four bytes, most significant first: be32(7) is 00 00 00 07.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// The length in front counts bytes, not characters: "VX-0042" has 7 characters, so it gets the
// length 14 and 14 bytes of text, high byte of each character first.
QByteArray utf16Text(const QString &text)
{
    QByteArray b = be32(quint32(text.size() * 2));
    for (QChar c : text)
        b += char(c.unicode() >> 8), b += char(c.unicode() & 0xFF);
    return b;
}

} // namespace

class TestPageFileHeader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the _data slot first and then the slot of the same name once for each row of
    // its table.
    void roundTrip_data();
    void roundTrip();
    void plainHeaderBytes();
    void compressedHeaderLiesInFirstBlock();
    void writerRefusesUnknownKind();
    void olderVersions_data();
    void olderVersions();
    void refused_data();
    void refused();
    void everyTruncationIsRefused_data();
    void everyTruncationIsRefused();
    void damagedCompressedBlockIsRefused();
};

void TestPageFileHeader::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("pageKind");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stored");

    // A kind of 0 tells the writer to take the page's own kind; 1 or 2 replaces it. With page kind
    // 1 and a given kind of 2, the stored kind is 2.
    QTest::newRow("LA page, kind from page, compressed") << true << 1 << 0 << 1;
    QTest::newRow("PA page, kind from page, plain") << false << 2 << 0 << 2;
    QTest::newRow("kind given overrides page") << false << 1 << 2 << 2;
    QTest::newRow("LA page, given, compressed") << true << 2 << 1 << 1;
}

void TestPageFileHeader::roundTrip()
{
    QFETCH(bool, compressed);
    QFETCH(int, pageKind);
    QFETCH(int, kind);
    QFETCH(int, stored);

    QByteArray bytes = currentHeader(samplePage(pageKind), kind, compressed);
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    PageFileHeaderReader reader;
    QVERIFY2(reader.Read(in), qPrintable(reader.errorString()));
    const PageFileHeader &h = reader.header();
    // Compression shows in bit 15 of the format word alone, so both forms must report version 7
    // below.
    QCOMPARE(h.formatWord, compressed ? 7 : 0x8007);
    QCOMPARE(h.fileVersion, 7);
    QCOMPARE(h.pageKind, stored);
    QCOMPARE(h.deviceSerial, QString("VX-0042"));
    QCOMPARE(h.protocolId, 1017);
    QCOMPARE(h.deviceValue, 13);
    QCOMPARE(h.IsBlockCompressed(), compressed);
    // The reader must leave the stream in the mode the body needs; otherwise the marker that
    // follows in the same block would be read as raw bytes.
    QCOMPARE(in.IsCompressed(), compressed);
    qint32 marker = 0;
    in >> marker;
    QCOMPARE(marker, kBodyMarker);
}

void TestPageFileHeader::plainHeaderBytes()
{
    const QByteArray bytes =
        currentHeader(samplePage(PageKindProtocolAnalyzer), PageKindProtocolAnalyzer, false);
    // The fields in file order: format word, magic, type text, page kind, serial number, protocol,
    // device value. The array is 74 bytes long, of which the last 4 are the marker.
    const QByteArray expected = be32(0x8007) + be32(0x16118B03) + utf16Text("Zelto PA files") + be32(2) +
                                utf16Text("VX-0042") + be32(1017) + be32(13) + be32(kBodyMarker);
    QCOMPARE(bytes, expected);
}

void TestPageFileHeader::compressedHeaderLiesInFirstBlock()
{
    const QByteArray bytes = currentHeader(samplePage(PageKindLogicAnalyzer), 0, true);
    // The format word and the magic stay outside the compressed block, so a reader can learn the
    // version before it has to unpack anything.
    QCOMPARE(bytes.left(8), be32(7) + be32(0x16118B03));
    // Bytes 8 to 11 hold the size of the block that follows, not counting these four bytes, hence
    // the 12 subtracted from the total.
    const quint32 blockSize = qFromBigEndian<quint32>(bytes.constData() + 8);
    QCOMPARE(int(blockSize), bytes.size() - 12);
    // qUncompress() expects the unpacked length as four big-endian bytes in front of the zlib
    // data, so the block has to be passed from byte 12 on, with that length included.
    const QByteArray inner = qUncompress(bytes.mid(12));
    QCOMPARE(inner, utf16Text("Zelto PA files") + be32(1) + utf16Text("VX-0042") + be32(1017) + be32(13) +
                        be32(kBodyMarker));
}

void TestPageFileHeader::writerRefusesUnknownKind()
{
    QByteArray bytes;
    {
        // The inner scope destroys the stream before the array is checked, so that bytes written
        // on destruction would be noticed too.
        vXDataStream s(&bytes, QIODevice::WriteOnly);
        QVERIFY(!WritePageFileHeader(s, samplePage(PageKindNone), 0, true));
        // A valid kind in the page does not help when the kind given is itself out of range.
        QVERIFY(!WritePageFileHeader(s, samplePage(PageKindLogicAnalyzer), 3, false));
    }
    QVERIFY(bytes.isEmpty());
}

void TestPageFileHeader::olderVersions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("blockCompressed");
    QTest::addColumn<bool>("wholeBody");
    QTest::addColumn<int>("deviceValue");

    // Version 6 has the newer type text but no magic, so its text follows the format word
    // directly.
    QTest::newRow("6, compressed, no magic")
        << olderHeader(6, "Zelto PA files", 1, true) << 6 << true << false << 9;
    QTest::newRow("6 with bit 15, plain")
        << olderHeader(0x8006, "Zelto PA files", 2, true) << 6 << false << false << 9;
    QTest::newRow("5, compressed, old type")
        << olderHeader(5, "Linkmaven files01", 1, true) << 5 << true << false << 9;
    QTest::newRow("5 with bit 15, plain")
        << olderHeader(0x8005, "Linkmaven files01", 2, true) << 5 << false << false << 9;
    // Up to version 4 the header is plain and the body is one compressed array, so
    // IsBlockCompressed() must be false although bit 15 is clear.
    QTest::newRow("4, whole-body array")
        << olderHeader(4, "Linkmaven files01", 1, true) << 4 << false << true << 9;
    // The device value must come out as 0, and the marker check shows that the reader did not take
    // four bytes of the body for it.
    QTest::newRow("3, no device value")
        << olderHeader(3, "Linkmaven files01", 2, false) << 3 << false << true << 0;
}

void TestPageFileHeader::olderVersions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QFETCH(bool, blockCompressed);
    QFETCH(bool, wholeBody);
    QFETCH(int, deviceValue);

    vXDataStream in(&bytes, QIODevice::ReadOnly);
    PageFileHeaderReader reader;
    QVERIFY2(reader.Read(in), qPrintable(reader.errorString()));
    QCOMPARE(reader.header().fileVersion, version);
    QCOMPARE(reader.header().IsBlockCompressed(), blockCompressed);
    QCOMPARE(in.IsCompressed(), blockCompressed);
    QCOMPARE(reader.header().HasWholeCompressedBody(), wholeBody);
    QCOMPARE(reader.header().deviceSerial, QString("SN1"));
    QCOMPARE(reader.header().protocolId, 55);
    QCOMPARE(reader.header().deviceValue, deviceValue);
    qint32 marker = 0;
    in >> marker;
    QCOMPARE(marker, kBodyMarker);
}

void TestPageFileHeader::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QByteArray wrongMagic = currentHeader(samplePage(1), 0, false);
    // Byte 7 is the lowest byte of the magic, so the value is off by a single bit.
    wrongMagic[7] = char(wrongMagic[7] ^ 1);
    QByteArray kind3 = currentHeader(samplePage(1), 0, false);
    // The page kind follows the format word, the magic, the text length and 28 bytes of text. It
    // is big-endian, so its low byte is at 4 + 4 + 4 + 28 + 3 = 43, and the kind changes from 1 to
    // 3.
    kind3[4 + 4 + 4 + 28 + 3] = 3;

    QTest::newRow("version 8") << olderHeader(8, "Zelto PA files", 1, true) << "version 8";
    QTest::newRow("version 8 plain") << olderHeader(0x8008, "Zelto PA files", 1, true) << "version 8";
    // As a signed number this word is negative, yet its low bits read 7. Masking off the upper
    // bits before the check would let it pass as a current version.
    QTest::newRow("negative word") << be32(0xFFFF0007) << "version";
    QTest::newRow("version 0") << QByteArray(64, '\0') << "version 0";
    QTest::newRow("wrong magic") << wrongMagic << "magic";
    QTest::newRow("old type in version 6") << olderHeader(6, "Linkmaven files01", 1, true) << "file type";
    QTest::newRow("new type in version 5") << olderHeader(5, "Zelto PA files", 1, true) << "file type";
    QTest::newRow("text differs in case") << olderHeader(0x8006, "zelto PA files", 1, true) << "file type";
    QTest::newRow("page kind 0") << olderHeader(0x8006, "Zelto PA files", 0, true) << "page kind 0";
    QTest::newRow("page kind 3") << kind3 << "page kind 3";
    QTest::newRow("empty file") << QByteArray() << "format word";
    // The explicit length of 16 is needed because the data contains zero bytes, at which a plain C
    // string would end.
    QTest::newRow("foreign file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "version";
    // The length is even, as UTF-16 requires, but it announces almost 2 GB where only 100 bytes
    // follow.
    QTest::newRow("oversized file-type text")
        << be32(0x8006) + be32(0x7FFFFFFE) + QByteArray(100, 'x') << "file type";
}

void TestPageFileHeader::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    vXDataStream in(&bytes, QIODevice::ReadOnly);
    PageFileHeaderReader reader;
    QVERIFY(!reader.Read(in));
    QVERIFY(reader.hasError());
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
    // A refused file must not leave a partly filled header, so a fresh reader still shows no page
    // kind.
    QCOMPARE(reader.header().pageKind, int(PageKindNone));
}

void TestPageFileHeader::everyTruncationIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain, version 7") << currentHeader(samplePage(2), 0, false);
    QTest::newRow("compressed, version 7") << currentHeader(samplePage(1), 0, true);
    QTest::newRow("version 3") << olderHeader(3, "Linkmaven files01", 2, false);
    QTest::newRow("version 5, compressed") << olderHeader(5, "Linkmaven files01", 1, true);
}

void TestPageFileHeader::everyTruncationIsRefused()
{
    QFETCH(QByteArray, bytes);

    // The body marker is not part of the header.
    int headerSize = bytes.size();
    {
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        PageFileHeaderReader reader;
        QVERIFY(reader.Read(in));
        // A plain header ends at the device position, which leaves out the marker. With
        // compression the header shares its block with the marker, so a cut anywhere in the file
        // damages the header and the full size is kept.
        if (!in.IsCompressed())
            headerSize = int(in.device()->pos());
    }

    // A reader that read a valid header keeps it through every refusal.
    QByteArray valid = bytes;
    vXDataStream first(&valid, QIODevice::ReadOnly);
    PageFileHeaderReader reader;
    QVERIFY(reader.Read(first));
    // A copy is needed because the same reader is used for each truncated input below and its
    // header is compared after each refusal.
    const PageFileHeader kept = reader.header();

    for (int cut = 0; cut < headerSize; ++cut) {
        QByteArray part = bytes.left(cut);
        vXDataStream in(&part, QIODevice::ReadOnly);
        QVERIFY2(!reader.Read(in), qPrintable(QString("accepted at %1 bytes").arg(cut)));
        QVERIFY(!reader.errorString().isEmpty());
        QCOMPARE(reader.header().deviceSerial, kept.deviceSerial);
        QCOMPARE(reader.header().pageKind, kept.pageKind);
        QCOMPARE(reader.header().formatWord, kept.formatWord);
    }
}

void TestPageFileHeader::damagedCompressedBlockIsRefused()
{
    const QByteArray good = currentHeader(samplePage(1), 0, true);
    // Past the block's length words, into the zlib data and its checksum.
    for (int at = 16; at < good.size(); ++at) {
        QByteArray bad = good;
        // XOR with a nonzero value always changes the byte, so no round tests an intact block by
        // accident.
        bad[at] = char(bad[at] ^ 0x5A);
        vXDataStream in(&bad, QIODevice::ReadOnly);
        PageFileHeaderReader reader;
        QVERIFY2(!reader.Read(in), qPrintable(QString("damage at %1 accepted").arg(at)));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPageFileHeader)
#include "TestPageFileHeader.moc"
