#pragma once

// The records a storage bus of the stand-in (SD, eMMC) writes from a
// traffic description, read back the way the instrument suites look at
// them: each data record with its tick, the command-line frames and the
// data-line blocks they make, and a pattern of letters per record; and the
// first queue block of a run through the entry points.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"

#include "device/core/DeviceLib.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <QtGlobal>

#include <vector>

namespace StorageLineRecords {

constexpr int kLineBit = 28;

struct Record
{
    uint64_t tick = 0;
    uint32_t word = 0; // bits 0-27 of a data record, or the whole special word
    bool special = false;
    bool flagged = false; // bit 30 (the writer's lost bit, eMMC's trigger flag)
};

// A frame or block as its records carry it.
struct Packet
{
    char line = 'C'; // 'C' the command line, 'D' the data lines
    QByteArray bytes;
    std::vector<uint64_t> byteTicks;
    uint64_t start = 0;
    uint64_t end = 0;
    bool ended = false;
};

// Where a bus's records keep their fields.
struct Layout
{
    uint32_t cmdStart;
    uint32_t cmdValid;
    uint32_t cmdEnd;
    int cmdShift;
    uint32_t datStart;
    uint32_t datValid;
    uint32_t datEnd;
    int datShift;
    int codeShift;
    bool showFlag; // the pattern marks bit 30 as ":t"
};

inline std::vector<Record> Run(const char *bus, const QString &text, const std::vector<uint8_t> &config,
                               uint64_t sampleRate, size_t maxBytes = 1 << 22)
{
    TrafficDescription d;
    std::string error;
    if (!TrafficDescription::Parse(text.toStdString(), &d, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream stream;
    stream.Setup(d, PaFrameRenderers::Find(bus), 0, sampleRate, kLineBit, config);
    const std::vector<uint8_t> bytes = stream.ReadAll(maxBytes);
    std::vector<Record> records;
    uint64_t tick = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const uint32_t w = qFromLittleEndian<quint32>(bytes.data() + i);
        if (w & 0x80000000u) {
            tick += w & 0xFFFFFFu;
            continue;
        }
        tick += (w >> kLineBit) & 1;
        Record r;
        r.tick = tick;
        r.special = (w & 0x20000000u) != 0;
        r.flagged = (w & 0x40000000u) != 0;
        r.word = r.special ? w : (w & 0x0FFFFFFFu);
        records.push_back(r);
    }
    return records;
}

// A word of a bus whose records are narrow (line bit 24, no level bits:
// UHS-II, NAND), as the stream wrote it.
struct NarrowWord
{
    uint64_t tick = 0;
    uint64_t delta = 0;
    uint32_t data = 0; // bits 0-23 of a data record, the whole special word
    bool special = false;
    bool marked = false; // bit 30
    uint64_t offset = 0; // in the stream, bytes
};

// The words of the description's `bus` sources; `keep` is the stream when
// the caller looks at it afterwards (its triggers).
inline std::vector<NarrowWord> NarrowRun(const char *bus, const QString &text, const std::vector<uint8_t> &config,
                                         uint64_t sampleRate, PaStream *keep = nullptr, size_t maxBytes = 1 << 22)
{
    constexpr int kNarrowLineBit = 24;
    TrafficDescription d;
    std::string error;
    if (!TrafficDescription::Parse(text.toStdString(), &d, &error)) {
        qWarning("%s", error.c_str());
        return {};
    }
    PaStream own;
    PaStream &stream = keep ? *keep : own;
    stream.Setup(d, PaFrameRenderers::Find(bus), 0, sampleRate, kNarrowLineBit, config);
    const std::vector<uint8_t> bytes = stream.ReadAll(maxBytes);
    std::vector<NarrowWord> words;
    uint64_t tick = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const uint32_t w = qFromLittleEndian<quint32>(bytes.data() + i);
        if (w & 0x80000000u) {
            tick += w & 0xFFFFFFu;
            continue;
        }
        NarrowWord r;
        r.delta = (w >> kNarrowLineBit) & 0x1F;
        tick += r.delta;
        r.tick = tick;
        r.special = (w & 0x20000000u) != 0;
        r.marked = (w & 0x40000000u) != 0;
        r.data = r.special ? w : (w & 0xFFFFFFu);
        r.offset = i;
        words.push_back(r);
    }
    return words;
}

// The parts blank-separated, a run of equal ones as one with "x<n>".
inline QString JoinRuns(const QStringList &parts)
{
    QStringList runs;
    for (int i = 0; i < parts.size();) {
        int n = 1;
        while (i + n < parts.size() && parts[i + n] == parts[i])
            ++n;
        runs << (n > 1 ? QStringLiteral("%1x%2").arg(parts[i]).arg(n) : parts[i]);
        i += n;
    }
    return runs.join(QLatin1Char(' '));
}

// The records as letters: S, B, E a command-line frame's start, byte and
// end; s, b, e a data block's; a word holding more "e+S"; ":eN" its error
// code, ":t" bit 30 where the layout shows it; runs of one kind "Bx6".
// Specials read "A<kind>".
inline QString Pattern(const std::vector<Record> &records, const Layout &layout)
{
    QStringList parts;
    for (const Record &r : records) {
        QStringList letters;
        if (r.special) {
            parts << QStringLiteral("A%1").arg((r.word >> 12) & 0xF);
            continue;
        }
        const uint32_t w = r.word;
        if (w & layout.datStart)
            letters << QStringLiteral("s");
        if (w & layout.datValid)
            letters << QStringLiteral("b");
        if (w & layout.datEnd)
            letters << QStringLiteral("e");
        if (w & layout.cmdStart)
            letters << QStringLiteral("S");
        if (w & layout.cmdValid)
            letters << QStringLiteral("B");
        if (w & layout.cmdEnd)
            letters << QStringLiteral("E");
        QString part = letters.join(QLatin1Char('+'));
        if (const uint32_t code = (w >> layout.codeShift) & 7u)
            part += QStringLiteral(":e%1").arg(code);
        if (layout.showFlag && r.flagged)
            part += QStringLiteral(":t");
        parts << part;
    }
    return JoinRuns(parts);
}

// The frames and blocks of the records, in the order they start.
inline std::vector<Packet> Packets(const std::vector<Record> &records, const Layout &layout)
{
    std::vector<Packet> packets;
    long open[2] = {-1, -1}; // command line, data lines
    const auto step = [&](int side, const Record &r, uint32_t startBit, uint32_t validBit, uint32_t endBit,
                          int shift) {
        long &at = open[side];
        if (r.word & startBit) {
            Packet p;
            p.line = side == 0 ? 'C' : 'D';
            p.start = r.tick;
            packets.push_back(p);
            at = long(packets.size()) - 1;
        }
        if (at < 0)
            return;
        Packet &p = packets[size_t(at)];
        if (r.word & validBit) {
            p.bytes.append(char((r.word >> shift) & 0xFF));
            p.byteTicks.push_back(r.tick);
        }
        if (r.word & endBit) {
            p.end = r.tick;
            p.ended = true;
            at = -1;
        }
    };
    for (const Record &r : records) {
        if (r.special)
            continue;
        step(1, r, layout.datStart, layout.datValid, layout.datEnd, layout.datShift);
        step(0, r, layout.cmdStart, layout.cmdValid, layout.cmdEnd, layout.cmdShift);
    }
    return packets;
}

inline QByteArray Bytes(const std::vector<uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

// A PA run of a simulated model 320 on `protocolId`, its traffic described
// by `traffic`, `block` sent with command 1: the first block of 8192 bytes
// its read queue delivers, empty when the run delivers nothing (the reason
// in the stand-in's last error). False when the device is not reached.
inline bool FirstQueueBlock(StandInControl &standIn, uint32_t protocolId, const QString &traffic,
                            const QByteArray &block, uint64_t sampleRate, QByteArray *words)
{
    DeviceBindingFixture::Restore(standIn);
    if (!standIn.configure(QStringLiteral("[device]\nmodel = 320\n")) || !standIn.setTraffic(traffic) ||
        !DeviceLib::Load())
        return false;
    int slot = DeviceLib::kNoSlot;
    if (!DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()) ||
        !DeviceLib::SelectProtocol(slot, protocolId))
        return false;
    DeviceLib::paSetSampleRate(slot, sampleRate);
    DeviceLib::paSendCmd(slot, 1, block.constData(), block.size());
    DeviceLib::paInitReadQueue(slot, 64, 8192);
    void *data = nullptr;
    int32_t length = 0;
    DeviceLib::paReadQueueData(slot, &data, &length);
    *words = QByteArray(static_cast<const char *>(data), data ? length : 0);
    return true;
}

} // namespace StorageLineRecords
