// The serial-bus modules at scale: per bus, a stream the stand-in's
// generator makes before timing goes through the module's decode entry in
// 4 MiB chunks into the page's file-backed record store, next to a plain
// pass that splits the same words and extracts the same fields without
// building rows; then the module's row test over the stored rows next to a
// plain read of them.
//
// Usage: bench_pa_bus [work folder] [log2 records, default 25] [buses]
//        (default work folder: the system's temporary folder; buses: names
//        joined by commas, such as "pwm" or "uart,uart16", default all;
//        "emmc" also times the storage text tables at start-up and the eMMC
//        detail text, "uhs2" the UHS-II detail text of the longest packets;
//        "uhs2idle", "uhs2data" and "uhs2hd" are the UHS-II lanes idle, with
//        SD-TRAN data and with 2L-HD data; "nand" the NAND bus cycles and
//        the NAND erase statistics; "smbus" Smart Battery traffic with PEC,
//        "pmbus" PMBus Write and Read Word with PEC, "mdio" Clause 22 and 45
//        frames, "hid" HID over I2C input reports with a report
//        descriptor read among them, "espi" eSPI commands on a 66 MHz quad
//        bus with their detail rows, "usbpd" USB PD messages on the CC
//        line with data objects and extended data, "svid" SetVID, GetReg
//        and SetPS of four regulators, "svid16" sixteen regulators of 250
//        voltages each)
#include "BenchWorkFolder.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PARecordStore.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/modules/ProgramProtocolModules.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/emmc/core/EMMCFieldTexts.h"
#include "protocol/emmc/core/EMMCReportText.h"
#include "protocol/emmc/core/EMMCTexts.h"
#include "protocol/uhsii/core/UHSIIReportText.h"
#include "protocol/nand/core/cNANDStat.h"
#include "protocol/sd30/core/SD30RegisterText.h"
#include "protocol/sd30/core/SD30ReportText.h"
#include "protocol/sd30/core/SDTexts.h"
#include "trend/core/TrendSeries.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QStringList>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

