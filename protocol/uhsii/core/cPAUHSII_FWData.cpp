/*
 * Decodes captured two-lane 32-bit words into report rows. Consume sorts each word into lost
 * signal, line state, data byte or control symbol, and the handler updates that lane's state.
 * Packet bytes are parsed as they arrive by a step machine, RunStep and the functions it calls. A
 * row describes a state that has just ended, so handlers call EmitRow before they overwrite the
 * kind, text or start time. In two-lane half duplex a data packet comes as one half per lane, held
 * until both can be merged. Supply voltage readings travel beside this as pending status rows,
 * slipped in ahead of a non-data row or after a quiet stretch.
 */
#include "protocol/uhsii/core/cPAUHSII_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/core/cUHSIIStat.h"

#include <algorithm>
#include <cstring>

using namespace UHSIILayout;

namespace UHSII {

namespace {
// Marks an address or transfer length the current command has not supplied; DcmdModeText leaves
// such a part out.
constexpr quint32 kNone = 0xFFFFFFFFu;
// Passed to the statistics in place of a length for a command without one; distinct from kNone,
// which stays inside the lane state.
constexpr quint32 kNoLengthGiven = 0x0FFFFFFF;
constexpr int kMergedSize = 2 * kPacketBufferSize;
constexpr int kMinHalfBytes = 4; // a header and a CRC
constexpr quint64 kHighClockRate = 300000000ull;
constexpr quint64 kClockRate = 250000000ull;
constexpr quint64 kHighClockSampleRate = 2000000000ull;
// Counts status records in a row: any lane word sets the counter back to zero, so a pending
// voltage row is forced out only when the lanes are quiet.
constexpr int kStatusFlushCount = 100;
// An unchanged frequency is left out of this many rows before it is written again.
constexpr int kFreqRepeats = 10;
constexpr int kVddStep = 2; // 20 mV

// What the next packet byte does.
enum Step
{
    NoStep = 0,
    HeaderStep,
    NativeCcmdStep,
    NativeDcmdStep,
    NativeResStep,
    NativeMsgStep,
    SdCcmdStep,
    SdDcmdStep,
    SdResStep,
    SdDataStep,
    SdMsgStep,
};

// The kind of a control symbol's byte, -1 for a byte not in the table.
int UHSIISymbolKind(quint8 byte)
{
    switch (byte) {
    case 0xBF:
    case 0x5A:
        return Syn;
    case 0xA4:
    case 0x55:
        return Bsyn;
    case 0x5F:
        return Dir;
    case 0x7C:
    case 0xF0:
        return Lidl;
    case 0xDC:
    case 0x4C:
        return Didl;
    case 0x1C:
        return Sdb;
    case 0x3C:
        return Sop;
    case 0xFD:
        return Eop;
    case 0xFB:
        return Edb;
    case 0xFE:
        return Reserved;
    default:
        return -1;
    }
}

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 as a signed int
// would not fit. Bytes 12 34 56 78 (hex) give 0x12345678.
quint32 BigEndianAt(const quint8 *b)
{
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// Relies on the packet kinds standing together in their enumeration, from CcmdN to MsgS; a kind
// added between them counts as a packet and keeps its data and information columns.
bool IsPacketKind(int kind)
{
    return (kind >= CcmdN && kind <= MsgS) || kind == FramingError;
}

// The result goes into the row's flags. The default value also tells EmitRow that this lane has no
// colour of its own, so that it asks the other lane.
int ColourOf(int kind)
{
    switch (kind) {
    case Sdb:
    case Edb:
        return 6;
    case CcmdN:
    case DcmdN:
    case CcmdS:
    case DcmdS:
        return 3;
    case ResN:
    case ResS:
        return 13;
    case DataN:
    case DataS:
        return 2;
    case MsgN:
    case MsgS:
        return 4;
    case FramingError:
        return 7;
    default:
        return kDefaultRowFlags;
    }
}
// Has to stay equal to what ColourOf returns for DataN and DataS, since EmitRow recognises data
// rows by it when it holds back a status row.
constexpr int kDataColour = 2;

// The texts are built once and shared by reference. The index is 2 for two lanes plus 1 for read,
// so a two-lane read takes entry 3.
const QString &DataText(bool twoLane, bool read)
{
    static const QString texts[4] = {QStringLiteral(" (FD) Write Data"), QStringLiteral(" (FD) Read Data"),
                                     QStringLiteral(" (2L-HD) Write Data"),
                                     QStringLiteral(" (2L-HD) Read Data")};
    return texts[(twoLane ? 2 : 0) + (read ? 1 : 0)];
}
} // namespace

// Decoding state of one lane, lane 0 being the host and lane 1 the card. It outlives a single
// packet: the argument word, the registers and a waiting half are used by later ones.
struct cPAUHSII_FWData::Lane
{
    // The state in progress, which the next row reports. During a packet it is still the previous
    // state until the second header byte names the type.
    int kind = NoKind;
    // What ended the state in progress. TwoLaneRow takes a data packet as complete only when this
    // is Eop; Sop overwrites it, so a packet still running is not mistaken for a finished one.
    int endKind = NoKind;
    QString text;
    QString info;
    // Only the first byteCount bytes are meaningful; the rest is never initialised.
    quint8 bytes[kPacketBufferSize];
    int byteCount = 0;
    bool cut = false; // bytes past the buffer were dropped
    bool inPacket = false;
    int step = NoStep;
    bool errorMark = false;
    int np = 0;
    int typ = 0;
    int did = 0;
    int sid = 0;
    int tid = 0;
    // Bytes 2 and 3 of the lane's last command. It is kept after the packet because the rows of
    // later data packets carry it in their key.
    quint16 argWord = 0;
    bool rw = false;
    int plen = 0;
    // Payload length in 4-byte words: the length codes 0, 1 and 2 stand for themselves, 3 means 4
    // words.
    int plenWords = 0;
    int ioadr = 0;
    quint32 registers[kRegisterEntries];
    int dmode = 0;
    quint32 dadr = kNone;
    quint32 transferLen = kNone;
    bool nack = false;
    int sdCmdIndex = 0;
    bool sdApp = false;
    // A finished two-lane data packet waiting for the other lane's half; halfCount 0 means none is
    // waiting. It needs its own buffer because the next packet reuses `bytes`.
    quint8 halfBytes[kPacketBufferSize];
    int halfCount = 0;
    QString halfInfo;
};

// The register arrays have no initialiser in Lane, so they are zeroed here. ResetDecoder leaves
// them as they are, and their values carry over from one run to the next.
cPAUHSII_FWData::cPAUHSII_FWData(cProtocolModule *owner, int fieldCount)
    : cPAFWData(owner, fieldCount), m_lanes(new Lane[2]), m_merged(new quint8[kMergedSize])
{
    SetTriggerMarkBit(true);
    for (int l = 0; l < 2; ++l)
        std::memset(m_lanes[l].registers, 0, sizeof(m_lanes[l].registers));
}

// Defaulted here, where Lane is a complete type, which deleting the lane array needs.
cPAUHSII_FWData::~cPAUHSII_FWData() = default;

// Returns 0 for a lane or entry out of range as well as for a register no write has been seen for,
// so a caller can't tell these apart.
quint32 cPAUHSII_FWData::Register(int lane, int entry) const
{
    if (lane < 0 || lane > 1 || entry < 0 || entry >= kRegisterEntries)
        return 0;
    return m_lanes[lane].registers[entry];
}

int cPAUHSII_FWData::LineBit() const
{
    return 24;
}

cUHSIIStat *cPAUHSII_FWData::UHSIIStat() const
{
    return static_cast<cUHSIIStat *>(Stat());
}

// Has to run before the first word of a capture: it fixes the settings and drops half-parsed
// packets, waiting halves and pending status text. Without a cUHSIIParam the default settings and
// sample rate apply.
void cPAUHSII_FWData::ResetDecoder()
{
    SetTriggerMarkBit(true);
    // The settings of this capture, taken once: the page may write them
    // while the run goes on.
    m_capture = CaptureSettings();
    quint64 sampleRate = kDefaultSampleRate;
    if (const auto *param = dynamic_cast<const cUHSIIParam *>(Param())) {
        m_capture.unchanged = param->Unchanged();
        m_capture.logDataLengthLimit = param->LogDataLengthLimit();
        m_capture.highRateMode = param->HighRateMode();
        sampleRate = param->GetSampleRate();
    }
    // The frequency column is scaled by this clock. A rate of exactly 2 GHz still uses the 250 MHz
    // clock; only a higher one takes 300 MHz.
    m_capture.clockRate = sampleRate > kHighClockSampleRate ? kHighClockRate : kClockRate;

    // -1 means no reading yet, which makes the first valid reading of each supply produce a status
    // text whatever its value.
    m_lastVdd[0] = m_lastVdd[1] = -1;
    for (int l = 0; l < 2; ++l) {
        Lane &lane = m_lanes[l];
        lane.byteCount = 0;
        lane.cut = false;
        lane.halfCount = 0;
        lane.kind = NoKind;
        lane.endKind = NoKind;
        lane.step = NoStep;
        lane.transferLen = kNone;
        lane.dmode = 0;
        lane.errorMark = false;
        lane.inPacket = false;
        lane.text.clear();
        lane.info.clear();
    }
    m_twoLaneHalfDuplex = false;
    m_readFirst = false;
    m_rowStart = 0;
    m_pendingError = false;
    m_statusPending = false;
    m_lastStatusText.clear();
    m_statusCounter = 0;
    m_report.ResetContext();
}

void cPAUHSII_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(quint32(data)); }, [this] { m_statusCounter = 0; },
              [this] { ConsumeStatusRecord(); });
}

