/*
 * Stores packet records by index in pages of kPageRecords each. Append serializes records into a
 * memory buffer, and that page goes to the end of a temporary file once a later page begins;
 * AppendPage takes a whole page already serialized. Reading divides the index to find the page,
 * takes its bytes from the buffer or, through m_pageOffsets, from the file, and decodes them into
 * a cache of two pages per thread. The methods ending in Locked expect the caller to hold m_lock.
 * The searches walk the same cached pages through At.
 */
#include "papage/core/PARecordStore.h"

#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordMatch.h"

#include <QDir>
#include <QTemporaryFile>
#include <QThread>
#include <QtDebug>


PARecordStore::PARecordStore(const QString &folder)
    : m_pageOffsets(size_t(kMaxPages) + 1, 0)
{
    const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
    m_file.reset(new QTemporaryFile(QDir(base).filePath(QStringLiteral("PARecords_XXXXXX.tmp"))));
    // Room for a page of typical records; the bytes keep their room from
    // page to page.
    m_writeBytes.resize(kPageRecords * 64);
    // A failed open is only noted here. Append still accepts the first page into memory and
    // refuses when that page has to be written.
    if (!m_file->open())
        m_fileError = tr("The packet record file in %1 cannot be made: %2").arg(base, m_file->errorString());
}

PARecordStore::~PARecordStore()
{
    qDeleteAll(m_readers);
}

void PARecordStore::SetColumns(const PARecordColumns &columns)
{
    QMutexLocker lock(&m_lock);
    m_columns = columns;
    // The new version makes the next Append rebuild its cached field tags.
    m_columnsVersion.fetch_add(1, std::memory_order_release);
}

PARecordColumns PARecordStore::ColumnsCopy() const
{
    QMutexLocker lock(&m_lock);
    return m_columns;
}

void PARecordStore::SetLimit(qint64 records)
{
    m_limit = std::max<qint64>(0, std::min(records, kMaxRecords));
}

// The offsets need no reset, since a page's entries are set again before it is read from the file.
// Cached pages do: without index -1, page 0 of the next capture would be taken for the old page 0.
void PARecordStore::Clear()
{
    QMutexLocker lock(&m_lock);
    m_count.store(0, std::memory_order_release);
    m_writePage = -1;
    m_pagesWritten = 0;
    m_damagedPages = 0;
    m_refused = 0;
    m_notes = 0;
    m_limitTold = false;
    m_error.clear();
    m_writeUsed = 0;
    for (Reader *reader : qAsConst(m_readers)) {
        for (Page &page : reader->pages)
            page.index = -1;
    }
    // A repeated capture starts over; the file need not keep the old pages.
    if (m_file && m_file->isOpen())
        m_file->resize(0);
}

bool PARecordStore::WritePageLocked(QString *error)
{
    if (!m_fileError.isEmpty()) {
        *error = m_fileError;
        return false;
    }
    if (!WriteBytesLocked(m_writePage, m_writeBytes.constData(), m_writeUsed, error))
        return false;
    // Emptied only after a successful write, so after a failure the page stays in the buffer and
    // the next Append tries it again.
    m_writeUsed = 0;
    return true;
}

bool PARecordStore::WriteBytesLocked(qint64 page, const char *bytes, qint64 size, QString *error)
{
    if (!m_fileError.isEmpty()) {
        *error = m_fileError;
        return false;
    }
    const qint64 offset = m_file->size();
    if (!m_file->seek(offset) || m_file->write(bytes, size) != size || !m_file->flush()) {
        *error = tr("A page of packet records cannot be written: %1").arg(m_file->errorString());
        // Cuts off what a short write left, so the file ends with its last whole page and a retry
        // starts at the same offset.
        m_file->resize(offset);
        return false;
    }
    m_pageOffsets[size_t(page)] = offset;
    // One page's end is the next one's start: a first page of 5000 bytes sets entries 0 and 1 to 0
    // and 5000. Hence the table has one entry more than there are pages.
    m_pageOffsets[size_t(page) + 1] = offset + size;
    ++m_pagesWritten;
    return true;
}

// The count is a parameter so that a loader can ask about pages it has queued but not yet
// appended. With 100 records a page and a limit of 250, counts 0 and 100 pass; 50 is off a page
// boundary and 200 lacks room.
bool PARecordStore::TakesWholePageAt(qint64 count) const
{
    return count % kPageRecords == 0 && count + kPageRecords <= m_limit;
}

