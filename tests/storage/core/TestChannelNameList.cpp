/*
 * Builds channel-name lists and decoder settings from records with known contents and compares
 * them with expected bytes and words. The record helpers start from a known fill, Run lends the
 * builders a guarded buffer, and Serialised produces the expected bytes on its own, so a format
 * error in the builders is not copied into the expectation. Run returns the whole buffer,
 * unwritten tail included, so most tests compare just the front part. The decode tests fill the
 * settings with 0xEE first, so that a slot the builder skipped can be told from one it wrote.
 */
#include "TestSuites.h"

#include "storage/core/ChannelNameList.h"
#include "storage/core/cCustNANDData.h"
#include "waveform/core/DecodeDataSetting.h"

#include <QtTest>

#include <cstring>
#include <utility>

using NameEntries = QVector<QPair<int, QByteArray>>;
using LaMap = QVector<quint16>;
using ChannelList = QVector<int>;
using LineChannels = QVector<QPair<int, int>>; // line, channel
Q_DECLARE_METATYPE(NameEntries)
Q_DECLARE_METATYPE(LaMap)
Q_DECLARE_METATYPE(ChannelList)
Q_DECLARE_METATYPE(LineChannels)

// The channel-name lists the storage modules hand to the LA page, their
// serialised form (read here from the description, not from the code), the
// decoder settings of the secondary buses, and what stored records with
// garbage in them give.
class TestChannelNameList : public QObject
{
    Q_OBJECT

