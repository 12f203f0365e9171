#pragma once

#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordColumns.h"
#include "protocol/core/PAReportRecord.h"
#include "waveform/core/vXListBase.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

// Every packet record of one PA page. A capture can bring tens of millions,
// so the store keeps them in a temporary file in pages of 2,048 records in
// their stream form (PARecordCodec); in memory it keeps the bytes of the
// page being written (each record is encoded as it is appended) and, for
// each reading thread, the last two pages it read, decoded (a row and the
// row before it, for the time deltas, across a page boundary).
//
// Threads: appends come from the decoder under the page model's mutex, and
// readers that can meet the write page (it is read in place) hold the same
// mutex. Page switches, page loads and the file are ordered by the store's
// own lock. Any number of threads may read; each has its own pages.
//
// The page table has room for 34,200 pages; at the limit (or a lower one a
// caller sets) Append refuses the record, counts it as lost and calls the
// limit handler at once, so the page can stop, repeat or save a part.
class PARecordStore : public vXListBase<PAReportRecord>
{
    Q_DECLARE_TR_FUNCTIONS(PARecordStore)
public:
    static constexpr int kPageRecords = 2048;
    static constexpr int kMaxPages = 34200;
    static constexpr qint64 kMaxRecords = qint64(kPageRecords) * kMaxPages;

    // The file is made in folder (the system's temporary folder when empty).
    explicit PARecordStore(const QString &folder = QString());
    ~PARecordStore() override;

    PARecordStore(const PARecordStore &) = delete;
    PARecordStore &operator=(const PARecordStore &) = delete;

    // The columns the stream form and the matching read; set before the
    // first append of a capture (the forms of earlier pages depend on them).
    void SetColumns(const PARecordColumns &columns);
    PARecordColumns Columns() const { return ColumnsCopy(); }

    // Records beyond the limit are refused (at most kMaxRecords).
    void SetLimit(qint64 records);
    qint64 Limit() const { return m_limit; }
    // Called on the appending thread, once per reach of the limit (again
    // after Clear), with the store's lock not held.
    void SetLimitHandler(std::function<void()> handler) { m_limitHandler = std::move(handler); }
    // Records refused at the limit since the last Clear.
    qint64 RefusedCount() const { return m_refused.load(); }
    // The page's note rows (time -1) among the records since the last Clear.
    qint64 NoteCount() const { return m_notes.load(); }
    // Records the store takes before it refuses (the limit less the count).
    qint64 Room() const override { return std::max<qint64>(0, m_limit - Count()); }

    void Clear() override;
    qint64 Count() const override { return m_count.load(std::memory_order_acquire); }
    bool Append(const PAReportRecord *value) override;
    // Appends a whole page of kPageRecords records already in their stream
    // form (PARecordCodec, under this store's columns), as a load does: the
    // bytes go to the file as they are. False, with nothing appended, when
    // the store does not end at a page boundary or the page would pass the
    // limit (the caller appends record by record then, which refuses at the
    // limit and tells), and when the page cannot be written (ErrorString()).
    // `notes` is the number of note rows among the page's records.
    bool AppendPage(const QByteArray &encoded, qint64 notes = 0);
    // True when AppendPage would take a page now.
    bool TakesWholePage() const { return TakesWholePageAt(Count()); }
    // True when it would take one once the store holds count records: for
    // a caller whose pages are still on their way to AppendPage.
    bool TakesWholePageAt(qint64 count) const;
    // Valid for the calling thread until it reads two other pages (readers
    // that can meet the write page hold the model mutex).
    PAReportRecord *At(qint64 index) override;
    // A copy of the record (an empty record outside the store).
    PAReportRecord Copy(qint64 index);
    void ReleaseCache() override;
    // First index from `from` up to `to` (and below the search bound) whose
    // record matches the pattern (PARecordMatch::RecordMatches); -1 when
    // none or when the abort flag is set.
    qint64 IndexOf(const PAReportRecord *pattern, qint64 from, qint64 to = -1) override;
    // From `from` (-1: the last record) down to 0.
    qint64 LastIndexOf(const PAReportRecord *pattern, qint64 from = -1) override;
    QString ErrorString() const override;

    // Pages written to the file since the last Clear.
    int PagesWritten() const { return m_pagesWritten; }
    // Pages that could not be read back whole (their damaged records read
    // as empty ones) since the last Clear.
    int DamagedPages() const { return m_damagedPages.load(); }

private:
    // A reader's decoded page. The write page is decoded as far as it is
    // written, and further from where the decoded records end in its bytes
    // as records are added. It reads as the records were appended (an
    // empty block stays a block); once it is in the file it is read again
    // from there, as every page in the file reads.
    struct Page
    {
        qint64 index = -1;
        bool whileWritten = false; // decoded from the write page's bytes
        int decoded = 0;           // records 0 .. decoded - 1 are valid
        qint64 decodedEnd = 0;     // their bytes, from the page's start
        std::vector<PAReportRecord> records;
    };
    struct Reader
    {
        Page pages[2];
        int newest = 0;
    };

    bool WritePageLocked(QString *error);
    // Writes bytes as page `page` at the end of the file.
    bool WriteBytesLocked(qint64 page, const char *bytes, qint64 size, QString *error);
    // Makes `into` show page `page` up to record `last` at least (the whole
    // page when it is in the file).
    void FillPageLocked(qint64 page, qint64 last, Page *into);
    // Decodes records from into->decoded up to `upTo` from bytes that start
    // at into->decodedEnd of the page; false for a damaged page.
    bool DecodeLocked(qint64 page, const char *bytes, qint64 size, int upTo, Page *into);
    PARecordColumns ColumnsCopy() const;
    // With the store lock held.
    PAReportRecord *LocateLocked(qint64 index);

    PARecordColumns m_columns;
    // The appending thread's copy of the columns' tags, taken again under
    // the store lock when SetColumns has changed them (no lock per append).
    std::atomic<int> m_columnsVersion{0};
    int m_appendVersion = -1;
    PARecordCodec::FieldTags m_appendTags{PARecordColumns()};
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_fileError;
    mutable QMutex m_lock; // store lock: file, page table, readers
    std::vector<qint64> m_pageOffsets;
    // The page being written, in its stream form: a record is encoded as it
    // is appended, and the bytes go to the file as they are. The first
    // m_writeUsed bytes are the page's; the rest is room for the next
    // record (the buffer keeps it from page to page).
    QByteArray m_writeBytes;
    int m_writeUsed = 0;
    qint64 m_writePage = -1;
    std::atomic<qint64> m_count{0};
    int m_pagesWritten = 0;
    std::atomic<int> m_damagedPages{0};
    QHash<Qt::HANDLE, Reader *> m_readers;
    qint64 m_limit = kMaxRecords;
    std::atomic<qint64> m_refused{0};
    std::atomic<qint64> m_notes{0};
    bool m_limitTold = false;
    std::function<void()> m_limitHandler;
    QString m_error;
    PAReportRecord m_outside;
};
