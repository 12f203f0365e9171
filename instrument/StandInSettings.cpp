#include "instrument/StandInSettings.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/StandInControl.h"
#include "instrument/TrafficDescription.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string &text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ParseInt(const std::string &text, long long minimum, long long maximum, long long *value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (!end || *end != '\0' || parsed < minimum || parsed > maximum)
        return false;
    *value = parsed;
    return true;
}

bool ParseBool(const std::string &text, bool *value)
{
    const std::string t = Lower(text);
    if (t == "yes" || t == "true" || t == "on" || t == "1") {
        *value = true;
        return true;
    }
    if (t == "no" || t == "false" || t == "off" || t == "0") {
        *value = false;
        return true;
    }
    return false;
}

bool ParseUsb(const std::string &text, int32_t *value)
{
    std::string t = Lower(text);
    if (t.compare(0, 3, "usb") == 0)
        t = t.substr(3);
    long long number = 0;
    if (!ParseInt(t, 0, 3, &number))
        return false;
    *value = static_cast<int32_t>(number);
    return true;
}

std::vector<std::string> Split(const std::string &text, char separator);

// "id, name, line bit, configuration size, bus form"; the last three may be
// left out.
bool ParseProtocol(const std::string &value, ProtocolOffer *offer)
{
    const std::vector<std::string> fields = Split(value, ',');
    long long id = 0;
    long long lineBit = 0;
    long long configSize = 0;
    if (fields.size() < 2 || fields.size() > 5 || !ParseInt(fields[0], 1, 0x7fffffff, &id) || fields[1].empty() ||
        fields[1].size() > 15)
        return false;
    if (fields.size() > 2 && !ParseInt(fields[2], 0, 32, &lineBit))
        return false;
    if (fields.size() > 3 && !ParseInt(fields[3], 0, 1 << 20, &configSize))
        return false;
    if (fields.size() > 4 && !PaFrameRenderers::Find(Lower(fields[4])))
        return false;
    if (fields.size() > 4)
        offer->bus = Lower(fields[4]);
    offer->id = static_cast<uint32_t>(id);
    offer->name = fields[1];
    offer->lineBit = static_cast<int32_t>(lineBit);
    offer->configSize = static_cast<int32_t>(configSize);
    return true;
}

bool SetDeviceKey(SimulatedDevice &device, const std::string &key, const std::string &value)
{
    long long number = 0;
    if (key == "model") {
        if (!ParseInt(value, 1, 0x7fffffff, &number))
            return false;
        device.model = static_cast<uint32_t>(number);
        return true;
    }
    if (key == "serial") {
        device.serial = value;
        return true;
    }
    if (key == "in-use")
        return ParseBool(value, &device.inUse);
    if (key == "usb")
        return ParseUsb(value, &device.usbType);
    if (key == "family") {
        if (!ParseInt(value, 1, 3, &number))
            return false;
        device.family = static_cast<uint32_t>(number);
        return true;
    }
    if (key == "attached")
        return ParseBool(value, &device.attached);
    if (key == "protocol") {
        ProtocolOffer offer{0, std::string()};
        if (!ParseProtocol(value, &offer))
            return false;
        device.protocols.push_back(offer);
        return true;
    }
    if (key == "probes") {
        std::vector<int32_t> codes;
        std::stringstream list(value);
        std::string item;
        while (std::getline(list, item, ',')) {
            if (!ParseInt(Trim(item), 0, 0xffff, &number) || codes.size() >= 4)
                return false;
            codes.push_back(static_cast<int32_t>(number));
        }
        device.probes = codes;
        device.hasProbes = true;
        return true;
    }
    if (key == "ddr-ok")
        return ParseBool(value, &device.ddrOk);
    if (key == "ref-clock")
        return ParseBool(value, &device.refClock);
    return false;
}

bool SetFaultKey(StandInSettings &settings, const std::string &key, const std::string &value)
{
    struct Switch
    {
        const char *key;
        uint32_t bit;
    };
    static const Switch switches[] = {
        {"short-reads", StandInFaultShortReads},
        {"invalid-firmware", StandInFaultInvalidFirmware},
        {"firmware-second-half", StandInFaultFirmwareSecondHalf},
        {"unterminated-texts", StandInFaultUnterminatedTexts},
        {"no-triggered-bit", StandInFaultNoTriggeredBit},
    };
    for (const Switch &s : switches) {
        if (key != s.key)
            continue;
        bool on = false;
        if (!ParseBool(value, &on))
            return false;
        settings.faults = on ? (settings.faults | s.bit) : (settings.faults & ~s.bit);
        return true;
    }
    if (key == "vanish-after") {
        long long number = 0;
        if (!ParseInt(value, 0, 1000000, &number))
            return false;
        settings.vanishAfter = static_cast<int>(number);
        return true;
    }
    if (key == "refuse-protocol") {
        long long number = 0;
        if (!ParseInt(value, 0, 0x7fffffff, &number))
            return false;
        const uint32_t id = static_cast<uint32_t>(number);
        settings.refusedProtocol = id != 0 && id < 1000 ? id + 1000 : id;
        return true;
    }
    if (key == "firmware-read-failures") {
        long long number = 0;
        if (!ParseInt(value, 0, 1000000, &number))
            return false;
        settings.firmwareReadFailures = static_cast<int>(number);
        return true;
    }
    return false;
}