    // The serialised form of entries (the list's title stays in the record:
    // the LA page names the decoder from the bus descriptor).
    static QByteArray Serialised(const NameEntries &entries)
    {
        // Layout: a zero byte, the count, one channel byte per entry, then each name as a length
        // byte and its characters without a terminator. {50, "CLK"} and {7, "LA I/O A7"} give 00
        // 02 32 07 03 CLK 09 LA I/O A7, 18 bytes in all. The count is cut to its low byte, so 256
        // entries are written as 0.
        QByteArray out;
        out.append(char(0)).append(char(entries.size() & 0xFF));
        for (const auto &e : entries)
            out.append(char(e.first & 0xFF));
        // Needs its own loop: all channel bytes come before the first name.
        for (const auto &e : entries)
            out.append(char(e.second.size())).append(e.second);
        return out;
    }
    static LaChannelRecord LaRecord(const LaMap &used)
    {
        LaChannelRecord record;
        // The garbage fill shows up any field that the builders use and InitLaChannelRecord does
        // not set.
        std::memset(&record, 0x5A, sizeof record);
        InitLaChannelRecord(record);
        for (quint16 &entry : record.u16Map)
            entry = ProbeLines::kNone;
        // The index is the place in the map and the value is the channel. Nothing checks the
        // length, so a row must not hold more channels than u16Map has entries.
        for (int i = 0; i < used.size(); ++i)
            record.u16Map[i] = used[i];
        return record;
    }
    static ProbeChannelRecord ProbeRecord(const QVector<QPair<int, int>> &lines)
    {
        ProbeChannelRecord record{};
        // The zero fill alone is not enough, because 0 is itself a channel number and unlisted
        // lines would look wired to channel 0.
        for (quint16 &entry : record.u16Map)
            entry = ProbeLines::kNone;
        for (const auto &l : lines)
            record.u16Map[l.first] = quint16(l.second);
        return record;
    }
    static DecodeDataSetting Untouched()
    {
        // Every 16-bit channel slot then reads 0xEEEE, which is -4370 as a qint16 and cannot be a
        // channel, so the decode tests can recognise slots that were never written.
        DecodeDataSetting s;
        std::memset(&s, 0xEE, sizeof s);
        return s;
    }
    // Builds into a buffer of `length` bytes followed by guard bytes; the
    // guard must survive.
    template <typename Build> static std::pair<bool, QByteArray> Run(Build build, int length)
    {
        // The builder is told only `length`, while the 64 bytes behind it belong to the test, so a
        // small overrun lands in owned memory and can be reported instead of corrupting the heap.
        QByteArray buffer(length + 64, char(0xC3));
        const bool ok = build(reinterpret_cast<quint8 *>(buffer.data()), length);
        // An overrun replaces the returned bytes with a text but keeps the builder's own result. A
        // caller that looks only at the bool would miss it; the bytes have to be compared as well.
        if (buffer.mid(length) != QByteArray(64, char(0xC3)))
            return {ok, QByteArray("written past the buffer")};
        return {ok, buffer.left(length)};
    }

private slots:
    void laNames_data()
    {
        QTest::addColumn<LaMap>("map");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<NameEntries>("entries");
        LaMap all;
        NameEntries allNames;
        for (int i = 0; i < 32; ++i) {
            all << quint16(i);
            allNames << qMakePair(i, QByteArray("LA I/O A") + QByteArray::number(i));
        }
        QTest::newRow("slot A 0-31") << all << true << allNames;
        // Channels 0-31 are slot A and 32-63 slot B, each numbered from 0, so 40 becomes B8 (40 -
        // 32).
        QTest::newRow("channel 40 alone") << LaMap{40} << true << NameEntries{{40, "LA I/O B8"}};
        QTest::newRow("gaps kept in map order")
            << LaMap{255, 63, 255, 32, 31} << true
            << NameEntries{{63, "LA I/O B31"}, {32, "LA I/O B0"}, {31, "LA I/O A31"}};
        QTest::newRow("no channel used") << LaMap{} << false << NameEntries{};
        // 64 is the first number past slot B. It is dropped together with 300 and 0xFFFF, while
        // the valid 5 behind them is still named, so a bad entry does not end the scan.
        QTest::newRow("impossible channels skipped")
            << LaMap{64, 300, 0xFFFF, 5} << true << NameEntries{{5, "LA I/O A5"}};
    }
    void laNames()
    {
        QFETCH(LaMap, map);
        QFETCH(bool, ok);
        QFETCH(NameEntries, entries);
        LaChannelRecord record = LaRecord(map);
        record.head.iNameCount = 77; // a stale list is emptied first
        const auto result = Run([&](quint8 *b, int n) { return BuildLaChannelNames(record, b, n); }, 1024);
        QCOMPARE(result.first, ok);
        if (ok)
            QCOMPARE(result.second.left(Serialised(entries).size()), Serialised(entries));
        // Checked for failed builds too: with an empty map the stale 77 must become 0 although the
        // call returns false.
        QCOMPARE(record.head.iNameCount, entries.size());
    }

    void prefixListComesFirst()
    {
        LaChannelRecord prefix = LaRecord({});
        QVERIFY(AddChannelName(prefix.head, 50, "CLK"));
        SetChannelListTitle(prefix.head, "SDIO");
        LaChannelRecord record = LaRecord({7});
        const auto result =
            Run([&](quint8 *b, int n) { return BuildLaChannelNames(record, b, n, &prefix.head); }, 64);
        QVERIFY(result.first);
        const QByteArray expected = Serialised({{50, "CLK"}, {7, "LA I/O A7"}});
        QCOMPARE(result.second.left(expected.size()), expected);
        // The record's own list as the prefix: taken before it is emptied.
        const auto again =
            Run([&](quint8 *b, int n) { return BuildLaChannelNames(record, b, n, &record.head); }, 64);
        QVERIFY(again.first);
        // The first build left CLK and A7 in the record. Passing that list as its own prefix keeps
        // both, and the map then adds channel 7 again: duplicates are not merged.
        const QByteArray twice = Serialised({{50, "CLK"}, {7, "LA I/O A7"}, {7, "LA I/O A7"}});
        QCOMPARE(again.second.left(twice.size()), twice);
    }

