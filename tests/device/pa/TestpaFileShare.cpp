// The capture file: its positions, its creation and a log part's end.

#include "TestSuites.h"

#include "device/pa/paFileNonShare.h"
#include "device/pa/paFileShare.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestpaFileShare : public QObject
{
    Q_OBJECT

private slots:
    void positions();
    void viewsReadLikeRead_data();
    void viewsReadLikeRead();
    void readerFollowsAWriterOnAnotherThread();
    void exclusiveCreation();
    void finishAs_data();
    void finishAs();

private:
    QTemporaryDir dir;
};

void TestpaFileShare::positions()
{
    paFileShare file(dir.filePath(QStringLiteral("work.bin")), false);
    QVERIFY(file.IsOpen());
    char buffer[16] = {};
    QCOMPARE(file.Read(buffer, 16), 0); // nothing written yet
    QCOMPARE(file.Write("abcdefgh", 8), 8);
    QCOMPARE(file.Read(buffer, 3), 3);
    QCOMPARE(QByteArray(buffer, 3), QByteArray("abc"));
    // A read never passes the write position.
    QCOMPARE(file.Read(buffer, 16), 5);
    QCOMPARE(QByteArray(buffer, 5), QByteArray("defgh"));
    QCOMPARE(file.Read(buffer, 16), 0);
    // Seek moves the file, not the positions.
    file.Seek(0);
    QCOMPARE(file.Write("ij", 2), 2);
    qint64 r = 0;
    qint64 w = 0;
    file.Positions(&r, &w);
    QCOMPARE(r, 8ll);
    QCOMPARE(w, 10ll);
    file.SetReadPos(1);
    QCOMPARE(file.Read(buffer, 16), 9);
    QCOMPARE(QByteArray(buffer, 9), QByteArray("bcdefghij"));
    // The header of a log part goes over the start, positions unchanged.
    QVERIFY(file.Overwrite(0, "XY", 2));
    file.Positions(&r, &w);
    QCOMPARE(w, 10ll);
    file.SetReadPos(0);
    QCOMPARE(file.Read(buffer, 4), 4);
    QCOMPARE(QByteArray(buffer, 4), QByteArray("XYcd"));
}

void TestpaFileShare::viewsReadLikeRead_data()
{
    QTest::addColumn<int>("readFirst");
    QTest::addColumn<int>("ask");
    QTest::addColumn<int>("expected");
    // The file holds three pages and a bit: views start inside pages and
    // end past the written part, as the reader's chunks do.
    QTest::newRow("from the start") << 0 << 4096 << 4096;
    QTest::newRow("from inside a page, across pages") << 100 << 5000 << 5000;
    QTest::newRow("up to the write position") << 12000 << 4096 << 388;
    QTest::newRow("more than is written") << 0 << (4 << 20) << 12388;
    QTest::newRow("nothing unread") << 12388 << 16 << 0;
}

void TestpaFileShare::viewsReadLikeRead()
{
    QFETCH(int, readFirst);
    QFETCH(int, ask);
    QFETCH(int, expected);
    QByteArray data(12388, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + i / 251);
    paFileShare file(dir.filePath(QStringLiteral("view-%1.bin").arg(QTest::currentDataTag()).replace(' ', '-')),
                     false);
    QVERIFY(file.IsOpen());
    QCOMPARE(file.Write(data.constData(), data.size()), data.size());
    QByteArray skipped(readFirst, '\0');
    if (readFirst > 0)
        QCOMPARE(file.Read(skipped.data(), readFirst), readFirst);
    const quint8 *view = reinterpret_cast<const quint8 *>(1);
    qint32 got = -1;
    QVERIFY(file.ReadView(ask, &view, &got));
    QCOMPARE(got, expected);
    if (expected == 0) {
        QVERIFY(!view);
        return;
    }
    QVERIFY(view);
    const QByteArray seen(reinterpret_cast<const char *>(view), got);
    // Writes after the view leave what it shows as it was.
    QCOMPARE(file.Write("more", 4), 4);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(view), got), seen);
    QCOMPARE(seen, data.mid(readFirst, expected));
    // The read position moved past the view, as a Read would move it.
    qint64 r = 0;
    qint64 w = 0;
    file.Positions(&r, &w);
    QCOMPARE(r, qint64(readFirst + expected));
    QVERIFY(file.ReadView(ask, &view, &got));
    const QByteArray next = data.mid(readFirst + expected) + "more";
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(view), got), next.left(ask));
    file.ReleaseView();
    // A log part reads with Read only.
    paFileNonShare part(dir.filePath(QStringLiteral("part-%1.tmp").arg(readFirst)), false);
    QVERIFY(part.Write("ab", 2) == 2);
    QVERIFY(!part.ReadView(2, &view, &got));
    QVERIFY(!view);
    QCOMPARE(got, 0);
}

