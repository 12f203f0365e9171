// A protocol-analyzer page set to PROFIBUS capturing the stand-in's
// traffic: the configuration block the device gets, a row per telegram
// byte whose cells are what the description says (the FCS and the end
// delimiter the stand-in adds included, error rows where asked) and
// statistics that agree. The run's evidence is kept in build/<flavour>/screens.

#include "TestSuites.h"

#include "pa/BusCaptureEvidence.h"

#include "instrument/PaProfiBusFrames.h"
#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/ui/cProfiBusSetDlg.h"
#include "protocol/ui/cChannelWidget.h"

#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

using namespace ProfiBusLayout;

namespace {
using BusCaptureEvidence::Hex;

// A row as "label|value|error|information|flag".
QString RowText(const PAReportRecord &row)
{
    const auto cell = [&](int field) {
        return row.values[field].isNull() ? QString() : row.values[field].toString();
    };
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(cell(LabelField), cell(ValueField), cell(ErrorField), cell(InformationField))
        .arg(row.flags);
}

// The function codes the description uses, with what the bus says of them.
struct Function
{
    quint8 fc;
    const char *text;
    const char *list; // "Request", "Response" or null
};
const Function kFunctions[] = {
    {0x5D, "SRD high (Send and Request Data with acknowledge)", "Request"},
    {0x4C, "SRD low (Send and Request Data with acknowledge)", "Request"},
    {0x46, "SDN high (Send Data with No acknowledge)", "Request"},
    {0x08, "Response FDL/FMA1/2 Data low and Send Data OK)", "Response"},
    {0x00, "ACK Positive", "Response"},
    {0x45, "", nullptr},
};

// What a telegram of the description shows, read from the description:
// its kind (statistics row), its bytes and a row text per byte.
struct Telegram
{
    QString kind;
    quint8 delimiter = 0;
    QByteArray bytes;
    QStringList rows;
};

QString Row(const QString &label, quint8 value, const QString &information = QString(), int flag = 15,
            const QString &error = QString())
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(label).arg(value).arg(error, information).arg(flag);
}

QString Label(const char *name, quint8 b)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(name), Hex(b));
}

quint8 Sum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    return quint8(sum);
}

QString Address(quint8 sa, quint8 da, const Function *f)
{
    QString text = QStringLiteral("Addr %1->%2").arg(Hex(sa), Hex(da));
    if (f && f->list)
        text += QStringLiteral(" (%1)").arg(QLatin1String(f->list));
    return text;
}

// SD1 DA SA FC, or SD3 with eight data units.
Telegram Fixed(quint8 delimiter, const char *name, quint8 da, quint8 sa, const Function &f, const QByteArray &du,
               bool badFcs = false)
{
    Telegram t;
    t.kind = Label(name, delimiter);
    t.delimiter = delimiter;
    QByteArray covered;
    covered.append(char(da)).append(char(sa)).append(char(f.fc)).append(du);
    const quint8 fcs = quint8(Sum(covered) + (badFcs ? 1 : 0));
    t.bytes = QByteArray(1, char(delimiter)) + covered + char(fcs) + char(0x16);
    t.rows << Row(t.kind, delimiter, QStringLiteral("Start Delimiter")) << Row(Label("DA", da), da)
           << Row(Label("SA", sa), sa, Address(sa, da, &f)) << Row(Label("FC", f.fc), f.fc, QLatin1String(f.text));
    for (char c : du)
        t.rows << Row(Label("DU", quint8(c)), quint8(c));
    t.rows << Row(Label("FCS", fcs), fcs)
           << Row(Label("ED", 0x16), 0x16, QStringLiteral("End Delimiter"), badFcs ? 0 : 15,
                  badFcs ? QStringLiteral("FCS") : QString());
    return t;
}

