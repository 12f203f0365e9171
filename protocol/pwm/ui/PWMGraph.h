#pragma once

class QObject;
class cProtocolModule;

// The PWM row's trend-graph entry (GUI thread): on the page's trend graph
// (a VxGraphicContainer) one view with the graph kind's units and range and
// one series per enabled channel ("PWM #n", the channel palette), which
// the decoder then appends to. The old graph is detached before it is
// cleared, and the container's own clears (a page restore, its end) detach
// it too, so no point reaches a destroyed series; points are dropped until
// the next attach. False without a container.
bool AttachPWMGraph(cProtocolModule *module, QObject *container);
