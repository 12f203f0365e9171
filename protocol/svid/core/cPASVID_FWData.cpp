/*
 * Decodes the SVID firmware's data words into packet rows. Consume gathers the bytes between a
 * start and an end mark into a frame, ClosePacket turns it into a decoded row or a length-error
 * row, and FinishRow hands that to the list together with any supply-voltage row that is due.
 * Register answers and writes change the specification, slew rate and latched register used for
 * later packets, so words must be fed in order and ResetDecoder must run before the first one.
 * Supply readings arrive beside the words and wait for the next packet row.
 */
#include "protocol/svid/core/cPASVID_FWData.h"

#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"
#include "protocol/svid/core/SVIDStatCounter.h"
#include "protocol/svid/core/SVIDTables.h"

using namespace SVIDLayout;

namespace {

constexpr int kStatus1Register = 0x10;
constexpr int kStatus2Register = 0x11;

// The byte texts, made once.
struct SVIDHexTexts
{
    QString hex[256];
    SVIDHexTexts()
    {
        for (int b = 0; b < 256; ++b)
            hex[b] = QString::asprintf("%02X", b);
    }
};

const QString &SVIDHex(int value)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The mask keeps any int inside the 256 entries.
    static const SVIDHexTexts texts;
    return texts.hex[value & 0xFF];
}

QString SVIDNameAndHex(const char *name, int value)
{
    return QString::asprintf("%s (%02X)", name, value & 0xFF);
}

// The cells that name a code, made once: commands (the name, or the code
// for codes without), registers as master payload (or "Reserved(XXh)") and
// as SetRegADR's slave payload (or the code), power states, vendors and
// Protocol IDs.
struct SVIDCodeTexts
{
    QString command[kCommandCount];
    QString reg[256];
    QString slaveReg[256];
    QString vendor[256];
    QString powerState[2][5];
    QString protocolId[8]; // Protocol ID answers 1-7
    SVIDCodeTexts()
    {
        // Entry 0 stays a null string because answer 0 names no specification; SlavePayloadText
        // checks for 1-7 before reading here.
        for (int id = 1; id < 8; ++id)
            protocolId[id] = SVIDNameAndHex(SVIDTables::SpecText(id - 1), id);
        for (int c = 0; c < kCommandCount; ++c) {
            const char *name = SVIDTables::CommandName(c);
            command[c] = name ? QLatin1String(name) : SVIDHex(c);
        }
        for (int v = 0; v < 256; ++v) {
            const char *name = SVIDTables::RegisterName(v);
            // The same unnamed register reads differently by column: 07h is "Reserved(07h)" as a
            // master payload but plain "07" as a slave payload.
            reg[v] = name ? QLatin1String(name) : QString::asprintf("Reserved(%02Xh)", v);
            slaveReg[v] = name ? QLatin1String(name) : SVIDHex(v);
            const char *maker = SVIDTables::VendorName(v);
            vendor[v] = maker ? SVIDNameAndHex(maker, v) : SVIDHex(v);
        }
        for (int ten = 0; ten < 2; ++ten) {
            // The first index is 1 for the 10 mV vocabulary and 0 for the 5 mV one; PowerStateText
            // takes it as its bool.
            for (int state = 0; state < 5; ++state)
                powerState[ten][state] = QLatin1String(SVIDTables::PowerStateText(state, ten));
        }
    }
};

const SVIDCodeTexts &SVIDTexts()
{
    static const SVIDCodeTexts texts;
    return texts;
}

} // namespace

cPASVID_FWData::cPASVID_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

int cPASVID_FWData::LineBit() const
{
    return kLineBit;
}

// Reflects Protocol ID answers seen so far, so the result for one address can change during a run.
// Addresses outside 0-15 read as index 0.
int cPASVID_FWData::SpecIndex(int address) const
{
    return address >= 0 && address < kAddressCount ? m_spec[address] : 0;
}

QString cPASVID_FWData::TrimTrailingZeros(const QString &text)
{
    // Without a decimal point the zeros are significant: "100" must not become "1".
    if (!text.contains(QLatin1Char('.')))
        return text;
    int n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char('0'))
        --n;
    // "10.00" has shrunk to "10." by now, so the point goes as well; "2.50" ends as "2.5".
    if (n > 0 && text.at(n - 1) == QLatin1Char('.'))
        --n;
    return text.left(n);
}

