#pragma once

#include <QtGlobal>

#include <atomic>

class cPAFWData;
class cProtocolFieldTable;
class cProtocolFilter;
class cProtocolParam;
class cProtocolStat;

// A page's holder of the current protocol: the five objects a module's
// create slot makes (field table, decoder, parameters, statistics, filter)
// and the index of its row in the protocol module table. Empty (all null, no
// row) until the first successful selection; every dispatch function answers
// an empty module with 0, false, null or an empty text.
//
// A run holds the module while its reader decodes (HoldForRun); selecting
// another protocol or releasing it is refused meanwhile, so the decoder the
// reader runs is never deleted under it.
class cProtocolModule
{
public:
    cProtocolModule() = default;
    ~cProtocolModule();

    cProtocolModule(const cProtocolModule &) = delete;
    cProtocolModule &operator=(const cProtocolModule &) = delete;

    cProtocolFieldTable *FieldTable() const { return m_fieldTable; }
    cPAFWData *Decoder() const { return m_decoder; }
    cProtocolParam *Param() const { return m_param; }
    cProtocolStat *Stat() const { return m_stat; }
    cProtocolFilter *Filter() const { return m_filter; }
    // Index of the current row in the table, -1 while empty.
    int Row() const { return m_row; }
    bool IsEmpty() const { return m_row < 0; }
    // The id the module was last selected with (0 while empty).
    int SelectedId() const { return m_selectedId; }

    // Deletes the five objects (null ones are skipped) and sets them null.
    void DestroyObjects();

    // Used by the create slots: the module takes ownership.
    void Adopt(cProtocolFieldTable *fieldTable, cPAFWData *decoder, cProtocolParam *param, cProtocolStat *stat,
               cProtocolFilter *filter);
    // Used by the selection.
    void SetRow(int row, int selectedId)
    {
        m_row = row;
        m_selectedId = selectedId;
    }

    void HoldForRun() { ++m_runHolds; }
    void ReleaseRun()
    {
        if (m_runHolds > 0)
            --m_runHolds;
    }
    bool IsHeldByRun() const { return m_runHolds > 0; }

private:
    cProtocolFieldTable *m_fieldTable = nullptr;
    cPAFWData *m_decoder = nullptr;
    cProtocolParam *m_param = nullptr;
    cProtocolStat *m_stat = nullptr;
    cProtocolFilter *m_filter = nullptr;
    int m_row = -1;
    int m_selectedId = 0;
    std::atomic<int> m_runHolds{0};
};

// Holds a module for the lifetime of a run's reader.
class ProtocolRunHold
{
public:
    explicit ProtocolRunHold(cProtocolModule *module) : m_module(module)
    {
        if (m_module)
            m_module->HoldForRun();
    }
    ~ProtocolRunHold()
    {
        if (m_module)
            m_module->ReleaseRun();
    }
    ProtocolRunHold(const ProtocolRunHold &) = delete;
    ProtocolRunHold &operator=(const ProtocolRunHold &) = delete;

private:
    cProtocolModule *m_module;
};
