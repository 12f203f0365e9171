#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// The texts and figures of a PA page's status bar and toolbar that follow
// from plain values, apart from the widgets that show them.
namespace PAPageStatus
{
// "Packet: %1" and " (E:%2)" with lost records; "Packet:---" without packets.
QString PacketText(qint64 packets, qint64 lost);
// Capture time as hh:mm:ss, hours not wrapped.
QString ElapsedText(qint64 milliseconds);
// The device memory's fill in percent from its 16-bit write and read
// positions (the write position wraps past the read one).
int DeviceMemoryFill(quint16 writePosition, quint16 readPosition);
// The bar colour of a fill: rows of ten percent, blue up to 59 %, then
// ever redder.
QColor DeviceMemoryColour(int fill);
// What the device-memory bar shows of one status read: the bar's value
// and text, the fill the page's checks take (100 when full) and the style
// of the fill's colour.
struct DeviceMemoryBar
{
    int value = 0;
    int fill = 0;
    bool full = false;
    QString text;
    QString style;
};
DeviceMemoryBar DeviceMemoryBarOf(quint16 writePosition, quint16 readPosition, bool full);
// "Buffering <fill>%".
QString BufferingText(int fill);
// The toolbar's storage variant of a protocol id: 2 for 330 alone, 1 for
// 310, 340 and 320 with the secondary flag, else 0.
int FirmwareVariant(uint protocolId, bool secondary);
// The page file of a log file: the path before its first ".tmp" (else
// before its first ".LOG", else the whole path) followed by ".VKW".
QString PageFileNameOfLog(const QString &logPath);
// The file-work message of a replay or an export: "Process %1 lines" and,
// on the next line, "  Save to " with the file shortened to 32 characters.
QString ProcessMessage(qint64 lines, const QString &file);
} // namespace PAPageStatus