void cPAUHSII_FWData::ConsumeRecord()
{
    Consume(quint32(Data()));
}

// Nothing to close here: a packet's row is produced when its Eop symbol arrives.
void cPAUHSII_FWData::ClosePacket() {}

// The order of the tests matters: the no-signal code wins over the flags, and a line-state word is
// taken as such even if its control flag is set. An error mark left by a status record is used up
// by this one word, whether or not it carries a lane.
void cPAUHSII_FWData::Consume(quint32 data)
{
    m_statusCounter = 0;
    const bool error = TriggerMarked() || m_pendingError;
    m_pendingError = false;
    if (!(data & kLanePresent))
        return;
    const int l = (data & kLaneBit) ? 1 : 0;
    if (((data >> kLaneCodeShift) & kLaneCodeMask) == kNoSignalLaneCode)
        NoSignal(l);
    else if (data & kFlagLineState)
        LineState(l, data);
    else if (!(data & kFlagControl))
        DataByte(l, data, error);
    else
        ControlSymbol(l, quint8(data & kSymByteMask));
}

void cPAUHSII_FWData::NoSignal(int l)
{
    Lane &lane = m_lanes[l];
    if (lane.kind != NoKind) {
        lane.endKind = NoKind;
        EmitRow();
    } else if (!m_capture.unchanged && l == 1) {
        // With the `unchanged` setting off, a repeated state also gives a row, but only on lane 1,
        // so that the two lanes don't each add one for the same state.
        EmitRow();
    }
    lane.kind = NoKind;
    lane.step = NoStep;
    m_rowStart = Time();
}

