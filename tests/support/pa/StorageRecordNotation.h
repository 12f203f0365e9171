#pragma once

// Storage-bus traffic (SD 3.0 / SDIO, eMMC) in a short notation, turned
// into the firmware words the bus's decoder reads (line bit 28). A bus
// describes its record bits (StorageRecordBits); the items are the same:
//   C<n>:<arg hex>   a command, n decimal (byte 0 0x40 | n, the argument, a check byte)
//   R<n>:<hex>       a response (byte 0 the last command; R2 and the bus's
//                    own short forms 0x3F; R2: 0x3F and 15 given bytes)
//   D<n>             a data block of n bytes (0, 1, 2, ... mod 256), then
//                    the CRC bytes of the bus's mode when it has them
//   D:<hex>          a data block of the given bytes (no CRC bytes)
//   ...:e<k>         error code k on the frame's or block's end record
//   ...:t            the device's trigger mark (bit 30) on the end record
//   .../<k>          cut after k bytes: no end record
//   .../<k>!         k bytes, then the end record (a short frame)
//   idle=<clocks>    time without traffic
//   vcc0=<raw>, vcc1=<raw>   a supply reading (raw x 4000 / 4096 mV)
//   lost             the next record follows lost data
//   clock=<Hz>       the bus clock from here on (default 50 MHz)
//   DC<n>:<arg>      a block of n bytes that a CMD12 frame with this
//                    argument stops: the frame follows the last byte, the
//                    block has no end record
// A frame's bytes lie 8 clocks apart (byte 0 to byte 4: 32 clocks).

#include "instrument/PaRecordWriter.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace StorageRecordNotation {

// Where a bus's records carry what the notation writes.
struct StorageRecordBits
{
    uint32_t frameStart, frameEnd, frameByte;
    int frameShift;
    uint32_t blockStart, blockEnd, dataByte;
    int dataShift;
    int errorShift;
    // The frame's end record carries its last byte (else it follows it).
    bool endWithLastByte;
    // Responses whose byte 0 is 0x3F besides R2 ("34": R3 and R4).
    const char *fixedResponses;
};

class Writer
{
public:
    // `tickRate`: the records' tick rate at the suite's sample rate;
    // `crcBytes`: the CRC bytes after a D<n> block.
    Writer(const StorageRecordBits &bits, quint64 tickRate, int crcBytes = 0)
        : m_bits(bits), m_tickRate(tickRate), m_crcBytes(crcBytes), m_writer(28)
    {
    }

