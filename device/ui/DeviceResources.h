#pragma once

// Registers the device widgets' pictures (the configuration dialog's modes,
// the run windows' Stop icon) and the shell's icons they share. Calling it
// again does nothing.
void initDeviceResources();
