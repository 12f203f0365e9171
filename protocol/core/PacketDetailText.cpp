/*
 * Builds tagged byte values for cells and HTML fragments for packet details, and turns such HTML
 * back into plain text. The colour and bold helpers nest: each takes finished markup and returns
 * it wrapped, and HexAsciiDump assembles its heading, addresses and cells from them.
 * RichTextToPlain goes the other way in one pass over the string, with a few flags as its only
 * state. The disk space checks stand apart and end in one comparison against a fixed minimum.
 */
#include "protocol/core/PacketDetailText.h"

#include "app/core/WorkingFolders.h"

#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const QColor kHeadingGrey(0x40, 0x40, 0x40);
constexpr qint64 kMiB = 1048576;
constexpr qint64 kMinimumFreeMiB = 100;
constexpr int kDefaultPerRow = 16;
constexpr int kMaxPerRow = 32;
constexpr quint8 kBackslash = 92;
constexpr quint8 kLetterN = 110;

// Leaves out the style for a colour that is not valid, since HtmlColorHex would turn such a colour
// into 000000 and paint it black. With neither colour valid the markup comes back without a span.
RichText ColourSpan(const QString &html, const QColor &text, const QColor &background)
{
    if (text.isValid() && background.isValid())
        return RichText(QStringLiteral("<span style=\"color:#%1;background-color:#%2;\">%3</span>")
                            .arg(HtmlColorHex(text), HtmlColorHex(background), html));
    if (text.isValid())
        return RichText(QStringLiteral("<span style=\"color:#%1;\">%2</span>").arg(HtmlColorHex(text), html));
    if (background.isValid())
        return RichText(
            QStringLiteral("<span style=\"background-color:#%1;\">%2</span>").arg(HtmlColorHex(background), html));
    return RichText(html);
}

// The range that colours position p: the last one that holds it, or the first.
const DumpRange *RangeAt(const QVector<DumpRange> &ranges, int p, bool last)
{
    const DumpRange *found = nullptr;
    for (const DumpRange &range : ranges) {
        // A range with a negative start ends the list: ranges after it are not looked at.
        if (range.first < 0)
            break;
        // Both ends belong to the range. With ranges 0-7 and 4-5, position 4 gives the second
        // range when `last` is set and the first one otherwise.
        if (p >= range.first && p <= range.last) {
            found = &range;
            if (!last)
                break;
        }
    }
    return found;
}

RichText Coloured(const QString &html, const DumpRange *range)
{
    return range ? ColourSpan(html, range->text, range->background) : RichText(html);
}

} // namespace

QByteArray MakeRawDataValue(const QByteArray &bytes)
{
    return char(RawDataBytes) + bytes;
}

QByteArray MakeRawDataValue(const quint8 *bytes, int n)
{
    // Gives the same value as an empty array in the other overload, the kind byte alone, and keeps
    // a null pointer away from memcpy.
    if (!bytes || n <= 0)
        return QByteArray(1, char(RawDataBytes));
    // One allocation: decoders make a value per packet.
    QByteArray value(n + 1, Qt::Uninitialized);
    value[0] = char(RawDataBytes);
    std::memcpy(value.data() + 1, bytes, size_t(n));
    return value;
}

QByteArray MakeRawDataPair(const QByteArray &first, const QByteArray &second, int n)
{
    // A negative n counts as 0, which leaves only the kind byte. For n = 2, the arrays A1 A2 A3
    // and B1 give 02 A1 A2 B1 00: the first is cut, the second padded, so a reader finds the
    // second half from the length alone.
    n = std::max(0, n);
    QByteArray a = first.left(n);
    QByteArray b = second.left(n);
    a.append(QByteArray(n - a.size(), '\0'));
    b.append(QByteArray(n - b.size(), '\0'));
    return char(RawDataPair) + a + b;
}

