/*
 * Reads settings and single cells out of an oscilloscope text source and stores usable values in
 * its ImportSourceRecord. Detection splits the head at a separator found in the head itself,
 * whereas the cell reads and the preview split at the record's own separator. The cells that
 * detection notes in the record are the ones the two reference readers go back to later. Nothing
 * is kept between calls: each one that needs the source opens it again.
 */
#include "fileio/core/DsoTextImport.h"

#include "fileio/core/BlockLineReader.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace dso_text_import {

constexpr double kDsoPsPerSecond = 1e12;

// A field with the quotes, apostrophes and blanks the keyword scan ignores
// taken out, compared and parsed as Latin-1.
QByteArray CleanKeywordField(const char *field, int length)
{
    // Blanks go from inside the field as well as from its ends, so "Sample Interval" in quotes
    // becomes SampleInterval and matches the keyword.
    QByteArray out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        const char c = field[i];
        if (c != '"' && c != '\'' && c != ' ' && c != '\t')
            out.append(c);
    }
    return out;
}

bool IsKeywordOf(const QByteArray &word, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        // Case is ignored but the whole word has to match: samplerate is taken, SampleRate2 is
        // not.
        if (qstricmp(word.constData(), name) == 0)
            return true;
    }
    return false;
}

// The number at the start of a cleaned field; false without one or for a
// value that is not finite.
bool CellNumber(const QByteArray &field, double *value)
{
    char *end = nullptr;
    // strtod stops at the first character that does not fit, so 2.5ns gives 2.5. It also accepts
    // words such as inf and nan, which the finiteness test turns away; *value is then left
    // untouched.
    const double v = std::strtod(field.constData(), &end);
    if (end == field.constData() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// The separator of the keyword scan: the first of ',', ' ', tab and ';'
// that the first line holding any of them holds.
char HeadSeparator(const QVector<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        // Within one line the order of this list decides, not the position in the line: "a b,c"
        // gives the comma.
        for (char c : {',', ' ', '\t', ';'}) {
            if (line.contains(c))
                return c;
        }
    }
    return '\0';
}

QVector<QByteArray> SplitHeadFields(QByteArray line, char separator)
{
    // The line comes by value because LineFields is given a writable pointer; data() detaches the
    // copy, so the caller's head line stays intact for the second keyword scan.
    QVector<QByteArray> out;
    LineFields fields(line.data(), line.size(), separator);
    int n = 0;
    while (const char *f = fields.Next(&n))
        out.append(QByteArray(f, n));
    return out;
}

// Hands the line numbered row (from 1) of a source to take; false when the
// source does not open or ends before it.
template <typename Take> bool WithSourceLine(const QString &path, int row, Take take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    BlockLineReader lines(&file);
    int length = 0;
    for (int n = 1; char *line = lines.NextLine(&length); ++n) {
        // A row below 1 counts as row 1. The result of take is passed on, so false can also mean
        // that the line was there but its content was refused.
        if (n == qMax(row, 1))
            return take(line, length);
    }
    return false;
}

} // namespace dso_text_import

using namespace dso_text_import;

