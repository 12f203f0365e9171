/*
 * Turns plain counts, times and positions into the texts, colours and styles of a page's status
 * display, keeping no state. The device-memory functions build on each other: two positions give a
 * fill in percent, the fill picks a colour, and DeviceMemoryBarOf joins them into one record. The
 * others stand alone.
 */
#include "papage/core/PAPageStatus.h"

#include "app/core/FormatHelpers.h"

#include <QCoreApplication>

#include <algorithm>

namespace PAPageStatus
{

QString PacketText(qint64 packets, qint64 lost)
{
    // Lost records are not mentioned without packets: 0 packets and 5 lost still give
    // "Packet:---".
    if (packets <= 0)
        return QStringLiteral("Packet:---");
    QString text = QStringLiteral("Packet: %1").arg(packets);
    if (lost > 0)
        text += QStringLiteral(" (E:%1)").arg(lost);
    return text;
}

QString ElapsedText(qint64 milliseconds)
{
    // Negative times count as 0 and part seconds are dropped: 3,725,999 ms is 3,725 s, shown as
    // 01:02:05.
    const qint64 s = std::max<qint64>(0, milliseconds) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

int DeviceMemoryFill(quint16 writePosition, quint16 readPosition)
{
    // Write 1000 and read 60000 give -59000, plus 65536 is 6536 bytes' worth of positions, or 9 %.
    // Equal positions give 0 and the largest result is 99, so a full memory needs the separate
    // flag of DeviceMemoryBarOf.
    int used = int(writePosition) - int(readPosition);
    if (writePosition < readPosition)
        used += 65536;
    return used * 100 / 65536;
}

QColor DeviceMemoryColour(int fill)
{
    static const QRgb rows[11] = {qRgb(153, 204, 255), qRgb(153, 204, 255), qRgb(153, 204, 255),
                                  qRgb(153, 204, 255), qRgb(153, 204, 255), qRgb(153, 204, 255),
                                  qRgb(255, 204, 204), qRgb(255, 153, 153), qRgb(255, 102, 102),
                                  qRgb(255, 51, 51),   qRgb(255, 30, 30)};
    // 59 picks row 5, the last blue, and 60 row 6, the first red. The limits keep fills below 0 or
    // above 100 inside the table.
    return QColor(rows[std::max(0, std::min(10, fill / 10))]);
}

DeviceMemoryBar DeviceMemoryBarOf(quint16 writePosition, quint16 readPosition, bool full)
{
    DeviceMemoryBar bar;
    bar.full = full;
    if (full) {
        bar.fill = 100;
        // The bar itself is drawn empty, while the fill of 100 still picks the reddest colour.
        bar.value = 0;
        bar.text = QStringLiteral("Device memory is full!!");
    } else {
        bar.fill = DeviceMemoryFill(writePosition, readPosition);
        bar.value = bar.fill;
        bar.text = QStringLiteral("Device memory %1%").arg(bar.fill);
    }
    const QColor colour = DeviceMemoryColour(bar.fill);
    bar.style = QStringLiteral("border:1px solid grey; border-radius: 5px;background:rgb(%1,%2,%3);")
                    .arg(colour.red())
                    .arg(colour.green())
                    .arg(colour.blue());
    return bar;
}

QString BufferingText(int fill)
{
    return QStringLiteral("Buffering %1%").arg(fill);
}

int FirmwareVariant(uint protocolId, bool secondary)
{
    if (protocolId == 330)
        return secondary ? 0 : 2;
    if (protocolId == 310 || protocolId == 340 || protocolId == 320)
        return secondary ? 1 : 0;
    return 0;
}

QString PageFileNameOfLog(const QString &logPath)
{
    // ".tmp" wins even behind ".LOG": "a.LOG.tmp" becomes "a.LOG.VKW". Case counts, so "a.log"
    // becomes "a.log.VKW".
    int cut = logPath.indexOf(QLatin1String(".tmp"), 0, Qt::CaseSensitive);
    if (cut < 0)
        cut = logPath.indexOf(QLatin1String(".LOG"), 0, Qt::CaseSensitive);
    return (cut < 0 ? logPath : logPath.left(cut)) + QStringLiteral(".VKW");
}

} // namespace PAPageStatus

QString PAPageStatus::ProcessMessage(qint64 lines, const QString &file)
{
    // The file goes in last, so a "%1" inside its name is not replaced.
    return QCoreApplication::translate("PAPageStatus", "Process %1 lines\n  Save to %2")
        .arg(lines)
        .arg(ElidePathText(file, 32));
}