// Ends the lane's state if the new kind differs. EmitRow has to run before the assignment, since
// it reports the old kind, and after endKind is set, since TwoLaneRow reads it.
void cPAUHSII_FWData::ApplyKind(int l, int kind)
{
    Lane &lane = m_lanes[l];
    if (lane.kind != kind) {
        lane.endKind = kind;
        EmitRow();
    } else if (!m_capture.unchanged && l == 1) {
        EmitRow();
    }
    lane.kind = kind;
}

// The bytes and text are dropped before the row is emitted, so a packet broken off by a line state
// is reported without its data. Only level set with 0xFF, or level clear with 0, is a known state;
// any other pair becomes NoKind.
void cPAUHSII_FWData::LineState(int l, quint32 data)
{
    Lane &lane = m_lanes[l];
    lane.byteCount = 0;
    lane.cut = false;
    lane.step = NoStep;
    lane.text.clear();
    lane.errorMark = false;
    const quint8 byte = quint8(data & kSymByteMask);
    const bool level = data & kFlagLevel;
    const int kind = level && byte == 0xFF ? StbH : !level && byte == 0 ? StbL : NoKind;
    ApplyKind(l, kind);
    m_rowStart = Time();
}

void cPAUHSII_FWData::DataByte(int l, quint32 data, bool error)
{
    Lane &lane = m_lanes[l];
    const quint8 byte = quint8(data & kSymByteMask);
    if (data & kFlagRaw) {
        // Only the raw byte 0xF7 is kept, unparsed.
        if (byte != kRawByte)
            return;
        if (lane.byteCount < kPacketBufferSize)
            lane.bytes[lane.byteCount++] = byte;
        else
            lane.cut = true;
        return;
    }
    // The mark is taken even outside a packet, so the row of an idle state can show the error icon
    // too. The next control symbol clears it.
    if (error)
        lane.errorMark = true;
    if (!lane.inPacket)
        return;
    if (lane.byteCount >= kPacketBufferSize) {
        lane.cut = true;
        return;
    }
    // The byte is stored before the step runs, because the steps read it and the ones before it
    // from the buffer by position.
    const int pos = lane.byteCount;
    lane.bytes[pos] = byte;
    if (lane.step != NoStep)
        RunStep(l, pos);
    ++lane.byteCount;
}

// Sop emits the row of whatever came before the packet, Eop the row of the packet itself. Other
// known symbols inside a packet add no row but restart its byte count and header parsing. A byte
// not in the table only clears the text, information and error mark.
void cPAUHSII_FWData::ControlSymbol(int l, quint8 byte)
{
    Lane &lane = m_lanes[l];
    const int kind = UHSIISymbolKind(byte);
    if (kind >= 0) {
        if (kind == Sop) {
            lane.endKind = Sop;
            EmitRow();
            lane.inPacket = true;
        } else if (kind == Eop) {
            // Has to come before ApplyKind, whose EmitRow puts the CRC message into the packet's
            // row.
            CheckCrc(lane);
            lane.inPacket = false;
        }
        if (!lane.inPacket)
            ApplyKind(l, kind);
        lane.byteCount = 0;
        lane.cut = false;
        lane.step = HeaderStep;
        m_rowStart = Time();
    }
    // Cleared only now because the row emitted above still needed them.
    lane.text.clear();
    lane.info.clear();
    lane.errorMark = false;
}