    void nandNames_data()
    {
        QTest::addColumn<bool>("ddr");
        QTest::addColumn<int>("x8");
        QTest::addColumn<QByteArrayList>("names");
        const QByteArrayList control{"CLE",  "ALE",  "RE#",  "WE#",  "CE#",  "RB#", "DQS",
                                     "CE2#", "RB2#", "CE3#", "RB3#", "CE4#", "RB4#"};
        QByteArrayList ddrControl = control;
        // DDR renames two control lines in place, RE# at index 2 and WE# at index 3; the order and
        // the channels stay as they are, and the data lines change from I/O to DQ.
        ddrControl[2] = "W/R#";
        ddrControl[3] = "CLK";
        QByteArrayList io8, io16, dq8;
        for (int n = 0; n < 16; ++n) {
            // The comma makes both appends one statement under the if, so io8 and dq8 stop after
            // eight names while io16 receives all sixteen.
            if (n < 8)
                io8 << "I/O" + QByteArray::number(n), dq8 << "DQ" + QByteArray::number(n);
            io16 << "I/O" + QByteArray::number(n);
        }
        QTest::newRow("8-bit") << false << 1 << (control + io8);
        QTest::newRow("8-bit in DDR") << true << 1 << (ddrControl + dq8);
        QTest::newRow("16-bit") << false << 0 << (control + io16);
        QTest::newRow("x8 field garbage: 16 lines") << false << 1000 << (control + io16);
    }
    void nandNames()
    {
        QFETCH(bool, ddr);
        QFETCH(int, x8);
        QFETCH(QByteArrayList, names);
        cCustNANDData block;
        SetDefaultNandChannels(block);
        block.SetFlag(cCustNANDData::StartupDdr, ddr);
        block.SetInt(cCustNANDData::X8, x8);
        block.SetInt(cCustNANDData::NameCount, -5);
        NameEntries entries;
        // Must stay in the order of the first 13 names in the data rows, because channels and
        // names are paired by index alone.
        const cCustNANDData::IntField control[] = {cCustNANDData::Cle, cCustNANDData::Ale, cCustNANDData::Re,
                                                   cCustNANDData::We,  cCustNANDData::Ce1, cCustNANDData::Rb1,
                                                   cCustNANDData::Dqs, cCustNANDData::Ce2, cCustNANDData::Rb2,
                                                   cCustNANDData::Ce3, cCustNANDData::Rb3, cCustNANDData::Ce4,
                                                   cCustNANDData::Rb4};
        // Entries 0-12 take their channel from the control fields and later ones from the I/O
        // lines, so i = 13 pairs IoChannel(0) with I/O0 or DQ0.
        for (int i = 0; i < names.size(); ++i)
            entries << qMakePair(i < 13 ? block.Int(control[i]) : block.IoChannel(i - 13), names[i]);
        const QByteArray expected = Serialised(entries);
        // The first round starts from the impossible count -5, the second from the finished list.
        // Both must give the same bytes, so a build has to replace the old list and not append to
        // it.
        for (int round = 0; round < 2; ++round) {
            // The buffer is an exact fit, which must be enough. For the 8-bit row that is 121
            // bytes: 2 in front, 21 channels, 21 length bytes and 77 characters.
            const auto result =
                Run([&](quint8 *b, int n) { return BuildNandChannelNames(block, b, n); }, expected.size());
            QVERIFY(result.first);
            QCOMPARE(result.second, expected);
            QCOMPARE(block.Int(cCustNANDData::NameCount), names.size());
        }
    }

