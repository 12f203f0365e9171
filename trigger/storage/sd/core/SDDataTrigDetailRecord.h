#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// What the data-trigger detail form edits: start the data trigger after a
// READ (CMD17/18), a WRITE (CMD24/25) and/or one chosen command, at given
// data addresses, and trigger when the first 1-16 data bytes match (or do
// not match) a pattern. It lives in a 616-byte image of trigger record bytes
// 240-855 (the pattern fields, the clause area, the command lists, the
// object entries) and an 18-byte value block (addresses, flags, the chosen
// command's type index) that the LA record keeps at 206-221, 113 and 114
// and the SD 3.0 and eMMC parameter blocks beside their image.
namespace SDDataTrigDetailRecord {

constexpr int kImageSize = 616;
constexpr int kEntrySize = 36;
constexpr int kPatternMax = 16;

// The 18-byte value block.
struct Values
{
    static constexpr int kSize = 18;
    static constexpr quint8 kRead = 1u << 0;
    static constexpr quint8 kWrite = 1u << 1;
    static constexpr quint8 kCustom = 1u << 2;
    static constexpr quint8 kCustomWrite = 1u << 3;

    quint32 writeValue = 0;
    quint32 writeMask = 0;
    quint32 readValue = 0;
    quint32 readMask = 0;
    quint8 flags = 0;
    quint8 typeIndex = 0;

    static Values Read(const quint8 *bytes);
    void Write(quint8 *bytes) const;
};

// The form's state.
struct Detail
{
    bool afterRead = true;
    bool afterWrite = true;
    bool afterCustom = false;
    bool customIsWrite = false; // "Write" chosen for the custom command
    bool notMatch = false;
    int patternSize = 8; // 1, 2, 4, 8 or 16
    // Pattern byte i as the form shows it ("BYTE 00" first).
    std::array<quint8, kPatternMax> value{};
    std::array<quint8, kPatternMax> care{};
    quint32 readValue = 0;
    quint32 readMask = 0;
    quint32 writeValue = 0;
    quint32 writeMask = 0;
    // The chosen command's object entry (any command from the host until one
    // is chosen) and its type index (-1 none).
    std::array<quint8, kEntrySize> command = AnyCommandEntry();
    int commandType = -1;

    static std::array<quint8, kEntrySize> AnyCommandEntry();
    static bool IsPatternSize(int size);
};

// The form's defaults: after READ and WRITE, match, 8 bytes, every byte and
// address don't care.
Detail DefaultDetail();

// Save: the pattern fields, the trigger program and its objects into the
// image; the value block from the form. The emmc flag is the image's own
// (byte 500 bit 5) and is not touched.
void Save(const Detail &detail, quint8 *image, Values *values);
// Load: the form from the image and the value block. A pattern size that is
// none of the five reads as 8; the chosen command comes from the object
// entry behind the READ and WRITE ones.
Detail Load(const quint8 *image, const Values &values);
// Whether the image says eMMC (record 500 bit 5): the command dialog's lists.
bool ImageIsEmmc(const quint8 *image);

// The program the detail builds: the command objects (CMD17 and 18 with the
// read address, CMD24 and 25 with the write address, the chosen command),
// then the data object; one state waiting for any command object and then
// the data object; the write and read command lists.
void BuildTrigger(const Detail &detail, quint8 *image);

// One pattern byte as text ("12h", "XXh", a binary text for a mixed nibble)
// and back; false (value and care untouched) for a text that is no 8-bit
// pattern.
QString PatternByteText(quint8 value, quint8 care);
bool PatternByteFromText(const QString &text, quint8 *value, quint8 *care);

} // namespace SDDataTrigDetailRecord
