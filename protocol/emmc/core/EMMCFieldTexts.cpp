#include "protocol/emmc/core/EMMCFieldTexts.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace EMMCFieldTables;

namespace EMMCFieldSource {
namespace {

constexpr qint64 kAlways = 0xFFFFFFFFll;
constexpr int kMaxValueTexts = 16;

// One field as listed: bits, shown range, format, label and value texts.
struct Field
{
    int high;
    int low;
    qint64 minShown;
    qint64 maxShown;
    qint64 format;
    const char *label;
    const char *values[kMaxValueTexts];
};

#define ERROR_BIT(bit, label)                                                                                \
    {                                                                                                        \
        bit, bit, 1, 1, FieldDecimalParen, label,                                                            \
        {                                                                                                    \
            "no error", "error"                                                                              \
        }                                                                                                    \
    }
#define STATUS_BIT(bit, label, v0, v1)                                                                       \
    {                                                                                                        \
        bit, bit, 0, kAlways, FieldDecimalParen, label,                                                      \
        {                                                                                                    \
            v0, v1                                                                                           \
        }                                                                                                    \
    }

// The device status of an R1 or R1b response.
const Field kDeviceStatus[] = {
    ERROR_BIT(31, " [31] ADDRESS_ OUT_OF_RANGE= "),
    ERROR_BIT(30, " [30] ADDRESS_ MISALIGN"),
    ERROR_BIT(29, " [29] BLOCK_LEN_ ERROR= "),
    ERROR_BIT(28, " [28] ERASE_SEQ_ ERROR= "),
    ERROR_BIT(27, " [27] ERASE_PARAM= "),
    ERROR_BIT(26, " [26] WP_VIOLATION= "),
    STATUS_BIT(25, " [25] DEVICE_IS_LOCKED= ", "Device unlocked", "Device locked"),
    ERROR_BIT(24, " [24] LOCK_UNLOCK_ FAILED= "),
    ERROR_BIT(23, " [23] COM_CRC_ERROR= "),
    ERROR_BIT(22, " [22] ILLEGAL_ COMMAND= "),
    STATUS_BIT(21, " [21] DEVICE_ECC_ FAILED= ", "no error", "error"),
    ERROR_BIT(20, " [20] CC_ERROR= "),
    ERROR_BIT(19, " [19] ERROR= "),
    ERROR_BIT(16, " [16] CID/CSD_ OVERWRITE= "),
    STATUS_BIT(15, " [15] WP_ERASE_SKIP= ", "not protected", "protected"),
    STATUS_BIT(13, " [13] ERASE_RESET= ", "cleared", "set"),
    {12,
     9,
     0,
     kAlways,
     FieldDecimalParen,
     " [12:9] CURRENT_STATE= ",
     {"Idle", "Ready", "Ident", "Stby", "Tran", "Data", "Rcv", "Prg", "Dis", "Btst", "Slp", "reserved",
      "reserved", "reserved", "reserved", "reserved"}},
    STATUS_BIT(8, " [8] READY_FOR_ DATA= ", "not ready", "ready"),
    {7, 7, 1, 1, FieldDecimalParen, " [7] SWITCH_ERROR= ", {"no error", "switch error"}},
    STATUS_BIT(6, " [6] EXCEPTION_EVENT= ", "no event", "an exception event has occurred"),
    STATUS_BIT(5, " [5] APP_CMD= ", "Disabled", "Enabled"),
};

#undef ERROR_BIT
#undef STATUS_BIT

#define ROW(high, low, format, label)                                                                        \
    {                                                                                                        \
        high, low, 0, kAlways, format, label, {}                                                             \
    }

const Field kOcr[] = {
    ROW(31, 31, FieldDecimal, " [31] Card power up status bit= "),
    {30, 29, 0, kAlways, FieldBinaryParen, " [30:29] Access Mode= ", {"byte mode", "", "sector mode"}},
    ROW(23, 15, FieldBinary, " [23:15] 2.7-3.6V= "),
    ROW(14, 8, FieldBinary, " [14:8] 2.0-2.6V= "),
    ROW(7, 7, FieldBinary, " [7] 1.70-1.95V= "),
};
const Field kR4[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA= "),
    ROW(15, 15, FieldDecimal, " [15] Status= "),
    ROW(14, 8, FieldHex, " [14:8] Register address= "),
    ROW(7, 0, FieldDecimalPlain, " [7:0] Read register contents= "),
};
const Field kR5[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA of winning Device or of the host= "),
    ROW(15, 0, FieldDecimal, " [15:0] IRQ data= "),
};
// The R2 responses to CMD2 and CMD9: their first word's top bit.
const Field kR2[] = {
    {31, 31, 1, 1, FieldDecimalParen, nullptr, {}},
};

const Field kRca[] = {ROW(31, 16, FieldDecimal, " [31:16] RCA= ")};
const Field kSetDsr[] = {ROW(31, 16, FieldDecimal, nullptr)};
const Field kSleepAwake[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA= "),
    {15, 15, 0, kAlways, FieldDecimal, " [15] Sleep/Awake= ", {"Sleep", "Awake"}},
};
const Field kSwitch[] = {
    ROW(25, 24, FieldDecimal, " [25:24] Access= "),
    ROW(23, 16, FieldDecimal, " [23:16] Index= "),
    ROW(15, 8, FieldDecimal, " [15:8] Value= "),
    ROW(2, 0, FieldDecimal, " [2:0] Cmd Set= "),
};
const Field kStop[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA3= "),
    ROW(0, 0, FieldDecimal, " [0] HPI= "),
};
const Field kSendStatus[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA= "),
    ROW(15, 15, FieldDecimal, " [15] SQS= "),
    ROW(0, 0, FieldDecimal, " [0] HPI= "),
};
const Field kBlockLength[] = {ROW(31, 0, FieldDecimalPlain, " [31:0] block length= ")};
const Field kDataAddress[] = {ROW(31, 0, FieldHex, " [31:0] data address= ")};
const Field kBlockCount[] = {
    ROW(31, 31, FieldDecimal, " [31] Reliable Write Request= "),
    ROW(30, 30, FieldDecimal, " [30] '0' non-packed= "),
    ROW(29, 29, FieldDecimal, " [29] tag request= "),
    ROW(28, 25, FieldDecimal, " [28:25] context ID= "),
    ROW(24, 24, FieldDecimal, " [24] forced programming= "),
    ROW(15, 0, FieldDecimal, " [15:0] number of blocks= "),
};
const Field kPackedBlockCount[] = {
    ROW(30, 30, FieldDecimal, " [30] '1' packed= "),
    ROW(15, 0, FieldDecimal, " [15:0] number of blocks= "),
};
const Field kWriteProtectAddress[] = {ROW(31, 0, FieldHex, " [31:0] write protect data address= ")};
const Field kErase[] = {
    ROW(31, 31, FieldDecimal, " [31] Secure request= "),
    ROW(15, 15, FieldDecimal, " [15] Force Garbage Collect request= "),
    ROW(1, 1, FieldDecimal, " [1] Discard Enable= "),
    ROW(0, 0, FieldDecimal, " [0] Identify Write Blocks for Erase (or TRIM Enable)= "),
};
const Field kFastIo[] = {
    ROW(31, 16, FieldDecimal, " [31:16] RCA= "),
    ROW(15, 15, FieldDecimal, " [15] register write flag= "),
    ROW(14, 8, FieldDecimal, " [14:8] register address= "),
    ROW(7, 0, FieldDecimal, " [7:0] register data= "),
};
const Field kTaskParams[] = {
    ROW(31, 31, FieldDecimal, " [31] Reliable Write Request= "),
    ROW(30, 30, FieldDecimal, " [30] DD= "),
    ROW(29, 29, FieldDecimal, " [29] Tag request= "),
    ROW(28, 25, FieldDecimal, " [28:25] Context ID= "),
    ROW(24, 24, FieldDecimal, " [24]: Forced Programming= "),
    ROW(23, 23, FieldDecimal, nullptr),
    ROW(20, 16, FieldDecimal, " [20:16] Task ID= "),
    ROW(15, 0, FieldDecimal, " [15:0] Number of Blocks= "),
};
const Field kTaskAddress[] = {ROW(31, 0, FieldHex, " [31:0] Start block address= ")};
const Field kTaskId[] = {ROW(20, 16, FieldDecimal, " [20:16] Task ID= ")};
const Field kTaskManagement[] = {
    ROW(20, 16, FieldDecimal, " [20:16] Task ID= "),
    ROW(3, 0, FieldDecimal, " [3:0] TM op-code= "),
};
// The label writes the range low bit first; the field is bits 31 to 16.
const Field kProtocol[] = {
    ROW(31, 16, FieldDecimal, " [16:31] Security Protocol Specific= "),
    ROW(15, 8, FieldDecimal, " [15:8] Security Protocol= "),
};
const Field kGeneral[] = {ROW(0, 0, FieldDecimal, " [0] RD/WR= ")};

#undef ROW

struct Assignment
{
    int firstByte;
    int variant;
    const Field *fields;
    int count;
};

template <int N> constexpr int CountOf(const Field (&)[N])
{
    return N;
}
#define LIST(x) x, CountOf(x)

constexpr int kCommand = 64;

const int kStatusResponses[] = {3,  5,  6,  7,  8,  12, 13, 14, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27,
                                28, 29, 30, 31, 35, 36, 38, 42, 44, 45, 46, 47, 48, 49, 53, 54, 55, 56};

const Assignment kAssignments[] = {
    {63, 0, LIST(kOcr)},
    {39, 0, LIST(kR4)},
    {40, 0, LIST(kR5)},
    {2, 0, LIST(kR2)},
    {9, 0, LIST(kR2)},
    {kCommand + 3, 0, LIST(kRca)},
    {kCommand + 7, 0, LIST(kRca)},
    {kCommand + 9, 0, LIST(kRca)},
    {kCommand + 10, 0, LIST(kRca)},
    {kCommand + 15, 0, LIST(kRca)},
    {kCommand + 55, 0, LIST(kRca)},
    {kCommand + 4, 0, LIST(kSetDsr)},
    {kCommand + 5, 0, LIST(kSleepAwake)},
    {kCommand + 6, 0, LIST(kSwitch)},
    {kCommand + 12, 0, LIST(kStop)},
    {kCommand + 13, 0, LIST(kSendStatus)},
    {kCommand + 16, 0, LIST(kBlockLength)},
    {kCommand + 17, 0, LIST(kDataAddress)},
    {kCommand + 18, 0, LIST(kDataAddress)},
    {kCommand + 24, 0, LIST(kDataAddress)},
    {kCommand + 25, 0, LIST(kDataAddress)},
    {kCommand + 28, 0, LIST(kDataAddress)},
    {kCommand + 29, 0, LIST(kDataAddress)},
    {kCommand + 35, 0, LIST(kDataAddress)},
    {kCommand + 36, 0, LIST(kDataAddress)},
    {kCommand + 23, 0, LIST(kBlockCount)},
    {kCommand + 23, 1, LIST(kPackedBlockCount)},
    {kCommand + 30, 0, LIST(kWriteProtectAddress)},
    {kCommand + 31, 0, LIST(kWriteProtectAddress)},
    {kCommand + 38, 0, LIST(kErase)},
    {kCommand + 39, 0, LIST(kFastIo)},
    {kCommand + 44, 0, LIST(kTaskParams)},
    {kCommand + 45, 0, LIST(kTaskAddress)},
    {kCommand + 46, 0, LIST(kTaskId)},
    {kCommand + 47, 0, LIST(kTaskId)},
    {kCommand + 48, 0, LIST(kTaskManagement)},
    {kCommand + 53, 0, LIST(kProtocol)},
    {kCommand + 54, 0, LIST(kProtocol)},
    {kCommand + 56, 0, LIST(kGeneral)},
};
#undef LIST

// The CMD23 argument's one selector: bit 30, packed or not.
constexpr int kPackedSelectorByte = kCommand + 23;
constexpr int kPackedSelectorBit = 30;

// One built list: its layout rows (ended) and the texts of each row.
struct BuiltList
{
    QVector<EMMCFieldRow> rows;
    QVector<QVector<QString>> texts;
};

struct Tables
{
    std::array<std::array<qint32, 2 * kSelectors>, kFirstBytes> selectors;
    std::array<std::array<const BuiltList *, kVariants>, kFirstBytes> lists{};
    // One built list per listed one: the 36 card-status responses share theirs.
    QHash<const Field *, BuiltList *> built;
    qint64 textBytes = 0;

