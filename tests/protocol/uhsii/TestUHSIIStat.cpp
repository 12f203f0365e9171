// The UHS-II statistics: SD commands and data transfers counted with the
// rows they occur in.

#include "TestSuites.h"

#include "protocol/uhsii/core/cUHSIIStat.h"

#include <QtTest>

namespace {
// One call: flags, command index, transfer length, data stage, and the
// store's row count before it.
struct Call
{
    // A combination of kApp, kRead and kWrite; 0 stands for a plain command without data.
    quint32 flags;
    int index;
    // kNoLength when the call carries no transfer length.
    quint32 length;
    bool dataStage;
    // Comes back as the row number in brackets in the expected tree.
    int rowCount;
};
using Calls = QVector<Call>;

constexpr quint32 kApp = cUHSIIStat::AppCommand;
constexpr quint32 kRead = cUHSIIStat::ReadData;
constexpr quint32 kWrite = cUHSIIStat::WriteData;
constexpr quint32 kNoLength = cUHSIIStat::kNoLength;

// "name:count key [rows]", children indented by one blank.
QStringList TreeText(const StatRowList &rows)
{
    // Goes two levels deep, the top rows and their children, which is as far as the expected trees
    // reach.
    QStringList out;
    const auto line = [](const PTC_STAT &row, const QString &indent) {
        QStringList records;
        for (qint32 r : row.records)
            records << QString::number(r);
        // The key is written in hexadecimal and appears together with the row list, so a row
        // without records ends after its count.
        return indent + row.Name() + QLatin1Char(':') + QString::number(row.transactions) +
               (row.records.isEmpty()
                    ? QString()
                    : QStringLiteral(" %1 [%2]").arg(quint32(row.value), 0, 16).arg(records.join(',')));
    };
    for (const PTC_STAT &row : rows) {
        out << line(row, QString());
        for (const PTC_STAT &child : row.children)
            out << line(child, QStringLiteral(" "));
    }
    return out;
}
} // namespace

// Has to stand at global scope, outside the unnamed namespace; it lets the call list travel as a
// column of test data.
Q_DECLARE_METATYPE(Calls)

class TestUHSIIStat : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void restoredRowsAreNotCountedIn();
};

