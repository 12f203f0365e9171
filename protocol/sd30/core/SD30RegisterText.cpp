/*
 * Turns the bytes of a register transfer into text, labelled by the register rows they fall in.
 * The register table is assembled once from lists that store only widths, so a row's address is
 * the running sum of the widths before it. The renderer then walks the transfer with one cursor:
 * each pass looks up the row for the current address, writes the part the transfer covers and
 * moves the cursor to the end of that part. Rows that carry a tuple list go through the tuple
 * walker, which hands the cursor back where the chain stopped.
 */
#include "protocol/sd30/core/SD30RegisterText.h"

#include <algorithm>

namespace SD30RegisterSpace {
namespace {

constexpr quint32 kFunctionBase = 0x100;
constexpr int kFunctions = 7;
constexpr quint32 kCisFirst = 0x1000;
constexpr quint32 kCisLast = 0x17FFF;
// The null and end codes are single bytes with no link byte after them, which is why the tuple
// walker treats them apart.
constexpr quint8 kNullTuple = 0x00;
constexpr quint8 kEndTuple = 0xFF;

// A width and a name, without an address: changing one width moves every later register of the
// same list. Both lists add up to 0x100 bytes, so the common registers end at 0FFh, right before
// function 1 begins.
struct Register
{
    int bytes;
    const char *name;
};

// Function 0's common control registers, 0x00-0xFF.
const Register kCommonControl[] = {
    {1, "CCCR/SDIO Revision"},
    {1, "SD Physical Layer Revision"},
    {1, "I/O Enable"},
    {1, "I/O Ready"},
    {1, "Int Enable"},
    {1, "Int Pending"},
    {1, "I/O Abort"},
    {1, "Bus Interface Control"},
    {1, "Card Capability"},
    {3, "Common CIS Pointer"},
    {1, "Bus Suspend"},
    {1, "Function Select"},
    {1, "Exec Flags"},
    {1, "Ready Flags"},
    {2, "FN0 Block Size"},
    {1, "Power Control"},
    {1, "Bus Speed Select"},
    {1, "UHS-I Support"},
    {1, "Driver Strength"},
    {1, "Interrupt Extension"},
    {0xD9, "RFU"},
    {0x10, "Reserved for Vendors"},
};

// The basic registers of one function, 0x00-0xFF of its 0x100 bytes.
const Register kFunctionBasic[] = {
    {1, "Standard SDIO Function Interface Code"},
    {1, "Extended Standard SDIO Function Interface Code"},
    {1, "Power Selection"},
    {6, "RFU"},
    {3, "Pointer to Function CIS"},
    {3, "Pointer to Function CSA"},
    {1, "Data Access Window to Function CSA"},
    {2, "I/O Block Size for Function"},
    {0xEE, "RFU"},
};

// The list ends at the null text, not at code 0, because code 0 is a real entry. Texts ending in
// "= " are followed by the tuple's bytes; the null and end texts stand alone on their line.
const SD30TupleText kTuples[] = {
    {0x00, " CISTPL_NULL: null tuple"},
    {0x10, " CISTPL_CHECKSUM: checksum control= "},
    {0x15, " CISTPL_VERS_1: version and product information= "},
    {0x16, " CISTPL_ALTSTR: alternate language string= "},
    {0x20, " CISTPL_MANFID: manufacturer identification= "},
    {0x21, " CISTPL_FUNCID: function identification= "},
    {0x22, " CISTPL_FUNCE: function extensions= "},
    {0x91, " CISTPL_SDIO_STD: standard SDIO function information= "},
    {0x92, " CISTPL_SDIO_EXT: SDIO extension= "},
    {0xFF, " CISTPL_END: end of the tuple chain"},
    {0x00, nullptr},
};

// Three digits are a minimum, not a limit: 9 gives 009h, while 17FFFh keeps all five digits.
QString AddressText(quint32 address)
{
    return QString::number(address, 16).toUpper().rightJustified(3, QLatin1Char('0')) + QLatin1Char('h');
}

// " [009h-00Bh] name= ", one address for a one-byte register.
QString RowLabel(quint32 address, int bytes, const QString &name)
{
    QString range = AddressText(address);
    // The range names its last register, hence the minus one: three bytes from 009h end at 00Bh.
    if (bytes > 1)
        range += QLatin1Char('-') + AddressText(address + quint32(bytes) - 1);
    return QStringLiteral(" [%1] %2= ").arg(range, name);
}

void AppendRows(QVector<SD30RegisterRow> &rows, quint32 address, const Register *first, const Register *last,
                const QString &prefix)
{
    for (const Register *r = first; r != last; ++r) {
        rows.append(
            {address, r->bytes, RowLabel(address, r->bytes, prefix + QLatin1String(r->name)), nullptr});
        // The next row starts where this one ended. For function 1, the widths 1, 1, 1 and 6 from
        // 100h put the function CIS pointer at 109h.
        address += quint32(r->bytes);
    }
}

const QString &PlainName()
{
    static const QString name = QStringLiteral(" Data= ");
    return name;
}

// `name`, then bytes [from, to) as "XXh ", then the line end.
void AppendLine(QString &out, const QString &name, const char *bytes, int from, int to)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Four characters for each byte ("XXh ") and one for the line end.
    out.reserve(out.size() + name.size() + 4 * (to - from) + 1);
    out += name;
    for (int i = from; i < to; ++i) {
        // Plain char may be signed, so without the cast a byte from 80h up could give a negative
        // index into the digits.
        const quint8 b = quint8(bytes[i]);
        out += QLatin1Char(kDigits[b >> 4]);
        out += QLatin1Char(kDigits[b & 15]);
        out += QLatin1String("h ");
    }
    out += QLatin1Char('\n');
}

// Returns null for a code the list does not hold; the walker then labels that tuple as plain data
// but still follows its link.
const char *TupleText(const SD30TupleText *tuples, quint8 code)
{
    for (const SD30TupleText *t = tuples; t->text; ++t) {
        if (t->code == code)
            return t->text;
    }
    return nullptr;
}

// The tuples in bytes [from, to): each its line; returns where the chain
// stopped (past its end tuple, or `to`).
int AppendTuples(QString &out, const SD30TupleText *tuples, const char *bytes, int from, int to)
{
    int at = from;
    while (at < to) {
        const quint8 code = quint8(bytes[at]);
        const char *text = TupleText(tuples, code);
        // One byte is consumed here, as reading a link would swallow the start of the next tuple.
        // The bytes 00 20 02 01 02 FF 55 give a null line, a CISTPL_MANFID line with 20h 02h 01h
        // 02h and an end line; the returned position 6 leaves 55 to the caller.
        if (text && (code == kNullTuple || code == kEndTuple)) {
            out += QLatin1String(text) + QLatin1Char('\n');
            ++at;
            if (code == kEndTuple)
                break;
            continue;
        }
        // Code, link and the link's bytes, as many as there are.
        const int size = at + 1 < to ? quint8(bytes[at + 1]) + 2 : 1;
        // A link that points past the range is cut at its end. The size is at least 1, even for a
        // lone code byte, so the walk moves forward each time.
        const int end = std::min(to, at + size);
        AppendLine(out, text ? QString::fromLatin1(text) : PlainName(), bytes, at, end);
        at = end;
    }
    return at;
}

} // namespace
} // namespace SD30RegisterSpace

