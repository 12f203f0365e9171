#pragma once

#include "decode/core/LaPluginAbi.h"

#include <string>

// Label texts and colours of SPMI results, as DataConv hands them to the host.
namespace SpmiResultText {

// The value as the label shows it: display type 0 hex (two digits of the low
// byte), 1 decimal, 2 octal, 3 binary, 4 character name; flag bit 0 shows the
// Gray code, flag bit 3 decodes a Gray-coded value.
std::string FormatValue(uint32_t value, int displayType, uint32_t flags);

// The text of one result code (at most size bytes with the terminator) and
// its colours into param. False for results that are not drawn (Idle).
bool Convert(LA_DECODE_PARAM *param, int32_t code, char *text, int size);

// The DataConv export: with flag bit 1 the value is a result group, whose
// drawn members' texts are joined by a blank, coloured by the first member
// that sets colours.
bool DataConv(LA_DECODE_PARAM *param, intptr_t value, char *text, int size);

} // namespace SpmiResultText
