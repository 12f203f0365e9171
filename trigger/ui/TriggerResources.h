#pragma once

// Registers the pictures the trigger widgets name: their own (drawn at build
// time, and the icon files of trigger_icons.qrc) and the kit's they share
// with the other widget libraries. Every widget that loads one calls it
// first (the libraries are static: nothing registers itself); safe to call
// more than once.
void InitTriggerResources();