void FillDefaultSerials(std::vector<SimulatedDevice> &devices)
{
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].serial.empty())
            devices[i].serial = StandInSettings::DefaultSerial(devices[i].model, i);
    }
}

std::vector<std::string> Split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(Trim(part));
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

} // namespace

std::string StandInSettings::DefaultSerial(uint32_t model, size_t position)
{
    char text[32];
    std::snprintf(text, sizeof(text), "SIM%u-%04u", model, static_cast<unsigned>(position + 1));
    return text;
}

bool StandInSettings::Parse(const std::string &text, StandInSettings *out, std::string *error)
{
    StandInSettings settings;
    enum class Section
    {
        None,
        Device,
        Faults,
        Traffic,
        Log
    } section = Section::None;
    int trafficLine = 0; // first line of the [traffic] text
    std::istringstream stream(text);
    std::string raw;
    int lineNumber = 0;
    const auto fail = [&](const std::string &why) {
        if (error)
            *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(stream, raw)) {
        ++lineNumber;
        if (section == Section::Traffic && Trim(raw).compare(0, 1, "[") != 0) {
            // The traffic text is read whole below, comments and quotes included.
            settings.traffic += raw + "\n";
            continue;
        }
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return fail("unclosed section header");
            const std::string name = Lower(Trim(line.substr(1, line.size() - 2)));
            if (name == "device") {
                section = Section::Device;
                settings.devices.emplace_back();
            } else if (name == "faults") {
                section = Section::Faults;
            } else if (name == "traffic") {
                section = Section::Traffic;
                if (trafficLine == 0)
                    trafficLine = lineNumber + 1;
            } else if (name == "log") {
                section = Section::Log;
            } else {
                return fail("unknown section [" + name + "]");
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            return fail("expected key = value");
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string value = Trim(line.substr(equals + 1));
        bool accepted = false;
        if (section == Section::Device)
            accepted = SetDeviceKey(settings.devices.back(), key, value);
        else if (section == Section::Faults)
            accepted = SetFaultKey(settings, key, value);
        else if (section == Section::Log && key == "file")
            accepted = !(settings.logFile = value).empty();
        else
            return fail("key outside a section");
        if (!accepted)
            return fail("bad entry \"" + key + "\"");
    }
    if (!settings.traffic.empty()) {
        std::string why;
        if (!TrafficDescription::Parse(settings.traffic, nullptr, &why)) {
            // The description counts its own lines; name the file's.
            const size_t space = why.find(':');
            long long line = 0;
            if (why.compare(0, 5, "line ") == 0 && ParseInt(why.substr(5, space - 5), 1, 1 << 30, &line))
                why = why.substr(space + 2);
            lineNumber = trafficLine + int(line) - 1;
            return fail("[traffic]: " + why);
        }
    }
    FillDefaultSerials(settings.devices);
    if (out)
        *out = settings;
    return true;
}

bool StandInSettings::ParseDeviceList(const std::string &list, std::vector<SimulatedDevice> *out,
                                      std::string *error)
{
    const std::string text = Trim(list);
    std::vector<SimulatedDevice> devices;
    long long count = 0;
    if (ParseInt(text, 0, 10, &count)) {
        devices.resize(static_cast<size_t>(count));
    } else {
        for (const std::string &entry : Split(text, ',')) {
            const std::vector<std::string> fields = Split(entry, ':');
            SimulatedDevice device;
            bool ok = !fields.empty() && fields.size() <= 4 && SetDeviceKey(device, "model", fields[0]);
            if (ok && fields.size() > 1 && !fields[1].empty())
                device.serial = fields[1];
            if (ok && fields.size() > 2) {
                const std::string state = Lower(fields[2]);
                ok = state == "ready" || state == "in-use";
                device.inUse = state == "in-use";
            }
            if (ok && fields.size() > 3)
                ok = ParseUsb(fields[3], &device.usbType);
            if (!ok) {
                if (error)
                    *error = "bad device entry \"" + entry + "\"";
                return false;
            }
            devices.push_back(device);
        }
    }
    FillDefaultSerials(devices);
    if (out)
        *out = devices;
    return true;
}

StandInSettings StandInSettings::FromEnvironment(const std::string &libraryFolder, std::string *error)
{
    StandInSettings settings;
    const char *file = std::getenv("LUMIDEX_STANDIN_SETTINGS");
    const std::string path = file && *file ? std::string(file) : libraryFolder + "/VxLARunStandIn.ini";
    std::ifstream stream(path);
    if (stream) {
        std::ostringstream text;
        text << stream.rdbuf();
        std::string why;
        if (!Parse(text.str(), &settings, &why)) {
            if (error)
                *error = path + ": " + why;
            settings = StandInSettings();
        }
    } else if (file && *file && error) {
        *error = path + ": cannot be read";
    }

    const char *list = std::getenv("LUMIDEX_STANDIN_DEVICES");
    if (list && *list) {
        std::string why;
        if (!ParseDeviceList(list, &settings.devices, &why)) {
            if (error)
                *error = "LUMIDEX_STANDIN_DEVICES: " + why;
            settings.devices.clear();
        }
    }
    return settings;
}
