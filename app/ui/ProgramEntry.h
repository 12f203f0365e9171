#pragma once

// The program's whole run, from the application object to the last window:
// single-instance decision, main window, stale temporary files, what to open
// at start-up, the device runtime library, the start-up sequence and the event
// loop. Returns the exit code.
int RunLumidex(int argc, char **argv);

class PASubWindow;
// Gives a PA page the stand-alone tuning dialog behind its tuning button
// (modal, on the page's device slot).
void InstallTuningDialog(PASubWindow *page);
