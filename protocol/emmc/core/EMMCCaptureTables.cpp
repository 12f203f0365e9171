#include "protocol/emmc/core/EMMCCaptureTables.h"

#include "app/core/WorkingFolders.h"
#include "protocol/emmc/core/EMMCTexts.h"

#include <QFile>
#include <QList>

using EMMCTexts::EMMCDataKindNames;

namespace {
constexpr int kWriteSingle = 24;
constexpr int kWriteMultiple = 25;
constexpr int kFirstDataByte = 128;
constexpr int kLastByte = 255;
constexpr int kFrameLines = 128;
constexpr int kClasses = 4;

const QString &NoText()
{
    static const QString empty;
    return empty;
}

// A number line of the override file: a decimal integer, 0 when it does
// not parse.
int NumberOf(const QByteArray &line)
{
    bool ok = false;
    const int v = line.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

constexpr int EMMCCaptureTables::kByteCountChoices[9];

EMMCCaptureTables::EMMCCaptureTables()
{
    for (int i = 0; i < kTableSize; ++i)
        m_frameTexts[i] = EMMCTexts::EMMCFrameTexts(i);
    ResetCommandTables(false);
}

const QString &EMMCCaptureTables::FrameText(int firstByte) const
{
    return firstByte >= 0 && firstByte < kTableSize ? m_frameTexts[firstByte] : NoText();
}

const QString &EMMCCaptureTables::DataKindText(int firstByte) const
{
    return firstByte >= 0 && firstByte < kTableSize ? m_dataKindTexts[firstByte] : NoText();
}

int EMMCCaptureTables::DataClassOf(int firstByte) const
{
    return firstByte >= 0 && firstByte < kTableSize ? m_dataClass[firstByte] : ReadClass;
}

EMMCUserCommand EMMCCaptureTables::UserCommand(int index) const
{
    return index >= 0 && index < kUserCommands ? m_userCommands[index] : EMMCUserCommand();
}

void EMMCCaptureTables::SetDataKindText(int firstByte, const QString &text)
{
    if (firstByte >= 0 && firstByte < kTableSize)
        m_dataKindTexts[firstByte] = text;
}

void EMMCCaptureTables::SetKind(int firstByte, int kind, bool noBootAck)
{
    if (kind == EMMCTexts::BootAckKind && noBootAck)
        kind = EMMCTexts::ReadKind;
    m_dataKindTexts[firstByte] = QString::fromLatin1(EMMCDataKindNames[kind]);
}

void EMMCCaptureTables::ResetCommandTables(bool noBootAck)
{
    for (int i = 0; i < kTableSize; ++i) {
        const int kind = i < kFirstDataByte || i == kLastByte ? EMMCTexts::ReadKind : EMMCTexts::DataKind;
        SetKind(i, kind, noBootAck);
        m_dataClass[i] = ReadClass;
    }
    SetKind(0, EMMCTexts::BootAckKind, noBootAck);
    for (int i : {kWriteSingle, kWriteMultiple}) {
        SetKind(i, EMMCTexts::WriteKind, noBootAck);
        m_dataClass[i] = WriteClass;
    }
}

void EMMCCaptureTables::ApplyOverride(const QByteArray &text, bool noBootAck)
{
    QList<QByteArray> lines = text.split('\n');
    // A final line end starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() > kOverrideLines)
        lines.erase(lines.begin() + kOverrideLines, lines.end());
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        line.truncate(kOverrideLineLength);
    }

    const int texts = qBound(0, lines.size() - 1, kFrameLines);
    for (int i = 0; i < texts; ++i) {
        m_frameTexts[i] = QString::fromUtf8(lines[1 + i]);
        SetKind(i, EMMCTexts::ReadKind, noBootAck);
        m_dataClass[i] = ReadClass;
    }
    for (int i : {0, kFirstDataByte})
        SetKind(i, EMMCTexts::BootAckKind, noBootAck);
    for (int i : {kWriteSingle, kWriteMultiple}) {
        SetKind(i, EMMCTexts::WriteKind, noBootAck);
        m_dataClass[i] = WriteClass;
    }

    for (int u = 0; u < kUserCommands; ++u) {
        EMMCUserCommand &command = m_userCommands[u];
        command = EMMCUserCommand();
        const int first = 1 + kFrameLines + 3 * u;
        if (first + 2 >= lines.size())
            continue;
        const int frameByte = NumberOf(lines[first]);
        const int countIndex = NumberOf(lines[first + 1]);
        const int dataClass = NumberOf(lines[first + 2]);
        if (frameByte < 0 || frameByte >= kTableSize || countIndex < 0 || countIndex > 8 || dataClass < 0 ||
            dataClass >= kClasses)
            continue;
        command.frameByte = frameByte;
        command.byteCount = kByteCountChoices[countIndex];
        m_dataClass[frameByte] = dataClass;
        SetKind(frameByte, dataClass, noBootAck);
    }
}

QString EMMCCaptureTables::OverrideFilePath()
{
    return documentFolder() + QStringLiteral("/Zelto/QRN/eMMC.txt");
}

bool EMMCCaptureTables::LoadCommandTables(bool noBootAck)
{
    ResetCommandTables(noBootAck);
    QFile file(OverrideFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the lines the file may hold are read, each cut to its length,
    // whatever the file's size.
    QByteArray text;
    for (int n = 0; n < kOverrideLines && !file.atEnd(); ++n) {
        // 256 characters, a CR and the line end; the rest of a longer line
        // is skipped.
        const QByteArray line = file.readLine(kOverrideLineLength + 3);
        bool ended = line.endsWith('\n');
        while (!ended && !file.atEnd())
            ended = file.readLine(4096).endsWith('\n');
        text += line;
        if (!line.endsWith('\n'))
            text += '\n';
    }
    ApplyOverride(text, noBootAck);
    return true;
}
