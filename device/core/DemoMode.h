#pragma once

// The process-wide demo-mode flag. The application object sets it while it is
// built (another instance or the maker's SDK process owns the instrument). Only
// the device binding reads it. Written on the GUI thread; read from any thread.

bool IsDemoMode();
void SetDemoMode(bool on);
