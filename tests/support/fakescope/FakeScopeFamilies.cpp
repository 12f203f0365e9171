#include "FakeScopeFamilies.h"

#include "EchoFamily.h"
#include "FakeAgilentFamily.h"

namespace fakescope {

QList<FamilyEntry> Families()
{
    // One line per family.
    return {
        {"echo", [] { return std::make_unique<EchoFamily>(); }},
        {"agilent", [] { return std::make_unique<FakeAgilentFamily>(); }},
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
