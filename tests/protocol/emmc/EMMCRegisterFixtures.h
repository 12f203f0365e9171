#pragma once

// Frames, and registers as an eMMC device of the 5.1 generation reports them: a CSD
// and a CID as an R2 response carries them (its first byte 0x3F, the 16
// register bytes, bit 0 of the last one the end bit) and an EXT_CSD block.

#include <QByteArray>

namespace EMMCRegisterFixtures {

// A 48-bit frame: its first byte, the word (most significant byte first)
// and a check byte.
inline QByteArray Frame(int firstByte, quint32 word, char check = 0x5B)
{
    QByteArray f;
    f.append(char(firstByte));
    for (int shift = 24; shift >= 0; shift -= 8)
        f.append(char((word >> shift) & 0xFF));
    f.append(check);
    return f;
}

// CSD: structure 3 (in the EXT_CSD), SPEC_VERS 4, TAAC 1.5 x 10 ms, NSAC 1,
// TRAN_SPEED 26 MHz, classes 0, 2, 4-7, 512-byte blocks.
inline QByteArray CsdResponse()
{
    return QByteArray::fromHex("3FD02701320F5903FFFFFFFFFF92400067");
}

// CID: manufacturer 15h, BGA, OID 0, "8GTF4R", revision 0.7, serial
// 12345678h, October of 2002 or 2018.
inline QByteArray CidResponse()
{
    return QByteArray::fromHex("3F1501003847544634520712345678A5CB");
}

// EXT_CSD: revision 1.8, 30,777,344 sectors, HS400/HS200 at 1.8 V and the
// high-speed types, boot partition 1 with acknowledge, 8-bit bus, HS400
// timing, firmware version 01..08, pre-EOL normal.
inline QByteArray ExtCsd()
{
    QByteArray b(512, '\0');
    b[504] = char(0x01);
    b[267] = char(0x01);
    for (int i = 0; i < 8; ++i)
        b[254 + i] = char(i + 1);
    b[212] = char(0x00);
    b[213] = char(0xA0);
    b[214] = char(0xD5);
    b[215] = char(0x01);
    b[196] = char(0x57);
    b[192] = char(0x08);
    b[185] = char(0x03);
    b[183] = char(0x02);
    b[179] = char(0x48);
    return b;
}

} // namespace EMMCRegisterFixtures
