/*
 * Checks the functions that fill channel records through the raw bytes they leave, so a field that
 * moves in the stored layout fails even while the code still compiles. A record is filled with one
 * repeated byte, handed to the function, and its image is read at fixed offsets; where untouched
 * bytes matter, an image taken beforehand is compared as well. In these images the channel map
 * starts at byte 4636 as little-endian 16-bit entries, and 255 marks a line without a channel. The
 * mask, caption and line table tests work on values instead of images.
 */
#include "TestSuites.h"

#include "storage/core/ChannelRecord.h"

#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <cstring>

// QTest::addColumn and QFETCH carry values through QVariant, so the pointer type has to be known
// to the meta-type system before the class below uses it, and the macro has to stand at global
// scope.
Q_DECLARE_METATYPE(const ProbeLineRow *)

// The probe and LA channel records: their default maps and fills as the
// stored images show them, what the fills leave alone, the channel mask of
// a line map, and the line tables the fills walk.
class TestChannelRecord : public QObject
{
    Q_OBJECT

    template <typename Record> static Record Filled(char pattern)
    {
        // The pattern also reaches padding, so a byte the function leaves alone can be told from
        // one it writes. This holds only for records that are plain data.
        Record record;
        std::memset(&record, pattern, sizeof record);
        return record;
    }
    template <typename Record> static QByteArray Image(const Record &record)
    {
        // The bytes are copied, so an image taken before a call keeps the old state when the
        // record changes.
        return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
    }
    static QVector<quint16> Map(const QByteArray &image, int entries)
    {
        // Entry i lies at 4636 + 2 * i: entry 31 of an LA record is at 4698, the last two of its
        // 4700 bytes.
        QVector<quint16> map;
        for (int i = 0; i < entries; ++i)
            map << qFromLittleEndian<quint16>(image.constData() + 4636 + 2 * i);
        return map;
    }
    static QVector<quint16> Range(quint16 first, int count)
    {
        QVector<quint16> values;
        for (int i = 0; i < count; ++i)
            values << quint16(first + i);
        return values;
    }

private slots:
    void initProbeChannelMap_data()
    {
        QTest::addColumn<bool>("slotB");
        QTest::addColumn<bool>("fourLines");
        QTest::addColumn<qint32>("probeSlot");
        QTest::addColumn<QVector<quint16>>("map");
        // The four-line flag matters on slot B only: slot A maps to 0-31 either way, while slot B
        // gets 32-63 or, with the flag, 40-43 and then 28 entries of 255.
        QTest::newRow("slot A") << false << false << 1 << Range(0, 32);
        QTest::newRow("slot A, four lines asked") << false << true << 1 << Range(0, 32);
        QTest::newRow("slot B") << true << false << 2 << Range(32, 32);
        QTest::newRow("slot B, four lines")
            << true << true << 2 << (Range(40, 4) + QVector<quint16>(28, 255));
    }
    void initProbeChannelMap()
    {
        QFETCH(bool, slotB);
        QFETCH(bool, fourLines);
        QFETCH(qint32, probeSlot);
        QFETCH(QVector<quint16>, map);
        // An entry the function skipped would read 0x5a5a, which is in none of the expected maps.
        LaChannelRecord record = Filled<LaChannelRecord>('\x5a');
        const QByteArray before = Image(record);
        InitProbeChannelMap(record, slotB, fourLines);
        const QByteArray after = Image(record);
        QCOMPARE(after.size(), 4700);
        QCOMPARE(qFromLittleEndian<qint32>(after.constData() + 4), 1600);
        QCOMPARE(qFromLittleEndian<qint32>(after.constData() + 8), probeSlot);
        QCOMPARE(Map(after, 32), map);
        // The name list, its count and title stay as they were.
        QCOMPARE(after.left(4), before.left(4));
        QCOMPARE(after.mid(12, 4636 - 12), before.mid(12, 4636 - 12));
    }

