#pragma once

#include "storage/core/EventTran.h"
#include "storage/core/TuningEvaluation.h"
#include "storage/core/TuningSetting.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <vector>

// Decodes the record stream of a tuning capture: bus commands, responses
// and data blocks as the probe saw them, each sampled at the tap the
// instrument had set for the current trigger command. It counts passes and
// failures per line and tap, follows the bus mode and reports events; the
// evaluation at the end picks a tap per swept line.
//
// A record is 16 bytes: a 32-bit word W (bits 0-23 the ticks since the
// previous record, bit 28 the end of a trigger command, after which the
// instrument moves the swept lines one tap on), a 64-bit flag word F and
// four zero bytes. Records split across blocks are joined.
class TuningRecordDecoder
{
public:
    static constexpr int kRecordBytes = 16;
    static constexpr int kLineSamples = 16384;

    enum LineKind : quint8
    {
        ReadData0 = 0,
        ReadData = 1,
        WriteData = 2,
        Response = 3,
    };

    // F bits.
    enum Flag : quint64
    {
        SecondEdge = 1u << 0,  // bits 32-39 DAT0-DAT7
        FirstEdge = 1u << 1,   // bits 40-47 DAT0-DAT7
        CommandByte = 1u << 2, // bits 48-55, bit 55 first
        StartFlag = 1u << 3,
        FrameEnd = 1u << 4, // the 7 received CRC bits in 55-49
        BlockStart = 1u << 8,
        BlockEnd = 1u << 9,
    };
    static constexpr quint32 kTriggerEnd = 1u << 28;

    using EventSink = std::function<void(const EventTran &)>;

    // The setting is the run's (not owned); the decoder writes the bus
    // width, DDR flag, block length and HS400-seen flag it sees into it.
    TuningRecordDecoder(TuningSetting *setting, quint8 lineKind, EventSink sink);

    // Clears the counts and takes the bus state from the setting (the start
    // of a capture loop). `startTaps` are the taps the lines had before the
    // run; a line without a valid tap keeps its one.
    void Reset(const TuningTapSet &startTaps);

    void SetLineKind(quint8 kind) { m_lineKind = kind; }

    void Feed(const quint8 *data, qint64 length);
    void HandleRecord(quint32 w, quint64 f);

    // After the capture: the mode check, then the evaluation.
    void Finish();

    quint32 CommandCount() const { return m_commands; }
    quint64 ClockFrequency() const { return m_clock; }
    quint8 LineKindSwept() const { return m_lineKind; }
    const std::array<quint8, 8> &WriteTaps() const { return m_writeTaps; }
    const std::array<quint8, 8> &ReadTaps() const { return m_readTaps; }
    quint8 RespTap() const { return m_respTap; }
    // Which lines got a tap from the evaluation (bit n data line n, bit 8 RESP).
    quint32 ValidTaps() const { return m_valid; }

    const TuningEvaluation::Histogram &DataPass(int line) const { return m_dataPass[line]; }
    const TuningEvaluation::Histogram &DataFail(int line) const { return m_dataFail[line]; }
    const TuningEvaluation::Histogram &RespPass() const { return m_respPass; }
    const TuningEvaluation::Histogram &RespFail() const { return m_respFail; }
    // Bytes of a record left over at the end of the last block.
    int CarriedBytes() const { return m_carryFill; }

    // CRC-7 (x^7 + x^3 + 1) of whole bytes and CRC-16 (CCITT, initial 0) of
    // one bit per byte, as the bus carries them.
    static quint8 Crc7(const quint8 *bytes, int count);
    static quint16 Crc16Bits(const quint8 *bits, int count);
    // The lines (bit k line k of each sample byte) whose CRC-16 over `bits`
    // samples differs from the 16 samples that follow.
    static quint8 CrcFailures(const quint8 *samples, int bits);

private:
    bool Emmc() const { return m_setting->busType != TuningSetting::BusSd; }
    bool Fast() const { return m_clock >= 150000000ull || !m_speedLimit; }
    bool ReadSweep() const { return m_lineKind <= ReadData; }
    int SamplingTap() const { return int(m_tapCounter % 32); }
    void Emit(quint8 code);
    void EndFrame(quint64 f);
    void CommandLineByte(quint8 byte);
    void TrackCommand();
    void SetWidth(int lines, bool ddr);
    void EndBlock();

    TuningSetting *m_setting;
    quint8 m_lineKind;
    EventSink m_sink;
    EventTran m_event;
    quint32 m_mode = 0;
    bool m_speedLimit = false;
    quint64 m_rateK = 0;

    // Run and frame
    bool m_started = false;
    bool m_frameOn = false;
    quint64 m_runTime = 0;
    quint64 m_frameTime = 0;
    quint64 m_tapCounter = 0;
    quint32 m_commands = 0;
    quint64 m_clock = 0;
    quint64 m_previousClock = 0;
    std::array<quint8, 17> m_frame{};
    int m_frameBytes = 0;
    int m_frameKind = 0; // 0 host command, 1 response, 2 136-bit, 3 without CRC
    quint8 m_lastHostByte = 0;

    // Bus state
    int m_width = 1;
    bool m_ddr = false;
    int m_speed = 0;
    quint32 m_blockLength = 512;
    int m_command = -1;
    int m_previousCommand = -1;
    bool m_appCmd = false;
    quint32 m_presetBlocks = 0;
    quint32 m_blocksSeen = 0;
    bool m_transferOpen = false;
    bool m_counted23 = false;
    std::array<bool, 8> m_connected{};

    // Data block
    bool m_dataOn = false;
    bool m_lastBlockZero = false;
    quint64 m_blockCounter = 0;
    int m_firstSamples = 0;
    int m_secondSamples = 0;
    int m_firstZeros = 0;
    int m_secondZeros = 0;
    std::vector<quint8> m_first;  // first-edge sample bytes (bit k DAT k)
    std::vector<quint8> m_second; // second-edge sample bytes

    std::array<TuningEvaluation::Histogram, 8> m_dataPass{};
    std::array<TuningEvaluation::Histogram, 8> m_dataFail{};
    TuningEvaluation::Histogram m_respPass{};
    TuningEvaluation::Histogram m_respFail{};

    TuningTapSet m_startTaps{};
    std::array<quint8, 8> m_writeTaps{};
    std::array<quint8, 8> m_readTaps{};
    quint8 m_respTap = 0;
    quint32 m_valid = 0;

    std::array<quint8, kRecordBytes> m_carry{};
    int m_carryFill = 0;
};
