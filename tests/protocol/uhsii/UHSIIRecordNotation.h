#pragma once

// UHS-II lane traffic in a short notation, turned into the firmware words
// the UHS-II decoder reads: one data word per lane symbol (bits 0-15 the
// symbol, bit 16 the lane), one tick after the word before. Items, blank
// separated, each with its lane: "h:" D0, "c:" D1, "b:" both (two words, D0
// first, D1 at delta 0):
//   LIDL DIDL SYN BSYN DIR SDB EDB SOP EOP RSV   control symbols
//   K<hex>          a control symbol of that byte
//   STBH STBL LS<hex>   line states (LS: the level clear, that byte)
//   nosig           the lane without signal
//   absent          a word whose lane half is not present
//   <hex byte>      a data byte;  r<hex> a raw byte
//   <...>           a packet: SOP, its items (bytes, "crc" the CRC-16 of
//                   the bytes since SOP, "crc!" a wrong one, "rnd<n>" n
//                   seeded bytes), EOP; the packet's blanks written as ","
//   x<n>            suffix: the item n times
//   :e              suffix: the word carries the error mark (bit 30)
// Special items (no lane): "vdd1=<10 mV>" (analog kind 3), "vdd2=<10 mV>"
// (kind 2), "status=<word>", "e" an error-marked special record of no kind
// the decoder reads. A 2L-HD
// pair: "hd:<D0 items>|<D1 items>", both packets side by side, a byte of
// each lane by turns, each lane's EOP after its last item.

#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/cPAUHSII_FWData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtEndian>

namespace UHSIIRecordNotation {

using namespace UHSIILayout;

constexpr quint32 kOneTick = 1u << 24;
constexpr quint32 kErrorMark = 1u << 30;
constexpr quint32 kSpecial = 1u << 29;

inline quint32 ControlByte(const QString &name, bool *ok)
{
    static const QStringList names{"LIDL", "DIDL", "SYN", "BSYN", "DIR", "SDB", "EDB", "SOP", "EOP", "RSV"};
    static const quint8 bytes[] = {0x7C, 0xDC, 0xBF, 0xA4, 0x5F, 0x1C, 0xFB, 0x3C, 0xFD, 0xFE};
    const int i = names.indexOf(name);
    *ok = i >= 0;
    return i >= 0 ? bytes[i] : 0;
}

// The lane half of one symbol; false for text that is none.
inline bool SymbolHalf(const QString &item, quint32 *half)
{
    bool ok = false;
    const quint32 present = kLanePresent;
    if (item == QLatin1String("nosig")) {
        *half = present | kNoSignalLaneCode << kLaneCodeShift;
        return true;
    }
    if (item == QLatin1String("absent")) {
        *half = 0;
        return true;
    }
    if (item == QLatin1String("STBH")) {
        *half = present | kFlagLineState | kFlagLevel | 0xFF;
        return true;
    }
    if (item == QLatin1String("STBL")) {
        *half = present | kFlagLineState;
        return true;
    }
    if (item.startsWith(QLatin1String("LS"))) {
        *half = present | kFlagLineState | (item.mid(2).toUInt(&ok, 16) & 0xFF);
        return ok;
    }
    const quint32 control = ControlByte(item, &ok);
    if (ok) {
        *half = present | kFlagControl | control;
        return true;
    }
    if (item.startsWith(QLatin1Char('K'))) {
        *half = present | kFlagControl | (item.mid(1).toUInt(&ok, 16) & 0xFF);
        return ok;
    }
    if (item.startsWith(QLatin1Char('r'))) {
        *half = present | kFlagRaw | (item.mid(1).toUInt(&ok, 16) & 0xFF);
        return ok;
    }
    const quint32 byte = item.toUInt(&ok, 16);
    *half = present | (byte & 0xFF);
    return ok && item.size() <= 2;
}

class Writer
{
public:
    QByteArray Words(const QString &notation)
    {
        m_words.clear();
        // A packet's inner blanks are commas already; <a b> is allowed too.
        QString text;
        int depth = 0;
        for (const QChar c : notation) {
            if (c == QLatin1Char('<'))
                ++depth;
            else if (c == QLatin1Char('>'))
                --depth;
            text += (depth > 0 && c == QLatin1Char(' ')) ? QLatin1Char(',') : c;
        }
        for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Item(item);
        return m_words;
    }

    // The words as 32-bit values, for tests that build their own.
    static void Append(QByteArray *out, quint32 word)
    {
        const quint32 le = qToLittleEndian(word);
        out->append(reinterpret_cast<const char *>(&le), 4);
    }

private:
    void Word(quint32 word) { Append(&m_words, word); }

