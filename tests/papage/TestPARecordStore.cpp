// The paged packet record store: pages in the file, readers on many
// threads, the limit, damaged pages and the matching search.

#include "TestSuites.h"

#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordColumns.h"
#include "papage/core/PARecordMatch.h"
#include "papage/core/PARecordStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
PARecordColumns Columns()
{
    return PARecordColumns({{1, 0}, {8, 2}, {2, 1}});
}

PAReportRecord Numbered(qint64 i)
{
    PAReportRecord r;
    r.time = i * 1000;
    r.flags = quint8(i & 0x0F);
    r.values[0] = i;
    if (i % 3 == 0)
        r.values[1] = QStringLiteral("n%1").arg(i);
    return r;
}

bool Same(const PAReportRecord &a, qint64 i)
{
    const PAReportRecord e = Numbered(i);
    return a.time == e.time && a.flags == e.flags && a.values[0].toLongLong() == i &&
           a.values[1].toString() == e.values[1].toString();
}
} // namespace

class TestPARecordStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void Fill(PARecordStore &store, qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            const PAReportRecord r = Numbered(i);
            QVERIFY(store.Append(&r));
        }
    }

private slots:
    void writePageIsReadInPlace()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 1);
        PAReportRecord got;
        std::thread([&] { got = *store.At(0); }).join();
        QVERIFY(Same(got, 0));
        QCOMPARE(store.PagesWritten(), 0);
    }

    void pagesGoToTheFileAndBack()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 2049);
        QCOMPARE(store.PagesWritten(), 1);
        QVERIFY(Same(*store.At(5), 5));
        QVERIFY(Same(*store.At(2048), 2048));
        // Every record once more, then a walk that keeps the row before.
        PARecordStore big(m_dir.path());
        big.SetColumns(Columns());
        Fill(big, 3 * 2048 + 17);
        for (qint64 i = 1; i < big.Count(); ++i) {
            const PAReportRecord *row = big.At(i);
            const PAReportRecord *previous = big.At(i - 1);
            QVERIFY2(Same(*row, i) && Same(*previous, i - 1), qPrintable(QString::number(i)));
        }
    }

    void writePageReadWhileItGrows()
    {
        // A reader that met the write page early keeps what it decoded of
        // it and must find the later records, in the bytes being written
        // and, once the page is in the file, there.
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 100);
        QVERIFY(Same(*store.At(50), 50));
        for (qint64 i = 100; i < 1500; ++i) {
            const PAReportRecord r = Numbered(i);
            QVERIFY(store.Append(&r));
        }
        const PAReportRecord *row = store.At(1400);
        QVERIFY(Same(*store.At(1399), 1399));
        QVERIFY(Same(*row, 1400));
        for (qint64 i = 1500; i < 2048 + 10; ++i) {
            const PAReportRecord r = Numbered(i);
            QVERIFY(store.Append(&r));
        }
        QCOMPARE(store.PagesWritten(), 1);
        QVERIFY(Same(*store.At(2000), 2000));
        for (qint64 i = 0; i < store.Count(); ++i)
            QVERIFY2(Same(*store.At(i), i), qPrintable(QString::number(i)));
        // A new capture: the part decoded from the old write page is not served.
        store.Clear();
        for (qint64 i = 0; i < 20; ++i) {
            const PAReportRecord r = Numbered(i + 3);
            QVERIFY(store.Append(&r));
        }
        QVERIFY(Same(*store.At(5), 8));
        QVERIFY(Same(*store.At(19), 22));
    }

    void pagesReadBackWhileTheirRoomGrows()
    {
        // Records of growing size, so the page's room grows while it is
        // written: every record, from the file and from the write page,
        // reads back as its own form does.
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        const qint64 count = 2 * PARecordStore::kPageRecords + 300;
        std::vector<PAReportRecord> expected;
        for (qint64 i = 0; i < count; ++i) {
            PAReportRecord r = Numbered(i);
            r.values[1] = QString(int(i % 300), QChar(ushort(i % 2 ? 0x00E9 : 'a' + i % 26)));
            QVERIFY(store.Append(&r));
            QByteArray form;
            PARecordCodec::Serialize(r, Columns(), &form);
            // The write page reads an empty block as appended.
            const bool writePage = i >= 2 * PARecordStore::kPageRecords;
            PAReportRecord back;
            QCOMPARE(PARecordCodec::Deserialize(&back, Columns(), form.constData(), form.size(), nullptr,
                                                writePage),
                     form.size());
            expected.push_back(back);
        }
        QCOMPARE(store.PagesWritten(), 2);
        for (qint64 i = 0; i < count; ++i)
            QVERIFY2(*store.At(i) == expected[size_t(i)], qPrintable(QString::number(i)));
    }

    void emptyBlockReadsAsAppendedUntilItsPageIsWritten()
    {
        // The write page shows the record as it was appended; a page in the
        // file reads a block of no bytes as an empty field.
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        PAReportRecord r = Numbered(1);
        r.values[1] = QByteArray("");
        QVERIFY(store.Append(&r));
        const PAReportRecord *first = store.At(0);
        QVERIFY(first->values[1].isValid());
        QCOMPARE(first->values[1].toByteArray(), QByteArray());
        Fill(store, 2048);
        QCOMPARE(store.PagesWritten(), 1);
        QVERIFY(!store.At(0)->values[1].isValid());
        QVERIFY(Same(*store.At(1), 0));
    }

    void clearStartsOver()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 5000);
        QVERIFY(Same(*store.At(100), 100));
        store.Clear();
        QCOMPARE(store.Count(), qint64(0));
        for (qint64 i = 0; i < 3000; ++i) {
            PAReportRecord r = Numbered(i + 7);
            QVERIFY(store.Append(&r));
        }
        // The reader's cached page 0 of the old run must not be served.
        QVERIFY(Same(*store.At(100), 107));
    }

    void manyThreadsReadTheirOwnPages()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 12 * 2048);
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 12; ++t) {
            readers.emplace_back([&, t] {
                for (int pass = 0; pass < 3; ++pass) {
                    for (qint64 i = t * 2048; i < (t + 1) * 2048; i += 7) {
                        const qint64 other = ((t + 5) % 12) * 2048 + (i % 2048);
                        if (!Same(*store.At(i), i) || !Same(store.Copy(other), other))
                            ++wrong;
                    }
                }
                store.ReleaseCache();
            });
        }
        for (std::thread &r : readers)
            r.join();
        QCOMPARE(wrong.load(), 0);
    }

    void limitRefusesAndTellsOnce()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        store.SetLimit(2050);
        int told = 0;
        store.SetLimitHandler([&] { ++told; });
        Fill(store, 2050);
        for (int i = 0; i < 3; ++i) {
            PAReportRecord r = Numbered(1);
            QVERIFY(!store.Append(&r));
        }
        QCOMPARE(store.Count(), qint64(2050));
        QCOMPARE(store.RefusedCount(), qint64(3));
        QCOMPARE(told, 1);
        QVERIFY(!store.ErrorString().isEmpty());
        store.Clear();
        QCOMPARE(store.RefusedCount(), qint64(0));
        QVERIFY(store.ErrorString().isEmpty());
    }

    void indexOfHonoursBoundAndAbort()
    {
        PARecordStore store(m_dir.path());
        store.SetColumns(Columns());
        Fill(store, 30);
        const PAReportRecord pattern = PARecordMatch::MakePattern(QStringLiteral("n12"), 2);
        QCOMPARE(store.IndexOf(&pattern, 0), qint64(12));
        QCOMPARE(store.LastIndexOf(&pattern, -1), qint64(12));
        QCOMPARE(store.LastIndexOf(&pattern, 11), qint64(-1));
        store.SetSearchBound(12);
        QCOMPARE(store.IndexOf(&pattern, 0), qint64(-1));
        store.SetSearchBound(-1);
        std::atomic<bool> abort{true};
        store.SetAbortFlag(&abort);
        QCOMPARE(store.IndexOf(&pattern, 0), qint64(-1));
    }

    void damagedPageReadsEmptyRecords()
    {
        PARecordStore store(m_dir.path());
        // Written with three columns, read with one: field 1 names a column
        // the reader does not have, which is what damage looks like.
        store.SetColumns(Columns());
        Fill(store, 2049);
        store.SetColumns(PARecordColumns({{1, 0}, {8, 2}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page 0 is damaged"));
        QCOMPARE(*store.At(0), PAReportRecord());
        QCOMPARE(*store.At(3), PAReportRecord());
        QVERIFY(Same(*store.At(2048), 2048)); // the write page is untouched
        QCOMPARE(store.DamagedPages(), 1);
    }
};

LUMIDEX_TEST_GUILESS_MAIN(TestPARecordStore)
#include "TestPARecordStore.moc"
