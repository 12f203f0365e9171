#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Turns a protocol's trigger program into the device bytes of its trigger
// block; a member of the parameters of the storage, eSPI and SVID modules.
// The encoding belongs to the trigger framework, which installs it as the
// hook; without a hook no block is built.
class ProtocolTrigBlockBuilder
{
public:
    // protocol id, trigger record, record length, further value -> block
    using Encoder = std::function<QByteArray(int protocolId, const void *record, int recordLength, int extra)>;
    static void SetEncoder(Encoder encoder);

    explicit ProtocolTrigBlockBuilder(int protocolId) : m_protocolId(protocolId) {}

    // Encodes the record, keeps the block and copies as much of it as fits
    // into the destination; returns the block's length (0: none).
    int Build(quint8 *destination, int capacity, const void *record, int recordLength, int extra = 0);
    const QByteArray &Buffer() const { return m_buffer; }
    int Length() const { return m_buffer.size(); }

private:
    int m_protocolId;
    QByteArray m_buffer;
};
