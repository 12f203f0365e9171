#include "waveform/core/CapturedStoreFinish.h"

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"

bool CapturedStoreFinish::Finish(WaveformStore &store, ActivitySummaryStore *summary, bool buildSummary,
                                 QString *notice)
{
    const bool ok = store.MapForReading();
    if (notice)
        *notice =
            ok ? store.MappingNotice()
               : tr("The waveform cannot be read back (%1); none of it is kept.").arg(store.ErrorString());
    if (!ok) {
        // Not even read through its files: nothing of it can be shown, and
        // an unmapped list must not be read.
        store.Clear();
    }
    if (!summary)
        return ok;
    summary->Clear();
    if (buildSummary && !store.IsEmpty())
        summary->Build(store);
    return ok;
}
