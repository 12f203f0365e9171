/*
 * Turns four kinds of text table, holding times and channel values, into a page of bit rows stored
 * with their durations in picoseconds. A public reader runs its loader, which resets the shared
 * ImportPageBuilder, lays the header's columns out in a RowLayout and passes the data lines to a
 * RowSequence; the page is written only if that succeeds. A row's duration is known once the
 * following line is read, so storing lags one row behind and FinishLoad must run to store the last
 * one. The builder's read-ok flag stays 0 from the start of a load until the page is written.
 */
#include "fileio/core/LaTextImport.h"

#include "fileio/core/BlockLineReader.h"
#include "fileio/core/ImportPageBuilder.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace la_text_import {

constexpr qint64 kPsPerSecond = 1000000000000LL;

// The text may go on after the prefix, so "HEX" also accepts "Hexadecimal"; a text shorter than
// the prefix does not match.
bool StartsWithNoCase(const char *text, const char *prefix)
{
    return qstrnicmp(text, prefix, uint(std::strlen(prefix))) == 0;
}

// 10^exponent as an exact integer factor, or 0 when it does not fit.
qint64 PowerOfTen(int exponent)
{
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i) {
        // Tested before multiplying, as signed overflow is undefined. 10^18 is the largest power
        // that fits: for exponent 19 the value 10^18 already exceeds a tenth of the limit and 0 is
        // returned. An exponent of 0 or below skips the loop and gives 1.
        if (value > std::numeric_limits<qint64>::max() / 10)
            return 0;
        value *= 10;
    }
    return value;
}

// delta x 10^exponent, truncated; -1 when it does not fit.
qint64 ScaleByPowerOfTen(quint64 delta, int exponent)
{
    if (exponent < 0) {
        // Stopping once delta is 0 keeps a large negative exponent cheap. 1234 with exponent -2
        // becomes 123, then 12.
        for (int i = 0; i < -exponent && delta > 0; ++i)
            delta /= 10;
        return delta > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(delta);
    }
    // Dividing the limit by the factor tests the product without computing it. With exponent 3 the
    // factor is 1000 and a delta of 5 gives 5000.
    const qint64 factor = PowerOfTen(exponent);
    if (factor == 0 || delta > quint64(std::numeric_limits<qint64>::max() / factor))
        return -1;
    return qint64(delta) * factor;
}

// ps rounded to an integer; false when it does not fit 63 bits.
bool SecondsOrPsToInteger(double ps, qint64 *out)
{
    // Written as a negated less-than so that NaN, for which the comparison is false, is refused
    // too. The bound lies just below 2^63, about 9.223e18, so llround gets a value that a qint64
    // can hold.
    if (!(std::fabs(ps) < 9.2e18))
        return false;
    *out = std::llround(ps);
    return true;
}

// A time of a text source in picoseconds, rounded to the nearest one: the
// number and the unit that follows it in its field ("ps", "ns", "us", "ms",
// any other letter before an 's' meaning seconds; no 's' at all meaning
// nanoseconds). False when the field holds no number or the time does not
// fit.
bool ParseUnitTime(const char *field, int length, qint64 *ps)
{
    char *end = nullptr;
    const double value = std::strtod(field, &end);
    // strtod leaves end at field when it finds no number, and it accepts words such as "inf" and
    // "nan", which isfinite turns away.
    if (end == field || !std::isfinite(value))
        return false;
    double factor = 1000.0;
    // The first 's' after the number decides, by the character just before it. "12.5 ns" has an
    // 'n' there, so the factor 1000 gives 12500 ps; "3 s" has a blank there and counts as seconds.
    for (const char *c = end; c < field + length; ++c) {
        if (*c != 's' && *c != 'S')
            continue;
        // Setting bit 0x20 turns an ASCII capital into its small letter. When the 's' directly
        // follows the number, c equals end and a blank is used, so the number's last digit is not
        // read as a unit.
        const char unit = c > end ? char(*(c - 1) | 0x20) : ' ';
        factor = unit == 'p' ? 1.0 : unit == 'n' ? 1000.0 : unit == 'u' ? 1e6 : unit == 'm' ? 1e9 : 1e12;
        break;
    }
    return SecondsOrPsToInteger(value * factor, ps);
}

// The interval from one time to the next; 0 when it is not positive.
qint64 IntervalBetween(qint64 previousPs, qint64 currentPs)
{
    // Equal times and a time that steps back both give 0, which RowSequence::Next takes as no time
    // having passed.
    return currentPs > previousPs ? currentPs - previousPs : 0;
}

QString NotANumber(qint64 line, const char *field, int length)
{
    // The line number is filled in before the field, so a percent sign in the field is not taken
    // for a placeholder. The field needs no null byte at its end: length bounds the copy, and at
    // most 40 bytes are quoted.
    return LaTextImport::tr("Line %1: \"%2\" is not a number.")
        .arg(line)
        .arg(QString::fromLatin1(field, qMin(length, 40)));
}

