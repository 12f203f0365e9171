/*
 * Turns the decoded rows of one packet into plain text. ESPIPacketDetailText starts at the given
 * record, walks on through the rows its store hands out, and sends each valid value through
 * ESPIFormatCell, which picks the format from the column's display kind. The text gathers in three
 * parts (main lines, right-hand explanations, left-hand details) that are joined only at the end,
 * so the output order can differ from the row order.
 */
#include "protocol/espi/core/ESPIPacketDetail.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPITables.h"

using namespace ESPILayout;

namespace {
// Column 0 is the timestamp, hence the + 1. The table with the CRC column is needed whatever the
// view shows: in the shorter one CrcField (8) would land on Information.
const ProtocolFieldInfo &ColumnOf(int value)
{
    return ESPITables::ColumnTable(true)[value + 1];
}

// Pads with zeros, then keeps the last digits, so a value that is too wide loses its high end:
// 0x123 in 2 digits gives "23".
QString HexDigits(quint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper().right(digits);
}
} // namespace

QString ESPIFormatCell(const PAReportRecord &record, int value)
{
    const QVariant &v = record.values[value];
    switch (ColumnOf(value).displayKind) {
    case 2:
        return HexDigits(quint64(v.toLongLong()) & 0xFFFFFFFFu, 8);
    case 3:
        return HexDigits(quint64(v.toLongLong()) & 0xFF, 2);
    case 5:
        return HexDigits(quint64(v.toLongLong()) & 0xFFFF, 4);
    case 4: {
        const QByteArray key = v.toByteArray();
        // A key of fewer than two bytes has no bus byte and gives an empty cell.
        return key.size() > kKeyBusOffset ? HexDigits(quint8(key[kKeyBusOffset]), 2) : QString();
    }
    default:
        return v.toString();
    }
}

QString ESPIPacketDetailText(const PAReportRecord &record, const PacketDetailRows *rows)
{
    QString io = QStringLiteral("\t(Unknown)");
    const QByteArray key = record.values[KeyField].toByteArray();
    // The width is read only from a key of the full 18 bytes; a missing key or a width other than
    // 1, 2 or 4 leaves "(Unknown)".
    if (key.size() == kKeySize) {
        switch (quint8(key[kKeyIoWidthOffset])) {
        case 1:
            io = QStringLiteral("\t(Single I/O)");
            break;
        case 2:
            io = QStringLiteral("\t(Dual I/O)");
            break;
        case 4:
            io = QStringLiteral("\t(Quad I/O)");
            break;
        default:
            break;
        }
    }
    QString main;
    QString left;
    QString right;
    // Kept across rows: the packet's first opcode value is labelled as the command, each later one
    // as a response.
    bool commandSeen = false;
    bool afterMain = false;
    const auto endLine = [](QString &part) {
        if (!part.isEmpty() && !part.endsWith(QLatin1Char('\n')))
            part += QLatin1Char('\n');
    };
    const PAReportRecord *row = &record;
    for (qint64 i = rows ? rows->index : 0; row;) {
        if (!(row->flags & kRowDetail)) {
            for (int v = KeyField; v <= InformationField; ++v) {
                if (!row->values[v].isValid())
                    continue;
                if (v == KeyField) {
                    main += QStringLiteral("%1: ").arg(QLatin1String(ColumnOf(v).name)) + ESPIFormatCell(*row, v) +
                            io + QLatin1Char('\n');
                } else if (v == OpcodeField) {
                    main += (commandSeen ? QStringLiteral("Response: ") : QStringLiteral("OP Code: ")) +
                            ESPIFormatCell(*row, v) + QLatin1Char('\n');
                    commandSeen = true;
                } else {
                    main += QStringLiteral("%1: ").arg(QLatin1String(ColumnOf(v).name)) + ESPIFormatCell(*row, v) +
                            QLatin1Char('\n');
                }
            }
            afterMain = true;
        } else {
            bool leftTaken = false;
            bool rightTaken = false;
            for (int v = KeyField; v <= InformationField; ++v) {
                if (!row->values[v].isValid())
                    continue;
                QString &part = v <= DataField ? left : right;
                // left already ends in a newline here, so this adds an empty line between the
                // details of two main rows.
                if (v <= DataField && !leftTaken && afterMain && !left.isEmpty())
                    left += QLatin1Char('\n');
                part += QLatin1Char('\t') + ESPIFormatCell(*row, v);
                (v <= DataField ? leftTaken : rightTaken) = true;
            }
            if (leftTaken)
                endLine(left);
            if (rightTaken)
                endLine(right);
            afterMain = false;
        }
        if (!rows)
            break;
        row = rows->After(++i);
        // The packet ends before the next row with a key.
        if (row && row->values[KeyField].isValid())
            break;
    }
    QString text = main + right;
    if (!left.isEmpty())
        text += QStringLiteral("\n============\n") + left;
    return text;
}
