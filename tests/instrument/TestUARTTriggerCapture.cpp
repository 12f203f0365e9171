// Captures with a UART trigger at the stand-in: the program's block of a
// UART record, sent as the controller sends it, triggers on the character
// the tokens name (its place told by the traffic's own layout of its
// characters) where the instrument's bit clock, restarted at the
// character's start edge, takes it; a block the instrument cannot judge
// runs untriggered with the reason told.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/core/UARTTriggerRecord.h"

#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using namespace UARTTriggerLayout;

namespace {

constexpr quint64 kRate = 100000000;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
constexpr int kTx = 3;
constexpr int kRx = 4;

struct Row
{
    QString line; // the uart line's format keys
    QString frames;
    UARTTrigOptions options;
    bool hasEvent = false;
    UARTTrigEvent event;
    // Where it triggers: character or break `at` of the traffic, at the
    // sample point of its first stop bit (parity: of its parity bit); -1
    // nowhere.
    int at = -1;
    bool atParity = false;
    int rxByte = -1; // a block byte 9 of its own
    int dataBitsByte = -1;
    QString cause;
};

UARTTrigEvent Words(bool rx, std::initializer_list<quint16> words)
{
    UARTTrigEvent e;
    e.rx = rx;
    e.count = int(words.size());
    int k = 0;
    for (quint16 w : words) {
        e.values[k] = w;
        e.masks[k++] = 0x00FF;
    }
    return e;
}

// The record the dialog would store: the row's options and event 0, and a
// program of state 0 firing on event 0 when the row has an event.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    UARTTriggerRecord::WriteOptions(record, row.options);
    WriteU32(Bytes(record) + kTxChannel, kTx);
    WriteU32(Bytes(record) + kRxChannel, kRx);
    if (row.hasEvent) {
        UARTTriggerRecord::WriteEvent(record, 0, row.event);
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    QByteArray block = UARTTriggerRecord::BuildBlock(record, false);
    if (row.rxByte >= 0)
        block[9] = char(row.rxByte);
    if (row.dataBitsByte >= 0)
        block[145] = char(row.dataBitsByte);
    return block;
}

QString Traffic(const Row &row)
{
    return QStringLiteral("seed 56\nuart TERM channel=%1 rx=%2 start=300000 gap=3-9 %3 frames=\"%4\"\n")
        .arg(kTx)
        .arg(kRx)
        .arg(row.line)
        .arg(row.frames);
}

} // namespace

class TestUARTTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheCharactersSay_data();
    void triggersWhereTheCharactersSay();
    void controlTellsTheCharacters();

private:
    StandInControl m_standIn;
};

void TestUARTTriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

void TestUARTTriggerCapture::triggersWhereTheCharactersSay_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("Rx \"AT\" at 115,200 bit/s") << 0;
    QTest::newRow("a break with bypass 2") << 1;
    QTest::newRow("a parity error") << 2;
    QTest::newRow("9 bits, idle low, 2 stop bits, Tx words") << 3;
    QTest::newRow("an unsaved record's block") << 4;
    QTest::newRow("Rx channel byte 255") << 5;
    QTest::newRow("data-bits index 13") << 6;
}

