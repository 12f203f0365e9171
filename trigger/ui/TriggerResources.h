#pragma once

// Registers the trigger widgets' pictures (drawn at build time); safe to
// call more than once.
void InitTriggerResources();
