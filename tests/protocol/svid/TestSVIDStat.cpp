// The SVID statistics: the per-address tree a run's packets build, checked
// as listed rows, against a plain reading of the counting rules on random
// packets, and at the list's limit of 4,096 rows.

#include "TestSuites.h"

#include "protocol/svid/core/cSVIDStat.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {
// Feeds lists of SVID packets to cSVIDStat::Count and compares the rows Snapshot returns, written
// as text, with expected rows. The tree under test is a flat list: a root row, then for an address
// one address row and six command rows, with voltage rows directly after their SetVID row. A
// parent's child count tells where its children end, so rows and counts must change together. Root
// and Group write the expected text for fixed cases, while SVIDReferenceStat works it out for
// random packets. SVIDTreeFault checks the structure alone once the list is full.
struct SVIDCall
{
    int address;
    int command;
    // 0 counts as an error and 1 as a NAK; 2 and 3 raise neither counter.
    int ack;
    // In volts. A negative value means the packet carries no voltage, so 0.0 is a real voltage.
    double voltage;
};
using SVIDCalls = QVector<SVIDCall>;

// A row as "kind children name key count"; an address row adds its three
// acknowledge counts in brackets.
QString SVIDRowText(const PTC_STAT &row)
{
    QString text = QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(row.id)
                       .arg(row.secondId)
                       .arg(row.Name())
                       .arg(row.value)
                       .arg(row.transactions);
    if (!row.children.empty()) {
        QStringList acks;
        for (const PTC_STAT &child : row.children)
            acks << QStringLiteral("%1:%2:%3").arg(child.id).arg(child.Name()).arg(child.transactions);
        text += QStringLiteral(" [%1]").arg(acks.join(QLatin1String(", ")));
    }
    return text;
}

// Comparing text covers kind, child count, name, key, count and acknowledge counts at once, and a
// failed comparison shows readable rows.
QStringList SVIDRowTexts(cSVIDStat &stat)
{
    StatRowList rows;
    stat.Snapshot(&rows);
    QStringList texts;
    for (const PTC_STAT &row : rows)
        texts << SVIDRowText(row);
    return texts;
}

// The first count is the sum of the other two: AckText(1, 2) gives 3, 1 and 2.
QString AckText(int errors, int naks)
{
    return QStringLiteral(" [10:Error / NACK:%1, 10:Error:%2, 11:NAK:%3]")
        .arg(errors + naks)
        .arg(errors)
        .arg(naks);
}

// The rows of an address group whose only counts are given.
QStringList Group(int address, int errors, int naks, const QStringList &fast = {},
                  const QStringList &slow = {}, const QStringList &decay = {}, int regAdr = 0, int regDat = 0,
                  int getReg = 0)
{
    QStringList rows;
    // The name holds the address in hex, the key in decimal: address 14 gives "Address(0E) 14".
    // The 6 counts the command rows; voltage rows belong to their SetVID row instead.
    rows << QStringLiteral("2 6 Address(%1) %2 -1").arg(QString::asprintf("%02X", address)).arg(address) +
                AckText(errors, naks);
    // The SetVID row's child count comes from the list's length. "0.800V=2" under kind 3 becomes
    // "3 0 0.800V 2000 2".
    const auto setVid = [&](int kind, const char *name, int key, const QStringList &voltages) {
        rows << QStringLiteral("%1 %2 %3 %4 -1")
                    .arg(kind)
                    .arg(voltages.size())
                    .arg(QLatin1String(name))
                    .arg(key);
        // "name=count"
        for (const QString &v : voltages)
            rows << QStringLiteral("%1 0 %2 2000 %3")
                        .arg(kind)
                        .arg(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1, 1));
    };
    setVid(3, "SetVID-fast(01)", 1001, fast);
    setVid(4, "SetVID-slow(02)", 1002, slow);
    setVid(5, "SetVID-Decay(03)", 1003, decay);
    rows << QStringLiteral("7 0 SetRegADR(05) 1005 %1").arg(regAdr);
    rows << QStringLiteral("8 0 SetRegDAT(06) 1006 %1").arg(regDat);
    rows << QStringLiteral("9 0 GetReg(07) 1007 %1").arg(getReg);
    return rows;
}