namespace
{
struct Bus
{
    const char *name;
    int id;
    const char *renderer;
    int lineBit;
    std::string traffic;
    // The plain pass's fields: {highest bit, width}.
    std::vector<std::pair<int, int>> fields;
    // The filter the row test runs: offset, value pairs of the block.
    std::vector<std::pair<int, int>> filter;
    // Parameter fields set before the run (offset, 32-bit value; the
    // sample rate at 16 as the stream's); the run's configuration block is
    // built from them.
    std::vector<std::pair<int, int>> param = {};
    // The stream's sample rate.
    quint64 sampleRate = 100000000;
};

// A UART frame of n random characters of `bits` bits.
std::string RandomCharacters(int n, int bits, quint32 seed)
{
    QRandomGenerator random(seed);
    std::string frame = "tx";
    char token[8];
    for (int i = 0; i < n; ++i) {
        std::snprintf(token, sizeof(token), " %0*X", (bits + 3) / 4, random.bounded(1u << bits));
        frame += token;
    }
    return frame;
}

// HID over I2C: `reports` input reports of 32 bytes (the length field and
// 30 random bytes), then one 600-byte report descriptor read.
std::string HidTraffic(int reports, quint32 seed)
{
    QRandomGenerator random(seed);
    std::string frames = "pa-hid TOUCH rate=400000 frames=\"";
    char token[8];
    for (int r = 0; r < reports; ++r) {
        frames += "S 55 20 00";
        for (int i = 0; i < 30; ++i) {
            std::snprintf(token, sizeof(token), " %02X", random.bounded(256u));
            frames += token;
        }
        frames += " P; ";
    }
    // A touch screen's collection, 26 bytes, 23 times, and two more ends.
    frames += "S 54 02 00 Sr 55";
    for (int i = 0; i < 23; ++i)
        frames += " 05 0D 09 04 A1 01 85 01 09 22 A1 02 09 42 15 00 25 01 75 01 95 01 81 02 C0 C0";
    frames += " C0 C0 P\" repeat=0";
    return frames;
}

// SVID: SetVID-fast to `voltages` VIDs (01h on) on each of `addresses` VR
// addresses, one transaction a frame.
std::string SvidVoltages(int addresses, int voltages)
{
    std::string frames;
    char token[32];
    for (int a = 0; a < addresses; ++a) {
        for (int v = 1; v <= voltages; ++v) {
            std::snprintf(token, sizeof(token), "%sS v%X.01.%02X.2.00 P", frames.empty() ? "" : "; ", a, v);
            frames += token;
        }
    }
    return frames;
}

// An I2S frame of n random samples of `bits` bits (left and right in turn).
std::string RandomSamples(int n, int bits, quint32 seed)
{
    QRandomGenerator random(seed);
    std::string frame;
    char token[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(token, sizeof(token), "%s%0*X", i ? " " : "", (bits + 3) / 4, random.bounded(1u << bits));
        frame += token;
    }
    return frame;
}

// SD 3.0 read transfers: CMD18 with its R1, eight 512-byte blocks on
// four lines (with their CRC16), CMD12 and its R1b, at 50 MHz.
std::string SdReads(int transfers)
{
    std::string frames;
    char token[48];
    for (int i = 0; i < transfers; ++i) {
        std::snprintf(token, sizeof(token), "%sC18:%08X R1:00000900", i ? "; " : "", unsigned(i) * 8u);
        frames += token;
        for (int b = 0; b < 8; ++b)
            frames += " D512";
        frames += " C12:00000000 R1b:00000B00";
    }
    return "pa-sd CARD rate=50000000 frames=\"" + frames + "\" repeat=0";
}

// The SD filter with its command list full (150 entries, none of which
// names a row of the traffic but the last) and every box checked.
std::vector<std::pair<int, int>> FullSdLists()
{
    std::vector<std::pair<int, int>> filter = {{4, 1}};
    const auto text = [&filter](int offset, const std::string &t) {
        for (size_t i = 0; i < t.size(); ++i)
            filter.push_back({offset + int(i), quint8(t[i])});
    };
    char entry[16];
    for (int i = 0; i < 150; ++i) {
        if (i == 149)
            std::snprintf(entry, sizeof(entry), "CMD12 ");
        else if (i < 64)
            std::snprintf(entry, sizeof(entry), "ACMD%02d ", i);
        else
            std::snprintf(entry, sizeof(entry), "XCMD%02d ", i - 64);
        text(1100 + 16 * i, entry);
    }
    const char *responses[] = {"R1", "R2", "R3", "R6", "R7", "R1b"};
    for (int i = 0; i < 6; ++i)
        text(3500 + 16 * i, responses[i]);
    text(3612, "Read");
    text(3628, "Write");
    text(3660, "CRC7");
    text(3676, "CRC16");
    const char *others[] = {"VCC", "BUSY", "INTERRUPT", "READ_WAIT"};
    for (int i = 0; i < 4; ++i)
        text(3708 + 16 * i, others[i]);
    // The counts (their bytes: all below 256).
    filter.push_back({3788, 150});
    filter.push_back({3792, 6});
    filter.push_back({3796, 2});
    filter.push_back({3800, 4});
    filter.push_back({3804, 2});
    return filter;
}

// eMMC transfers on four lines at 50 MHz: CMD18 and CMD25 with their R1,
// eight 512-byte blocks each (with their CRC bytes), CMD12 and its R1b,
// the supply reading (A0) before each transfer.
std::string EmmcTransfers(int transfers)
{
    std::string frames;
    char token[64];
    for (int i = 0; i < transfers; ++i) {
        std::snprintf(token, sizeof(token), "%sanalog1=%d C%d:%08X R1:00000900", i ? "; " : "",
                      3379 - (i % 3) * 40, i % 2 ? 25 : 18, unsigned(i) * 8u);
        frames += token;
        for (int b = 0; b < 8; ++b)
            frames += " D512";
        frames += " C12:00000000 R1b:00000B00";
    }
    return "pa-emmc E rate=50000000 frames=\"" + frames + "\" repeat=0";
}

// The eMMC filter as the panel stores it with every command row and every
// box checked but "Rd/Wr Data (SC > 1)" (left out with both data boxes).
std::vector<std::pair<int, int>> FullEmmcLists()
{
    std::vector<std::pair<int, int>> filter = {{4, 1}};
    const auto text = [&filter](int offset, const std::string &t) {
        for (size_t i = 0; i < t.size(); ++i)
            filter.push_back({offset + int(i), quint8(t[i])});
    };
    int commands = 0;
    for (const char *row : EMMCTexts::EMMCCommandListTexts) {
        const std::string key(row);
        text(1100 + 16 * commands++, key.substr(0, key.find(' ') + 1));
    }
    for (int i = 0; i < 6; ++i)
        text(3500 + 16 * i, EMMCTexts::EMMCFilterRespTexts[i]);
    text(3612, "Read");
    text(3628, "Write");
    text(3660, "CRC7");
    text(3676, "CRC16");
    text(3708, "VCC");
    text(3724, "BUSY");
    // The counts (their bytes: all below 256).
    filter.push_back({3756, commands});
    filter.push_back({3760, 6});
    filter.push_back({3764, 2});
    filter.push_back({3768, 2});
    filter.push_back({3772, 2});
    return filter;
}

// The Modbus filter with full lists: 128 addresses and 128 function codes
// that no row of the traffic carries but the last of each list.
std::vector<std::pair<int, int>> FullModbusLists()
{
    std::vector<std::pair<int, int>> filter = {{4, 1}, {40, 128}, {44, 128}};
    for (int i = 0; i < 128; ++i) {
        filter.push_back({48 + 4 * i, i == 127 ? 0x11 : 0x80 + i});
        filter.push_back({560 + 4 * i, i == 127 ? 0x10 : 0x80 + i});
    }
    return filter;
}

// USB PD: a power contract (capabilities, Request, Accept, PS_RDY, each
// with its GoodCRC), the cable's answers on SOP' and SOP'', and the
// extended capabilities.
std::string UsbPdTraffic()
{
    return "pa-usbpd CC rate=300000 frames=\"SOP h31A1 d0001912C d0002D0C8 d0003C0C8; SOP h0081; "
           "SOP h1082 d1004B12C; SOP h01A1; SOP h03A3; SOP h0281; SOP h05A6; SOP h0481; SOP' h0141; "
           "SOP'' h0141; SOP h0291; SOP h03A1; SOP hF7A1 x8018 A0 15 34 12 01 00 00 00 01 00 00x16; "
           "SOP h0681\" gap=20-200 repeat=0";
}

// The USB PD filter with both lists on: SOP', Hard Reset and Cable Reset,
// GoodCRC, Accept, PS_RDY and Source_Capabilities_Extended hidden; every
// other entry empty.
std::vector<std::pair<int, int>> UsbPdHidden()
{
    std::vector<std::pair<int, int>> filter = {{4, 1}, {552, 1}, {620, 1}};
    const int codes[] = {17, 19, 22, 81};
    const int kinds[] = {1, 5, 6};
    for (int i = 0; i < 128; ++i)
        filter.push_back({40 + 4 * i, i < 4 ? codes[i] : -1});
    for (int i = 0; i < 16; ++i)
        filter.push_back({556 + 4 * i, i < 3 ? kinds[i] : -1});
    return filter;
}

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void Ratio(const char *name, const char *bus, double plain, double measured)
{
    std::printf("ratio %s %s: %.3f\n", name, bus, measured > 0 ? plain / measured : 0.0);
}

// Splits firmware words as the decoder's walk does and extracts the fields
// of every data record; the sum keeps the work from being left out. A line
// bit of 25 or more is the wide form: the data below it, the ticks from it
// to bit 28.
quint64 PlainPass(const std::vector<uint8_t> &words, const std::vector<std::pair<int, int>> &fields,
                  int lineBit = 0)
{
    quint64 sum = 0;
    quint64 time = 0;
    const bool wide = lineBit >= 25 && lineBit <= 29;
    const quint32 dataMask = wide ? (1u << lineBit) - 1 : 0xFFFFFF;
    const int tickShift = wide ? lineBit : 24;
    const quint32 tickMask = wide ? (1u << (29 - lineBit)) - 1 : 0x1F;
    const size_t n = words.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        quint32 w;
        std::memcpy(&w, words.data() + 4 * i, 4);
        if (w & 0x80000000u) {
            time += w & 0xFFFFFF;
            continue;
        }
        if (w & 0x20000000u) {
            time += (w >> 24) & 0x1F;
            continue;
        }
        time += (w >> tickShift) & tickMask;
        const quint32 data = w & dataMask;
        for (const auto &f : fields) {
            const quint64 mask = (quint64(1) << (f.first + 1)) - 1;
            sum += (data & mask) >> (f.first - f.second + 1);
        }
    }
    return sum + time;
}

