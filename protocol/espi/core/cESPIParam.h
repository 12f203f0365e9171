#pragma once

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/espi/core/ESPILayout.h"

#include <QByteArray>
#include <QStringList>

// The eSPI module's parameters: the common header, the channel map of up to
// four buses, the I/O and Alert modes, the bus timing and the trigger
// settings. From them it builds the 584-byte device configuration block
// (trigger block kind 21, which it keeps) and the bus descriptors of the
// conversion into an LA page.
class cESPIParam : public cProtocolParam
{
public:
    cESPIParam();

    void SetDefaults() override;
    // A stored block keeps its layout; each field no capture could use (a
    // channel outside 0-127, I/O mode outside 0-2, Alert mode outside 0-1,
    // tSHSL or tCLQV above 60 ns) takes its default. Null: the defaults.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // The device configuration block: 584 bytes, returned negated when no
    // trigger is enabled. The monitor selector leaves out the single
    // trigger's object. 0 when the trigger framework built no block.
    qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const override;
    // The block the last BuildConfigBlock made.
    const QByteArray &LastConfigBlock() const { return m_configBuilder.Buffer(); }
    // One 274-byte descriptor for the first bus and one per further bus
    // enabled, in bus order; the name cell gets the buses' short name.
    // Returns the number written, 0 when they do not all fit.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                           int spare) override;
    // As above, with each descriptor's bus name ("eSPI", "eSPI-2nd", ...)
    // and label ("eSPI") appended to the lists given.
    int WriteBusDescriptors(void *destination, int length, QStringList *names, QStringList *labels) const;

    // The channel of channel-map entry 0-17 (ESPILayout::ChannelEntry); -1
    // outside the map.
    int Channel(int entry) const;
    void SetChannel(int entry, int channel);
    // The channels the map uses, as a 64-bit mask (channels 0-63), written
    // to the header's mask on OK with offsets 8 and 40 cleared.
    quint64 ChannelsInUse() const;
    void StoreChannelsInUse();

    int IoMode() const { return m_block[ESPILayout::kIoModeOffset]; }
    void SetIoMode(int mode) { m_block[ESPILayout::kIoModeOffset] = quint8(mode); }
    int AlertMode() const { return m_block[ESPILayout::kAlertModeOffset]; }
    void SetAlertMode(int mode) { m_block[ESPILayout::kAlertModeOffset] = quint8(mode); }
    int Tshsl() const { return m_block[ESPILayout::kTshslOffset]; }
    void SetTshsl(int ns) { m_block[ESPILayout::kTshslOffset] = quint8(ns); }
    int Tclqv() const { return m_block[ESPILayout::kTclqvOffset] & ESPILayout::kTclqvMask; }
    void SetTclqv(int ns);
    bool AutoTiming() const { return (m_block[ESPILayout::kTclqvOffset] & ESPILayout::kAutoTimingBit) != 0; }
    void SetAutoTiming(bool on);
    quint16 BusOptions() const;
    void SetBusOptions(quint16 options);
    // Bus 0-3: the first is always on.
    bool BusEnabled(int bus) const;
    quint16 TriggerEnables() const;
    void SetTriggerEnables(quint16 enables);
    bool HighRate() const { return (m_block[ESPILayout::kHighRateOffset] & 1) != 0; }
    int Threshold() const;
    void SetThreshold(int millivolts);

    // The rate the device times the bus with: up to 200 MHz the sample rate,
    // above it 250 MHz for multiples of 250 MHz, else 300 MHz.
    quint64 TimingRate() const;

protected:
    void FillBusDescriptor(quint8 *descriptor, char *name) const override;

private:
    // The descriptor of bus 0-3 into `descriptor` (274 zeroed bytes).
    void FillDescriptorOf(int bus, quint8 *descriptor) const;
    // The seven protocol bytes from offset 137.
    void ProtocolBytes(quint8 *out) const;

    quint8 m_block[ESPILayout::kParamSize] = {};
    mutable ProtocolTrigBlockBuilder m_configBuilder{ESPILayout::kBaseId};
};
