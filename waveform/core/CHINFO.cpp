/*
 * Converts label records between the in-memory CHINFO and two stored forms, the 96-byte page-file
 * record and the raw struct image of either build. Write and Read are a pair over the same field
 * offsets, while ReadChInfoRawRecord picks its offsets by record size. Numbers are moved one by
 * one in little-endian order, so struct padding and pointer width do not reach the result. Both
 * readers leave piChList null but keep the stored iChCount, so the caller has to attach a list
 * before walking by that count.
 */
#include "waveform/core/CHINFO.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

void putLe32(char *out, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, out + offset);
}
quint32 getLe32(const char *in, int offset)
{
    return qFromLittleEndian<quint32>(in + offset);
}

void copyName(char *dest, size_t destSize, const char *src, size_t srcSize)
{
    // At most destSize - 1 bytes are taken, so a 32-byte name without a terminator keeps its first
    // 31 bytes and ends in NUL.
    const size_t n = std::min(destSize - 1, srcSize);
    std::memcpy(dest, src, n);
    std::memset(dest + n, 0, destSize - n);
    dest[destSize - 1] = 0;
}

} // namespace

void ChInfoFileForm::Write(const CHINFO &info, char *out)
{
    // Clears the gaps at bytes 28 to 31 and 44 to 47, which no field below fills.
    std::memset(out, 0, Size);
    putLe32(out, LabelType, quint32(info.iLabelType));
    putLe32(out, ChCount, quint32(info.iChCount));
    putLe32(out, ColorIdx, quint32(info.iColorIdx));
    putLe32(out, Height, quint32(info.iHeight));
    putLe32(out, DecodeIdx, quint32(info.iDecodeIdx));
    putLe32(out, ValueType, quint32(info.iValueType));
    putLe32(out, Flags, info.u32Flags);
    qToLittleEndian<quint64>(info.u64VoltPerDiv, out + VoltPerDiv);
    putLe32(out, DsoOffset, quint32(info.iDsoOffset));
    std::memcpy(out + DecodeName, info.szDecodeName, 16);
    std::memcpy(out + LabelName, info.szLabelName, 32);
}

void ChInfoFileForm::Read(const char *in, CHINFO &info)
{
    std::memset(&info, 0, sizeof info);
    info.iLabelType = qint32(getLe32(in, LabelType));
    info.iChCount = qint32(getLe32(in, ChCount));
    info.iColorIdx = qint32(getLe32(in, ColorIdx));
    info.iHeight = qint32(getLe32(in, Height));
    info.iDecodeIdx = qint32(getLe32(in, DecodeIdx));
    info.iValueType = qint32(getLe32(in, ValueType));
    info.u32Flags = getLe32(in, Flags);
    info.u64VoltPerDiv = qFromLittleEndian<quint64>(in + VoltPerDiv);
    info.iDsoOffset = qint32(getLe32(in, DsoOffset));
    copyName(info.szDecodeName, sizeof info.szDecodeName, in + DecodeName, 16);
    copyName(info.szLabelName, sizeof info.szLabelName, in + LabelName, 32);
}

bool ReadChInfoRawRecord(const char *in, int recordSize, CHINFO &info)
{
    // Offsets of the fields behind the channel-list pointer in each build.
    struct Layout
    {
        int size, color, height, decodeIdx, decodeName, valueType, flags, volt, dsoOffset;
    };
    // The pointer, 4 bytes shorter, moves the colour from 48 to 44. The volt field also loses 4
    // bytes of padding before it, so from there on the shift is 8: 88 to 80, 96 to 88.
    static const Layout layouts[] = {
        {112, 48, 52, 56, 60, 76, 80, 88, 96},
        {104, 44, 48, 52, 56, 72, 76, 80, 88},
    };
    for (const Layout &l : layouts) {
        if (l.size != recordSize)
            continue;
        // Reached only for a known size, so info stays untouched when the function returns false.
        std::memset(&info, 0, sizeof info);
        copyName(info.szLabelName, sizeof info.szLabelName, in, 32);
        info.iLabelType = qint32(getLe32(in, 32));
        info.iChCount = qint32(getLe32(in, 36));
        info.iColorIdx = qint32(getLe32(in, l.color));
        info.iHeight = qint32(getLe32(in, l.height));
        info.iDecodeIdx = qint32(getLe32(in, l.decodeIdx));
        copyName(info.szDecodeName, sizeof info.szDecodeName, in + l.decodeName, 16);
        info.iValueType = qint32(getLe32(in, l.valueType));
        info.u32Flags = getLe32(in, l.flags);
        info.u64VoltPerDiv = qFromLittleEndian<quint64>(in + l.volt);
        info.iDsoOffset = qint32(getLe32(in, l.dsoOffset));
        return true;
    }
    return false;
}
