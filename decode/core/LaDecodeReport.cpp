#include "decode/core/LaDecodeReport.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/OrderedWorker.h"

#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "BBGGRR", the text form of a 0x00BBGGRR colour word.
QColor BgrColorText(const char *p)
{
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = HexDigit(p[i]);
        if (v[i] < 0)
            return QColor();
    }
    return QColor(v[4] * 16 + v[5], v[2] * 16 + v[3], v[0] * 16 + v[1]);
}

int CodeIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'V')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'v')
        return c - 'a' + 10;
    return -1;
}

qint64 LeadingNumber(const char *p, const char *end)
{
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    qint64 v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + (*p - '0');
    return negative ? -v : v;
}

// The search's needle: 8-bit text of at most 31 bytes.
QByteArray SearchNeedle(const QString &text)
{
    return text.toLatin1().left(31);
}

// A time text holds digits, a point, blanks, a sign and its unit: only such
// a needle can be found in the time column, whose text is made per row.
bool TimeLikeNeedle(const QByteArray &needle)
{
    for (char ch : needle) {
        if (!std::strchr("0123456789. -+psnumk", ch))
            return false;
    }
    return true;
}

// Setting bit 5 folds the letters of both cases together (and some other
// bytes with them): equal folds are a superset of a match without case, so
// the bulk scan below never misses a cell that the row test would find.
inline char Fold(char c)
{
    return char(c | 0x20);
}

bool EqualFolded(const char *text, const char *folded, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (Fold(text[i]) != folded[i])
            return false;
    }
    return true;
}

// The first (or, backward, the last) place in [begin, end) where the folded
// needle (at least 2 bytes) may start; null when there is none. The first
// and last bytes of the needle are compared 16 places at a time.
const char *FindFolded(const char *begin, const char *end, const QByteArray &folded, bool backward)
{
    const size_t n = size_t(folded.size());
    if (end - begin < qint64(n))
        return nullptr;
    const char *f = folded.constData();
    const char *lastStart = end - n;
    const auto at = [&](const char *p) { return Fold(*p) == f[0] && EqualFolded(p + 1, f + 1, n - 1); };
#ifdef __SSE2__
    const __m128i bit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(f[0]);
    const __m128i last = _mm_set1_epi8(f[n - 1]);
    // The places p .. p + 15 whose first and last bytes both fit.
    const auto mask = [&](const char *p) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), bit);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + n - 1)), bit);
        return unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    };
    if (!backward) {
        const char *p = begin;
        for (; lastStart - p >= 15; p += 16) {
            for (unsigned m = mask(p); m; m &= m - 1) {
                const char *q = p + __builtin_ctz(m);
                if (EqualFolded(q + 1, f + 1, n - 2))
                    return q;
            }
        }
        for (; p <= lastStart; ++p) {
            if (at(p))
                return p;
        }
        return nullptr;
    }
    // Offsets from begin: no place before it is ever formed.
    ptrdiff_t top = lastStart - begin; // the highest place not yet looked at
    for (; top >= 15; top -= 16) {
        const char *p = begin + (top - 15);
        for (unsigned m = mask(p); m; m &= ~(1u << (31 - __builtin_clz(m)))) {
            const char *q = p + (31 - __builtin_clz(m));
            if (EqualFolded(q + 1, f + 1, n - 2))
                return q;
        }
    }
    for (; top >= 0; --top) {
        if (at(begin + top))
            return begin + top;
    }
    return nullptr;
#else
    if (!backward) {
        for (const char *p = begin; p <= lastStart; ++p) {
            if (at(p))
                return p;
        }
        return nullptr;
    }
    for (ptrdiff_t top = lastStart - begin; top >= 0; --top) {
        if (at(begin + top))
            return begin + top;
    }
    return nullptr;
#endif
}

// The decimal time of a row and its unit, as the writers give it.
char *PutTimePs(char *o, qint64 ps)
{
    o = std::to_chars(o, o + 24, ps).ptr;
    *o++ = 'p';
    *o++ = 's';
    return o;
}

