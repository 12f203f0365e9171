// A protocol-analyzer page set to I2S in the main window capturing the
// stand-in's traffic: the configuration block the device gets after the
// settings page's OK, rows that carry exactly the sample words of the
// description, and statistics that agree with it. The run's evidence
// (description, exports, statistics, calls, the screen) is kept in
// build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusWindowRun.h"
#include "pa/StandInSuite.h"

#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/ui/cCommonSetDlg.h"

#include <QComboBox>
#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace I2SLayout;

namespace {
struct Sample
{
    int channel = kLeft;
    quint32 value = 0;
};

// Random 24-bit samples, alternating left and right as the stand-in sends
// them, a few repeated values among them so that value rows count more
// than one word.
QString Samples(QVector<Sample> *reading)
{
    QRandomGenerator random(1670);
    QStringList frames;
    for (int frame = 0; frame < 60; ++frame) {
        QStringList words;
        for (int i = 0; i < 4; ++i) {
            Sample s;
            s.channel = i % 2 ? kRight : kLeft;
            s.value = random.bounded(8) == 0 ? 0x123456u : random.bounded(1u << 24);
            words << QString::number(s.value, 16);
            reading->append(s);
        }
        frames << words.join(QLatin1Char(' '));
    }
    return frames.join(QStringLiteral("; "));
}

QString Text(quint32 value, int bits)
{
    return QString::number(value, 16).rightJustified(bits / 4, QLatin1Char('0'));
}
} // namespace

class TestI2SEvidence : public StandInSuite
{
    Q_OBJECT

private slots:
    void rowsCarryTheDescribedSamples()
    {
        QVector<Sample> reading;
        const QString traffic =
            QStringLiteral("seed 70\npa-blocks 4-4096\npa-i2s S rate=1536000 frames=\"%1\" gap=2-40\n")
                .arg(Samples(&reading));
        QString error;
        BusWindowRun run;
        PASubWindow *page = run.Capture(
            standIn, &slot, kReportedId, traffic, reading.size(), &error, 320, [&](PASubWindow *p) {
                // The settings page on the stored block: 24 bits, PCM, LSB,
                // falling latch, 10 MHz.
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cCommonSetDlg>(p, kReportedId, [](cCommonSetDlg *dialog) {
                    dialog->findChild<QComboBox *>(QStringLiteral("m_CB_Bits"))->setCurrentText(QStringLiteral("24"));
                    dialog->findChild<QComboBox *>(QStringLiteral("m_CB_PCM"))->setCurrentIndex(ModePCM);
                    dialog->findChild<QComboBox *>(QStringLiteral("m_CB_LSB"))->setCurrentIndex(1);
                    dialog->findChild<QComboBox *>(QStringLiteral("m_CB_CLK"))->setCurrentIndex(1);
                    dialog->findChild<QComboBox *>(QStringLiteral("m_CB_Speed"))->setCurrentIndex(1);
                }));
            });
        QVERIFY2(page, qPrintable(error));

        // The block: CLK 0, WS 1, Data 2; PCM/LSB/falling; 23; option bit 6.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize,
                                               {{9, 1}, {10, 2}, {48, 0x1E}, {51, 23}, {96, 0x40}}));

        PADataModel *model = page->DataModel();
        // The page's own rows (no time) stand before and after the run's:
        // the words are the rows with a time, and nothing more.
        qint64 words = 0;
        for (qint64 r = 0; r < model->RecordCount(); ++r)
            words += model->CopyRecord(r).time >= 0 ? 1 : 0;
        QCOMPARE(words, qint64(reading.size()));
        QMap<int, QMap<quint32, int>> counts;
        for (int i = 0; i < reading.size(); ++i) {
            const Sample &s = reading[i];
            const PAReportRecord row = model->CopyRecord(i + 1);
            QCOMPARE(row.values[ChannelField].toInt(), s.channel);
            QCOMPARE(row.values[DataField].toString(), Text(s.value, 24));
            QCOMPARE(int(row.flags), 15);
            counts[s.channel][s.value] += 1;
        }
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(int(stats.size()), 2);
        for (int channel : {kRight, kLeft}) {
            const PTC_STAT &top = stats[size_t(channel)];
            QCOMPARE(top.transactions, counts[channel].size());
            QCOMPARE(int(top.children.size()), counts[channel].size() + 1);
            for (size_t i = 1; i < top.children.size(); ++i) {
                const PTC_STAT &value = top.children[i];
                QCOMPARE(value.Name(), QString::asprintf("Data: %04X", quint32(value.value)));
                QCOMPARE(value.transactions, counts[channel].value(quint32(value.value)));
            }
        }

        const QList<QByteArray> lines =
            BusCaptureEvidence::Keep(standIn, page, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                     QStringLiteral("pa-i2s-packets"), traffic, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
    }
};

LUMIDEX_TEST_MAIN(TestI2SEvidence)
#include "TestI2SEvidence.moc"
