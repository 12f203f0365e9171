#pragma once

// Registers the widget library's icons (":/icon/res/..."). A static library's
// resources are not registered by themselves; every user of the icons calls
// this first. Calling it again does nothing.
void initAppResources();
