#include "instrument/ModelCatalogue.h"

#include <algorithm>

namespace {

const std::vector<ProtocolOffer> kFullProtocols = {
    {1310, "eMMC", 28, 504},  {1340, "SD 3.0", 28, 0}, {1600, "I2C", 14, 548}, {1610, "SPI", 19, 798},     {1630, "BiSS-C", 12, 638},
    {1650, "DALI", 13, 318},  {1640, "CAN", 16, 668},        {1620, "UART", 22, 782}, {1690, "MDIO", 12, 374},    {1680, "LIN", 14, 544},
    {1670, "I2S", 12, 106}, {1700, "Modbus", 22, 782}, {1720, "PROFIBUS", 14, 748}, {1760, "USB 1.1", 14, 544}, {1750, "SMBus", 14, 548},
    {1710, "PMBus", 14, 548}, {1660, "HID over I2C", 14, 548}, {1730, "PWM", 24, 1180},      {1770, "eSPI", 16, 584}, {1790, "USB PD", 11, 590},
    {1780, "SVID", 16, 216},   {1330, "UHS-II", 24, 679}, {1320, "NAND Flash", 24, 476},
};

const std::vector<ProtocolOffer> kSerialProtocols = {
    {1600, "I2C", 14, 548}, {1610, "SPI", 19, 798}, {1620, "UART", 22, 782}, {1640, "CAN", 16, 668},
    {1680, "LIN", 14, 544}, {1670, "I2S", 12, 106}, {1750, "SMBus", 14, 548}, {1730, "PWM", 24, 1180},
};

// Protocol triggers of the logic-analyzer mode.
const std::vector<ProtocolOffer> kTriggerProtocols = {
    {1640, "CAN"},     {1600, "I2C"},      {1670, "I2S"},        {1680, "LIN"},
    {1690, "MDIO"},    {1720, "PROFIBUS"}, {1610, "SPI"},        {1620, "UART"},
    {1760, "USB 1.1"}, {1340, "SDIO/MMC"}, {1320, "NAND Flash"}, {1500, "Serial Flash"},
    {1770, "eSPI"},
    {1780, "SVID"},
    {1750, "SMBus"},
    {1740, "LPC"},
};

// The state-machine trigger of the logic-analyzer mode has no protocol: the
// larger line lists it as -1 in both trigger lists (the program offers a
// trigger type whose id both hold); the small line does not run it.
const ProtocolOffer kStateMachineTrigger = {0xFFFFFFFFu, "Parallel Clause"};

std::vector<ProtocolOffer> WithStateMachine(std::vector<ProtocolOffer> list)
{
    list.push_back(kStateMachineTrigger);
    return list;
}

std::vector<ProtocolOffer> With(std::vector<ProtocolOffer> list, const ProtocolOffer &offer)
{
    list.push_back(offer);
    return list;
}

// The larger line also triggers on HID over I2C, USB PD and SPMI, which
// the small line's firmware does not decode, and on PMBus, which it does
// not run.
const std::vector<ProtocolOffer> kFullTriggerProtocols = WithStateMachine(With(
    With(With(With(kTriggerProtocols, {1660, "HIDoverI2C"}), {1710, "PMBus"}), {1790, "USB PD 3.0"}),
    {1810, "MIPI SPMI"}));

// The serial-bus triggers the logic-analyzer menu shows lead the list.
const std::vector<ProtocolOffer> kExtraTriggerProtocols = WithStateMachine({
    {1640, "CAN"},   {1600, "I2C"},   {1610, "SPI"},        {1670, "I2S"},
    {1680, "LIN"},
    {1690, "MDIO"},
    {1620, "UART"},
    {1770, "eSPI"},  {1740, "LPC"},   {1780, "SVID"},       {1790, "USB PD 3.0"},
    {1750, "SMBus"}, {1710, "PMBus"}, {1660, "HIDoverI2C"}, {1810, "MIPI SPMI"},
    {1720, "PROFIBUS"},
    {1760, "USB 1.1"},
    {1320, "NAND Flash"}, {1340, "SDIO/MMC"}, {1500, "Serial Flash"},
});

const std::vector<ProtocolOffer> kNoProtocols = {};

ModelSpec Make(uint32_t number, const char *name, int32_t pods, int32_t perPod, int32_t memoryMiB,
               int32_t rate100MHz, int32_t info19, const char *memoryText, bool full)
{
    ModelSpec spec;
    spec.number = number;
    spec.name = name;
    spec.pods = pods;
    spec.channelsPerPod = perPod;
    spec.memoryMiB = memoryMiB;
    spec.maxRate100MHz = rate100MHz;
    spec.info19 = info19;
    spec.memoryText = memoryText;
    spec.primary = full ? &kFullProtocols : &kSerialProtocols;
    spec.second = full ? &kFullTriggerProtocols : &kTriggerProtocols;
    spec.extra = full ? &kExtraTriggerProtocols : &kNoProtocols;
    return spec;
}

const std::vector<ModelSpec> &Models()
{
    static const std::vector<ModelSpec> models = {
        Make(120, "JX4821E", 2, 16, 512, 10, 136, "Device Memory 512MB", false),
        Make(121, "JX4821B+", 2, 16, 1024, 20, 136, "Device Memory 1GB", false),
        Make(122, "JX4821B", 2, 16, 256, 10, 136, "Device Memory 256MB", false),
        Make(303, "VK3203", 2, 32, 2048, 24, 264, "Device Memory 2GB", true),
        Make(320, "VK3220", 4, 32, 2048, 24, 264, "Device Memory 2GB", true),
        Make(321, "VK3221", 4, 32, 4096, 24, 264, "Device Memory 4GB", true),
        Make(322, "VK3222", 2, 32, 1024, 20, 264, "Device Memory 1GB", true),
        Make(323, "VK3223", 4, 32, 8192, 24, 520, "Device Memory 8GB", true),
    };
    return models;
}

} // namespace

int32_t ModelSpec::ChannelLimitForRate(int32_t rateMHz) const
{
    const int32_t all = Channels();
    if (rateMHz >= 2000)
        return -std::min<int32_t>(all, 16);
    if (rateMHz >= 1000)
        return std::min<int32_t>(all, 32);
    if (rateMHz >= 500)
        return std::min<int32_t>(all, 64);
    return all;
}

bool ModelSpec::OffersProtocol(uint32_t id) const
{
    for (const auto *list : {primary, second, extra}) {
        if (!list)
            continue;
        for (const ProtocolOffer &offer : *list) {
            if (offer.id == id)
                return true;
        }
    }
    return false;
}

namespace ModelCatalogue {

ModelSpec Find(uint32_t modelNumber)
{
    for (const ModelSpec &spec : Models()) {
        if (spec.number == modelNumber)
            return spec;
    }
    const std::string name = "LX" + std::to_string(modelNumber);
    return Make(modelNumber, name.c_str(), 2, 32, 1024, 20, 264, "Device Memory 1GB", modelNumber >= 300);
}

const std::vector<uint32_t> &DemoModels()
{
    static const std::vector<uint32_t> demo = {120, 121, 122, 303, 320, 321, 322, 323};
    return demo;
}

bool IsDemoModel(uint32_t modelNumber)
{
    const auto &demo = DemoModels();
    return std::find(demo.begin(), demo.end(), modelNumber) != demo.end();
}

} // namespace ModelCatalogue
