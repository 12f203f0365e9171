#pragma once

#include "protocol/core/cProtocolParam.h"

// The parameters of a serial-line module with two lines, Tx and Rx (UART,
// Modbus): the fields every such module keeps at its own offsets (baud
// rate, polarity, the two channels, the engine), their defaults and range
// checks, the line part of the device block and the two bus descriptors.
class cSerialLineParam : public cProtocolParam
{
public:
    struct Layout
    {
        int engineOffset;
        int baudOffset;
        int polarityOffset;
        int txChannelOffset;
        int rxChannelOffset;
        int engine;
        int configSize;
        qint64 highestBaud;
    };
    using FieldRange = FieldLimits;
    // The dedicated port's lines in the bus descriptors.
    static constexpr int kPortDescriptorChannels[2] = {4, 5};
    static constexpr int kDefaultThreshold = 1600;
    static constexpr quint64 kDefaultSampleRate = 5000000;

    cSerialLineParam(void *block, int blockSize, const Layout &layout);

    // The Tx and Rx descriptors back to back (the Rx one only into two
    // descriptors' room); 2, or 0 when not even the first fits.
    int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare) override;

    bool DedicatedPort() const;
    int Channel(int line) const; // 0 Tx, 1 Rx
    // The channel of a line in the bus descriptors.
    int DescriptorChannel(int line) const;
    // The rate the decoder and the device block use: never 0, always
    // within the module's limits.
    qint64 BaudRate() const;
    qint64 HighestBaud() const { return m_layout.highestBaud; }
    bool IdleLow() const;
    int Threshold() const;
    void SetThreshold(int millivolts);
    void SetChannels(int tx, int rx);
    // The engine selector, which is always the module's own.
    void ResetEngine();
    // Confirms a baud rate: the field, the header's rate word and the
    // sample rate (ten samples a bit).
    void SetBaudRate(qint64 baud);

protected:
    // The header and line defaults: 9600 baud, idle high, Tx on channel 0,
    // Rx on 1, 1600 mV, 5 MHz, the engine, the waveform recorded.
    void SetLineDefaults();
    // The base load, then each field outside its range to its fallback and
    // the rate words repaired (no rate, or one past the limits).
    bool LoadLineBlock(const void *stored, qint32 byteCount, const FieldRange *ranges, int count);
    // The device block with the line's bytes; the module adds its format.
    QByteArray LineBlock() const;

private:
    Layout m_layout;
};
