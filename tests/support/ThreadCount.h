#pragma once

#include <QDir>

// The threads this process runs now (its entries in /proc/self/task): a
// test that starts workers checks that they are gone again.
inline int processThreadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
