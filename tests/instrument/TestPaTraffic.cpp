// The PA lines of a traffic description: what each form sets, and the
// lines that are refused with their reason.

#include "TestSuites.h"

#include "instrument/TrafficDescription.h"

#include <QtTest>

class TestPaTraffic : public QObject
{
    Q_OBJECT

private slots:
    void parsesEveryForm();
    void rejectsMalformedLines_data();
    void rejectsMalformedLines();
};

void TestPaTraffic::parsesEveryForm()
{
    const char text[] = "seed 11\n"
                        "counter CNT channels=0-1 every=8\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42:e2 E; raw=0x2000F123 junk=3; status status=0x812 "
                        "analog1=0x400 analog2=7 twobyte=0x123 special=9:0xABC; empty lost idle=40 trigger cut\" "
                        "gap=2-9 repeat=0 start=100 device=1\n"
                        "pa-records 5000\n"
                        "pa-blocks 100-2000\n"
                        "pa-pace 1000000\n"
                        "pa-monitor step=65536\n"
                        "pa-fault drop block=3 count=2\n"
                        "pa-fault lose-device at=4096\n"
                        "pa-fault odd-length block=2 bytes=3\n";
    TrafficDescription d;
    std::string error;
    QVERIFY2(TrafficDescription::Parse(text, &d, &error), error.c_str());
    QCOMPARE(d.seed, uint64_t(11));
    QCOMPARE(d.sources.size(), size_t(1));
    const PaTraffic &pa = d.pa;
    QCOMPARE(pa.sources.size(), size_t(1));
    const PaSource &s = pa.sources[0];
    QCOMPARE(s.bus, std::string("testbus"));
    QCOMPARE(s.name, std::string("TB"));
    QCOMPARE(s.bitRate, uint64_t(115200));
    QCOMPARE(s.gapMin, uint64_t(2));
    QCOMPARE(s.gapMax, uint64_t(9));
    QCOMPARE(s.repeat, uint64_t(0));
    QCOMPARE(s.start, uint64_t(100));
    QCOMPARE(s.device, 1);
    QCOMPARE(s.frames.size(), size_t(4));

    using Kind = PaToken::Kind;
    const std::vector<PaToken> &first = s.frames[0].tokens;
    QCOMPARE(first.size(), size_t(4));
    QVERIFY(first[0].kind == Kind::Marker && first[0].marker == "S");
    QVERIFY(first[1].kind == Kind::Byte && first[1].value == 0x41 && first[1].errorCode == 0);
    QVERIFY(first[2].kind == Kind::Byte && first[2].value == 0x42 && first[2].errorCode == 2);
    QVERIFY(first[3].kind == Kind::Marker && first[3].marker == "E");
    const std::vector<PaToken> &second = s.frames[1].tokens;
    QVERIFY(second[0].kind == Kind::Raw && second[0].value == 0x2000F123u);
    QVERIFY(second[1].kind == Kind::Junk && second[1].value == 3);
    const std::vector<PaToken> &specials = s.frames[2].tokens;
    const int kinds[] = {1, 1, 2, 3, 4, 9};
    const uint32_t values[] = {0, 0x812, 0x400, 7, 0x123, 0xABC};
    QCOMPARE(specials.size(), size_t(6));
    for (size_t i = 0; i < 6; ++i) {
        QVERIFY(specials[i].kind == Kind::Special);
        QCOMPARE(specials[i].specialKind, kinds[i]);
        QCOMPARE(specials[i].value, values[i]);
    }
    const std::vector<PaToken> &last = s.frames[3].tokens;
    QVERIFY(last[0].kind == Kind::Empty && last[1].kind == Kind::Lost);
    QVERIFY(last[2].kind == Kind::Idle && last[2].value == 40);
    QVERIFY(last[3].kind == Kind::Trigger && last[4].kind == Kind::Cut);

    QCOMPARE(pa.recordLimit, uint64_t(5000));
    QCOMPARE(pa.blockMin, uint64_t(100));
    QCOMPARE(pa.blockMax, uint64_t(2000));
    QCOMPARE(pa.pace, uint64_t(1000000));
    QCOMPARE(pa.monitorStep, uint64_t(65536));
    QCOMPARE(pa.faults.size(), size_t(3));
    QVERIFY(pa.faults[0].kind == PaFault::Kind::Drop && pa.faults[0].block == 3 && pa.faults[0].count == 2);
    QVERIFY(pa.faults[1].kind == PaFault::Kind::LoseDevice && pa.faults[1].at == 4096);
    QVERIFY(pa.faults[2].kind == PaFault::Kind::OddLength && pa.faults[2].bytes == 3);
    QVERIFY(pa.Fault(PaFault::Kind::Drop) == &pa.faults[0]);
    QVERIFY(!pa.Fault(PaFault::Kind::NullBlock));
}