// A whole run through the module's decode entry in 4 MiB chunks (modes 3,
// 2 ..., 1), then the run's end.
void DecodeRun(cProtocolModule *module, const std::vector<uint8_t> &words)
{
    const qint64 chunk = 4 << 20;
    const qint64 size = qint64(words.size());
    for (qint64 at = 0; at < size; at += chunk) {
        const int mode = at == 0 ? 3 : at + chunk >= size ? 1 : 2;
        ProtocolModule_Decode(module, words.data() + at, qMin(chunk, size - at), mode);
    }
    ProtocolModule_Decode(module, nullptr, 0, 0);
}

// The NAND decode over a million transactions: the stream decoded again
// and again as one capture (rows built, not stored: a million 2,112-byte
// pages would not fit), next to the plain pass over as many words.
void NandMillionTransactions(const Bus &bus, const std::vector<uint8_t> &words,
                             const std::function<void(cProtocolModule *)> &setParam)
{
    qint64 perStream = 0;
    for (size_t i = 0; i + 4 <= words.size(); i += 4) {
        quint32 w;
        std::memcpy(&w, words.data() + i, 4);
        if (!(w & 0xA0000000u) && (w & (1u << 18)))
            ++perStream;
    }
    if (perStream == 0) {
        std::printf("nand million: no transactions in the stream\n");
        return;
    }
    const qint64 passes = (1000000 + perStream - 1) / perStream;
    cProtocolModule module;
    ProtocolModule_Select(&module, bus.id);
    setParam(&module);
    const qint64 chunk = 4 << 20;
    const qint64 size = qint64(words.size());
    QElapsedTimer t;
    t.start();
    for (qint64 p = 0; p < passes; ++p) {
        for (qint64 at = 0; at < size; at += chunk) {
            const bool first = p == 0 && at == 0;
            const bool last = p + 1 == passes && at + chunk >= size;
            ProtocolModule_Decode(&module, words.data() + at, qMin(chunk, size - at), first ? 3 : last ? 1 : 2);
        }
    }
    ProtocolModule_Decode(&module, nullptr, 0, 0);
    const double decode = Seconds(t);
    t.start();
    quint64 sum = 0;
    for (qint64 p = 0; p < passes; ++p) {
        // Each pass reads the words again, as the decode did.
        asm volatile("" : : "g"(words.data()) : "memory");
        sum += PlainPass(words, bus.fields, bus.lineBit);
    }
    const double plain = Seconds(t);
    std::printf("nand million: %.3f s (%lld transactions in %lld passes of the stream, %llu)\n", decode,
                perStream * passes, passes, static_cast<unsigned long long>(sum & 0xF));
    std::printf("nand transactions: %.2f Mtransactions/s\n", double(perStream * passes) / decode / 1e6);
    Ratio("decode", bus.name, plain, decode);
}

// A stored storage-bus row as the decoders write it: its Event, and its
// Data value as form 3, the word, then the raw bytes.
PAReportRecord DetailRow(const char *name, quint32 word, const QByteArray &bytes)
{
    PAReportRecord record;
    record.values[0] = QString::fromLatin1(name);
    QByteArray value(6, '\0');
    value[0] = 3;
    value[1] = char(word >> 24);
    value[2] = char(word >> 16);
    value[3] = char(word >> 8);
    value[4] = char(word);
    value[5] = 1;
    record.values[1] = value + bytes;
    return record;
}

// The resident memory of the process in bytes (Linux), 0 where unknown.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// The heap bytes in use (glibc): unlike the resident size it also counts
// memory the allocator hands out again from pages freed by earlier rows.
qint64 HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The storage modules' text tables as the program builds them at start-up
// (each on its first use): the time it takes and the memory it keeps. Runs
// before anything else touches them.
void EmmcTablesBench()
{
    const qint64 before = ResidentBytes();
    QElapsedTimer t;
    t.start();
    qint64 sum = 0;
    sum += EMMCFieldText(13, 0, 0, 0).size();
    sum += EMMCTexts::EMMCFrameTexts(0).size() + EMMCTexts::EMMCCodeTexts(13).size();
    sum += SDTexts::FrameText(0).size() + SDTexts::CodeText(0).size() + SDTexts::CommandNameText(0).size();
    sum += SD30RegisterTable().size();
    const double seconds = Seconds(t);
    const qint64 kept = std::max(ResidentBytes() - before, EMMCFieldTextBytes());
    std::printf("emmc tables: %.3f ms, %.3f MB (%lld)\n", seconds * 1e3, double(kept) / 1e6, sum & 0xF);
}