// Copies [p, end) without its backslashes.
char *PutWithoutBackslashes(char *o, const char *p, const char *end)
{
    while (p < end) {
        const char *bs = static_cast<const char *>(std::memchr(p, '\\', size_t(end - p)));
        const char *stop = bs ? bs : end;
        std::memcpy(o, p, size_t(stop - p));
        o += stop - p;
        p = bs ? bs + 1 : end;
    }
    return o;
}

} // namespace

LaDecodeReport::LaDecodeReport(QObject *parent) : ReportTable(parent) {}

LaDecodeReport::~LaDecodeReport()
{
    WaitForReaders();
}

void LaDecodeReport::SetSource(const char *text, bool headerAfterColours, qint64 samplePeriodPs,
                               qint64 timeOffsetPs, bool)
{
    WaitForReaders();
    beginResetModel();
    m_rows.clear();
    m_uncertainRows.clear();
    m_rowCount = 0;
    m_columns.clear();
    m_periodPs = samplePeriodPs > 0 ? samplePeriodPs : 1;
    m_offsetPs = timeOffsetPs;
    ParseText(text, headerAfterColours);
    endResetModel();
}

bool LaDecodeReport::ParseText(const char *text, bool headerAfterColours)
{
    if (!text) {
        m_columns.clear();
        m_text = m_textEnd = nullptr;
        return false;
    }
    m_text = text;
    m_textEnd = text + std::strlen(text);
    const char *end = m_textEnd;
    const char *headerStart = text;
    if (end - text >= 2 && text[0] == '|' && (text[1] == '|' || text[1] == '@')) {
        const char *p = text + 2;
        for (int k = 0; k < 16 && end - p >= 12 && *p != '|'; ++k, p += 12) {
            m_palette[2 * k] = BgrColorText(p);
            m_palette[2 * k + 1] = BgrColorText(p + 6);
        }
        while (p < end && *p != '|')
            ++p;
        p = std::min(end, p + 2);
        if (headerAfterColours)
            headerStart = p;
    }
    m_rows.clear();
    const char *nl = static_cast<const char *>(std::memchr(headerStart, '\n', size_t(end - headerStart)));
    const char *headerEnd = nl ? nl : end;
    const char *headerTextEnd = headerEnd > headerStart && headerEnd[-1] == '\r' ? headerEnd - 1 : headerEnd;
    const QByteArray header(headerStart, int(headerTextEnd - headerStart));

    int count = 1;
    for (int i = 0; i < header.size(); ++i) {
        if (header[i] == ',' && i + 1 < header.size() && !(i > 0 && header[i - 1] == ','))
            ++count;
    }
    m_columnCount = count;
    if (header != m_header)
        m_columns.clear();
    m_header = header;
    m_columns.clear();
    for (const QByteArray &name : header.split(',')) {
        if (!name.isEmpty())
            m_columns << QString::fromLatin1(name);
    }
    if (!m_columns.isEmpty())
        m_columns.removeFirst();
    m_columns.prepend(m_timeHeader ? QStringLiteral("Timestamp") : QStringLiteral("Sample"));

    m_uncertainRows.clear();
    for (const char *p = headerEnd; p < end && p + 1 < end;) {
        const char *line = p + 1;
        const char *nl = static_cast<const char *>(std::memchr(line, '\n', size_t(end - line)));
        const char *limit = nl ? nl : end;
        if (!SurelyWhole(line, limit))
            m_uncertainRows.push_back(int(m_rows.size()));
        m_rows.push_back(line);
        p = limit;
    }
    m_rowCount = int(m_rows.size());
    return true;
}

void LaDecodeReport::Clear()
{
    WaitForReaders();
    beginResetModel();
    m_rows.clear();
    m_uncertainRows.clear();
    m_rowCount = 0;
    m_columns.clear();
    m_text = m_textEnd = nullptr;
    endResetModel();
}

