/*
 * Converts between the busy-time dialog's texts and command fields and the 8-byte entries of the
 * record. On the way in, TimeTicks makes the count that StoreEntry packs with the commands; on the
 * way out, TimeText and EntryCommands take the two halves apart again. Both time directions share
 * one clamp and one fallback rate, so a time is shown within the limits it was entered under.
 */
#include "trigger/storage/nand/core/NANDBusyTime.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"

#include <cmath>
#include <cstring>

using namespace NANDTriggerLayout;

namespace {

double Rate(quint64 tickRate)
{
    return double(tickRate ? tickRate : 200000000ull);
}

double Held(double ns)
{
    // NaN needs its own test: comparisons with it are false, so it would otherwise pass both
    // limits.
    if (std::isnan(ns) || ns < NANDBusyTime::kMinNs)
        return NANDBusyTime::kMinNs;
    return ns > NANDBusyTime::kMaxNs ? NANDBusyTime::kMaxNs : ns;
}

} // namespace

namespace NANDBusyTime {

quint32 TimeTicks(const QString &microseconds, quint64 tickRate)
{
    bool ok = false;
    double us = microseconds.trimmed().toDouble(&ok);
    if (!ok) {
        // "1e999" overflows to no number; a huge time is the longest one.
        const QString t = microseconds.trimmed();
        us = t.contains(QLatin1Char('e'), Qt::CaseInsensitive) && !t.startsWith(QLatin1Char('-')) &&
                     t.at(0).isDigit()
                 ? kMaxNs
                 : 0;
    }
    const double ns = Held(us * 1000);
    // ns × rate / 10^9 keeps whole results whole (1 µs at 300 MHz: 300).
    const double ticks = std::floor(ns * Rate(tickRate) / 1e9 + 1e-9);
    return ticks >= double(kBusyTicks) ? kBusyTicks : quint32(ticks);
}

QString TimeText(quint32 ticks, quint64 tickRate)
{
    const double period = 1e9 / Rate(tickRate);
    // The 1e-6 keeps a product just below a whole nanosecond from losing one in the truncation. 0
    // ticks reads as "0.1".
    const double ns = Held(std::trunc(period * double(ticks & kBusyTicks) + 1e-6));
    return QString::number(ns / 1000, 'g', 6);
}

void StoreEntry(quint8 *entry, quint32 ticks, const int *commands)
{
    // Fields 0x70, -1, 0x70, 0x78 give the list 0x70, 0x78 and the stored bytes 70 78 78 78, which
    // EntryCommands reads as 0x70, 0x78, -1, -1.
    int list[4];
    int n = 0;
    for (int j = 0; j < 4; ++j) {
        if (commands[j] < 0)
            continue;
        bool seen = false;
        for (int k = 0; k < n; ++k)
            seen = seen || list[k] == (commands[j] & 0xFF);
        if (!seen)
            list[n++] = commands[j] & 0xFF;
    }
    quint32 word = ClauseArea::ReadU32(entry) & ~(kBusyTicks | kBusyEnabled);
    word |= qMin(ticks, kBusyTicks) | (n ? kBusyEnabled : 0);
    ClauseArea::WriteU32(entry, word);
    std::memset(entry + 4, 0, 4);
    for (int j = 0; j < 4 && n; ++j)
        entry[4 + j] = quint8(list[qMin(j, n - 1)]);
}

void EntryCommands(const quint8 *entry, int *commands)
{
    commands[0] = entry[4];
    for (int j = 1; j < 4; ++j)
        commands[j] = entry[4 + j] == entry[3 + j] ? -1 : entry[4 + j];
}

} // namespace NANDBusyTime
