// Captures with a PROFIBUS trigger at the stand-in: the program's block of
// a PROFIBUS record, sent as the controller sends it, triggers where the
// telegrams' characters end (told by the traffic's own layout of its
// tokens) and the documented rules put it; a block the instrument cannot
// judge runs untriggered with the reason told; a line of malformed tokens
// is a line error.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/profibus/core/ProfiBusTriggerRecord.h"

#include <QtTest>

#include <cstring>

using namespace ClauseArea;
using namespace ProfiBusTriggerRecord;

namespace {

constexpr quint64 kRate = 100000000;
// The sample a capture reports when nothing triggered it, so a test for an untriggered run
// compares with this and not with 0.
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;
// Used by both Block and Traffic: the trigger has to watch the channel the telegrams are sent on.
constexpr int kLineChannel = 5;

// Builds an event from (index, byte) pairs, where a listed byte is compared in full and an
// unlisted header byte keeps its mask as it was. Header index 0 is DA, 1 SA, 2 FC, packed from the
// lowest byte up: {1, 01} and {2, 6D} add 6D0100h to the values and FFFF00h to the masks, so DA is
// not compared.
ProfiBusTrigEvent Event(int type, std::vector<std::pair<int, quint8>> headers, int offset, bool fixed,
                        std::vector<std::pair<int, quint8>> units = {})
{
    ProfiBusTrigEvent e;
    e.type = quint8(type);
    e.delimiter = ProfiBusTrigEvent::DelimiterOf(type);
    e.headerCount = quint8(ProfiBusTrigEvent::HeaderCountOf(type));
    for (const auto &h : headers) {
        e.headerValues |= quint64(h.second) << (8 * h.first);
        e.headerMasks |= quint64(0xFF) << (8 * h.first);
    }
    e.dataOffset = quint8(offset);
    e.fixedOffset = fixed;
    for (const auto &u : units) {
        e.data[u.first] = u.second;
        e.dataMask[u.first] = 0xFF;
        // The count is the highest index plus one, not the number of pairs: units 0 and 2 give 3,
        // in whichever order they are listed.
        e.dataCount = quint8(std::max<int>(e.dataCount, u.first + 1));
    }
    return e;
}

struct Row
{
    QString telegrams;
    quint8 frameChoices = 0;
    quint8 errorChoices = 0;
    ProfiBusTrigEvent event;
    bool program = false;
    quint32 bitRate = 500000;
    // Where it triggers: the end of a character of a telegram the stand-in
    // tells ("data2": data unit 2's; "start": the telegram's first sample).
    int telegram = -1;
    // A name that frameFields knows, or "data" with a unit number counted from 0, which the test
    // takes apart itself.
    QString field;
    // Only the beginning of the cause; the text goes on after "at".
    QString cause;
};

// The record the dialog would store: the row's choices, and with an event
// a program of state 0 firing on event 0.
QByteArray Block(const Row &row)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    ProfiBusTrigOptions options;
    options.frameChoices = row.frameChoices;
    options.errorChoices = row.errorChoices;
    options.bitRate = row.bitRate;
    WriteOptions(record, options);
    WriteU32(Bytes(record) + ProfiBusTriggerRecord::kChannel, kLineChannel);
    WriteEvent(record, 0, row.event);
    if (row.program) {
        quint8 *area = Bytes(record) + kArea;
        ClauseCaptureRun::FireOnEventZero(area);
    }
    return BuildBlock(record, false);
}

// The rate here is fixed at 500000 whatever the row's bitRate says, so a row can give the block a
// wrong bit rate while the line stays good.
QString Traffic(const QString &telegrams)
{
    return QStringLiteral("seed 56\nprofibus DP channel=%1 rate=500000 start=300000 gap=0-20 frames=\"%2\"\n")
        .arg(kLineChannel)
        .arg(telegrams);
}

} // namespace

class TestProfiBusTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheTelegramsSay_data();
    void triggersWhereTheTelegramsSay();
    void blocksItCannotJudgeRunUntriggered_data();
    void blocksItCannotJudgeRunUntriggered();
    void controlTellsTheCharacterEnds();
    void malformedLinesAreLineErrors_data();
    void malformedLinesAreLineErrors();