int LaDecodeReport::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int LaDecodeReport::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant LaDecodeReport::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columnCount && section < m_columns.size()
                   ? QVariant(m_columns[section])
                   : QVariant();
    return section + 1;
}

const char *LaDecodeReport::LineLimit(int row) const
{
    return row + 1 < m_rowCount ? m_rows[size_t(row) + 1] : m_textEnd;
}

const char *LaDecodeReport::LineEnd(int row) const
{
    const char *begin = LineBegin(row), *limit = LineLimit(row);
    // A line holds no "\n" but the one that ends it, at its limit.
    if (const void *cr = std::memchr(begin, '\r', size_t(limit - begin)))
        return static_cast<const char *>(cr);
    return limit > begin && limit[-1] == '\n' ? limit - 1 : limit;
}

const char *LaDecodeReport::SkipCodes(const char *p, const char *end)
{
    if (end - p < 2 || p[0] != '|' || p[1] != '@')
        return p;
    for (const char *q = p + 2; q + 1 < end; ++q) {
        if (q[0] == '|' && q[1] == '@')
            return q + 2;
    }
    return end;
}

void LaDecodeReport::NextField(const char *&p, const char *end, Field &field)
{
    if (p < end && *p == '"') {
        const char *q = p + 1;
        while (q < end && *q != '"')
            q += (*q == '\\' && q + 1 < end) ? 2 : 1;
        field = {p + 1, std::min(q, end)};
        p = q + 1 < end && q[1] == ',' ? q + 2 : end + 1;
    } else {
        const char *q = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
        field = {p, q ? q : end};
        p = q ? q + 1 : end + 1;
    }
}

bool LaDecodeReport::FieldAt(const char *line, const char *end, int c, Field &field)
{
    const char *p = SkipCodes(line, end);
    for (int k = 0;; ++k) {
        if (p > end)
            return false;
        NextField(p, end, field);
        if (k == c)
            return true;
    }
}

QString LaDecodeReport::FieldText(const Field &field)
{
    QByteArray raw(field.begin, int(field.end - field.begin));
    if (raw == "\\\\")
        return QStringLiteral("\\");
    QByteArray out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] != '\\') {
            out.append(raw[i + 1]);
            ++i;
        } else {
            out.append(raw[i]);
        }
    }
    out.replace("\\\\", "\\");
    return QString::fromLatin1(out);
}

QString LaDecodeReport::TimeText(qint64 sample) const
{
    return FormatEngineeringValue(double(sample * m_periodPs - m_offsetPs), 9, true);
}

qint64 LaDecodeReport::RowSample(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    Field f;
    if (!FieldAt(LineBegin(row), LineEnd(row), 0, f))
        return -1;
    return LeadingNumber(f.begin, f.end);
}

QColor LaDecodeReport::CodeColor(int row, int column, int which, const QColor &fallback) const
{
    const char *line = LineBegin(row), *end = LineEnd(row);
    const char *codesEnd = SkipCodes(line, end);
    if (codesEnd == line)
        return fallback;
    const char *code = line + 2 + 2 * column + which;
    if (code >= codesEnd - 2)
        return fallback;
    const int index = CodeIndex(*code);
    return index >= 0 && m_palette[index].isValid() ? m_palette[index] : fallback;
}

QVariant LaDecodeReport::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columnCount || index.row() < 0)
        return QVariant();
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        Field f;
        if (!FieldAt(LineBegin(r), LineEnd(r), c, f))
            return QString();
        if (c == 0)
            return TimeText(LeadingNumber(f.begin, f.end));
        return FieldText(f);
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return CodeColor(r, c, 1, QColor(Qt::white));
    case Qt::ForegroundRole:
        return CodeColor(r, c, 0, QColor(Qt::black));
    case SampleRole:
        return c == 0 ? RowSample(r) : qint64(-1);
    case TimeRole:
        return c == 0 ? RowSample(r) * m_periodPs : qint64(-1);
    default:
        return QVariant();
    }
}

