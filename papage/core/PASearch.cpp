/*
 * Runs a text search over the table's rows on a worker thread and answers queries from the flags
 * it has gathered. Start, Wake and the destructor change state under m_mutex and signal m_changed;
 * Run takes one step per hit, with the mutex released during the table search. Start's new
 * generation number makes Run discard the answer of a step begun earlier. Between steps m_hits
 * holds exactly m_next flags, so queries see just the rows searched so far.
 */
#include "papage/core/PASearch.h"

#include "papage/core/PAPacketTable.h"

// The thread starts in the body, when every other member is ready for Run. The table must outlive
// this object, since Run reads it until the destructor has joined.
PASearch::PASearch(PAPacketTable *table, std::function<void(int)> firstHit)
    : m_table(table), m_firstHit(std::move(firstHit))
{
    m_thread = std::thread([this] { Run(); });
}

PASearch::~PASearch()
{
    {
        // Set under the mutex, so the worker cannot test m_stop, miss the notification and then
        // sleep for good. The abort request shortens a step under way, which join would otherwise
        // wait out.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_abort.stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void PASearch::Start(const QString &text, int field)
{
    // The running step ends first, so that the new pattern starts alone.
    m_abort.stop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = text;
        m_field = field;
        ++m_generation;
        m_hits.clear();
        m_hitCount = 0;
        m_next = 0;
        // Set here rather than by the worker, so that a WaitIdle right after Start does not return
        // before the worker has woken.
        m_searching = !text.isEmpty();
    }
    m_changed.notify_all();
}

void PASearch::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_wakes;
        // RowCount is called with m_mutex held, here and in Run, so it must not call back into a
        // method that locks it.
        if (!m_text.isEmpty() && m_next < m_table->RowCount())
            m_searching = true;
    }
    m_changed.notify_all();
}

void PASearch::Cancel()
{
    m_abort.stop = true;
}

void PASearch::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Differs from every generation: a Start before the thread ran is taken.
    quint64 generation = ~quint64(0);
    quint64 wakes = m_wakes;
    for (;;) {
        const int rows = m_table->RowCount();
        if (m_stop)
            return;
        if (generation != m_generation) {
            // A new start: its abort was meant for the step before it.
            generation = m_generation;
            m_abort.stop = false;
        }
        if (m_text.isEmpty() || m_next >= rows || m_abort.Stopped()) {
            m_searching = false;
            m_idle.notify_all();
            // The wake count is compared with the last one seen, so a Wake that came during a step
            // ends this wait at once and the row count is read again.
            m_changed.wait(lock, [&] { return m_stop || m_generation != generation || m_wakes != wakes; });
            generation = m_generation;
            wakes = m_wakes;
            m_abort.stop = false;
            continue;
        }
        // Copied while locked, because Start may replace them during the step.
        const QString text = m_text;
        const int field = m_field;
        const int from = m_next;
        lock.unlock();
        // One step: the next matching row, outside the state lock so that
        // Start can abort it.
        int column = field > 0 ? field : -1;
        const int hit = m_table->Search(from, rows - 1, text, false, column, 0, &m_abort);
        lock.lock();
        if (generation != m_generation || m_stop)
            continue; // started over meanwhile: this step's answer is stale
        if (m_abort.Stopped()) {
            m_next = from; // cancelled: the step is taken again on the next wake
            continue;
        }
        if (hit < 0) {
            // Uses the row count read before the step; rows that arrived meanwhile lie at or after
            // it and are taken by a later pass.
            m_next = rows;
            m_hits.resize(size_t(rows), false);
            continue;
        }
        // Rows skipped by the step get false flags: from 0 with a hit at 4, five flags exist and
        // the next step begins at 5.
        m_hits.resize(size_t(hit) + 1, false);
        m_hits[size_t(hit)] = true;
        m_next = hit + 1;
        if (++m_hitCount == 1 && m_firstHit) {
            // Unlocked so that the handler can call the methods here that lock the mutex, even
            // Start; the generation test at the top of the loop then picks up the change.
            lock.unlock();
            m_firstHit(hit);
            lock.lock();
        }
    }
}

void PASearch::WaitIdle() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [&] { return !m_searching.load(); });
}

// While the worker is still running, a false answer may become true later, as more flags are
// added.
bool PASearch::FindNext(int from, int *row) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int end = int(m_hits.size());
    if (m_hitCount == 0)
        return false;
    // From the row after `from`; from the top once `from` is past the rows searched.
    const int start = from < 0 || from + 1 >= end ? 0 : from + 1;
    for (int r = start; r < end; ++r) {
        if (m_hits[size_t(r)]) {
            *row = r;
            return true;
        }
    }
    return false;
}

bool PASearch::FindPrevious(int from, int *row) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int end = int(m_hits.size());
    if (m_hitCount == 0)
        return false;
    // From row 0 this is -1, so the first loop is skipped and the second covers every row.
    const int first = from < 0 || from > end ? end - 1 : from - 1;
    for (int r = first; r >= 0; --r) {
        if (m_hits[size_t(r)]) {
            *row = r;
            return true;
        }
    }
    // The wrap goes down to `from` itself, so a lone hit finds itself again. With 10 flags and
    // hits at 2 and 7, going back from 2 checks 1 and 0, then 9 down to 7.
    for (int r = end - 1; r > first; --r) {
        if (m_hits[size_t(r)]) {
            *row = r;
            return true;
        }
    }
    return false;
}

bool PASearch::IsHit(int row) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return row >= 0 && row < int(m_hits.size()) && m_hits[size_t(row)];
}

int PASearch::HitCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hitCount;
}

std::vector<int> PASearch::HitRows() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> rows;
    rows.reserve(size_t(m_hitCount));
    for (size_t row = 0; row < m_hits.size(); ++row) {
        if (m_hits[row])
            rows.push_back(int(row));
    }
    return rows;
}

QString PASearch::Text() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

int PASearch::Field() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_field;
}

PASearch::State PASearch::StateText(QString *text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_text.isEmpty())
        return NoText;
    // No hits counts as not found only once the worker has stopped searching; until then the state
    // is Found with a count of 0. Without a text, *text is left untouched.
    if (m_hitCount == 0 && !m_searching) {
        *text = tr("Search text '%1' not found!").arg(m_text);
        return NotFound;
    }
    *text = tr("'%1' %2 Packet%3 found")
                .arg(m_text)
                .arg(m_hitCount)
                .arg(m_hitCount < 2 ? QStringLiteral(" ") : QStringLiteral("s"));
    return Found;
}