// The value columns of a source, placed one after the other from bit 0 of
// the row, and the rows they make.
class RowLayout
{
public:
    // Where one value column goes in the row and how its text is read. Slots are numbered in the
    // order of the AddValueColumn calls.
    struct Slot
    {
        int radix;
        // May lie at or beyond the end of the row; mask is then 0 and the offset is not used.
        int offset;
        quint64 mask; // of the bits that lie within the row, at offset 0
    };

    explicit RowLayout(ImportPageBuilder &builder) : m_builder(builder) {}

    // Declares a value column of width bits at the next offset, with its
    // label over the channels that lie within the row. False (*error) for a
    // width outside 1..64 or when the page takes no further label.
    bool AddValueColumn(const QString &name, int width, int radix, QString *error)
    {
        // Checked before anything changes, so a refused column leaves the offsets and slots as
        // they were. Header parsing can deliver a width of 0 or below.
        if (width < 1 || width > LaTextImport::MaxValueBits) {
            *error = LaTextImport::tr("The column \"%1\" is %2 bits wide; a column takes 1 to %3 bits.")
                         .arg(name)
                         .arg(width)
                         .arg(LaTextImport::MaxValueBits);
            return false;
        }
        const int offset = m_nextOffset;
        // Advances by the full width even when part of the column falls outside, so the columns
        // after it fall outside as well.
        m_nextOffset += width;
        // The bits of this column that still fit: its full width, a part of it at the border, or 0
        // once the offset has reached the end of the row.
        const int inside = qBound(0, ImportPageBuilder::RowBits - offset, width);
        if (inside < width)
            m_builder.AddWarning(
                LaTextImport::tr("The column \"%1\" reaches beyond the %2 channels of a page: "
                                 "its bits from channel %2 on were left out.")
                    .arg(name)
                    .arg(ImportPageBuilder::RowBits));
        // A column wholly outside still gets a slot, which keeps slot numbers in step with the
        // columns. The mask sets the lowest inside bits, so 3 gives binary 111; 64 is handled
        // apart because shifting a 64-bit value by 64 is undefined.
        m_slots.push_back({radix, offset, inside >= 64 ? ~quint64(0) : (quint64(1) << inside) - 1});
        if (inside > 0 && !m_builder.AddLabel(name, inside, offset)) {
            *error = LaTextImport::tr("The source declares more than %1 labels.")
                         .arg(ImportPageBuilder::MaxLabels);
            return false;
        }
        return true;
    }

    // Right after a successful AddValueColumn, Count() - 1 is the number of the new slot, which
    // the loaders note for the column.
    int Count() const { return int(m_slots.size()); }

    // Places the value of slot i's field into row. False when the field
    // holds no digit.
    bool Place(int i, const char *field, quint64 *row) const
    {
        const Slot &slot = m_slots[size_t(i)];
        bool digits = false;
        const quint64 value = quint64(LaTextImport::ParseFieldValue(field, slot.radix, &digits));
        // The value is ORed in, so row must start at 0. 0x1F in a 4-bit slot at offset 8 is cut to
        // 0xF and sets bits 8 to 11. With a mask of 0 the offset may be 64 or more, a shift that
        // C++ leaves undefined, so it is skipped.
        if (slot.mask != 0)
            *row |= (value & slot.mask) << slot.offset;
        // Holds for a slot outside the row too, so a malformed field is refused there as well.
        return digits;
    }

private:
    ImportPageBuilder &m_builder;
    std::vector<Slot> m_slots;
    int m_nextOffset = 0;
};

// Stores each row with the interval to the next line: a row followed by a
// line of the same time is dropped, and the last row is stored one sample
// period long once the source ends.
class RowSequence
{
public:
    explicit RowSequence(ImportPageBuilder &builder) : m_builder(builder) {}

    // intervalPs is the time from the previous row to this one, and so the previous row's
    // duration. For rows A, B, C, D at times 0, 5, 5, 9 the call for B stores A for 5, the call
    // for C replaces B unstored, and the call for D stores C for 4.
    bool Next(qint64 intervalPs, quint64 row)
    {
        // The first row has no predecessor, so its interval is ignored whatever it is. False means
        // that the builder refused the row, and callers then report the builder's ErrorString.
        if (intervalPs != 0 && m_havePrevious && !m_builder.AppendRow(intervalPs, m_previous))
            return false;
        m_previous = row;
        m_havePrevious = true;
        return true;
    }
    // To be called once, after the last Next: the held row is not cleared, so a second call would
    // store it again. Without any data row it stores nothing and succeeds.
    bool Finish(qint64 periodPs) { return !m_havePrevious || m_builder.AppendRow(periodPs, m_previous); }

private:
    ImportPageBuilder &m_builder;
    // Not stored before the first Next has replaced it; m_havePrevious sees to that.
    quint64 m_previous = ~quint64(0);
    bool m_havePrevious = false;
};

