#pragma once

namespace platform {

// The processors this process may run on (its affinity mask: a program
// started under taskset, or in a container limited to some cores, sees
// those), at least 1.
int usableProcessorCount();

} // namespace platform