    void Item(QString item)
    {
        int repeat = 1;
        const int x = item.lastIndexOf(QLatin1Char('x'));
        if (x > 0 && !item.contains(QLatin1Char('<'))) {
            bool ok = false;
            const int n = item.mid(x + 1).toInt(&ok);
            if (ok) {
                repeat = n;
                item.truncate(x);
            }
        }
        for (int i = 0; i < repeat; ++i)
            One(item);
    }

    void One(QString item)
    {
        if (item.startsWith(QLatin1String("vdd1=")) || item.startsWith(QLatin1String("vdd2="))) {
            const quint32 kind = item.at(3) == QLatin1Char('1') ? 3 : 2;
            // The raw code whose reading is the value in 10 mV.
            const quint32 value = item.mid(5).toUInt();
            const quint32 code = (value * 10 * 4096 + 3999) / 4000;
            Word(kOneTick | kSpecial | kind << 12 | (code & 0xFFF));
            return;
        }
        if (item.startsWith(QLatin1String("status="))) {
            Word(kOneTick | kSpecial | 1u << 12 | (item.mid(7).toUInt() & 0xFFF));
            return;
        }
        if (item == QLatin1String("e")) {
            // A special record of a kind the decoder does not read.
            Word(kOneTick | kSpecial | kErrorMark | 7u << 12);
            return;
        }
        if (item.startsWith(QLatin1String("hd:"))) {
            TwoLaneHalves(item.mid(3));
            return;
        }
        const QString lane = item.section(QLatin1Char(':'), 0, 0);
        QString rest = item.section(QLatin1Char(':'), 1);
        quint32 flags = 0;
        if (rest.endsWith(QLatin1String(":e"))) {
            flags = kErrorMark;
            rest.chop(2);
        }
        const bool host = lane == QLatin1String("h") || lane == QLatin1String("b");
        const bool card = lane == QLatin1String("c") || lane == QLatin1String("b");
        if (rest.startsWith(QLatin1Char('<'))) {
            const QStringList items = PacketItems(rest);
            for (const QString &p : items) {
                if (host)
                    Symbol(0, p, flags, kOneTick);
                if (card)
                    Symbol(1, p, flags, host ? 0 : kOneTick);
            }
            return;
        }
        if (host)
            Symbol(0, rest, flags, kOneTick);
        if (card)
            Symbol(1, rest, flags, host ? 0 : kOneTick);
    }

    // SOP, the packet's bytes (crc, crc!, rnd<n> expanded), EOP.
    static QStringList PacketItems(QString packet)
    {
        packet = packet.mid(1, packet.size() - 2);
        QStringList out{QStringLiteral("SOP")};
        QByteArray bytes;
        for (const QString &p : packet.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (p == QLatin1String("crc") || p == QLatin1String("crc!")) {
                quint16 crc = UHSII::cPAUHSII_FWData::PacketCrc(
                    reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
                if (p.endsWith(QLatin1Char('!')))
                    crc ^= 0x0101;
                out << QString::number(crc >> 8, 16) << QString::number(crc & 0xFF, 16);
                bytes.append(char(crc >> 8)).append(char(crc & 0xFF));
            } else if (p.startsWith(QLatin1String("rnd"))) {
                const int n = p.mid(3).toInt();
                for (int i = 0; i < n; ++i) {
                    const quint8 b = quint8(i * 37 + 11);
                    out << QString::number(b, 16);
                    bytes.append(char(b));
                }
            } else {
                out << p;
                // Data bytes count for the CRC; raw bytes and symbols not.
                bool isByte = false;
                const uint b = p.toUInt(&isByte, 16);
                if (isByte && p.size() <= 2)
                    bytes.append(char(b));
            }
        }
        out << QStringLiteral("EOP");
        return out;
    }

    void TwoLaneHalves(const QString &pair)
    {
        QStringList lanes[2] = {PacketItems(pair.section(QLatin1Char('|'), 0, 0)),
                                PacketItems(pair.section(QLatin1Char('|'), 1, 1))};
        const int n = std::max(lanes[0].size(), lanes[1].size());
        for (int i = 0; i < n; ++i) {
            bool first = true;
            for (int l = 0; l < 2; ++l) {
                if (i < lanes[l].size()) {
                    Symbol(l, lanes[l][i], 0, first ? kOneTick : 0);
                    first = false;
                }
            }
        }
    }

    void Symbol(int lane, const QString &item, quint32 flags, quint32 delta)
    {
        quint32 half = 0;
        if (!SymbolHalf(item, &half))
            qFatal("UHS-II notation: no symbol \"%s\"", qPrintable(item));
        Word(delta | flags | (lane ? kLaneBit : 0) | half);
    }

    QByteArray m_words;
};

inline QByteArray Words(const QString &notation)
{
    return Writer().Words(notation);
}

} // namespace UHSIIRecordNotation
