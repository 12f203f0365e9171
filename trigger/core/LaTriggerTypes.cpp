#include "trigger/core/LaTriggerTypes.h"

namespace {
using K = LaTriggerKind;

// clang-format off
const LaTriggerTypeRow kRows[LaTriggerTypes::kCount] = {
    {0,  K::LogicAnalyzer, 300, "",                                false, false},
    {1,  K::LogicAnalyzer, 300, "Single Level",                    true,  false},
    {2,  K::LogicAnalyzer, 300, "Multi-Level",                     true,  false},
    {3,  K::StateMachine,  300, "Parallel Clause ",                true,  false},
    {4,  K::LogicAnalyzer, 300, "Width",                           true,  false},
    {5,  K::LogicAnalyzer, 300, "Timeout",                         true,  false},
    {6,  K::LogicAnalyzer, 300, "",                                false, false},
    {7,  K::Protocol,      640, "CAN ",                            true,  false},
    {8,  K::Protocol,      600, "I2C ",                            true,  false},
    {9,  K::I2S,           670, "I2S ",                            true,  false},
    {10, K::Protocol,      680, "LIN ",                            true,  false},
    {11, K::Protocol,      690, "MDIO ",                           true,  false},
    {12, K::Protocol,      720, "ProfiBus ",                       true,  false},
    {13, K::Protocol,      610, "SPI ",                            true,  false},
    {14, K::Protocol,      620, "UART ",                           true,  false},
    {15, K::Protocol,      760, "USB 1.1 ",                        true,  false},
    {16, K::Protocol,      340, "SD/eMMC ",                        true,  true},
    {17, K::Protocol,      320, "NAND Flash ",                     true,  true},
    {18, K::Unused,        0,   "",                                false, false},
    {19, K::Protocol,      340, "SD/eMMC Data ",                   true,  true},
    {20, K::Protocol,      500, "Serial Flash / SPI NAND Flash ",  true,  true},
    {21, K::Protocol,      770, "eSPI ",                           true,  true},
    {22, K::Protocol,      740, "LPC ",                            true,  true},
    {23, K::Protocol,      780, "SVID ",                           true,  true},
    {24, K::Protocol,      790, "USB PD 3.0 ",                     true,  false},
    {25, K::Protocol,      800, "SVI2 ",                           true,  false},
    {26, K::Protocol,      750, "SMBus ",                          true,  false},
    {27, K::Protocol,      710, "PMBus ",                          true,  false},
    {28, K::Protocol,      660, "HIDoverI2C ",                     true,  false},
    {29, K::Protocol,      810, "MIPI SPMI ",                      true,  false},
};
// clang-format on
} // namespace

const LaTriggerTypeRow &LaTriggerTypes::Row(int type)
{
    return IsValid(type) ? kRows[type] : kRows[18];
}

bool LaTriggerTypes::IsValid(int type)
{
    return type >= 0 && type < kCount;
}