// SD2 with DSAP 3C, SSAP 3E (DA and SA announce them) and data units.
Telegram Variable(quint8 da, quint8 sa, const Function &f, const QByteArray &du)
{
    Telegram t;
    t.kind = Label("SD2", 0x68);
    t.delimiter = 0x68;
    QByteArray covered;
    covered.append(char(da)).append(char(sa)).append(char(f.fc)).append('\x3C').append('\x3E').append(du);
    const quint8 le = quint8(covered.size());
    t.bytes = QByteArray("\x68", 1) + char(le) + char(le) + '\x68' + covered + char(Sum(covered)) + '\x16';
    t.rows << Row(t.kind, 0x68, QStringLiteral("Start Delimiter")) << Row(Hex(le), le, QStringLiteral("DataLen"))
           << Row(Hex(le), le) << Row(t.kind, 0x68) << Row(Label("DA", da), da)
           << Row(Label("SA", sa), sa, Address(sa, da, &f)) << Row(Label("FC", f.fc), f.fc, QLatin1String(f.text))
           << Row(Label("DSAP", 0x3C), 0x3C) << Row(Label("SSAP", 0x3E), 0x3E);
    for (char c : du)
        t.rows << Row(Label("DU", quint8(c)), quint8(c));
    t.rows << Row(Label("FCS", Sum(covered)), Sum(covered)) << Row(Label("ED", 0x16), 0x16, QStringLiteral("End Delimiter"));
    return t;
}

QString Tokens(const QByteArray &bytes)
{
    QStringList tokens;
    for (char c : bytes)
        tokens << Hex(quint8(c));
    return tokens.join(QLatin1Char(' '));
}

QString Frames(QVector<Telegram> *reading)
{
    QStringList frames;
    const QByteArray eight("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    frames << "SD1 02 03 5D";
    reading->append(Fixed(0x10, "SD1", 0x02, 0x03, kFunctions[0], QByteArray()));
    frames << "SD2 82 81 7D 3C 3E 01 02";
    // 7D: a request, code 13.
    const Function sd2Function{0x7D, kFunctions[0].text, "Request"};
    reading->append(Variable(0x82, 0x81, sd2Function, QByteArray("\x01\x02", 2)));
    frames << "SD3 04 05 08 01 02 03 04 05 06 07 08";
    reading->append(Fixed(0xA2, "SD3", 0x04, 0x05, kFunctions[3], eight));
    frames << "SD4 06 07";
    Telegram sd4;
    sd4.kind = Label("SD4", 0xDC);
    sd4.delimiter = 0xDC;
    sd4.bytes = QByteArray("\xDC\x06\x07\x16", 4);
    sd4.rows << Row(sd4.kind, 0xDC, QStringLiteral("Start Delimiter")) << Row(Label("DA", 6), 6)
             << Row(Label("SA", 7), 7, Address(7, 6, nullptr))
             << Row(Label("ED", 0x16), 0x16, QStringLiteral("End Delimiter"));
    reading->append(sd4);
    frames << "SC";
    Telegram sc;
    sc.kind = Label("SC", 0xE5);
    sc.delimiter = 0xE5;
    sc.bytes = QByteArray("\xE5", 1);
    sc.rows << Row(sc.kind, 0xE5);
    reading->append(sc);
    // Error rows: a bad FCS, a parity error on an SC, an unknown delimiter.
    frames << "SD1 02 03 5D BADFCS";
    reading->append(Fixed(0x10, "SD1", 0x02, 0x03, kFunctions[0], QByteArray(), true));
    frames << "E5:e1";
    Telegram parity = sc;
    parity.rows = QStringList{Row(sc.kind, 0xE5, QString(), 0, QStringLiteral("Parity"))};
    reading->append(parity);
    frames << "33 01 02";
    Telegram unknown;
    unknown.kind = QStringLiteral("SD");
    unknown.delimiter = 0x33;
    unknown.bytes = QByteArray("\x33\x01\x02", 3);
    unknown.rows << QStringLiteral("|||Error SD!!|15");
    reading->append(unknown);

    QRandomGenerator random(1720);
    for (int i = 0; i < 120; ++i) {
        const Function &f = kFunctions[random.bounded(int(sizeof(kFunctions) / sizeof(kFunctions[0])))];
        const quint8 da = quint8(random.bounded(127));
        const quint8 sa = quint8(random.bounded(127));
        if (i % 3 == 0) {
            frames << QStringLiteral("SD1 %1 %2 %3").arg(Hex(da), Hex(sa), Hex(f.fc));
            reading->append(Fixed(0x10, "SD1", da, sa, f, QByteArray()));
        } else if (i % 3 == 1) {
            QByteArray du;
            for (int n = random.bounded(9); n > 0; --n)
                du.append(char(random.bounded(256)));
            frames << QStringLiteral("SD2 %1 %2 %3 3C 3E %4").arg(Hex(da | 0x80), Hex(sa | 0x80), Hex(f.fc), Tokens(du));
            reading->append(Variable(quint8(da | 0x80), quint8(sa | 0x80), f, du));
        } else {
            frames << QStringLiteral("SC");
            reading->append(sc);
        }
    }
    return frames.join(QStringLiteral("; "));
}

int RowCount(const QVector<Telegram> &reading)
{
    int n = 0;
    for (const Telegram &t : reading)
        n += t.rows.size();
    return n;
}

} // namespace

