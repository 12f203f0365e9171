// A protocol-analyzer page set to USB 1.1 in the main window capturing the
// stand-in's traffic: the configuration block the device gets, packet rows
// that carry exactly the packets of the description (a SETUP transaction,
// error rows among them) and statistics that agree. The run's evidence is
// kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "instrument/PaUSB11Frames.h"
#include "protocol/usb11/core/USB11Layout.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace USB11Layout;

namespace {
using BusCaptureEvidence::Hex;

// What a packet of the description shows, read from the description alone.
struct Packet
{
    // The module's row code, which is not the PID byte: PID 77 has the code InvalidPidCode.
    int code = 0;
    quint8 pid = 0;
    // Address and endpoint stay invalid variants for packets that carry none, so the comparison
    // also proves that such a row leaves these cells unset.
    QVariant address;
    QVariant endpoint;
    QByteArray data;
    QString error;
    QString information;
    // Expected share of the statistics' byte count: 2 for a token, the data length plus 2 for a
    // data packet, 0 for a handshake.
    int bytesAfterPid = 0;
};

// Mirrors the bit order, bit 0 to bit 7 and so on: 0x10 becomes 0x08. The CRC texts show their
// bits in this mirrored order.
quint8 Reverse8(quint8 b)
{
    quint8 r = 0;
    for (int i = 0; i < 8; ++i)
        r |= quint8(((b >> i) & 1) << (7 - i));
    return r;
}

Packet Token(int code, quint8 pid, int a, int e)
{
    Packet p;
    p.code = code;
    p.pid = pid;
    p.address = a;
    p.endpoint = e;
    // The 16 bits after the PID hold the address in bits 0 to 6, the endpoint in bits 7 to 10 and
    // the CRC-5 in bits 11 to 15. Address 5 with endpoint 7 gives 0x385.
    const quint32 bits = quint32(a) | (quint32(e) << 7);
    const quint8 crc = PaUSB11Frames::Crc5(bits);
    const quint8 high = quint8((bits | (quint32(crc) << 11)) >> 8);
    // The high byte has the CRC in its top five bits. Mirrored, they land in the low five, and the
    // mask drops the endpoint bits above them: a high byte of 0x10 reads as CRC5:08.
    p.information = QString::asprintf("CRC5:%02X", Reverse8(high) & 0x1F);
    p.bytesAfterPid = 2;
    return p;
}

// With bad set the CRC is inverted as a whole: data and length stay as they are, and the row is
// expected to show the inverted CRC next to the CRC-16 error.
Packet Data(int code, quint8 pid, const QByteArray &bytes, const QString &request, bool bad)
{
    Packet p;
    p.code = code;
    p.pid = pid;
    p.data = bytes;
    std::vector<uint8_t> v(bytes.begin(), bytes.end());
    quint16 crc = PaUSB11Frames::Crc16(v);
    if (bad)
        crc = quint16(~crc);
    // Each CRC byte is mirrored on its own and the low byte comes first: for 0x94DD, DD turns into
    // BB and 94 into 29, which reads CRC16:BB29.
    p.information = QString::asprintf("CRC16:%04X", (Reverse8(quint8(crc)) << 8) | Reverse8(quint8(crc >> 8))) + request;
    p.error = bad ? QStringLiteral("CRC-16") : QString();
    p.bytesAfterPid = bytes.size() + 2;
    return p;
}

Packet Handshake(int code, quint8 pid)
{
    Packet p;
    p.code = code;
    p.pid = pid;
    return p;
}

// Builds the traffic text and its reading side by side. Frame i of the text must stay packet i of
// the reading, since rows are compared by position, so a frame added to one needs its counterpart
// in the other. The result is 7 fixed packets and 200 rounds of three, 607 in all.
QString Frames(QVector<Packet> *reading)
{
    // The length is given because the request holds zero bytes; without it the array would end
    // after 80 06.
    const QByteArray request("\x80\x06\x00\x01\x00\x00\x40\x00", 8);
    QStringList frames{"SOF 123", "SETUP 0 0", "DATA0 80 06 00 01 00 00 40 00", "ACK", "77 01:e1",
                       "DATA1 01 02 BADCRC", "NACK"};
    Packet sof;
    sof.code = SofCode;
    sof.pid = kSofPid;
    const quint32 frameBits = 123;
    const quint8 sofHigh = quint8((frameBits | (quint32(PaUSB11Frames::Crc5(frameBits)) << 11)) >> 8);
    sof.information = QString::asprintf("Frame No.:123;CRC5:%02X", Reverse8(sofHigh) & 0x1F);
    sof.bytesAfterPid = 2;
    reading->append(sof);
    reading->append(Token(SetupCode, kSetupPid, 0, 0));
    reading->append(Data(Data0Code, kData0Pid, request, QStringLiteral(";GetDescriptor"), false));
    reading->append(Handshake(AckCode, kAckPid));
    Packet invalid;
    invalid.code = InvalidPidCode;
    invalid.pid = 0x77;
    invalid.error = QStringLiteral("PID");
    invalid.bytesAfterPid = 1;
    reading->append(invalid);
    reading->append(Data(Data1Code, kData1Pid, QByteArray("\x01\x02", 2), QString(), true));
    reading->append(Handshake(NackCode, kNackPid));

    // A fixed seed repeats the same addresses, endpoints and data on each run, so a failing packet
    // number can be looked up again.
    QRandomGenerator random(1760);
    for (int i = 0; i < 200; ++i) {
        const int a = random.bounded(128);
        const int e = random.bounded(16);
        const bool in = random.bounded(2) == 1;
        frames << QStringLiteral("%1 %2 %3").arg(in ? "IN" : "OUT").arg(a).arg(e);
        reading->append(Token(in ? InCode : OutCode, in ? kInPid : kOutPid, a, e));
        QByteArray bytes;
        QStringList tokens{i % 2 ? QStringLiteral("DATA1") : QStringLiteral("DATA0")};
        // Draws a length of 0 to 16, so a data packet may consist of PID and CRC alone.
        for (int n = random.bounded(17); n > 0; --n) {
            const quint8 b = quint8(random.bounded(256));
            bytes.append(char(b));
            tokens << Hex(b);
        }
        frames << tokens.join(QLatin1Char(' '));
        reading->append(Data(i % 2 ? Data1Code : Data0Code, i % 2 ? kData1Pid : kData0Pid, bytes, QString(), false));
        frames << QStringLiteral("ACK");
        reading->append(Handshake(AckCode, kAckPid));
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestUSB11Evidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedPackets()
    {
        QVector<Packet> reading;
        // Frames fills the reading here, before its size is passed to Capture.
        const QString traffic =
            QStringLiteral("seed 26\npa-blocks 4-4096\npa-usb11 U rate=12000000 frames=\"%1\" gap=2-40\n")
                .arg(Frames(&reading));
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, reading.size(), &error);
        QVERIFY2(page, qPrintable(error));

        // The device got the USB 1.1 configuration block with command 1.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize,
                                               {{8, 0}, {9, 1}, {137, 133}, {138, 67}, {139, 3}, {140, 64}}));

