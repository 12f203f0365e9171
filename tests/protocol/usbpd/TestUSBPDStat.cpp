// The USB PD statistics: a row per message name in the order the names
// first appear, each counting its messages and, in its "Data" row, the data
// objects and extended bytes of them.

#include "TestSuites.h"

#include "protocol/usbpd/core/cUSBPDStat.h"

#include <QtTest>

namespace {
// The names the rows are made with: a few known codes, "Reserved" for the
// rest, as the module's code names read.
QString USBPDStatName(int code)
{
    switch (code) {
    case 17:
        return QStringLiteral("GoodCRC");
    case 49:
        return QStringLiteral("Source_Capabilities");
    case 50:
        return QStringLiteral("Request");
    case 81:
        return QStringLiteral("Source_Capabilities_Extended");
    default:
        return QStringLiteral("Reserved");
    }
}

// The statistics after a script: "m<code>" a message, "d<bytes>" its data.
// The rows read "name key count [count of data / bytes]" below the root's
// "USB PD rows".
QString USBPDStatAfter(const QString &script)
{
    cUSBPDStat stat(nullptr, &USBPDStatName);
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int n = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('m')))
            stat.CountMessage(n);
        else
            stat.CountData(n);
    }
    const StatRowList rows = stat.Rows();
    QStringList out;
    for (const PTC_STAT &row : rows) {
        if (row.id == 1) {
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(row.Name())
                       .arg(row.secondId)
                       .arg(row.transactions)
                       .arg(row.bytes);
            continue;
        }
        QString text =
            QStringLiteral("%1:%2 %3 %4").arg(row.id).arg(row.Name()).arg(row.value).arg(row.transactions);
        for (const PTC_STAT &child : row.children)
            text += QStringLiteral(" [%1:%2 %3/%4]")
                        .arg(child.id)
                        .arg(child.Name())
                        .arg(child.transactions)
                        .arg(child.bytes);
        out << text;
    }
    return out.join(QLatin1String(" | "));
}
} // namespace

class TestUSBPDStat : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void resetEmptiesTheRows();
};

void TestUSBPDStat::counts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("rows");

    QTest::newRow("nothing") << ""
                             << "USB PD 0 -1 -1";
    QTest::newRow("data before any message") << "d4 d1"
                                             << "USB PD 0 -1 -1";
    QTest::newRow("three PDOs") << "m49 d4 d4 d4"
                                << "USB PD 1 -1 -1 | 2:Source_Capabilities 49 1 [3:Data 3/12]";
    QTest::newRow("rows in first order") << "m49 d4 m17 m50 d4 m17 m49 d4"
                                         << "USB PD 3 -1 -1 | 2:Source_Capabilities 49 2 [3:Data 2/8] | "
                                            "2:GoodCRC 17 2 [3:Data 0/0] | 2:Request 50 1 [3:Data 1/4]";
    QTest::newRow("two reserved codes share a row") << "m16 d4 m30 m49 m100 d1 d1"
                                                    << "USB PD 2 -1 -1 | 2:Reserved 16 3 [3:Data 3/6] | "
                                                       "2:Source_Capabilities 49 1 [3:Data 0/0]";
    QTest::newRow("extended bytes") << "m81 d1 d1 d1"
                                    << "USB PD 1 -1 -1 | 2:Source_Capabilities_Extended 81 1 [3:Data 3/3]";
}

void TestUSBPDStat::counts()
{
    QFETCH(QString, script);
    QFETCH(QString, rows);
    QCOMPARE(USBPDStatAfter(script), rows);
}

void TestUSBPDStat::resetEmptiesTheRows()
{
    cUSBPDStat stat(nullptr, &USBPDStatName);
    stat.CountMessage(16);
    stat.CountData(4);
    stat.ResetRows();
    // After the reset a code seen before makes its row anew, and data goes
    // nowhere before it.
    stat.CountData(4);
    stat.CountMessage(30);
    const StatRowList rows = stat.Rows();
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].secondId, qint16(1));
    QCOMPARE(rows[1].value, 30);
    QCOMPARE(rows[1].transactions, 1);
    QCOMPARE(rows[1].children.front().transactions, 0);
}

LUMIDEX_TEST_APPLESS_MAIN(TestUSBPDStat)
#include "TestUSBPDStat.moc"