    QByteArray Words(const QString &notation)
    {
        for (const QString &item : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Item(item);
        m_writer.FlushTime(m_out);
        QByteArray bytes;
        for (uint32_t w : m_out) {
            const quint32 le = qToLittleEndian(w);
            bytes.append(reinterpret_cast<const char *>(&le), 4);
        }
        return bytes;
    }

private:
    quint64 TicksPerClock() const { return std::max<quint64>(1, m_tickRate / m_clock); }
    void Record(uint32_t bits, quint64 clocksBefore)
    {
        m_writer.AddTicks(clocksBefore * TicksPerClock());
        m_writer.Data(bits, 0, m_out);
    }
    void EndRecord(uint32_t bits, quint64 clocksBefore)
    {
        if (m_trigger)
            m_writer.MarkLost(); // bit 30: the device's trigger mark
        Record(bits, clocksBefore);
    }
    uint32_t FrameByte(quint8 b) const { return m_bits.frameByte | uint32_t(b) << m_bits.frameShift; }
    void Frame(const std::vector<quint8> &bytes, int error, int cut, quint64 startAfter = 2)
    {
        Record(m_bits.frameStart, startAfter);
        const int n = cut >= 0 ? std::min<int>(cut, int(bytes.size())) : int(bytes.size());
        const bool ends = cut < 0 || m_shortEnd;
        const uint32_t end = m_bits.frameEnd | uint32_t(error) << m_bits.errorShift;
        for (int i = 0; i < n; ++i) {
            const quint64 before = i == 0 ? 1 : 8;
            if (ends && m_bits.endWithLastByte && i == n - 1)
                EndRecord(FrameByte(bytes[size_t(i)]) | end, before);
            else
                Record(FrameByte(bytes[size_t(i)]), before);
        }
        if (ends && (!m_bits.endWithLastByte || n == 0))
            EndRecord(end, 1);
    }
    void Block(int count, int error, int cut, const std::vector<quint8> *stop, const QByteArray &given = {})
    {
        const bool crc = given.isEmpty();
        if (!given.isEmpty())
            count = given.size();
        Record(m_bits.blockStart, 2);
        const int n = cut >= 0 ? std::min(cut, count) : count + (crc ? m_crcBytes : 0);
        for (int i = 0; i < n; ++i) {
            const quint8 b = i >= count        ? quint8(0xC0 + i - count)
                             : given.isEmpty() ? quint8(i)
                                               : quint8(given[i]);
            Record(m_bits.dataByte | uint32_t(b) << m_bits.dataShift, i == 0 ? 1 : 2);
        }
        if (stop) {
            // The stop command on the CMD line while the block runs: its
            // end comes with the block's last byte.
            Frame(*stop, 0, -1, 1);
            return;
        }
        if (cut < 0)
            EndRecord(m_bits.blockEnd | uint32_t(error) << m_bits.errorShift, 1);
    }
    static std::vector<quint8> Argument(quint8 first, quint32 argument)
    {
        return {
            first, quint8(argument >> 24), quint8(argument >> 16), quint8(argument >> 8), quint8(argument),
            0x01};
    }

    void Item(const QString &item)
    {
        static const QRegularExpression form(
            QStringLiteral("^(C|R|DC|D)(\\w*)(?::([0-9A-Fa-f]*))?(?:/(\\d+)(!?))?$"));
        if (item == QLatin1String("lost")) {
            m_writer.MarkLost();
            return;
        }
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const QString key = item.left(eq);
            const quint64 value = item.mid(eq + 1).toULongLong();
            if (key == QLatin1String("idle"))
                m_writer.AddTicks(value * TicksPerClock());
            else if (key == QLatin1String("clock"))
                m_clock = std::max<quint64>(1, value);
            else if (key == QLatin1String("vcc0"))
                m_writer.Special(2, uint32_t(value), m_out);
            else if (key == QLatin1String("vcc1"))
                m_writer.Special(3, uint32_t(value), m_out);
            return;
        }
        // ":e<k>" and ":t" would read as hexadecimal digits: taken off first.
        static const QRegularExpression errorSuffix(QStringLiteral(":e(\\d)(?=$|/|:)"));
        static const QRegularExpression triggerSuffix(QStringLiteral(":t(?=$|/|:)"));
        QString text = item;
        int error = 0;
        const QRegularExpressionMatch e = errorSuffix.match(text);
        if (e.hasMatch()) {
            error = e.captured(1).toInt();
            text.remove(e.capturedStart(), e.capturedLength());
        }
        const QRegularExpressionMatch t = triggerSuffix.match(text);
        m_trigger = t.hasMatch();
        if (m_trigger)
            text.remove(t.capturedStart(), t.capturedLength());
        const QRegularExpressionMatch m = form.match(text);
        if (!m.hasMatch())
            return;
        const QString kind = m.captured(1);
        const QString name = m.captured(2);
        const quint32 hex = m.captured(3).left(8).toUInt(nullptr, 16);
        int cut = m.captured(4).isEmpty() ? -1 : m.captured(4).toInt();
        m_shortEnd = !m.captured(5).isEmpty();
        if (kind == QLatin1String("C")) {
            m_last = quint8(name.toInt() & 0x3F);
            Frame(Argument(quint8(0x40 | m_last), hex), error, cut);
        } else if (kind == QLatin1String("R")) {
            if (name == QLatin1String("2")) {
                std::vector<quint8> bytes{0x3F};
                const QByteArray given = QByteArray::fromHex(m.captured(3).toLatin1());
                for (char c : given)
                    bytes.push_back(quint8(c));
                bytes.push_back(0x01);
                Frame(bytes, error, cut);
            } else {
                const bool fixed =
                    name.size() == 1 && QByteArray(m_bits.fixedResponses).contains(name[0].toLatin1());
                Frame(Argument(fixed ? 0x3F : m_last, hex), error, cut);
            }
        } else if (kind == QLatin1String("DC")) {
            const std::vector<quint8> stop = Argument(0x4C, hex);
            Block(name.toInt(), 0, -1, &stop);
            m_last = 12;
        } else if (name.isEmpty()) {
            Block(0, error, cut, nullptr, QByteArray::fromHex(m.captured(3).toLatin1()));
        } else {
            Block(name.toInt(), error, cut, nullptr);
        }
        m_trigger = false;
    }

    StorageRecordBits m_bits;
    quint64 m_tickRate;
    int m_crcBytes;
    PaRecordWriter m_writer;
    std::vector<uint32_t> m_out;
    quint64 m_clock = 50000000;
    quint8 m_last = 0;
    bool m_shortEnd = false;
    bool m_trigger = false;
};

} // namespace StorageRecordNotation