// The eMMC detail text of an EXT_CSD block (two rows after CMD8, 512 bytes
// and 8 CRC bytes) and of an R2 with its CSD, next to the dump alone.
void EmmcDetailBench()
{
    // The word of a frame is its bytes 1-4.
    const auto row = [](const char *name, const QByteArray &bytes) {
        quint32 word = 0;
        for (int i = 1; i < 5 && i < bytes.size(); ++i)
            word = word << 8 | quint8(bytes[i]);
        return DetailRow(name, word, bytes);
    };
    QByteArray block(520, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    const QByteArray csd = QByteArray::fromHex("3FD02701320F5903FFFFFFFFFF92400067");
    const PAReportRecord before[] = {row("CMD08 SEND_EXT_CSD", QByteArray::fromHex("480000000001")),
                                     row("CMD09 SEND_CSD", QByteArray::fromHex("490001000001"))};
    struct Row
    {
        const char *what;
        PAReportRecord record;
        QByteArray bytes;
        const PAReportRecord *command;
        int back;
    };
    const Row rows[] = {{"ext_csd", row("    Read,   512 bytes", block), block, &before[0], 2},
                        {"csd", row(" RESP09 R2", csd), csd, &before[1], 1}};
    const int repeats = 2000;
    for (const Row &r : rows) {
        PacketDetailRows above;
        above.index = 2;
        above.at = [&r](qint64 i) { return i == 2 - r.back ? r.command : nullptr; };
        QElapsedTimer t;
        t.start();
        qint64 size = 0;
        for (int i = 0; i < repeats; ++i)
            size += BuildEMMCReportText(r.record, &above).size();
        const double detail = Seconds(t) / repeats;
        t.start();
        DumpRange check;
        check.first = r.bytes.size() > 17 ? 512 : 16;
        check.last = r.bytes.size() > 17 ? 543 : 16;
        check.text = QColor(224, 113, 21);
        for (int i = 0; i < repeats; ++i)
            size += HexAsciiDump(r.bytes, 8, 0, QString(), true, {check}).html.size();
        const double dump = Seconds(t) / repeats;
        if (r.back == 2)
            std::printf("emmc detail: %.3f ms (%lld)\n", detail * 1e3, size & 0xF);
        else
            std::printf("emmc detail %s: %.3f ms (%lld)\n", r.what, detail * 1e3, size & 0xF);
        std::printf("emmc dump alone %s: %.3f ms\n", r.what, dump * 1e3);
    }
}

// The NAND erase statistics: 100,000 block erases over 50,000 block
// addresses counted by the statistics (one row per address under the
// command) next to a plain hash count of the same addresses; the memory the
// statistics keep.
void NandStatBench()
{
    const int erases = 100000;
    const int blocks = 50000;
    std::vector<qint64> addresses(erases);
    quint32 seed = 320;
    for (qint64 &a : addresses) {
        seed = seed * 1664525u + 1013904223u;
        a = qint64((seed >> 8) % blocks) << 6;
    }
    double best = 0, plainBest = 0;
    qint64 memory = 0;
    quint64 check = 0;
    for (int run = 0; run < 3; ++run) {
        const qint64 before = HeapBytesInUse();
        QElapsedTimer t;
        t.start();
        {
            cNANDStat stat(nullptr);
            stat.ResetRows();
            for (const qint64 &a : addresses)
                stat.AddCommand(0x60D0, 2, QStringLiteral("BLOCK ERASE"), 5, &a, 1, false);
            const double seconds = Seconds(t);
            best = run == 0 ? seconds : std::min(best, seconds);
            memory = std::max(memory, HeapBytesInUse() - before);
            StatRowList rows;
            stat.Snapshot(&rows);
            check += rows.size();
        }
        t.start();
        std::unordered_map<qint64, quint32> counts;
        for (const qint64 &a : addresses)
            ++counts[a];
        const double plain = Seconds(t);
        plainBest = run == 0 ? plain : std::min(plainBest, plain);
        check += counts.size();
    }
    std::printf("nand stat erase: %.3f ms (%llu)\n", best * 1e3, static_cast<unsigned long long>(check & 0xF));
    std::printf("ratio nand stat: %.3f\n", best > 0 ? plainBest / best : 0.0);
    std::printf("nand stat memory: %.1f MB\n", double(memory) / (1024.0 * 1024.0));
}

// The UHS-II detail text of the longest packet the page asks about
// (10,239 bytes) in the kinds whose reports do the most: a native register
// write and an R2 with their raw dumps, a two-lane CMD6 block with its
// field breakdown and an extension-register block; the slowest is the
// figure.
void Uhs2DetailBench()
{
    const int n = UHSIIReportBuilder::kDetailLimit - 1;
    const auto packet = [n](const char *head) {
        QByteArray bytes(n, '\0');
        for (int i = 0; i < n; ++i)
            bytes[i] = char(i * 13);
        const QByteArray h = QByteArray::fromHex(head);
        bytes.replace(0, h.size(), h);
        return bytes;
    };
    struct Kind
    {
        const char *what;
        QByteArray bytes;
        quint32 key;
    };
    const Kind kinds[] = {{"native ccmd", packet("8000 a002"), 0},
                          {"r2", packet("2010 0009 40"), 0},
                          {"cmd6 2l-hd", packet("3010 3010"), 0x00060001},
                          {"extension", packet("3010 0000 0000 ff00"), 0x00300000}};
    const UHSIIReportBuilder builder;
    const int repeats = 50;
    double worst = 0;
    const char *worstWhat = "";
    qint64 size = 0;
    for (const Kind &k : kinds) {
        const auto *bytes = reinterpret_cast<const quint8 *>(k.bytes.constData());
        QString text;
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < repeats; ++i)
                size += builder.DetailText(k.key, bytes, n, text);
            best = std::min(best, Seconds(t) / repeats);
        }
        std::printf("uhs2 detail %s: %.3f ms\n", k.what, best * 1e3);
        if (best > worst) {
            worst = best;
            worstWhat = k.what;
        }
    }
    std::printf("uhs2 detail worst: %.3f ms (%s, %lld)\n", worst * 1e3, worstWhat, size & 0xF);
}
} // namespace