private:
    StandInControl m_standIn;
};

void TestProfiBusTriggerCapture::init()
{
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
}

void TestProfiBusTriggerCapture::triggersWhereTheTelegramsSay_data()
{
    // The number is an index into the `rows` vector of the test function. The two lists must keep
    // the same order, and a ninth entry needs the vector made larger as well.
    QTest::addColumn<int>("row");
    QTest::newRow("SD2 to DA 03 with data unit 2 at a fixed offset") << 0;
    QTest::newRow("the same pattern at any offset from 2") << 1;
    QTest::newRow("SD error") << 2;
    QTest::newRow("a byte sent with a parity error") << 3;
    QTest::newRow("odd parity checked on an even line") << 4;
    QTest::newRow("check sequence error") << 5;
    QTest::newRow("SD1 header bytes") << 6;
    QTest::newRow("end of telegram after a short acknowledge") << 7;
}

void TestProfiBusTriggerCapture::triggersWhereTheTelegramsSay()
{
    QFETCH(int, row);
    std::vector<Row> rows(8);
    // DA 05 has 44 at data unit 2, DA 03 first at 3, then at 2.
    const QString sd2 =
        "SD2 05 01 6C 3C 3E 11 22 44; SD2 03 01 6C 3C 3E 11 22 33 44; SD2 03 01 6C 3C 3E 11 22 44 55";
    rows[0].telegrams = sd2;
    // Telegram 0 has 44 at unit 2 but the wrong DA, telegram 1 the right DA but 44 at unit 3.
    // Telegram 2 is the first to meet both conditions.
    rows[0].event = Event(ProfiBusTrigEvent::Sd2, {{0, 0x03}}, 2, true, {{0, 0x44}});
    rows[0].program = true;
    rows[0].telegram = 2;
    rows[0].field = "data2";
    rows[0].cause = "state 0 at";
    rows[1] = rows[0];
    // With the offset free from 2 upwards, unit 3 of telegram 1 now counts, one telegram earlier
    // than in row 0.
    rows[1].event.fixedOffset = false;
    rows[1].telegram = 1;
    rows[1].field = "data3";
    rows[2].telegrams = "SD1 03 01 6D; SD1 03 01 6D BADSD; SD1 04 01 6D";
    rows[2].errorChoices = kSdError;
    rows[2].telegram = 1;
    rows[2].field = "sd";
    rows[2].cause = "SD error at";
    rows[3].telegrams = "SD1 03 01 6D; SD1 03:p 01 6D";
    rows[3].errorChoices = kParityError;
    rows[3].telegram = 1;
    rows[3].field = "da";
    rows[3].cause = "parity error at";
    rows[4].telegrams = "SD1 03 01 6D; SD1 03 01 6D";
    // The telegrams are sound. PROFIBUS characters carry even parity, so an odd check already
    // fails at the first one, the SD of telegram 0.
    rows[4].errorChoices = kParityError | kOddParity;
    rows[4].telegram = 0;
    rows[4].field = "sd";
    rows[4].cause = "parity error at";
    rows[5].telegrams = "SD3 03 01 6C 01 02 03 04 05 06 07 08; SD3 03 01 6C 01 02 03 04 05 06 07 08 BADFCS";
    rows[5].errorChoices = kChecksumError;
    rows[5].telegram = 1;
    rows[5].field = "fcs";
    rows[5].cause = "check sequence error at";
    rows[6].telegrams = "SD1 03 02 6D; SD2 03 01 6D 3C 3E; SD1 03 01 6D";
    // Telegram 0 fails on SA 02, and telegram 1 has the right SA and FC behind an SD2 delimiter.
    // Telegram 2 matches, and FC is the last byte compared, so the trigger sits at its end.
    rows[6].event = Event(ProfiBusTrigEvent::Sd1, {{1, 0x01}, {2, 0x6D}}, 0, false);
    rows[6].program = true;
    rows[6].telegram = 2;
    rows[6].field = "fc";
    rows[6].cause = "state 0 at";
    rows[7].telegrams = "SC; SD1 03 01 6D";
    rows[7].frameChoices = kEndOfFrame;
    rows[7].telegram = 0;
    rows[7].field = "end";
    rows[7].cause = "end of telegram at";
    const Row &r = rows[size_t(row)];

    QVERIFY2(m_standIn.setTraffic(Traffic(r.telegrams)), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(r), 1720, &sample, &cause));
    QVERIFY2(cause.startsWith(r.cause), qPrintable(cause));
    const QMap<QString, QString> fields = m_standIn.frameFields("DP", kRate, r.telegram);
    // "data2" becomes entry 2 of the comma-separated ends. A unit the telegram does not have gives
    // an empty string, which the next check catches.
    const QString end = r.field.startsWith("data")
                            ? fields.value("data").split(',').value(r.field.mid(4).toInt())
                            : fields.value(r.field);
    // A field the telegram lacks is told as "0". Without this check a misspelt or absent field
    // would turn into sample 0 and be compared as if it were a position.
    QVERIFY2(!end.isEmpty() && end != "0", qPrintable(r.field));
    QCOMPARE(sample, end.toULongLong());
}

