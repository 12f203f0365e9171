// The PWM module without widgets: its parameter block and stored forms,
// the free-running configuration block, the decode labels, the table
// entries and the measurement decoder into trend series.

#include "PWMTestRecords.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "protocol/pwm/core/cPAPWM_FWData.h"
#include "protocol/pwm/core/cPWMFilter.h"
#include "protocol/pwm/core/cPWMParam.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;
using PWMTestRecords::Words;

namespace {
// One tick in picoseconds. It is the default unit of AllPoints, so expected strings read in ticks:
// a point at 750,000,000 ps is written as 750.
constexpr quint64 kTickPs = 1000000; // at the default 1 MHz

// Drives one PWM module from text: Setup writes the settings, Attach supplies the series, the base
// class's Run feeds the words and AllPoints gives the result as text. Setup comes before Attach
// wherever the series count is taken from EnabledCount, because Setup is what stores that count.
struct PWMFixture : ProtocolBusFixture
{
    PWMFixture() : ProtocolBusFixture(kReportedId) {}
    // The casts here and in Decoder are unchecked, so they hold only while the fixture is
    // constructed with the PWM module's id.
    cPWMParam *Param() { return static_cast<cPWMParam *>(module.Param()); }
    cPAPWM_FWData *Decoder() { return static_cast<cPAPWM_FWData *>(module.Decoder()); }

    // "D 0=0 1=2/3:1": the graph (D duty, F frequency, R pulse rate), then
    // the enabled channels k=pulse[/direction[:polarity]], as the settings
    // page stores them.
    void Setup(const QString &spec)
    {
        // The writes go straight into the live block, without the checks a load makes. That is how
        // rows can set up a pulse channel of 255.
        quint8 *b = Param()->Block();
        const QStringList items = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString graph = items.value(0);
        b[kDutyGraphOffset] = graph == QLatin1String("D");
        b[kFreqGraphOffset] = graph == QLatin1String("F");
        b[kRateGraphOffset] = graph == QLatin1String("R");
        std::fill(b + kEnabledOffset, b + kEnabledOffset + 12, quint8(0));
        // Six pairs of bytes, the pulse input at 2k and the direction input at 2k + 1. Filling
        // them with kNoChannel first means a channel that the spec leaves out, or gives no
        // direction, has no input there.
        std::fill(b + kEffectiveOffset, b + kEffectiveOffset + 12, kNoChannel);
        int count = 0;
        for (int i = 1; i < items.size(); ++i) {
            const QStringList kv = items[i].split(QLatin1Char('='));
            const int k = kv.value(0).toInt();
            const QStringList inputs = kv.value(1).split(QLatin1Char('/'));
            b[kEnabledOffset + k] = 1;
            // The pulse input is stored twice, as the effective byte here and as the 32-bit
            // channel field on the next line. Keep both in step. For "1=2/3:1" both hold 2, and
            // effective byte 3 holds 3.
            b[kEffectiveOffset + 2 * k] = quint8(inputs.value(0).toInt());
            Param()->SetField(PulseChannelOffset(k), inputs.value(0).toInt());
            if (inputs.size() > 1) {
                const QStringList dir = inputs[1].split(QLatin1Char(':'));
                b[kDirectionOffset + k] = 1;
                b[kEffectiveOffset + 2 * k + 1] = quint8(dir.value(0).toInt());
                // A direction written without ":polarity" gets 0, since value(1) of a shorter list
                // is an empty string and toInt gives 0 for it.
                Param()->SetField(kPolarityOffset + 4 * k, dir.value(1).toInt());
            }
            ++count;
        }
        // Counts the channels listed, not the highest index: "D 0=0 2=2" stores 2. Series are
        // matched to channels through this count, as seriesFollowFirstPeriods shows.
        Param()->SetField(kEnabledCountOffset, count);
    }

    // Series for the enabled channels, handed to the decoder's links.
    void Attach(int count)
    {
        // Destroys the series of an earlier Attach together with their points, so each Attach
        // starts from empty series. The links are given the new pointers before the next run.
        series.clear();
        std::vector<TrendSeries *> raw;
        for (int i = 0; i < count; ++i) {
            // Names follow the position in the list, not the channel number. The unique_ptr keeps
            // a series at its address while the vector grows, so the raw pointers stay valid.
            series.push_back(std::make_unique<TrendSeries>(QStringLiteral("PWM #%1").arg(i + 1)));
            raw.push_back(series.back().get());
        }
        // Only raw pointers are handed over. The series member has to keep the objects alive for
        // as long as a run may write to them.
        Param()->TrendLinks().Attach(nullptr, raw);
    }

    // Every series' points, "|" between series.
    QString AllPoints(quint64 unit = kTickPs)
    {
        // An empty series still contributes an empty text, so two series with no points give "|"
        // and a single one gives an empty string.
        QStringList texts;
        for (auto &s : series)
            texts << PWMTestRecords::Text(PWMTestRecords::Points(*s), unit);
        return texts.join(QLatin1Char('|'));
    }

