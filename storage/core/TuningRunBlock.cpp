/*
 * Packs a tuning setting into the fixed-offset byte records and the channel list of a run. Both
 * functions only read the setting and start from zeroed arrays, so a byte that is not assigned
 * goes out as 0.
 */
#include "storage/core/TuningRunBlock.h"

#include <QtEndian>

namespace TuningRunBlock {

Records BuildRecords(const TuningSetting &setting, quint8 lineKind, bool oneLine)
{
    Records r;
    quint8 *c = r.command.data();
    // Kind 3 leaves both flags false: bit 7 of byte 11 stays clear and bytes 13-20 all keep 0x10.
    const bool read = lineKind <= 1;
    const bool write = lineKind == 2;
    // Bit 2 is set in every record. Eight lines (2) with only fullProbe set gives 2 + 4 + 16 =
    // 0x16.
    c[0] = quint8((setting.widthCode & 3) | (1u << 2) | ((setting.commandFlag & 1u) << 3) |
                  ((setting.fullProbe & 1u) << 4) | ((setting.hs400Seen & 1u) << 7));
    // Whole periods sit in bits 0-2 and eighths in bits 4-6: 2 periods and 3 eighths give 0x32.
    const quint8 todly = quint8((setting.todlyPeriods & 7) | ((setting.todlyEighths & 7) << 4));
    c[2] = todly;
    c[29] = todly;
    qToLittleEndian<quint32>(0x402625A0u, c + 3);
    qToLittleEndian<quint32>(oneLine ? 0x4FFFFFFFu : 0x0FFFFFFFu, c + 7);
    c[11] = quint8(((setting.busType & 1u) << 5) | (read || write ? 0x80 : 0));
    // The length field has four bits: a length of 2048 or more must not
    // spill into the DDR bit.
    c[12] = quint8((((setting.blockLength / 128) & 15u) << 3) | ((setting.ddr & 1u) << 7));
    // The fill has to come first, as the write or read branch then overwrites two of these bytes.
    for (int i = 13; i <= 20; ++i)
        c[i] = 0x10;
    if (write) {
        c[13] = 24;
        c[14] = 25;
    }
    if (read) {
        c[17] = 17;
        c[18] = 18;
    }
    qToLittleEndian<quint32>(0x40000000u, c + 21);
    qToLittleEndian<quint32>(0xFFFF0000u, c + 63);
    qToLittleEndian<quint32>(0xFFFF0000u, c + 69);
    qToLittleEndian<quint16>(0x7FFF, c + 75);
    r.response[1] = 1;
    r.response[2] = 0x40;
    r.response[19] = 0xC0;
    return r;
}

std::array<quint8, kChannels> ChannelList(const TuningSetting &setting, bool oneLine)
{
    const TuningTapSet &t = setting.taps;
    // The mask drops the sweep flag in bit 16, which has no place in a byte list.
    auto ch = [&](int entry) { return quint8(t.line[entry].channel & 0xFF); };
    std::array<quint8, kChannels> out{};
    out[0] = ch(TuningTapSet::Clk);
    out[1] = ch(TuningTapSet::Cmd);
    for (int n = 0; n < 8; ++n) {
        out[size_t(2 + n)] = oneLine && n > 0 ? 0 : ch(TuningTapSet::WrD(n));
        out[size_t(12 + n)] = oneLine && n > 0 ? 0 : ch(TuningTapSet::RdD(n));
    }
    out[10] = ch(TuningTapSet::Ds);
    out[11] = ch(TuningTapSet::Resp);
    out[20] = setting.extraChannel;
    // This runs after the list is complete, so it also covers the extra channel and the zeros of
    // oneLine: 34 becomes 2, while 15 and 0 become 255.
    if (setting.highRate && setting.sampleRate >= 2000000000ull)
        for (quint8 &c : out)
            if (c != 255)
                c = c < 32 ? 255 : quint8(c - 32);
    return out;
}

} // namespace TuningRunBlock