void cPASVID_FWData::ResetDecoder()
{
    // The instrument marks the trigger in the word's bit 30.
    SetTriggerMarkBit(true);
    // Parameters that do not implement the interface, or a null pointer, make the cast give null,
    // and the defaults apply. The options are copied here once, so the rest of the run uses this
    // snapshot.
    const auto *source = dynamic_cast<const SVIDOptionSource *>(Param());
    m_options = source ? source->DecoderOptions() : SVIDDecoderOptions();
    // May be null when the statistics do not count SVID packets; EmitFrameRow tests it before use.
    m_counter = dynamic_cast<SVIDStatCounter *>(Stat());

    m_frame.Clear();
    m_inPacket = m_endSeen = false;
    m_alertMeasured = m_alertLatched = false;
    m_packetTrigger = m_markPending = false;
    // An end time of 0 also means that no transaction has ended yet, which keeps an early alert
    // from being timed.
    m_startTime = m_endTime = m_alertDelay = 0;
    m_lastError = 0;
    m_errorText.clear();
    // -1 is no reading yet, so the first one on each channel is passed on whatever its value. The
    // recorded values start at 0, so a first reading of 0 makes no pending row.
    m_previousVcc[0] = m_previousVcc[1] = -1;
    m_recordedVcc[0] = m_recordedVcc[1] = 0;
    m_vccRow = PAReportRecord();
    m_vccPending = false;
    m_vccCounter = 0;
    m_latchedRegister = -1;
    m_previousVid = m_currentVid = -1;
    m_lastSetVid = 0;
    m_previousCommand = -1;

    // Three bits per address; in single-VR mode every address reads like
    // address 0.
    for (int a = 0; a < kAddressCount; ++a) {
        // With several VRs, address 9 reads bits 3-5 of the second word. With one VR, all sixteen
        // entries come from bits 0-2 of the first word.
        const int from = m_options.multipleVr ? a : 0;
        m_spec[a] = int((m_options.packedSpecs[from / 8] >> (3 * (from % 8))) & 7);
    }
    // The slew rule: the single VR's own entry of the page's list (entries
    // 8-12 share their packed index with 0-4 but not VR12.6's rule), or
    // address 0's index of the multiple-VR list.
    const int rule = m_options.multipleVr ? m_spec[0] : m_options.singleSpec;
    // A choice outside 0-3 counts as 0, which also keeps the shift below in range.
    const int slow =
        m_options.slowSlewChoice >= 0 && m_options.slowSlewChoice <= 3 ? m_options.slowSlewChoice : 0;
    if (rule == kSpecVR126) {
        // Rates are kept in tenths of a mV/us: choice 0 gives 120, shown as 12 mV/us. The slow
        // divisor becomes 2, 4, 8 or 16.
        m_fastRate = (m_options.fastSlewChoice + 1) * 120;
        m_slowDivisor = 2 << slow;
    } else {
        // Choice 0 gives 100, which is 10 mV/us. The slow choice has no effect under this rule;
        // the divisor depends on the specification alone.
        m_fastRate = (m_options.fastSlewChoice + 4) * 25;
        m_slowDivisor = rule == kSpecIMVP8 ? 2 : 4;
    }
}

void cPASVID_FWData::ConsumeChunk()
{
    // The low 32 bits of a word carry all the fields decoded here.
    WalkChunk([this](quint64 data) { Consume(quint32(data)); }, [] {}, [this] { CheckVccReadings(); });
}

void cPASVID_FWData::ConsumeRecord()
{
    Consume(quint32(Data()));
}

// Leaves m_endTime and m_alertDelay alone, because the alert answering this transaction comes
// after its end and is shown with a later packet. `alerts` is false when a full buffer cut the
// frame short, which keeps an alert already measured.
void cPASVID_FWData::EndPacket(bool alerts)
{
    m_frame.Clear();
    m_packetTrigger = false;
    m_inPacket = m_endSeen = false;
    if (alerts)
        m_alertMeasured = m_alertLatched = false;
    SetPacketOpen(false);
}