void TestUARTTriggerCapture::triggersWhereTheCharactersSay()
{
    QFETCH(int, row);
    std::vector<Row> rows(7);
    for (Row &r : rows)
        r.options.bitRate = 115200, r.options.dataBits = 4, r.line = "baud=115200";
    // Tx carries "AT" first: the event is Rx's.
    rows[0].frames = "41 54; rx 41 41 54 0D";
    rows[0].hasEvent = true;
    rows[0].event = Words(true, {0x41, 0x54});
    rows[0].at = 4;
    rows[0].cause = "state 0 at";
    // "AT" right after the break and after a first one: the one two words
    // after the break.
    rows[1].frames = "rx 41 54; rx brk 41 54 41 54";
    rows[1].hasEvent = true;
    rows[1].event = Words(true, {0x41, 0x54});
    rows[1].event.bypassOn = true;
    rows[1].event.bypass = 2;
    rows[1].at = 6;
    rows[1].cause = "state 0 at";
    rows[2].line = "baud=115200 parity=even";
    rows[2].frames = "41 42; 43:p 44";
    rows[2].options.parity = 2;
    rows[2].options.parityError = true;
    rows[2].at = 2;
    rows[2].atParity = true;
    rows[2].cause = "parity error at";
    rows[3].line = "baud=57600 bits=9 stop=2 idle=low";
    rows[3].frames = "1FF 100; rx 1FF 101; 1FF 101";
    rows[3].options.bitRate = 57600;
    rows[3].options.dataBits = 5;
    rows[3].options.stopBits = 2;
    rows[3].options.idleLow = true;
    rows[3].hasEvent = true;
    rows[3].event = Words(false, {0x1FF, 0x101});
    rows[3].event.masks[0] = rows[3].event.masks[1] = 0x1FF;
    rows[3].at = 5;
    rows[3].cause = "state 0 at";
    rows[4].frames = "41";
    rows[4].options.bitRate = 0;
    rows[4].options.startFrame = true;
    rows[4].cause = "untriggered: the UART trigger block has a zero bit time";
    rows[5].frames = "41";
    rows[5].options.startFrame = true;
    rows[5].rxByte = 255;
    rows[5].cause = "untriggered: the UART trigger block names no Rx channel";
    rows[6].frames = "41";
    rows[6].options.startFrame = true;
    rows[6].dataBitsByte = 13;
    rows[6].cause = "untriggered: the UART trigger block has data-bits index 13";
    const Row &r = rows[size_t(row)];

    QVERIFY(m_standIn.setTraffic(Traffic(r)));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1620, &sample, &cause));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    if (r.at < 0) {
        QCOMPARE(sample, kArmed);
        QVERIFY2(m_standIn.lastError().contains(r.cause.mid(QString("untriggered: ").size())),
                 qPrintable(m_standIn.lastError()));
        return;
    }
    const QMap<QString, QString> c = m_standIn.frameFields("TERM", kRate, r.at);
    QVERIFY(!c.isEmpty());
    // The instrument's bit clock from the character's start edge: whole
    // samples per bit, each bit read half a bit in.
    const quint64 bit = (kRate + r.options.bitRate / 2) / r.options.bitRate;
    const quint64 half = (kRate + r.options.bitRate) / (2 * r.options.bitRate);
    const int dataBits = r.options.dataBits + 4;
    const int parityBits = r.options.parity ? 1 : 0;
    const quint64 read = c.value("start").toULongLong() + bit * quint64(1 + dataBits + (r.atParity ? 0 : parityBits)) + half;
    QCOMPARE(sample, read);
    // ... which lies in the wire's bit the tokens put there.
    const quint64 from = (r.atParity ? c.value("data") : parityBits ? c.value("parity") : c.value("data")).toULongLong();
    const quint64 to = (r.atParity ? c.value("parity") : c.value("end")).toULongLong();
    QVERIFY2(sample > from && sample < to, qPrintable(QString("%1 not in %2-%3").arg(sample).arg(from).arg(to)));
}

void TestUARTTriggerCapture::controlTellsTheCharacters()
{
    QVERIFY(m_standIn.setTraffic(
        "seed 56\nuart TERM channel=3 rx=4 baud=100000 start=1000 parity=odd frames=\"41 rx 42:p; rx brk\"\n"));
    const QMap<QString, QString> first = m_standIn.frameFields("TERM", kRate, 0);
    QCOMPARE(first.value("line"), QString("tx"));
    QCOMPARE(first.value("value"), QString::number(0x41));
    QCOMPARE(first.value("start"), QString("1000"));
    QCOMPARE(first.value("data"), QString::number(1000 + 9 * 1000));
    QCOMPARE(first.value("parity"), QString::number(1000 + 10 * 1000));
    QCOMPARE(first.value("end"), QString::number(1000 + 11 * 1000));
    const QMap<QString, QString> second = m_standIn.frameFields("TERM", kRate, 1);
    QCOMPARE(second.value("line"), QString("rx"));
    QCOMPARE(second.value("start"), QString::number(1000 + 11 * 1000));
    const QMap<QString, QString> brk = m_standIn.frameFields("TERM", kRate, 2);
    QCOMPARE(brk.value("break"), QString("1"));
    QVERIFY(m_standIn.frameFields("TERM", kRate, 3).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
    // A break's active level lasts a character and one bit more.
    QCOMPARE(brk.value("data").toULongLong() - brk.value("start").toULongLong(), quint64(12 * 1000));
}

LUMIDEX_TEST_MAIN(TestUARTTriggerCapture)
#include "TestUARTTriggerCapture.moc"