    void probeNames_data()
    {
        QTest::addColumn<bool>("emmc");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<NameEntries>("entries");
        QTest::newRow("SD defaults") << false << QByteArray("SDIO")
                                     << NameEntries{{50, "CLK"},  {51, "CMD"},  {48, "DAT0"},
                                                    {49, "DAT1"}, {53, "DAT2"}, {52, "DAT3"}};
        // The names follow the line numbers, not the channel numbers: CLK on 39 comes before DAT3
        // on 38.
        QTest::newRow("eMMC defaults")
            << true << QByteArray("MMC")
            << NameEntries{{39, "CLK"},  {55, "CMD"},  {48, "DAT0"}, {53, "DAT1"}, {54, "DAT2"}, {38, "DAT3"},
                           {49, "DAT4"}, {50, "DAT5"}, {51, "DAT6"}, {52, "DAT7"}, {36, "DS"}};
    }
    void probeNames()
    {
        QFETCH(bool, emmc);
        QFETCH(QByteArray, title);
        QFETCH(NameEntries, entries);
        ProbeChannelRecord record{};
        emmc ? SetDefaultEmmcChannels(record) : SetDefaultSdChannels(record);
        // A line no table names (SD has no DAT4) is left out.
        record.u16Map[ProbeLines::Dat0 + 4] = emmc ? record.u16Map[ProbeLines::Dat0 + 4] : 20;
        record.u16Map[15] = 3;
        const auto result = Run(
            [&](quint8 *b, int n) {
                return emmc ? BuildEmmcChannelNames(record, b, n) : BuildSdChannelNames(record, b, n);
            },
            256);
        QVERIFY(result.first);
        const QByteArray expected = Serialised(entries);
        QCOMPARE(result.second.left(expected.size()), expected);
        QCOMPARE(ChannelListText(record.head.szTitle), title);
    }

    void lineNames()
    {
        QCOMPARE(SdLineName(0), QStringLiteral("CLK"));
        QCOMPARE(SdLineName(20), QStringLiteral("RST_n"));
        QCOMPARE(SdLineName(6), QString());
        QCOMPARE(EmmcLineName(10), QStringLiteral("DS"));
        QCOMPARE(EmmcLineName(-1), QString());
        QCOMPARE(EmmcLineName(22), QString());
    }

    // Every length short of the whole list fails without a byte beyond it.
    void shortBuffers()
    {
        cCustNANDData block;
        SetDefaultNandChannels(block);
        const auto whole = Run([&](quint8 *b, int n) { return BuildNandChannelNames(block, b, n); }, 4096);
        QVERIFY(whole.first);
        int needed = 0;
        // Goes up from 0 to find the shortest length that succeeds. The guard text is tested
        // before the result, so an overrun is caught for failing lengths and for the first success
        // alike.
        for (int n = 0; n <= 4096; ++n) {
            const auto r = Run([&](quint8 *b, int len) { return BuildNandChannelNames(block, b, len); }, n);
            QVERIFY2(r.second != "written past the buffer", qPrintable(QString::number(n)));
            if (r.first) {
                needed = n;
                break;
            }
        }
        // Also fails when no length succeeded, since needed then stays 0. A real list is longer
        // than the two bytes in front of the channels.
        QVERIFY(needed > 2);
        // The tightest buffer must hold the same bytes as the roomy one, so the length does not
        // influence the content.
        QCOMPARE(
            whole.second.left(needed),
            Run([&](quint8 *b, int len) { return BuildNandChannelNames(block, b, len); }, needed).second);
        QCOMPARE(int(whole.second[needed]), int(char(0xC3))); // nothing written after the list
        // A single byte has no room even for the zero byte and the count, and a failed build must
        // leave it as it was.
        quint8 one[1] = {0x77};
        QVERIFY(!BuildNandChannelNames(block, one, 1));
        QCOMPARE(int(one[0]), 0x77);
        QVERIFY(!BuildNandChannelNames(block, nullptr, 100));
    }

