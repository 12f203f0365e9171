#pragma once

#include "protocol/core/PTC_STAT.h"
#include "protocol/core/StatRowIndex.h"

#include <QtGlobal>

// The statistics trees of the storage modules (SD 3.0 / SDIO, eMMC): top
// rows by position, children found by their key (a command's first byte, a
// sector count) through an index, made on first use from a template with
// their name formatted from a number. Counters are 32-bit and wrap.
namespace StorageStatTree {

// A row with its counts at 0.
PTC_STAT Row(qint16 id, const char *name);
// Adds n to a counter, wrapping as a 32-bit number.
void Add(qint32 &counter, quint32 n);
// One more transaction of `bytes` bytes.
void Count(PTC_STAT &row, quint32 bytes);
// The position of the child of top row `group` whose key is `key`, or the
// number of its children when none has it (also rows the page restored,
// which the index does not know).
int Find(const StatRowIndex &index, const StatRowList &rows, int group, qint32 key);
// The child of `key` under top row `group`: found, or appended as a row of
// `childId` named by `nameFormat` with `nameNumber` (only then is the name
// formatted). The group must exist.
PTC_STAT &Child(StatRowList &rows, int group, StatRowIndex &index, qint16 childId, qint32 key,
                const char *nameFormat, int nameNumber);

} // namespace StorageStatTree
