// The SMBus family's transaction gatherer on its own: the packets it hands
// on (bytes, how they opened and ended, the transaction's counts, the error
// and the PEC verdict) and the statistics feed, for well-formed traffic and
// for what a damaged bus gives.

#include "SMBusNotation.h"
#include "TestSuites.h"

#include "protocol/smbus/core/SMBusTransaction.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Writes down what the gatherer hands on.
class RecordingSink : public SMBusTransaction::Sink
{
public:
    // Two lower case hex digits, then "!" when not acknowledged: A1 with a NACK is written "Aa1!".
    void CountAddress(quint8 byte, bool nack) override
    {
        events << QStringLiteral("A%1%2").arg(byte, 2, 16, QLatin1Char('0')).arg(nack ? "!" : "");
    }
    // The byte's value is dropped, so the statistics tests check how many data bytes are counted
    // and in what order, not which ones.
    void CountDataByte(quint8, bool nack) override
    {
        events << (nack ? QStringLiteral("d!") : QStringLiteral("d"));
    }
    void EndTransaction(int dataBytes) override { events << QStringLiteral("end%1").arg(dataBytes); }
    // The packet passed in is the gatherer itself, which goes on to collect the next one, so
    // everything is turned into text during the call. The text reads: bytes, opening, stop, write
    // and read counts, error, verdict, time, ASCII.
    void ClosePacket(const SMBusTransaction &p) override
    {
        QStringList bytes;
        for (int i = 0; i < p.Count(); ++i)
            bytes << QString::number(p.Byte(i), 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                         (p.Nack(i) ? QStringLiteral("!") : QString());
        // Packets of more than 8 bytes shrink to the first byte, the count and the last byte, so
        // 1024 bytes read "A1 ..1024 55".
        if (bytes.size() > 8)
            bytes = QStringList{bytes.first(), QStringLiteral("..%1").arg(p.Count()), bytes.last()};
        const char *verdict = p.PecVerdict() == SMBusTransaction::Pec::Pass   ? "pass"
                              : p.PecVerdict() == SMBusTransaction::Pec::Fail ? "fail"
                                                                              : "-";
        // Chained arg() calls also replace place markers inside text already put in. The ASCII
        // text can hold any printable characters from the bus, so it goes in last.
        packets << QStringLiteral("%1|%2|%3|W%4R%5|%6|%7|t%8|%9")
                       .arg(bytes.join(QLatin1Char(' ')))
                       .arg(p.OpenedByRepeatedStart() ? "Sr" : "S")
                       .arg(p.StopSeen() ? "P" : "-")
                       .arg(p.WriteCount())
                       .arg(p.ReadCount())
                       .arg(p.ErrorText().isEmpty() ? QStringLiteral("-") : p.ErrorText())
                       .arg(QLatin1String(verdict))
                       .arg(p.PacketTime())
                       .arg(p.AsciiText());
        // Lets the event list show where a packet closes in relation to the counts and the end of
        // the transaction.
        events << QStringLiteral("close");
    }

    QStringList packets;
    QStringList events;
};

// Record times run 1, 2, 3 and so on, so the "t" in an expected packet is the position of the
// start that opened it. The closing Flush hands on a packet that got no stop.
void Feed(SMBusTransaction &gatherer, const QVector<quint32> &records)
{
    quint64 time = 0;
    for (quint32 r : records)
        gatherer.Consume(r, ++time);
    gatherer.Flush();
}

} // namespace

// The gatherer calls the sink while it consumes records. Each test therefore feeds a bus text and
// then compares what the sink collected.
class TestSMBusTransaction : public QObject
{
    Q_OBJECT
private slots:
    void packets_data();
    void packets();
    void statisticsFeed_data();
    void statisticsFeed();
    void pecText_data();
    void pecText();
    void asciiTextCuts_data();
    void asciiTextCuts();
    void captureStartForgetsTheLastRun();
    void hostileRecordsNeverOverrun();
};

