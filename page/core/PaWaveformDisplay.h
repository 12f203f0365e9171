#pragma once

#include <QString>
#include <QStringList>

// The waveform display choice of a protocol-analyzer page: which of its
// waveforms the page shows, by firmware class (0 one choice, 1 all, primary
// or secondary waveforms, 2 none supported). Mode 0 always hides them.
namespace PaWaveformDisplay {
constexpr int kNoSupportClass = 2;

// The menu texts of a firmware class (translated, each ending in a blank).
QStringList Texts(int firmwareClass);
// The text of one mode; empty outside the class's texts.
QString Text(int firmwareClass, int mode);

// What the page is asked to do on a display change.
struct Change
{
    int mode;
    bool labelChange;   // the labels of the waveform view change
    bool refreshDecode; // decoding runs again
    bool fullRefresh;   // the change answers a pending refresh request
};
// The change for choosing menu entry `chosen` of `entryCount` while the page
// shows currentMode and last showed lastMode (a non-zero mode); false when
// the entry is the current mode, which changes nothing.
bool ChangeForChoice(int chosen, int entryCount, int currentMode, int lastMode, bool refreshPending,
                     Change *change);
// The mode a page keeps when its firmware class becomes firmwareClass.
int ModeForFirmwareClass(int firmwareClass, int currentMode);
} // namespace PaWaveformDisplay
