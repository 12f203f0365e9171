#include "protocol/core/ProtocolTrigBlockBuilder.h"

#include <algorithm>
#include <cstring>

namespace {
ProtocolTrigBlockBuilder::Encoder &Hook()
{
    static ProtocolTrigBlockBuilder::Encoder encoder;
    return encoder;
}
} // namespace

void ProtocolTrigBlockBuilder::SetEncoder(Encoder encoder)
{
    Hook() = std::move(encoder);
}

int ProtocolTrigBlockBuilder::Build(quint8 *destination, int capacity, const void *record, int recordLength,
                                    int extra)
{
    m_buffer.clear();
    const Encoder &encoder = Hook();
    if (!encoder || !record || recordLength <= 0)
        return 0;
    m_buffer = encoder(m_protocolId, record, recordLength, extra);
    if (destination && capacity > 0)
        std::memcpy(destination, m_buffer.constData(), size_t(std::min(capacity, int(m_buffer.size()))));
    return m_buffer.size();
}