void cPASVID_FWData::Consume(quint32 data)
{
    if (data & kStartBit) {
        // A start inside a frame: the frame so far is a packet of its own.
        if (!m_frame.IsEmpty()) {
            // Must come before m_startTime and m_errorText are overwritten below, since the old
            // frame's row still uses them.
            ClosePacket();
            EndPacket(true);
        }
        m_inPacket = true;
        m_endSeen = false;
        m_errorText.clear();
        m_startTime = Time();
    }
    // Set before the alert test, so an alert in the end word itself is not later than m_endTime
    // and is not timed.
    if (m_inPacket && (data & kEndBit)) {
        m_endSeen = true;
        m_endTime = Time();
    }
    // Tested before the push, so the word after the one that filled the buffer triggers the row
    // and its own byte is dropped. With m_inPacket cleared, later bytes are ignored until a start.
    if (m_frame.IsFull()) {
        // The frame filled the buffer: its row now, the rest of it passed
        // over until the next start.
        ClosePacket();
        EndPacket(false);
        return;
    }
    // Times the first alert word after the last end. The latch holds off further alert words until
    // a packet closes, so a line that stays asserted does not stretch the delay.
    if ((data & kAlertBit) && !m_alertLatched && m_endTime != 0 && Time() > m_endTime) {
        m_alertMeasured = m_alertLatched = true;
        m_alertDelay = Time() - m_endTime;
    }
    // A mark noticed by CheckVccReadings is carried to the next data word, so it ends up on a
    // packet row.
    if (TriggerMarked() || m_markPending) {
        m_packetTrigger = true;
        m_markPending = false;
    }
    const int error = int((data >> kErrorShift) & kErrorMask);
    if (error != NoError) {
        // The code is kept for the next supply reading, which looks for the two VCC codes, and the
        // text for the row of the current frame. A code without text clears an earlier one.
        m_lastError = error;
        const char *text = SVIDTables::ErrorText(error);
        m_errorText = text ? QLatin1String(text) : QString();
    }
    if (m_inPacket && (data & kValidBit)) {
        m_frame.Push(quint8(data & kByteMask), 0);
        SetPacketOpen(true);
    }
    // Last on purpose: the end word may also carry a byte, an error or a trigger mark, and all of
    // them belong to this frame.
    if (m_endSeen && m_inPacket) {
        ClosePacket();
        EndPacket(true);
    }
}

void cPASVID_FWData::ClosePacket()
{
    // A start and an end without bytes between them make no row; the caller still resets the
    // packet state.
    if (m_frame.IsEmpty())
        return;
    if (m_frame.Count() == kFrameBytes)
        EmitFrameRow();
    else
        EmitLengthRow();
}

void cPASVID_FWData::FinishRow(quint8 flags, int command)
{
    if (m_packetTrigger)
        flags |= kRowTrigger;
    m_packetTrigger = false;
    // Replaces the colour given to Begin, since acknowledge, error and trigger are known later
    // than the row's start.
    PacketRecord().SetFlags(flags);
    if (m_vccPending) {
        // The counter moves when a packet row finds a supply row waiting. Nine such rows are
        // dropped and the tenth is added, ahead of the packet's own row.
        if (++m_vccCounter >= kVccRowEvery) {
            AddRecord(m_vccRow);
            m_vccCounter = 0;
        }
        m_vccPending = false;
    }
    // Changed after InformationText has run, which needs the command of the packet before. Length
    // rows pass -1, so no slew rate follows them.
    m_previousCommand = command;
    if (AddPacketRecord() >= 0)
        CountResult();
}

void cPASVID_FWData::EmitLengthRow()
{
    // Only whole transactions carry fields: the bytes of any other frame
    // are shown as they came, with no address, command or acknowledge a
    // filter or the statistics could take for a packet's.
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_startTime), kColourError);
    const int n = m_frame.Count();
    // Two digits per byte and a space between bytes: 3 bytes take 8 characters. The loop must fill
    // exactly this many. ClosePacket rules out an empty frame, so the length is never negative.
    QChar *out = row.SetText(MasterPayloadField, 3 * n - 1);
    const quint8 *bytes = m_frame.Data();
    for (int i = 0; i < n; ++i) {
        const QString &hex = SVIDHex(bytes[i]);
        if (i > 0)
            *out++ = QLatin1Char(' ');
        *out++ = hex.at(0);
        *out++ = hex.at(1);
    }
    row.SetValue(ErrorField, QStringLiteral("Length"));
    m_errorText.clear();
    FinishRow(kColourError, -1);
}

