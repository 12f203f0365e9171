/*
 * Turns packed result codes into the short label texts and colours the host draws. Convert splits
 * a code into type and value, builds the text in a fixed buffer and puts the colours into param.
 * AddValue renders the number in the display type param asks for, after any Gray conversion.
 * DataConv sits on top: it passes a single code straight to Convert, or converts each member of a
 * group and joins the texts. iColorMarker is the signal between the two: 24 means that colours
 * were set, 0 that they were not.
 */
#include "plugins/spmi/core/SpmiResultText.h"

#include "plugins/spmi/core/SpmiSettings.h"

#include <algorithm>
#include <cstring>

namespace SpmiResultText {

namespace {

// Indexed by result type. Types without a name, and those outside 0-18, give an empty string
// rather than null, so the text can go to Text::Add unchecked.
const char *TypeName(int type)
{
    static const char *const names[] = {"Start",      "C:",      "A:",  "SR:",
                                        "MPL",        "SA:",     "SSC", "Command Frame",
                                        "Data Frame", "P",       "BP",  "No Response Frame",
                                        "",           "",        "",    "",
                                        "MID:",       "Address", "Idle"};
    return type >= 0 && type <= 18 ? names[type] : "";
}

// A text built in place: every label text is short, and DataConv runs once
// per result group while the host builds its result states, so no text of
// it goes through the heap or a format parser.
class Text
{
public:
    // At most 63 characters are kept, and whatever exceeds that is dropped silently. The buffer
    // holds no terminator; CopyTo adds it.
    static constexpr int Capacity = 64;