void TestProfiBusTriggerCapture::blocksItCannotJudgeRunUntriggered_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("at"); // a block byte set to `value`, -1 none
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("bitRate");
    QTest::addColumn<QString>("why");
    QTest::newRow("another size") << 398 << -1 << 0 << 500000u << "block has 398 bytes";
    QTest::newRow("no channel") << 399 << 8 << 255 << 500000u
                                << "PROFIBUS trigger block names no channel (byte 8 is 255)";
    // The message tells channel 104 for a stored byte of 100, so the expected text is not the
    // byte's own value.
    QTest::newRow("beyond the traffic's channels")
        << 399 << 8 << 100 << 500000u << "PROFIBUS trigger block names channel 104, beyond";
    // Never stored by a dialog: no bit rate, so no bit time.
    QTest::newRow("zero bit time") << 399 << -1 << 0 << 0u << "PROFIBUS trigger block has a zero bit time";
    QTest::newRow("seven header bytes")
        << 399 << 146 << 7 << 500000u
        << "PROFIBUS trigger block event 0 compares 7 header bytes, more than 5";
    // Events lie 32 bytes apart, so event 3's unit count is at 158 + 96 = 254. Block writes event
    // 0 only, which shows that the check also covers events the row never filled in.
    QTest::newRow("nine data units") << 399 << 32 * 3 + 158 << 9 << 500000u
                                     << "PROFIBUS trigger block event 3 compares 9 data units, more than 8";
}

void TestProfiBusTriggerCapture::blocksItCannotJudgeRunUntriggered()
{
    QFETCH(int, size);
    QFETCH(int, at);
    QFETCH(int, value);
    QFETCH(quint32, bitRate);
    QFETCH(QString, why);
    Row row;
    // Gives the block a start of telegram to trigger on, so that ending at kArmed means the block
    // was turned down and not that nothing matched.
    row.frameChoices = kStartOfFrame;
    row.bitRate = bitRate;
    QByteArray block = Block(row);
    // Resizing comes before the byte is changed, so `at` must lie inside the final size.
    block.resize(size);
    if (at >= 0)
        block[at] = char(value);
    QVERIFY(m_standIn.setTraffic(Traffic("SC; SD1 03 01 6D")));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, block, 1720, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered: ") && cause.contains(why), qPrintable(cause));
    // The reason has to arrive in both places, the capture's cause and the control's last error.
    QVERIFY2(m_standIn.lastError().contains(why), qPrintable(m_standIn.lastError()));
}

