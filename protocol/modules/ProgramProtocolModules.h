#pragma once

// Registers every protocol module of the program with the protocol table, in
// the table's order; the start-up calls it once before any page exists.
// Returns the number of modules registered.
int RegisterProgramProtocolModules();