    void Add(const char *s)
    {
        while (*s && m_n < Capacity - 1)
            m_buf[m_n++] = *s++;
    }
    void Add(char c)
    {
        if (m_n < Capacity - 1)
            m_buf[m_n++] = c;
    }
    // Digits come out lowest first and are added in reverse. Ten places are enough for the largest
    // uint32_t, and the do loop lets 0 print one digit.
    void AddDecimal(uint32_t v)
    {
        char digits[10];
        int n = 0;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n > 0)
            Add(digits[--n]);
    }
    void AddHex2(unsigned v, bool upper)
    {
        const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        Add(digits[(v >> 4) & 0xF]);
        Add(digits[v & 0xF]);
    }
    const char *Data() const { return m_buf; }
    int Size() const { return m_n; }
    // The text with its terminator, cut to size bytes with the terminator.
    void CopyTo(char *text, int size) const
    {
        if (size <= 0)
            return;
        // One byte is reserved for the terminator: CMD:12 into a size of 4 becomes CMD. A size of
        // 0 or less leaves the target untouched.
        const int n = std::min(m_n, size - 1);
        std::memcpy(text, m_buf, size_t(n));
        text[n] = 0;
    }

private:
    char m_buf[Capacity];
    int m_n = 0;
};

// Showing as Gray code wins when both flags are set. Decimal prints the whole converted value,
// while the other display types use its low byte: 300 is 300 in decimal but 2C in hex. An unknown
// display type adds nothing.
void AddValue(Text &out, uint32_t value, int displayType, uint32_t flags)
{
    if (flags & LA_FLAG_GRAY_SHOW) {
        // Binary to Gray: 5 (101) becomes 7 (111).
        value ^= value >> 1;
    } else if (flags & LA_FLAG_GRAY_DECODE) {
        // Gray to binary, from bit 29 down: each bit is the Gray bit XOR the decoded bit above it,
        // so the order cannot be reversed. 7 (111) turns back into 5 (101). Bits 30 and 31 are
        // dropped.
        uint32_t decoded = value & (1u << 29);
        for (int n = 28; n >= 0; --n)
            decoded |= ((value >> n) ^ (decoded >> (n + 1))) & 1u ? (1u << n) : 0;
        value = decoded;
    }
    const unsigned low = value & 0xFF;
    switch (displayType) {
    case 0:
        out.AddHex2(low, true);
        return;
    case 1:
        out.AddDecimal(value);
        return;
    case 2:
        // Three octal digits with leading zeros: 0xFF gives 377 and 8 gives 010.
        out.Add(char('0' + (low >> 6)));
        out.Add(char('0' + ((low >> 3) & 7)));
        out.Add(char('0' + (low & 7)));
        return;
    case 3:
        for (int b = 7; b >= 0; --b)
            out.Add((low >> b) & 1u ? '1' : '0');
        return;
    case 4: {
        static const char *const control[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                              "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                              "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                              "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        if (low < 32) {
            out.Add('<');
            out.Add(control[low]);
            out.Add('>');
        } else if (low == 32) {
            out.Add("<Space>");
        } else if (low < 127) {
            out.Add('\'');
            out.Add(char(low));
            out.Add('\'');
        } else if (low == 127) {
            out.Add("<DEL>");
        } else {
            out.Add('<');
            // Bytes from 0x80 up have no character name and show as lower-case hex, such as <abh>
            // for 0xAB.
            out.AddHex2(low, false);
            out.Add("h>");
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

std::string FormatValue(uint32_t value, int displayType, uint32_t flags)
{
    Text text;
    AddValue(text, value, displayType, flags);
    return std::string(text.Data(), size_t(text.Size()));
}

// Needs a valid param even for plain texts, as it writes the colour marker on every path. The
// colours themselves change only when the marker becomes 24.
bool Convert(LA_DECODE_PARAM *param, int32_t code, char *text, int size)
{
    using namespace SpmiSettings;
    const int type = int(uint32_t(code) >> 16);
    const int v = code & 0xFFFF;
    const char *name = TypeName(type);
    Text buf;
    switch (type) {
    case CBit:
    case ABit:
    case SrBit:
    case SlaveArbitration:
        buf.Add(name);
        buf.AddDecimal(uint32_t(v));
        break;
    case MasterArbitration:
        // Value 255 leaves the text empty yet still returns true with colours; within a group
        // DataConv skips such a member.
        if (v != 255) {
            buf.Add(name);
            buf.AddDecimal(uint32_t(v));
        }
        break;
    case CommandFrame:
        buf.Add("CMD:");
        AddValue(buf, uint32_t(v), param->iValueType, param->u32Flags);
        break;
    case DataFrame:
        AddValue(buf, uint32_t(v), param->iValueType, param->u32Flags);
        break;
    case Mid:
        buf.Add(name);
        AddValue(buf, uint32_t(v), param->iValueType, param->u32Flags);
        break;
    case Address:
        buf.Add("A:");
        AddValue(buf, uint32_t(v), param->iValueType, param->u32Flags);
        break;
    case Idle:
        buf.Add("IDLE");
        buf.CopyTo(text, size);
        // The text is filled in although the result is not drawn; the false return is what tells
        // the caller.
        param->iColorMarker = 0;
        return false;
    case AckNack:
        buf.Add(v ? "ACK" : "NACK");
        break;
    default:
        buf.Add(name);
        break;
    }
    buf.CopyTo(text, size);

    // These results keep the colours param already has. A NACK is let through, because it is
    // coloured as an error below.
    if (type == Mid || (type == AckNack && v != 0) || type > AckNack) {
        param->iColorMarker = 0;
        return true;
    }
    // Types without a colour setting of their own borrow one. A NACK becomes a parity bit of value
    // 0, and the even test below then gives it ErrorColour, just like a parity bit of 0.
    const int colourType = type == Address ? CommandFrame : type == AckNack ? ParityBit : type;
    int setting = ColourSetting(param, colourType);
    if (colourType == ParityBit && (v % 2) == 0)
        setting = ErrorColour;
    param->u32TextColor = TextTable[setting];
    param->u32BackColor = BackgroundTable[setting];
    param->iColorMarker = 24;
    return true;
}

bool DataConv(LA_DECODE_PARAM *param, intptr_t value, char *text, int size)
{
    // With the group flag a non-zero value is the address of an int32_t array: the member count,
    // then the codes. Zero cannot be an array, so it is converted as a plain code.
    if (!(param->u32Flags & LA_FLAG_GROUP_VALUE) || value == 0)
        return Convert(param, int32_t(value), text, size);
    const int32_t *group = reinterpret_cast<const int32_t *>(value);
    const int count = group[0];
    // The count comes from the host's memory and bounds both the loop and the joined buffer, so it
    // is checked before use. On false, text is not written.
    if (count < 1 || count > LA_MAX_GROUP)
        return false;
    // The members' texts joined by a blank; at most a full buffer of each.
    char joined[LA_MAX_GROUP * LA_TEXT_BUFFER];
    // No bounds check is needed while joining: a part has at most LA_TEXT_BUFFER - 1 characters,
    // and the blank before it takes the byte left over.
    int length = 0;
    bool coloured = false;
    uint32_t fore = param->u32TextColor, back = param->u32BackColor;
    char part[LA_TEXT_BUFFER];
    for (int i = 1; i <= count; ++i) {
        // Cleared for each member, so a 24 afterwards can only come from this one.
        param->iColorMarker = 0;
        if (!Convert(param, group[i], part, int(sizeof part)) || !part[0])
            continue;
        if (length > 0)
            joined[length++] = ' ';
        const size_t n = std::strlen(part);
        std::memcpy(joined + length, part, n);
        length += int(n);
        // Later members overwrite the colours in param, so the first coloured member's pair is
        // saved here and put back after the loop. If none sets colours, the pair param had on
        // entry is kept.
        if (!coloured && param->iColorMarker == 24) {
            coloured = true;
            fore = param->u32TextColor;
            back = param->u32BackColor;
        }
    }
    param->u32TextColor = fore;
    param->u32BackColor = back;
    param->iColorMarker = coloured ? 24 : 0;
    if (length == 0)
        return false;
    if (size > 0) {
        // The joined text has no terminator, so it is cut to leave room for one.
        const int n = std::min(length, size - 1);
        std::memcpy(text, joined, size_t(n));
        text[n] = 0;
    }
    return true;
}

} // namespace SpmiResultText
