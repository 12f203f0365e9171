#pragma once

// The suites of a folder's test executable, in the order its CMakeLists
// lists them; the build generates the table (see TestSuites.h).

#include <vector>

namespace TestSuiteTable {

struct Entry
{
    const char *name;
    int (*run)(int argc, char **argv);
};

const std::vector<Entry> &Entries();

} // namespace TestSuiteTable
