#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/nand/core/NandPartFile.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

class cNANDStat;

// One busy-time option of the part: the command byte that starts the busy
// period, its name and its limit in microseconds (0: no limit).
struct NandBusyOption
{
    quint8 commandByte = 0;
    QString name;
    double limitUs = 0;
};

// What the decoder reads from the settings, taken once at the capture
// start: a page writing its settings during the run changes nothing of it.
struct NandDecoderSettings
{
    static constexpr int kRowMapEntries = 32;
    std::vector<NandCommandRecord> commands; // of the chosen part
    std::vector<NandBusyOption> busyOptions;
    bool removeReadStatus = false;
    bool ignoreRb = false;
    bool singleRb = false;
    bool ce2On = false;
    bool ce34On = false;
    bool triggerOn = false;
    bool vccDetectA0 = true;
    bool vccDetectA1 = true;
    bool rowAddrDetails = false;
    int rowCycles = 3; // 1-4
    std::array<qint32, kRowMapEntries> rowBitMap;
    QStringList rowFieldNames;
    NandDecoderSettings() { rowBitMap.fill(-1); }
};

// The NAND bus-cycle decoder. The instrument reports every bus cycle with
// its chip enable in the data bits of a record: 0-15 the I/O value, 16-17
// the cycle (0 none, 1 8-bit data, 2 16-bit data, 3 latch), 18 the first
// record of a transaction, 19 an edge of the R/B# line, 20-21 the chip
// enable, 22-23 a VCC drop event (2 A0, 3 A1). The cycles of a transaction
// are collected and matched against the chosen part's commands; a command
// whose bytes are spread over transactions is held until its last byte.
// Each transaction gives rows with the command item, row and column
// address, data, frequency and the status, interface-mode, busy or voltage
// text; busy periods come from the R/B# edges or from status polling.
//
// Every list is bounded: 32,768 cycles and 63 latch cycles a transaction
// (the transaction is closed at the limit), 256 items (further unknown
// command bytes share the first unknown item), 64 erase addresses a
// command, and the held transactions (dropped past their room: the
// completing command's rows are then shown unrecognised).
class cPANAND_FWData : public cPAFWData
{
public:
    static constexpr int kMaxCycles = 32768;
    static constexpr int kMaxLatches = 63;
    static constexpr int kMaxItems = 256;
    static constexpr int kMaxEraseAddresses = 64;
    static constexpr int kMaxHeldCycles = 131072;
    static constexpr int kMaxHeldTransactions = 1024;
    // Values of a row (current layout).
    enum Value
    {
        CeValue = 0,
        CommandValue = 1,
        RowValue = 2,
        ColumnValue = 3,
        DataValue = 4,
        FrequencyValue = 5,
        InformationValue = 6,
    };

    cPANAND_FWData(cProtocolModule *owner, int fieldCount);
    ~cPANAND_FWData() override;

    // Where the settings of a capture come from; called at the capture start.
    void SetSettingsSource(std::function<NandDecoderSettings()> source) { m_source = std::move(source); }
    // Statistics to feed when the module holder has none of its own.
    void SetStatistics(cNANDStat *stat) { m_statOverride = stat; }
    const NandDecoderSettings &Settings() const { return m_settings; }
    // The texts the command column's code values name (slot 17), in item
    // order: written at the capture start and by a page load, read by the
    // page and the filter on their threads.
    QStringList CodeTexts() const;
    void SetCodeTexts(const QStringList &texts);
    // The settings of a capture as the module's settings hold them, with
    // the chosen part's commands from its list.
    static NandDecoderSettings SettingsOf(const class cNANDParam &param);
    // The row-address part of them alone (no part list read): what the
    // packet detail needs, also for a page reopened without a capture.
    static void RowFieldsOf(const class cNANDParam &param, NandDecoderSettings &settings);
    // The code texts of the chosen part's commands as the decoder names
    // them (item texts, "Unknown Cmd(%1)" at the first unknown item).
    static QStringList ItemTexts(const std::vector<NandCommandRecord> &commands);

    // The packet detail of a row: the row-address fields (with the detail
    // setting) and the data of an address-prefixed value.
    static QString PacketDetail(const NandDecoderSettings &settings, const PAReportRecord &row, int value);

protected:
    int LineBit() const override;
    void ResetDecoder() override;
    void ConsumeRecord() override;
    void ConsumeChunk() override;
    void ClosePacket() override;

private:
    struct Entry
    {
        int length = 0;
        quint32 code = 0;
        bool flag2 = false;
        bool flag3 = false;
        int lastItem = -1;
    };
    struct Item
    {
        int length = 1;
        QString text;
        QString shortName;
        quint8 byte = 0;
        quint32 code = 0;
    };
    struct Transaction
    {
        std::vector<quint32> cycles;
        std::vector<qint64> latchTimes; // [0] unused, [n] latch n
        qint64 start = 0;
        qint64 firstData = 0;
        quint8 flags = 0;
        quint32 ce = 0;
    };
    struct BusyState
    {
        bool busy = false;
        qint64 begin = 0;
        quint8 command = 0;
    };
    // A busy start or end row waiting for the command row it precedes.
    struct BusyRow
    {
        PAReportRecord row;
        int ce = 0;
        bool start = false;
    };
    static constexpr size_t kMaxBusyRows = 1024;

