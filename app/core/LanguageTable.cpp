/*
 * Keeps the language codes in one list built on first use; lookup is case-sensitive.
 */
#include "app/core/LanguageTable.h"

const QStringList &LanguageTable()
{
    static const QStringList table = {QStringLiteral("en"), QStringLiteral("zh_TW"), QStringLiteral("zh_CN")};
    return table;
}

int LanguageIndex(const QString &code)
{
    return LanguageTable().indexOf(code);
}
