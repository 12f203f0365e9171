// The translation unit that compiles TestPrecompiled.h for the test
// executables.