    // Owns the series that the links point to. It is replaced only by Attach.
    std::vector<std::unique_ptr<TrendSeries>> series;
};

} // namespace

// Each test builds its own fixture, and the table-driven ones do so per row, so no settings or
// decoder state pass from one test to another. Tests that run a module twice do it on purpose, to
// check what a second run inherits.
class TestPWMModule : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void configurationBlock();
    void tableEntries();
    // Qt Test pairs a slot with the one of the same name plus "_data": the data slot fills the
    // table, then the test runs once per row.
    void decodeLabels_data();
    void decodeLabels();
    void storedBlocks_data();
    void storedBlocks();
    void measures_data();
    void measures();
    void pulseRateWindows();
    void seriesFollowFirstPeriods();
    void chunksCutMidWordGiveTheSamePoints();
    void longRunsMatchRecordByRecord_data();
    void longRunsMatchRecordByRecord();
    void pointsWithoutSeriesAreDropped();
    void settingsAreTakenAtTheStart();
    void hostileWordsKeepMeasuring();
};

void TestPWMModule::defaults()
{
    // Offsets are plain numbers in this test, so a layout constant that moves by mistake fails
    // here instead of moving along with the check.
    PWMFixture f;
    QVERIFY(f.selected);
    const quint8 *b = f.Param()->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(f.Param()->GetSampleRate(), quint64(1000000));
    QCOMPARE(Block::Read<qint16>(b, 10), qint16(1600));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(int(b[50]), 1);
    QCOMPARE(f.Param()->GraphKind(), cPWMParam::DutyGraph);
    QCOMPARE(f.Param()->RateChoice(), 3);
    // Twelve 32-bit channel numbers start out as their own slot index. A load falls back to the
    // same values for numbers outside the range, as storedBlocks checks.
    for (int slot = 0; slot < 12; ++slot)
        QCOMPARE(Block::Read<qint32>(b, 400 + 4 * slot), slot);
    // The length is given because the literal holds zero bytes; without it the array would end
    // after the first byte.
    const QByteArray enables(reinterpret_cast<const char *>(b + 460), 12);
    QCOMPARE(enables, QByteArray("\x01\0\0\0\0\0\0\0\0\0\0\0", 12));
    // The derived fields wait for the settings page.
    QCOMPARE(f.Param()->EnabledCount(), 0);
    QVERIFY(std::all_of(b + 448, b + 460, [](quint8 v) { return v == 0; }));
    QVERIFY(std::all_of(b + 472, b + 484, [](quint8 v) { return v == 0; }));
    QVERIFY(std::all_of(b + 484, b + 508, [](quint8 v) { return v == 0; }));
    QVERIFY(std::all_of(b + 511, b + 668, [](quint8 v) { return v == 0; }));
    QVERIFY(std::all_of(b + 674, b + 680, [](quint8 v) { return v == 0; }));
    QByteArray labels(kDescriptorBytes, '\x55');
    // Room for three letters and the terminator. The x fill shows that the call wrote the
    // terminator as well, since the comparison below reads up to it.
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, labels.data(), labels.size(), name, 0), 0);
    QCOMPARE(QByteArray(name), QByteArray("PWM"));
    QCOMPARE(f.Decoder()->ConstructionValue(), 1);
}

void TestPWMModule::configurationBlock()
{
    PWMFixture f;
    // Starts with other content so that the test fails if the builder appends to the caller's
    // array or leaves old bytes in place.
    QByteArray block("caller's bytes");
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block), qint32(kConfigSize));
    QCOMPARE(block.toHex(), PWMTestRecords::FreeRunBlock().toHex());
    // The cast matters: where char is signed, byte 0x80 reads as -128 and would not equal 128.
    QCOMPARE(quint8(block[39]), quint8(0x80));
    QCOMPARE(block.mid(48, 4).toHex(), QByteArray("01000200"));
    QCOMPARE(block.mid(78, 2).toHex(), QByteArray("0080"));
}