QString Root(int groups)
{
    return QStringLiteral("1 %1 SVID Bus 0 -1").arg(groups);
}

// The counting rules read plainly: the rows searched from the root on,
// a voltage row found by its name, inserted with the list moved.
class SVIDReferenceStat
{
public:
    SVIDReferenceStat()
    {
        PTC_STAT root;
        root.id = 1;
        root.SetName(QStringLiteral("SVID Bus"));
        root.transactions = -1;
        m_rows.push_back(root);
    }
    void Count(int address, int command, int ack, double voltage)
    {
        int at = -1;
        // Starts behind the root, whose key is 0 and would otherwise be taken for address 0.
        // Command keys from 1001 and the voltage key 2000 can't match an address of 0-15.
        for (size_t i = 1; i < m_rows.size(); ++i) {
            if (m_rows[i].value == address) {
                at = int(i);
                break;
            }
        }
        const bool setVid = command >= 1 && command <= 3;
        const bool reg = command >= 5 && command <= 7;
        if (at < 0) {
            PTC_STAT row;
            row.id = 2;
            row.secondId = 6;
            row.SetName(QString::asprintf("Address(%02X)", address));
            row.value = address;
            row.transactions = -1;
            // The order matters: CountAck reaches these rows by position, 0 for the sum, 1 for
            // errors and 2 for NAKs.
            for (const char *name : {"Error / NACK", "Error", "NAK"}) {
                PTC_STAT ackRow;
                ackRow.id = QByteArray(name) == "NAK" ? 11 : 10;
                ackRow.SetName(QLatin1String(name));
                ackRow.transactions = 0;
                row.children.push_back(ackRow);
            }
            // The packet that opens a group has its acknowledge counted whatever its command.
            // Later packets count theirs only when the packet itself is counted.
            CountAck(row, ack);
            m_rows.push_back(row);
            // The three tables run in parallel. The first three entries are the SetVID commands,
            // which hold voltage rows and show -1 instead of a count; the register commands start
            // from 0.
            const int commands[6] = {1, 2, 3, 5, 6, 7};
            const int kinds[6] = {3, 4, 5, 7, 8, 9};
            const char *names[6] = {"SetVID-fast(01)", "SetVID-slow(02)", "SetVID-Decay(03)",
                                    "SetRegADR(05)",   "SetRegDAT(06)",   "GetReg(07)"};
            for (int k = 0; k < 6; ++k) {
                PTC_STAT c;
                c.id = qint16(kinds[k]);
                c.SetName(QLatin1String(names[k]));
                c.value = 1000 + commands[k];
                c.transactions = k < 3 ? -1 : 0;
                if (reg && commands[k] == command && voltage < 0)
                    c.transactions = 1;
                m_rows.push_back(c);
                if (setVid && commands[k] == command && voltage >= 0) {
                    // Raised before the voltage row is appended, because back() is that new row
                    // afterwards.
                    ++m_rows.back().secondId;
                    m_rows.push_back(Voltage(kinds[k], voltage));
                }
            }
            ++m_rows[0].secondId;
            return;
        }
        if (setVid && voltage >= 0) {
            size_t c = size_t(at) + 1;
            // The search needs no end check, since a group gets all six command rows when it is
            // opened.
            while (m_rows[c].value != 1000 + command)
                ++c;
            // Voltages are matched by their text at three decimals, so values that round to the
            // same millivolt share one row.
            const QString name = QString::asprintf("%.03fV", voltage);
            const int children = m_rows[c].secondId;
            bool found = false;
            for (int j = 1; j <= children; ++j) {
                if (m_rows[c + size_t(j)].Name() == name) {
                    ++m_rows[c + size_t(j)].transactions;
                    found = true;
                }
            }
            if (!found) {
                // The new row goes behind the existing voltages, which keeps them in order of
                // first appearance. With the SetVID row at 2 and two voltages at 3 and 4, it lands
                // at 5 and everything from there on moves down.
                m_rows.insert(m_rows.begin() + long(c) + 1 + children, Voltage(m_rows[c].id, voltage));
                ++m_rows[c].secondId;
            }
            // Still the right address row after an insertion, because rows are only inserted below
            // it.
            CountAck(m_rows[size_t(at)], ack);
        } else if (reg && voltage < 0) {
            size_t c = size_t(at);
            while (m_rows[c].value != 1000 + command)
                ++c;
            ++m_rows[c].transactions;
            CountAck(m_rows[size_t(at)], ack);
        }
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const PTC_STAT &row : m_rows)
            texts << SVIDRowText(row);
        return texts;
    }