QString LaDecodeReport::CellText(int row, int column) const
{
    return data(index(row, column)).toString();
}

ReportTable::RowMatch LaDecodeReport::MatchRow(int row, const QString &text, int column, bool onlyColumn,
                                               bool backward, int &matched) const
{
    // One search asks every row with the same text: its bytes are made once
    // per thread and text.
    thread_local QString lastText;
    thread_local QByteArray needle;
    thread_local bool timeLike = true;
    if (text != lastText || needle.isEmpty()) {
        lastText = text;
        needle = SearchNeedle(text);
        timeLike = TimeLikeNeedle(needle);
    }
    QVarLengthArray<std::pair<const char *, const char *>, 32> cells(m_columnCount);
    const char *end = LineEnd(row);
    const char *p = SkipCodes(LineBegin(row), end);
    for (int c = 0; c < m_columnCount; ++c) {
        if (p < end && *p == '"') {
            const char *q = static_cast<const char *>(std::memchr(p + 1, '"', size_t(end - p - 1)));
            if (!q)
                q = end;
            cells[c] = {p + 1, q};
            p = q + 1 < end && q[1] == ',' ? q + 2 : std::min(end, q + 1);
        } else if (c + 1 < m_columnCount) {
            const char *q = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
            if (!q)
                return RowMatch::Stop;
            cells[c] = {p, q};
            p = q + 1;
        } else {
            cells[c] = {p, end};
        }
    }
    const auto matches = [&](int c) {
        const auto &cell = cells[c];
        if (c == 0) {
            if (!timeLike)
                return false;
            char buf[64];
            FormatTimeText(double(LeadingNumber(cell.first, cell.second) * m_periodPs - m_offsetPs), buf,
                           int(sizeof buf));
            return std::strstr(buf, needle.constData()) != nullptr;
        }
        return ContainsNoCase(cell.first, needle.constData(), int(cell.second - cell.first), needle.size());
    };
    const int step = backward ? -1 : 1;
    for (int c = column; c >= 0 && c < m_columnCount; c += step) {
        if (matches(c)) {
            matched = c;
            return RowMatch::Found;
        }
        if (onlyColumn)
            break;
    }
    return RowMatch::None;
}

bool LaDecodeReport::SurelyWhole(const char *line, const char *limit) const
{
    const char *cr = static_cast<const char *>(std::memchr(line, '\r', size_t(limit - line)));
    const char *end = cr ? cr : limit;
    const char *p = SkipCodes(line, end);
    // Without quotes every cell but the last ends at a ",": enough of them
    // and the row test can split the line.
    int commas = 0;
#ifdef __SSE2__
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))))
            return false;
        commas += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')))));
    }
#endif
    for (; p < end; ++p) {
        if (*p == '"')
            return false;
        commas += *p == ',';
    }
    return commas >= m_columnCount - 1;
}

int LaDecodeReport::NextCandidateRow(int row, int limit, const QString &text, int column, bool backward) const
{
    const QByteArray needle = SearchNeedle(text);
    // A time text is made per row; an empty or one-byte needle is found
    // nearly everywhere.
    if (needle.size() < 2 || (column <= 0 && TimeLikeNeedle(needle)))
        return row;
    const int past = backward ? limit - 1 : limit + 1;
    // The rows the row test might stop at are candidates of their own.
    int uncertain = past;
    if (!backward) {
        const auto it = std::lower_bound(m_uncertainRows.begin(), m_uncertainRows.end(), row);
        if (it != m_uncertainRows.end() && *it <= limit)
            uncertain = *it;
    } else {
        const auto it = std::upper_bound(m_uncertainRows.begin(), m_uncertainRows.end(), row);
        if (it != m_uncertainRows.begin() && it[-1] >= limit)
            uncertain = it[-1];
    }
    if (column == 0)
        return uncertain;
    // The cells of a row lie within its line: a hit of the needle in the
    // lines before the uncertain row names the first row that may match.
    const char *from, *to;
    if (!backward) {
        from = LineBegin(row);
        to = uncertain != past ? LineBegin(uncertain) : LineLimit(limit);
    } else {
        from = uncertain != past ? LineLimit(uncertain) : LineBegin(limit);
        to = LineLimit(row);
    }
    QByteArray folded = needle;
    for (char &c : folded)
        c = Fold(c);
    const char *hit = FindFolded(from, to, folded, backward);
    if (!hit)
        return uncertain;
    const int hitRow = int(std::upper_bound(m_rows.begin(), m_rows.end(), hit) - m_rows.begin()) - 1;
    return backward ? std::max(hitRow, uncertain) : std::min(hitRow, uncertain);
}