    const BuiltList *Build(const Field *fields, int count)
    {
        if (BuiltList *list = built.value(fields))
            return list;
        auto *list = new BuiltList;
        for (int r = 0; r < count; ++r) {
            const Field &f = fields[r];
            list->rows.append({f.high, f.low, f.minShown, f.maxShown, f.format});
            QVector<QString> texts;
            const auto add = [&](int column, const char *text) {
                if (!text || !*text)
                    return;
                if (texts.size() <= column)
                    texts.resize(column + 1);
                texts[column] = QString::fromLatin1(text);
                textBytes += texts[column].size() * qint64(sizeof(QChar));
            };
            add(0, f.label);
            for (int v = 0; v < kMaxValueTexts; ++v)
                add(v + 1, f.values[v]);
            list->texts.append(texts);
        }
        list->rows.append({-1, -1, 0, 0, 0});
        built.insert(fields, list);
        return list;
    }

    Tables()
    {
        for (auto &s : selectors)
            s.fill(-1);
        selectors[kPackedSelectorByte][0] = kPackedSelectorBit;
        selectors[kPackedSelectorByte][1] = kPackedSelectorBit;
        for (int firstByte : kStatusResponses)
            lists[firstByte][0] = Build(kDeviceStatus, CountOf(kDeviceStatus));
        for (const Assignment &a : kAssignments)
            lists[a.firstByte][a.variant] = Build(a.fields, a.count);
    }
    ~Tables() { qDeleteAll(built); }
    Tables(const Tables &) = delete;
    Tables &operator=(const Tables &) = delete;
};

const Tables &TheTables()
{
    static const Tables tables;
    return tables;
}

const EMMCFieldRow kEmptyList[] = {{-1, -1, 0, 0, 0}};
const qint32 kNoSelectors[2 * kSelectors] = {-1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1};

const QString &EmptyText()
{
    static const QString empty;
    return empty;
}

const BuiltList *ListOf(int firstByte, int variant)
{
    if (firstByte < 0 || firstByte >= kFirstBytes || variant < 0 || variant >= kVariants)
        return nullptr;
    return TheTables().lists[firstByte][variant];
}

// Base `base` digits of a value, zero-filled to `width` (upper-case).
QString Digits(quint64 value, int base, int width)
{
    return QString::number(value, base).toUpper().rightJustified(width, QLatin1Char('0'));
}

} // namespace
} // namespace EMMCFieldSource

