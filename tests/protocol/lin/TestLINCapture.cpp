// A protocol-analyzer page set to LIN capturing the stand-in's traffic: the
// configuration block the device gets, frame rows that carry exactly the
// frames of the description (status rows and annotations of the errors it
// asks for) and statistics that agree. The run's evidence is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"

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
    reading->rows << StatusRow("CheckSum error");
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

// The stand-in's records of one frame's tokens as "B" (the break), "HH"
// (a valid byte), "HH!N" (with status N) and ">" (the end of frame, on the
// last byte's record or alone), blank-separated; "n=<count>" for long ones.
QString Rendered(const QString &tokens, int format, quint64 seed)
{
    PaLINFrames frames;
    std::vector<PaToken> run;
    for (const QString &text : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        PaToken token;
        const std::string t = text.toStdString();
        if (frames.IsMarker(t)) {
            token.kind = PaToken::Kind::Marker;
            token.marker = t;
        } else if (!frames.ParseBusToken(t, &token)) {
            token.value = text.left(2).toUInt(nullptr, 16);
            token.errorCode = text.mid(4).toInt();
        }
        run.push_back(token);
    }
    std::vector<uint8_t> config(kConfigSize, 0);
    config[138] = uint8_t(format);
    PaRenderContext context;
    context.seed = seed;
    context.config = &config;
    std::vector<PaBusRecord> records;
    frames.Render(run, context, records);
    if (records.size() > 40)
        return QStringLiteral("n=%1").arg(records.size());
    QStringList out;
    for (const PaBusRecord &r : records) {
        if (r.data & PaLINFrames::kBreak)
            out << QStringLiteral("B");
        if (r.data & PaLINFrames::kValid) {
            QString byte = Hex(quint8(r.data));
            if (const int code = int((r.data >> PaLINFrames::kCodeShift) & 7))
                byte += QStringLiteral("!%1").arg(code);
            out << byte;
        }
        if (r.data & PaLINFrames::kEnd)
            out << QStringLiteral(">");
    }
    return out.join(QLatin1Char(' '));
}

