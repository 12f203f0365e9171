/*
 * Reads a small label file, checks it row by row and turns passing rows into CHINFO records.
 * ReadRows loads the bytes and leaves the cutting to SplitRows; CheckRow runs RowErrors and marks
 * the characters it flags; ParseRow builds the label. ParseRow reports no errors, so a row has to
 * pass CheckRow first, and blank rows, which also pass, have to be skipped with IsBlankRow. No
 * state is kept between calls; the channel numbers of a parsed row live in the caller's vector.
 */
#include "waveform/core/CsvLabelImport.h"

#include "waveform/core/WaveformLabels.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Only ASCII digits name channels: other scripts' digits read as no number.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The row without the line feed that ends it.
QString body(const QString &row)
{
    return row.endsWith(QLatin1Char('\n')) ? row.left(row.size() - 1) : row;
}

// The number of a run of ASCII digits, saturating far above any channel.
int runValue(const QString &text, int from, int to)
{
    int v = 0;
    // The cap keeps v * 10 + 9 at 1,000,009 at most, so a very long run of digits cannot overflow
    // int and come out as a valid channel.
    for (int i = from; i < to; ++i)
        v = std::min(100000, v * 10 + (text[i].unicode() - '0'));
    return v;
}

} // namespace

QStringList CsvLabelImport::SplitRows(const QByteArray &bytes)
{
    QStringList rows;
    int at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size()) {
        int end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray line = bytes.mid(at, end - at);
        at = end;
        // Cutting here also drops the line feed behind the carriage return: "A,1\r\n" becomes
        // "A,1" and a bare "\r\n" becomes an empty, blank row, while "A,1\n" keeps its line feed.
        const int cr = line.indexOf('\r');
        if (cr >= 0)
            line.truncate(cr);
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        rows << QString::fromUtf8(line);
    }
    return rows;
}

CsvLabelImport::ReadStatus CsvLabelImport::ReadRows(const QString &path, QStringList &rows, QString *error)
{
    rows.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ReadStatus::CannotOpen;
    }
    if (file.size() > MaxFileBytes) {
        if (error)
            *error = QString::number(file.size());
        return ReadStatus::TooLarge;
    }
    // Asks for one byte over the limit, so a file that grew after the size check, or whose size()
    // reports too little, still shows up as too large.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) {
        if (error)
            *error = QString::number(bytes.size());
        return ReadStatus::TooLarge;
    }
    rows = SplitRows(bytes);
    return ReadStatus::Ok;
}

bool CsvLabelImport::IsBlankRow(const QString &row)
{
    return row.isEmpty() || row == QLatin1String("\n");
}

QVector<bool> CsvLabelImport::RowErrors(const QString &row)
{
    // One flag per character of the whole row, its final line feed included, because CheckRow
    // indexes the flags by row position.
    QVector<bool> bad(row.size(), false);
    if (IsBlankRow(row))
        return bad;
    const QString text = body(row);
    // Bytes that were no UTF-8 decode to the replacement character.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::ReplacementCharacter)
            bad[i] = true;
    }
    const int comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) {
        // A name alone names no channels.
        for (int i = 0; i < text.size(); ++i)
            bad[i] = true;
        return bad;
    }
    const int r0 = comma + 1;
    const int n = text.size();
    if (r0 == n) {
        bad[comma] = true; // a name and a comma, but no channel
        return bad;
    }
    const int second = text.indexOf(QLatin1Char(','), r0);
    // An empty first field starts in the error state, in which each of the three forms below marks
    // everything but commas: in A,,1 the 1 is marked.
    bool error = (second < 0 ? n : second) == r0;

    // Whichever of dot and quote comes first decides the form; with neither, the row is a plain
    // list.
    int firstSpecial = -1;
    for (int i = r0; i < n && firstSpecial < 0; ++i) {
        if (text[i] == QLatin1Char('.') || text[i] == QLatin1Char('"'))
            firstSpecial = i;
    }
    const bool range = firstSpecial >= 0 && text[firstSpecial] == QLatin1Char('.');
    const bool quoted = firstSpecial >= 0 && text[firstSpecial] == QLatin1Char('"');

    if (quoted) {
        int quotes = 0;
        for (int i = r0; i < n; ++i) {
            const QChar c = text[i];
            if (error) {
                if (c != QLatin1Char(','))
                    bad[i] = true;
                continue;
            }
            if (c == QLatin1Char('"')) {
                if (++quotes == 2)
                    error = true; // nothing may follow the closing quote
            } else if (!isDigit(c) && c != QLatin1Char(',')) {
                bad[i] = true;
            }
        }
    } else if (range) {
        const int dot = firstSpecial;
        bool afterRange = false;
        for (int i = r0; i < n; ++i) {
            const QChar c = text[i];
            if (error) {
                if (c != QLatin1Char(','))
                    bad[i] = true;
                continue;
            }
            if (i < dot) {
                // The first number; a comma here would split the range field.
                if (!isDigit(c))
                    bad[i] = true;
                continue;
            }
            if (i == dot) {
                if (i == r0 || !isDigit(text[i - 1])) {
                    bad[i] = true;
                    error = true;
                } else if (i + 1 >= n || text[i + 1] != QLatin1Char('.')) {
                    error = true;
                }
                continue;
            }
            if (i == dot + 1) {
                afterRange = true;
                if (i + 1 >= n || !isDigit(text[i + 1])) {
                    bad[dot] = bad[i] = true;
                    error = true;
                }
                continue;
            }
            // A range has to stand alone, because ParseRow reads only the first field of such a
            // row: in ADDR,8..15,20 the comma sets error and both digits of 20 are marked.
            if (afterRange && !isDigit(c)) {
                error = true;
                if (c != QLatin1Char(','))
                    bad[i] = true;
            }
        }
        // A range must run upwards.
        {
            int a0 = dot, b1 = dot + 2;
            while (a0 > r0 && isDigit(text[a0 - 1]))
                --a0;
            while (b1 < n && isDigit(text[b1]))
                ++b1;
            // Both numbers need at least one digit, which also keeps b1 within the text. In
            // A,15..8 the whole of 15..8 is marked; equal ends such as 5..5 pass and make a single
            // channel.
            if (a0 < dot && b1 > dot + 2 && runValue(text, a0, dot) > runValue(text, dot + 2, b1)) {
                for (int i = a0; i < b1; ++i)
                    bad[i] = true;
            }
        }
    } else {
        for (int i = r0; i < n; ++i) {
            const QChar c = text[i];
            if (error) {
                if (c != QLatin1Char(','))
                    bad[i] = true;
                continue;
            }
            if (c == QLatin1Char(',')) {
                // In A,1,,2 the first comma after the 1 sets error, so the 2 is marked. A comma at
                // the very end passes, and ParseRow skips the empty field it leaves.
                if (i + 1 < n && !isDigit(text[i + 1]))
                    error = true;
            } else if (!isDigit(c)) {
                bad[i] = true;
            }
        }
    }

    // Every number above the last channel.
    for (int i = r0; i < n;) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && isDigit(text[j]))
            ++j;
        // Applies to all three forms: 127 passes, 128 has its three digits marked.
        if (runValue(text, i, j) > MaxChannel) {
            for (int k = i; k < j; ++k)
                bad[k] = true;
        }
        i = j;
    }
    return bad;
}

