#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <type_traits>

// The 9,216-byte NAND channel block: on which analyzer channels a NAND flash
// device's signals are probed, how wide it is and which part it is. It is
// copied whole wherever it goes and stored in the NAND module's parameter
// block (so in page files): every field sits at a fixed offset of the byte
// image, little-endian, read and written through the accessors below.
// Bytes no field names (among them 4815-8995, which the NAND module owns
// while the block lives in its settings) are carried through untouched.
class cCustNANDData
{
public:
    static constexpr int kSize = 9216;
    static constexpr int kIoLines = 16;

    // 32-bit fields, by offset.
    enum IntField
    {
        NameCount = 0,      // the channel-name list's entries
        Threshold = 4,      // mV (the dialogs use its low 16 bits)
        X8 = 4700,          // 1: an 8-bit device
        X16 = 4704,         // 1: a 16-bit device
        QuickSetup = 4708,  // 1: I/O k on channel base + k
        UserDefined = 4712, // 1: I/O channels set one by one
        QuickSetupBase = 4716,
        Cle = 4752,
        Ale = 4756,
        Re = 4760, // named W/R# when the part starts in DDR
        We = 4764, // named CLK when the part starts in DDR
        Ce1 = 4768,
        Rb1 = 4772,
        Dqs = 4776,
        Ce2 = 4784,
        Rb2 = 4788,
        Ce3 = 4792,
        Rb3 = 4796,
        Ce4 = 4804,
        Rb4 = 4808,
        TreaCodeCopy = 9164,
        TdqsqCodeCopy = 9168,
        TreaCode = 9176,  // tREA >= 5 x code + 5 ns
        TdqsqCode = 9180, // tDQSQ >= 0.5 x (code + 1) ns
        VendorIndex = 9184,
        PartIndex = 9188,
        DefaultMark = 9200, // 4096 after the primary default
    };
    // One-byte flags (0 or 1), by offset.
    enum FlagField
    {
        Ce2On = 4780,     // a second chip (CE2#, R/B2#) is probed
        Ce4On = 4800,     // chips 3 and 4 are probed
        ReverseRe = 4812, // the complementary W/R# line is probed
        ReverseDqs = 4813,
        DontCareRb = 4814, // the R/B# lines are not probed
        SyncInterface = 8996,
        Confirmed = 8997, // the channel dialog was confirmed
        OnSlotA = 8998,   // 1: slot A (LA probe), 0: slot B (NAND probe)
        PartChosen = 8999,
        StartupDdrCopy = 9160,
        StartupDdr = 9172, // WE# acts as CLK, RE# as W/R#, data lines are DQ
        DiffDqs = 9204,
        SingleRb = 9212, // the chips share R/B1#
    };
    // NUL-terminated 8-bit texts, by offset (TextCapacity gives the size).
    enum TextField
    {
        IoSpanText = 4720, // "I/O [A7:A0]", "I/O [B11:B4]", "N/A"
        PartText = 9000,   // vendor and model
        StartupText = 9064,
        TreaText = 9096,
        TdqsqText = 9128,
    };
    static constexpr int kIoChannels = 4636; // 16 x int32, I/O 0-15
    static constexpr int kSampleRate = 9192; // int64, Hz

    cCustNANDData() = default;
    // The block from a stored image; a shorter one is padded with zeros, a
    // longer one cut.
    static cCustNANDData FromBytes(const char *data, int size);

    qint32 Int(IntField field) const;
    void SetInt(IntField field, qint32 value);
    bool Flag(FlagField field) const;
    void SetFlag(FlagField field, bool on);
    // Up to the first NUL inside the field.
    QByteArray Text(TextField field) const;
    // Cut to the field's size less its terminator, the rest NUL-filled.
    void SetText(TextField field, const QByteArray &text);
    static int TextCapacity(TextField field);
    // I/O 0-15; another index reads 0 and writes nothing.
    qint32 IoChannel(int io) const;
    void SetIoChannel(int io, qint32 channel);
    qint64 SampleRate() const;
    void SetSampleRate(qint64 hz);

    const char *constData() const { return m_bytes.data(); }
    char *data() { return m_bytes.data(); }

    bool operator==(const cCustNANDData &other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const cCustNANDData &other) const { return m_bytes != other.m_bytes; }

private:
    std::array<char, kSize> m_bytes{};
};

static_assert(sizeof(cCustNANDData) == cCustNANDData::kSize &&
                  std::is_trivially_copyable<cCustNANDData>::value,
              "the NAND channel block is copied as its bytes");

// The channels the block uses (bit channel AND 63): I/O 0-7 when the x8
// field is non-zero, else I/O 0-15, and the thirteen control lines whatever
// their enables say; a field of 255 (not connected) adds nothing.
quint64 NandChannelMask(const cCustNANDData &block);

// The primary NAND probe: an 8-bit part on slot A in quick setup from
// channel 0 (I/O 0-15 on 0-15, CLE to R/B4# on 8-20), threshold 900 mV.
// The name list, single R/B#, the sample rate and unnamed bytes stay.
void SetDefaultNandChannels(cCustNANDData &block);

// A secondary NAND decode on the NAND probe in slot B: an 8-bit part in
// quick setup from channel 36 (CLE to R/B4# on 44-56). The threshold and the
// fields it does not name keep their values.
void SetDefaultNandDecodeChannels(cCustNANDData &block);