void cPASVID_FWData::EmitFrameRow()
{
    const quint8 *b = m_frame.Data();
    // Four bytes of eight bits, then the last byte's four bits: 36 bits.
    const quint64 frame = (quint64(b[0]) << 28) | (quint64(b[1]) << 20) | (quint64(b[2]) << 12) |
                          (quint64(b[3]) << 4) | (b[4] & 0x0Fu);
    // Fields are cut from the 36-bit frame, most significant first. Bytes 00 CB 81 00 00 give
    // address 0, command 1 (SetVID-fast), payload 97h, acknowledge 2 and slave payload 00; with a
    // 5 mV step the master cell reads "1.000V (97)".
    const int address = int((frame >> 32) & 0x0F);
    const int command = int((frame >> 27) & 0x1F);
    const int payload = int((frame >> 19) & 0xFF);
    const int ack = int((frame >> 11) & 0x03);
    const int slave = int((frame >> 3) & 0xFF);
    // Read before the payload texts are made, so a Protocol ID answer in this packet takes effect
    // from the next one.
    const int spec = m_spec[address];

    quint8 flags = kColourDefault;
    if (command >= SetVidFastCommand && command <= SetVidDecayCommand)
        flags = kColourSetVid;
    else if (command >= SetRegAdrCommand && command <= GetRegCommand)
        flags = kColourRegister;

    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_startTime), flags);
    row.Set(AddressField, address);
    row.SetValue(CommandField, SVIDTexts().command[command]);
    double volts = -1;
    row.SetValue(MasterPayloadField, MasterPayloadText(command, payload, spec, &volts));
    QString capability;
    // Called even if the cell is then left blank, because the call also updates decoder state and
    // collects the capability text.
    const QString slaveText = SlavePayloadText(command, payload, slave, address, spec, &capability);
    // No VR drove the response bits.
    if (((frame >> 1) & 0x1FF) != 0x1FF)
        row.SetValue(SlavePayloadField, slaveText);
    row.Set(AckField, ack);
    if (ack == ErrorAck)
        flags = kColourNoAck;
    if (m_counter)
        m_counter->Count(address, command, ack, volts);
    // Tested after the acknowledge so that the error colour wins over the no-acknowledge colour,
    // which in turn wins over the command's.
    if (!m_errorText.isEmpty()) {
        row.SetValue(ErrorField, m_errorText);
        flags = kColourError;
        m_errorText.clear();
    }
    const QString information = m_alertMeasured ? InformationText(payload, slave) : capability;
    if (!information.isEmpty())
        row.SetValue(InformationField, information);
    FinishRow(flags, command);
}

const QString &cPASVID_FWData::VoltageText(int vid, int spec)
{
    const bool ten = SVIDTables::VidStepMv(spec) == 10;
    // Cached by step rather than by specification, since the step is all that VidToVolts takes
    // from the index. A null string marks a text not made yet; VID 02 becomes "0.255V (02)" or
    // "0.51V (02)".
    QString &text = m_voltageTexts[ten ? 1 : 0][vid & 0xFF];
    if (text.isNull()) {
        const double volts = SVIDTables::VidToVolts(vid & 0xFF, spec);
        text = ten ? QString::asprintf("%.02fV (%02X)", volts, vid & 0xFF)
                   : QString::asprintf("%.03fV (%02X)", volts, vid & 0xFF);
    }
    return text;
}

