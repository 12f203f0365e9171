/*
 * Tests the table of pulse widths of one channel and the CSV file written from it. Measure() is
 * given small stores whose edges are known and must return each width with its count, in order of
 * first occurrence. WriteTable() is then tested for its file name and exact bytes, for a folder
 * that does not exist, and for names already taken by a file or a link.
 */
#include "StoreFixture.h"
#include "TestSuites.h"
#include "waveform/core/PulseStatistics.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The pulse-width table of one channel and its CSV file in the working
// folder, created exclusively.
class TestPulseStatistics : public QObject
{
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void csvFile();
    void existingFilesAndLinksAreNeverWrittenThrough();
};

namespace {
using Table = QVector<PulseStatistics::Entry>;

// Channel 0 toggling on every record, its first edge at 1 ps, then one
// pulse of each width in turn.
std::pair<std::vector<quint16>, std::vector<quint64>> Pulses(const std::vector<qint64> &widths)
{
    // The rows alternate 0 1 0 1, and each width sets the distance to the next edge. Widths {3, 3}
    // give the times 0, 1, 4, 7; the stretch before the edge at 1 is no pulse, as it has no edge
    // at its start.
    std::vector<quint16> rows{0, 1};
    std::vector<quint64> times{0, 1};
    for (qint64 w : widths) {
        rows.push_back(quint16(rows.size() & 1));
        times.push_back(times.back() + quint64(w));
    }
    return {rows, times};
}
} // namespace

// The macro must stand outside any namespace and before the first use of Table as a test column.
Q_DECLARE_METATYPE(Table)

void TestPulseStatistics::widths_data()
{
    QTest::addColumn<std::vector<quint16>>("rows");
    QTest::addColumn<std::vector<quint64>>("times");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Table>("table");
    const std::vector<quint16> rows{0, 1, 1, 0, 0, 1};
    const std::vector<quint64> times{0, 10, 20, 30, 40, 50};
    // Channel 0 has edges at 10, 30 and 50, so there is one high pulse of 20 ps and one low pulse
    // of 20 ps. The stretches before the first and after the last edge do not count.
    QTest::newRow("all") << rows << times << int('A') << Table{{20, 2}};
    QTest::newRow("high") << rows << times << int('H') << Table{{20, 1}};
    QTest::newRow("low") << rows << times << int('L') << Table{{20, 1}};
    QTest::newRow("one edge only") << std::vector<quint16>{0, 0, 1, 1} << std::vector<quint64>{0, 5, 9, 12}
                                   << int('A') << Table{};
    // Widths 3, 5, 3, 7, 5: counted in order of first occurrence.
    QTest::newRow("first-seen order")
        << std::vector<quint16>{0, 1, 0, 1, 0, 1} << std::vector<quint64>{0, 1, 4, 9, 12, 19} << int('A')
        << Table{{3, 2}, {5, 1}, {7, 1}};
    auto pulses = [](const char *name, const std::vector<qint64> &widths, const Table &table) {
        const auto p = Pulses(widths);
        QTest::newRow(name) << p.first << p.second << int('A') << table;
    };
    pulses("runs of equal widths", {3, 3, 3, 5, 3, 5, 5}, Table{{3, 4}, {5, 3}});
    constexpr qint64 D = PulseStatistics::DirectWidths;
    // Widths just below, at and above DirectWidths are mixed, and the result must keep one common
    // order of first occurrence instead of grouping them by size.
    pulses("short and long widths in first-seen order", {D + 7, 5, D - 1, D, 5, D + 7, D + 7, D - 1},
           Table{{D + 7, 3}, {5, 2}, {D - 1, 2}, {D, 1}});
    pulses("ever wider short widths", {10, 5000, 70000, 10, 300000, 5000},
           Table{{10, 2}, {5000, 2}, {70000, 1}, {300000, 1}});
    // The edges are at 90, 80 and 85, so the widths are -10 and 5. The difference has to be
    // signed, or the first would turn into a huge number.
    QTest::newRow("times that go back")
        << std::vector<quint16>{0, 1, 0, 1} << std::vector<quint64>{100, 90, 80, 85} << int('A')
        << Table{{-10, 1}, {5, 1}};
    // The value 2 is channel 1, so channel 0 has no edge and the table stays empty.
    QTest::newRow("other channels do not count")
        << std::vector<quint16>{0, 2, 0, 2} << std::vector<quint64>{0, 1, 2, 3} << int('A') << Table{};
}

void TestPulseStatistics::widths()
{
    QFETCH(std::vector<quint16>, rows);
    QFETCH(std::vector<quint64>, times);
    QFETCH(int, mode);
    QFETCH(Table, table);
    WaveformStore store;
    StoreFixture::Fill(store, times, rows);
    QCOMPARE(PulseStatistics::Measure(store, 0, PulseStatistics::Mode(mode)), table);
    // The rows have 16 channels; a channel number far beyond them must give an empty table.
    QVERIFY(PulseStatistics::Measure(store, 200, PulseStatistics::Mode(mode)).isEmpty());
}

void TestPulseStatistics::csvFile()
{
    QTemporaryDir dir;
    QString error;
    const QString path = PulseStatistics::WriteTable(dir.path(), 3, PulseStatistics::AllPulses,
                                                     Table{{20, 2}, {-5, 1}}, &error);
    QCOMPARE(path, dir.filePath("Ch3_Calculate_A.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the comparison also covers the line ends. A
    // negative width keeps its sign.
    QCOMPARE(f.readAll(), QByteArray("Time(ps),Count\n20,2\n-5,1\n"));
    // An empty table still gets its heading line.
    QCOMPARE(PulseStatistics::FormatTable({}), QByteArray("Time(ps),Count\n"));
    // When the folder is missing, the returned path is empty and the error text is set.
    QVERIFY(PulseStatistics::WriteTable(dir.filePath("missing/folder"), 3, PulseStatistics::HighPulses, {},
                                        &error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestPulseStatistics::existingFilesAndLinksAreNeverWrittenThrough()
{
    QTemporaryDir dir;
    QFile old(dir.filePath("Ch0_Calculate_H.csv"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    // The link points to a file that does not exist. QFile::exists() follows links and would call
    // this name free, and writing to it would then create the file elsewhere.
    QVERIFY(QFile::link(dir.filePath("elsewhere.txt"), dir.filePath("Ch0_Calculate_H-2.csv")));
    const QString path = PulseStatistics::WriteTable(dir.path(), 0, PulseStatistics::HighPulses, {}, nullptr);
    // The first name is taken by a file and the name with -2 by the link, so the number goes on to
    // 3.
    QCOMPARE(path, dir.filePath("Ch0_Calculate_H-3.csv"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("keep"));
    // The target of the link must not have come into being.
    QVERIFY(!QFile::exists(dir.filePath("elsewhere.txt")));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPulseStatistics)
#include "TestPulseStatistics.moc"
