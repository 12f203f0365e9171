// A protocol-analyzer page set to Modbus in the main window capturing the
// stand-in's traffic: the configuration block the device gets, a row per
// request and response whose cells are what the description says (the
// check the stand-in appended included), and statistics that agree. The
// run's evidence is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "instrument/PaModbusFrames.h"
#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace MODBUSLayout;

namespace {
using BusCaptureEvidence::Hex;

struct Frame
{
    bool rx = false;
    std::vector<uint8_t> bytes; // without the CRC
    bool parity = false;
};

QString HexText(const std::vector<uint8_t> &bytes, size_t from, size_t to)
{
    QString text;
    for (size_t i = from; i < to; ++i)
        text += Hex(bytes[i]) + QLatin1Char(' ');
    return text;
}

// Request and response pairs of 2 to 14 bytes before the CRC, a parity
// error now and then, and a short fragment; a long idle and a last request
// let every frame before it leave during the run.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1700);
    QStringList frames{QStringLiteral("tx 01 03 00 00 00 0A"), QStringLiteral("rx 01 03 02 00 2A")};
    reading->append({false, {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, false});
    reading->append({true, {0x01, 0x03, 0x02, 0x00, 0x2A}, false});
    for (int i = 0; i < 200; ++i) {
        Frame frame;
        frame.rx = i % 2 == 1;
        QStringList tokens{frame.rx ? QStringLiteral("rx") : QStringLiteral("tx")};
        for (int n = 2 + random.bounded(13); n > 0; --n) {
            const quint8 b = quint8(random.bounded(256));
            frame.bytes.push_back(b);
            QString token = Hex(b);
            if (random.bounded(60) == 0) {
                frame.parity = true;
                token += QStringLiteral(":p");
            }
            tokens << token;
        }
        reading->append(frame);
        frames << tokens.join(QLatin1Char(' '));
    }
    frames << QStringLiteral("idle=20000 tx 01 01 00 00 00 01");
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestMODBUSCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        const QString traffic =
            QStringLiteral("seed 26\npa-blocks 4-4096\npa-modbus M mode=rtu rate=9600 frames=\"%1\" gap=60-200\n")
                .arg(Frames(&reading));
        QString error;
        const auto prepare = [](PASubWindow *page) {
            auto *param = static_cast<cMODBUSParam *>(page->ProtocolModule()->Param());
            param->SetBaudRate(9600);
        };
        BusWindowRun run;
        PASubWindow *page =
            run.Capture(standIn, &slot, kReportedId, traffic, reading.size(), &error, 320, prepare);
        QVERIFY2(page, qPrintable(error));

        // The device got the block with command 1: the line's bytes, 10 samples a bit.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(' '),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {139, 10}, {142, 5}, {145, 4}, {147, 2}, {185, 0x20}}).toHex(' '));

        PADataModel *model = page->DataModel();
        int requestBytes = 0;
        int responseBytes = 0;
        int requests = 0;
        int responses = 0;
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &frame = reading[i];
            std::vector<uint8_t> all = frame.bytes;
            const uint16_t crc = PaModbusFrames::Crc16(frame.bytes);
            all.push_back(uint8_t(crc & 0xFF));
            all.push_back(uint8_t(crc >> 8));
            (frame.rx ? responseBytes : requestBytes) += int(all.size());
            ++(frame.rx ? responses : requests);
            const qint64 record = 1 + i; // after the page's note
            const PAReportRecord row = model->CopyRecord(record);
            QCOMPARE(model->DisplayText(record, 1), frame.rx ? QStringLiteral("Rx(RTU)") : QStringLiteral("Tx(RTU)"));
            QCOMPARE(row.values[AddressField].toString(), Hex(all[0]));
            QCOMPARE(row.values[FunctionField].toString(), Hex(all[1]));
            // A read response's third byte is its byte count.
            const int data = frame.rx && frame.bytes.size() > 2 && ResponseHasByteCount(all[1]) ? 3 : 2;
            QCOMPARE(row.values[ByteCountField].toString(), data == 3 ? Hex(all[2]) : QString());
            QCOMPARE(row.values[DataField].toString(), HexText(all, data, all.size() - 2));
            QCOMPARE(row.values[CheckField].toString(), HexText(all, all.size() - 2, all.size()));
            QCOMPARE(row.values[InformationField].toString(),
                     frame.parity ? QStringLiteral("Parity Error") : QString());
            QCOMPARE(int(row.flags), frame.parity ? 7 : frame.rx ? 3 : 2);
        }
        QCOMPARE(model->CopyRecord(1).values[DataField].toString(), QStringLiteral("00 00 00 0A "));
        QCOMPARE(model->CopyRecord(1).values[CheckField].toString(), QStringLiteral("C5 CD "));
        requestBytes += 8; // the last request

        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), 6);
        QCOMPARE(stats[0].bytes, requestBytes);
        QCOMPARE(stats[3].bytes, responseBytes);
        QCOMPARE(stats[0].transactions, requests + 1);
        QCOMPARE(stats[3].transactions, responses);
        QVERIFY(responses > 0);

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines = BusCaptureEvidence::Keep(
            standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), QStringLiteral("pa-modbus-packets"), traffic,
            &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        QVERIFY2(lines.value(2).contains("Tx(RTU)") && lines.value(2).contains("C5 CD"),
                 lines.value(2).constData());
    }
};

LUMIDEX_TEST_MAIN(TestMODBUSCapture)
#include "TestMODBUSCapture.moc"
