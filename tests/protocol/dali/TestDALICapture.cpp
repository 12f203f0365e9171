// A protocol-analyzer page set to DALI capturing the stand-in's traffic:
// the configuration block the device gets (on the instrument's RS-485 port
// of a model that has one, or on an LA channel), rows that carry exactly the
// frames of the description, and statistics that agree with it. The run's
// evidence (description, exports, statistics, calls, screenshot) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/ui/cDALISetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QComboBox>
#include <QRandomGenerator>
#include <QtTest>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

namespace {
using BusCaptureEvidence::Hex;

// One frame as the description says it: its bytes, its kind ("F" forward,
// "B" backward) and the statistics row a forward frame counts under (-1:
// none).
struct Frame
{
    QByteArray bytes;
    int position = -1;
};

// Queries to short addresses with their answers, group and broadcast
// commands, special commands and 24-bit device commands.
QString Frames(QVector<Frame> *reading)
{
    QRandomGenerator random(1650);
    QStringList frames;
    const auto add = [&](const QString &kind, const QByteArray &bytes, int position) {
        QStringList tokens{kind};
        for (char c : bytes)
            tokens << Hex(quint8(c));
        frames << tokens.join(QLatin1Char(' '));
        reading->append({bytes, position});
    };
    add(QStringLiteral("F"), QByteArray("\x01\x90", 2), ShortPosition);
    add(QStringLiteral("B"), QByteArray("\x04", 1), ResponsePosition);
    for (int i = 0; i < 200; ++i) {
        const int kind = random.bounded(5);
        const char data = char(random.bounded(256));
        if (kind == 0) {
            add(QStringLiteral("F"), QByteArray(1, char((random.bounded(64) << 1) | 1)) + data, ShortPosition);
            add(QStringLiteral("B"), QByteArray(1, char(random.bounded(256))), ResponsePosition);
        } else if (kind == 1) {
            add(QStringLiteral("F"), QByteArray(1, char(0x80 | (random.bounded(16) << 1) | 1)) + data, GroupPosition);
        } else if (kind == 2) {
            add(QStringLiteral("F"), QByteArray(1, char(0xFE)) + data, BroadcastPosition);
        } else if (kind == 3) {
            add(QStringLiteral("F"), QByteArray(1, char(0xA1 + 2 * random.bounded(32))) + data, SpecialPosition);
        } else {
            add(QStringLiteral("F"), QByteArray(1, char(random.bounded(64) << 1)) + '\xFE' + data, -1);
        }
    }
    return frames.join(QStringLiteral("; "));
}

QByteArray ConfigBlockSent(StandInControl &standIn)
{
    QByteArray config;
    for (const StandInControl::Call &call : standIn.calls({QStringLiteral("paSendCmd")})) {
        if (call.block.size() == kConfigSize)
            config = call.block;
    }
    return config;
}

} // namespace

class TestDALICapture : public QObject
{
    Q_OBJECT
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void rs485PortRowsCarryTheDescribedFrames()
    {
        QVector<Frame> reading;
        const QString traffic =
            QStringLiteral("seed 24\npa-blocks 4-4096\npa-dali D rate=1200 frames=\"%1\" gap=20-60\n").arg(Frames(&reading));
        QString error;
        bool offered = false;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, reading.size(), &error, 321, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cDALISetDlg>(p, kReportedId, [&](cDALISetDlg *dialog) {
                    offered = dialog->ChannelWidget()->PortKind() == cChannelWidget::Rs485TxPort;
                    dialog->ChannelWidget()->SetPortSelection(true);
                }));
            });
        QVERIFY2(page, qPrintable(error));
        QVERIFY(offered);

        // The block on the RS-485 port at the page's 1 MHz and 1200 bit/s.
        const QByteArray config = ConfigBlockSent(standIn);
        QByteArray expected(kConfigSize, '\0');
        expected[8] = 14;
        expected[137] = char(416 & 0xFF);
        expected[138] = char(416 >> 8);
        expected[140] = char(208);
        expected[143] = char(0x40);
        QCOMPARE(config, expected);

        // Rows 0 and 1 are the page's notes; then one row per frame.
        PADataModel *model = page->DataModel();
        int counted[PositionCount] = {};
        for (int i = 0; i < reading.size(); ++i) {
            const Frame &f = reading[i];
            const qint64 record = i + 2;
            QCOMPARE(model->DisplayText(record, 1), QString::fromLatin1(f.bytes.toHex().toUpper()));
            const quint8 a = quint8(f.bytes[0]);
            const QString type = model->DisplayText(record, 2);
            if (f.bytes.size() == 1)
                QCOMPARE(type, QString());
            else if (a < 0x80)
                QCOMPARE(type, QStringLiteral("Short Address"));
            else if (a == 0xFE)
                QCOMPARE(type, QStringLiteral("Broadcast"));
            else if (a < 0xA0)
                QCOMPARE(type, QStringLiteral("Group (%1)").arg(a));
            else
                QCOMPARE(type, QStringLiteral("Special CMD"));
            if (f.position >= 0)
                ++counted[f.position];
        }
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), int(PositionCount));
        for (int p = 0; p < ErrorPosition; ++p)
            QCOMPARE(stats[size_t(p)].transactions, counted[p]);
        QCOMPARE(stats[ErrorPosition].transactions, 0);

        QVERIFY2(BusCaptureEvidence::Keep(standIn, page.get(), slot, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                          QStringLiteral("pa-dali-packets"), traffic, &error),
                 qPrintable(error));
        QFile csv(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-dali-packets.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray first = csv.readAll().split('\r').value(3);
        QVERIFY2(first.contains("=\"0190\",=\"Short Address\",=\"0\",=\"144_QUERY STATUS\""), first.constData());
    }

    void laChannelAboveFifteenKeepsItsMaskBit()
    {
        const QString traffic = QStringLiteral("pa-dali D rate=1200 frames=\"F FE FE; F 01 90; B 04\" gap=30\n");
        QString error;
        bool portOffered = true;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, 3, &error, 322, [&](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cDALISetDlg>(p, kReportedId, [&](cDALISetDlg *dialog) {
                    portOffered = dialog->ChannelWidget()->PortKind() == cChannelWidget::Rs485TxPort;
                    dialog->ChannelWidget()->SetChannel(0, 17);
                    dialog->PolarityBox()->setCurrentIndex(1);
                }));
                const quint8 *b = ProtocolModule_ParamData(p->ProtocolModule());
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), quint64(1) << 17);
                QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
            });
        QVERIFY2(page, qPrintable(error));
        // Model 322 has a CAN port but no RS-485 port.
        QVERIFY(!portOffered);
        const QByteArray config = ConfigBlockSent(standIn);
        QCOMPARE(config.size(), kConfigSize);
        QCOMPARE(int(config[8]), 17);
        QCOMPARE(int(quint8(config[143])), 0x48);
        QCOMPARE(page->DataModel()->DisplayText(2, 3), QStringLiteral("all"));
        QCOMPARE(page->DataModel()->DisplayText(4, 4), QStringLiteral("0\n0\n1\n0\n0\n0\n0\n0\n(0x04h)"));
    }
};

LUMIDEX_TEST_MAIN(TestDALICapture)
#include "TestDALICapture.moc"
