#pragma once

// Registers the pictures of the protocol settings pages (and the shell's
// icons they use); safe to call more than once.
void initProtocolResources();
