// The glitch filter helpers and the software filter's setting and width
// input rule.

#include "TestSuites.h"

#include "device/core/GlitchFilterSetting.h"
#include "device/core/SwFilterSetting.h"
#include "device/core/SwFilterWidthInput.h"

#include <QtTest>

// The helpers are plain functions and structs, so each test fills a setting by hand and compares
// one result. Settings are created with empty braces, and a test then sets just the fields its
// case depends on.
class TestGlitchFilterSetting : public QObject
{
    Q_OBJECT

private slots:
    void enabled_data();
    void enabled();
    void text_data();
    void text();
    void swWidth_data();
    void swWidth();
    void swDisplayText();
    void widthInput_data();
    void widthInput();
    void widthTypedCharacterByCharacter();
};

void TestGlitchFilterSetting::enabled_data()
{
    // A channel of -1 stands for no channel at all. The filter counts as enabled only with both a
    // width above 0 and at least one channel, so each of the first two lines leaves out one half.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("on");
    QTest::newRow("width without channels") << 3 << -1 << false;
    QTest::newRow("channel without width") << 0 << 5 << false;
    QTest::newRow("channel 127") << 1 << 127 << true;
}

void TestGlitchFilterSetting::enabled()
{
    QFETCH(int, width);
    QFETCH(int, channel);
    QFETCH(bool, on);
    GlitchFilterSetting s{};
    s.Width = quint8(width);
    if (channel >= 0)
        s.SetChannel(channel, true);
    QCOMPARE(isGlitchFilterEnabled(s), on);
    // Channel 127 is the top bit of the last mask byte: 127 / 8 = 15, and bit 7 is 0x80.
    if (channel == 127)
        QCOMPARE(s.Mask[15], quint8(0x80));
}

void TestGlitchFilterSetting::text_data()
{
    // The text is the width times the sample period: 7 periods at 300 MHz are 7 * 3.33333 =
    // 23.3333 ns, written with six significant digits. Rate 0 has no period and reads as disabled.
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("250 MHz x 2") << quint64(250000000) << 2 << "8 ns";
    QTest::newRow("300 MHz x 7") << quint64(300000000) << 7 << "23.3333 ns";
    QTest::newRow("100 MHz x 1") << quint64(100000000) << 1 << "10 ns";
    QTest::newRow("rate 0") << quint64(0) << 3 << "Disabled";
    QTest::newRow("off") << quint64(100000000) << 0 << "Disabled";
}

void TestGlitchFilterSetting::text()
{
    QFETCH(quint64, rate);
    QFETCH(int, width);
    QFETCH(QString, text);
    GlitchFilterSetting s{};
    s.Width = quint8(width);
    // One channel is on in each case, so a missing channel can't be what makes the text say
    // Disabled.
    s.SetChannel(0, true);
    QCOMPARE(glitchFilterText(rate, s), text);
}

void TestGlitchFilterSetting::swWidth_data()
{
    // Unit 0 counts samples and so depends on the rate: half a sample at 200 MHz is 0.5 * 5000 =
    // 2500 ps. Units 1 to 3 are fixed times, such as 2 ms = 2e9 ps.
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("apply");
    QTest::addColumn<double>("ps");
    QTest::newRow("half a sample at 200 MHz") << 0 << 0.5 << 1 << 2500.0;
    QTest::newRow("ms") << 1 << 2.0 << 1 << 2e9;
    QTest::newRow("us") << 2 << 3.0 << 1 << 3e6;
    QTest::newRow("ns") << 3 << 4.0 << 1 << 4000.0;
    QTest::newRow("apply flag 0") << 3 << 4.0 << 0 << 0.0;
}

void TestGlitchFilterSetting::swWidth()
{
    QFETCH(int, unit);
    QFETCH(double, width);
    QFETCH(int, apply);
    QFETCH(double, ps);
    SwFilterSetting s{};
    s.WidthUnit = unit;
    s.Width = width;
    s.Apply = quint8(apply);
    QCOMPARE(s.WidthPs(200000000), ps);
}

void TestGlitchFilterSetting::swDisplayText()
{
    SwFilterSetting s{};
    s.Width = 2.5;
    s.WidthUnit = SwFilterSetting::Nanoseconds;
    QCOMPARE(s.DisplayText(), QStringLiteral("2.5 ns"));
    // One third shows the six-digit limit of the text.
    s.Width = 1.0 / 3.0;
    s.WidthUnit = SwFilterSetting::Samples;
    QCOMPARE(s.DisplayText(), QStringLiteral("0.333333 sample"));
    // A width without an enabled channel leaves the filter inactive.
    QVERIFY(!s.IsActive());
    s.Enables[9] = 1;
    QVERIFY(s.IsActive());
}

void TestGlitchFilterSetting::widthInput_data()
{
    // Characters other than digits and the point are dropped, and decimals after the fourth are
    // cut. Too large a number becomes the largest allowed one in the same form: 999 without a
    // point, 999.9999 with one.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("five decimals") << "12.34567"
                                   << "12.3456";
    QTest::newRow("1500") << "1500"
                          << "999";
    QTest::newRow("999.99999") << "999.99999"
                               << "999.9999";
    QTest::newRow("1000.5") << "1000.5"
                            << "999.9999";
    QTest::newRow("letters") << "1a2b.c5"
                             << "12.5";
    QTest::newRow("plain") << "42"
                           << "42";
}

void TestGlitchFilterSetting::widthInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(SanitizeSwFilterWidth(typed), kept);
}

void TestGlitchFilterSetting::widthTypedCharacterByCharacter()
{
    QString text;
    for (const QChar c : QStringLiteral("1.2.3")) {
        // Each result is fed back with the next character, as in a line edit. The second point is
        // dropped from "1.2.", so the 3 then lands behind "1.2" and gives "1.23".
        text = SanitizeSwFilterWidth(text + c);
        QVERIFY2(text.count(QLatin1Char('.')) <= 1, qPrintable(text));
    }
    QCOMPARE(text, QStringLiteral("1.23"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestGlitchFilterSetting)
#include "TestGlitchFilterSetting.moc"
