#pragma once

// Puts the process-wide device binding and the stand-in back to where a
// freshly started program has them, so each test case starts alike.

class StandInControl;

namespace DeviceBindingFixture {
// Unloads the binding, frees every slot, clears the demo flag, the library
// folder and the message handler, brings the product line back to 3 and
// resets the stand-in (log cleared, no simulated devices from the tests).
void Restore(StandInControl &standIn);
} // namespace DeviceBindingFixture