int LaDecodeReport::RowForCursor(qint64 cursorTimePs) const
{
    const qint64 target = cursorTimePs / m_periodPs;
    int lo = 0, hi = m_rowCount - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (RowSample(mid) <= target)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

bool LaDecodeReport::SaveRowRange(const ReportSaveOptions &o, int &first, int &last) const
{
    // Only a cursor range is the report's own: its rows are found by sample.
    if (o.splitIntoFiles || !o.saveRange || o.rangeKind == 1 || m_rowCount == 0)
        return ReportTable::SaveRowRange(o, first, last);
    first = o.from == 0 ? 0 : RowForCursor(o.CursorTime(o.from));
    last = o.to == 0 ? m_rowCount - 1 : RowForCursor(o.CursorTime(o.to));
    if (first > last)
        std::swap(first, last);
    if (o.from != 0 && RowSample(first) != o.CursorTime(o.from) / m_periodPs)
        ++first;
    first = qMax(0, first);
    last = qMin(last, m_rowCount - 1);
    return first <= last;
}

namespace {

// The bytes a CSV line of plain cells is split at and ends at: 1 a cell's
// end, 2 a quote or an escape (the line needs the full walk), 3 the line's
// end.
struct CsvByteKinds
{
    quint8 kind[256] = {};
    CsvByteKinds()
    {
        kind[quint8(',')] = 1;
        kind[quint8('"')] = 2;
        kind[quint8('\\')] = 2;
        kind[quint8('\r')] = 3;
        kind[quint8('\n')] = 3;
    }
};
const CsvByteKinds kCsvBytes;

#ifdef __SSE2__
// The places of the split and end bytes among the 16 bytes at p.
inline unsigned CsvSpecials(const char *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i m = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    return unsigned(_mm_movemask_epi8(m));
}
#endif

// The first split or end byte from q on, or limit. Every line but the text's
// last ends in a "\n" before its limit, so 16 bytes read before the text's
// end never pass a line's limit without meeting one.
inline const char *ScanPlain(const char *q, const char *limit, const char *textEnd)
{
#ifdef __SSE2__
    for (; textEnd - q >= 16; q += 16) {
        if (const unsigned bits = CsvSpecials(q))
            return q + __builtin_ctz(bits);
    }
#else
    Q_UNUSED(textEnd);
#endif
    while (q < limit && !kCsvBytes.kind[quint8(*q)])
        ++q;
    return q;
}

// As ScanPlain, copying the bytes it passes to w (16 at a time: w has room
// for 16 bytes more than it keeps).
inline const char *CopyPlain(char *&w, const char *q, const char *limit, const char *textEnd)
{
#ifdef __SSE2__
    for (; textEnd - q >= 16; q += 16, w += 16) {
        const unsigned bits = CsvSpecials(q);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(w), _mm_loadu_si128(reinterpret_cast<const __m128i *>(q)));
        if (bits) {
            const int n = __builtin_ctz(bits);
            w += n;
            return q + n;
        }
    }
#else
    Q_UNUSED(textEnd);
#endif
    while (q < limit && !kCsvBytes.kind[quint8(*q)])
        *w++ = *q++;
    return q;
}

} // namespace

