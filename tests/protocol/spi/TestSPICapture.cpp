// A protocol-analyzer page set to SPI in the main window capturing the
// stand-in's traffic: the configuration block the device gets, SDI and SDO
// rows that carry exactly the words of the description, and statistics that
// agree. The run's evidence is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/spi/core/SPILayout.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace SPILayout;

namespace {
using BusCaptureEvidence::Hex;
using BusCaptureEvidence::Printable;

// One frame of the described traffic. The same index in sdi and sdo is one word, so both arrays
// must have the same length.
struct Frame
{
    QByteArray sdi;
    QByteArray sdo;
};

// Frames of one to eight words (a row each side), a few hundred of them.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1610);
    QStringList frames{QStringLiteral("F 41/00 42/FF")};
    // The explicit length is needed, as a plain literal would end at its leading zero byte. This
    // frame is fixed because the last checks of the test look for its bytes in the kept lines.
    reading->append({QByteArray("AB"), QByteArray("\x00\xFF", 2)});
    for (int i = 0; i < 300; ++i) {
        Frame frame;
        QStringList tokens{QStringLiteral("F")};
        // Eight words is the limit for one row a side with the default word wrap; a ninth would
        // add a second pair of rows and shift every later record number in the test.
        for (int n = 1 + random.bounded(8); n > 0; --n) {
            const quint8 sdi = quint8(random.bounded(256));
            const quint8 sdo = quint8(random.bounded(256));
            frame.sdi.append(char(sdi));
            frame.sdo.append(char(sdo));
            tokens << Hex(sdi) + QLatin1Char('/') + Hex(sdo);
        }
        reading->append(frame);
        frames << tokens.join(QLatin1Char(' '));
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestSPICapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedWords()
    {
        QVector<Frame> reading;
        const QString traffic =
            QStringLiteral("seed 22\npa-blocks 4-4096\npa-spi S rate=10000000 frames=\"%1\" gap=2-40\n")
                .arg(Frames(&reading));
        QString error;
        BusWindowRun run;
        // Frames() has to run first, since it fills reading: with 301 frames the count passed here
        // is 600, while the loop below reads 602 rows.
        PASubWindow *page = run.Capture(standIn, &slot, kReportedId, traffic, 2 * reading.size() - 2, &error);
        QVERIFY2(page, qPrintable(error));

        // These are the values that the defaults row of TestSPIModule expects too, so the device
        // must get the block of an unchanged page.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(
                     kConfigSize,
                     {{8, 0}, {9, 1}, {10, 2}, {11, 3}, {137, 0x20}, {139, 0x32}, {142, 8}, {191, 0x08}}));

        PADataModel *model = page->DataModel();
        QMap<int, int> sdiCounts;
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &frame = reading[i];
            // Frame i has its SDI row at record 1 + 2i and its SDO row right after it, so the last
            // frame, 300, ends at record 602.
            const qint64 record = 1 + 2 * i; // after the page's note
            QCOMPARE(model->DisplayText(record, 1), QStringLiteral("SDI"));
            QCOMPARE(model->DisplayText(record + 1, 1), QStringLiteral("SDO"));
            // The data field begins with a kind byte ahead of the words, which mid(1) drops.
            QCOMPARE(model->CopyRecord(record).values[DataField].toByteArray().mid(1), frame.sdi);
            QCOMPARE(model->CopyRecord(record + 1).values[DataField].toByteArray().mid(1), frame.sdo);
            QCOMPARE(model->DisplayText(record, 3), Printable(frame.sdi));
            QCOMPARE(model->DisplayText(record + 1, 3), Printable(frame.sdo));
            QCOMPARE(model->CopyRecord(record).time, model->CopyRecord(record + 1).time);
            // The cast to quint8 keeps bytes from 80 up positive where char is signed; otherwise
            // the lookup by row.value below would miss them.
            for (char c : frame.sdi)
                ++sdiCounts[quint8(c)];
        }

        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        // For a side, transactions counts the distinct values and bytes counts the words.
        QCOMPARE(stats[0].transactions, sdiCounts.size());
        int words = 0;
        for (int n : sdiCounts)
            words += n;
        QCOMPARE(stats[0].bytes, words);
        // Child 0 is the "Data" heading and stands for no value, so the comparison starts at 1.
        for (size_t i = 1; i < stats[0].children.size(); ++i) {
            const PTC_STAT &row = stats[0].children[i];
            QCOMPARE(row.transactions, sdiCounts.value(row.value));
        }

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-spi-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // value() gives an empty array when the list is too short, so the check fails with a
        // message instead of reading past the end.
        QVERIFY2(lines.value(2).contains("=\"SDI\"") && lines.value(2).contains("41 42"),
                 lines.value(2).constData());
        QVERIFY2(lines.value(3).contains("=\"SDO\"") && lines.value(3).contains("00 FF"),
                 lines.value(3).constData());
    }
};

LUMIDEX_TEST_MAIN(TestSPICapture)
#include "TestSPICapture.moc"