void TestPWMModule::tableEntries()
{
    PWMFixture f;
    // The filter keeps every row, and the table's filter entries answer 0
    // without reaching it.
    QVERIFY(f.module.Filter());
    QVERIFY(f.module.Filter()->RecordPasses(PAReportRecord()));
    char buffer[64] = {};
    QCOMPARE(ProtocolModule_GetFilterBlock(&f.module, buffer, sizeof(buffer)), 0);
    QVERIFY(!ProtocolModule_PrepareFilter(&f.module));
    QVERIFY(!ProtocolModule_RecordPassesFilter(&f.module, PAReportRecord()));
    // A filter block of 40 bytes with its size in byte 0. Byte 4 is set to 1 as a marker, so
    // reading it back tells whether a load took effect.
    QByteArray other(40, '\0');
    other[0] = 40;
    other[4] = 1;
    // The module's entry refuses even a block of the right size, and the marker stays 0. The same
    // bytes given to the filter itself are accepted just below.
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.constData(), other.size()));
    QCOMPARE(int(f.module.Filter()->Block()[4]), 0);
    // Its own load takes 40 bytes only; null resets.
    QVERIFY(f.module.Filter()->LoadBlock(other.constData(), other.size()));
    QCOMPARE(int(f.module.Filter()->Block()[4]), 1);
    // Size field and length agree at 44, so the refusal is about the size itself. The marker must
    // still be 1 afterwards: a refused load leaves the earlier block in place.
    QByteArray wrong(44, '\0');
    wrong[0] = 44;
    QVERIFY(!f.module.Filter()->LoadBlock(wrong.constData(), wrong.size()));
    QCOMPARE(int(f.module.Filter()->Block()[4]), 1);
    // A null load counts as a success. It restores the size field and clears the marker set above.
    QVERIFY(f.module.Filter()->LoadBlock(nullptr, 0));
    QCOMPARE(Block::Read<qint32>(f.module.Filter()->Block(), 0), kFilterSize);
    QCOMPARE(int(f.module.Filter()->Block()[4]), 0);
    // No statistics, no rows, empty code names.
    StatRowList rows;
    QVERIFY(!ProtocolModule_StatRows(&f.module, &rows));
    for (qint64 v : {qint64(0), qint64(1), qint64(-1), qint64(1) << 40})
        QVERIFY(ProtocolModule_CodeName(&f.module, v).isEmpty());
    // Points alone must not fill the packet store. Four periods of 1000 ticks give points in the
    // series, yet the store stays empty.
    f.Setup(QStringLiteral("D 0=0"));
    f.Attach(1);
    QCOMPARE(f.Run(Words(PWMTestRecords::Square(0, 1000, 250, 4))), 0);
    QVERIFY(f.store.records.empty());
    QVERIFY(f.Decoder()->PointCount() > 0);
}

void TestPWMModule::decodeLabels_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("tx");
    QTest::addColumn<bool>("rx");
    QTest::addColumn<int>("length");
    // Per record: pulse channel/direction channel, "-" for an empty one.
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("names");

    // Records 0 and 1 expect 0 for the direction although the test stores 99 in that field, so a
    // direction channel counts only when its direction is enabled.
    QTest::newRow("three, the third with direction")
        << "D 0=0 1=2 2=4/5:0" << false << false << kDescriptorBytes << "0/0 2/0 4/5 - - - - -" << 3
        << "Decode-PWM #1,Decode-PWM #2,Decode-PWM #3";
    QTest::newRow("RS-485 TX and RX whatever the channels")
        << "D 0=3 1=7" << true << true << kDescriptorBytes << "14/0 15/0 - - - - - -" << 2
        << "Decode-PWM #1,Decode-PWM #2";
    // The return value stays 2 even though record 0 is empty: both names are still written, and RX
    // keeps its place as the second record.
    QTest::newRow("RS-485 RX alone keeps record 0 empty")
        << "D 0=3 1=7" << false << true << kDescriptorBytes << "- 15/0 - - - - - -" << 2
        << "Decode-PWM #1,Decode-PWM #2";
    // 274 bytes would hold one record, but the descriptor is written whole or not at all. The
    // names do not depend on the destination.
    QTest::newRow("a 274-byte destination gets nothing")
        << "D 0=0 1=2" << false << false << 274 << "" << 0 << "Decode-PWM #1,Decode-PWM #2";
    QTest::newRow("no destination, names still written")
        << "D 0=9" << false << false << 0 << "" << 0 << "Decode-PWM #1";
}

