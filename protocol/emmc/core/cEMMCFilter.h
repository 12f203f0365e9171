#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/storage/core/StorageFilterLists.h"

#include <QString>
#include <QVector>

#include <memory>

// The eMMC display filter: a row is hidden when its Event (with its pairs
// of blanks removed) holds a command key where a name starts, or holds a
// response, data or "others" entry, or its error text holds an error
// entry; the single-block entry "SC=1 " hides the data rows whose
// Information does not hold it (the later blocks of a transfer). The panel
// writes the five lists; a pass reads them as PrepareFilter took them.
class cEMMCFilter : public cProtocolFilter
{
public:
    // The lists as a pass reads them.
    struct Lists
    {
        StorageFilterLists::CommandKeys commands;
        QVector<QString> responses;   // "R1b" also as "R1B", as the rows write it
        QVector<QString> data;        // "Read", "Write"
        QVector<QString> singleBlock; // the data entries holding "SC=1"
        QVector<QString> errors;
        QVector<QString> others;
        bool enabled = false;
    };

    explicit cEMMCFilter(cProtocolModule *owner);

    // No block: the block is reset (true); otherwise a stored block of
    // exactly 3,776 bytes replaces it.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    static Lists ReadLists(const quint8 *block, int size);
    // Whether a row of these Event, Information and Error message texts
    // passes the lists.
    static bool Passes(const Lists &lists, const QString &event, const QString &information,
                       const QString &error);

private:
    quint8 m_block[EMMCLayout::kFilterSize] = {};
    StorageFilterLists::PreparedLists<Lists> m_lists{&ReadLists};
};