using namespace SD30RegisterSpace;

const QVector<SD30RegisterRow> &SD30RegisterTable()
{
    static const QVector<SD30RegisterRow> table = [] {
        QVector<SD30RegisterRow> rows;
        AppendRows(rows, 0, std::begin(kCommonControl), std::end(kCommonControl), QString());
        for (int n = 1; n <= kFunctions; ++n)
            AppendRows(rows, kFunctionBase * quint32(n), std::begin(kFunctionBasic), std::end(kFunctionBasic),
                       QStringLiteral("FN%1 ").arg(n));
        // Both limits are inclusive, hence the plus one: 0x17000 bytes.
        const int cisBytes = int(kCisLast - kCisFirst + 1);
        // Appended last to keep the addresses ascending, which the lookup depends on. No row
        // covers 800h to FFFh, between function 7 and this one.
        rows.append({kCisFirst, cisBytes, RowLabel(kCisFirst, cisBytes, QStringLiteral("CIS")), kTuples});
        return rows;
    }();
    return table;
}

QString SD30RegisterText(const char *bytes, int count, const QVector<SD30RegisterRow> &table, quint32 address)
{
    QString out;
    if (!bytes || count <= 0)
        return out;
    int at = 0;
    while (at < count) {
        // Held in 64 bits so that an address near the top of the 32-bit range plus the offset
        // cannot wrap round to low registers.
        const quint64 here = quint64(address) + quint64(at);
        // The row holding `here`, or the first after it.
        const auto row = std::find_if(table.begin(), table.end(), [here](const SD30RegisterRow &r) {
            return quint64(r.address) + quint64(r.bytes) > here;
        });
        // With the SD table, four bytes from 7FEh put two in function 7's last row; the next
        // address, 800h, has no row, so the other two become plain data, since the gap up to 1000h
        // is cut at the count.
        if (row == table.end() || row->address > here) {
            // No row: plain data up to the next row.
            const quint64 gap = row == table.end() ? quint64(count - at) : row->address - here;
            const int end = int(std::min<quint64>(quint64(count), quint64(at) + gap));
            AppendLine(out, PlainName(), bytes, at, end);
            at = end;
            continue;
        }
        // What remains of the row from the current address on. Four bytes from 00Ah meet the row
        // 009h-00Bh with 9 + 3 - 10 = 2 bytes left, then fill the one-byte rows 00Ch and 00Dh. The
        // label still names the whole row.
        const quint64 left = quint64(row->address) + quint64(row->bytes) - here;
        const int end = int(std::min<quint64>(quint64(count), quint64(at) + left));
        if (!row->tuples) {
            AppendLine(out, row->name, bytes, at, end);
            at = end;
            continue;
        }
        at = AppendTuples(out, row->tuples, bytes, at, end);
        if (at < end) {
            // After the end tuple: the rest of the row as it came.
            AppendLine(out, PlainName(), bytes, at, end);
            at = end;
        }
    }
    return out;
}