// Reads the fields of one data line: the time column's through parseTime
// (false: not a time), the value columns' into *row. False with *error for
// a line short of fields or a field that is not a number.
template <typename ParseTime>
bool ReadDataLine(const BlockLineReader &lines, char *line, int length, char separator, int timeColumn,
                  const std::vector<int> &valueSlot, const RowLayout &layout, ParseTime parseTime,
                  qint64 *time, quint64 *row, QString *error)
{
    LineFields fields(line, length, separator);
    *row = 0;
    const int columnCount = int(valueSlot.size());
    // Walks the declared columns, not the fields, so surplus fields at the end of a line are
    // ignored. With a timeColumn of -1 parseTime is not called and *time keeps what the caller put
    // there.
    for (int c = 0; c < columnCount; ++c) {
        int size = 0;
        char *field = fields.Next(&size);
        if (!field) {
            *error = LaTextImport::tr("Line %1 holds %2 fields; %3 columns are declared.")
                         .arg(lines.LineNumber())
                         .arg(c)
                         .arg(columnCount);
            return false;
        }
        const int slot = valueSlot[size_t(c)];
        // The time column must be tested first, because its slot is -1 too. Other columns with
        // slot -1, such as sample numbers, have their field consumed without a check.
        const bool ok =
            c == timeColumn ? parseTime(field, size, time) : slot < 0 || layout.Place(slot, field, row);
        if (!ok) {
            *error = NotANumber(lines.LineNumber(), field, size);
            return false;
        }
    }
    return true;
}

// Marks the load as failed and returns false, so a caller can fail in one statement. error may be
// null here. After a refused column message refers to *error itself, and the assignment leaves the
// text as it is.
bool Refuse(ImportPageBuilder &builder, QString *error, const QString &message)
{
    builder.SetReadOk(0);
    if (error)
        *error = message;
    return false;
}

bool OpenSource(QFile &file, ImportPageBuilder &builder, QString *error)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    // Both texts go in through one arg call, so a "%2" within the file name is not itself
    // replaced.
    return Refuse(builder, error,
                  LaTextImport::tr("Cannot open %1: %2").arg(file.fileName(), file.errorString()));
}

// Every load starts afresh: an empty builder at the reader's rate and the
// source open.
bool StartLoad(ImportPageBuilder &builder, double rate, QFile &file, QString *error)
{
    builder.Reset();
    builder.SetReadOk(0);
    // A first value only: a loader that learns the rate from the header or the data sets it again.
    builder.SetSampleRate(rate);
    return OpenSource(file, builder, error);
}

// What ends every load: the reader's error, the store's, or the last row.
bool FinishLoad(ImportPageBuilder &builder, const BlockLineReader &lines, RowSequence &rows, qint64 periodPs,
                QString *error)
{
    // The line loops end alike at the end of the file and on a read error, so the error is checked
    // before the last row is stored as if the source were complete.
    if (lines.HasError())
        return Refuse(builder, error, lines.ErrorString());
    if (!rows.Finish(periodPs))
        return Refuse(builder, error, builder.ErrorString());
    return true;
}

bool WriteLoadedPage(ImportPageBuilder &builder, const QString &output, qint64 periodPs, QString *error)
{
    if (!builder.WritePage(output, periodPs, builder.LastTime()))
        return Refuse(builder, error, builder.ErrorString());
    // Reached only once the page is written, so a flag of 1 means that both loading and writing
    // succeeded.
    builder.SetReadOk(1);
    return true;
}

// Picoseconds per sample, cut to a whole number: a rate of 3e9 gives 333. Rates above 1e12 would
// be cut to 0 and are raised to 1; a rate of 0 or below gives 0.
qint64 PeriodOfRate(double rate)
{
    return rate > 0 ? qMax<qint64>(1, qint64(double(kPsPerSecond) / rate)) : 0;
}

} // namespace la_text_import

using namespace la_text_import;

// Reads up to the first character that is no digit of the radix and ignores the rest, so the text
// must hold such a character or a null byte. Without a digit the result is 0; digits tells that
// from a real 0.
qint64 LaTextImport::ParseFieldValue(const char *text, int radix, bool *digits)
{
    bool any = false;
    quint64 value = 0;
    if (radix == Hexadecimal) {
        for (;; ++text) {
            const char c = *text;
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                break;
            // Beyond 16 digits the earliest are shifted out and the low 64 bits remain. Neither
            // here nor in binary are leading blanks or a sign skipped, so those give no digit.
            value = value << 4 | quint64(d);
            any = true;
        }
    } else if (radix == Binary) {
        for (; *text == '0' || *text == '1'; ++text) {
            value = value << 1 | quint64(*text - '0');
            any = true;
        }
    } else {
        while (*text == ' ' || *text == '\t')
            ++text;
        const bool negative = *text == '-';
        if (*text == '-' || *text == '+')
            ++text;
        for (; *text >= '0' && *text <= '9'; ++text) {
            // Computed unsigned, where overflow wraps around instead of being undefined.
            value = value * 10 + quint64(*text - '0');
            any = true;
        }
        // Two's complement negation: 5 becomes ~5 + 1, which the final cast returns as -5.
        if (negative)
            value = ~value + 1;
    }
    if (digits)
        *digits = any;
    return qint64(value);
}