char *LaDecodeReport::WritePlainCsvLine(char *w, const char *p, const char *limit, int firstCol, int endCol) const
{
    const quint8 *kind = kCsvBytes.kind;
    const char *q = ScanPlain(p, limit, m_textEnd);
    if (q < limit && kind[quint8(*q)] == 2)
        return nullptr;
    if (firstCol == 0) {
        *w++ = '=';
        *w++ = '"';
        w = PutTimePs(w, LeadingNumber(p, q) * m_periodPs - m_offsetPs);
        *w++ = '"';
        *w++ = ',';
    }
    bool more = q < limit && *q == ',';
    for (int c = 1; c < endCol && more; ++c) {
        if (c >= firstCol) {
            *w++ = '=';
            *w++ = '"';
            q = CopyPlain(w, q + 1, limit, m_textEnd);
        } else {
            q = ScanPlain(q + 1, limit, m_textEnd);
        }
        if (q < limit && kind[quint8(*q)] == 2)
            return nullptr;
        if (c >= firstCol) {
            *w++ = '"';
            *w++ = ',';
        }
        more = q < limit && *q == ',';
    }
    *w++ = '\n';
    return w;
}

bool LaDecodeReport::WriteRows(int first, int last, bool csv, int firstCol, int endCol, std::vector<char> &out,
                               size_t &used) const
{
    for (int r = first; r <= last; ++r) {
        const char *line = LineBegin(r);
        const char *limit = LineLimit(r);
        // A row's bytes never grow by more than the time and the marks
        // around each cell (and 16 bytes the plain copy may write ahead).
        const size_t room = size_t(limit - line) + 4 * size_t(m_columnCount) + 48;
        if (out.size() - used < room)
            out.resize(std::max(out.size() * 2, used + room));
        char *w = out.data() + used;
        if (csv) {
            const char *cells = limit - line >= 2 && line[0] == '|' && line[1] == '@' ? SkipCodes(line, LineEnd(r)) : line;
            if (char *done = WritePlainCsvLine(w, cells, limit, firstCol, endCol)) {
                used = size_t(done - out.data());
                continue;
            }
        }
        const char *lineEnd = LineEnd(r);
        const qint64 time = RowSample(r) * m_periodPs - m_offsetPs;
        if (!csv) {
            const char *p = SkipCodes(line, limit);
            const char *comma = static_cast<const char *>(std::memchr(p, ',', size_t(limit - p)));
            if (!comma)
                return false;
            if (firstCol == 0)
                w = PutTimePs(w, time);
            const int k = qMax(firstCol, 1);
            const char *from = comma;
            Field f;
            if (k > 1) {
                from = FieldAt(line, lineEnd, k, f) ? f.begin : nullptr;
                if (from && from > line && from[-1] == '"')
                    --from;
                if (from)
                    --from;
            }
            if (!from) {
                *w++ = '\r';
                *w++ = '\n';
            } else {
                w = PutWithoutBackslashes(w, from, limit);
            }
            used = size_t(w - out.data());
            continue;
        }
        // One walk over the line's fields.
        const char *at = SkipCodes(line, lineEnd);
        for (int c = 0; c < endCol; ++c) {
            Field f;
            if (at > lineEnd)
                break;
            NextField(at, lineEnd, f);
            if (c < firstCol)
                continue;
            if (c == 0) {
                *w++ = '=';
                *w++ = '"';
                w = PutTimePs(w, time);
                *w++ = '"';
                *w++ = ',';
                continue;
            }
            const size_t n = size_t(f.end - f.begin);
            // Every "," of the cell stays one (an escaped one loses only its
            // backslash): such a cell is quoted, any other is kept as text.
            if (std::memchr(f.begin, ',', n)) {
                *w++ = '"';
            } else {
                *w++ = '=';
                *w++ = '"';
            }
            if (!std::memchr(f.begin, '\\', n)) {
                std::memcpy(w, f.begin, n);
                w += n;
            } else {
                for (const char *q = f.begin; q < f.end; ++q) {
                    if (*q == '\\' && q + 1 < f.end) {
                        if (q[1] == '"') {
                            *w++ = '"';
                            *w++ = '"';
                            ++q;
                            continue;
                        }
                        if (q[1] == ',' || q[1] == '\\') {
                            *w++ = q[1];
                            ++q;
                            continue;
                        }
                    }
                    *w++ = *q;
                }
            }
            *w++ = '"';
            *w++ = ',';
        }
        *w++ = '\n';
        used = size_t(w - out.data());
    }
    return true;
}

