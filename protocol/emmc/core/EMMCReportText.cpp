#include "protocol/emmc/core/EMMCReportText.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolModuleEntry.h"
#include "protocol/emmc/core/EMMCFieldTexts.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/EMMCRegisterText.h"
#include "protocol/emmc/core/EMMCTexts.h"

#include <QColor>
#include <QVector>

#include <algorithm>

namespace EMMCReport {
namespace {

const QColor kCheckColour(224, 113, 21);
constexpr int kDumpPerRow = 8;
constexpr quint8 kWordForm = 3;
constexpr int kWordFormHead = 6; // form, the 4-byte word, the raw value's kind
constexpr int kExtCsdBytes = 512;
constexpr int kRegisterBytes = 16;
constexpr int kLongFrameBytes = 17;
constexpr int kShortCheckByte = 5;
constexpr int kBlockCheckFirst = 512;
constexpr int kBlockCheckLast = 543;

QString EventOf(const PAReportRecord *record)
{
    return record ? record->values[EMMCLayout::EventField].toString() : QString();
}

QString R2RegisterText(const QByteArray &bytes, const EMMCRegisterTable &table)
{
    if (bytes.size() <= kRegisterBytes)
        return QString();
    return EMMCRegisterText(reinterpret_cast<const quint8 *>(bytes.constData()) + 1, kRegisterBytes, table);
}

// The dump's check bytes: a frame's CRC7 byte (16 in the 136-bit R2
// response, 5 in any other), a block's CRC bytes.
DumpRange CheckRange(const QString &header, const QByteArray &bytes)
{
    DumpRange range;
    range.text = kCheckColour;
    const bool frame = header.contains(QLatin1String("CMD")) || header.contains(QLatin1String("RESP")) ||
                       header.contains(QLatin1String("Resp"));
    if (header.contains(QLatin1String("R2")) || (frame && bytes.size() == kLongFrameBytes)) {
        range.first = range.last = kLongFrameBytes - 1;
    } else if (frame) {
        range.first = range.last = kShortCheckByte;
    } else {
        range.first = kBlockCheckFirst;
        range.last = kBlockCheckLast;
    }
    return range;
}

} // namespace
} // namespace EMMCReport

using namespace EMMCReport;

QByteArray EMMC::RowBytes(const PAReportRecord &record)
{
    const QByteArray value = record.values[EMMCLayout::DataField].toByteArray();
    if (value.size() >= kWordFormHead && quint8(value[0]) == kWordForm)
        return value.mid(kWordFormHead);
    return value.mid(1);
}

QString EMMC::ExtCsdText(const QByteArray &bytes)
{
    const int n = std::min(int(bytes.size()), kExtCsdBytes);
    return EMMCRegisterText(reinterpret_cast<const quint8 *>(bytes.constData()), n, EMMCExtCsdTable());
}

QString EMMC::CidText(const QByteArray &bytes)
{
    return R2RegisterText(bytes, EMMCCidTable());
}

QString EMMC::CsdText(const QByteArray &bytes)
{
    return R2RegisterText(bytes, EMMCCsdTable());
}

QString EMMCFieldName(qint64 code)
{
    if (code < 0 || code >= EMMCTexts::kCodeTextCount)
        return QString();
    return EMMCTexts::EMMCCodeTexts(int(code));
}

QString BuildEMMCReportText(const PAReportRecord &record, const PacketDetailRows *rows)
{
    // The row's own values first: reading the rows before may move the
    // store's page under `record`.
    const QString event = EventOf(&record);
    const QByteArray bytes = EMMC::RowBytes(record);
    const QString twoAbove = rows ? EventOf(rows->At(rows->index - 2)) : QString();
    const QString above = rows ? EventOf(rows->At(rows->index - 1)) : QString();

    QString header = event + QLatin1String("\n\n");
    header.remove(QLatin1String("  "));
    QString plain = header;
    if (event.contains(QLatin1String("CMD")))
        plain += EMMC::FrameFieldText(bytes);
    // The EXT_CSD block that answers SEND_EXT_CSD.
    if (twoAbove.contains(QLatin1String("CMD08")) && event.contains(QLatin1String("Read")))
        plain += EMMC::ExtCsdText(bytes);
    if (event.contains(QLatin1String("R1")) || event.contains(QLatin1String("R3")) ||
        event.contains(QLatin1String("R4")) || event.contains(QLatin1String("R5")))
        plain += EMMC::FrameFieldText(bytes);
    if (event.contains(QLatin1String("R2"))) {
        if (above.contains(QLatin1String("CMD09")))
            plain += EMMC::CsdText(bytes);
        if (above.contains(QLatin1String("CMD02")) || above.contains(QLatin1String("CMD10")))
            plain += EMMC::CidText(bytes);
    }

    const QVector<DumpRange> ranges{CheckRange(header, bytes)};
    const RichText dump = HexAsciiDump(bytes, kDumpPerRow, 0, QString(), true, ranges);
    return HtmlCourierBlock(RichText(plain.toHtmlEscaped()) + dump);
}