bool CsvLabelImport::CheckRow(const QString &row, QString *highlighted)
{
    const QVector<bool> bad = RowErrors(row);
    bool pass = true;
    QString marked;
    for (int i = 0; i < row.size(); ++i) {
        if (!bad[i]) {
            marked += row[i];
            continue;
        }
        pass = false;
        QString c(row[i]);
        // Escaped before the font element is put around it, so a marked angle bracket shows as a
        // character.
        c.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
        marked += QStringLiteral("<font color = Red>%1</font>").arg(c);
    }
    if (highlighted)
        *highlighted = QStringLiteral("<font size = 12>%1</font>").arg(marked);
    return pass;
}

CHINFO CsvLabelImport::ParseRow(const QString &row, int rowIndex, QVector<qint32> &channels)
{
    CHINFO r{};
    channels.clear();
    const QString text = body(row);
    const int comma = text.indexOf(QLatin1Char(','));
    WaveformLabels::SetName(r.szLabelName, int(sizeof r.szLabelName), comma < 0 ? text : text.left(comma));
    // rest keeps its leading comma, so field 0 is empty in both branches below and the channels
    // start at field 1.
    QString rest = comma < 0 ? QString() : text.mid(comma);
    r.iLabelType = LABEL_CHANNEL;
    if (rest.contains(QLatin1String(".."))) {
        const QString field = rest.section(QLatin1Char(','), 1, 1);
        const int a = field.section(QLatin1String(".."), 0, 0).toInt();
        const int b = field.section(QLatin1String(".."), 1, 1).toInt();
        // 8..15 gives eight channels in rising order; the second bound keeps the loop short
        // however large b is.
        for (int c = a; c <= b && c <= MaxChannel; ++c)
            channels.append(c);
        r.iLabelType = a == b ? LABEL_CHANNEL : LABEL_BUS;
    } else if (!rest.isEmpty()) {
        // Quotes only group the list: ,"7,6,5" becomes ,7,6,5 and the order 7, 6, 5 is kept.
        rest.remove(QLatin1Char('"'));
        const QStringList fields = rest.split(QLatin1Char(','));
        for (int i = 1; i < fields.size(); ++i) {
            if (fields[i].isEmpty())
                continue;
            QString digits;
            for (const QChar c : fields[i]) {
                if (c.isLetterOrNumber() || c.isSpace())
                    digits += c;
            }
            channels.append(digits.toInt());
        }
        r.iLabelType = channels.size() <= 1 ? LABEL_CHANNEL : LABEL_BUS;
    }
    r.iChCount = channels.size();
    // Taken after the last append, which may move the data. The record only borrows the list, so
    // channels must outlive it and must not be resized meanwhile; ChInfoCopy makes an owned copy.
    r.piChList = channels.isEmpty() ? nullptr : channels.data();
    // Rows 0 to 5 get colours 10 to 15, and row 6 starts again at 10.
    r.iColorIdx = 10 + rowIndex % 6;
    r.iHeight = 45;
    r.iValueType = 0;
    // Bit 7 marks a label made up from a channel list, as a merge does.
    r.u32Flags = 0x80;
    return r;
}

QString CsvLabelImport::ErrorTitle(int rowIndex)
{
    return QCoreApplication::translate("WaveformArea", "File format errors, in row %1").arg(rowIndex + 1);
}