int main(int argc, char **argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int log2 = argc > 2 ? QByteArray(argv[2]).toInt() : 25;
    if (log2 < 14 || log2 > 28) {
        std::printf("log2 records: 14 to 28\n");
        return 2;
    }
    const qint64 records = qint64(1) << log2;
    // Only the buses named, so that one bus can be profiled alone.
    const QStringList only = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','), Qt::SkipEmptyParts)
                                      : QStringList();
    const auto runs = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    // The stream in memory; on the drive the store's pages, about 80 bytes a
    // row and at most one row for every ten records, for each bus in turn.
    const qint64 needed = records / 10 * 80 * 2 + (qint64(64) << 20);
    const QStorageInfo drive(base);
    if (drive.bytesAvailable() < needed) {
        std::printf("%s has %lld MB free; %lld MB are needed\n", qPrintable(base), drive.bytesAvailable() >> 20,
                    needed >> 20);
        return 2;
    }
    BenchWorkFolder work(base, QStringLiteral("bench_pa_bus"));
    if (!work.isValid())
        return 2;
    QCoreApplication app(argc, argv);
    if (runs("emmc"))
        EmmcTablesBench();
    RegisterProgramProtocolModules();
    // As the program does: the storage modules' embedded trigger blocks.
    ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode);

    // CAN on 10^5 distinct extended identifiers, so that the statistics'
    // identifier lookups count.
    std::string canTraffic = "pa-can C rate=1000000 frames=\"";
    for (int i = 0; i < 100000; ++i) {
        char frame[64];
        std::snprintf(frame, sizeof(frame), "%sDX:%X 11 22 33 44", i ? "; " : "", 0x100000u + 7u * unsigned(i));
        canTraffic += frame;
    }
    canTraffic += "\" repeat=0";

    // A UHS-II lane symbol: byte, raw, control, line state, level, lane
    // code, present, lane.
    const std::vector<std::pair<int, int>> kUHSIIFields{{7, 8},  {8, 1},  {9, 1},  {10, 1},
                                                        {11, 1}, {14, 3}, {15, 1}, {16, 1}};
    const Bus buses[] = {
        {"i2c", 1600, "i2c", 14,
         "pa-i2c BUS rate=400000 frames=\"S A0 01 02 03 04 05 06 07 08 P; S A2 11 12 13 14 15 16 17 18 P\" repeat=0",
         {{0, 1}, {8, 8}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {27, 14}},
         {{4, 1}, {40, 0x50}, {48, 1}}},
        {"spi", 1610, "spi", 19,
         "pa-spi S rate=10000000 frames=\"F 41/00 42/01 43/02 44/03 45/04 46/05 47/06 48/07\" repeat=0",
         {{15, 16}, {16, 1}, {17, 1}, {18, 1}, {27, 9}},
         {{4, 1}, {44, 0x41}, {1068, 1}, {1076, 1}}},
        {"bissc", 1630, "bissc", 12,
         "pa-bissc B rate=100000 frames=\"idl=5A R:1:10 11 22 33 44; W:2:11 55 66; CB:5; CA:7:3C; st=3 R:0:12; "
         "R:3:13 77\" repeat=0",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 3}, {27, 16}},
         // Register reads hidden.
         {{4, 1}, {88, 2}}},
        {"dali", 1650, "dali", 13,
         "pa-dali D rate=1200 frames=\"F 01 90; B 04; F FE FE; F 85 05; F B7 0B; F 03 FE 30; B FF\" repeat=0",
         {{7, 8}, {8, 1}, {9, 1}, {10, 1}, {12, 2}, {27, 15}},
         // One condition (address from 0x80 up) and command 160 listed.
         {{4, 1}, {169, 1}, {170, 7}, {190, 0x80}, {270, 1}, {272, 160}}},
        {"can", 1640, "can", 16, canTraffic.c_str(),
         {{7, 8}, {8, 1}, {9, 1}, {10, 1}, {14, 4}, {27, 12}},
         // Identifier range 1 and the base format.
         {{4, 1}, {40, 1}, {44, 0x100000}, {52, 0x110000}, {60, 1}}},
        {"uart", 1620, "uart", 22,
         "pa-uart U rate=115200 frames=\"" + RandomCharacters(64, 8, 1620) +
             "; rx 30 31 32 33 34 35 36 37 38 39\" gap=20-40 repeat=0",
         {{15, 16}, {16, 1}, {17, 1}, {18, 1}, {20, 1}, {21, 1}},
         {{4, 1}, {40, 1}},
         {{16, 100000000}, {24, 115200}, {404, 115200}, {444, 2}, {460, 20171212}}},
        {"uart16", 1620, "uart", 22,
         "pa-uart U rate=115200 frames=\"" + RandomCharacters(64, 16, 1621) +
             "; rx 30 31 32 33 34 35 36 37 38 39\" gap=20-40 repeat=0",
         {{15, 16}, {16, 1}, {17, 1}, {18, 1}, {20, 1}, {21, 1}},
         {{4, 1}, {40, 1}},
         {{16, 100000000}, {24, 115200}, {404, 115200}, {408, 12}, {444, 2}, {460, 20171212}}},
        {"lin", 1680, "lin", 14,
         "pa-lin L rate=19200 frames=\"17 01 02 03 04 05 06 07 08; 3C 11 12 13 14 15 16 17 18\" gap=1-13 repeat=0",
         {{8, 1}, {9, 1}, {10, 1}, {7, 8}, {23, 10}, {13, 3}},
         // The frames with data byte 05.
         {{4, 1}, {42, 1}, {52, 5}},
         {{16, 100000000}, {24, 19200}, {404, 19200}}},
        {"modbus", 1700, "modbus", 22,
         "pa-modbus M mode=rtu rate=115200 frames=\"tx 01 03 00 00 00 0A; rx 01 03 14 00 01 00 02 00 03 00 04 00 05 "
         "00 06 00 07 00 08 00 09 00 0A; tx 11 10 00 01 00 02 04 00 0A 01 02\" gap=40-60 repeat=0",
         {{15, 16}, {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1}},
         FullModbusLists(),
         {{16, 100000000}, {24, 115200}, {404, 115200}}},
        {"profibus", 1720, "profibus", 14,
         "pa-profibus P rate=1500000 frames=\"SD2 82 81 7D 3C 3E 01 02 03 04 05 06 07 08; SD1 02 03 5D; SC\" "
         "gap=2-20 repeat=0",
         {{8, 1}, {9, 1}, {10, 1}, {7, 8}, {23, 10}, {13, 3}},
         // "SD1 Packet": the filter follows the rows through each telegram.
         {{4, 1}, {40, 1}},
         {{16, 100000000}, {24, 1500000}}},
        {"usb11", 1760, "usb11", 14,
         "pa-usb11 U rate=12000000 frames=\"IN 5 1; DATA0 01 02 03 04 05 06 07 08; ACK\" repeat=0",
         {{8, 1}, {9, 1}, {10, 1}, {7, 8}, {23, 10}, {13, 3}},
         {{4, 1}, {46, 1}}},
        // Smart Battery words and block reads with PEC checking on (the value
        // texts built); the filter with its address, command and invalid-PEC
        // conditions on, none of them matching, so every row is read whole.
        {"smbus", 1750, "smbus", 14,
         "pa-smbus BAT rate=100000 frames=\"S 16 09 Sr 17 10 2E PEC P; S 16 0A Sr 17 9C FF PEC P; "
         "S 16 16 Sr 17 C0 00 PEC P; S 16 20 Sr 17 05 41 42 43 44 45 PEC P; S 16 09 Sr 17 10 2E F7 P\" repeat=0",
         {{0, 1}, {8, 8}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {27, 14}},
         {{4, 1}, {40, 0x0C}, {48, 1}, {52, 0x21}, {68, 1}, {71, 1}},
         {{16, 10000000}, {416, 1}},
         10000000},
        // PMBus with PEC on: Write Word, and Read Word (the code written, a
        // repeated start, the word read); the filter with its address,
        // command and invalid-PEC conditions on.
        {"pmbus", 1710, "pmbus", 14,
         "pa-pmbus BUS rate=400000 frames=\"S B4 21 34 12 PEC P; S B4 8B Sr B5 00 19 PEC P\" repeat=0",
         {{0, 1}, {8, 8}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {27, 14}},
         {{4, 1}, {40, 0x5B}, {48, 1}, {52, 0x8B}, {68, 1}, {70, 1}},
         {{16, 10000000}, {416, 1}},
         10000000},
        // MDIO Clause 22 reads and writes and Clause 45 address, read
        // increment, write and read frames; the filter with its PHY,
        // register and data conditions on, none of them matching, so every
        // condition reads its column.
        {"mdio", 1690, "mdio", 12,
         "pa-mdio M rate=2500000 frames=\"R22 01 02 79 6D; W22 01 00 12 00; A45 03 01 00 00; RI45 03 01 00 07; "
         "W45 03 01 AB CD; R45 03 05 00 01\" repeat=0",
         {{7, 8}, {8, 1}, {9, 1}, {10, 1}, {11, 1}},
         {{4, 1}, {40, 0x1E}, {48, 1}, {52, 0x1E}, {60, 1}, {64, 0xFFFE}, {72, 1}}},
        // Input reports with a report descriptor read every 1000; the
        // filter hides HID descriptor and report descriptor rows, so each
        // shown row is scanned for the 15 descriptor names.
        {"hid", 1660, "hid", 14, HidTraffic(999, 1660),
         {{0, 1}, {8, 8}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {27, 14}},
         {{4, 1}, {40, 1}, {48, 1}},
         {{16, 10000000}},
         10000000},
        // Random 24-bit samples, 10^5 of them before the list repeats, so
        // that the statistics' value lookups count; the right channel hidden.
        {"i2s", 1670, "i2s", 12, "pa-i2s S rate=3072000 frames=\"" + RandomSamples(100000, 24, 1670) + "\" repeat=0",
         {{7, 8}, {8, 1}, {9, 1}, {10, 1}},
         {{4, 1}, {40, 1}},
         {{16, 100000000}, {448, 23}}},
        // 1 GHz: data blocks are recorded (at 2 GHz they are not).
        {"sd", 1340, "sd", 28, SdReads(64),
         {{27, 1}, {26, 1}, {25, 3}, {22, 1}, {21, 1}, {20, 1}, {19, 1}, {15, 8}, {7, 8}},
         FullSdLists(),
         {{16, 1000000000}},
         1000000000},
        // 2 GHz; the supply check on A0.
        {"emmc", 1310, "emmc", 28, EmmcTransfers(64),
         {{0, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 3}, {8, 1}, {9, 1}, {17, 8}, {25, 8}},
         FullEmmcLists(),
         {{16, 2000000000}, {504, 1}, {508, 1}},
         2000000000},
        // UHS-II at 2 GHz, a word per lane symbol: D1 idle with "Unchanged"
        // (a row per run of equal symbols; repeats hidden), SD-TRAN reads of
        // two 512-byte DATA packets, a 2L-HD read of 512 bytes (DATA hidden).
        {"uhs2idle", 1330, "uhs2", 24, "pa-uhs2 CARD rate=156000000 frames=\"c:LIDLx4000 DIDLx4000\" repeat=0",
         kUHSIIFields,
         {{4, 1}, {40, 1}, {83, 1}},
         {{16, 2000000000}},
         2000000000},
        {"uhs2data", 1330, "uhs2", 24,
         "pa-uhs2 CARD rate=156000000 frames=\"h:11 00 20 12 00 00 00 00 00 00 00 02 crc c:DIDLx16; "
         "c:20 10 00 12 00 00 09 00 crc h:LIDLx12; c:SDB 30 10 rnd512 crc EDB h:LIDLx522; "
         "c:SDB 30 10 rnd512 crc EDB h:LIDLx522\" repeat=0",
         kUHSIIFields,
         {{4, 1}, {70, 1}, {74, 1}},
         {{16, 2000000000}},
         2000000000},
        {"uhs2hd", 1330, "uhs2", 24,
         "pa-uhs2 CARD rate=156000000 frames=\"h:11 00 60 12 00 00 00 00 00 00 00 01 crc c:DIDLx16; "
         "c:20 10 00 12 00 00 09 00 crc h:LIDLx12; hd:30 10 rnd512; h:LIDLx8 c:LIDLx8\" repeat=0",
         kUHSIIFields,
         {{4, 1}, {70, 1}, {74, 1}},
         {{16, 2000000000}},
         2000000000},
        // NAND at 200 MHz: 2,112-byte page reads, programs, erases and
        // status polls; the filter with its command, row and busy conditions
        // on (unknown command 3A dropped, rows from 10h, busy times from 1 us).
        {"nand", 1320, "nand", 24,
         "pa-nand CHIP rate=40000000 frames=\"C 00 A 00 00 05 00 00 C 30 busy=25 D rnd2112; C 70 D C0; "
         "C 80 A 00 00 06 00 00 D rnd2112 C 10 busy=200; C 70 D 80; C 70 D C0; "
         "C 60 A 40 00 00 C D0 busy=2000; C 70 D E0\" repeat=0",
         {{15, 16}, {17, 2}, {18, 1}, {19, 1}, {21, 2}, {23, 2}},
         {{4, 1}, {176, 1}, {168, 1}, {40, 0x3A}, {208, 1}, {184, 0x10}, {200, 1}, {328, 1}, {324, 0x3FF00000},
          {380, 1}},
         {{16, 200000000}},
         200000000},

        // eSPI, a 66 MHz quad bus sampled at 500 MHz: a status read, a
        // one-byte port write, a virtual wire and a capability register read,
        // with their detail rows; the filter with ten address conditions,
        // none matching, so each row is tried against all ten through its
        // packet's key.
        {"espi", 1770, "espi", 16,
         "pa-espi EC rate=66000000 io=4 frames=\"S 25 C FF | 08 0F 03 C P; S 44 00 80 5A C FF | 08 0F 03 C P; "
         "S 04 00 02 41 C FF | 08 0F 03 C P; S 21 00 08 C FF | 08 01 00 00 00 0F 03 C P\" repeat=0",
         {{7, 8}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {14, 3}, {15, 1}},
         {{4, 1}, {44, 10},
          {48, 0}, {88, 1}, {128, 0x7FFF},
          {52, 1}, {92, 1}, {136, 0x7FFF},
          {56, 2}, {96, 1}, {144, 0x7FFF},
          {60, 3}, {100, 1}, {152, 0x7FFF},
          {64, 4}, {104, 1}, {160, 0x7FFF},
          {68, 5}, {108, 1}, {168, 0x7FFF},
          {72, 6}, {112, 1}, {176, 0x7FFF},
          {76, 7}, {116, 1}, {184, 0x7FFF},
          {80, 8}, {120, 1}, {192, 0x7FFF},
          {84, 9}, {124, 1}, {200, 0x7FFF}},
         {{16, 500000000}},
         500000000},
        // USB PD on the CC line at 10 MHz: Source_Capabilities of three
        // PDOs, a Request, GoodCRCs from both ends and the cable, an
        // extended Source_Capabilities_Extended, Accept and PS_RDY; the
        // filter hides three ordered-set kinds and four message types, so
        // a data message's later rows follow its first.
        {"usbpd", 1790, "usbpd", 11, UsbPdTraffic(),
         {{4, 5}, {5, 1}, {6, 1}, {7, 1}, {10, 3}},
         UsbPdHidden(),
         {{16, 10000000}},
         10000000},
        // SVID at 200 MHz: SetVID, GetReg and SetPS of four VRs (a Protocol
        // ID answer switching two of them to 10 mV VIDs, slew-rate and
        // status registers); the filter with eight address conditions, none
        // matching, so each row is tried against all eight.
        {"svid", 1780, "svid", 16,
         "pa-svid VR rate=25000000 frames=\"S v0.01.61.2.00 P; S v0.07.24.2.0A P; S v0.04.01.2.00 P; "
         "S v1.02.71.2.00 P; S v1.07.05.2.02 P; S v1.04.02.2.00 P; S v2.03.50.2.00 P; S v2.07.2A.2.04 P; "
         "S v2.04.00.1.00 P; S v3.01.90.2.00 P; S v3.07.05.2.03 P; S v3.04.03.3.00 P\" repeat=0",
         {{10, 1}, {11, 1}, {9, 1}, {8, 1}, {7, 8}, {15, 1}, {23, 8}, {14, 3}},
         {{4, 1}, {40, 1}, {44, 8},
          {48, 9}, {52, 10}, {56, 11}, {60, 12}, {64, 13}, {68, 14}, {72, 15}, {76, 16}},
         {{16, 200000000}},
         200000000},
        // Sixteen VRs with 250 voltages each: the statistics reach their
        // 4,096 rows, after which only the counts move.
        {"svid16", 1780, "svid", 16, "pa-svid VR rate=25000000 frames=\"" + SvidVoltages(16, 250) + "\" repeat=0",
         {{10, 1}, {11, 1}, {9, 1}, {8, 1}, {7, 8}, {15, 1}, {23, 8}, {14, 3}},
         {{4, 1}, {40, 1}, {44, 8},
          {48, 9}, {52, 10}, {56, 11}, {60, 12}, {64, 13}, {68, 14}, {72, 15}, {76, 16}},
         {{16, 200000000}},
         200000000},
    };
    std::map<std::string, double> decodeSeconds;
    for (const Bus &bus : buses) {
        if (!runs(bus.name))
            continue;
        // The stream, made before any timing.
        TrafficDescription description;
        std::string error;
        const std::string text = "seed 1\npa-records " + std::to_string(records) + "\n" + bus.traffic + "\n";
        if (!TrafficDescription::Parse(text, &description, &error)) {
            std::printf("%s traffic: %s\n", bus.name, error.c_str());
            return 1;
        }
        cProtocolModule module;
        if (!ProtocolModule_Select(&module, bus.id)) {
            std::printf("%s: no module\n", bus.name);
            return 1;
        }
        const auto setParam = [&](cProtocolModule *m) {
            for (const auto &p : bus.param)
                ProtocolConfigBlock::Write<qint32>(ProtocolModule_ParamData(m), p.first, p.second);
        };
        setParam(&module);
        QByteArray config;
        ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
        PaStream stream;
        stream.Setup(description, PaFrameRenderers::Find(bus.renderer), 0, bus.sampleRate, bus.lineBit,
                     std::vector<uint8_t>(config.begin(), config.end()));
        const std::vector<uint8_t> words = stream.ReadAll(size_t(records) * 4 * 2);
        PADataModel model(&module, work.path());
        model.TakeModuleColumns();
        ProtocolModule_Decoder(&module)->SetOutput(model.Mutex(), &model.Store());

        QElapsedTimer t;
        t.start();
        DecodeRun(&module, words);
        const double decode = Seconds(t);
        decodeSeconds[bus.name] = decode;
        const qint64 rows = model.RecordCount();
        // The same decode with rows built but not stored: the share of the
        // page's record store.
        {
            cProtocolModule bare;
            ProtocolModule_Select(&bare, bus.id);
            setParam(&bare);
            t.start();
            DecodeRun(&bare, words);
        }
        const double unstored = Seconds(t);
        t.start();
        const quint64 sum = PlainPass(words, bus.fields, bus.lineBit);
        const double plain = Seconds(t);
        std::printf("%s words: %.1f Mwords/s (%lld words)\n", bus.name, double(words.size() / 4) / decode / 1e6,
                    qint64(words.size() / 4));
        std::printf("%s rows: %.2f Mrows/s (%lld rows)\n", bus.name, double(rows) / decode / 1e6, rows);
        std::printf("%s plain split: %.1f Mwords/s (%llu)\n", bus.name, double(words.size() / 4) / plain / 1e6,
                    sum & 0xF);
        if (std::strcmp(bus.name, "nand") == 0)
            NandMillionTransactions(bus, words, setParam);
        else
            Ratio("decode", bus.name, plain, decode);
        std::printf("%s decode, rows not stored: %.1f Mwords/s\n", bus.name, double(words.size() / 4) / unstored / 1e6);
        Ratio("decode unstored", bus.name, plain, unstored);

        // The page's statistics view copies the rows under the lock.
        {
            StatRowList stats;
            t.start();
            ProtocolModule_StatRows(&module, &stats);
            std::printf("stat snapshot %s: %.3f ms (%zu top rows)\n", bus.name, Seconds(t) * 1e3, stats.size());
        }

        // The row test over the stored rows, next to a plain read of them.
        cProtocolFilter *filter = module.Filter();
        for (const auto &f : bus.filter) {
            if (f.first == 4 || f.first >= 1076 || f.first + 4 > filter->BlockSize())
                filter->Block()[f.first] = quint8(f.second);
            else
                ProtocolConfigBlock::Write<qint32>(filter->Block(), f.first, f.second);
        }
        ProtocolModule_PrepareFilter(&module);
        t.start();
        qint64 bytes = 0;
        for (qint64 i = 0; i < rows; ++i)
            bytes += model.CopyRecord(i).values[1].toByteArray().size();
        const double read = Seconds(t);
        t.start();
        qint64 shown = 0;
        for (qint64 i = 0; i < rows; ++i)
            shown += ProtocolModule_RecordPassesFilter(&module, model.CopyRecord(i)) ? 1 : 0;
        const double tested = Seconds(t);
        std::printf("%s filter: %.2f Mrows/s (%lld of %lld shown, %lld)\n", bus.name, double(rows) / tested / 1e6,
                    shown, rows, bytes & 0xF);
        std::printf("%s plain read: %.2f Mrows/s\n", bus.name, double(rows) / read / 1e6);
        Ratio("filter", bus.name, read, tested);
    }
    // PWM: six channels at 100 MHz into six trend series (no rows), next to
    // the plain pass over the same words.
    if (runs("pwm")) {
        const std::string text = "seed 1\npa-records " + std::to_string(records) +
                                 "\npa-pwm P channel=0 freq=1000 duty=25 channel=1 freq=2000 duty=10,90 "
                                 "channel=2 freq=3000 duty=50 channel=3 freq=5000 duty=30,60 channel=4 freq=7000 "
                                 "duty=75 channel=5 freq=11000 duty=40 repeat=0\n";
        TrafficDescription description;
        std::string error;
        if (!TrafficDescription::Parse(text, &description, &error)) {
            std::printf("pwm traffic: %s\n", error.c_str());
            return 1;
        }
        cProtocolModule module;
        if (!ProtocolModule_Select(&module, 1730)) {
            std::printf("pwm: no module\n");
            return 1;
        }
        auto *param = static_cast<cPWMParam *>(module.Param());
        quint8 *b = param->Block();
        param->SetSampleRate(100000000);
        param->SetField(PWMLayout::kRateChoiceOffset, 8);
        for (int k = 0; k < PWMLayout::kChannels; ++k) {
            b[PWMLayout::kEnabledOffset + k] = 1;
            b[PWMLayout::kEffectiveOffset + 2 * k] = quint8(k);
            b[PWMLayout::kEffectiveOffset + 2 * k + 1] = PWMLayout::kNoChannel;
        }
        param->SetField(PWMLayout::kEnabledCountOffset, PWMLayout::kChannels);
        QByteArray config;
        ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
        PaStream stream;
        stream.Setup(description, PaFrameRenderers::Find("pwm"), 0, 100000000, PWMLayout::kLineBit,
                     std::vector<uint8_t>(config.begin(), config.end()));
        const std::vector<uint8_t> words = stream.ReadAll(size_t(records) * 4 * 2);
        std::vector<std::unique_ptr<TrendSeries>> series;
        std::vector<TrendSeries *> raw;
        for (int k = 0; k < PWMLayout::kChannels; ++k) {
            series.push_back(std::make_unique<TrendSeries>(QStringLiteral("PWM #%1").arg(k + 1)));
            raw.push_back(series.back().get());
        }
        param->TrendLinks().Attach(nullptr, raw);
        QElapsedTimer t;
        t.start();
        DecodeRun(&module, words);
        const double decode = Seconds(t);
        quint64 points = 0;
        for (const auto &s : series)
            points += s->TotalCount();
        // The same decode with the points dropped: the share of the series'
        // store (a 64 KiB file block per 4096 points).
        param->TrendLinks().Detach();
        t.start();
        DecodeRun(&module, words);
        const double unstored = Seconds(t);
        t.start();
        const quint64 sum = PlainPass(words, {{15, 16}, {23, 8}});
        const double plain = Seconds(t);
        std::printf("pwm words: %.1f Mwords/s (%lld words)\n", double(words.size() / 4) / decode / 1e6,
                    qint64(words.size() / 4));
        std::printf("pwm points: %.2f Mpoints/s (%llu points)\n", double(points) / decode / 1e6, points);
        std::printf("pwm plain split: %.1f Mwords/s (%llu)\n", double(words.size() / 4) / plain / 1e6, sum & 0xF);
        Ratio("decode", "pwm", plain, decode);
        Ratio("decode unstored", "pwm", plain, unstored);
    }
    // The SD detail text of a row (a CMD6 switch-status block of 520 bytes,
    // an R2 with a CSD), next to the dump alone over the same bytes.
    if (runs("sd")) {
        const auto row = &DetailRow;
        QByteArray block(520, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 7);
        const QByteArray csd = QByteArray::fromHex("3F005E00325B5A83AEFEFBCFFF92804001");
        struct Row
        {
            const char *what;
            PAReportRecord record;
            quint32 word;
            QByteArray bytes;
        };
        const Row rows[] = {{"cmd6", row("    Read, 520 bytes", 6u << 24 | 1u << 15, block), 6u << 24 | 1u << 15, block},
                            {"csd", row("  R2", 0x005E0032u, csd), 0x005E0032u, csd}};
        PAReportRecord command = row("CMD09 SEND_CSD", 0, QByteArray::fromHex("49AAAA000001"));
        const int repeats = 2000;
        for (const Row &r : rows) {
            PacketDetailRows before;
            before.index = 1;
            before.at = [&command](qint64) { return &command; };
            QElapsedTimer t;
            t.start();
            qint64 size = 0;
            for (int i = 0; i < repeats; ++i)
                size += BuildSD30ReportText(r.record, r.word, &before).size();
            const double detail = Seconds(t) / repeats;
            t.start();
            DumpRange check;
            check.first = r.bytes.size() > 17 ? 512 : 16;
            check.last = r.bytes.size() - 1;
            check.text = QColor(224, 113, 21);
            for (int i = 0; i < repeats; ++i)
                size += HexAsciiDump(r.bytes, 8, 0, QStringLiteral("[Raw Data]"), true, {check}).html.size();
            const double dump = Seconds(t) / repeats;
            std::printf("sd detail text %s: %.3f ms (%lld)\n", r.what, detail * 1e3, size & 0xF);
            std::printf("sd dump alone %s: %.3f ms\n", r.what, dump * 1e3);
            std::printf("ratio sd detail text %s: %.3f\n", r.what, detail > 0 ? dump / detail : 0.0);
        }
    }
    if (runs("emmc"))
        EmmcDetailBench();
    if (runs("uhs2"))
        Uhs2DetailBench();
    if (runs("nand"))
        NandStatBench();
    // Wide characters against the 8-bit run of the same length.
    if (decodeSeconds.count("uart") && decodeSeconds.count("uart16"))
        std::printf("ratio uart 16-bit: %.3f\n", decodeSeconds["uart"] / decodeSeconds["uart16"]);
    return 0;
}
