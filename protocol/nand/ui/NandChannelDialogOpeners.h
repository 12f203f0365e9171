#pragma once

// Lets the storage probe setup's NAND channel dialog open this module's
// part list and per-line I/O mapping (the storage widgets cannot see the
// module); the program installs them once at start-up.
void InstallNandChannelDialogOpeners();
