#include "FakeScopeFamilies.h"

#include "FakeAgilentFamily.h"

namespace fakescope {

QList<FamilyEntry> Families()
{
    // One line per family: {"name", [] { return std::make_unique<...>(); }},
    return {
        {"agilent", [] { return std::unique_ptr<FakeScopeFamily>(new FakeAgilentFamily); }},
    };
}

std::unique_ptr<FakeScopeFamily> CreateFamily(const QByteArray &name)
{
    for (const FamilyEntry &entry : Families()) {
        if (entry.name == name)
            return entry.create();
    }
    return nullptr;
}

} // namespace fakescope
