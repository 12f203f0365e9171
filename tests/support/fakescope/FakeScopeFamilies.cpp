#include "FakeScopeFamilies.h"

#include "EchoFamily.h"
#include "HamegRsFamily.h"
#include "MakerFamily.h"
#include "FakeLeCroyScope.h"
#include "FakeTektronixScope.h"
#include "FakeAgilentFamily.h"

namespace fakescope {

QList<FamilyEntry> Families()
{
    // One line per family.
    return {
        {"echo", [] { return std::make_unique<EchoFamily>(); }},
        {"hameg", [] { return std::make_unique<HamegRsFamily>(HamegRsFamily::Kind::Hameg); }},
        {"rs", [] { return std::make_unique<HamegRsFamily>(HamegRsFamily::Kind::RohdeSchwarz); }},
        {"maker", [] { return std::make_unique<MakerFamily>(); }},
        {"lecroy", [] { return std::make_unique<FakeLeCroyScope>(); }},
        {"tek", [] { return std::make_unique<FakeTektronixScope>(); }},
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
