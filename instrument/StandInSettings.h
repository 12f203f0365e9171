#pragma once

// Configuration of the stand-in: the simulated instruments and the
// misbehaviour switches.
//
// Settings text ("#" starts a comment; keys are case-insensitive):
//
//   [device]            one section per simulated instrument, in list order
//   model = 320         model number (default 320)
//   serial = SIM320-01  serial number text (default "SIM<model>-<nnnn>")
//   in-use = no         held by another program
//   usb = 3             connection type: 3 USB 3.0, 2 USB 2.0, 1 USB 1.1
//   family = 3          product line it answers enumeration on (1 to 3); a
//                       family-3 instrument also answers line 0
//   attached = yes
//   protocol = 1990, TestBus, 12, 20, testbus
//                       a protocol the device offers beside its model's list
//                       (after it, in the order given): the id as reported,
//                       its name, its line-bit position, the size of its
//                       configuration block and the bus form of its PA
//                       traffic (PaFrameRenderer); one line per protocol,
//                       as many as given (past 32 too)
//   probes = 1,3        probe codes of ports A, B, ... (information item 14;
//                       1-2 LA, 3 SD 3.0, 4 SD 4.0, 5 eMMC, 6 NAND, 0 none);
//                       by default an LA probe (1) on every pod
//   ddr-ok = yes        firmware block byte 88 bit 5: the DDR memory test passed
//   ref-clock = no      byte 88 bit 6: the instrument runs from the reference clock
//
//   [faults]
//   short-reads = no
//   invalid-firmware = no
//   firmware-second-half = no
//   unterminated-texts = no
//   no-triggered-bit = no
//   vanish-after = 0    the n-th device call makes its device vanish
//   firmware-read-failures = 0   the next n laReadFWInfo calls fail (return 0)
//   refuse-protocol = 0 paSelectProtocol and paSelectProtocolEx refuse this
//                       protocol id (as reported, 1620, or its base id, 620)
//                       on every instrument; 0: none
//
//   [traffic]           the traffic description, as standinSetTraffic takes
//   seed 7              it (TrafficDescription.h, PaTraffic.h); its lines
//   pa-testbus TB ...   are read whole, "#" comments and quotes as there
//
//   [log]
//   file = /tmp/calls.log   every entry-point call, as the call log has it,
//                       each input block followed by a line of its bytes in
//                       hexadecimal; the file is written as the calls come

#include "instrument/ModelCatalogue.h"

#include <cstdint>
#include <string>
#include <vector>

struct SimulatedDevice
{
    uint32_t model = 320;
    std::string serial;
    bool inUse = false;
    int32_t usbType = 3;
    uint32_t family = 3;
    bool attached = true;
    std::vector<ProtocolOffer> protocols;
    // Probe codes of ports 0 to 3; empty: an LA probe on every pod.
    std::vector<int32_t> probes;
    bool ddrOk = true;
    bool refClock = false;
    bool hasProbes = false;
};

struct StandInSettings
{
    std::vector<SimulatedDevice> devices;
    uint32_t faults = 0;
    int vanishAfter = 0;
    std::string traffic; // the [traffic] text, empty when there is none
    std::string logFile;
    int firmwareReadFailures = 0;
    uint32_t refusedProtocol = 0; // as reported (base ids plus 1000); 0: none

    // False with a message naming the line when the text is malformed.
    static bool Parse(const std::string &text, StandInSettings *out, std::string *error);
    // The environment variable form: a count, or "model[:serial[:state[:usb]]]"
    // entries separated by ",".
    static bool ParseDeviceList(const std::string &list, std::vector<SimulatedDevice> *out,
                                std::string *error);
    // What the environment asks for; `libraryFolder` is where the default
    // settings file is looked for. A malformed source leaves no devices.
    static StandInSettings FromEnvironment(const std::string &libraryFolder, std::string *error);

    static std::string DefaultSerial(uint32_t model, size_t position);
};
