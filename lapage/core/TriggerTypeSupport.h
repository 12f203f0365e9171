#pragma once

#include <QList>

// Whether a device whose protocol list is `protocols` can run the toolbar's
// trigger type `type` (0 to 29): the bus triggers need their protocol id in
// the list; types 0 to 2 and 4 to 6 are always possible; 18, 19 and any
// other value never.
bool IsTriggerTypeSupported(const QList<int> &protocols, int type);

// The protocol id a trigger type needs; 0 for the types that need none, -1
// for the parallel clause trigger (type 3) and for types never supported.
int TriggerTypeProtocolId(int type);