    void storedListsWithGarbage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("entries");
        QTest::newRow("negative count") << -1 << false << 0;
        QTest::newRow("count above 256") << 257 << false << 0;
        QTest::newRow("huge count") << 0x7FFFFFFF << false << 0;
        QTest::newRow("256 entries") << 256 << true << 256;
        QTest::newRow("one entry") << 1 << true << 1;
    }
    // A stored list: names and a title that fill their fields without a zero
    // byte read as 15 characters; a count no list can have holds nothing.
    void storedListsWithGarbage()
    {
        QFETCH(int, count);
        QFETCH(bool, ok);
        QFETCH(int, entries);
        LaChannelRecord record;
        // No field holds a zero byte, so reading a name or the title as a plain C string would run
        // on into the next field.
        std::memset(&record, 'x', sizeof record);
        record.head.iNameCount = count;
        // 0x0141 does not fit the one channel byte of the serialised form; only the low byte 0x41
        // is written, as the expected entries below assume.
        for (qint16 &c : record.head.i16NameChannel)
            c = 0x0141;
        const auto result =
            Run([&](quint8 *b, int n) { return SerializeChannelNameList(record.head, b, n); }, 8192);
        QCOMPARE(result.first, ok);
        if (ok) {
            NameEntries expected(entries, qMakePair(0x41, QByteArray(15, 'x')));
            const QByteArray bytes = Serialised(expected);
            QCOMPARE(result.second.left(bytes.size()), bytes);
        }
        // Gives the number of usable entries, not the stored figure: 257 counts as 0, while 256,
        // the largest a list can hold, is taken as it stands.
        QCOMPARE(ChannelNameCount(record.head), entries);
        // Appending it to a list stops at 256 entries.
        LaChannelRecord list = LaRecord({});
        // Succeeds even when the source has an impossible count: nothing is added, but the title
        // is still taken over, as the check below shows. Only a null source is refused.
        QVERIFY(AppendChannelNameList(list.head, &record.head));
        QCOMPARE(list.head.iNameCount, entries);
        QCOMPARE(ChannelListText(list.head.szTitle), QByteArray(15, 'x'));
        QVERIFY(!AppendChannelNameList(list.head, nullptr));
    }

    void fullList()
    {
        LaChannelRecord record = LaRecord({});
        // Leaves exactly one free entry for the overlong name below. The mask keeps the channels
        // within 0-63 (i = 64 gives 0 again).
        for (int i = 0; i < 255; ++i)
            QVERIFY(AddChannelName(record.head, i & 63, "n"));
        // False does not mean that nothing was stored: the entry is added with its name cut to 15
        // characters, and the count goes from 255 to 256. The next call finds the list full and
        // changes nothing.
        QVERIFY(!AddChannelName(record.head, 1, "a name longer than its field"));
        QCOMPARE(record.head.iNameCount, 256);
        QCOMPARE(QByteArray(record.head.szName[255]), QByteArray("a name longer t"));
        QVERIFY(!AddChannelName(record.head, 2, "late"));
        QCOMPARE(record.head.iNameCount, 256);
        // A negative count is refused and left alone; adding a name does not repair the record.
        record.head.iNameCount = -3;
        QVERIFY(!AddChannelName(record.head, 2, "late"));
        QCOMPARE(record.head.iNameCount, -3);
    }

    void nandDecode_data()
    {
        QTest::addColumn<QVector<QPair<int, int>>>("ints");   // field, value
        QTest::addColumn<QVector<QPair<int, bool>>>("flags"); // field, on
        QTest::addColumn<ChannelList>("positions");           // channels at positions 0-21 (-1 untouched)
        QTest::addColumn<int>("lines");
        QTest::addColumn<quint32>("word1");
        QTest::addColumn<quint32>("word3");
        // The primary default: I/O 0-7 on 0-7, CLE to R/B4# on 8-20.
        ChannelList primary;
        for (int p = 0; p < 21; ++p)
            primary << p;
        primary << -1;
        using I = QVector<QPair<int, int>>;
        using B = QVector<QPair<int, bool>>;
        // The bits of the third word that the 8-bit default row expects. Of these, bit 10 goes
        // with the 8-bit width: the 16-bit row has bit 11 in its place and the row with neither
        // width has both clear.
        const quint32 fixed3 = 1u << 10 | 1u << 12 | 7u << 23;
        QTest::newRow("8-bit primary")
            << I{} << B{} << primary << 14 << quint32(0x04000000 | 1 << 8 | 1 << 16) << fixed3;
        // The row switches on only CE2 and CE4, yet the count is 21, covering all positions 0-20.
        // DDR also sets bit 15 of the third word.
        QTest::newRow("DDR, CE2 and CE4")
            << I{}
            << B{{cCustNANDData::StartupDdr, true},
                 {cCustNANDData::Ce2On, true},
                 {cCustNANDData::Ce4On, true}}
            << primary << 21 << quint32(0x04000000 | 1 << 8 | 1 << 16) << (fixed3 | 1u << 15);
        // The first word holds each code plus one: TreaCode 2 gives 3 << 8 and TdqsqCode 4 gives 5
        // << 16, so the zero codes of the other rows appear as ones. In the third word the vendor
        // starts at bit 0, the part index at bit 4, and the synchronous interface sets bit 22.
        QTest::newRow("synchronous, codes, vendor and part")
            << I{{cCustNANDData::TreaCode, 2},
                 {cCustNANDData::TdqsqCode, 4},
                 {cCustNANDData::VendorIndex, 3},
                 {cCustNANDData::PartIndex, 5}}
            << B{{cCustNANDData::SyncInterface, true}} << primary << 15
            << quint32(0x04000000 | 3 << 8 | 5 << 16) << (fixed3 | 1u << 22 | 3 | 5 << 4);
        // The vendor index is not masked: 16 is 1 << 4, the same bit that part index 1 would set.
        QTest::newRow("vendor 16 runs into the part field")
            << I{{cCustNANDData::VendorIndex, 16}} << B{} << primary << 14
            << quint32(0x04000000 | 1 << 8 | 1 << 16) << (fixed3 | 16);
        ChannelList base36 = primary;
        for (int p = 0; p < 8; ++p)
            base36[p] = 36 + p;
        // Quick setup numbers the data lines upwards from its base, so I/O 0-7 land on 36-43; the
        // control lines stay on 8-20.
        QTest::newRow("quick setup from 36") << I{{cCustNANDData::QuickSetupBase, 36}} << B{} << base36 << 14
                                             << quint32(0x04000000 | 1 << 8 | 1 << 16) << fixed3;
        ChannelList user = primary;
        for (int p = 0; p < 8; ++p)
            user[p] = 60 - p;
        QTest::newRow("user-defined I/O")
            << I{{cCustNANDData::QuickSetup, 0}, {cCustNANDData::UserDefined, 1}} << B{} << user << 14
            << quint32(0x04000000 | 1 << 8 | 1 << 16) << fixed3;
        // The lower eight lines keep positions 0-7. Of I/O 8-15 only the last can be seen, channel
        // 15 at position 21, and the line count remains 14.
        ChannelList wide = primary;
        wide[21] = 15;
        QTest::newRow("16-bit: only I/O 15 stays, at 21")
            << I{{cCustNANDData::X8, 0}, {cCustNANDData::X16, 1}} << B{} << wide << 14
            << quint32(0x04000000 | 1 << 8 | 1 << 16) << ((fixed3 & ~(1u << 10)) | 1u << 11);
        // -1 stands for a position that still holds the 0xEEEE fill. The count stays 14 although
        // no data line was written.
        ChannelList noIo = primary;
        for (int p = 0; p < 8; ++p)
            noIo[p] = -1;
        QTest::newRow("neither width: no I/O")
            << I{{cCustNANDData::X8, 0}} << B{} << noIo << 14 << quint32(0x04000000 | 1 << 8 | 1 << 16)
            << (fixed3 & ~(1u << 10));
        // Here 1000 still selects the 8-bit layout, whereas BuildNandChannelNames lists 16 lines
        // for the same value. The two readings of the field must not be merged.
        QTest::newRow("x8 field garbage") << I{{cCustNANDData::X8, 1000}} << B{} << primary << 14
                                          << quint32(0x04000000 | 1 << 8 | 1 << 16) << fixed3;
    }
    void nandDecode()
    {
        using I = QVector<QPair<int, int>>;
        using B = QVector<QPair<int, bool>>;
        QFETCH(I, ints);
        QFETCH(B, flags);
        QFETCH(ChannelList, positions);
        QFETCH(int, lines);
        QFETCH(quint32, word1);
        QFETCH(quint32, word3);
        cCustNANDData block;
        SetDefaultNandChannels(block);
        // Channels 60 down to 53 match no quick-setup row, so a builder that reads these fields
        // when it should count from the base is noticed. Only the user-defined row expects them.
        for (int i = 0; i < 8; ++i)
            block.SetIoChannel(i, 60 - i);
        // One chip, codes and indexes 0; the rows change them.
        block.SetFlag(cCustNANDData::Ce2On, false);
        block.SetFlag(cCustNANDData::Ce4On, false);
        for (cCustNANDData::IntField f : {cCustNANDData::TreaCode, cCustNANDData::TdqsqCode,
                                          cCustNANDData::VendorIndex, cCustNANDData::PartIndex})
            block.SetInt(f, 0);
        // The row's values go in last, so that they override the defaults and the resets above.
        for (const auto &f : ints)
            block.SetInt(cCustNANDData::IntField(f.first), f.second);
        for (const auto &f : flags)
            block.SetFlag(cCustNANDData::FlagField(f.first), f.second);
        DecodeDataSetting s = Untouched();
        char decoder[16];
        char display[32];
        BuildNandDecodeConfig(block, s, decoder, display);
        QCOMPARE(QByteArray(decoder), QByteArray("Nand Flash"));
        QCOMPARE(QByteArray(display), QByteArray("NAND Flash"));
        QCOMPARE(int(s.fOptionValid), 1);
        QCOMPARE(quint32(s.iOptionValue[0]), word1);
        QCOMPARE(quint32(s.iOptionValue[1]), 0x00443216u);
        QCOMPARE(quint32(s.iOptionValue[2]), word3);
        QCOMPARE(int(s.fValueValid), 1);
        QCOMPARE(int(s.i16Value), 7);
        QCOMPARE(int(s.i16ChannelCount), lines);
        for (int p = 0; p < positions.size(); ++p)
            QCOMPARE(int(s.i16Channel[p]), positions[p] < 0 ? qint16(0xEEEE) : positions[p]);
        // Nothing past position 21 may be written, up to the end of the channel array.
        for (int p = positions.size(); p < DecodeDataSetting::ChannelSlots; ++p)
            QCOMPARE(int(s.i16Channel[p]), int(qint16(0xEEEE)));
        // The decoder name is optional.
        BuildNandDecodeConfig(block, s, nullptr, display);
    }

    void probeDecode_data()
    {
        QTest::addColumn<bool>("emmc");
        QTest::addColumn<bool>("command");
        QTest::addColumn<LineChannels>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("word1");
        QTest::addColumn<quint32>("word3");
        QTest::addColumn<QByteArray>("display");
        using L = QVector<QPair<int, int>>;
        const L clkCmd{{0, 50}, {1, 51}};
        QTest::newRow("SD command") << false << true << clkCmd << 2 << 1 << 0u << 0x1062u
                                    << QByteArray("SD CMD");
        QTest::newRow("SD CLK CMD DAT0")
            << false << false << (clkCmd + L{{2, 48}}) << 3 << 3 << 0x20000u << 0x62u << QByteArray("SD DAT");
        QTest::newRow("SD two data lines") << false << false << (clkCmd + L{{2, 48}, {3, 49}}) << 4 << 11
                                           << 0x20000u << 0x62u << QByteArray("SD DAT");
        QTest::newRow("SD no data line")
            << false << false << clkCmd << 2 << 7 << 0x20000u << 0x62u << QByteArray("SD DAT");
        QTest::newRow("SD: DAT4 is no SD data line")
            << false << false << (clkCmd + L{{2, 48}, {3, 49}, {6, 40}}) << 5 << 11 << 0x20000u << 0x62u
            << QByteArray("SD DAT");
        QTest::newRow("eMMC command")
            << true << true << clkCmd << 2 << 1 << 0x02000000u << 0x1062u << QByteArray("eMMC CMD");
        // The eMMC count covers data lines only, here 8. The top byte of the first word counts all
        // lines in use: CLK, CMD, eight data lines and DS make 11. DS also adds bit 8 to the third
        // word (0x162 against 0x62).
        QTest::newRow("eMMC eight lines and DS")
            << true << false
            << (clkCmd + L{{2, 40}, {3, 41}, {4, 42}, {5, 43}, {6, 44}, {7, 45}, {8, 46}, {9, 47}, {10, 36}})
            << 8 << 3 << (11u << 24 | 0x20000u) << 0x162u << QByteArray("eMMC Data");
        QTest::newRow("eMMC two lines") << true << false << (clkCmd + L{{2, 40}, {9, 47}}) << 2 << 11
                                        << (4u << 24 | 0x20000u) << 0x62u << QByteArray("eMMC Data");
        QTest::newRow("eMMC no data line")
            << true << false << clkCmd << 0 << 7 << (2u << 24 | 0x20000u) << 0x62u << QByteArray("eMMC Data");
    }
    void probeDecode()
    {
        QFETCH(bool, emmc);
        QFETCH(bool, command);
        QFETCH(LineChannels, lines);
        QFETCH(int, count);
        QFETCH(int, mode);
        QFETCH(quint32, word1);
        QFETCH(quint32, word3);
        QFETCH(QByteArray, display);
        const ProbeChannelRecord record = ProbeRecord(lines);
        DecodeDataSetting s = Untouched();
        char decoder[16];
        char shown[32];
        if (emmc)
            BuildEmmcDecodeConfig(record, s, decoder, shown, command);
        else
            BuildSdDecodeConfig(record, s, decoder, shown, command);
        QCOMPARE(QByteArray(decoder), QByteArray(emmc ? "MMC" : "SDIO"));
        QCOMPARE(QByteArray(shown), display);
        QCOMPARE(int(s.fOptionValid), 1);
        QCOMPARE(int(s.fValueValid), 1);
        QCOMPARE(quint32(s.iOptionValue[0]), word1);
        QCOMPARE(quint32(s.iOptionValue[1]), 0x9DB91538u);
        QCOMPARE(quint32(s.iOptionValue[2]), word3);
        QCOMPARE(int(s.i16Value), mode);
        QCOMPARE(int(s.i16ChannelCount), count);
        const qint16 untouched = qint16(0xEEEE);
        // A command decode packs its two channels into slots 0 and 1 and leaves slot 2 alone. A
        // data decode uses the line number as the slot.
        if (command) {
            QCOMPARE(int(s.i16Channel[0]), 50);
            QCOMPARE(int(s.i16Channel[1]), 51);
            QCOMPARE(int(s.i16Channel[2]), int(untouched));
        } else {
            // Unmapped lines are copied too, as kNone. The slot is signed and the map entry
            // unsigned, so the comparison holds only for values below 0x8000.
            for (int line = 0; line < ProbeLines::kMapEntries; ++line)
                QCOMPARE(int(s.i16Channel[line]), int(record.u16Map[line]));
        }
        // SD writes its line count at position 23; eMMC leaves it.
        const int at23 = emmc ? untouched : command ? 2 : int(lines.size());
        QCOMPARE(int(s.i16Channel[23]), at23);
        QCOMPARE(int(s.i16Channel[24]), int(untouched));
    }
};

LUMIDEX_TEST_MAIN(TestChannelNameList)
#include "TestChannelNameList.moc"
