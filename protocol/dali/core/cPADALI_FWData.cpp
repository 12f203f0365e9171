/*
 * Turns line records into report rows, one per accepted frame. Consume gathers bytes and error
 * texts until an end bit arrives, CloseFrame picks an emitter by the byte count, and the emitter
 * fills the packet record and passes it to FinishRow, which adds hex and errors and appends it.
 * m_lastCommand links the frames: an addressed or special two-byte frame sets it, and a later
 * one-byte frame is read as its answer. Repeated texts come from caches that are filled on first
 * use.
 */
#include "protocol/dali/core/cPADALI_FWData.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/core/DALITexts.h"
#include "protocol/dali/core/cDALIStat.h"

#include <limits>
#include <utility>

using namespace DALILayout;

namespace {
// Only the low eight bits count, so FrameHex can pass a whole key: 0x1FF05 gives "05".
QString Hex2(int value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const QChar text[2] = {QLatin1Char(kDigits[(value >> 4) & 0xF]), QLatin1Char(kDigits[value & 0xF])};
    return QString(text, 2);
}

// The frame's bytes as hex: "AA", "AADD" (the value's low 16 bits, with
// bit 16 set for two bytes).
QString FrameHex(quint32 key)
{
    // Bit 16 keeps two bytes with a leading zero apart from a single byte: 0x10005 reads "0005",
    // 0x05 reads "05".
    return key & 0x10000 ? Hex2(int(key >> 8)) + Hex2(int(key)) : Hex2(int(key));
}

// Bits low..high of an answer: high below low are swapped, low 31 with high
// 0 is the whole byte, a negative high bit reads -1.
int FieldValue(quint8 answer, int low, int high)
{
    if (high < 0)
        return -1;
    if (low == 31 && high == 0)
        return answer;
    if (high < low)
        std::swap(low, high);
    if (low < 0 || low > 31)
        return 0;
    // The cap holds the width to 32 at most. A width of 32 gets its mask as a constant, because
    // shifting a 32-bit number by 32 is undefined.
    high = std::min(high, 31);
    const quint32 width = quint32(high - low + 1);
    const quint32 mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    // Bits 4 to 6 of 0xB4: the width is 3, the mask 7, and 0xB4 >> 4 = 11 leaves 3.
    return int((quint32(answer) >> low) & mask);
}

// Odd bytes from 129 to 159 pass this test as well as the group test in AddressedPosition.
// Description16 and EmitForward16 therefore ask AddressedPosition first, and swapping the two
// tests there would turn group commands into special ones.
bool IsSpecialAddress(quint8 a)
{
    return (a & 0x81) == 0x81 && a < 224;
}

// The statistics position of a short, group or broadcast address byte; -1
// for the others.
int AddressedPosition(quint8 a)
{
    if (a <= 127)
        return ShortPosition;
    if (a <= 159)
        return GroupPosition;
    return a >= 254 ? BroadcastPosition : -1;
}

QString AddressedType(quint32 a)
{
    switch (AddressedPosition(quint8(a))) {
    case ShortPosition:
        return QStringLiteral("Short Address");
    case GroupPosition:
        return QStringLiteral("Group (%1)").arg(a);
    case BroadcastPosition:
        return QStringLiteral("Broadcast");
    default:
        return QString();
    }
}

QString AddressText(quint32 a)
{
    switch (AddressedPosition(quint8(a))) {
    case ShortPosition:
        // The lowest bit is not part of the address: bytes 10 and 11 both read 5.
        return QString::number((a >> 1) & 63);
    case GroupPosition:
        return QString::number((a >> 1) & 15);
    case BroadcastPosition:
        return QStringLiteral("all");
    default:
        return QString();
    }
}

// The description of a 16-bit forward frame, A << 8 | D.
QString Description16(quint32 key)
{
    const quint8 a = quint8(key >> 8);
    int d = int(key & 0xFF);
    if (AddressedPosition(a) >= 0) {
        // The lowest address bit tells how the data byte is read: set, it is a command number;
        // clear, it is a power level.
        if (a & 1)
            return QStringLiteral("%1_%2").arg(d).arg(DALITexts::CommandName(d));
        return QStringLiteral("Arc power level = %1").arg(d);
    }
    if (!IsSpecialAddress(a))
        return QString();
    // Bits 1 to 6 of the address byte index the table: 0xA1 gives 16. EmitForward16 uses the same
    // index for m_lastCommand, so the two must change together.
    const DALITexts::SpecialCommand special = DALITexts::SpecialCommandAt((a >> 1) & 63);
    // These two codes carry their value in bits 1 to 6 of the data byte, so 0x0B is shown as 5.
    if (special.code == 267 || special.code == 268)
        d = (d >> 1) & 63;
    // The "h)" is joined on after toUpper so that its h stays small, as in "= 5(05h)".
    return QStringLiteral("%1_%2 = %3(%4")
               .arg(special.code)
               .arg(QString::fromLatin1(special.name))
               .arg(d)
               .arg(Hex2(d))
               .toUpper() +
           QStringLiteral("h)");
}
} // namespace

