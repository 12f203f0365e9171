#pragma once

#include <QString>

// The instrument I/O libraries the oscilloscope drivers load by name, and the
// one place that says which file of ours stands for each name. Every VISA
// name ("AGVISA32.DLL", "VISA64.DLL" or "VISA32.DLL", "tkVISA64.dll" or
// "tkVisa32.dll") is our VISA library beside the program; the maker's
// instrument library ("VxVisa64.dll" or "VxVisa.DLL") is its stand-in.
namespace visa {

// The names of this build (the 32-bit build has its own).
QString AgilentLibraryName();
QString GenericLibraryName();
QString TektronixLibraryName();
QString MakerLibraryName();

// The file that stands for a library name (case-insensitive), in the library
// folder; empty for a name that is none of the above, so that its load fails.
QString LibraryFileFor(const QString &libraryName);

// Tests: the folder the files are looked for in (empty: the program's folder).
void SetLibraryFolder(const QString &folder);
QString LibraryFolder();

} // namespace visa