bool LaDecodeReport::WriteReport(QIODevice &file, const ReportSaveOptions &o, bool csv, ReportJob *job,
                                 QString *) const
{
    int first = 0, last = -1;
    SaveRowRange(o, first, last);
    const int firstCol = (o.columnFrom == -1 || o.columnFrom >= m_columnCount) ? 0 : qMax(0, o.columnFrom);
    const int endCol = (o.columnTo == -1 || o.columnTo + 1 > m_columnCount) ? m_columnCount : o.columnTo + 1;
    // The file is written by a thread of its own, in order, while two
    // threads make the rows, a chunk of rows each in turn: making the text
    // and the file system's work on it overlap.
    // Two blocks for each of the two makers below, and the header's: they
    // outlive the writer, which may still write them after their maker has
    // ended.
    std::vector<char> blocks[2][2];
    std::vector<char> header;
    OrderedWorker writer;
    const auto post = [&writer, &file](const std::vector<char> *block, size_t size) {
        return writer.Post([&file, block, size](QString *) { return file.write(block->data(), qint64(size)) == qint64(size); });
    };
    if (!o.noHeader) {
        QStringList names;
        for (int c = firstCol; c < endCol && c < m_columns.size(); ++c)
            names << m_columns[c];
        const QByteArray text = names.join(QLatin1Char(',')).toLatin1() + (csv ? "\n" : "\r\n");
        header.assign(text.constBegin(), text.constEnd());
        post(&header, header.size());
    }
    const int end = qMin(last, m_rowCount - 1);
    constexpr int kChunkRows = 1 << 14;
    const int chunks = end < first ? 0 : (end - first) / kChunkRows + 1;
    std::atomic<int> nextChunk{0};
    std::atomic<bool> stopped{false};
    std::mutex order;
    std::condition_variable turn;
    int nextToPost = 0;
    bool ended = false; // a TXT line without a separator: no row after it
    // Each maker fills one of its two blocks while the writer may still
    // write the other.
    const auto make = [&](std::vector<char> *block) {
        qint64 writes[2] = {0, 0};
        for (int flip = 0;; flip ^= 1) {
            const int k = nextChunk.fetch_add(1);
            if (k >= chunks)
                return;
            // A failed write drops the file: the rows after it are not made.
            if ((job && job->Stopped()) || writer.Failed())
                stopped = true;
            writer.WaitFor(writes[flip]);
            size_t used = 0;
            bool whole = true;
            if (!stopped)
                whole = WriteRows(first + k * kChunkRows, std::min(end, first + k * kChunkRows + kChunkRows - 1), csv,
                                  firstCol, endCol, block[flip], used);
            std::unique_lock<std::mutex> lock(order);
            turn.wait(lock, [&] { return nextToPost == k; });
            if (!stopped && !ended) {
                writes[flip] = post(&block[flip], used);
                ended = !whole;
            }
            // Set under the posting order: a slower maker must not lower the
            // figure after a later chunk's, nor leave a finished save below 1.
            if (job)
                job->SetProgress(double(k + 1) / chunks);
            ++nextToPost;
            turn.notify_all();
            lock.unlock();
        }
    };
    if (chunks > 1) {
        std::thread helper(make, blocks[1]);
        make(blocks[0]);
        helper.join();
    } else {
        make(blocks[0]);
    }
    const bool written = writer.Finish();
    return written && !stopped;
}