void cPAUHSII_FWData::CheckCrc(Lane &lane)
{
    // A log that cuts data packets short, or a packet cut at the buffer's
    // end, has no CRC of its own bytes to check.
    const int n = lane.byteCount;
    // A length limit up to 510 skips the check, 511 and above runs it. The sum is made in 64 bits
    // so that a limit of 4294967295 does not wrap to 0 and count as short.
    if (n < 2 || quint64(m_capture.logDataLengthLimit) + 1 < 512 || lane.cut)
        return;
    const quint16 crc = PacketCrc(lane.bytes, n - 2);
    if (crc != (quint16(lane.bytes[n - 2]) << 8 | lane.bytes[n - 1]))
        lane.info += QLatin1String("CRC Error");
}

// CRC-16 with polynomial 0x1021, start value 0, highest bit first. The single byte 0x01 gives
// 0x1021, no bytes give 0. The packet carries it high byte first in its last two bytes.
quint16 cPAUHSII_FWData::PacketCrc(const quint8 *bytes, int count)
{
    quint16 crc = 0;
    for (int i = 0; i < count; ++i) {
        crc ^= quint16(bytes[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Bytes 0 and 1 are the header of every packet; the second one picks the step that parses the
// rest. A first byte of 0x90 gives np 1, typ 1 and did 0, so the packet goes on as NativeDcmdStep.
void cPAUHSII_FWData::RunStep(int l, int pos)
{
    Lane &lane = m_lanes[l];
    const quint8 b = lane.bytes[pos];
    if (lane.step == HeaderStep) {
        if (pos == 0) {
            lane.np = b >> 7;
            lane.typ = (b >> 4) & 7;
            lane.did = b & 0x0F;
        } else if (pos == 1) {
            lane.sid = b >> 4;
            lane.tid = b & 7;
            static const int kKindOfType[8] = {CcmdN, DcmdN, ResN, DataN, -1, -1, -1, MsgN};
            // Types without a kind keep the lane's previous one. An SD packet gets its native kind
            // here at first, and SdTranStep replaces it at byte 2.
            if (kKindOfType[lane.typ] >= 0)
                lane.kind = kKindOfType[lane.typ];
            static const int kNativeSteps[8] = {NativeCcmdStep, NativeDcmdStep, NativeResStep, NoStep,
                                                NoStep,         NoStep,         NoStep,        NativeMsgStep};
            static const int kSdSteps[8] = {SdCcmdStep, SdDcmdStep, SdResStep, SdDataStep,
                                            NoStep,     NoStep,     NoStep,    SdMsgStep};
            lane.step = lane.np ? kNativeSteps[lane.typ] : kSdSteps[lane.typ];
        }
        return;
    }
    if (lane.np)
        NativeStep(lane, pos);
    else
        SdTranStep(lane, pos);
}

// Parses by byte position and sets NoStep once the fields are complete, so that the remaining
// bytes, the CRC among them, are stored but not parsed.
void cPAUHSII_FWData::NativeStep(Lane &lane, int pos)
{
    const quint8 b = lane.bytes[pos];
    switch (lane.step) {
    case NativeCcmdStep:
        if (pos == 2) {
            lane.rw = b >> 7;
            lane.plen = (b >> 4) & 3;
            lane.plenWords = lane.plen == 3 ? 4 : lane.plen;
            lane.ioadr = (b & 0x0F) << 8;
            return;
        }
        if (pos == 3) {
            lane.argWord = quint16(lane.bytes[2] << 8 | b);
            lane.ioadr |= b;
            lane.text.clear();
        } else if ((pos + 1) % 4 == 0) {
            // Runs on the last byte of each payload word, at positions 7, 11 and so on. Bytes 2
            // and 3 of A0 10 (hex) mean a write of 2 words to 0x010: position 7 fills entry 0x10,
            // position 11 entry 0x11. Entries past the table are skipped.
            const int entry = lane.ioadr + (pos - 7) / 4;
            if (entry < kRegisterEntries)
                lane.registers[entry] = BigEndianAt(lane.bytes + pos - 3);
        }
        // A write without payload ends at position 3, one of 4 words at position 19. A read stops
        // at position 4, before any word is complete, and so never changes a register.
        if ((!lane.rw && pos == 4) || (lane.rw && pos == 4 * lane.plenWords + 3)) {
            lane.step = NoStep;
            ColumnText(0, lane, pos);
            ColumnText(2, lane, pos);
        }
        return;
    case NativeDcmdStep:
        if (pos == 2) {
            lane.rw = b >> 7;
            lane.dmode = (b >> 3) & 0x0F;
            // Decides which lane's half comes first in a merged packet: the card's for a read, the
            // host's for a write.
            m_readFirst = !lane.rw;
            lane.dadr = kNone;
            lane.transferLen = kNone;
            lane.text = DcmdModeText(lane);
        } else if (pos == 3) {
            lane.argWord = quint16(lane.bytes[2] << 8 | b);
        } else if (pos == 7) {
            lane.dadr = BigEndianAt(lane.bytes + 4);
        } else if (pos == 11) {
            lane.transferLen = BigEndianAt(lane.bytes + 8);
            lane.step = NoStep;
            lane.text = DcmdModeText(lane);
        }
        return;
    case NativeResStep:
        if (pos == 2)
            lane.nack = b >> 7;
        else if (pos == 3)
            lane.step = NoStep;
        return;
    case NativeMsgStep:
        if (pos == 3) {
            ColumnText(0, lane, pos);
            ColumnText(2, lane, pos);
            lane.step = NoStep;
        }
        return;
    default:
        lane.step = NoStep;
        return;
    }
}

void cPAUHSII_FWData::SdTranStep(Lane &lane, int pos)
{
    const quint8 b = lane.bytes[pos];
    switch (lane.step) {
    case SdCcmdStep:
        if (pos == 2) {
            lane.kind = CcmdS;
        } else if (pos == 3) {
            lane.argWord = quint16(lane.bytes[2] << 8 | b);
            lane.sdCmdIndex = b & 63;
            lane.sdApp = (b >> 6) & 1;
            ColumnText(0, lane, pos);
        } else if (pos == 7) {
            lane.step = NoStep;
            ColumnText(2, lane, pos);
            if (cUHSIIStat *stat = UHSIIStat())
                stat->AddCommand(lane.sdApp ? quint32(cUHSIIStat::AppCommand) : 0u, lane.sdCmdIndex,
                                 kNoLengthGiven, false);
        }
        return;
    case SdDcmdStep:
        if (pos == 2) {
            lane.kind = DcmdS;
            lane.dmode = (b >> 3) & 0x0F;
            // Stays in force for the data packets that follow, until the next SD data command or a
            // reset.
            m_twoLaneHalfDuplex = (lane.dmode & 8) != 0;
            lane.dadr = kNone;
        } else if (pos == 3) {
            lane.argWord = quint16(lane.bytes[2] << 8 | b);
            lane.sdCmdIndex = b & 63;
            lane.sdApp = (b >> 6) & 1;
            ColumnText(0, lane, pos);
            // These three are the SD write commands for a single block, multiple blocks and the
            // CSD register; any other index is treated as a read, with the card's half first.
            m_readFirst = lane.sdCmdIndex != 24 && lane.sdCmdIndex != 25 && lane.sdCmdIndex != 27;
            // Halves left from an earlier command must not be paired with the data of this one.
            DropHalves();
        } else if (pos == 7) {
            // Bit 2 of the mode says that a length follows at bytes 8 to 11. Such a command
            // reaches the statistics twice: here without a length, then at position 11 with it and
            // with dataStage set.
            if (!(lane.dmode & 4)) {
                lane.step = NoStep;
                ColumnText(2, lane, pos);
            }
            lane.transferLen = kNoLengthGiven;
            CountCommand(lane, false);
        } else if (pos == 11) {
            lane.transferLen = BigEndianAt(lane.bytes + 8);
            lane.step = NoStep;
            ColumnText(2, lane, pos);
            CountCommand(lane, true);
        }
        return;
    case SdResStep:
        if (pos == 2) {
            lane.kind = ResS;
            lane.nack = b >> 7;
            static const QString kAck = QStringLiteral("ACK");
            static const QString kNack = QStringLiteral("NACK");
            lane.text = lane.nack ? kNack : kAck;
        } else if (pos == 7) {
            ColumnText(0, lane, pos);
            ColumnText(2, lane, pos);
            lane.step = NoStep;
        }
        return;
    case SdDataStep:
        if (pos == 2) {
            lane.kind = DataS;
            // A source of 0 is taken as the host, so its data is a write; any other source is a
            // read.
            lane.text = DataText(m_twoLaneHalfDuplex, lane.sid != 0);
            ColumnText(2, lane, pos);
            lane.step = NoStep;
        }
        return;
    case SdMsgStep:
        if (pos == 2) {
            lane.kind = MsgS;
            lane.step = NoStep;
        }
        return;
    default:
        lane.step = NoStep;
        return;
    }
}

// Only the multiple-block commands 18 and 25 are flagged as read or write data; others are passed
// on by index alone.
void cPAUHSII_FWData::CountCommand(const Lane &lane, bool dataStage)
{
    cUHSIIStat *stat = UHSIIStat();
    if (!stat)
        return;
    quint32 flags = lane.sdApp ? quint32(cUHSIIStat::AppCommand) : 0u;
    if (lane.sdCmdIndex == 18)
        flags |= cUHSIIStat::ReadData;
    else if (lane.sdCmdIndex == 25)
        flags |= cUHSIIStat::WriteData;
    stat->AddCommand(flags, lane.sdCmdIndex, lane.transferLen, dataStage);
}

void cPAUHSII_FWData::DropHalves()
{
    m_lanes[0].halfCount = 0;
    m_lanes[1].halfCount = 0;
}

// Mode 0xC with length 16 and address 0x1000 gives "2L-HD, 16, Block mode, Memory=1000". A length
// or address still at kNone is left out.
QString cPAUHSII_FWData::DcmdModeText(const Lane &lane) const
{
    QString text = (lane.dmode & 8) ? QStringLiteral("2L-HD") : QStringLiteral("FD");
    if ((lane.dmode & 4) && lane.transferLen != kNone)
        text += QStringLiteral(", ") + QString::number(lane.transferLen);
    text += (lane.dmode & 2) ? QLatin1String(", Byte mode") : QLatin1String(", Block mode");
    text += (lane.dmode & 1) ? QLatin1String(", I/O") : QLatin1String(", Memory");
    if (lane.dadr != kNone)
        text += QLatin1Char('=') + QString::number(lane.dadr, 16).toUpper();
    return text;
}

void cPAUHSII_FWData::ColumnText(int which, Lane &lane, int count)
{
    // The builder reads the `count` bytes before the current one and that
    // byte itself.
    m_report.ColumnText(which, lane.bytes, count, which == 0 ? lane.text : lane.info);
}

// With an argument word of 0x1234 on lane 0 and no card key, the value starts 12 34 00 00 01
// (hex), then the packet's bytes. PacketDetailText takes this layout apart again, so the two have
// to change together.
void cPAUHSII_FWData::SetPacketValue(const Lane &lane, bool cardKey)
{
    // Form 3: the key (lane 0's argument word, then lane 1's or zero),
    // then the raw-data value (form 1 and the bytes).
    const Lane &host = m_lanes[0];
    const Lane &card = m_lanes[1];
    quint8 *value = m_merged.get();
    const int n = std::min(lane.byteCount, kMergedSize - 5);
    value[0] = quint8(host.argWord >> 8);
    value[1] = quint8(host.argWord);
    value[2] = cardKey ? quint8(card.argWord >> 8) : 0;
    value[3] = cardKey ? quint8(card.argWord) : 0;
    value[4] = 1;
    std::memcpy(value + 5, lane.bytes, size_t(n));
    PacketRecord().SetBlock(DataField, 3, value, 5 + n);
}

// Builds one row from the state of both lanes, stamped with m_rowStart. It may return without
// adding one: while a half waits for its partner, or for the gap after a packet, whose row its Eop
// has already produced. `kinds` only drives the colour and the packet test; the columns are set
// separately.
void cPAUHSII_FWData::EmitRow()
{
    Lane &host = m_lanes[0];
    Lane &card = m_lanes[1];
    if (host.kind == Sop || card.kind == Sop)
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_rowStart), kDefaultRowFlags);
    int kinds[2] = {host.kind, card.kind};
    const int errors[2] = {host.errorMark ? kKindErrorMark : 0, card.errorMark ? kKindErrorMark : 0};
    if (m_twoLaneHalfDuplex && (host.kind == DataS || card.kind == DataS)) {
        if (!TwoLaneRow(kinds, errors))
            return;
    } else if (host.kind == Eop && host.halfCount > 0) {
        FramingErrorRow(0, kinds, errors, true);
    } else if (card.kind == Eop && card.halfCount > 0) {
        FramingErrorRow(1, kinds, errors, true);
    } else {
        if (host.kind == Eop || card.kind == Eop)
            return;
        // The row has room for one packet, so the host's bytes win when both lanes hold some.
        if (host.byteCount != 0) {
            SetPacketValue(host, host.kind != DataS);
        } else if (card.byteCount != 0) {
            SetPacketValue(card, card.kind != DataS);
            if (card.kind == DataN)
                kinds[0] = DataN;
        }
        row.Set(HostField, host.kind + errors[0]);
        row.Set(CardField, card.kind + errors[1]);
    }

    int colour = kDefaultRowFlags;
    // Lane 0's colour wins; lane 1's is used only if lane 0 has the default.
    for (int l = 0; l < 2 && colour == kDefaultRowFlags; ++l)
        colour = ColourOf(kinds[l]);
    const bool marked = errors[0] || errors[1];
    row.SetFlags(quint8(colour | (marked ? kErrorIconFlag : 0)));

    const bool packet = IsPacketKind(kinds[0]) || IsPacketKind(kinds[1]);
    row.SetValue(EventField, host.text.isEmpty() ? card.text : host.text);
    if (packet)
        row.SetValue(InformationField, host.info.isEmpty() ? card.info : host.info);
    const qint16 status = Status();
    row.Set(RangeField, int(status < 0 ? '-' : SecondStatus() == 0 ? 'A' : 'B'));
    SetFrequency();

    // The status row is added before the current row is finished, so it stands above it. It waits
    // during data rows so as not to split a run of them.
    if (m_statusPending && colour != kDataColour)
        FlushStatus();
    if (!packet)
        row.Clear(DataField);
    AddRow(row.Finish());
}

// The value is in units of 10 kHz: a status of 1024 at the 250 MHz clock gives 6250, shown as
// "62.50MHz". Equal values leave the column unset for the next 10 rows, then it is written once
// more.
void cPAUHSII_FWData::SetFrequency()
{
    PAReportRecordBuilder &row = PacketRecord();
    const qint16 status = Status();
    if (status < 0) {
        static const QString kNoFrequency = QStringLiteral("---");
        row.SetValue(FrequencyField, kNoFrequency);
        // Makes the next nonzero reading count as a change, so it is written at once after the
        // dashes.
        m_lastFreq = 0;
        m_freqRepeat = kFreqRepeats;
        return;
    }
    // 64-bit: the status word times the clock does not fit 32 bits.
    const quint64 v = quint64(status) * m_capture.clockRate / 4096 / 10000;
    if (v == m_lastFreq && m_freqRepeat != 0) {
        --m_freqRepeat;
        return;
    }
    if (v != m_lastFreq || m_freqText.isEmpty())
        m_freqText = QStringLiteral("%1.%2MHz").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
    m_lastFreq = v;
    m_freqRepeat = kFreqRepeats;
    row.SetValue(FrequencyField, m_freqText);
}

// Returns false while only one half is there, and EmitRow then adds no row. Lanes finish at
// different times, so the first Eop only stores its half and the second one completes the pair.
bool cPAUHSII_FWData::TwoLaneRow(int *kinds, const int *errors)
{
    for (int l = 0; l < 2; ++l) {
        Lane &lane = m_lanes[l];
        if (lane.kind != DataS || lane.endKind != Eop)
            continue;
        // A second packet has ended on this lane before the other lane delivered its half: the old
        // half goes out as an error and the new one takes its place.
        if (lane.halfCount > 0) {
            FramingErrorRow(l, kinds, errors, true);
            return true;
        }
        std::memcpy(lane.halfBytes, lane.bytes, size_t(lane.byteCount));
        lane.halfCount = lane.byteCount;
        lane.halfInfo = lane.info;
    }
    Lane &host = m_lanes[0];
    Lane &card = m_lanes[1];
    if (host.halfCount == 0 || card.halfCount == 0)
        return false;
    // A half too short for its header and CRC breaks the framing rule: one
    // framing-error row for the pair, whose halves are both used up.
    for (int l = 0; l < 2; ++l) {
        if (m_lanes[l].halfCount < kMinHalfBytes) {
            FramingErrorRow(l, kinds, errors, false);
            m_lanes[1 - l].halfCount = 0;
            return true;
        }
    }
    Lane &f = m_readFirst ? card : host;
    Lane &s = m_readFirst ? host : card;
    // The shorter half decides the length: each byte written comes from
    // within both halves.
    const int n = std::min(f.halfCount, s.halfCount);
    quint8 *out = m_merged.get();
    int w = 0;
    out[w++] = 3;
    out[w++] = quint8(host.argWord >> 8);
    out[w++] = quint8(host.argWord);
    out[w++] = 0;
    out[w++] = 1;
    out[w++] = 1;
    out[w++] = f.halfBytes[0];
    out[w++] = f.halfBytes[1];
    out[w++] = s.halfBytes[0];
    out[w++] = s.halfBytes[1];
    int j = 2;
    for (; j < n - 2; ++j) {
        out[w++] = f.halfBytes[j];
        out[w++] = s.halfBytes[j];
    }
    out[w++] = f.halfBytes[j];
    out[w++] = f.halfBytes[j + 1];
    out[w++] = s.halfBytes[j];
    out[w++] = s.halfBytes[j + 1];
    PacketRecord().SetBlock(DataField, out[0], out + 1, w - 1);
    host.halfCount = 0;
    card.halfCount = 0;
    kinds[0] = kinds[1] = DataS;
    PacketRecord().Set(HostField, DataS + errors[0]);
    PacketRecord().Set(CardField, DataS + errors[1]);
    // EmitRow shows the host's information unless it is empty; clearing the second half's lets the
    // first half's show whichever lane it came from.
    f.info = f.halfInfo;
    s.info.clear();
    return true;
}

// Reports the waiting half of lane `l` on its own and frees its place. With keepCurrent the lane's
// present bytes become the new waiting half; without it, the half is simply used up.
void cPAUHSII_FWData::FramingErrorRow(int l, int *kinds, const int *errors, bool keepCurrent)
{
    Lane &lane = m_lanes[l];
    const int other = 1 - l;
    PAReportRecordBuilder &row = PacketRecord();
    row.SetBlock(DataField, 1, lane.halfBytes, lane.halfCount);
    row.Set(l == 0 ? HostField : CardField, DataS + errors[l]);
    row.Set(other == 0 ? HostField : CardField, m_lanes[other].kind + errors[other]);
    // The packet the lane holds now waits for its partner in place of the
    // stale half.
    lane.halfCount = 0;
    if (keepCurrent) {
        std::memcpy(lane.halfBytes, lane.bytes, size_t(lane.byteCount));
        lane.halfCount = lane.byteCount;
        // Saved before the error text below replaces lane.info, otherwise that text would turn up
        // again on the next merged row.
        lane.halfInfo = lane.info;
    }
    lane.info = QStringLiteral("D%1 Error! Data Packet Framing Rule Error in 2L_HD mode!").arg(other);
    kinds[l] = FramingError;
}

void cPAUHSII_FWData::AddRow(const PAReportRecord &record)
{
    // A negative index is no usable row position, so the record count is given to the statistics
    // instead.
    const qint64 at = AddRecord(record);
    if (cUHSIIStat *stat = UHSIIStat())
        stat->SetRowCount(at >= 0 ? at + 1 : RecordCount());
}

void cPAUHSII_FWData::ConsumeStatusRecord()
{
    // A trigger mark on a status record belongs to no lane byte, so it is carried over to the next
    // word.
    if (TriggerMarked())
        m_pendingError = true;
    for (int i = 0; i < 2; ++i) {
        const bool valid = i == 0 ? FirstReadingValid() : SecondReadingValid();
        if (!valid)
            continue;
        const qint16 reading = i == 0 ? FirstReading() : SecondReading();
        if (m_lastVdd[i] == -1) {
            BuildStatusText(i, reading);
            // Brings the counter over its limit at the increment below, so the first reading is
            // shown at once instead of after 100 quiet records.
            m_statusCounter = kStatusFlushCount;
        } else if (qAbs(int(reading) - int(m_lastVdd[i])) > kVddStep) {
            BuildStatusText(i, reading);
        }
        // Updated by every valid reading, so the step is measured against the previous reading,
        // not the last one shown.
        m_lastVdd[i] = reading;
    }
    ++m_statusCounter;
    if (m_statusCounter > kStatusFlushCount && m_statusPending)
        FlushStatus();
}

// Replaces any text still pending. Values are in units of 10 mV: 185 for reading 1 gives
// "VDD1=1.85 V". The row takes the start time of the current state.
void cPAUHSII_FWData::BuildStatusText(int reading, qint16 value)
{
    m_statusRow = PAReportRecord();
    m_statusRow.time = qint64(m_rowStart);
    m_statusRow.flags = kDefaultRowFlags;
    m_statusText = QStringLiteral("VDD%1=%2.%3 V")
                       .arg(reading == 0 ? 2 : 1)
                       .arg(value / 100)
                       .arg(value % 100, 2, 10, QLatin1Char('0'));
    m_statusRow.values[EventField] = m_statusText;
    m_statusPending = true;
}

void cPAUHSII_FWData::FlushStatus()
{
    // A reading that changes and comes back before the flush yields the text already shown, and
    // adds no row.
    if (m_statusText != m_lastStatusText) {
        AddRow(m_statusRow);
        m_lastStatusText = m_statusText;
    }
    m_statusPending = false;
    m_statusCounter = 0;
}

// Refuses a count at or over the limit, a negative one, or a null pointer with a nonzero count; an
// empty packet is accepted. `out` is untouched on refusal.
bool cPAUHSII_FWData::PacketDetailText(quint32 key, const quint8 *bytes, int count, QString *out) const
{
    if (!out || count >= kMaxDetailBytes || count < 0 || (count > 0 && !bytes))
        return false;
    m_report.DetailText(key, bytes, count, *out);
    return true;
}

// Reads a stored data block, form byte first. Form 3 holds a 4-byte key, then form 1 and the
// packet, so it needs at least 6 bytes; a bare form 1 has no key and passes 0.
bool cPAUHSII_FWData::PacketDetailText(const QByteArray &raw, QString *out) const
{
    const auto *b = reinterpret_cast<const quint8 *>(raw.constData());
    if (raw.size() >= 6 && b[0] == 3 && b[5] == 1)
        return PacketDetailText(BigEndianAt(b + 1), b + 6, raw.size() - 6, out);
    if (raw.size() >= 1 && b[0] == 1)
        return PacketDetailText(0, b + 1, raw.size() - 1, out);
    return false;
}

} // namespace UHSII
