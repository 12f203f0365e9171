#pragma once

// The families the fake scope knows, by the name the program's command line
// and the tests use ("tek", "lecroy", "maker", "agilent", "hameg", "rs").
// Each family adds its one line to FakeScopeFamilies.cpp.

#include "FakeScopeFamily.h"

#include <QByteArray>
#include <QList>

namespace fakescope {

struct FamilyEntry
{
    QByteArray name;
    FakeScopeFamilyFactory create;
};

QList<FamilyEntry> Families();
// The family of that name, or none.
std::unique_ptr<FakeScopeFamily> CreateFamily(const QByteArray &name);

} // namespace fakescope