class TestProfiBusCapture : public QObject
{
    Q_OBJECT
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void pageRowsCarryTheDescribedTelegrams()
    {
        QVector<Telegram> reading;
        const QString traffic =
            QStringLiteral("seed 26\npa-blocks 4-4096\npa-profibus P rate=187500 frames=\"%1\" gap=2-40\n")
                .arg(Frames(&reading));
        const int rows = RowCount(reading);
        QString error;
        std::unique_ptr<PASubWindow> page = BusCaptureEvidence::Capture(
            standIn, &slot, kReportedId, traffic, rows, &error, 320, [](PASubWindow *p) {
                QVERIFY(BusCaptureEvidence::EditSettingsPage<cProfiBusSetDlg>(p, kReportedId, [](cProfiBusSetDlg *dialog) {
                    dialog->ChannelWidget()->SetChannel(0, 2);
                    dialog->ChannelWidget()->SetDataRate(187500);
                }));
            });
        QVERIFY2(page, qPrintable(error));

        // The device got the PROFIBUS block with command 1: channel 2, ten
        // samples a bit at 187500 baud, the start bit high.
        QCOMPARE(BusCaptureEvidence::SentBlock(standIn, kConfigSize),
                 BusCaptureEvidence::BlockWith(kConfigSize, {{8, 2}, {137, 10}, {139, 5}, {141, 0x40}, {142, 0x80}}));

        // One row per telegram byte, after the page's first two notes.
        PADataModel *model = page->DataModel();
        // The page's notes: two before the rows, the stop after them.
        QCOMPARE(model->RecordCount(), qint64(2 + rows + 1));
        qint64 record = 2;
        QMap<QString, QPair<int, int>> perKind; // telegrams, bytes
        QStringList order;
        for (int i = 0; i < reading.size(); ++i) {
            const Telegram &t = reading[i];
            for (const QString &expected : t.rows) {
                const QString row = RowText(model->CopyRecord(record));
                QVERIFY2(row == expected, qPrintable(QStringLiteral("telegram %1, record %2: %3, not %4")
                                                         .arg(i)
                                                         .arg(record)
                                                         .arg(row, expected)));
                ++record;
            }
            if (!perKind.contains(t.kind))
                order << t.kind;
            perKind[t.kind].first += t.delimiter == 0x68 ? 2 : 1;
            perKind[t.kind].second += t.bytes.size();
        }

        // The statistics agree with the description.
        StatRowList stats;
        ProtocolModule_StatRows(page->ProtocolModule(), &stats);
        QCOMPARE(stats[0].Name(), QStringLiteral("ProfiBus"));
        QCOMPARE(int(stats[0].secondId), order.size());
        QCOMPARE(int(stats.size()), 1 + order.size());
        for (int i = 0; i < order.size(); ++i) {
            const PTC_STAT &row = stats[size_t(i + 1)];
            QCOMPARE(row.Name(), order[i]);
            QCOMPARE(row.transactions, perKind[order[i]].first);
            QCOMPARE(row.bytes, perKind[order[i]].second);
        }

        QVERIFY2(BusCaptureEvidence::Keep(standIn, page.get(), slot, QStringLiteral(LUMIDEX_SCREENS_DIR),
                                          QStringLiteral("pa-profibus-packets"), traffic, &error),
                 qPrintable(error));
        QFile csv(QStringLiteral(LUMIDEX_SCREENS_DIR "/pa-profibus-packets.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray text = csv.readAll();
        QVERIFY(text.contains("Addr 03->02 (Request)"));
        QVERIFY(text.contains("SRD high (Send and Request Data with acknowledge)"));
        QVERIFY(text.contains("Error SD!!"));
        QVERIFY2(BusCaptureEvidence::ReopenedExportsTheSame(page.get(), slot, kReportedId,
                                                            QStringLiteral(LUMIDEX_SCREENS_DIR),
                                                            QStringLiteral("pa-profibus-packets"), &error),
                 qPrintable(error));
    }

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