cPADALI_FWData::cPADALI_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data (Consume): byte bits
    // 0-7, end bit 8, second end bit 9, valid bit 10, error bits 11-12; the
    // line levels above (bits 13-27) are not read.
}

int cPADALI_FWData::LineBit() const
{
    return kLineBit;
}

cDALIStat *cPADALI_FWData::DALIStat() const
{
    return static_cast<cDALIStat *>(Stat());
}

const QString &cPADALI_FWData::Cached(std::vector<QString> &cache, size_t size, size_t key, QString (*make)(quint32),
                                      quint32 value)
{
    static const QString kNone;
    if (key >= size)
        return kNone;
    // A cache must be asked for with the same size each time. A larger size later would move the
    // texts and leave m_hex pointing at freed memory.
    if (cache.size() < size)
        cache.resize(size);
    QString &text = cache[key];
    // The test is for null, not empty: an empty text that is not null is kept, while a null one is
    // made again at each call.
    if (text.isNull())
        text = make(value);
    return text;
}

// The text caches are left alone, since a cached text depends only on its key. With m_lastCommand
// at 0, an answer seen before any command is read with index 0.
void cPADALI_FWData::ResetDecoder()
{
    m_count = 0;
    m_frameTime = 0;
    m_bytes[0] = m_bytes[1] = m_bytes[2] = 0;
    m_errorText.clear();
    m_hex = nullptr;
    m_rowEmitted = false;
    m_lastRowTime = 0;
    m_lastCommand = 0;
}

void cPADALI_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPADALI_FWData::ConsumeRecord()
{
    Consume(Data());
}

inline void cPADALI_FWData::Consume(quint64 data)
{
    // The template arguments are the highest bit and the width, so <7, 8> reads bits 0-7 and <12,
    // 2> reads bits 11-12.
    if (RecordBits<10, 1>(data)) {
        // The frame takes the time of its first valid byte.
        if (m_count == 0)
            m_frameTime = Time();
        // Bytes after the third are counted but not stored, which lets CloseFrame recognise a
        // frame that is too long.
        if (m_count < 3)
            m_bytes[m_count] = quint8(RecordBits<7, 8>(data));
        if (const quint32 error = RecordBits<12, 2>(data))
            m_errorText += DALITexts::ErrorText(int(error));
        // The count stops at its maximum, because a signed overflow would be undefined if no end
        // bit ever came.
        if (m_count < std::numeric_limits<int>::max())
            ++m_count;
    }
    // End or second end.
    if (RecordBits<9, 2>(data))
        CloseFrame();
}

void cPADALI_FWData::CloseFrame()
{
    // An end bit with no bytes before it, or with more than three, gives no row and goes straight
    // to the reset below.
    if (m_count >= 1 && m_count <= 3) {
        // A three-byte frame's text is written into its row (FinishRow).
        if (m_count < 3) {
            // Bytes FF 05 give key 0x1FF05 and a lone 05 gives 0x05, both below the cache size of
            // 0x20000.
            const quint32 key = m_count == 2 ? 0x10000u | (quint32(m_bytes[0]) << 8) | m_bytes[1] : m_bytes[0];
            m_hex = &Cached(m_hexTexts, 0x20000, key, &FrameHex, key);
        }
        // A frame that starts when the last row did is the same frame again.
        if (!m_rowEmitted || m_frameTime != m_lastRowTime) {
            m_rowEmitted = true;
            m_lastRowTime = m_frameTime;
            if (m_count == 1)
                EmitBackward();
            else if (m_count == 2)
                EmitForward16();
            else
                EmitForward24();
        }
    }
    // This must follow the emitters: FinishRow still reads the count, the bytes and the error
    // text.
    m_errorText.clear();
    m_count = 0;
    m_bytes[0] = m_bytes[1] = m_bytes[2] = 0;
}

