/*
 * Cuts one bus's instrument records into packets for the sink and keeps a running CRC over the
 * transaction around them. Consume() drives it: a start or repeated start closes the packet before
 * it, a valid byte is gathered, a stop closes packet and transaction. Bytes, error and verdict are
 * cleared at each close, while counts and CRC survive a repeated start. Reset() belongs before a
 * capture's first record, Flush() after its last.
 */
#include "protocol/smbus/core/SMBusTransaction.h"

#include "protocol/core/BusTextRules.h"
#include "protocol/core/Crc8.h"
#include "protocol/smbus/core/SMBusLayout.h"

void SMBusTransaction::Reset()
{
    ClearPacket();
    m_packetTime = 0;
    m_packetOpen = false;
    m_openedByRepeatedStart = false;
    m_stopSeen = false;
    m_dropping = false;
    EndTransactionState();
}

void SMBusTransaction::ClearPacket()
{
    m_bytes.Clear();
    m_error = NoError;
    m_verdict = Pec::NoVerdict;
}

void SMBusTransaction::EndTransactionState()
{
    m_writeCount = 0;
    m_readCount = 0;
    m_crc = 0;
    m_crcBeforeLast = 0;
    m_transactionBytes = 0;
}

void SMBusTransaction::Close()
{
    if (!m_bytes.IsEmpty())
        m_sink.ClosePacket(*this);
    ClearPacket();
}

void SMBusTransaction::Consume(quint64 data, quint64 time)
{
    const bool start = (data & kStartBit) != 0;
    const bool repeatedStart = (data & kRepeatedStartBit) != 0;
    if (start || repeatedStart) {
        // Close() runs before the new packet's fields are set, because the sink may read
        // PacketTime() and OpenedByRepeatedStart() of the old packet during the call.
        m_endedAtRepeatedStart = !start;
        Close();
        m_endedAtRepeatedStart = false;
        m_packetOpen = true;
        m_stopSeen = false;
        m_dropping = false;
        m_openedByRepeatedStart = !start;
        m_packetTime = time;
        if (start)
            EndTransactionState();
    }
    // Only noted here: a byte in the same record must still be gathered and enter the CRC before
    // the stop closes the packet below.
    if ((data & kStopBit) && m_packetOpen)
        m_stopSeen = true;
    if (m_dropping) {
        // The rest of an outgrown packet, up to the next start: nothing is
        // gathered or counted.
        m_packetOpen = m_stopSeen = m_openedByRepeatedStart = false;
        return;
    }
    if ((data & kErrorBit) && m_error == NoError)
        m_error = PecError;
    if (data & kValidBit) {
        const quint8 byte = quint8((data >> kDataShift) & 0xFF);
        const bool nack = (data & kAckBit) != 0;
        if (m_bytes.IsFull()) {
            // The packet is shown as far as it was gathered; what follows
            // waits for the next start.
            m_error = LengthError;
            m_verdict = Pec::NoVerdict;
            Close();
            // The transaction is broken: no verdict, no counts go on.
            EndTransactionState();
            m_dropping = true;
            m_packetOpen = m_stopSeen = m_openedByRepeatedStart = false;
            return;
        }
        if (m_bytes.IsEmpty())
            m_sink.CountAddress(byte, nack);
        else
            m_sink.CountDataByte(byte, nack);
        m_bytes.Push(byte, nack ? 1 : 0);
        if (m_bytes.Byte(0) & 1)
            ++m_readCount;
        else
            ++m_writeCount;
        m_crcBeforeLast = m_crc;
        m_crc = SmbusCrc8Step(m_crc, byte);
        ++m_transactionBytes;
    }
    if (m_stopSeen && m_packetOpen) {
        // The last byte is compared with the CRC of the bytes before it: for A, B, C the value
        // after A and B must equal C.
        if (m_transactionBytes >= 2 && !m_bytes.IsEmpty()) {
            const bool pass = m_crcBeforeLast == m_bytes.Byte(m_bytes.Count() - 1);
            m_verdict = pass ? Pec::Pass : Pec::Fail;
        }
        // Taken before Close() empties the collector; four gathered bytes report three.
        const int dataBytes = m_bytes.IsEmpty() ? 0 : m_bytes.Count() - 1;
        Close();
        m_sink.EndTransaction(dataBytes);
        m_packetOpen = m_stopSeen = m_openedByRepeatedStart = false;
        EndTransactionState();
    }
}

void SMBusTransaction::Flush()
{
    // Without a stop the packet goes out with no verdict, and EndTransaction() is not called.
    if (!m_dropping)
        Close();
    ClearPacket();
}

QString SMBusTransaction::ErrorText() const
{
    if (m_error == NoError && m_verdict == Pec::Fail)
        return QString::fromLatin1(SMBusLayout::kPecErrorName);
    switch (m_error) {
    case PecError:
        return QString::fromLatin1(SMBusLayout::kPecErrorName);
    case LengthError:
        return QStringLiteral("Length");
    case NoError:
        break;
    }
    return QString();
}

QString SMBusTransaction::AsciiText(int from, int cut) const
{
    // With 6 bytes, from 1 and cut 1, first is 2 and n is 3, so bytes 2 to 4 are shown.
    const int first = 1 + qMax(0, from);
    const int n = m_bytes.Count() - first - qMax(0, cut);
    if (n <= 0)
        return QString();
    return BusTextRules::PrintableText(reinterpret_cast<const char *>(m_bytes.Data() + first), n);
}

QString SMBusTransaction::PecText(quint8 byte, bool nack, Pec verdict)
{
    // Upper-casing comes before the marks, so "(Error)" keeps its case: 0x5A, not acknowledged and
    // failed, gives "5A* (Error)".
    QString text = QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
    if (nack)
        text += QLatin1Char('*');
    if (verdict == Pec::Fail)
        text += QLatin1Char(' ') + QLatin1String(SMBusLayout::kPecErrorMark);
    return text;
}
