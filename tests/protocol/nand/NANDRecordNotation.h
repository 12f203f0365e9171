#pragma once

// NAND bus cycles in a short notation, turned into the firmware words the
// NAND decoder reads: one data word per cycle, one tick after the word
// before (data bits 0-15 the I/O value, 16-17 the cycle, 18 the first record
// of a transaction, 19 an R/B# edge, 20-21 the chip enable, 22-23 a VCC
// event). Items, blank separated:
//   C <hex>        a command latch, the first record of a transaction
//   A <hex>        an address latch
//   D <hex>        an 8-bit data cycle; W <hex> a 16-bit one
//   rnd<n>         n seeded 8-bit data cycles
//   busy=<us>      a busy period: an R/B# edge, <us> microseconds, an edge
//   edge           a lone R/B# edge (both of the first chip enable named)
//   wait=<us>      time passing without a record
//   ce=<n,...>     the chip enables (1-4) of the cycles that follow, each
//                  cycle once per chip enable
//   analog2=<raw>  VCC A0 reading (analog kind 3); analog1=<raw> VCC A1
//   vcc=<2|3>      the next data cycle carries that VCC event
//   trig           the next record carries the trigger mark
//   same           the next cycle at the time of the one before
//   ;              ignored (a readable break between transactions)
// The sample rate the words are timed by is kNandTickRate: 10 ns a tick.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace NANDRecordNotation {

constexpr quint64 kNandTickRate = 100000000; // 10 ns a tick
constexpr quint32 kOneTick = 1u << 24;
constexpr quint32 kTriggerMark = 1u << 30;
constexpr quint32 kSpecial = 1u << 29;
constexpr quint32 kTimeWord = 1u << 31;
constexpr int kTicksPerUs = 100;

inline void NandWord(QByteArray &out, quint32 w)
{
    char b[4];
    qToLittleEndian(w, b);
    out.append(b, 4);
}

inline void NandWait(QByteArray &out, qint64 ticks)
{
    while (ticks > 0) {
        const qint64 step = qMin<qint64>(ticks, 0xFFFFFF);
        NandWord(out, kTimeWord | quint32(step));
        ticks -= step;
    }
}

inline QByteArray Words(const QString &notation)
{
    QByteArray out;
    QStringList ces{QStringLiteral("1")};
    quint32 vcc = 0;
    quint32 trigger = 0;
    quint32 seed = 1;
    bool same = false;
    const QStringList items = notation.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto cycle = [&](quint32 data) {
        for (const QString &ce : ces) {
            const quint32 ceBits = quint32((ce.toInt() - 1) & 3) << 20;
            NandWord(out, (same ? 0 : kOneTick) | trigger | vcc | ceBits | data);
            // A transaction starts once, whatever the chip enables.
            data &= ~(1u << 18);
            trigger = 0;
            same = false;
            vcc = 0;
        }
    };
    for (int i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        const QString next = i + 1 < items.size() ? items.at(i + 1) : QString();
        if (item == QLatin1String(";"))
            continue;
        if (item == QLatin1String("C") || item == QLatin1String("A") || item == QLatin1String("D") ||
            item == QLatin1String("W")) {
            const quint32 v = next.toUInt(nullptr, 16) & 0xFFFF;
            ++i;
            if (item == QLatin1String("C"))
                cycle(1u << 18 | 3u << 16 | (v & 0xFF));
            else if (item == QLatin1String("A"))
                cycle(3u << 16 | (v & 0xFF));
            else if (item == QLatin1String("D"))
                cycle(1u << 16 | (v & 0xFF));
            else
                cycle(2u << 16 | v);
        } else if (item.startsWith(QLatin1String("rnd"))) {
            const int n = item.mid(3).toInt();
            for (int k = 0; k < n; ++k) {
                seed = seed * 1103515245u + 12345u;
                cycle(1u << 16 | ((seed >> 16) & 0xFF));
            }
        } else if (item.startsWith(QLatin1String("busy="))) {
            const qint64 ticks = qint64(item.mid(5).toDouble() * kTicksPerUs);
            NandWord(out, kOneTick | 1u << 19 | (quint32((ces.first().toInt() - 1) & 3) << 20));
            NandWait(out, ticks - 1);
            NandWord(out, kOneTick | 1u << 19 | (quint32((ces.first().toInt() - 1) & 3) << 20));
        } else if (item == QLatin1String("edge")) {
            NandWord(out, kOneTick | 1u << 19 | (quint32((ces.first().toInt() - 1) & 3) << 20));
        } else if (item.startsWith(QLatin1String("wait="))) {
            NandWait(out, qint64(item.mid(5).toDouble() * kTicksPerUs));
        } else if (item.startsWith(QLatin1String("ce="))) {
            ces = item.mid(3).split(QLatin1Char(','));
        } else if (item.startsWith(QLatin1String("analog2="))) {
            NandWord(out, kOneTick | kSpecial | 3u << 12 | (item.mid(8).toUInt() & 0xFFF));
        } else if (item.startsWith(QLatin1String("analog1="))) {
            NandWord(out, kOneTick | kSpecial | 2u << 12 | (item.mid(8).toUInt() & 0xFFF));
        } else if (item.startsWith(QLatin1String("vcc="))) {
            vcc = (item.mid(4).toUInt() & 3) << 22;
        } else if (item == QLatin1String("trig")) {
            trigger = kTriggerMark;
        } else if (item == QLatin1String("same")) {
            same = true;
        } else if (item.startsWith(QLatin1String("word="))) {
            NandWord(out, item.mid(5).toUInt(nullptr, 16));
        }
    }
    return out;
}

} // namespace NANDRecordNotation
