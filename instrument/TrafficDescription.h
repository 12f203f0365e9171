#pragma once

// A small description of the channel traffic the stand-in's captures carry,
// so that decoders can be checked end to end against known content.
//
// One source per line, "#" starts a comment:
//
//   seed 42
//   counter CNT channels=0-7 every=4 start=0 step=1
//   clock   CLK channel=8 period=10 high=5 phase=0
//   uart    TX  channel=9 baud=1000000 data="Hi\x0d" bits=8 parity=none stop=1 gap=0-20
//   i2c     BUS scl=10 sda=11 rate=100000 address=0x50 write=0x01,0x02 read=0xAA
//   i2c     BUS scl=10 sda=11 rate=100000 frames="S A0 10 55 P; S F4 A5 Sr F5! P"
//   spi     S   sclk=12 mosi=13 miso=14 cs=15 rate=1000000 mode=0 mosi-data=0x9F miso-data=0xEF
//   random  N   channels=16-19 hold=8
//   trigger-in EXT pulses=1200-1300,40000-40010
//   can     BUS channel=20 line=L rate=500000 frames="D:123 11 22; X" gap=3-9
//   i2s     AUD sck=21 ws=22 sd=23 rate=2500000 bits=16 frames="1234 FEDC; 2345 EDCB"
//
// An i2c line carries either an address with write and read data or, with
// frames=, the frames of "pa-i2c" tokens bit for bit (S a start, or a
// repeated one inside a frame; Sr; P; HH acknowledged, HH! not, xN repeats)
// and "pa-smbus"'s PEC, sent as the CRC-8 of the frame's bytes so far (a
// wrong PEC is written as a plain byte).
// Counter and clock values are in samples; rates are in Hz. Serial sources
// start at `start=` samples, may repeat (`repeat=`) and leave random idle gaps
// of `gap=min-max` bit times between frames; the gaps and the random source
// depend only on the seed. Signals are named after their source: "TX",
// "BUS.SCL", "BUS.SDA", "S.SCLK", "S.MOSI", "S.MISO", "S.CS", "CNT" (the group).
// A "can" line (PaCANFramesLine.h) carries CAN frames of "pa-can" tokens on
// the wire of CAN L or CAN H; a "lin" line (PaLINFramesLine.h) LIN frames
// of "pa-lin" tokens; an "i2s" line (PaI2SFramesLine.h) the words of
// "pa-i2s" tokens on SCK, WS and SD. A "uart" line (PaUARTFramesLine.h) may add
// an Rx channel and carry "pa-uart" tokens on Tx and Rx. An spi line with
// frames= (PaSPIFramesLine.h) carries frames of "pa-spi" tokens, of
// word=1-32 bits, cs-high or without cs=. A "profibus" line
// (PaProfiBusFramesLine.h) carries PROFIBUS telegrams of "pa-profibus" tokens.
// A "usb11" line (PaUSB11FramesLine.h) carries USB 1.1 packets of
// "pa-usb11" tokens on D+ and D- (the signal NAME: both, D+ first). An
// "mdio" line (PaMDIOFramesLine.h) carries MDIO frames of "pa-mdio" tokens
// on MDC and MDIO (the signal NAME: both, MDC first).
// A "nand" line (PaNANDFramesLine.h) carries NAND flash cycles of "pa-nand"
// tokens on CLE, ALE, RE#, WE#, CE#, R/B#, DQS and the I/O lines (the
// signal NAME: all of them in that order).
// A "svid" line (PaSVIDFramesLine.h) carries SVID transactions of
// "pa-svid" tokens on SCLK and SDATA, with ALERT and AUX where it names
// them. An "sd" or "emmc" line (PaSDFramesLine.h) carries the commands,
// responses and data blocks of "pa-sd" / "pa-emmc" tokens on CLK, CMD and
// the data lines, bit for bit.
// them. An "sflash" line (PaSFlashFramesLine.h) carries serial NOR and SPI
// NAND flash transactions, one CS# window a frame, on SCLK, CS#, SIO0-7 and
// DQS:
//   sflash F sclk=0 cs=1 sio=2,3,4,5 rate=20000000 frames="03 a=001000 o=A5; 6B a=000000 d=8 o=11@4"
// An "lpc" line (PaLPCFramesLine.h) carries LPC cycles on LCLK, LFRAME#
// and LAD[3:0], with AUX where it names it.
// A "svi2" line (PaSVI2FramesLine.h) carries SVD packets on SVC and SVD
// and SVT packets on SVC and SVT, with AUX where it names it.
// A "usbpd" line (PaUSBPDFramesLine.h) carries USB PD packets of
// "pa-usbpd" tokens in BMC on its CC line (cc=). An "spmi" line
// (PaSPMIFramesLine.h) carries SPMI command sequences on SCLK and SDATA.
//
// "trigger-in" is the instrument's external trigger line, no channel of the
// capture: high over each pulse "from-to" (samples, from included, to not),
// the pulses in rising order and apart; each pulse's first sample is a
// rising edge. One such line at most.
//
// A "tune" line (and its "tune-fault" lines) draws the storage host of a
// bus timing tuning sweep: see TuningTraffic.h.
//
// Lines beginning with "pa-" describe what protocol-analyzer runs carry (bus
// frames, the stream's end, queue blocks, faults): see PaTraffic.h. Names are
// unique across both kinds of line. Each bus has one frame form, written by
// its renderer (PaI2CFrames, PaSPIFrames, PaTestBusFrames), e.g.
//   pa-i2c BUS rate=100000 frames="S A0 10 55 P; S A1! P; S F6 34 Sr F7 DA DB P"
//   pa-spi S rate=10000000 frames="F 41/00 42/FF; F 43/10"