void TestPWMModule::decodeLabels()
{
    QFETCH(QString, setup);
    QFETCH(bool, tx);
    QFETCH(bool, rx);
    QFETCH(int, length);
    QFETCH(QString, records);
    QFETCH(int, result);
    QFETCH(QString, names);

    PWMFixture f;
    f.Setup(setup);
    quint8 *b = f.Param()->Block();
    for (int k = 0; k < kChannels; ++k) {
        // Setup leaves the in-use pairs and the direction channel fields alone, so the test fills
        // them itself. The 99 for a disabled direction would show up in a record if it were copied
        // by mistake.
        b[kInUseOffset + 2 * k] = b[kEnabledOffset + k];
        b[kInUseOffset + 2 * k + 1] = b[kDirectionOffset + k];
        f.Param()->SetField(DirectionChannelOffset(k), b[kDirectionOffset + k] ? b[kEffectiveOffset + 2 * k + 1] : 99);
    }
    b[kRs485TxOffset] = tx;
    b[kRs485RxOffset] = rx;
    // At least one byte is allocated, so the check for untouched bytes also has something to look
    // at when the length is 0 and a null destination is passed.
    QByteArray out(std::max(length, 1), '\x55');
    char tagCells[8][4];
    // The longest name in the rows, "Decode-PWM #3", takes 13 characters and a terminator, which
    // fits the 16 bytes passed as the cell size.
    char nameCells[8][16];
    char *tags[8];
    char *nameBuffers[8];
    for (int i = 0; i < 8; ++i) {
        std::memset(tagCells[i], 'x', 4);
        std::memset(nameCells[i], 'x', 16);
        tags[i] = tagCells[i];
        nameBuffers[i] = nameCells[i];
    }
    QCOMPARE(f.Param()->WriteDecodeLabels(length ? out.data() : nullptr, length, tags, nameBuffers, 8, 16), result);
    QStringList written;
    for (const QString &n : f.Param()->LabelNames()) {
        // The number of names written so far is the index of the cell, so names must fill the
        // cells from 0 without gaps.
        const int i = written.size();
        QCOMPARE(QByteArray(tagCells[i]), QByteArray("PWM"));
        QCOMPARE(QString::fromLatin1(nameCells[i]), n);
        written << QString::fromLatin1(nameCells[i]);
    }
    QCOMPARE(written.join(QLatin1Char(',')), names);
    // The cells past the enabled channels are untouched.
    QCOMPARE(tagCells[written.size()][0], 'x');
    // An empty column stands for no output at all: the 0x55 fill must be intact in full, and there
    // are no records to compare.
    if (records.isEmpty()) {
        QVERIFY(out.count('\x55') == out.size());
        return;
    }
    const QStringList expected = records.split(QLatin1Char(' '));
    for (int r = 0; r < kDescriptorRecords; ++r) {
        const auto *rec = reinterpret_cast<const quint8 *>(out.constData()) + r * 274;
        // The expected record starts as all zeros and is compared over its full 274 bytes, so
        // stray bytes between the fields fail too, and "-" means a record of zeros.
        QByteArray want(274, '\0');
        auto *w = reinterpret_cast<quint8 *>(want.data());
        if (expected[r] != QLatin1String("-")) {
            const QStringList ch = expected[r].split(QLatin1Char('/'));
            w[0] = 1;
            Block::Write<quint32>(w, 1, 0x000DDE00);
            Block::Write<quint32>(w, 5, 0x01ABDC54);
            Block::Write<quint32>(w, 9, 0x0000206E);
            w[13] = 1;
            Block::Write<quint16>(w, 14, 1);
            Block::Write<quint16>(w, 16, quint16(ch[0].toInt()));
            Block::Write<quint16>(w, 18, quint16(ch[1].toInt()));
            Block::Write<quint16>(w, 272, 1);
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(rec), 274).toHex(), want.toHex());
    }
}

void TestPWMModule::storedBlocks_data()
{
    // Offset, 32-bit value written into a stored default block ("b" for a
    // byte), the field read back.
    QTest::addColumn<QString>("writes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("expected");

    // Choice and rate are checked separately. A choice outside the table becomes 3, while a usable
    // rate stays, here and in the next row with 5 MHz.
    QTest::newRow("rate choice past the table") << "668=12" << true << "668=3 16=1000000";
    QTest::newRow("negative rate choice, rate kept") << "668=-1 16=5000000" << true << "668=3 16=5000000";
    // An unusable rate is replaced by the rate of the stored choice: choice 5 gives 10 MHz, and
    // choice 9 gives 200 MHz in the next row.
    QTest::newRow("rate 0 takes the choice's") << "668=5 16=0" << true << "668=5 16=10000000";
    QTest::newRow("rate past 200 MHz takes the choice's") << "668=9 16=400000000" << true << "668=9 16=200000000";
    // A bad number falls back to its own slot: offset 404 is slot 1 and 444 is slot 11. The 63 at
    // 408 is the highest number kept.
    QTest::newRow("channel numbers outside 0-63") << "400=-1 404=64 444=99 408=63" << true
                                                   << "400=0 404=1 444=11 408=63";
    // A bad byte returns to its default instead of being read as true, so 7 at 460 becomes 1
    // because the first enable defaults to 1, while 2 at 461 becomes 0.
    QTest::newRow("enables and directions not 0 or 1") << "b460=7 b461=2 b466=9 b449=3" << true
                                                        << "b460=1 b461=0 b466=0 b449=0";
    QTest::newRow("polarity not 0 or 1") << "484=2 488=1 504=-1" << true << "484=0 488=1 504=0";
    // Exactly one graph byte may be set. With two or none set, the load selects the duty cycle at
    // 508 and clears the others.
    QTest::newRow("two graphs give the duty cycle") << "b508=0 b509=1 b510=1" << true << "b508=1 b509=0 b510=0";
    QTest::newRow("no graph gives the duty cycle") << "b508=0" << true << "b508=1 b509=0 b510=0";
    QTest::newRow("frequency graph kept") << "b508=0 b509=1" << true << "b508=0 b509=1 b510=0";
    QTest::newRow("counts out of range") << "516=99 520=-4" << true << "516=0 520=0";
    QTest::newRow("RS-485 and waveform bytes") << "b672=5 b673=1 b28=9" << true << "b672=0 b673=1 b28=1";
    // Effective channels are derived values and are not limited to 0-63 on a load, so 200 and 255
    // come back unchanged.
    QTest::newRow("effective channels kept as stored") << "b472=200 b473=255" << true << "b472=200 b473=255";
    // Here the expected values are those the module held before the load, set at the top of the
    // test. A refused block must change nothing.
    QTest::newRow("a larger block is refused") << "0=684" << false << "668=7 16=50000000";
}

void TestPWMModule::storedBlocks()
{
    QFETCH(QString, writes);
    QFETCH(bool, loads);
    QFETCH(QString, expected);

    PWMFixture f;
    // What the module held before: a 50 MHz choice.
    f.Param()->SetField(kRateChoiceOffset, 7);
    f.Param()->SetSampleRate(50000000);
    cPWMParam stored;
    // The buffer is four bytes longer than a block in all rows, yet only the row that changes the
    // size field at offset 0 is refused. The field decides, not the length passed.
    QByteArray block(kParamSize + 4, '\0');
    stored.GetBlock(block.data(), kParamSize);
    // One spec format serves both directions. Writing uses offset and value; reading uses only the
    // offset and builds the text anew, so the result can be compared with the spec as a string.
    const auto apply = [](quint8 *b, const QString &spec, bool write, QStringList *read) {
        for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool byte = item.startsWith(QLatin1Char('b'));
            const QStringList kv = item.mid(byte ? 1 : 0).split(QLatin1Char('='));
            const int offset = kv[0].toInt();
            const qint64 value = kv[1].toLongLong();
            if (write) {
                if (byte)
                    b[offset] = quint8(value);
                else if (offset == 16)
                    Block::Write<quint64>(b, offset, quint64(value));
                else
                    Block::Write<qint32>(b, offset, qint32(value));
            } else {
                // Widths must match those of the write branch: one byte after "b", 64 bits at
                // offset 16 for the sample rate, 32 bits elsewhere.
                const qint64 now = byte ? b[offset] : offset == 16 ? qint64(Block::Read<quint64>(b, offset))
                                                                  : Block::Read<qint32>(b, offset);
                *read << QStringLiteral("%1%2=%3").arg(byte ? QStringLiteral("b") : QString()).arg(offset).arg(now);
            }
        }
    };
    apply(reinterpret_cast<quint8 *>(block.data()), writes, true, nullptr);
    QCOMPARE(ProtocolModule_LoadParamBlock(&f.module, block.constData(), block.size()), loads);
    QStringList read;
    apply(f.Param()->Block(), expected, false, &read);
    QCOMPARE(read.join(QLatin1Char(' ')), expected);
}

