#include "instrument/TrafficDescription.h"

#include "instrument/PaI2CFrames.h"
#include "instrument/PaSMBusFrames.h"

#include "instrument/TrafficTokens.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

using TrafficTokens::Number;
using TrafficTokens::Range;
using TrafficTokens::Tokens;
using LineError = TrafficLineError;

int Channel(const std::string &text)
{
    return static_cast<int>(Number(text, TrafficDescription::kMaxChannels - 1));
}

// "0-7", "0,2,4" or a mix of both.
std::vector<int> Channels(const std::string &text)
{
    std::vector<int> channels;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        uint64_t low = 0;
        uint64_t high = 0;
        Range(part, &low, &high);
        if (high >= TrafficDescription::kMaxChannels)
            throw LineError("channel out of range in \"" + text + "\"");
        for (uint64_t c = low; c <= high; ++c)
            channels.push_back(static_cast<int>(c));
    }
    if (channels.empty())
        throw LineError("no channels");
    return channels;
}

// A quoted text with \\, \" and \xNN escapes, or a list of byte values.
std::vector<uint8_t> Bytes(const std::string &text)
{
    std::vector<uint8_t> bytes;
    if (!text.empty() && text.front() == '"') {
        if (text.size() < 2 || text.back() != '"')
            throw LineError("bad text " + text);
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            char c = text[i];
            if (c == '\\' && i + 2 < text.size()) {
                const char e = text[++i];
                if (e == 'x' && i + 2 < text.size() - 1) {
                    bytes.push_back(static_cast<uint8_t>(Number("0x" + text.substr(i + 1, 2), 255)));
                    i += 2;
                    continue;
                }
                c = e == 'n' ? '\n' : e == 'r' ? '\r' : e;
            }
            bytes.push_back(static_cast<uint8_t>(c));
        }
        return bytes;
    }
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        bytes.push_back(static_cast<uint8_t>(Number(part, 255)));
    return bytes;
}

TrafficSource::Kind KindOf(const std::string &word)
{
    static const std::map<std::string, TrafficSource::Kind> kinds = {
        {"counter", TrafficSource::Kind::Counter}, {"clock", TrafficSource::Kind::Clock},
        {"uart", TrafficSource::Kind::Uart},       {"i2c", TrafficSource::Kind::I2c},
        {"spi", TrafficSource::Kind::Spi},         {"random", TrafficSource::Kind::Random},
        {"can", TrafficSource::Kind::Can},         {"i2s", TrafficSource::Kind::I2s},
        {"profibus", TrafficSource::Kind::ProfiBus}, {"lin", TrafficSource::Kind::Lin},
        {"usb11", TrafficSource::Kind::Usb11},     {"mdio", TrafficSource::Kind::Mdio},
        {"espi", TrafficSource::Kind::Espi},
        {"svid", TrafficSource::Kind::Svid},
        {"nand", TrafficSource::Kind::Nand},
        {"sd", TrafficSource::Kind::Sd},           {"emmc", TrafficSource::Kind::Emmc},
        {"sflash", TrafficSource::Kind::Sflash},
        {"svi2", TrafficSource::Kind::Svi2},       {"lpc", TrafficSource::Kind::Lpc},
        {"usbpd", TrafficSource::Kind::Usbpd},
        {"spmi", TrafficSource::Kind::Spmi},
    };
    const auto found = kinds.find(word);
    if (found == kinds.end())
        throw LineError("unknown source \"" + word + "\"");
    return found->second;
}

// The bus sources: they take start=, gap= and repeat=.
bool SerialBusKind(TrafficSource::Kind kind)
{
    using Kind = TrafficSource::Kind;
    return kind == Kind::Uart || kind == Kind::I2c || kind == Kind::Spi || kind == Kind::Can || kind == Kind::I2s ||
           kind == Kind::ProfiBus || kind == Kind::Lin || kind == Kind::Usb11 || kind == Kind::Mdio ||
           kind == Kind::Espi || kind == Kind::Svid || kind == Kind::Nand || kind == Kind::Sd || kind == Kind::Emmc ||
           kind == Kind::Sflash || kind == Kind::Svi2 || kind == Kind::Lpc || kind == Kind::Usbpd ||
           kind == Kind::Spmi;
}

// The buses on one line: channel=.
bool SingleLineBusKind(TrafficSource::Kind kind)
{
    using Kind = TrafficSource::Kind;
    return kind == Kind::Uart || kind == Kind::Can || kind == Kind::ProfiBus || kind == Kind::Lin;
}

