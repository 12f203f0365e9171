#pragma once

// The bus notation of the serial-line module suites (UART, Modbus): one
// firmware record per token, each one tick after the previous.
//   "t41" / "r41"  a character on Tx / Rx, ":p" with a parity error
//   "t#HHHH"       the raw 16-bit character field
//   "t'text"       the characters of a text ("\r" and "\n" as written)
//   "tb" / "rb"    a break (a line with break records)
//   "-"            a record that is no character
//   "+N"           N ticks of silence (a time word)

#include "ProtocolBusFixture.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtEndian>

namespace SerialLineNotation {

// Where a module's records carry their flags; `base` is added to a
// character ("t41") but not to a raw field ("t#0141").
struct Bits
{
    quint32 valid;
    quint32 parity;
    quint32 rx;
    quint32 breakBit;
    quint32 noCharacter; // the whole data of a "-" record
    quint32 base;
};

inline QByteArray Words(const QString &text, const Bits &bits)
{
    QByteArray bytes;
    const auto add = [&](quint32 word) {
        const quint32 le = qToLittleEndian(word);
        bytes.append(reinterpret_cast<const char *>(&le), 4);
    };
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('+'))) {
            add(0x80000000u | (token.mid(1).toUInt() & 0xFFFFFF));
            continue;
        }
        if (token == QLatin1String("-")) {
            add(ProtocolBusFixture::kOneTick | bits.noCharacter);
            continue;
        }
        const quint32 line = token.startsWith(QLatin1Char('r')) ? bits.rx : 0;
        token = token.mid(1);
        if (token == QLatin1String("b")) {
            add(ProtocolBusFixture::kOneTick | line | bits.breakBit);
            continue;
        }
        if (token.startsWith(QLatin1Char('\''))) {
            QString characters = token.mid(1);
            characters.replace(QLatin1String("\\r"), QStringLiteral("\r")).replace(QLatin1String("\\n"), QStringLiteral("\n"));
            for (QChar c : characters)
                add(ProtocolBusFixture::kOneTick | bits.valid | line | (bits.base + c.unicode()));
            continue;
        }
        quint32 data = bits.valid | line;
        if (token.endsWith(QLatin1String(":p"))) {
            data |= bits.parity;
            token.chop(2);
        }
        data |= token.startsWith(QLatin1Char('#')) ? token.mid(1).toUInt(nullptr, 16) & 0xFFFF
                                                   : (bits.base + token.toUInt(nullptr, 16)) & 0xFFFF;
        add(ProtocolBusFixture::kOneTick | data);
    }
    return bytes;
}

// Sets parameter fields from offset, value pairs: offset 8 is the port
// byte, every other offset a 32-bit field.
template <class Param> void ApplyFields(Param *param, const QVector<int> &fields)
{
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i] == 8)
            param->Block()[8] = quint8(fields[i + 1]);
        else
            param->SetField(fields[i], fields[i + 1]);
    }
}

} // namespace SerialLineNotation