    void BuildTables();
    int UnknownItem(quint8 byte);
    const Entry *FindEntry(int table, const std::function<bool(const Entry &)> &test) const;
    int FirstItemOf(const Entry &e) const { return e.lastItem - e.length + 1; }
    enum MatchResult
    {
        Matched,
        Held,
    };
    MatchResult Match(quint8 b);
    bool ReReadFirstByte(quint32 acc, int k);
    int SingleItemOf(quint8 b);
    void ClearSequence();

    void StartTransaction();
    void CloseTransaction();
    void DeduplicateChipEnables();
    void HoldTransaction();
    void SingleRows();
    void HeldRows();
    // After the rows of a held command: the pending voltage row shown, the
    // held transactions and their erase addresses let go.
    void ReleaseHeld();
    void DataOnlyRow();
    void BusyEdge(int ce);
    void BusyEnd(int ce, qint64 end);
    QString DurationText(qint64 ps) const;
    const NandBusyOption *BusyOption(quint8 byte) const;
    void VoltageStep();
    void FlushVoltageRow();
    void PrepareVoltageRow(int channel, qint16 reading, bool dropEvent);
    QString StatusText(quint8 status);

    void Append(PAReportRecord &row, bool recognised);
    void EmitBusyRows(qint64 before, bool all);
    void QueueBusyRow(BusyRow row);
    quint32 CeValueNow() const;
    void SetFrequency(PAReportRecord &row, int dataBytes);
    void CountCommand(int item, const qint64 *addresses, int count, bool repeat);
    QVariant CommandValueOf(int item, quint8 byte);
    cNANDStat *NandStat() const;

    std::function<NandDecoderSettings()> m_source;
    cNANDStat *m_statOverride = nullptr;
    NandDecoderSettings m_settings;
    mutable QMutex m_textsLock;
    QStringList m_codeTexts;

    std::vector<Entry> m_tables[4];
    std::vector<quint8> m_specialFirstBytes;
    std::vector<Item> m_items;
    int m_firstUnknownItem = 0;

    // Record fields.
    quint32 m_io = 0, m_cycleKind = 0, m_start = 0, m_busyEdge = 0, m_ce = 0, m_vccEvent = 0;

    // The open transaction.
    std::vector<quint32> m_cycles;
    int m_latchCount = 0;
    qint64 m_latchTimes[kMaxLatches + 2] = {};
    bool m_nextLatchFirst = true;
    bool m_dataStored = false;
    qint64 m_transactionStart = 0;
    quint32 m_ceSeen = 0;
    qint64 m_firstDataTime = 0, m_lastDataTime = 0;
    int m_dataCycles = 0;
    qint64 m_frequencyMHz = -1;
    qint64 m_lastShownFrequency = -1;
    int m_rowsSinceFrequency = 0;

    // The sequence of a command spread over transactions.
    int m_seqBytes = 0;
    quint32 m_seqCode = 0;
    int m_candTable = -1;
    int m_candEntry = -1;
    int m_currentItem = -1;
    bool m_pending = false;
    // Held transactions whose first byte was read again as a command of
    // its own, each with that command's item, before the candidate's bytes.
    std::vector<int> m_reReadItems;
    // Copy-back and random data input: after 80 85 or 85 85 the 85
    // transactions are rows of their own until the 10 that ends the
    // program, which is shown as the saved item (the program's last byte).
    bool m_mode85 = false;
    bool m_mode85Switch = false;
    int m_savedItem = -1;
    std::vector<Transaction> m_held;
    size_t m_heldCycles = 0;
    bool m_heldDropped = false;
    std::vector<qint64> m_eraseAddresses;
    // An erased block equal to the one erased before.
    qint64 m_prevEraseAddress = -1;
    bool m_eraseRepeat = false;

    // Busy periods by R/B# line, and by status polling.
    BusyState m_busy[4];
    // Of every chip enable, in the order they were made.
    std::vector<BusyRow> m_busyRows;
    bool m_busyCommandPending = false;
    qint64 m_busyCommandTime = 0;
    qint64 m_lastStatusCommandTime = 0;
    quint8 m_lastCommand = 0;
    bool m_statusBusyPending = false;
    PAReportRecord m_statusBusyRow;
    quint8 m_readyByte = 0;
    int m_busyPolls = 0;
    bool m_readyShown = false;
    bool m_failShown = false;
    bool m_feature = false;

    bool m_trigger = false;
    qint64 m_lastRowTime = 0;
    qint16 m_lastVcc[2] = {-1, -1};
    bool m_voltagePending = false;
    PAReportRecord m_voltageRow;
};
