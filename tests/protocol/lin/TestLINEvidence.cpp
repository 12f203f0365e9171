// A protocol-analyzer page set to LIN in the main window capturing the
// stand-in's traffic: the configuration block the device gets, frame rows
// that carry exactly the frames of the description (status rows and
// annotations of the errors it asks for) and statistics that agree. The
// run's evidence is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "instrument/PaLINFrames.h"
#include "protocol/lin/core/LINLayout.h"
#include "protocol/lin/core/cLINParam.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace LINLayout;

namespace {
using BusCaptureEvidence::Hex;

// A row of the page as a reading of the description gives it.
struct Row
{
    QString id;
    QByteArray data;
    QByteArray checksum;
    QString ascii;
    QString information;
};

struct Reading
{
    QVector<Row> rows;
    QMap<int, QPair<int, int>> perPid; // frames, bytes after the PID
    QList<int> order;

    void Count(quint8 pid, int bytes)
    {
        if (!perPid.contains(pid))
            order << pid;
        perPid[pid].first += 1;
        perPid[pid].second += bytes;
    }
};

QString IdText(quint8 pid)
{
    return QString::asprintf("%02x (%02x)", pid & 0x3F, pid);
}

Row StatusRow(const char *text)
{
    Row row;
    row.information = QString::fromLatin1(text);
    return row;
}

// The row of a frame under the enhanced checksum (over the PID and the
// data); BADSUM complements it. V2.2 drops the byte the instrument sends
// past the checksum, so the row shows the data and the checksum.
Row Frame(quint8 pid, const QByteArray &data, bool badSum)
{
    Row row;
    row.id = IdText(pid);
    row.data = data;
    std::vector<uint8_t> summed{pid};
    summed.insert(summed.end(), data.begin(), data.end());
    quint8 checksum = PaLINFrames::Checksum(summed);
    if (badSum)
        checksum = quint8(~checksum);
    row.checksum = QByteArray(1, char(checksum));
    row.ascii = BusCaptureEvidence::Printable(data);
    return row;
}

QString Frames(Reading *reading)
{
    QStringList frames;
    const quint8 pid17 = PaLINFrames::Pid(0x17);
    frames << QStringLiteral("17 41 42");
    reading->rows << Frame(pid17, "AB", false);
    reading->Count(pid17, 3);
    frames << QStringLiteral("3C 01 02 03 04 05 06 07 08");
    reading->rows << Frame(0x3C, QByteArray::fromHex("0102030405060708"), false);
    reading->Count(0x3C, 9);
    // The errors the stand-in sends on request.
    frames << QStringLiteral("17 41 42 BADSUM");
    reading->rows << Frame(pid17, "AB", true);
    reading->rows.last().information = QStringLiteral("CheckSum error");
    reading->Count(pid17, 3);
    frames << QStringLiteral("20 10 BADSYNC");
    reading->rows << StatusRow("SYNC error");
    reading->rows << Frame(PaLINFrames::Pid(0x20), QByteArray("\x10", 1), false);
    reading->Count(PaLINFrames::Pid(0x20), 2);
    const quint8 flipped = PaLINFrames::Pid(0x21) ^ 0xC0;
    frames << QStringLiteral("21 33 BADPARITY");
    reading->rows << Frame(flipped, "3", false);
    reading->rows.last().information = QStringLiteral("[%1:Parity error]").arg(flipped, 2, 16, QLatin1Char('0'));
    reading->Count(flipped, 2);
    frames << QStringLiteral("22 41:e4 42");
    reading->rows << Frame(PaLINFrames::Pid(0x22), "AB", false);
    reading->rows.last().information = QStringLiteral("[41:Stop bit error]");
    reading->Count(PaLINFrames::Pid(0x22), 3);
    // A header without response gives no V2.2 row; its frame is counted.
    frames << QStringLiteral("23 HEADER");
    reading->Count(PaLINFrames::Pid(0x23), 0);

    QRandomGenerator random(1680);
    for (int i = 0; i < 200; ++i) {
        const quint8 id = quint8(random.bounded(64));
        QStringList tokens{Hex(id)};
        QByteArray data;
        for (int n = random.bounded(9); n > 0; --n) {
            const quint8 b = quint8(random.bounded(256));
            data.append(char(b));
            tokens << Hex(b);
        }
        frames << tokens.join(QLatin1Char(' '));
        const quint8 pid = PaLINFrames::Pid(id);
        reading->rows << Frame(pid, data, false);
        reading->Count(pid, data.size() + 1);
    }
    return frames.join(QStringLiteral("; "));
}

QString Cell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

class TestLINEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedFrames()
    {
        Reading reading;
        const QString traffic =
            QStringLiteral("seed 26\npa-blocks 4-4096\npa-lin L rate=19200 frames=\"%1\" gap=20-200\n")
                .arg(Frames(&reading));
        QString error;
        // As the settings page confirms them: V2.2 (the default), the
        // enhanced checksum, 19200 baud sampled ten times a bit.
        const auto prepare = [](PASubWindow *page) {
            auto *param = static_cast<cLINParam *>(page->ProtocolModule()->Param());
            param->SetField(kChecksumOffset, 1);
            param->SetBaudRate(19200);
        };
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic,
                                                                        reading.rows.size(), &error, 320, prepare);
        QVERIFY2(page, qPrintable(error));

        // The device got the LIN block with command 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(' '),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {138, 0x7E}, {139, 10}, {142, 5}, {185, 0x20}})
                     .toHex(' '));

        PADataModel *model = page->DataModel();
        // Row 0 is the page's note, the last its stop note.
        QCOMPARE(model->RecordCount(), qint64(2 + reading.rows.size()));
        qint64 previous = -1;
        for (int i = 0; i < reading.rows.size(); ++i) {
            const Row &expected = reading.rows[i];
            const qint64 record = 1 + i;
            const PAReportRecord row = model->CopyRecord(record);
            const QString where = QStringLiteral("row %1").arg(i);
            QVERIFY2(row.time >= previous, qPrintable(where));
            previous = row.time;
            QCOMPARE(Cell(row.values[IdField]), expected.id);
            QCOMPARE(row.values[DataField].toByteArray().mid(1), expected.data);
            QCOMPARE(row.values[ChecksumField].toByteArray().mid(1), expected.checksum);
            QCOMPARE(Cell(row.values[AsciiField]), expected.ascii);
            QCOMPARE(Cell(row.values[InformationField]), expected.information);
            QCOMPARE(int(row.flags), 15);
        }

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), reading.order.size());
        for (int i = 0; i < reading.order.size(); ++i) {
            const PTC_STAT &row = stats[size_t(i)];
            const int pid = reading.order[i];
            QCOMPARE(row.Name(), QString::asprintf("ID: %04X", pid));
            QCOMPARE(row.value, pid);
            QCOMPARE(row.transactions, reading.perPid[pid].first);
            QCOMPARE(int(row.children.size()), 1);
            QCOMPARE(row.children[0].Name(), QStringLiteral("Data Cnt"));
            QCOMPARE(row.children[0].transactions, reading.perPid[pid].second);
        }

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-lin-packets"), traffic, &error,
                                     BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray first = lines.value(2);
        QVERIFY2(first.contains("17 (97)") && first.contains("[Raw Data]") && first.contains("41 42") &&
                     first.contains("AB"),
                 first.constData());
        QVERIFY2(lines.value(4).contains("CheckSum error"), lines.value(4).constData());
        QVERIFY2(lines.value(5).contains("SYNC error"), lines.value(5).constData());
    }
};

LUMIDEX_TEST_MAIN(TestLINEvidence)
#include "TestLINEvidence.moc"
