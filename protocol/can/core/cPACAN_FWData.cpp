/*
 * Turns the stream of decoder records into one row per CAN frame. Consume splits a record into its
 * fields, StartFrame clears the frame's state, valid bytes go into m_frame, and Step reads the
 * frame's fields from there once enough bytes have arrived. m_state leads from the identifier (0,
 * and 1 for extended frames) through data length (2), data (3), CRC (4) and acknowledge bit (5) to
 * idle (6). EmitPacket uses the same state to decide how much of the row can be filled.
 */
#include "protocol/can/core/cPACAN_FWData.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANStat.h"

using namespace CANLayout;

namespace {
// The index a state's step waits for, in base and extended frames.
constexpr int kBaseThreshold[7] = {1, 1 << 30, 3, 4, 4, 4, 1 << 30};
// The values are positions in m_frame. Extended frames carry two more identifier bytes, so states
// 2 to 5 wait two positions longer than in base frames; 1 << 30 is never reached, which parks
// state 6.
constexpr int kExtendedThreshold[7] = {1, 4, 5, 6, 6, 6, 1 << 30};
constexpr int kIdle = 6;
} // namespace

cPACAN_FWData::cPACAN_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume).
}

QString cPACAN_FWData::EventText(int code)
{
    static const char *const kTexts[] = {"", "Stuffing", "Error Flag", "SRR", "Delimte", "CRC15", "Ack", "EOF"};
    return code > 0 && code < 8 ? QString::fromLatin1(kTexts[code]) : QString();
}

int cPACAN_FWData::LineBit() const
{
    return kLineBit;
}

cCANStat *cPACAN_FWData::CANStat() const
{
    return static_cast<cCANStat *>(Stat());
}

bool cPACAN_FWData::Extended() const
{
    return m_type == DataExtended || m_type == RemoteExtended;
}

void cPACAN_FWData::ResetDecoder()
{
    m_frame.Clear();
    m_state = kIdle;
    m_extendedTable = false;
    m_type = 0;
    m_identifier = m_baseIdentifier = 0;
    m_remote = false;
    m_dlc = m_dataCount = m_crcCount = 0;
    m_crc = 0;
    m_ack = false;
    m_inFrame = m_endOfFrame = m_classified = false;
    m_lastEvent = 0;
    m_error.clear();
    m_frameTime = 0;
}

void cPACAN_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPACAN_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPACAN_FWData::StartFrame()
{
    // A frame whose end was not reported gets its row here, before the fields that row is built
    // from are cleared.
    if (!m_frame.IsEmpty()) {
        EmitPacket();
        m_frame.Clear();
    }
    m_inFrame = true;
    m_endOfFrame = false;
    m_lastEvent = 0;
    m_error.clear();
    m_crcCount = 0;
    m_crc = 0;
    m_extendedTable = false;
    m_frameTime = Time();
    m_ack = false;
    m_state = 0;
    m_remote = false;
    // Nothing of the frame before shows on a frame that ends early.
    m_type = 0;
    m_identifier = m_baseIdentifier = 0;
    m_dlc = m_dataCount = 0;
    m_classified = false;
}

void cPACAN_FWData::Consume(quint64 data)
{
    const quint32 byte = RecordBits<7, 8>(data);
    const quint32 end = RecordBits<8, 1>(data);
    const quint32 startField = RecordBits<9, 1>(data);
    const quint32 valid = RecordBits<10, 1>(data);
    const quint32 event = RecordBits<14, 4>(data);
    // Comes first, so that the byte and event of the start record itself count for the new frame.
    if (startField)
        StartFrame();
    // Only noted here; the row is written at the bottom, after this record's byte has been stored
    // and read.
    if (end && m_inFrame)
        m_endOfFrame = true;
    if (event) {
        // The newest event replaces the one before, but the error text keeps the first.
        m_lastEvent = int(event);
        if (event < 8 && m_error.isEmpty())
            m_error = EventText(int(event));
    }
    if (m_inFrame && valid) {
        const int index = m_frame.Count();
        if (!m_frame.Push(quint8(byte), 0)) {
            // Beyond the room: the frame is lost, the next start begins anew.
            m_inFrame = m_endOfFrame = false;
            m_frame.Clear();
            if (cCANStat *stat = CANStat())
                stat->EndFrame();
            return;
        }
        const int threshold = (m_extendedTable ? kExtendedThreshold : kBaseThreshold)[m_state];
        if (index >= threshold)
            Step(index);
    }
    if (m_endOfFrame && m_inFrame) {
        EmitPacket();
        m_inFrame = m_endOfFrame = false;
        m_frame.Clear();
    }
}

