#pragma once

// Shows the device binding's missing-library text in a critical message box
// (the binding itself has no widgets). The program installs it before it
// loads the device runtime library.
void InstallDeviceLibraryMessageBox();
