#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The trigger flags and supply window a configuration block leaves for the
// decoder of the capture that follows.
struct EMMCTriggerFlags
{
    bool commandArmed = false;
    bool dataArmed = false;
    bool crc7Armed = false;
    bool crc16Armed = false;
    bool endBitArmed = false;
    bool vccDropArmed = false;
    // Cleared by the decoder after the first data packet.
    bool bootAckExpected = false;
    bool vccDetectOn = false;
    // The analog input of the supply check: 1 A0, 0 A1, -1 none.
    int vccChannel = -1;
    // 10 mV units; readings outside [low, high] count as a drop.
    int vccLow = 0;
    int vccHigh = 0;
};

// A command the override file defines: its first frame byte (-1 unset) and
// the byte count of its data.
struct EMMCUserCommand
{
    int frameByte = -1;
    int byteCount = 0;
    bool IsSet() const { return frameByte >= 0; }
};

// What one capture of one eMMC module reads of its settings and of the
// command-name override file: the frame texts, the data-kind texts and data
// classes by frame byte, the two user commands and the trigger flags. The
// configuration block builds a new set at every capture start and keeps it
// in the module's parameters; the decoder takes that set when its capture
// starts, so two pages never share one and a decoder never sees a set
// change under it.
class EMMCCaptureTables
{
public:
    static constexpr int kTableSize = 256;
    static constexpr int kUserCommands = 2;
    // The byte counts the override file chooses from, by index.
    static constexpr int kByteCountChoices[9] = {0, 4, 8, 16, 32, 64, 128, 256, 512};
    // The override file's lines: a first line, 128 frame texts, then three
    // numbers per user command. Longer files and lines are cut.
    static constexpr int kOverrideLines = 135;
    static constexpr int kOverrideLineLength = 256;

    enum DataClassValue
    {
        ReadClass = 0,
        WriteClass = 1,
        DataClass = 2,
        BootAckClass = 3,
    };

    // The start-up frame texts, the data-kind texts of a build without the
    // override file (boot acknowledge expected), no user command, nothing
    // armed.
    EMMCCaptureTables();

    // The frame text of a first byte; empty outside 0-255.
    const QString &FrameText(int firstByte) const;
    // The data-kind text of the last frame's first byte; empty outside 0-255.
    const QString &DataKindText(int firstByte) const;
    // The data class of a frame byte (0 read, 1 write, 2 data, 3 boot ack);
    // 0 outside 0-255.
    int DataClassOf(int firstByte) const;
    EMMCUserCommand UserCommand(int index) const;
    const EMMCTriggerFlags &TriggerFlags() const { return m_flags; }

    void SetTriggerFlags(const EMMCTriggerFlags &flags) { m_flags = flags; }
    // The decoder's own copy changes entry 0 after a boot acknowledge.
    void SetDataKindText(int firstByte, const QString &text);

    // The tables as a build without the override file leaves them: frame
    // texts as at start-up, data kinds "Boot ack" (or "Read" with
    // `noBootAck`) at 0, "Write" at 24 and 25, "Read" elsewhere below 128 and
    // at 255, "Data" at 128-254; classes write at 24 and 25, else read. The
    // user commands are kept.
    void ResetCommandTables(bool noBootAck);
    // Applies the override file's text over reset tables: the frame texts of
    // the lines present, the boot-acknowledge entries 0 and 128, and the two
    // user commands, each set only when its frame byte lies in 0-255, its
    // count index in 0-8 and its class in 0-3 (else unset). CR before a
    // line end is dropped.
    void ApplyOverride(const QByteArray &text, bool noBootAck);
    // The override file: documentFolder() + "/Zelto/QRN/eMMC.txt".
    static QString OverrideFilePath();
    // Resets the command tables and applies the override file when it can
    // be read; true when it was read.
    bool LoadCommandTables(bool noBootAck);

private:
    void SetKind(int firstByte, int kind, bool noBootAck);

    QString m_frameTexts[kTableSize];
    QString m_dataKindTexts[kTableSize];
    qint32 m_dataClass[kTableSize] = {};
    EMMCUserCommand m_userCommands[kUserCommands];
    EMMCTriggerFlags m_flags;
};