DsoTextImport::HeaderKeywords DsoTextImport::DetectFileHeader(ImportSourceRecord &record)
{
    HeaderKeywords found;
    QFile file(record.sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QVector<QByteArray> head;
    {
        BlockLineReader lines(&file);
        int length = 0;
        while (head.size() < HeaderLines) {
            const char *line = lines.NextLine(&length);
            if (!line)
                break;
            // Copied, because the head is used after the reader's scope has ended.
            head.append(QByteArray(line, length));
        }
    }
    const char separator = HeadSeparator(head);
    if (head.size() < HeaderLines || separator == '\0')
        return found;

    // The first usable interval or rate ends this scan, whichever of the two kinds comes first.
    for (int i = 0; i < head.size() && found.interval == NoIntervalKeyword; ++i) {
        const QVector<QByteArray> fields = SplitHeadFields(head[i], separator);
        // A keyword needs a field after it for its value, so the last field of a line is never
        // tested.
        for (int f = 0; f + 1 < fields.size(); ++f) {
            const QByteArray word = CleanKeywordField(fields[f].constData(), fields[f].size());
            const bool interval = IsKeywordOf(word, {"SampleInterval", "SamplingInterval"});
            if (!interval && !IsKeywordOf(word, {"SampleRate", "SamplingRate"}))
                continue;
            double value = 0;
            if (!CellNumber(CleanKeywordField(fields[f + 1].constData(), fields[f + 1].size()), &value) ||
                value <= 0)
                continue;
            // An interval of 2e-9 s gives 2000 ps; a rate of 1e9 Hz gives 1000 ps.
            const double ps = interval ? value * kDsoPsPerSecond : kDsoPsPerSecond / value;
            // 9.2e18 lies just below the largest 64-bit integer, so the rounding that follows
            // cannot overflow. A value out of range only skips this field; the search goes on
            // behind it.
            if (!(ps >= 1 && ps < 9.2e18))
                continue;
            record.sampleIntervalPs = std::llround(ps);
            // Indexes count from 0 and stored cells from 1, and the value stands one field after
            // the keyword: a keyword opening the third line (i = 2, f = 0) stores row 3, column 2.
            record.intervalReferenceRow = i + 1;
            record.intervalReferenceColumn = f + 2;
            // Set for a rate, because its cell holds Hz while ReadIntervalFromReference takes the
            // cell's number as seconds.
            record.intervalByHand = !interval;
            found.interval = interval ? IntervalKeywordFound : RateKeywordFound;
            break;
        }
    }
    // A pass of its own over all the lines, since the one above stops at its first hit and the
    // trigger keyword may stand before or after it.
    for (int i = 0; i < head.size() && !found.trigger; ++i) {
        const QVector<QByteArray> fields = SplitHeadFields(head[i], separator);
        for (int f = 0; f + 1 < fields.size(); ++f) {
            const QByteArray word = CleanKeywordField(fields[f].constData(), fields[f].size());
            if (!IsKeywordOf(word, {"TriggerPosition", "TriggerPoint", "TriggerPos", "TrigPos"}))
                continue;
            double value = 0;
            if (!CellNumber(CleanKeywordField(fields[f + 1].constData(), fields[f + 1].size()), &value) ||
                !(value >= 1 && value <= std::numeric_limits<qint32>::max()))
                continue;
            // The fraction is dropped: 500.7 becomes 500. The range test above keeps the
            // conversion within 32 bits.
            record.triggerPosition = qint32(value);
            record.triggerReferenceRow = i + 1;
            record.triggerReferenceColumn = f + 2;
            record.triggerByHand = false;
            found.trigger = true;
            break;
        }
    }
    return found;
}

bool DsoTextImport::ReadCell(const QString &path, char separator, int row, int column, double *value)
{
    return WithSourceLine(path, row, [&](char *line, int length) {
        // A record without a separator ('\0') is split at commas.
        LineFields fields(line, length, separator ? separator : ',');
        int n = 0;
        for (int c = 1; const char *f = fields.Next(&n); ++c) {
            if (c == qMax(column, 1))
                return CellNumber(CleanKeywordField(f, n), value);
        }
        return false;
    });
}

bool DsoTextImport::ReadIntervalFromReference(ImportSourceRecord &record)
{
    double seconds = 0;
    if (!ReadCell(record.sourcePath, record.separator, record.intervalReferenceRow,
                  record.intervalReferenceColumn, &seconds))
        return false;
    // A cell holding 4e-9 gives 4000 ps.
    const double ps = seconds * kDsoPsPerSecond;
    if (!(ps >= 1 && ps < 9.2e18))
        return false;
    record.sampleIntervalPs = std::llround(ps);
    return true;
}

bool DsoTextImport::ReadTriggerFromReference(ImportSourceRecord &record)
{
    double position = 0;
    // The cell has to be read first: position is still 0 when ReadCell fails, and the range test
    // only runs after a success.
    if (!ReadCell(record.sourcePath, record.separator, record.triggerReferenceRow,
                  record.triggerReferenceColumn, &position) ||
        !(position >= 1 && position <= std::numeric_limits<qint32>::max()))
        return false;
    record.triggerPosition = qint32(position);
    return true;
}

QVector<QStringList> DsoTextImport::PreviewRows(const ImportSourceRecord &record, int count)
{
    QVector<QStringList> rows;
    QFile file(record.sourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    BlockLineReader lines(&file);
    int length = 0;
    // Skips dataStartRow - 1 lines, none for a start row of 1 or less. A source that ends within
    // them gives an empty preview.
    for (int n = 1; n < record.dataStartRow; ++n) {
        if (!lines.NextLine(&length))
            return rows;
    }
    while (rows.size() < count) {
        char *line = lines.NextLine(&length);
        if (!line)
            break;
        QStringList fields;
        LineFields split(line, length, record.separator ? record.separator : ',');
        int n = 0;
        while (const char *f = split.Next(&n))
            fields << QString::fromLatin1(f, n);
        rows.append(fields);
    }
    return rows;
}

qint32 DsoTextImport::ParseThreshold(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    // The number ends where the unit starts, so 1.490V reads as 1.49.
    const double number = std::strtod(latin.constData(), nullptr);
    if (number == 0 || !std::isfinite(number))
        return 0;
    // Blanks and case do not matter: "250 mV" ends in mv and gives 250 x 1000 = 250,000
    // microvolts. A bare 1.5 counts as volts and gives 1,500,000.
    const QString unit = QString(text).remove(QLatin1Char(' ')).toLower();
    const double factor = unit.endsWith(QLatin1String("mv"))   ? 1000.0
                          : unit.endsWith(QLatin1String("uv")) ? 1.0
                                                               : 1e6;
    const double uv = number * factor;
    // Bounded before the conversion, as a double beyond the 32-bit range has no defined qint32
    // value: 3000 V would be 3,000,000,000 microvolts and becomes 2,147,483,647.
    return qint32(qBound<double>(std::numeric_limits<qint32>::min(), std::round(uv),
                                 std::numeric_limits<qint32>::max()));
}

double DsoTextImport::RateInUnit(qint64 intervalPs, int *unit)
{
    double rate = intervalPs > 0 ? kDsoPsPerSecond / double(intervalPs) : 0;
    int u = 3;
    // 2000 ps is 500,000,000 Hz; two divisions leave 500 with unit 1 (MHz). The loop stops at GHz,
    // so 1 ps shows as 1000 GHz. An interval of 0 or less gives 0 Hz.
    while (rate >= 1000 && u > 0) {
        rate /= 1000;
        --u;
    }
    *unit = u;
    return rate;
}

qint64 DsoTextImport::IntervalOfRate(double rate, int unit)
{
    // The inverse of RateInUnit: 500 in unit 1 is 500 x 1000^2 Hz, which gives 2000 ps. A unit
    // outside 0 to 3 is taken as the nearest valid one.
    const double hz = rate * std::pow(1000.0, 3 - qBound(0, unit, 3));
    if (!(hz > 0) || !std::isfinite(hz))
        return 0;
    const double ps = kDsoPsPerSecond / hz;
    // llround takes halves away from zero, so 0.5 ps still becomes 1 and a smaller interval gives
    // 0.
    return ps >= 0.5 && ps < 9.2e18 ? std::llround(ps) : 0;
}