void TestpaFileShare::readerFollowsAWriterOnAnotherThread()
{
    // The capture thread writes while the reader takes views and reads,
    // neither under the other's transfer: the reader sees every byte once,
    // in order (small blocks and reads, so that a shared file offset
    // between the two would show as misplaced bytes).
    constexpr int kBlock = 4 * 1024;
    constexpr int kBlocks = 4000;
    constexpr qint64 kTotal = qint64(kBlock) * kBlocks;
    const auto expected = [](qint64 at) { return char((at * 131) ^ (at >> 13)); };
    paFileShare file(dir.filePath(QStringLiteral("shared.bin")), false);
    QVERIFY(file.IsOpen());
    std::unique_ptr<QThread> writer(QThread::create([&] {
        QByteArray block(kBlock, Qt::Uninitialized);
        for (int b = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlock; ++i)
                block[i] = expected(qint64(b) * kBlock + i);
            if (file.Write(block.constData(), kBlock) != kBlock)
                return;
        }
    }));
    writer->start();
    QByteArray buffer(3000, '\0');
    qint64 seen = 0;
    qint64 wrong = 0;
    QElapsedTimer clock;
    clock.start();
    for (int turn = 0; seen < kTotal && clock.elapsed() < 60000; ++turn) {
        const quint8 *view = nullptr;
        qint32 got = 0;
        const char *bytes = nullptr;
        if (turn % 8 == 0 && file.ReadView(1 << 20, &view, &got)) {
            bytes = reinterpret_cast<const char *>(view);
        } else {
            got = file.Read(buffer.data(), buffer.size());
            bytes = buffer.constData();
        }
        for (qint32 i = 0; i < got; ++i)
            wrong += bytes[i] != expected(seen + i);
        seen += qMax(0, got);
        file.ReleaseView();
    }
    QVERIFY(writer->wait(60000));
    QCOMPARE(seen, kTotal);
    QCOMPARE(wrong, 0ll);
    qint64 r = 0;
    qint64 w = 0;
    file.Positions(&r, &w);
    QCOMPARE(r, kTotal);
    QCOMPARE(w, kTotal);
}

void TestpaFileShare::exclusiveCreation()
{
    const QString path = dir.filePath(QStringLiteral("taken.tmp"));
    {
        QFile other(path);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("kept");
    }
    paFileNonShare part(path, true);
    QVERIFY(!part.IsOpen());
    QVERIFY(part.Existed());
    QVERIFY(!part.ErrorString().isEmpty());
    QCOMPARE(QFileInfo(path).size(), 4ll); // the file that was there is untouched
    paFileNonShare missing(dir.filePath(QStringLiteral("no/such/folder.tmp")), true);
    QVERIFY(!missing.IsOpen());
    QVERIFY(!missing.Existed());
    char buffer[4];
    QCOMPARE(missing.Write("ab", 2), 0);
    QCOMPARE(missing.Read(buffer, 4), 0);
}

void TestpaFileShare::finishAs_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("targetTaken");
    QTest::addColumn<bool>("result");
    QTest::newRow("a part with data") << QByteArray("records") << false << true;
    QTest::newRow("an empty part is removed") << QByteArray() << false << false;
    QTest::newRow("a name already taken") << QByteArray("records") << true << false;
}

void TestpaFileShare::finishAs()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, targetTaken);
    QFETCH(bool, result);
    const QString from = dir.filePath(QStringLiteral("%1.tmp").arg(QTest::currentDataTag()));
    const QString to = dir.filePath(QStringLiteral("%1.LOG").arg(QTest::currentDataTag()));
    if (targetTaken) {
        QFile other(to);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("another part");
    }
    paFileNonShare part(from, true);
    QVERIFY(part.IsOpen());
    if (!data.isEmpty())
        QCOMPARE(part.Write(data.constData(), data.size()), data.size());
    QCOMPARE(part.FinishAs(to), result);
    if (data.isEmpty()) {
        QVERIFY(!QFileInfo::exists(from));
        QVERIFY(!part.IsOpen());
        return;
    }
    if (targetTaken) {
        // Neither file is lost: the part keeps its name and its data.
        QCOMPARE(QFileInfo(to).size(), 12ll);
        QCOMPARE(QFileInfo(from).size(), qint64(data.size()));
        return;
    }
    QVERIFY(!QFileInfo::exists(from));
    QCOMPARE(part.FileName(), to);
    // Reopened under its name: the data can be read from it.
    char buffer[16] = {};
    QCOMPARE(part.Read(buffer, 16), data.size());
    QCOMPARE(QByteArray(buffer, data.size()), data);
}

LUMIDEX_TEST_GUILESS_MAIN(TestpaFileShare)
#include "TestpaFileShare.moc"
