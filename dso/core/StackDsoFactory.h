#pragma once

class StackDso;

// Creates the driver of a brand of the stacking settings (DsoBrand); none
// for "Emulation" and for brands whose driver is not built. The stacking
// dialog is the one caller. Tests may put a factory of their own in front.
StackDso *CreateStackDso(int brand);

using StackDsoFactoryFn = StackDso *(*)(int brand);
// A factory asked before the built-in table (none: the table alone); returns
// the previous one.
StackDsoFactoryFn SetStackDsoFactory(StackDsoFactoryFn factory);