void TestUHSIIStat::counts_data()
{
    QTest::addColumn<Calls>("calls");
    QTest::addColumn<QStringList>("tree");

    // The two count rows are top rows like the bus row, and the blank before their names belongs
    // to the name. A command below them gets its blank from TreeText. The bus row keeps -1 because
    // nothing is counted in it.
    const QString root = QStringLiteral("UHSII Bus:-1");
    QTest::newRow("an empty capture")
        << Calls{} << QStringList{root, " Command Count:0", " Read/Write Count:0"};
    QTest::newRow("CMD08 twice: one child, both rows")
        << Calls{{0, 8, kNoLength, false, 1}, {0, 8, kNoLength, false, 3}}
        << QStringList{root, " Command Count:2", " CMD08:2 8 [1,3]", " Read/Write Count:0"};
    // The key of a command is its index, with 0x40000000 added for an application command: 41 is
    // 29 in hexadecimal, so ACMD41 gets 40000029 and stays apart from CMD41.
    QTest::newRow("an application command is a child of its own")
        << Calls{{0, 41, kNoLength, false, 0}, {kApp, 41, kNoLength, false, 2}}
        << QStringList{root, " Command Count:2", " CMD41:1 29 [0]", " ACMD41:1 40000029 [2]",
                       " Read/Write Count:0"};
    // A read command counts on both sides. Its transfer key is the read bit 0x80000000 plus
    // 0fffffff in the place of a length.
    QTest::newRow("CMD18 without a length") << Calls{{kRead, 18, kNoLength, false, 5}}
                                            << QStringList{root, " Command Count:1", " CMD18:1 12 [5]",
                                                           " Read/Write Count:1", " Rd Data:1 8fffffff [5]"};
    // The second call is the data stage of the same command, so the command count stays at 1 while
    // the transfer count rises to 2. The extra blank before "Rd Data(TLen= 8)" is part of that
    // name.
    QTest::newRow("CMD18 with a length of 8: its argument, then its length")
        << Calls{{kRead, 18, kNoLength, false, 5}, {kRead, 18, 8, true, 5}}
        << QStringList{root,
                       " Command Count:1",
                       " CMD18:1 12 [5]",
                       " Read/Write Count:2",
                       " Rd Data:1 8fffffff [5]",
                       "  Rd Data(TLen= 8):1 80000008 [5]"};
    // Data stage calls alone leave the command count at 0. A write's key is the bare length, 512
    // being 200 and 1024 being 400 in hexadecimal.
    QTest::newRow("CMD25 writes, twice the same length")
        << Calls{{kWrite, 25, 512, true, 1}, {kWrite, 25, 512, true, 4}, {kWrite, 25, 1024, true, 7}}
        << QStringList{root, " Command Count:0", " Read/Write Count:3", "  Wr Data(TLen= 512):2 200 [1,4]",
                       "  Wr Data(TLen= 1024):1 400 [7]"};
    // The stored key of an application command's transfer carries its
    // 0x40000000: a second occurrence finds the row.
    QTest::newRow("an application command's transfer found again")
        << Calls{{kApp | kRead, 18, 8, true, 2}, {kApp | kRead, 18, 8, true, 6}}
        << QStringList{root, " Command Count:0", " Read/Write Count:2",
                       "  Rd Data(TLen= 8):2 c0000008 [2,6]"};
    QTest::newRow("read and write of one length stay apart")
        << Calls{{kRead, 18, 8, true, 1}, {kWrite, 25, 8, true, 2}}
        << QStringList{root, " Command Count:0", " Read/Write Count:2", "  Rd Data(TLen= 8):1 80000008 [1]",
                       "  Wr Data(TLen= 8):1 8 [2]"};
    // The write of 0x80000008 bytes and the read of 8 bytes end up with the same key, yet they
    // must stay two rows. The key alone is therefore not enough to find a transfer's row.
    QTest::newRow("a length with its top bit set is no read")
        << Calls{{kWrite, 25, 0x80000008u, true, 1}, {kRead, 18, 8, true, 2}}
        << QStringList{root, " Command Count:0", " Read/Write Count:2",
                       "  Wr Data(TLen= 2147483656):1 80000008 [1]", "  Rd Data(TLen= 8):1 80000008 [2]"};
    // 72 is 64 + 8, and its low six bits give 8, so the call is counted as CMD08.
    QTest::newRow("index bits above 63 are not the index")
        << Calls{{0, 64 + 8, kNoLength, false, 0}}
        << QStringList{root, " Command Count:1", " CMD08:1 8 [0]", " Read/Write Count:0"};
}

void TestUHSIIStat::counts()
{
    QFETCH(Calls, calls);
    QFETCH(QStringList, tree);
    cUHSIIStat stat(nullptr);
    // Builds the fixed top rows; this has to happen before the first command is added.
    stat.ResetRows();
    for (const Call &c : calls) {
        // Set before each command, because the count at that moment is the row the command is
        // recorded under.
        stat.SetRowCount(c.rowCount);
        stat.AddCommand(c.flags, c.index, c.length, c.dataStage);
    }
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(TreeText(rows), tree);
    // The ids of the three top rows are fixed and do not depend on what was counted.
    QCOMPARE(rows.at(0).id, qint16(2));
    QCOMPARE(rows.at(1).id, qint16(3));
    QCOMPARE(rows.at(2).id, qint16(4));
}

void TestUHSIIStat::restoredRowsAreNotCountedIn()
{
    // Rows a page restored are shown, not counted in; the next capture
    // start builds its own.
    cUHSIIStat stat(nullptr);
    PTC_STAT other;
    other.SetName(QStringLiteral("kept"));
    stat.ReplaceRows({other});
    stat.AddCommand(0, 8, kNoLength, false);
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    // A fresh row starts with -1 transactions, and the command added above has changed neither
    // that nor the number of rows.
    QCOMPARE(TreeText(rows), QStringList{"kept:-1"});
    // Resetting ends the restored state, so the same call is counted from here on.
    stat.ResetRows();
    stat.AddCommand(0, 8, kNoLength, false);
    QVERIFY(stat.Snapshot(&rows));
    // Row 1 is the command count.
    QCOMPARE(rows.at(1).transactions, 1);
}

LUMIDEX_TEST_GUILESS_MAIN(TestUHSIIStat)
#include "TestUHSIIStat.moc"