void TestSMBusTransaction::packets_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("packets");

    // W2R4 belongs to the whole transaction: 16 and 09 written, then 17, 10, 2E and F6 read,
    // address and PEC bytes included. The first packet has no verdict, as it ends in a repeated
    // start and not in a stop.
    QTest::newRow("read word with a good PEC")
        << "S 16 09 Sr 17 10 2E PEC P"
        << QStringList{"16 09|S|-|W2R0|-|-|t1|.", "17 10 2E F6|Sr|P|W2R4|-|pass|t4|..."};
    QTest::newRow("read word with a wrong PEC")
        << "S 16 09 Sr 17 10 2E F7 P"
        << QStringList{"16 09|S|-|W2R0|-|-|t1|.", "17 10 2E F7|Sr|P|W2R4|PEC|fail|t4|..."};
    QTest::newRow("write word: the check runs over one packet")
        << "S 16 09 10 2E PEC P" << QStringList{"16 09 10 2E B4|S|P|W5R0|-|pass|t1|...."};
    // The ASCII text leaves out the first byte, so a packet of one byte has none.
    QTest::newRow("a quick command has no verdict") << "S 16 P" << QStringList{"16|S|P|W1R0|-|-|t1|"};
    QTest::newRow("two bytes are checked") << "S 16 00 P" << QStringList{"16 00|S|P|W2R0|PEC|fail|t1|."};
    QTest::newRow("no stop: no verdict")
        << "S 16 09 Sr 17 10 2E F6"
        << QStringList{"16 09|S|-|W2R0|-|-|t1|.", "17 10 2E F6|Sr|-|W2R4|-|-|t4|..."};
    // Error and verdict are separate: the PEC byte is right and passes, yet the error bit alone
    // sets the error text.
    QTest::newRow("the instrument's error bit")
        << "S 16 09 10:e 2E PEC P" << QStringList{"16 09 10 2E B4|S|P|W5R0|PEC|pass|t1|...."};
    QTest::newRow("the error bit without a byte")
        << "S 16 E 09 P" << QStringList{"16 09|S|P|W2R0|PEC|fail|t1|."};
    QTest::newRow("the error bit on the stop")
        << "S 16 09 2E E+P" << QStringList{"16 09 2E|S|P|W3R0|PEC|fail|t1|.."};
    QTest::newRow("a start clears the counts, a repeated start keeps them")
        << "S A0 00 Sr A1 11 P S A0 05 P"
        << QStringList{"A0 00|S|-|W2R0|-|-|t1|.", "A1 11|Sr|P|W2R2|PEC|fail|t4|.",
                       "A0 05|S|P|W2R0|PEC|fail|t8|."};
    QTest::newRow("not acknowledged bytes") << "S 17! P" << QStringList{"17!|S|P|W0R1|-|-|t1|"};
    // Such a packet has time 0, as no start opened it. It counts as a read because the lowest bit
    // of its first byte, 55, is set.
    QTest::newRow("bytes before the first start wait for it")
        << "55 66 S A0 P" << QStringList{"55 66|S|-|W0R2|-|-|t0|f", "A0|S|P|W1R0|-|-|t3|"};
    QTest::newRow("a lone stop") << "P" << QStringList{};
    QTest::newRow("a stop outside a packet closes nothing")
        << "55 P 66 S A0 P" << QStringList{"55 66|S|-|W0R2|-|-|t0|f", "A0|S|P|W1R0|-|-|t4|"};
    QTest::newRow("a lone repeated start") << "Sr" << QStringList{};
    // The second repeated start finds no bytes to close, so no empty packet is handed on and the
    // time is that of the later one, record 4.
    QTest::newRow("a repeated start with no byte")
        << "S 16 Sr Sr 17 01 P" << QStringList{"16|S|-|W1R0|-|-|t1|", "17 01|Sr|P|W1R2|PEC|fail|t4|."};
    // A1 and 1023 more bytes make exactly 1024, the largest packet that can still end normally.
    QTest::newRow("1024 bytes are a packet")
        << "S A1 55x1023 P"
        << QStringList{"A1 ..1024 55|S|P|W0R1024|PEC|fail|t1|" + QString(1023, QLatin1Char('U'))};
    // 66 would be byte 1025. The packet closes with the Length error and no verdict, and 77, the
    // stop and 88 are ignored up to the start at record 1030.
    QTest::newRow("a byte beyond 1024: the packet is cut, the rest waits for a start")
        << "S A1 55x1023 66 77 P 88 S 16 01 P"
        << QStringList{"A1 ..1024 55|S|-|W0R1024|Length|-|t1|" + QString(1023, QLatin1Char('U')),
                       "16 01|S|P|W2R0|PEC|fail|t1030|."};
    // The counts begin again after a cut: W0R2 here, not W0R1026, although a repeated start
    // normally keeps them.
    QTest::newRow("a repeated start ends the drop")
        << "S A1 55x1023 66 77 Sr A1 01 P"
        << QStringList{"A1 ..1024 55|S|-|W0R1024|Length|-|t1|" + QString(1023, QLatin1Char('U')),
                       "A1 01|Sr|P|W0R2|PEC|fail|t1028|."};
}

