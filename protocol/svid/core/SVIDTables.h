#pragma once

#include <QtGlobal>

struct ProtocolFieldInfo;

// The vocabularies of the SVID decoder: command and acknowledge names, the
// firmware's error texts, the PWM specifications with their VID tables,
// power states, registers, vendors, status bits, capability bits and the
// working-point and slow-slew texts. Lookups outside a table give null.
namespace SVIDTables {

// The packet list's columns (Timestamp and the seven values).
const ProtocolFieldInfo *ColumnTable();

// "SetVID-fast(01)" ...; null for codes 14h-1Fh and outside 0-31.
const char *CommandName(int code);
// "Error(0)", "NAK(1)", "ACK(2)", "Reject(3)"; null outside 0-3.
const char *AckName(int code);
// The firmware's error texts (codes 1-4); null for 0, 5-7 and outside.
const char *ErrorText(int code);

// PWM specification index 0-7: the Protocol ID text ("VR12.5"), the VID
// step in mV (5 or 10).
const char *SpecText(int index);
int VidStepMv(int index);
// The volts of a VID code: 0 for VID 0, else (vid - 1) x 5 mV + 0.25 V,
// doubled for a 10 mV specification.
double VidToVolts(int vid, int index);

// Power states 0-4 of SetPS, by the specification's VID step.
const char *PowerStateText(int state, bool tenMvStep);
// "Vendor ID(00)" ...; null for codes the table does not hold.
const char *RegisterName(int code);
// Vendor names of Vendor ID codes 10h-2Bh; null for the codes without.
const char *VendorName(int code);
// Status_1 bit texts (bits 0-7; 5 and 6 null) and Status_2's two bits.
const char *Status1Text(int bit);
const char *Status2Text(int bit);
// Capability bits 0-7 of register 06h.
const char *CapabilityText(int bit);
constexpr const char *kIccMaxCapability = "Icc_max for VR12.5 and beyond";
// SetWP: working point (bits 0-2), slew rate (bits 3-4), Alert# (bit 5).
const char *WorkingPointText(int point);
const char *SlewRateText(int code);
const char *AlertText(bool on);
// The slow slew selector's lowest set bit of bits 0-3: "Fast/2" ...
// "Fast/16"; null when none of them is set.
const char *SlowSelectorText(int value);

} // namespace SVIDTables