    void defaultProbeFills_data()
    {
        QTest::addColumn<bool>("emmc");
        QTest::addColumn<QVector<quint16>>("map"); // lines 0-22
        // Lines start unconnected and the short list overwrites the first ones: six for SD, eleven
        // for eMMC. Entry 20, the RST_n line, therefore stays 255 in both maps.
        QVector<quint16> sd(23, 255);
        const quint16 sdLines[] = {50, 51, 48, 49, 53, 52};
        std::copy(std::begin(sdLines), std::end(sdLines), sd.begin());
        QVector<quint16> emmc(23, 255);
        const quint16 emmcLines[] = {39, 55, 48, 53, 54, 38, 49, 50, 51, 52, 36};
        std::copy(std::begin(emmcLines), std::end(emmcLines), emmc.begin());
        QTest::newRow("SD probe") << false << sd;
        QTest::newRow("eMMC probe") << true << emmc;
    }
    void defaultProbeFills()
    {
        QFETCH(bool, emmc);
        QFETCH(QVector<quint16>, map);
        // Every entry set beforehand, RST_n and the unused ones included:
        // the fill leaves no old wiring behind.
        ProbeChannelRecord record = Filled<ProbeChannelRecord>('\x07');
        const QByteArray before = Image(record);
        emmc ? SetDefaultEmmcChannels(record) : SetDefaultSdChannels(record);
        const QByteArray after = Image(record);
        QCOMPARE(after.size(), 4684);
        QCOMPARE(qFromLittleEndian<qint32>(after.constData() + 4), 1600);
        QCOMPARE(Map(after, 23), map);
        QCOMPARE(after.left(4), before.left(4));
        // This range starts at byte 8, so unlike InitProbeChannelMap the default fills must leave
        // the probe slot as it was.
        QCOMPARE(after.mid(8, 4636 - 8), before.mid(8, 4636 - 8));
        // The 23 entries end at 4636 + 46 = 4682; the two bytes after them are padding.
        QCOMPARE(after.mid(4682), before.mid(4682));
    }

    void clearEmptiesTheNameListOnly()
    {
        ProbeChannelRecord record = Filled<ProbeChannelRecord>('\x33');
        const QByteArray before = Image(record);
        ClearChannelRecord(record);
        // The expected image is the old one with two edits, a zero count in bytes 0-3 and a zero
        // byte at 4620. Comparing whole images also proves that the threshold, slot and map
        // survive a clear.
        QByteArray expected = before;
        qToLittleEndian<qint32>(0, expected.data());
        expected[4620] = '\0';
        QCOMPARE(Image(record), expected);
    }

    void channelMaskOf_data()
    {
        QTest::addColumn<QVector<quint16>>("map");
        QTest::addColumn<quint64>("mask");
        QTest::newRow("nothing connected") << QVector<quint16>(23, 255) << quint64(0);
        QVector<quint16> ends(23, 255);
        // The first and last map entries carry the lowest and highest channel, which catches a
        // walk that stops early and a shift done in 32 bits.
        ends[0] = 0;
        ends[22] = 63;
        QTest::newRow("channels 0 and 63") << ends << (quint64(1) | (quint64(1) << 63));
        QVector<quint16> wrapped(23, 255);
        // The bit is the channel modulo 64: 69 gives bit 5, the same bit as channel 5 in entry 3,
        // and 254 gives bit 62. The unused 255 is skipped before wrapping, otherwise bit 63 would
        // be set too.
        wrapped[1] = 64 + 5;
        wrapped[3] = 5;
        wrapped[4] = 254;
        QTest::newRow("channels past 63 wrap") << wrapped << ((quint64(1) << 5) | (quint64(1) << 62));
    }
    void channelMaskOf()
    {
        QFETCH(QVector<quint16>, map);
        QFETCH(quint64, mask);
        // No length is passed along with the pointer, so the map must have all 23 entries.
        QCOMPARE(ChannelMaskOf(map.constData()), mask);
    }