private:
    static PTC_STAT Voltage(int kind, double voltage)
    {
        PTC_STAT row;
        row.id = qint16(kind);
        row.SetName(QString::asprintf("%.03fV", voltage));
        row.value = 2000;
        row.transactions = 1;
        return row;
    }
    static void CountAck(PTC_STAT &row, int ack)
    {
        if (ack == 0)
            ++row.children[1].transactions;
        if (ack == 1)
            ++row.children[2].transactions;
        // Worked out anew from the two details, so the sum can't drift from them.
        row.children[0].transactions = row.children[1].transactions + row.children[2].transactions;
    }
    std::vector<PTC_STAT> m_rows;
};

// Whether every row's child count matches the rows that follow it.
QString SVIDTreeFault(const StatRowList &rows)
{
    // Walks the list by the child counts alone. A count too high or too low puts a later step on
    // the wrong row, or leaves rows over at the end. An empty text means the tree fits.
    size_t at = 1;
    for (int g = 0; g < rows[0].secondId; ++g) {
        if (at >= rows.size() || rows[at].id != 2)
            return QStringLiteral("group %1: no address row at %2").arg(g).arg(at);
        ++at;
        for (int c = 0; c < 6; ++c) {
            if (at >= rows.size())
                return QStringLiteral("group %1: command %2 missing").arg(g).arg(c);
            const int voltages = rows[at].secondId;
            ++at;
            for (int v = 0; v < voltages; ++v, ++at) {
                if (at >= rows.size() || rows[at].value != 2000)
                    return QStringLiteral("group %1 command %2: voltage %3 missing").arg(g).arg(c).arg(v);
            }
        }
    }
    return at == rows.size() ? QString() : QStringLiteral("%1 rows past the groups").arg(rows.size() - at);
}
} // namespace
// Lets QtTest store the call list in a data column and fetch it again by type.
Q_DECLARE_METATYPE(SVIDCalls)

class TestSVIDStat : public QObject
{
    Q_OBJECT

private slots:
    void trees_data();
    void trees();
    void randomPacketsAsThePlainRules();
    void listStopsGrowingAt4096Rows();
    void resetAndForeignRows();
};

