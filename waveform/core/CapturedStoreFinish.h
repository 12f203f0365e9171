#pragma once

#include <QCoreApplication>
#include <QString>

class ActivitySummaryStore;
class WaveformStore;

// The step that ends every capture into a store, whoever filled it (the
// acquisition controller, or a conversion without one): the store is mapped
// for reading; one that cannot be mapped whole reads through its files and
// the user is told so; one that cannot be read at all is dropped, never
// shown in part, and the user is told why. The activity summary is rebuilt
// from what is kept.
//
// Loads and swap-ins do not come here: they read into a fresh store and keep
// the old one when that fails.
class CapturedStoreFinish
{
    Q_DECLARE_TR_FUNCTIONS(CapturedStoreFinish)
public:
    // summary (may be null) is cleared, and rebuilt when buildSummary is set
    // and records are kept. notice (may be null) gets what the user must be
    // told, or is emptied. False when the records could not be read at all;
    // the store is then empty.
    static bool Finish(WaveformStore &store, ActivitySummaryStore *summary, bool buildSummary,
                       QString *notice);
};
