#pragma once

// Registers the storage dialogs' pictures (":/image/res/KDN/VC1.png" ...)
// and the widget library's icons. Calling it again does nothing.
void initStorageResources();
