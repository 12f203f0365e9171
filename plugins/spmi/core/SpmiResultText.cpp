#include "plugins/spmi/core/SpmiResultText.h"

#include "plugins/spmi/core/SpmiSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace SpmiResultText {

namespace {

const char *TypeName(int type)
{
    static const char *const names[] = {"Start",      "C:",      "A:",  "SR:",
                                        "MPL",        "SA:",     "SSC", "Command Frame",
                                        "Data Frame", "P",       "BP",  "No Response Frame",
                                        "",           "",        "",    "",
                                        "MID:",       "Address", "Idle"};
    return type >= 0 && type <= 18 ? names[type] : "";
}

void CopyText(const std::string &s, char *text, int size)
{
    if (size <= 0)
        return;
    const size_t n = std::min(s.size(), size_t(size - 1));
    std::memcpy(text, s.data(), n);
    text[n] = 0;
}

} // namespace

std::string FormatValue(uint32_t value, int displayType, uint32_t flags)
{
    if (flags & LA_FLAG_GRAY_SHOW) {
        value ^= value >> 1;
    } else if (flags & LA_FLAG_GRAY_DECODE) {
        uint32_t out = value & (1u << 29);
        for (int n = 28; n >= 0; --n)
            out |= ((value >> n) ^ (out >> (n + 1))) & 1u ? (1u << n) : 0;
        value = out;
    }
    char buf[64];
    const unsigned low = value & 0xFF;
    switch (displayType) {
    case 0:
        std::snprintf(buf, sizeof buf, "%02X", low);
        return buf;
    case 1:
        std::snprintf(buf, sizeof buf, "%u", value);
        return buf;
    case 2:
        std::snprintf(buf, sizeof buf, "%03o", low);
        return buf;
    case 3: {
        std::string s;
        for (int b = 7; b >= 0; --b)
            s += (low >> b) & 1u ? '1' : '0';
        return s;
    }
    case 4: {
        static const char *const control[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                              "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                              "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                              "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        if (low < 32)
            return std::string("<") + control[low] + ">";
        if (low == 32)
            return "<Space>";
        if (low < 127)
            return std::string("'") + char(low) + "'";
        if (low == 127)
            return "<DEL>";
        std::snprintf(buf, sizeof buf, "<%02xh>", low);
        return buf;
    }
    default:
        return std::string();
    }
}

bool Convert(LA_DECODE_PARAM *param, int32_t code, char *text, int size)
{
    using namespace SpmiSettings;
    const int type = int(uint32_t(code) >> 16);
    const int v = code & 0xFFFF;
    const char *name = TypeName(type);
    const std::string f = FormatValue(uint32_t(v), param->iValueType, param->u32Flags);
    char buf[160];
    switch (type) {
    case CBit:
    case ABit:
    case SrBit:
    case SlaveArbitration:
        std::snprintf(buf, sizeof buf, "%s%d", name, v);
        break;
    case MasterArbitration:
        if (v == 255)
            buf[0] = 0;
        else
            std::snprintf(buf, sizeof buf, "%s%d", name, v);
        break;
    case CommandFrame:
        std::snprintf(buf, sizeof buf, "CMD:%s", f.c_str());
        break;
    case DataFrame:
        std::snprintf(buf, sizeof buf, "%s", f.c_str());
        break;
    case Mid:
        std::snprintf(buf, sizeof buf, "%s%s", name, f.c_str());
        break;
    case Address:
        std::snprintf(buf, sizeof buf, "A:%s", f.c_str());
        break;
    case Idle:
        CopyText("IDLE", text, size);
        param->iColorMarker = 0;
        return false;
    case AckNack:
        std::snprintf(buf, sizeof buf, "%s", v ? "ACK" : "NACK");
        break;
    default:
        std::snprintf(buf, sizeof buf, "%s", name);
        break;
    }
    CopyText(buf, text, size);

    if (type == Mid || (type == AckNack && v != 0) || type > AckNack) {
        param->iColorMarker = 0;
        return true;
    }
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
    if (!(param->u32Flags & LA_FLAG_GROUP_VALUE) || value == 0)
        return Convert(param, int32_t(value), text, size);
    const int32_t *group = reinterpret_cast<const int32_t *>(value);
    const int count = group[0];
    if (count < 1 || count > LA_MAX_GROUP)
        return false;
    std::string joined;
    bool coloured = false;
    uint32_t fore = param->u32TextColor, back = param->u32BackColor;
    char part[LA_TEXT_BUFFER];
    for (int i = 1; i <= count; ++i) {
        param->iColorMarker = 0;
        if (!Convert(param, group[i], part, int(sizeof part)) || !part[0])
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += part;
        if (!coloured && param->iColorMarker == 24) {
            coloured = true;
            fore = param->u32TextColor;
            back = param->u32BackColor;
        }
    }
    param->u32TextColor = fore;
    param->u32BackColor = back;
    param->iColorMarker = coloured ? 24 : 0;
    if (joined.empty())
        return false;
    CopyText(joined, text, size);
    return true;
}

} // namespace SpmiResultText
