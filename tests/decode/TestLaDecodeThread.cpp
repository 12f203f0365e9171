// The host's sample access of a decode: what GetSample gives a plug-in for
// each sample index it asks for, against a plain search over the same
// records, for every kind of store and row width and the ways plug-ins walk
// (from change to change, on the spot, by small and long strides, back).

#include "StoreKinds.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "decode/core/LaDecodeHandler.h"
#include "decode/core/LaDecodeThread.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// What a plug-in saw for one call.
struct Answer
{
    qint64 index;
    qint64 next;
    QByteArray row;
    bool operator==(const Answer &o) const { return index == o.index && next == o.next && row == o.row; }
};

// The calls the probing Analysis below makes and what they gave.
std::vector<qint64> g_queries;
std::vector<Answer> g_answers;
// A walk: each query after -1 in g_queries follows the answer before it.
constexpr qint64 kFollow = -1000;

int32_t ProbeAnalysis(LA_DECODE_PARAM *param)
{
    qint64 next = 0;
    for (qint64 q : g_queries) {
        const qint64 index = q == kFollow ? next : q;
        uint8_t row[LA_ROW_BYTES];
        std::memset(row, 0xEE, sizeof row);
        next = param->pfnGetSample(index, row);
        g_answers.push_back({index, next, QByteArray(reinterpret_cast<const char *>(row), LA_ROW_BYTES)});
        if (next < 0)
            next = 0;
    }
    return 0;
}

// The plain answer: the last record whose sample (time / period) is at or
// before the index, else record 0; the next record's sample or -1; nothing
// (first 16 bytes zero, -1) outside [0, the last record's sample).
Answer Plain(const std::vector<qint64> &samples, const std::vector<quint8> &rows, int bpr, qint64 index)
{
    Answer a{index, -1, QByteArray(LA_ROW_BYTES, '\0')};
    const qint64 n = qint64(samples.size());
    if (n == 0 || index < 0 || index >= samples.back())
        return a;
    const qint64 after = qint64(std::upper_bound(samples.begin(), samples.end(), index) - samples.begin());
    const qint64 i = std::max<qint64>(0, after - 1);
    std::memcpy(a.row.data(), rows.data() + i * bpr, size_t(bpr));
    a.next = i + 1 < n ? samples[size_t(i + 1)] : -1;
    return a;
}

} // namespace

class TestLaDecodeThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<TestHome>(); }
    void samplesAsAPlainSearchGivesThem_data();
    void samplesAsAPlainSearchGivesThem();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestLaDecodeThread::samplesAsAPlainSearchGivesThem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<quint64>("period");
    for (const StoreKinds::Kind &k : StoreKinds::All()) {
        const QString name = QString::fromLatin1(k.name);
        QTest::newRow(qPrintable(name + ", 8 channels")) << int(k.kind) << 8 << quint64(10000);
        QTest::newRow(qPrintable(name + ", 16 channels")) << int(k.kind) << 16 << quint64(4000);
        QTest::newRow(qPrintable(name + ", 32 channels, 1 ps")) << int(k.kind) << 32 << quint64(1);
        QTest::newRow(qPrintable(name + ", 64 channels")) << int(k.kind) << 64 << quint64(3);
        QTest::newRow(qPrintable(name + ", 128 channels")) << int(k.kind) << 128 << quint64(833);
    }
    // Times so large that a division estimate could be off.
    QTest::newRow("mapped, late times, odd period")
        << int(WaveformStore::ListKind::MapFile) << 16 << quint64(999999937);
}

void TestLaDecodeThread::samplesAsAPlainSearchGivesThem()
{
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(quint64, period);
    std::mt19937_64 rng(unsigned(kind * 1000 + channels) + unsigned(period));
    WaveformStore store;
    QVERIFY(store.SetListKind(WaveformStore::ListKind(kind)));
    store.SetGeometry(quint16(channels));
    const int bpr = store.BytesPerRow();
    const qint64 records = 40000;
    std::vector<quint64> times(static_cast<size_t>(records));
    std::vector<quint8> rows(static_cast<size_t>(records * bpr));
    // Several records may fall into one sample; some changes are far apart.
    quint64 t = period > 100000 ? (quint64(1) << 62) : 0;
    for (quint64 &time : times) {
        const quint64 step = rng() % 8 == 0 ? rng() % (period * 5000) : rng() % (period * 3);
        t += step;
        time = t;
    }
    for (quint8 &b : rows)
        b = quint8(rng());
    QVERIFY(store.AppendRecords(times.data(), rows.data(), records));
    QVERIFY(store.MapForReading());

    // A walk from change to change, with stops on the spot, short and long
    // strides forward, jumps back and indexes outside the capture.
    const qint64 last = qint64(times.back() / period);
    g_queries.clear();
    g_answers.clear();
    g_queries.push_back(0);
    for (int i = 0; i < 60000; ++i) {
        switch (rng() % 16) {
        case 0:
            g_queries.push_back(qint64(rng() % quint64(last + 10)));
            break;
        case 1:
            g_queries.push_back(-1 - qint64(rng() % 5));
            break;
        case 2:
            g_queries.push_back(last + qint64(rng() % 3));
            break;
        case 3:
            g_queries.push_back(g_queries.back() == kFollow ? kFollow : g_queries.back());
            break;
        default:
            g_queries.push_back(kFollow);
            break;
        }
    }
    LaDecodeHandler handler;
    std::unique_ptr<LA_DECODE_PARAM> param(new LA_DECODE_PARAM);
    std::memset(param.get(), 0, sizeof(LA_DECODE_PARAM));
    param->pfnGetSample = &LaDecodeThread::CallbackGetSample;
    LaDecodeThread thread(&handler, param.get(), &ProbeAnalysis, &store, qint64(period));
    QString exception;
    thread.RunAnalysis(&exception);
    QVERIFY(exception.isEmpty());
    QCOMPARE(g_answers.size(), g_queries.size());
    std::vector<qint64> samples(times.size());
    for (size_t i = 0; i < times.size(); ++i)
        samples[i] = qint64(times[i] / period);
    for (size_t i = 0; i < g_answers.size(); ++i) {
        const Answer want = Plain(samples, rows, bpr, g_answers[i].index);
        if (!(g_answers[i] == want))
            QFAIL(qPrintable(QStringLiteral("call %1 for sample %2: next %3 row %4, want next %5 row %6")
                                 .arg(i)
                                 .arg(g_answers[i].index)
                                 .arg(g_answers[i].next)
                                 .arg(QString::fromLatin1(g_answers[i].row.toHex()))
                                 .arg(want.next)
                                 .arg(QString::fromLatin1(want.row.toHex()))));
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestLaDecodeThread)
#include "TestLaDecodeThread.moc"
