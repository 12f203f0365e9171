/*
 * Both functions measure the text with BoundedLength before copying, so bytes past the given size
 * are not read.
 */
#include "device/core/BoundedText.h"

#include <algorithm>
#include <cstring>

namespace {
// A null buffer or a size or limit of 0 or less gives 0. Eight bytes without a NUL and a limit of
// 7 give 7.
int BoundedLength(const char *buffer, int size, int limit)
{
    if (!buffer || size <= 0 || limit <= 0)
        return 0;
    const void *nul = std::memchr(buffer, 0, static_cast<size_t>(size));
    const int length = nul ? static_cast<int>(static_cast<const char *>(nul) - buffer) : size;
    return std::min(length, limit);
}
} // namespace

QString BoundedText(const char *buffer, int size)
{
    return QString::fromLatin1(buffer, BoundedLength(buffer, size, size - 1));
}

void CopyBoundedText(char *destination, int destinationSize, const char *source, int sourceSize)
{
    if (!destination || destinationSize <= 0)
        return;
    const int length = BoundedLength(source, sourceSize, destinationSize - 1);
    // Since length is at most destinationSize - 1, this fill also supplies the terminator.
    std::memset(destination, 0, static_cast<size_t>(destinationSize));
    if (length > 0)
        std::memcpy(destination, source, static_cast<size_t>(length));
}