void TestPWMModule::measures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("records");
    // Per series "tick=value ...", "|" between series.
    QTest::addColumn<QString>("points");

    // High for 250 of every 1000 ticks, with falling edges at 250, 1250, 2250 and 3250. The first
    // record sets the level and is no edge, so three periods close, with middles at 750, 1750 and
    // 2750.
    const QString square = PWMTestRecords::Square(0, 1000, 250, 4);
    QTest::newRow("1 kHz at 25 %: a point per period at its middle")
        << "D 0=0" << square << "750=25 1750=25 2750=25";
    // Values are in kHz: a period of 1000 ticks of 1 us plots as 1.
    QTest::newRow("frequency mode: 1 kHz") << "F 0=0" << square << "750=1 1750=1 2750=1";
    // Starting low, the first edge is a rise, so periods run from rise to rise. From 100 to 1100
    // the input is high for 300 of 1000 ticks, which gives 30 at 600.
    QTest::newRow("rising phase: t2 rose") << "D 0=0" << "0:0 100:1 400:0 1100:1 1400:0 2100:1"
                                           << "600=30 1600=30";
    QTest::newRow("first two edges give nothing, the third the first point")
        << "D 0=0" << "0:0 100:1 200:0" << "";
    QTest::newRow("third edge") << "D 0=0" << "0:0 100:1 200:0 300:1" << "200=50";
    // Only bit 1 changes while the measured bit 0 stays high, so records without an edge on the
    // channel must not count as edges.
    QTest::newRow("a constant input gives nothing") << "D 0=0" << "0:1 100:3 200:1 300:3 400:1" << "";
    QTest::newRow("a channel not enabled is ignored") << "D 0=0" << "0:0 100:2 200:0 300:2 400:0" << "";
    QTest::newRow("no channel (0xFF) reads low") << "D 0=255" << "0:FFFF 100:0 200:FFFF 300:0" << "";
    QTest::newRow("channel 16 and up read low") << "D 0=16" << "0:FFFF 100:0 200:FFFF 300:0" << "";
    // The square never sets bit 1, so the direction input reads low. Polarity 0 makes high the
    // positive direction, hence the minus sign.
    QTest::newRow("direction low, High(1) positive: negative")
        << "D 0=0/1:0" << square << "750=-25 1750=-25 2750=-25";
    QTest::newRow("direction low, Low(0) positive: positive")
        << "D 0=0/1:1" << square << "750=25 1750=25 2750=25";
    QTest::newRow("direction high, High(1) positive")
        << "D 0=0/1:0" << "0:3 250:2 1000:3 1250:2" << "750=25";
    // The direction is high from 250 until the edge at 1250, where it drops, and that period is
    // negative. At 2250 it is high again, and the period is positive although it began low.
    QTest::newRow("direction read at the closing edge")
        << "F 0=0/1:0" << "0:1 250:2 1000:3 1250:0 2000:1 2250:2" << "750=-1 1750=1";
    // The extra ten ticks move the last fall to 1260. The period is then 1010 ticks with 260 high,
    // which is 25.7426 %, and its middle is 755.
    QTest::newRow("extra ticks move the edges later")
        << "D 0=0" << "0:1 250:0 1000:1 1250:0+A" << "755=25.7426";
    QTest::newRow("every channel low is a record like any other")
        << "D 0=3" << "0:8 500:0 1000:8 1500:0" << "1000=50";
    // The period from 1250 to 1250 has no length and would divide by zero, so it gives no point.
    // The last of the three edges then opens the period to 2250, with its middle at 1750.
    QTest::newRow("three edges at one time: no point, then on")
        << "D 0=0" << "0:1 250:0 1000:1 1250:0 1250:1 1250:0 2000:1 2250:0"
        << "750=25 1750=25";
    QTest::newRow("two channels, two series")
        << "D 0=0 1=1" << "0:3 250:2 500:0 1000:3 1250:2 1500:0 2000:3 2250:2 2500:0"
        << "750=25 1750=25|1000=50 2000=50";
}