QByteArray MakeRawDataNumber(int n, quint64 value)
{
    // More than 8 bytes would shift a 64-bit value by 64 or more, which is undefined. For n = 2,
    // the value 0x123456 gives 05 34 56; the higher byte is dropped.
    n = std::max(0, std::min(n, 8));
    QByteArray out(1, char(RawDataNumber));
    for (int i = n - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// Six upper-case digits without the '#', which the callers' style strings supply. Alpha is not
// written.
QString HtmlColorHex(const QColor &colour)
{
    return QString::asprintf("%02X%02X%02X", colour.red(), colour.green(), colour.blue());
}

// In each pair of overloads the QString one escapes and then calls the RichText one. Markup handed
// over as a QString would therefore show its tags as text, so finished fragments have to stay
// RichText.
RichText HtmlColorText(const QString &text, const QColor &colour)
{
    return HtmlColorText(RichText(text.toHtmlEscaped()), colour);
}

RichText HtmlColorText(const RichText &text, const QColor &colour)
{
    return RichText(QStringLiteral("<span style=\"color:#%1;\">%2</span>").arg(HtmlColorHex(colour), text.html));
}

RichText HtmlBackgroundText(const QString &text, const QColor &colour)
{
    return HtmlBackgroundText(RichText(text.toHtmlEscaped()), colour);
}

RichText HtmlBackgroundText(const RichText &text, const QColor &colour)
{
    return RichText(
        QStringLiteral("<span style=\"background-color:#%1;\">%2</span>").arg(HtmlColorHex(colour), text.html));
}

RichText HtmlColorBackgroundText(const QString &text, const QColor &textColour, const QColor &backgroundColour)
{
    return HtmlColorBackgroundText(RichText(text.toHtmlEscaped()), textColour, backgroundColour);
}

RichText HtmlColorBackgroundText(const RichText &text, const QColor &textColour, const QColor &backgroundColour)
{
    return RichText(QStringLiteral("<span style=\"color:#%1;background-color:#%2;\">%3</span>")
                        .arg(HtmlColorHex(textColour), HtmlColorHex(backgroundColour), text.html));
}

RichText HtmlBold(const QString &text)
{
    return HtmlBold(RichText(text.toHtmlEscaped()));
}

RichText HtmlBold(const RichText &text)
{
    return RichText(QStringLiteral("<b>") + text.html + QStringLiteral("</b>"));
}

RichText HtmlCourierBlock(const QString &text)
{
    return HtmlCourierBlock(RichText(text.toHtmlEscaped()));
}

// Line breaks and runs of blanks in the text survive because of the pre element; the dump's
// columns depend on that kind of block.
RichText HtmlCourierBlock(const RichText &text)
{
    return RichText(QStringLiteral("<pre><span style=\" font-family:'Courier';\">") + text.html +
                    QStringLiteral("</span></pre>"));
}

RichText HexAsciiDump(const QByteArray &bytes, int perRow, int addressDigits, const QString &title, bool withAscii,
                      const QVector<DumpRange> &ranges)
{
    if (perRow < 1 || perRow > kMaxPerRow)
        perRow = kDefaultPerRow;
    const int count = bytes.size();
    if (addressDigits < 1) {
        // The smallest d with 16^d >= count: none for a single byte.
        int digits = 0;
        // 256 bytes need 2 digits, as the last address is FF, and 257 need 3. The limit of 16
        // digits stops the loop before a shift by 64.
        while (digits < 16 && (quint64(1) << (4 * digits)) < quint64(count))
            ++digits;
        // A value below 1 asks for extra digits: -2 with 256 bytes gives 2 + 2 = 4.
        addressDigits = digits - addressDigits;
    }
    QString heading = QStringLiteral("\n%1\n").arg(title.toHtmlEscaped());
    // The two extra blanks stand above the "h " that follows each address, so the column numbers
    // line up with the hex cells.
    heading += QString(addressDigits + 2, QLatin1Char(' '));
    for (int i = 0; i < perRow; ++i)
        heading += QStringLiteral("%1 ").arg(i, 2, 16, QLatin1Char(' ')).toUpper();
    RichText out = HtmlColorText(HtmlBold(RichText(QStringLiteral("%1  ASCII\n").arg(heading))), kHeadingGrey);

    // Rounded up to whole rows, so the last row is also written by the end-of-row step below. 20
    // bytes at 16 per row give 32 positions, the last 12 of them blank; no bytes give no rows,
    // just the heading.
    const int positions = (count + perRow - 1) / perRow * perRow;
    QString hex;
    QString ascii;
    for (int p = 0; p < positions; ++p) {
        if (p < count) {
            const quint8 byte = quint8(bytes[p]);
            // The digits are put in upper case before the span goes round them, so the markup is
            // not changed.
            hex += Coloured(QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper(),
                            RangeAt(ranges, p, true))
                       .html;
            if (withAscii) {
                QString cell;
                if (byte < 32 || byte > 126)
                    cell = QStringLiteral(".");
                else if (byte == kLetterN && p > 0 && quint8(bytes[p - 1]) == kBackslash)
                    cell = QStringLiteral("&#%1&#%2;").arg(kBackslash).arg(kLetterN);
                else
                    cell = QStringLiteral("&#%1;").arg(byte);
                ascii += Coloured(cell, RangeAt(ranges, p, false)).html;
            }
        } else {
            // As wide as two digits and a blank, which keeps the ASCII column of a short last row
            // in place.
            hex += QStringLiteral("   ");
        }
        if ((p + 1) % perRow == 0) {
            const int rowStart = p + 1 - perRow;
            const QString address =
                QStringLiteral("%1").arg(rowStart, addressDigits, 16, QLatin1Char('0')).toUpper() +
                QStringLiteral("h ");
            out.html += QStringLiteral("%1%2 %3\n")
                            .arg(HtmlColorText(HtmlBold(RichText(address)), kHeadingGrey).html, hex, ascii);
            hex.clear();
            ascii.clear();
        }
    }
    return out;
}

RichText HexAsciiDumpPlain(const QByteArray &bytes, int perRow, int addressDigits, const QString &title,
                           bool withAscii)
{
    return HexAsciiDump(bytes, perRow, addressDigits, title, withAscii, QVector<DumpRange>());
}

namespace {

// The character a reference at `at` ("&...;") stands for, and its length;
// false for an unknown name or a reference without its ';', which stay text.
bool CharacterReference(const QString &html, int at, QString *text, int *length)
{
    const int end = html.indexOf(QLatin1Char(';'), at + 1);
    if (end < 0 || end - at > 10)
        return false;
    const QStringRef name = html.midRef(at + 1, end - at - 1);
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return false;
        *text = QString::fromUcs4(&code, 1);
    } else {
        static const struct
        {
            const char *name;
            ushort code;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto &entry) {
            return name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0;
        });
        if (named == std::end(kNamed))
            return false;
        *text = QChar(named->code);
    }
    *length = end - at + 1;
    return true;
}

// Expects the name in lower case, as the comparison is exact.
bool IsBlockTag(const QString &tag)
{
    static const char *const kBlocks[] = {"pre", "p", "div", "li", "tr", "table", "ul", "ol",
                                          "h1", "h2", "h3", "h4", "h5", "h6"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks),
                       [&](const char *block) { return tag == QLatin1String(block); });
}

} // namespace