void TestSMBusTransaction::packets()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, packets);
    RecordingSink sink;
    SMBusTransaction gatherer(sink);
    gatherer.Reset();
    Feed(gatherer, SMBusRecords(bus));
    QCOMPARE(sink.packets, packets);
}

void TestSMBusTransaction::statisticsFeed_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("events");
    // The end comes after the close and reports 2, the bytes 10 and 2E after the repeated address.
    // The 09 of the write part was reported as a data byte but is not in that number.
    QTest::newRow("read word") << "S 16 09 Sr 17 10 2E P"
                               << QStringList{"A16", "d", "close", "A17", "d", "d", "close", "end2"};
    QTest::newRow("not acknowledged address and data")
        << "S A1! 00! P" << QStringList{"Aa1!", "d!", "close", "end1"};
    QTest::newRow("a quick command ends with no data") << "S 18 P" << QStringList{"A18", "close", "end0"};
    QTest::newRow("no stop, no end") << "S 18 01" << QStringList{"A18", "d", "close"};
    // The cut also ends the transaction for the statistics: 66 and 77 give no data events, and the
    // stop after them gives no end.
    QTest::newRow("a cut packet's rest is not counted")
        << "S A1 55x1023 66 77 P"
        << (QStringList{"Aa1"} + QVector<QString>(1023, "d").toList() + QStringList{"close"});
}

void TestSMBusTransaction::statisticsFeed()
{
    QFETCH(QString, bus);
    QFETCH(QStringList, events);
    RecordingSink sink;
    SMBusTransaction gatherer(sink);
    Feed(gatherer, SMBusRecords(bus));
    QCOMPARE(sink.events, events);
}

// The star stands for a missing acknowledge and "(Error)" for a failed check, each on its own. No
// verdict looks the same as a pass.
void TestSMBusTransaction::pecText_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<bool>("nack");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("text");
    QTest::newRow("good") << 0xF6 << false << int(SMBusTransaction::Pec::Pass) << "F6";
    QTest::newRow("no verdict") << 0x0A << false << int(SMBusTransaction::Pec::NoVerdict) << "0A";
    QTest::newRow("failed") << 0xF7 << false << int(SMBusTransaction::Pec::Fail) << "F7 (Error)";
    QTest::newRow("not acknowledged, failed")
        << 0xF7 << true << int(SMBusTransaction::Pec::Fail) << "F7* (Error)";
    QTest::newRow("not acknowledged") << 0x00 << true << int(SMBusTransaction::Pec::Pass) << "00*";
}