// The caller must pass exactly kPageRecords serialized records, and in notes how many of them have
// time -1.
bool PARecordStore::AppendPage(const QByteArray &encoded, qint64 notes)
{
    if (!TakesWholePage())
        return false;
    const qint64 count = Count();
    QMutexLocker lock(&m_lock);
    QString error;
    // The write page before it is full: it goes to the file first.
    if (m_writePage >= 0 && !WritePageLocked(&error)) {
        m_error = error;
        return false;
    }
    // With no write page, the next Append starts a fresh one without writing the buffer again, and
    // readers look for this page in the file.
    m_writePage = -1;
    if (!WriteBytesLocked(count / kPageRecords, encoded.constData(), encoded.size(), &error)) {
        m_error = error;
        return false;
    }
    m_notes += notes;
    m_count.store(count + kPageRecords, std::memory_order_release);
    return true;
}

// Callers must append one at a time, as the count and the write page are read here without the
// lock.
bool PARecordStore::Append(const PAReportRecord *value)
{
    const qint64 count = m_count.load(std::memory_order_relaxed);
    if (count >= m_limit) {
        ++m_refused;
        bool tell = false;
        {
            QMutexLocker lock(&m_lock);
            tell = !m_limitTold;
            m_limitTold = true;
            if (m_error.isEmpty())
                m_error = tr("The packet list is full at %1 records.").arg(m_limit);
        }
        // Called once until Clear, and after the lock is released, so the handler can ask for
        // ErrorString.
        if (tell && m_limitHandler)
            m_limitHandler();
        return false;
    }
    const qint64 page = count / kPageRecords;
    if (page != m_writePage) {
        QMutexLocker lock(&m_lock);
        if (m_writePage >= 0) {
            QString error;
            if (!WritePageLocked(&error)) {
                m_error = error;
                return false;
            }
        }
        m_writePage = page;
    }
    if (m_appendVersion != m_columnsVersion.load(std::memory_order_acquire)) {
        QMutexLocker lock(&m_lock);
        m_appendTags = PARecordCodec::FieldTags(m_columns);
        m_appendVersion = m_columnsVersion.load(std::memory_order_relaxed);
    }
    // Serialize gets a bare pointer without a size, so the room must be there beforehand.
    if (m_writeBytes.size() - m_writeUsed < PARecordCodec::kRecordRoom) {
        // The room grows by half at least: a page moves its bytes a few
        // times only, and the buffer keeps its size from page to page.
        m_writeBytes.resize(std::max(m_writeUsed + PARecordCodec::kRecordRoom,
                                     m_writeBytes.size() + m_writeBytes.size() / 2));
    }
    m_writeUsed += PARecordCodec::Serialize(*value, m_appendTags, m_writeBytes.data() + m_writeUsed);
    if (value->time == -1)
        ++m_notes;
    // Raised last, because FillPageLocked decodes as many records as Count() gives and their bytes
    // must already be in the buffer.
    m_count.store(count + 1, std::memory_order_release);
    return true;
}

// Continues at into->decoded, so bytes must start at the page's decodedEnd.
bool PARecordStore::DecodeLocked(qint64 page, const char *bytes, qint64 size, int upTo, Page *into)
{
    qint64 at = 0;
    for (int i = into->decoded; i < upTo; ++i) {
        QString error;
        const int used = PARecordCodec::Deserialize(&into->records[size_t(i)], m_columns, bytes + at, size - at,
                                                    &error, into->whileWritten);
        if (used < 0) {
            // The rest of the page cannot be found without its lengths: its
            // records read as empty ones.
            for (int rest = i; rest < kPageRecords; ++rest)
                into->records[size_t(rest)] = PAReportRecord();
            qWarning().noquote() << tr("Packet record page %1 is damaged at record %2: %3")
                                        .arg(page)
                                        .arg(i)
                                        .arg(error.isEmpty() ? m_file->errorString() : error);
            ++m_damagedPages;
            // Marks the page as done, so that the damage is reported and counted once per cached
            // copy and not at each access.
            into->decoded = kPageRecords;
            return false;
        }
        at += used;
        into->decoded = i + 1;
    }
    into->decodedEnd += at;
    return true;
}

