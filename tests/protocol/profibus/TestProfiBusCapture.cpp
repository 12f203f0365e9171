// A protocol-analyzer page set to PROFIBUS capturing on the stand-in's
// RS-485 port; the configuration block the stand-in's firmware reads and
// the telegrams it makes of the tokens. The capture of mixed telegrams in
// the main window, with its evidence, is TestProfiBusEvidence's.

#include "ProfiBusTelegrams.h"
#include "TestSuites.h"
#include "pa/StandInSuite.h"

#include "instrument/PaProfiBusFrames.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/ui/cProfiBusSetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QtTest>

using namespace ProfiBusLayout;
using namespace ProfiBusTelegrams;

class TestProfiBusCapture : public StandInSuite
{
    Q_OBJECT

private slots:
    void rs485PortRun()
    {
        // A device with the RS-485 port (model 321): the page's port choice
        // gives the block the port's lines.
        QVector<Telegram> reading;
        reading.append(Fixed(0x10, "SD1", 0x02, 0x03, kFunctions[0], QByteArray()));
        reading.append(Fixed(0x10, "SD1", 0x04, 0x05, kFunctions[3], QByteArray()));
        const QString traffic = QStringLiteral(
            "seed 27\npa-profibus P rate=1500000 frames=\"SD1 02 03 5D; SD1 04 05 08\" gap=2-40\n");
        QString error;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, RowCount(reading), &error, 321, [](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cProfiBusSetDlg>(p, kReportedId, [](cProfiBusSetDlg *dialog) {
                    dialog->ChannelWidget()->SetPortSelection(true);
                    dialog->ChannelWidget()->SetDataRate(1500000);
                }));
            });
        QVERIFY2(page, qPrintable(error));
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize,
                                               {{8, 14}, {9, 15}, {137, 10}, {139, 5}, {141, 0x40}, {142, 0x80}}));
        PADataModel *model = page->DataModel();
        qint64 record = 2;
        for (const Telegram &t : reading) {
            for (const QString &expected : t.rows)
                QCOMPARE(RowText(model->CopyRecord(record++)), expected);
        }
    }

    void configurationBlockIsJudged_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("why"); // empty: accepted

        QTest::newRow("as the module builds it") << 0 << 0 << "";
        QTest::newRow("the RS-485 port's lines") << 8 << 14 << "";
        QTest::newRow("bit time 0") << 137 << 0 << "bit time 0";
        QTest::newRow("another shift byte") << 141 << 0x20 << "byte 141";
        QTest::newRow("a polarity byte of 1") << 142 << 1 << "polarity byte";
        QTest::newRow("channel 64") << 8 << 64 << "line channel 64";
    }

    void configurationBlockIsJudged()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(QString, why);
        std::vector<uint8_t> block(kConfigSize, 0);
        block[137] = 10;
        block[139] = 5;
        block[141] = 0x40;
        block[142] = 0x80;
        if (offset == 8 && value == 14)
            block[9] = 15;
        if (offset > 0)
            block[size_t(offset)] = uint8_t(value);
        PaProfiBusFrames frames;
        std::string reason;
        QCOMPARE(frames.JudgeConfigBlock(block, &reason), why.isEmpty());
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
    }

    void standInTelegrams_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("bytes"); // "HH:code" per byte, telegrams split by "|"

        QTest::newRow("SD1 with FCS and ED") << "SD1 02 03 5D" << "10 02 03 5D 62 16";
        QTest::newRow("SD2 counts LE") << "SD2 82 81 7D 3C 3E 01 02" << "68 07 07 68 82 81 7D 3C 3E 01 02 FD 16";
        QTest::newRow("SD4 without FCS") << "SD4 02 03" << "DC 02 03 16";
        QTest::newRow("SC alone") << "SC" << "E5";
        QTest::newRow("bad FCS") << "SD1 02 03 5D BADFCS" << "10 02 03 5D 63:2 16";
        QTest::newRow("bad SD") << "SD1 02 03 5D BADSD" << "11:3 02 03 5D 62 16";
        QTest::newRow("bad ED") << "SD4 02 03 BADED" << "DC 02 03 17:4";
        QTest::newRow("bad LE") << "SD2 02 03 5D BADLE" << "68 03 04:5 68 02 03 5D 62 16";
        QTest::newRow("bad SA") << "SD1 02 03 5D BADSA" << "10 02 03:6 5D 62 16";
        QTest::newRow("codes on bytes") << "SD1 02:e1 03 5D:e7" << "10 02:1 03 5D:7 62 16";
        QTest::newRow("raw bytes as they stand") << "10 02 SC" << "10 02|E5";
        QTest::newRow("two telegrams in a frame") << "SC SD4 01 02" << "E5|DC 01 02 16";
    }

    void standInTelegrams()
    {
        QFETCH(QString, tokens);
        QFETCH(QString, bytes);
        PaProfiBusFrames frames;
        std::vector<PaToken> list;
        for (const QString &text : tokens.split(QLatin1Char(' '))) {
            PaToken token;
            const std::string s = text.toStdString();
            const int colon = text.indexOf(QStringLiteral(":e"));
            if (frames.IsMarker(s)) {
                token.kind = PaToken::Kind::Marker;
                token.marker = s;
            } else {
                token.kind = PaToken::Kind::Byte;
                token.value = text.left(colon < 0 ? text.size() : colon).toUInt(nullptr, 16);
                token.errorCode = colon < 0 ? 0 : text.mid(colon + 2).toInt();
            }
            list.push_back(token);
        }
        QStringList telegrams;
        for (const PaProfiBusFrames::Telegram &t : PaProfiBusFrames::Telegrams(list)) {
            QStringList texts;
            for (size_t i = 0; i < t.bytes.size(); ++i)
                texts << Hex(t.bytes[i]) + (t.codes[i] ? QStringLiteral(":%1").arg(t.codes[i]) : QString());
            telegrams << texts.join(QLatin1Char(' '));
        }
        QCOMPARE(telegrams.join(QLatin1Char('|')), bytes);
    }
};

LUMIDEX_TEST_MAIN(TestProfiBusCapture)
#include "TestProfiBusCapture.moc"