    // The LA leads record the channel widget and dialogs start from, and a
    // container's defaults: the three thresholds and the probe page, nothing
    // else of the stored image.
    void initLaChannelRecord()
    {
        LaChannelRecord record = Filled<LaChannelRecord>('\x33');
        InitLaChannelRecord(record);
        const QByteArray image = Image(record);
        QCOMPARE(qFromLittleEndian<qint32>(image.constData()), 0);
        QCOMPARE(qFromLittleEndian<qint32>(image.constData() + 4), 1600);
        QCOMPARE(qFromLittleEndian<qint32>(image.constData() + 8), 1);
        QCOMPARE(image.at(4620), '\0');
        QCOMPARE(Map(image, 32), Range(0, 32));
    }
    void setDefaultContainer()
    {
        CustomProbeContainer container = Filled<CustomProbeContainer>('\x33');
        const QByteArray before = Image(container);
        SetDefaultContainer(container);
        QByteArray expected = before;
        qToLittleEndian<qint32>(0, expected.data());
        // The thresholds are 4684 and 4700 bytes apart, the sizes of a probe record and an LA
        // record, so a size change in either one moves the later offsets.
        for (int offset : {8, 4692, 9392})
            qToLittleEndian<qint32>(1600, expected.data() + offset);
        QCOMPARE(Image(container), expected);
    }

    void laChannelCaption_data()
    {
        QTest::addColumn<QVector<quint16>>("map");
        QTest::addColumn<QString>("caption");
        QVector<quint16> none(32, 255);
        QTest::newRow("no channel") << none << "...";
        QVector<quint16> two = none;
        // Captions follow map order, not channel order, and stop after two: 3 is A3, 35 is B3 (35
        // - 32), and the 7 in entry 20 is dropped. The trailing space belongs to the text.
        two[4] = 3;
        two[9] = 35;
        two[20] = 7;
        QTest::newRow("first two of three") << two << "Ch[A3] Ch[B3] ";
        QVector<quint16> one = none;
        one[31] = 63;
        QTest::newRow("one, the last entry") << one << "Ch[B31] ";
    }
    void laChannelCaption()
    {
        QFETCH(QVector<quint16>, map);
        QFETCH(QString, caption);
        LaChannelRecord record{};
        // std::copy does not check bounds, so a row may not hold more than the 32 entries of the
        // record's map.
        std::copy(map.begin(), map.end(), record.u16Map);
        QCOMPARE(LaChannelCaption(record), caption);
    }

    // The walkers stop at the empty row: each table ends with "---" (no
    // channel, line 0) and then the empty name; every line fits the map
    // once, and the line rows come before "---".
    void lineTablesEndAsTheWalkersExpect_data()
    {
        QTest::addColumn<const ProbeLineRow *>("table");
        QTest::addColumn<int>("lines");
        // The cast turns the array into the exact pointer type of the column, and the count leaves
        // out the closing "---" row.
        QTest::newRow("eMMC") << static_cast<const ProbeLineRow *>(EmmcProbeLines) << 12;
        QTest::newRow("SD") << static_cast<const ProbeLineRow *>(SdProbeLines) << 7;
        QTest::newRow("SD, other wiring") << static_cast<const ProbeLineRow *>(SdProbeLinesAlt) << 7;
    }
    void lineTablesEndAsTheWalkersExpect()
    {
        QFETCH(const ProbeLineRow *, table);
        QFETCH(int, lines);
        QSet<quint16> seen;
        for (int i = 0; i < lines; ++i) {
            QVERIFY(table[i].name[0] != '\0' && qstrcmp(table[i].name, "---") != 0);
            QVERIFY(table[i].line < ProbeLines::kMapEntries);
            // A line listed twice would make two rows share one map entry, and the later write
            // would hide the earlier one.
            QVERIFY(!seen.contains(table[i].line));
            seen.insert(table[i].line);
        }
        QCOMPARE(table[lines].name, "---");
        QCOMPARE(table[lines].channel, quint16(255));
        QCOMPARE(table[lines].line, quint16(0));
        // Reading this row means that a table needs at least two rows more than its line count.
        QCOMPARE(table[lines + 1].name, "");
        QCOMPARE(QString::fromLatin1(table[lines - 1].name), QStringLiteral("RST_n"));
        // The last real row has no default channel, which agrees with entry 20 staying 255 in the
        // default fills.
        QCOMPARE(table[lines - 1].channel, quint16(255));
    }
};

LUMIDEX_TEST_APPLESS_MAIN(TestChannelRecord)
#include "TestChannelRecord.moc"