void TestSVIDStat::trees_data()
{
    QTest::addColumn<SVIDCalls>("calls");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("first packet of address 3, SetVID-fast 0.800 V")
        << SVIDCalls{{3, 1, 2, 0.8}} << (QStringList{Root(1)} + Group(3, 0, 0, {"0.800V=1"}));
    QTest::newRow("0.800 V twice") << SVIDCalls{{3, 1, 2, 0.8}, {3, 1, 2, 0.8}}
                                   << (QStringList{Root(1)} + Group(3, 0, 0, {"0.800V=2"}));
    QTest::newRow("0.805 V after 0.800 V twice")
        << SVIDCalls{{3, 1, 2, 0.8}, {3, 1, 2, 0.8}, {3, 1, 2, 0.805}}
        << (QStringList{Root(1)} + Group(3, 0, 0, {"0.800V=2", "0.805V=1"}));
    QTest::newRow("GetReg answered NAK")
        << SVIDCalls{{3, 1, 2, 0.8}, {3, 7, 1, -1}}
        << (QStringList{Root(1)} + Group(3, 0, 1, {"0.800V=1"}, {}, {}, 0, 0, 1));
    QTest::newRow("first packet a GetReg with code 0")
        << SVIDCalls{{9, 7, 0, -1}} << (QStringList{Root(1)} + Group(9, 1, 0, {}, {}, {}, 0, 0, 1));
    // Address 5 starts at row 9 until the 0.500 V row goes in at row 6 and pushes it to row 10.
    // The last packet must find it there and raise its 1.000 V row to 2.
    QTest::newRow("a voltage row of the first group moves the second")
        << SVIDCalls{{3, 1, 2, 0.8}, {5, 2, 2, 1.0}, {3, 3, 3, 0.5}, {5, 2, 0, 1.0}}
        << (QStringList{Root(2)} + Group(3, 0, 0, {"0.800V=1"}, {}, {"0.500V=1"}) +
            Group(5, 1, 0, {}, {"1.000V=2"}));
    QTest::newRow("SetPS opens a group and counts its acknowledge")
        << SVIDCalls{{4, 4, 1, -1}} << (QStringList{Root(1)} + Group(4, 0, 1));
    // The first packet opens the group and counts one SetRegADR. The four after it carry
    // acknowledges 0 and 1, and neither may reach the address row.
    QTest::newRow("SetPS and the others later count nothing")
        << SVIDCalls{{4, 5, 2, -1}, {4, 4, 1, -1}, {4, 0, 0, -1}, {4, 8, 0, -1}, {4, 0x1F, 1, -1}}
        << (QStringList{Root(1)} + Group(4, 0, 0, {}, {}, {}, 1));
    // A register command counts only without a voltage, so the second packet's error acknowledge
    // is dropped as well.
    QTest::newRow("SetRegDAT of register 30h carries a voltage: not counted")
        << SVIDCalls{{2, 6, 2, -1}, {2, 6, 0, 1.2}}
        << (QStringList{Root(1)} + Group(2, 0, 0, {}, {}, {}, 0, 1));
    QTest::newRow("SetVID without a voltage once the group is there")
        << SVIDCalls{{1, 1, 2, 0.8}, {1, 1, 0, -1}} << (QStringList{Root(1)} + Group(1, 0, 0, {"0.800V=1"}));
    QTest::newRow("VID 0 is a voltage of 0") << SVIDCalls{{0, 2, 2, 0.0}, {0, 2, 2, 0.0}}
                                             << (QStringList{Root(1)} + Group(0, 0, 0, {}, {"0.000V=2"}));
    QTest::newRow("addresses outside 0-15 are not counted")
        << SVIDCalls{{16, 1, 2, 0.8}, {-1, 7, 1, -1}} << QStringList{Root(0)};
}

void TestSVIDStat::trees()
{
    QFETCH(SVIDCalls, calls);
    QFETCH(QStringList, rows);
    cSVIDStat stat(nullptr);
    for (const SVIDCall &c : calls)
        stat.Count(c.address, c.command, c.ack, c.voltage);
    QCOMPARE(SVIDRowTexts(stat), rows);
}

void TestSVIDStat::randomPacketsAsThePlainRules()
{
    // The fixed seed gives the same packets on each run, so a failure can be repeated.
    QRandomGenerator random(52);
    for (int run = 0; run < 20; ++run) {
        cSVIDStat stat(nullptr);
        SVIDReferenceStat reference;
        const int addresses = 1 + run % 6;
        for (int i = 0; i < 400; ++i) {
            // Odd addresses from 1 up to 11, which leaves gaps and opens groups in random order.
            // 400 packets make at most 1 + 6 x 7 + 400 = 443 rows, so the reference needs no row
            // limit.
            const int address = int(random.bounded(addresses)) * 2 + 1;
            // 0 to 9 also brings in commands that are not counted. The voltage is drawn
            // independently of the command, so SetVID without one and register access with one
            // both occur.
            const int command = int(random.bounded(10));
            const int ack = int(random.bounded(4));
            double voltage = -1;
            // Voltages of 5 mV steps, as the decoder's VID table gives them.
            if (random.bounded(4) != 0)
                voltage = (int(random.bounded(12)) * 5 + 250) / 1000.0 * (random.bounded(2) ? 2 : 1);
            stat.Count(address, command, ack, voltage);
            reference.Count(address, command, ack, voltage);
        }
        QCOMPARE(SVIDRowTexts(stat), reference.Texts());
    }
}

