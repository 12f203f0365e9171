// The stand-in's SVID traffic read by the module: what a description says
// is what the rows show, whatever the seeded encoding (a mark alone or on
// its byte, the bits the decoder does not read) and the chunks the run is
// cut into; the malformed frames a test asks for, hostile words, the
// stand-in's judgement of the block the module sends, and the packet
// trigger of that block marking the transactions its event agrees with.

#include "ProtocolBusFixture.h"
#include "SVIDNotation.h"
#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/svid/core/SVIDLayout.h"
#include "protocol/svid/core/cSVIDParam.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

using namespace SVIDLayout;

namespace {
constexpr quint64 kSampleRate = 200000000;

// Returns an empty array when the parser refuses the text, and passes the reason on only if the
// caller gave an error pointer. Callers therefore check for empty words first, so that a bad
// description is not mistaken for a decoder that shows no rows. The default config is kConfigSize
// zero bytes; the packet trigger test passes a block built by the module instead.
QByteArray StandInWords(const QString &lines, quint64 seed = 1780, QString *error = nullptr,
                        const std::vector<uint8_t> &config = std::vector<uint8_t>(kConfigSize, 0))
{
    TrafficDescription description;
    std::string why;
    const std::string text = "seed " + std::to_string(seed) + "\n" + lines.toStdString() + "\n";
    if (!TrafficDescription::Parse(text, &description, &why)) {
        if (error)
            *error = QString::fromStdString(why);
        return {};
    }
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("svid"), 0, kSampleRate, kLineBit, config);
    const std::vector<uint8_t> words = stream.ReadAll(1 << 22);
    // This constructor copies the bytes, so the result stays valid after the local vector is gone.
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(words.size()));
}

// The frames stand between double quotes in the result, so they must not contain one. They must
// not contain a percent sign with a digit either: the second arg call replaces the lowest numbered
// marker it finds, and that could then be one inside the frames.
QString Line(const QString &frames, int repeat = 1)
{
    return QStringLiteral("pa-svid VR rate=25000000 frames=\"%1\" gap=20-200 repeat=%2")
        .arg(frames)
        .arg(repeat);
}

// Appends the whole list n times in order, so a list of two rows with n = 3 gives six. An n of
// zero or less gives an empty list.
QStringList Times(int n, const QStringList &rows)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out += rows;
    return out;
}
} // namespace