void TestSMBusTransaction::pecText()
{
    QFETCH(int, byte);
    QFETCH(bool, nack);
    QFETCH(int, verdict);
    QFETCH(QString, text);
    QCOMPARE(SMBusTransaction::PecText(quint8(byte), nack, SMBusTransaction::Pec(verdict)), text);
}

void TestSMBusTransaction::asciiTextCuts_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("text");
    // The literal is split in two because a hex escape takes every hex digit that follows: "\x7FC"
    // would be read as one character.
    QTest::newRow("all") << 0 << 0
                         << "AB\x7F"
                            "C";
    QTest::newRow("from the second") << 1 << 0 << "B.C";
    QTest::newRow("without the last") << 0 << 1 << "AB.";
    // Starting at 3 leaves just "C", and cutting one character from the end takes that too.
    QTest::newRow("nothing left") << 3 << 1 << "";
    QTest::newRow("past the end") << 9 << 0 << "";
    QTest::newRow("cut beyond all") << 0 << 9 << "";
}

void TestSMBusTransaction::asciiTextCuts()
{
    QFETCH(int, from);
    QFETCH(int, cut);
    QFETCH(QString, text);
    // Replaces the recording with one call of AsciiText using the row's arguments, made while the
    // packet is being handed on.
    class Last : public RecordingSink
    {
    public:
        void ClosePacket(const SMBusTransaction &p) override { ascii = p.AsciiText(from, cut); }
        int from = 0, cut = 0;
        QString ascii;
    } sink;
    sink.from = from;
    sink.cut = cut;
    SMBusTransaction gatherer(sink);
    Feed(gatherer, SMBusRecords("S A0 41 42 7F 43 P"));
    // The table holds the raw 7F; the gatherer shows such an unprintable byte as a dot, so the
    // expected text is changed to match.
    QCOMPARE(sink.ascii, QString(text).replace(QChar(0x7F), QLatin1Char('.')));
}

// The last run leaves the gatherer dropping bytes after a cut. If Reset kept that state, 16 and 01
// would vanish; a kept start time or kept counts would show in place of t0 and W2R0.
void TestSMBusTransaction::captureStartForgetsTheLastRun()
{
    RecordingSink sink;
    SMBusTransaction gatherer(sink);
    // A run that ends inside a cut packet and inside a transaction.
    for (quint32 r : SMBusRecords("S A1 55x1023 66"))
        gatherer.Consume(r, 1);
    gatherer.Flush();
    gatherer.Reset();
    sink.packets.clear();
    Feed(gatherer, SMBusRecords("16 01 P"));
    // Nothing of the last run: bytes before a start are gathered afresh.
    QCOMPARE(sink.packets, QStringList{"16 01|S|-|W2R0|-|-|t0|."});
}

void TestSMBusTransaction::hostileRecordsNeverOverrun()
{
    // A fixed seed gives the same records on every run, so a failure can be repeated.
    QRandomGenerator random(4801);
    RecordingSink sink;
    SMBusTransaction gatherer(sink);
    for (int round = 0; round < 50; ++round) {
        gatherer.Reset();
        for (int i = 0; i < 5000; ++i) {
            // Mostly bytes, so packets grow long; every event bit at random.
            quint32 r = random.generate() & 0x3FFF;
            // Nine records in ten lose their start, repeated start and stop bits. The others keep
            // whatever came up, including combinations such as a start and a stop in one record.
            if (random.bounded(100) < 90)
                r &= ~(SMBusTransaction::kStartBit | SMBusTransaction::kRepeatedStartBit |
                       SMBusTransaction::kStopBit);
            gatherer.Consume(r, quint64(i));
        }
        gatherer.Flush();
    }
    // No packet is compared with an expected text; the check is that the gatherer gets through all
    // the rounds and still hands packets on.
    QVERIFY(!sink.packets.isEmpty());
}

LUMIDEX_TEST_APPLESS_MAIN(TestSMBusTransaction)
#include "TestSMBusTransaction.moc"