void TestProfiBusTriggerCapture::controlTellsTheCharacterEnds()
{
    const QString traffic = Traffic("SD2 03 01 6C 3C 3E 11 22; SC");
    QVERIFY(m_standIn.setTraffic(traffic));
    TrafficDescription description;
    std::string error;
    QVERIFY(TrafficDescription::Parse(traffic.toStdString(), &description, &error));
    TrafficGenerator generator;
    QVERIFY(generator.Setup(description, kRate, &error));
    // A reference into the generator's own data, with `characters` holding the end sample of each
    // character in the order sent.
    const PaProfiBusTelegramBits &sent = generator.ProfiBusTelegrams("DP")->at(0);
    // SD LE LEr SD DA SA FC DSAP SSAP DU DU FCS ED, 11 bits each.
    QCOMPARE(sent.characters.size(), size_t(13));
    const QMap<QString, QString> first = m_standIn.frameFields("DP", kRate, 0);
    QCOMPARE(first.value("start").toULongLong(), sent.start);
    // 100000000 / 500000 is 200 samples a bit, so SD ends 2200 samples after the start. This
    // figure is worked out apart from the generator's character list.
    QCOMPARE(first.value("sd").toULongLong(), sent.start + 11 * 200);
    QCOMPARE(first.value("ler").toULongLong(), sent.characters[2]);
    QCOMPARE(first.value("da").toULongLong(), sent.characters[4]);
    QCOMPARE(first.value("ssap").toULongLong(), sent.characters[8]);
    // DSAP and SSAP are not among the data ends, so unit 0 is the first byte after them. The
    // "data2" of the trigger rows counts the same way.
    QCOMPARE(first.value("data"), QStringLiteral("%1,%2").arg(sent.characters[9]).arg(sent.characters[10]));
    QCOMPARE(first.value("fcs").toULongLong(), sent.characters[11]);
    QCOMPARE(first.value("ed").toULongLong(), sent.end);
    const QMap<QString, QString> sc = m_standIn.frameFields("DP", kRate, 1);
    QCOMPARE(sc.value("sd").toULongLong(), sc.value("end").toULongLong());
    // A short acknowledge has no DA; this pins the "0" that the trigger test takes to mean an
    // absent field.
    QCOMPARE(sc.value("da"), QString("0"));
    // 33 idle bits at least come before each telegram.
    QVERIFY(sc.value("start").toULongLong() >= sent.end + 33 * 200);
    // Asking past the last telegram or for an unknown line name gives an empty map, not a
    // neighbour's values.
    QVERIFY(m_standIn.frameFields("DP", kRate, 2).isEmpty());
    QVERIFY(m_standIn.frameFields("OTHER", kRate, 0).isEmpty());
}

void TestProfiBusTriggerCapture::malformedLinesAreLineErrors_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("error");
    // The expected error is a fragment looked for in the message, not its full wording.
    QTest::newRow("a record's error code") << "SD1 03 01 6D:e2"
                                           << "record form";
    QTest::newRow("a raw record") << "SD1 03 01 raw=5"
                                  << "record form";
    QTest::newRow("a parity mark on a kind") << "SD1:p 03 01 6D"
                                             << "record form";
    QTest::newRow("an unknown token") << "SD1 03 zz 6D"
                                      << "unknown frame token";
    QTest::newRow("two telegrams in a frame") << "SD1 03 01 6D SC"
                                              << "one telegram";
    QTest::newRow("an empty frame") << "SD1 03 01 6D;;SC"
                                    << "empty frame";
    QTest::newRow("a long byte") << "SD1 103 01 6D"
                                 << "unknown frame token";
}

void TestProfiBusTriggerCapture::malformedLinesAreLineErrors()
{
    QFETCH(QString, frames);
    QFETCH(QString, error);
    QVERIFY(!m_standIn.setTraffic(Traffic(frames)));
    QVERIFY2(m_standIn.lastError().contains(error), qPrintable(m_standIn.lastError()));
    // The message must also name the traffic line it is about, here DP.
    QVERIFY(m_standIn.lastError().contains("DP"));
    // Bytes before a kind are sent as they stand: an unknown delimiter.
    QVERIFY(m_standIn.setTraffic(Traffic("33 01 02; SD1 03 01 6D")));
}

LUMIDEX_TEST_MAIN(TestProfiBusTriggerCapture)
#include "TestProfiBusTriggerCapture.moc"