class TestSVIDStandInTraffic : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the encoder is in place by the
    // time a config block is built.
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }

    // An expected row is a list of column=text fields, then a bar and a hex number. Columns
    // without text are left out, which is why a Length row has only 2 and 5. In a token such as
    // v1.07.05.2.02 the parts are the address, command, master payload, acknowledge and slave
    // payload, shown in columns 0, 1, 2, 4 and 3.
    void rowsReadAsDescribed_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("rows");
        const QString decay = QStringLiteral("0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2|2");
        // The VID scale is state that lasts from one transaction to the next. 61h is 97, so at 5
        // mV it reads 0.25 + 96 * 0.005 = 0.730 V, and after the VR12.5 answer 0.50 + 96 * 0.01 =
        // 1.46 V. The second repeat starts with the new scale still set, so only the first of the
        // six rows shows 0.730 V.
        QTest::newRow("SetVID-Decay, then 10 mV decoding after the Protocol ID")
            << Line("S 11 B0 81 00 00 P; S v1.07.05.2.02 P; S 11 B0 81 00 00 P", 2)
            << QStringList{decay,
                           "0=1 1=GetReg(07) 2=Protocol ID(05) 3=VR12.5 (02) 4=2|3",
                           "0=1 1=SetVID-Decay(03) 2=1.46V (61) 3=00 4=2|2",
                           "0=1 1=SetVID-Decay(03) 2=1.46V (61) 3=00 4=2|2",
                           "0=1 1=GetReg(07) 2=Protocol ID(05) 3=VR12.5 (02) 4=2|3",
                           "0=1 1=SetVID-Decay(03) 2=1.46V (61) 3=00 4=2|2"};
        // VID 0 reads as 0.000 V and does not follow the 5 mV formula, which would give 0.245 V.
        // The last two rows show that the acknowledge matters to the number after the bar: SetPS
        // ends in f when acknowledged with 2, but in 7 when acknowledged with 0.
        QTest::newRow("VID 0, SetPS, NAK, Reject, Error")
            << Line("S v2.01.00.2.00 P; S v2.04.01.2.00 P; S v2.01.50.1.00 P; S v3.02.50.3.00 P; "
                    "S v3.04.00.0.00 P")
            << QStringList{"0=2 1=SetVID-fast(01) 2=0.000V (00) 3=00 4=2|2",
                           "0=2 1=SetPS(04) 2=Light load(1) 3=00 4=2|f",
                           "0=2 1=SetVID-fast(01) 2=0.645V (50) 3=00 4=1|2",
                           "0=3 1=SetVID-slow(02) 2=0.645V (50) 3=00 4=3|2",
                           "0=3 1=SetPS(04) 2=Normal mode(0) 3=00 4=0|7"};
        QTest::newRow("registers and SetWP")
            << Line("S v1.07.2A.2.04 P; S v1.09.0D.2.00 P; S v1.07.06.2.FF P")
            << QStringList{"0=1 1=GetReg(07) 2=Slow slew selector(2A) 3=Fast/8 (04) 4=2|3",
                           "0=1 1=SetWP(09) 2=WP5; Slew Rate: Slow; No Alert# (0Dh) 3=00 4=2|f",
                           "0=1 1=GetReg(07) 2=Capability(06) 3=FF 4=2 6=Icc_max for VR12.5 and beyond|3"};
        // The suffix :e2 puts error code 2 on a token. An acknowledge of 0 alone ends the row in
        // 7, but with an error the row ends in 0 and names the error in column 5. In the third
        // frame the error sits on the second byte, yet it is reported for the whole transaction
        // and the acknowledge 2 is still shown.
        QTest::newRow("firmware errors, acknowledge 0 against an error")
            << Line("S v1.01.61.0.00 P; S v1.01.61.0.00:e2 P; S 11 B0:e1 81 00 00 P")
            << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=0|7",
                           "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=0 5=Parity error|0",
                           "0=1 1=SetVID-Decay(03) 2=0.730V (61) 3=00 4=2 5=End pattern error|0"};
        // The trigger comes before the bytes in one frame and after them in the other, and both
        // rows must carry it. The mark adds 80 hex to the number after the bar, so 2 becomes 82.
        QTest::newRow("the trigger marks its transaction")
            << Line("S trigger v1.01.61.2.00 P; S v1.01.61.2.00 trigger P")
            << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|82",
                           "0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|82"};
        // Ten VCC1 updates, the tenth 1076 (1.05 V), each counted by the
        // transaction after it; VCC2 unchanged after its first reading.
        QStringList vccRows = Times(9, {"0=0 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"});
        // Five repeats of two frames make ten transactions. The VCC row appears once, between the
        // ninth and the tenth, so eleven rows are expected. The first input alternates between
        // 1066 and 1076 so that each update is a change.
        vccRows << "6=VCC(A0)=1.05 V|4"
                << "0=0 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2";
        QTest::newRow("VCC rows on every tenth update")
            << Line(
                   "analog1=1066 analog2=1844 S v0.01.61.2.00 P; analog1=1076 analog2=1844 S v0.01.61.2.00 P",
                   5)
            << vccRows;
        // The alert makes no row of its own. It shows up in column 6 of the Status_1 read that
        // follows, so four items on the bus give three rows.
        QTest::newRow("Alert after a SetVID: status and slew note")
            << Line("S v0.01.61.2.00 P; S v0.01.71.2.00 P; A; S v0.07.10.2.01 P")
            << QStringList{"0=0 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2",
                           "0=0 1=SetVID-fast(01) 2=0.810V (71) 3=00 4=2|2",
                           "0=0 1=GetReg(07) 2=Status_1(10) 3=01 4=2 6=VR settled(1);Fast SR 10 mV/us|3"};
        // The malformed frames the stand-in writes on request.
        QTest::newRow("frames of 1 to 4 bytes and of 6")
            << Line("S 11 P; S 11 B0 P; S 11 B0 81 P; S 11 B0 81 00 P; S 11 B0 81 00 00 00 P")
            << QStringList{"2=11 5=Length|0", "2=11 B0 5=Length|0", "2=11 B0 81 5=Length|0",
                           "2=11 B0 81 00 5=Length|0", "2=11 B0 81 00 00 00 5=Length|0"};
        // The last group has five bytes, the length of a complete frame, and still gives no row
        // because no start came before it.
        QTest::newRow("an end without a start, bytes outside a frame")
            << Line("P 11 22 P; S v1.01.61.2.00 P 33; 44 55 66 77 88")
            << QStringList{"0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"};
        // The two bytes collected before the second start are reported as a Length row and must
        // not leak into the next frame, which decodes normally.
        QTest::newRow("a start inside a frame emits it first")
            << Line("S 11 B0 S 11 B0 81 00 00 P") << QStringList{"2=11 B0 5=Length|0", decay};
    }
    // Each seed gets a new fixture, so a VID scale left by the previous words cannot affect the
    // first rows. The chunked runs reuse the fixture and must give exactly the same list, so rows
    // and decoder state from the run before must not carry over.
    void rowsReadAsDescribed()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, rows);
        // Other seeds choose other encodings of the same records.
        for (quint64 seed : {1780u, 1u, 2u}) {
            const QByteArray words = StandInWords(line, seed);
            QVERIFY(!words.isEmpty());
            ProtocolBusFixture f(kReportedId);
            QVERIFY(f.selected);
            f.Run(words);
            QCOMPARE(RowTexts(f.store, SVIDNotation::RowText), rows);
            f.RunInChunks(words, 64);
            QCOMPARE(RowTexts(f.store, SVIDNotation::RowText), rows);
            // Words are four bytes long, so with chunks of 6 bytes every second cut falls inside a
            // word. The decoder has to keep the half word until the next chunk. The 64-byte chunks
            // above hold 16 whole words and cut only between words.
            f.RunInChunks(words, 6);
            QCOMPARE(RowTexts(f.store, SVIDNotation::RowText), rows);
        }
    }

    void frameFillingTheBuffer()
    {
        // 1,100 bytes: one Length row with the first 1,024, the rest dropped
        // until the next start, which decodes again.
        const QByteArray words = StandInWords(Line("S 5Ax1100 P; S v1.01.61.2.00 P"));
        ProtocolBusFixture f(kReportedId);
        QVERIFY(f.selected);
        f.Run(words);
        const QStringList rows = RowTexts(f.store, SVIDNotation::RowText);
        QCOMPARE(rows.size(), 2);
        // Each byte is printed as two digits and a space, and trimming removes the space after the
        // last one, as the row text has none there.
        const QString bytes = QStringLiteral("5A ").repeated(kMaxFrameBytes).trimmed();
        QCOMPARE(rows[0], QStringLiteral("2=%1 5=Length|0").arg(bytes));
        QCOMPARE(rows[1], QStringLiteral("0=1 1=SetVID-fast(01) 2=0.730V (61) 3=00 4=2|2"));
    }

    void hostileTraffic_data()
    {
        QTest::addColumn<QString>("frames");
        QTest::newRow("junk between transactions") << "S v1.01.61.2.00 P; junk=500; S v1.01.61.2.00 P";
        QTest::newRow("every special kind")
            << "special=1:4095 special=4:4095 special=15:4095 S v1.01.61.2.00 P";
        QTest::newRow("raw words") << "raw=0xFFFFFFFF raw=0x7FFFFFFF raw=0x1FFFFFFF raw=0 S v1.01.61.2.00 P";
        QTest::newRow("lost and empty records") << "lost S empty v1.01.61.2.00 lost P empty";
        QTest::newRow("VCC readings without frames")
            << "analog1=4095 analog2=0 analog1=0 analog2=4095 idle=5";
        QTest::newRow("a cut inside a frame") << "S 11 B0 cut 81 00 00 P";
    }
    // What the hostile part decodes to is not compared, since junk may form rows of its own. The
    // valid SetPS placed in front is complete before the hostile part begins, so its row must come
    // first whatever follows. With three repeats, hostile words are also followed by valid
    // traffic.
    void hostileTraffic()
    {
        QFETCH(QString, frames);
        const QString line = Line(QStringLiteral("S v2.04.01.2.00 P; ") + frames, 3);
        for (quint64 seed = 1; seed <= 4; ++seed) {
            const QByteArray words = StandInWords(line, seed);
            QVERIFY(!words.isEmpty());
            ProtocolBusFixture f(kReportedId);
            QVERIFY(f.selected);
            f.Run(words);
            // The rows so far are kept: the first transaction comes first.
            QVERIFY(!f.store.records.empty());
            QCOMPARE(SVIDNotation::RowText(f.store.records.front()),
                     QStringLiteral("0=2 1=SetPS(04) 2=Light load(1) 3=00 4=2|f"));
            // Chunks of 30 bytes are seven words and a half, so cuts fall both inside and between
            // words. Nothing is compared afterwards; the run only has to finish.
            f.RunInChunks(words, 7 * 4 + 2);
        }
    }

    // The three numeric cases are each one past the highest value allowed: 20h after 1F, 4 after 3
    // and 8 after 7. This catches a limit that is off by one.
    void malformedTokensAreRefused_data()
    {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("why");
        QTest::newRow("command 20h") << "S v1.20.00.2.00 P"
                                     << "the command is hex 00 to 1F";
        QTest::newRow("acknowledge 4") << "S v1.07.05.4.02 P"
                                       << "the acknowledge is 0 to 3";
        QTest::newRow("error code 8") << "S 11:e8 P"
                                      << "error codes are 1 to 7";
        QTest::newRow("a word of its own") << "S VID P"
                                           << "unknown frame token";
    }
    void malformedTokensAreRefused()
    {
        QFETCH(QString, frames);
        QFETCH(QString, why);
        QString error;
        // One bad token refuses the whole description, so no words come back at all. The reason is
        // matched as a part of the message, which may hold more text around it.
        QVERIFY(StandInWords(Line(frames), 1, &error).isEmpty());
        QVERIFY2(error.contains(why), qPrintable(error));
    }

    void judgeTakesTheModulesBlock_data()
    {
        QTest::addColumn<quint32>("triggers");
        QTest::addColumn<quint32>("selector");
        QTest::addColumn<int>("sampleRateChoice");
        QTest::newRow("no trigger") << 0u << 0x12349878u << 0;
        QTest::newRow("parity and stop")
            << quint32(cSVIDParam::ParityTrigger | cSVIDParam::StopTrigger) << 0x12349878u << 0;
        QTest::newRow("VCC drops, monitor selector")
            << quint32(cSVIDParam::Vcc1DropTrigger | cSVIDParam::Vcc2DropTrigger) << 0x12349876u << 1;
        QTest::newRow("packet trigger at 500 MHz") << quint32(cSVIDParam::PacketTrigger) << 0x12349877u << 2;
    }
    void judgeTakesTheModulesBlock()
    {
        QFETCH(quint32, triggers);
        QFETCH(quint32, selector);
        QFETCH(int, sampleRateChoice);
        ProtocolBusFixture f(kReportedId);
        QVERIFY(f.selected);
        // The cast is unchecked and relies on the SVID module being the selected one, which is why
        // the selection is verified first.
        auto *param = static_cast<cSVIDParam *>(f.module.Param());
        param->SetTriggers(triggers);
        param->SetSampleRateChoice(sampleRateChoice);
        QByteArray block;
        const qint32 size = ProtocolModule_BuildConfigBlock(&f.module, selector, &block);
        // The returned size may carry a sign, so only its magnitude is compared with the block
        // size.
        QCOMPARE(qAbs(size), kConfigSize);
        const PaFrameRenderer *svid = PaFrameRenderers::Find("svid");
        std::vector<uint8_t> kept(block.begin(), block.end());
        std::string why;
        QVERIFY2(svid->JudgeConfigBlock(kept, &why), why.c_str());
        // The 374-byte buffer the block is built in, and a block cut short,
        // are refused with their size.
        for (size_t wrong : {size_t(kConfigBufferSize), size_t(kConfigSize - 1)}) {
            // The loop first grows the accepted block to 374 bytes with zeros, then cuts it to
            // 215. The leading bytes stay those the judge has just accepted, so the length is the
            // only thing left to refuse. The message must then read "374 bytes, not 216" or "215
            // bytes, not 216".
            kept.resize(wrong, 0);
            QVERIFY(!svid->JudgeConfigBlock(kept, &why));
            QVERIFY2(why.find(std::to_string(wrong) + " bytes, not 216") != std::string::npos, why.c_str());
        }
    }

    // The marked column holds zero-based positions in the list of four transactions described
    // below. An empty list means that no transaction may be marked.
    void packetTriggerMarksTheAgreeingTransactions_data()
    {
        QTest::addColumn<quint32>("triggers");
        QTest::addColumn<quint32>("selector");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QList<int>>("marked");
        // The description's transactions: VR 1 SetVID-Fast 61h ACK, VR 2
        // SetVID-Fast 50h Reject, VR 2 SetVID-Fast 61h ACK, VR 1 GetReg 05h
        // ACK answering 02h.
        const quint32 monitor = 0x12349877u;
        QTest::newRow("address 2, SetVID-Fast")
            << quint32(cSVIDParam::PacketTrigger) << monitor << QByteArray::fromHex("00f2011f00000000")
            << QList<int>{1, 2};
        // Three of the four transactions are SetVID-Fast, so the inverted match leaves only the
        // GetReg at position 3.
        QTest::newRow("command not SetVID-Fast")
            << quint32(cSVIDParam::PacketTrigger) << monitor << QByteArray::fromHex("0000811f00000000")
            << QList<int>{3};
        // The address plays no part here: 61h is sent to VR 1 at position 0 and to VR 2 at
        // position 2, and both are marked.
        QTest::newRow("master payload 61h") << quint32(cSVIDParam::PacketTrigger) << monitor
                                            << QByteArray::fromHex("0000000061ff0000") << QList<int>{0, 2};
        QTest::newRow("Reject") << quint32(cSVIDParam::PacketTrigger) << monitor
                                << QByteArray::fromHex("0f00000000000000") << QList<int>{1};
        // The traffic uses only addresses 1 and 2, and neither has the top address bit set, so
        // nothing agrees.
        QTest::newRow("a VR of 1XXXb") << quint32(cSVIDParam::PacketTrigger) << monitor
                                       << QByteArray::fromHex("0088000000000000") << QList<int>{};
        QTest::newRow("slave payload 02h") << quint32(cSVIDParam::PacketTrigger) << monitor
                                           << QByteArray::fromHex("00000000000002ff") << QList<int>{3};
        // The stop-trigger monitor sends no event without the packet trigger.
        QTest::newRow("parity only, monitor stop") << quint32(cSVIDParam::ParityTrigger) << 0x12349876u
                                                   << QByteArray::fromHex("00f2011f00000000") << QList<int>{};
        // This is the entry that marks positions 1 and 2 in the first case. The empty result
        // therefore comes from the trigger being off and not from an entry that fails to match.
        QTest::newRow("no trigger") << 0u << monitor << QByteArray::fromHex("00f2011f00000000")
                                    << QList<int>{};
    }
    void packetTriggerMarksTheAgreeingTransactions()
    {
        QFETCH(quint32, triggers);
        QFETCH(quint32, selector);
        QFETCH(QByteArray, entry);
        QFETCH(QList<int>, marked);
        ProtocolBusFixture f(kReportedId);
        QVERIFY(f.selected);
        auto *param = static_cast<cSVIDParam *>(f.module.Param());
        param->SetTriggers(triggers);
        // The pointer is passed without a length, so the entries must not be made shorter. Each
        // one above has 16 hex digits, which is eight bytes.
        param->SetTrigEntry(reinterpret_cast<const quint8 *>(entry.constData()));
        QByteArray block;
        QVERIFY(ProtocolModule_BuildConfigBlock(&f.module, selector, &block) != 0);
        const std::vector<uint8_t> config(block.begin(), block.begin() + kConfigSize);
        const QString line = Line("S v1.01.61.2.00 P; S v2.01.50.3.00 P; S v2.01.61.2.00 P; S v1.07.05.2.02 P");
        for (quint64 seed : {1ull, 2ull, 3ull}) {
            const QByteArray words = StandInWords(line, seed, nullptr, config);
            QVERIFY(!words.isEmpty());
            // Which transaction each mark is on: the starts so far.
            QList<int> got;
            int starts = 0;
            // The words are read directly, without the module's decoder. The bound stops before a
            // trailing piece shorter than four bytes.
            for (int at = 0; at + 4 <= words.size(); at += 4) {
                const quint32 w = qFromLittleEndian<quint32>(words.constData() + at);
                // Time words are skipped before the other bits are tested, so that their contents
                // are not taken for a start or a mark.
                if (w & SVIDNotation::kTimeWord)
                    continue;
                // The start is counted before the mark is tested, so a mark on the starting word
                // itself belongs to that transaction: on the first start, starts is 1 and the mark
                // is stored as 0. A mark ahead of any start would be stored as -1 and fail the
                // comparison.
                if (w & kStartBit)
                    ++starts;
                if (w & SVIDNotation::kTriggerMark)
                    got << starts - 1;
            }
            QCOMPARE(starts, 4);
            // The comparison is exact, so a second mark within one transaction would repeat its
            // position and fail too.
            QCOMPARE(got, marked);
        }
    }
};

LUMIDEX_TEST_MAIN(TestSVIDStandInTraffic)
#include "TestSVIDStandInTraffic.moc"