// Besides the text, this records the VID, command and register that later packets depend on, so it
// must run once per frame. `volts` is written when the payload is a voltage and otherwise keeps
// the caller's -1.
QString cPASVID_FWData::MasterPayloadText(int command, int payload, int spec, double *volts)
{
    switch (command) {
    case SetVidFastCommand:
    case SetVidSlowCommand:
    case SetVidDecayCommand:
        *volts = SVIDTables::VidToVolts(payload, spec);
        // The first SetVID of a run has no earlier voltage, so m_previousVid stays -1 and no slew
        // rate is reported for it.
        if (m_currentVid >= 0)
            m_previousVid = m_currentVid;
        // Held as an integer in tenths of a millivolt: 1 V is 10000.
        m_currentVid = qint64(*volts * 10000);
        m_lastSetVid = command;
        return VoltageText(payload, spec);
    case SetPsCommand: {
        // Power state 4 counts as 0 V, so the next SetVID has a starting point even if none came
        // before.
        if (payload == 4)
            m_previousVid = 0;
        return payload < 5 ? SVIDTexts().powerState[SVIDTables::VidStepMv(spec) == 10 ? 1 : 0][payload]
                           : SVIDHex(payload);
    }
    case SetRegAdrCommand:
    case GetRegCommand: {
        // GetReg names its register in its own payload; just SetRegADR latches one for the
        // SetRegDAT that follows.
        if (command == SetRegAdrCommand)
            m_latchedRegister = payload;
        return SVIDTexts().reg[payload];
    }
    case SetRegDatCommand:
        if (m_latchedRegister == 0x2A) {
            m_slowDivisor = 1 << (payload & 0x0F);
            const char *selector = SVIDTables::SlowSelectorText(payload);
            return selector ? SVIDNameAndHex(selector, payload) : SVIDHex(payload);
        }
        // The data written to this register is a VID code, so it is reported as a voltage too,
        // without becoming the current VID.
        if (m_latchedRegister == 0x30) {
            *volts = SVIDTables::VidToVolts(payload, spec);
            return VoltageText(payload, spec);
        }
        return SVIDHex(payload);
    case SetWpCommand:
        // The masks keep both lookups inside their tables, so no null reaches %s. Payload 29h
        // gives "WP1; Slew Rate: Slow; Alert# (29h)".
        return QString::asprintf("%s%s%s (%02Xh)", SVIDTables::WorkingPointText(payload & 7),
                                 SVIDTables::SlewRateText((payload >> 3) & 3),
                                 SVIDTables::AlertText(payload & 0x20), payload);
    default:
        return SVIDHex(payload);
    }
}

QString cPASVID_FWData::SlavePayloadText(int command, int payload, int slave, int address, int spec,
                                         QString *capability)
{
    // Other commands get plain hex. GetReg answers are read by the register in the master payload,
    // and several of them change the rates, specification or latched register.
    if (command != GetRegCommand)
        return SVIDHex(slave);
    switch (payload) {
    case 0x00:
        return SVIDTexts().vendor[slave];
    case 0x05:
        if (slave >= 1 && slave <= 7) {
            // Answer 2 stores index 1, after which this address's VIDs use the 10 mV step. Answers
            // outside 1-7 leave the index as it was.
            m_spec[address] = slave - 1;
            return SVIDTexts().protocolId[slave];
        }
        return SVIDHex(slave);
    case 0x06:
        if (slave == 0xFF) {
            *capability = QLatin1String(SVIDTables::kIccMaxCapability);
        } else {
            for (int bit = 0; bit < 8; ++bit) {
                if (slave & (1 << bit))
                    *capability += QLatin1String(SVIDTables::CapabilityText(bit));
            }
        }
        return SVIDHex(slave);
    case 0x24:
        // The answer is in mV/us and the field in tenths of it, so 0Ah stores 100.
        m_fastRate = slave * 10;
        return QString::asprintf("%d mV/us (%02X)", slave, slave);
    case 0x25:
        if (slave > 0 && m_fastRate > 0) {
            // The quotient is rounded down to an even divisor. With a fast rate of 100 and an
            // answer of 2, 100 / 20 = 5 becomes 4, and the cell shows 100 / 4 / 10 = "2.5 mV/us
            // (02)". An answer above half the fast rate gives 0, which falls through to plain hex.
            m_slowDivisor = (m_fastRate / (slave * 10)) & ~1;
            if (m_slowDivisor != 0) {
                const QString rate =
                    TrimTrailingZeros(QString::asprintf("%.2f", double(m_fastRate) / m_slowDivisor / 10));
                return QString::asprintf("%s mV/us (%02X)", qPrintable(rate), slave);
            }
        }
        return SVIDHex(slave);
    case 0x2A: {
        m_slowDivisor = 1 << (slave & 0x0F);
        const char *selector = SVIDTables::SlowSelectorText(slave);
        return selector ? SVIDNameAndHex(selector, slave) : SVIDHex(slave);
    }
    case 0x2B:
    case 0x2C:
    case 0x2D:
        // The high four bits are a power of two and the low four a multiplier, in units of 1/16
        // us: 53h is 32 x 3 / 16 = "6.0000us (53)".
        return QString::asprintf("%.4fus (%02X)", double(1 << (slave >> 4)) * (slave & 0x0F) * 0.0625, slave);
    case 0x30:
    case 0x31:
        return VoltageText(slave, spec);
    case 0x35: {
        // Reading the address register back sets the latch too, so a following SetRegDAT is
        // interpreted by what the VR reported.
        m_latchedRegister = slave;
        return SVIDTexts().slaveReg[slave];
    }
    default:
        return SVIDHex(slave);
    }
}