void cPACAN_FWData::Step(int index)
{
    cCANStat *stat = CANStat();
    const quint8 b = m_frame.Byte(index);
    switch (m_state) {
    case 0:
        // The state stays 0 for these frames, so EmitPacket shows no more than the type and
        // identifier 0.
        if (m_lastEvent == kOverloadEvent || m_lastEvent == kErrorFrameEvent) {
            // Counted once, however many bytes the frame carries.
            m_type = m_lastEvent == kOverloadEvent ? OverloadFrame : ErrorFrame;
            if (!m_classified && stat)
                stat->CountFrame(m_type, 0);
            m_classified = true;
            break;
        }
        // Byte 0 supplies the upper five bits and byte 1 the lower six: 0x04 and 0x8C give 0x100 |
        // 0x23 = 0x123. Bit 0 of byte 1 marks an extended frame, bit 1 a remote one.
        m_baseIdentifier = ((quint32(m_frame.Byte(0)) << 6) | (m_frame.Byte(1) >> 2)) & 0x7FF;
        if (m_frame.Byte(1) & 1) {
            m_extendedTable = true;
            m_state = 1;
            break;
        }
        m_identifier = m_baseIdentifier;
        m_remote = (m_frame.Byte(1) & 2) != 0;
        m_type = m_remote ? RemoteBase : DataBase;
        if (stat)
            stat->CountFrame(m_type, m_identifier);
        m_classified = true;
        m_state = 2;
        break;
    case 1:
        // The base identifier becomes the top eleven of 29 bits. Base 0x123 followed by 0x45, 0x67
        // and 0x08 gives 0x48D159D.
        m_identifier = (m_baseIdentifier << 18) | (quint32(m_frame.Byte(2)) << 10) | (quint32(m_frame.Byte(3)) << 2) |
                       (m_frame.Byte(4) >> 3);
        m_remote = (m_frame.Byte(4) & 4) != 0;
        m_type = m_remote ? RemoteExtended : DataExtended;
        if (stat)
            stat->CountFrame(m_type, m_identifier);
        m_classified = true;
        m_state = 2;
        break;
    case 2:
        // Four bits allow at most 15, which stays within the 16 bytes of m_data.
        m_dlc = m_frame.Byte(Extended() ? 5 : 3) & 0x0F;
        m_dataCount = 0;
        m_state = m_remote || m_dlc == 0 ? 4 : 3;
        m_crcCount = 0;
        break;
    case 3:
        // The byte just stored: one data byte a record.
        m_data[m_dataCount++] = b;
        if (stat)
            stat->CountByte();
        if (m_dataCount >= m_dlc) {
            m_state = 4;
            m_crcCount = 0;
        }
        break;
    case 4:
        // The two bytes hold 15 CRC bits and one bit after them, which the shift drops: 0x8A and
        // 0xBC make 0x8ABC, then 0x455E.
        m_crc = (m_crc << 8) | b;
        ++m_crcCount;
        if (m_crcCount == 2) {
            m_crc >>= 1;
            m_state = 5;
        }
        break;
    case 5:
        m_ack = (b & 0x80) != 0;
        m_state = kIdle;
        break;
    default:
        break;
    }
}

void cPACAN_FWData::EmitPacket()
{
    if (m_frame.IsEmpty())
        return;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), PAReportRecord::DefaultColour);
    row.Set(TypeField, uint(m_type));
    row.Set(IdField, uint(m_identifier));
    const auto append = [&] {
        // A negative result is not counted, but the statistics enter the frame's bytes either way.
        if (AddPacketRecord() >= 0)
            CountResult();
        if (cCANStat *stat = CANStat())
            stat->EndFrame();
    };
    // Up to state 2 the data length is not known, so the row ends with type and identifier. A
    // frame cut off in state 3 adds the length but not its partial data.
    if (m_state <= 2) {
        row.SetFlags(0);
        append();
        return;
    }
    if (m_type == DataBase || m_type == DataExtended)
        row.Set(DlcField, m_dlc);
    if (m_state <= 3) {
        row.SetFlags(0);
        append();
        return;
    }
    if (m_type != RemoteBase && m_type != RemoteExtended)
        row.SetBlock(DataField, 1, m_data, m_dataCount);
    row.Set(CrcField, int(m_crc));
    row.Set(AckField, m_ack);
    if (!m_error.isEmpty()) {
        row.SetValue(ErrorField, m_error);
        row.SetFlags(0);
    }
    append();
}