// text is what follows the word COLUMN. In "Data" VALUE HEX WIDTH_BITS=8 the quotes enclose the
// name and the words set kind, radix and width. Without two quotes the result is false and *column
// stays untouched.
bool LaTextImport::ParseColumnLine(const QByteArray &text, Column *column)
{
    const int open = text.indexOf('"');
    const int close = open < 0 ? -1 : text.indexOf('"', open + 1);
    if (close < 0)
        return false;
    Column c;
    c.name = QString::fromLatin1(text.mid(open + 1, close - open - 1));
    // Only the part behind the closing quote and one more character is split, so blanks in the
    // name do no harm. The words may come in any order; an unknown one is ignored, a repeated one
    // overrides, and a missing one leaves the default of Column.
    const QList<QByteArray> words = text.mid(close + 2).split(' ');
    for (const QByteArray &word : words) {
        const char *w = word.constData();
        if (StartsWithNoCase(w, "VALUE"))
            c.kind = ValueColumn;
        else if (StartsWithNoCase(w, "TIME"))
            c.kind = TimeColumn;
        else if (StartsWithNoCase(w, "SAMPLE_NUMBER"))
            c.kind = SampleNumberColumn;
        else if (StartsWithNoCase(w, "BIN"))
            c.radix = Binary;
        else if (StartsWithNoCase(w, "HEX"))
            c.radix = Hexadecimal;
        else if (StartsWithNoCase(w, "DEC"))
            c.radix = Decimal;
        else if (StartsWithNoCase(w, "WIDTH_BITS="))
            c.width = int(ParseFieldValue(w + 11, Decimal));
        else if (StartsWithNoCase(w, "EXPONENT="))
            c.exponent = int(ParseFieldValue(w + 9, Decimal));
    }
    *column = c;
    return true;
}

// "Addr[15:0](Hex)" gives the name Addr, the range 15:0, so 15 - 0 + 1 = 16 bits, and the
// hexadecimal radix.
LaTextImport::Column LaTextImport::ParseTlaColumnHeader(const QByteArray &field)
{
    Column c;
    const int open = field.indexOf('[');
    c.name = QString::fromLatin1(open < 0 ? field : field.left(open)).trimmed();
    const int close = open < 0 ? -1 : field.indexOf(']', open + 1);
    const QByteArray range = close < 0 ? QByteArray() : field.mid(open + 1, close - open - 1);
    // Searching from the closing bracket keeps parentheses in the name from being taken for the
    // radix. Without a bracket close is -1 and the search starts at 0.
    const int radixOpen = field.indexOf('(', qMax(close, 0));
    const int radixClose = radixOpen < 0 ? -1 : field.indexOf(')', radixOpen + 1);
    const QByteArray radix = radixClose < 0
                                 ? QByteArray()
                                 : field.mid(radixOpen + 1, radixClose - radixOpen - 1).trimmed().toUpper();

    // Time and sample number columns are told by their name alone and return early, with radix and
    // width left at their defaults.
    if (c.name.compare(QLatin1String("Timestamp"), Qt::CaseInsensitive) == 0) {
        c.kind = TimeColumn;
        return c;
    }
    if (c.name.compare(QLatin1String("Sample"), Qt::CaseInsensitive) == 0) {
        c.kind = SampleNumberColumn;
        return c;
    }
    c.radix = radix == "HEX" ? Hexadecimal : radix == "BIN" ? Binary : Decimal;
    const int colon = range.indexOf(':');
    // A single number in brackets, as in "[3]", makes a column of one bit, just like no brackets
    // at all.
    if (colon < 0) {
        c.kind = SingleBitColumn;
        c.width = 1;
    } else {
        c.kind = ValueColumn;
        // A range written from low to high comes out at 0 or below, [0:7] giving -6, and is then
        // refused by RowLayout::AddValueColumn.
        c.width = int(ParseFieldValue(range.left(colon).constData(), Decimal) -
                      ParseFieldValue(range.mid(colon + 1).constData(), Decimal) + 1);
    }
    return c;
}

