#pragma once

#include "decode/core/ReportJob.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PAPacketTable;

// The search box of a PA page: a worker thread that walks the rows of the
// packet table (the records the hide-items pass shows, or all of them)
// through the table's search, collects one hit flag per row, reports the
// first hit and answers "next" and "previous" from the flags. Records that
// arrive later are searched from the first new row on the next Wake,
// keeping the earlier hits; a new text or field starts over.
class PASearch
{
    Q_DECLARE_TR_FUNCTIONS(PASearch)
public:
    enum State
    {
        NoText = 0,
        Found = 1,
        NotFound = 2,
    };

    // firstHit is called on the worker thread with the row of the first hit.
    explicit PASearch(PAPacketTable *table, std::function<void(int row)> firstHit = {});
    ~PASearch();

    PASearch(const PASearch &) = delete;
    PASearch &operator=(const PASearch &) = delete;

    // Searches text in field number `field` (0: every field; k: field k - 1,
    // the table's column k) from the first row. An empty text clears the hits.
    void Start(const QString &text, int field);
    // Rows may have arrived: search on from where the last pass ended.
    void Wake();
    // Stops the running step; the hits found so far stay.
    void Cancel();
    // Starts over with the same text and field (the rows changed).
    void Restart() { Start(Text(), Field()); }

    // The next hit after row from (from the first row when from < 0 or past
    // the rows searched); false when there is none (row untouched).
    bool FindNext(int from, int *row) const;
    // The hit before row from (from < 0: before the end), wrapping to the last.
    bool FindPrevious(int from, int *row) const;
    bool IsHit(int row) const;
    int HitCount() const;
    // The rows found so far, in order.
    std::vector<int> HitRows() const;
    bool IsSearching() const { return m_searching.load(); }
    // Waits until the worker has searched every row it knows of.
    void WaitIdle() const;

    QString Text() const;
    int Field() const;
    // 0 without text; 1 "'abc' 1 Packet  found"; 2 "Search text 'abc' not found!".
    State StateText(QString *text) const;

private:
    void Run();

    PAPacketTable *m_table;
    std::function<void(int)> m_firstHit;
    mutable std::mutex m_mutex; // the search state
    mutable std::condition_variable m_changed;
    mutable std::condition_variable m_idle;
    QString m_text;
    int m_field = 0;
    quint64 m_generation = 0;
    quint64 m_wakes = 0;
    std::vector<bool> m_hits; // one per searched row
    int m_hitCount = 0;
    int m_next = 0; // the first row not yet searched
    bool m_stop = false;
    ReportJob m_abort; // its stop request aborts the step under way
    std::atomic<bool> m_searching{false};
    std::thread m_thread;
};
