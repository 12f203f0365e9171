// The protocol-analyzer road of the program as a user meets it
// (ProgramAsUsedPAFixture.h) on the stand-in's own traffic, for the second
// half of the protocols the program builds. The screen of each protocol's
// page is build/<flavour>/screens/as-used-pa-<bus>.png.

#include "ProgramAsUsedPAFixture.h"
#include "TestSuites.h"

class TestProgramAsUsedPASecondHalf : public ProgramAsUsedPAFixture
{
    Q_OBJECT

public:
    TestProgramAsUsedPASecondHalf() : ProgramAsUsedPAFixture(1, 2) {}
};

LUMIDEX_TEST_MAIN(TestProgramAsUsedPASecondHalf)
#include "TestProgramAsUsedPASecondHalf.moc"