// Reads keyword lines up to HEADER_END, then NUM_ROWS lines of comma-separated fields. The order
// of the COLUMN lines fixes both the order of the fields and the bit positions. Without a period
// line the default rate sets the period.
bool LaTextImport::LoadAgilentCsv(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                                  QString *error)
{
    qint64 period = PeriodOfRate(AgilentDefaultRate);
    QFile file(source);
    if (!StartLoad(builder, AgilentDefaultRate, file, error))
        return false;
    BlockLineReader lines(&file);

    // The header, up to HEADER_END.
    std::vector<Column> columns;
    int timeColumn = -1;
    int timeExponent = 0;
    qint64 rowCount = 0;
    bool headerEnd = false;
    RowLayout layout(builder);
    std::vector<int> valueSlot; // per column: its slot in the layout, or -1
    while (char *line = lines.NextLine()) {
        if (StartsWithNoCase(line, "TRIGGER_ROW=")) {
            continue;
        } else if (StartsWithNoCase(line, "COLUMN")) {
            Column column;
            if (!ParseColumnLine(QByteArray(line + 6), &column))
                return Refuse(builder, error,
                              tr("Line %1: the column has no name in quotes.").arg(lines.LineNumber()));
            if (int(columns.size()) >= MaxColumns)
                return Refuse(builder, error, tr("The file declares more than %1 columns.").arg(MaxColumns));
            // Each column gets an entry, also one without a slot, so that the index equals the
            // field's position in a data line.
            valueSlot.push_back(-1);
            if (column.kind == TimeColumn) {
                timeColumn = int(columns.size());
                timeExponent += column.exponent;
            } else if (column.kind == ValueColumn) {
                if (!layout.AddValueColumn(column.name, column.width, column.radix, error))
                    return Refuse(builder, error, *error);
                valueSlot.back() = layout.Count() - 1;
            }
            columns.push_back(column);
        } else if (StartsWithNoCase(line, "TIME_SOURCE PERIOD=")) {
            // The matched prefix contains the '=', so strchr finds it. "2.5e-9" splits into
            // mantissa 2.5 and exponent -9: the rate becomes 10^9 / 2.5 = 4e8 and the period 2.5 x
            // 10^3 = 2500 ps.
            const char *text = std::strchr(line, '=') + 1;
            const char *e = std::strchr(text, 'e');
            if (!e)
                e = std::strchr(text, 'E');
            const QByteArray mantissaText = e ? QByteArray(text, int(e - text)) : QByteArray(text);
            char *end = nullptr;
            const double mantissa = std::strtod(mantissaText.constData(), &end);
            const int exponent = e ? int(ParseFieldValue(e + 1, Decimal)) : 0;
            // The negated comparison refuses NaN along with 0 and negative values.
            if (end == mantissaText.constData() || !(mantissa > 0) || exponent < -30 || exponent > 30)
                return Refuse(builder, error,
                              tr("Line %1: the sample period \"%2\" is not a time above 0.")
                                  .arg(lines.LineNumber())
                                  .arg(QString::fromLatin1(text)));
            const double rate = exponent <= 0 ? std::pow(10.0, -exponent) / mantissa
                                              : 1.0 / (mantissa * std::pow(10.0, exponent));
            builder.SetSampleRate(rate);
            // The 12 turns seconds into picoseconds. A period that rounds to 0 is raised to 1.
            period = qMax<qint64>(1, std::llround(mantissa * std::pow(10.0, exponent + 12)));
        } else if (StartsWithNoCase(line, "HEADER_END")) {
            headerEnd = true;
            // Leaves the reader at the first data line.
            break;
        } else if (StartsWithNoCase(line, "NUM_ROWS=")) {
            rowCount = ParseFieldValue(line + 9, Decimal);
        }
    }
    if (lines.HasError())
        return Refuse(builder, error, lines.ErrorString());
    if (!headerEnd)
        return Refuse(builder, error, tr("The file ends before its HEADER_END line."));
    if (columns.empty())
        return Refuse(builder, error, tr("The file declares no COLUMN."));
    if (timeColumn < 0)
        return Refuse(builder, error, tr("The file declares no time column."));
    // Also catches a header without a NUM_ROWS line, since rowCount starts at 0.
    if (rowCount <= 0)
        return Refuse(builder, error, tr("The file's NUM_ROWS is not above 0."));

    // The data rows.
    const int exponentToPs = timeExponent + 12;
    RowSequence rows(builder);
    qint64 previousTime = 0;
    bool first = true;
    qint64 parsed = 0;
    int length = 0;
    while (parsed < rowCount) {
        char *line = lines.NextLine(&length);
        if (!line)
            break;
        // Empty lines do not count towards NUM_ROWS.
        if (length == 0)
            continue;
        quint64 row = 0;
        qint64 time = 0;
        QString why;
        const auto decimalTime = [](const char *field, int, qint64 *t) {
            bool digits = false;
            *t = ParseFieldValue(field, Decimal, &digits);
            return digits;
        };
        if (!ReadDataLine(lines, line, length, ',', timeColumn, valueSlot, layout, decimalTime, &time, &row,
                          &why))
            return Refuse(builder, error, why);
        qint64 interval = 0;
        // Times may be negative, and the unsigned subtraction yields the distance even where a
        // signed one would overflow: -3 to 5 gives 8. With a column exponent of -9 exponentToPs is
        // 3, so 8 becomes 8000 ps. A time that is not later leaves the interval at 0.
        if (!first && time > previousTime)
            interval =
                qMax<qint64>(ScaleByPowerOfTen(quint64(time) - quint64(previousTime), exponentToPs), 0);
        first = false;
        previousTime = time;
        if (!rows.Next(interval, row))
            return Refuse(builder, error, builder.ErrorString());
        ++parsed;
    }
    // A read error is left for FinishLoad to report, so that it does not pass for a file that is
    // merely short.
    if (!lines.HasError() && parsed < rowCount)
        return Refuse(builder, error, tr("The file ends after %1 of its %2 rows.").arg(parsed).arg(rowCount));
    *periodPs = period;
    return FinishLoad(builder, lines, rows, period, error);
}

