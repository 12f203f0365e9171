#include "decode/core/LaDecodeReport.h"

#include "app/core/FormatHelpers.h"

#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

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

class BufferedWriter
{
public:
    explicit BufferedWriter(QIODevice &file) : m_file(file) { m_buffer.reserve(kChunk + 4096); }
    ~BufferedWriter() { Flush(); }
    void Write(const char *p, qint64 n)
    {
        m_buffer.append(p, int(n));
        if (m_buffer.size() > kChunk)
            Flush();
    }
    void Write(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
    bool Flush()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_ok = false;
        // The reserved capacity stays: no allocation per chunk.
        m_buffer.resize(0);
        return m_ok;
    }

private:
    static constexpr int kChunk = 1 << 16;
    QIODevice &m_file;
    QByteArray m_buffer;
    bool m_ok = true;
};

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

    for (const char *p = headerEnd; p < end; ++p) {
        if (*p == '\n' && p + 1 < end)
            m_rows.push_back(p + 1);
    }
    m_rowCount = int(m_rows.size());
    return true;
}

void LaDecodeReport::Clear()
{
    WaitForReaders();
    beginResetModel();
    m_rows.clear();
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
    for (const char *p = begin; p < limit; ++p) {
        if (*p == '\r' || *p == '\n')
            return p;
    }
    return limit;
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
        needle = text.toLatin1().left(31);
        // A time text holds digits, a point, blanks, a sign and its unit.
        timeLike = true;
        for (char ch : needle)
            timeLike = timeLike && std::strchr("0123456789. -+psnumk", ch) != nullptr;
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

bool LaDecodeReport::WriteReport(QIODevice &file, const ReportSaveOptions &o, bool csv, ReportJob *job,
                                 QString *) const
{
    int first = 0, last = -1;
    SaveRowRange(o, first, last);
    const int firstCol = (o.columnFrom == -1 || o.columnFrom >= m_columnCount) ? 0 : qMax(0, o.columnFrom);
    const int endCol = (o.columnTo == -1 || o.columnTo + 1 > m_columnCount) ? m_columnCount : o.columnTo + 1;
    {
        BufferedWriter out(file);
        if (!o.noHeader) {
            QStringList names;
            for (int c = firstCol; c < endCol && c < m_columns.size(); ++c)
                names << m_columns[c];
            out.Write(names.join(QLatin1Char(',')).toLatin1());
            out.Write(csv ? "\n" : "\r\n", csv ? 1 : 2);
        }
        QByteArray work;
        QByteArray time;
        for (int r = first; r <= last && r < m_rowCount; ++r) {
            if (job) {
                if (job->Stopped())
                    return false;
                job->SetProgress(double(r - first + 1) / double(last - first + 1));
            }
            const char *line = LineBegin(r);
            time.setNum(RowSample(r) * m_periodPs - m_offsetPs);
            time += "ps";
            if (!csv) {
                const char *limit = LineLimit(r);
                const char *p = SkipCodes(line, limit);
                const char *comma = static_cast<const char *>(std::memchr(p, ',', size_t(limit - p)));
                if (!comma)
                    break;
                if (firstCol == 0)
                    out.Write(time);
                const int k = qMax(firstCol, 1);
                const char *from = comma;
                Field f;
                if (k > 1) {
                    from = FieldAt(line, LineEnd(r), k, f) ? f.begin : nullptr;
                    if (from && from > line && from[-1] == '"')
                        --from;
                    if (from)
                        --from;
                }
                if (!from) {
                    out.Write("\r\n", 2);
                    continue;
                }
                work.clear();
                for (const char *q = from; q < limit; ++q) {
                    if (*q != '\\')
                        work.append(*q);
                }
                out.Write(work);
                continue;
            }
            const char *end = LineEnd(r);
            // One walk over the line's fields.
            const char *at = SkipCodes(line, end);
            for (int c = 0; c < endCol; ++c) {
                Field f;
                if (at > end)
                    break;
                NextField(at, end, f);
                if (c < firstCol)
                    continue;
                if (c == 0) {
                    out.Write("=\"", 2);
                    out.Write(time);
                    out.Write("\",", 2);
                    continue;
                }
                work.clear();
                work.reserve(int(f.end - f.begin) + 128);
                for (const char *q = f.begin; q < f.end; ++q) {
                    if (*q == '\\' && q + 1 < f.end) {
                        if (q[1] == '"') {
                            work.append("\"\"");
                            ++q;
                            continue;
                        }
                        if (q[1] == ',' || q[1] == '\\') {
                            work.append(q[1]);
                            ++q;
                            continue;
                        }
                    }
                    work.append(*q);
                }
                if (work.contains(','))
                    out.Write("\"", 1);
                else
                    out.Write("=\"", 2);
                out.Write(work);
                out.Write("\",", 2);
            }
            out.Write("\n", 1);
        }
        if (!out.Flush())
            return false;
    }
    return true;
}