void TestPWMModule::measures()
{
    QFETCH(QString, setup);
    QFETCH(QString, records);
    QFETCH(QString, points);

    PWMFixture f;
    f.Setup(setup);
    // The count comes from what Setup has just stored; before Setup it is 0 and no series would be
    // attached.
    f.Attach(f.Param()->EnabledCount());
    QCOMPARE(f.Run(Words(records)), 0);
    QCOMPARE(f.AllPoints(), points);
}

void TestPWMModule::pulseRateWindows()
{
    // 100 Hz on channel 0 and 50 Hz on channel 1 at 1 MHz: about a second
    // of periods closes each channel's own window.
    PWMFixture f;
    f.Setup(QStringLiteral("R 0=0 1=1"));
    f.Attach(2);
    QByteArray words;
    quint64 previous = 0;
    // The run stops at 2.1 million ticks, after the second window of both channels has closed and
    // before a third can. Records come every 5000 ticks and carry the time since the one before.
    for (quint64 t = 0; t <= 2100000; t += 5000) {
        const quint32 c0 = (t % 10000) < 5000 ? 1 : 0;
        const quint32 c1 = (t % 20000) < 10000 ? 2 : 0;
        PWMTestRecords::Record(words, t - previous, c0 | c1);
        previous = t;
    }
    f.Run(words);
    // Channel 0 falls at 5000 first: periods from 5000 on, the 100th ends at
    // 1,005,000; channel 1 falls at 10000, its 50th period ends at 1,010,000.
    QCOMPARE(f.AllPoints(), QStringLiteral("1005000=100 2005000=100|1010000=50 2010000=50"));
    // With a direction input the count is signed.
    PWMFixture g;
    // Bit 2 is never set in these words, so the direction input reads low, and with polarity 0 the
    // count turns negative.
    g.Setup(QStringLiteral("R 0=0/2:0"));
    g.Attach(1);
    g.Run(words);
    QCOMPARE(g.AllPoints(), QStringLiteral("1005000=-100 2005000=-100"));
}

void TestPWMModule::seriesFollowFirstPeriods()
{
    PWMFixture f;
    // PWM #1 and #3 enabled (no prefix): channel 2 completes first.
    f.Setup(QStringLiteral("D 0=0 2=2"));
    f.Attach(2);
    // Channel 2 closes its first period at 300 and channel 0 only at 2000, so the slots are handed
    // out in that order, not by channel number.
    f.Run(Words(QStringLiteral("0:0 100:4 200:0 300:4 1000:5 1500:4 2000:5 2500:4")));
    QCOMPARE(f.Decoder()->SeriesSlot(2), 0);
    QCOMPARE(f.Decoder()->SeriesSlot(0), 1);
    // Series index: 2 takes the enabled count's last (1), 0 its own (0).
    QCOMPARE(f.Decoder()->SeriesIndex(2), 1);
    QCOMPARE(f.Decoder()->SeriesIndex(0), 0);
    QCOMPARE(f.AllPoints(), QStringLiteral("1500=50|200=50"));
}

void TestPWMModule::chunksCutMidWordGiveTheSamePoints()
{
    const QByteArray words = Words(PWMTestRecords::Square(0, 1000, 250, 50) + QStringLiteral(" 60000:0"));
    QString whole;
    {
        PWMFixture f;
        f.Setup(QStringLiteral("D 0=0"));
        f.Attach(1);
        f.Run(words);
        whole = f.AllPoints();
    }
    // One "=" per point: 50 periods have 50 falling edges, and a point needs two of them, which
    // leaves 49.
    QCOMPARE(whole.count(QLatin1Char('=')), 49);
    // Words are four bytes, so chunks of 1, 3 and 5 split them and the decoder has to carry the
    // partial word over to the next call. Chunks of 8 and 4096 end on word boundaries.
    for (int chunk : {1, 3, 5, 8, 4096}) {
        PWMFixture f;
        f.Setup(QStringLiteral("D 0=0"));
        f.Attach(1);
        f.RunInChunks(words, chunk);
        QCOMPARE(f.AllPoints(), whole);
    }
}