QString cPADALI_FWData::ResponseText(int commandIndex, quint8 answer)
{
    const DALITexts::ResponseRow &row = DALITexts::Response(commandIndex);
    QString text;
    switch (row.kind) {
    case DALITexts::YesNo:
        // Only 255 counts as yes; 254 already reads NO.
        text = answer == 255 ? QStringLiteral("YES\n") : QStringLiteral("NO\n");
        break;
    case DALITexts::TextByValue:
        text = QString::fromLatin1(row.Text(answer)) + QLatin1Char('\n');
        break;
    case DALITexts::DecimalFields:
        for (int i = 0; i < row.fieldCount; ++i) {
            const DALITexts::BitField &f = row.fields[i];
            const int v = FieldValue(answer, f.low, f.high);
            // A field outside its range is left out. If none is left, the fallback after the
            // switch supplies the text.
            if (f.minimum <= v && v <= f.maximum)
                text += QString::fromLatin1(row.Text(i)) + QString::number(v) + QLatin1Char('\n');
        }
        break;
    case DALITexts::BinaryFieldsWithRange:
        for (int i = 0; i < row.fieldCount; ++i) {
            const DALITexts::BitField &f = row.fields[i];
            const int v = FieldValue(answer, f.low, f.high);
            const bool inside = f.minimum <= v && v <= f.maximum;
            // A value outside its range takes the next text, i + 1, and its digits are still
            // shown. A value of 5 is padded to "00000101".
            text += QString::fromLatin1(row.Text(inside ? i : i + 1)) +
                    QString::number(quint8(v), 2).rightJustified(8, QLatin1Char('0')) + QLatin1Char('\n');
        }
        break;
    default:
        break;
    }
    // Reached for a kind with no case above or when no field gave a line: answer 42 becomes "Res =
    // 42(0x2Ah)".
    if (text.isEmpty())
        text = QStringLiteral("Res = %1").arg(answer);
    return text + QStringLiteral("(0x%1h)").arg(Hex2(answer));
}

// Expects that the emitter has called Begin on the packet record and that m_bytes and m_count
// still describe the frame.
void cPADALI_FWData::FinishRow()
{
    PAReportRecordBuilder &row = PacketRecord();
    // The frame's bytes as one number, as its hex text reads.
    quint32 value = 0;
    // Bytes FF 05 give 65285. The number does not carry the length, so 05 and 00 05 count under
    // the same error child.
    for (int i = 0; i < m_count && i < 3; ++i)
        value = (value << 8) | m_bytes[i];
    // The length is tested before m_hex, which may still point at the text of an earlier, shorter
    // frame.
    if (m_count == 3) {
        // Too many values to keep a text for each: the six digits go into
        // the row's own text, whose room is kept from row to row.
        static const char kDigits[] = "0123456789ABCDEF";
        QChar *out = row.SetText(DataField, 6);
        for (int i = 0; i < 3; ++i) {
            out[2 * i] = QLatin1Char(kDigits[m_bytes[i] >> 4]);
            out[2 * i + 1] = QLatin1Char(kDigits[m_bytes[i] & 0xF]);
        }
    } else if (m_hex) {
        row.SetValue(DataField, *m_hex);
    }
    if (!m_errorText.isEmpty()) {
        // This runs after the emitter has chosen its colour, so the error colour is set last.
        row.SetFlags(kErrorColour);
        row.SetValue(ErrorField, m_errorText);
        if (cDALIStat *stat = DALIStat())
            stat->AddCount(value, ErrorPosition);
    }
    // The result is counted only if the append gave a row number of 0 or more.
    if (AddPacketRecord() >= 0)
        CountResult();
}

void cPADALI_FWData::EmitBackward()
{
    const quint8 r = m_bytes[0];
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), kBackwardColour);
    // Command 144 with answer 4 gives 144 * 256 + 4 = 36868. m_lastCommand is not cleared here, so
    // a second answer in a row is read against the same command.
    const quint32 key = (quint32(m_lastCommand) << 8) | r;
    // Cached takes a plain function pointer, so the lambda can capture nothing and unpacks index
    // and answer from the key.
    row.SetValue(DescriptionField, Cached(m_answerTexts, size_t(DALITexts::kResponseRows) << 8, key, [](quint32 k) {
                     return ResponseText(int(k >> 8), quint8(k));
                 }, key));
    FinishRow();
    if (cDALIStat *stat = DALIStat())
        stat->AddCount(r, ResponsePosition);
}

