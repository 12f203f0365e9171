#include "page/core/PaWaveformDisplay.h"

#include <QCoreApplication>

QStringList PaWaveformDisplay::Texts(int firmwareClass)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("LaToolBar", text); };
    switch (firmwareClass) {
    case 0:
        return {tr("Hide Waveforms "), tr("Show Waveforms ")};
    case 1:
        return {tr("Hide Waveforms "), tr("Show All Waveforms "), tr("Show Primary Waveforms "),
                tr("Show Secondary Waveforms ")};
    case kNoSupportClass:
        return {tr("No Support Waveforms ")};
    default:
        return {};
    }
}

QString PaWaveformDisplay::Text(int firmwareClass, int mode)
{
    return Texts(firmwareClass).value(mode);
}

bool PaWaveformDisplay::ChangeForChoice(int chosen, int entryCount, int currentMode, int lastMode,
                                        bool refreshPending, Change *change)
{
    if (chosen == currentMode)
        return false;
    // A new mode (or any shown mode while a refresh is pending) rebuilds the
    // labels; showing the last mode again only redoes decoding, and only
    // where the class offers more than two choices.
    if ((refreshPending && chosen != 0) || chosen != lastMode)
        *change = Change{chosen, true, true, true};
    else
        *change = Change{chosen, entryCount > 2 && currentMode != 0, entryCount > 2, false};
    return true;
}

int PaWaveformDisplay::ModeForFirmwareClass(int firmwareClass, int currentMode)
{
    switch (firmwareClass) {
    case 0:
        return currentMode < 2 ? currentMode : 1;
    case kNoSupportClass:
        return 0;
    default:
        return currentMode;
    }
}
