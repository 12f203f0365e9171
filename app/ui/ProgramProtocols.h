#pragma once

// Sets up the protocol framework for the program, once at start-up before
// any page exists: registers the protocol modules, gives every settings page
// its storage channel widget, lets the device dialog run the protocol
// settings dialog and the threshold widgets the threshold settings dialog.
void InstallProgramProtocols();
