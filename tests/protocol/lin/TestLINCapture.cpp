// The stand-in's LIN form: the configuration block its firmware reads, the
// records it renders of a frame's tokens, the bus's own arithmetic. A
// page's capture of LIN traffic in the main window, with its evidence, is
// TestLINEvidence's.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"

#include "instrument/PaLINFrames.h"
#include "protocol/lin/core/LINLayout.h"

#include <QtTest>

using namespace LINLayout;

namespace {
using BusCaptureEvidence::Hex;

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
} // namespace

class TestLINCapture : public QObject
{
    Q_OBJECT

private slots:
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
