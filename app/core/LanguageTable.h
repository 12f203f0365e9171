#pragma once

#include <QString>
#include <QStringList>

// The user-interface languages; a code's position is its language index
// (0 "en", 1 "zh_TW", 2 "zh_CN"), as "Language" in "SystemEnv.vxr" stores it.
const QStringList &LanguageTable();
// The index of code, -1 when it is not in the table.
int LanguageIndex(const QString &code);
