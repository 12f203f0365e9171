#pragma once

// A run's words handed to a decoder the way the PA reader hands them over:
// whole (chunk 0 or less) as the first chunk, or cut into chunks of `chunk`
// bytes (modes 3, 2 ..., 1), then the end of the run (mode 0).
// `decode(data, size, mode)` is the decoder's entry.

#include "protocol/core/cPAFWData.h"

#include <QByteArray>

#include <algorithm>

template <typename Decode>
void FeedInChunks(const QByteArray &words, int chunk, Decode &&decode)
{
    const auto *data = reinterpret_cast<const quint8 *>(words.constData());
    if (chunk <= 0) {
        decode(data, int(words.size()), int(cPAFWData::FirstChunk));
    } else {
        for (int at = 0; at < words.size(); at += chunk) {
            const int n = std::min(chunk, int(words.size()) - at);
            const int mode = at == 0                  ? cPAFWData::FirstChunk
                             : at + n >= words.size() ? cPAFWData::LastChunk
                                                      : cPAFWData::NextChunk;
            decode(data + at, n, mode);
        }
    }
    decode(nullptr, 0, int(cPAFWData::EndOfRun));
}