#include "instrument/PaCANFramesLine.h"
#include "instrument/PaI2SFramesLine.h"
#include "instrument/PaUSB11FramesLine.h"
#include "instrument/PaProfiBusFramesLine.h"
#include "instrument/PaLINFramesLine.h"
#include "instrument/PaMDIOFramesLine.h"
#include "instrument/PaNANDFramesLine.h"
#include "instrument/PaUARTFramesLine.h"
#include "instrument/PaESPIFramesLine.h"
#include "instrument/PaSFlashFramesLine.h"
#include "instrument/PaSPIFramesLine.h"
#include "instrument/PaLPCFramesLine.h"
#include "instrument/PaSVI2FramesLine.h"
#include "instrument/PaSDFramesLine.h"
#include "instrument/PaSPMIFramesLine.h"
#include "instrument/PaSVIDFramesLine.h"
#include "instrument/PaTraffic.h"
#include "instrument/PaUSBPDFramesLine.h"
#include "instrument/TuningTraffic.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TrafficSource
{
    enum class Kind
    {
        Counter,
        Clock,
        Uart,
        I2c,
        Spi,
        Random,
        Can,
        I2s,
        Usb11,
        ProfiBus,
        Lin,
        Mdio,
        Espi,
        Svid,
        Nand,
        Sd,
        Emmc,
        Sflash,
        Svi2,
        Lpc,
        Usbpd,
        Spmi,
    };
    // Channel roles of the serial sources, in `channels` order.
    enum I2cRole
    {
        I2cScl,
        I2cSda
    };
    enum Usb11Role
    {
        Usb11Dp,
        Usb11Dn
    };
    enum SvidRole
    {
        SvidSclk,
        SvidSdata,
        SvidAlert,
        SvidAux
    };
    enum LpcRole
    {
        LpcLclk,
        LpcLframe,
        LpcLad0,
        LpcAux = 6
    };
    enum Svi2Role
    {
        Svi2Svc,
        Svi2Svd,
        Svi2Svt,
        Svi2Aux
    };
    enum MdioRole
    {
        MdioMdc,
        MdioData
    };
    enum SpiRole
    {
        SpiSclk,
        SpiMosi,
        SpiMiso,
        SpiCs
    };

    Kind kind = Kind::Counter;
    std::string name;
    std::vector<int> channels; // -1 for an unused optional role
    uint64_t every = 1;        // counter: samples per step; random: samples a level holds
    uint64_t counterStart = 0;
    uint64_t step = 1;
    uint64_t period = 2; // clock, in samples
    uint64_t high = 1;
    uint64_t phase = 0;
    uint64_t bitRate = 0; // baud or bus clock, Hz
    int dataBits = 8;
    char parity = 'n'; // 'n', 'e', 'o', 'm' (mark) or 's' (space)
    int stopBits = 1;   // UART: stop bits, a half one counted whole
    int stopHalves = 2; // UART: stop bits in half bit times
    bool idleLow = false;
    std::string uartFramesText; // UART frames= as given
    std::vector<std::vector<PaUARTLineChar>> uartFrames;
    int address = -1;
    int spiMode = 0;
    std::vector<uint8_t> data;     // UART bytes, I2C write data, SPI MOSI bytes
    std::vector<uint8_t> readData; // I2C read data, SPI MISO bytes
    std::vector<PaFrame> frames;   // I2C frames of bus tokens (frames=)
    uint64_t start = 0;            // first sample of a serial source
    uint64_t gapMin = 0;           // idle bit times between frames
    uint64_t gapMax = 0;
    int repeat = 1;
    bool canHigh = false; // CAN: the CAN H line (dominant high)
    std::vector<PaCANLineFrame> canFrames;
    int i2sBits = 16; // I2S: channels SCK, WS, SD
    std::vector<PaI2SLineFrame> i2sFrames;
    bool usbLowSpeed = false; // USB 1.1: 1.5 Mbit/s, J with D- high
    std::vector<PaUSB11LineSegment> usbSegments;
    std::vector<PaProfiBusLineTelegram> profibusTelegrams;
    bool linEnhanced = true; // LIN: the checksum model of the frames
    std::vector<PaLINLineFrame> linFrames;
    PaSPILine spiLine; // SPI: frames=, word=, cs-high
    uint64_t mdioPreamble = PaMDIOFramesLine::kDefaultPreamble; // MDIO: pre=
    std::vector<PaMDIOLineFrame> mdioFrames;
    int espiIo = 1;    // eSPI: channels SCLK, CS#, I/O 0-3, Alert (PaESPIFramesLine.h)
    std::vector<PaESPILineFrame> espiFrames;
    std::vector<PaSVIDLineFrame> svidFrames;
    PaNANDLine nandLine; // NAND: channels by PaNANDLine::Role
    // SD and eMMC: roles PaSDFramesLine::Role, width=, ddr=, hs400=.
    PaSDFramesLine::Wire sdWire;
    std::vector<PaSDLineItem> sdItems;
    PaSFlashLine sflashLine; // serial flash: SCLK, CS#, SIO0-7, DQS (PaSFlashFramesLine.h)
    std::vector<PaSVI2LineFrame> svi2Frames;
    std::vector<PaLPCLineFrame> lpcFrames;
    bool lpcRising = true;
    std::vector<PaUSBPDLineFrame> usbpdFrames; // USB PD: channel CC
    std::vector<PaSPMILineFrame> spmiFrames;   // SPMI: channels SCLK, SDATA
};

// The external trigger line: its name and its high pulses [from, to).
struct TriggerInputLine
{
    std::string name;
    std::vector<std::pair<uint64_t, uint64_t>> pulses;

    // The first rising edge at or after `from`; false when none comes.
    bool FirstRise(uint64_t from, uint64_t *at) const;
};

struct TrafficDescription
{
    static constexpr int kMaxChannels = 128;

    uint64_t seed = 0;
    std::vector<TrafficSource> sources;
    PaTraffic pa;
    TuningTraffic tune; // the storage host of a tuning capture ("tune")
    bool hasTriggerInput = false;
    TriggerInputLine triggerInput;

    // False with a message naming the line when the text is malformed or two
    // sources share a channel.
    static bool Parse(const std::string &text, TrafficDescription *out, std::string *error);

    // Channels of a named signal (see above); empty when there is none.
    std::vector<int> ChannelsOf(const std::string &signal) const;
};
