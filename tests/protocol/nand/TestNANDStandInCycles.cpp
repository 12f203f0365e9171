// The stand-in's NAND traffic read by the module's decoder: the words the
// simulated chip writes from a description give the rows the description
// means (two-byte commands over two transactions, status texts, a busy
// period past its limit, both chip enables, the supply reading, erased
// blocks in the statistics), so the two sides agree on the record framing.

#include "TestSuites.h"

#include "NANDDecoderFixture.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaNANDFrames.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"

#include <QtTest>

#include <functional>

namespace {

// 100 MHz ticks, the fixture's.
constexpr uint64_t kStandInTickRate = NANDRecordNotation::kNandTickRate;

// The block is all zero but for the mode byte, the two windows and the length word. In both
// windows the first 16-bit word stays 0 and the second becomes FFFFh, the smallest and the largest
// value such a word can hold.
std::vector<uint8_t> NandDefaultBlock()
{
    std::vector<uint8_t> block(PaNANDFrames::kBlockSize, 0);
    block[PaNANDFrames::kModeByte] = 0x05;
    qToLittleEndian<quint16>(0xFFFF, block.data() + PaNANDFrames::kVcc1Window + 2);
    qToLittleEndian<quint16>(0xFFFF, block.data() + PaNANDFrames::kVcc2Window + 2);
    qToLittleEndian<quint16>(PaNANDFrames::kDefaultLength, block.data() + PaNANDFrames::kLengthWord);
    return block;
}

// The stream's bytes of the description.
QByteArray StandInWords(const QString &frames, const std::vector<uint8_t> &block = NandDefaultBlock())
{
    // Text that does not parse gives a warning and an empty array, so the rows a test expects are
    // then missing and it fails with the reason in its log.
    TrafficDescription d;
    std::string error;
    const QString text = QStringLiteral("pa-nand CHIP rate=50000000 frames=\"%1\"\n").arg(frames);
    if (!TrafficDescription::Parse(text.toStdString(), &d, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream stream;
    // The stream is timed with the fixture's own tick rate, so that durations can be compared as
    // text: busy=20 is 2000 ticks of 10 ns and has to read back as 20.00us.
    stream.Setup(d, PaFrameRenderers::Find("nand"), 0, kStandInTickRate, 24, block);
    const std::vector<uint8_t> bytes = stream.ReadAll(1 << 22);
    // QByteArray copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

// The run also fills the fixture's statistics; erasedBlocksCounted calls this for that effect and
// drops the rows.
QStringList DecodedRows(NANDDecoderFixture &f, const QByteArray &words)
{
    f.Run(words);
    QStringList rows;
    for (const PAReportRecord &r : f.store.records)
        rows << f.RowText(r);
    return rows;
}

} // namespace

class TestNANDStandInCycles : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfTheDescription_data();
    void rowsOfTheDescription();
    void erasedBlocksCounted();
};

void TestNANDStandInCycles::rowsOfTheDescription_data()
{
    // The texts in "shown" are parts of rows: it is enough that a decoded row contains them, in
    // whatever order the rows come.
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("ce2On");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("a page read over two transactions")
        << "C 00 A 00 00 05 00 00 C 30 busy=20 D rnd32" << false
        << QStringList{"|1|PAGE READ #1(00)|", "|1| PAGE READ #2(30)|", "tR = 20.00us|0d"};
    // The two status bytes differ in bit 1 alone: C0h reads RDY, C2h adds Program Fail.
    QTest::newRow("a program ready, then one failed")
        << "C 80 A 00 00 06 00 00 D 11 22 C 10; C 70 D C0; C 80 A 00 00 07 00 00 D 33 C 10; C 70 D C2"
        << false
        << QStringList{"|1|READ STATUS (70)|||C0||RDY;|04", "|1|READ STATUS (70)|||C2||RDY;Program Fail;|04"};
    // The 2.4 us busy period is longer than the 1 us limit for tPROG, so the BUSY END row carries
    // both figures.
    QTest::newRow("a busy period past its limit")
        << "C 80 A 00 00 06 00 00 D 11 C 10 busy=2.4" << false
        << QStringList{"|1|    BUSY END|||||tPROG = 2.40us Violation(1us)|07"};
    QTest::newRow("both chip enables together")
        << "C 70 D E0 ce=1,2" << true << QStringList{"|1,2|READ STATUS (70)|||E0||RDY;ARDY;|04"};
    QTest::newRow("the supply on A0")
        << "analog2=3124 C FF" << false << QStringList{"|1|RESET (FF)||||||04", "|||||||VCC(A0)=3.05 V|03"};
}

void TestNANDStandInCycles::rowsOfTheDescription()
{
    QFETCH(QString, frames);
    QFETCH(bool, ce2On);
    QFETCH(QStringList, shown);
    NandDecoderSettings settings = NandTestSettings();
    // The second chip enable is set before the fixture is built, because the fixture takes the
    // settings in its constructor.
    settings.ce2On = ce2On;
    NANDDecoderFixture f(settings);
    const QStringList rows = DecodedRows(f, StandInWords(frames));
    for (const QString &row : shown)
        QVERIFY2(!rows.filter(row).isEmpty(), qPrintable(row + QStringLiteral(" in\n") + rows.join('\n')));
    // A command byte lost or put in the wrong place could still leave the expected rows intact, so
    // no row may show an unknown command either.
    QVERIFY2(rows.filter(QStringLiteral("Unknown Cmd")).isEmpty(), qPrintable(rows.join('\n')));
}

// Erases of three blocks: the first three times, the second twice, the
// third once.
void TestNANDStandInCycles::erasedBlocksCounted()
{
    NANDDecoderFixture f;
    // Row addresses are sent low byte first: the cycles 40 00 00 are row 000040h. Three, two and
    // one erases add up to the six counted on the command's row.
    DecodedRows(f, StandInWords("C 60 A 40 00 00 C D0 busy=1; C 60 A 80 00 00 C D0 busy=1; "
                                "C 60 A 40 00 00 C D0 busy=1; C 60 A C0 00 00 C D0 busy=1; "
                                "C 60 A 80 00 00 C D0 busy=1; C 60 A 40 00 00 C D0 busy=1; C 70 D E0"));
    StatRowList rows;
    f.stat->Snapshot(&rows);
    QStringList tree;
    // A std::function is used because the lambda has to call itself by name to go down into the
    // children.
    std::function<void(const StatRowList &)> walk = [&](const StatRowList &list) {
        for (const PTC_STAT &r : list) {
            // Names carry leading blanks for the view; trimmed, they compare as whole entries, so
            // a count of 3 cannot be taken for 30.
            tree << r.Name().trimmed() + ':' + QString::number(r.transactions);
            walk(r.children);
        }
    };
    walk(rows);
    for (const char *row : {"BLOCK ERASE(60h-D0h):6", "000040h:3", "000080h:2", "0000C0h:1"})
        QVERIFY2(tree.contains(QLatin1String(row)), qPrintable(QLatin1String(row) + tree.join(' ')));
}

LUMIDEX_TEST_GUILESS_MAIN(TestNANDStandInCycles)
#include "TestNANDStandInCycles.moc"
