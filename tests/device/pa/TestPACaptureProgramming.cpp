// How a PA run programs the device: the call log from the Schmitt switch to
// the read queue (or the monitor's start), and the blocks it sends, for the
// settings of the parameter block that change them.

#include "PAPageDouble.h"
#include "PARunFixture.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/CaptureRates.h"
#include "device/pa/PARunModeSettings.h"

#include <QtEndian>
#include <QtTest>

namespace {

namespace Block = ProtocolConfigBlock;

struct Setting
{
    int mode = PACapture::AnalyzerMode;
    int protocolId = DecodeSpy::kSpyId;
    quint64 rate = 100000000;
    quint64 channels = ~quint64(0);
    quint8 options = 0;
    quint8 ddrLow = 0x01;
    quint8 ddrHigh = 0x00;
    bool schmitt = false;
    bool tuning = false;
    int waitMode = 1;
};

// The programming steps as the call log must show them.
QStringList Expected(int slot, const Setting &s, quint64 maskValue, bool monitorTrigger)
{
    QStringList log;
    // "name(slot, arguments)".
    const auto call = [&](const char *name, const QString &arguments = QString()) {
        log << QStringLiteral("%1(%2%3)")
                   .arg(QLatin1String(name))
                   .arg(slot)
                   .arg(arguments.isEmpty() ? QString() : QStringLiteral(", ") + arguments);
    };
    const auto list = [](std::initializer_list<qint64> values) {
        QStringList texts;
        for (qint64 v : values)
            texts << QString::number(v);
        return texts.join(QStringLiteral(", "));
    };
    call("paSetSchmittEnable", list({s.schmitt ? 1 : 0}));
    call("paSetGlitchFilter", QStringLiteral("null, 0, 0"));
    call("paSetSampleRate", QString::number(s.rate));
    if (s.schmitt) {
        for (int i = 0; i < 8; ++i)
            call("paSetLAThresholdEx", list({100 * (i + 1), i}));
    } else {
        call("paSetLAThresholdEx", list({1600, 0}));
        call("paSetLAThresholdEx", list({1200, 1}));
        call("paSetLAThresholdEx", list({1600, 2}));
        call("paSetLAThresholdEx", list({1600, 3}));
    }
    call("paSetPassCnt", list({0}));
    call("paSetTrigDelay", list({0}));
    call("paSendCmd", QStringLiteral("6, null, 0"));
    call("paEnableExtPin", list({0}));
    call("paSetChMaskLo", QString::number(maskValue));
    call("paSetChMaskHi", list({0}));
    call("paSetDDRParam", list({0, s.ddrLow & 15}));
    call("paSetDDRParam", list({2, s.ddrHigh & 15}));
    call("paSetDDRParam", list({3, s.ddrHigh >> 4}));
    call("paSetDDRParam", list({3, 0}));
    call("paGetInfo", QStringLiteral("19, buf"));
    call("paSetDDRParam", list({2, GetRateShift(s.rate)}));
    call("paEnablePureLAMode", list({0}));
    call("paEnableLAMode", list({0}));
    call("paSetVoltDetect", list({(s.options >> 1) & 1}));
    call("paSetFreqOut", list({(s.options >> 2) & 1}));
    call("paSetStateMode", list({1, 3}));
    call("paSetStateMode", list({0, 2}));
    call("paSetBlockSize", list({4096}));
    call("paSetTimeOutValue", list({0}));
    call("paSetPassCnt", list({0}));
    if (s.tuning)
        call("paTuningParam", QStringLiteral("0, [180 bytes]"));
    call("paSetWatchDog", list({0}));
    if (s.mode == PACapture::MonitorMode) {
        call("paSetDDRParam", list({0, 0}));
        call("paSetPassCnt", list({0}));
        call("laSetTrigState", list({1}));
        if (monitorTrigger) {
            call("laSetTrigPos", list({8, s.waitMode ? 30 : 99}));
        } else {
            call("paSetDDRParam", list({0, 1}));
            call("laSetTrigState", list({0}));
        }
    } else {
        call("laSetTrigState", list({0}));
    }
    call("paSendCmd", QStringLiteral("1, [20 bytes], 20"));
    if (s.mode == PACapture::MonitorMode) {
        call("laRun");
        call("laReadFWInfo", QStringLiteral("buf, 1024"));
    } else {
        call("paInitReadQueue", list({4096, 32768}));
    }
    return log;
}

QByteArray TuningIn()
{
    QByteArray block(180, '\0');
    for (int i = 0; i < 45; ++i)
        qToLittleEndian<qint32>(0x1200 + (i % 3 == 0 ? 3 : i % 3 == 1 ? 20 : 40), block.data() + 4 * i);
    return block;
}

} // namespace

