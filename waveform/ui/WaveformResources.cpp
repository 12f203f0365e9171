#include "waveform/ui/WaveformResources.h"

#include "app/kit/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerWaveformIcons()
{
    Q_INIT_RESOURCE(waveform_artwork);
}

void initWaveformResources()
{
    static std::once_flag once;
    std::call_once(once, registerWaveformIcons);
    // The labels' option icon is the kit's, shared with the trigger editors.
    initAppResources();
}
