#pragma once

// Pieces the stand-in's serial-line forms share (UART, Modbus and the
// lines after them): the reading of a serial-line configuration block (the
// line channels in bytes 8-9, samples per bit at 139, the format bytes
// 145-147 and the engine byte 185) and the bit times of one character.

#include <cstdint>
#include <string>
#include <vector>

namespace PaSerialLineForms {

constexpr size_t kTxByte = 8;
constexpr size_t kRxByte = 9;
constexpr size_t kDataBitsByte = 145;
constexpr size_t kParityByte = 146;
constexpr size_t kStopBitsByte = 147;
constexpr size_t kEngineByte = 185;

struct Format
{
    int dataBits = 8;
    bool parity = false;
    uint64_t stopHalves = 2; // stop bits in half bit times
    // Start, data, parity and stop bits, the stop bits rounded up.
    uint64_t FrameBits() const { return 1 + uint64_t(dataBits) + (parity ? 1 : 0) + (stopHalves + 1) / 2; }
};

// What the block's format bytes say; `fallback` without a block. The stop
// code counts half bits from 1 (0 one stop bit, 1 one and a half, ...).
Format ReadFormat(const std::vector<uint8_t> *block, const Format &fallback);

struct Limits
{
    const char *bus;
    uint8_t maxDataCode;
    uint8_t parityCodes;
    uint8_t stopCodes;
};

// The firmware's reading of a serial-line block: channels (or the
// dedicated port's 14 and 15), codes within their lists, the engine byte
// 0x20 and samples per bit; false with the reason otherwise.
bool JudgeLineBlock(const std::vector<uint8_t> &block, const Limits &limits, std::string *why);

} // namespace PaSerialLineForms