class TestPACaptureProgramming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void programming_data();
    void programming();

private:
    TestHome home;
    StandInControl standIn;
};

void TestPACaptureProgramming::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    QVERIFY(home.isValid());
}

void TestPACaptureProgramming::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestPACaptureProgramming::programming_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("protocolId");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("ddrHigh");
    QTest::addColumn<bool>("schmitt");
    QTest::addColumn<bool>("tuning");
    QTest::addColumn<int>("waitMode");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<bool>("channelBytesLowered");

    const quint64 c = 0xFEDCBA9876543210ull;
    const quint64 keepLow = 0x0FEDCBA976543210ull;
    const int an = PACapture::AnalyzerMode;
    const int mon = PACapture::MonitorMode;
    const int spy = DecodeSpy::kSpyId;
    QTest::newRow("Schmitt off") << an << spy << quint64(100000000) << c << 0 << 0 << false << false << 1
                                 << keepLow << false;
    QTest::newRow("Schmitt on: eight group thresholds")
        << an << spy << quint64(100000000) << c << 0 << 0 << true << false << 1 << keepLow << false;
    QTest::newRow("2,000,000,000 Hz with option bit 0")
        << an << spy << quint64(2000000000) << c << 1 << 0 << false << false << 1 << (c >> 4) << true;
    QTest::newRow("1,999,999,999 Hz with option bit 0")
        << an << spy << quint64(1999999999) << c << 1 << 0 << false << false << 1 << keepLow << false;
    QTest::newRow("2,000,000,000 Hz without option bit 0")
        << an << spy << quint64(2000000000) << c << 6 << 0 << false << false << 1 << keepLow << false;
    QTest::newRow("200 MHz: DDR parameter 2 twice")
        << an << spy << quint64(200000000) << c << 0 << 0x35 << false << false << 1 << keepLow << false;
    QTest::newRow("tuning block at 2.4 GHz with option bit 0")
        << an << spy << quint64(2400000000) << c << 1 << 0 << false << true << 1 << (c >> 4) << true;
    QTest::newRow("tuning block at 1 GHz")
        << an << spy << quint64(1000000000) << c << 0 << 0 << false << true << 1 << keepLow << false;
    QTest::newRow("monitor with a trigger condition")
        << mon << spy << quint64(100000000) << c << 0 << 0 << false << false << 1 << keepLow << false;
    QTest::newRow("monitor waiting for the stop")
        << mon << spy << quint64(100000000) << c << 0 << 0 << false << false << 0 << keepLow << false;
    QTest::newRow("monitor without a trigger condition")
        << mon << int(DecodeSpy::kNoTriggerId) << quint64(100000000) << c << 0 << 0 << false << false << 1
        << keepLow << false;
    QTest::newRow("an array longer than its block: the block alone")
        << an << int(DecodeSpy::kLongArrayId) << quint64(100000000) << c << 0 << 0 << false << false << 1
        << keepLow << false;
}

