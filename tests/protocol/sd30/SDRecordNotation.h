#pragma once

// SD bus traffic in a short notation, turned into the firmware words the
// decoder reads (line bit 28), at a sample rate of 1 GHz (the records
// tick at 250 MHz there, 4 ns a tick):
//   C<n>:<arg hex>   a command, n decimal (byte 0 0x40 | n, the argument, a check byte)
//   R<n>:<hex>       a response (R1, R1b, R5-R7: byte 0 the last command;
//                    R3, R4: 0x3F; R2: 0x3F and 15 given bytes)
//   D<n>             a data block of n bytes (0, 1, 2, ... mod 256)
//   D:<hex>          a data block of the given bytes
//   ...:e<k>         error code k on the token's or block's end record
//   .../<k>          cut after k bytes: no end record
//   .../<k>!         k bytes, then the end record (a short token)
//   idle=<clocks>    time without traffic
//   vcc0=<raw>, vcc1=<raw>   a supply reading (raw x 4000 / 4096 mV)
//   lost             the next record follows lost data
//   clock=<Hz>       the bus clock from here on (default 50 MHz)
//   DC<n>:<arg>      a block of n bytes that a CMD12 token with this
//                    argument stops: the token follows the last byte, the
//                    block has no end record

#include "instrument/PaRecordWriter.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace SDRecordNotation {

constexpr quint64 kSampleRate = 1000000000ull;
constexpr quint64 kTickRate = 250000000ull;

class Writer
{
public:
    Writer() : m_writer(28) {}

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
    static constexpr uint32_t kDataEnd = 1u << 27, kDataStart = 1u << 26, kTokenEnd = 1u << 22,
                              kTokenStart = 1u << 21, kCmdValid = 1u << 20, kDatValid = 1u << 19;

    quint64 TicksPerClock() const { return kTickRate / m_clock; }
    void Record(uint32_t bits, quint64 clocksBefore)
    {
        m_writer.AddTicks(clocksBefore * TicksPerClock());
        m_writer.Data(bits, 0, m_out);
    }
    void Token(const std::vector<quint8> &bytes, int error, int cut)
    {
        Record(kTokenStart, 2);
        const int n = cut >= 0 ? std::min<int>(cut, int(bytes.size())) : int(bytes.size());
        for (int i = 0; i < n; ++i)
            Record(kCmdValid | uint32_t(bytes[size_t(i)]) << 8, i == 0 ? 1 : 8);
        if (cut < 0 || m_shortEnd)
            Record(kTokenEnd | uint32_t(error) << 23, 1);
    }
    void Block(int count, int error, int cut, const std::vector<quint8> *stop, const QByteArray &given = {})
    {
        if (!given.isEmpty())
            count = given.size();
        Record(kDataStart, 2);
        const int n = cut >= 0 ? std::min(cut, count) : count;
        for (int i = 0; i < n; ++i)
            Record(kDatValid | uint32_t(given.isEmpty() ? quint8(i) : quint8(given[i])), i == 0 ? 1 : 2);
        if (stop) {
            // The stop command on the CMD line while the block runs: its
            // bytes share no words, its end comes with the block's last.
            Record(kTokenStart, 1);
            for (size_t i = 0; i < stop->size(); ++i)
                Record(kCmdValid | uint32_t((*stop)[i]) << 8, i == 0 ? 1 : 8);
            Record(kTokenEnd, 1);
            return;
        }
        if (cut < 0)
            Record(kDataEnd | uint32_t(error) << 23, 1);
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
                m_clock = value;
            else if (key == QLatin1String("vcc0"))
                m_writer.Special(2, uint32_t(value), m_out);
            else if (key == QLatin1String("vcc1"))
                m_writer.Special(3, uint32_t(value), m_out);
            return;
        }
        // ":e<k>" would read as hexadecimal digits: taken off first.
        static const QRegularExpression errorSuffix(QStringLiteral(":e(\\d)(?=$|/)"));
        QString text = item;
        int error = 0;
        const QRegularExpressionMatch e = errorSuffix.match(text);
        if (e.hasMatch()) {
            error = e.captured(1).toInt();
            text.remove(e.capturedStart(), e.capturedLength());
        }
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
            Token(Argument(quint8(0x40 | m_last), hex), error, cut);
        } else if (kind == QLatin1String("R")) {
            if (name == QLatin1String("2")) {
                std::vector<quint8> bytes{0x3F};
                const QByteArray given = QByteArray::fromHex(m.captured(3).toLatin1());
                for (char c : given)
                    bytes.push_back(quint8(c));
                bytes.push_back(0x01);
                Token(bytes, error, cut);
            } else {
                const bool r3 = name == QLatin1String("3") || name == QLatin1String("4");
                Token(Argument(r3 ? 0x3F : m_last, hex), error, cut);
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
    }

    PaRecordWriter m_writer;
    std::vector<uint32_t> m_out;
    quint64 m_clock = 50000000;
    quint8 m_last = 0;
    bool m_shortEnd = false;
};

inline QByteArray Words(const QString &notation)
{
    return Writer().Words(notation);
}

} // namespace SDRecordNotation
