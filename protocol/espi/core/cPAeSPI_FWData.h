#pragma once

#include "protocol/core/PacketByteCollector.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/espi/core/ESPITransaction.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <vector>

// The eSPI decoder: one firmware record per byte of a chip-select window.
// A transaction's bytes are parsed when the window ends (or the next one
// starts, or the run ends) into a command row, a response row per response
// code, continuation rows for further virtual wires, and detail rows that
// explain the status bits, the capability register, the virtual wires, the
// keyboard- or embedded-controller port and a tunnelled SMBus message.
class ESPIStatCounter;

class cPAeSPI_FWData : public cPAFWData
{
public:
    cPAeSPI_FWData(cProtocolModule *owner, int fieldCount);

    // The bus state the parses keep (for the page and the tests).
    const ESPITransaction &Transaction() const { return m_bus; }

    // The packet key of a transaction's first row.
    static QByteArray MakeKey(quint16 opcodeCode, quint16 cycleTypeCode, quint8 response, quint8 ioWidth,
                              quint64 address, quint8 bus = 0);
    static QByteArray AlertKey() { return MakeKey(0xFFFF, 0xFFFF, 0xFF, 1, 0); }

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    struct Cell
    {
        QString text;
        qint64 number = 0;
        bool isNumber = false;
        int flag = 0;
    };
    enum DetailList
    {
        StatusLines,
        RegisterNames,
        RegisterValues,
        WireNames,
        WireValues,
        PortNames,
        PortValues,
        PortResults,
        PortStatus,
        SmbusNames,
        SmbusValues,
        DetailListCount,
    };

    void Consume(quint32 data);
    void Count();
    void CountId(int id);
    void EmitTransaction();
    void BuildCells();
    void EmitRows();
    void AddCell(const QString &text, int flag);
    void AddNumber(qint64 value, int flag);
    void RowBreak();
    void OutputPending();
    void BuildDetailRows();
    void StatusDetail();
    void RegisterDetail();
    void WireDetail();
    void PortDetail();
    void SmbusDetail();
    // Texts of the vocabularies, made once per decoder and shared by the
    // rows after that.
    const QString &Name(const char *text);
    const QString &NameWithValue(const char *text, int value);
    const QString &CommandCell(const ESPITables::Opcode *op, quint8 byte);
    const QString &ResponseCell(const ESPITables::Response *response, quint8 byte);
    const QString &StatusLine(int bit);

    ESPIStatCounter *m_counter = nullptr;
    QHash<const char *, QString> m_names;
    QHash<QPair<const char *, int>, QString> m_namesWithValues;
    QHash<QPair<const char *, int>, QString> m_wireTexts;
    QString m_commandCells[256];
    QString m_responseCells[256];
    QString m_statusLines[16];

    ESPITransaction m_bus;
    quint64 m_packetTime = 0;
    bool m_triggersOn = false;

    // Cell building of one transaction.
    std::vector<Cell> m_cells;
    quint16 m_keyOpcode = 0xFFFF;
    quint16 m_keyCycleType = 0xFFFF;
    quint8 m_keyResponse = 0xFF;
    quint64 m_keyAddress = 0;
    QString m_pendingInfo;
    bool m_pendingError = false;
    int m_waitCount = 0;
    bool m_readingOpcode = false;
    int m_opcodeFlags = 0;

    // What the detail rows explain.
    bool m_registerAccess = false;
    qint64 m_registerAddress = -1;
    quint32 m_registerData = 0;
    int m_registerDataBytes = 0;
    bool m_statusPresent = false;
    quint32 m_status = 0;
    int m_wireIndex = -1;
    int m_wireData = 0;
    bool m_portFlag = false;
    quint32 m_shortAddress = 0;
    int m_portValue = -1;
    PacketByteCollector m_smbus{ESPILayout::kMaxTransactionBytes};
    bool m_smbusEnabled = false;
    bool m_smbusSlaveSide = false;
    QVector<QString> m_details[DetailListCount];
};
