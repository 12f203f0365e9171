#pragma once

#include "decode/core/ReportTable.h"

#include <QColor>
#include <QStringList>

#include <vector>

// The decode report of one decode label: one row per data line of the
// plug-in's result text, one column per name of its header line. The model
// reads the text in place and keeps only a pointer per line; cells are
// formatted when asked for. The text must stay valid while the model shows
// it: the host calls Clear() before it releases the text.
//
// Search and the writers run on worker threads while the GUI thread may read
// the model; all of them only read. A new text, Clear() and the model's end
// wait for them (ReportTable::WaitForReaders).
class LaDecodeReport : public ReportTable
{
    Q_OBJECT
public:
    enum Roles
    {
        SampleRole = 257,
        TimeRole = 258
    };

    explicit LaDecodeReport(QObject *parent = nullptr);
    ~LaDecodeReport() override;

    // Shows text (zero-terminated; null: nothing). headerAfterColours: the
    // header line starts after the colour header.
    void SetSource(const char *text, bool headerAfterColours, qint64 samplePeriodPs, qint64 timeOffsetPs,
                   bool fromRowStore);
    bool ParseText(const char *text, bool headerAfterColours);
    bool ParseRows(const char *text, bool headerAfterColours) { return ParseText(text, headerAfterColours); }
    void Clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int RowCount() const override { return m_rowCount; }
    int ColumnCount() const override { return m_columnCount; }
    QString CellText(int row, int column) const override;

    // A cursor range starts at the first row at or after the start cursor's
    // sample and ends at the last row at or before the end cursor's.
    bool SaveRowRange(const ReportSaveOptions &options, int &first, int &last) const override;
    // The sample number of a row (its first cell).
    qint64 RowSample(int row) const;
    QColor PaletteColor(int index) const { return index >= 0 && index < 32 ? m_palette[index] : QColor(); }
    void SetTimeHeader(bool on) { m_timeHeader = on; }

private:
    struct Field
    {
        const char *begin; // the cell text without its quotes
        const char *end;
    };
    const char *LineBegin(int row) const { return m_rows[size_t(row)]; }
    const char *LineEnd(int row) const;   // the "\r", or the text end
    const char *LineLimit(int row) const; // where the next line begins
    static const char *SkipCodes(const char *p, const char *end);
    // Field c of a line, false when the line ends before it.
    static bool FieldAt(const char *line, const char *end, int c, Field &field);
    // The field that starts at p; p moves to the next one (beyond end when
    // the line has no more).
    static void NextField(const char *&p, const char *end, Field &field);
    static QString FieldText(const Field &field);
    QString TimeText(qint64 sample) const;
    QColor CodeColor(int row, int column, int which, const QColor &fallback) const;
    int RowForCursor(qint64 cursorTimePs) const;
    // The row test of the search: the time column as shown, the others
    // without case, the needle cut to 31 characters; a row whose cells do
    // not all parse ends the search.
    RowMatch MatchRow(int row, const QString &text, int column, bool onlyColumn, bool backward,
                      int &matched) const override;
    // The search finds the needle in the text in bulk and asks the row test
    // only of the rows it is found in, and of the rows not surely whole.
    int NextCandidateRow(int row, int limit, const QString &text, int column, bool backward) const override;
    // A line whose cells the row test surely splits: no quotes and a ","
    // after every cell but the last.
    bool SurelyWhole(const char *line, const char *limit) const;
    // The CSV row of a line whose cells hold no quote and no escape, in one
    // pass from its cells (after the codes) to its end; null, with nothing
    // kept, for any other line.
    char *WritePlainCsvLine(char *w, const char *cells, const char *limit, int firstCol, int endCol) const;
    // The rows first to last as the writers give them, appended to out from
    // used on (out grows as needed); false when a TXT line without a
    // separator ends the file before last.
    bool WriteRows(int first, int last, bool csv, int firstCol, int endCol, std::vector<char> &out,
                   size_t &used) const;
    bool WriteReport(QIODevice &out, const ReportSaveOptions &options, bool csv, ReportJob *job,
                     QString *error) const override;

    QColor m_palette[32];
    bool m_timeHeader = false;
    const char *m_text = nullptr;
    const char *m_textEnd = nullptr;
    std::vector<const char *> m_rows;
    // Rows (ascending) that SurelyWhole does not vouch for.
    std::vector<int> m_uncertainRows;
    QStringList m_columns;
    QByteArray m_header;
    int m_rowCount = 0;
    int m_columnCount = 0;
    qint64 m_periodPs = 1000;
    qint64 m_offsetPs = 0;
};