using namespace EMMCFieldSource;

const qint32 *EMMCFieldVariantSelectors(int firstByte)
{
    if (firstByte < 0 || firstByte >= kFirstBytes)
        return kNoSelectors;
    return TheTables().selectors[firstByte].data();
}

const EMMCFieldRow *EMMCFieldLayout(int firstByte, int variant)
{
    const BuiltList *list = ListOf(firstByte, variant);
    return list ? list->rows.constData() : kEmptyList;
}

const QString &EMMCFieldText(int firstByte, int variant, int row, int column)
{
    const BuiltList *list = ListOf(firstByte, variant);
    if (!list || row < 0 || row >= list->texts.size() || column < 0 || column >= kColumns)
        return EmptyText();
    const QVector<QString> &texts = list->texts[row];
    return column < texts.size() ? texts[column] : EmptyText();
}

qint64 EMMCFieldTextBytes()
{
    const Tables &t = TheTables();
    return t.textBytes + qint64(sizeof(t.selectors) + sizeof(t.lists));
}

quint32 EMMC::ExtractBits(quint32 word, int highBit, int lowBit)
{
    if (highBit < lowBit)
        std::swap(highBit, lowBit);
    highBit = std::clamp(highBit, 0, 31);
    lowBit = std::clamp(lowBit, 0, 31);
    const int width = highBit - lowBit + 1;
    const quint64 mask = (quint64(1) << width) - 1;
    return quint32((quint64(word) >> lowBit) & mask);
}