void cPADALI_FWData::EmitForward16()
{
    const quint8 a = m_bytes[0];
    const quint8 d = m_bytes[1];
    PAReportRecordBuilder &row = PacketRecord();
    // The unknown branch below sets no colour of its own, so its row keeps this one.
    row.Begin(qint64(m_frameTime), kBroadcastColour);
    cDALIStat *stat = DALIStat();
    const int position = AddressedPosition(a);
    const quint32 key = (quint32(a) << 8) | d;
    if (position >= 0) {
        row.SetFlags(position == BroadcastPosition ? kBroadcastColour : kAddressedColour);
        row.SetValue(TypeField, Cached(m_typeTexts, 0x100, a, &AddressedType, a));
        row.SetValue(AddressField, Cached(m_addressTexts, 0x100, a, &AddressText, a));
        row.SetValue(DescriptionField, Cached(m_descriptionTexts, 0x10000, key, &Description16, key));
        m_lastCommand = d;
        if (stat)
            stat->AddCount(d, position);
    } else if (IsSpecialAddress(a)) {
        static const QString kSpecial = QStringLiteral("Special CMD");
        row.SetFlags(kSpecialColour);
        row.SetValue(TypeField, kSpecial);
        row.SetValue(DescriptionField, Cached(m_descriptionTexts, 0x10000, key, &Description16, key));
        m_lastCommand = DALITexts::SpecialCommandAt((a >> 1) & 63).code;
        if (stat)
            stat->AddCount(quint32(m_lastCommand), SpecialPosition);
    } else {
        // m_lastCommand stays as it was, so an answer after an unknown frame is still read against
        // the earlier command.
        static const QString kUnknown = QStringLiteral("Unknown CMD");
        row.SetValue(TypeField, kUnknown);
    }
    FinishRow();
}

void cPADALI_FWData::EmitForward24()
{
    const quint8 a = m_bytes[0];
    const quint8 b = m_bytes[1];
    const quint8 c = m_bytes[2];
    // The last command is an index of two-byte commands, so a one-byte frame after this one is
    // read with index 0.
    m_lastCommand = 0;
    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(m_frameTime), 0);
    const auto pair = [](const char *first, int x, const char *second, int y) {
        return QStringLiteral("%1 = %2, %3 = %4")
            .arg(QString::fromLatin1(first))
            .arg(x)
            .arg(QString::fromLatin1(second))
            .arg(y);
    };
    if (IsSpecialAddress(a)) {
        row.SetFlags(kSpecialColour);
        row.SetValue(TypeField, QStringLiteral("Special CMD"));
        QString text;
        // Other special address bytes leave the text empty, and the row then gets no description.
        if (a == 0xC1) {
            const QString name = DALITexts::DeviceSpecialName(b);
            // These codes are shown by name alone; the next group adds the third byte, so 5 reads
            // "= 5(05h)".
            if (b == 0 || b == 2 || b == 3 || b == 4 || b == 10)
                text = name;
            else if (b == 1 || (b >= 5 && b <= 9) || b == 32 || b == 33 || (b >= 48 && b <= 51))
                text = QStringLiteral("%1 = %2(%3").arg(name).arg(c).arg(Hex2(c)).toUpper() + QStringLiteral("h)");
        } else if (a == 0xC5) {
            text = pair("DIRECT WRITE MEMORY (offset", b, ",data", c);
        } else if (a == 0xC7) {
            text = pair("DTR1", b, "DTR0", c);
        } else if (a == 0xC9) {
            text = pair("DTR2", b, "DTR1", c);
        }
        if (!text.isEmpty())
            row.SetValue(DescriptionField, text);
    } else {
        const int position = AddressedPosition(a);
        if (position >= 0) {
            row.SetFlags(position == BroadcastPosition ? kBroadcastColour : kAddressedColour);
            row.SetValue(TypeField, Cached(m_typeTexts, 0x100, a, &AddressedType, a));
            row.SetValue(AddressField, Cached(m_addressTexts, 0x100, a, &AddressText, a));
        }
        // With 254 in the second byte the third is a device command. Otherwise the third is an
        // instance command and the second its operand: B 3 with C 97 starts with "97_" and ends
        // with "= 3".
        if (b == 254) {
            row.SetValue(DescriptionField, Cached(m_deviceTexts, 0x100, c, [](quint32 opcode) {
                             return DALITexts::DeviceCommandName(int(opcode));
                         }, c));
        } else {
            const quint32 key = (quint32(c) << 8) | b;
            row.SetValue(DescriptionField, Cached(m_instanceTexts, 0x10000, key, [](quint32 k) {
                             const int opcode = int(k >> 8);
                             return QStringLiteral("%1_%2 = %3")
                                 .arg(opcode)
                                 .arg(DALITexts::InstanceCommandName(opcode))
                                 .arg(int(k & 0xFF));
                         }, key));
        }
    }
    FinishRow();
}