        // Row 0 is the page's note; then one row per packet.
        PADataModel *model = page->DataModel();
        QMap<int, QPair<int, int>> perPid; // PID byte: packets, bytes after the PID
        // PIDs in the order of their first packet, which is the expected order of the statistics
        // rows; the map alone would sort them by value.
        QList<int> order;
        for (int i = 0; i < reading.size(); ++i) {
            const Packet &p = reading[i];
            const qint64 record = i + 1;
            const PAReportRecord row = model->CopyRecord(record);
            const QString where = QStringLiteral("packet %1").arg(i);
            QVERIFY2(row.values[PidField].toInt() == p.code, qPrintable(where));
            QCOMPARE(model->DisplayText(record, 1), ProtocolModule_CodeName(page->ProtocolModule(), p.code));
            QCOMPARE(row.values[AddressField], p.address);
            QCOMPARE(row.values[EndpointField], p.endpoint);
            // One byte stands ahead of the packet's data in this cell and is skipped.
            QCOMPARE(row.values[DataField].toByteArray().mid(1), p.data);
            QCOMPARE(row.values[ErrorField].toString(), p.error);
            QCOMPARE(row.values[InformationField].toString(), p.information);
            QCOMPARE(int(row.flags), p.error.isEmpty() ? 15 : 0);
            // Has to be asked before the lines below, because perPid[p.pid] creates the entry.
            if (!perPid.contains(p.pid))
                order << p.pid;
            perPid[p.pid].first += 1;
            // Packets with an error count too: the DATA1 with the bad CRC adds 4 bytes and the
            // invalid PID adds 1.
            perPid[p.pid].second += p.bytesAfterPid;
        }

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("USB1.1"));
        QCOMPARE(int(stats[0].secondId), perPid.size());
        QCOMPARE(int(stats.size()), 1 + order.size());
        for (int i = 0; i < order.size(); ++i) {
            const PTC_STAT &row = stats[size_t(i + 1)];
            QCOMPARE(row.value, order[i]);
            QCOMPARE(row.transactions, perPid[order[i]].first);
            QCOMPARE(row.bytes, perPid[order[i]].second);
        }

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-usb11-packets"), traffic, &error,
                                     BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        const QByteArray data0 = lines.value(4);
        QVERIFY2(data0.contains("DATA0(Data)") && data0.contains("[Raw Data]") &&
                     data0.contains("80 06 00 01 00 00 40 00") && data0.contains("CRC16:BB29;GetDescriptor"),
                 data0.constData());
        QVERIFY2(lines.value(6).contains("Invalid PID!!") && lines.value(6).contains("PID"),
                 lines.value(6).constData());
    }
};

LUMIDEX_TEST_MAIN(TestUSB11Evidence)
#include "TestUSB11Evidence.moc"