QString EMMC::FrameFieldText(const QByteArray &frame)
{
    QString out;
    if (frame.size() < 5)
        return out;
    const int firstByte = quint8(frame[0]);
    if (firstByte >= kFirstBytes)
        return out;
    const quint32 word = quint32(quint8(frame[1])) << 24 | quint32(quint8(frame[2])) << 16 |
                         quint32(quint8(frame[3])) << 8 | quint32(quint8(frame[4]));

    int variant = 0;
    const qint32 *selectors = EMMCFieldVariantSelectors(firstByte);
    for (int s = 0; s < kSelectors && selectors[2 * s] >= 0; ++s)
        variant = int(ExtractBits(word, selectors[2 * s], selectors[2 * s + 1]));
    variant = std::min(variant, kVariants - 1);

    const EMMCFieldRow *rows = EMMCFieldLayout(firstByte, variant);
    for (int r = 0; r < kRows && rows[r].highBit >= 0; ++r) {
        const EMMCFieldRow &row = rows[r];
        const quint32 value = ExtractBits(word, int(row.highBit), int(row.lowBit));
        if (qint64(value) < row.minShown || qint64(value) > row.maxShown)
            continue;
        const int bits = int(std::abs(row.highBit - row.lowBit)) + 1;
        out += EMMCFieldText(firstByte, variant, r, 0);
        if (value <= 30)
            out += EMMCFieldText(firstByte, variant, r, int(value) + 1);
        switch (row.format) {
        case FieldDecimal:
        case FieldDecimalPlain:
            out += QString::number(value) + QLatin1Char('\n');
            break;
        case FieldDecimalParen:
            out += QLatin1String(" (") + Digits(value, 10, bits / 4) + QLatin1String(")\n");
            break;
        case FieldBinary:
            out += Digits(value, 2, bits) + QLatin1String("b\n");
            break;
        case FieldBinaryParen:
            out += QLatin1String(" (") + Digits(value, 2, bits) + QLatin1String("b)\n");
            break;
        case FieldHex:
            out += QLatin1String("0x") + Digits(value, 16, bits / 4) + QLatin1String(" h\n");
            break;
        default:
            out += QLatin1Char('\n');
            break;
        }
    }
    return out;
}