// Expects a [Vectors] line, a line of tab-separated column headers and then the data lines, whose
// number is not declared.
bool LaTextImport::LoadTlaExchange(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                                   QString *error)
{
    const qint64 period = PeriodOfRate(TlaRate);
    QFile file(source);
    if (!StartLoad(builder, TlaRate, file, error))
        return false;
    BlockLineReader lines(&file);
    const char *first = lines.NextLine();
    // NextLine returns null both at the end and on a read error; HasError picks the message that
    // applies.
    if (!first || !StartsWithNoCase(first, "[Vectors]"))
        return Refuse(builder, error,
                      lines.HasError() ? lines.ErrorString() : tr("The file does not begin with [Vectors]."));
    int length = 0;
    char *header = lines.NextLine(&length);
    if (!header)
        return Refuse(builder, error,
                      lines.HasError() ? lines.ErrorString() : tr("The file has no column line."));

    int timeColumn = -1;
    RowLayout layout(builder);
    std::vector<int> valueSlot;
    {
        LineFields fields(header, length, '\t');
        int size = 0;
        while (char *field = fields.Next(&size)) {
            if (int(valueSlot.size()) >= MaxColumns)
                return Refuse(builder, error, tr("The file declares more than %1 columns.").arg(MaxColumns));
            const Column column = ParseTlaColumnHeader(QByteArray(field, size));
            valueSlot.push_back(-1);
            if (column.kind == TimeColumn) {
                timeColumn = int(valueSlot.size()) - 1;
            } else if (column.kind == ValueColumn || column.kind == SingleBitColumn) {
                if (!layout.AddValueColumn(column.name, column.width, column.radix, error))
                    return Refuse(builder, error, *error);
                valueSlot.back() = layout.Count() - 1;
            }
        }
    }
    if (timeColumn < 0)
        return Refuse(builder, error, tr("The file has no Timestamp column."));

    RowSequence rows(builder);
    while (char *line = lines.NextLine(&length)) {
        if (length == 0)
            continue;
        quint64 row = 0;
        qint64 time = 0;
        QString why;
        if (!ReadDataLine(lines, line, length, '\t', timeColumn, valueSlot, layout, ParseUnitTime, &time,
                          &row, &why))
            return Refuse(builder, error, why);
        // The Timestamp counts as the time since the line before, not as a running time, so
        // measured from 0 it is the interval itself. "2 ns" makes the row before it 2000 ps long;
        // on the first data line there is no such row and the value has no effect.
        if (!rows.Next(IntervalBetween(0, time), row))
            return Refuse(builder, error, builder.ErrorString());
    }
    *periodPs = period;
    return FinishLoad(builder, lines, rows, period, error);
}