void TestPACaptureProgramming::programming()
{
    QFETCH(int, mode);
    QFETCH(int, protocolId);
    QFETCH(quint64, rate);
    QFETCH(quint64, channels);
    QFETCH(int, options);
    QFETCH(int, ddrHigh);
    QFETCH(bool, schmitt);
    QFETCH(bool, tuning);
    QFETCH(int, waitMode);
    QFETCH(quint64, mask);
    QFETCH(bool, channelBytesLowered);

    int slot = DeviceLib::kNoSlot;
    const QString offer = protocolId == DecodeSpy::kLongArrayId
                              ? QStringLiteral("protocol = %1, TestBus%1, %2, %3, testbus\n")
                                    .arg(protocolId)
                                    .arg(TestBusLayout::kLineBit)
                                    .arg(TestBusLayout::kConfigBlockSize)
                              : QString();
    QVERIFY2(PARunFixture::Connect(standIn, &slot, QStringLiteral("seed 1\n"), protocolId, 1, 0, offer),
             qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, protocolId));
    quint8 *block = PARunFixture::Block(module);
    Block::Write<qint16>(block, Block::Threshold2Offset, 1200);
    Block::Write<quint64>(block, Block::SampleRateOffset, rate);
    Block::Write<quint64>(block, 32, channels);
    block[56] = quint8(options);
    block[49] = quint8(ddrHigh);
    block[357] = schmitt ? 1 : 0;
    for (int i = 0; i < 8; ++i)
        Block::Write<qint32>(block, 360 + 4 * i, 100 * (i + 1));
    block[57] = tuning ? 1 : 0;
    const QByteArray tuningIn = TuningIn();
    std::memcpy(block + 60, tuningIn.constData(), 180);
    QByteArray config;
    const qint32 configSize = ProtocolModule_BuildConfigBlock(&module, PACapture::kAnalyzerTag, &config);
    // The device gets the block the builder's size names.
    config.truncate(qAbs(configSize));

    PAPageDouble page(slot, &module);
    page.monitor.SetTriggerInfo(8, 30);
    page.monitor.SetWaitMode(waitMode, false, 0);
    page.monitor.SetDeviceMemoryBytes(1024ll << 20);
    standIn.clearLog();
    QVERIFY(page.Start(mode));
    QVERIFY(page.WaitForRunning());
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QCOMPARE(page.sampleRate.load(), rate);

    const QVector<StandInControl::Call> calls = standIn.calls();
    int first = -1;
    for (int i = 0; i < calls.size() && first < 0; ++i) {
        if (calls[i].line.startsWith(QLatin1String("paSetSchmittEnable")))
            first = i;
    }
    QVERIFY(first >= 0);
    Setting s;
    s.mode = mode;
    s.rate = rate;
    s.options = quint8(options);
    s.ddrHigh = quint8(ddrHigh);
    s.schmitt = schmitt;
    s.tuning = tuning;
    s.waitMode = waitMode;
    const QStringList expected = Expected(slot, s, mask, protocolId != DecodeSpy::kNoTriggerId);
    QStringList got;
    for (int i = first; i < calls.size() && got.size() < expected.size(); ++i)
        got << calls[i].line;
    QCOMPARE(got, expected);

    // The blocks: the configuration block, its channel bytes lowered at the
    // high rate; the tuning block adjusted for the rate.
    QByteArray sent;
    QByteArray tuningSent;
    for (int i = first; i < calls.size(); ++i) {
        if (calls[i].line.startsWith(QStringLiteral("paSendCmd(%1, 1,").arg(slot)))
            sent = calls[i].block;
        if (calls[i].line.startsWith(QLatin1String("paTuningParam")))
            tuningSent = calls[i].block;
    }
    const quint32 tag = mode == PACapture::MonitorMode
                            ? (waitMode == 0 ? PACapture::kMonitorStopTag : PACapture::kMonitorTriggerTag)
                            : PACapture::kAnalyzerTag;
    QByteArray expectedBlock = config;
    qToLittleEndian<quint32>(tag, expectedBlock.data() + 4);
    if (channelBytesLowered) {
        for (int i = 8; i < expectedBlock.size(); ++i)
            expectedBlock[i] = char(quint8(expectedBlock[i]) - 32);
    }
    QCOMPARE(sent.toHex(' '), expectedBlock.toHex(' '));
    if (tuning) {
        QCOMPARE(tuningSent.size(), 180);
        for (int k = 0; k < 45; ++k) {
            const qint32 in = qFromLittleEndian<qint32>(tuningIn.constData() + 4 * k);
            const qint32 out = qFromLittleEndian<qint32>(tuningSent.constData() + 4 * k);
            const int offset = 4 * k;
            const bool tested = offset >= 4 && offset <= 172 && (offset - 4) % 8 == 0;
            const int low = in & 0xFF;
            const bool high = rate >= CaptureRates::kHighRate && (options & 1);
            const bool lowered = tested && low <= 254 && low >= (high ? 4 : 36);
            QCOMPARE(out, lowered ? in - 4 : in);
        }
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestPACaptureProgramming)
#include "TestPACaptureProgramming.moc"