QString Cell(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

class TestLINCapture : public QObject
{
    Q_OBJECT
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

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
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(standIn, &slot, kReportedId, traffic,
                                                                        reading.rows.size(), &error, 320, prepare);
        QVERIFY2(page, qPrintable(error));

        // The device got the LIN block with command 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(' '),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {138, 0x7E}, {139, 10}, {142, 5}, {185, 0x20}})
                     .toHex(' '));

        PADataModel *model = page->DataModel();
        // Rows 0 and 1 are the page's notes, the last its stop note.
        QCOMPARE(model->RecordCount(), qint64(3 + reading.rows.size()));
        qint64 previous = -1;
        for (int i = 0; i < reading.rows.size(); ++i) {
            const Row &expected = reading.rows[i];
            const qint64 record = 2 + i;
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

        QVERIFY2(BusCaptureEvidence::Keep(standIn, page.get(), slot, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                          QStringLiteral("pa-lin-packets"), traffic, &error),
                 qPrintable(error));
        QVERIFY2(BusCaptureEvidence::ReopenedExportsTheSame(page.get(), slot, kReportedId,
                                                            QStringLiteral(LUMIDEX_SCREENS_DIR),
                                                            QStringLiteral("pa-lin-packets"), &error),
                 qPrintable(error));
        QFile csv(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-lin-packets.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\r');
        const QByteArray first = lines.value(3);
        QVERIFY2(first.contains("17 (97)") && first.contains("[Raw Data]") && first.contains("41 42") &&
                     first.contains("AB"),
                 first.constData());
        QVERIFY2(lines.value(5).contains("CheckSum error"), lines.value(5).constData());
        QVERIFY2(lines.value(7).contains("SYNC error"), lines.value(7).constData());
    }

    void configurationBlockIsJudged_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("why"); // empty: accepted

        QTest::newRow("as the module builds it") << 138 << 0x7E << "";
        QTest::newRow("all options") << 138 << 0xFE << "";
        QTest::newRow("channel 64") << 8 << 64 << "channel 64";
        QTest::newRow("format without its fixed bits") << 138 << 0x20 << "fixed bits";
        QTest::newRow("no samples per bit") << 139 << 0 << "samples per bit 0";
        QTest::newRow("another engine") << 185 << 0x40 << "not 32";
    }

    void configurationBlockIsJudged()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, why);
        std::vector<uint8_t> block(kConfigSize, 0);
        block[138] = 0x3E;
        block[139] = 10;
        block[142] = 5;
        block[185] = 0x20;
        block[size_t(offset)] = uint8_t(value);
        PaLINFrames frames;
        std::string reason;
        QCOMPARE(frames.JudgeConfigBlock(block, &reason), why.isEmpty());
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
    }

    void renderedFrames_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<int>("format"); // byte 138 of the block
        QTest::addColumn<QString>("records");

        QTest::newRow("V1.3, classic") << "17 41 42" << 0x1E << "B 55 97 41 42 7C >";
        QTest::newRow("V2.2, enhanced: the byte past the checksum") << "17 41 42" << 0x7E << "B 55 97 41 42 E4 FF >";
        QTest::newRow("no data") << "3C" << 0x1E << "B 55 3C FF >";
        QTest::newRow("header without response") << "17 HEADER" << 0x7E << "B 55 97 >";
        QTest::newRow("sync error") << "17 41 BADSYNC" << 0x1E << "B 00!1 97 41 BE >";
        QTest::newRow("parity error, enhanced over the sent PID") << "17 41 BADPARITY" << 0x5E << "B 55 57!2 41 67 >";
        QTest::newRow("checksum error") << "17 41 42 BADSUM" << 0x1E << "B 55 97 41 42 83!3 >";
        QTest::newRow("stop-bit error on the last data byte") << "17 41 42 BADSTOP" << 0x1E << "B 55 97 41 42!4 7C >";
        QTest::newRow("stop-bit error on a header") << "17 HEADER BADSTOP" << 0x1E << "B 55 97!4 >";
        QTest::newRow("status on a byte") << "17:e2 41:e4" << 0x1E << "B 55 97!2 41!4 BE >";
        QTest::newRow("no end") << "17 41 NOEND" << 0x1E << "B 55 97 41 BE";
        QTest::newRow("2000 bytes without end") << "17 00x2000 NOEND" << 0x1E << "n=2004";
        QTest::newRow("only the identifier's 6 bits") << "D7" << 0x1E << "B 55 97 FF >";
    }

    void renderedFrames()
    {
        QFETCH(QString, tokens);
        QFETCH(int, format);
        QFETCH(QString, records);
        // Either seed: the end of frame on the last byte or alone reads the same.
        QCOMPARE(Rendered(tokens, format, 1), records);
        QCOMPARE(Rendered(tokens, format, 2), records);
    }

    void busArithmetic()
    {
        // The PIDs and checksums the stand-in sends, from the bus's rules.
        QCOMPARE(int(PaLINFrames::Pid(0x17)), 0x97);
        QCOMPARE(int(PaLINFrames::Pid(0x3C)), 0x3C);
        QCOMPARE(int(PaLINFrames::Pid(0x3D)), 0x7D);
        QCOMPARE(int(PaLINFrames::Pid(0x00)), 0x80);
        QCOMPARE(int(PaLINFrames::Checksum({0x41, 0x42})), 0x7C);
        QCOMPARE(int(PaLINFrames::Checksum({0x97, 0x41, 0x42})), 0xE4);
        QCOMPARE(int(PaLINFrames::Checksum({0xFF, 0xFF})), 0x00);
        QCOMPARE(int(PaLINFrames::Checksum({})), 0xFF);
    }
};

LUMIDEX_TEST_MAIN(TestLINCapture)
#include "TestLINCapture.moc"
