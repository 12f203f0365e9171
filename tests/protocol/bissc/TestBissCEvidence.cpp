// A protocol-analyzer page set to BiSS-C in the main window capturing the
// stand-in's traffic: the configuration block the device gets after the
// settings page's OK, rows that carry exactly the control frames of the
// description, and statistics that agree with it. The run's evidence
// (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/bissc/core/BissCLayout.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cCommonSetDlg.h"

#include <QMap>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QtTest>

using namespace BissCLayout;
namespace Block = ProtocolConfigBlock;

namespace {
using BusCaptureEvidence::Hex;

struct Frame
{
    // 1 for a register access, 0 for a command; it decides how the next three fields are read.
    int cts = 1;
    int id = 0;      // ID, or the command
    int address = 0; // address, or the select bits
    int status = -1; // -1: none (a command)
    QByteArray data;
    QString info;
};

// Register reads and writes of 1-6 bytes at a few addresses, broadcast and
// addressed commands, and now and then an access answered with status 0 or 3.
QString Frames(QVector<Frame> *reading)
{
    // The fixed seed gives the same frames in every run. Each bounded() call moves the sequence
    // on, so a call added or removed changes all frames after it.
    QRandomGenerator random(1630);
    QStringList frames;
    for (int i = 0; i < 200; ++i) {
        // Of ten kinds, 0-3 are reads, 4-6 writes, 7 an access with another status, 8 a broadcast
        // and 9 an addressed command.
        const int kind = random.bounded(10);
        Frame f;
        QStringList tokens;
        const int idl = random.bounded(0x100);
        tokens << QStringLiteral("idl=%1").arg(idl, 0, 16);
        // The description takes the number unpadded, the row shows two capital digits: 5 is
        // "idl=5" there and "IDL = 05;" here.
        const QString idlText = QString::asprintf("IDL = %02X;", idl);
        if (kind < 7) {
            const bool read = kind < 4;
            f.id = random.bounded(8);
            // Six addresses for about 140 accesses, so that the statistics have to gather several
            // accesses under one address.
            f.address = 0x10 + random.bounded(6);
            tokens << QStringLiteral("%1:%2:%3").arg(read ? QLatin1Char('R') : QLatin1Char('W')).arg(f.id).arg(f.address, 0, 16);
            f.status = read ? ReadStatus : WriteStatus;
            const int n = 1 + random.bounded(6);
            for (int k = 0; k < n; ++k) {
                f.data.append(char(random.bounded(256)));
                tokens << Hex(quint8(f.data.back()));
            }
            f.info = idlText;
        } else if (kind == 7) {
            f.id = random.bounded(8);
            // 0x70-0x7F never meets the addresses of the reads and writes, so these rows count
            // accesses but no bytes.
            f.address = 0x70 + random.bounded(0x10);
            f.status = random.bounded(2) ? 3 : 0;
            tokens << QStringLiteral("R:%1:%2").arg(f.id).arg(f.address, 0, 16) << QStringLiteral("st=%1").arg(f.status);
            f.info = idlText;
        } else {
            f.cts = 0;
            f.id = random.bounded(256);
            f.address = random.bounded(4);
            const bool broadcast = kind == 8;
            // Drawn for a broadcast too, though only the addressed command sends it.
            const int ida = random.bounded(256);
            tokens << (broadcast ? QStringLiteral("CB:%1").arg(f.id, 0, 16)
                                 : QStringLiteral("CA:%1:%2").arg(f.id, 0, 16).arg(ida, 0, 16))
                   << QStringLiteral("cs=%1").arg(f.address);
            // The blank after the broadcast text's last semicolon is part of what the row shows.
            f.info = idlText + (broadcast ? QStringLiteral(" Broadcast Command; ")
                                          : QString::asprintf(" Addressed Command; IDA = %02X;", ida));
        }
        frames << tokens.join(QLatin1Char(' '));
        reading->append(f);
    }
    return frames.join(QStringLiteral("; "));
}
} // namespace

class TestBissCEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void rowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        // Frames() fills reading while the text is built, so reading.size() is already 200 when it
        // is passed on below.
        const QString traffic =
            QStringLiteral("seed 30\npa-blocks 4-4096\npa-bissc B rate=100000 frames=\"%1\" gap=3-30\n").arg(Frames(&reading));
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, reading.size(), &error, 322, [&](PASubWindow *p) {
                // The settings page's OK on the stored block: MA 4, SLO 17
                // (a channel above the first 16 of the 64), 24 bits.
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cCommonSetDlg>(p, kReportedId, [](cCommonSetDlg *dialog) {
                    dialog->ChannelWidget()->SetChannel(0, 4);
                    dialog->ChannelWidget()->SetChannel(1, 17);
                    dialog->findChild<QTextEdit *>(QStringLiteral("m_EtBitLength"))->setPlainText(QStringLiteral("24"));
                }));
                const quint8 *b = ProtocolModule_ParamData(p->ProtocolModule());
                // One bit for each channel in use: bits 4 and 17 give 0x20010.
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), (quint64(1) << 4) | (quint64(1) << 17));
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
            });
        QVERIFY2(page, qPrintable(error));

        // Offset and value pairs: 8 and 9 hold the channels and 141 the length set in the dialog.
        // The others are the constants that TestBissCModule expects whatever the settings.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 4}, {9, 17}, {137, 0xD0}, {138, 0x07}, {139, 100},
                                                             {141, 24}, {142, 0x40}, {143, 0x80}}));

        PADataModel *model = page->DataModel();
        QMap<int, int> readBytes;
        QMap<int, int> writeBytes;
        QMap<int, int> accesses;
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &f = reading[i];
            // Row 0 is not one of the described frames, so frame i is row i + 1.
            const PAReportRecord row = model->CopyRecord(i + 1);
            QCOMPARE(row.values[CtsField].toInt(), f.cts);
            QCOMPARE(row.values[IdField].toInt(), f.id);
            QCOMPARE(row.values[AddressField].toInt(), f.address);
            // Tested before the number, because toInt() of an invalid value is 0 and would pass
            // for status 0.
            QCOMPARE(row.values[StatusField].isValid(), f.status >= 0);
            if (f.status >= 0)
                QCOMPARE(row.values[StatusField].toInt(), f.status);
            const QByteArray data = row.values[DataField].toByteArray();
            QCOMPARE(data.mid(1, f.data.size()), f.data);
            // One kind byte, the data, then one attribute byte for each data byte: 3 bytes make 7.
            // Without data the value is empty, with no kind byte either.
            QCOMPARE(data.size(), f.data.isEmpty() ? 0 : 1 + 2 * f.data.size());
            QCOMPARE(row.values[InformationField].toString(), f.info);
            QCOMPARE(row.values[ErrorField].toString(), QString());
            QCOMPARE(int(row.flags), 15);
            if (f.cts == 1) {
                // Accesses with status 0 or 3 fall into the write map below with 0 bytes, which
                // changes no sum.
                accesses[f.address] += 1;
                (f.status == ReadStatus ? readBytes : writeBytes)[f.address] += f.data.size();
            }
        }
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats[0].secondId), accesses.size());
        // After the bus row the list runs in threes: the address, its reads, its writes.
        for (size_t r = 1; r + 2 < stats.size(); r += 3) {
            const int address = stats[r].value;
            QCOMPARE(stats[r].transactions, accesses.value(address));
            QCOMPARE(stats[r + 1].bytes, readBytes.value(address));
            QCOMPARE(stats[r + 2].bytes, writeBytes.value(address));
            // The second child is the length row, which holds read and write bytes together.
            QCOMPARE(stats[r].children[1].bytes, readBytes.value(address) + writeBytes.value(address));
        }

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-bissc-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
    }
};

LUMIDEX_TEST_MAIN(TestBissCEvidence)
#include "TestBissCEvidence.moc"
