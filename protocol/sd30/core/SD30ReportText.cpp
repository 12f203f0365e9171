#include "protocol/sd30/core/SD30ReportText.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/sd30/core/SD30Layout.h"
#include "protocol/sd30/core/SD30RegisterText.h"
#include "protocol/sd30/core/SDCommandArgTexts.h"
#include "protocol/sd30/core/SDDataBlockTexts.h"
#include "protocol/sd30/core/SDRegisterTexts.h"
#include "protocol/sd30/core/SDResponseTexts.h"

#include <QColor>
#include <QVector>

using namespace SD30Layout;

namespace {
const QColor kCheckColour(224, 113, 21);
constexpr int kDumpPerRow = 8;
constexpr int kShortTokenBytes = 6;
constexpr int kLongTokenBytes = 17;
// A CMD53 block's word: the register address in bits 0-16.
constexpr quint32 kRegisterAddressMask = 0x1FFFF;
constexpr quint32 kRegisterBlockModeBit = 1u << 17;

// The bytes of a row's value: form 3 (word, kind, bytes) or another form's.
QByteArray RowBytes(const PAReportRecord &record)
{
    const QByteArray value = record.values[DataField].toByteArray();
    if (value.size() >= 6 && quint8(value[0]) == kWordBlockForm)
        return value.mid(6);
    return value.mid(1);
}

QString RowName(const PAReportRecord *record)
{
    return record ? record->values[EventField].toString() : QString();
}
} // namespace

QString SD30DataRegisterText(quint32 word, const QByteArray &bytes)
{
    return SD30RegisterText(bytes.constData(), bytes.size(), SD30RegisterTable(), word & kRegisterAddressMask);
}

namespace {
// The texts a row's own name (and the name above it) selects.
QString RowMeaningText(const QString &name, const QString &above, const QByteArray &bytes, quint32 word,
                       int registerBytes)
{
    QString text;
    const quint8 first = bytes.isEmpty() ? 0 : quint8(bytes[0]);
    const bool response = !bytes.isEmpty() && first < 0x40 && !name.contains(QLatin1String("CMD"));
    if (name.contains(QLatin1String("CMD"))) {
        text += SD30CommandArgText(name, bytes);
    } else if (response && (first == 52 || first == 53) && bytes.size() <= kShortTokenBytes) {
        // An SDIO data transfer's response (R5): named from its index, 52 or
        // 53, which the names call reserved for SDIO.
        text += SD30IoRwResponseText(bytes);
    } else if (name.contains(QLatin1String("R1"))) {
        text += SD30CardStatusText(bytes);
    } else if (name.contains(QLatin1String("R2"))) {
        if (bytes.size() < kLongTokenBytes && above.contains(QLatin1String("CMD05")))
            text += SD30IoOcrText(bytes); // R4: its check bits are those of R2
        else if (above.contains(QLatin1String("CMD09")))
            text += SD30CsdText(bytes);
        else if (above.contains(QLatin1String("CMD02")) || above.contains(QLatin1String("CMD10")))
            text += SD30CidText(bytes);
    } else if (name.contains(QLatin1String("R3"))) {
        text += SD30OcrText(bytes);
    } else if (name.contains(QLatin1String("R6"))) {
        text += SD30RcaResponseText(bytes);
    } else if (name.contains(QLatin1String("R7"))) {
        text += SD30IfCondText(bytes);
    }
    if (name.contains(QLatin1String("Read")) || name.contains(QLatin1String("Write"))) {
        // The data by the transfer's command (as the command names count).
        switch (word >> 24) {
        case 6:
            text += SD30SwitchStatusText(bytes, word);
            break;
        case 42:
            text += SD30LockDataText(bytes);
            break;
        case 53:
            text += SD30DataRegisterText(word, registerBytes >= 0 ? bytes.left(registerBytes) : bytes);
            break;
        case 77:
            text += SD30SdStatusText(bytes);
            break;
        case 115:
            text += SD30ScrText(bytes);
            break;
        default:
            break;
        }
    }
    return text;
}

// The data bytes of a CMD53 byte transfer, as its command (one of the two
// rows before) counts them: the block's CRC after them is no register.
// -1 where that is not known (block mode, no command row).
int Cmd53DataBytes(quint32 word, const PacketDetailRows *rows)
{
    if (!rows || word >> 24 != 53 || (word & kRegisterBlockModeBit) != 0)
        return -1;
    for (qint64 back = 1; back <= 2; ++back) {
        const PAReportRecord *row = rows->At(rows->index - back);
        if (!RowName(row).contains(QLatin1String("CMD53")))
            continue;
        quint32 argument;
        if (!SD30CommandArgument(RowBytes(*row), argument) || SD30ArgBits(argument, 27, 27) != 0)
            return -1;
        const int count = int(SD30ArgBits(argument, 8, 0));
        return count == 0 ? kCountedBlockBytes : count;
    }
    return -1;
}
} // namespace

QString BuildSD30ReportText(const PAReportRecord &record, quint32 word, const PacketDetailRows *rows)
{
    // The row's own values first: reading the rows before may move the
    // store's page under `record`.
    const QString name = record.values[EventField].toString();
    const QByteArray bytes = RowBytes(record);
    const bool block = name.contains(QLatin1String("Read")) || name.contains(QLatin1String("Write"));
    const QString above = rows ? RowName(rows->At(rows->index - 1)) : QString();

    QString plain = name + QLatin1Char('\n');
    plain += RowMeaningText(name, above, bytes, word, Cmd53DataBytes(word, rows));

    // The check bytes: a data block's CRCs from byte 512, a 136-bit
    // response's CRC7 at 16, that of a command or 48-bit response at 5.
    QVector<DumpRange> ranges;
    DumpRange check;
    check.text = kCheckColour;
    if (block) {
        check.first = kCountedBlockBytes;
        check.last = qMax(kCountedBlockBytes, bytes.size() - 1);
    } else if (bytes.size() >= kLongTokenBytes) {
        check.first = check.last = kLongTokenBytes - 1;
    } else {
        check.first = check.last = kShortTokenBytes - 1;
    }
    ranges.append(check);
    const RichText dump = HexAsciiDump(bytes, kDumpPerRow, 0, QStringLiteral("[Raw Data]"), true, ranges);
    return HtmlCourierBlock(RichText(plain.toHtmlEscaped()) + dump);
}
