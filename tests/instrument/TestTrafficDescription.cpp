/*
 * Checks the text form of traffic descriptions from two sides: one well-formed text must land in
 * the right fields, and a table of bad lines must each be refused with an exact message. The good
 * text is a single constant that two tests parse afresh, one to look at the parsed sources and one
 * to look up channels by signal name. The tables are QtTest data functions: a slot such as
 * namesSignals runs once for each row that its _data partner adds. No test relies on the outcome
 * of another.
 */
#include "TestSuites.h"

#include "instrument/TrafficDescription.h"

#include <QtTest>

class TestTrafficDescription : public QObject
{
    Q_OBJECT

private slots:
    void parsesEverySource();
    void namesSignals_data();
    void namesSignals();
    void rejectsMalformedLines_data();
    void rejectsMalformedLines();
};

namespace {
// Parsed by both parsesEverySource and namesSignals, so a channel changed here has to be changed
// in the expectations of both. The C++ compiler removes one level of escaping: \\x7f reaches the
// parser as \x7f, and \\\" reaches it as \".
const char kDescription[] =
    "seed 42   # the seed\n"
    "counter CNT channels=0-3,6 every=4 start=9 step=2\n"
    "clock CLK channel=8 period=10 high=3 phase=1\n"
    "uart TX channel=9 baud=115200 data=\"A \\x7f\\\"#\" parity=odd stop=2 gap=1-4 repeat=2\n"
    "i2c BUS scl=10 sda=11 rate=100000 address=0x50 write=0x01,2 read=0xAA\n"
    "spi S sclk=12 mosi=13 cs=15 rate=1000000 mode=3 mosi-data=0x9F\n"
    "random N channels=120-127 hold=8\n";
} // namespace

void TestTrafficDescription::parsesEverySource()
{
    TrafficDescription d;
    std::string error;
    QVERIFY2(TrafficDescription::Parse(kDescription, &d, &error), error.c_str());
    QCOMPARE(d.seed, uint64_t(42));
    // A failed QCOMPARE returns from the slot, so a wrong count stops here and the indexing below
    // cannot run past the end. Seven lines give six sources because the seed line is not a source.
    QCOMPARE(d.sources.size(), size_t(6));

    const TrafficSource &counter = d.sources[0];
    // Ranges and single numbers mix in one list: 0-3,6 unfolds to five channels, in the order
    // written.
    QCOMPARE(counter.channels, (std::vector<int>{0, 1, 2, 3, 6}));
    QCOMPARE(counter.every, uint64_t(4));
    QCOMPARE(counter.counterStart, uint64_t(9));
    QCOMPARE(counter.step, uint64_t(2));

    const TrafficSource &clock = d.sources[1];
    QCOMPARE(clock.period, uint64_t(10));
    QCOMPARE(clock.high, uint64_t(3));
    QCOMPARE(clock.phase, uint64_t(1));

    const TrafficSource &uart = d.sources[2];
    // Inside quotes a # is data, although on the seed line it opens a comment. The quoted text
    // yields five bytes: the A, the space, the hex escape as one byte, the escaped quote and the
    // #.
    QCOMPARE(uart.data, (std::vector<uint8_t>{'A', ' ', 0x7f, '"', '#'}));
    QCOMPARE(uart.parity, 'o');
    QCOMPARE(uart.stopBits, 2);
    QCOMPARE(uart.gapMin, uint64_t(1));
    QCOMPARE(uart.gapMax, uint64_t(4));
    QCOMPARE(uart.repeat, 2);

    const TrafficSource &i2c = d.sources[3];
    QCOMPARE(i2c.address, 0x50);
    // Hexadecimal and decimal numbers may stand in one list, here 0x01 and 2.
    QCOMPARE(i2c.data, (std::vector<uint8_t>{1, 2}));
    QCOMPARE(i2c.readData, (std::vector<uint8_t>{0xAA}));

    const TrafficSource &spi = d.sources[4];
    QCOMPARE(spi.spiMode, 3);
    // The positions are fixed as clock, MOSI, MISO and select. The line has no miso key, so index
    // 2 holds -1 and the select stays at index 3.
    QCOMPARE(spi.channels, (std::vector<int>{12, 13, -1, 15}));
}