// Walks the markup once: tags change the state, and text goes through `put`. Blanks and block
// breaks are held back until the next character needs them, so "<p>a</p><p></p><p>b</p>" gives
// "a\nb": the empty block adds no line, and the end of the last block adds no trailing break.
QString RichTextToPlain(const QString &html)
{
    QString out;
    out.reserve(html.size());
    int pre = 0;            // open pre blocks
    bool inBlock = false;   // the current block holds text
    bool blank = false;     // collapsed white space waiting for the next text
    bool newBlock = false;  // a block ended before the next text
    const auto flushBlank = [&] {
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
    };
    const auto put = [&](QChar c) {
        // A no-break space is not white space to collapse; it shows as a blank.
        if (pre == 0 && c.isSpace() && c != QChar(0xA0)) {
            // White space is remembered only once the block holds text, which drops it at the
            // start of a block and makes a run of it one blank.
            blank = blank || inBlock;
            return;
        }
        if (newBlock) {
            out += QLatin1Char('\n');
            newBlock = false;
        }
        if (pre == 0)
            flushBlank();
        out += c == QChar(0xA0) ? QChar(QLatin1Char(' ')) : c;
        inBlock = true;
    };
    const auto endBlock = [&] {
        flushBlank();
        // Stays set over several block ends in a row, so they make a single line break together.
        newBlock = newBlock || inBlock;
        inBlock = false;
    };
    const int n = html.size();
    for (int i = 0; i < n;) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int close = html.indexOf(QLatin1Char('>'), i + 1);
            // A '<' with no '>' after it takes the rest of the string as its tag.
            const int end = close < 0 ? n : close + 1;
            int k = i + 1;
            const bool closing = k < n && html.at(k) == QLatin1Char('/');
            if (closing)
                ++k;
            int nameEnd = k;
            // The name ends at the first other character, so "<br/>" gives "br" and a span with a
            // style gives "span".
            while (nameEnd < end && html.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QString tag = html.mid(k, nameEnd - k).toLower();
            if (tag == QLatin1String("br")) {
                flushBlank();
                out += QLatin1Char('\n');
                // White space after the break is then dropped, as at the start of a block.
                inBlock = false;
            } else if (tag == QLatin1String("pre")) {
                // A line break right inside the block's tags is the
                // markup's, not the text's.
                if (closing && pre > 0) {
                    // Looks at the markup as well as the output, so only a break directly before
                    // the closing tag goes. In a HtmlCourierBlock the span's tags lie in between,
                    // and the text keeps its own breaks at both ends.
                    if (i > 0 && html.at(i - 1) == QLatin1Char('\n') && out.endsWith(QLatin1Char('\n')))
                        out.chop(1);
                    endBlock();
                    // Counted down only when a block is open, so a stray closing tag cannot make
                    // the count negative.
                    --pre;
                } else if (!closing) {
                    endBlock();
                    ++pre;
                    if (end < n && html.at(end) == QLatin1Char('\n')) {
                        i = end + 1;
                        continue;
                    }
                }
            } else if (IsBlockTag(tag)) {
                endBlock();
            }
            i = end;
            continue;
        }
        if (c == QLatin1Char('&')) {
            QString text;
            int length = 0;
            if (CharacterReference(html, i, &text, &length)) {
                // Decoded characters skip the tag check, so "&lt;" stays a '<' in the text, but a
                // decoded blank outside a pre block still collapses.
                for (const QChar d : text)
                    put(d);
                i += length;
                continue;
            }
        }
        // An '&' that starts no known reference also ends up here and is kept as text.
        put(c);
        ++i;
    }
    flushBlank();
    return out;
}

bool IsEnoughDiskSpace(qint64 bytesAvailable)
{
    // The division drops the fraction before the comparison, so 100.9 MiB counts as 100 and fails;
    // the least that passes is 101 MiB, or 105906176 bytes.
    return bytesAvailable / kMiB > kMinimumFreeMiB;
}

bool HasEnoughDiskSpace(const QString &folder)
{
    const QStorageInfo storage(folder);
    // A folder whose volume cannot be determined counts as having too little space.
    return storage.isValid() && IsEnoughDiskSpace(storage.bytesAvailable());
}

bool HasEnoughDiskSpace()
{
    return HasEnoughDiskSpace(GetWorkingDirectory());
}