void PARecordStore::FillPageLocked(qint64 page, qint64 last, Page *into)
{
    // A page cached while it was being written is decoded anew once it has left the buffer.
    if (into->index != page || (into->whileWritten && page != m_writePage)) {
        // Every record is decoded over before it is shown.
        into->index = page;
        into->whileWritten = page == m_writePage;
        into->decoded = 0;
        into->decodedEnd = 0;
        into->records.resize(size_t(kPageRecords));
    }
    if (page == m_writePage) {
        // Records are only ever added to the write page, so what was
        // decoded of it stays right; the new ones are decoded from its bytes.
        const int available = int(std::min<qint64>(Count() - page * kPageRecords, kPageRecords));
        // With 40 records decoded and 60 available, asking for record 30 returns at once, while
        // asking for 50 decodes 40 to 59.
        if (last < into->decoded || available <= into->decoded)
            return;
        DecodeLocked(page, m_writeBytes.constData() + into->decodedEnd, m_writeUsed - into->decodedEnd,
                     available, into);
        return;
    }
    if (into->decoded >= kPageRecords)
        return;
    const qint64 offset = m_pageOffsets[size_t(page)] + into->decodedEnd;
    const qint64 size = m_pageOffsets[size_t(page) + 1] - offset;
    QByteArray bytes;
    if (m_fileError.isEmpty() && size > 0 && m_file->seek(offset))
        bytes = m_file->read(size);
    DecodeLocked(page, bytes.constData(), bytes.size(), kPageRecords, into);
}

PAReportRecord *PARecordStore::LocateLocked(qint64 index)
{
    const qint64 page = index / kPageRecords;
    const int slotInPage = int(index % kPageRecords);
    Reader *&reader = m_readers[QThread::currentThreadId()];
    if (!reader)
        reader = new Reader;
    // A page not in the cache replaces the older of the two: after pages 4 and 5, page 6 takes the
    // place of 4. A pointer from At thus survives a step to one other page, but not to a second.
    int slot = 1 - reader->newest;
    for (int i = 0; i < 2; ++i) {
        if (reader->pages[i].index == page)
            slot = i;
    }
    Page &shown = reader->pages[slot];
    FillPageLocked(page, slotInPage, &shown);
    reader->newest = slot;
    return &shown.records[size_t(slotInPage)];
}

// An index out of range gives an empty record, never null.
PAReportRecord *PARecordStore::At(qint64 index)
{
    if (index < 0 || index >= Count()) {
        m_outside = PAReportRecord();
        return &m_outside;
    }
    QMutexLocker lock(&m_lock);
    return LocateLocked(index);
}

PAReportRecord PARecordStore::Copy(qint64 index)
{
    if (index < 0 || index >= Count())
        return PAReportRecord();
    QMutexLocker lock(&m_lock);
    // Copied while the lock is held, so the result does not depend on the cache afterwards.
    return *LocateLocked(index);
}

// Frees the calling thread's pages only; its pointers from At are invalid afterwards.
void PARecordStore::ReleaseCache()
{
    QMutexLocker lock(&m_lock);
    delete m_readers.take(QThread::currentThreadId());
}

// Both from and to are inclusive, and a negative to means the last record. With 100 records, to =
// 49 gives end 50, and a search bound of 30 lowers it to 30. An aborted search returns -1, like
// one without a match.
qint64 PARecordStore::IndexOf(const PAReportRecord *pattern, qint64 from, qint64 to)
{
    qint64 end = Count();
    if (to >= 0 && to + 1 < end)
        end = to + 1;
    if (m_searchBound >= 0 && m_searchBound < end)
        end = m_searchBound;
    if (from < 0)
        from = 0;
    const PARecordColumns columns = ColumnsCopy();
    for (qint64 i = from; i < end; ++i) {
        if (Aborted())
            return -1;
        if (PARecordMatch::RecordMatches(*At(i), *pattern, columns))
            return i;
    }
    return -1;
}

qint64 PARecordStore::LastIndexOf(const PAReportRecord *pattern, qint64 from)
{
    const qint64 count = Count();
    if (count == 0)
        return -1;
    // A start outside the list means the last record.
    if (from < 0 || from >= count)
        from = count - 1;
    const PARecordColumns columns = ColumnsCopy();
    for (qint64 i = from; i >= 0; --i) {
        if (PARecordMatch::RecordMatches(*At(i), *pattern, columns))
            return i;
    }
    return -1;
}

QString PARecordStore::ErrorString() const
{
    QMutexLocker lock(&m_lock);
    // m_fileError outlives Clear, so a file that could not be made is still reported when no later
    // error is set.
    return m_error.isEmpty() ? m_fileError : m_error;
}
