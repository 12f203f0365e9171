// PA runs on the stand-in, driven through the page double: what reaches the
// decoder and the record store, in which modes, and how a run ends.

#include "PAPageDouble.h"
#include "PARunFixture.h"
#include "TestHome.h"

#include <QtTest>

namespace {

const char kTraffic[] = "seed 3\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20:e2 E; S 7F E\" gap=2-9 "
                        "repeat=200\n";

bool WaitFor(const std::function<bool()> &done, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace

class TestPACapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void recordsEqualTheStream();

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
};

void TestPACapture::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    QVERIFY(home.isValid());
    QVERIFY(DecodeSpy::Register());
}

void TestPACapture::init()
{
    DecodeSpy::Clear();
}

void TestPACapture::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestPACapture::recordsEqualTheStream()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kTraffic), qPrintable(standIn.lastError()));
    const std::vector<uint8_t> words = PARunFixture::Stream(kTraffic);
    QVERIFY(words.size() > 1000);
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words);
    QCOMPARE(expected.size(), size_t(600));

    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    DecodeSpy::Clear();
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return standIn.paDelivered(slot) == qint64(words.size()) && !DecodeSpy::Calls().isEmpty(); }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY2(page.failures.isEmpty(), qPrintable(page.failures.join('\n')));
    const std::vector<PAReportRecord> records = page.model.Records();
    qDebug() << DecodeSpy::Modes() << page.model.Count();
    for (const auto &c : DecodeSpy::Calls()) qDebug() << c.mode << c.bytes;
    QCOMPARE(records.size(), expected.size());
    QVERIFY(records == expected);
}

QTEST_GUILESS_MAIN(TestPACapture)
#include "TestPACapture.moc"