// Passes over everything up to the "A Bar position" line and takes the first channel line after
// it. Data lines hold a running time with its unit, then the channel values in hexadecimal.
bool LaTextImport::LoadOtherLaText(ImportPageBuilder &builder, const QString &source, qint64 *periodPs,
                                   QString *error)
{
    const qint64 period = PeriodOfRate(OtherTextRate);
    QFile file(source);
    if (!StartLoad(builder, OtherTextRate, file, error))
        return false;
    BlockLineReader lines(&file);
    bool barSeen = false;
    QByteArray channelLine;
    while (char *line = lines.NextLine()) {
        if (!barSeen) {
            barSeen = StartsWithNoCase(line, "A Bar position");
        } else if (StartsWithNoCase(line, "//Channel name:")) {
            channelLine = QByteArray(line);
            break;
        }
    }
    if (lines.HasError())
        return Refuse(builder, error, lines.ErrorString());
    if (channelLine.isEmpty())
        return Refuse(builder, error,
                      tr("The file has no \"A Bar position\" line followed by a "
                         "\"//Channel name:\" line."));

    // The channels: blanks removed, the stars of a bus joined to its name.
    channelLine.replace(' ', QByteArray()).replace("\t*", "*");
    // With its blanks removed the prefix reads "//Channelname:", which is 14 characters long.
    const QList<QByteArray> declared = channelLine.mid(14).split('\t');
    RowLayout layout(builder);
    std::vector<int> widths;
    for (const QByteArray &field : declared) {
        // A tab at the end of the line leaves an empty field, which ends the list.
        if (field.isEmpty() || field.startsWith('\r'))
            break;
        if (int(widths.size()) >= MaxColumns)
            return Refuse(builder, error, tr("The file declares more than %1 channels.").arg(MaxColumns));
        int width = 1;
        QString name = QString::fromLatin1(field);
        // A leading '|' marks a bus with one bit per star: "|BUS***" gives the name BUS and width
        // 3. Without a star the width is 0, which AddValueColumn refuses.
        if (field.startsWith('|')) {
            const int star = field.indexOf('*');
            width = int(field.count('*'));
            name = QString::fromLatin1(field.mid(1, star < 0 ? -1 : star - 1));
        }
        // Each channel adds exactly one slot, so the data loop can use the channel index as the
        // slot number.
        if (!layout.AddValueColumn(name, width, Hexadecimal, error))
            return Refuse(builder, error, *error);
        widths.push_back(width);
    }
    if (widths.empty())
        return Refuse(builder, error, tr("The \"//Channel name:\" line names no channel."));

    // One data field: up to a tab or a '|', which is skipped with the three
    // characters after it.
    const auto nextField = [](char *&cursor, char *end, int *size) -> char * {
        // cursor is a reference and moves past the field and its separator. In "1F|---0" the field
        // is 1F and cursor ends on the 0. The field is not cut off with a null byte; the number
        // parsers stop at the separator.
        if (cursor >= end)
            return nullptr;
        char *begin = cursor;
        while (cursor < end && *cursor != '\t' && *cursor != '|')
            ++cursor;
        *size = int(cursor - begin);
        // qMin keeps cursor within the line when fewer than three characters follow the '|'.
        if (cursor < end)
            cursor = *cursor == '|' ? qMin(cursor + 4, end) : cursor + 1;
        return begin;
    };

    RowSequence rows(builder);
    qint64 previous = 0;
    bool firstRow = true;
    int length = 0;
    while (char *line = lines.NextLine(&length)) {
        if (length == 0)
            continue;
        char *cursor = line;
        char *end = line + length;
        int size = 0;
        char *field = nextField(cursor, end, &size);
        qint64 time = 0;
        if (!field || !ParseUnitTime(field, size, &time))
            return Refuse(builder, error, NotANumber(lines.LineNumber(), line, length));
        quint64 row = 0;
        for (int c = 0; c < int(widths.size()); ++c) {
            field = nextField(cursor, end, &size);
            if (!field)
                return Refuse(builder, error,
                              tr("Line %1 holds %2 channels; the header declares %3.")
                                  .arg(lines.LineNumber())
                                  .arg(c)
                                  .arg(widths.size()));
            // A single channel has a mask of one bit, so only the lowest bit of its value counts.
            if (!layout.Place(c, field, &row))
                return Refuse(builder, error, NotANumber(lines.LineNumber(), field, size));
            // A bus of w stars takes up w fields: the first holds the value and the other w - 1
            // are passed over unread.
            for (int skip = 1; skip < widths[size_t(c)]; ++skip)
                nextField(cursor, end, &size);
        }
        const qint64 interval = firstRow ? 0 : IntervalBetween(previous, time);
        firstRow = false;
        previous = time;
        if (!rows.Next(interval, row))
            return Refuse(builder, error, builder.ErrorString());
    }
    *periodPs = period;
    return FinishLoad(builder, lines, rows, period, error);
}

