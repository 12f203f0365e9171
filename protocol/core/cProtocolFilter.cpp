#include "protocol/core/cProtocolFilter.h"

#include "protocol/core/ProtocolConfigBlock.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstring>

cProtocolFilter::cProtocolFilter(cProtocolModule *owner, void *block, int blockSize)
    : m_block(static_cast<quint8 *>(block)), m_blockSize(std::max(blockSize, kHeaderSize)), m_owner(owner)
{
}

cProtocolFilter::~cProtocolFilter() = default;

bool cProtocolFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored || !m_block || byteCount < kHeaderSize)
        return false;
    const qint32 size = ProtocolConfigBlock::Read<qint32>(stored, kSizeOffset);
    if (size != m_blockSize || size > byteCount)
        return false;
    QMutexLocker lock(&m_lock);
    std::memcpy(m_block, stored, size_t(size));
    return true;
}

int cProtocolFilter::GetBlock(void *buffer, int length) const
{
    if (!m_block || !buffer || length < m_blockSize)
        return 0;
    std::memcpy(buffer, m_block, size_t(m_blockSize));
    return m_blockSize;
}

void cProtocolFilter::ResetBlock()
{
    QMutexLocker lock(&m_lock);
    std::memset(m_block, 0, size_t(m_blockSize));
    ProtocolConfigBlock::Write<qint32>(m_block, kSizeOffset, m_blockSize);
}

qint32 cProtocolFilter::IsActive() const
{
    return m_block ? ProtocolConfigBlock::Read<qint32>(m_block, kActiveOffset) : 0;
}

void cProtocolFilter::SetActive(qint32 active)
{
    ProtocolConfigBlock::Write<qint32>(m_block, kActiveOffset, active);
}

bool cProtocolFilter::PrepareFilter()
{
    QMutexLocker lock(&m_lock);
    auto copy = std::make_shared<std::vector<quint8>>(m_block, m_block + m_blockSize);
    std::atomic_store(&m_prepared, std::shared_ptr<const std::vector<quint8>>(std::move(copy)));
    return true;
}

std::shared_ptr<const std::vector<quint8>> cProtocolFilter::PreparedBlock() const
{
    auto prepared = std::atomic_load(&m_prepared);
    if (prepared)
        return prepared;
    QMutexLocker lock(&m_lock);
    return std::make_shared<std::vector<quint8>>(m_block, m_block + m_blockSize);
}
