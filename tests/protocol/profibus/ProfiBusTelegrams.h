#pragma once

// PROFIBUS telegrams as the bus suites describe them to the stand-in, and
// the rows a page shows of them, read from the description alone.

#include "pa/BusCaptureEvidence.h"

#include "protocol/profibus/core/ProfiBusLayout.h"

#include <QRandomGenerator>
#include <QStringList>

namespace ProfiBusTelegrams {
using BusCaptureEvidence::Hex;

// A row as "label|value|error|information|flag".
inline QString RowText(const PAReportRecord &row)
{
    const auto cell = [&](int field) {
        return row.values[field].isNull() ? QString() : row.values[field].toString();
    };
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(cell(ProfiBusLayout::LabelField), cell(ProfiBusLayout::ValueField),
             cell(ProfiBusLayout::ErrorField), cell(ProfiBusLayout::InformationField))
        .arg(row.flags);
}

// The function codes the description uses, with what the bus says of them.
struct Function
{
    quint8 fc;
    const char *text;
    const char *list; // "Request", "Response" or null
};
inline const Function kFunctions[] = {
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

inline QString Row(const QString &label, quint8 value, const QString &information = QString(), int flag = 15,
            const QString &error = QString())
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(label).arg(value).arg(error, information).arg(flag);
}

inline QString Label(const char *name, quint8 b)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(name), Hex(b));
}

inline quint8 Sum(const QByteArray &bytes)
{
    quint32 sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    return quint8(sum);
}

inline QString Address(quint8 sa, quint8 da, const Function *f)
{
    QString text = QStringLiteral("Addr %1->%2").arg(Hex(sa), Hex(da));
    if (f && f->list)
        text += QStringLiteral(" (%1)").arg(QLatin1String(f->list));
    return text;
}

// SD1 DA SA FC, or SD3 with eight data units.
inline Telegram Fixed(quint8 delimiter, const char *name, quint8 da, quint8 sa, const Function &f,
                      const QByteArray &du, bool badFcs = false)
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
inline Telegram Variable(quint8 da, quint8 sa, const Function &f, const QByteArray &du)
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

inline QString Tokens(const QByteArray &bytes)
{
    QStringList tokens;
    for (char c : bytes)
        tokens << Hex(quint8(c));
    return tokens.join(QLatin1Char(' '));
}

inline QString Frames(QVector<Telegram> *reading)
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

inline int RowCount(const QVector<Telegram> &reading)
{
    int n = 0;
    for (const Telegram &t : reading)
        n += t.rows.size();
    return n;
}
} // namespace ProfiBusTelegrams