void TestSVIDStat::listStopsGrowingAt4096Rows()
{
    cSVIDStat stat(nullptr);
    // 15 addresses of 250 voltages each: 1 + 15 x 257 = 3,856 rows.
    for (int address = 0; address < 15; ++address) {
        for (int v = 0; v < 250; ++v)
            stat.Count(address, 1, 2, 0.25 + v * 0.005);
    }
    // 240 more voltages under address 0's SetVID-slow fill the list.
    for (int v = 0; v < 260; ++v)
        stat.Count(0, 2, v < 240 ? 2 : 0, 0.25 + v * 0.005);
    // A new address gets no group.
    stat.Count(15, 1, 2, 0.8);
    // A register command adds no voltage row, but it too must not open a group or raise a count
    // for address 15.
    stat.Count(15, 7, 1, -1);
    // The rows there go on counting, acknowledges included.
    stat.Count(0, 2, 1, 0.25);
    stat.Count(14, 7, 1, -1);
    // 3.0 V has no row and gets none, yet its error acknowledge still counts for address 0.
    stat.Count(0, 2, 0, 3.0);

    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(int(rows.size()), 4096);
    QVERIFY2(SVIDTreeFault(rows).isEmpty(), qPrintable(SVIDTreeFault(rows)));
    QCOMPARE(rows[0].secondId, qint16(15));
    QCOMPARE(stat.AddressGroups(), 15);
    // Address 0: 250 fast voltages, then the slow row with 240.
    const PTC_STAT &slow = rows[1 + 1 + 1 + 250];
    // Index 253: the root is row 0, the address row 1, the SetVID-fast row 2 and its voltages rows
    // 3 to 252.
    QCOMPARE(slow.Name(), QStringLiteral("SetVID-slow(02)"));
    QCOMPARE(slow.secondId, qint16(240));
    QCOMPARE(rows[1 + 1 + 1 + 250 + 1].Name(), QStringLiteral("0.250V"));
    // One from the filling loop, one from the packet sent once the list was full.
    QCOMPARE(rows[1 + 1 + 1 + 250 + 1].transactions, 2);
    QCOMPARE(rows[1 + 1 + 1 + 250 + 240].Name(), QStringLiteral("1.445V"));
    // Errors: the 20 slow voltages without a row and the 3.0 V one; NAK
    // the 0.250 V one.
    QCOMPARE(rows[1].children[cSVIDStat::ErrorDetail].transactions, 21);
    QCOMPARE(rows[1].children[cSVIDStat::NakDetail].transactions, 1);
    QCOMPARE(rows[1].children[cSVIDStat::ErrorOrNakDetail].transactions, 22);
    // Address 14 is the last group: its GetReg and NAK counted.
    const PTC_STAT &last = rows[4096 - 257];
    QCOMPARE(last.Name(), QStringLiteral("Address(0E)"));
    QCOMPARE(last.children[cSVIDStat::NakDetail].transactions, 1);
    QCOMPARE(rows.back().Name(), QStringLiteral("GetReg(07)"));
    QCOMPARE(rows.back().transactions, 1);
}

void TestSVIDStat::resetAndForeignRows()
{
    cSVIDStat stat(nullptr);
    stat.Count(3, 1, 2, 0.8);
    stat.Count(4, 7, 1, -1);
    stat.ResetRows();
    QCOMPARE(SVIDRowTexts(stat), QStringList{Root(0)});
    QCOMPARE(stat.AddressGroups(), 0);
    // Address 4 held the second group before the reset and must now open the first, with counts
    // starting afresh.
    stat.Count(4, 7, 1, -1);
    QCOMPARE(SVIDRowTexts(stat), QStringList{Root(1)} + Group(4, 0, 1, {}, {}, {}, 0, 0, 1));

    // Rows a loaded page put in place are shown as they are and not
    // counted into.
    StatRowList loaded(1);
    loaded[0].id = 1;
    loaded[0].SetName(QStringLiteral("SVID Bus"));
    stat.ReplaceRows(loaded);
    stat.Count(4, 7, 1, -1);
    // Neither a new address nor a repeated one may add a row until ResetRows is called.
    stat.Count(5, 1, 2, 0.8);
    StatRowList rows;
    QVERIFY(stat.Snapshot(&rows));
    QCOMPARE(int(rows.size()), 1);
    // A new run counts again.
    stat.ResetRows();
    stat.Count(5, 1, 2, 0.8);
    QCOMPARE(SVIDRowTexts(stat), QStringList{Root(1)} + Group(5, 0, 0, {"0.800V=1"}));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSVIDStat)
#include "TestSVIDStat.moc"
