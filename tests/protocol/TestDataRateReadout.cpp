// The channel panel's rate texts and its data-rate input per mode.

#include "TestSuites.h"

#include "protocol/core/DataRateReadout.h"

#include <QtTest>

// Checks how a data rate is turned into panel text and how typed or listed text is turned back
// into a rate. The frequency rows fix the rounding and the unit limits of the display. The input
// rows run both directions on the same values, so formatting and parsing must stay exact inverses
// for them. Text that can't be read has to give 0.
class TestDataRateReadout : public QObject
{
    Q_OBJECT

private slots:
    void frequencyText_data();
    void frequencyText();
    void input_data();
    void input();
    void unreadableInput_data();
    void unreadableInput();
};

void TestDataRateReadout::frequencyText_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("detect");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0 << true << 0 << "--- KHz";
    QTest::newRow("device lost") << -1 << false << 0 << "--- KHz";
    // The frequency is half the rate, since one period holds two pulses, and it is cut, not
    // rounded: 1999 / 2 gives 999. The next row reaches 1000 and so changes to KHz.
    QTest::newRow("1999 without input") << 1999 << false << 0 << "999 Hz";
    QTest::newRow("2000 without input") << 2000 << false << 0 << "1 KHz";
    QTest::newRow("1999 with input") << 1999 << true << 0 << "999 Hz (1999 bps)";
    // 100000 is still written out in bps; the next row, 100100, goes over to Kbps and loses its
    // last 100.
    QTest::newRow("100000 with input") << 100000 << true << 0 << "50 KHz (100000 bps)";
    QTest::newRow("100100 mode 0") << 100100 << true << 0 << "50 KHz (100 Kbps)";
    // Mode 4 swaps the roles: the frequency is the full rate, 100 KHz, and the data rate is half
    // of it, 50 Kbps.
    QTest::newRow("100100 mode 4") << 100100 << true << 4 << "100 KHz (50 Kbps)";
    QTest::newRow("115200 baud") << 115200 << true << 0 << "57 KHz (115 Kbps)";
}

void TestDataRateReadout::frequencyText()
{
    QFETCH(int, rate);
    QFETCH(bool, detect);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(DataRateReadout::FrequencyText(rate, detect, mode), text);
}

void TestDataRateReadout::input_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::newRow("list of baud rates") << 0 << false << 19200 << "19200" << "bps";
    // A typed rate shows its fraction, so a confirm reads it back unchanged.
    QTest::newRow("typed 19.2 Kbps") << 0 << true << 19200 << "19.2" << "Kbps";
    QTest::newRow("typed whole Kbps") << 0 << true << 400000 << "400" << "Kbps";
    QTest::newRow("typed 115.2 Kbps") << 0 << true << 115200 << "115.2" << "Kbps";
    QTest::newRow("list in Kbps") << 2 << false << 125000 << "125" << "Kbps";
    // The text is half the rate in Kbps, 115200 / 2 / 1000 = 57.6, so parsing has to double it
    // again.
    QTest::newRow("half rate") << 4 << false << 115200 << "57.6" << "Kbps";
}

void TestDataRateReadout::input()
{
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QFETCH(int, rate);
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QCOMPARE(DataRateReadout::InputText(rate, mode, typed), text);
    QCOMPARE(DataRateReadout::ParseInput(text, mode, typed), rate);
    QCOMPARE(DataRateReadout::UnitText(mode, typed), unit);
}

void TestDataRateReadout::unreadableInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("typed");
    QTest::newRow("letters") << "fast" << 0 << true;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("a fraction in a bps list") << "9.6" << 0 << false;
    // 9999999999 is above the int maximum of 2147483647 even before the Kbps factor of 1000 is
    // applied.
    QTest::newRow("beyond an int") << "9999999999" << 2 << false;
    QTest::newRow("unknown mode") << "100" << 3 << false;
}

void TestDataRateReadout::unreadableInput()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(bool, typed);
    QCOMPARE(DataRateReadout::ParseInput(text, mode, typed), 0);
}

LUMIDEX_TEST_GUILESS_MAIN(TestDataRateReadout)
#include "TestDataRateReadout.moc"
