// The record handling of a tuning capture on small hand-made streams: the
// tap each result lands on, response checks with and without CRC, the
// block length a command may set, records split across blocks, and zero
// blocks.

#include "TestSuites.h"

#include "instrument/TrafficTokens.h"
#include "instrument/TuningTraffic.h"
#include "storage/core/TuningRecordDecoder.h"

#include <QtEndian>
#include <QtTest>

namespace {

using D = TuningRecordDecoder;

class Stream
{
public:
    void Put(quint32 w, quint64 f)
    {
        quint8 r[16] = {};
        qToLittleEndian(w, r);
        qToLittleEndian(f, r + 4);
        bytes.append(reinterpret_cast<const char *>(r), 16);
    }
    // A frame of whole bytes, ticks apart, ended by its CRC bits.
    void Frame(const QByteArray &frame, quint8 crc, quint32 ticks = 12, quint32 endW = 0)
    {
        for (int i = 0; i < frame.size(); ++i)
            Put(ticks,
                (i == 0 ? quint64(D::StartFlag) : 0) | D::CommandByte | (quint64(quint8(frame[i])) << 48));
        Put(ticks | endW, D::FrameEnd | (quint64((crc << 1) | 1) << 48));
    }
    void Command(int index, quint32 argument, bool goodCrc = true)
    {
        QByteArray f(5, '\0');
        f[0] = char(0x40 | index);
        qToBigEndian(argument, reinterpret_cast<uchar *>(f.data()) + 1);
        const quint8 crc = D::Crc7(reinterpret_cast<const quint8 *>(f.constData()), 5);
        Frame(f, goodCrc ? crc : quint8(crc ^ 1));
    }
    void Response(int index, bool goodCrc, bool endsTrigger)
    {
        QByteArray f(5, '\0');
        f[0] = char(index);
        f[3] = 9;
        const quint8 crc = D::Crc7(reinterpret_cast<const quint8 *>(f.constData()), 5);
        Frame(f, goodCrc ? crc : quint8(crc ^ 4), 12, endsTrigger ? D::kTriggerEnd : 0);
    }
    QByteArray bytes;
};

TuningSetting EmmcSetting()
{
    TuningSetting s = StandAloneTuningSetting();
    s.ddr = 0;
    s.taps.mode = TuningTapSet::ModeUhsI;
    return s;
}

struct Sink
{
    QVector<EventTran> events;
    int Count(int code) const
    {
        int n = 0;
        for (const EventTran &e : events)
            n += e.code == code;
        return n;
    }
};

} // namespace

class TestTuningRecordDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Each trigger command's response counts at the tap the instrument had
    // while it was sampled: the first at 0, the next at 1, and so on; a
    // wrong CRC7 fills the fail table.
    void responsesAtTheirTap()
    {
        TuningSetting s = EmmcSetting();
        Sink sink;
        D d(&s, D::Response, [&](const EventTran &e) { sink.events << e; });
        Stream st;
        st.Command(6, 0x03B90200); // HS200: speed state 2, counted in a RESP sweep
        st.Response(6, true, false);
        for (int k = 0; k < 4; ++k) {
            st.Command(16, 512);
            st.Response(16, k != 2, true);
        }
        d.Feed(reinterpret_cast<const quint8 *>(st.bytes.constData()), st.bytes.size());
        // The switch's response and the first trigger command's share tap 0.
        QCOMPARE(d.RespPass()[0], 2u);
        QCOMPARE(d.RespPass()[1], 1u);
        QCOMPARE(d.RespFail()[2], 1u);
        QCOMPARE(d.RespPass()[2], 0u);
        QCOMPARE(d.RespPass()[3], 1u);
        QCOMPARE(d.RespPass()[4], 0u);
        QCOMPARE(d.CommandCount(), 4u);
        QCOMPARE(sink.Count(EventTran::CommandCount), 4);
        QCOMPARE(sink.Count(EventTran::EnterHs200), 1);
    }

    // After eMMC CMD1 the response carries no CRC: it passes only with all
    // seven CRC bits 1.
    void responseWithoutCrc_data()
    {
        QTest::addColumn<int>("crcBits");
        QTest::addColumn<bool>("passes");
        QTest::newRow("all ones") << 0x7F << true;
        QTest::newRow("one bit 0") << 0x7E << false;
        QTest::newRow("a CRC7 value") << 0x15 << false;
    }
    void responseWithoutCrc()
    {
        QFETCH(int, crcBits);
        QFETCH(bool, passes);
        TuningSetting s = EmmcSetting();
        D d(&s, D::Response, nullptr);
        Stream st;
        st.Command(1, 0x40FF8080);
        st.Frame(QByteArray::fromHex("3fc0ff8000"), quint8(crcBits));
        d.Feed(reinterpret_cast<const quint8 *>(st.bytes.constData()), st.bytes.size());
        QCOMPARE(d.RespPass()[0], passes ? 1u : 0u);
        QCOMPARE(d.RespFail()[0], passes ? 0u : 1u);
    }

    // CMD16 sets the block length only within 1-4096; a command with a
    // wrong CRC is not taken at all.
    void blockLength_data()
    {
        QTest::addColumn<quint32>("argument");
        QTest::addColumn<bool>("goodCrc");
        QTest::addColumn<quint32>("length");
        QTest::newRow("1024") << 1024u << true << 1024u;
        QTest::newRow("4096") << 4096u << true << 4096u;
        QTest::newRow("0") << 0u << true << 512u;
        QTest::newRow("4097") << 4097u << true << 512u;
        QTest::newRow("huge") << 0xFFFFFFFFu << true << 512u;
        QTest::newRow("bad CRC") << 1024u << false << 512u;
    }
    void blockLength()
    {
        QFETCH(quint32, argument);
        QFETCH(bool, goodCrc);
        TuningSetting s = EmmcSetting();
        D d(&s, D::ReadData, nullptr);
        Stream st;
        st.Command(16, argument, goodCrc);
        d.Feed(reinterpret_cast<const quint8 *>(st.bytes.constData()), st.bytes.size());
        QTEST(s.blockLength, "length");
    }

    // A stream cut into pieces at any offset decodes as the whole.
    void splitRecords()
    {
        TuningTraffic traffic;
        std::string why;
        QVERIFY(traffic.ParseLine(TrafficTokens::Tokens("tune H bus=emmc enter=hs200 width=8 transfer=read "
                                                        "eye=\"DAT*=6-22\""),
                                  &why));
        TuningRunInput input;
        for (int n = 0; n < 8; ++n)
            input.channel[7 + 2 * n] = TuningTapSet::kSweep | quint32(40 + n);
        input.triggerCommands = {17, 18};
        input.commands = 40;
        const std::vector<uint8_t> stream = TuningHost::Records(traffic, input);

        auto decode = [&](int piece) {
            TuningSetting s = StandAloneTuningSetting();
            s.ddr = 0;
            s.taps.mode = TuningTapSet::ModeHs200;
            auto d = std::make_unique<D>(&s, D::ReadData, nullptr);
            for (size_t at = 0; at < stream.size(); at += size_t(piece))
                d->Feed(stream.data() + at, qint64(std::min(size_t(piece), stream.size() - at)));
            return d;
        };
        const auto whole = decode(int(stream.size()));
        QCOMPARE(whole->CommandCount(), 40u);
        for (int piece : {7, 16, 8193}) {
            const auto cut = decode(piece);
            QCOMPARE(cut->CommandCount(), whole->CommandCount());
            QCOMPARE(cut->CarriedBytes(), 0);
            for (int n = 0; n < 8; ++n) {
                QVERIFY(cut->DataPass(n) == whole->DataPass(n));
                QVERIFY(cut->DataFail(n) == whole->DataFail(n));
            }
        }
        // Taps 6-22 of every line passed, the others failed.
        QVERIFY(whole->DataPass(3)[6] > 0);
        QCOMPARE(whole->DataPass(3)[5], 0u);
        QVERIFY(whole->DataFail(3)[23] > 0);
        // A stream ending inside a record keeps the part for the next block.
        TuningSetting s = StandAloneTuningSetting();
        D d(&s, D::ReadData, nullptr);
        d.Feed(stream.data(), 21);
        QCOMPARE(d.CarriedBytes(), 5);
    }

    // All-zero HS400 blocks are told (code 24) and never counted.
    void zeroDdrBlocks()
    {
        TuningTraffic traffic;
        std::string why;
        QVERIFY(traffic.ParseLine(
            TrafficTokens::Tokens("tune H bus=emmc enter=hs400 width=8 transfer=read zero=1"), &why));
        TuningRunInput input;
        input.triggerCommands = {17, 18};
        input.commands = 10;
        const std::vector<uint8_t> stream = TuningHost::Records(traffic, input);
        TuningSetting s = StandAloneTuningSetting();
        s.taps.mode = TuningTapSet::ModeHs400;
        Sink sink;
        D d(&s, D::ReadData, [&](const EventTran &e) { sink.events << e; });
        d.Feed(stream.data(), qint64(stream.size()));
        QCOMPARE(sink.Count(EventTran::ZeroBlock), 10);
        QCOMPARE(sink.Count(EventTran::BlockCount), 0);
        QCOMPARE(d.CommandCount(), 0u);
        QCOMPARE(s.hs400Seen, 1u);
        for (int n = 0; n < 8; ++n)
            for (int t = 0; t < 32; ++t)
                QCOMPARE(d.DataPass(n)[t] + d.DataFail(n)[t], 0u);
    }

    // The eight-lines-at-once CRC against the plain one of each line, on
    // seeded samples with their CRCs, some lines spoiled.
    void crcOfAllLines()
    {
        quint64 seed = 12345;
        auto next = [&]() {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return quint8(seed >> 56);
        };
        for (int bits : {1, 16, 128, 1024, 4096}) {
            QVector<quint8> samples(bits + 16);
            for (int i = 0; i < bits; ++i)
                samples[i] = next();
            for (int line = 0; line < 8; ++line) {
                QVector<quint8> one(bits);
                for (int i = 0; i < bits; ++i)
                    one[i] = (samples[i] >> line) & 1;
                const quint16 crc = D::Crc16Bits(one.constData(), bits);
                for (int i = 0; i < 16; ++i)
                    samples[bits + i] = quint8(samples[bits + i] | (((crc >> (15 - i)) & 1) << line));
            }
            QCOMPARE(int(D::CrcFailures(samples.constData(), bits)), 0);
            const int spoiled = bits % 8;
            samples[bits / 2] ^= quint8(1u << spoiled);
            QCOMPARE(int(D::CrcFailures(samples.constData(), bits)), 1 << spoiled);
            samples[bits + 3] ^= 0x81;
            QCOMPARE(int(D::CrcFailures(samples.constData(), bits)), (1 << spoiled) | 0x81);
        }
    }

    // Junk: records with every flag set, frames never started, block ends
    // without a start.
    void junk()
    {
        TuningSetting s = EmmcSetting();
        D d(&s, D::ReadData, nullptr);
        Stream st;
        st.Put(0xFFFFFFFF, ~quint64(0));
        st.Put(0, D::FrameEnd);
        st.Put(0, D::BlockEnd);
        st.Put(0, D::CommandByte | (quint64(0x51) << 48));
        for (int i = 0; i < 40000; ++i)
            st.Put(1, D::FirstEdge | D::SecondEdge);
        d.Feed(reinterpret_cast<const quint8 *>(st.bytes.constData()), st.bytes.size());
        d.Finish();
        QVERIFY(d.CommandCount() <= 1);
    }
};

LUMIDEX_TEST_MAIN(TestTuningRecordDecoder)
#include "TestTuningRecordDecoder.moc"
