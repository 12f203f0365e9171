#pragma once

// Response tokens for the SD register and response texts, built from their
// fields, and the check of the lines a decoder gives for them.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <initializer_list>

namespace SDRegisterFixtures {

struct Field
{
    int high;
    int low;
    quint64 value;
};

inline void SetField(QByteArray &bytes, int first, int totalBits, const Field &field)
{
    for (int bit = field.low; bit <= field.high; ++bit) {
        const int at = first + (totalBits - 1 - bit) / 8;
        const char mask = char(1 << (bit % 8));
        if (field.value >> (bit - field.low) & 1)
            bytes[at] = char(bytes[at] | mask);
        else
            bytes[at] = char(bytes[at] & ~mask);
    }
}

// A 17-byte R2: byte 0 the check bits, register bits 127..0 from byte 1 on,
// the fields of `base` and then of `more` set in turn (a later one over an
// earlier one), every other bit 0.
inline QByteArray R2(std::initializer_list<Field> base, std::initializer_list<Field> more = {})
{
    QByteArray bytes(17, '\0');
    bytes[0] = char(0x3F);
    for (const Field &field : base)
        SetField(bytes, 1, 128, field);
    for (const Field &field : more)
        SetField(bytes, 1, 128, field);
    return bytes;
}

// A 6-byte 48-bit response: the command index, the 32 content bits, a CRC
// byte.
inline QByteArray R48(quint32 content, quint8 index = 0x03)
{
    QByteArray bytes(6, '\0');
    bytes[0] = char(index);
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = char(content >> (24 - 8 * i));
    bytes[5] = char(0x55);
    return bytes;
}

// A CID: MID 03h, OID "SM", PNM "SU08G", PRV 8.0, PSN 12345678h, MDT 15Ah
// (the reserved nibble above it set), CRC 37h, end bit 1.
constexpr const char *kCid = "3F03534D53553038478012345678F15A6F";

// The CID with the bytes from `at` on replaced by `hex`.
inline QByteArray Cid(int at, const char *hex)
{
    QByteArray bytes = QByteArray::fromHex(kCid);
    const QByteArray part = QByteArray::fromHex(hex);
    bytes.replace(at, part.size(), part);
    return bytes;
}

// `text` is exactly `lines` (whole), or holds each of them as one of its
// lines.
inline void CheckLines(const QString &text, const QStringList &lines, bool whole)
{
    if (whole) {
        QCOMPARE(text, lines.join(QString()));
        return;
    }
    QVERIFY2(text.endsWith(QLatin1Char('\n')), qPrintable(text));
    QStringList textLines;
    for (int from = 0; from < text.size();) {
        const int end = text.indexOf(QLatin1Char('\n'), from) + 1;
        textLines.append(text.mid(from, end - from));
        from = end;
    }
    for (const QString &line : lines)
        QVERIFY2(textLines.contains(line), qPrintable(QStringLiteral("%1 not among:\n%2").arg(line, text)));
}

} // namespace SDRegisterFixtures