namespace {
// A square wave on level bit `bit`: high for `high` of every `period` ticks
// from tick `phase` on.
struct Wave
{
    int bit;
    quint64 period;
    quint64 high;
    // Before this tick the wave is low, so a wave with a phase above 0 starts with a rising edge,
    // and one with phase 0 is already high in the first record.
    quint64 phase;
};

// The records of several waves together up to tick `end`, a first record
// at 0.
QByteArray Waves(const std::vector<Wave> &waves, quint64 end)
{
    std::vector<quint64> times{0};
    for (const Wave &w : waves) {
        for (quint64 t = w.phase; t < end; t += w.period) {
            // The end limits the rising edges only; the fall of the last pulse may lie past it.
            times.push_back(t);
            times.push_back(t + w.high);
        }
    }
    std::sort(times.begin(), times.end());
    // Edges of several waves at one tick become a single record that carries all their levels,
    // instead of several records with no time between them.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    QByteArray bytes;
    quint64 previous = 0;
    for (quint64 t : times) {
        quint32 level = 0;
        for (const Wave &w : waves) {
            // The comparison with phase has to come first, since the subtraction is unsigned and
            // would wrap. With period 100 and high 25, tick 24 is high and tick 25 is low.
            if (t >= w.phase && (t - w.phase) % w.period < w.high)
                level |= 1u << w.bit;
        }
        PWMTestRecords::Record(bytes, t - previous, level);
        previous = t;
    }
    return bytes;
}

bool SamePoints(const std::vector<TrendPoint> &a, const std::vector<TrendPoint> &b)
{
    // Sizes are compared first so that memcmp never reads past the shorter list. Comparing bytes
    // allows no rounding difference at all, which is stricter than a comparison with a tolerance.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TrendPoint)) == 0;
}
} // namespace

// Lets the vector travel through the test table as a column type. The macro has to stand outside
// the namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::vector<Wave>)

void TestPWMModule::longRunsMatchRecordByRecord_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("series");
    QTest::addColumn<std::vector<Wave>>("waves");
    QTest::addColumn<quint64>("end");
    // Six unequal periods and phases make the channels' edges interleave, so their batches fill
    // and close at different moments.
    QTest::newRow("duty, six channels")
        << QStringLiteral("D 0=0 1=1 2=2 3=3 4=4 5=5") << 6
        << std::vector<Wave>{{0, 100, 25, 0},  {1, 170, 85, 7},   {2, 230, 115, 13},
                             {3, 290, 60, 40}, {4, 370, 300, 51}, {5, 410, 205, 3}}
        << quint64(200000);
    // The waves on bits 6 and 7 drive the direction inputs. They change many times during the run,
    // so a batch can hold periods of both signs and each must keep its own.
    QTest::newRow("frequency, signed by directions")
        << QStringLiteral("F 0=0/6:0 1=1/7:1 2=2") << 3
        << std::vector<Wave>{{0, 100, 30, 0}, {1, 130, 90, 5}, {2, 310, 155, 9}, {6, 5000, 2500, 0}, {7, 7700, 3000, 100}}
        << quint64(150000);
    QTest::newRow("duty, falling first, signed")
        << QStringLiteral("D 0=0/2:1 1=1") << 2
        << std::vector<Wave>{{0, 120, 20, 50}, {1, 150, 100, 75}, {2, 9000, 4000, 0}} << quint64(120000);
    // 3.1 million ticks are 3.1 seconds, enough for three windows of each channel. The minimum of
    // three points per series checked in the test rests on this length.
    QTest::newRow("pulse rate, signed")
        << QStringLiteral("R 0=0/6:0 1=1") << 2
        << std::vector<Wave>{{0, 200, 50, 0}, {1, 330, 100, 17}, {6, 700000, 300000, 0}} << quint64(3100000);
    QTest::newRow("channels not a prefix")
        << QStringLiteral("D 1=1 3=3") << 2 << std::vector<Wave>{{1, 110, 40, 0}, {3, 90, 30, 20}}
        << quint64(100000);
    // Both channels measure input 0, but only the second has a direction, so edges of one input
    // must reach two measurements that can differ in sign.
    QTest::newRow("one input for two channels")
        << QStringLiteral("D 0=0 1=0/4:0") << 2 << std::vector<Wave>{{0, 140, 35, 10}, {4, 6000, 1000, 0}}
        << quint64(100000);
}