void TestPaTraffic::rejectsMalformedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown bus") << "pa-nobus X rate=1 frames=\"S 01 E\"" << "line 1: unknown bus";
    QTest::newRow("no rate") << "pa-testbus X frames=\"S 01 E\"" << "rate missing";
    QTest::newRow("no frames") << "pa-testbus X rate=9600" << "frames missing";
    QTest::newRow("frames unquoted") << "pa-testbus X rate=9600 frames=S" << "quoted";
    QTest::newRow("empty frame") << "pa-testbus X rate=9600 frames=\"S 01 E;;\"" << "empty frame";
    QTest::newRow("marker of another bus") << "pa-testbus X rate=9600 frames=\"P 01\"" << "unknown frame token \"P\"";
    QTest::newRow("three hex digits") << "pa-testbus X rate=9600 frames=\"012\"" << "unknown frame token";
    QTest::newRow("bad error code") << "pa-testbus X rate=9600 frames=\"01:x2\"" << "bad error code";
    // A code the bus's records have no room for would show nowhere.
    QTest::newRow("error code on I2C") << "pa-i2c X rate=100000 frames=\"S A0 10:e3 P\""
                                       << "line 1: the i2c records carry no error code (\"10:e3\")";
    QTest::newRow("error code on SPI") << "pa-spi X rate=1000000 frames=\"F 41:e3\"" << "spi records carry no error";
    QTest::newRow("error code on UART") << "pa-uart X rate=9600 frames=\"41:e1\"" << "uart records carry no error";
    QTest::newRow("error code on Modbus") << "pa-modbus X mode=rtu rate=9600 frames=\"tx 01 03:e3\""
                                          << "modbus records carry no error";
    QTest::newRow("special without value") << "pa-testbus X rate=9600 frames=\"special=3\"" << "kind:value";
    QTest::newRow("special kind 16") << "pa-testbus X rate=9600 frames=\"special=16:1\"" << "bad number";
    QTest::newRow("status too large") << "pa-testbus X rate=9600 frames=\"status=0x1000\"" << "bad number";
    QTest::newRow("raw beyond 32 bits") << "pa-testbus X rate=9600 frames=\"raw=0x100000000\"" << "bad number";
    QTest::newRow("rate beyond 10 Gbit/s") << "pa-testbus X rate=20000000000 frames=\"01\"" << "bad number";
    QTest::newRow("device 10") << "pa-testbus X rate=9600 frames=\"01\" device=10" << "bad number";
    QTest::newRow("unknown key") << "pa-testbus X rate=9600 frames=\"01\" speed=2" << "unknown key";
    QTest::newRow("name twice") << "pa-testbus X rate=9600 frames=\"01\"\npa-testbus X rate=9600 frames=\"02\""
                                << "line 2: name \"X\" used twice";
    QTest::newRow("name of a channel source") << "clock X channel=1 period=4\npa-testbus X rate=1 frames=\"01\""
                                              << "used twice";
    QTest::newRow("blocks below a word") << "pa-blocks 2-8" << "at least one word";
    QTest::newRow("records without number") << "pa-records" << "takes one number";
    QTest::newRow("monitor without step") << "pa-monitor 4096" << "step=";
    QTest::newRow("unknown fault") << "pa-fault meltdown" << "unknown fault";
    QTest::newRow("fault block 0") << "pa-fault drop block=0" << "count from 1";
    QTest::newRow("odd length of 4") << "pa-fault odd-length bytes=4" << "bad number";
    QTest::newRow("status without entries") << "pa-status" << "write:read[:full]";
    QTest::newRow("status entry without read") << "pa-status 100" << "write:read[:full]";
    QTest::newRow("status position past 16 bits") << "pa-status 65536:0" << "bad number";
    QTest::newRow("status with another word") << "pa-status 1:2:stopped" << "\":full\" or nothing";
}

void TestPaTraffic::rejectsMalformedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    TrafficDescription d;
    d.seed = 77;
    std::string error;
    QVERIFY(!TrafficDescription::Parse(text.toStdString(), &d, &error));
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
    QCOMPARE(d.seed, uint64_t(77)); // the description is left as it was
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaTraffic)
#include "TestPaTraffic.moc"
