#pragma once

#include "protocol/core/Crc8.h"
#include "protocol/core/PacketByteCollector.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPITables.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The bytes of one eSPI transaction (chip select asserted to released) and
// their parse into phase items: opcode, header, address, data, virtual
// wires, response code, status and both CRCs. What the parse learns of the
// bus (the I/O mode a SET_CONFIGURATION selects, the last keyboard- or
// embedded-controller command) stays for the transactions after it.
class ESPITransaction
{
public:
    // Phase item codes.
    enum Item
    {
        OpcodeItem = 0,
        CycleTypeItem = 1,
        Address16Item = 2,
        Address32Item = 3,
        CommandDataItem = 4,
        CommandCrcItem = 5,
        TurnaroundItem = 6,
        ResponseItem = 7,
        ResponseDataItem = 9,
        ResponseCrcItem = 10,
        StatusItem = 11,
        TrailingItem = 13,
        CommandWireIndexItem = 14,
        CommandWireDataItem = 15,
        ResponseWireIndexItem = 16,
        ResponseWireDataItem = 17,
        MessageCodeItem = 19,
        MessageSpecificItem = 20,
        TagItem = 21,
        LengthItem = 22,
        CommandCrcMismatchItem = 25,
        ResponseCrcMismatchItem = 26,
    };

    static quint32 ItemValue(quint64 item) { return quint32(item); }
    static int ItemCode(quint64 item) { return int((item >> 32) & 0xFF); }
    static quint8 ItemOpcode(quint64 item) { return quint8(item >> 40); }
    static quint8 ItemPortCommand(quint64 item) { return quint8(item >> 56); }

    ESPITransaction();

    // The capture's start: every default, the I/O mode Single.
    void ResetBus();
    // A new transaction: bytes, flags and items cleared.
    void Begin();

    // Whether bytes are taken (between a start and the end).
    bool Collecting() const { return m_collecting; }
    void SetCollecting(bool on) { m_collecting = on; }
    // Appends a byte while collecting; past the longest transaction the
    // byte is dropped and the transaction marked with a frame length error.
    void Append(quint8 byte);
    int ByteCount() const { return m_bytes.Count(); }

    void AddFlags(int errorCode, bool reset, bool trigger);
    bool ResetSeen() const { return m_resetSeen; }
    bool TriggerSeen() const { return m_triggerSeen; }
    quint8 ErrorBits() const { return m_errorBits; }

    // Parses the collected bytes into items (the bus state learns from
    // them); false when they gave none.
    bool Parse();
    const std::vector<quint64> &Items() const { return m_items; }

    const ESPITables::Opcode *OpcodeEntry() const { return m_opcode; }
    const ESPITables::Response *ResponseEntry() const { return m_response; }
    bool CommandCrcMismatch() const { return m_commandCrcMismatch; }
    bool ResponseCrcMismatch() const { return m_responseCrcMismatch; }
    // The I/O lines of the parsed command (1, 2, 4) and the configured mode.
    int IoWidth() const { return m_ioWidth; }
    int IoMode() const { return m_ioMode; }
    int ChannelMask() const { return m_channelMask; }
    int LastPortCommand() const { return m_lastPortCommand; }

private:
    bool HasByte() const { return m_pos < m_bytes.Count(); }
    quint8 TakeByte() { return m_bytes.Byte(m_pos++); }
    void Add(int code, quint32 value);
    void Crc(quint8 byte) { m_crc = SmbusCrc8Step(m_crc, byte); }
    void CollectAddress(quint32 value);
    void CollectData(quint32 value);

    int Opcode();
    int Header(int state);
    int ShortAddress(int state);
    int Data(int state);
    int CrcCheck(int state);
    int Turnaround();
    int ResponseCode();
    int Status();
    int Trailing();
    int Wires(int state);

    PacketByteCollector m_bytes{ESPILayout::kMaxTransactionBytes};
    bool m_collecting = false;
    int m_pos = 0;
    int m_bitOffset = 0;
    bool m_resetSeen = false;
    bool m_triggerSeen = false;
    quint8 m_errorBits = 0;
    std::vector<quint64> m_items;

    int m_channelMask = ESPILayout::NoChannel;
    int m_ioWidth = 1;
    int m_ioMode = 1;
    bool m_collectRegister = false;
    qint64 m_registerAddress = 0;
    quint32 m_registerData = 0;
    int m_registerDataBytes = 0;
    bool m_resetCommand = false;
    quint8 m_opcodeByte = 0;
    int m_lastPortCommand = -1;
    quint32 m_shortAddress = 0;
    quint8 m_crc = 0;
    bool m_commandCrcMismatch = false;
    bool m_responseCrcMismatch = false;
    const ESPITables::Opcode *m_opcode = nullptr;
    const ESPITables::Response *m_response = nullptr;
    const ESPITables::CycleType *m_cycleType = nullptr;
};