// The buses whose bit rate is rate= (UART's is baud=, USB's its speed=).
bool RateKeyBusKind(TrafficSource::Kind kind)
{
    using Kind = TrafficSource::Kind;
    return SerialBusKind(kind) && kind != Kind::Uart && kind != Kind::Usb11;
}

void SetKey(TrafficSource &s, const std::string &key, const std::string &value)
{
    using Kind = TrafficSource::Kind;
    const bool serial = SerialBusKind(s.kind);
    const auto role = [&](size_t index) {
        if (s.channels.size() <= index)
            s.channels.resize(index + 1, -1);
        s.channels[index] = Channel(value);
    };
    if ((s.kind == Kind::Counter || s.kind == Kind::Random) && key == "channels") {
        s.channels = Channels(value);
    } else if ((s.kind == Kind::Clock || SingleLineBusKind(s.kind)) && key == "channel") {
        role(0);
    } else if (s.kind == Kind::Counter && key == "every") {
        s.every = Number(value);
    } else if (s.kind == Kind::Counter && key == "start") {
        s.counterStart = Number(value);
    } else if (s.kind == Kind::Counter && key == "step") {
        s.step = Number(value);
    } else if (s.kind == Kind::Random && key == "hold") {
        s.every = Number(value);
    } else if (s.kind == Kind::Clock && key == "period") {
        s.period = Number(value);
        s.high = s.period / 2;
    } else if (s.kind == Kind::Clock && key == "high") {
        s.high = Number(value);
    } else if (s.kind == Kind::Clock && key == "phase") {
        s.phase = Number(value);
    } else if (s.kind == Kind::Uart && key == "baud") {
        s.bitRate = Number(value);
    } else if (RateKeyBusKind(s.kind) && key == "rate") {
        s.bitRate = Number(value);
    } else if (s.kind == Kind::Uart && key == "bits") {
        s.dataBits = static_cast<int>(Number(value, 16));
        if (s.dataBits < 4)
            throw LineError("UART data bits must be 4 to 16");
    } else if (s.kind == Kind::Uart && key == "parity") {
        if (value != "none" && value != "even" && value != "odd" && value != "mark" && value != "space")
            throw LineError("parity must be none, even, odd, mark or space");
        s.parity = value[0];
    } else if (s.kind == Kind::Uart && key == "stop") {
        s.stopHalves = PaUARTFramesLine::StopHalves(value);
        if (s.stopHalves == 0)
            throw LineError("stop bits must be 1, 1.5, 2, ... 4.5");
        s.stopBits = (s.stopHalves + 1) / 2;
    } else if (s.kind == Kind::Uart && key == "rx") {
        role(1);
    } else if (s.kind == Kind::Uart && key == "idle") {
        if (value != "high" && value != "low")
            throw LineError("idle must be high or low");
        s.idleLow = value == "low";
    } else if (s.kind == Kind::Uart && key == "frames") {
        s.uartFramesText = value;
    } else if ((s.kind == Kind::Uart && key == "data") || (s.kind == Kind::I2c && key == "write") ||
               (s.kind == Kind::Spi && (key == "mosi-data" || key == "data"))) {
        s.data = Bytes(value);
    } else if ((s.kind == Kind::I2c && key == "read") || (s.kind == Kind::Spi && key == "miso-data")) {
        s.readData = Bytes(value);
    } else if (s.kind == Kind::I2c && key == "scl") {
        role(TrafficSource::I2cScl);
    } else if (s.kind == Kind::I2c && key == "sda") {
        role(TrafficSource::I2cSda);
    } else if (s.kind == Kind::I2c && key == "frames") {
        // SMBus's tokens: I2C's and "PEC", sent as the CRC-8 so far.
        struct LineTokens : PaSMBusFrames
        {
            LineTokens() : PaSMBusFrames(false) {}
            const char *Bus() const override { return "i2c"; }
        };
        static const LineTokens i2cTokens;
        s.frames = PaFramesOf(value, i2cTokens);
        for (PaFrame &frame : s.frames)
            frame.tokens = PaSMBusFrames::WithPecBytes(frame.tokens);
    } else if (s.kind == Kind::I2c && key == "address") {
        s.address = static_cast<int>(Number(value, 0x7f));
    } else if (s.kind == Kind::Spi && key == "sclk") {
        role(TrafficSource::SpiSclk);
    } else if (s.kind == Kind::Spi && key == "mosi") {
        role(TrafficSource::SpiMosi);
    } else if (s.kind == Kind::Spi && key == "miso") {
        role(TrafficSource::SpiMiso);
    } else if (s.kind == Kind::Spi && key == "cs") {
        role(TrafficSource::SpiCs);
    } else if (s.kind == Kind::Spi && PaSPILine::TakesKey(key)) {
        s.spiLine.SetKey(key, value);
    } else if (s.kind == Kind::Spi && key == "mode") {
        s.spiMode = static_cast<int>(Number(value, 3));
    } else if (s.kind == Kind::Can && key == "line") {
        if (value != "L" && value != "H")
            throw LineError("line must be L or H");
        s.canHigh = value == "H";
    } else if (s.kind == Kind::Can && key == "frames") {
        std::string why;
        if (!PaCANFramesLine::ParseFrames(value, &s.canFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::I2s && (key == "sck" || key == "ws" || key == "sd")) {
        role(key == "sck" ? 0 : key == "ws" ? 1 : 2);
    } else if (s.kind == Kind::I2s && key == "bits") {
        s.i2sBits = static_cast<int>(Number(value, 32));
        if (s.i2sBits < 1)
            throw LineError("I2S word bits must be 1 to 32");
    } else if (s.kind == Kind::I2s && key == "frames") {
        std::string why;
        if (!PaI2SFramesLine::ParseFrames(value, &s.i2sFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Usb11 && (key == "dp" || key == "dn")) {
        role(key == "dp" ? TrafficSource::Usb11Dp : TrafficSource::Usb11Dn);
    } else if (s.kind == Kind::Usb11 && key == "speed") {
        if (value != "full" && value != "low")
            throw LineError("speed must be full or low");
        s.usbLowSpeed = value == "low";
    } else if (s.kind == Kind::Usb11 && key == "frames") {
        std::string why;
        if (!PaUSB11FramesLine::ParseFrames(value, &s.usbSegments, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Mdio && (key == "mdc" || key == "mdio")) {
        role(key == "mdc" ? TrafficSource::MdioMdc : TrafficSource::MdioData);
    } else if (s.kind == Kind::Mdio && key == "pre") {
        s.mdioPreamble = Number(value, PaMDIOFramesLine::kMaxPreamble);
    } else if (s.kind == Kind::Mdio && key == "frames") {
        std::string why;
        if (!PaMDIOFramesLine::ParseFrames(value, &s.mdioFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Nand && (key == "cle" || key == "ale" || key == "re" || key == "we" || key == "ce" ||
                                        key == "rb" || key == "dqs")) {
        static const char *const roles[] = {"cle", "ale", "re", "we", "ce", "rb", "dqs"};
        role(size_t(std::find(std::begin(roles), std::end(roles), key) - std::begin(roles)));
    } else if (s.kind == Kind::Nand && key == "io") {
        const std::vector<int> io = Channels(value);
        if (io.size() > 16)
            throw LineError("io= takes 8 or 16 lines");
        s.channels.resize(PaNANDLine::Io0, -1);
        s.channels.insert(s.channels.end(), io.begin(), io.end());
    } else if (s.kind == Kind::Nand && PaNANDLine::TakesKey(key)) {
        s.nandLine.SetKey(key, value);
    } else if (s.kind == Kind::Svid && (key == "sclk" || key == "sdata" || key == "alert" || key == "aux")) {
        role(key == "sclk"    ? TrafficSource::SvidSclk
             : key == "sdata" ? TrafficSource::SvidSdata
             : key == "alert" ? TrafficSource::SvidAlert
                              : TrafficSource::SvidAux);
    } else if (s.kind == Kind::Svid && key == "frames") {
        std::string why;
        if (!PaSVIDFramesLine::ParseFrames(value, &s.svidFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Svi2 && (key == "svc" || key == "svd" || key == "svt" || key == "aux")) {
        role(key == "svc"   ? TrafficSource::Svi2Svc
             : key == "svd" ? TrafficSource::Svi2Svd
             : key == "svt" ? TrafficSource::Svi2Svt
                            : TrafficSource::Svi2Aux);
    } else if (s.kind == Kind::Lpc && (key == "lclk" || key == "lframe" || key == "aux")) {
        role(key == "lclk" ? TrafficSource::LpcLclk : key == "lframe" ? TrafficSource::LpcLframe : TrafficSource::LpcAux);
    } else if (s.kind == Kind::Lpc && key == "lad") {
        const std::vector<int> lad = Channels(value);
        if (lad.size() != 4)
            throw LineError("lad names four channels, LAD[0] first");
        if (s.channels.size() < TrafficSource::LpcAux)
            s.channels.resize(TrafficSource::LpcAux, -1);
        for (size_t k = 0; k < 4; ++k)
            s.channels[TrafficSource::LpcLad0 + k] = lad[k];
    } else if (s.kind == Kind::Lpc && key == "edge") {
        if (value != "rising" && value != "falling")
            throw LineError("edge must be rising or falling");
        s.lpcRising = value == "rising";
    } else if (s.kind == Kind::Lpc && key == "frames") {
        std::string why;
        if (!PaLPCFramesLine::ParseFrames(value, &s.lpcFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Svi2 && key == "frames") {
        std::string why;
        if (!PaSVI2FramesLine::ParseFrames(value, &s.svi2Frames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Spmi && (key == "sclk" || key == "sdata")) {
        role(key == "sclk" ? 0 : 1);
    } else if (s.kind == Kind::Spmi && key == "frames") {
        std::string why;
        if (!PaSPMIFramesLine::ParseFrames(value, &s.spmiFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Usbpd && key == "cc") {
        role(0);
    } else if (s.kind == Kind::Usbpd && key == "frames") {
        std::string why;
        if (!PaUSBPDFramesLine::ParseFrames(value, &s.usbpdFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if ((s.kind == Kind::Sd || s.kind == Kind::Emmc) &&
               (key == "clk" || key == "cmd" || key == "aux" || (s.kind == Kind::Emmc && key == "ds"))) {
        role(key == "clk"   ? PaSDFramesLine::Clk
             : key == "cmd" ? PaSDFramesLine::Cmd
             : key == "aux" ? PaSDFramesLine::Aux
                            : PaSDFramesLine::Ds);
    } else if ((s.kind == Kind::Sd || s.kind == Kind::Emmc) && key == "dat") {
        const std::vector<int> lines = Channels(value);
        if (lines.size() > 8)
            throw LineError("dat takes 1 to 8 channels, DAT0 first");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (s.channels.size() <= PaSDFramesLine::Dat0 + i)
                s.channels.resize(PaSDFramesLine::Dat0 + i + 1, -1);
            s.channels[PaSDFramesLine::Dat0 + i] = lines[i];
        }
    } else if ((s.kind == Kind::Sd || s.kind == Kind::Emmc) && key == "width") {
        s.sdWire.width = static_cast<int>(Number(value, 8));
        if (s.sdWire.width != 1 && s.sdWire.width != 4 && s.sdWire.width != 8)
            throw LineError("width must be 1, 4 or 8");
    } else if ((s.kind == Kind::Sd || s.kind == Kind::Emmc) && key == "ddr") {
        s.sdWire.ddr = Number(value, 1) != 0;
    } else if (s.kind == Kind::Emmc && key == "hs400") {
        s.sdWire.hs400 = Number(value, 1) != 0;
    } else if ((s.kind == Kind::Sd || s.kind == Kind::Emmc) && key == "frames") {
        std::string why;
        s.sdWire.emmc = s.kind == Kind::Emmc;
        if (!PaSDFramesLine::ParseFrames(value, s.kind == Kind::Emmc, &s.sdItems, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::ProfiBus && key == "frames") {
        std::string why;
        if (!PaProfiBusFramesLine::ParseTelegrams(value, &s.profibusTelegrams, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Lin && key == "frames") {
        std::string why;
        if (!PaLINFramesLine::ParseFrames(value, &s.linFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Lin && key == "checksum") {
        if (value != "enhanced" && value != "classic")
            throw LineError("checksum must be enhanced or classic");
        s.linEnhanced = value == "enhanced";
    } else if (s.kind == Kind::Espi && (key == "sclk" || key == "cs" || key == "alert" ||
                                        (key.size() == 3 && key.compare(0, 2, "io") == 0 && key[2] >= '0' &&
                                         key[2] <= '3'))) {
        role(key == "sclk" ? 0 : key == "cs" ? 1 : key == "alert" ? 6 : size_t(2 + (key[2] - '0')));
    } else if (s.kind == Kind::Espi && key == "io") {
        if (value != "1" && value != "2" && value != "4")
            throw LineError("io must be 1, 2 or 4");
        s.espiIo = int(Number(value));
    } else if (s.kind == Kind::Espi && key == "frames") {
        std::string why;
        if (!PaESPIFramesLine::ParseFrames(value, &s.espiFrames, &why))
            throw LineError(s.name + ": " + why);
    } else if (s.kind == Kind::Sflash && PaSFlashLine::TakesKey(key)) {
        s.sflashLine.SetKey(key, value, s.channels);
    } else if (serial && key == "start") {
        s.start = Number(value);
    } else if (serial && key == "gap") {
        Range(value, &s.gapMin, &s.gapMax);
    } else if (serial && key == "repeat") {
        s.repeat = static_cast<int>(Number(value, 1000000));
    } else {
        throw LineError("unknown key \"" + key + "\"");
    }
}

void Check(TrafficSource &s)
{
    using Kind = TrafficSource::Kind;
    const auto need = [&](bool ok, const char *what) {
        if (!ok)
            throw LineError(s.name + ": " + what);
    };
    const auto has = [&](size_t role) { return s.channels.size() > role && s.channels[role] >= 0; };
    switch (s.kind) {
    case Kind::Counter:
    case Kind::Random:
        need(!s.channels.empty(), "channels missing");
        need(s.every > 0, "every/hold must be at least 1");
        break;
    case Kind::Clock:
        need(has(0), "channel missing");
        need(s.period >= 2 && s.high > 0 && s.high < s.period, "period must be 2 or more, high inside it");
        break;
    case Kind::Uart:
        need(has(0), "channel missing");
        need(s.bitRate > 0, "baud missing");
        need(!s.data.empty() || !s.uartFramesText.empty(), "data missing");
        need(s.data.empty() || s.uartFramesText.empty(), "data or frames, not both");
        if (!s.uartFramesText.empty()) {
            // Read once the data bits are known, whatever the key order.
            std::string why;
            if (!PaUARTFramesLine::ParseFrames(s.uartFramesText, s.dataBits, &s.uartFrames, &why))
                throw LineError(s.name + ": " + why);
        }
        break;
    case Kind::I2c:
        need(has(TrafficSource::I2cScl) && has(TrafficSource::I2cSda), "scl and sda needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.frames.empty() || s.address >= 0, "address missing");
        need(!s.frames.empty() || !s.data.empty() || !s.readData.empty(), "write or read data needed");
        need(s.frames.empty() || (s.data.empty() && s.readData.empty()), "frames or write and read data, not both");
        break;
    case Kind::Can:
        need(has(0), "channel missing");
        need(s.bitRate > 0, "rate missing");
        need(!s.canFrames.empty(), "frames missing");
        break;
    case Kind::I2s:
        need(has(0) && has(1) && has(2), "sck, ws and sd needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.i2sFrames.empty(), "frames missing");
        break;
    case Kind::Usb11:
        need(has(TrafficSource::Usb11Dp) && has(TrafficSource::Usb11Dn), "dp and dn needed");
        need(!s.usbSegments.empty(), "frames missing");
        break;
    case Kind::Mdio:
        need(has(TrafficSource::MdioMdc) && has(TrafficSource::MdioData), "mdc and mdio needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.mdioFrames.empty(), "frames missing");
        break;
    case Kind::Nand: {
        for (size_t r = 0; r < size_t(PaNANDLine::Dqs); ++r)
            need(has(r), "cle, ale, re, we, ce and rb needed");
        need(s.bitRate > 0, "rate missing");
        const size_t io = s.channels.size() > size_t(PaNANDLine::Io0) ? s.channels.size() - PaNANDLine::Io0 : 0;
        s.nandLine.Check(io, has(PaNANDLine::Dqs));
        break;
    }
    case Kind::Svid:
        need(has(TrafficSource::SvidSclk) && has(TrafficSource::SvidSdata), "sclk and sdata needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.svidFrames.empty(), "frames missing");
        break;
    case Kind::Sd:
    case Kind::Emmc: {
        need(has(PaSDFramesLine::Clk) && has(PaSDFramesLine::Cmd), "clk and cmd needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.sdItems.empty(), "frames missing");
        const int width = s.sdWire.hs400 ? 8 : s.sdWire.width;
        for (int line = 0; line < width; ++line)
            need(has(size_t(PaSDFramesLine::Dat0 + line)), "dat needs a channel for each of the width's lines");
        break;
    }
    case Kind::Lpc:
        need(has(TrafficSource::LpcLclk) && has(TrafficSource::LpcLframe) && has(TrafficSource::LpcLad0),
             "lclk, lframe and lad needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.lpcFrames.empty(), "frames missing");
        break;
    case Kind::Svi2:
        need(has(TrafficSource::Svi2Svc) && has(TrafficSource::Svi2Svd), "svc and svd needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.svi2Frames.empty(), "frames missing");
        for (const PaSVI2LineFrame &frame : s.svi2Frames)
            need(!frame.svt || has(TrafficSource::Svi2Svt), "svt packets need svt");
        break;
    case Kind::Spmi:
        need(has(0) && has(1), "sclk and sdata needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.spmiFrames.empty(), "frames missing");
        break;
    case Kind::Usbpd:
        need(has(0), "cc missing");
        need(s.bitRate > 0, "rate missing");
        need(!s.usbpdFrames.empty(), "frames missing");
        break;
    case Kind::ProfiBus:
        need(has(0), "channel missing");
        need(s.bitRate > 0, "rate missing");
        need(!s.profibusTelegrams.empty(), "frames missing");
        break;
    case Kind::Lin:
        need(has(0), "channel missing");
        need(s.bitRate > 0, "rate missing");
        need(!s.linFrames.empty(), "frames missing");
        break;
    case Kind::Espi:
        need(has(0) && has(1) && has(2), "sclk, cs and io0 needed");
        need(s.espiIo == 1 || has(3), "io1 needed");
        need(s.espiIo < 4 || (has(4) && has(5)), "io2 and io3 needed for io=4");
        need(s.bitRate > 0, "rate missing");
        need(!s.espiFrames.empty(), "frames missing");
        break;
    case Kind::Sflash:
        need(has(PaSFlashFramesLine::kSclk) && has(PaSFlashFramesLine::kCs) && has(PaSFlashFramesLine::kSio0),
             "sclk, cs and sio needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.sflashLine.frames.empty(), "frames missing");
        for (int k = 0; k < s.sflashLine.LinesUsed(); ++k)
            need(has(size_t(PaSFlashFramesLine::kSio0 + k)), "the frames drive more SIO lines than sio= names");
        break;
    case Kind::Spi:
        need(has(TrafficSource::SpiSclk) && has(TrafficSource::SpiMosi), "sclk and mosi needed");
        need(s.bitRate > 0, "rate missing");
        need(!s.data.empty() || !s.spiLine.frames.empty(), "mosi-data missing");
        need(s.data.empty() || s.spiLine.frames.empty(), "frames or mosi-data, not both");
        need(s.readData.empty() || s.readData.size() == s.data.size(), "miso-data must match mosi-data");
        s.spiLine.Check();
        break;
    }
    need(s.repeat >= 1, "repeat must be at least 1");
}

// "trigger-in NAME pulses=a-b,c-d": rising order, each pulse at least one
// sample long and starting after the one before has ended.
TriggerInputLine TriggerInput(const std::vector<std::string> &tokens)
{
    if (tokens.size() < 2 || tokens[1].find('=') != std::string::npos)
        throw LineError("a source needs a kind and a name");
    TriggerInputLine line;
    line.name = tokens[1];
    bool havePulses = false;
    for (size_t i = 2; i < tokens.size(); ++i) {
        const size_t equals = tokens[i].find('=');
        if (equals == std::string::npos || tokens[i].substr(0, equals) != "pulses")
            throw LineError("trigger-in takes only pulses=from-to,...");
        std::stringstream stream(tokens[i].substr(equals + 1));
        std::string part;
        while (std::getline(stream, part, ',')) {
            uint64_t from = 0;
            uint64_t to = 0;
            if (part.find('-') == std::string::npos)
                throw LineError("a pulse is from-to, got \"" + part + "\"");
            Range(part, &from, &to);
            if (to <= from)
                throw LineError("the pulse \"" + part + "\" ends before it starts");
            if (!line.pulses.empty() && from <= line.pulses.back().second)
                throw LineError("pulse \"" + part + "\" does not come after the one before");
            line.pulses.emplace_back(from, to);
        }
        havePulses = true;
    }
    if (!havePulses)
        throw LineError(line.name + ": pulses missing");
    return line;
}

} // namespace

bool TriggerInputLine::FirstRise(uint64_t from, uint64_t *at) const
{
    for (const auto &pulse : pulses) {
        if (pulse.first >= from) {
            *at = pulse.first;
            return true;
        }
    }
    return false;
}

bool TrafficDescription::Parse(const std::string &text, TrafficDescription *out, std::string *error)
{
    TrafficDescription description;
    std::set<int> used;
    std::set<std::string> names;
    std::istringstream stream(text);
    std::string line;
    int lineNumber = 0;
    size_t paSources = 0;
    try {
        while (std::getline(stream, line)) {
            ++lineNumber;
            const std::vector<std::string> tokens = Tokens(line);
            if (tokens.empty())
                continue;
            if (tokens[0] == "seed") {
                if (tokens.size() != 2)
                    throw LineError("seed takes one number");
                description.seed = Number(tokens[1]);
                continue;
            }
            if (PaTraffic::IsPaLine(tokens[0])) {
                std::string why;
                if (!description.pa.ParseLine(tokens, &why))
                    throw LineError(why);
                if (tokens.size() > 1 && description.pa.sources.size() > paSources) {
                    if (!names.insert(tokens[1]).second)
                        throw LineError("name \"" + tokens[1] + "\" used twice");
                    paSources = description.pa.sources.size();
                }
                continue;
            }
            if (TuningTraffic::IsTuneLine(tokens[0])) {
                std::string why;
                if (!description.tune.ParseLine(tokens, &why))
                    throw LineError(why);
                continue;
            }
            if (tokens[0] == "trigger-in") {
                if (description.hasTriggerInput)
                    throw LineError("only one trigger-in line");
                description.triggerInput = TriggerInput(tokens);
                description.hasTriggerInput = true;
                if (!names.insert(description.triggerInput.name).second)
                    throw LineError("name \"" + description.triggerInput.name + "\" used twice");
                continue;
            }
            if (tokens.size() < 2 || tokens[1].find('=') != std::string::npos)
                throw LineError("a source needs a kind and a name");
            TrafficSource source;
            source.kind = KindOf(tokens[0]);
            source.name = tokens[1];
            if (!names.insert(source.name).second)
                throw LineError("name \"" + source.name + "\" used twice");
            for (size_t i = 2; i < tokens.size(); ++i) {
                const size_t equals = tokens[i].find('=');
                if (equals == std::string::npos && source.kind == TrafficSource::Kind::Spi &&
                    PaSPILine::TakesKey(tokens[i])) {
                    SetKey(source, tokens[i], std::string());
                    continue;
                }
                if (equals == std::string::npos && source.kind == TrafficSource::Kind::Nand &&
                    PaNANDLine::TakesKey(tokens[i])) {
                    SetKey(source, tokens[i], std::string());
                    continue;
                }
                if (equals == std::string::npos || equals == 0)
                    throw LineError("expected key=value, got \"" + tokens[i] + "\"");
                SetKey(source, tokens[i].substr(0, equals), tokens[i].substr(equals + 1));
            }
            Check(source);
            for (int channel : source.channels) {
                if (channel >= 0 && !used.insert(channel).second)
                    throw LineError("channel " + std::to_string(channel) + " used twice");
            }
            description.sources.push_back(source);
        }
    } catch (const LineError &e) {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + e.text;
        return false;
    }
    if (out)
        *out = description;
    return true;
}

std::vector<int> TrafficDescription::ChannelsOf(const std::string &signal) const
{
    static const char *const i2cRoles[] = {"SCL", "SDA"};
    static const char *const spiRoles[] = {"SCLK", "MOSI", "MISO", "CS"};
    for (const TrafficSource &s : sources) {
        if (signal == s.name && s.kind != TrafficSource::Kind::I2c && s.kind != TrafficSource::Kind::Spi)
            return s.channels;
        const bool i2c = s.kind == TrafficSource::Kind::I2c;
        if (!i2c && s.kind != TrafficSource::Kind::Spi)
            continue;
        const size_t roles = i2c ? 2 : 4;
        for (size_t r = 0; r < roles && r < s.channels.size(); ++r) {
            const std::string role = s.name + "." + (i2c ? i2cRoles[r] : spiRoles[r]);
            if (signal == role && s.channels[r] >= 0)
                return {s.channels[r]};
        }
    }
    return {};
}
