// A protocol-analyzer page set to UART in the main window capturing the
// stand-in's traffic: the configuration block the device gets, one row per
// idle-separated frame whose cells are what the description says, and
// statistics that agree with it. The run's evidence is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cUARTParam.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace UARTLayout;

namespace {
using BusCaptureEvidence::Hex;

// One frame of the description: a line's characters, or a break.
struct Frame
{
    int line = Tx;
    bool isBreak = false;
    QByteArray data;
    bool parity = false;
};

QString HexText(const QByteArray &data)
{
    QString text;
    for (int i = 0; i < data.size(); ++i) {
        text += Hex(quint8(data[i])) + QLatin1Char(' ');
        if ((i + 1) % 8 == 0)
            text += QLatin1Char('\n');
    }
    return text;
}

QString AsciiText(const QByteArray &data)
{
    QString text;
    for (char c : data) {
        const quint8 b = quint8(c);
        text += b == 0x27 ? QStringLiteral("''")
                : b == 0x2A ? QStringLiteral("* ")
                : b >= 0x20 && b <= 0x7E ? QString(QChar(b))
                                         : QStringLiteral(".");
    }
    return text;
}

// A few hundred frames of both lines, a parity error now and then, and
// breaks; Rx frames stay within the row length (16), Tx frames may pass it
// (the idle wrap alone ends Tx rows). A last frame after a long idle lets
// every row before it leave during the run.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1620);
    QStringList frames{QStringLiteral("tx 41 42 0D 0A"), QStringLiteral("rx 06:p"), QStringLiteral("tx brk")};
    reading->append({Tx, false, QByteArray("AB\r\n"), false});
    reading->append({Rx, false, QByteArray("\x06"), true});
    reading->append({Tx, true, QByteArray(), false});
    for (int i = 0; i < 300; ++i) {
        Frame frame;
        frame.line = random.bounded(2);
        QStringList tokens{frame.line == Rx ? QStringLiteral("rx") : QStringLiteral("tx")};
        if (random.bounded(20) == 0) {
            frame.isBreak = true;
            tokens << QStringLiteral("brk");
        } else {
            const int n = 1 + random.bounded(frame.line == Rx ? 16 : 24);
            for (int k = 0; k < n; ++k) {
                const quint8 c = quint8(random.bounded(256));
                frame.data.append(char(c));
                QString token = Hex(c);
                if (random.bounded(40) == 0) {
                    frame.parity = true;
                    token += QStringLiteral(":p");
                }
                tokens << token;
            }
        }
        reading->append(frame);
        frames << tokens.join(QLatin1Char(' '));
    }
    frames << QStringLiteral("idle=4000 tx 55 55 55 55 55 55 55 55 55 55 55 55");
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestUARTCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void pageRowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        const QString traffic =
            QStringLiteral("seed 25\npa-blocks 4-4096\npa-uart U rate=9600 frames=\"%1\" gap=40-200\n")
                .arg(Frames(&reading));
        QString error;
        // Settings as the page confirms them: idle/break wrap, 16 characters
        // a row, 9600 baud sampled ten times a bit.
        const auto prepare = [](PASubWindow *page) {
            auto *param = static_cast<cUARTParam *>(page->ProtocolModule()->Param());
            param->UpdateWrapFields();
            param->Block()[kIdleWrapOffset] = 1;
            param->SetDivider(9600);
            param->SetSampleRate(96000);
        };
        BusWindowRun run;
        PASubWindow *page =
            run.Capture(standIn, &slot, kReportedId, traffic, reading.size(), &error, 320, prepare);
        QVERIFY2(page, qPrintable(error));

        // The device got the block with command 1: the line's bytes, 10 samples a bit.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize).toHex(' '),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 0}, {9, 1}, {139, 10}, {142, 5}, {145, 4}, {185, 0x20}}).toHex(' '));

        // Row 0 is the page's note; then one row per frame, and the
        // last frame's row, which the stop let go.
        PADataModel *model = page->DataModel();
        QVERIFY(model->RecordCount() >= qint64(reading.size() + 3));
        QMap<int, int> counts[2];
        qint64 previous = -1;
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &frame = reading[i];
            const qint64 record = 1 + i;
            const PAReportRecord row = model->CopyRecord(record);
            const QString where = QStringLiteral("frame %1").arg(i);
            QVERIFY2(row.time > previous, qPrintable(where));
            previous = row.time;
            if (frame.isBreak) {
                QCOMPARE(model->DisplayText(record, 1), QStringLiteral("Break"));
                QCOMPARE(row.values[DataField].toString(), frame.line == Rx ? QStringLiteral("Rx") : QStringLiteral("Tx"));
                QCOMPARE(int(row.flags), 15);
                continue;
            }
            QCOMPARE(model->DisplayText(record, 1), frame.line == Rx ? QStringLiteral("Rx") : QStringLiteral("Tx"));
            QCOMPARE(row.values[DataField].toString(), HexText(frame.data));
            QCOMPARE(row.values[AsciiField].toString(), AsciiText(frame.data));
            QCOMPARE(row.values[InformationField].toString(),
                     frame.parity ? QStringLiteral("Parity Error") : QString());
            QCOMPARE(int(row.flags), frame.parity ? 7 : frame.line == Rx ? 3 : 2);
            for (char c : frame.data)
                ++counts[frame.line][quint8(c)];
        }
        QCOMPARE(model->CopyRecord(1 + reading.size()).values[AsciiField].toString(),
                 QString(12, QLatin1Char('U')));
        counts[Tx][0x55] += 12;

        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), 2);
        for (int line : {int(Tx), int(Rx)}) {
            const PTC_STAT &top = stats[size_t(line)];
            QCOMPARE(top.transactions, counts[line].size());
            int characters = 0;
            for (int n : counts[line])
                characters += n;
            QCOMPARE(top.bytes, characters);
            QCOMPARE(int(top.children.size()), counts[line].size() + 1);
            for (size_t k = 1; k < top.children.size(); ++k)
                QCOMPARE(top.children[k].transactions, counts[line].value(top.children[k].value));
        }

        // Saved and reopened, the page exports the same rows.
        const QList<QByteArray> lines = BusCaptureEvidence::Keep(
            standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR), QStringLiteral("pa-uart-packets"), traffic,
            &error, BusCaptureEvidence::Reopened);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        QVERIFY2(lines.value(2).contains("=\"Tx\"") && lines.value(2).contains("41 42 0D 0A"),
                 lines.value(2).constData());
        QVERIFY2(lines.value(3).contains("Parity Error"), lines.value(3).constData());
        QVERIFY2(lines.value(4).contains("=\"Break\""), lines.value(4).constData());
    }
};

LUMIDEX_TEST_MAIN(TestUARTCapture)
#include "TestUARTCapture.moc"