QString cPASVID_FWData::InformationText(int payload, int slave)
{
    QString text;
    if (payload == kStatus1Register) {
        for (int bit = 0; bit < 8; ++bit) {
            const char *status = SVIDTables::Status1Text(bit);
            // Bits without a text are skipped: 81h gives "VR settled(1);Read status2(1);".
            if ((slave & (1 << bit)) && status)
                text += QLatin1String(status) + QLatin1Char(';');
        }
    } else if (payload == kStatus2Register) {
        for (int bit = 0; bit < 2; ++bit) {
            if (slave & (1 << bit))
                text += QLatin1String(SVIDTables::Status2Text(bit)) + QLatin1Char(';');
        }
    }
    // The time from a SetVID's end to the VR's alert gives the slew rate
    // it moved at (one VR only: with several the alert's VR is unknown).
    const bool slewed = m_previousCommand == SetVidFastCommand || m_previousCommand == SetVidSlowCommand;
    if (m_previousVid >= 0 && !m_options.multipleVr && m_alertDelay != 0 && slewed) {
        // Cleared so that one measured delay yields at most one rate. The delay serves as a
        // condition only; the number printed comes from m_fastRate, where 100 reads "Fast SR 10
        // mV/us".
        m_alertDelay = 0;
        if (m_lastSetVid == SetVidFastCommand) {
            text += QStringLiteral("Fast SR %1 mV/us")
                        .arg(TrimTrailingZeros(QString::asprintf("%.3f", m_fastRate / 10.0)));
            m_previousVid = m_currentVid;
        } else if (m_lastSetVid == SetVidSlowCommand && m_slowDivisor != 0) {
            text += QStringLiteral("Slow SR %1 mV/us")
                        .arg(TrimTrailingZeros(
                            QString::asprintf("%.3f", double(m_fastRate) / m_slowDivisor / 10)));
            m_previousVid = m_currentVid;
        }
    }
    return text;
}

void cPASVID_FWData::CheckVccReadings()
{
    // Taken before the kind is checked, so a mark is kept even when there is no supply reading.
    if (TriggerMarked())
        m_markPending = true;
    const int kind = LastSpecialKind();
    if (kind != FirstReadingKind && kind != SecondReadingKind)
        return;
    const int channel = kind == FirstReadingKind ? 0 : 1;
    const int reading = channel == 0 ? FirstReading() : SecondReading();
    const bool error = m_lastError == (channel == 0 ? Vcc1Error : Vcc2Error);
    // An error or a channel's first reading is passed on even if the value is unchanged; otherwise
    // a change is needed.
    if (m_previousVcc[channel] < 0 || error)
        UpdateVccRow(channel, reading, error);
    else if (reading != m_previousVcc[channel])
        UpdateVccRow(channel, reading, false);
    m_previousVcc[channel] = reading;
    // An error code applies to one reading. The early return above leaves it in place until a
    // reading comes.
    m_lastError = 0;
}

void cPASVID_FWData::UpdateVccRow(int channel, int value, bool error)
{
    // Both channels on, or both off, accept readings from either; with exactly one on, the other
    // is ignored.
    if (m_options.vccDetect[0] != m_options.vccDetect[1] && !m_options.vccDetect[channel])
        return;
    m_vccRow = PAReportRecord();
    // The row carries the start time of the latest transaction, not the time of the reading.
    m_vccRow.time = qint64(m_startTime);
    m_vccRow.flags = error ? quint8(kColourVcc | kRowTrigger) : kColourVcc;
    // Readings are in units of 10 mV: 330 on channel 0 gives "VCC(A0)=3.30 V", and the padding
    // turns 5 into "0.05".
    m_vccRow.values[InformationField] = QStringLiteral("VCC(A%1)=%2.%3 V")
                                            .arg(channel)
                                            .arg(value / 100)
                                            .arg(value % 100, 2, 10, QLatin1Char('0'));
    // There is a single slot, so a newer row replaces one still waiting. A value equal to the
    // channel's last recorded one leaves nothing pending, even with an error.
    m_vccPending = value != m_recordedVcc[channel];
    m_recordedVcc[channel] = value;
}