// Turns each column except the time column into one channel of one bit. A row lasts either the
// fixed interval from settings or the step between two times, given in seconds, of the time
// column.
bool LaTextImport::LoadDelimitedLaText(ImportPageBuilder &builder, const QString &source,
                                       const ImportSourceRecord &settings, qint64 *periodPs, QString *error)
{
    QFile file(source);
    // The rate of 0 stands until all lines are read, since the period may depend on them.
    if (!StartLoad(builder, 0, file, error))
        return false;
    const bool byHand = settings.intervalByHand;
    const qint64 handInterval = settings.sampleIntervalPs;
    if (byHand && handInterval <= 0)
        return Refuse(builder, error, tr("The sample interval %1 ps is not above 0.").arg(handInterval));
    // The settings count columns from 1, the loops below from 0. With an interval set by hand -1
    // matches no column, so all of them hold channels.
    const int timeColumn = byHand ? -1 : settings.intervalReferenceColumn - 1;
    if (!byHand && (timeColumn < 0 || timeColumn >= MaxColumns))
        return Refuse(builder, error,
                      tr("The time column %1 is not one of columns 1 to %2.")
                          .arg(settings.intervalReferenceColumn)
                          .arg(MaxColumns));
    const char separator = settings.separator ? settings.separator : ',';
    BlockLineReader lines(&file);

    // The line at the start row names the columns.
    char *names = nullptr;
    int length = 0;
    // A start row below 1 counts as 1. Empty lines count here, whereas among the data lines they
    // are skipped.
    for (qint64 n = 0; n < qMax(settings.dataStartRow, 1); ++n) {
        names = lines.NextLine(&length);
        if (!names)
            return Refuse(builder, error,
                          lines.HasError()
                              ? lines.ErrorString()
                              : tr("The file ends before its row %1.").arg(settings.dataStartRow));
    }
    RowLayout layout(builder);
    std::vector<int> valueSlot;
    {
        LineFields fields(names, length, separator);
        int size = 0;
        while (char *field = fields.Next(&size)) {
            if (int(valueSlot.size()) >= MaxColumns)
                return Refuse(builder, error, tr("The file holds more than %1 columns.").arg(MaxColumns));
            valueSlot.push_back(-1);
            if (int(valueSlot.size()) - 1 == timeColumn)
                continue;
            QString name = QString::fromLatin1(field, size).trimmed();
            // Numbered by the channels so far, not by column: with the time in column 1, an
            // unnamed column 2 becomes CH0.
            if (name.isEmpty())
                name = QStringLiteral("CH%1").arg(layout.Count());
            // The lowest bit of the decimal number is the level: 1 and 3 set it, 0 and 2 do not.
            if (!layout.AddValueColumn(name, 1, Decimal, error))
                return Refuse(builder, error, *error);
            valueSlot.back() = layout.Count() - 1;
        }
    }
    // Without this check no field would be read as a time, each step would be 0 and only the last
    // row would be kept.
    if (timeColumn >= int(valueSlot.size()))
        return Refuse(builder, error,
                      tr("The time column %1 lies beyond the %2 columns of row %3.")
                          .arg(timeColumn + 1)
                          .arg(valueSlot.size())
                          .arg(settings.dataStartRow));
    if (layout.Count() == 0)
        return Refuse(builder, error, tr("Row %1 names no data column.").arg(settings.dataStartRow));

    RowSequence rows(builder);
    qint64 previous = 0;
    bool firstRow = true;
    qint64 shortest = 0;
    while (char *line = lines.NextLine(&length)) {
        if (length == 0)
            continue;
        quint64 row = 0;
        qint64 time = 0;
        QString why;
        const auto secondsTime = [](const char *field, int, qint64 *t) {
            char *end = nullptr;
            const double seconds = std::strtod(field, &end);
            // 2e-9 becomes 2000 ps. Infinite values and NaN, which strtod accepts, fail the range
            // test of SecondsOrPsToInteger.
            return end != field && SecondsOrPsToInteger(seconds * double(kPsPerSecond), t);
        };
        if (!ReadDataLine(lines, line, length, separator, timeColumn, valueSlot, layout, secondsTime, &time,
                          &row, &why))
            return Refuse(builder, error, why);
        qint64 interval = 0;
        if (!firstRow)
            interval = byHand ? handInterval : IntervalBetween(previous, time);
        // 0 stands for "none yet" and must not become the minimum. Times of 0, 4 and 6 ns give
        // steps of 4000 and 2000 ps, hence a period of 2000 ps and a rate of 5e8.
        if (interval > 0 && (shortest == 0 || interval < shortest))
            shortest = interval;
        firstRow = false;
        previous = time;
        if (!rows.Next(interval, row))
            return Refuse(builder, error, builder.ErrorString());
    }
    // Times from a column: the page's rate is that of the shortest step.
    const qint64 period = byHand ? handInterval : shortest > 0 ? shortest : 1000;
    // The divisor is above 0 in each case: handInterval was checked at the start, shortest is
    // tested, and a source without a positive step gets 1000 ps.
    builder.SetSampleRate(double(kPsPerSecond) / double(period));
    *periodPs = period;
    return FinishLoad(builder, lines, rows, period, error);
}

bool LaTextImport::ReadAgilentCsv(ImportPageBuilder &builder, const QString &source, const QString &output,
                                  QString *error)
{
    qint64 period = 0;
    // && evaluates its left side first, so period already holds the loader's value when it is
    // passed on, and a failed load writes no page.
    return LoadAgilentCsv(builder, source, &period, error) && WriteLoadedPage(builder, output, period, error);
}

bool LaTextImport::ReadTlaExchange(ImportPageBuilder &builder, const QString &source, const QString &output,
                                   QString *error)
{
    qint64 period = 0;
    return LoadTlaExchange(builder, source, &period, error) &&
           WriteLoadedPage(builder, output, period, error);
}

bool LaTextImport::ReadOtherLaText(ImportPageBuilder &builder, const QString &source, const QString &output,
                                   QString *error)
{
    qint64 period = 0;
    return LoadOtherLaText(builder, source, &period, error) &&
           WriteLoadedPage(builder, output, period, error);
}

// The one reader that takes settings: the separator, the start row and the source of the interval
// come from there, not from the text.
bool LaTextImport::ReadDelimitedLaText(ImportPageBuilder &builder, const QString &source,
                                       const QString &output, const ImportSourceRecord &settings,
                                       QString *error)
{
    qint64 period = 0;
    return LoadDelimitedLaText(builder, source, settings, &period, error) &&
           WriteLoadedPage(builder, output, period, error);
}
