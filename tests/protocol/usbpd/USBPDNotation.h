#pragma once

// USB PD traffic in symbol notation, one firmware record per 5-bit symbol,
// blank-separated tokens: an ordered set by name ("SOP", "SOP'", "SOP''",
// "SOP'_Debug", "SOP''_Debug", "HardReset", "CableReset") or "kA.B.C.D",
// whose first symbol carries the start bit; "hXXXX" a header, "dXXXXXXXX"
// a data object, "xXXXX" an extended header, "HH" a data byte, all as 4b5b
// symbols low nibble first; "sN" one raw symbol; "E" the end record (end
// bit, no symbol). ":eN" on a token puts firmware error N on its last
// record; "*N" repeats a token N times.

#include "ProtocolBusFixture.h"

#include "protocol/usbpd/core/USBPDLayout.h"

#include <QString>
#include <QStringList>
#include <QVector>

inline QByteArray USBPDWords(const QString &text)
{
    using namespace USBPDLayout;
    static const quint8 kData[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};
    QVector<quint32> records;
    for (QString token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        int repeat = 1;
        const int star = token.indexOf(QLatin1Char('*'));
        if (star > 0) {
            repeat = token.mid(star + 1).toInt();
            token = token.left(star);
        }
        int error = 0;
        const int e = token.indexOf(QLatin1String(":e"));
        if (e > 0) {
            error = token.mid(e + 2).toInt();
            token = token.left(e);
        }
        for (int r = 0; r < repeat; ++r) {
            QVector<quint32> part;
            const auto nibbles = [&](quint32 value, int n) {
                for (int i = 0; i < n; ++i)
                    part << (kValidBit | kData[(value >> (4 * i)) & 15]);
            };
            const auto kcodes = [&](std::initializer_list<int> k) {
                for (int s : k)
                    part << (kValidBit | quint32(s));
                part[0] |= kStartBit;
            };
            if (token == QLatin1String("SOP"))
                kcodes({Sync1, Sync1, Sync1, Sync2});
            else if (token == QLatin1String("SOP'"))
                kcodes({Sync1, Sync1, Sync3, Sync3});
            else if (token == QLatin1String("SOP''"))
                kcodes({Sync1, Sync3, Sync1, Sync3});
            else if (token == QLatin1String("HardReset"))
                kcodes({Rst1, Rst1, Rst1, Rst2});
            else if (token == QLatin1String("CableReset"))
                kcodes({Rst1, Sync1, Rst1, Sync3});
            else if (token.startsWith(QLatin1Char('k'))) {
                const QStringList k = token.mid(1).split(QLatin1Char('.'));
                for (const QString &s : k)
                    part << (kValidBit | (s.toUInt() & kSymbolMask));
                part[0] |= kStartBit;
            } else if (token.startsWith(QLatin1Char('h')) || token.startsWith(QLatin1Char('x')))
                nibbles(token.mid(1).toUInt(nullptr, 16), 4);
            else if (token.startsWith(QLatin1Char('d')))
                nibbles(token.mid(1).toUInt(nullptr, 16), 8);
            else if (token.startsWith(QLatin1Char('s')))
                part << (kValidBit | (token.mid(1).toUInt() & kSymbolMask));
            else if (token == QLatin1String("E"))
                part << kEndBit;
            else
                nibbles(token.toUInt(nullptr, 16), 2);
            if (error && !part.isEmpty())
                part.last() |= quint32(error & 7) << kErrorShift;
            records += part;
        }
    }
    return ProtocolBusFixture::Words(records);
}