void TestTrafficDescription::namesSignals_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("counter group") << "CNT" << QList<int>{0, 1, 2, 3, 6};
    QTest::newRow("UART line") << "TX" << QList<int>{9};
    QTest::newRow("I2C data") << "BUS.SDA" << QList<int>{11};
    QTest::newRow("SPI select") << "S.CS" << QList<int>{15};
    // The -1 kept for a line that is not wired must not come back as a channel number; the answer
    // is an empty list.
    QTest::newRow("SPI input not wired") << "S.MISO" << QList<int>();
    // A bus has several lines, so its bare name picks none of them; one line is asked for as
    // BUS.SDA. A source with one signal, such as TX, answers to its plain name.
    QTest::newRow("bus name alone") << "BUS" << QList<int>();
    QTest::newRow("unknown") << "RX" << QList<int>();
}

void TestTrafficDescription::namesSignals()
{
    QFETCH(QString, signal);
    QFETCH(QList<int>, channels);
    TrafficDescription d;
    QVERIFY(TrafficDescription::Parse(kDescription, &d, nullptr));
    const std::vector<int> found = d.ChannelsOf(signal.toStdString());
    QCOMPARE(QList<int>(found.begin(), found.end()), channels);
}

void TestTrafficDescription::rejectsMalformedLines_data()
{
    // The message is compared whole, so a row also pins the line number, the source name in front
    // of it where there is one, and the quoting.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown source") << "seed 1\nmorse C channel=1\n"
                                    << "line 2: unknown source \"morse\"";
    QTest::newRow("no name") << "clock channel=1 period=4\n"
                             << "line 1: a source needs a kind and a name";
    QTest::newRow("unknown key") << "clock C channel=1 period=4 duty=2\n"
                                 << "line 1: unknown key \"duty\"";
    QTest::newRow("not key=value") << "clock C channel=1 period\n"
                                   << "line 1: expected key=value, got \"period\"";
    QTest::newRow("channel twice") << "clock A channel=1\nclock B channel=1\n"
                                   << "line 2: channel 1 used twice";
    // A lone 128 is refused as a number, while the range in the next row gets a message that
    // quotes the range as a whole.
    QTest::newRow("channel beyond 127") << "clock C channel=128\n"
                                        << "line 1: bad number \"128\"";
    QTest::newRow("range beyond 127") << "counter C channels=120-130\n"
                                      << "line 1: channel out of range in \"120-130\"";
    QTest::newRow("empty range") << "counter C channels=7-3\n"
                                 << "line 1: empty range \"7-3\"";
    QTest::newRow("name twice") << "clock A channel=1\nclock A channel=2\n"
                                << "line 2: name \"A\" used twice";
    QTest::newRow("UART without data") << "uart TX channel=1 baud=9600\n"
                                       << "line 1: TX: data missing";
    QTest::newRow("unclosed quote") << "uart TX channel=1 baud=9600 data=\"abc\n"
                                    << "line 1: unclosed quote";
    QTest::newRow("bad byte") << "uart TX channel=1 baud=9600 data=1,300\n"
                              << "line 1: bad number \"300\"";
    QTest::newRow("UART frame of a bad token") << "uart T channel=1 baud=9600 frames=\"41 4G\"\n"
                                               << "line 1: T: unknown frame token \"4G\" for uart";
    QTest::newRow("UART parity mark on a bad token") << "uart T channel=1 baud=9600 parity=mark frames=\"41:q\"\n"
                                                     << "line 1: T: bad error code in \"41:q\"";
    // The token is read as hexadecimal but reported in decimal: 1FF is 511, and 8 data bits reach
    // only 255.
    QTest::newRow("UART character wider than the data bits")
        << "uart T channel=1 baud=9600 frames=\"rx 1FF\" bits=8\n"
        << "line 1: T: character 511 does not fit 8 data bits";
    QTest::newRow("UART frames beside data") << "uart T channel=1 baud=9600 data=1 frames=\"41\"\n"
                                             << "line 1: T: data or frames, not both";
    // The two sides of the limit fail with different messages: 3 is read as a number and then
    // refused as a bit count, while 17 in the next row is already a bad number.
    QTest::newRow("UART data bits 3") << "uart T channel=1 baud=9600 bits=3 data=1\n"
                                      << "line 1: UART data bits must be 4 to 16";
    QTest::newRow("UART data bits 17") << "uart T channel=1 baud=9600 bits=17 data=1\n"
                                       << "line 1: bad number \"17\"";
    QTest::newRow("UART stop 5") << "uart T channel=1 baud=9600 stop=5 data=1\n"
                                 << "line 1: stop bits must be 1, 1.5, 2, ... 4.5";
    QTest::newRow("UART idle sideways") << "uart T channel=1 baud=9600 idle=mid data=1\n"
                                        << "line 1: idle must be high or low";
    // The check for a channel used twice also applies within one source, here between the line
    // itself and its rx channel.
    QTest::newRow("UART Rx on Tx's channel") << "uart T channel=1 rx=1 baud=9600 data=1\n"
                                             << "line 1: channel 1 used twice";
    QTest::newRow("I2C without address") << "i2c B scl=1 sda=2 rate=100000 write=1\n"
                                         << "line 1: B: address missing";
    QTest::newRow("I2C frame of a bad token") << "i2c B scl=1 sda=2 rate=100000 frames=\"S 5G P\"\n"
                                              << "line 1: unknown frame token \"5G\" for i2c";
    QTest::newRow("I2C frames unquoted") << "i2c B scl=1 sda=2 rate=100000 frames=S\n"
                                         << "line 1: frames must be quoted";
    QTest::newRow("I2C frames beside data") << "i2c B scl=1 sda=2 rate=100000 frames=\"S 50 P\" write=1\n"
                                            << "line 1: B: frames or write and read data, not both";
    QTest::newRow("LIN record form :eN") << "lin L channel=1 rate=19200 frames=\"17 41:e3\"\n"
                                         << "line 1: L: \"41:e3\" is a record form, not a frame on the wire";
    QTest::newRow("LIN NOEND") << "lin L channel=1 rate=19200 frames=\"17 41 NOEND\"\n"
                               << "line 1: L: \"NOEND\" is a record form, not a frame on the wire";
    // The identifier is hexadecimal: 40 is 64, one past the highest value, 3F or 63.
    QTest::newRow("LIN identifier above 3F") << "lin L channel=1 rate=19200 frames=\"40 01\"\n"
                                             << "line 1: L: LIN identifier \"40\" is not 00-3F";
    // The suffix x9 repeats the byte, so this short token stands for nine data bytes, one over the
    // limit.
    QTest::newRow("LIN nine data bytes") << "lin L channel=1 rate=19200 frames=\"17 01x9\"\n"
                                         << "line 1: L: a LIN frame carries at most 8 data bytes";
    QTest::newRow("LIN wake-up inside a frame") << "lin L channel=1 rate=19200 frames=\"17 WAKE\"\n"
                                                << "line 1: L: \"WAKE\" is a frame of its own";
    QTest::newRow("LIN marker before the identifier") << "lin L channel=1 rate=19200 frames=\"BADSUM 17\"\n"
                                                      << "line 1: L: \"BADSUM\" needs the frame's identifier before it";
    QTest::newRow("LIN header with data") << "lin L channel=1 rate=19200 frames=\"17 HEADER 01\"\n"
                                          << "line 1: L: a HEADER frame has no data";
    // Semicolons part the frames, so after the frame 17 comes one that holds only a blank, and
    // that one has no identifier.
    QTest::newRow("LIN empty frame") << "lin L channel=1 rate=19200 frames=\"17; ;\"\n"
                                     << "line 1: L: a LIN frame needs an identifier";
    QTest::newRow("LIN unknown token") << "lin L channel=1 rate=19200 frames=\"17 4G\"\n"
                                       << "line 1: L: unknown LIN frame token \"4G\"";
    QTest::newRow("LIN without frames") << "lin L channel=1 rate=19200\n"
                                        << "line 1: L: frames missing";
    QTest::newRow("LIN checksum model") << "lin L channel=1 rate=19200 frames=\"17\" checksum=odd\n"
                                        << "line 1: checksum must be enhanced or classic";
    QTest::newRow("SPI lengths differ") << "spi S sclk=1 mosi=2 rate=1000 mosi-data=1,2 miso-data=3\n"
                                        << "line 1: S: miso-data must match mosi-data";
    // Common start of the SPI rows below. It ends in a space so that the keys of each row can be
    // appended directly.
    const QString spi = QStringLiteral("spi S sclk=1 mosi=2 rate=1000 ");
    // Words are hexadecimal: ABC is 2748 and fits below 4096, while 1000 is 4096 and needs a
    // thirteenth bit. The message names the second word, so the first one must have passed.
    QTest::newRow("SPI word wider than word=") << spi + "word=12 frames=\"F ABC 1000\"\n"
                                               << "line 1: word 1000 does not fit 12 bits";
    // Nine hexadecimal digits are 36 bits, more than the widest word of 32, so the token is
    // refused as a word and not measured against word=.
    QTest::newRow("SPI word of nine digits") << spi + "word=32 frames=\"F 123456789\"\n"
                                             << "line 1: \"123456789\" is no SPI word";
    QTest::newRow("SPI frame without F") << spi + "frames=\"41/00\"\n"
                                         << "line 1: a frame begins with \"F\", not \"41/00\"";
    QTest::newRow("SPI F inside a frame") << spi + "frames=\"F 41 F 42\"\n"
                                          << "line 1: \"F\" only begins a frame";
    // 0 and 33 are the nearest values outside the allowed 1 to 32, one on each side.
    QTest::newRow("SPI word 0") << spi + "word=0 frames=\"F 1\"\n" << "line 1: word must be 1 to 32";
    QTest::newRow("SPI word 33") << spi + "word=33 frames=\"F 1\"\n" << "line 1: word must be 1 to 32";
    QTest::newRow("SPI cs-high with a value") << spi + "cs-high=1 frames=\"F 1\"\n"
                                              << "line 1: cs-high takes no value";
    QTest::newRow("SPI frames beside mosi-data") << spi + "mosi-data=1 frames=\"F 1\"\n"
                                                 << "line 1: S: frames or mosi-data, not both";
    // The high time must be smaller than the period; equal values would leave a clock that never
    // goes low.
    QTest::newRow("clock high outside period") << "clock C channel=1 period=4 high=4\n"
                                               << "line 1: C: period must be 2 or more, high inside it";
    QTest::newRow("negative number") << "seed -1\n"
                                     << "line 1: bad number \"-1\"";
    QTest::newRow("trigger-in without pulses") << "trigger-in EXT\n"
                                               << "line 1: EXT: pulses missing";
    QTest::newRow("trigger-in pulse not a range") << "trigger-in EXT pulses=100\n"
                                                  << "line 1: a pulse is from-to, got \"100\"";
    // The end has to lie after the start, so a pulse of no length is refused as well.
    QTest::newRow("trigger-in empty pulse") << "trigger-in EXT pulses=100-100\n"
                                            << "line 1: the pulse \"100-100\" ends before it starts";
    // Pulses that merely touch are refused too: the second starts at 200, just where the first
    // ends.
    QTest::newRow("trigger-in pulses out of order")
        << "trigger-in EXT pulses=100-200,200-300\n"
        << "line 1: pulse \"200-300\" does not come after the one before";
    QTest::newRow("trigger-in other key") << "trigger-in EXT channel=3\n"
                                          << "line 1: trigger-in takes only pulses=from-to,...";
    QTest::newRow("two trigger-in lines") << "trigger-in A pulses=1-2\ntrigger-in B pulses=5-6\n"
                                          << "line 2: only one trigger-in line";
    // Trigger inputs and sources share one set of names, so a clock and a trigger-in cannot both
    // be EXT.
    QTest::newRow("trigger-in name of a source") << "clock EXT channel=1\ntrigger-in EXT pulses=1-2\n"
                                                 << "line 2: name \"EXT\" used twice";
}

void TestTrafficDescription::rejectsMalformedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    std::string message;
    // No description is passed, so the refusal and its message must not depend on the caller
    // wanting the parsed result.
    QVERIFY(!TrafficDescription::Parse(text.toStdString(), nullptr, &message));
    QCOMPARE(QString::fromStdString(message), error);
}

// The Q_OBJECT class is declared in this source file and not in a header, so the moc output has to
// be included after it; otherwise its meta-object code would be missing when linking.
LUMIDEX_TEST_GUILESS_MAIN(TestTrafficDescription)
#include "TestTrafficDescription.moc"
