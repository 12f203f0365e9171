#pragma once

// Removes the files that earlier runs left in the system's temporary folder
// under the names "Zelto Tracemole.*" and "Zelto Logic Analyzer.*" (plain,
// readable and writable files only). Failures are ignored.
void removeStaleTempFiles();
