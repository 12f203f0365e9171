#pragma once

// Registers the waveform widgets' pictures (":/icon/res/..." and the mouse
// cursors under ":/Cursor/res/Cursor/"). A static library's resources are not
// registered by themselves; every user calls this first. Calling it again
// does nothing.
void initWaveformResources();
