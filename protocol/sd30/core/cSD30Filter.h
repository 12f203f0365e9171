#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/storage/core/StorageFilterLists.h"

#include <QString>
#include <QVector>

#include <memory>

// The SD 3.0 / SDIO display filter: a row is hidden when its name (with
// its pairs of blanks removed) holds a command entry where a name starts,
// equals a response entry, holds a data-direction or "others" entry, or its
// error text holds an error entry. The panel writes the five lists.
class cSD30Filter : public cProtocolFilter
{
public:
    // The lists as a pass reads them.
    struct Lists
    {
        StorageFilterLists::CommandKeys commands; // as keys ("ACMD6 " as "ACMD06 ")
        QVector<QString> responses;
        QVector<QString> data;
        QVector<QString> errors;
        QVector<QString> others;
        bool enabled = false;
    };

    explicit cSD30Filter(cProtocolModule *owner);

    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    static Lists ReadLists(const quint8 *block, int size);
    // Whether a row of this name and error text passes the lists.
    static bool Passes(const Lists &lists, const QString &name, const QString &error);

private:
    quint8 m_block[SD30Layout::kFilterSize] = {};
    StorageFilterLists::PreparedLists<Lists> m_lists{&ReadLists};
};
