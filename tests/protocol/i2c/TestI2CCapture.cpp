// A protocol-analyzer page set to I2C in the main window capturing the
// stand-in's traffic: the configuration block the device gets, rows that
// carry exactly the bus content of the description, and statistics that
// agree with it. The run's evidence (description, exports, statistics,
// calls, the screen) is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/i2c/core/I2CLayout.h"

#include <QMap>
#include <QRandomGenerator>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>

using namespace I2CLayout;

namespace {
using BusCaptureEvidence::Hex;
using BusCaptureEvidence::Printable;

// One transaction as the description says it: the address byte, whether it
// is acknowledged, the data bytes and how it began.
struct Transaction
{
    quint8 addressByte = 0;
    bool nack = false;
    QByteArray data;
    bool repeated = false;
};

// A few hundred mixed packets: writes of one to four bytes, NACKed reads,
// register reads (a write, a repeated start and a read).
QString Frames(QVector<Transaction> *reading)
{
    QRandomGenerator random(1600);
    QStringList frames{QStringLiteral("S A0 10 55 P")};
    reading->append({0xA0, false, QByteArray("\x10\x55", 2), false});
    for (int i = 0; i < 300; ++i) {
        const quint8 address = quint8(0x10 + random.bounded(0x60)) << 1;
        const int kind = random.bounded(3);
        QByteArray data;
        for (int n = 1 + random.bounded(4); n > 0; --n)
            data.append(char(random.bounded(256)));
        QStringList tokens{QStringLiteral("S"), Hex(address)};
        if (kind == 1) {
            tokens.last() = Hex(address | 1) + QLatin1Char('!');
            reading->append({quint8(address | 1), true, QByteArray(), false});
        } else {
            for (char c : data)
                tokens << Hex(quint8(c));
            reading->append({address, false, data, false});
            if (kind == 2) {
                tokens << QStringLiteral("Sr") << Hex(address | 1) << Hex(quint8(data[0] ^ 0x5A));
                reading->append({quint8(address | 1), false, QByteArray(1, char(data[0] ^ 0x5A)), true});
            }
        }
        tokens << QStringLiteral("P");
        frames << tokens.join(QLatin1Char(' '));
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestI2CCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    // On a page that fills the screen the Hide Items dock shows the I2C
    // panel whole, and after a capture the navigator shows each address's
    // name whole ("7 bit Address 50h", not "7 bit Addr...").
    void hideItemsAndNavigatorShowWhole()
    {
        const QString traffic = QStringLiteral("seed 3\npa-i2c BUS rate=100000 frames=\"S A0 10 55 P; S 91! P\" gap=2-40\n");
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, 2, &error);
        QVERIFY2(page, qPrintable(error));
        page->on_ShowHiteItems(true);
        QCoreApplication::processEvents();
        QWidget *panel = page->FilterPanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY2(panel->width() >= panel->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 of %2 pixels").arg(panel->width()).arg(panel->sizeHint().width())));
        QTreeWidget *tree = page->NavTree();
        page->on_ShowNavigator(true);
        tree->expandAll();
        QCoreApplication::processEvents();
        int names = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QString name = (*it)->text(0);
            const int end = tree->header()->sectionViewportPosition(0) + tree->header()->sectionSize(0);
            const int room = end - tree->visualItemRect(*it).left() -
                             2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            QVERIFY2(tree->fontMetrics().horizontalAdvance(name) <= room,
                     qPrintable(QStringLiteral("%1: %2 pixels").arg(name).arg(room)));
            names += name.contains(QLatin1String("Address")) ? 1 : 0;
        }
        QVERIFY(names >= 2);
    }

    void pageRowsCarryTheDescribedBus()
    {
        QVector<Transaction> reading;
        const QString traffic = QStringLiteral("seed 21\npa-blocks 4-4096\npa-i2c BUS rate=100000 frames=\"%1\" gap=2-40\n")
                                    .arg(Frames(&reading));
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, reading.size(), &error);
        QVERIFY2(page, qPrintable(error));

        // The device got the I2C configuration block with command 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {137, 0x20}}));

        // Row 0 is the page's note (an attached instrument, no demo mode's);
        // then one row per transaction.
        PADataModel *model = page->DataModel();
        QCOMPARE(model->DisplayText(0, model->NoteField() + 1), QStringLiteral("*** Capture Started"));
        QCOMPARE(model->RecordCount(), qint64(reading.size() + 2));
        QMap<int, QPair<int, int>> perAddress; // address: transactions, data bytes
        for (int i = 0; i < reading.size(); ++i) {
            const Transaction &t = reading[i];
            const qint64 record = i + 1;
            const QString where = QStringLiteral("row %1").arg(i);
            QCOMPARE(model->DisplayText(record, 1), t.repeated ? QStringLiteral("Repeat Start") : QStringLiteral("Start"));
            QCOMPARE(model->DisplayText(record, 2),
                     QStringLiteral("%1").arg(t.addressByte >> 1, 2, 16, QLatin1Char(' ')).toUpper());
            QCOMPARE(model->DisplayText(record, 3), (t.addressByte & 1) ? QStringLiteral("Rd") : QStringLiteral("Wr"));
            QCOMPARE(model->DisplayText(record, 5), Printable(t.data));
            QCOMPARE(model->DisplayText(record, 6), QStringLiteral(" "));
            const PAReportRecord row = model->CopyRecord(record);
            QVERIFY2(((row.values[RwField].toInt() & kAddressNackFlag) != 0) == t.nack, qPrintable(where));
            const QByteArray pair = row.values[DataField].toByteArray();
            QCOMPARE(pair.isEmpty() ? QByteArray() : pair.mid(1, t.data.size()), t.data);
            QPair<int, int> &count = perAddress[t.addressByte >> 1];
            count.first += 1;
            count.second += t.data.size();
        }

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats[0].secondId), perAddress.size());
        for (const PTC_STAT &row : stats) {
            if (row.id != 2)
                continue;
            QVERIFY(perAddress.contains(row.value));
            QCOMPARE(row.transactions, perAddress[row.value].first);
            QCOMPARE(row.bytes, perAddress[row.value].second);
        }

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-i2c-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // The export of S A0 10 55 P, as the page writes it.
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("=\"Start\",=\"50\",=\"Wr\","), first.constData());
        QVERIFY2(first.contains("[Raw Data]") && first.contains("10 55"), first.constData());
        QVERIFY2(first.contains("=\".U\",=\" \""), first.constData());
    }
};

LUMIDEX_TEST_MAIN(TestI2CCapture)
#include "TestI2CCapture.moc"
