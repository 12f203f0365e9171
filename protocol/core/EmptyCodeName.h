#pragma once

#include <QString>
#include <QtGlobal>

class cProtocolModule;

// The code-name entry of modules whose columns are all texts: every column
// and value names nothing. Shared by the rows that have no codes to name.
QString EmptyCodeName(cProtocolModule *module, qint64 value);
