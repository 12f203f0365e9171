#pragma once

// Registers the LA page widgets' icons (the toolbar's, the cursor panel's)
// together with the shell's icons they share. A static library's resources
// are not registered by themselves; every user calls this first. Calling it
// again does nothing.
void initLaPageResources();