// Periods are measured in batches of a channel's edges; one word per chunk
// measures every period at the record that closes it. Both give the same
// points, bit for bit, over runs long enough to fill many batches.
void TestPWMModule::longRunsMatchRecordByRecord()
{
    QFETCH(QString, setup);
    QFETCH(int, series);
    QFETCH(std::vector<Wave>, waves);
    QFETCH(quint64, end);
    const QByteArray words = Waves(waves, end);
    std::vector<std::vector<TrendPoint>> expected;
    quint64 points = 0;
    {
        PWMFixture f;
        f.Setup(setup);
        f.Attach(series);
        // Four bytes are one word, so this run gives the reference that the larger chunks are
        // compared with. The points are copied out because the fixture ends with this block.
        f.RunInChunks(words, 4);
        for (auto &s : f.series)
            expected.push_back(PWMTestRecords::Points(*s));
        points = f.Decoder()->PointCount();
    }
    // The pulse-rate row makes a point a second; the others hundreds a
    // channel.
    QVERIFY(points >= quint64(series) * 3);
    // The whole run in one call, then 4093 bytes, which is no multiple of four: batches are cut
    // and words are split in the same run.
    for (int chunk : {int(words.size()), 4093}) {
        PWMFixture f;
        f.Setup(setup);
        f.Attach(series);
        f.RunInChunks(words, chunk);
        QCOMPARE(f.Decoder()->PointCount(), points);
        for (int i = 0; i < series; ++i)
            QVERIFY2(SamePoints(PWMTestRecords::Points(*f.series[size_t(i)]), expected[size_t(i)]),
                     qPrintable(QStringLiteral("series %1, chunks of %2").arg(i).arg(chunk)));
    }
}

void TestPWMModule::pointsWithoutSeriesAreDropped()
{
    PWMFixture f;
    f.Setup(QStringLiteral("D 0=0 1=1"));
    const QByteArray words = Words(QStringLiteral("0:3 250:2 500:0 1000:3 1250:2 1500:0 2000:3 2250:2 2500:0"));
    // No graph attached: nothing reached, the decode goes on.
    f.Run(words);
    // Two points for each of two channels. The decoder counts the points it measures, whether or
    // not a series takes them.
    QCOMPARE(f.Decoder()->PointCount(), quint64(4));
    QCOMPARE(f.Param()->TrendLinks().DroppedPoints(), quint64(4));
    // One series for two channels: the second channel's points are dropped.
    f.Attach(1);
    f.Run(words);
    QCOMPARE(f.AllPoints(), QStringLiteral("750=25 1750=25"));
    // Two and not six: the four drops of the first run are not carried into this count.
    QCOMPARE(f.Param()->TrendLinks().DroppedPoints(), quint64(2));
    // Detached (the graph cleared): none until the next attach.
    f.Param()->TrendLinks().Detach();
    f.Run(words);
    QCOMPARE(f.AllPoints(), QStringLiteral("750=25 1750=25"));
    f.Attach(2);
    f.Run(words);
    QCOMPARE(f.AllPoints(), QStringLiteral("750=25 1750=25|1000=50 2000=50"));
}

void TestPWMModule::settingsAreTakenAtTheStart()
{
    PWMFixture f;
    f.Setup(QStringLiteral("D 0=0"));
    f.Attach(1);
    const QByteArray words = Words(PWMTestRecords::Square(0, 1000, 250, 4));
    // Five words of four bytes. The cut falls between words, so this test is about the settings
    // alone and not about split words.
    const int half = 4 * 5;
    ProtocolModule_Decode(&f.module, reinterpret_cast<const quint8 *>(words.constData()), half, 3);
    // The page switches to frequency half-way: the run keeps its graph.
    f.Param()->Block()[kDutyGraphOffset] = 0;
    f.Param()->Block()[kFreqGraphOffset] = 1;
    ProtocolModule_Decode(&f.module, reinterpret_cast<const quint8 *>(words.constData()) + half, words.size() - half,
                          1);
    ProtocolModule_Decode(&f.module, nullptr, 0, 0);
    QCOMPARE(f.AllPoints(), QStringLiteral("750=25 1750=25 2750=25"));
}

void TestPWMModule::hostileWordsKeepMeasuring()
{
    // A fixed seed gives the same noise each time, so a failing round can be repeated.
    QRandomGenerator random(1730);
    for (int round = 0; round < 20; ++round) {
        PWMFixture f;
        f.Setup(round % 3 == 0 ? QStringLiteral("R 0=0 1=1 2=2 3=3 4=4 5=5")
                               : round % 3 == 1 ? QStringLiteral("F 0=0/15:1 1=9") : QStringLiteral("D 0=255"));
        // Six series cover the largest of the three setups; the others leave some unused.
        f.Attach(6);
        f.Run(ProtocolBusFixture::Noise(random, 4000));
        QVERIFY(f.store.records.empty());
        // The next run on the same module measures as if none had been.
        f.Setup(QStringLiteral("D 0=0"));
        f.Attach(1);
        f.Run(Words(PWMTestRecords::Square(0, 1000, 250, 4)));
        QCOMPARE(f.AllPoints(), QStringLiteral("750=25 1750=25 2750=25"));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPWMModule)
#include "TestPWMModule.moc"
