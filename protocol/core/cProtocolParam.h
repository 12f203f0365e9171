#pragma once

#include <QByteArray>
#include <QtGlobal>

class QObject;
class cProtocolModule;

// The base of every protocol's parameters: it owns the protocol's parameter
// block (kept by the module inside its parameters object, right behind this
// base) and the operations on its common header. A module supplies its
// defaults and the device configuration block it builds from the block.
class cProtocolParam
{
public:
    // The 274-byte bus descriptor of the conversion to an LA page.
    static constexpr int kBusDescriptorSize = 274;
    // The page's label buffer that the option text goes into.
    static constexpr int kOptionTextBytes = 1024;

    cProtocolParam(void *block, int blockSize);
    virtual ~cProtocolParam();

    cProtocolParam(const cProtocolParam &) = delete;
    cProtocolParam &operator=(const cProtocolParam &) = delete;

    // The module's part.

    // The protocol's defaults: a cleared header (ResetHeader with clear)
    // and the protocol part.
    virtual void SetDefaults() = 0;
    // The block the device receives with command 1, built from the parameter
    // block for a run selector (0x12349878 normal run, 0x12349876 and
    // 0x12349877 monitor variants, 0 the probe check). Returns its size; in
    // monitor mode bit 31 may carry the run engine's flag. 0: no block.
    virtual qint32 BuildConfigBlock(quint32 selector, QByteArray *block) const = 0;
    // Takes a stored block of `byteCount` readable bytes: the same size, or an
    // older smaller form, whose header is brought up to date. False (nothing
    // changed) for a block that is missing, larger than this one, claims a
    // size below 64 or beyond its bytes, or has an impossible header size.
    virtual bool LoadBlock(const void *stored, qint32 byteCount);
    // Where the part the last accepted LoadBlock took from the stored form
    // ends in this block: the block size for one of the current size; past
    // it an older form leaves zeros, which a module may replace by its
    // defaults.
    int StoredEnd() const { return m_storedEnd; }
    // After such a load: the protocol part past what the stored form held
    // takes the bytes of `defaults` (the same module's parameters at their
    // defaults) instead of zeros. Nothing for parameters of another size.
    void TakeDefaultsPastStoredEnd(const cProtocolParam &defaults);
    // The option text of the waveform labels (into kOptionTextBytes): one
    // character and a zero, or a module's channel-name list.
    virtual bool OptionText(char *out) const { return OptionText(out, 0); }
    // Fills the bus descriptor and the bus name (at most three letters and
    // a zero, 4 bytes); 0 when the destination is missing or shorter than
    // the descriptor, else 1.
    virtual int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare);
    // Only a module with a trend graph attaches one.
    virtual bool AttachGraph(QObject *container) { return false; }

    // The block.
    quint8 *Block() { return m_block; }
    const quint8 *Block() const { return m_block; }
    int BlockSize() const { return m_blockSize; }
    // Copies min(length, block size) bytes; returns the count.
    int GetBlock(void *buffer, int length) const;
    qint32 ProtocolId() const;
    void SetProtocolId(qint32 id);

    // Header fields.
    static void ResetHeader(void *block, int size, bool clear);
    void ResetHeader(bool clear) { ResetHeader(m_block, m_blockSize, clear); }
    // At most 2,400,000,000 Hz is stored.
    void SetSampleRate(quint64 rate);
    quint64 GetSampleRate() const;
    void SetDivider(quint32 value);
    quint32 GetDivider() const;
    // (200 MHz / (200 MHz / rate)) / divider for rates of 1 Hz to 200 MHz;
    // 0 outside that range or without a divider.
    quint64 EffectiveRate() const;
    // 0, or 2 when enabled and the rate is 2,000,000,000 Hz or more.
    void HighRateFlag(quint8 *out, bool enable) const;
    static bool OptionText(char *out, quint8 value);

    // The port flag: the bus is on the instrument's own port of it.
    bool PortFlag() const;
    void SetPortFlag(bool own);
    // Whether the port-capability word (the model number the settings store
    // stamps) has the bit of an own port.
    bool PortOffered(quint32 bit) const;
    // A stored sample rate of 0 or above 200 MHz, which no serial bus
    // takes, becomes `fallback`.
    void KeepPlainSampleRate(quint64 fallback);
    // A 32-bit field of the protocol part, as the settings pages keep them;
    // reads 0 outside the block, and a write outside it is dropped.
    int Field(int offset) const;
    void SetField(int offset, int value);
    // A 32-bit field of the block and the values a capture can run with.
    struct FieldLimits
    {
        int offset;
        int low;
        int high;
        int fallback;
    };
    // Each field outside its limits takes its fallback: a stored block
    // loads with its layout kept and nothing no capture could use.
    void RepairFields(const FieldLimits *limits, int count);

    // The scratch byte list of a device block under construction.
    void RestartByteList() { m_byteList.clear(); }
    void PushByte(quint8 byte) { m_byteList.append(char(byte)); }
    const QByteArray &ByteList() const { return m_byteList; }

    // The storage modules' rate rules, which follow the protocol table's
    // mode: once a protocol was selected (mode 3) a rate above
    // 2,000,000,000 Hz is capped there, and the feature flag is off.
    static quint64 StorageRateCap(quint64 rate);
    static bool StorageFeatureFlag();

protected:
    // The bus descriptor's content; the base leaves it zero.
    virtual void FillBusDescriptor(quint8 *descriptor, char *name) const {}

private:
    quint8 *m_block;
    int m_blockSize;
    int m_storedEnd = 0;
    QByteArray m_byteList;
};
